// The update path of the account store: publication to subscribers, start-up modes, the data-center signals and
// the batch cache; and the subscription table underneath.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "records/AccountRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace test {
namespace {

// Collects what a subscription receives.
struct CReceived {
    // Keeps the shared pointers in order of arrival, repeats included, so a test can check which
    // objects came, how often and in what order.
    std::vector<boost::shared_ptr<IData>> records;
    CAccountData::DataCallback callback()
    {
        // The returned callback holds a bare `this`, so the collector must stay in place and
        // outlive the subscription. The tests declare it before the handle: locals are destroyed
        // in reverse order, so the handle goes first.
        return [this](const boost::shared_ptr<IData>& record) { records.push_back(record); };
    }
};

// Gives an order whose key is built from the account, SH and the id. The account may be null,
// which the test of records without account info relies on.
boost::shared_ptr<COrderDetail> order(const boost::shared_ptr<CAccountInfo>& account, const std::string& id)
{
    return unnamedOrder(account, id);
}

// Sets nothing but the account, and a null account is accepted, which gives an account detail
// without account info.
boost::shared_ptr<CAccountDetail> accountDetail(const boost::shared_ptr<CAccountInfo>& account)
{
    const boost::shared_ptr<CAccountDetail> record = boost::make_shared<CAccountDetail>();
    record->m_accountInfo = account;
    return record;
}

// A store with an account, registered in a fake data center and initialised.
class CRegisteredStoreTest : public ::testing::Test {
protected:
    // The order of the steps matters: the store gets its account first, is then entered under that
    // account's key, and is raised to initialised last. Signals need both the registration and the
    // initialisation, so tests for the uninitialised state lower the flag again themselves.
    void SetUp() override
    {
        m_account = testAccount(2, "8800001");
        m_store = newStore();
        m_store->setAccountInfo(m_account);
        m_dataCenter->addAccount(m_account->getKey(), m_store);
        m_store->setCloseInitiaized(true);
    }

    // A deal of order 1001 of SH 600000 in the store's account.
    boost::shared_ptr<CDealDetail> deal(const std::string& id, int volume = 100) const
    {
        // The direction is left at its default, so deals made here differ in id and volume alone.
        // Two deals with an empty id therefore get the same key, whatever their volumes.
        const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
        record->m_accountInfo = m_account;
        record->m_strExchangeID = "SH";
        record->m_strInstrumentID = "600000";
        record->m_strDealID = id;
        record->m_strOrderSysID = "1001";
        record->m_nVolume = volume;
        return record;
    }

    // Declared first and so destroyed last, after the fixture has dropped its own references to
    // the store and the account. GoogleTest builds a new fixture for each test, so signals
    // recorded by one test don't reach the next.
    CDataCenterScope m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST(CAccountDataUpdateTest, SubscribersOfAKeyGetItsRecordsAndSubscribersOfTheEmptyKeyGetAll)
{
    // No account and no data center are set up here: publication to subscribers works without
    // either.
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<IData> first = order(account, "1001");
    const boost::shared_ptr<IData> second = order(account, "1002");

    CReceived all, one, other, wrongType;
    // The handles are kept in named variables because the subscription lasts as long as its
    // handle; a discarded result would end it before the first record.
    const auto allHandle = store->subscribe(RECORD_ORDER_DETAIL, "", all.callback());
    const auto oneHandle = store->subscribe(RECORD_ORDER_DETAIL, first->getKey(), one.callback());
    const auto otherHandle = store->subscribe(RECORD_ORDER_DETAIL, "no such key", other.callback());
    const auto typeHandle = store->subscribe(RECORD_DEAL_DETAIL, "", wrongType.callback());

    // The same object is pushed twice on purpose. The sequence first, second, first gives three
    // calls for the empty key and two for the key of `first`, so a repeated push is published
    // again and not filtered out.
    store->updateData(first, false);
    store->updateData(second, false);
    store->updateData(first, false);

    // Shared pointers compare by address, so these checks demand the very objects that were
    // pushed, not equal copies.
    EXPECT_EQ((std::vector<boost::shared_ptr<IData>>{first, second, first}), all.records);
    EXPECT_EQ((std::vector<boost::shared_ptr<IData>>{first, first}), one.records);
    EXPECT_TRUE(other.records.empty());
    EXPECT_TRUE(wrongType.records.empty());
}

TEST(CAccountDataUpdateTest, ARecordWithAnEmptyKeyIsPublishedOnceUnderTheEmptyKey)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    int calls = 0;
    // For a record with an empty key, its own key and the catch-all key are the same. Publishing
    // under both without a check would call this subscriber twice for one record, giving 2 instead
    // of 1 at the first expectation.
    const auto handle = store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++calls; });
    store->updateData(plainRecord(""), false);
    EXPECT_EQ(1, calls);
    store->updateData(plainRecord("k"), false);
    EXPECT_EQ(2, calls);
}

