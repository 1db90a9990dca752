// The number writers against the C library's printf and fmt's "{}", on values where conversions go wrong:
// halves of the last decimal, spacings near the decimals, the ends of the integer paths, and many random values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "record/ClassicNumberText.h"

namespace qnservice {
namespace {

// The reference text. 512 bytes hold the longest text the tests ask for: a sign, the 309 digits of
// DBL_MAX, the point and 17 decimals make 328 characters. snprintf would cut a longer text instead
// of writing past the buffer.
std::string printfFixed(double value, unsigned decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), value);
    return buffer;
}

// Runs the writer on a string that already holds 5 characters and returns what follows them. A
// writer that cleared the string first would lose its own leading characters here, or make substr
// throw if it left fewer than 5.
std::string fixedOf(double value, unsigned decimals)
{
    std::string text = "kept:";
    appendClassicFixed(value, decimals, text);
    return text.substr(5);
}

// The same prefix check as in fixedOf: 12.0 must turn "kept:" into "kept:12", of which "12" is
// returned.
std::string shortestOf(double value)
{
    std::string text = "kept:";
    appendClassicShortest(value, text);
    return text.substr(5);
}

// The significand of a random bit pattern, in [0.5, 1); 0.75 for patterns that are no finite number.
double mantissaOf(double bits)
{
    // Zero is replaced too, since frexp returns 0 for it and the result would fall below 0.5.
    if (!std::isfinite(bits) || bits == 0.0) {
        return 0.75;
    }
    // frexp splits 12 into 0.75 and the exponent 4. The exponent is dropped because the callers
    // pick their own with ldexp.
    int exponent = 0;
    return std::frexp(std::fabs(bits), &exponent);
}

// Values that matter for both writers, each also negated.
std::vector<double> edgeValues()
{
    // Some literals round when stored: 2.675 lies just below its text, so two decimals give 2.67,
    // and 9007199254740993 (2^53 + 1) becomes 2^53. 4503599627370495.5 is the largest double that
    // still has a half.
    std::vector<double> values = {0.0,
                                  5e-324,
                                  DBL_MIN,
                                  1e-10,
                                  4e-10,
                                  5e-10,
                                  1.5e-9,
                                  0.00009999999999999999,
                                  0.0001,
                                  0.00012,
                                  0.001,
                                  0.05,
                                  0.1,
                                  0.1 + 0.2,
                                  0.125,
                                  0.375,
                                  1.0 / 3.0,
                                  2.0 / 3.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  2.675,
                                  1.005,
                                  1.0000000005,
                                  9.9999,
                                  9.99995,
                                  10.5,
                                  1234.5678,
                                  224999.123456789,
                                  225000.123456789,
                                  123456789.123,
                                  4503599627370495.5,
                                  9007199254740991.0,
                                  9007199254740993.0,
                                  1e13,
                                  9999999999999.998,
                                  1e15,
                                  1e16,
                                  99999999999999984.0,
                                  1e17,
                                  1e20,
                                  9.99e35,
                                  1e300,
                                  DBL_MAX};
    // q stays odd because an even one shortens the fraction: 1/1024 = 0.0009765625 has ten
    // decimals and is an exact tie at nine, while 2/1024 = 0.001953125 needs no rounding there.
    for (int q = 1; q < 64; q += 2) {
        values.push_back(q / 1024.0);          // ties at nine decimals
        values.push_back(q / 65536.0);         // ties at many decimals
        values.push_back(1e6 + q / 1024.0);
    }
    // The count is taken before the loop because push_back grows the vector; a loop testing
    // values.size() would never end. Negating the first value adds -0.0.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(-values[i]);
    }
    return values;
}

