// Holdings booked from deals: position details per broker-type group, repo holdings, and combination records
// matched against the other leg.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CDealDetailHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "config/ConfigCollector.h"
#include "records/CombinePositionRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

using H = CDealDetailHelper;
using test::CLogCapture;
using test::CLogCenterGuard;
using test::CTraderCenterScope;
using test::testAccount;

// An opening deal with the descriptive fields filled, so a test can follow each into the position.
// The trading day 20240105 is the deal's own; tests pass another day, or an empty one, as an
// argument to see which wins. The tag is present but empty.
boost::shared_ptr<CDealDetail> openingDeal(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                           const std::string& code, int volume, double price)
{
    const auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account;
    deal->m_strExchangeID = market;
    deal->m_strExchangeName = market + " exchange";
    deal->m_strProductID = "prod";
    deal->m_strProductName = "product";
    deal->m_strInstrumentID = code;
    deal->m_strInstrumentName = code + " name";
    deal->m_nVolume = volume;
    deal->m_dPrice = price;
    deal->m_strTradingDay = "20240105";
    deal->m_strDealID = "D1";
    deal->m_strOrderSysID = "O1";
    deal->m_nHedgeFlag = '1';
    deal->m_nDirection = '0';
    deal->m_nPositionType = '4';
    deal->m_orderTag = boost::make_shared<CKpOrderTag>();
    return deal;
}

boost::shared_ptr<CInstrumentFee> futuresFee(const boost::shared_ptr<CAccountInfo>& account)
{
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = account;
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "DF";
    fee->m_instrumentDetail->InstrumentID = "c2405";
    fee->m_instrumentDetail->VolumeMultiple = 10;
    fee->m_instrumentDetail->SettlementPrice = 3400.0;  // what the store hands out as the last settlement
    const auto margin = boost::make_shared<CMarginRateDetail>();
    // The ratios by volume are 0, so the margin comes from the price alone, and a price of 0 gives
    // a margin of 0. The once-only test relies on that.
    margin->m_dLongMarginRatioByMoney = 0.1;
    margin->m_dLongMarginRatioByVolume = 0.0;
    margin->m_dShortMarginRatioByMoney = 0.2;
    margin->m_dShortMarginRatioByVolume = 0.0;
    // A single entry, for the hedge flag the record has by default. Deals with flag '1' find it;
    // those with '3' get no rates.
    fee->m_vecMarginRates = {margin};
    return fee;
}

// Sets up the instrument centre with one futures contract and one connect-market stock, plus a
// stock and a futures account. Other codes used by the tests count as unlisted.
class DealPositionTest : public ::testing::Test {
protected:
    DealPositionTest()
    {
        // The configuration is one object for the whole process, so it is emptied before and after
        // each test. A platform group set by one test would otherwise still apply in the next.
        ConfigCollector::instance()->clear();
        // The Shanghai shareholder account, expected again as the position's security account when
        // a Shanghai stock is booked.
        m_stock->m_strShAccount = "A123";
        auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = "DF";
        instrument->InstrumentID = "c2405";
        instrument->VolumeMultiple = 10;
        auto connect = boost::make_shared<CInstrumentDetail>();
        connect->ExchangeID = "HGT";
        connect->InstrumentID = "00700";
        // A multiple of 100 is set on purpose: the holding must be valued at one unit per share
        // all the same.
        connect->VolumeMultiple = 100;
        CTraderCenterScope::instCenter()->updateInstruments({instrument, connect});
    }
    ~DealPositionTest() override { ConfigCollector::instance()->clear(); }

    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_stock = testAccount(2, "S1");
    boost::shared_ptr<CAccountInfo> m_futures = testAccount(1, "F1");
};

