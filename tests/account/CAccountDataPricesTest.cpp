// The account store's initialisation and its price refresh loop: buffering of pushed prices, the tick that hands
// changed prices to the calculator in one batch, the timer on the strand "accounts" and what arms and stops it.
// Timers run on the process-wide RPC engine with intervals of a few milliseconds.

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "net/RPCEngine.h"
#include "records/CommandRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakePrimitive.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

using namespace std::chrono_literals;

// Opens the protected quote callback and timer handler to the tests.
class CExposedStore : public CAccountData {
public:
    CExposedStore(int interval, E_ACCOUNT_STARTUP_MODE mode) : CAccountData(interval, mode) {}
    using CAccountData::onTimer;
    using CAccountData::updatePositionStat;
    using CAccountData::updatePrice;
};

constexpr int kPlatform = 11;  // the platform id of testAccount

// Builds a quote for the platform of testAccount. Calls that leave out the settlement all get 5.0,
// so such quotes can differ only in their last price when the store compares them.
boost::shared_ptr<CPriceData> price(const std::string& market, const std::string& code, double last,
                                    double settlement = 5.0)
{
    const boost::shared_ptr<CPriceData> record = boost::make_shared<CPriceData>();
    record->m_nPlatformId = kPlatform;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_dLastPrice = last;
    record->m_dSettlementPrice = settlement;
    return record;
}

// The trade id tells records of one instrument apart: tests that need two details of the same code
// pass different ids, otherwise every record is "t1".
boost::shared_ptr<CPositionDetail> position(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                            const std::string& code, int64_t volume, const std::string& tradeId = "t1")
{
    const boost::shared_ptr<CPositionDetail> record = boost::make_shared<CPositionDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_strTradeID = tradeId;
    record->m_nVolume = volume;
    return record;
}

// Polls the condition about once a millisecond. It is tested before the clock, so one that already
// holds returns true without sleeping. The default 60 seconds only bounds a failing run; a passing
// test leaves as soon as the condition holds.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 60s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits until everything queued on the accounts strand before this call has run.
void drainAccountsStrand()
{
    // Strands are looked up by name, so this must be the same name the store uses. A task on any
    // other strand would have no ordering with the store's ticks.
    const boost::shared_ptr<net::RPCEngine::Strand> strand =
        utils::CSingletonT<net::RPCEngine>::instance()->getStrand("accounts");
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    // post never runs the task inside the call, and a strand runs its tasks one at a time in the
    // order they were posted. When this one runs, everything posted earlier has finished.
    boost::asio::post(*strand, [&] {
        std::lock_guard<std::mutex> guard(mutex);
        done = true;
        // Notified with the lock still held, so the waiter cannot see done and leave the function,
        // destroying the condition variable, before notify_all has returned.
        ran.notify_all();
    });
    std::unique_lock<std::mutex> guard(mutex);
    // The predicate covers a task that ran before the wait began, when the notification would
    // otherwise be missed. A failed ASSERT returns from this helper only; the calling test goes on
    // with the failure recorded.
    ASSERT_TRUE(ran.wait_for(guard, 60s, [&] { return done; }));
}

// Each test gets its own fake primitive and recording calculator. Stores made by store() take
// pushed prices directly or through the primitive, and the tests read the outcome back from the
// recorded calculator calls.
class CAccountDataPricesTest : public ::testing::Test {
protected:
    // The fakes must be in the trader centre before a test creates or initialises a store, because
    // the stores are given neither of them directly.
    void SetUp() override
    {
        m_center->setPrimitive(m_primitive);
        m_center->setCalculator(m_calculator);
    }

    // A gold account: outside new-calculation mode, so it buffers prices and runs its own timer.
    boost::shared_ptr<CExposedStore> store(int interval, int mode = ACCOUNT_STARTUP_NORMAL, int brokerType = 4)
    {
        // The mode arrives as an int so that tests can loop over modes or keep them in tables; the
        // cast turns it back into the enum the constructor takes.
        const boost::shared_ptr<CExposedStore> created =
            boost::make_shared<CExposedStore>(interval, static_cast<E_ACCOUNT_STARTUP_MODE>(mode));
        // The broker type in the account decides whether the store is in new-calculation mode, so
        // the account is set before the store is handed out. The second argument gives names such
        // as "acc4", which show up in logged account keys.
        created->setAccountInfo(testAccount(brokerType, "acc" + std::to_string(brokerType)));
        return created;
    }

    // Picks the recorded calls of one operation that belong to one store, compared by pointer, in
    // recorded order. Several stores can share the calculator within a test, so a plain count
    // would mix them. The result is a copy, so calls recorded later do not appear in it.
    std::vector<CCalculatorCall> callsOf(const std::string& operation, const boost::shared_ptr<CAccountData>& account)
    {
        std::vector<CCalculatorCall> result;
        for (const CCalculatorCall& call : m_calculator->calls(operation)) {
            if (call.account == account) result.push_back(call);
        }
        return result;
    }

    // Declared first, so it is constructed before the two fakes and destroyed after this fixture's
    // pointers to them are gone.
    CTraderCenterScope m_center;
    boost::shared_ptr<CFakePrimitive> m_primitive = boost::make_shared<CFakePrimitive>();
    boost::shared_ptr<CRecordingCalculator> m_calculator = boost::make_shared<CRecordingCalculator>();
};

// ---- buffering and the tick --------------------------------------------------------------------------------

