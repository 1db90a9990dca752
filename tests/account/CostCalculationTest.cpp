// Position cost calculations: batch average cost, the single-deal update, stock options, the blend with
// yesterday's cost, the copies into position records and hand-made adjustments.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "account/CostData.h"
#include "calc/CDealDetailHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "persist/PersistService.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace test {
namespace {

// makeStore starts the cost data on this day, deal() stamps it as the trading day and addPosition
// takes it as the default open date. The three have to agree: the batch writes its result into a
// position opened on the cost date, and with another open date the cost stays in the cost entry.
const std::string kDate = "20260105";

// A data center with instruments and per-account exchange rates.
class CCostDataCenter : public CFakeDataCenter {
public:
    // An unknown instrument gives a null pointer, not an empty record. OptionBatchUnitFallbacks
    // depends on that difference: no instrument means unit 1, while an instrument with a
    // multiplier of 0 means 10000.
    InstrumentPtr getInstrument(const std::string& market, const std::string& code) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_instruments.find(market + "." + code);
        return it == m_instruments.end() ? InstrumentPtr() : it->second;
    }
    // Gives null for an account without a rate, which is how the tests of a missing exchange rate
    // get their case without any further setup.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_rates.find(accountKey);
        return it == m_rates.end() ? boost::shared_ptr<CExchangeRateInfo>() : it->second;
    }
    // The unit is stored as given, 0 included, so a test can register an instrument that has no
    // usable multiplier. The record is filled before the lock is taken and becomes visible
    // complete; a second call for the same market and code replaces the first.
    void addInstrument(const std::string& market, const std::string& code, double unit)
    {
        const InstrumentPtr instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->MultipleValue = unit;
        std::lock_guard<std::mutex> guard(m_lock);
        m_instruments[market + "." + code] = instrument;
    }
    // The adjustments are fractions on top of the rates: the tests expect rate x (1 + adjustment),
    // so 0.9 with 0.1 gives 0.99 for a buy and 0.8 with 0.05 gives 0.84 for a sell. A new record
    // replaces the old one, so a pointer handed out earlier keeps its old numbers.
    void setRate(const std::string& accountKey, double buy, double buyAdjust, double sell, double sellAdjust)
    {
        const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
        rate->m_dBuyRate = buy;
        rate->m_dBuyRateAdjust = buyAdjust;
        rate->m_dSellRate = sell;
        rate->m_dSellRateAdjust = sellAdjust;
        std::lock_guard<std::mutex> guard(m_lock);
        m_rates[accountKey] = rate;
    }

private:
    // Guards both maps, as lookups can come from another thread than the one that fills them. It
    // is held just for the map access.
    std::mutex m_lock;
    std::map<std::string, InstrumentPtr> m_instruments;
    std::map<std::string, boost::shared_ptr<CExchangeRateInfo>> m_rates;
};

// Filled by position in the brace lists below, so changing the order of the fields silently
// changes the meaning of those tables. Note that offset comes before direction: '0', '1' is an
// opening sell and '1', '0' a closing buy.
struct DealSpec {
    std::string market;
    std::string code;
    // Unique within a market only. The cost data remembers an applied deal by market and id
    // joined, so T1 in SH is looked up as "SHT1".
    std::string id;
    // A character code kept in an int: '0' opens and '1' closes. Log lines print it as a number,
    // hence the 48 for '0' in some expected messages.
    int offset;
    int direction;
    int volume;
    // The traded money, not a price. The average cost is built from it, and 0 is not replaced by
    // price x volume.
    double amount;
    // Decides the order in which the batch applies deals. It may be empty where a deal is handed
    // over on its own, since nothing has to be sorted then.
    std::string time;
    int64_t secu;
    // '1' marks a covered option deal, which the option batch books on a side of its own, apart
    // from the plain obligation side.
    int covered;
};

// Supplies an account, its store and the records pushed into it. The helpers deal, addPosition and
// addStatics attach m_account to what they build, so makeStore, or an assignment to m_account, has
// to come before them.
class CostCalculationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from an empty database.
        ASSERT_TRUE(persist::CPersistService::instance()->openInMemory());
        // A new data center and calculator for each test, so instruments, rates and recorded calls
        // of one test cannot satisfy or disturb the expectations of the next.
        m_dataCenter = boost::make_shared<CCostDataCenter>();
        TraderCenter::instance()->setDataCenter(m_dataCenter);
        m_calculator = boost::make_shared<CRecordingCalculator>();
        TraderCenter::instance()->setCalculator(m_calculator);
    }
    // Also runs when an ASSERT leaves a test early, so a test that had opened a database file does
    // not leave it in use for the following ones.
    void TearDown() override { persist::CPersistService::instance()->openInMemory(); }

    // Replaces m_account as well, so records built after the call belong to the newest account.
    // Loops over several stores therefore add their deals right after making each store. Pass an
    // account id of its own where costs already stored or notices already given for "A1" would get
    // in the way.
    boost::shared_ptr<CAccountData> makeStore(int brokerType, const std::string& accountId = "A1")
    {
        m_account = testAccount(brokerType, accountId);
        const boost::shared_ptr<CAccountData> store = newStore();
        store->setAccountInfo(m_account);
        // Creates the cost data that getCostData returns. It needs the account set first, and a
        // store that skips this step is refused by the single-deal update, as SingleDealRefusals
        // shows.
        store->initCostData(kDate);
        return store;
    }

    // Builds a deal without storing it, so a test can still alter it, or pass it straight to the
    // one-deal calculation. The deal's own account, not that of the store, is taken from m_account
    // at this moment.
    boost::shared_ptr<CDealDetail> deal(const DealSpec& s) const
    {
        const boost::shared_ptr<CDealDetail> d = boost::make_shared<CDealDetail>();
        d->m_accountInfo = m_account;
        d->m_strExchangeID = s.market;
        d->m_strInstrumentID = s.code;
        d->m_strOrderSysID = "O" + s.id;
        d->m_strDealID = s.id;
        d->m_strTradingDay = kDate;
        d->m_strTradeTime = s.time;
        d->m_nOffsetFlag = s.offset;
        d->m_nDirection = s.direction;
        d->m_nVolume = s.volume;
        d->m_dTradeAmount = s.amount;
        d->m_nSecuAccount = s.secu;
        d->m_nCoveredFlag = s.covered;
        return d;
    }
    // Stores the deals in list order without calculating anything; a cost changes when a test
    // calls one of the calculations.
    void addDeals(const boost::shared_ptr<CAccountData>& store, const std::vector<DealSpec>& specs) const
    {
        for (const DealSpec& s : specs) store->setData(deal(s));
    }
    // The returned pointer is the record the store works on, so tests read the calculated cost
    // through it. Direction, side, securities account and open date are parameters because they
    // have to be in place before setData; volume and cost may be changed on the returned record
    // afterwards.
    boost::shared_ptr<CPositionDetail> addPosition(const boost::shared_ptr<CAccountData>& store,
                                                   const std::string& market, const std::string& code,
                                                   int64_t volume, int direction = '0', int side = '0',
                                                   int64_t secu = 0, const std::string& openDate = kDate) const
    {
        const boost::shared_ptr<CPositionDetail> p = boost::make_shared<CPositionDetail>();
        p->m_accountInfo = m_account;
        p->m_strExchangeID = market;
        p->m_strInstrumentID = code;
        p->m_strOpenDate = openDate;
        p->m_nVolume = volume;
        p->m_nDirection = direction;
        p->m_nSideFlag = side;
        p->m_nSecuAccount = secu;
        store->setData(p);
        return p;
    }
    // The counterpart of addPosition for the position statistics, which refreshPosotion,
    // updataPosition and fixSingleCost write to. As there, the fields are set before setData and
    // the result is read through the returned pointer.
    boost::shared_ptr<CPositionStatics> addStatics(const boost::shared_ptr<CAccountData>& store,
                                                   const std::string& market, const std::string& code,
                                                   int64_t volume, int direction = '0', int side = '0') const
    {
        const boost::shared_ptr<CPositionStatics> p = boost::make_shared<CPositionStatics>();
        p->m_accountInfo = m_account;
        p->m_strExchangeID = market;
        p->m_strInstrumentID = code;
        p->m_bIsToday = true;
        p->m_nVolume = volume;
        p->m_nDirection = direction;
        p->m_nSideFlag = side;
        store->setData(p);
        return p;
    }
    // Side '0' is the right side, which shares use too, '1' the obligation side and '2' the
    // covered side. getCostDetail also hands out an entry for a holding that had none, so a check
    // that no entry exists must not go through here.
    static boost::shared_ptr<CCostDetail> entryOf(const boost::shared_ptr<CAccountData>& store,
                                                  const std::string& market, const std::string& code,
                                                  int side = '0', int64_t secu = 0)
    {
        return store->getCostData()->getCostDetail(market, code, secu, static_cast<ESideFlag>(side));
    }

    // Declared first, so it is constructed before the members below and destroyed after them.
    // SetUp, which runs after construction, installs the data center and calculator while it is
    // alive.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CCostDataCenter> m_dataCenter;
    boost::shared_ptr<CRecordingCalculator> m_calculator;
    // Null until makeStore or the test itself sets it.
    boost::shared_ptr<CAccountInfo> m_account;
};

