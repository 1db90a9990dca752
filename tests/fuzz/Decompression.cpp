// Decompression of outside bytes: never a crash, the cap holds, a failure leaves no output, and what the
// compressors write inflates back to the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "utils/Compression.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<unsigned char> in(data, data + size);
    std::vector<unsigned char> out;

    // The first byte picks a cap: small ones hit it, 0 accepts nothing, 255 means the default.
    const int cap = size > 0 ? (data[0] == 255 ? -1 : static_cast<int>(data[0]) * 37) : 0;
    const bool inflated = utils::zlibDecompress(data, size, out, cap);
    fuzz::require(inflated || out.empty(), "a failed inflate leaves no output");
    fuzz::require(out.size() <= (cap < 0 ? utils::kMaxInflatedBytes : static_cast<std::size_t>(cap)),
                  "the inflate cap holds");

    const bool plain = utils::zlibDecompress(in, out);
    fuzz::require(plain || out.empty(), "a failed inflate leaves no output");
    fuzz::require(out.size() <= utils::kMaxInflatedBytes, "the default inflate cap holds");

    const bool decoded = utils::LzmaDecomp(in, out);
    fuzz::require(decoded || out.empty(), "a failed decode leaves no output");
    fuzz::require(out.size() <= utils::kMaxInflatedBytes, "the decode cap holds");

    std::vector<unsigned char> packed;
    std::vector<unsigned char> back;
    fuzz::require(utils::zlibCompress(in, packed), "zlib compresses any input");
    fuzz::require(utils::zlibDecompress(packed, back) && back == in, "zlib round trip");
    fuzz::require(utils::zlibDecompress(packed.data(), packed.size(), back, static_cast<int>(size)) && back == in,
                  "zlib round trip with the exact size as cap");
    // The LZMA encoder sets up a large dictionary per call, so only some inputs take that round trip: the
    // fuzzer's time goes to the decoders.
    if (size > 1 && data[1] == 0x5d) {
        fuzz::require(utils::LzmaComp(in, packed), "LZMA compresses any input");
        fuzz::require(utils::LzmaDecomp(packed, back) && back == in, "LZMA round trip");
    }
    return 0;
}
