#include "utils/Hash.h"

#include <array>
#include <cstring>

#include <isa-l/crc64.h>

namespace {

// Slice-by-8 tables: kTables[0] is the classic byte table, kTables[k] advances a byte through k further zero
// bytes, so eight table lookups consume eight input bytes at once.
using Crc64Tables = std::array<std::array<uint64_t, 256>, 8>;

constexpr Crc64Tables makeTables()
{
    Crc64Tables tables{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ utils::kCrc64JonesReflected : crc >> 1;
        }
        tables[0][i] = crc;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t i = 0; i < 256; ++i) {
            const uint64_t previous = tables[k - 1][i];
            tables[k][i] = (previous >> 8) ^ tables[0][previous & 0xff];
        }
    }
    return tables;
}

constexpr Crc64Tables kTables = makeTables();

static_assert(utils::constHash("123456789", 9) == 0xe9c6d914c4b8d9caULL, "CRC-64/REDIS check value");

inline uint64_t loadLittleEndian64(const unsigned char* p)
{
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

uint64_t crcSliceBy8(uint64_t crc, const unsigned char* p, std::size_t length)
{
    while (length >= 8) {
        crc ^= loadLittleEndian64(p);
        crc = kTables[7][crc & 0xff] ^ kTables[6][(crc >> 8) & 0xff] ^ kTables[5][(crc >> 16) & 0xff] ^
              kTables[4][(crc >> 24) & 0xff] ^ kTables[3][(crc >> 32) & 0xff] ^ kTables[2][(crc >> 40) & 0xff] ^
              kTables[1][(crc >> 48) & 0xff] ^ kTables[0][crc >> 56];
        p += 8;
        length -= 8;
    }
    while (length--) {
        crc = kTables[0][(crc ^ *p++) & 0xff] ^ (crc >> 8);
    }
    return crc;
}

// From 16 bytes on ISA-L's carry-less-multiply folding is as fast as the tables or faster (about twice as fast
// at 64 bytes, bench/HashBench); below 16 it falls back to a byte loop of its own, three times slower than ours.
constexpr std::size_t kFoldingThreshold = 16;

uint64_t crcContinue(uint64_t seed, const unsigned char* bytes, std::size_t length)
{
    if (bytes == nullptr || length == 0) {
        return seed;
    }
    if (length >= kFoldingThreshold) {
        // ISA-L inverts on entry and exit; undo both to get the plain (no init, no xor-out) CRC.
        return ~crc64_jones_refl(~seed, bytes, length);
    }
    return crcSliceBy8(seed, bytes, length);
}

}  // namespace

namespace utils {

uint64_t hash(const std::string& text)
{
    return crcContinue(0, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

uint64_t hash(const char* data, std::size_t length)
{
    return crcContinue(0, reinterpret_cast<const unsigned char*>(data), length);
}

}  // namespace utils

uint64_t crc64(uint64_t seed, const unsigned char* bytes, uint64_t length)
{
    return crcContinue(seed, bytes, static_cast<std::size_t>(length));
}
