// Valuation of position-statistics records from prices: worked records per broker type (ticks, market value,
// profits, profit rates, short positions), records left unchanged, the fallback valuation price, pledged repos
// and standard bonds, the interest of bonds quoted without it (added once), the closed futures market and the
// night trading hours through a registered store, the margin that follows the reference price, stock-option
// margins, futures-option premium and exercise value, and clear.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/CapturingAppender.h"
#include "../support/PositionValuationFixture.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/CPositionStaticsHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace {

using namespace qnservice;
using H = CPositionStaticsHelper;
using test::CLogCapture;

const boost::shared_ptr<CInstrumentFee> kNoFee;
const boost::shared_ptr<CCalcInfo> kNoSettings;

class PositionStaticsValuationTest : public test::CPositionValuationFixture {
protected:
    static CPositionStatics statics(int brokerType, const std::string& market, const std::string& code,
                                    int64_t volume, double cost, double average)
    {
        CPositionStatics s;
        s.m_accountInfo = test::testAccount(brokerType, "S" + std::to_string(brokerType));
        s.m_strExchangeID = market;
        s.m_strInstrumentID = code;
        s.m_nVolume = volume;
        s.m_dPositionCost = cost;
        s.m_dAvgPrice = average;
        s.m_dOpenPrice = average;
        return s;
    }
};

TEST_F(PositionStaticsValuationTest, WorkedRecordsPerBrokerType)
{
    struct {
        int brokerType;
        const char* market;
        const char* code;
        int multiple;
        double tick;
        int direction;
        int64_t volume;
        double cost;
        double average;
        double rate;  // exchange rate of the record (connect types)
        double quoteLast;
        double last;  // expected
        double marketValue;
        double positionProfit;
        double floatProfit;
        double profitRate;
    } const cases[] = {
        // Stocks and credit: profit from the market value, rate on the position profit.
        {2, "SH", "600000", 1, 0.01, '0', 100, 900.0, 9.0, 1.0, 10.006, 10.01, 1001.0, 101.0, 101.0, 101.0 / 900},
        {3, "SH", "600000", 1, 0.01, '0', 100, 900.0, 9.0, 1.0, 10.004, 10.0, 1000.0, 100.0, 100.0, 100.0 / 900},
        {2, "SH", "600000", 1, 0.01, '0', 0, 900.0, 9.0, 1.0, 10.0, 10.0, 0.0, -900.0, 0.0, -1.0},
        // A short stock option: negative market value, profits keep their sign.
        {6, "SHO", "10000001", 10000, 0.0001, '1', 2, -1000.0, 0.05, 1.0, 0.06123, 0.0612, -1224.0, -224.0, 224.0,
         0.224},
        // Connect: the exchange rate on price and market value.
        {7, "HGT", "00700", 1, 0.01, '0', 100, 800.0, 8.0, 0.9, 10.0, 10.0, 1000.0, 100.0, 100.0, 100.0 / 800},
        {11, "SGT", "00700", 1, 0.01, '0', 100, 800.0, 8.0, 0.9, 10.0, 10.0, 1000.0, 100.0, 100.0, 100.0 / 800},
        // ... also when the instrument carries the board lot as its multiple, as the connect lists load it.
        {7, "HGT", "00700", 100, 0.01, '0', 100, 800.0, 8.0, 0.9, 10.0, 10.0, 1000.0, 100.0, 100.0, 100.0 / 800},
        {11, "SGT", "00700", 500, 0.01, '0', 100, 800.0, 8.0, 0.9, 10.0, 10.0, 1000.0, 100.0, 100.0, 100.0 / 800},
        // NEEQ: the general profits, the rate on the position profit.
        {10, "NEEQ", "430001", 1, 0.01, '0', 100, 500.0, 4.0, 1.0, 6.0, 6.0, 600.0, 100.0, 200.0, 100.0 / 500},
        // A short future: both profits change sign, and the rate follows the signed float profit.
        {1, "SF", "cu2405", 5, 10.0, '1', 2, 690000.0, 69000.0, 1.0, 70004.0, 70000.0, 700000.0, -10000.0, -10000.0,
         -10000.0 / 690000},
        {5, "SF", "cu2405", 5, 10.0, '0', 2, 690000.0, 69000.0, 1.0, 69996.0, 70000.0, 700000.0, 10000.0, 10000.0,
         10000.0 / 690000},
        // An outer account: a Hong Kong instrument counts with the multiple 1 (see the region below).
        {1001, "HKFE", "HSI2406", 50, 1.0, '0', 2, 36000.0, 18000.0, 1.0, 18100.0, 18100.0, 36200.0, 200.0, 200.0,
         200.0 / 36000},
    };
    for (const auto& c : cases) {
        const auto instrument = list(c.market, c.code, c.multiple, c.tick);
        if (c.brokerType == 1001) {
            instrument->Region = "HK";
        }
        CPositionStatics s = statics(c.brokerType, c.market, c.code, c.volume, c.cost, c.average);
        s.m_nDirection = c.direction;
        s.m_dExchangeRate = c.rate;
        H::refreshByPrice(s, quote(c.market, c.code, c.quoteLast), kNoFee, kNoSettings, std::string(), false);
        const std::string at = std::to_string(c.brokerType) + " " + c.code;
        EXPECT_NEAR(c.last, s.m_dLastPrice, 1e-9) << at;
        EXPECT_NEAR(c.marketValue, s.m_dMarketValue, 1e-6) << at;
        EXPECT_NEAR(c.positionProfit, s.m_dPositionProfit, 1e-6) << at;
        EXPECT_NEAR(c.floatProfit, s.m_dFloatProfit, 1e-6) << at;
        EXPECT_NEAR(c.profitRate, s.m_dProfitRate, 1e-9) << at;
        if (c.brokerType != 1 && c.brokerType != 5) {
            EXPECT_NEAR(c.last, s.m_dReferencePrice, 1e-9) << at;  // futures keep their reference price
        } else {
            EXPECT_DOUBLE_EQ(0.0, s.m_dReferencePrice) << at;
        }
    }
}

