// How an account store comes into being and goes away, and the per-account settings around its life: account
// identity and the new-calculation flag, trade date, settlement prices, calculation records, clear and the
// destructor.

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <condition_variable>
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
#include "account/PortfolioHelper.h"
#include "net/RPCEngine.h"
#include "records/AccountRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/FakePrimitive.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

// Filed under the calculation-record type with the empty key, but not a calculation record.
class CForeignCalcRecord : public IData {
    // Passing RECORD_CALC_INFO puts this class in the same type slot as CCalcInfo. A later lookup
    // by that type and key then finds a record which cannot be handed out as a CCalcInfo.
    VARNEL_RECORD_DERIVED(CForeignCalcRecord, ::qnservice::IData, 39920, RECORD_CALC_INFO, 39920,
        (3992001, int, m_nValue, "value", 0))
};
VARNEL_RECORD_DEFINE(CForeignCalcRecord)

// The in-memory fee centre, remembering every question.
class CRecordingFeeCenter : public CMemoryFeeCenter {
public:
    using CMemoryFeeCenter::getInstrumentFee;

    // Notes the question first and then lets the in-memory base answer, so a test can check both
    // the answer and whether the fee centre was asked at all. The account pointer is kept as
    // passed, which lets tests compare it by identity.
    boost::shared_ptr<CInstrumentFee> getInstrumentFee(const boost::shared_ptr<CAccountInfo>& account,
                                                       const std::string& market, const std::string& code) override
    {
        {
            // The inner block ends the lock before the base class is called, so m_mutex is not
            // held while the answer is looked up.
            std::lock_guard<std::mutex> guard(m_mutex);
            m_questions.emplace_back(account, market, code);
        }
        return CMemoryFeeCenter::getInstrumentFee(account, market, code);
    }

    std::vector<std::tuple<boost::shared_ptr<CAccountInfo>, std::string, std::string>> questions() const
    {
        // Hands out a copy made under the lock. A caller can use size() and back() on it while
        // further questions are being appended.
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_questions;
    }

private:
    // Mutable because questions() is const and still has to lock.
    mutable std::mutex m_mutex;
    std::vector<std::tuple<boost::shared_ptr<CAccountInfo>, std::string, std::string>> m_questions;
};

// The price sits on the instrument detail, not on the fee record itself, so both objects are
// needed for a usable answer. A bare CInstrumentFee stands for the case where the detail is
// absent.
boost::shared_ptr<CInstrumentFee> feeWithSettlement(const std::string& market, const std::string& code,
                                                    double settlement)
{
    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    instrument->SettlementPrice = settlement;
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = instrument;
    return fee;
}

boost::shared_ptr<COrderDetail> order(const boost::shared_ptr<CAccountInfo>& account, const std::string& id)
{
    return unnamedOrder(account, id);
}

// Waits until everything queued on the accounts strand before this call has run.
void drainAccountsStrand()
{
    const boost::shared_ptr<net::RPCEngine::Strand> strand =
        utils::CSingletonT<net::RPCEngine>::instance()->getStrand("accounts");
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    // The strand runs its handlers one after another in the order they were posted, so once this
    // one has run, the earlier ones are finished. It captures the locals by reference, which is
    // why the function waits for it before returning.
    boost::asio::post(*strand, [&] {
        std::lock_guard<std::mutex> guard(mutex);
        done = true;
        // Notified while the mutex is still held. The waiter cannot see done, return and destroy
        // the condition variable until this call is over.
        ran.notify_all();
    });
    std::unique_lock<std::mutex> guard(mutex);
    // The predicate covers a handler that ran before the wait began as well as spurious wake-ups.
    // On a timeout ASSERT_TRUE leaves only this helper: the calling test is marked failed but
    // carries on.
    ASSERT_TRUE(ran.wait_for(guard, std::chrono::seconds(60), [&] { return done; }));
}

// ---- construction ----

