// Number conventions: tolerant comparisons, decimals of values and ticks, rounding, flags and the packed
// security code.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "helper/DataHelper.h"
#include "record/NumberHelper.h"

namespace qnservice {
namespace {

// Most tests here are tables of inputs and expected results, run through the free functions of
// NumberHelper; the net-value test calls DataHelper instead. There is no fixture, and the tests
// share only these two constants and packSecu, which builds the packed codes for the last test
// groups. The locale test is the one that changes process-wide state, and it puts the old state
// back before checking its results.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(NumberHelper, Comparisons)
{
    struct Case {
        const char* name;
        bool actual;
        bool expected;
    };
    // The functions run while this table is built, and the loop only compares, so the name is what
    // identifies a failing row. Where no tolerance is given, 1e-5 applies: 0.999991 is 9e-6 below
    // 1 and still counts as equal, while 0.99998 is 2e-5 below and does not.
    const std::vector<Case> cases = {
        {"absWithin at the tolerance", absWithin(-1e-3, 1e-3), true},
        {"absWithin beyond the tolerance", absWithin(0.0011, 1e-3), false},
        {"absWithin of NaN", absWithin(kNaN, 1.0), false},
        {"isBelowZero of -1e-5 is not below", isBelowZero(-1e-5), false},
        {"isBelowZero of -2e-5", isBelowZero(-2e-5), true},
        {"isBelowZero of NaN", isBelowZero(kNaN), false},
        {"nearlyEqual is strict", nearlyEqual(1.0, 1.00001, 1e-5), false},
        {"nearlyEqual inside", nearlyEqual(1.0, 1.000009), true},
        {"nearlyEqual of NaN", nearlyEqual(kNaN, kNaN), false},
        {"isIntegral of 3.000001", isIntegral(3.000001), true},
        {"isIntegral of -3.000001", isIntegral(-3.000001), true},
        {"isIntegral of 3.5", isIntegral(3.5), false},
        // Truncation, not rounding: just below an integer is not integral.
        {"isIntegral of 2.999999", isIntegral(2.999999), false},
        {"isIntegral of 2^31 - 1", isIntegral(2147483647.0), true},
        {"isIntegral of -2^31", isIntegral(-2147483648.0), true},
        {"isIntegral outside the 32-bit range", isIntegral(4294967296.0), false},
        {"isIntegral of -2^40", isIntegral(-1099511627776.0), false},
        {"isIntegral of NaN", isIntegral(kNaN), false},
        {"isIntegral of infinity", isIntegral(kInf), false},
        {"greaterOrEqual just below", greaterOrEqual(0.999991, 1.0), true},
        {"greaterOrEqual clearly below", greaterOrEqual(0.99998, 1.0), false},
        {"lessThan inside the tolerance", lessThan(0.999995, 1.0), false},
        {"lessThan clearly below", lessThan(0.99998, 1.0), true},
        {"lessOrEqual inside the tolerance", lessOrEqual(1.000009, 1.0), true},
        {"lessOrEqual clearly above", lessOrEqual(1.00002, 1.0), false},
        {"greaterBy", greaterBy(1.2, 1.0, 0.1), true},
        {"greaterBy not enough", greaterBy(1.05, 1.0, 0.1), false},
        {"lessBy", lessBy(1.0, 1.2, 0.1), true},
        {"lessBy wrong way", lessBy(1.2, 1.0, 0.1), false},
        {"notLessBy", notLessBy(1.0, 1.05, 0.1), true},
        {"notLessBy fails", notLessBy(1.0, 1.2, 0.1), false},
        {"notGreaterBy", notGreaterBy(1.05, 1.0, 0.1), true},
        {"notGreaterBy fails", notGreaterBy(1.2, 1.0, 0.1), false},
        // The negated forms are true on NaN, the strict ones false.
        {"greaterOrEqual of NaN", greaterOrEqual(kNaN, 1.0), true},
        {"lessOrEqual of NaN", lessOrEqual(1.0, kNaN), true},
        {"notLessBy of NaN", notLessBy(kNaN, 1.0, 0.1), true},
        {"notGreaterBy of NaN", notGreaterBy(1.0, kNaN, 0.1), true},
        {"lessThan of NaN", lessThan(kNaN, 1.0), false},
        {"greaterBy of NaN", greaterBy(kNaN, 1.0, 0.1), false},
        {"lessBy of NaN", lessBy(1.0, kNaN, 0.1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.actual) << c.name;
    }
}

TEST(NumberHelper, DecimalPlaces)
{
    struct Case {
        double value;
        int expected;
    };
    // The count comes from a text with 15 decimals whose trailing zeros do not count. 0.1 + 0.2 is
    // stored as 0.30000000000000004, which that text shortens to 0.3, hence 1. NaN and the
    // infinities have no decimals to count and give 2.
    const std::vector<Case> cases = {
        {0.01, 2}, {0.5, 1}, {2.50, 1}, {3.0, 0}, {0.0, 0}, {-0.25, 2}, {1e-7, 7}, {0.125, 3},
        {0.1 + 0.2, 1},  // binary noise lies beyond the 15 decimals
        {4e-16, 0},  // below the 15 decimals of the text
        {DBL_MAX, 0}, {kNaN, 2}, {kInf, 2}, {-kInf, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, getDecimalPlaces(c.value)) << c.value;
    }
}

// A decimal comma, as the global locale of some hosts has it.
struct CCommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// A host that switched the global locale to one with a decimal comma still gets its decimals counted.
TEST(NumberHelper, DecimalPlacesIgnoreTheGlobalLocale)
{
    // The locale object takes ownership of the new facet and deletes it, so no delete is needed
    // here. global returns the locale that was in force, which is kept for restoring.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CCommaPoint));
    const int places = getDecimalPlaces(0.25);
    // A tick of 0 is counted from its text too, so it depends on the decimal point in the same
    // way.
    const int tickPlaces = getTickPrecision(0.0);
    // Restored before the checks, so that failure messages and later tests do not run with a
    // decimal comma.
    std::locale::global(previous);
    EXPECT_EQ(2, places);
    EXPECT_EQ(0, tickPlaces);
}

TEST(NumberHelper, TickPrecision)
{
    struct Case {
        double tick;
        int expected;
    };
    // The result is the number of tenfold steps until the tick is integral: 0.025, 0.25, 2.5, 25
    // makes 3. A tick that never gets there ends at 11. DBL_MAX and NaN are answered with 2
    // instead, but infinity runs to the limit.
    const std::vector<Case> cases = {
        {1.0, 0}, {0.5, 1}, {0.2, 1}, {0.05, 2}, {0.01, 2}, {0.025, 3}, {0.001, 3}, {0.0001, 4},
        {0.00001, 5},
        {0.000005, 6},  // at most 1e-5: the finer tolerance applies
        {0.000001, 6},
        {DBL_MAX, 2},
        {0.0, 0},        // below 1e-6: decimals of the text
        {-0.01, 2},
        {5e-7, 7},
        {kNaN, 2},
        {1.0 / 3.0, 11},  // never lands on an integer
        {3e9, 11},        // beyond the 32-bit range from the start
        {kInf, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, getTickPrecision(c.tick)) << c.tick;
    }
}

// DBL_MAX marks an unset addend. Added normally it would swallow the other value, as DBL_MAX + 3
// is DBL_MAX again in double precision. Zero is a real value, and only two unset addends give an
// unset sum.
TEST(NumberHelper, SumIgnoringUnset)
{
    EXPECT_EQ(3.0, sumIgnoringUnset(DBL_MAX, 3.0));
    EXPECT_EQ(2.0, sumIgnoringUnset(2.0, DBL_MAX));
    EXPECT_EQ(DBL_MAX, sumIgnoringUnset(DBL_MAX, DBL_MAX));
    EXPECT_DOUBLE_EQ(5.5, sumIgnoringUnset(2.0, 3.5));
    EXPECT_EQ(-1.0, sumIgnoringUnset(-1.0, 0.0));
}

TEST(NumberHelper, Rounding)
{
    struct HalfUpCase {
        double x;
        int64_t expected;
    };
    // Halves go up, not away from zero, as with the floor of x + 0.5: -2.5 gives -2 and -2.7 gives
    // -3. Values beyond 64 bits stop at the limits, because converting them directly would be
    // undefined in C++.
    const std::vector<HalfUpCase> halfUp = {
        {2.5, 3}, {2.4999, 2}, {-2.5, -2}, {-2.7, -3}, {0.0, 0}, {-0.4, 0},
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {kInf, std::numeric_limits<int64_t>::max()},
        {kNaN, 0},
    };
    for (const HalfUpCase& c : halfUp) {
        EXPECT_EQ(c.expected, roundHalfUp(c.x)) << c.x;
    }

    // Truncation toward zero with the same saturation, onto 64 bits and onto the int range.
    struct TruncCase {
        double x;
        int64_t expected64;
        int expected32;
    };
    // 3e9 separates the two functions: it fits into 64 bits but exceeds the int range and is cut
    // to the largest int. NaN becomes 0 in both.
    const std::vector<TruncCase> truncs = {
        {2.9, 2, 2},
        {-2.9, -2, -2},
        {3e9, 3000000000LL, std::numeric_limits<int>::max()},
        {-3e9, -3000000000LL, std::numeric_limits<int>::min()},
        {1e300, std::numeric_limits<int64_t>::max(), std::numeric_limits<int>::max()},
        {-kInf, std::numeric_limits<int64_t>::min(), std::numeric_limits<int>::min()},
        {kNaN, 0, 0},
    };
    for (const TruncCase& c : truncs) {
        EXPECT_EQ(c.expected64, truncSaturated(c.x)) << c.x;
        EXPECT_EQ(c.expected32, truncToIntSaturated(c.x)) << c.x;
    }

    struct StepCase {
        double x;
        double step;
        double expected;
    };
    // The quotient is shifted up by half a step and then truncated: 7 / 2 + 0.5 = 4 gives 8, and
    // -2.2 + 0.5 = -1.7 gives -1. In the last row the quotient of 1e310 is beyond double, and the
    // input comes back unchanged.
    const std::vector<StepCase> steps = {
        {1.23, 0.05, 1.25},
        {1.22, 0.05, 1.20},
        {7.0, 2.0, 8.0},
        {-2.7, 1.0, -2.0},  // truncated toward zero after the shift
        {-2.2, 1.0, -1.0},
        {10.0, 0.0, 10.0},  // no step to round to
        {1e300, 1e-10, 1e300},
    };
    for (const StepCase& c : steps) {
        // The tolerance grows with the expected value, since a fixed 1e-12 would be meaningless at
        // 1e300, but it does not shrink below 1e-12 for small ones.
        EXPECT_NEAR(c.expected, roundToStep(c.x, c.step), 1e-12 * std::max(1.0, std::fabs(c.expected)))
            << c.x << " on " << c.step;
    }
    // Kept out of the table because EXPECT_NEAR cannot succeed with NaN.
    EXPECT_TRUE(std::isnan(roundToStep(kNaN, 0.01)));
}

TEST(NumberHelper, InvalidNetValue)
{
    struct Case {
        double value;
        bool expected;
    };
    // The limit is a magnitude of 1e300, itself still valid, so DBL_MAX and the infinities of
    // either sign are invalid. NaN is not reported, so callers have to test for it separately.
    const std::vector<Case> cases = {
        {DBL_MAX, true}, {-DBL_MAX, true}, {kInf, true}, {-kInf, true}, {2e300, true},
        {1e299, false}, {1e300, false}, {0.0, false}, {-1.5, false}, {kNaN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::isInvalidNetValue(c.value)) << c.value;
    }
}

TEST(NumberHelper, Flags)
{
    EXPECT_TRUE(hasAllFlags(0x0Fu, 0x05u));
    EXPECT_FALSE(hasAllFlags(0x0Au, 0x05u));
    // An empty mask asks for nothing and is therefore satisfied by any word.
    EXPECT_TRUE(hasAllFlags(0x00u, 0x00u));
    EXPECT_TRUE(hasAllFlags(0xFFFFFFFFu, 0x80000001u));

    uint32_t word = 0x10u;
    // The function changes the word in place and returns the new value as well, so both are
    // checked. Setting a flag that is already set changes nothing.
    EXPECT_EQ(0x11u, setFirstFlag(word, true));
    EXPECT_EQ(0x11u, word);
    EXPECT_EQ(0x11u, setFirstFlag(word, true));
    EXPECT_EQ(0x10u, setFirstFlag(word, false));
    EXPECT_EQ(0x10u, word);
    word = 0xFFFFFFFFu;
    // Only the lowest bit may change; the other 31 must stay set.
    EXPECT_EQ(0xFFFFFFFEu, setFirstFlag(word, false));
}

// Category starts at bit 58, class at 52 and kind at 44. The arguments are not masked, so one that
// is too wide spills into the field above it: a class must stay below 64 and a kind below 256.
uint64_t packSecu(uint64_t category, uint64_t cls, uint64_t kind, uint64_t low)
{
    return (category << 58) | (cls << 52) | (kind << 44) | low;
}

TEST(NumberHelper, SecurityCodeFields)
{
    // Every field at its widest, with the bits around it set, reads back alone.
    const uint64_t all = ~uint64_t(0);
    // With all bits set, each result shows the width of its field: 4 bits for the category, 6 for
    // the class, 8 for the kind and 30 for the low part.
    EXPECT_EQ(0xFu, secuCategory(all));
    EXPECT_EQ(0x3Fu, secuClass(all));
    EXPECT_EQ(0xFFu, secuKind(all));
    EXPECT_EQ(0x3FFFFFFFu, secuLowPart(all));
    EXPECT_TRUE(secuFlag24(all));
    EXPECT_TRUE(secuFlag16(all));
    EXPECT_TRUE(isSecuDelisting(all));

    // Bits 62, 63, 30 and 31 lie outside the four fields and are set as noise; a reader with too
    // wide a mask would pick them up. 'B' is 66 in ASCII, the value expected for the kind.
    const uint64_t code = packSecu(5, 4, 'B', 0x2ABCDEFu) | (uint64_t(3) << 62) | (uint64_t(3) << 30);
    EXPECT_EQ(5u, secuCategory(code));
    EXPECT_EQ(4u, secuClass(code));
    EXPECT_EQ(66u, secuKind(code));
    EXPECT_EQ(0x2ABCDEFu, secuLowPart(code));

    EXPECT_TRUE(secuFlag24(uint64_t(1) << 24));
    // The complement sets every bit except the one tested, so together with the line above it pins
    // the flag to exactly bit 24.
    EXPECT_FALSE(secuFlag24(~(uint64_t(1) << 24)));
    EXPECT_TRUE(secuFlag16(uint64_t(1) << 16));
    EXPECT_FALSE(secuFlag16(~(uint64_t(1) << 16)));
    EXPECT_TRUE(isSecuDelisting(uint64_t(1) << 11));
    EXPECT_FALSE(isSecuDelisting(~(uint64_t(1) << 11)));
    // Bits 30 and 31 alone leave the low part at 0, which fixes its upper end at bit 29.
    EXPECT_EQ(0u, secuLowPart(uint64_t(0xC0000000u)));
}

TEST(NumberHelper, SecurityCodeValueTests)
{
    struct Case {
        const char* name;
        std::function<bool(uint64_t)> test;
        uint64_t matching;
    };
    // Each value has exactly one nonzero field, and the loop relies on this to find out which
    // field a test reads. Class 4 appears twice because two functions accept it.
    const std::vector<Case> cases = {
        {"category 1", isSecuCategory1, packSecu(1, 0, 0, 0)},
        {"category 5", isSecuCategory5, packSecu(5, 0, 0, 0)},
        {"class 2", isSecuClass2, packSecu(0, 2, 0, 0)},
        {"class 3", isSecuClass3, packSecu(0, 3, 0, 0)},
        {"class 4", isSecuClass4, packSecu(0, 4, 0, 0)},
        {"bond class", isSecuBondClass, packSecu(0, 4, 0, 0)},
        {"class 11", isSecuClass11, packSecu(0, 11, 0, 0)},
        {"kind 1", isSecuKind1, packSecu(0, 0, 1, 0)},
        {"kind 2", isSecuKind2, packSecu(0, 0, 2, 0)},
        {"kind 3", isSecuKind3, packSecu(0, 0, 3, 0)},
        {"kind 4", isSecuKind4, packSecu(0, 0, 4, 0)},
        {"kind 5", isSecuKind5, packSecu(0, 0, 5, 0)},
        {"kind 8", isSecuKind8, packSecu(0, 0, 8, 0)},
        {"kind 16", isSecuKind16, packSecu(0, 0, 16, 0)},
        {"kind B", isSecuKindB, packSecu(0, 0, 66, 0)},
        {"kind C", isSecuKindC, packSecu(0, 0, 67, 0)},
    };
    // The mask covers the one field that is nonzero in the matching value, for class 2 the six
    // bits from 52 up. Setting everything outside it shows that the test ignores the other fields.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.test(c.matching)) << c.name;
        // The same value with every other bit set still matches; a neighbouring value does not.
        const uint64_t fieldMask = secuCategory(c.matching) ? packSecu(0xF, 0, 0, 0)
                                   : secuClass(c.matching) ? packSecu(0, 0x3F, 0, 0)
                                                           : packSecu(0, 0, 0xFF, 0);
        EXPECT_TRUE(c.test(c.matching | ~fieldMask)) << c.name;
        // Subtracting 1 flips the lowest set bit and all bits below it, so this expression keeps
        // that bit alone, for example bit 44 of a kind. Toggling it gives a neighbour within the
        // field: kind 2 becomes 3, and kind 1 becomes 0.
        const uint64_t lowestBit = fieldMask & ~(fieldMask - 1);
        EXPECT_FALSE(c.test(c.matching ^ lowestBit)) << c.name;
        // Zero must match none of them, so a test that accepts the value 0 would not fit into this
        // table.
        EXPECT_FALSE(c.test(0)) << c.name;
    }
}

}  // namespace
}  // namespace qnservice
