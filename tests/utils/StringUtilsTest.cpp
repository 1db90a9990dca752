/*
 * Covers the text helpers: splitting, trimming, replacing, stock keys, literal comparisons and
 * number formatting. Most tests walk a table of inputs and exact expected texts. The locale test
 * first renders extreme values under the locale in force at its start, then switches to one with a
 * decimal comma and requires the same output, so the order of its steps matters.
 */
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DecimalCommaLocale.h"
#include "utils/StringUtils.h"

namespace {

using Parts = std::vector<std::string>;

TEST(StringUtilsTest, SplitKeepsOrSkipsEmptyParts)
{
    struct Case {
        std::string text;
        std::string separator;
        bool skipEmpty;
        Parts expected;
    };
    // Empty text gives no parts even when empty parts are kept, whereas "|a" keeps its leading
    // one. An empty separator leaves the text whole, and a partial match such as "~#" does not
    // split.
    const Case cases[] = {
        {"a|b|c", "|", false, {"a", "b", "c"}},
        {"a||b|", "|", false, {"a", "", "b", ""}},
        {"|a", "|", false, {"", "a"}},
        {"a||b|", "|", true, {"a", "b"}},
        {"||", "|", true, {}},
        {"", "|", false, {}},
        {"abc", "|", false, {"abc"}},
        {"abc", "", false, {"abc"}},
        {"1~#~2~#~~#~3", "~#~", false, {"1", "2", "", "3"}},
        {"1~#2", "~#~", false, {"1~#2"}},
    };
    for (const Case& c : cases) {
        // The stale entry proves that split replaces the contents of the vector instead of
        // appending to them.
        Parts parts = {"stale"};
        EXPECT_EQ(c.expected.size(), utils::split(parts, c.text, c.separator, c.skipEmpty)) << c.text;
        EXPECT_EQ(c.expected, parts) << c.text;
    }
}

TEST(StringUtilsTest, TrimAndReplace)
{
    EXPECT_EQ("a b", utils::trimmedSpace(" \t\r\na b \n"));
    EXPECT_EQ("", utils::trimmedSpace(" \t "));
    EXPECT_EQ("", utils::trimmedSpace(""));

    std::string code = "BANKBANK-1";
    EXPECT_EQ(2u, utils::string_replace(code, "BANK", "INTERBANK"));  // the replacement is not scanned again
    EXPECT_EQ("INTERBANKINTERBANK-1", code);
    std::string text = "1.797693134862316e+308,1.797693134862316e+308";
    // The 16-digit text is the largest double rounded up, which is beyond the range and reads back
    // as infinity; the 17-digit text reads back exactly. The search text is no substring of its
    // replacement, which has 57 where it has 6.
    utils::string_replace(text, "1.797693134862316e+308", "1.7976931348623157e+308");
    EXPECT_EQ("1.7976931348623157e+308,1.7976931348623157e+308", text);
    std::string chars = "a\\b\\c";
    EXPECT_EQ(2u, utils::string_replace(chars, '\\', ""));
    EXPECT_EQ("abc", chars);
    std::string unchanged = "abc";
    // An empty search text would match at every position, so it must count as no match and leave
    // the text alone.
    EXPECT_EQ(0u, utils::string_replace(unchanged, "", "x"));
    EXPECT_EQ("abc", unchanged);
}

TEST(StringUtilsTest, StockKeyIsUnambiguous)
{
    EXPECT_EQ("SH.600000", utils::kpStockKey("SH", "600000"));
    // Without the dot both keys would read "SFO123" and two different stocks would collide.
    EXPECT_NE(utils::kpStockKey("SF", "O123"), utils::kpStockKey("SFO", "123"));
}

// Whole texts only, byte for byte: a prefix, a longer text, a case variant or an embedded NUL is another text.
TEST(StringUtilsTest, LiteralComparisons)
{
    struct Case {
        std::string text;
        bool isSH;        // textIs(text, "SH")
        bool isEmpty;     // textIs(text, "")
        bool oneOfThree;  // textIsOneOf(text, "SF", "SHFE", "S")
        bool startsSH;    // textStartsWith(text, "SH")
    };
    // The rows with an embedded NUL pass an explicit length, because construction from a bare
    // literal would stop at the NUL. "SH" plus NUL has three bytes, so it still starts with "SH"
    // but does not equal it.
    const Case cases[] = {
        {"SH", true, false, false, true},
        {"SHFE", false, false, true, true},
        {"S", false, false, true, false},
        {"SF", false, false, true, false},
        {"", false, true, false, false},
        {"sh", false, false, false, false},
        {"SHF", false, false, false, true},
        {std::string("SH\0", 3), false, false, false, true},
        {std::string("S\0", 2), false, false, false, false},
        {"XSH", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isSH, utils::textIs(c.text, "SH")) << c.text;
        EXPECT_EQ(c.isEmpty, utils::textIs(c.text, "")) << c.text;
        // "S" is a prefix of the other two choices, so "SHF" must not match merely by starting
        // like one of them.
        EXPECT_EQ(c.oneOfThree, utils::textIsOneOf(c.text, "SF", "SHFE", "S")) << c.text;
        EXPECT_EQ(c.startsSH, utils::textStartsWith(c.text, "SH")) << c.text;
        EXPECT_TRUE(utils::textStartsWith(c.text, "")) << c.text;
    }
}

// A number, its flag word and its text.
struct FormatCase {
    double value;
    unsigned int flags;
    const char* expected;
};

TEST(StringUtilsTest, FormatDoubleNumberByFlagWord)
{
    // The low bits give the number of decimals, 0x10000 turns the value into a percentage, 0x20000
    // groups thousands and 0x400000 drops trailing zeros. So 0x10002 renders 0.125 as "12.50%",
    // and 0x400000 + 9 renders 12.0 as "12". A negative value that rounds to zero loses its sign.
    const FormatCase cases[] = {
        {1234.5, 2, "1234.50"},
        {1234.5, 0, "1234"},  // printf rounds half to even
        {-0.001, 2, "0.00"},
        {-1.005, 1, "-1.0"},
        {0.125, 0x10002, "12.50%"},
        {0.05, 65536, "5%"},
        {1234567.891, 0x20002, "1,234,567.89"},
        {-1234.5, 0x20001, "-1,234.5"},
        {999.0, 0x20002, "999.00"},
        {12.5, 0x400000 + 9, "12.5"},
        {12.0, 0x400000 + 9, "12"},
        {0.000001, 6, "0.000001"},
        {1.0 / 3.0, 100, "0.33333333333333331483"},  // at most 20 decimals
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(c.expected, utils::formatDoubleNumber(c.value, c.flags)) << c.value << " " << c.flags;
    }
    EXPECT_EQ("nan", utils::formatDoubleNumber(std::nan(""), 2));
    EXPECT_EQ("-inf", utils::formatDoubleNumber(-INFINITY, 2));
    // The largest double has 309 digits before the point; the point and two decimals add three.
    EXPECT_EQ(309u + 3u, utils::formatDoubleNumber(DBL_MAX, 2).size());
    EXPECT_EQ("3.14", utils::formatDoubleNumber(3.14159));  // default: two decimals
    EXPECT_EQ("3.142", utils::formatDoubleNumber(3.14159, utils::CFormatNumberFlags(3)));
    // Every rendering reads back.
    for (unsigned int flags : {2u, 3u, 4u, 6u}) {
        // 2.5 needs a single decimal, so none of these precisions may lose anything.
        EXPECT_NEAR(2.5, std::atof(utils::formatDoubleNumber(2.5, flags).c_str()), 1e-9);
    }
}

TEST(StringUtilsTest, FormatDoubleNumberIgnoresTheProcessLocale)
{
    // Exact ties go to the even digit: 0.125 becomes "0.12" and 0.375 becomes "0.38". Flags also
    // combine, as 0x420002 both groups and trims 1234.5 to "1,234.5".
    const FormatCase cases[] = {
        {10.5, 2, "10.50"},
        {0.0, 2, "0.00"},
        {-0.0, 3, "0.000"},
        {-0.004, 2, "0.00"},
        {2.5, 0, "2"},  // half to even
        {3.5, 0, "4"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.675, 2, "2.67"},  // the double lies below the half
        {-1.005, 2, "-1.00"},
        {-1234.5, 0x20001, "-1,234.5"},
        {1234567.891, 0x20002, "1,234,567.89"},
        {1e21, 0x20000, "1,000,000,000,000,000,000,000"},
        {12.5, 0x400000 + 9, "12.5"},
        {12.0, 0x400000 + 9, "12"},
        {-0.25, 0x400000 + 4, "-0.25"},
        {1234.5, 0x420002, "1,234.5"},
        {0.125, 0x10002, "12.50%"},
        {-0.0005, 0x10001, "-0.1%"},
        {1e-300, 20, "0.00000000000000000000"},
        {5e-324, 2, "0.00"},
        {123456789.123456789, 9, "123456789.123456791"},
        {1.0 / 3.0, 100, "0.33333333333333331483"},
    };
    const double extremes[] = {DBL_MAX, -DBL_MAX, DBL_MIN, 1e308, -1e22};
    const unsigned int extremeFlags[] = {0, 2, 20, 0x20002, 0x420006, 0x10003};
    // Reference renderings, taken before the locale changes. They are stored value by value with
    // the flags in the inner loop, so index 1 is DBL_MAX with flags 2.
    std::vector<std::string> classic;
    for (double value : extremes) {
        for (unsigned int flags : extremeFlags) {
            classic.push_back(utils::formatDoubleNumber(value, flags));
        }
    }
    ASSERT_EQ(309u + 3u, classic[1].size());
    EXPECT_EQ("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
              "171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075"
              "868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026"
              "184124858368.00",
              classic[1]);

    qnservice::test::CDecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    char written[16];
    // Shows that printf itself now writes a comma. Without this check the test could pass with the
    // locale not in effect.
    std::snprintf(written, sizeof written, "%.2f", 10.5);
    ASSERT_STREQ("10,50", written);  // the locale is in force

    for (const FormatCase& c : cases) {
        EXPECT_EQ(c.expected, utils::formatDoubleNumber(c.value, c.flags)) << c.value << " " << c.flags;
    }
    // Runs through the same nesting as the loops that filled classic, so i meets the 30 entries in
    // their order.
    std::size_t i = 0;
    for (double value : extremes) {
        for (unsigned int flags : extremeFlags) {
            EXPECT_EQ(classic[i++], utils::formatDoubleNumber(value, flags)) << value << " " << flags;
        }
    }
    EXPECT_EQ("nan", utils::formatDoubleNumber(std::nan(""), 2));
    // Grouping and percent flags leave the non-finite names as they are.
    EXPECT_EQ("inf", utils::formatDoubleNumber(INFINITY, 0x20002));
    EXPECT_EQ("-inf", utils::formatDoubleNumber(-INFINITY, 0x10002));
}

TEST(StringUtilsTest, FormatIntNumber)
{
    EXPECT_EQ("262144", utils::formatIntNumber(262144, 0, 0));
    EXPECT_EQ("-7", utils::formatIntNumber(-7));
    // The second argument is a minimum width, filled with spaces on the left: 42 in width 5 gets
    // three.
    EXPECT_EQ("   42", utils::formatIntNumber(42, 5));
    EXPECT_EQ("-1,234,567", utils::formatIntNumber(-1234567, 0, utils::FORMAT_THOUSANDS));
    EXPECT_EQ("9223372036854775807", utils::formatIntNumber(9223372036854775807LL, 0, 0));
}

}  // namespace
