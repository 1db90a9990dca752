// Stock-option fees and exchange margins: fee-item keys, unit fees with and without the separate exercise
// settlement, contract units, out-of-the-money amounts, per-contract call and put margins and risk degrees.
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"

namespace {

using namespace qnservice;
using H = StockOptionFeeDataHelper;

// The settlement flag is stored per platform, so the tests switch it for this number and use
// kPlatform + 1 as a platform whose flag they leave alone.
constexpr int kPlatform = 1101;

// Each part has its own decimal place, so a wrong sum shows which part was added or dropped: base
// 1.0 gives 1.111 with every counted part and 1.101 without the exercise settlement.
boost::shared_ptr<CStockOptionFeeItem> item(double base)
{
    const auto fee = boost::make_shared<CStockOptionFeeItem>();
    fee->m_dCommission = base;
    fee->m_dHandlingFee = 0.1;
    fee->m_dExeSettleFee = 0.01;
    fee->m_dOtherFee = 1000.0;  // never part of the unit fee
    fee->m_dSettleFee = 0.001;
    return fee;
}

// The base commission, 1 to 4, identifies which item a lookup returned. Keys "011" and "1D" are
// left out on purpose: the tests below need them to miss, so adding them here breaks those cases.
boost::shared_ptr<CInstrumentFee> optionFee(const std::string& underlyingMarket, const std::string& underlyingCode)
{
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->InstrumentID = "10000001";
    fee->m_instrumentDetail->UnderlyingMarket = underlyingMarket;
    fee->m_instrumentDetail->UnderlyingCode = underlyingCode;
    fee->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();
    CStockOptionFeeItemMap& items = fee->m_stockOptionFeeRate->m_mapFeeItems;
    items["000"] = item(1.0);
    items["0D"] = item(2.0);
    items["111"] = item(3.0);
    items["100"] = item(4.0);
    return fee;
}

TEST(StockOptionFeeTest, FeeItemKeys)
{
    // Only the underlying code differs between the two records, so it alone decides whether the
    // key starts with '0' (510050) or '1' (600000).
    const auto etf = optionFee("SH", "510050");
    const auto stock = optionFee("SH", "600000");
    struct Case {
        boost::shared_ptr<CInstrumentFee> fee;
        EOffset_Flag_Type offset;
        EEntrustBS bs;
        double commission;  // 0: no item
    };
    const Case cases[] = {
        {etf, OFFSET_FLAG_OPEN, ENTRUST_BUY, 1.0},       // "000"
        {etf, OFFSET_FLAG_EXERCISE, ENTRUST_BUY, 2.0},   // "0D", the side left out
        {etf, OFFSET_FLAG_EXERCISE, ENTRUST_SELL, 2.0},  // "0D"
        {stock, OFFSET_FLAG_CLOSE, ENTRUST_SELL, 3.0},   // "111"
        {stock, OFFSET_FLAG_OPEN, ENTRUST_BUY, 4.0},     // "100"
        {etf, OFFSET_FLAG_CLOSE, ENTRUST_SELL, 0.0},     // "011" is not there
        {stock, OFFSET_FLAG_EXERCISE, ENTRUST_BUY, 0.0}, // "1D" is not there
    };
    for (const Case& c : cases) {
        const auto found = H::getOptionFeeItem(c.fee, c.offset, c.bs);
        if (c.commission == 0.0) {
            EXPECT_FALSE(found) << char(c.offset) << char(c.bs);
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the pointer and a null
            // one must end the test first.
            ASSERT_TRUE(found) << char(c.offset) << char(c.bs);
            EXPECT_DOUBLE_EQ(c.commission, found->m_dCommission);
        }
    }
    // Without the instrument or the rates there is no key to build.
    auto bare = optionFee("SH", "510050");
    bare->m_stockOptionFeeRate.reset();
    EXPECT_FALSE(H::getOptionFeeItem(bare, OFFSET_FLAG_OPEN, ENTRUST_BUY));
    // Built afresh so that the rates are present again and only the instrument is missing in the
    // next check.
    bare = optionFee("SH", "510050");
    bare->m_instrumentDetail.reset();
    EXPECT_FALSE(H::getOptionFeeItem(bare, OFFSET_FLAG_OPEN, ENTRUST_BUY));
    EXPECT_FALSE(H::getOptionFeeItem(boost::shared_ptr<CInstrumentFee>(), OFFSET_FLAG_OPEN, ENTRUST_BUY));
}

TEST(StockOptionFeeTest, UnitFeeAndCommissionByExerciseSettlementFlag)
{
    const auto fee = optionFee("SH", "510050");
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    // The helper reads this flag from the shared collector, not from an argument, so the test sets
    // it explicitly instead of relying on what an earlier test left behind.
    config->setFlag("isCalcExeSettleFee", kPlatform, false);
    EXPECT_DOUBLE_EQ(1.0 + 0.1 + 0.001 + 0.01, H::getUnitFee(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform));
    // Starts at a value no fee can have, so a call that never writes its output would be noticed.
    double commission = -1.0;
    H::calcCommission(commission, fee, 3, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform);
    EXPECT_DOUBLE_EQ(3 * 1.111, commission);

    // Setting the flag to true takes the 0.01 out of the unit fee: 1.111 becomes 1.101.
    config->setFlag("isCalcExeSettleFee", kPlatform, true);
    EXPECT_DOUBLE_EQ(1.0 + 0.1 + 0.001, H::getUnitFee(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform));
    // Another platform still counts the exercise settlement fee.
    EXPECT_DOUBLE_EQ(1.111, H::getUnitFee(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform + 1));
    // Put back because the collector outlives this test and later ones price on the same platform.
    config->setFlag("isCalcExeSettleFee", kPlatform, false);

    EXPECT_DOUBLE_EQ(0.0, H::getUnitFee(fee, OFFSET_FLAG_CLOSE, ENTRUST_SELL, kPlatform));
    EXPECT_DOUBLE_EQ(0.0, H::getUnitFee(boost::shared_ptr<CInstrumentFee>(), OFFSET_FLAG_OPEN, ENTRUST_BUY, 0));
    // The output still holds 3.333 from the earlier call; a missing item must overwrite it with 0
    // rather than leave it.
    H::calcCommission(commission, fee, 5, OFFSET_FLAG_CLOSE, ENTRUST_SELL, kPlatform);
    EXPECT_DOUBLE_EQ(0.0, commission);
}

// Items keyed for the other kind of underlying price every contract at 0, which reads like a free trade: the
// commission says which key it looked for and which it found, once per instrument and key.
TEST(StockOptionFeeTest, AMissingItemKeyIsSaidOnceWithTheKeysFiled)
{
    // Declared before the capture, so it is destroyed after it.
    test::CLogCenterGuard logCenter;
    // With asynchronous logging off, a line can be counted as soon as the call that wrote it
    // returns.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Captures from DEBUG upwards, because the repeated line is expected at that level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto fee = optionFee("SH", "600000");  // a stock underlying: keys begin with '1'
    fee->m_instrumentDetail->ExchangeID = "SHO";
    fee->m_instrumentDetail->InstrumentID = "10009901";  // this test's own, so the line's first time is here
    // With both '1' keys gone, only "000" and "0D" stay filed, which is the list the expected line
    // ends with.
    fee->m_stockOptionFeeRate->m_mapFeeItems.erase("111");
    fee->m_stockOptionFeeRate->m_mapFeeItems.erase("100");
    const std::string line = "StockOptionFeeDataHelper::calcCommission : no fee item \"100\" for [SHO.10009901] "
                             "(underlying SH.600000, so its first character is '1': '0' for an ETF, '1' for a stock) "
                             "among m_mapFeeItems \"000\", \"0D\": fee 0";
    double commission = -1.0;
    H::calcCommission(commission, fee, 3, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform);
    EXPECT_DOUBLE_EQ(0.0, commission);
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    // Same instrument and same key again: the INFO count must stay at 1 and the repeat goes to
    // DEBUG instead.
    H::calcCommission(commission, fee, 3, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform);
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);

