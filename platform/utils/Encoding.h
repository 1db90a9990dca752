#pragma once
// Text encodings: the client's records carry GBK texts, the quote server's documents UTF-8. A record's toBson()
// keeps its texts' bytes as they are (a GBK name stays GBK in the document), and so does bson::jsonText;
// recordToJsonText turns GBK into UTF-8.
//
// The "safe" converters work in place and never damage a text: when a text does not convert whole (invalid
// input, or a character the target cannot hold) it is left exactly as it was and the result is -1; 0 means
// converted. Conversion uses iconv with the GBK and UTF-8 character sets.

#include <string>

#include "bson/bson.h"

namespace utils {

// Well-formed UTF-8 (no overlong forms, no surrogates). ASCII is UTF-8.
bool isUtf8Code(const std::string& text);
// Text that is not UTF-8 but is well-formed GBK. Pure ASCII is not reported (it needs no conversion).
bool isGBKCode(const std::string& text);

// Converts the GBK text to UTF-8 in place: 0 when converted; -1, the text untouched, when it does not convert.
int safeGbk2Utf8(std::string& text);
// Converts the UTF-8 text to GBK in place: 0 when converted; -1, the text untouched, when it is no UTF-8 or
// holds a character that GBK lacks.
int safeUtf82Gbk(std::string& text);

// Copies: the converted text, or the text unchanged when it does not convert.
std::string gbkToUtf8(const std::string& text);
// The GBK copy of a UTF-8 text; the text unchanged when it is no UTF-8 or holds a character GBK lacks.
std::string utf8ToGbk(const std::string& text);

// Replaces every JSON-style escape "\uXXXX" (four hex digits; a surrogate pair "\uD8xx\uDCxx" as one character)
// by the character in GBK, as texts are held after safeUtf82Gbk. Escapes of characters that GBK cannot hold,
// lone surrogates and malformed escapes stay as they are.
void safeUFormatToString(std::string& text);

// The document of a JSON text in UTF-8; an empty document when the text is no JSON object. Never throws.
bson::BSONObj utf8StringToBsonEx(const std::string& json);

}  // namespace utils