TEST_F(CAccountDataPricesTest, ATickAppliesTheLatestBufferedPriceOfEachInstrumentOnceInOneBatch)
{
    // A positive interval turns buffering on, but without setInitialized no timer is armed. The
    // tests that use 3000 therefore tick by hand with updatePrice() and have no race with the
    // strand.
    const auto account = store(3000);
    const auto first = price("SHGE", "Au9999", 400.0);
    const auto second = price("SHGE", "Au9999", 401.0);
    const auto other = price("SHGE", "Ag9999", 5.5);
    account->updatePrice(boost::shared_ptr<IData>(first));
    account->updatePrice(boost::shared_ptr<IData>(second));
    account->updatePrice(boost::shared_ptr<IData>(other));
    EXPECT_EQ(0u, m_calculator->count("applyPrices")) << "pushed prices wait for the tick";

    account->updatePrice();
    const auto batches = callsOf("applyPrices", account);
    ASSERT_EQ(1u, batches.size());
    const ICalculator::PriceMap& batch = batches[0].prices;
    // Three pushes for two instruments: 401.0 replaced 400.0 in the buffer, so Au9999 takes one
    // entry and Ag9999 the other.
    ASSERT_EQ(2u, batch.size());
    const auto gold = batch.at(MarketCodeKey("SHGE", "Au9999"));
    EXPECT_DOUBLE_EQ(401.0, gold->m_dLastPrice);
    EXPECT_NE(second.get(), gold.get()) << "the store keeps a private copy";
    EXPECT_DOUBLE_EQ(5.5, batch.at(MarketCodeKey("SHGE", "Ag9999"))->m_dLastPrice);

    // Nothing new: an empty buffer calls nothing.
    account->updatePrice();
    EXPECT_EQ(1u, callsOf("applyPrices", account).size());
    // The same prices again are not worth applying.
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 401.0)));
    // 401.0 is what the previous batch applied, so this tick drops the buffered price and makes no
    // calculator call.
    account->updatePrice();
    EXPECT_EQ(1u, callsOf("applyPrices", account).size());
}

// Volume serves as a marker here: it plays no part in the comparison, so the value found in the
// batch tells which of the pushed records the buffer kept.
TEST_F(CAccountDataPricesTest, TheBufferKeepsTheFirstOfTwoQuotesWithEqualPricesAndTheNewerOfTwoThatDiffer)
{
    const auto account = store(3000);
    const auto first = price("SHGE", "Au9999", 400.0, 399.0);
    first->m_nVolume = 1;
    const auto same = price("SHGE", "Au9999", 400.0, 399.0);
    same->m_nVolume = 2;  // other fields do not count
    account->updatePrice(boost::shared_ptr<IData>(first));
    account->updatePrice(boost::shared_ptr<IData>(same));
    account->updatePrice();
    ASSERT_EQ(1u, callsOf("applyPrices", account).size());
    // Last and settlement are equal in both quotes, so the record with volume 1 stays and the
    // later one with volume 2 is ignored.
    EXPECT_EQ(1, callsOf("applyPrices", account)[0].prices.begin()->second->m_nVolume);

    const auto moved = price("SHGE", "Au9999", 400.5, 399.0);
    moved->m_nVolume = 3;
    // Differs from the buffered quote in settlement alone, 398.0 against 399.0. That is enough for
    // the newer record to replace it, so volume 4 is the one applied.
    const auto settled = price("SHGE", "Au9999", 400.5, 398.0);
    settled->m_nVolume = 4;
    account->updatePrice(boost::shared_ptr<IData>(moved));
    account->updatePrice(boost::shared_ptr<IData>(settled));
    account->updatePrice();
    ASSERT_EQ(2u, callsOf("applyPrices", account).size());
    EXPECT_EQ(4, callsOf("applyPrices", account)[1].prices.begin()->second->m_nVolume);
}

// The tick compares against the price applied last, not the one pushed last. With 100 applied,
// 100.000005 is 5e-6 away and dropped, while 100.00002 is 2e-5 away and applied. Last and
// settlement are checked separately, and either one is enough.
TEST_F(CAccountDataPricesTest, ATickAppliesAPriceOnlyWhenItMovedMoreThanTheToleranceFromTheAppliedOne)
{
    struct Case {
        const char* name;
        double last;
        double settlement;
        bool applied;
    };
    // Applied first: last 100, settlement 99.
    const std::vector<Case> cases = {
        {"both within 1e-5", 100.000005, 99.000005, false},
        {"last moved", 100.00002, 99.0, true},
        {"settlement moved", 100.0, 99.00002, true},
        {"settlement became unset", 100.0, DBL_MAX, true},
        {"last went down", 99.5, 99.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for every row, so each starts with nothing applied and the 100/99 price
        // below always makes the first batch.
        const auto account = store(3000);
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 100.0, 99.0)));
        account->updatePrice();
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", c.last, c.settlement)));
        account->updatePrice();
        // The first batch is always counted, so 1 means the second price was discarded and 2 that
        // it was applied.
        EXPECT_EQ(c.applied ? 2u : 1u, callsOf("applyPrices", account).size());
        // A discarded price leaves the buffer too: the next tick has nothing.
        account->updatePrice();
        EXPECT_EQ(c.applied ? 2u : 1u, callsOf("applyPrices", account).size());
    }
}

TEST_F(CAccountDataPricesTest, PricesWithoutAUsableLastPriceAndOtherRecordsAreIgnoredEntirely)
{
    // Held as IData pointers so that a record of another type and an empty pointer can go through
    // the same call as the prices.
    const std::vector<std::pair<const char*, boost::shared_ptr<IData>>> cases = {
        {"zero", price("SHGE", "Au9999", 0.0)},
        {"within 1e-5 of zero", price("SHGE", "Au9999", 1e-6)},
        {"negative within 1e-5", price("SHGE", "Au9999", -1e-6)},
        {"unset", price("SHGE", "Au9999", DBL_MAX)},
        {"not a number", price("SHGE", "Au9999", std::numeric_limits<double>::quiet_NaN())},
        {"not a price", plainRecord("x")},
        {"empty", boost::shared_ptr<IData>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // 3000 takes the buffering path and 0 the immediate one; a bad price has to be rejected on
        // both.
        for (int interval : {3000, 0}) {
            // Price publishing mode, because in the other modes nothing is published anyway and
            // the subscriber check would prove nothing.
            const auto account = store(interval, ACCOUNT_STARTUP_PRICE_PUBLISH);
            int published = 0;
            const auto handle = account->subscribe(RECORD_PRICE_DATA, "", [&](const boost::shared_ptr<IData>&) {
                ++published;
            });
            account->updatePrice(c.second);
            // Ticks by hand, so that a price wrongly accepted into the buffer would show up as an
            // applyPrices call.
            account->updatePrice();
            EXPECT_EQ(0, published);
            EXPECT_TRUE(callsOf("applyPrice", account).empty());
            EXPECT_TRUE(callsOf("applyPrices", account).empty());
        }
    }
}

// INT_MAX is the value that switches price handling off. The price is dropped before publishing as
// well as before buffering, so even a mode that publishes every accepted price stays silent.
TEST_F(CAccountDataPricesTest, IntervalOffDropsPushedPricesEvenForSubscribersOfModeFour)
{
    const auto account = store(INT_MAX, ACCOUNT_STARTUP_PRICE_PUBLISH);
    int published = 0;
    const auto handle = account->subscribe(RECORD_PRICE_DATA, "", [&](const boost::shared_ptr<IData>&) { ++published; });
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0)));
    account->updatePrice();
    EXPECT_EQ(0, published);
    // Checked without a filter: neither the single nor the batch operation was called, and nothing
    // else was either.
    EXPECT_TRUE(m_calculator->calls().empty());
}

