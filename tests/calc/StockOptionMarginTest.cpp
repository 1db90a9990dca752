// Stock-option margins: the exchange margin of short positions (both forms, unset values), the call test, the
// real holding margin by its formulas and fallbacks, and the real margin of a position by platform rules.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "records/Records.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using H = StockOptionFeeDataHelper;

// The literal is split after the third escaped byte because a hex escape takes in every hex digit
// that follows; unsplit, the 3 of the month would be read as part of the last byte.
const char* const kCallName = "50ETF\xE8\xB4\xAD" "3月3200";  // "购": a call
const char* const kPutName = "50ETF\xE6\xB2\xBD" "3月3200";   // "沽": a put

// Builds a fee record with both halves present, the instrument and the rates. The rate record is
// left as constructed, so a test that wants the default rates changes nothing and one that wants
// others writes into it. The strike enters the real margin, MarginPerContract the exchange margin,
// and preSettlement the platform rules that price a contract at its previous settlement.
boost::shared_ptr<CInstrumentFee> optionFee(const char* name, double strike, double preSettlement = 0.0)
{
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    CInstrumentDetail& option = *fee->m_instrumentDetail;
    option.ExchangeID = "SHO";
    option.InstrumentID = "10000001";
    option.InstrumentName = name;
    option.VolumeMultiple = 10000;
    option.OptionPrice = strike;
    option.MarginPerContract = 3000.0;
    option.PreSettlementPrice = preSettlement;
    option.UnderlyingMarket = "SH";
    option.UnderlyingCode = "510050";
    fee->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();
    return fee;
}

// The exchange margin is volume x MarginPerContract x (1 + extra rate), so the first two results
// are 7200 and 9000. Price and strike have no part in it.
TEST(StockOptionMarginTest, ExchangeMarginOfShortPositions)
{
    const auto fee = optionFee(kCallName, 3.2);
    EXPECT_DOUBLE_EQ(2 * 3000.0 * 1.2, H::calcMargin(2, fee));
    fee->m_stockOptionFeeRate->m_dExtraRate = 0.5;
    EXPECT_DOUBLE_EQ(2 * 3000.0 * 1.5, H::calcMargin(2, fee));
    // Missing records take 10000 per contract and 0.2.
    EXPECT_DOUBLE_EQ(3 * 10000.0 * 1.2, H::calcMargin(3, boost::shared_ptr<CInstrumentFee>()));
    // A fee record that holds neither an instrument nor rates is expected to give the same 36000
    // as a null pointer.
    EXPECT_DOUBLE_EQ(3 * 10000.0 * 1.2, H::calcMargin(3, boost::make_shared<CInstrumentFee>()));
    // An unset stored value answers unset, never a DBL_MAX-sized margin.
    fee->m_instrumentDetail->MarginPerContract = DBL_MAX;
    // EXPECT_EQ is needed here: EXPECT_DOUBLE_EQ counts infinity as a neighbour of DBL_MAX, so a
    // product that overflowed would pass as the unset value.
    EXPECT_EQ(DBL_MAX, H::calcMargin(2, fee));
    // Restored so that the extra rate is the one unset input in the next check.
    fee->m_instrumentDetail->MarginPerContract = 3000.0;
    fee->m_stockOptionFeeRate->m_dExtraRate = DBL_MAX;
    EXPECT_EQ(DBL_MAX, H::calcMargin(2, fee));

    // This form takes the margin per contract and the extra rate directly: 4 x 2500 x 1.1 = 11000.
    // It follows the same rule for unset values, checked below for one argument at a time.
    EXPECT_DOUBLE_EQ(4 * 2500.0 * 1.1, H::calcMargin(4, 2500.0, 0.1));
    EXPECT_DOUBLE_EQ(0.0, H::calcMargin(0, 2500.0, 0.1));
    EXPECT_EQ(DBL_MAX, H::calcMargin(4, DBL_MAX, 0.1));
    EXPECT_EQ(DBL_MAX, H::calcMargin(4, 2500.0, DBL_MAX));
}