    // A key that is filed, and a record without items, say nothing.
    fee->m_stockOptionFeeRate->m_mapFeeItems["100"] = item(4.0);
    H::calcCommission(commission, fee, 3, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform);
    EXPECT_NEAR(3 * 4.111, commission, 1e-9);
    fee->m_stockOptionFeeRate->m_mapFeeItems.clear();
    H::calcCommission(commission, fee, 3, OFFSET_FLAG_OPEN, ENTRUST_BUY, kPlatform);
    // Matches on the start of the message rather than the full line, so a differently worded
    // notice from either of the last two calls would count too.
    EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT, "StockOptionFeeDataHelper::calcCommission").size(), 1u);
}

// A usable multiplier loses its fraction, so 10000.9 does not become 10001, and 5000 passes
// through. Zero, a value close to zero and one too large for an int all fall back to 10000.
TEST(StockOptionFeeTest, ContractUnits)
{
    const struct {
        double multiplier;
        int unit;
    } cases[] = {{10000.9, 10000}, {0.000001, 10000}, {0.0, 10000}, {5000.0, 5000}, {1e30, 10000}};
    for (const auto& c : cases) {
        const auto fee = optionFee("SH", "510050");
        fee->m_instrumentDetail->MultipleValue = c.multiplier;
        // Both overloads must agree, whether given the instrument or the fee record that holds it.
        EXPECT_EQ(c.unit, H::getContractUnit(fee->m_instrumentDetail)) << c.multiplier;
        EXPECT_EQ(c.unit, H::getContractUnit(fee)) << c.multiplier;
    }
    EXPECT_EQ(10000, H::getContractUnit(boost::shared_ptr<CInstrumentFee>()));
    EXPECT_EQ(10000, H::getContractUnit(boost::make_shared<CInstrumentFee>()));
}