TEST_F(CAccountDataPricesTest, AnIntervalBelowOneAppliesEachAcceptedPriceAtOnceWithoutBuffering)
{
    // Zero and negative values behave alike: anything below one means apply at once.
    for (int interval : {0, -5}) {
        SCOPED_TRACE(interval);
        const auto account = store(interval, ACCOUNT_STARTUP_PRICE_PUBLISH);
        std::vector<boost::shared_ptr<IData>> published;
        const auto handle = account->subscribe(RECORD_PRICE_DATA, "", [&](const boost::shared_ptr<IData>& record) {
            published.push_back(record);
        });
        const auto pushed = price("SHGE", "Au9999", 400.0);
        account->updatePrice(boost::shared_ptr<IData>(pushed));
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0)));  // not compared either
        const auto applied = callsOf("applyPrice", account);
        // Both pushes are applied although their prices are equal, since this path compares with
        // neither a buffered nor an applied price.
        ASSERT_EQ(2u, applied.size());
        // The calculator receives the pushed record itself here, whereas a buffered price reaches
        // it as a copy.
        EXPECT_EQ(pushed.get(), applied[0].price.get());
        ASSERT_EQ(2u, published.size());
        EXPECT_EQ(pushed.get(), published[0].get());
        account->updatePrice();
        EXPECT_TRUE(callsOf("applyPrices", account).empty()) << "nothing was buffered";
    }
}

// Publishing happens when a price is accepted, before any tick and whatever the buffer does with
// it. That is why two equal pushes give two publications.
TEST_F(CAccountDataPricesTest, ModeFourPublishesEveryAcceptedPriceOtherModesNone)
{
    for (int mode : {ACCOUNT_STARTUP_NORMAL, ACCOUNT_STARTUP_LOCAL_ACCOUNT, ACCOUNT_STARTUP_PRICE_PUBLISH}) {
        SCOPED_TRACE(mode);
        const auto account = store(3000, mode);
        std::vector<boost::shared_ptr<IData>> all;
        std::vector<boost::shared_ptr<IData>> keyed;
        const auto allHandle = account->subscribe(RECORD_PRICE_DATA, "", [&](const boost::shared_ptr<IData>& record) {
            all.push_back(record);
        });
        const auto pushed = price("SHGE", "Au9999", 400.0);
        // Subscribes under the price's own key, to show that publishing does not reach subscribers
        // of a single instrument.
        const auto keyedHandle = account->subscribe(RECORD_PRICE_DATA, pushed->getKey(),
                                                    [&](const boost::shared_ptr<IData>& record) {
                                                        keyed.push_back(record);
                                                    });
        account->updatePrice(boost::shared_ptr<IData>(pushed));
        // Equal to the buffered one: ignored by the buffer, but still an accepted price.
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0)));
        // Two pushes give two publications in price publishing mode and none in the others. No
        // tick is run, so the count does not depend on one.
        const std::size_t expected = mode == ACCOUNT_STARTUP_PRICE_PUBLISH ? 2u : 0u;
        ASSERT_EQ(expected, all.size());
        if (expected != 0) {
            EXPECT_EQ(pushed.get(), all[0].get()) << "the pushed record itself, not the store's copy";
        }
        EXPECT_TRUE(keyed.empty()) << "published under the type only";
    }
}

// Broker type 2 puts the store in new-calculation mode. Prices are pushed with interval 0 and then
// 3000, so neither the immediate nor the buffering path may let one through, even in the mode that
// would otherwise publish it.
TEST_F(CAccountDataPricesTest, ANewCalculationStoreIgnoresPricesAndTicksButComputesStatistics)
{
    const auto account = store(0, ACCOUNT_STARTUP_PRICE_PUBLISH, 2);
    ASSERT_TRUE(account->isNewCalcMode());
    int published = 0;
    const auto handle = account->subscribe(RECORD_PRICE_DATA, "", [&](const boost::shared_ptr<IData>&) { ++published; });
    account->updatePrice(boost::shared_ptr<IData>(price("SH", "600000", 10.0)));
    account->setUpdateInterval(3000);
    account->updatePrice(boost::shared_ptr<IData>(price("SH", "600000", 10.0)));
    account->updatePrice();
    // No position was updated, so there is nothing pending to ask the calculator for.
    account->updatePositionStat();
    EXPECT_EQ(0, published);
    EXPECT_TRUE(m_calculator->calls().empty());
    EXPECT_TRUE(account->isCalcPositionStat());
}

// Outside new-calculation mode two things must come together: the local account mode and broker
// type 1001. Type 1002 in the same mode, or 1001 in another mode, gives false. Types 1, 2 and 3
// give true by broker type alone.
TEST_F(CAccountDataPricesTest, WhoComputesPositionStatisticsItself)
{
    struct Case {
        int mode;
        int brokerType;  // 0: no account
        bool expected;
    };
    const std::vector<Case> cases = {
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 0, false},     {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1001, true},
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1002, false},  {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 4, false},
        {ACCOUNT_STARTUP_NORMAL, 1001, false},         {ACCOUNT_STARTUP_PRICE_PUBLISH, 1001, false},
        // New-calculation broker types compute them whatever the mode.
        {ACCOUNT_STARTUP_NORMAL, 2, true},             {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1, true},
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " broker " << c.brokerType);
        const auto account = boost::make_shared<CExposedStore>(3000, static_cast<E_ACCOUNT_STARTUP_MODE>(c.mode));
        // Type 0 leaves the store without account info, a state in which the question must still
        // be answered, with false.
        if (c.brokerType != 0) {
            account->setAccountInfo(testAccount(c.brokerType, "a"));
        }
        EXPECT_EQ(c.expected, account->isCalcPositionStat());
    }
}

