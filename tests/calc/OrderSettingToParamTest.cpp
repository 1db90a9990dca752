// An order setting applied to a leg (operation, price, super price and range on the tick, volume per order,
// validity window, trigger, single-order maximum) and a leg filled from one side of a futures hedge.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "calc/COrderParamHelper.h"
#include "record/AccountKeys.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CTraderCenterScope;

// The two operations differ from the 7 that the fixture puts into the parameter, so a test can see
// whether the operation was overwritten.
constexpr EOperationType kBuy = static_cast<EOperationType>(0);
constexpr EOperationType kSell = static_cast<EOperationType>(3);
// This bit is 262144 in decimal, which is also the name of the field that holds the duration in
// the extra parameters. The flag and the field belong together.
constexpr int kValidDurationFlag = 0x40000;

// Tests change m_setting or m_price, call apply() and read the outcome from m_param. The parameter
// is not reset between calls, so a value left by one call is still there for the next; several
// tests use this to show that a field is kept or cleared.
class OrderSettingToParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tick of 0.01 is what super prices and price ranges are rounded to. Without a listed
        // instrument there would be no tick to test against.
        listInstrument("SF", "cu2405", 0.01);
        m_price = boost::make_shared<CPriceData>();
        m_price->m_strExchangeID = "SF";
        m_price->m_strInstrumentID = "cu2405";
        m_price->m_dLastPrice = 10.0;
        m_price->m_dBidPrice[0] = 9.99;
        m_price->m_dAskPrice[0] = 10.01;
        m_price->m_dReferenceValue = 10.0;
        m_param.m_instrument.m_strExchangeID = "SF";
        m_param.m_instrument.m_strInstrumentID = "cu2405";
        m_param.m_nOperationType = 7;
        // A given-price setting keeps the price argument; tests change what they need.
        m_setting.m_nPriceType = PRICE_TYPE_SPECIFIED;
        // Order type 0 takes the validity times straight from the setting and has no pacing rules,
        // so it stays out of the way of the price tests.
        m_setting.m_nOrderType = 0;
    }
    // The callback is static and outlives the test. One test installs a lambda that refers to a
    // local string, so leaving it in place would let a later call write to a string that is gone.
    void TearDown() override { COrderParamHelper::s_funcGetSingleOrderMax.clear(); }

    // Returns the instrument after registering it, so a caller can go on filling it in. The hedge
    // test adds the name and product this way and relies on the centre seeing them.
    boost::shared_ptr<CInstrumentDetail> listInstrument(const std::string& market, const std::string& code,
                                                        double tick)
    {
        const auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->PriceTick = tick;
        m_scope.instCenter()->updateInstruments({instrument});
        return instrument;
    }

    // The price argument is the given price, which may be replaced by the quote in m_price. The
    // quote may also be null, which is one of the tested cases.
    void apply(EOperationType operation = kBuy, long long volume = 1000, double price = 10.0)
    {
        COrderParamHelper::opSettingToParam(m_setting, m_param, operation, volume, m_price, price);
    }

    // Declared first, so the trader centre exists before the other members and is destroyed after
    // them.
    CTraderCenterScope m_scope;
    boost::shared_ptr<CPriceData> m_price;
    COrderSetting m_setting;
    CCodeOrderParam m_param;
};

// The starting value of 7 must survive both exceptions. The call that overwrites it comes last,
// because the parameter is reused and the 7 would be lost for the checks before it.
TEST_F(OrderSettingToParamTest, OperationIsKeptForMinusOneAndAfterHoursFixedPrice)
{
    apply(static_cast<EOperationType>(-1));
    EXPECT_EQ(7, m_param.m_nOperationType);
    m_setting.m_nPriceType = PRICE_TYPE_AFTER_HOURS_FIXED;
    apply(kSell);
    EXPECT_EQ(7, m_param.m_nOperationType);
    m_setting.m_nPriceType = PRICE_TYPE_SPECIFIED;
    apply(kSell);
    EXPECT_EQ(kSell, m_param.m_nOperationType);
}