TEST_F(DealPositionTest, StockBuyWithoutTradingDay)
{
    const auto deal = openingDeal(m_stock, "SH", "600000", 1000, 10.5);
    CPositionDetail position;
    // A trade id already in the position, to show that a stock booking does not replace it with
    // the deal's number.
    position.m_strTradeID = "kept";
    position.m_dSettlementPrice = 0.0;  // no usable price yet: the last price counts
    // False means only that no margin could be computed, here because there is no fee record. The
    // position is filled nonetheless, as the checks below show. With the trading day argument
    // empty, both dates come from the deal.
    EXPECT_FALSE(H::toPositionDetail(*deal, &position, boost::shared_ptr<CInstrumentFee>(), "",
                                     boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CAccountData>(), "", ""));
    EXPECT_EQ(m_stock, position.m_accountInfo);
    EXPECT_EQ("SH", position.m_strExchangeID);
    EXPECT_EQ("SH exchange", position.m_strExchangeName);
    EXPECT_EQ("prod", position.m_strProductID);
    EXPECT_EQ("product", position.m_strProductName);
    EXPECT_EQ("600000", position.m_strInstrumentID);
    EXPECT_EQ("600000 name", position.m_strInstrumentName);
    EXPECT_EQ("A123", position.m_strSecuAccount);
    EXPECT_EQ("20240105", position.m_strOpenDate);
    EXPECT_EQ("20240105", position.m_strTradeDate);
    EXPECT_EQ("kept", position.m_strTradeID);
    EXPECT_EQ(1000, position.m_nVolume);
    EXPECT_DOUBLE_EQ(10.5, position.m_dOpenPrice);
    EXPECT_DOUBLE_EQ(10.5, position.m_dLastPrice);
    // 1000 shares at 10.5 make 10500, with a multiple of 1.
    EXPECT_DOUBLE_EQ(10500.0, position.m_dInstrumentValue);
    EXPECT_EQ(deal->m_orderTag, position.m_orderTag);
    EXPECT_EQ('4', position.m_nPositionType);
    EXPECT_EQ("", position.m_strExpireDate);

    // The code and name arguments win over the deal's.
    CPositionDetail renamed;
    H::toPositionDetail(*deal, &renamed, boost::shared_ptr<CInstrumentFee>(), "", boost::shared_ptr<CCalcInfo>(),
                        boost::shared_ptr<CAccountData>(), "600001", "other");
    EXPECT_EQ("600001", renamed.m_strInstrumentID);
    EXPECT_EQ("other", renamed.m_strInstrumentName);
}

// The deal's own day is 20240105. Types 1 and 5 take the later of that and the trading day passed
// in: 20240106 wins for type 1, while 20240104 loses for type 5. Types 2, 3, 1001 and 1002 take
// the earlier, so 20240106 gives 20240105 and 20240104 stays. With no day passed in, the deal's is
// used. The trade id follows another grouping: 1, 5, 1001 and 1002 take the deal's number, while
// 2, 3 and 4 keep what was there.
TEST_F(DealPositionTest, OpenDateAndTradeIdByBrokerTypeGroup)
{
    const struct {
        int brokerType;
        const char* tradingDay;
        const char* openDate;
        bool takesDealId;
    } cases[] = {
        {1, "20240106", "20240106", true},  {5, "20240104", "20240105", true},
        {2, "20240106", "20240105", false}, {3, "20240104", "20240104", false},
        {1001, "20240106", "20240105", true}, {1002, "20240104", "20240104", true},
        {4, "", "20240105", false},
    };
    for (const auto& c : cases) {
        const auto deal = openingDeal(testAccount(c.brokerType, "X1"), "DF", "c2405", 2, 3500.0);
        CPositionDetail position;
        position.m_strTradeID = "kept";
        H::toPositionDetail(*deal, &position, boost::shared_ptr<CInstrumentFee>(), c.tradingDay,
                            boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CAccountData>(), "", "");
        EXPECT_EQ(c.openDate, position.m_strOpenDate) << c.brokerType;
        // Unlike the open date, the trade date has no comparison: it is the day passed in, or the
        // deal's own day when that is empty.
        EXPECT_EQ(c.tradingDay[0] ? c.tradingDay : "20240105", position.m_strTradeDate) << c.brokerType;
        EXPECT_EQ(c.takesDealId ? "D1" : "kept", position.m_strTradeID) << c.brokerType;
    }
}

TEST_F(DealPositionTest, FuturesHoldingValueAndMargin)
{
    const auto fee = futuresFee(m_futures);
    // Registered in the fee centre as well as passed to the call, because the store is given only
    // the account and hands out this record's 3400 as the last settlement.
    CTraderCenterScope::feeCenter()->setInstrumentFee(m_futures->getKey(), "DF", "c2405", fee);
    const auto store = test::newStore();
    store->setAccountInfo(m_futures);
    const auto deal = openingDeal(m_futures, "DF", "c2405", 3, 3500.0);

    CPositionDetail position;
    // The three prices differ, so the result tells which one was used: 3 * 3500 * 10 = 105000 for
    // the last price, where the settlement price would give 108000.
    position.m_dSettlementPrice = 3600.0;  // futures are valued at the last price
    EXPECT_TRUE(H::toPositionDetail(*deal, &position, fee, "20240105", boost::shared_ptr<CCalcInfo>(), store, "", ""));
    EXPECT_DOUBLE_EQ(3400.0, position.m_dLastSettlementPrice);
    EXPECT_DOUBLE_EQ(3 * 3500.0 * 10, position.m_dInstrumentValue);
    EXPECT_EQ("", position.m_strSecuAccount);
    double expected = 0.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(fee, '0', '1', 3400.0, 3, expected));  // older holding: last settlement
    EXPECT_DOUBLE_EQ(expected, position.m_dMargin);

    // No rates for the hedge flag: false, the rest filled.
    deal->m_nHedgeFlag = '3';
    CPositionDetail speculative;
    // Preset to show that a failed margin lookup leaves the margin as it was instead of setting it
    // to 0. A caller reusing a position keeps the old figure when the answer is false.
    speculative.m_dMargin = 42.0;
    EXPECT_FALSE(H::toPositionDetail(*deal, &speculative, fee, "20240105", boost::shared_ptr<CCalcInfo>(), store, "",
                                     ""));
    EXPECT_EQ(3, speculative.m_nVolume);
    EXPECT_EQ("D1", speculative.m_strTradeID);
    EXPECT_DOUBLE_EQ(42.0, speculative.m_dMargin);

    // Connect markets count one unit per share whatever the instrument says.
    const auto connect = openingDeal(testAccount(7, "H1"), "HGT", "00700", 200, 300.0);
    CPositionDetail held;
    H::toPositionDetail(*connect, &held, boost::shared_ptr<CInstrumentFee>(), "", boost::shared_ptr<CCalcInfo>(),
                        boost::shared_ptr<CAccountData>(), "", "");
    EXPECT_DOUBLE_EQ(200 * 300.0, held.m_dInstrumentValue);
}

