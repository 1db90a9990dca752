#include "command/CFileEncodeHelper.h"

#include <cstdio>
#include <initializer_list>
#include <memory>

namespace qnservice {

namespace {

const std::size_t kCheckedFileBytes = 1024;
// The most continuation bytes any lead byte announces.
const std::size_t kLongestContinuation = 5;

bool startsWith(const uint8_t* bytes, int32_t length, std::initializer_list<uint8_t> mark)
{
    if (length < static_cast<int32_t>(mark.size())) {
        return false;
    }
    int32_t i = 0;
    for (const uint8_t expected : mark) {
        if (bytes[i++] != expected) {
            return false;
        }
    }
    return true;
}

// Continuation bytes a lead byte of 0xC0 or above announces.
int continuationCount(uint8_t lead)
{
    if (lead <= 0xDF) return 1;
    if (lead <= 0xEF) return 2;
    if (lead <= 0xF7) return 3;
    if (lead == 0xFC || lead == 0xFD) return 5;
    return 4;  // 0xF8 to 0xFB, 0xFE, 0xFF
}

// Continuation bytes still missing from a sequence that the end of the buffer cuts; 0 when the buffer ends
// between sequences.
std::size_t missingContinuation(const uint8_t* bytes, std::size_t length)
{
    for (std::size_t back = 1; back <= kLongestContinuation + 1 && back <= length; ++back) {
        const uint8_t byte = bytes[length - back];
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        if (byte < 0xC0) {
            return 0;
        }
        const std::size_t wanted = static_cast<std::size_t>(continuationCount(byte));
        return wanted > back - 1 ? wanted - (back - 1) : 0;
    }
    return 0;
}

}  // namespace

CFileEncodeHelper::FileEncode CFileEncodeHelper::checkFormat(const std::string& path)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        return FILE_ENCODE_PLAIN;
    }
    uint8_t buffer[kCheckedFileBytes + kLongestContinuation];
    std::size_t read = std::fread(buffer, 1, kCheckedFileBytes, file.get());
    if (std::ferror(file.get())) {
        // A directory opens on Linux but cannot be read.
        return FILE_ENCODE_PLAIN;
    }
    if (read == kCheckedFileBytes) {
        // The window would cut a character of a longer file (two times in three for Chinese UTF-8 text) and
        // make good UTF-8 look broken: finish that character from the file.
        const std::size_t missing = missingContinuation(buffer, read);
        if (missing > 0) {
            read += std::fread(buffer + read, 1, missing, file.get());
            if (std::ferror(file.get())) {
                return FILE_ENCODE_PLAIN;
            }
        }
    }
    return detectEncode(buffer, static_cast<int32_t>(read));
}

CFileEncodeHelper::FileEncode CFileEncodeHelper::detectEncode(const uint8_t* bytes, int32_t length)
{
    if (!bytes || length < 1) {
        return FILE_ENCODE_PLAIN;
    }
    if (startsWith(bytes, length, {0xFF, 0xFE})) return FILE_ENCODE_UTF16_LE_BOM;
    if (startsWith(bytes, length, {0xFE, 0xFF})) return FILE_ENCODE_UTF16_BE_BOM;
    if (startsWith(bytes, length, {0xEF, 0xBB, 0xBF})) return FILE_ENCODE_UTF8_BOM;
    if (checkUnicodeWithoutBOM(bytes, length)) return FILE_ENCODE_UTF8_WITHOUT_BOM;
    return FILE_ENCODE_PLAIN;
}

bool CFileEncodeHelper::checkUnicodeWithoutBOM(const uint8_t* bytes, int32_t length)
{
    if (!bytes || length < 1) {
        return false;
    }
    int expected = 0;
    bool sawHighByte = false;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t byte = bytes[i];
        if (expected > 0) {
            if ((byte & 0xC0) != 0x80) {
                return false;
            }
            --expected;
        } else if (byte < 0x80) {
            continue;
        } else if (byte <= 0xBF) {
            return false;
        } else {
            expected = continuationCount(byte);
        }
        sawHighByte = true;
    }
    return expected == 0 && sawHighByte;
}

}  // namespace qnservice