// ---- Batch average cost -----------------------------------------------------------------------------------------

TEST_F(CostCalculationTest, BatchAveragesOpensAndScalesCloses)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    // The opens give 2200 for 200, an average of 11. The close of 50 takes out volume at that
    // average, leaving 150 x 11 = 1650; the 600 it was traded for plays no part.
    addDeals(store, {{"SH", "600000", "T1", '0', '0', 100, 1000, "09:30:00", 0, '0'},
                     {"SH", "600000", "T2", '0', '0', 100, 1200, "09:31:00", 0, '0'},
                     {"SH", "600000", "T3", '1', '1', 50, 600, "09:32:00", 0, '0'}});
    // The position may be stored after the deals, because the batch looks it up when it runs. Its
    // volume of 150 matches what the deals leave.
    const boost::shared_ptr<CPositionDetail> position = addPosition(store, "SH", "600000", 150);
    const boost::shared_ptr<CostData> cost = store->getCostData();

    ASSERT_TRUE(cost->calcCostByDeal(store));
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_EQ(150, e->m_nVolume);
    EXPECT_DOUBLE_EQ(1650, e->m_dTotalCost);
    EXPECT_DOUBLE_EQ(11, e->m_dSingleCost);
    EXPECT_DOUBLE_EQ(1650, position->m_dTotalCost);
    EXPECT_DOUBLE_EQ(11, position->m_dSingleCost);
    // The closing deal is marked as applied just like the openings. These marks make the second
    // run below skip the three deals instead of adding 2200 once more.
    EXPECT_TRUE(cost->isCalclated("SHT1"));
    EXPECT_TRUE(cost->isCalclated("SHT3"));

    // Nothing new: a second run changes nothing.
    ASSERT_TRUE(cost->calcCostByDeal(store));
    EXPECT_EQ(150, e->m_nVolume);
    EXPECT_DOUBLE_EQ(1650, e->m_dTotalCost);
}

TEST_F(CostCalculationTest, BatchAppliesDealsInTradeTimeOrderWhateverTheirIds)
{
    // Open 100 for 1000, close 50, open 100 for 1200: 50 left at 500, then 150 at 1700.
    const std::vector<std::vector<std::string>> idOrders = {
        {"A", "B", "C"}, {"C", "B", "A"}, {"B", "C", "A"}, {"X9", "X1", "X5"}, {"1", "22", "333"}};
    // Each round has an account id of its own, built from its first two deal ids, so no entry and
    // no applied mark of the round before is found again.
    for (const auto& ids : idOrders) {
        const boost::shared_ptr<CAccountData> store = makeStore(2, "ord" + ids[0] + ids[1]);
        // With the ids C, B, A, sorting by id would open at 1200, halve that to 600 and add 1000,
        // giving 1600 instead of 1700. The last time carries a fraction of a second, which must
        // not upset the order.
        addDeals(store, {{"SH", "600000", ids[0], '0', '0', 100, 1000, "09:30:00", 0, '0'},
                         {"SH", "600000", ids[1], '1', '1', 50, 700, "10:00:00", 0, '0'},
                         {"SH", "600000", ids[2], '0', '0', 100, 1200, "10:30:00.5", 0, '0'}});
        ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
        const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
        EXPECT_EQ(150, e->m_nVolume) << ids[0];
        EXPECT_DOUBLE_EQ(1700, e->m_dTotalCost) << ids[0];
        // 1700 / 150 has no exact binary value, so a small tolerance is used.
        EXPECT_NEAR(1700.0 / 150.0, e->m_dSingleCost, 1e-9) << ids[0];
    }
}

TEST_F(CostCalculationTest, BatchKeepsMarketsAndSecuritiesAccountsApart)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    // One code in three holdings. Were the securities account left out of the key, the SH deals
    // would blend into 1500 for 110; were the market left out, the SZ deal would pull the average
    // up as well.
    addDeals(store, {{"SH", "600000", "T1", '0', '0', 100, 1000, "09:30:00", 0, '0'},
                     {"SZ", "600000", "T1", '0', '0', 100, 3000, "09:30:00", 0, '0'},
                     {"SH", "600000", "T2", '0', '0', 10, 500, "09:30:00", 77, '0'}});
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    EXPECT_DOUBLE_EQ(10, entryOf(store, "SH", "600000")->m_dSingleCost);
    EXPECT_DOUBLE_EQ(30, entryOf(store, "SZ", "600000")->m_dSingleCost);
    EXPECT_DOUBLE_EQ(50, entryOf(store, "SH", "600000", '0', 77)->m_dSingleCost);
    // The same deal id in two markets is two deals.
    EXPECT_TRUE(store->getCostData()->isCalclated("SHT1"));
    EXPECT_TRUE(store->getCostData()->isCalclated("SZT1"));
}

TEST_F(CostCalculationTest, BatchSpecialCodesAndZeroVolumes)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    addDeals(store, {// Closed out, then opened again: the new amount alone.
                     {"SH", "600001", "A1", '0', '0', 100, 1000, "09:30:00", 0, '0'},
                     {"SH", "600001", "A2", '1', '1', 100, 1100, "09:31:00", 0, '0'},
                     {"SH", "600001", "A3", '0', '0', 100, 1500, "09:32:00", 0, '0'},
                     // Pledged repo: a close reduces only the volume.
                     {"SH", "204001", "R1", '0', '1', 100, 100000, "09:30:00", 0, '0'},
                     {"SH", "204001", "R2", '1', '0', 50, 50010, "09:31:00", 0, '0'},
                     // Standard bond: never any cost.
                     {"SH", "888880", "B1", '0', '0', 100, 10000, "09:30:00", 0, '0'},
                     {"SH", "888880", "B2", '1', '1', 30, 3000, "09:31:00", 0, '0'}});
    const boost::shared_ptr<CPositionDetail> repo = addPosition(store, "SH", "204001", 50);
    // Set before the batch runs, since the entry of a pledged repo takes its total from here and
    // not from the deal amounts.
    repo->m_dPledgeAmount = 50000;
    const boost::shared_ptr<CPositionDetail> bond = addPosition(store, "SH", "888880", 70);
    // A starting value other than 0, so the check for 0 at the end proves that the batch wrote to
    // this position.
    bond->m_dTotalCost = 123;
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));

    // A2 brings volume and cost down to 0, so A3 starts afresh: 1500 / 100 = 15. A cost left over
    // from A1 would show up as a higher average.
    const boost::shared_ptr<CCostDetail> reopened = entryOf(store, "SH", "600001");
    EXPECT_EQ(100, reopened->m_nVolume);
    EXPECT_DOUBLE_EQ(1500, reopened->m_dTotalCost);
    EXPECT_DOUBLE_EQ(15, reopened->m_dSingleCost);

    const boost::shared_ptr<CCostDetail> repoEntry = entryOf(store, "SH", "204001");
    // 100 opened less 50 closed. The single cost follows from the pledge amount: 50000 / 50 =
    // 1000.
    EXPECT_EQ(50, repoEntry->m_nVolume);
    EXPECT_DOUBLE_EQ(50000, repoEntry->m_dTotalCost);   // taken from the position's pledge amount
    EXPECT_DOUBLE_EQ(1000, repoEntry->m_dSingleCost);
    EXPECT_DOUBLE_EQ(50000, repo->m_dTotalCost);
    EXPECT_DOUBLE_EQ(1000, repo->m_dSingleCost);

    const boost::shared_ptr<CCostDetail> bondEntry = entryOf(store, "SH", "888880");
    EXPECT_EQ(0.0, bondEntry->m_dTotalCost);
    EXPECT_EQ(0.0, bondEntry->m_dSingleCost);
    EXPECT_EQ(0.0, bond->m_dTotalCost);
}