// updateData marks the instrument of a position as pending, and updatePositionStat asks the
// calculator once for each marked instrument. Three updates on two instruments therefore give two
// calls.
TEST_F(CAccountDataPricesTest, PendingStatisticsAreAskedOncePerInstrumentAndThenForgotten)
{
    const auto account = store(3000, ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1001);
    const auto info = account->getAccountInfo();
    account->updateData(position(info, "NYSE", "IBM", 10, "a"), false);
    account->updateData(position(info, "NYSE", "IBM", 20, "b"), false);
    account->updateData(position(info, "NASDAQ", "AAPL", 5, "c"), false);
    account->updatePositionStat();
    const auto calls = callsOf("calcPositionStatics", account);
    ASSERT_EQ(2u, calls.size());
    // AAPL was updated last but is asked first: pending instruments come out ordered by market and
    // code, not in order of arrival.
    EXPECT_EQ("NASDAQ", calls[0].market);
    EXPECT_EQ("AAPL", calls[0].code);
    EXPECT_EQ("NYSE", calls[1].market);
    EXPECT_TRUE(calls[1].flag);
    EXPECT_EQ(0, calls[1].number);
    // The first call emptied the pending set, so a second one without new updates adds nothing.
    account->updatePositionStat();
    EXPECT_EQ(2u, callsOf("calcPositionStatics", account).size());
}

// ---- the timer ---------------------------------------------------------------------------------------------

TEST_F(CAccountDataPricesTest, TheTimerTicksEveryIntervalReArmsAndFeedsFromTheQuoteSubscriptions)
{
    // Mode 2 of an outer-market account: statistics are computed here, details come from the statistics.
    const auto account = store(5, ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1001);
    const auto info = account->getAccountInfo();
    // Only a position statistic is supplied. In this mode setInitialized builds the details from
    // it, and the quote subscription for IBM follows from what is then held.
    const auto stat = boost::make_shared<CPositionStatics>();
    stat->m_accountInfo = info;
    stat->m_strExchangeID = "NYSE";
    stat->m_strInstrumentID = "IBM";
    stat->m_nVolume = 10;
    account->setData(stat);
    account->setInitialized(true, true);
    // Checked before the first push, because a price pushed without a subscription would never
    // reach the store and the waits below would run to their timeout.
    ASSERT_EQ(1u, m_primitive->getSubscriptionCount(kPlatform, "NYSE", "IBM"));

    m_primitive->pushPrice(price("NYSE", "IBM", 120.0));
    // Waiting for the first batch before pushing again keeps 120.0 and 121.0 in separate batches;
    // pushed together, the second would replace the first in the buffer.
    ASSERT_TRUE(waitFor([&] { return callsOf("applyPrices", account).size() == 1; }));
    // Leaves IBM pending for statistics. No one calls updatePositionStat here, so the calculation
    // awaited below can only come from a timer tick.
    account->updateData(position(info, "NYSE", "IBM", 30, "t2"), false);
    m_primitive->pushPrice(price("NYSE", "IBM", 121.0));
    ASSERT_TRUE(waitFor([&] { return callsOf("applyPrices", account).size() == 2; })) << "the loop re-armed";
    ASSERT_TRUE(waitFor([&] { return callsOf("calcPositionStatics", account).size() == 1; }));
    EXPECT_DOUBLE_EQ(121.0, callsOf("applyPrices", account)[1].prices.begin()->second->m_dLastPrice);
}