// The two quiet preconditions of a holding from a deal: the instrument in the instrument centre (else the multiple
// is 1, whatever the fee record says) and a last settlement price (else the margin is priced at 0). Each is said
// at INFO once per instrument and store, and at DEBUG after. The codes are this test's own: the memory of what was
// said lasts for the process.
TEST_F(DealPositionTest, AMissingInstrumentOrLastSettlementIsSaidOncePerInstrumentAndStore)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    // Counts lines equal to the whole text, so a line with another code or another remedy is not
    // counted.
    const auto countAt = [&capture](int level, const std::string& line) {
        const std::vector<std::string> lines = capture.messagesAt(level);
        return std::count(lines.begin(), lines.end(), line);
    };
    const auto unlisted = [](const std::string& market, const std::string& code) {
        return "CDealDetailHelper::toPositionDetail : instrument " + market + "." + code
            + " not in the instrument centre, volume multiple taken as 1 for the instrument value";
    };
    // The remedy is a parameter because it depends on where the price should have come from: the
    // store, the fee centre or the position itself.
    const auto unsetSettlement = [](const std::string& market, const std::string& code, const std::string& remedy) {
        return "CDealDetailHelper::toPositionDetail : last settlement price of " + market + "." + code
            + " unset (0), margin computed at price 0: " + remedy;
    };
    const std::string viaStore = "set it with CAccountData::setLastSettlement";
    // Makes a fee record with margin rates but a settlement price of 0 and registers it for the
    // account. The margin is then computed, at price 0, which is the condition the line reports.
    const auto feeAtZero = [](const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code) {
        const auto fee = futuresFee(account);
        fee->m_instrumentDetail->ExchangeID = market;
        fee->m_instrumentDetail->InstrumentID = code;
        fee->m_instrumentDetail->SettlementPrice = 0.0;
        CTraderCenterScope::feeCenter()->setInstrumentFee(account->getKey(), market, code, fee);
        return fee;
    };
    // Books three lots at 3500 and expects true: the rates were found, so a margin of 0 still
    // counts as computed.
    const auto book = [](const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                         const std::string& code, const boost::shared_ptr<CInstrumentFee>& fee,
                         const boost::shared_ptr<CAccountData>& store) {
        CPositionDetail position;
        EXPECT_TRUE(H::toPositionDetail(*openingDeal(account, market, code, 3, 3500.0), &position, fee, "20240105",
                                        boost::shared_ptr<CCalcInfo>(), store, "", ""));
        return position;
    };

    // A store whose instrument is neither listed nor settled: both lines once, then DEBUG.
    const auto first = testAccount(1, "once-1");
    const auto firstStore = test::newStore();
    firstStore->setAccountInfo(first);
    const auto fee = feeAtZero(first, "DF", "c2499");
    // Three bookings should give one INFO and two DEBUG lines of either kind. The value is 3 *
    // 3500 = 10500; with the fee record's multiple it would be 105000.
    for (int i = 0; i < 3; ++i) {
        const CPositionDetail position = book(first, "DF", "c2499", fee, firstStore);
        EXPECT_DOUBLE_EQ(3 * 3500.0, position.m_dInstrumentValue) << "the fee record's multiple of 10 is not taken";
        EXPECT_DOUBLE_EQ(0.0, position.m_dMargin);
    }
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, unlisted("DF", "c2499")));
    EXPECT_EQ(2, countAt(log4cxx::Level::DEBUG_INT, unlisted("DF", "c2499")));
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, unsetSettlement("DF", "c2499", viaStore)));
    EXPECT_EQ(2, countAt(log4cxx::Level::DEBUG_INT, unsetSettlement("DF", "c2499", viaStore)));

    // Another store of the same instrument says it again.
    const auto second = testAccount(1, "once-2");
    const auto secondStore = test::newStore();
    secondStore->setAccountInfo(second);
    // The capture is not cleared before this, so the INFO counts rise from 1 to 2: the memory is
    // kept per store and not per instrument alone.
    book(second, "DF", "c2499", feeAtZero(second, "DF", "c2499"), secondStore);
    EXPECT_EQ(2, countAt(log4cxx::Level::INFO_INT, unlisted("DF", "c2499")));
    EXPECT_EQ(2, countAt(log4cxx::Level::INFO_INT, unsetSettlement("DF", "c2499", viaStore)));

    // Set, the price is used and nothing more is said of it.
    firstStore->setLastSettlement({{"c2499", 3300.0}});
    capture.appender().clear();
    const CPositionDetail settled = book(first, "DF", "c2499", fee, firstStore);
    double expected = 0.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(fee, '0', '1', 3300.0, 3, expected));
    EXPECT_DOUBLE_EQ(expected, settled.m_dMargin);
    EXPECT_FALSE(capture.contains("last settlement price"));
    // Cleared once more because the booking above still logged the multiple of c2499, at DEBUG.
    // That line holds the text the next check wants absent.
    capture.appender().clear();

    // A listed instrument: no line about the multiple. A today holding under margin price type '2' is priced at
    // its settlement price: no line about the last settlement either.
    const auto listed = feeAtZero(first, "DF", "c2405");
    const auto calcInfo = boost::make_shared<CCalcInfo>();
    calcInfo->m_nMarginPriceType = '2';
    CPositionDetail today;
    // Today's holding together with price type '2' moves the margin to the position's settlement
    // price of 3600. Without either of the two this booking would need the last settlement.
    today.m_bIsToday = true;
    today.m_dSettlementPrice = 3600.0;
    EXPECT_TRUE(H::toPositionDetail(*openingDeal(first, "DF", "c2405", 3, 3500.0), &today, listed, "20240105",
                                    calcInfo, firstStore, "", ""));
    EXPECT_FALSE(capture.contains("CDealDetailHelper::toPositionDetail"));

    // Without a store the price is the position's own; outside the futures markets the store takes it from the
    // fee centre.
    const auto outer = testAccount(1001, "once-3");
    const auto outerStore = test::newStore();
    outerStore->setAccountInfo(outer);
    // CL2499 is outside the futures markets, so the remedy names the fee centre's record instead
    // of the setter of the store.
    book(outer, "CME", "CL2499", feeAtZero(outer, "CME", "CL2499"), outerStore);
    // The fee record passed is the one of c2499. It only supplies margin rates here; the
    // instrument named in the log is the deal's. With no store to ask, the last settlement is the
    // position's own, which is unset.
    book(first, "DF", "c2498", fee, boost::shared_ptr<CAccountData>());
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT,
                         unsetSettlement("CME", "CL2499",
                                         "set SettlementPrice of the instrument in the fee centre's CInstrumentFee")));
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT,
                         unsetSettlement("DF", "c2498",
                                         "pass the account store, or set m_dLastSettlementPrice of the position")));
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, unlisted("DF", "c2498")));

    // A futures option is margined from settlement prices of its own: nothing said of the last settlement.
    book(first, "DFO", "m2499-C-3000", feeAtZero(first, "DFO", "m2499-C-3000"), firstStore);
    EXPECT_FALSE(capture.contains("last settlement price of DFO.m2499-C-3000"));
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, unlisted("DFO", "m2499-C-3000")));
}

