// Hedge-leg order algorithms: their names and tip texts, the BSON and text forms, and what each does to a leg.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "command/CHedgeItemAlgoHelper.h"
#include "command/HedgeItemAlgo.h"
#include "records/CommandRecords.h"

namespace qnservice {
namespace {

// The algorithm comes in as a plain integer so that tests can also build values outside the known
// ones, such as 9 or INT32_MIN.
CHedgeItemAlgoParam makeParam(int32_t algo, int32_t patch, int32_t tick, int32_t maxOrders)
{
    CHedgeItemAlgoParam param;
    param.m_eAlgoType = static_cast<EHedgeItemAlgo>(algo);
    param.m_nPatchCount = patch;
    param.m_nSuperTick = tick;
    param.m_nMaxOrderCount = maxOrders;
    return param;
}

// Compares all four fields, so a change to one that should have stayed as it was shows up too.
void expectFields(const CHedgeItemAlgoParam& param, int32_t algo, int32_t patch, int32_t tick, int32_t maxOrders)
{
    EXPECT_EQ(algo, static_cast<int32_t>(param.m_eAlgoType));
    EXPECT_EQ(patch, param.m_nPatchCount);
    EXPECT_EQ(tick, param.m_nSuperTick);
    EXPECT_EQ(maxOrders, param.m_nMaxOrderCount);
}

// Names exist for 1 to 8; any other value in the table, negative ones included, reads as unknown.
TEST(HedgeItemAlgoTest, NamesAndTipTexts)
{
    const struct {
        int32_t algo;
        const char* name;
    } cases[] = {
        {0, "未知"},
        {1, "挂单价,不追单"},
        {2, "挂单价超一档,不追单"},
        {3, "对手价,不追单"},
        {4, "对手价,部成追单"},
        {5, "对手价,不按照盘口拆单"},
        {6, "对手价,立即追单"},
        {7, "对手价,伺机追单"},
        {8, "挂单价,立即追单"},
        {9, "未知"},
        {-1, "未知"},
        {INT32_MIN, "未知"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algo);
        EXPECT_EQ(c.name, CHedgeItemAlgoHelper::getHedgeItemAlgoName(static_cast<EHedgeItemAlgo>(c.algo)));
        const std::string tip = makeParam(c.algo, 5, 2, 200).getTipMsg();
        // Above 3 the tip adds the super ticks and then the patch count, so 4 with 5 patches and 2
        // ticks ends in "超价2,次数5". The test is a plain comparison: the unknown value 9 gets the
        // suffix too, while -1 doesn't. The order count of 200 never shows.
        if (c.algo > 3) {
            EXPECT_EQ(std::string(c.name) + ",超价2,次数5", tip);
        } else {
            EXPECT_EQ(c.name, tip);
        }
    }
}

// The text form is algorithm, patch count, super tick and order count, in that order, and what
// toString writes fromString must read back.
TEST(HedgeItemAlgoTest, DefaultsAndTextRoundTrip)
{
    const CHedgeItemAlgoParam byDefault;
    expectFields(byDefault, 0, 10, 1, 200);
    EXPECT_EQ("0,10,1,200", byDefault.toString());

    // Starting from 7 in all fields, which differs from every expected value, proves that each one
    // is really overwritten.
    CHedgeItemAlgoParam back = makeParam(7, 7, 7, 7);
    ASSERT_TRUE(back.fromString("0,10,1,200"));
    expectFields(back, 0, 10, 1, 200);

    const CHedgeItemAlgoParam extremes = makeParam(INT32_MIN, INT32_MAX, -1, 0);
    EXPECT_EQ("-2147483648,2147483647,-1,0", extremes.toString());
    ASSERT_TRUE(back.fromString(extremes.toString()));
    expectFields(back, INT32_MIN, INT32_MAX, -1, 0);
}

// At least three comma-separated pieces are needed and the first four are read. The number rules
// are lenient at the front of a piece (blanks, a plus sign, nothing at all) but not after the
// digits.
TEST(HedgeItemAlgoTest, FromStringAcceptedTexts)
{
    const struct {
        const char* text;
        int32_t algo, patch, tick, maxOrders;
    } cases[] = {
        {"3,5,2", 3, 5, 2, 99},            // three pieces keep the largest order count
        {"3,5,2,7,9", 3, 5, 2, 7},         // pieces past the fourth are ignored
        {"3,5,2,7,junk", 3, 5, 2, 7},
        {"4,,2", 4, 0, 2, 99},             // an empty piece is 0
        {",,", 0, 0, 0, 99},
        {" 6,\t5, +2,-3", 6, 5, 2, -3},    // leading blanks and a sign
        {"6,5,2,", 6, 5, 2, 0},
        {"-2147483648,2147483647,0,0", INT32_MIN, INT32_MAX, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The 99s mark fields the text never reached; that is how "3,5,2" shows an order count
        // that was kept.
        CHedgeItemAlgoParam param = makeParam(99, 99, 99, 99);
        std::string error = "untouched";
        EXPECT_TRUE(param.fromString(c.text, &error));
        EXPECT_EQ("untouched", error);
        expectFields(param, c.algo, c.patch, c.tick, c.maxOrders);
    }
}

// Parsing isn't all or nothing. Pieces are stored from left to right until one fails, and the
// failing piece still stores the number it had read, so callers can't rely on the old values after
// a false result.
TEST(HedgeItemAlgoTest, FromStringFailuresKeepWhatWasStored)
{
    // 3000000000 minus 2^32 is -1294967296, the value its low 32 bits give as a signed integer.
    const int32_t lowOf3e9 = static_cast<int32_t>(3000000000LL - 4294967296LL);
    const struct {
        // A std::string rather than a C string, because one case holds a NUL in the middle that
        // must reach the parser. In the same table -2147483649 wraps to INT32_MAX, and the huge
        // negative number is held at INT64_MIN, whose low 32 bits are 0.
        std::string text;
        int32_t algo, patch, tick, maxOrders;
    } cases[] = {
        {"", 99, 99, 99, 99},
        {"3,5", 99, 99, 99, 99},                      // too few pieces: nothing stored
        {"4,x,2", 4, 0, 99, 99},                      // stops at the bad piece, which stores what it read
        {"4,5x,2", 4, 5, 99, 99},
        {"4,5 ,2", 4, 5, 99, 99},                     // trailing blank
        {"4, ,2", 4, 0, 99, 99},                      // only a blank is no number
        {"3000000000,1,1", lowOf3e9, 99, 99, 99},     // past int32: the low 32 bits stay
        {"1,2,3,-2147483649", 1, 2, 3, INT32_MAX},
        {"99999999999999999999,1,1", -1, 99, 99, 99}, // past 64 bits: held at INT64_MAX, whose low bits are -1
        {"-99999999999999999999,1,1", 0, 99, 99, 99},
        {"1.5,1,1", 1, 99, 99, 99},
        {"0x10,1,1", 0, 99, 99, 99},
        {std::string("1,2\0,3", 6), 1, 2, 99, 99},    // a NUL inside a piece
        {"1;2;3", 99, 99, 99, 99},                     // one piece
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CHedgeItemAlgoParam param = makeParam(99, 99, 99, 99);
        std::string error;
        EXPECT_FALSE(param.fromString(c.text, &error));
        // The message quotes the whole input, not just the bad piece.
        EXPECT_EQ("format error: " + c.text, error);
        expectFields(param, c.algo, c.patch, c.tick, c.maxOrders);
        // Run on the object already changed by the first call: only the result is checked, and the
        // error pointer may be left out.
        EXPECT_FALSE(param.fromString(c.text));  // no error text wanted
    }
}

// Walks the document with an iterator instead of looking keys up, because the order of the keys,
// their 32-bit type and the absence of a fifth element are all part of the stored form.
TEST(HedgeItemAlgoTest, BsonRoundTripInKeyOrder)
{
    const CHedgeItemAlgoParam param = makeParam(6, 5, 2, 300);
    bson::BSONObjBuilder builder;
    param.appendElements(builder);
    const bson::BSONObj document = builder.obj();

    const char* const keys[] = {"m_eAlgoType", "m_nPatchCount", "m_nSuperTick", "m_nMaxOrderCount"};
    const int values[] = {6, 5, 2, 300};
    bson::BSONObjIterator it(document);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(it.more());
        const bson::BSONElement element = it.next();
        EXPECT_STREQ(keys[i], element.fieldName());
        EXPECT_EQ(bson::kNumberInt, element.type());
        EXPECT_EQ(values[i], element.numberInt());
    }
    EXPECT_FALSE(it.more());

    CHedgeItemAlgoParam back;
    back.bsonValueFromObj(document);
    expectFields(back, 6, 5, 2, 300);
}

// Integers and doubles that don't fit are treated differently: a 64-bit integer loses its high
// bits, so 2^32 + 7 reads as 7, while a double is held at the int32 limits, so 1e300 reads as
// INT32_MAX. A present key of the wrong type stores 0, and an absent key stores nothing.
TEST(HedgeItemAlgoTest, BsonReadingConvertsNumbersAndSkipsAbsentKeys)
{
    bson::BSONObjBuilder builder;
    builder.append("m_eAlgoType", 4.9);                        // truncated
    builder.append("m_nPatchCount", (1LL << 32) + 7);          // low 32 bits
    builder.append("m_nSuperTick", "3");                       // not a number: 0
    const bson::BSONObj document = builder.obj();              // no m_nMaxOrderCount
    CHedgeItemAlgoParam param = makeParam(99, 99, 99, 99);
    param.bsonValueFromObj(document);
    expectFields(param, 4, 7, 0, 99);

    bson::BSONObjBuilder odd;
    odd.append("m_eAlgoType", std::numeric_limits<double>::quiet_NaN());
    odd.append("m_nPatchCount", 1e300);
    odd.append("m_nSuperTick", -1e300);
    // A boolean isn't counted as a number, so true gives 0 and not 1.
    odd.append("m_nMaxOrderCount", true);
    param = makeParam(99, 99, 99, 99);
    param.bsonValueFromObj(odd.obj());
    EXPECT_EQ(0, static_cast<int32_t>(param.m_eAlgoType));
    EXPECT_EQ(INT32_MAX, param.m_nPatchCount);
    EXPECT_EQ(INT32_MIN, param.m_nSuperTick);
    EXPECT_EQ(0, param.m_nMaxOrderCount);

    // An empty document is the extreme case of absent keys: all four fields keep their 99.
    param = makeParam(99, 99, 99, 99);
    param.bsonValueFromObj(bson::BSONObj());
    expectFields(param, 99, 99, 99, 99);
}

// Every price field gets a recognizable value other than the ones the algorithms write, so the
// caller can tell a kept field from a reset one.
CCodeOrderParam legWithSuperPrice()
{
    CCodeOrderParam leg;
    leg.m_nPriceType = 5;
    leg.m_dPrice = 10.5;
    leg.m_dSuperPrice = 0.2;
    leg.m_superPriceSetting = boost::make_shared<CSupperPriceSetting>();
    leg.m_superPriceSetting->m_nSuperPriceType = 0;
    leg.m_superPriceSetting->m_dSuperPriceValue = 0.5;
    leg.m_superPriceSetting->m_dSuperPriceRatio = 0.01;
    return leg;
}

// Algorithms 1, 2 and 8 select price type 13 and 3 to 7 select 14. All of these drop the super
// price and its setting, except 2, which keeps the 0.2 and installs a new setting. Values outside
// 1 to 8 leave the leg as it was.
TEST(HedgeItemAlgoTest, FillOrderParamPerAlgorithm)
{
    enum Setting { KEPT, REMOVED, ONE_TICK };
    const struct {
        int32_t algo;
        int priceType;
        double superPrice;
        Setting setting;
    } cases[] = {
        {0, 5, 0.2, KEPT},        {1, 13, 0.0, REMOVED}, {2, 13, 0.2, ONE_TICK}, {3, 14, 0.0, REMOVED},
        {4, 14, 0.0, REMOVED},    {5, 14, 0.0, REMOVED}, {6, 14, 0.0, REMOVED},  {7, 14, 0.0, REMOVED},
        {8, 13, 0.0, REMOVED},    {9, 5, 0.2, KEPT},     {-3, 5, 0.2, KEPT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.algo);
        CCodeOrderParam leg = legWithSuperPrice();
        // Holding the old setting keeps it alive after the leg lets go of it, so its contents can
        // still be read and its address can't be reused by the replacement.
        const boost::shared_ptr<CSupperPriceSetting> before = leg.m_superPriceSetting;
        // Three super ticks: the leg's super price and the one-tick setting never take them.
        makeParam(c.algo, 10, 3, 200).fillOrderParam(leg);
        EXPECT_EQ(c.priceType, leg.m_nPriceType);
        EXPECT_EQ(c.superPrice, leg.m_dSuperPrice);
        EXPECT_EQ(10.5, leg.m_dPrice);
        switch (c.setting) {
        case KEPT:
            EXPECT_EQ(before, leg.m_superPriceSetting);
            EXPECT_EQ(0.5, before->m_dSuperPriceValue);
            break;
        case REMOVED:
            EXPECT_FALSE(leg.m_superPriceSetting);
            break;
        case ONE_TICK:
            ASSERT_TRUE(leg.m_superPriceSetting);
            EXPECT_NE(before, leg.m_superPriceSetting);  // replaced, the old setting untouched
            EXPECT_EQ(0.5, before->m_dSuperPriceValue);
            // The new setting always has type 3 with value 1.0 and ratio 0, although the parameter
            // asked for three super ticks.
            EXPECT_EQ(3, leg.m_superPriceSetting->m_nSuperPriceType);
            EXPECT_EQ(1.0, leg.m_superPriceSetting->m_dSuperPriceValue);
            EXPECT_EQ(0.0, leg.m_superPriceSetting->m_dSuperPriceRatio);
            break;
        }
    }

    // A leg given one tick by the queue algorithm loses it again under a counterparty algorithm.
    CCodeOrderParam leg;
    makeParam(2, 10, 1, 200).fillOrderParam(leg);
    ASSERT_TRUE(leg.m_superPriceSetting);
    EXPECT_EQ(DBL_MAX, leg.m_dSuperPrice);  // a leg's unset super price is left to the tick setting
    // Applying a second algorithm to the same leg shows that nothing is left behind: the setting
    // goes, and the super price moves from DBL_MAX to 0.
    makeParam(3, 10, 1, 200).fillOrderParam(leg);
    EXPECT_FALSE(leg.m_superPriceSetting);
    EXPECT_EQ(14, leg.m_nPriceType);
    EXPECT_EQ(0.0, leg.m_dSuperPrice);
}

}  // namespace
}  // namespace qnservice