TEST(ClassicNumberText, FixedIsPrintfForEdgeValues)
{
    for (const double value : edgeValues()) {
        for (unsigned decimals = 0; decimals <= 17; ++decimals) {
            EXPECT_EQ(fixedOf(value, decimals), printfFixed(value, decimals)) << value << " with " << decimals;
        }
    }
    EXPECT_EQ(fixedOf(-0.0, 2), "-0.00");
    // The digits round to zero but the sign of the value stays.
    EXPECT_EQ(fixedOf(-4e-10, 9), "-0.000000000");
    EXPECT_EQ(fixedOf(1.0 / 1024.0, 9), "0.000976562");  // the half goes to the even digit
    // 0.0029296875 lies halfway between ...687 and ...688 and goes up, where 1/1024 goes down, so
    // neither cutting halves nor always raising them passes both lines.
    EXPECT_EQ(fixedOf(3.0 / 1024.0, 9), "0.002929688");
    EXPECT_EQ(fixedOf(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
    EXPECT_EQ(fixedOf(-std::numeric_limits<double>::infinity(), 2), "-inf");
}

TEST(ClassicNumberText, FixedIsPrintfForRandomValues)
{
    std::mt19937_64 random(20240611);
    // With a mantissa in [0.5, 1) these exponents give sizes from 2^-41 to just under 2^60.
    std::uniform_int_distribution<int> exponents(-40, 60);
    std::uniform_int_distribution<int> decimals(0, 15);
    std::uniform_int_distribution<int> cents(0, 999999);
    for (int i = 0; i < 200000; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {  // any bit pattern of a given size
            uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            // Random bits taken directly are mostly huge or tiny numbers, so only their digits are
            // kept and the size is drawn separately.
            value = std::ldexp(mantissaOf(value), exponents(random));
        } else {  // prices: few decimals, and the sums and ratios of them
            value = cents(random) / 100.0;
            if (i % 3 == 0) {
                // The divisor runs from 1.0 to 1000.999 and cannot be zero. 10.5 / 5.0 - 1.0 is
                // 1.1 give or take the last bits, the kind of noise a short decimal lacks.
                value = value / (cents(random) / 1000.0 + 1.0) - 1.0;
            }
        }
        if (i % 5 == 0) {
            value = -value;
        }
        const unsigned d = static_cast<unsigned>(decimals(random));
        // ASSERT ends the test at the first mismatch instead of reporting thousands. The message
        // holds the shortest text, which reads back as the same double.
        ASSERT_EQ(fixedOf(value, d), printfFixed(value, d)) << fmt::format("{}", value) << " with " << d;
    }
}

TEST(ClassicNumberText, ShortestIsFmtForEdgeAndRandomValues)
{
    for (const double value : edgeValues()) {
        EXPECT_EQ(shortestOf(value), fmt::format("{}", value)) << value;
    }
    EXPECT_EQ(shortestOf(-0.0), "-0");
    EXPECT_EQ(shortestOf(0.0), "0");
    EXPECT_EQ(shortestOf(12.0), "12");
    EXPECT_EQ(shortestOf(0.0001), "0.0001");
    // Below 0.0001 the exponent form begins, with at least two exponent digits; at the upper end
    // it begins with 1e16.
    EXPECT_EQ(shortestOf(0.00002), "2e-05");
    EXPECT_EQ(shortestOf(1e16), "1e+16");
    EXPECT_EQ(shortestOf(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(shortestOf(std::numeric_limits<double>::infinity()), "inf");

    std::mt19937_64 random(20240612);
    std::uniform_int_distribution<int> exponents(-20, 50);
    std::uniform_int_distribution<int64_t> digits(0, 99999999999LL);
    std::uniform_int_distribution<int> scales(0, 6);
    for (int i = 0; i < 200000; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {
            uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            value = std::ldexp(mantissaOf(value), exponents(random));
        } else {  // decimal texts of up to six decimals, read back
            // 1234567 with scale 3 makes "1234567e-3", read as 1234.567. The shortest writer has
            // to find those few digits again.
            const std::string text = fmt::format("{}e-{}", digits(random), scales(random));
            value = std::strtod(text.c_str(), nullptr);
        }
        if (i % 5 == 0) {
            value = -value;
        }
        ASSERT_EQ(shortestOf(value), fmt::format("{}", value)) << fmt::format("{}", value);
    }
}

}  // namespace
}  // namespace qnservice