TEST(CAccountDataUpdateTest, EmptyRecordsAreIgnored)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(testAccount(2, "A"));
    // Registration and initialisation are both done so that a signal would be possible. Without
    // them the empty list of singles at the end would prove nothing about null records.
    dataCenter->addAccount(store->getKey(), store);
    store->setCloseInitiaized(true);
    int calls = 0;
    const auto handle = store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++calls; });

    // Both ways in, the publishing one and the plain storing one, must accept a null pointer and
    // return without calling a subscriber.
    store->updateData(boost::shared_ptr<IData>(), false);
    store->setData(boost::shared_ptr<IData>());
    EXPECT_EQ(0, calls);
    EXPECT_TRUE(dataCenter->singles().empty());
}

TEST(CAccountDataUpdateTest, StartupModeOneStoresPositionDetailsWithoutPublishingThem)
{
    // Each row pairs a start-up mode with whether position details reach subscribers in it; a
    // single mode is expected to hold them back.
    const struct {
        int mode;
        bool detailPublished;
    } cases[] = {
        {ACCOUNT_STARTUP_NORMAL, true},
        {ACCOUNT_STARTUP_SERVER_POSITION, false},
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, true},
        {ACCOUNT_STARTUP_PLAIN_STATICS, true},
        {ACCOUNT_STARTUP_PRICE_PUBLISH, true},
    };
    for (const auto& c : cases) {
        // The mode is given when the store is made, so each row needs a store of its own.
        const boost::shared_ptr<CAccountData> store = newStore(c.mode);
        const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A");
        store->setAccountInfo(account);
        CReceived details, statics;
        const auto detailHandle = store->subscribe(RECORD_POSITION_DETAIL, "", details.callback());
        const auto staticsHandle = store->subscribe(RECORD_POSITION_STATICS, "", statics.callback());

        const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
        detail->m_accountInfo = account;
        detail->m_strExchangeID = "SH";
        detail->m_strInstrumentID = "600000";
        const boost::shared_ptr<CPositionStatics> stat = boost::make_shared<CPositionStatics>();
        stat->m_accountInfo = account;
        stat->m_strExchangeID = "SH";
        stat->m_strInstrumentID = "600000";
        store->updateData(detail, false);
        store->updateData(stat, false);

        // The detail must be found in the store in each of the modes, including the one that
        // doesn't publish it: the mode affects publication, not storage.
        EXPECT_EQ(detail, store->getData(RECORD_POSITION_DETAIL, detail->getKey())) << "mode " << c.mode;
        EXPECT_EQ(c.detailPublished ? 1u : 0u, details.records.size()) << "mode " << c.mode;
        // Position statics are published in each of the modes, which shows that the suppression is
        // tied to the record type and doesn't silence the store as a whole.
        EXPECT_EQ(1u, statics.records.size()) << "mode " << c.mode;
    }
}

TEST(CAccountDataUpdateTest, AStoreThatIsNotTheRegisteredOneNeverSignalsNorCaches)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");

    const boost::shared_ptr<CAccountData> noKey = newStore();
    const boost::shared_ptr<CAccountData> unregistered = newStore();
    unregistered->setAccountInfo(account);
    const boost::shared_ptr<CAccountData> shadowed = newStore();   // another store holds its key
    shadowed->setAccountInfo(account);
    const boost::shared_ptr<CAccountData> registered = newStore();
    registered->setAccountInfo(account);
    // From here on the account's key leads to `registered`, while two other stores carry the same
    // account. A look-up that merely finds some store under the key isn't enough: the store found
    // must be the one that is asking.
    dataCenter->addAccount(account->getKey(), registered);
    // Even an entry under the empty string must not make the store without an account signal.
    dataCenter->addAccount("", noKey);

    for (const auto& store : {noKey, unregistered, shadowed}) {
        // Each store is initialised and then taken through every route: a single record, a batch
        // flag, caching and a flush. Silence can then come from nothing but the failed
        // registration check.
        store->setCloseInitiaized(true);
        store->updateData(order(account, "1"), false);
        store->updateData(order(account, "2"), true);
        store->startCacheDatas();
        store->updateData(order(account, "3"), false);
        store->flushDatas();
    }
    EXPECT_TRUE(dataCenter->singles().empty());
    EXPECT_TRUE(dataCenter->batches().empty());

    // Registered later, the stores show that nothing was cached meanwhile.
    for (const auto& store : {unregistered, shadowed}) {
        // With the store now entered under its key, a flush would raise a batch if records 2 or 3
        // had been kept earlier.
        dataCenter->addAccount(account->getKey(), store);
        store->flushDatas();
    }
    EXPECT_TRUE(dataCenter->batches().empty());
    // All three orders are in the store, so the missing signals didn't cost any data.
    EXPECT_EQ(3, unregistered->getStructDataSize(RECORD_ORDER_DETAIL));
}

TEST_F(CRegisteredStoreTest, ARegisteredInitialisedStoreSignalsEveryRecord)
{
    const boost::shared_ptr<IData> record = order(m_account, "1001");
    m_store->updateData(record, false);

    const auto singles = m_dataCenter->singles();
    ASSERT_EQ(1u, singles.size());
    // The signal carries the same account object that the store was given, not one rebuilt from
    // the key.
    EXPECT_EQ(m_account, singles[0].account);
    EXPECT_EQ(record, singles[0].record);
    // Error id 0 stands for no error: an ordinary update is signalled with an empty error.
    EXPECT_EQ(0, singles[0].error.errorID());
    EXPECT_TRUE(m_dataCenter->batches().empty());
}