// The first report of an instrument is expected at INFO and a repeat at DEBUG, so two equal calls
// must leave one line at either level.
TEST(StockOptionMarginTest, AMarginPerContractOfZeroIsSaidOncePerInstrument)
{
    // Declared ahead of the capture, so it is destroyed after it, and ahead of the change to the
    // log center's setting.
    test::CLogCenterGuard logCenter;
    // Logging is made synchronous so that the lines are written before they are counted.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture has to reach down to DEBUG, where the repeated report goes.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto fee = optionFee(kCallName, 3.2);
    // Reports are remembered per instrument, so this test uses a code of its own; a code already
    // reported would have used up its INFO line.
    fee->m_instrumentDetail->InstrumentID = "10009871";
    fee->m_instrumentDetail->MarginPerContract = 0.0;  // the record default: no loader fills it
    EXPECT_DOUBLE_EQ(0.0, H::calcMargin(2, fee));
    EXPECT_DOUBLE_EQ(0.0, H::calcMargin(2, fee));
    const std::string line = "StockOptionFeeDataHelper::calcMargin : instrument SHO.10009871 has MarginPerContract 0 "
                             "(the record default; no loader fills it): margin 0 (set it on the instrument, or price "
                             "by calcRealMargin)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // No volume, or a set margin per contract, says nothing.
    capture.appender().clear();
    // A new code, so that silence can't be put down to an earlier report. MarginPerContract is
    // still 0 at this point: it is the volume of 0 that keeps the next call quiet.
    fee->m_instrumentDetail->InstrumentID = "10009872";
    EXPECT_DOUBLE_EQ(0.0, H::calcMargin(0, fee));
    fee->m_instrumentDetail->MarginPerContract = 3000.0;
    EXPECT_DOUBLE_EQ(2 * 3000.0 * 1.2, H::calcMargin(2, fee));
    // A fragment of the message is enough here, since no form of it may appear.
    EXPECT_FALSE(capture.contains("MarginPerContract 0"));
}

// A surcharge of 0 still adds 20 %: each rate replaced by its default is named, once per instrument; a record
// whose three rates are set says nothing.
TEST(StockOptionMarginTest, RatesTakenAsTheirDefaultsAreNamedOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The strike of 2.8 lies below the underlying price of 2.9 used here, so the call is in the
    // money and nothing is deducted for being out of the money.
    const auto fee = optionFee(kCallName, 2.8);
    fee->m_instrumentDetail->InstrumentID = "10009872";
    // Zero counts as unset, so the default of 0.2 applies; this is the first of the two rates the
    // message must name.
    fee->m_stockOptionFeeRate->m_dExtraRate = 0.0;
    // DBL_MAX is the other form of unset, replaced by 0.12 and shown in the message as "unset"
    // rather than as a number.
    fee->m_stockOptionFeeRate->m_dVirMarginRate = DBL_MAX;
    // Equal to the default but really set, so the message must leave this rate out.
    fee->m_stockOptionFeeRate->m_dMarginRate = 0.07;
    // (0.15 + max(2.9 x 0.07, 2.9 x 0.12 - 0)) x 10000 x 1.2 = 5976.
    EXPECT_NEAR(5976.0, H::calcRealMargin(fee, 1, 0.15, 2.9), 1e-6);
    // The repeat must return the same margin; what changes is the level of its message, which
    // falls to DEBUG.
    EXPECT_NEAR(5976.0, H::calcRealMargin(fee, 1, 0.15, 2.9), 1e-6);
    const std::string line = "StockOptionFeeDataHelper::calcRealMargin : the stock option rates of SHO.10009872 have "
                             "m_dExtraRate 0 (default 0.2 used), m_dVirMarginRate unset (default 0.12 used): a rate of "
                             "1e-5 or less is taken as unset (set each rate; an exchange-only margin, with no "
                             "surcharge, is calcUnitMargin4CallOption or calcUnitMargin4PutOption x volume)";
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
    capture.appender().clear();
    // Another new code: if one of the rates were still taken as a default, it would show as a
    // first report at INFO.
    fee->m_instrumentDetail->InstrumentID = "10009873";
    fee->m_stockOptionFeeRate->m_dExtraRate = 0.1;
    fee->m_stockOptionFeeRate->m_dVirMarginRate = 0.12;
    // The part beside the premium is 2.9 x 0.12 = 0.348, which beats 2.9 x 0.07 = 0.203. With the
    // record's own surcharge of 0.1 the margin is 0.498 x 10000 x 1.1 = 5478.
    EXPECT_NEAR((0.15 + 0.348) * 10000 * 1.1, H::calcRealMargin(fee, 1, 0.15, 2.9), 1e-6);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "StockOptionFeeDataHelper::calcRealMargin").empty());
}

