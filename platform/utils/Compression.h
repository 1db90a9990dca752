#pragma once
// Compression of stored files and server replies.
//
// zlib: the zlib format (RFC 1950); the inflaters also take gzip. LZMA: the .xz container; the decoder also
// takes the legacy .lzma format. Every function returns true (zlibInflate: eInflated) with the whole result in
// `out`, or false with `out` emptied; none throws. Inflated output is capped (kMaxInflatedBytes) so that a
// hostile stream cannot exhaust memory.

#include <cstddef>
#include <vector>

namespace utils {

constexpr std::size_t kMaxInflatedBytes = std::size_t{256} << 20;

// Compresses `in` into one zlib stream (default level) in `out`; an empty `in` gives a valid stream too.
bool zlibCompress(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);
// Inflates the zlib or gzip stream in `in` into `out`, up to kMaxInflatedBytes; false for a corrupt, truncated
// or larger stream. Bytes after the end of a complete stream are not read: true, `out` the stream's content.
bool zlibDecompress(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);
// `maxSize`: the largest output accepted, or any negative value for kMaxInflatedBytes. A null `data` with a
// non-zero length fails.
bool zlibDecompress(const unsigned char* data, unsigned long long length, std::vector<unsigned char>& out,
                    int maxSize);

// The same inflate, telling why it failed. A stream that would inflate past `maxSize` bytes is given up as soon
// as its output passes that size, so a bomb costs no more than the limit.
enum class EInflateResult { eInflated, eCorrupt, eTooLarge };
// Inflates the zlib or gzip stream of `length` bytes into `out`, left empty unless eInflated: eCorrupt for a
// corrupt or truncated stream (or a null `data` with a non-zero length), eTooLarge past `maxSize` bytes.
EInflateResult zlibInflate(const unsigned char* data, unsigned long long length, std::vector<unsigned char>& out,
                           std::size_t maxSize);

// Compresses `in` into one .xz stream (preset 6, CRC-64 check) in `out`.
bool LzmaComp(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);
// Decodes the .xz or legacy .lzma stream in `in` into `out`, up to kMaxInflatedBytes; false for corrupt,
// truncated, unsupported or larger data.
bool LzmaDecomp(const std::vector<unsigned char>& in, std::vector<unsigned char>& out);

}  // namespace utils