TEST_F(CRegisteredStoreTest, BeforeInitialisationRecordsAreOnlyStoredAndPublished)
{
    // The fixture has already initialised the store, so the flag is lowered to get the state
    // before initialisation.
    m_store->setCloseInitiaized(false);
    CReceived received;
    const auto handle = m_store->subscribe(RECORD_ORDER_DETAIL, "", received.callback());
    m_store->updateData(order(m_account, "1"), false);
    m_store->updateData(order(m_account, "2"), true);
    EXPECT_EQ(2u, received.records.size());
    EXPECT_TRUE(m_dataCenter->singles().empty());

    m_store->setCloseInitiaized(true);
    // The second order carried the batch flag. A flush after initialisation still raises nothing,
    // so records pushed before it aren't cached for later either.
    m_store->flushDatas();
    EXPECT_TRUE(m_dataCenter->batches().empty());
}

TEST_F(CRegisteredStoreTest, AStoreSaysOnceThatItRaisesNoSignalBeforeItIsInitialised)
{
    CLogCenterGuard logCenter;
    // With asynchronous logging off, a line is written during the call that causes it, so it can
    // be counted straight afterwards.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    // Compares the whole text of each line, account key included, so lines of another store aren't
    // counted and any change to the wording fails the test.
    const auto linesOf = [&capture](const std::string& accountKey) {
        const std::string line = "[AccountData][account|" + accountKey
            + "] not initialised: onDataUpdate/onDatasUpdate not raised until setInitialized, subscriptions still "
              "receive the records (those made since the last clear)";
        const std::vector<std::string> infos = capture.messagesAt(log4cxx::Level::INFO_INT);
        return std::count(infos.begin(), infos.end(), line);
    };

    const boost::shared_ptr<CAccountInfo> otherAccount = testAccount(2, "8800002");
    const boost::shared_ptr<CAccountData> other = newStore();
    other->setAccountInfo(otherAccount);
    m_dataCenter->addAccount(otherAccount->getKey(), other);
    m_store->setCloseInitiaized(false);

    // Three records of one store and one of another are mixed here, with and without the batch
    // flag. One line per account shows that the mark for having said it belongs to the store and
    // isn't shared between stores.
    m_store->updateData(order(m_account, "1"), false);
    m_store->updateData(order(m_account, "2"), true);
    other->updateData(order(otherAccount, "1"), false);
    m_store->updateData(order(m_account, "3"), false);
    EXPECT_EQ(1, linesOf(m_account->getKey()));
    EXPECT_EQ(1, linesOf(otherAccount->getKey()));

    // Initialised, the record is signalled and nothing is said; lowered again, the store has said it already.
    m_store->setCloseInitiaized(true);
    m_store->updateData(order(m_account, "4"), false);
    EXPECT_EQ(1u, m_dataCenter->singles().size());
    // Lowering the flag again doesn't reset the mark: the count stays at 1 over the whole life of
    // the store, not per uninitialised period.
    m_store->setCloseInitiaized(false);
    m_store->updateData(order(m_account, "5"), false);
    EXPECT_EQ(1, linesOf(m_account->getKey()));

    // First records racing on several threads: still one line.
    const boost::shared_ptr<CAccountInfo> racedAccount = testAccount(2, "8800003");
    // This store is not entered in the data center, yet the line is expected from it as well: the
    // message depends on the initialisation flag and not on the registration.
    const boost::shared_ptr<CAccountData> raced = newStore();
    raced->setAccountInfo(racedAccount);
    std::vector<std::thread> pushers;
    for (int t = 0; t < 4; ++t) {
        pushers.emplace_back([&raced, &racedAccount, t] {
            for (int i = 0; i < 100; ++i) {
                // The ids of the threads don't overlap: thread 0 uses 0 to 99, thread 1 uses 1000
                // to 1099, and so on up to 3099. The 400 records are all distinct, and any of them
                // may be the first.
                raced->updateData(order(racedAccount, std::to_string(t * 1000 + i)), false);
            }
        });
    }
    for (std::thread& pusher : pushers) {
        // All threads must be finished before the lines are counted, and before the store and the
        // account they hold by reference go away.
        pusher.join();
    }
    EXPECT_EQ(1, linesOf(racedAccount->getKey()));
}