// Every row loads the same records and calls setInitialized once, then checks which of its effects
// took place: quote subscriptions, account recalculation, deal statistics and the timer. Broker
// type, flags and interval gate these separately, so a row may show some without the others.
TEST_F(CAccountDataPricesTest, SetInitializedGates)
{
    struct Case {
        const char* name;
        int brokerType;  // 0: no account
        int mode;
        bool initialised;
        bool start;
        int interval;
        // The number of subscribe requests the fake received during the row, not the number still
        // active.
        std::size_t subscriptions;
        bool recalc;
        // Whether a timer tick is expected to apply the price pushed at the end of the row.
        bool armed;
        bool dealStatistics;
    };
    // The first gold row gets two subscriptions: SH 600000, held in two details but subscribed
    // once, and SHGE Au9999 from the storage record. 600001 has volume 0 and gets none. Without
    // the start flag the subscriptions and deal statistics remain, but recalculation and timer do
    // not.
    const std::vector<Case> cases = {
        {"gold store started", 4, ACCOUNT_STARTUP_NORMAL, true, true, 5, 2, true, true, true},
        {"gold store without start flag", 4, ACCOUNT_STARTUP_NORMAL, true, false, 5, 2, false, false, true},
        {"interval off", 4, ACCOUNT_STARTUP_NORMAL, true, true, INT_MAX, 2, true, false, true},
        {"interval zero", 4, ACCOUNT_STARTUP_NORMAL, true, true, 0, 2, true, false, true},
        {"interval negative", 4, ACCOUNT_STARTUP_NORMAL, true, true, -1, 2, true, false, true},
        {"broker type 13 has no timer", 13, ACCOUNT_STARTUP_NORMAL, true, true, 5, 1, true, false, true},
        {"new-calculation stock store", 2, ACCOUNT_STARTUP_NORMAL, true, true, 5, 0, false, false, true},
        {"inter-bank rebuilds nothing", 15003, ACCOUNT_STARTUP_NORMAL, true, true, 5, 0, false, false, false},
        {"not initialised", 4, ACCOUNT_STARTUP_NORMAL, false, true, 5, 0, false, false, false},
        {"no account", 0, ACCOUNT_STARTUP_NORMAL, true, true, 5, 0, false, false, false},
    };
    // Kept alive past their row: the recorded calls must not be the last holders when they are cleared.
    std::vector<boost::shared_ptr<CAccountData>> stores;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calculator->clearCalls();
        // A new primitive per row makes the subscription requests count from zero and leaves the
        // stores of earlier rows out of the count.
        m_primitive = boost::make_shared<CFakePrimitive>();
        m_center->setPrimitive(m_primitive);

        const auto account = boost::make_shared<CExposedStore>(c.interval, static_cast<E_ACCOUNT_STARTUP_MODE>(c.mode));
        stores.push_back(account);
        boost::shared_ptr<CAccountInfo> info;
        // Type 0 leaves info empty, so the records below carry no account either.
        if (c.brokerType != 0) {
            info = testAccount(c.brokerType, "gate");
            account->setAccountInfo(info);
        }
        account->setData(position(info, "SH", "600000", 10));
        account->setData(position(info, "SH", "600000", 5, "t2"));  // the same instrument: one subscription
        account->setData(position(info, "SH", "600001", 0, "t3"));  // nothing held
        // Gold held in storage is not a position detail, yet it needs a quote too: the variety
        // code is subscribed under the market SHGE.
        const auto storage = boost::make_shared<GoldQueryStorageResp>();
        storage->m_accountInfo = info;
        storage->m_strVarietyCode = "Au9999";
        storage->m_dTotalStorage = 5.0;
        account->setData(storage);
        const auto deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = info;
        deal->m_strExchangeID = "SH";
        deal->m_strInstrumentID = "600000";
        deal->m_strDealID = "d1";
        deal->m_nVolume = 100;
        account->setData(deal);

        // Called after all records are in, because subscriptions and deal statistics are derived
        // from what the store holds at this moment.
        account->setInitialized(c.initialised, c.start);
        EXPECT_EQ(c.initialised, account->initialized());
        EXPECT_EQ(c.subscriptions, m_primitive->subQuotes().size());
        if (c.subscriptions == 2) {
            EXPECT_EQ(1u, m_primitive->getSubscriptionCount(kPlatform, "SHGE", "Au9999"));
        }
        EXPECT_EQ(c.recalc ? 1u : 0u, callsOf("recalcAccount", account).size());
        // The single deal gives one statistics record where the rebuild ran, and none where it was
        // gated off.
        EXPECT_EQ(c.dealStatistics ? 1 : 0, account->getStructDataSize(RECORD_DEAL_STATICS));

        // A probe for the timer: the price goes straight to the store, so the result does not
        // depend on the subscriptions of the row.
        account->updatePrice(boost::shared_ptr<IData>(price("SH", "600000", 10.0)));
        if (c.armed) {
            EXPECT_TRUE(waitFor([&] { return callsOf("applyPrices", account).size() == 1; }));
        } else {
            // Eight intervals of 5 ms, enough for an armed timer to have ticked. In the rows with
            // interval 0 or -1 the price goes out through applyPrice, so applyPrices stays empty
            // there as well.
            std::this_thread::sleep_for(40ms);
            EXPECT_TRUE(callsOf("applyPrices", account).empty());
        }
        // The vector keeps the store alive, so its timer has to be stopped here or it would tick
        // on through the following rows.
        account->clear();
    }
}

TEST_F(CAccountDataPricesTest, SetInitializedLogsTheAccountAndTheFlag)
{
    CLogCenterGuard logCenter;
    // With synchronous logging the lines are in the capture when setInitialized returns, so they
    // can be read at once without waiting.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    const auto account = store(INT_MAX, ACCOUNT_STARTUP_NORMAL, 15003);
    account->setInitialized(true, false);
    account->setInitialized(false, false);
    std::vector<std::string> lines;
    for (const std::string& message : capture.messages()) {
        // Keeps only the lines that name the method, so other messages logged on the way do not
        // disturb the count of two.
        if (message.find("setInitialized") != std::string::npos) lines.push_back(message);
    }
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("qnservice::CAccountData::setInitialized : account [15003-acc15003] , inited = 1", lines[0]);
    EXPECT_EQ("qnservice::CAccountData::setInitialized : account [15003-acc15003] , inited = 0", lines[1]);
}

TEST_F(CAccountDataPricesTest, ANewCalculationStoreStartedSaysOnceThatTheHostProvidesTheValues)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    // Counts the captured info lines equal to the full expected text for one store. An exact match
    // ties the line to the account key and broker type, so the lines of two stores are not mixed
    // up.
    const auto linesOf = [&capture](const boost::shared_ptr<CAccountData>& started, int brokerType) {
        const std::string line = "[AccountData][account|" + started->getKey() + "] new-calculation mode (broker type "
            + std::to_string(brokerType)
            + "): no quote subscription and no price refresh timer; positions, position statistics and their values "
              "come from the host";
        const std::vector<std::string> infos = capture.messagesAt(log4cxx::Level::INFO_INT);
        return std::count(infos.begin(), infos.end(), line);
    };
    const auto stock = store(5, ACCOUNT_STARTUP_NORMAL, 2);
    stock->setInitialized(false, false);
    EXPECT_EQ(0, linesOf(stock, 2)) << "a store left uninitialised says nothing";
    stock->setInitialized(true, false);
    EXPECT_EQ(1, linesOf(stock, 2)) << "without the start flag quotes are not applied either";
    stock->setInitialized(true, true);
    // Lowering and raising the flag again must not repeat the line: it is said once in the life of
    // a store, at the first call that initialises it.
    stock->setInitialized(false, true);
    stock->setInitialized(true, true);
    EXPECT_EQ(1, linesOf(stock, 2));

    // A second store logs its own line, so the once-only rule holds per store and not for the
    // whole process.
    const auto futures = store(5, ACCOUNT_STARTUP_NORMAL, 1);
    futures->setInitialized(true, true);
    EXPECT_EQ(1, linesOf(futures, 1));

    // A store that values its holdings itself says nothing of the kind.
    const auto gold = store(INT_MAX, ACCOUNT_STARTUP_NORMAL, 4);
    gold->setInitialized(true, true);
    // Only the start of the line is searched, so it would be found whatever broker type it named.
    EXPECT_FALSE(capture.contains("[AccountData][account|" + gold->getKey() + "] new-calculation mode"));
    stock->clear();
    futures->clear();
    gold->clear();
}

