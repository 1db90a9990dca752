// Hedge price rounding at the hedge precision, average prices of a series, valid periods of algorithmic legs
// and the order flags of futures exchanges.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "support/TraderCenterScope.h"
#include "command/CondHedgeHelper.h"
#include "command/OtherParamFields.h"
#include "records/CommandRecords.h"

namespace qnservice {
namespace {

using namespace cond_hedge;

// INT_MAX marks an unset value: as a precision it gives 4 decimals with a tick of 0, and as a
// leg's end it means no end.
const int kNone = 2147483647;
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Decimals are held to 0..9, but the tick is not capped with them: 12 gives 9 decimals and a tick
// of 1e-12.
TEST(CondHedgeUtilsTest, PrecisionAndTick)
{
    const struct {
        int precision;
        int decimals;
        double tick;
    } cases[] = {
        {kNone, 4, 0.0}, {-3, 0, 1.0}, {-1, 0, 1.0}, {0, 0, 1.0},
        {2, 2, 0.01},                             {9, 9, 1e-9}, {12, 9, 1e-12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.decimals, getPrecision(c.precision)) << c.precision;
        CCondHedgeParam param;
        param.m_nPrecision = c.precision;
        EXPECT_EQ(c.decimals, getPrecision(param)) << c.precision;
        EXPECT_DOUBLE_EQ(c.tick, tickFromPrecision(c.precision)) << c.precision;
    }
}

// The integers follow floor(value * 10^precision + 0.5): 2.346 at 2 gives floor(235.1) = 235, and
// -2.5 at 0 gives floor(-2.0) = -2. Beyond int64 the integer saturates, and the double form
// returns its input unchanged.
TEST(CondHedgeUtilsTest, RoundingGoesHalfUpForEitherSign)
{
    const int64_t kMax = std::numeric_limits<int64_t>::max();
    const int64_t kMin = std::numeric_limits<int64_t>::min();
    const struct {
        double value;
        int precision;
        int64_t scaled;
        double rounded;
    } cases[] = {
        {2.346, 2, 235, 2.35},
        {2.344, 2, 234, 2.34},
        {2.4, 0, 2, 2.0},
        {2.5, 0, 3, 3.0},
        {-2.4, 0, -2, -2.0},     // truncation toward zero would give -1
        {-2.5, 0, -2, -2.0},     // halves go up
        {-2.6, 0, -3, -3.0},
        {-1.236, 2, -124, -1.24},
        {7.6, -2, 8, 8.0},       // a precision below 1 scales by 1
        {DBL_MAX, 2, kMax, DBL_MAX},  // an unset price stays unset
        {-DBL_MAX, 0, kMin, -DBL_MAX},
        {kInf, 3, kMax, kInf},
        {1e300, 9, kMax, 1e300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scaled, roundPowByPrecision(c.value, c.precision)) << c.value << " p" << c.precision;
        EXPECT_DOUBLE_EQ(c.rounded, roundByPrecision(c.value, c.precision)) << c.value << " p" << c.precision;
    }
    // NaN has its own checks because EXPECT_DOUBLE_EQ fails on two NaNs.
    EXPECT_EQ(0, roundPowByPrecision(kNan, 2));
    EXPECT_TRUE(std::isnan(roundByPrecision(kNan, 2)));
}

// Both sides are rounded first: at precision 2, 1.004 and 1.0 are both 100, while 1.006 is 101.
// NaN rounds to 0 and so equals 0.2 at precision 0.
TEST(CondHedgeUtilsTest, ComparisonUsesTheRoundedIntegers)
{
    const struct {
        double a;
        double b;
        int precision;
        int result;
    } cases[] = {
        {1.004, 1.0, 2, 0},    {1.006, 1.0, 2, 1},   {1.0, 1.006, 2, -1},  {-2.4, -2.0, 0, 0},
        {-2.6, -2.0, 0, -1},   {-2.5, -2.0, 0, 0},   {DBL_MAX, 5.0, 2, 1}, {DBL_MAX, DBL_MAX, 4, 0},
        {-DBL_MAX, 0.0, 1, -1}, {kNan, 0.2, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, compareByPrecision(c.a, c.b, c.precision)) << c.a << " vs " << c.b;
    }
}

// A price covers the time from the key before it up to its own key. From 2 to 12 that is 8 units
// at 1.0 and 2 at 3.0, so 1.4. An empty or reversed range, a negative start or an end past the
// last key gives DBL_MAX.
TEST(CondHedgeUtilsTest, AveragePriceWeighsEachIntervalByItsLength)
{
    const CTimePriceMap series = {{10, 1.0}, {20, 3.0}};
    const struct {
        int64_t from;
        int64_t to;
        double average;
    } cases[] = {
        {0, 20, 2.0},      {5, 15, 2.0},     {0, 10, 1.0},       {10, 20, 3.0},
        {2, 12, (8 * 1.0 + 2 * 3.0) / 10},
        {15, 25, DBL_MAX},  // nothing at or after 25
        {20, 20, DBL_MAX},  {20, 30, DBL_MAX},  // nothing after from
        {12, 5, DBL_MAX},   {-1, 20, DBL_MAX},  {0, -5, DBL_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.average, calcAveragePrice(series, c.from, c.to)) << c.from << ".." << c.to;
    }
    EXPECT_EQ(DBL_MAX, calcAveragePrice(CTimePriceMap(), 0, 10));
}

// Entries come out by ascending time, so -3 precedes 7 although the literal lists 7 first.
TEST(CondHedgeUtilsTest, LogStringListsTimeAndPrice)
{
    EXPECT_EQ("[]", getLogString(CTimePriceMap()));
    EXPECT_EQ("[[1,2.5]]", getLogString(CTimePriceMap{{1, 2.5}}));
    EXPECT_EQ("[[-3,0.1],[7,2],[1700000000000,-1e+20]]",
              getLogString(CTimePriceMap{{7, 2.0}, {-3, 0.1}, {1700000000000, -1e20}}));
}

// Pins the current time at 1000, so the expected periods are fixed numbers. The scope is a member
// and therefore exists before SetUp sets the time.
class FixValidTimeTest : public ::testing::Test {
protected:
    void SetUp() override { test::CTraderCenterScope::primitive()->setCurrentTime(1000); }