// A deal booked without margin rates (no fee record, or none for its hedge flag) answers false with the detail
// filled, as a stock holding needs: said at INFO once per store and instrument, DEBUG after.
TEST_F(DealPositionTest, NoMarginRateIsSaidOncePerStoreAndInstrumentWithTheDetailFilled)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The hedge flag is passed as a number, so '1' reads 49 in the text and '3' reads 51. The
    // cause is the only part that tells no fee record from a record without matching rates.
    const auto line = [](const std::string& cause, const std::string& market, const std::string& code, int hedge) {
        return "CDealDetailHelper::toPositionDetail : " + cause + " for hedge flag " + std::to_string(hedge) + " of " +
               market + "." + code + ": false answered, the detail filled (volume, open price, account, ...) with "
               "no margin; a holding margined by nothing (stocks) is good: keep it";
    };
    const auto stock = testAccount(2, "nomargin-1");
    const auto store = test::newStore();
    store->setAccountInfo(stock);
    // The same stock is booked twice: false both times, with volume, price and account filled both
    // times. Only the level of the line changes, from INFO to DEBUG.
    for (int i = 0; i < 2; ++i) {
        CPositionDetail position;
        EXPECT_FALSE(H::toPositionDetail(*openingDeal(stock, "SZ", "009901", 1000, 11.0), &position,
                                         boost::shared_ptr<CInstrumentFee>(), "20240105",
                                         boost::shared_ptr<CCalcInfo>(), store, "", ""));
        EXPECT_EQ(1000, position.m_nVolume);
        EXPECT_DOUBLE_EQ(11.0, position.m_dOpenPrice);
        EXPECT_EQ(stock, position.m_accountInfo);
    }
    const std::string noFee = line("no fee record", "SZ", "009901", '1');
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, noFee));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, noFee));

    // A fee record with rates for speculation only, asked of a hedge ('3'): the other cause.
    auto hedged = openingDeal(m_futures, "DF", "c2497", 2, 3500.0);
    hedged->m_nHedgeFlag = '3';
    CPositionDetail position;
    EXPECT_FALSE(H::toPositionDetail(*hedged, &position, futuresFee(m_futures), "20240105",
                                     boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CAccountData>(), "", ""));
    EXPECT_EQ(2, position.m_nVolume);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  line("the fee record has no margin rates", "DF", "c2497", '3')));
}