// A holding pushed with a cost of its own and no opening deals: the entry holds nothing, so a close drives it below
// 0 at cost 0, as the rule gives it. Said once per account and holding; a close within what is held says nothing.
TEST_F(CostCalculationTest, BatchCloseBeyondTheEntryIsSaidOncePerHolding)
{
    CLogCenterGuard logCenter;
    // With asynchronous logging off, a line is written before the calculation returns, so the
    // captured messages can be counted straight away.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The notice is given once per account and holding, so an account id of this test's own keeps
    // an earlier notice from turning this one into a repeat.
    const boost::shared_ptr<CAccountData> store = makeStore(2, "beyond");
    const boost::shared_ptr<CPositionDetail> held = addPosition(store, "SH", "600988", 1000);
    // The cost stands on the position only. Nothing seeds the cost entry, and it is the entry that
    // the batch reduces.
    held->m_dTotalCost = 30000;
    // S1 finds an entry of 0, so the volume becomes 0 - 500 = -500 and there is no cost to scale.
    // S2 closes 50 of the 100 that B1 opened and has to stay silent.
    addDeals(store, {{"SH", "600988", "S1", '1', '1', 500, 16000, "10:00:00", 0, '0'},
                     {"SH", "600989", "B1", '0', '0', 100, 1000, "09:30:00", 0, '0'},
                     {"SH", "600989", "S2", '1', '1', 50, 600, "10:00:00", 0, '0'}});
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600988");
    EXPECT_EQ(-500, e->m_nVolume);
    EXPECT_EQ(0.0, e->m_dTotalCost);
    const std::vector<std::string> said =
        capture.messagesAt(log4cxx::Level::INFO_INT, "CostData::calcCostByDeal : close");
    // Exactly one line: the first holding's close is reported, the second holding's is not.
    ASSERT_EQ(1u, said.size());
    EXPECT_EQ("CostData::calcCostByDeal : close SHS1 of 500 [SH.600988] finds 0 held in the cost entry: its volume "
              "goes below 0 at cost 0 (seed a holding pushed with a cost with fixSingleCost, or push its opening "
              "deals first)",
              said[0]);
}

// Two plausible but wrong costs: a buy without its traded amount adds volume at no cost, and a holding whose
// position detail is filed under another open date keeps its own cost. Each is said once per account and
// instrument; a holding with both in order says nothing. The codes are this test's own.
TEST_F(CostCalculationTest, ABuyWithoutItsAmountAndAHoldingWithoutAPositionOfTheCostDateAreSaidOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const boost::shared_ptr<CAccountData> store = makeStore(2, "unpriced");
    const boost::shared_ptr<CPositionDetail> unpriced = addPosition(store, "SH", "600981", 1000);
    // Filed under another open date: its key is made at the push, so the date is set before it.
    const boost::shared_ptr<CPositionDetail> otherDay =
        addPosition(store, "SH", "600982", 1000, '0', '0', 0, "20260102");
    // A marker value: it has to survive, while the 5000 of the deal reaches the cost entry alone.
    otherDay->m_dTotalCost = 777;
    const boost::shared_ptr<CPositionDetail> fine = addPosition(store, "SH", "600983", 1000);
    // B1 is the buy without an amount, B2 the one whose position has another open date, and B3 the
    // control with both in order.
    addDeals(store, {{"SH", "600981", "B1", '0', '0', 1000, 0.0, "09:30:00", 0, '0'},
                     {"SH", "600982", "B2", '0', '0', 1000, 5000, "09:30:00", 0, '0'},
                     {"SH", "600983", "B3", '0', '0', 1000, 9000, "09:30:00", 0, '0'}});
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    // The volume is counted even though the cost stays 0, so a later priced buy of this instrument
    // would be averaged over these 1000 as well.
    EXPECT_EQ(1000, entryOf(store, "SH", "600981")->m_nVolume);
    EXPECT_EQ(0.0, unpriced->m_dTotalCost);
    EXPECT_DOUBLE_EQ(5000, entryOf(store, "SH", "600982")->m_dTotalCost);
    EXPECT_DOUBLE_EQ(777, otherDay->m_dTotalCost);
    EXPECT_DOUBLE_EQ(9000, fine->m_dTotalCost);

    const std::string noAmount = "CostData::calcCostByDeal : buy SHB1 of 1000 [SH.600981] has m_dTradeAmount 0: its "
                                 "volume is added at no cost (set m_dTradeAmount; price x volume is not used)";
    const std::string noPosition = "CostData::calcCostByDeal : account " + m_account->getKey() +
                                   " has no position detail of [SH.600982] with m_strOpenDate \"" + kDate +
                                   "\" (the cost date), no trade id, hedge flag '1', direction '0': the cost is kept "
                                   "in the cost entry (getCostDetail) and no position is updated";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, noAmount));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, noPosition));
    EXPECT_FALSE(capture.contains("600983"));

    // Again for the same instruments: DEBUG only.
    capture.appender().clear();
    // New deal ids are needed: B1 and B2 are already marked as applied and a run over them alone
    // would have nothing to report.
    addDeals(store, {{"SH", "600981", "B4", '0', '0', 100, 0.0, "10:00:00", 0, '0'},
                     {"SH", "600982", "B5", '0', '0', 100, 500, "10:00:00", 0, '0'}});
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CostData::calcCostByDeal :").empty());
    // One repeat for each of the two instruments.
    EXPECT_EQ(2u, capture.messagesAt(log4cxx::Level::DEBUG_INT, "CostData::calcCostByDeal :").size());

    // The one-deal form says the buy without its amount too.
    capture.appender().clear();
    boost::shared_ptr<CPositionDetail> single = addPosition(store, "SH", "600984", 300);
    // Uses an instrument not mentioned before, so the notice is a first one and comes at INFO. The
    // trade time is empty, as a single deal needs no ordering.
    ASSERT_TRUE(CostData::calcCostByDeal(store, deal({"SH", "600984", "B6", '0', '0', 300, 0.0, "", 0, '0'}), single));
    EXPECT_EQ(0.0, single->m_dTotalCost);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "CostData::calcCostByDeal : buy SHB6 of 300 [SH.600984] has m_dTradeAmount 0: its "
                                  "volume is added at no cost (set m_dTradeAmount; price x volume is not used)"));
}

TEST_F(CostCalculationTest, BatchZeroesCostsThatAreNotNumbers)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    // A NaN amount would spread through each later sum and average of the holding. The batch sets
    // the cost to 0 instead, keeps the volume of 100 and logs an error.
    addDeals(store, {{"SH", "600000", "T1", '0', '0', 100, std::numeric_limits<double>::quiet_NaN(), "09:30:00",
                      0, '0'}});
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_EQ(100, e->m_nVolume);
    EXPECT_EQ(0.0, e->m_dTotalCost);
    EXPECT_EQ(0.0, e->m_dSingleCost);
    // The 48 is the character code of '0', as the flags are kept and printed as integers.
    EXPECT_TRUE(capture.contains("calcCostByDeal2 : 2, 48, 100, 100"));
}