// The deal statistics are built from the deals at setInitialized; a deal pushed later is filed and signalled but
// not counted, which the store says once, naming the first such deal.
TEST_F(CRegisteredStoreTest, ADealPushedAfterInitialisationIsSaidOncePerStore)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    const std::string prefix = "[AccountData][account|" + m_account->getKey() + "] deal ";
    // Lowered so that D0 arrives before the initialisation, which is the moment when the deals
    // present are counted.
    m_store->setCloseInitiaized(false);
    m_store->updateData(deal("D0"), false);  // counted at setInitialized: no line
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, prefix).empty());

    m_store->setCloseInitiaized(true);
    m_store->updateData(deal("D1"), false);
    m_store->updateData(deal("D2"), false);
    const std::vector<std::string> lines = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    // D1 and D2 both arrive too late, but one line is allowed, and it must name D1, the first of
    // them.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(prefix + "D1 pushed after setInitialized: the deal statistics (RECORD_DEAL_STATICS) are built from "
                       "the deals at setInitialized only; add later deals with DataHelper::tryDealDetailtoDealStatic",
              lines[0]);
    // D0, D1 and D2 are all filed: the message concerns the statistics and doesn't mean that a
    // deal was refused.
    EXPECT_EQ(3u, m_store->getVector(RECORD_DEAL_DETAIL).size());
}

// Deals of one order and direction without a deal id share one key: the second replaces the first, as filed, and
// the store says so once, naming the first such deal; deals with ids say nothing.
TEST_F(CRegisteredStoreTest, ADealWithoutItsIdIsSaidOncePerStore)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    // The line names the instrument and the order, because a deal without an id offers nothing
    // else to find it by.
    const std::string line = "[AccountData][account|" + m_account->getKey() + "] deal of [SH.600000] for order 1001 "
                             "has no m_strDealID: deals of one order and direction without an id share one key, each "
                             "replacing the one before (set the deal id)";
    m_store->updateData(deal("D1", 100), false);
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::INFO_INT, line));
    // Exchange, instrument, order and empty id are the same for both deals, so the one with volume
    // 500 takes the place of the one with 1000. The message comes with the first of them and isn't
    // repeated for the second.
    m_store->updateData(deal("", 1000), false);
    m_store->updateData(deal("", 500), false);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    const std::vector<boost::shared_ptr<IData>> deals = m_store->getVector(RECORD_DEAL_DETAIL);
    ASSERT_EQ(2u, deals.size());   // D1 and the last deal without an id
}

// Such a record is filed, published and signalled like any other, under a key without the account's part, and
// the look-ups by id cannot find it: the store says so once.
TEST_F(CRegisteredStoreTest, ARecordWithoutAccountInfoIsFiledWithoutTheAccountAndSaidOnceAtInfo)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Captures from debug level, and the counter below looks at messages of every level. A repeat
    // of the line that was merely demoted to debug would therefore be counted too.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto linesOf = [&capture](const boost::shared_ptr<CAccountData>& store) {
        const std::string head = "[AccountData][account|" + store->getKey() + "] record of type ";
        // Matches the start of the line alone, so records of any type are counted together; that
        // is what once per store, and not once per type, requires.
        int count = 0;
        for (const std::string& line : capture.messages()) {
            count += line.compare(0, head.size(), head) == 0 ? 1 : 0;
        }
        return count;
    };
    // Records of the store's account, and records of a class without an account member whose key looks like one
    // without the account's part: nothing to say.
    m_store->updateData(order(m_account, "1"), false);
    m_store->updateData(accountDetail(m_account), false);
    // The key of this record begins with the splitter, just as a key with an empty account part
    // does. The store must judge by the missing account member and not by the look of the key.
    m_store->updateData(plainRecord(KEY_SPLITTER + "SH"), false);
    EXPECT_EQ(0, linesOf(m_store));

    const boost::shared_ptr<COrderDetail> orphan = order(boost::shared_ptr<CAccountInfo>(), "1001");
    m_store->updateData(orphan, false);
    // The account's part is empty but its splitter stays, so the key begins with the splitter,
    // followed by SH, another splitter and 1001.
    const std::string filedUnder = KEY_SPLITTER + "SH" + KEY_SPLITTER + "1001";
    EXPECT_EQ(orphan, m_store->getData(RECORD_ORDER_DETAIL, filedUnder));
    // The key built with the account and the look-up by order id both miss the record, although it
    // is in the store. This is the consequence that the log line warns of.
    EXPECT_FALSE(m_store->getData(RECORD_ORDER_DETAIL, COrderDetail::genKey(m_account, "SH", "1001")));
    EXPECT_FALSE(m_store->getOrderById("1001"));
    // The three records pushed before were signalled too, so the last entry is the one that
    // belongs to the record without an account.
    const auto singles = m_dataCenter->singles();
    ASSERT_FALSE(singles.empty());
    EXPECT_EQ(orphan, singles.back().record);
    EXPECT_EQ(0, singles.back().error.errorID());
    // The comparison covers the full list of info lines that start with the store's tag, so it
    // also shows that the store logged no other such line up to here.
    EXPECT_EQ(std::vector<std::string>{"[AccountData][account|" + m_account->getKey() + "] record of type 542 "
                                       "pushed without m_accountInfo: filed under " + filedUnder
                                       + ", not under the account's record key (an order is not found by "
                                         "getOrderById either); set m_accountInfo on pushed records"},
              capture.messagesAt(log4cxx::Level::INFO_INT, "[AccountData]"));

    // Once per store, whatever the record and its type.
    for (int i = 0; i < 20; ++i) {
        // Twenty more orders and then a record of another type leave the count at 1, the line from
        // the first orphan.
        m_store->updateData(order(boost::shared_ptr<CAccountInfo>(), std::to_string(i)), false);
    }
    m_store->updateData(accountDetail(boost::shared_ptr<CAccountInfo>()), false);
    EXPECT_EQ(1, linesOf(m_store));

    // A second store has its own mark and speaks again. It is neither registered nor initialised,
    // so this message needs neither. The line must name type 543, that of its first record, and
    // not the order that follows.
    const boost::shared_ptr<CAccountData> other = newStore();
    other->setAccountInfo(testAccount(2, "8800002"));
    other->updateData(accountDetail(boost::shared_ptr<CAccountInfo>()), false);
    other->updateData(order(boost::shared_ptr<CAccountInfo>(), "7"), false);
    EXPECT_EQ(1, linesOf(other));
    EXPECT_TRUE(capture.contains("[AccountData][account|" + other->getKey() + "] record of type 543 pushed"));
}