TEST_F(OrderSettingToParamTest, PriceFromTheQuoteUnlessTheTypeKeepsTheGivenOne)
{
    // Specified price: the argument, and no super price.
    m_setting.m_nSuperPriceType = 1;
    m_setting.m_dSuperPriceValue = 0.05;
    // The argument of 9.5 differs from the last price of 10.0, so the result shows which of the
    // two was used.
    apply(kBuy, 1000, 9.5);
    EXPECT_EQ(9.5, m_param.m_dPrice);
    EXPECT_EQ(0.0, m_param.m_dSuperPrice);

    // The last price type takes the quote's, and keeps the super price (on the tick).
    m_setting.m_nPriceType = PRICE_TYPE_LATEST;
    apply(kBuy, 1000, 9.5);
    EXPECT_EQ(10.0, m_param.m_dPrice);
    EXPECT_NEAR(0.05, m_param.m_dSuperPrice, 1e-12);

    // Without a quote (or without its last price) the argument stays and nothing is put on a tick.
    m_setting.m_dSuperPriceValue = 0.034;
    // DBL_MAX marks a price as unset. The super price of 0.034 is chosen because it is off the
    // tick: rounding would make it 0.03, so finding 0.034 again proves that no rounding took
    // place.
    m_price->m_dLastPrice = DBL_MAX;
    apply(kBuy, 1000, 9.5);
    EXPECT_EQ(9.5, m_param.m_dPrice);
    EXPECT_EQ(0.034, m_param.m_dSuperPrice);
    // A null quote must behave like a quote without a last price: same price, same unrounded super
    // price.
    m_price.reset();
    apply(kBuy, 1000, 9.5);
    EXPECT_EQ(9.5, m_param.m_dPrice);
    EXPECT_EQ(0.034, m_param.m_dSuperPrice);
    // No limit prices: the range is open, its lower end raised to 0 under a price.
    EXPECT_EQ(0.0, m_param.m_dLowestPrice);
    // DBL_MAX is the open upper end; there is neither a limit price nor an enabled bound to lower
    // it.
    EXPECT_EQ(DBL_MAX, m_param.m_dHighestPrice);
}

// All three values start off the tick of 0.01. The super price 0.034 is 3.4 ticks and becomes
// 0.03, the lower limit 9.004 becomes 9.0, and the bound 10.005 becomes 10.01. For this buy the
// enabled bound sets the upper end, since the limit-up price of 11.0 lies above it.
TEST_F(OrderSettingToParamTest, SuperPriceAndRangeGoOntoTheNearestTick)
{
    m_setting.m_nPriceType = PRICE_TYPE_LATEST;
    m_setting.m_nSuperPriceType = 1;
    m_setting.m_dSuperPriceValue = 0.034;
    m_setting.m_bPriceRangeEnabled = true;
    m_setting.m_dPriceRangeBound = 10.005;
    m_price->m_dUpperLimitPrice = 11.0;
    m_price->m_dLowerLimitPrice = 9.004;
    apply(kBuy);
    // Compared with a small tolerance, because multiples of 0.01 have no exact binary form.
    EXPECT_NEAR(0.03, m_param.m_dSuperPrice, 1e-12);
    EXPECT_NEAR(10.01, m_param.m_dHighestPrice, 1e-12);
    EXPECT_NEAR(9.0, m_param.m_dLowestPrice, 1e-12);
}

TEST_F(OrderSettingToParamTest, UnboundedRangeStaysUnboundedOnATick)
{
    // A given price of 0 leaves the lowest price at -DBL_MAX, and the quote gives a tick of 0.01: rounding the
    // bound onto the tick would overflow to -inf.
    apply(kBuy, 1000, 0.0);
    // Compared exactly, since the marker itself has to come through. With a given price of 9.5 the
    // lower end was raised to 0; with a price of 0 it is not.
    EXPECT_EQ(-DBL_MAX, m_param.m_dLowestPrice);
    EXPECT_EQ(DBL_MAX, m_param.m_dHighestPrice);

    // An unset super price stays unset as well.
    m_setting.m_nPriceType = PRICE_TYPE_LATEST;
    m_setting.m_nSuperPriceType = 1;
    m_setting.m_dSuperPriceValue = DBL_MAX;
    apply(kBuy, 1000, 0.0);
    // DBL_MAX divided by the tick of 0.01 would overflow to infinity, so the marker must bypass
    // the rounding.
    EXPECT_EQ(DBL_MAX, m_param.m_dSuperPrice);
}