TEST(CAccountDataLifecycleTest, EveryConstructorStartsEmptyButForItsOwnDefaultCalcRecord)
{
    // The default constructor and three startup modes, with the first argument at 0, at an
    // ordinary value and at INT_MAX. All of them have to give the same starting state.
    const std::vector<boost::shared_ptr<CAccountData>> stores = {
        boost::make_shared<CAccountData>(),
        boost::make_shared<CAccountData>(100, ACCOUNT_STARTUP_LOCAL_ACCOUNT),
        boost::make_shared<CAccountData>(INT_MAX, ACCOUNT_STARTUP_PRICE_PUBLISH),
        boost::make_shared<CAccountData>(0, ACCOUNT_STARTUP_SERVER_POSITION),
    };
    std::vector<boost::shared_ptr<CCalcInfo>> calcInfos;
    for (const boost::shared_ptr<CAccountData>& store : stores) {
        EXPECT_EQ(1, store->getStructDataSize(RECORD_CALC_INFO));
        EXPECT_FALSE(store->initialized());
        EXPECT_TRUE(store->getTradeDate().empty());
        EXPECT_TRUE(store->getKey().empty());
        EXPECT_FALSE(store->getAccountInfo());
        EXPECT_FALSE(store->getAccountCalcInfo());
        EXPECT_FALSE(store->isNewCalcMode());

        // The one record is a default calculation record filed under its own (empty) key.
        const boost::shared_ptr<CCalcInfo> calcInfo = store->getCalcInfo();
        // Fatal, because the next lines dereference the record.
        ASSERT_TRUE(calcInfo);
        EXPECT_TRUE(calcInfo->isEqual(CCalcInfo()));
        // Looks the record up a second way, by type and by its own hash key. Getting the same
        // pointer shows that getCalcInfo() returns the filed record and not a fresh default.
        EXPECT_EQ(calcInfo, store->getData(RECORD_CALC_INFO, calcInfo->getHashKey(0)));
        calcInfos.push_back(calcInfo);
    }
    // Each store has its own, so changing one store's settings leaves the others alone.
    EXPECT_NE(calcInfos[0], calcInfos[1]);
}

TEST(CAccountDataLifecycleTest, TheStartupModeOfTheConstructorReachesTheUpdatePath)
{
    CTraderCenterScope scope;
    // Two separate objects describing the same account. EXPECT_EQ on shared pointers compares
    // addresses, so the checks below can tell which of the two an order ends up with.
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountInfo> partial = testAccount(2, "8800001");

    const boost::shared_ptr<CAccountData> localStore =
        boost::make_shared<CAccountData>(3000, ACCOUNT_STARTUP_LOCAL_ACCOUNT);
    localStore->setAccountInfo(account);
    // The order arrives with the other account object. A store in local-account mode swaps in the
    // one it was given through setAccountInfo(), changing the caller's order in place.
    const boost::shared_ptr<COrderDetail> translated = order(partial, "1");
    localStore->updateData(translated, false);
    EXPECT_EQ(account, translated->m_accountInfo);

    const boost::shared_ptr<CAccountData> defaultStore = boost::make_shared<CAccountData>();
    defaultStore->setAccountInfo(account);
    // Same input on a default-constructed store, where the order keeps the account object it came
    // with. The difference therefore comes from the startup mode alone.
    const boost::shared_ptr<COrderDetail> kept = order(partial, "1");
    defaultStore->updateData(kept, false);
    EXPECT_EQ(partial, kept->m_accountInfo);
}

// ---- account info and the new-calculation flag ----

