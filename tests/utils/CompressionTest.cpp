/*
 * Packs generated bytes with zlib and LZMA and checks that unpacking returns them, that damaged
 * input is refused and that inflation respects an output cap. The tests share only the byte
 * generator; each one packs its own input first, then feeds the result, whole, cut or altered, to
 * the unpacking side.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utils/Compression.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Seeding with the size gives the same bytes on every run. Each seventh byte is random and the
// rest cycle through 'a' to 'm' (i = 8 gives 'i'), so the data holds both repeats and noise.
Bytes sample(std::size_t size)
{
    std::mt19937 random(static_cast<unsigned int>(size));
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(i % 7 == 0 ? random() : 'a' + i % 13);
    }
    return bytes;
}

TEST(CompressionTest, RoundTrips)
{
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, std::size_t{300000}}) {
        const Bytes original = sample(size);
        Bytes packed;
        Bytes unpacked;
        ASSERT_TRUE(utils::zlibCompress(original, packed));
        ASSERT_TRUE(utils::zlibDecompress(packed, unpacked));
        EXPECT_EQ(original, unpacked) << size;
        // unpacked still holds the previous result, so the call has to replace it, not append. A
        // cap of -1 lets even the 300000 bytes through.
        ASSERT_TRUE(utils::zlibDecompress(packed.data(), packed.size(), unpacked, -1));
        EXPECT_EQ(original, unpacked) << size;
        ASSERT_TRUE(utils::LzmaComp(original, packed));
        ASSERT_TRUE(utils::LzmaDecomp(packed, unpacked));
        EXPECT_EQ(original, unpacked) << size;
    }
}

TEST(CompressionTest, DamagedInputFailsWithEmptyOutput)
{
    const Bytes original = sample(5000);
    Bytes zlibPacked;
    Bytes lzmaPacked;
    ASSERT_TRUE(utils::zlibCompress(original, zlibPacked));
    ASSERT_TRUE(utils::LzmaComp(original, lzmaPacked));
    // Filled beforehand, so the empty checks below prove that a failed call clears old content.
    Bytes out = {1, 2, 3};

    const Bytes zlibCut(zlibPacked.begin(), zlibPacked.begin() + zlibPacked.size() / 2);
    EXPECT_FALSE(utils::zlibDecompress(zlibCut, out));
    EXPECT_TRUE(out.empty());
    Bytes zlibFlipped = zlibPacked;
    zlibFlipped[zlibFlipped.size() / 2] ^= 0xFF;
    EXPECT_FALSE(utils::zlibDecompress(zlibFlipped, out));
    EXPECT_FALSE(utils::zlibDecompress(Bytes{}, out));
    EXPECT_FALSE(utils::zlibDecompress(nullptr, 10, out, -1));

    const Bytes lzmaCut(lzmaPacked.begin(), lzmaPacked.begin() + lzmaPacked.size() / 2);
    EXPECT_FALSE(utils::LzmaDecomp(lzmaCut, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(utils::LzmaDecomp(Bytes{'n', 'o', 'p', 'e'}, out));
}

TEST(CompressionTest, InflationStopsAtTheCap)
{
    const Bytes zeros(1 << 20, 0);  // 1 MiB of zeros packs into about 1 KiB
    Bytes packed;
    Bytes out;
    ASSERT_TRUE(utils::zlibCompress(zeros, packed));
    EXPECT_FALSE(utils::zlibDecompress(packed.data(), packed.size(), out, 1000));
    EXPECT_TRUE(out.empty());
    // A cap equal to the unpacked size still passes; only a smaller one fails.
    EXPECT_TRUE(utils::zlibDecompress(packed.data(), packed.size(), out, 1 << 20));
    EXPECT_EQ(zeros.size(), out.size());

    // The reason of a failure: past the limit (also when the stream breaks off after it), or broken before it.
    using utils::EInflateResult;
    const Bytes cut(packed.begin(), packed.begin() + packed.size() * 3 / 4);
    EXPECT_EQ(EInflateResult::eTooLarge, utils::zlibInflate(packed.data(), packed.size(), out, (1 << 20) - 1));
    // This cut stream yields more than 1000 bytes before it breaks off, so the cap is met first.
    // With the full-size cap below, the break is met first.
    EXPECT_EQ(EInflateResult::eTooLarge, utils::zlibInflate(cut.data(), cut.size(), out, 1000));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(EInflateResult::eCorrupt, utils::zlibInflate(cut.data(), cut.size(), out, 1 << 20));
    EXPECT_EQ(EInflateResult::eInflated, utils::zlibInflate(packed.data(), packed.size(), out, 1 << 20));
    EXPECT_EQ(zeros.size(), out.size());
}

}  // namespace