// A premium at a contract multiple of 0 is 0, which reads like an option given away: named once per instrument.
TEST(StockOptionMarginTest, APremiumAtAMultipleOfZeroIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto fee = optionFee(kPutName, 4.0);
    fee->m_instrumentDetail->InstrumentID = "10009874";
    fee->m_instrumentDetail->VolumeMultiple = 0;
    // The premium is price x volume x VolumeMultiple, so a multiple of 0 wipes out a real price
    // and volume. The second call supplies the repeat for the DEBUG count.
    EXPECT_DOUBLE_EQ(0.0, H::calcPremium(0.042, 3, fee));
    EXPECT_DOUBLE_EQ(0.0, H::calcPremium(0.042, 3, fee));
    const std::string line = "StockOptionFeeDataHelper::calcPremium : instrument SHO.10009874 has VolumeMultiple 0 "
                             "(the record default): premium 0 (set the contract unit, 10000, on the instrument)";
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
    capture.appender().clear();
    fee->m_instrumentDetail->VolumeMultiple = 10000;
    // With the multiple set, 0.042 x 3 x 10000 = 1260.
    EXPECT_DOUBLE_EQ(1260.0, H::calcPremium(0.042, 3, fee));
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "StockOptionFeeDataHelper::calcPremium").empty());
}

TEST(StockOptionMarginTest, CallContractByName)
{
    EXPECT_TRUE(H::isCallContract(kCallName));
    // A name without the Chinese character also counts as a call when it carries a Latin C.
    EXPECT_TRUE(H::isCallContract("XC2403"));
    EXPECT_FALSE(H::isCallContract(kPutName));
    EXPECT_FALSE(H::isCallContract(""));
}

// Per unit, a call takes P + max(S x margin rate, S x virtual rate - out-of-the-money amount). A
// put uses K in the first term, and its total is capped at K. The result is multiplied by the
// volume, the contract multiple and 1 + extra rate. The first three checks come to 17040, 7920 and
// 24000; without the cap the third put would take 5.14 per unit instead of 2.
TEST(StockOptionMarginTest, RealHoldingMarginFormulas)
{
    // Call, P 0.5, S 3.0, K 3.2: out of the money 0.2; max(3.0 x 0.07, 3.0 x 0.12 - 0.2) = 0.21.
    EXPECT_NEAR(2 * (0.5 + 0.21) * 10000 * 1.2, H::calcRealMargin(optionFee(kCallName, 3.2), 2, 0.5, 3.0), 1e-6);
    // Put, P 0.3, S 3.0, K 3.2: max(3.2 x 0.07, 3.0 x 0.12 - 0) = 0.36, below the strike.
    EXPECT_NEAR((0.3 + 0.36) * 10000 * 1.2, H::calcRealMargin(optionFee(kPutName, 3.2), 1, 0.3, 3.0), 1e-6);
    // Put capped at the strike: P 5, S 1, K 2 gives 2 per unit.
    EXPECT_NEAR(2.0 * 10000 * 1.2, H::calcRealMargin(optionFee(kPutName, 2.0), 1, 5.0, 1.0), 1e-6);

    // The rate record's rates replace the defaults only when set and positive.
    const auto fee = optionFee(kCallName, 3.2);
    fee->m_stockOptionFeeRate->m_dExtraRate = 0.0;
    fee->m_stockOptionFeeRate->m_dVirMarginRate = DBL_MAX;
    // A rate that is set and above the default must take effect: it lifts the first term from 0.21
    // to 0.3, and the margin to 0.8 x 10000 x 1.2 = 9600.
    fee->m_stockOptionFeeRate->m_dMarginRate = 0.1;
    // max(3.0 x 0.1, 3.0 x 0.12 - 0.2) = 0.3, extra rate stays 0.2.
    EXPECT_NEAR((0.5 + 0.3) * 10000 * 1.2, H::calcRealMargin(fee, 1, 0.5, 3.0), 1e-6);

    // Fallbacks: 12000 per contract with the default extra rate.
    EXPECT_DOUBLE_EQ(36000.0, H::calcRealMargin(boost::shared_ptr<CInstrumentFee>(), 3, 0.5, 3.0));
    const auto noInstrument = optionFee(kCallName, 3.2);
    // Without the instrument there is no strike or multiple, so the formula gives way to 10000 per
    // contract. The rate record is still used for the surcharge: 2 x 10000 x 1.5 = 30000.
    noInstrument->m_instrumentDetail.reset();
    noInstrument->m_stockOptionFeeRate->m_dExtraRate = 0.5;
    EXPECT_DOUBLE_EQ(2 * 10000 * 1.5, H::calcRealMargin(noInstrument, 2, 0.5, 3.0));
    const auto noRates = optionFee(kCallName, 3.2);
    // Losing the rates alone does not trigger the flat amount: the formula runs with 0.07, 0.12
    // and 0.2 and gives 8520.
    noRates->m_stockOptionFeeRate.reset();
    EXPECT_NEAR((0.5 + 0.21) * 10000 * 1.2, H::calcRealMargin(noRates, 1, 0.5, 3.0), 1e-6);
}

