/*
 * Compresses and expands byte vectors held wholly in memory, using zlib for the zlib and gzip
 * formats and liblzma for xz and the older lzma format. The encoders size the output for the worst
 * case, encode in one call and then cut the vector to the bytes written. The decoders cannot know
 * the output size beforehand, so they fill a fixed stack buffer round by round and test the
 * running total against a cap before appending it. Both zlibDecompress overloads end in
 * zlibInflate, which holds the zlib loop.
 */
#include "utils/Compression.h"

#include <climits>
#include <cstdint>

#include <lzma.h>
#include <zlib.h>

namespace utils {

namespace {

// Output room of one decoding round. Each decoder keeps a buffer of this size on the stack, so
// raising it costs stack space in the calling thread.
constexpr std::size_t kChunk = 64 * 1024;
// Dictionary memory a stream may ask of the LZMA decoder; the strongest preset needs 65 MiB.
constexpr uint64_t kDecoderMemoryLimit = uint64_t{256} << 20;

}  // namespace

bool zlibCompress(const std::vector<unsigned char>& in, std::vector<unsigned char>& out)
{
    out.clear();
    uLongf bound = compressBound(static_cast<uLong>(in.size()));
    if (in.size() > ULONG_MAX / 2) {
        return false;
    }
    out.resize(bound);
    // data() of an empty vector may be null, so an empty input points at this byte with length 0
    // instead.
    static const unsigned char kNothing = 0;
    const int rc = compress2(out.data(), &bound, in.empty() ? &kNothing : in.data(), static_cast<uLong>(in.size()),
                             Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(bound);
    return true;
}

bool zlibDecompress(const unsigned char* data, unsigned long long length, std::vector<unsigned char>& out,
                    int maxSize)
{
    // 0 is a real limit, accepting just a stream that inflates to nothing; a negative value
    // selects the default cap.
    const std::size_t limit = maxSize < 0 ? kMaxInflatedBytes : static_cast<std::size_t>(maxSize);
    return zlibInflate(data, length, out, limit) == EInflateResult::eInflated;
}

EInflateResult zlibInflate(const unsigned char* data, unsigned long long length, std::vector<unsigned char>& out,
                           std::size_t limit)
{
    out.clear();
    if (data == nullptr && length != 0) {
        return EInflateResult::eCorrupt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {  // zlib or gzip header
        return EInflateResult::eCorrupt;
    }
    unsigned long long remaining = length;
    const unsigned char* next = data;
    unsigned char buffer[kChunk];
    int rc = Z_OK;
    EInflateResult result = EInflateResult::eInflated;
    while (rc != Z_STREAM_END) {
        if (stream.avail_in == 0 && remaining > 0) {
            // zlib counts its input in a uInt, so longer input is handed over in pieces, the next
            // one when the last is used up.
            const uInt take = remaining > UINT_MAX ? UINT_MAX : static_cast<uInt>(remaining);
            stream.next_in = const_cast<unsigned char*>(next);
            stream.avail_in = take;
            next += take;
            remaining -= take;
        }
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            result = EInflateResult::eCorrupt;  // corrupt data, or input ended before the stream did (Z_BUF_ERROR)
            break;
        }
        const std::size_t produced = sizeof buffer - stream.avail_out;
        // Tested before the append, so `out` never grows past the limit. With a limit of 100000, a
        // first round of 65536 bytes passes; a second of 34465 makes 100001 and ends the loop.
        if (out.size() + produced > limit) {
            result = EInflateResult::eTooLarge;
            break;
        }
        out.insert(out.end(), buffer, buffer + produced);
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0 && remaining == 0) {
            result = EInflateResult::eCorrupt;  // truncated
            break;
        }
    }
    inflateEnd(&stream);
    if (result != EInflateResult::eInflated) {
        out.clear();
    }
    return result;
}

bool zlibDecompress(const std::vector<unsigned char>& in, std::vector<unsigned char>& out)
{
    return zlibDecompress(in.data(), in.size(), out, -1);
}

bool LzmaComp(const std::vector<unsigned char>& in, std::vector<unsigned char>& out)
{
    out.clear();
    out.resize(lzma_stream_buffer_bound(in.size()));
    std::size_t position = 0;
    const lzma_ret rc = lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, in.data(), in.size(), out.data(),
                                                &position, out.size());
    if (rc != LZMA_OK) {
        out.clear();
        return false;
    }
    out.resize(position);
    return true;
}

bool LzmaDecomp(const std::vector<unsigned char>& in, std::vector<unsigned char>& out)
{
    out.clear();
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_auto_decoder(&stream, kDecoderMemoryLimit, 0) != LZMA_OK) {
        return false;
    }
    stream.next_in = in.data();
    stream.avail_in = in.size();
    unsigned char buffer[kChunk];
    bool ok = true;
    while (true) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        // The whole input is already in place, hence LZMA_FINISH from the first call. On truncated
        // input liblzma may answer LZMA_OK once without progress and reports LZMA_BUF_ERROR on the
        // next such call, so the loop still ends.
        const lzma_ret rc = lzma_code(&stream, LZMA_FINISH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (out.size() + produced > kMaxInflatedBytes) {
            ok = false;
            break;
        }
        // Appended before the status is looked at, because the call that returns LZMA_STREAM_END
        // can also deliver the last bytes.
        out.insert(out.end(), buffer, buffer + produced);
        if (rc == LZMA_STREAM_END) {
            break;
        }
        if (rc != LZMA_OK) {
            ok = false;  // corrupt, truncated (LZMA_BUF_ERROR) or unsupported data
            break;
        }
    }
    lzma_end(&stream);
    if (!ok) {
        out.clear();
    }
    return ok;
}

}  // namespace utils