TEST(StockOptionFeeTest, OutOfTheMoneyAmountsAndUnitMargins)
{
    // The arguments are underlying price, then strike. A call is out of the money by strike minus
    // price, a put by price minus strike, and neither goes below 0.
    EXPECT_NEAR(0.2, H::calcVirtualValue4CallOption(3.0, 3.2), 1e-12);
    EXPECT_DOUBLE_EQ(0.0, H::calcVirtualValue4CallOption(3.4, 3.2));
    EXPECT_NEAR(0.2, H::calcVirtualValue4PutOption(3.4, 3.2), 1e-12);
    EXPECT_DOUBLE_EQ(0.0, H::calcVirtualValue4PutOption(3.0, 3.2));

    // Margin is (p + the larger of r1 * s less the out-of-the-money amount, and a floor) * unit.
    // The floor is r2 * s for a call but r2 * k for a put, and a put's per-share sum is capped at
    // k. First row: (0.5 + 0.21) * 10000 = 7100. Last row: (0.1 + 0.224) * 10000 = 3240.
    const struct {
        bool call;
        double p, s, k;
        int unit;
        double r1, r2, margin;
    } cases[] = {
        {true, 0.5, 3.0, 3.2, 10000, 0.12, 0.07, 7100.0},   // max(0.36 - 0.2, 0.21) = 0.21
        {true, 0.5, 3.0, 2.8, 10000, 0.12, 0.07, 8600.0},   // in the money: 0.36
        {false, 5.0, 1.0, 2.0, 1, 0.12, 0.07, 2.0},         // 5.14 capped at the strike
        {false, 0.1, 3.0, 3.2, 10000, 0.12, 0.07, 4600.0},  // max(0.36, 0.224) = 0.36
        {false, 0.1, 3.4, 3.2, 10000, 0.12, 0.07, 3240.0},  // max(0.408 - 0.2, 0.224) = 0.224
    };
    for (const auto& c : cases) {
        const double margin = c.call ? H::calcUnitMargin4CallOption(c.p, c.s, c.k, c.unit, c.r1, c.r2)
                                     : H::calcUnitMargin4PutOption(c.p, c.s, c.k, c.unit, c.r1, c.r2);
        EXPECT_NEAR(c.margin, margin, 1e-6) << c.call << " " << c.p << " " << c.s << " " << c.k;
    }
}

TEST(StockOptionFeeTest, RiskDegrees)
{
    // The degree is b / a, or a / b when inverse is set: 4 and 2 give 0.5 and 2. A zero divisor
    // gives 99999 in the plain form but 0 in the inverse one. An a of 0.000001 also gives 99999,
    // not the quotient 5000000.
    const struct {
        double a, b;
        bool inverse;
        double degree;
    } cases[] = {
        {0.0, 5.0, false, 99999.0}, {5.0, 0.0, true, 0.0}, {4.0, 2.0, false, 0.5},
        {4.0, 2.0, true, 2.0},      {0.000001, 5.0, false, 99999.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.degree, H::calcRiskDegree(c.a, c.b, c.inverse)) << c.a << " " << c.b;
    }
}

}  // namespace