TEST_F(CostCalculationTest, UnsupportedAccountsAreRefused)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Stock options, type 6, are refused here too although they have a calculation of their own,
    // calcStpCostByDeal. A separate account for each type lets the once-per-account notice appear
    // for each.
    for (const int brokerType : {1, 4, 5, 6, 8, 9, 12, 15002}) {
        const boost::shared_ptr<CAccountData> store = makeStore(brokerType, "u" + std::to_string(brokerType));
        addDeals(store, {{"SH", "600000", "T1", '0', '0', 100, 1000, "09:30:00", 0, '0'}});
        EXPECT_FALSE(store->getCostData()->calcCostByDeal(store)) << brokerType;
        EXPECT_FALSE(store->getCostData()->calcSingleByDeal(store)) << brokerType;
        // A refused deal must not be marked as applied, or it would be skipped as already counted.
        EXPECT_FALSE(store->getCostData()->isCalclated("SHT1")) << brokerType;
        // The refusal is said once per account, with the kinds this calculation serves.
        EXPECT_FALSE(store->getCostData()->calcCostByDeal(store)) << brokerType;
        const std::string line = "CostData::calcCostByDeal : account " + store->getAccountInfo()->getKey() +
                                 " has broker type " + std::to_string(brokerType) +
                                 ": this calculation keeps position costs for broker types 2, 3, 7, 10 and 11 only, "
                                 "stock options (6) by calcStpCostByDeal (false, nothing changed)";
        // calcCostByDeal ran twice for this account: the first refusal is written at INFO and the
        // second at DEBUG. The call of calcSingleByDeal in between adds no copy of this line.
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << brokerType;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << brokerType;
    }
    for (const int brokerType : {2, 3, 7, 10, 11}) EXPECT_TRUE(CostData::supportType(brokerType)) << brokerType;
}

TEST_F(CostCalculationTest, AppliedDealsAreNotCountedAgainAfterARestart)
{
    // unique_path replaces the percent signs with random hex digits, so runs at the same time do
    // not share a database file.
    const std::string path = (boost::filesystem::temp_directory_path() /
                              boost::filesystem::unique_path("varnel-costcalc-%%%%-%%%%.db"))
                                 .string();
    const boost::shared_ptr<persist::CPersistService> persistence = persist::CPersistService::instance();
    ASSERT_TRUE(persistence->open(path));
    const std::vector<DealSpec> deals = {{"SH", "600000", "T1", '0', '0', 100, 1000, "09:30:00", 0, '0'},
                                         {"SH", "600000", "T2", '0', '0', 100, 1200, "09:31:00", 0, '0'}};
    {
        // The inner scope releases the first store before the database is closed, as happens when
        // a client ends.
        const boost::shared_ptr<CAccountData> store = makeStore(2);
        addDeals(store, deals);
        ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    }
    // Flushing first brings pending writes into the file. Moving to memory and back to the path
    // then stands for the restart: what the second store knows can come only from the file.
    ASSERT_TRUE(persistence->flush());
    ASSERT_TRUE(persistence->openInMemory());
    ASSERT_TRUE(persistence->open(path));

    // The restarted client gets the same deals again, and one new one.
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    // makeStore used the same account id, so the saved entry and the applied ids belong to this
    // store as well. T1 and T2 are skipped and T3 is added: 2200 + 1400 = 3600 for 300, an average
    // of 12. Counting the first two again would give 5800 for 500.
    addDeals(store, deals);
    addDeals(store, {{"SH", "600000", "T3", '0', '0', 100, 1400, "09:32:00", 0, '0'}});
    ASSERT_TRUE(store->getCostData()->calcCostByDeal(store));
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_EQ(300, e->m_nVolume);
    EXPECT_DOUBLE_EQ(3600, e->m_dTotalCost);
    EXPECT_DOUBLE_EQ(12, e->m_dSingleCost);

    // The service has to let go of the file before it is removed, since some platforms refuse to
    // delete an open file.
    persistence->openInMemory();
    // This overload reports failure through the code instead of throwing, so a temporary file that
    // cannot be deleted does not fail the test.
    boost::system::error_code ignored;
    boost::filesystem::remove(path, ignored);
}