// A super price of 0.05 is set throughout. It is cleared by certain price types, by order type 2
// and by certain operations, and a control call that keeps 0.05 stands between the groups to show
// that the zero came from the condition under test.
TEST_F(OrderSettingToParamTest, SuperPriceIsZeroedForMarketTypesPacingAndSomeOperations)
{
    m_setting.m_nSuperPriceType = 1;
    m_setting.m_dSuperPriceValue = 0.05;
    for (int priceType : {11, 18, 21, 24, 26, 27, 29, 42, 45, 48, 49}) {
        SCOPED_TRACE(priceType);
        m_setting.m_nPriceType = priceType;
        apply();
        EXPECT_EQ(0.0, m_param.m_dSuperPrice);
    }
    // Back to a price type that keeps the super price; the value returns because each call starts
    // again from the setting.
    m_setting.m_nPriceType = PRICE_TYPE_LATEST;
    apply();
    EXPECT_NEAR(0.05, m_param.m_dSuperPrice, 1e-12);
    m_setting.m_nOrderType = 2;
    apply();
    EXPECT_EQ(0.0, m_param.m_dSuperPrice);
    // Order type 2 must be undone first, or it would clear the super price by itself and operation
    // 1090 would not be tested.
    m_setting.m_nOrderType = 0;
    apply(static_cast<EOperationType>(1090));
    EXPECT_EQ(0.0, m_param.m_dSuperPrice);

    // Resale of a convertible on Shanghai: operations 51 and 52 only.
    listInstrument("SH", "182001", 0.001);
    // Only the quote is moved to the Shanghai code. The parameter still named SF cu2405 when the
    // test began, so the rule has to take market and code from the quote.
    m_price->m_strExchangeID = "SH";
    m_price->m_strInstrumentID = "182001";
    for (int operation : {51, 52}) {
        apply(static_cast<EOperationType>(operation));
        EXPECT_EQ(0.0, m_param.m_dSuperPrice) << operation;
    }
    // The neighbouring operation 50 on the same instrument keeps its super price, which marks the
    // lower edge of the rule.
    apply(static_cast<EOperationType>(50));
    EXPECT_NEAR(0.05, m_param.m_dSuperPrice, 1e-12);
}

// Mode 0 multiplies the total volume by the ratio and rounds to the nearest whole number; mode 1
// takes the count and ignores the ratio.
TEST_F(OrderSettingToParamTest, VolumePerOrder)
{
    struct Case {
        int mode;
        double ratio;
        int count;
        long long volume;
        int perOrder;
    };
    // 1000 * 0.3333 = 333.3 gives 333 and 1000 * 0.3336 = 333.6 gives 334, so the result is
    // rounded and not cut off. An unset ratio and a product of 1e303 both end at the largest int,
    // because converting such a double directly would be undefined. The count of 7 shows up only
    // in the mode 1 row.
    const Case cases[] = {
        {0, 0.3333, 7, 1000, 333}, {0, 0.3336, 7, 1000, 334}, {0, DBL_MAX, 7, 1000, 2147483647},
        {1, 0.3333, 7, 1000, 7},   {0, 1e300, 7, 1000, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.ratio);
        m_setting.m_nVolumePerOrderMode = c.mode;
        m_setting.m_dVolumePerOrderRatio = c.ratio;
        m_setting.m_nVolumePerOrderCount = c.count;
        apply(kBuy, c.volume);
        EXPECT_EQ(c.perOrder, m_param.m_nVolumePerOrder);
    }
}