TEST_F(CRegisteredStoreTest, ABatchFlagKeepsTheRecordForTheNextFlush)
{
    const boost::shared_ptr<IData> record = order(m_account, "1001");
    // The batch flag alone puts the record into the cache; `startCacheDatas` isn't needed for it.
    // The single signal is replaced by the batch, not raised in addition.
    m_store->updateData(record, true);
    EXPECT_TRUE(m_dataCenter->singles().empty());

    m_store->flushDatas();
    const auto batches = m_dataCenter->batches();
    ASSERT_EQ(1u, batches.size());
    EXPECT_EQ(m_account, batches[0].account);
    EXPECT_EQ(std::vector<boost::shared_ptr<IData>>{record}, batches[0].records);

    m_store->flushDatas();   // the cache was emptied: nothing more
    EXPECT_EQ(1u, m_dataCenter->batches().size());
}

TEST_F(CRegisteredStoreTest, WhileCachingTheBatchHoldsTheLatestVersionOfARecordOnce)
{
    // From this call until the next flush, records pushed with a false batch flag are cached as
    // well instead of being signalled one by one.
    m_store->startCacheDatas();
    // Both records have the key k and differ in their second value. The cache holds one entry per
    // record key, so the newer object replaces the older and the batch has one record, while the
    // subscriber sees both.
    const boost::shared_ptr<CPlainTestRecord> older = plainRecord("k", 1);
    const boost::shared_ptr<CPlainTestRecord> newer = plainRecord("k", 2);
    CReceived received;
    const auto handle = m_store->subscribe(kPlainType, "k", received.callback());
    m_store->updateData(older, false);
    m_store->updateData(newer, false);
    EXPECT_TRUE(m_dataCenter->singles().empty());
    EXPECT_EQ(2u, received.records.size());   // publication goes on while caching

    m_store->flushDatas();
    const auto batches = m_dataCenter->batches();
    ASSERT_EQ(1u, batches.size());
    EXPECT_EQ(std::vector<boost::shared_ptr<IData>>{newer}, batches[0].records);

    m_store->updateData(older, false);   // caching ended with the flush
    EXPECT_EQ(1u, m_dataCenter->singles().size());
}

TEST_F(CRegisteredStoreTest, FlushWhileNotInitialisedKeepsTheCacheForALaterFlush)
{
    const boost::shared_ptr<IData> record = order(m_account, "1001");
    m_store->updateData(record, true);
    m_store->setCloseInitiaized(false);
    // A flush that can't raise its batch must leave the cache untouched. Were it emptied here, the
    // record would be lost to the data center, and the second flush would find nothing.
    m_store->flushDatas();
    EXPECT_TRUE(m_dataCenter->batches().empty());

    m_store->setCloseInitiaized(true);
    m_store->flushDatas();
    const auto batches = m_dataCenter->batches();
    ASSERT_EQ(1u, batches.size());
    EXPECT_EQ(std::vector<boost::shared_ptr<IData>>{record}, batches[0].records);
}

TEST_F(CRegisteredStoreTest, ABatchListsAccountDetailsAfterEveryOtherRecord)
{
    m_store->startCacheDatas();
    const boost::shared_ptr<IData> detail = accountDetail(m_account);
    // Pushed first and yet expected last, so the result can't come from the order of arrival.
    m_store->updateData(detail, false);
    std::vector<boost::shared_ptr<IData>> orders;
    // The ids are deliberately out of order, to show that the batch has an order of its own that
    // doesn't follow the pushes.
    for (const char* id : {"3", "1", "2"}) {
        orders.push_back(order(m_account, id));
        m_store->updateData(orders.back(), false);
    }
    // The type id of this record is above that of account details. Sorting by type id alone would
    // put it after the detail, so its place before the detail shows that details are moved to the
    // end on purpose.
    const boost::shared_ptr<IData> other = plainRecord("after 543 by type id");
    m_store->updateData(other, false);
    m_store->flushDatas();

    // Within one type the batch follows the hash key, which needn't agree with the order of the
    // ids 1, 2, 3. The expectation is therefore sorted by the same key and not written out by
    // hand.
    std::sort(orders.begin(), orders.end(), [](const boost::shared_ptr<IData>& a, const boost::shared_ptr<IData>& b) {
        return a->getHashKey(0) < b->getHashKey(0);
    });
    std::vector<boost::shared_ptr<IData>> expected = orders;
    expected.push_back(other);
    expected.push_back(detail);
    const auto batches = m_dataCenter->batches();
    ASSERT_EQ(1u, batches.size());
    EXPECT_EQ(expected, batches[0].records);
}