TEST(CAccountDataLifecycleTest, NewCalculationFlagComesFromTheBrokerTypeOrElseThePrimitive)
{
    // newCalc is the flag expected from the store, and asked says whether the primitive should
    // have been consulted. In the listed rows primitiveSays is false while newCalc is true, so a
    // true flag cannot have come from the primitive.
    const struct {
        int brokerType;
        bool primitiveSays;
        bool newCalc;
        bool asked;
    } cases[] = {
        // Listed broker types never ask the primitive, whatever it would say.
        {1, false, true, false},  {2, false, true, false},  {3, false, true, false},  {5, false, true, false},
        {6, false, true, false},  {7, false, true, false},  {8, false, true, false},  {10, false, true, false},
        {11, false, true, false}, {12, false, true, false}, {14, false, true, false}, {15, false, true, false},
        {16, false, true, false}, {17, false, true, false},
        // Every other one takes the primitive's answer.
        {4, true, true, true},    {4, false, false, true},  {13, true, true, true},   {9, false, false, true},
        {1001, true, true, true}, {1002, false, false, true}, {15002, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokerType);
        // Scope and primitive are built anew for each row, so the recorded queries belong to that
        // row only.
        CTraderCenterScope scope;
        const boost::shared_ptr<CFakePrimitive> primitive = boost::make_shared<CFakePrimitive>();
        primitive->setNewCalcBrokerType(c.brokerType, c.primitiveSays);
        scope->setPrimitive(primitive);

        const boost::shared_ptr<CAccountData> store = newStore();
        store->setAccountInfo(testAccount(c.brokerType, "A1"));
        EXPECT_EQ(c.newCalc, store->isNewCalcMode());
        // Compares the whole query list: exactly one question with the row's own broker type, or
        // none. Asking twice would fail too.
        EXPECT_EQ(c.asked ? std::vector<int>{c.brokerType} : std::vector<int>{}, primitive->brokerTypeQueries());
    }
}

TEST(CAccountDataLifecycleTest, WithoutAPrimitiveAnUnlistedBrokerTypeIsNotNewCalculation)
{
    CTraderCenterScope scope;
    scope->setPrimitive(boost::shared_ptr<IPrimitive>());
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(testAccount(4, "A1"));
    EXPECT_FALSE(store->isNewCalcMode());
    // The same store is reused to show that the flag is worked out again on each setAccountInfo():
    // false for type 4, then true for type 2, still without a primitive.
    store->setAccountInfo(testAccount(2, "A1"));
    EXPECT_TRUE(store->isNewCalcMode());
}

TEST(CAccountDataLifecycleTest, AnotherAccountInfoReplacesKeyAndFlagAndNothingElse)
{
    CTraderCenterScope scope;
    const boost::shared_ptr<CAccountData> store = newStore();
    // Broker type 2 sets the flag to true. The change to type 4 below then has something to turn
    // off.
    const boost::shared_ptr<CAccountInfo> first = testAccount(2, "A1");
    store->setAccountInfo(first);
    store->setData(plainRecord("a"));
    store->setTradeDate("20240102");
    store->setCloseInitiaized(true);

    const boost::shared_ptr<CAccountInfo> second = testAccount(4, "A2");
    store->setAccountInfo(second);
    EXPECT_EQ(second, store->getAccountInfo());
    EXPECT_EQ(second->getKey(), store->getKey());
    // Guards the check above it: if both accounts had the same key, a store that never updated its
    // key would pass.
    EXPECT_NE(first->getKey(), store->getKey());
    EXPECT_FALSE(store->isNewCalcMode());   // the in-memory primitive answers false for 4
    EXPECT_TRUE(store->initialized());
    EXPECT_EQ("20240102", store->getTradeDate());
    EXPECT_EQ(1, store->getStructDataSize(kPlainType));
    EXPECT_EQ(1, store->getStructDataSize(RECORD_CALC_INFO));
}

// ---- trade date ----

