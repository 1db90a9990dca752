/*
 * Compares the project's CRC-64 with a known check value, with the ISA-L library and with its own
 * compile-time form. Random inputs come from fixed seeds, so a failing length can be repeated. The
 * remaining tests cover hashing in pieces and the use of hashes as switch labels.
 */
#include <dlfcn.h>

#include <random>
#include <string>

#include <gtest/gtest.h>
#include <isa-l/crc64.h>

#include "utils/Hash.h"

namespace {

using namespace utils::literals;

// ISA-L is a private dependency of the platform library: its CRC is already loaded with that library, so it is
// looked up there rather than linked a second time.
uint64_t isaLReference(uint64_t seed, const std::string& bytes)
{
    // The lookup runs once, on the first call. decltype only reads the declared type and so
    // creates no link-time reference to the function.
    static const auto isaL = reinterpret_cast<decltype(&crc64_jones_refl)>(dlsym(RTLD_DEFAULT, "crc64_jones_refl"));
    if (isaL == nullptr) {
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // 0 is returned.
        ADD_FAILURE() << "crc64_jones_refl not loaded";
        return 0;
    }
    // ISA-L inverts the seed and the result itself; the two complements cancel that and give the
    // plain form, in which no bytes hash to 0.
    return ~isaL(~seed, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

const unsigned char* bytesOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(HashTest, CheckValueAndEmptyText)
{
    EXPECT_EQ(0xe9c6d914c4b8d9caULL, utils::hash(std::string("123456789")));
    EXPECT_EQ(0xe9c6d914c4b8d9caULL, utils::hash("123456789", 9));
    EXPECT_EQ(0u, utils::hash(std::string()));
    EXPECT_EQ(0u, utils::hash(nullptr, 0));
    EXPECT_EQ(0u, crc64(0, nullptr, 5));  // no bytes behind a null pointer
    // A wrong value here stops the build, not just the test.
    static_assert("123456789"_hash == 0xe9c6d914c4b8d9caULL, "compile-time form");
}

TEST(HashTest, EqualsIsaLFormulaOnRandomInputs)
{
    std::mt19937_64 random(20240229);
    // Every length around the table/folding switch-over, then random longer ones.
    for (std::size_t length = 0; length < 600; ++length) {
        std::string bytes(length, '\0');
        for (char& c : bytes) {
            // Zero bytes occur too, so the hash must go by the length and not stop at a
            // terminator.
            c = static_cast<char>(random());
        }
        ASSERT_EQ(isaLReference(0, bytes), utils::hash(bytes)) << "length " << length;
        ASSERT_EQ(utils::constHash(bytes), utils::hash(bytes)) << "length " << length;
    }
    // The extra 7 bytes leave a tail that does not fill an 8-byte word.
    std::string big(64 * 1024 + 7, '\0');
    for (char& c : big) {
        c = static_cast<char>(random());
    }
    EXPECT_EQ(isaLReference(0, big), utils::hash(big));
}

TEST(HashTest, Crc64ContinuesFromSeed)
{
    std::mt19937_64 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string a(random() % 100, 'x');
        std::string b(random() % 100, 'y');
        for (char& c : a) {
            c = static_cast<char>(random());
        }
        for (char& c : b) {
            c = static_cast<char>(random());
        }
        const uint64_t first = crc64(0, bytesOf(a), a.size());
        // Hashing b with the hash of a as seed must equal hashing both at once. Lengths run from 0
        // to 99, so either part may be empty.
        ASSERT_EQ(utils::hash(a + b), crc64(first, bytesOf(b), b.size()));
        ASSERT_EQ(isaLReference(first, b), utils::crc64(first, bytesOf(b), b.size()));
    }
}

TEST(HashTest, SwitchOverHashedTexts)
{
    auto code = [](const std::string& exchange) {
        // Case labels must be compile-time constants, which the literal and constHash both
        // provide. Two labels with equal hashes would not compile.
        switch (utils::hash(exchange)) {
        case "SHFE"_hash:
            return "SF";
        case utils::constHash("GLOBEX"):
            return "WP";
        default:
            return "";
        }
    };
    EXPECT_STREQ("SF", code("SHFE"));
    EXPECT_STREQ("WP", code("GLOBEX"));
    EXPECT_EQ(0x32e9fdfd366cffa5ULL, "GLOBEX"_hash);
    // The hash is case-sensitive, so the lower-case text reaches the default branch.
    EXPECT_STREQ("", code("shfe"));
}

}  // namespace