TEST_F(CAccountDataPricesTest, LoweringTheFlagStopsTheTimerAndKeepsRecordsAndSubscriptions)
{
    const auto account = store(5);
    const auto info = account->getAccountInfo();
    // The position has to be there before initialising, since that is when the quote subscription
    // tested below is made.
    account->setData(position(info, "SHGE", "Au9999", 10));
    account->setInitialized(true, true);
    account->setInitialized(false, true);
    // Lets the strand finish any tick or cancel queued so far, so the price below arrives at a
    // timer that has already stopped.
    drainAccountsStrand();
    m_primitive->pushPrice(price("SHGE", "Au9999", 400.0));
    std::this_thread::sleep_for(40ms);
    EXPECT_TRUE(callsOf("applyPrices", account).empty());
    EXPECT_FALSE(account->initialized());
    EXPECT_EQ(1u, m_primitive->getSubscriptionCount(kPlatform, "SHGE", "Au9999"));
    EXPECT_TRUE(account->getPositionDetail("SHGE", "Au9999"));
    // The pushed price was kept, only no timer came for it. A tick by hand applies it.
    account->updatePrice();
    EXPECT_EQ(1u, callsOf("applyPrices", account).size()) << "the subscription still buffers";
}

TEST_F(CAccountDataPricesTest, InitialisingAgainRebuildsSubscriptionsAndDropsBufferedPrices)
{
    // One below the value that means off: prices are still buffered, but the interval of
    // 2147483646 ms, almost 25 days, is far longer than any test.
    const auto account = store(INT_MAX - 1);
    const auto info = account->getAccountInfo();
    account->setData(position(info, "SHGE", "Au9999", 10));
    account->setInitialized(true, false);
    m_primitive->pushPrice(price("SHGE", "Au9999", 400.0));
    account->setInitialized(true, false);
    // Two requests in total but one active subscription: each initialisation subscribes afresh and
    // lets go of the previous one.
    EXPECT_EQ(2u, m_primitive->subQuotes().size());
    EXPECT_EQ(1u, m_primitive->getSubscriptionCount(kPlatform, "SHGE", "Au9999")) << "the old one was released";
    account->updatePrice();
    EXPECT_TRUE(callsOf("applyPrices", account).empty()) << "the buffered price went with the rebuild";
}

// The rebuild in setInitialized computes the commission from the part of the order not yet traded,
// using the fee record of its instrument. Orders that are completed or have no fee record keep
// DBL_MAX, the unset value.
TEST_F(CAccountDataPricesTest, OpenOuterMarketOrdersGetTheFrozenCommissionOfTheirOpenRest)
{
    const auto account = store(INT_MAX, ACCOUNT_STARTUP_NORMAL, 1001);
    const auto info = account->getAccountInfo();
    const auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "NYSE";
    instrument->InstrumentID = "IBM";
    instrument->VolumeMultiple = 10;
    const auto rates = boost::make_shared<CCommissionRateDetail>();
    rates->m_dOpenRateByMoney = 0.001;
    rates->m_dOpenRateByVolume = 2.0;
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = instrument;
    fee->m_commissionRate = rates;
    fee->m_accountInfo = info;
    // The fee must be registered before setInitialized, because the commission is worked out
    // during that call.
    ASSERT_TRUE(CTraderCenterScope::feeCenter()->addInstrumentFee(fee));

    struct Case {
        const char* id;
        const char* code;
        int offset;
        int total;
        int traded;
        int entrustStatus;
        double expected;
    };
    // For the first row the open rest is 10 - 4 = 6. By money that is 6 * 100 * 10 * 0.001 = 6, by
    // volume 6 * 2 = 12, together 18. The last row has the same rest, but its offset '1' uses a
    // rate that was never set, so the result is 0 and not DBL_MAX.
    const std::vector<Case> cases = {
        {"open", "IBM", '0', 10, 4, '0', 6 * 100.0 * 10 * 0.001 + 6 * 2.0},
        {"completed", "IBM", '0', 10, 4, '5', DBL_MAX},
        {"no fee record", "MSFT", '0', 10, 4, '0', DBL_MAX},
        {"rate not set", "IBM", '1', 10, 4, '0', 0.0},
    };
    for (const Case& c : cases) {
        const auto order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = info;
        order->m_strExchangeID = "NYSE";
        order->m_strInstrumentID = c.code;
        order->m_strOrderSysID = c.id;
        order->m_nOffsetFlag = c.offset;
        order->m_dLimitPrice = 100.0;
        order->m_nVolumeTotal = c.total;
        order->m_nVolumeTraded = c.traded;
        order->m_nEntrustStatus = c.entrustStatus;
        // Keeps the order status in step with the entrust status, so the completed row is
        // completed in both fields.
        order->m_nOrderStatus = c.entrustStatus == '5' ? '5' : '0';
        account->setData(order);
    }
    // The start flag is false: the commission belongs to the rebuild and does not depend on quotes
    // or the timer being started.
    account->setInitialized(true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto order = account->getOrderById(c.id);
        ASSERT_TRUE(order) << "indexed by the rebuild";
        EXPECT_DOUBLE_EQ(c.expected, order->m_dFrozenCommission);
    }
}