// The window has three forms: open-ended with the duration stored, from now for the duration, or
// the setting's own times. Order type, trigger and the absolute-time switch decide between them.
TEST_F(OrderSettingToParamTest, ValidityWindow)
{
    // The clock is fixed so that start and end can be compared exactly. The setting's own times,
    // 111 and 222, are far from it and cannot be mistaken for computed ones.
    m_scope.primitive()->setCurrentTime(1700000000);
    m_setting.m_nValidDuration = 60;
    m_setting.m_nValidStart = 111;
    m_setting.m_nValidEnd = 222;

    // Order type 1 with a trigger: open-ended, the duration kept under "262144".
    m_setting.m_nOrderType = 1;
    m_setting.m_nTriggerType = 2;
    m_setting.m_params = BSON("keep" << "x");
    apply();
    EXPECT_EQ(1700000000, m_param.m_nValidStart);
    // The largest int means no end yet. The duration is not lost: the flag announces it and the
    // extra parameters carry it.
    EXPECT_EQ(2147483647, m_param.m_nValidEnd);
    EXPECT_EQ(kValidDurationFlag, m_param.m_nExtraParamFlags & kValidDurationFlag);
    ASSERT_TRUE(m_param.m_extraParams.hasField("262144"));
    // The type is checked as well as the value, since a BSON number can also be a long or a double
    // and would still read back as 60.
    EXPECT_EQ(bson::kNumberInt, m_param.m_extraParams["262144"].type());
    EXPECT_EQ(60, m_param.m_extraParams["262144"].numberInt());
    // The duration is added to the setting's own fields and does not replace them.
    EXPECT_EQ("x", m_param.m_extraParams["keep"].str());
    // The setting's own document is not changed.
    EXPECT_FALSE(m_setting.m_params.hasField("262144"));

    // Without a trigger: a window of the duration from now.
    m_setting.m_nTriggerType = 0;
    apply();
    EXPECT_EQ(1700000000, m_param.m_nValidStart);
    // Now plus the duration: 1700000000 + 60.
    EXPECT_EQ(1700000060, m_param.m_nValidEnd);
    // The previous call set this flag in the same parameter, so it has to be cleared and not
    // merely left alone.
    EXPECT_EQ(0, m_param.m_nExtraParamFlags & kValidDurationFlag);

    // Absolute times, and order types 0 and 6: the setting's times, the flag cleared even when the setting has it.
    m_setting.m_nExtraParamFlags = kValidDurationFlag;
    for (int orderType : {0, 6}) {
        m_setting.m_nOrderType = orderType;
        apply();
        EXPECT_EQ(111, m_param.m_nValidStart);
        EXPECT_EQ(222, m_param.m_nValidEnd);
        EXPECT_EQ(0, m_param.m_nExtraParamFlags & kValidDurationFlag) << orderType;
    }
    // Order type 1 with trigger 2 is the open-ended case from the start of the test; the
    // absolute-time switch now takes precedence over it.
    m_setting.m_nOrderType = 1;
    m_setting.m_nTriggerType = 2;
    m_setting.m_nAbsoluteTime = 1;
    apply();
    EXPECT_EQ(111, m_param.m_nValidStart);
    EXPECT_EQ(222, m_param.m_nValidEnd);
    EXPECT_EQ(0, m_param.m_nExtraParamFlags & kValidDurationFlag);
}

TEST_F(OrderSettingToParamTest, PacingOfOrderType2)
{
    m_setting.m_nOrderType = 2;
    m_setting.m_dPacingValueA = 3.0;
    m_setting.m_dPacingValueB = 9.0;
    apply();
    EXPECT_EQ(5.0, m_param.m_dPacingValueA);
    EXPECT_EQ(5.0, m_param.m_dPacingValueB);
    m_setting.m_dPacingValueA = 7.5;
    apply();
    EXPECT_EQ(7.5, m_param.m_dPacingValueA);
    EXPECT_EQ(7.5, m_param.m_dPacingValueB);
    m_setting.m_nOrderType = 3;
    apply();
    EXPECT_EQ(7.5, m_param.m_dPacingValueA);
    EXPECT_EQ(9.0, m_param.m_dPacingValueB);
}