TEST_F(CostCalculationTest, BatchAndStoreUpdatesRunTogetherWithoutCountingTwice)
{
    // Each deal is 10 for 100, so the expected sums do not depend on how the deals fall into
    // batches. A deal counted twice or lost shows up as a wrong volume, and a torn update as a
    // wrong total.
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    const boost::shared_ptr<CostData> cost = store->getCostData();
    constexpr int kDeals = 120;
    // Atomic because the producer writes it while the other two threads poll it.
    std::atomic<bool> done(false);
    std::thread producer([&] {
        for (int i = 0; i < kDeals; ++i) {
            char time[16];
            // Gives rising times from 09:30:00 for the first deal to 09:31:59 for the last, so the
            // time order matches the order of arrival.
            std::snprintf(time, sizeof time, "09:%02d:%02d", 30 + i / 60, i % 60);
            store->updateData(deal({"SH", "600000", "T" + std::to_string(i), '0', '0', 10, 100, time, 0, '0'}),
                              false);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        // Set after the last deal is stored. The calculator may see it and stop before it has
        // picked up the final deals, which is why the batch runs once more after the joins.
        done = true;
    });
    std::thread calculator([&] {
        while (!done) {
            cost->calcCostByDeal(store);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // Copies entries into the records and asks for an entry while the batch is changing them, so
    // that reads and writes overlap.
    std::thread refresher([&] {
        while (!done) {
            cost->refreshPosotion(store);
            cost->getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT);
        }
    });
    // The threads use locals of this test by reference, so they must end before it returns. Do not
    // put an ASSERT between starting and joining them: leaving early would destroy a joinable
    // thread, which terminates the program.
    producer.join();
    calculator.join();
    refresher.join();
    ASSERT_TRUE(cost->calcCostByDeal(store));
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_EQ(10 * kDeals, e->m_nVolume);
    EXPECT_DOUBLE_EQ(100.0 * kDeals, e->m_dTotalCost);
    // One id for each deal: 120 marks, none missing.
    EXPECT_EQ(static_cast<std::size_t>(kDeals), cost->getIDs().size());
}

// ---- One deal --------------------------------------------------------------------------------------------------

TEST_F(CostCalculationTest, SingleDealUpdatesPositionAndEntry)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    // The volume passed in is the one after the deal, so the 200 already contains the 100 opened
    // below.
    boost::shared_ptr<CPositionDetail> position = addPosition(store, "SH", "600000", 200);
    position->m_dTotalCost = 1000;   // 100 held for 1000, then this open of 100 for 1200
    boost::shared_ptr<CDealDetail> open = deal({"SH", "600000", "T1", '0', '0', 100, 1200, "09:30", 0, '0'});
    // A day later than the cost date, so the check of getDate can tell that the cost data took
    // over the day of the deal.
    open->m_strTradingDay = "20260106";
    ASSERT_TRUE(CostData::calcCostByDeal(store, open, position));
    // 1000 + 1200 = 2200, divided by the 200 now held gives 11.
    EXPECT_DOUBLE_EQ(2200, position->m_dTotalCost);
    EXPECT_DOUBLE_EQ(11, position->m_dSingleCost);
    const boost::shared_ptr<CostData> cost = store->getCostData();
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_EQ(200, e->m_nVolume);
    EXPECT_DOUBLE_EQ(2200, e->m_dTotalCost);
    EXPECT_TRUE(cost->isCalclated("SHT1"));
    EXPECT_EQ("20260106", cost->getDate(false));

    // Lowered by hand because the calculation reads the volume after the close and adds the deal's
    // volume back to get what was held: 150 + 50 = 200, so the cost becomes 2200 x 150 / 200 =
    // 1650.
    position->m_nVolume = 150;   // after a close of 50
    ASSERT_TRUE(CostData::calcCostByDeal(store, deal({"SH", "600000", "T2", '1', '1', 50, 700, "", 0, '0'}),
                                         position));
    EXPECT_DOUBLE_EQ(1650, position->m_dTotalCost);
    EXPECT_DOUBLE_EQ(11, position->m_dSingleCost);
    // The entry fetched before this close shows the new volume, so it is updated in place and not
    // replaced.
    EXPECT_EQ(150, e->m_nVolume);

    // A full close: with nothing held the costs become exactly 0, and no average may be taken over
    // a volume of 0.
    position->m_nVolume = 0;
    ASSERT_TRUE(CostData::calcCostByDeal(store, deal({"SH", "600000", "T3", '1', '1', 150, 1800, "", 0, '0'}),
                                         position));
    EXPECT_EQ(0.0, position->m_dTotalCost);
    EXPECT_EQ(0.0, e->m_dSingleCost);
}

TEST_F(CostCalculationTest, SingleDealOfAConnectAccountUsesTheExchangeRate)
{
    const boost::shared_ptr<CAccountData> store = makeStore(7);
    // Filed under the account key, so it has to follow makeStore, which sets the account.
    m_dataCenter->setRate(m_account->getKey(), 0.9, 0.1, 0.8, 0.05);
    boost::shared_ptr<CPositionDetail> position = addPosition(store, "HGT", "00700", 100);
    ASSERT_TRUE(CostData::calcCostByDeal(store, deal({"HGT", "00700", "T1", '0', '0', 100, 1000, "", 0, '0'}),
                                         position));
    EXPECT_NEAR(990, position->m_dTotalCost, 1e-9);   // 1000 x 0.9 x 1.1
    EXPECT_NEAR(9.9, position->m_dSingleCost, 1e-9);
    position->m_nVolume = 50;
    ASSERT_TRUE(CostData::calcCostByDeal(store, deal({"HGT", "00700", "T2", '1', '1', 50, 600, "", 0, '0'}),
                                         position));
    // A connect close is booked differently from the one in the test above: the proceeds are
    // subtracted at the sell rate instead of scaling the cost down. 0.8 x 1.05 = 0.84, so 990 -
    // 504 = 486 remains, not half of 990.
    EXPECT_NEAR(990 - 600 * 0.84, position->m_dTotalCost, 1e-9);
}

TEST_F(CostCalculationTest, SingleDealRefusals)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    boost::shared_ptr<CPositionDetail> position = addPosition(store, "SH", "600000", 100);
    EXPECT_FALSE(CostData::calcCostByDeal(store, boost::shared_ptr<CDealDetail>(), position));
    boost::shared_ptr<CDealDetail> futures = deal({"SH", "600000", "T1", '0', '0', 100, 1000, "", 0, '0'});
    // The store's account is of a supported type but the deal's is not. The deal's account is
    // enough to have the update refused.
    futures->m_accountInfo = testAccount(1, "F1");
    EXPECT_FALSE(CostData::calcCostByDeal(store, futures, position));
    // A store without its cost object.
    const boost::shared_ptr<CAccountData> bare = newStore();
    // The account is set but initCostData is left out, so the refusal comes from the absent cost
    // object and not from the account.
    bare->setAccountInfo(m_account);
    EXPECT_FALSE(CostData::calcCostByDeal(bare, deal({"SH", "600000", "T2", '0', '0', 100, 1000, "", 0, '0'}),
                                          position));
}

TEST_F(CostCalculationTest, SingleCloseBeyondThe64BitVolumeRangeIsRefusedAndLogged)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    boost::shared_ptr<CPositionDetail> position = addPosition(store, "SH", "600000", 100);
    position->m_nVolume = INT64_MAX;   // corrupt: held volume before the close would not fit in 64 bits
    position->m_dTotalCost = 1000;
    position->m_dSingleCost = 10;
    // The volume before the close would be INT64_MAX + INT_MAX, and signed overflow is undefined
    // in C++, so the range has to be checked before the addition.
    EXPECT_FALSE(CostData::calcCostByDeal(store, deal({"SH", "600000", "T9", '1', '1', INT_MAX, 700, "", 0, '0'}),
                                          position));
    EXPECT_EQ(1000, position->m_dTotalCost) << "left as it was, not scaled by a wrapped volume";
    EXPECT_EQ(10, position->m_dSingleCost);
    // Without a mark the deal does not pass for counted after the refusal.
    EXPECT_FALSE(store->getCostData()->isCalclated("SHT9"));
    EXPECT_TRUE(capture.contains("exceeds the 64-bit range"));
}

TEST_F(CostCalculationTest, SingleDealWithoutARateZeroesTheCost)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    // No rate is registered for this account, so the data center returns null for it.
    const boost::shared_ptr<CAccountData> store = makeStore(11);
    boost::shared_ptr<CPositionDetail> position = addPosition(store, "SGT", "00700", 100);
    // Still returns true: the deal is taken, but with no rate to convert 1000 the cost is set to 0
    // and an error is logged. The return value alone does not tell that a cost is usable.
    ASSERT_TRUE(CostData::calcCostByDeal(store, deal({"SGT", "00700", "T1", '0', '0', 100, 1000, "", 0, '0'}),
                                         position));
    EXPECT_EQ(0.0, position->m_dTotalCost);
    EXPECT_EQ(0.0, entryOf(store, "SGT", "00700")->m_dTotalCost);
    EXPECT_TRUE(capture.contains("calcCostByDeal  m_nBrokerType = 11, m_nOffsetFlag = 48 ,100 100, 1000"));
}

// ---- Stock options ---------------------------------------------------------------------------------------------

TEST_F(CostCalculationTest, OptionBatchWorksPerSideAndContractUnit)
{
    // The single cost of an option is per unit of the underlying: total / (volume x 10000). The
    // totals stay in money.
    m_dataCenter->addInstrument("SHO", "10000001", 10000);
    const boost::shared_ptr<CAccountData> store = makeStore(6);
    // T2 is a sell, yet it reduces the right side, because a closing sell belongs to the side the
    // buy opened: 2000 for 2 becomes 1000 for 1, and 1000 / 10000 = 0.1. T3 gives 900 / 30000 =
    // 0.03 on the obligation side, and the covered flag moves T4 to the third side: 500 / 10000 =
    // 0.05.
    addDeals(store, {{"SHO", "10000001", "T1", '0', '0', 2, 2000, "09:30:00", 0, '0'},   // buy open
                     {"SHO", "10000001", "T2", '1', '1', 1, 1100, "09:31:00", 0, '0'},   // sell close
                     {"SHO", "10000001", "T3", '0', '1', 3, 900, "09:32:00", 0, '0'},    // sell open
                     {"SHO", "10000001", "T4", '0', '1', 1, 500, "09:33:00", 0, '1'}});  // covered sell open
    // The right and obligation sides get a position each. The covered side has none, so its cost
    // can be seen in its entry alone.
    const boost::shared_ptr<CPositionDetail> longPos = addPosition(store, "SHO", "10000001", 1, '0', '0');
    const boost::shared_ptr<CPositionDetail> shortPos = addPosition(store, "SHO", "10000001", 3, '1', '1');
    ASSERT_TRUE(store->getCostData()->calcStpCostByDeal(store));

    const boost::shared_ptr<CCostDetail> right = entryOf(store, "SHO", "10000001", '0');
    EXPECT_EQ(1, right->m_nVolume);
    EXPECT_DOUBLE_EQ(1000, right->m_dTotalCost);
    EXPECT_DOUBLE_EQ(0.1, right->m_dSingleCost);
    const boost::shared_ptr<CCostDetail> obligation = entryOf(store, "SHO", "10000001", '1');
    EXPECT_EQ(3, obligation->m_nVolume);
    EXPECT_DOUBLE_EQ(900, obligation->m_dTotalCost);
    EXPECT_DOUBLE_EQ(0.03, obligation->m_dSingleCost);
    const boost::shared_ptr<CCostDetail> covered = entryOf(store, "SHO", "10000001", '2');
    EXPECT_EQ(1, covered->m_nVolume);
    EXPECT_DOUBLE_EQ(0.05, covered->m_dSingleCost);

    EXPECT_DOUBLE_EQ(1000, longPos->m_dTotalCost);
    EXPECT_DOUBLE_EQ(900, shortPos->m_dTotalCost);
    EXPECT_DOUBLE_EQ(0.03, shortPos->m_dSingleCost);
    int refreshes = 0;
    for (const CCalculatorCall& call : m_calculator->instrumentCalculator->calls()) {
        EXPECT_EQ("SHO", call.market);
        EXPECT_TRUE(call.flag);
        EXPECT_FALSE(call.flag2);
        ++refreshes;
    }
    // One calculator call for each of the two positions updated; the covered entry has no position
    // and causes none.
    EXPECT_EQ(2, refreshes);
}