TEST(CAccountDataLifecycleTest, ATradeDateChangeIsLoggedOnceWithTheOldAndNewDate)
{
    CLogCenterGuard logCenter;
    // With asynchronous logging off, messages are written within the call that logs them, so the
    // entries can be read right after the last setTradeDate() without waiting.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());

    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    store->setAccountInfo(account);

    store->setTradeDate("");           // ignored: nothing stored, nothing logged
    EXPECT_TRUE(store->getTradeDate().empty());
    store->setTradeDate("20240102");   // from empty
    store->setTradeDate("20240102");   // the same date again
    // Leaves the stored date alone. The next message still names 20240102 as the old date, which
    // it could not do had this call replaced it.
    store->setTradeDate("");
    store->setTradeDate("20240103");
    EXPECT_EQ("20240103", store->getTradeDate());

    const std::vector<CLogEntry> entries = capture.entries();
    // Five calls, two entries: only the first 20240102 and the later 20240103 change the date.
    // Fatal because both entries are indexed below.
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("account " + account->getKey() + " tradedate change, old: , new: 20240102.", entries[0].message);
    EXPECT_EQ("account " + account->getKey() + " tradedate change, old: 20240102, new: 20240103.",
              entries[1].message);
    EXPECT_EQ(log4cxx::Level::INFO_INT, entries[0].level);
    EXPECT_EQ(log4cxx::Level::INFO_INT, entries[1].level);
}

TEST(CAccountDataLifecycleTest, ATradeDateChangeAboveInfoIsNotLogged)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Raising the threshold to warn suppresses the info message. The date must be stored all the
    // same, so the update may not depend on whether logging is enabled.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getWarn());

    const boost::shared_ptr<CAccountData> store = newStore();
    store->setTradeDate("20240102");
    EXPECT_EQ("20240102", store->getTradeDate());
    EXPECT_EQ(0u, capture.entries().size());
}

// ---- settlement prices ----

class CSettlementTest : public ::testing::Test {
protected:
    // Puts the recording fee centre in place before the store is created, so each price question
    // the store asks during a test is captured.
    void SetUp() override
    {
        m_feeCenter = boost::make_shared<CRecordingFeeCenter>();
        m_scope->setFeeCenter(m_feeCenter);
        m_account = testAccount(1, "F001");
        m_store = newStore();
        m_store->setAccountInfo(m_account);
    }

    // Declared first and therefore destroyed last: the trader centre set-up is still there while
    // the store is being released.
    CTraderCenterScope m_scope;
    boost::shared_ptr<CRecordingFeeCenter> m_feeCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(CSettlementTest, StoredFuturesPricesAnswerFirstAndEverythingElseAsksTheFeeCentre)
{
    // The fee centre's prices differ from the stored ones, 3400 against 3512 for rb2405 and 9.5
    // against 10 for 600000, so the returned number shows which source answered.
    m_feeCenter->setInstrumentFee(m_account->getKey(), "SF", "rb2405", feeWithSettlement("SF", "rb2405", 3400.0));
    m_feeCenter->setInstrumentFee(m_account->getKey(), "SF", "cu2405", feeWithSettlement("SF", "cu2405", 68000.0));
    m_feeCenter->setInstrumentFee(m_account->getKey(), "SH", "600000", feeWithSettlement("SH", "600000", 9.5));
    m_feeCenter->setInstrumentFee(m_account->getKey(), "SF", "al2405", boost::make_shared<CInstrumentFee>());
    // The map is keyed by instrument code alone, without a market. That is how an entry for 600000
    // can exist although the market passed later decides that it is not used.
    m_store->setLastSettlement({{"rb2405", 3512.0}, {"cu2405", DBL_MAX}, {"600000", 10.0}});

    const struct {
        const char* market;
        const char* code;
        double expected;
        bool asksFeeCentre;
    } cases[] = {
        {"SF", "rb2405", 3512.0, false},   // stored for a futures market
        {"SHFE", "rb2405", 3512.0, false}, // the exchange name counts as a futures market too
        {"SF", "cu2405", 68000.0, true},   // a stored DBL_MAX is no price
        {"SH", "600000", 9.5, true},       // not a futures market: the stored entry is not consulted
        {"SF", "ni2405", DBL_MAX, true},   // neither stored nor a fee record
        {"SF", "al2405", DBL_MAX, true},   // a fee record without its instrument
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.code);
        // Questions add up over the rows, so each row is judged by the increase. The first two
        // rows add none and the other four add one each.
        const std::size_t before = m_feeCenter->questions().size();
        EXPECT_EQ(c.expected, m_store->getLastSettlement(c.market, c.code));
        const auto questions = m_feeCenter->questions();
        // Fatal, since back() on an empty list would be undefined behaviour.
        ASSERT_EQ(before + (c.asksFeeCentre ? 1u : 0u), questions.size());
        if (c.asksFeeCentre) {
            EXPECT_EQ(m_account, std::get<0>(questions.back()));
            EXPECT_EQ(c.market, std::get<1>(questions.back()));
            EXPECT_EQ(c.code, std::get<2>(questions.back()));
        }
    }
}