// Books holdings of more unlisted instruments than the once-lines name, and exits 0 when exactly the first 4096
// were named at INFO, the rest at DEBUG, and the cap was said once at INFO.
void bookPastTheCapOfNamedInstrumentsAndExit()
{
    // Makes its own trader centre and log guards because it runs outside any fixture, in the
    // process started by the death test below.
    CTraderCenterScope traderCenter;
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const auto account = testAccount(1, "cap-1");
    const auto store = test::newStore();
    store->setAccountInfo(account);
    // Must agree with the number written in the cap line below and with the cap in the helper. Ten
    // instruments more are enough to show the change of level.
    constexpr int kCap = 4096;
    constexpr int kPast = 10;
    // Books u0 to u4105. The first 4096, up to u4095, should be named at INFO and u4096 to u4105
    // at DEBUG.
    for (int i = 0; i < kCap + kPast; ++i) {
        CPositionDetail position;
        H::toPositionDetail(*openingDeal(account, "DF", "u" + std::to_string(i), 1, 10.0), &position,
                            boost::shared_ptr<CInstrumentFee>(), "20240105", boost::shared_ptr<CCalcInfo>(), store,
                            "", "");
    }
    // Past the cap a key named before is still not said again.
    CPositionDetail again;
    H::toPositionDetail(*openingDeal(account, "DF", "u0", 1, 10.0), &again, boost::shared_ptr<CInstrumentFee>(),
                        "20240105", boost::shared_ptr<CCalcInfo>(), store, "", "");

    const std::string capLine =
        "CDealDetailHelper::toPositionDetail : 4096 instruments named already: further ones are named at DEBUG only";
    const auto unlisted = [](int i) {
        return "CDealDetailHelper::toPositionDetail : instrument DF.u" + std::to_string(i)
            + " not in the instrument centre, volume multiple taken as 1 for the instrument value";
    };
    // The deals have no fee record: the line of that, with a set of names of its own, is not counted here.
    const auto ofTheMultiple = [&capture](int level) {
        std::vector<std::string> lines = capture.messagesAt(level);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) {
                                       return l.find("no fee record") != std::string::npos ||
                                              l.find("without margin rates") != std::string::npos;
                                   }),
                    lines.end());
        return lines;
    };
    const std::vector<std::string> infos = ofTheMultiple(log4cxx::Level::INFO_INT);
    const std::vector<std::string> debugs = ofTheMultiple(log4cxx::Level::DEBUG_INT);
    // 4096 names plus the cap line make 4097 INFO lines. The totals are compared as well as the
    // single lines, so an extra line of another kind also fails.
    bool ok = infos.size() == kCap + 1u && std::count(infos.begin(), infos.end(), capLine) == 1;
    // The loops stop at the first failure through ok, which matters as each step searches the
    // whole list.
    for (int i = 0; ok && i < kCap; ++i) {
        ok = std::count(infos.begin(), infos.end(), unlisted(i)) == 1;
    }
    for (int i = kCap; ok && i < kCap + kPast; ++i) {
        ok = std::count(debugs.begin(), debugs.end(), unlisted(i)) == 1;
    }
    // Eleven DEBUG lines: the ten past the cap and the repeated u0, which was named before and so
    // must not return to INFO.
    ok = ok && debugs.size() == kPast + 1u && std::count(debugs.begin(), debugs.end(), unlisted(0)) == 1;
    if (!ok) {
        // The parent sees only the exit code, so the counts and the last INFO line go to stderr to
        // explain a failure.
        std::fprintf(stderr, "%zu INFO lines, %zu DEBUG lines; last INFO: %s\n", infos.size(), debugs.size(),
                     infos.empty() ? "" : infos.back().c_str());
    }
    // The process has to end here: a death test fails when its statement returns. Local guards are
    // not unwound by std::exit, which does no harm in a process that is ending.
    std::exit(ok ? 0 : 1);
}