// The platform id of the account decides which contract price, underlying price and volume go into
// the real margin. These tests therefore compute the expected value with calcRealMargin itself and
// check the inputs that were chosen, not the formula again.
class PositionRealMarginTest : public ::testing::Test {
protected:
    // The collector is a shared instance, so a margin method set for a platform would otherwise
    // carry over into later tests.
    void TearDown() override { ConfigCollector::instance()->clear(); }

    // Makes a sold position with no covered volume. The open price of 0.4 differs from the cost
    // price of 0.35 and the previous settlement price of 0.45 used below, so the resulting margin
    // shows which price was taken.
    CPositionDetail shortPosition(int platformId, int64_t volume)
    {
        CPositionDetail position;
        position.m_accountInfo = test::testAccount(6, "O1");
        // The platform is written after the account is made, because it is what selects the rule
        // under test.
        position.m_accountInfo->m_nPlatformId = platformId;
        position.m_strExchangeID = "SHO";
        position.m_strInstrumentID = "10000001";
        position.m_nDirection = '1';
        position.m_nVolume = volume;
        position.m_dOpenPrice = 0.4;
        position.m_dUnderlyingPrice = 3.0;
        return position;
    }

    test::CTraderCenterScope m_scope;
};

TEST_F(PositionRealMarginTest, OrdinaryPlatformsUseTheOpenPriceAndLeaveOutTheCoveredVolume)
{
    const auto fee = optionFee(kCallName, 3.2);
    CPositionDetail position = shortPosition(12345, 10);
    // Covered contracts are backed by the underlying, so 10 - 4 = 6 contracts remain to be
    // margined, at 0.61 per unit: 6 x 0.61 x 12000 = 43920.
    position.m_nCoveredVolume = 4;
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    EXPECT_DOUBLE_EQ(H::calcRealMargin(fee, 6, 0.4, 3.0), position.m_dRealHoldMargin);

    // A volume beyond 32 bits saturates instead of wrapping into a negative margin.
    position.m_nVolume = int64_t(1) << 40;
    // With nothing covered, the full 2^40 goes into the conversion to int. Its low 32 bits are
    // zero, so a plain cut to 32 bits would give a margin of 0; the expected volume is the largest
    // int.
    position.m_nCoveredVolume = 0;
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    EXPECT_DOUBLE_EQ(H::calcRealMargin(fee, std::numeric_limits<int>::max(), 0.4, 3.0), position.m_dRealHoldMargin);
}

TEST_F(PositionRealMarginTest, MarginMethodPlatformsChooseTheContractPrice)
{
    const auto fee = optionFee(kCallName, 3.2, 0.45);
    const auto underlying = boost::make_shared<CInstrumentDetail>();
    underlying->ExchangeID = "SH";
    underlying->InstrumentID = "510050";
    // Different from the 3.0 stored in the position, so the expected margins prove that the listed
    // underlying's previous close is used.
    underlying->PreClose = 2.9;
    CPositionDetail position = shortPosition(60071, 10);
    position.m_dCostPrice = 0.35;
    // A marker no margin calculation would give, to tell "left alone" from "computed as 0".
    position.m_dRealHoldMargin = -1.0;

    // Without the underlying nothing changes.
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    EXPECT_DOUBLE_EQ(-1.0, position.m_dRealHoldMargin);

    // The option refers to its underlying by UnderlyingMarket and UnderlyingCode, so the record
    // must be listed as SH 510050 to be found.
    m_scope.instCenter()->updateInstruments({underlying});
    // Method 1 takes the option's previous settlement price: 0.45 + 2.9 x 0.07 = 0.653 per unit,
    // or 78360 for ten contracts.
    ConfigCollector::instance()->setSetting("getMarginCalcMethod", "60071", 1);
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    EXPECT_DOUBLE_EQ(H::calcRealMargin(fee, 10, 0.45, 2.9), position.m_dRealHoldMargin);
    // Method 2 takes the position's cost price instead: 0.35 + 0.203 = 0.553 per unit, or 66360.
    ConfigCollector::instance()->setSetting("getMarginCalcMethod", "60071", 2);
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    EXPECT_DOUBLE_EQ(H::calcRealMargin(fee, 10, 0.35, 2.9), position.m_dRealHoldMargin);
}