TEST_F(CSettlementTest, SettingPricesReplacesTheWholeMap)
{
    m_store->setLastSettlement({{"rb2405", 3512.0}, {"cu2405", 68100.0}});
    // The second map has no rb2405, so that price must disappear instead of being merged in. The
    // fee centre holds no records in this test, which makes DBL_MAX the answer for anything not in
    // the map.
    m_store->setLastSettlement({{"cu2405", 68200.0}});
    EXPECT_EQ(68200.0, m_store->getLastSettlement("SF", "cu2405"));
    EXPECT_EQ(DBL_MAX, m_store->getLastSettlement("SF", "rb2405"));
    m_store->setLastSettlement({});
    EXPECT_EQ(DBL_MAX, m_store->getLastSettlement("SF", "cu2405"));
}

TEST_F(CSettlementTest, WithoutAFeeCentreOnlyStoredPricesAreKnown)
{
    // Overrides the fee centre that SetUp() installed. Without one, a missing price has to end as
    // DBL_MAX, for a futures market as well as for one whose stored prices are not consulted.
    m_scope->setFeeCenter(boost::shared_ptr<IFeeCenter>());
    m_store->setLastSettlement({{"rb2405", 3512.0}});
    EXPECT_EQ(3512.0, m_store->getLastSettlement("SF", "rb2405"));
    EXPECT_EQ(DBL_MAX, m_store->getLastSettlement("SF", "cu2405"));
    EXPECT_EQ(DBL_MAX, m_store->getLastSettlement("SH", "600000"));
}

// ---- calculation records ----

TEST(CAccountDataLifecycleTest, ASubAccountCalculatesWithItsRegisteredMainAccountsSettings)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountData> mainStore = newStore();
    mainStore->setAccountInfo(testAccount(2, "A1"));
    const boost::shared_ptr<CAccountData> subStore = newStore();
    // Same broker type and account id as the main account, with a third argument that makes it a
    // sub-account. getAccountMainKey() leads from it back to the key the main store is registered
    // under.
    const boost::shared_ptr<CAccountInfo> subAccount = testAccount(2, "A1", "P7");
    subStore->setAccountInfo(subAccount);

    const boost::shared_ptr<CCalcInfo> own = subStore->getCalcInfo();
    ASSERT_TRUE(own);
    EXPECT_NE(mainStore->getCalcInfo(), own);   // main account not registered yet: its own record

    // Nothing is called on the sub store between the two checks, yet its answer changes. The main
    // account is thus looked up on each getCalcInfo() call and not fixed when the account is set,
    // so the registration order does not matter.
    dataCenter->addAccount(CPortfolioHelper::getAccountMainKey(subAccount), mainStore);
    EXPECT_EQ(mainStore->getCalcInfo(), subStore->getCalcInfo());

    // A main account registered under its own key answers with its own record.
    dataCenter->addAccount(mainStore->getKey(), mainStore);
    EXPECT_TRUE(mainStore->getCalcInfo());
}