// A plain test and not one of the fixture, because the function sets up what it needs itself.
// GoogleTest runs suites whose name ends in DeathTest before the others.
TEST(DealPositionDeathTest, PastTheCapOfNamedInstrumentsTheLinesAreDebugAndTheCapIsSaidOnce)
{
    // "threadsafe" runs the statement in a newly started copy of this program, where no instrument has been named
    // yet; the names it fills stay out of this process's memory of what was said.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes on exit code 0. The empty pattern accepts whatever was written to stderr.
    EXPECT_EXIT(bookPastTheCapOfNamedInstrumentsAndExit(), ::testing::ExitedWithCode(0), "");
}

// For a repo the deal's price of 2.0 is not what a unit is worth: it stays as the open price,
// while last and settlement price are set to 100. The value is therefore 10 * 100 = 1000 and not
// 20. The expire date is one day after the deal's trading day.
TEST_F(DealPositionTest, RepoHoldingAtParWithExpireDate)
{
    const auto deal = openingDeal(m_stock, "SH", "204001", 10, 2.0);
    CPositionDetail position;
    H::toPositionDetail(*deal, &position, boost::shared_ptr<CInstrumentFee>(), "", boost::shared_ptr<CCalcInfo>(),
                        boost::shared_ptr<CAccountData>(), "", "");
    EXPECT_DOUBLE_EQ(100.0, position.m_dLastPrice);
    EXPECT_DOUBLE_EQ(100.0, position.m_dSettlementPrice);
    EXPECT_EQ("20240106", position.m_strExpireDate);
    EXPECT_DOUBLE_EQ(10 * 100.0, position.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(2.0, position.m_dOpenPrice);
}

TEST_F(DealPositionTest, MalformedRepoTradeDateLeavesTheExpireDateEmpty)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const auto deal = openingDeal(m_stock, "SH", "204001", 10, 2.0);
    // Only the deal's own date is malformed; the trading day passed to the call is well formed.
    // The expire date still cannot be worked out, so it depends on the deal's date.
    deal->m_strTradingDay = "2024-01-05";
    CPositionDetail position;
    // An old expire date must be emptied rather than kept, or the holding would seem to end on a
    // day that has nothing to do with it.
    position.m_strExpireDate = "stale";
    EXPECT_NO_THROW(H::toPositionDetail(*deal, &position, boost::shared_ptr<CInstrumentFee>(), "20240105",
                                        boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CAccountData>(), "", ""));
    EXPECT_EQ("", position.m_strExpireDate);
    // The bad date costs only the expire date: volume and value are booked as for a good deal.
    EXPECT_EQ(10, position.m_nVolume);
    EXPECT_DOUBLE_EQ(1000.0, position.m_dInstrumentValue);
    const auto errors = capture.messagesAt(log4cxx::Level::ERROR_INT);
    // One error line, which has to name both the instrument and the date it could not read. The
    // assertion also guards the reads of the first element.
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("204001"));
    EXPECT_NE(std::string::npos, errors[0].find("2024-01-05"));
}

TEST_F(DealPositionTest, DealsThatBookNothing)
{
    CPositionDetail position;
    // A marker: the code is among the fields a booking overwrites, so finding it afterwards shows
    // that the calls gave up before filling the position.
    position.m_strInstrumentID = "untouched";
    const auto empty = openingDeal(m_stock, "SH", "600000", 0, 10.5);
    EXPECT_FALSE(H::toPositionDetail(*empty, &position, boost::shared_ptr<CInstrumentFee>(), "",
                                     boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CAccountData>(), "", ""));
    // The price and volume are good here, so the lack of an account alone stops the booking.
    const auto orphan = openingDeal(boost::shared_ptr<CAccountInfo>(), "SH", "600000", 100, 10.5);
    EXPECT_FALSE(H::toPositionDetail(*orphan, &position, boost::shared_ptr<CInstrumentFee>(), "",
                                     boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CAccountData>(), "", ""));
    EXPECT_EQ("untouched", position.m_strInstrumentID);
    // A null position must be answered with false and not written through.
    EXPECT_FALSE(H::toPositionDetail(*openingDeal(m_stock, "SH", "600000", 100, 10.5), nullptr,
                                     boost::shared_ptr<CInstrumentFee>(), "", boost::shared_ptr<CCalcInfo>(),
                                     boost::shared_ptr<CAccountData>(), "", ""));
}

// ---- Combination records ----------------------------------------------------------------------------------------