    static CCodeOrderParam leg(int orderType, int start, int end)
    {
        CCodeOrderParam param;
        param.m_nOrderType = orderType;
        param.m_nValidStart = start;
        param.m_nValidEnd = end;
        return param;
    }

    test::CTraderCenterScope m_traderCenter;
};

// The length, end minus start, is kept from the new start: 100..160 becomes 1000..1060. The widest
// case is 4294967293 long, more than an int holds, so its end stops at INT_MAX, which reads as no
// end.
TEST_F(FixValidTimeTest, AlgorithmicLegsStartNowAndKeepTheirLength)
{
    const struct {
        int orderType;
        int start;
        int end;
        int fixedStart;
        int fixedEnd;
    } cases[] = {
        {1, 100, 160, 1000, 1060},   {2, 100, 160, 1000, 1060},  {25, 0, 30, 1000, 1030},
        {27, 100, 160, 1000, 1060},  {28, 100, 160, 1000, 1060},
        {1, 100, 90, 1000, kNone},   // ends before it starts: ends never
        {1, 100, 100, 1000, kNone},
        {1, 100, kNone, 1000, kNone},
        {1, -2147483647, 2147483646, 1000, kNone},  // held to the int range, not wrapped
        {0, 100, 160, 100, 160},     // not an algorithmic order
        {6, 100, 160, 100, 160},
        {26, 100, 160, 100, 160},
    };
    for (const auto& c : cases) {
        CCodeOrderParam param = leg(c.orderType, c.start, c.end);
        fixValidTime(param);
        EXPECT_EQ(c.fixedStart, param.m_nValidStart) << c.orderType << " " << c.start << ".." << c.end;
        EXPECT_EQ(c.fixedEnd, param.m_nValidEnd) << c.orderType << " " << c.start << ".." << c.end;
    }
}

// The key 262144 is 0x40000 in decimal, so the field is named after the bit that enables it. Its
// value is a duration that replaces the leg's own length.
TEST_F(FixValidTimeTest, AKeptValidDurationRunsFromNow)
{
    // As the order-setting conversion leaves a triggered order: override bit in the extra-type flags.
    CCodeOrderParam param = leg(1, 100, kNone);
    // The leg has no end of its own here, so 1060 can only come from the stored 60.
    param.m_nExtraParamFlags = 0x40000;
    ASSERT_TRUE(fillOtherParam(param.m_extraParams, "262144", 60));
    fixValidTime(param);
    EXPECT_EQ(1000, param.m_nValidStart);
    EXPECT_EQ(1060, param.m_nValidEnd);

    // The same bit in the leg's flag word.
    CCodeOrderParam flagged = leg(2, 100, 160);
    // The leg's own length of 60 would end at 1060; the stored 5 wins and gives 1005.
    flagged.m_nFlags = 0x40000;
    ASSERT_TRUE(fillOtherParam(flagged.m_extraParams, "262144", 5));
    fixValidTime(flagged);
    EXPECT_EQ(1005, flagged.m_nValidEnd);

    // Numbers of other BSON types pass through the one int converter: truncated, NaN as 0.
    const struct {
        double stored;
        int end;
    } doubles[] = {{30.9, 1030}, {std::numeric_limits<double>::quiet_NaN(), 1000}, {2147483647.0, 1060}};
    // A stored duration of 0, as from NaN, ends the leg at 1000, unlike a zero length of the leg
    // itself, which means no end. INT_MAX counts as unset, so the leg falls back to its own 60.
    for (const auto& c : doubles) {
        CCodeOrderParam byDouble = leg(1, 100, 160);
        byDouble.m_nExtraParamFlags = 0x40000;
        bson::BSONObjBuilder builder;
        builder.append("262144", c.stored);
        byDouble.m_extraParams = builder.obj();
        fixValidTime(byDouble);
        EXPECT_EQ(1000, byDouble.m_nValidStart) << c.stored;
        EXPECT_EQ(c.end, byDouble.m_nValidEnd) << c.stored;
    }

    // Without the field the period keeps its length; without the bit the field is not read.
    CCodeOrderParam noField = leg(1, 100, 160);
    noField.m_nExtraParamFlags = 0x40000;
    fixValidTime(noField);
    EXPECT_EQ(1060, noField.m_nValidEnd);

    CCodeOrderParam noBit = leg(1, 100, 160);
    ASSERT_TRUE(fillOtherParam(noBit.m_extraParams, "262144", 5));
    fixValidTime(noBit);
    EXPECT_EQ(1060, noBit.m_nValidEnd);
}

// The primitive supplies the current time. Without one there is no new start to move to, so both
// times must stay unchanged.
TEST_F(FixValidTimeTest, NoPrimitiveLeavesTheLegAlone)
{
    m_traderCenter->setPrimitive(boost::shared_ptr<IPrimitive>());
    CCodeOrderParam param = leg(1, 100, 160);
    fixValidTime(param);
    EXPECT_EQ(100, param.m_nValidStart);
    EXPECT_EQ(160, param.m_nValidEnd);
}

// The vectors are compared element by element, so the order GFD, FAK, FOK is part of the result.
// ZF and CZCE lack FOK, an empty market gets the full list, and SH, SZ and HK get none.
TEST(CondHedgeUtilsTest, OrderFlagsOfEachExchange)
{
    const std::vector<EOrderPriceFlag> all = {ORDER_PRICE_FLAG_GFD, ORDER_PRICE_FLAG_FAK, ORDER_PRICE_FLAG_FOK};
    const std::vector<EOrderPriceFlag> two = {ORDER_PRICE_FLAG_GFD, ORDER_PRICE_FLAG_FAK};
    const struct {
        const char* market;
        std::vector<EOrderPriceFlag> flags;
    } cases[] = {
        {"", all},   {"SF", all},  {"SHFE", all}, {"INE", all},   {"IF", all},  {"CFFEX", all},
        {"DF", all}, {"DCE", all}, {"GF", all},   {"GFEX", all},  {"ZF", two},  {"CZCE", two},
        {"SH", {}},  {"SZ", {}},   {"HK", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.flags, getOrderFlags(c.market, "any")) << c.market;
    }
}

}  // namespace
}  // namespace qnservice