TEST(CAccountDataLifecycleTest, CalcInfoIsEmptyWhenTheRecordIsMissingOrOfAnotherClass)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<CCalcInfo> replacement = boost::make_shared<CCalcInfo>();
    replacement->m_nMarginPriceType = '3';
    // The replacement has the same key as the default record, so it takes that record's place
    // instead of standing beside it.
    store->setData(replacement);
    EXPECT_EQ(replacement, store->getCalcInfo());

    store->setData(boost::make_shared<CForeignCalcRecord>());
    // The count of one shows that the foreign record displaced the CCalcInfo. The empty answer
    // that follows is therefore due to the record's class, not to a missing record.
    EXPECT_EQ(1, store->getStructDataSize(RECORD_CALC_INFO));
    EXPECT_FALSE(store->getCalcInfo());

    // Removes everything filed under the type, which gives the other way to an empty answer: no
    // record at all.
    store->removeMetaData(RECORD_CALC_INFO);
    EXPECT_FALSE(store->getCalcInfo());
}

TEST(CAccountDataLifecycleTest, AccountCalcInfoIsHandedBackAsGivenAlsoWhileOtherThreadsReplaceIt)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<CAccountCalcInfo> a = boost::make_shared<CAccountCalcInfo>();
    const boost::shared_ptr<CAccountCalcInfo> b = boost::make_shared<CAccountCalcInfo>();
    store->setAccountCalcInfo(a);
    EXPECT_EQ(a, store->getAccountCalcInfo());

    std::atomic<bool> stop(false);
    // Counts any pointer that is neither a nor b, such as one read halfway through a replacement.
    // The readers only count; the assertion is made on the test thread after they have been
    // joined.
    std::atomic<int> foreign(0);
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const boost::shared_ptr<CAccountCalcInfo> seen = store->getAccountCalcInfo();
                if (seen != a && seen != b) {
                    ++foreign;
                }
            }
        });
    }
    for (int i = 0; i < 20000; ++i) {
        // Even passes set b and odd ones set a. The last pass is 19999, which is odd, so a must be
        // the final value checked below.
        store->setAccountCalcInfo(i % 2 == 0 ? b : a);
    }
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(0, foreign.load());
    EXPECT_EQ(a, store->getAccountCalcInfo());

    // A null pointer is accepted and simply clears the setting.
    store->setAccountCalcInfo(boost::shared_ptr<CAccountCalcInfo>());
    EXPECT_FALSE(store->getAccountCalcInfo());
}

// ---- clear and destruction ----

class CClearTest : public ::testing::Test {
protected:
    // Gives the store one of everything that clear() might touch. The subscription is made before
    // the order is updated, so m_published stands at 1 when a test starts; the plain record is of
    // another type and does not count.
    void SetUp() override
    {
        m_scope->setFeeCenter(m_feeCenter);
        m_account = testAccount(2, "8800001");
        m_store = newStore();
        m_store->setAccountInfo(m_account);
        m_dataCenter->addAccount(m_account->getKey(), m_store);
        m_store->setTradeDate("20240102");
        m_store->setAccountCalcInfo(m_accountCalcInfo);
        m_store->setLastSettlement({{"rb2405", 3512.0}});
        // The handle is kept in a member so that the subscription lasts beyond SetUp(). The
        // callback captures the fixture, whose counter it raises.
        m_subscription = m_store->subscribe(RECORD_ORDER_DETAIL, std::string(),
                                            [this](const boost::shared_ptr<IData>&) { ++m_published; });
        m_store->setData(plainRecord("a"));
        m_store->updateData(order(m_account, "1"), false);
        m_store->setCloseInitiaized(true);
    }

    // Both scopes come before the store in declaration order, so they are torn down after it.
    CTraderCenterScope m_scope;
    CDataCenterScope m_dataCenter;
    boost::shared_ptr<CRecordingFeeCenter> m_feeCenter = boost::make_shared<CRecordingFeeCenter>();
    boost::shared_ptr<CAccountCalcInfo> m_accountCalcInfo = boost::make_shared<CAccountCalcInfo>();
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CAccountData::SubRequest> m_subscription;
    int m_published = 0;
};