class DealCombinationTest : public ::testing::Test {
protected:
    DealCombinationTest()
    {
        ConfigCollector::instance()->clear();
        m_store->setAccountInfo(m_account);
        m_order = boost::make_shared<COrderDetail>();
        m_order->m_accountInfo = m_account;
        m_order->m_strExchangeID = "DF";
        // The order's code names both legs, and a deal's place in it gives the leg id: c2405 is 0
        // and c2409 is 1.
        m_order->m_strInstrumentID = "SP c2405&c2409";
        m_order->m_strInstrumentName = "SP c";
        m_order->m_strOrderSysID = "A1";
        m_store->updateData(m_order, false);
        m_deal = openingDeal(m_account, "DF", "c2405", 3, 3500.0);
        // The order number links the deal to the order above. It is also the first choice for the
        // trade id under which the two legs are paired.
        m_deal->m_strOrderSysID = "A1";
    }
    ~DealCombinationTest() override { ConfigCollector::instance()->clear(); }

    // Puts one leg straight into the store, as if an earlier deal had booked it. A leg is found by
    // account, market, combination trade id and leg id, so the two legs of a pair differ only in
    // the last.
    boost::shared_ptr<CCombinePositionDetail> storeLeg(const std::string& comTradeId, int legId,
                                                       const std::string& code, int volume)
    {
        const auto leg = boost::make_shared<CCombinePositionDetail>();
        leg->m_accountInfo = m_account;
        leg->m_strExchangeID = "DF";
        leg->m_strComTradeID = comTradeId;
        leg->m_nLegId = legId;
        leg->m_strInstrumentID = code;
        leg->m_nVolume = volume;
        m_store->updateData(leg, false);
        return leg;
    }
    // Returns null when no such leg is stored, so a test that is not sure of the leg must check
    // before reading from it.
    boost::shared_ptr<CCombinePositionDetail> stored(const std::string& comTradeId, int legId)
    {
        return boost::dynamic_pointer_cast<CCombinePositionDetail>(m_store->getData(
            RECORD_COMBINE_POSITION_DETAIL, CCombinePositionDetail::genKey(m_account, "DF", comTradeId, legId)));
    }
    // The new records are only returned; a test that needs them in the store has to add them
    // itself. A counterpart leg in the store, however, may be split by the call.
    std::vector<boost::shared_ptr<CCombinePositionDetail> > generate()
    {
        std::vector<boost::shared_ptr<CCombinePositionDetail> > records;
        H::genCombinePositionDetail(*m_deal, boost::shared_ptr<CInstrumentFee>(), m_store, records);
        return records;
    }

    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account = testAccount(1, "F1");
    boost::shared_ptr<CAccountData> m_store = test::newStore();
    boost::shared_ptr<COrderDetail> m_order;
    boost::shared_ptr<CDealDetail> m_deal;
};

TEST_F(DealCombinationTest, RecordFromTheDealAndItsOrder)
{
    const auto records = generate();
    ASSERT_EQ(1u, records.size());
    const CCombinePositionDetail& r = *records[0];
    EXPECT_EQ(m_account, r.m_accountInfo);
    EXPECT_EQ("20240105", r.m_strOpenDate);
    EXPECT_EQ("DF", r.m_strExchangeID);
    EXPECT_EQ("DF exchange", r.m_strExchangeName);
    EXPECT_EQ("prod", r.m_strProductID);
    EXPECT_EQ("A1", r.m_strComTradeID);
    EXPECT_EQ("D1", r.m_strTradeID);
    EXPECT_EQ("c2405", r.m_strInstrumentID);
    EXPECT_EQ("c2405 name", r.m_strInstrumentName);
    EXPECT_EQ('1', r.m_nHedgeFlag);
    EXPECT_EQ('0', r.m_nDirection);
    EXPECT_EQ(3, r.m_nVolume);
    EXPECT_DOUBLE_EQ(3500.0, r.m_dLegPrice);
    EXPECT_TRUE(r.m_bIsToday);
    EXPECT_EQ("SP c2405&c2409", r.m_strComInstrumentID);
    EXPECT_EQ("SP c", r.m_strComInstrumentName);
    EXPECT_EQ(0, r.m_nLegId);

    // The second leg's deal, with the first leg's record stored under the combination.
    m_store->updateData(records[0], false);
    m_deal->m_strInstrumentID = "c2409";
    m_deal->m_strDealID = "D2";
    const auto second = generate();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(1, second[0]->m_nLegId);
    EXPECT_EQ("A1", second[0]->m_strComTradeID);
}