TEST_F(CRegisteredStoreTest, AnAccountDetailVariantCountsAsAnAccountDetail)
{
    const boost::shared_ptr<CCreditAccountDetail> credit = boost::make_shared<CCreditAccountDetail>();
    credit->m_accountInfo = m_account;
    // The variant goes in before the order, but must come out after it, like a plain account
    // detail.
    m_store->updateData(credit, true);
    m_store->updateData(order(m_account, "1"), true);
    m_store->flushDatas();

    // It is filed under the type and key of a plain account detail, so callers asking for
    // `RECORD_ACCOUNT_DETAIL` get the variant object.
    EXPECT_EQ(credit, m_store->getData(RECORD_ACCOUNT_DETAIL, m_account->getKey()));
    const auto batches = m_dataCenter->batches();
    ASSERT_EQ(1u, batches.size());
    ASSERT_EQ(2u, batches[0].records.size());
    EXPECT_EQ(credit, batches[0].records[1]);
}

TEST_F(CRegisteredStoreTest, AnEmptyCacheRaisesNoBatch)
{
    m_store->startCacheDatas();
    // Caching was started but nothing was pushed. Receivers must not be sent a batch without
    // records.
    m_store->flushDatas();
    EXPECT_TRUE(m_dataCenter->batches().empty());
}

TEST_F(CRegisteredStoreTest, PlainStorageNeitherPublishesNorSignals)
{
    CReceived received;
    const auto handle = m_store->subscribe(kPlainType, "", received.callback());
    // The store is registered and initialised and has a subscriber for this type, so any of the
    // four calls that took the update path would be noticed. Loading or removing data this way is
    // therefore silent towards both kinds of receiver.
    m_store->setData(plainRecord("a"));
    m_store->updateCompacts(kPlainType, {plainRecord("b")});
    m_store->removeData(plainRecord("a"));
    m_store->removeMetaData(kPlainType);
    EXPECT_TRUE(received.records.empty());
    EXPECT_TRUE(m_dataCenter->singles().empty());
}

// ---- Handles ----------------------------------------------------------------------------------------------------

// The single-record signal is skipped while no slot was ever connected to it; batches do not depend on it, and a
// slot connected later gets the next record.
TEST(CAccountDataUpdateTest, BatchesFlowWithoutARecordSlotAndALateRecordSlotGetsTheNextRecord)
{
    // Uses the real data center, so that the slots connected are the ones this test connects
    // itself.
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    dataCenter->addAccount(account->getKey(), store);
    store->setCloseInitiaized(true);

    std::vector<std::vector<boost::shared_ptr<IData>>> batches;
    dataCenter->onDatasUpdate.connect(
        [&](boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>> records) { batches.push_back(records); });
    EXPECT_FALSE(TraderCenter::instance()->isRecordSignalConnected());

    // Order 1 finds no record slot and its signal is dropped, not kept: the slot connected later
    // receives order 4 and nothing earlier.
    store->updateData(order(account, "1"), false);
    store->startCacheDatas();
    // The two batches cover both ways into the cache: order 2 through caching mode, order 3
    // through the batch flag. Neither may depend on a record slot being present.
    const boost::shared_ptr<COrderDetail> cached = order(account, "2");
    store->updateData(cached, false);
    store->flushDatas();
    const boost::shared_ptr<COrderDetail> batched = order(account, "3");
    store->updateData(batched, true);
    store->flushDatas();
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(std::vector<boost::shared_ptr<IData>>{cached}, batches[0]);
    EXPECT_EQ(std::vector<boost::shared_ptr<IData>>{batched}, batches[1]);

    std::vector<boost::shared_ptr<IData>> singles;
    dataCenter->onDataUpdate.connect([&](boost::shared_ptr<CAccountInfo> info, boost::shared_ptr<IData> record,
                                         utils::QNError) {
        EXPECT_EQ(account, info);
        singles.push_back(record);
    });
    EXPECT_TRUE(TraderCenter::instance()->isRecordSignalConnected());
    const boost::shared_ptr<COrderDetail> late = order(account, "4");
    store->updateData(late, false);
    EXPECT_EQ(std::vector<boost::shared_ptr<IData>>{late}, singles);
    // All four orders are stored, including the first, for which no signal was raised.
    EXPECT_EQ(4, store->getStructDataSize(RECORD_ORDER_DETAIL));
    // The trader center is a singleton and outlives the test, while the connected slots refer to
    // local variables. It must let go of this data center before those variables are gone.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
}