TEST_F(CClearTest, ClearEmptiesRecordsSubscriptionsSettlementsAndTheInitialisedFlag)
{
    // These two checks make sure there was something to clear; otherwise the zeros below would
    // prove nothing.
    ASSERT_EQ(1, m_published);
    ASSERT_EQ(1, m_store->getStructDataSize(RECORD_ORDER_DETAIL));

    m_store->clear();

    EXPECT_FALSE(m_store->initialized());
    EXPECT_EQ(0, m_store->getStructDataSize(RECORD_CALC_INFO));   // the default calculation record goes too
    EXPECT_EQ(0, m_store->getStructDataSize(RECORD_ORDER_DETAIL));
    EXPECT_EQ(0, m_store->getStructDataSize(kPlainType));
    EXPECT_FALSE(m_store->getCalcInfo());
    {
        // getDatas() exposes the store's own container, so it is read under the store's lock. The
        // block releases that lock before the store is used again.
        CAccountData::Lock lock(m_store);
        EXPECT_TRUE(m_store->getDatas().empty());
    }

    // The settlement map is gone: a futures price is asked of the fee centre.
    EXPECT_EQ(DBL_MAX, m_store->getLastSettlement("SF", "rb2405"));
    // SetUp() stored 3512 for rb2405, which would have been returned without any question. One
    // question means the map was really consulted in vain.
    EXPECT_EQ(1u, m_feeCenter->questions().size());

    // Subscriptions are gone; their handles stay harmless.
    m_store->updateData(order(m_account, "2"), false);
    EXPECT_EQ(1, m_published);
    EXPECT_EQ(1, m_store->getStructDataSize(RECORD_ORDER_DETAIL));   // the store works on
    m_subscription.reset();
}

TEST_F(CClearTest, ClearKeepsAccountTradeDateAndCalculationRecords)
{
    // The account calculation info checked here is a member set through its own setter. It is
    // separate from the RECORD_CALC_INFO record, which clear() does remove.
    m_store->clear();
    EXPECT_EQ(m_account, m_store->getAccountInfo());
    EXPECT_EQ(m_account->getKey(), m_store->getKey());
    EXPECT_TRUE(m_store->isNewCalcMode());
    EXPECT_EQ("20240102", m_store->getTradeDate());
    EXPECT_EQ(m_accountCalcInfo, m_store->getAccountCalcInfo());
}

TEST_F(CClearTest, ClearKeepsTheBatchCacheAndTheCachingFlag)
{
    // From here until flushDatas(), updates are collected for one batch instead of being signalled
    // singly.
    m_store->startCacheDatas();
    const boost::shared_ptr<COrderDetail> cached = order(m_account, "7");
    m_store->updateData(cached, false);
    ASSERT_TRUE(m_dataCenter->batches().empty());

    m_store->clear();
    // clear() reset the initialised flag, so it is set again before the update whose signalling is
    // observed.
    m_store->setCloseInitiaized(true);

    // Still caching: a further record joins the batch instead of raising its own signal.
    const std::size_t singles = m_dataCenter->singles().size();
    const boost::shared_ptr<COrderDetail> later = order(m_account, "8");
    m_store->updateData(later, false);
    EXPECT_EQ(singles, m_dataCenter->singles().size());

    m_store->flushDatas();
    const std::vector<CFakeDataCenter::CBatchUpdate> batches = m_dataCenter->batches();
    ASSERT_EQ(1u, batches.size());
    // Order 7 was cached before clear() and order 8 after it, and both arrive in the same batch.
    // The cache holds on to its records even though the store itself has dropped them.
    ASSERT_EQ(2u, batches[0].records.size());
    // Membership is checked by pointer, and the order within the batch is left open.
    EXPECT_TRUE(std::find(batches[0].records.begin(), batches[0].records.end(), cached) != batches[0].records.end());
    EXPECT_TRUE(std::find(batches[0].records.begin(), batches[0].records.end(), later) != batches[0].records.end());
}

TEST_F(CClearTest, ClearingTwiceOrAFreshStoreIsHarmless)
{
    m_store->clear();
    m_store->clear();
    EXPECT_FALSE(m_store->initialized());
    EXPECT_EQ(m_account->getKey(), m_store->getKey());

    const boost::shared_ptr<CAccountData> fresh = newStore();
    // A store that never had an account still owns its default calculation record, so the count
    // goes from 1 to 0 here as well.
    fresh->clear();
    EXPECT_EQ(0, fresh->getStructDataSize(RECORD_CALC_INFO));
    EXPECT_TRUE(fresh->getKey().empty());
}

