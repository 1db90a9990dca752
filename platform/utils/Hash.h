#pragma once
// 64-bit hash of record keys: CRC-64 with the Jones polynomial (CRC-64/REDIS).
//
//   reflected polynomial 0x95AC9329AC4BC9B5, initial value 0, no final xor
//   check: hash("123456789") == 0xe9c6d914c4b8d9ca, hash("") == 0
//
// The record maps are keyed by this value, so it must never change. crc64 continues the same CRC from a
// seed: crc64(crc64(0, a), b) == hash(a + b).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace utils {

constexpr uint64_t kCrc64JonesReflected = 0x95AC9329AC4BC9B5ULL;

// Compile-time form, for case labels of switches over hashed texts. Bit by bit: slow, but only the compiler
// runs it; hash() gives the same value at run time.
constexpr uint64_t constHash(const char* data, std::size_t length, uint64_t seed = 0)
{
    uint64_t crc = seed;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ kCrc64JonesReflected : crc >> 1;
        }
    }
    return crc;
}

constexpr uint64_t constHash(std::string_view text)
{
    return constHash(text.data(), text.size());
}

namespace literals {
// "SHFE"_hash: the hash of a literal as a constant expression.
constexpr uint64_t operator""_hash(const char* data, std::size_t length)
{
    return constHash(data, length);
}
}  // namespace literals

// The key hash of the text's bytes, or of `length` bytes at `data`: 0 for no bytes, and a null `data`
// counts as no bytes.
uint64_t hash(const std::string& text);
uint64_t hash(const char* data, std::size_t length);

}  // namespace utils

// The CRC continued from `seed` over `length` bytes (seed 0 starts a new one). A null `bytes` with a non-zero
// length is treated as no bytes.
uint64_t crc64(uint64_t seed, const unsigned char* bytes, uint64_t length);

namespace utils {
using ::crc64;
}