// Statistics are dropped only when mode 1, new calculation and the start flag come together;
// broker type 12 keeps them. Mode 2 goes the other way and replaces the details by ones built from
// the statistics, except for the futures type 1.
TEST_F(CAccountDataPricesTest, StartUpModesRebuildOrDropPositionStatistics)
{
    const auto statistic = [](const boost::shared_ptr<CAccountInfo>& info) {
        const auto stat = boost::make_shared<CPositionStatics>();
        stat->m_accountInfo = info;
        stat->m_strExchangeID = "SH";
        stat->m_strInstrumentID = "600000";
        stat->m_nVolume = 300;
        return stat;
    };
    struct Case {
        const char* name;
        int mode;
        int brokerType;
        bool start;
        int statistics;  // type-547 records afterwards
        bool details;    // details rebuilt from the statistics
    };
    const std::vector<Case> cases = {
        {"mode 1 new calculation started", ACCOUNT_STARTUP_SERVER_POSITION, 2, true, 0, false},
        {"mode 1 not started", ACCOUNT_STARTUP_SERVER_POSITION, 2, false, 1, false},
        {"mode 1 broker type 12", ACCOUNT_STARTUP_SERVER_POSITION, 12, true, 1, false},
        {"mode 1 outside new calculation", ACCOUNT_STARTUP_SERVER_POSITION, 4, true, 1, false},
        {"mode 2 rebuilds details", ACCOUNT_STARTUP_LOCAL_ACCOUNT, 4, false, 1, true},
        {"mode 2 futures keep theirs", ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1, false, 1, false},
        {"mode 0 keeps everything", ACCOUNT_STARTUP_NORMAL, 4, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto account = store(INT_MAX, c.mode, c.brokerType);
        const auto info = account->getAccountInfo();
        // Set before initialising, since details rebuilt from statistics take the trade date as
        // their open date.
        account->setTradeDate("20240105");
        account->setData(statistic(info));
        // A detail with no statistic behind it. It shows whether details were replaced: after a
        // rebuild SZ 000001 is gone, otherwise it is still there.
        account->setData(position(info, "SZ", "000001", 7));
        account->setInitialized(true, c.start);
        EXPECT_EQ(c.statistics, account->getStructDataSize(RECORD_POSITION_STATICS));
        const auto rebuilt = account->getPositionDetail("SH", "600000");
        EXPECT_EQ(c.details, static_cast<bool>(rebuilt));
        // Exactly one of the two details exists in every row: SH 600000 after a rebuild, SZ 000001
        // without one.
        EXPECT_EQ(!c.details, static_cast<bool>(account->getPositionDetail("SZ", "000001")));
        if (rebuilt) {
            EXPECT_EQ(300, rebuilt->m_nVolume);
            EXPECT_EQ("20240105", rebuilt->m_strOpenDate);
        }
        account->clear();
    }
}

// The interval is read again on every push and every tick, so a change takes effect on a running
// store. A loop that has ended stays ended until setInitialized arms it again, whatever the
// interval becomes.
TEST_F(CAccountDataPricesTest, ChangingTheIntervalAtRunTime)
{
    const auto account = store(5);
    account->setInitialized(true, true);
    EXPECT_EQ(5, account->getPriceUpdateInterval());
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0)));
    ASSERT_TRUE(waitFor([&] { return callsOf("applyPrices", account).size() == 1; }));

    // Off: the next tick ends the loop and pushed prices are dropped.
    account->setUpdateInterval(INT_MAX);
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 401.0)));
    // Ticking by hand shows that 401.0 was dropped on arrival and not just held back until the
    // interval returns.
    account->updatePrice();
    EXPECT_EQ(1u, callsOf("applyPrices", account).size());
    // Four of the old 5 ms intervals let the wait still pending expire and the loop see that it is
    // off; the drain then makes sure that tick has finished. Restoring the interval earlier could
    // keep the loop alive.
    std::this_thread::sleep_for(20ms);
    drainAccountsStrand();

    // Back to a positive value: buffered again, but the stopped loop does not restart.
    account->setUpdateInterval(5);
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 402.0)));
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(1u, callsOf("applyPrices", account).size());
    // 402.0 sat in the buffer for want of a tick, and this one applies it as the second batch.
    account->updatePrice();
    EXPECT_EQ(2u, callsOf("applyPrices", account).size());

    // Below one on a running loop: the next tick is the last, prices go to the calculator at once.
    m_calculator->clearCalls();
    // Initialising with the start flag arms a new loop, which raising the interval alone did not
    // do.
    account->setInitialized(true, true);
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 403.0)));
    ASSERT_TRUE(waitFor([&] { return callsOf("applyPrices", account).size() == 1; }));  // rebuilt: new applied map
    account->setUpdateInterval(0);
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 404.0)));
    // Checked without waiting, because with interval 0 the calculator is called within updatePrice
    // itself.
    EXPECT_EQ(1u, callsOf("applyPrice", account).size());
}

// ---- lifetime and concurrency --------------------------------------------------------------------------------

TEST_F(CAccountDataPricesTest, ClearCancelsTheTimer)
{
    const auto account = store(5);
    account->setInitialized(true, true);
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0)));
    // Proves that the loop was running before clear; otherwise the silence afterwards would say
    // nothing.
    ASSERT_TRUE(waitFor([&] { return callsOf("applyPrices", account).size() == 1; }));
    account->clear();
    // Gives a surviving timer something to apply: 401.0 differs from the applied 400.0, so a tick
    // after clear would add a second batch.
    account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 401.0)));
    drainAccountsStrand();
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(1u, callsOf("applyPrices", account).size());
}

TEST_F(CAccountDataPricesTest, ClearRacingWithTicksNeverLeavesTheLoopRunning)
{
    std::vector<boost::shared_ptr<CExposedStore>> stores;
    for (int i = 0; i < 40; ++i) {
        const auto account = store(1);
        account->setInitialized(true, true);
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0 + i)));
        // The pauses run from 0 to 1750 microseconds in steps of 250 against a 1 ms interval, so
        // over the 40 rounds clear falls before, near and after the moment a tick is due.
        std::this_thread::sleep_for(std::chrono::microseconds(250 * (i % 8)));
        account->clear();
        // Differs from the price pushed before, so any later tick would have to make a call.
        // Without it a loop still running would go unnoticed.
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 500.0 + i)));
        // Kept alive on purpose: if the stores were dropped here, their timers would end with them
        // and the test would not show that clear stopped them.
        stores.push_back(account);
    }
    // A tick may have been under way while clear ran. Once the strand has drained such ticks are
    // over, so the counts taken next are final, whether a store had a batch or not.
    drainAccountsStrand();
    std::vector<std::size_t> counts;
    for (const auto& account : stores) counts.push_back(callsOf("applyPrices", account).size());
    std::this_thread::sleep_for(30ms);
    drainAccountsStrand();
    for (std::size_t i = 0; i < stores.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counts[i], callsOf("applyPrices", stores[i]).size()) << "a tick ran after clear";
    }
}

