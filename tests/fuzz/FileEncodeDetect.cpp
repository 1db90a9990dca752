// Encoding detection of outside bytes: never reads past the given length (libFuzzer hands an exact-size heap
// copy, so the address sanitizer sees any overrun) and agrees with a plain reference of the rules.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "command/CFileEncodeHelper.h"

using namespace qnservice;

namespace {

// Whole sequence length a byte leads (0 for a continuation byte), from its count of leading one bits; 0xF8 and
// above lead the long forms of early UTF-8 (0xFC and 0xFD six bytes, the rest five).
int sequenceLength(uint8_t byte)
{
    int ones = 0;
    while (ones < 8 && (byte & (0x80 >> ones))) ++ones;
    switch (ones) {
    case 0: return 1;
    case 1: return 0;
    case 2: case 3: case 4: return ones;
    default: return (byte == 0xFC || byte == 0xFD) ? 6 : 5;
    }
}

bool referenceUtf8(const uint8_t* data, std::size_t size)
{
    bool high = false;
    std::size_t i = 0;
    while (i < size) {
        const int length = sequenceLength(data[i]);
        if (length == 0) return false;
        if (length > 1) {
            high = true;
            if (i + static_cast<std::size_t>(length) > size) return false;
            for (int k = 1; k < length; ++k) {
                if ((data[i + static_cast<std::size_t>(k)] >> 6) != 2) return false;
            }
        }
        i += static_cast<std::size_t>(length);
    }
    return high;
}

CFileEncodeHelper::FileEncode expectedEncode(const uint8_t* data, size_t size)
{
    CFileEncodeHelper::FileEncode expected = CFileEncodeHelper::FILE_ENCODE_PLAIN;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        expected = CFileEncodeHelper::FILE_ENCODE_UTF16_LE_BOM;
    } else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        expected = CFileEncodeHelper::FILE_ENCODE_UTF16_BE_BOM;
    } else if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        expected = CFileEncodeHelper::FILE_ENCODE_UTF8_BOM;
    } else if (referenceUtf8(data, size)) {
        expected = CFileEncodeHelper::FILE_ENCODE_UTF8_WITHOUT_BOM;
    }
    return expected;
}

// The bytes a file's check reads: its first 1024, plus the rest of a well-formed character the 1024th byte cuts.
size_t fileWindow(const uint8_t* data, size_t size)
{
    const size_t window = 1024;
    if (size <= window) return size;
    size_t i = 0;
    while (i < window) {
        const int length = sequenceLength(data[i]);
        if (length == 0) return window;  // broken before the cut: the extension changes nothing
        if (i + static_cast<size_t>(length) > window) {
            for (size_t k = window; k < i + static_cast<size_t>(length) && k < size; ++k) {
                if ((data[k] >> 6) != 2) return std::min(size, k + 1);
            }
            return std::min(size, i + static_cast<size_t>(length));
        }
        i += static_cast<size_t>(length);
    }
    return window;
}

// A file's check reads the window only, and classifies it by the buffer rules.
void checkFileWindow(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/varnel-fuzz-encode-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return;
    const CFileEncodeHelper::FileEncode found = CFileEncodeHelper::checkFormat(path);
    std::remove(path.c_str());
    fuzz::require(found == expectedEncode(data, fileWindow(data, size)),
                  "checkFormat classifies its window, finishing a cut character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20) return 0;
    // An exact copy, so even an empty input has a buffer the sanitizer guards.
    const std::vector<uint8_t> bytes(data, data + size);
    const int32_t length = static_cast<int32_t>(bytes.size());
    const CFileEncodeHelper::FileEncode found = CFileEncodeHelper::detectEncode(bytes.data(), length);
    const CFileEncodeHelper::FileEncode expected = expectedEncode(data, size);
    fuzz::require(found == expected, "detectEncode follows the mark and UTF-8 rules");
    fuzz::require(CFileEncodeHelper::checkUnicodeWithoutBOM(bytes.data(), length) == referenceUtf8(data, size),
                  "checkUnicodeWithoutBOM agrees with the reference walk");

    // Every prefix is judged on its own bytes only.
    if (size > 0) {
        const std::vector<uint8_t> prefix(data, data + size - 1);
        CFileEncodeHelper::detectEncode(prefix.data(), static_cast<int32_t>(prefix.size()));
    }
    // Files only near the window's size, so the file system stays out of most runs.
    if (size >= 1000 && size <= 1100) checkFileWindow(data, size);
    return 0;
}