TEST_F(CostCalculationTest, OptionBatchPublishesThePositionWithItsNewCost)
{
    m_dataCenter->addInstrument("SHO", "10000001", 10000);
    const boost::shared_ptr<CAccountData> store = makeStore(6);
    addDeals(store, {{"SHO", "10000001", "T1", '0', '0', 2, 2000, "09:30:00", 0, '0'}});
    const boost::shared_ptr<CPositionDetail> position = addPosition(store, "SHO", "10000001", 2, '0', '0');
    std::vector<boost::shared_ptr<IData>> records;
    // The cost is copied at the moment of publication. The records are shared pointers, so reading
    // them afterwards would show the final cost even if it had been set after publishing.
    std::vector<double> costs;   // as each publication carried it
    // Subscribed after the position was stored, so the push itself is not recorded and what
    // arrives comes from the batch.
    const auto handle = store->subscribe(RECORD_POSITION_DETAIL, "", [&](const boost::shared_ptr<IData>& record) {
        records.push_back(record);
        const boost::shared_ptr<CPositionDetail> published = boost::dynamic_pointer_cast<CPositionDetail>(record);
        // -1 marks a record of another type, which would then fail the comparison of the costs.
        costs.push_back(published ? published->m_dTotalCost : -1.0);
    });
    ASSERT_TRUE(store->getCostData()->calcStpCostByDeal(store));
    // Compares pointers: the published record is the very object held by the store, and it is
    // published once.
    EXPECT_EQ(records, (std::vector<boost::shared_ptr<IData>>{position}));
    EXPECT_EQ(costs, (std::vector<double>{2000}));
}

TEST_F(CostCalculationTest, OptionBatchUnitFallbacks)
{
    // No instrument: unit 1; an instrument without a multiplier: the standard 10000.
    m_dataCenter->addInstrument("SHO", "10000002", 0.0);
    const boost::shared_ptr<CAccountData> store = makeStore(6);
    // Two instruments with equal deals, so the unit alone makes the difference: 2000 / (2 x 1) =
    // 1000 against 2000 / (2 x 10000) = 0.1. The total is 2000 whatever the unit.
    addDeals(store, {{"SHO", "10000009", "T1", '0', '0', 2, 2000, "09:30:00", 0, '0'},
                     {"SHO", "10000002", "T2", '0', '0', 2, 2000, "09:30:00", 0, '0'}});
    ASSERT_TRUE(store->getCostData()->calcStpCostByDeal(store));
    EXPECT_DOUBLE_EQ(1000, entryOf(store, "SHO", "10000009")->m_dSingleCost);
    EXPECT_DOUBLE_EQ(0.1, entryOf(store, "SHO", "10000002")->m_dSingleCost);
    EXPECT_DOUBLE_EQ(2000, entryOf(store, "SHO", "10000002")->m_dTotalCost);
}

TEST_F(CostCalculationTest, StoreInitialisationRunsTheOptionBatch)
{
    // Built by hand instead of through makeStore, because makeStore initialises the cost data at
    // once and here the deals have to be in the store before that.
    m_account = testAccount(6, "OPT");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(m_account);
    addDeals(store, {{"SHO", "10000001", "T1", '0', '0', 2, 2000, "09:30:00", 0, '0'}});
    // No calculation is called explicitly: the expected 2000 must come from the initialisation.
    store->initCostData(kDate);
    EXPECT_DOUBLE_EQ(2000, entryOf(store, "SHO", "10000001")->m_dTotalCost);
}

// ---- Blend with yesterday's cost -------------------------------------------------------------------------------

TEST_F(CostCalculationTest, SingleCostBlendsYesterdayWithTodaysOpenings)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    const boost::shared_ptr<CostData> cost = store->getCostData();
    // Both codes start with yesterday's 100 at 10. Only 600000 gets deals; 600001 shows what
    // happens to a holding without any.
    for (const char* code : {"600000", "600001"}) {
        const boost::shared_ptr<CCostDetail> e = cost->getCostDetail("SH", code, 0, SIDE_FLAG_RIGHT);
        e->m_dSingleCost = 10;
        e->m_dTotalCost = 1000;
        e->m_nVolume = 100;
        cost->updateCost(e);
    }
    addDeals(store, {{"SH", "600000", "T1", '0', '0', 100, 1200, "09:30:00", 0, '0'},
                     {"SH", "600000", "T2", '1', '1', 50, 700, "09:31:00", 0, '0'},   // closes are not summed
                     {"SZ", "600000", "T3", '0', '0', 100, 99999, "09:30:00", 0, '0'}});  // another market
    const boost::shared_ptr<CPositionDetail> blended = addPosition(store, "SH", "600000", 150);
    // The weight of yesterday's cost: (100 x 10 + 1200) / (100 + 100) = 11. The total then uses
    // the volume held now, after the close: 150 x 11 = 1650.
    blended->m_nYesterdayVolume = 100;
    // Holds nothing, so it takes over the single cost of 10 while its total is 10 x 0 = 0.
    const boost::shared_ptr<CPositionDetail> untouched = addPosition(store, "SH", "600001", 0);

    ASSERT_TRUE(cost->calcSingleByDeal(store));
    EXPECT_DOUBLE_EQ(11, blended->m_dSingleCost);
    EXPECT_DOUBLE_EQ(1650, blended->m_dTotalCost);
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_DOUBLE_EQ(11, e->m_dSingleCost);
    EXPECT_DOUBLE_EQ(1000, e->m_dTotalCost);   // only the single cost is taken over
    EXPECT_DOUBLE_EQ(10, untouched->m_dSingleCost);
    EXPECT_DOUBLE_EQ(0, untouched->m_dTotalCost);
    EXPECT_TRUE(cost->isCalclated("SHT1"));
    // A close takes no part in this calculation and is therefore not marked as applied.
    EXPECT_FALSE(cost->isCalclated("SHT2"));
}

// ---- Copies into records ---------------------------------------------------------------------------------------

TEST_F(CostCalculationTest, GetCostFillsOnePositionInPlace)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    const boost::shared_ptr<CostData> cost = store->getCostData();
    const boost::shared_ptr<CCostDetail> e = cost->getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT);
    e->m_dSingleCost = 12;
    // Left at 0 on purpose: the 360 expected below can then come only from 30 x 12, not from a
    // copy of the stored total.
    e->m_dTotalCost = 0;
    e->m_nVolume = 30;
    cost->updateCost(e);
    const boost::shared_ptr<CPositionDetail> position = addPosition(store, "SH", "600000", 30);
    ASSERT_TRUE(cost->getCost(position));
    EXPECT_DOUBLE_EQ(360, position->m_dTotalCost);
    EXPECT_DOUBLE_EQ(12, position->m_dSingleCost);

    // This value stands for a volume that was never set. Multiplying by it would give a huge
    // total, so the stored 0 is copied and replaces the 360 from the call before.
    e->m_nVolume = 2147483647;   // unset: the total stays as stored
    ASSERT_TRUE(cost->getCost(position));
    EXPECT_DOUBLE_EQ(0, position->m_dTotalCost);
    EXPECT_FALSE(cost->getCost(boost::shared_ptr<CPositionDetail>()));
}

