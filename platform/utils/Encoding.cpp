#include "utils/Encoding.h"

#include <cerrno>

#include <iconv.h>

namespace utils {

namespace {

// Converts the whole input or nothing.
bool convert(const char* to, const char* from, const std::string& input, std::string& output)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    std::string result;
    // A two-byte GBK character takes at most three bytes in UTF-8, and the other direction rarely
    // grows, so this size normally suffices at once. The extra 16 leave room for very short input.
    result.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* out = &result[used];
        std::size_t outLeft = result.size() - used;
        const std::size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        // Recorded after each call, failed ones included, because iconv may have written part of
        // the output before stopping. The pointers are rebuilt from this offset, since a resize
        // can move the buffer.
        used = result.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            // iconv has already moved `in` and `inLeft` past what it converted, so the next round
            // carries on from there with more room.
            result.resize(result.size() * 2);
            continue;
        }
        ok = false;  // EILSEQ or EINVAL: invalid or incomplete input, or not representable
        break;
    }
    iconv_close(cd);
    if (!ok) {
        return false;
    }
    result.resize(used);
    output.swap(result);
    return true;
}

// Checks the byte structure, not whether each pair is an assigned character. Bytes are taken in
// pairs because a second byte may lie in the ASCII range, from 0x40 up.
bool isGbkWellFormed(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            continue;
        }
        if (c < 0x81 || c > 0xFE || i + 1 >= text.size()) {
            return false;
        }
        const auto t = static_cast<unsigned char>(text[++i]);
        if (t < 0x40 || t > 0xFE || t == 0x7F) {
            return false;
        }
    }
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The code unit of "\uXXXX" at `pos`, or -1.
long escapeAt(const std::string& text, std::size_t pos)
{
    // The length test comes first, so a position near or past the end gives -1 without reading the
    // text. The caller relies on this when it looks for a second escape.
    if (pos + 6 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') {
        return -1;
    }
    long value = 0;
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

// Expects a code point up to 0x10FFFF that is not a surrogate; the caller sorts those out. 0x4E2D
// takes the three-byte branch and gives E4 B8 AD.
std::string utf8Of(unsigned long cp)
{
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

}  // namespace

bool isUtf8Code(const std::string& text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        std::size_t length = 0;
        unsigned int low = 0x80;
        unsigned int high = 0xBF;
        if (c < 0x80) {
            ++p;
            // Lead bytes C0 and C1 match no branch and are refused, as they could only start
            // overlong forms of ASCII.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // The second byte has narrower bounds after four lead bytes: E0 and F0 exclude
            // overlong forms, ED excludes the surrogates D800 to DFFF, and F4 excludes values
            // above 10FFFF.
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) {
            return false;
        }
        for (std::size_t i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

bool isGBKCode(const std::string& text)
{
    // UTF-8 has to be ruled out first because its bytes often pair up as GBK: E4 B8 AD E6 96 87 is
    // two UTF-8 characters but also three well-formed GBK pairs. Plain ASCII and empty text count
    // as UTF-8 and give false here.
    return !isUtf8Code(text) && isGbkWellFormed(text);
}

int safeGbk2Utf8(std::string& text)
{
    std::string converted;
    if (!convert("UTF-8", "GBK", text, converted)) {
        return -1;
    }
    text.swap(converted);
    return 0;
}

int safeUtf82Gbk(std::string& text)
{
    std::string converted;
    if (!convert("GBK", "UTF-8", text, converted)) {
        return -1;
    }
    text.swap(converted);
    return 0;
}

std::string gbkToUtf8(const std::string& text)
{
    std::string copy = text;
    // The result code can be ignored: after a failed conversion `copy` still equals the input,
    // which is then returned.
    safeGbk2Utf8(copy);
    return copy;
}

std::string utf8ToGbk(const std::string& text)
{
    std::string copy = text;
    safeUtf82Gbk(copy);
    return copy;
}

void safeUFormatToString(std::string& text)
{
    if (text.find("\\u") == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const long unit = escapeAt(text, i);
        if (unit < 0) {
            out.push_back(text[i++]);
            continue;
        }
        unsigned long cp = static_cast<unsigned long>(unit);
        std::size_t consumed = 6;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const long low = escapeAt(text, i + 6);
            // Also true for -1, so a missing or malformed second escape is handled like one
            // outside the low surrogate range. Just the first escape is copied, and what follows
            // is examined afresh.
            if (low < 0xDC00 || low > 0xDFFF) {
                out.append(text, i, 6);  // lone high surrogate
                i += 6;
                continue;
            }
            cp = 0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10) + (static_cast<unsigned long>(low) - 0xDC00);
            consumed = 12;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out.append(text, i, 6);  // lone low surrogate
            i += 6;
            continue;
        }
        std::string character = utf8Of(cp);
        if (safeUtf82Gbk(character) == 0) {
            out.append(character);
        } else {
            // Puts back the escape as written, 12 characters for a surrogate pair, so no
            // information is lost.
            out.append(text, i, consumed);
        }
        i += consumed;
    }
    text.swap(out);
}

bson::BSONObj utf8StringToBsonEx(const std::string& json)
{
    try {
        if (json.find_first_not_of(" \t\r\n") == std::string::npos) {
            return bson::BSONObj();
        }
        // getOwned gives the result its own buffer, so it does not depend on memory that ends with
        // the call. Blank text and parse errors yield an empty object, which a caller cannot tell
        // from a parsed "{}".
        return bson::fromjson(json).getOwned();
    } catch (...) {
        return bson::BSONObj();
    }
}

}  // namespace utils