// On this platform today's opening sales are margined as separate batches at their own deal
// prices, and what is left of the holding at the previous settlement price. The deals come from
// the account's store, so the account must be registered with the data center first.
TEST_F(PositionRealMarginTest, BatchPlatformsMarginTodaysSalesAtTheirPrices)
{
    test::CDataCenterScope dataCenter;
    const auto fee = optionFee(kCallName, 3.2, 0.45);
    CPositionDetail position = shortPosition(60015, 5);
    const auto store = test::newStore();
    store->setAccountInfo(position.m_accountInfo);
    // Registered under the position's own account key, since the position carries nothing but the
    // account to find the deals by.
    dataCenter->addAccount(position.m_accountInfo->getKey(), store);
    struct {
        const char* id;
        const char* time;
        double price;
        int volume;
        int direction;
        int offset;
    } const deals[] = {
        {"d1", "09:30:00", 0.30, 3, '1', '0'},
        {"d2", "10:00:00", 0.25, 4, '1', '0'},
        {"d3", "10:30:00", 0.20, 9, '0', '0'},  // a purchase: no batch
        {"d4", "10:40:00", 0.20, 9, '1', '1'},  // a closing sale: no batch
    };
    for (const auto& d : deals) {
        const auto deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = position.m_accountInfo;
        deal->m_strExchangeID = "SHO";
        deal->m_strInstrumentID = "10000001";
        deal->m_strDealID = d.id;
        // The time decides which batch is the earliest, and so which one shrinks when more was
        // opened than is still held.
        deal->m_strTradeTime = d.time;
        deal->m_dPrice = d.price;
        deal->m_nVolume = d.volume;
        deal->m_nDirection = d.direction;
        deal->m_nOffsetFlag = d.offset;
        store->updateData(deal, false);
    }

    // Opened 7 against 5 held: nothing carried over, the earliest batch shrinks to 1.
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    // 3 + 4 = 7 were opened and 5 are held, so the surplus of 2 comes off the 09:30 batch (3
    // becomes 1) while the 10:00 batch keeps its 4.
    EXPECT_EQ(0, position.m_nCarriedVolume);
    // Read back after the call, so the expected margins use the underlying price that the position
    // ended up with.
    const double s = position.m_dUnderlyingPrice;  // no underlying listed
    EXPECT_NEAR(H::calcRealMargin(fee, 0, 0.45, s) + H::calcRealMargin(fee, 1, 0.30, s) +
                    H::calcRealMargin(fee, 4, 0.25, s),
                position.m_dRealHoldMargin, 1e-6);

    // Held more than opened today: the rest is carried over at the previous settlement price.
    position.m_nVolume = 10;
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    // 10 held less 7 opened today leaves 3 carried over, and both batches now count in full.
    EXPECT_EQ(3, position.m_nCarriedVolume);
    EXPECT_NEAR(H::calcRealMargin(fee, 3, 0.45, s) + H::calcRealMargin(fee, 3, 0.30, s) +
                    H::calcRealMargin(fee, 4, 0.25, s),
                position.m_dRealHoldMargin, 1e-6);

    // Without today's sales the whole uncovered volume is margined at the previous settlement price.
    position.m_strInstrumentID = "10000002";
    // The instrument passed in still has the old code; it is the position's new code that matches
    // no deal.
    position.m_nCoveredVolume = 2;
    H::calcPositionDetailRealMargin(position, fee->m_instrumentDetail, fee);
    // The carried volume is the whole holding, covered contracts included, while the margin below
    // is taken on 10 - 2 = 8.
    EXPECT_EQ(10, position.m_nCarriedVolume);
    EXPECT_NEAR(H::calcRealMargin(fee, 8, 0.45, s), position.m_dRealHoldMargin, 1e-6);
}

}  // namespace