TEST(CAccountDataSubscriptionTest, ReleasingAHandleEndsTheSubscription)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    int calls = 0;
    boost::shared_ptr<CAccountData::SubRequest> handle =
        store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++calls; });
    store->updateData(plainRecord("a"), false);
    // The handle is the sole owner of the subscription; once it is released the second record goes
    // uncounted, and the total stays at 1.
    handle.reset();
    store->updateData(plainRecord("a"), false);
    EXPECT_EQ(1, calls);
}

TEST(CAccountDataSubscriptionTest, ReleasingAHandleAfterTheStoreIsGoneDoesNothing)
{
    boost::shared_ptr<CAccountData> store = newStore();
    boost::shared_ptr<CAccountData::SubRequest> handle =
        store->subscribe(kPlainType, "", [](const boost::shared_ptr<IData>&) {});
    boost::weak_ptr<CAccountData> weak = store;
    store.reset();
    // Proves that a handle doesn't keep its store alive. Without this check the release below
    // might run against a store that still exists, and the case would not be tested.
    ASSERT_TRUE(weak.expired());
    handle.reset();   // must neither crash nor touch the destroyed table
}

TEST(CAccountDataSubscriptionTest, AHandleReleasedDuringAPublicationIsSkipped)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    int secondCalls = 0;
    boost::shared_ptr<CAccountData::SubRequest> second;
    // This relies on callbacks of one key running in the order of subscription: the first drops
    // the second before its turn. A publication working through a list taken at its start must
    // still check each entry before calling it. The release happens inside a callback, so it must
    // not wait for the running publication, which would block itself.
    const auto first = store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { second.reset(); });
    second = store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++secondCalls; });

    store->updateData(plainRecord("a"), false);
    store->updateData(plainRecord("b"), false);
    EXPECT_EQ(0, secondCalls);
}

TEST(CAccountDataSubscriptionTest, ACallbackMayReleaseItsOwnHandleAndSubscribeAnew)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    std::vector<std::string> calls;
    boost::shared_ptr<CAccountData::SubRequest> self;
    boost::shared_ptr<CAccountData::SubRequest> later;
    self = store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>& record) {
        calls.push_back("self " + record->getKey());
        // Releases the subscription whose callback is running. The lines after it still use what
        // the callback captured, so the table must keep the callable alive until the call returns.
        self.reset();
        later = store->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>& r) {
            calls.push_back("later " + r->getKey());
        });
    });

    store->updateData(plainRecord("a"), false);   // the new subscription is not part of the running publication
    store->updateData(plainRecord("b"), false);
    EXPECT_EQ((std::vector<std::string>{"self a", "later b"}), calls);
}

TEST(CAccountDataSubscriptionTest, EveryHandleIsItsOwnSubscription)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    int calls = 0;
    const auto callback = [&](const boost::shared_ptr<IData>&) { ++calls; };
    boost::shared_ptr<CAccountData::SubRequest> a = store->subscribe(kPlainType, "k", callback);
    // The same callable under the same key is a second subscription and isn't merged with the
    // first. One record gives 2 calls; after `a` is released the next gives one more, so 3 in
    // total.
    const boost::shared_ptr<CAccountData::SubRequest> b = store->subscribe(kPlainType, "k", callback);
    store->updateData(plainRecord("k"), false);
    EXPECT_EQ(2, calls);
    a.reset();
    store->updateData(plainRecord("k"), false);
    EXPECT_EQ(3, calls);
}

// ---- The table itself -------------------------------------------------------------------------------------------

typedef utils::SubTable<IDataKey, int> IntTable;

TEST(SubTableTest, KeysLiveWhileTheyHaveSubscriptions)
{
    const boost::shared_ptr<IntTable> table = boost::make_shared<IntTable>();
    const IDataKey key(1, "a");
    // `subscribe` on the table returns a bare token; the `SubRequest` joins it to the table and
    // unsubscribes when it is destroyed.
    boost::shared_ptr<IntTable::SubRequest> first =
        boost::make_shared<IntTable::SubRequest>(table, table->subscribe(key, [](const int&) {}));
    boost::shared_ptr<IntTable::SubRequest> second =
        boost::make_shared<IntTable::SubRequest>(table, table->subscribe(key, [](const int&) {}));
    // `size` counts the keys and `count` the subscriptions under one key, so two subscriptions to
    // one key give 1 and 2. The key itself disappears with its last subscription, which keeps the
    // table from growing with keys that nobody uses.
    EXPECT_EQ(1u, table->size());
    EXPECT_EQ(2u, table->count(key));
    first.reset();
    EXPECT_EQ(1u, table->count(key));
    second.reset();
    EXPECT_EQ(0u, table->size());

    // The inner call subscribes under type 2 first, and its token is then used with a key that
    // isn't in the table. That must change nothing, so the subscription under type 2 is still
    // counted. It also shows that a token that isn't wrapped doesn't end its subscription when it
    // is dropped.
    table->unsubscribe(IDataKey(9, "absent"), table->subscribe(IDataKey(2, ""), [](const int&) {}));
    EXPECT_EQ(1u, table->count(IDataKey(2, "")));
}