TEST_F(PositionStaticsValuationTest, ProfitRateWithoutCost)
{
    // Broker type 7 reports 0; type 11 and the general rule keep the old rate.
    for (const int brokerType : {7, 11, 1}) {
        const char* market = brokerType == 1 ? "SF" : brokerType == 7 ? "HGT" : "SGT";
        list(market, "X1", 1, 0.01);
        CPositionStatics s = statics(brokerType, market, "X1", 10, 0.0, 9.0);
        s.m_dProfitRate = 0.5;
        H::refreshByPrice(s, quote(market, "X1", 10.0), kNoFee, kNoSettings, std::string(), false);
        EXPECT_DOUBLE_EQ(brokerType == 7 ? 0.0 : 0.5, s.m_dProfitRate) << brokerType;
    }
}

TEST_F(PositionStaticsValuationTest, AShortsProfitRateHasTheSignOfItsProfit)
{
    // Every short whose price rose above its average loses; its rate says so whichever profit it is taken from.
    // Stock options carry the sign in the market value and keep their profits' sign.
    struct {
        int brokerType;
        const char* market;
        double cost;
        double oldRate;
        double positionProfit;
        double floatProfit;
        double profitRate;
    } const cases[] = {
        {2, "SH", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},      // position profit / cost
        {3, "SH", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},
        {7, "HGT", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},
        {10, "NEEQ", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},
        {1, "SF", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},      // float profit / cost
        {5, "SF", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},
        {11, "SGT", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},
        {1001, "HKFE", 900.0, 0.5, -100.0, -100.0, -100.0 / 900},
        {1, "SF", -900.0, 0.5, -1900.0, -100.0, 100.0 / 900},     // a negative cost divides as it stands
        {6, "SHO", 900.0, 0.5, -1900.0, 100.0, -1900.0 / 900},    // market value -1000: no sign change
        {1, "SF", 0.0, 0.5, -1000.0, -100.0, 0.5},                // no cost: the old rate stays
        {11, "SGT", 0.0, 0.5, -1000.0, -100.0, 0.5},
        {7, "HGT", 0.0, 0.5, -1000.0, -100.0, 0.0},
        {2, "SH", 1e-6, 0.5, -999.999999, -100.0, 0.0},           // a cost within the tolerance counts as none
    };
    for (const auto& c : cases) {
        list(c.market, "X2", 1, 0.01);
        CPositionStatics s = statics(c.brokerType, c.market, "X2", 100, c.cost, 9.0);
        s.m_nDirection = '1';
        s.m_dExchangeRate = 1.0;
        s.m_dProfitRate = c.oldRate;
        H::refreshByPrice(s, quote(c.market, "X2", 10.0), kNoFee, kNoSettings, std::string(), false);
        const std::string at = std::to_string(c.brokerType) + " cost " + std::to_string(c.cost);
        EXPECT_NEAR(c.positionProfit, s.m_dPositionProfit, 1e-6) << at;
        EXPECT_NEAR(c.floatProfit, s.m_dFloatProfit, 1e-6) << at;
        EXPECT_NEAR(c.profitRate, s.m_dProfitRate, 1e-12) << at;
    }
}

TEST_F(PositionStaticsValuationTest, BadInputAndSkippedInstrumentsLeaveTheRecordUnchanged)
{
    list("SH", "600000", 1, 0.01);
    list("SZ", "301999", 1, 0.01)->DayCountFromIPO = 0;
    struct {
        CPositionStatics record;
        boost::shared_ptr<CPriceData> price;
    } cases[] = {
        {statics(2, "SH", "600000", 100, 900.0, 9.0), boost::shared_ptr<CPriceData>()},  // no price record
        {statics(2, "SH", "600000", 100, 900.0, 9.0), quote("SH", "600000", 10.0)},      // no account (below)
        {statics(2, "SH", "699999", 100, 900.0, 9.0), quote("SH", "699999", 10.0)},      // unknown instrument
        {statics(2, "SZ", "301999", 100, 900.0, 9.0), quote("SZ", "301999", 10.0)},      // Shenzhen first day
        // No usable price anywhere: only the error is logged.
        {statics(2, "SH", "600000", 100, 900.0, 9.0), quote("SH", "600000", DBL_MAX)},
    };
    cases[1].record.m_accountInfo.reset();
    for (auto& c : cases) {
        const boost::shared_ptr<IData> before = c.record.copy();
        H::refreshByPrice(c.record, c.price, kNoFee, boost::make_shared<CCalcInfo>(), std::string(), true);
        EXPECT_TRUE(before->isEqual(c.record)) << c.record.m_strExchangeID << c.record.m_strInstrumentID;
    }
}