TEST_F(CostCalculationTest, RefreshAndUpdateCopyEntriesIntoPositionsAndStatistics)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    const boost::shared_ptr<CostData> cost = store->getCostData();
    for (const auto& holding : std::vector<std::pair<std::string, double>>{{"600000", 5}, {"600001", 7}}) {
        const boost::shared_ptr<CCostDetail> e = cost->getCostDetail("SH", holding.first, 0, SIDE_FLAG_RIGHT);
        e->m_dSingleCost = holding.second;
        // The total for the volume of 10 used below. The entry's own volume is not set here.
        e->m_dTotalCost = holding.second * 10;
        cost->updateCost(e);
    }
    const boost::shared_ptr<CPositionDetail> p0 = addPosition(store, "SH", "600000", 10);
    const boost::shared_ptr<CPositionStatics> s0 = addStatics(store, "SH", "600000", 10);
    // This instrument has a statistic but no position detail, so the refresh has to reach the
    // statistics without going through a position.
    const boost::shared_ptr<CPositionStatics> s1 = addStatics(store, "SH", "600001", 10);
    cost->refreshPosotion(store);
    EXPECT_DOUBLE_EQ(50, p0->m_dTotalCost);
    EXPECT_DOUBLE_EQ(5, s0->m_dSingleCost);
    EXPECT_DOUBLE_EQ(70, s1->m_dTotalCost);

    // Changes the entry alone and leaves the records as they are until updataPosition copies it
    // for this one instrument. The other statistic keeps its 5.
    entryOf(store, "SH", "600001")->m_dSingleCost = 8;
    EXPECT_TRUE(cost->updataPosition(store, "SH", "600001", 0));
    EXPECT_DOUBLE_EQ(8, s1->m_dSingleCost);
    EXPECT_DOUBLE_EQ(5, s0->m_dSingleCost);
}

// ---- Hand-made adjustment --------------------------------------------------------------------------------------

TEST_F(CostCalculationTest, FixSingleCostSetsEntryAndStatistics)
{
    const boost::shared_ptr<CAccountData> store = makeStore(2);
    const boost::shared_ptr<CostData> cost = store->getCostData();
    const boost::shared_ptr<CPositionStatics> statics = addStatics(store, "SH", "600000", 300);

    COpenPriceAdjustItem unset;
    unset.m_strMarket = "SH";
    unset.m_strCode = "600000";
    unset.m_nNum = 300;
    unset.m_dPrice = 12;
    EXPECT_FALSE(cost->fixSingleCost(store, unset));   // cost unset
    // A copy with the cost filled in, so that the volume is the one thing still unset.
    COpenPriceAdjustItem noNum = unset;
    noNum.m_dCost = 3600;
    noNum.m_nNum = 2147483647;
    EXPECT_FALSE(cost->fixSingleCost(store, noNum));
    // A refused adjustment must not leave an empty entry behind. This is checked before entryOf is
    // called, since asking for an entry can create one.
    EXPECT_TRUE(cost->getData()->empty());
    EXPECT_EQ(0.0, statics->m_dSingleCost);

    COpenPriceAdjustItem item = unset;
    // The cost has to be set for the item to be accepted, but its value is not used: the total
    // becomes 300 x 12 = 3600 and not 1.
    item.m_dCost = 1;
    ASSERT_TRUE(cost->fixSingleCost(store, item));
    const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
    EXPECT_EQ(300, e->m_nVolume);
    EXPECT_DOUBLE_EQ(3600, e->m_dTotalCost);   // volume x price
    EXPECT_DOUBLE_EQ(12, e->m_dSingleCost);
    EXPECT_DOUBLE_EQ(3600, statics->m_dTotalCost);
    EXPECT_DOUBLE_EQ(12, statics->m_dSingleCost);
}

// An unset or non-finite price (or cost) is refused before anything is touched: it would otherwise become the
// single cost, and its product with the held volume the total, of the stored entry and of the statistic.
TEST_F(CostCalculationTest, FixSingleCostRefusesAnUnsetOrNonFinitePriceAndChangesNothing)
{
    CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CAccountData> store = makeStore(2, "ADJ");
    const boost::shared_ptr<CostData> cost = store->getCostData();
    const boost::shared_ptr<CPositionStatics> statics = addStatics(store, "SH", "600000", 300);
    COpenPriceAdjustItem good;
    good.m_strMarket = "SH";
    good.m_strCode = "600000";
    good.m_dPrice = 12;
    good.m_dCost = 3600;
    good.m_nNum = 300;
    // Gives the holding known values first, so that the loop can tell a refusal from an adjustment
    // that changed something.
    ASSERT_TRUE(cost->fixSingleCost(store, good));
    // A stored entry without statistic: the adjustment would write into it directly.
    const boost::shared_ptr<CCostDetail> alone = entryOf(store, "SH", "600001");
    alone->m_strMarket = "SH";
    alone->m_strCode = "600001";
    alone->m_dTotalCost = 500;
    alone->m_dSingleCost = 5;
    alone->m_nVolume = 100;
    cost->updateCost(alone);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In each case one of the two numbers is unusable and the other valid, so the checks on price
    // and on cost are tried separately.
    const struct {
        const char* label;
        double price;
        double cost;
    } cases[] = {
        {"price unset", DBL_MAX, 3600}, {"price NaN", nan, 3600},  {"price inf", inf, 3600},
        {"price -inf", -inf, 3600},     {"cost inf", 12, inf},     {"cost NaN", 12, nan},
    };
    for (const auto& c : cases) {
        for (const char* code : {"600000", "600001"}) {
            // Starts again from the accepted item, so nothing of the previous case is carried
            // over.
            COpenPriceAdjustItem item = good;
            item.m_strCode = code;
            item.m_dPrice = c.price;
            item.m_dCost = c.cost;
            EXPECT_FALSE(cost->fixSingleCost(store, item)) << c.label << " " << code;
        }
        // Checked after each case and not once at the end, so a failure names the case that
        // changed the values.
        const boost::shared_ptr<CCostDetail> e = entryOf(store, "SH", "600000");
        EXPECT_DOUBLE_EQ(3600, e->m_dTotalCost) << c.label;
        EXPECT_DOUBLE_EQ(12, e->m_dSingleCost) << c.label;
        EXPECT_EQ(300, e->m_nVolume) << c.label;
        EXPECT_DOUBLE_EQ(3600, statics->m_dTotalCost) << c.label;
        EXPECT_DOUBLE_EQ(12, statics->m_dSingleCost) << c.label;
        EXPECT_DOUBLE_EQ(500, alone->m_dTotalCost) << c.label;
        EXPECT_DOUBLE_EQ(5, alone->m_dSingleCost) << c.label;
    }
    // One line per holding at INFO, the repeats at DEBUG.
    const std::string prefix = "[2-ADJ] fixSingleCost SH.600000 refused, nothing changed: ";
    // Six cases for this holding: the first refusal is written at INFO and the other five at
    // DEBUG. The second holding has its own first line.
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());
    EXPECT_EQ(5u, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "[2-ADJ] fixSingleCost SH.600001 refused").size());
}