TEST(SubTableTest, ClearDropsEveryListAndLeavesHandlesHarmless)
{
    const boost::shared_ptr<IntTable> table = boost::make_shared<IntTable>();
    int calls = 0;
    boost::shared_ptr<IntTable::SubRequest> handle = boost::make_shared<IntTable::SubRequest>(
        table, table->subscribe(IDataKey(1, ""), [&](const int&) { ++calls; }));
    table->clear();
    table->publish(IDataKey(1, ""), 5);
    EXPECT_EQ(0, calls);
    EXPECT_EQ(0u, table->size());
    // The handle still refers to a list that `clear` has removed. Its release must cope with the
    // missing key and must not create it again.
    handle.reset();
    EXPECT_EQ(0u, table->size());
}

TEST(SubTableTest, EmptyCallbacksAreSkipped)
{
    const boost::shared_ptr<IntTable> table = boost::make_shared<IntTable>();
    int calls = 0;
    // An empty callable is accepted at subscription, so `publish` has to pass over it and go on to
    // the next one instead of trying to call it.
    const auto empty = table->subscribe(IDataKey(1, ""), IntTable::Callback());
    const auto real = table->subscribe(IDataKey(1, ""), [&](const int&) { ++calls; });
    table->publish(IDataKey(1, ""), 1);
    EXPECT_EQ(1, calls);
}

TEST(SubTableTest, KeysOrderByTypeIdThenBytewiseText)
{
    // The type id decides first and the text counts among equal ids alone, so z under type 1 comes
    // before the empty text under type 2.
    EXPECT_LT(IDataKey(1, "z"), IDataKey(2, ""));
    EXPECT_LT(IDataKey(2, ""), IDataKey(2, "a"));
    // The bytes must be compared as unsigned: as a signed char 0xC3 is -61 and would come before
    // a, which is 97.
    EXPECT_LT(IDataKey(2, "a"), IDataKey(2, "\xC3"));   // bytes above 0x7F sort after ASCII
    // A key must not be less than itself, as ordered containers require of their comparison.
    EXPECT_FALSE(IDataKey(2, "a") < IDataKey(2, "a"));
    EXPECT_EQ(IDataKey(2, "a"), IDataKey(2, "a"));
}

TEST(SubTableTest, AReleaseOutsideCallbacksWaitsForACallRunningOnAnotherThread)
{
    const boost::shared_ptr<IntTable> table = boost::make_shared<IntTable>();
    std::mutex mutex;
    std::condition_variable cond;
    // Both flags are read and written under the mutex: `entered` tells the test that the callback
    // is running, `proceed` lets the callback finish.
    bool entered = false;
    bool proceed = false;
    boost::shared_ptr<IntTable::SubRequest> handle =
        boost::make_shared<IntTable::SubRequest>(table, table->subscribe(IDataKey(1, ""), [&](const int&) {
            std::unique_lock<std::mutex> lock(mutex);
            entered = true;
            cond.notify_all();
            // The wait gives up the mutex, so the test can set `proceed` while the callback is
            // held here. The limit of 60 seconds keeps a failing run from hanging for good.
            cond.wait_for(lock, std::chrono::seconds(60), [&] { return proceed; });
        }));

    std::thread publisher([&] { table->publish(IDataKey(1, ""), 1); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The release must start while the callback is running, so the test goes on only after the
        // callback has reported its entry.
        ASSERT_TRUE(cond.wait_for(lock, std::chrono::seconds(60), [&] { return entered; }));
    }
    std::atomic<bool> released{false};
    // The release is expected to block, so it gets a thread of its own and leaves this one free to
    // look at the flag and to let the callback go.
    std::thread releaser([&] {
        handle.reset();
        released = true;
    });
    // Gives the releaser time to reach its wait. If it is slow to start, the flag is still false,
    // so a busy machine can't make the check below fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(released.load());
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so the change can't fall between the callback's test of the flag
        // and its going to sleep, where the notification would be missed.
        proceed = true;
    }
    cond.notify_all();
    // The release can finish once the callback has returned. Both threads use local variables by
    // reference and have to be joined before the test ends.
    releaser.join();
    publisher.join();
    EXPECT_TRUE(released.load());
}

TEST(SubTableTest, ACallbackThatThrowsLeavesTheSubscriptionReleasable)
{
    const boost::shared_ptr<IntTable> table = boost::make_shared<IntTable>();
    boost::shared_ptr<IntTable::SubRequest> handle = boost::make_shared<IntTable::SubRequest>(
        table, table->subscribe(IDataKey(1, ""), [](const int&) { throw std::runtime_error("subscriber failed"); }));
    // The exception of a subscriber passes through `publish` to its caller, and on the way out the
    // table must still mark the call as ended.
    EXPECT_THROW(table->publish(IDataKey(1, ""), 1), std::runtime_error);
    handle.reset();   // would wait forever if the failed call were still counted
    EXPECT_EQ(0u, table->size());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