// Every field has its own number, so a value copied into the wrong field is noticed. The double
// settings D, F, G and H arrive as integers.
TEST_F(OrderSettingToParamTest, CopiedValuesTriggerLogAndSingleOrderMaximum)
{
    m_setting.m_nOrderType = 3;
    m_setting.m_nPacingCount = 4;
    m_setting.m_nOptionValueC = 11;
    m_setting.m_dOptionValueD = 12.0;
    m_setting.m_nOptionValueE = 13;
    m_setting.m_dOptionValueF = 14.0;
    m_setting.m_nSingleOrderValue = 15;
    m_setting.m_nMaxSingleOrderVolume = 16;
    m_setting.m_nTriggerType = 2;
    m_setting.m_dTriggerPrice = 3.14159;
    m_setting.m_dTriggerValueG = 17.0;
    m_setting.m_dTriggerValueH = DBL_MAX;
    m_setting.m_nExtraParamFlags = 0x100;
    m_setting.m_params = BSON("trade_style" << 2.0);
    {
        CLogCapture capture(g_QNStdLogger);
        apply();
        // The log rounds the trigger price to four decimals, while the parameter keeps the full
        // 3.14159 checked below.
        EXPECT_TRUE(capture.contains("[" + utils::kpStockKey("SF", "cu2405") +
                                     "] trigger_price 3.1416, trigger_type = 2"));
    }
    EXPECT_EQ(3, m_param.m_nOrderType);
    EXPECT_EQ(PRICE_TYPE_SPECIFIED, m_param.m_nPriceType);
    EXPECT_EQ(4, m_param.m_nPacingCount);
    // This value is not taken from any setting made here; it is expected at the largest int.
    EXPECT_EQ(2147483647, m_param.m_nReservedCount);
    EXPECT_EQ(11, m_param.m_nOptionValueC);
    EXPECT_EQ(12, m_param.m_nOptionValueD);
    EXPECT_EQ(13, m_param.m_nOptionValueE);
    EXPECT_EQ(14, m_param.m_nOptionValueF);
    EXPECT_EQ(15, m_param.m_nSingleOrderValue);
    EXPECT_EQ(16, m_param.m_nMaxSingleOrderVolume);
    EXPECT_EQ(2, m_param.m_nTriggerType);
    EXPECT_EQ(3.14159, m_param.m_dTriggerPrice);
    EXPECT_EQ(17, m_param.m_nTriggerValueG);
    // An unset value saturates rather than wrapping.
    EXPECT_EQ(INT64_MAX, m_param.m_nTriggerValueH);
    EXPECT_EQ(0x100, m_param.m_nExtraParamFlags);
    EXPECT_EQ(2.0, m_param.m_extraParams["trade_style"].number());

    // The system maximum applies only when the setting asks and the host gave a source.
    m_setting.m_nSingleOrderOptions = 1;
    apply();
    // The setting asks for the system maximum, but no callback is installed, so its own 16 stays
    // in force.
    EXPECT_EQ(16, m_param.m_nMaxSingleOrderVolume);
    std::string asked;
    // Records the market and code it was asked for, which lets the test check the arguments as
    // well as the returned 500.
    COrderParamHelper::s_funcGetSingleOrderMax = [&asked](const std::string& market, const std::string& code) {
        asked = market + "/" + code;
        return 500;
    };
    apply();
    EXPECT_EQ(500, m_param.m_nMaxSingleOrderVolume);
    EXPECT_EQ("SF/cu2405", asked);
    m_setting.m_nSingleOrderOptions = 2;
    apply();
    // The callback is still installed, but option 2 does not ask for it. The 500 of the previous
    // call is replaced by the setting's 16.
    EXPECT_EQ(16, m_param.m_nMaxSingleOrderVolume);
}