// Said at INFO once per account and instrument (a store asks at every price), DEBUG after; the fee record's
// instrument stands in for one the data center lacks. The code is this test's own: what was said lasts for the
// process.
TEST_F(PositionStaticsValuationTest, AnInstrumentUnknownToTheDataCenterAndTheFeeRecordIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string line = "CPositionStaticsHelper::refreshByPrice : instrument SH.699998 unknown to the data center "
                             "and the fee record, not refreshed";
    CPositionStatics s = statics(2, "SH", "699998", 100, 900.0, 9.0);
    const boost::shared_ptr<IData> before = s.copy();
    H::refreshByPrice(s, quote("SH", "699998", 10.0), kNoFee, kNoSettings, std::string(), true);
    H::refreshByPrice(s, quote("SH", "699998", 10.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_TRUE(before->isEqual(s)) << "not refreshed";
    CPositionStatics other = statics(2, "SH", "699998", 100, 900.0, 9.0);
    other.m_accountInfo = boost::make_shared<CAccountInfo>(*other.m_accountInfo);
    other.m_accountInfo->m_strAccountID += "-other";
    H::refreshByPrice(other, quote("SH", "699998", 10.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line)) << "another account says it again";
    capture.appender().clear();

    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SH";
    fee->m_instrumentDetail->InstrumentID = "699998";
    fee->m_instrumentDetail->VolumeMultiple = 1;
    fee->m_instrumentDetail->PriceTick = 0.01;
    H::refreshByPrice(s, quote("SH", "699998", 10.0), fee, kNoSettings, std::string(), true);
    EXPECT_DOUBLE_EQ(1000.0, s.m_dMarketValue);
    EXPECT_FALSE(capture.contains("SH.699998 unknown")) << "nothing more said";
}

// DayCountFromIPO 0 is the first trading day and also the record default, so an instrument filed by hand without it
// is not valued: both helpers say so at INFO once per instrument. The codes are this test's own.
TEST_F(PositionStaticsValuationTest, AShenzhenInstrumentOnItsFirstDayIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SZ", "301988", 1, 0.01)->DayCountFromIPO = 0;
    list("SZ", "301989", 1, 0.01)->DayCountFromIPO = 0;
    const std::string tail = " has DayCountFromIPO 0 (its first trading day, or never set on an instrument filed by "
                             "hand): not valued by price";
    const std::string staticsLine = "CPositionStaticsHelper::refreshByPrice : instrument SZ.301988" + tail;
    const std::string detailLine = "CPositionDetailHelper::refresh : instrument SZ.301989" + tail;

    CPositionStatics s = statics(2, "SZ", "301988", 100, 900.0, 9.0);
    const boost::shared_ptr<IData> before = s.copy();
    for (int i = 0; i < 2; ++i) {
        H::refreshByPrice(s, quote("SZ", "301988", 10.0), kNoFee, kNoSettings, std::string(), true);
    }
    EXPECT_TRUE(before->isEqual(s)) << "not valued";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, staticsLine));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, staticsLine));

    CPositionDetail d = holding(2, "SZ", "301989", 100, 9.0);
    for (int i = 0; i < 2; ++i) {
        CPositionDetailHelper::refresh(d, quote("SZ", "301989", 10.0), kNoFee, kNoSettings, false);
    }
    EXPECT_DOUBLE_EQ(0.0, d.m_dMarketValue) << "the base step only, at the detail's own price";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, detailLine));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, detailLine));

    // A listed stock of any other count is valued and says nothing of the kind.
    list("SZ", "301990", 1, 0.01)->DayCountFromIPO = 1;
    CPositionStatics listed = statics(2, "SZ", "301990", 100, 900.0, 9.0);
    H::refreshByPrice(listed, quote("SZ", "301990", 10.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_DOUBLE_EQ(1000.0, listed.m_dMarketValue);
    EXPECT_FALSE(capture.contains("SZ.301990 has DayCountFromIPO"));
}

// A multiple of 0 is the record default, so an instrument filed by hand without it values every holding at 0: both
// helpers say so once per instrument; a connect holding (valued at 1) and an empty one say nothing.
TEST_F(PositionStaticsValuationTest, AHoldingValuedAtMultipleZeroIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SH", "600988", 0, 0.01);
    list("HGT", "00988", 0, 0.01);
    const std::string tail = " instrument SH.600988 has VolumeMultiple 0 (the record default): every figure it "
                             "multiplies (value, profits) is 0 (set the contract multiple on the instrument, 1 for a "
                             "stock)";
    CPositionStatics s = statics(2, "SH", "600988", 100, 900.0, 9.0);
    CPositionDetail d = holding(2, "SH", "600988", 100, 9.0);
    for (int i = 0; i < 2; ++i) {
        H::refreshByPrice(s, quote("SH", "600988", 10.0), kNoFee, kNoSettings, std::string(), true);
        CPositionDetailHelper::refresh(d, quote("SH", "600988", 10.0), kNoFee, kNoSettings, false);
    }
    EXPECT_DOUBLE_EQ(0.0, s.m_dMarketValue);
    EXPECT_DOUBLE_EQ(0.0, d.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(0.0, d.m_dFloatProfit);
    EXPECT_DOUBLE_EQ(1000.0, d.m_dMarketValue) << "a stock detail's market value is volume x price";
    for (const std::string caller : {"CPositionStaticsHelper::refreshByPrice :", "CPositionDetailHelper::refresh :"}) {
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, caller + tail)) << caller;
    }
    capture.appender().clear();

    CPositionStatics empty = statics(2, "SH", "600988", 0, 0.0, 0.0);
    H::refreshByPrice(empty, quote("SH", "600988", 10.0), kNoFee, kNoSettings, std::string(), true);
    CPositionStatics connect = statics(7, "HGT", "00988", 100, 900.0, 9.0);
    H::refreshByPrice(connect, quote("HGT", "00988", 10.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_FALSE(capture.contains("has VolumeMultiple 0"));
}

// A statistic's refresh fetches no rate: a connect statistic still at the record's 1.0 counts HKD as CNY, said once
// per account and instrument; one whose rate was fetched says nothing.
TEST_F(PositionStaticsValuationTest, AConnectStatisticAtTheDefaultRateIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("HGT", "00989", 1, 0.01);
    CPositionStatics s = statics(7, "HGT", "00989", 1000, 276000.0, 276.0);
    for (int i = 0; i < 2; ++i) {
        H::refreshByPrice(s, quote("HGT", "00989", 320.0), kNoFee, kNoSettings, std::string(), true);
    }
    EXPECT_DOUBLE_EQ(44000.0, s.m_dPositionProfit) << "HKD counted as CNY";
    const std::string line = "CPositionStaticsHelper::refreshByPrice : connect statistic HGT.00989 of account " +
                             s.m_accountInfo->getKey() +
                             " has exchange rate (m_dExchangeRate) 1.0, the record default: its profits count HKD "
                             "as CNY (call CPositionStaticsHelper::getPositionRate first)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    list("HGT", "00990", 1, 0.01);
    CPositionStatics rated = statics(7, "HGT", "00990", 1000, 276000.0, 276.0);
    rated.m_dExchangeRate = 0.93;
    H::refreshByPrice(rated, quote("HGT", "00990", 320.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_DOUBLE_EQ(0.93 * 320000.0 - 276000.0, rated.m_dPositionProfit);
    EXPECT_FALSE(capture.contains("connect statistic HGT.00990"));
}

TEST_F(PositionStaticsValuationTest, FallbackValuationPrice)
{
    list("SH", "600000", 1, 0.01);
    CLogCapture capture(g_QNStdLogger);
    // Unusable last price in the quote and in the record: the pre-settlement price on the tick.
    CPositionStatics s = statics(2, "SH", "600000", 100, 1000.0, 10.0);
    s.m_dLastPrice = DBL_MAX;
    H::refreshByPrice(s, quote("SH", "600000", 0.0, DBL_MAX, 12.346), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(100 * 12.35, s.m_dMarketValue);
    EXPECT_DOUBLE_EQ(DBL_MAX, s.m_dLastPrice);
    bool logged = false;
    for (const auto& e : capture.entries()) {
        logged = logged || (e.level == log4cxx::Level::ERROR_INT && e.message.rfind("price info ", 0) == 0);
    }
    EXPECT_TRUE(logged);

    // Then the previous close; a usable last price of the record wins over both.
    const auto preClose = quote("SH", "600000", 0.0);
    preClose->m_dPreClosePrice = 11.004;
    H::refreshByPrice(s, preClose, kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(100 * 11.0, s.m_dMarketValue);
    s.m_dLastPrice = 12.0;
    H::refreshByPrice(s, quote("SH", "600000", 0.0, DBL_MAX, 12.346), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(1200.0, s.m_dMarketValue);
    EXPECT_DOUBLE_EQ(200.0, s.m_dPositionProfit);
}

TEST_F(PositionStaticsValuationTest, SettlementPriceAfterTheClose)
{
    list("SF", "cu2405", 5, 10.0);
    CPositionStatics s = statics(1, "SF", "cu2405", 1, 345000.0, 69000.0);
    H::refreshByPrice(s, quote("SF", "cu2405", 70000.0, 70123.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_DOUBLE_EQ(70120.0, s.m_dLastPrice);
    H::refreshByPrice(s, quote("SF", "cu2405", 70000.0, 70123.0), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(70000.0, s.m_dLastPrice);
    // Broker type 0 never takes the settlement price.
    CPositionStatics none = statics(0, "SF", "cu2405", 1, 345000.0, 69000.0);
    H::refreshByPrice(none, quote("SF", "cu2405", 70000.0, 70123.0), kNoFee, kNoSettings, std::string(), true);
    EXPECT_DOUBLE_EQ(70000.0, none.m_dLastPrice);
}

TEST_F(PositionStaticsValuationTest, ReposAndStandardBonds)
{
    list("SH", "204001", 1, 0.005);
    CPositionStatics repo = statics(2, "SH", "204001", 10, 1000.0, 100.0);
    H::refreshByPrice(repo, quote("SH", "204001", 2.35), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(1000.0, repo.m_dMarketValue);  // at 100 whatever the quote
    EXPECT_DOUBLE_EQ(0.0, repo.m_dPositionProfit);

    list("SH", "888880", 1, 0.001);
    CPositionStatics bond = statics(2, "SH", "888880", 1000, 100000.0, 100.0);
    bond.m_dMarketValue = 7.0;
    bond.m_dPositionProfit = 8.0;
    bond.m_dFloatProfit = 9.0;
    H::refreshByPrice(bond, quote("SH", "888880", 101.0), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(101.0, bond.m_dLastPrice);
    EXPECT_DOUBLE_EQ(7.0, bond.m_dMarketValue);
    EXPECT_DOUBLE_EQ(8.0, bond.m_dPositionProfit);
    EXPECT_DOUBLE_EQ(9.0, bond.m_dFloatProfit);
}

TEST_F(PositionStaticsValuationTest, BondInterestIsAddedOnce)
{
    list("SH", "019547", 10, 0.001)->AmountInterest = 1.5;
    CPositionStatics s = statics(2, "SH", "019547", 10, 9900.0, 99.0);
    H::refreshByPrice(s, quote("SH", "019547", 100.0), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(101.5, s.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, s.m_dReferencePrice);
    EXPECT_DOUBLE_EQ(10 * 101.5 * 10, s.m_dMarketValue);
    // Quotes without a last price keep both prices: the interest does not pile up.
    for (int i = 0; i < 3; ++i) {
        H::refreshByPrice(s, quote("SH", "019547", DBL_MAX), kNoFee, kNoSettings, std::string(), false);
    }
    EXPECT_DOUBLE_EQ(101.5, s.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, s.m_dReferencePrice);
    EXPECT_DOUBLE_EQ(10 * 101.5 * 10, s.m_dMarketValue);
    // A settlement price alone gives the last price its interest once and leaves the reference price.
    H::refreshByPrice(s, quote("SH", "019547", DBL_MAX, 100.2), kNoFee, kNoSettings, std::string(), true);
    H::refreshByPrice(s, quote("SH", "019547", DBL_MAX, 100.2), kNoFee, kNoSettings, std::string(), true);
    EXPECT_DOUBLE_EQ(101.7, s.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, s.m_dReferencePrice);
    // A new last price: price on the tick plus the interest, again.
    H::refreshByPrice(s, quote("SH", "019547", 100.0), kNoFee, kNoSettings, std::string(), false);
    H::refreshByPrice(s, quote("SH", "019547", 100.0), kNoFee, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(101.5, s.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, s.m_dReferencePrice);
}

TEST_F(PositionStaticsValuationTest, ClosedMarketAndNightTrading)
{
    const auto instrument = list("SF", "cu2405", 5, 10.0);
    instrument->PreSettlementPrice = 68000.0;
    instrument->PreClose = 68500.0;
    CPositionStatics base = statics(1, "SF", "cu2405", 2, 690000.0, 69000.0);
    base.m_dLastPrice = 70000.0;
    base.m_dFloatProfit = 125.0;
    base.m_dPositionProfit = DBL_MAX;
    base.m_dMargin = 0.0;
    const auto f = fee(instrument, base.m_accountInfo);

    // Closed exchange: the profits stand, an unset one becomes 0; a zero margin comes from the settlement
    // price, else the pre-settlement price; a computed margin is kept.
    const auto store = registerStore(base, "20240105", "20240105");
    setStatus(store, "SF", '6');
    struct {
        double settlement;
        double margin;
        double expectedMarginPrice;  // 0: the margin stays
    } const margins[] = {
        {70500.0, 0.0, 70500.0},
        {DBL_MAX, DBL_MAX, 68000.0},
        {70500.0, 42.0, 0.0},
    };
    for (const auto& m : margins) {
        CPositionStatics s = base;
        s.m_dMargin = m.margin;
        H::refreshByPrice(s, quote("SF", "cu2405", 71000.0, m.settlement), f, kNoSettings, std::string(), false);
        EXPECT_DOUBLE_EQ(125.0, s.m_dFloatProfit);
        EXPECT_DOUBLE_EQ(0.0, s.m_dPositionProfit);
        double expected = m.margin;
        if (m.expectedMarginPrice != 0.0) {
            ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(f, '0', '1', m.expectedMarginPrice, 2, expected));
        }
        EXPECT_DOUBLE_EQ(expected, s.m_dMargin) << m.settlement;
        EXPECT_DOUBLE_EQ(71000.0, s.m_dLastPrice);  // the last price is still taken
        EXPECT_DOUBLE_EQ(71000.0 * 2 * 5, s.m_dMarketValue);
    }
    // Without any usable last price the market value is at the previous close.
    CPositionStatics unpriced = base;
    unpriced.m_dLastPrice = DBL_MAX;
    H::refreshByPrice(unpriced, quote("SF", "cu2405", DBL_MAX), f, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(68500.0 * 2 * 5, unpriced.m_dMarketValue);

    // Trading again: revalued.
    setStatus(store, "SF", '2');
    CPositionStatics open = base;
    H::refreshByPrice(open, quote("SF", "cu2405", 70000.0), f, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(10000.0, open.m_dFloatProfit);
    EXPECT_DOUBLE_EQ(10000.0, open.m_dPositionProfit);

    // Night trading hours (the trade days of "SF" and "IF" differ): only night instruments are valued.
    registerStore(base, "20240108", "20240105");
    CPositionStatics day = base;
    H::refreshByPrice(day, quote("SF", "cu2405", 70000.0), f, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(125.0, day.m_dFloatProfit);
    instrument->NightTrading = true;
    CPositionStatics night = base;
    H::refreshByPrice(night, quote("SF", "cu2405", 70000.0), f, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(10000.0, night.m_dFloatProfit);
}

TEST_F(PositionStaticsValuationTest, MarginFollowsTheReferencePrice)
{
    list("SH", "600000", 1, 0.01);
    list("SF", "cu2405", 5, 10.0);
    struct {
        int brokerType;
        const char* market;
        const char* code;
        bool today;
        bool settings;
        double reference;
        double last;
        double quoteLast;
        double expectedMargin;
    } const cases[] = {
        {2, "SH", "600000", true, true, 10.0, 10.0, 11.0, 110.0},
        {2, "SH", "600000", true, false, 10.0, 10.0, 11.0, 100.0},  // without settings
        {2, "SH", "600000", false, true, 10.0, 10.0, 11.0, 100.0},  // not a today record
        {2, "SH", "600000", true, true, 0.0, 10.0, 12.0, 120.0},    // the last price as previous reference
        {2, "SH", "600000", true, true, 0.0, 0.0, 12.0, 100.0},     // no previous reference
        // Futures never move their reference price: the margin follows it only from the last price.
        {1, "SF", "cu2405", true, true, 70000.0, 70000.0, 77000.0, 100.0},
        {1, "SF", "cu2405", true, true, 0.0, 70000.0, 77000.0, 110.0},
    };
    for (const auto& c : cases) {
        CPositionStatics s = statics(c.brokerType, c.market, c.code, 10, 100.0, 10.0);
        s.m_bIsToday = c.today;
        s.m_dReferencePrice = c.reference;
        s.m_dLastPrice = c.last;
        s.m_dMargin = 100.0;
        H::refreshByPrice(s, quote(c.market, c.code, c.quoteLast), kNoFee,
                          c.settings ? boost::make_shared<CCalcInfo>() : kNoSettings, std::string(), false);
        EXPECT_NEAR(c.expectedMargin, s.m_dMargin, 1e-9)
            << c.brokerType << " " << c.today << c.settings << " " << c.reference << " " << c.last;
    }
}

TEST_F(PositionStaticsValuationTest, AMarginWithoutThePriceItWasComputedAtIsKeptAndSaidOncePerInstrument)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SF", "cu2405", 5, 10.0);
    CPositionStatics s = statics(1, "SF", "cu2405", 2, 700000.0, 70000.0);
    s.m_bIsToday = true;
    s.m_dMargin = 70000.0;  // pushed with its margin, its last price left at the record default 0
    const auto settings = boost::make_shared<CCalcInfo>();
    H::refreshByPrice(s, quote("SF", "cu2405", 70500.0), kNoFee, settings, std::string(), false);
    EXPECT_DOUBLE_EQ(70000.0, s.m_dMargin);
    const std::string prefix = "CPositionStaticsHelper::refreshByPrice : statistic SF.cu2405";
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ("CPositionStaticsHelper::refreshByPrice : statistic SF.cu2405 of account " + s.m_accountInfo->getKey() +
                  " holds margin 70000, but no price it was computed at is known (m_dReferencePrice and "
                  "m_dLastPrice unset or 0; push the statistic with its last price): the margin is kept, not scaled to "
                  "the new price",
              info[0]);
    // The first refresh wrote the last price: from then on the margin follows it, and nothing more is said.
    H::refreshByPrice(s, quote("SF", "cu2405", 77550.0), kNoFee, settings, std::string(), false);
    EXPECT_DOUBLE_EQ(77000.0, s.m_dMargin);
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());

    // The other causes: no settings, and a futures reference price, which a futures refresh never moves.
    const struct {
        const char* code;
        bool withSettings;
        double last;
        double reference;
        const char* cause;
    } kept[] = {
        {"cu2407", false, 70000.0, 0.0, "but no calculation settings were passed (pass the store's getCalcInfo())"},
        {"cu2408", true, 0.0, 70000.0, "but its m_dReferencePrice is set, which a futures refresh never moves"},
    };
    for (const auto& c : kept) {
        list("SF", c.code, 5, 10.0);
        CPositionStatics k = statics(1, "SF", c.code, 2, 700000.0, 70000.0);
        k.m_bIsToday = true;
        k.m_dMargin = 70000.0;
        k.m_dLastPrice = c.last;
        k.m_dReferencePrice = c.reference;
        H::refreshByPrice(k, quote("SF", c.code, 70500.0), kNoFee, c.withSettings ? settings : kNoSettings,
                          std::string(), false);
        EXPECT_DOUBLE_EQ(70000.0, k.m_dMargin) << c.code;
        const std::vector<std::string> said = capture.messagesAt(
            log4cxx::Level::INFO_INT, std::string("CPositionStaticsHelper::refreshByPrice : statistic SF.") + c.code);
        ASSERT_EQ(1u, said.size()) << c.code;
        EXPECT_NE(std::string::npos, said[0].find(c.cause)) << said[0];
    }

    // No margin or not a today record: nothing to scale, nothing said.
    for (const auto& [margin, today, withSettings] :
         std::vector<std::tuple<double, bool, bool>>{{0.0, true, true}, {70000.0, false, true}, {0.0, true, false}}) {
        list("SF", "cu2406", 5, 10.0);
        CPositionStatics t = statics(1, "SF", "cu2406", 2, 700000.0, 70000.0);
        t.m_bIsToday = today;
        t.m_dMargin = margin;
        H::refreshByPrice(t, quote("SF", "cu2406", 70500.0), kNoFee, withSettings ? settings : kNoSettings,
                          std::string(), false);
        EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CPositionStaticsHelper::refreshByPrice : statistic "
                                                                 "SF.cu2406")
                        .empty())
            << margin << " " << today << " " << withSettings;
    }
}

TEST_F(PositionStaticsValuationTest, StockOptionRealMargin)
{
    const auto option = list("SHO", "10000001", 10000, 0.0001);
    option->InstrumentName = "50ETF\xE8\xB4\xAD" "3月3200";
    option->OptionPrice = 3.2;
    option->MarginPerContract = 3000.0;
    option->UnderlyingMarket = "SH";
    option->UnderlyingCode = "510050";
    list("SH", "510050", 1, 0.001)->PreClose = 3.0;  // no quote: the previous close
    const auto f = boost::make_shared<CInstrumentFee>();
    f->m_instrumentDetail = option;
    f->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();

    CPositionStatics s = statics(6, "SHO", "10000001", 10, -5000.0, 0.05);
    s.m_nDirection = '1';
    s.m_nSideFlag = '1';
    s.m_nCoveredVolume = 4;
    s.m_dReferencePrice = 0.05;
    s.m_dMargin = 77.0;
    s.m_bIsToday = true;
    const auto settings = boost::make_shared<CCalcInfo>();
    H::refreshByPrice(s, quote("SHO", "10000001", 0.0512), f, settings, std::string(), false);
    EXPECT_DOUBLE_EQ(3.0, s.m_dUnderlyingPrice);
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcMargin(6, f), s.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcRealMargin(f, 6, 0.0512, 3.0), s.m_dRealHoldMargin);
    EXPECT_DOUBLE_EQ(77.0, s.m_dMargin);  // a stock option's margin never scales

    // A computed option margin stays; without settings, or another side flag, nothing is computed.
    s.m_dOptionMargin = 1.0;
    H::refreshByPrice(s, quote("SHO", "10000001", 0.06), f, settings, std::string(), false);
    EXPECT_DOUBLE_EQ(1.0, s.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcRealMargin(f, 6, 0.06, 3.0), s.m_dRealHoldMargin);
    for (const bool withSettings : {false, true}) {
        CPositionStatics other = s;
        other.m_nSideFlag = withSettings ? '2' : '1';
        other.m_dOptionMargin = DBL_MAX;
        other.m_dRealHoldMargin = 2.0;
        H::refreshByPrice(other, quote("SHO", "10000001", 0.07), f, withSettings ? settings : kNoSettings,
                          std::string(), false);
        EXPECT_DOUBLE_EQ(DBL_MAX, other.m_dOptionMargin);
        EXPECT_DOUBLE_EQ(2.0, other.m_dRealHoldMargin);
    }
}

TEST_F(PositionStaticsValuationTest, FuturesOptionPremiumAndExerciseValue)
{
    const auto option = list("IF", "IO2406-C-3500", 100, 0.2);
    list("IF", "IO2406-P-3500", 100, 0.2);
    const auto index = quote("SH", "000300", 3600.0);
    index->m_nPlatformId = 10000;
    m_scope.primitive()->pushPrice(index);

    CPositionStatics call = statics(5, "IF", "IO2406-C-3500", 3, 15000.0, 50.0);
    registerStore(call, "20240105", "20240105");
    const auto f = fee(option, call.m_accountInfo);
    H::refreshByPrice(call, quote("IF", "IO2406-C-3500", 61.1), f, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(61.2, call.m_dLastPrice);
    EXPECT_DOUBLE_EQ(3 * 61.2 * 100, call.m_dRoyalty);
    EXPECT_DOUBLE_EQ(3 * 61.2 * 100, call.m_dMarketValue);
    EXPECT_DOUBLE_EQ((3600.0 - 3500.0) * 3 * 100, call.m_dRealHoldMargin);
    EXPECT_NEAR((61.2 - 50.0) * 3 * 100, call.m_dFloatProfit, 1e-6);
    double margin = 0.0;
    CInstrumentFeeHelper::calcExchFtOptionMargin(f, '0', '1', 61.2, 3, margin, false);
    EXPECT_DOUBLE_EQ(margin, call.m_dMargin);

    // A short put: negative premium value, positive market value, exercise value without floor.
    CPositionStatics put = statics(5, "IF", "IO2406-P-3500", 3, 6000.0, 20.0);
    put.m_nDirection = '1';
    H::refreshFtOptionProfit(put, kNoFee, 20.0);
    EXPECT_DOUBLE_EQ(-3 * 20.0 * 100, put.m_dRoyalty);
    EXPECT_DOUBLE_EQ(3 * 20.0 * 100, put.m_dMarketValue);
    EXPECT_DOUBLE_EQ((3500.0 - 3600.0) * 3 * 100, put.m_dRealHoldMargin);

    // Night trading hours: an option trading at night keeps margin, market value and premium.
    option->NightTrading = true;
    registerStore(call, "20240108", "20240105");
    CPositionStatics night = call;
    H::refreshByPrice(night, quote("IF", "IO2406-C-3500", 70.0), f, kNoSettings, std::string(), false);
    EXPECT_DOUBLE_EQ(70.0, night.m_dLastPrice);
    EXPECT_DOUBLE_EQ(call.m_dRoyalty, night.m_dRoyalty);
    EXPECT_DOUBLE_EQ(call.m_dMarketValue, night.m_dMarketValue);
    EXPECT_DOUBLE_EQ(call.m_dMargin, night.m_dMargin);

    // A commodity option without its underlying future: the multiple 1.
    list("DF", "m2405-C-3000", 10, 0.5);
    const auto future = quote("DF", "m2405", 3100.0);
    future->m_nPlatformId = 11;
    m_scope.primitive()->pushPrice(future);
    CPositionStatics commodity = statics(5, "DF", "m2405-C-3000", 2, 1600.0, 80.0);
    H::refreshFtOptionProfit(commodity, kNoFee, 120.0);
    EXPECT_DOUBLE_EQ(2 * 120.0 * 10, commodity.m_dRoyalty);
    EXPECT_DOUBLE_EQ((3100.0 - 3000.0) * 2 * 1, commodity.m_dRealHoldMargin);
    // An unknown instrument changes nothing.
    CPositionStatics unknown = statics(5, "DF", "m2499-C-3000", 2, 1600.0, 80.0);
    const boost::shared_ptr<IData> before = unknown.copy();
    H::refreshFtOptionProfit(unknown, kNoFee, 120.0);
    EXPECT_TRUE(before->isEqual(unknown));
}

TEST_F(PositionStaticsValuationTest, ClearResetsVolumesAndMoney)
{
    CPositionStatics s = statics(2, "SH", "600000", 100, 900.0, 9.0);
    s.m_nAltVolume = 3;
    s.m_dPositionProfit = 1.0;
    s.m_dFloatProfit = 2.0;
    s.m_dMargin = 3.0;
    s.m_nCloseVolume = 4;
    s.m_dMarketValue = 5.0;
    s.m_nTradeCount = 6;
    s.m_nTodayOpenVolume = 7;
    s.m_nOrderCount = 8;
    s.m_nFrozenVolume = 9;
    s.m_nCanUseVolume = 10;
    s.m_dLastPrice = 11.0;
    s.m_dReferencePrice = 12.0;
    s.m_dProfitRate = 0.13;
    s.m_dRealHoldMargin = 14.0;
    s.m_dOptionMargin = 15.0;
    H::clear(s);
    EXPECT_EQ(0, s.m_nVolume);
    EXPECT_EQ(0, s.m_nAltVolume);
    EXPECT_EQ(0, s.m_nCloseVolume);
    EXPECT_EQ(0, s.m_nTradeCount);
    EXPECT_EQ(0, s.m_nTodayOpenVolume);
    EXPECT_EQ(0, s.m_nOrderCount);
    for (const double v : {s.m_dPositionCost, s.m_dOpenPrice, s.m_dPositionProfit, s.m_dFloatProfit, s.m_dAvgPrice,
                           s.m_dMargin}) {
        EXPECT_DOUBLE_EQ(0.0, v);
    }
    // Market value, other volumes, prices, profit rate and option margins stay.
    EXPECT_DOUBLE_EQ(5.0, s.m_dMarketValue);
    EXPECT_EQ(9, s.m_nFrozenVolume);
    EXPECT_EQ(10, s.m_nCanUseVolume);
    EXPECT_DOUBLE_EQ(11.0, s.m_dLastPrice);
    EXPECT_DOUBLE_EQ(12.0, s.m_dReferencePrice);
    EXPECT_DOUBLE_EQ(0.13, s.m_dProfitRate);
    EXPECT_DOUBLE_EQ(14.0, s.m_dRealHoldMargin);
    EXPECT_DOUBLE_EQ(15.0, s.m_dOptionMargin);
}

}  // namespace
