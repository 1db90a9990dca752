#pragma once
// The text encoding of a file or a byte buffer, told from its byte-order mark or, without one, from whether its
// bytes form UTF-8 sequences. Stateless; nothing throws.

#include <cstdint>
#include <string>

namespace qnservice {

class CFileEncodeHelper {
public:
    enum FileEncode {
        FILE_ENCODE_PLAIN = 1,           // none of the others: plain bytes (e.g. GBK or ASCII)
        FILE_ENCODE_UTF16_LE_BOM = 2,    // 0xFF 0xFE
        FILE_ENCODE_UTF16_BE_BOM = 3,    // 0xFE 0xFF
        FILE_ENCODE_UTF8_BOM = 4,        // 0xEF 0xBB 0xBF
        FILE_ENCODE_UTF8_WITHOUT_BOM = 5,
    };

    // The encoding of the first 1024 bytes of the file, finishing from the file a character that the 1024th
    // byte cuts (at most 5 more bytes), so a longer UTF-8 file is not called plain for where the window ends.
    // Bytes past that are not read: a file whose first 1024 bytes are ASCII is plain whatever follows.
    // FILE_ENCODE_PLAIN for a file that cannot be opened or read.
    static FileEncode checkFormat(const std::string& path);

    // The encoding of `length` bytes at `bytes`; nothing past them is read. A null pointer or a length below 1
    // is plain. GBK text whose bytes happen to form UTF-8 sequences (likely in short texts: "联通", C1 AA CD A8)
    // reads as FILE_ENCODE_UTF8_WITHOUT_BOM, here and in checkFormat.
    static FileEncode detectEncode(const uint8_t* bytes, int32_t length);

    // The bytes hold at least one byte of 0x80 or above and every such byte belongs to a complete sequence led
    // by 0xC0 to 0xFF and followed by its 10xxxxxx continuation bytes. Lead bytes 0xF8 to 0xFF are taken as
    // opening long sequences, as older encoders wrote them.
    static bool checkUnicodeWithoutBOM(const uint8_t* bytes, int32_t length);
};

}  // namespace qnservice