TEST_F(DealCombinationTest, SmallerCounterpartSpreadsTheDealOverFreeTradeIds)
{
    // The partner holds 2 and the deal 3. Two units pair with it under A1, and the remaining one
    // gets the next free id, A1_0. The partner itself stays at 2.
    storeLeg("A1", 1, "c2409", 2);
    const auto records = generate();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("A1", records[0]->m_strComTradeID);
    EXPECT_EQ(2, records[0]->m_nVolume);
    EXPECT_EQ("A1_0", records[1]->m_strComTradeID);
    EXPECT_EQ(1, records[1]->m_nVolume);
    EXPECT_EQ(2, stored("A1", 1)->m_nVolume);
}

TEST_F(DealCombinationTest, LargerCounterpartIsSplitAtTheDealsVolume)
{
    // The reverse case: the partner holds 5 and the deal only 3. The stored leg is cut to 3 so the
    // pair under A1 is even, and its other 2 move to A1_0, where a later deal can match them. No
    // volume is lost, as 3 + 2 = 5.
    storeLeg("A1", 1, "c2409", 5);
    const auto records = generate();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(3, records[0]->m_nVolume);
    EXPECT_EQ(3, stored("A1", 1)->m_nVolume);
    // Asserted first because the next line reads through the pointer.
    ASSERT_TRUE(stored("A1_0", 1));
    EXPECT_EQ(2, stored("A1_0", 1)->m_nVolume);
}

TEST_F(DealCombinationTest, EmptyCounterpartCountsAsNone)
{
    // A partner of volume 0 has nothing to pair with, so the deal's 3 stay in one record instead
    // of being split at 0. The stored leg is left as it is.
    storeLeg("A1", 1, "c2409", 0);
    const auto records = generate();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(3, records[0]->m_nVolume);
    EXPECT_EQ(0, stored("A1", 1)->m_nVolume);

    // A negative volume is treated the same way, so it cannot lead to a split at -2.
    storeLeg("A1", 1, "c2409", -2);
    ASSERT_EQ(1u, generate().size());
}

TEST_F(DealCombinationTest, TakenTradeIdsAreSkipped)
{
    // The deal is leg 0, and A1 and A1_0 already have a leg 0, so both are passed over. A1_1 holds
    // only leg 1, with volume 1, so one unit pairs there. The other 2 go to the next id, A1_2.
    storeLeg("A1", 0, "c2405", 1);
    storeLeg("A1_0", 0, "c2405", 1);
    storeLeg("A1_1", 1, "c2409", 1);  // the other leg of the first free id
    const auto records = generate();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("A1_1", records[0]->m_strComTradeID);
    EXPECT_EQ(1, records[0]->m_nVolume);
    EXPECT_EQ("A1_2", records[1]->m_strComTradeID);
    EXPECT_EQ(2, records[1]->m_nVolume);
}

TEST_F(DealCombinationTest, MissingOrderWarnsAndLeavesTheCombinationCodeUnset)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    // No stored order has this number, so the combination's code and name cannot be looked up. The
    // record is still made, with the deal's order number as its trade id.
    m_deal->m_strOrderSysID = "missing";
    const auto records = generate();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("", records[0]->m_strComInstrumentID);
    EXPECT_EQ("missing", records[0]->m_strComTradeID);
    const auto warnings = capture.messagesAt(log4cxx::Level::WARN_INT);
    ASSERT_EQ(1u, warnings.size());
    // Finding the text at position 0 means the warning starts with it; the rest of the line is
    // left open.
    EXPECT_EQ(0u, warnings[0].find("[position add combine first not find order]: "));
    EXPECT_TRUE(capture.contains("[combine]: add combine "));
}

TEST_F(DealCombinationTest, CombinationNumbersOnHundsunPlatforms)
{
    // Puts the account's platform in the group before the records are made. The deal's own
    // combination number, C77, is then the trade id in place of the order number A1. The leg id
    // still comes from the order's code. The fixture's destructor clears the setting.
    ConfigCollector::instance()->setPlatformGroup("hundsun", {m_account->m_nPlatformId});
    m_deal->m_strComTradeID = "C77";
    const auto records = generate();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("C77", records[0]->m_strComTradeID);
    EXPECT_EQ(0, records[0]->m_nLegId);
}

TEST_F(DealCombinationTest, DealsThatMakeNoRecords)
{
    // Volume 0 gives no record even though order and store are in place. It is then set back to 3
    // so that the next call fails for lack of a store only.
    m_deal->m_nVolume = 0;
    EXPECT_TRUE(generate().empty());
    m_deal->m_nVolume = 3;
    std::vector<boost::shared_ptr<CCombinePositionDetail> > records;
    H::genCombinePositionDetail(*m_deal, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CAccountData>(),
                                records);
    EXPECT_TRUE(records.empty());
    // This form takes a combination record instead of a deal and returns nothing to check. The
    // test is that a null record is survived.
    H::genCombinePositionDetail(boost::shared_ptr<CCombinePositionDetail>(), boost::shared_ptr<CInstrumentFee>(),
                                m_store);
}

}  // namespace
}  // namespace qnservice