TEST_F(CostCalculationTest, FixSingleCostOfAnOptionUsesSideAndUnit)
{
    m_dataCenter->addInstrument("SHO", "10000001", 10000);
    const boost::shared_ptr<CAccountData> store = makeStore(6);
    const boost::shared_ptr<CPositionStatics> statics = addStatics(store, "SHO", "10000001", 2, '1', '1');
    COpenPriceAdjustItem item;
    item.m_strMarket = "SHO";
    item.m_strCode = "10000001";
    // Direction and side have to match the statistic stored above; together they lead to the
    // obligation entry instead of the right side.
    item.m_nDirection = '1';
    item.m_nSide = '1';
    item.m_dPrice = 0.05;
    // 0 is a valid cost and not the same as unset, so the item is accepted.
    item.m_dCost = 0;
    item.m_nNum = 2;
    ASSERT_TRUE(store->getCostData()->fixSingleCost(store, item));
    // 0.05 x 2 contracts x 10000 = 1000. Without the contract unit the total would be 0.1.
    EXPECT_DOUBLE_EQ(1000, statics->m_dTotalCost);
    EXPECT_DOUBLE_EQ(1000, entryOf(store, "SHO", "10000001", '1')->m_dTotalCost);
}

// ---- Helpers ---------------------------------------------------------------------------------------------------

TEST(CostDataCmpTest, OrdersByTimeOfDay)
{
    // Equal times give false in either order, which sorting requires. "9:30:00" and "93000" come
    // before ten o'clock although as text they would sort after it. Separators may differ between
    // the two sides, and fractions count: 500 is later than 400.
    struct Case {
        std::string a, b;
        bool less;
    } const cases[] = {
        {"09:30:00", "09:30:01", true}, {"09:30:01", "09:30:00", false}, {"09:30:00", "09:30:00", false},
        {"9:30:00", "10:00:00", true},  {"09-30-00", "09:31:00", true},  {"09.30.00,500", "09:30:00.400", false},
        {"093000", "093001", true},     {"93000", "100000", true},       {"0930001", "0930002", true},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<CDealDetail> a = boost::make_shared<CDealDetail>();
        const boost::shared_ptr<CDealDetail> b = boost::make_shared<CDealDetail>();
        a->m_strTradeTime = c.a;
        b->m_strTradeTime = c.b;
        EXPECT_EQ(c.less, CostData::cmp(a, b)) << c.a << " < " << c.b;
    }
    // Null and records of another type compare as not less instead of failing, so such a record
    // does not break the sort.
    EXPECT_FALSE(CostData::cmp(boost::shared_ptr<IData>(), boost::make_shared<CDealDetail>()));
    EXPECT_FALSE(CostData::cmp(boost::make_shared<CDealDetail>(), boost::make_shared<CPositionDetail>()));
}

TEST_F(CostCalculationTest, DealRateOfConnectDeals)
{
    m_account = testAccount(7, "HK");
    m_dataCenter->setRate(m_account->getKey(), 0.9, 0.1, 0.8, 0.05);
    // Type 2 keeps DBL_MAX even with a rate registered, since its deals are not converted. Type 8
    // does get a rate here, although the cost batch refuses that account type.
    struct Case {
        int brokerType;
        int offset;
        bool withRate;
        double expected;
    } const cases[] = {
        {7, '0', true, 0.99}, {7, '1', true, 0.84}, {11, '0', true, 0.99}, {8, '1', true, 0.84},
        {2, '0', true, DBL_MAX}, {7, '0', false, DBL_MAX},
    };
    for (const Case& c : cases) {
        // The account "none" never gets a rate, which gives the last case. The rate is set again
        // under the key of each other case's account.
        m_account = testAccount(c.brokerType, c.withRate ? "HK" : "none");
        if (c.withRate) m_dataCenter->setRate(m_account->getKey(), 0.9, 0.1, 0.8, 0.05);
        const boost::shared_ptr<CDealDetail> d = deal({"HGT", "00700", "T1", c.offset, '0', 1, 1, "", 0, '0'});
        CDealDetailHelper::getDealRate(d);
        EXPECT_NEAR(c.expected, d->m_dReferenceRate, 1e-12) << c.brokerType << " " << c.offset;
    }
    // A null deal is ignored, and the reference form below leaves a deal without an account at
    // DBL_MAX.
    CDealDetailHelper::getDealRate(boost::shared_ptr<CDealDetail>());
    CDealDetail noAccount;
    CDealDetailHelper::getDealRate(noAccount);
    EXPECT_EQ(DBL_MAX, noAccount.m_dReferenceRate);
}

// A rate record with the side the deal needs unset would give an infinite rate, which the commission and cost
// rules do not take for unset: the deal keeps DBL_MAX and the line names the account once.
TEST_F(CostCalculationTest, DealRateWithAnUnsetSideStaysUnset)
{
    m_account = testAccount(7, "HALF");
    // Only the buy side is incomplete. The sell side stays usable: 0.8 x 1.05 = 0.84.
    m_dataCenter->setRate(m_account->getKey(), DBL_MAX, 0.0, 0.8, 0.05);
    CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CDealDetail> buy = deal({"HGT", "00700", "T1", '0', '0', 1, 1, "", 0, '0'});
    CDealDetailHelper::getDealRate(buy);
    // Asked a second time to show that the repeat adds no further INFO line.
    CDealDetailHelper::getDealRate(buy);
    EXPECT_EQ(DBL_MAX, buy->m_dReferenceRate);
    const boost::shared_ptr<CDealDetail> sell = deal({"HGT", "00700", "T2", '1', '0', 1, 1, "", 0, '0'});
    CDealDetailHelper::getDealRate(sell);
    EXPECT_NEAR(0.84, sell->m_dReferenceRate, 1e-12);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "getDealRate : exchange rate of account HALF leaves the buy reference rate or its "
                                  "adjustment unset: the deal's rate is left as it was"));

    // Now the sell adjustment is unset. The deal keeps the 0.84 it got before: a failed lookup
    // leaves the rate alone and does not reset it.
    m_dataCenter->setRate(m_account->getKey(), DBL_MAX, 0.0, 0.8, DBL_MAX);
    CDealDetailHelper::getDealRate(sell);
    EXPECT_NEAR(0.84, sell->m_dReferenceRate, 1e-12);
}

// No rate at all for a connect account leaves the deal unset too, said once per account.
TEST_F(CostCalculationTest, DealRateWithoutAnyRateIsSaidOncePerAccount)
{
    m_account = testAccount(11, "NORATE");
    CLogCapture capture(g_QNStdLogger);
    // A fresh deal in each round, so the repeat is recognised by the account and not by the deal:
    // the first line comes at INFO, the second at DEBUG.
    for (int i = 0; i < 2; ++i) {
        const boost::shared_ptr<CDealDetail> buy = deal({"SGT", "00700", "T1", '0', '0', 1, 1, "", 0, '0'});
        CDealDetailHelper::getDealRate(buy);
        EXPECT_EQ(DBL_MAX, buy->m_dReferenceRate);
    }
    const std::string line = "getDealRate : no exchange rate for account NORATE (setExchangeRateInfo under its key, or "
                             "for broker types 7 and 11 a registered store and the \"HKD\" rate row): the deal's rate "
                             "is left as it was";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST(StockOptionContractUnitTest, MultiplierCutOrStandardUnit)
{
    // The fraction is cut off, not rounded: 10000.9 gives 10000. A tiny multiplier such as
    // 0.000001 is cut to 0 and then counts as absent, which gives the standard 10000.
    struct Case {
        double multiplier;
        int unit;
    } const cases[] = {{10000.9, 10000}, {0.000001, 10000}, {0.0, 10000}, {100.0, 100}, {5000.0, 5000}};
    for (const Case& c : cases) {
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->MultipleValue = c.multiplier;
        EXPECT_EQ(c.unit, StockOptionFeeDataHelper::getContractUnit(instrument)) << c.multiplier;
    }
    // Null gives the standard unit here, whereas the option batch works with unit 1 when it finds
    // no instrument. The two fallbacks differ, so one cannot simply stand in for the other.
    EXPECT_EQ(10000, StockOptionFeeDataHelper::getContractUnit(boost::shared_ptr<CInstrumentDetail>()));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