TEST_F(CAccountDataPricesTest, ATickAlreadyQueuedWhenTheTimerIsStoppedDoesNothing)
{
    // The three ways to stop a running loop. The last one initialises again without the start
    // flag, so the store stays initialised but its timer must not go on.
    const std::vector<std::pair<const char*, std::function<void(CAccountData&)>>> stops = {
        {"clear", [](CAccountData& account) { account.clear(); }},
        {"flag lowered", [](CAccountData& account) { account.setInitialized(false, true); }},
        {"initialised without start", [](CAccountData& account) { account.setInitialized(true, false); }},
    };
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.first);
        const auto account = store(1);
        account->setInitialized(true, true);
        drainAccountsStrand();  // the wait is armed

        // Hold the strand so that the expired wait's handler queues behind this task, ahead of the cancel.
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
        const boost::shared_ptr<net::RPCEngine::Strand> strand =
            utils::CSingletonT<net::RPCEngine>::instance()->getStrand("accounts");
        // Occupies the strand until release is set. The task refers to locals of this loop body,
        // so the drain at the end of the round must come before they go out of scope.
        boost::asio::post(*strand, [&] {
            std::unique_lock<std::mutex> guard(mutex);
            released.wait(guard, [&] { return release; });
        });
        // Ten times the interval, so the wait has expired by the time the timer is stopped and a
        // cancel comes too late to prevent its handler.
        std::this_thread::sleep_for(10ms);
        // The strand is still blocked and is released only further down, so each of these calls
        // has to return without waiting for the strand; otherwise the test would hang here.
        stop.second(*account);
        // Pushed after the stop, so that the stale handler would find a price to apply if it did
        // not notice that it was stopped.
        account->updatePrice(boost::shared_ptr<IData>(price("SHGE", "Au9999", 400.0)));
        {
            std::lock_guard<std::mutex> guard(mutex);
            release = true;
        }
        released.notify_all();
        // Runs after the queued handler, so by now that handler has had its turn.
        drainAccountsStrand();
        std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(callsOf("applyPrices", account).empty());
    }
}

TEST_F(CAccountDataPricesTest, NeitherTheTimerNorTheQuoteCallbackKeepsADroppedStoreAlive)
{
    // Long enough that no tick runs (and records the store) before the store is dropped.
    auto account = store(10000);
    const auto info = account->getAccountInfo();
    account->setData(position(info, "SHGE", "Au9999", 10));
    account->setInitialized(true, true);
    m_primitive->pushPrice(price("SHGE", "Au9999", 400.0));  // a tick is pending with something to apply
    drainAccountsStrand();       // work already posted for the store has run
    m_calculator->clearCalls();  // the recorded calls hold the store
    // Watches the store without owning it. After the reset it expires only if neither the pending
    // wait nor the subscribed callback holds a strong reference.
    const boost::weak_ptr<CAccountData> weak = account;
    account.reset();
    EXPECT_TRUE(weak.expired());
    // Dropping the store also released its subscription, with no call to clear.
    EXPECT_EQ(0u, m_primitive->getSubscriptionCount(kPlatform, "SHGE", "Au9999"));
    std::this_thread::sleep_for(50ms);
    drainAccountsStrand();
    // A quote that arrives after the store is gone must not reach the calculator, and neither may
    // anything left over from the abandoned wait.
    m_primitive->pushPrice(price("SHGE", "Au9999", 401.0));
    EXPECT_TRUE(m_calculator->calls().empty());
}

// Four threads push 8 codes each for 1500 rounds while the timer and a host thread both tick. The
// price is the round number, so the newest price of a code is also its highest and must end up as
// 1500.
TEST_F(CAccountDataPricesTest, PricesPushedFromSeveralThreadsWhileTicksRunEndWithTheLatestApplied)
{
    const auto account = store(1);
    account->setInitialized(true, true);
    constexpr int kThreads = 4;
    constexpr int kCodesPerThread = 8;
    constexpr int kRounds = 1500;
    std::atomic<bool> pushing{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, because the loop changes it while the threads
        // are already running.
        threads.emplace_back([&, t] {
            for (int round = 1; round <= kRounds; ++round) {
                if (round == kRounds / 2) {
                    // Half way, a tick has applied a batch before the rest is pushed: it cannot all land in one.
                    ASSERT_TRUE(waitFor([&] { return !callsOf("applyPrices", account).empty(); }));
                }
                for (int c = 0; c < kCodesPerThread; ++c) {
                    account->updatePrice(
                        boost::shared_ptr<IData>(price("SHGE", "C" + std::to_string(t * kCodesPerThread + c), round)));
                }
            }
        });
    }
    // The host ticks on its own thread as well.
    std::thread host([&] {
        while (pushing) {
            account->updatePrice();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (std::thread& thread : threads) thread.join();
    pushing = false;
    host.join();
    // Ends the timer loop, and the drain lets a tick already queued finish, so no batch is added
    // while the results are read.
    account->setUpdateInterval(INT_MAX);
    drainAccountsStrand();
    // Prices may have come in after the last tick of either loop, so one more is run before
    // looking at the outcome.
    account->updatePrice();

    std::map<std::string, double> highest;
    std::size_t batches = 0;
    for (const CCalculatorCall& call : callsOf("applyPrices", account)) {
        ++batches;
        for (const auto& entry : call.prices) {
            // The second part of the map key is the instrument code. A code seen for the first
            // time starts at 0.0, below every pushed price.
            double& value = highest[entry.first.second];
            // Taking the highest price makes the result independent of the order in which batches
            // from the two ticking threads were recorded.
            value = std::max(value, entry.second->m_dLastPrice);
        }
    }
    // Holds because every pushing thread waits at round 750 for a first batch, and the later
    // rounds then need at least one more.
    EXPECT_GT(batches, 1u);
    ASSERT_EQ(static_cast<std::size_t>(kThreads * kCodesPerThread), highest.size());
    for (const auto& entry : highest) {
        EXPECT_DOUBLE_EQ(kRounds, entry.second) << entry.first;
    }
}

}  // namespace
}  // namespace test
}  // namespace qnservice