// A hedge holds two sides with numbered fields, and the last argument picks one: true for side 1,
// false for side 2. The sides differ in price type, operation and volume, so a mix-up would show.
TEST_F(OrderSettingToParamTest, FuturesHedgeLegFillsTheParameter)
{
    const auto instrument = listInstrument("SF", "rb2410", 1.0);
    instrument->InstrumentName = "rebar";
    instrument->ProductID = "rb";
    CAccountInfo account;
    account.m_nBrokerType = 1;
    account.m_strAccountID = "8001";
    CFutureHedgeParam hedge;
    hedge.m_nHedgeFlag = '3';
    // The hedge names its account only by key; the conversion has to turn that key back into an
    // account with the id 8001.
    hedge.m_strAccountKey1 = genAccountKey(account);
    hedge.m_strInstrumentKey1 = utils::kpStockKey("SF", "rb2410");
    hedge.m_nPriceType1 = 5;
    hedge.m_nOperationType1 = 0;
    hedge.m_nVolume1 = 12;
    hedge.m_strAccountKey2 = genAccountKey(account);
    hedge.m_strInstrumentKey2 = "SF.unknown";
    hedge.m_nPriceType2 = 6;
    hedge.m_nOperationType2 = 3;
    hedge.m_nVolume2 = 2147483647;

    CCodeOrderParam first;
    // Set so that the price of 0.0 expected after the call proves a reset and not just a default.
    first.m_dPrice = 9.0;
    COrderParamHelper::ftHedgeParamToFakeParam(hedge, first, true);
    ASSERT_TRUE(first.m_accountInfo);
    EXPECT_EQ("8001", first.m_accountInfo->m_strAccountID);
    EXPECT_EQ('3', first.m_nHedgeFlag);
    EXPECT_EQ(0, first.m_nOperationType);
    EXPECT_EQ(1, first.m_nOrderType);
    EXPECT_EQ(5, first.m_nPriceType);
    EXPECT_EQ(0.0, first.m_dPrice);
    EXPECT_EQ(12, first.m_nVolume);
    EXPECT_EQ("SF", first.m_instrument.m_strExchangeID);
    EXPECT_EQ("rb2410", first.m_instrument.m_strInstrumentID);
    EXPECT_EQ("rebar", first.m_instrument.m_strInstrumentName);
    EXPECT_EQ("rb", first.m_instrument.m_strProductID);

    // An instrument key the centre does not know leaves the instrument as it was.
    CCodeOrderParam second;
    // Filled in beforehand, because "SF.unknown" cannot be found and the test must tell an
    // untouched instrument from a cleared one.
    second.m_instrument.m_strExchangeID = "DF";
    second.m_instrument.m_strInstrumentID = "m2409";
    COrderParamHelper::ftHedgeParamToFakeParam(hedge, second, false);
    ASSERT_TRUE(second.m_accountInfo);
    EXPECT_EQ(3, second.m_nOperationType);
    EXPECT_EQ(6, second.m_nPriceType);
    // The largest int passes through unchanged, so the volume is not scaled or added to on the
    // way.
    EXPECT_EQ(2147483647, second.m_nVolume);
    EXPECT_EQ("DF", second.m_instrument.m_strExchangeID);
    EXPECT_EQ("m2409", second.m_instrument.m_strInstrumentID);
    EXPECT_EQ("", second.m_instrument.m_strProductID);
}

// Writes each record to BSON and reads it into a fresh object. It needs no fixture, since no
// instrument, quote or clock is involved.
TEST(OrderSettingRecordsTest, HedgeParametersReadBackFromTheirDocuments)
{
    CFutureHedgeParamPair pair;
    // One field is set on side 1 of the first half and others on side 2 of the second half, so
    // halves or sides that were swapped in the document would be noticed.
    pair.m_firstParam.m_strAccountKey1 = "a1";
    pair.m_secondParam.m_strAccountKey2 = "b2";
    pair.m_secondParam.m_nVolume2 = 9;
    CFutureHedgeParamPair back;
    ASSERT_TRUE(back.bsonValueFromObj(pair.toBson()));
    EXPECT_EQ("a1", back.m_firstParam.m_strAccountKey1);
    EXPECT_EQ("b2", back.m_secondParam.m_strAccountKey2);
    EXPECT_EQ(9, back.m_secondParam.m_nVolume2);

    CBasketHedgeParam basket;
    // The defaults are checked first because the values written afterwards, true and 2, must
    // differ from them for the reading back to prove anything.
    EXPECT_FALSE(basket.m_bEnabled);
    EXPECT_EQ(-1, basket.m_nHedgeType);
    basket.m_bEnabled = true;
    basket.m_nHedgeType = 2;
    CBasketHedgeParam basketBack;
    ASSERT_TRUE(basketBack.bsonValueFromObj(basket.toBson()));
    EXPECT_TRUE(basketBack.m_bEnabled);
    EXPECT_EQ(2, basketBack.m_nHedgeType);

    COrderSetting setting;
    setting.m_dSuperPriceRatio = 0.25;
    setting.m_params = BSON("trade_style" << 1.0);
    COrderSetting settingBack;
    ASSERT_TRUE(settingBack.bsonValueFromObj(setting.toBson()));
    EXPECT_EQ(0.25, settingBack.m_dSuperPriceRatio);
    // The ratio was never set, and its DBL_MAX marker must survive the document; the volume rule
    // above depends on recognising it.
    EXPECT_EQ(DBL_MAX, settingBack.m_dVolumePerOrderRatio);
    EXPECT_EQ(1.0, settingBack.m_params["trade_style"].number());
}

}  // namespace
}  // namespace qnservice