TEST(CAccountDataLifecycleTest, ADestroyedStoreLeavesItsHandlesAndQueuedWorkHarmless)
{
    // Handle, weak pointer and counter are declared outside the block so that they outlive the
    // store. The callback refers to the counter by reference.
    boost::shared_ptr<CAccountData::SubRequest> handle;
    boost::weak_ptr<CAccountData> weak;
    int published = 0;
    {
        const boost::shared_ptr<CAccountData> store = newStore();
        store->setAccountInfo(testAccount(2, "8800001"));
        handle = store->subscribe(kPlainType, std::string(), [&](const boost::shared_ptr<IData>&) { ++published; });
        store->updateData(plainRecord("a"), false);
        store->setCloseInitiaized(true);
        store->startCacheDatas();
        // Caching holds back the signal to the data centre, not the subscribers: this record still
        // reaches the callback, which is why published ends at 2.
        store->updateData(plainRecord("b"), true);
        weak = store;
    }
    // Neither the subscription handle nor the caching started above may own the store. A strong
    // reference in either would keep it alive past the block.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(2, published);
    // The timer stop the destructor queued runs after the store is gone.
    drainAccountsStrand();
    handle.reset();
}

TEST(CAccountDataLifecycleTest, ClearRacingUpdatesAndSubscribersNeitherDeadlocksNorLeavesStaleState)
{
    CTraderCenterScope scope;
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    dataCenter->addAccount(account->getKey(), store);
    store->setCloseInitiaized(true);

    std::atomic<bool> stop(false);
    std::atomic<int> calls(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because the loop variable changes and goes away. The rest is
        // captured by reference and stays valid, as all threads are joined before the test
        // returns.
        threads.emplace_back([&, t] {
            int i = 0;
            while (!stop) {
                // Subscribers come and go; their callbacks read the store's locked state.
                const boost::shared_ptr<CAccountData::SubRequest> handle =
                    store->subscribe(kPlainType, std::string(), [&](const boost::shared_ptr<IData>&) {
                        // Calling back into the store from a callback would hang if updates were
                        // published while holding a non-recursive lock that these getters need.
                        store->initialized();
                        store->getTradeDate();
                        ++calls;
                    });
                // Thread number and counter make each key unique, such as "0-0", "0-1" and "1-0",
                // so the threads keep adding records instead of overwriting one another's.
                store->updateData(plainRecord(std::to_string(t) + "-" + std::to_string(i++)), false);
                // i has already been incremented, so the first pass sets 20240103 and the next
                // 20240102. Alternating makes the threads really change the date instead of
                // repeating the same one.
                store->setTradeDate(i % 2 == 0 ? "20240102" : "20240103");
            }
        });
    }
    threads.emplace_back([&] {
        // Waits for the first callback so that the clears hit a store already under load. It also
        // guarantees that calls is above zero at the end.
        while (calls == 0) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 200; ++i) {
            store->clear();
            store->setCloseInitiaized(true);
            std::this_thread::yield();
        }
    });
    // The clearing thread was added last. It is joined first, while the updaters are still
    // running, and then removed, because joining a thread twice is an error.
    threads.back().join();
    threads.pop_back();
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GT(calls.load(), 0);

    // Updates may have landed after the last of the 200 clears, so the empty state can be checked
    // only after one more clear with all threads stopped.
    store->clear();
    EXPECT_FALSE(store->initialized());
    EXPECT_EQ(0, store->getStructDataSize(kPlainType));
    EXPECT_EQ(account->getKey(), store->getKey());
    // Lets work queued on the strand finish while the scopes set up at the top are still in place.
    drainAccountsStrand();
}

}  // namespace
}  // namespace test
}  // namespace qnservice
