// The data center's registry of account stores: registration and replacement, routing of pushed records,
// subscriptions, look-up by account id, TraderCenter's hand-out, and all of it under threads.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/thread/barrier.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "records/AccountInfo.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/TraderCenter.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

// A store with an account; its key is the account key.
boost::shared_ptr<CAccountData> accountStore(const boost::shared_ptr<CAccountInfo>& account)
{
    // The account is set before the store is handed back, because the data center takes the
    // account info from the store at addAccount. A store registered without one is not found by
    // account id.
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    return store;
}

// Looks up one exact record key under kPlainType, the type these tests push with plainRecord. A
// record that is not there comes back as an empty pointer and so counts as false.
bool holds(const boost::shared_ptr<CAccountData>& store, const std::string& recordKey)
{
    return static_cast<bool>(store->getData(kPlainType, recordKey));
}

// The key a default-constructed account info gives. It is not the empty string: a fresh data
// center has a store under "" and none under this key, yet records pushed for either reach the
// same store.
const std::string& defaultInfoKey()
{
    // Worked out on the first call and kept for the process, so the returned reference stays valid
    // and callers can bind it freely.
    static const std::string key = CAccountInfo().getKey();
    return key;
}

// gtest builds a new fixture object for each test, so registered stores and slots connected to
// this data center do not carry over from one test to the next.
class DataCenterTest : public ::testing::Test {
protected:
    // Declared before the data center, so it is constructed first and destroyed last: it still
    // stands while m_dataCenter gives up its reference.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
};

// ---- Construction ------------------------------------------------------------------------------------------------

TEST_F(DataCenterTest, StartsWithTheDefaultStoreAloneUnderTheEmptyKey)
{
    const boost::shared_ptr<CAccountData>& global = m_dataCenter->getGlobalData();
    ASSERT_TRUE(global);
    // The default store carries no account info. That is why no look-up by account id can answer
    // with it, whatever id and broker type are asked for.
    EXPECT_FALSE(global->getAccountInfo());

    const std::vector<boost::shared_ptr<CAccountData>> stores = m_dataCenter->getAccounts();
    ASSERT_EQ(1u, stores.size());
    EXPECT_EQ(global, stores[0]);
    EXPECT_EQ(global, m_dataCenter->getAccount(""));
    // getAccount is an exact look-up. The redirection of records without identity to the default
    // store belongs to updateData, so this key finds nothing here.
    EXPECT_FALSE(m_dataCenter->getAccount(defaultInfoKey()));
    // "_" is the answer for no match. Even an empty id with broker type 0 gives it, since the
    // default store has no account info to compare with.
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("", 0));
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("8800001", 2));
}

TEST_F(DataCenterTest, UpToDateFlagIsOnlyStored)
{
    EXPECT_FALSE(m_dataCenter->isUpToDate());
    m_dataCenter->setUpToDate(true);
    EXPECT_TRUE(m_dataCenter->isUpToDate());
    m_dataCenter->setUpToDate(false);
    EXPECT_FALSE(m_dataCenter->isUpToDate());
}

// ---- Registration and replacement --------------------------------------------------------------------------------

TEST_F(DataCenterTest, RegisteredStoresAreListedInKeyOrderAfterTheDefaultStore)
{
    // Registered in the reverse of the key order, so that the order seen in getAccounts can come
    // from the keys and not from the sequence of the calls.
    const auto second = testAccount(2, "8800002");
    const auto first = testAccount(2, "8800001");
    const auto secondStore = accountStore(second);
    const auto firstStore = accountStore(first);
    m_dataCenter->addAccount(second->getKey(), secondStore);
    m_dataCenter->addAccount(first->getKey(), firstStore);

    EXPECT_EQ(firstStore, m_dataCenter->getAccount(first->getKey()));
    EXPECT_EQ(secondStore, m_dataCenter->getAccount(second->getKey()));
    const std::vector<boost::shared_ptr<CAccountData>> stores = m_dataCenter->getAccounts();
    ASSERT_EQ(3u, stores.size());
    // The default store comes first because its key, the empty string, sorts before every other
    // string.
    EXPECT_EQ(m_dataCenter->getGlobalData(), stores[0]);
    EXPECT_EQ(firstStore, stores[1]);
    EXPECT_EQ(secondStore, stores[2]);
    EXPECT_EQ(first->getKey(), m_dataCenter->getActKeyByActId("8800001", 2));
}

// Tells a real replacement from a repeated registration by three traces on the old store: a
// record, its initialised flag and a live subscription.
TEST_F(DataCenterTest, ReplacingAStoreClearsTheOldOneOnceAndReAddingTheSameStoreClearsNothing)
{
    const auto account = testAccount(2, "8800001");
    const std::string key = account->getKey();
    const auto oldStore = accountStore(account);
    m_dataCenter->addAccount(key, oldStore);
    m_dataCenter->updateData(key, plainRecord("before"));
    // Sets the flag that initialized() reports. Clearing a store resets it, so together with the
    // record "before" it shows whether a clear has taken place.
    oldStore->setCloseInitiaized(true);

    // The same store again: nothing is cleared.
    m_dataCenter->addAccount(key, oldStore);
    EXPECT_TRUE(holds(oldStore, "before"));
    EXPECT_TRUE(oldStore->initialized());

    // Another store under the key: the old one is cleared, records and subscriptions alike.
    int oldDeliveries = 0;
    // The handle is held to the end of the test. Without it the subscription would end at once,
    // and the count of zero below would say nothing about the clearing.
    const auto oldHandle =
        oldStore->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++oldDeliveries; });
    const auto newStore = accountStore(account);
    m_dataCenter->addAccount(key, newStore);
    EXPECT_EQ(newStore, m_dataCenter->getAccount(key));
    EXPECT_FALSE(holds(oldStore, "before"));
    EXPECT_FALSE(oldStore->initialized());
    // Goes to the old store directly, past the data center, since pushes for the key now reach
    // newStore. A subscription that had survived the clear would count here.
    oldStore->updateData(plainRecord("direct"), false);
    EXPECT_EQ(0, oldDeliveries);

    // Once replaced, the old store is the data center's no more: a later replacement leaves it alone.
    oldStore->setData(plainRecord("kept"));
    // A third store takes the place of newStore. The old store was let go at the first
    // replacement, so the record put into it since then must survive this one.
    m_dataCenter->addAccount(key, accountStore(account));
    EXPECT_TRUE(holds(oldStore, "kept"));
    EXPECT_FALSE(holds(newStore, "before"));
}

// Account info is read from the store during addAccount, not followed afterwards. A host that sets
// it later has to add the same store once more, and that costs no records.
TEST_F(DataCenterTest, ReAddingAStoreRecordsItsCurrentAccountInfo)
{
    const auto account = testAccount(2, "8800001");
    const std::string key = account->getKey();
    const auto store = newStore();  // no account info yet
    m_dataCenter->addAccount(key, store);
    EXPECT_EQ(store, m_dataCenter->getAccount(key));
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("8800001", 2));

    // A record put in before the second addAccount, to show that adding the same store again
    // refreshes the account info without clearing the store.
    store->setData(plainRecord("a"));
    store->setAccountInfo(account);
    m_dataCenter->addAccount(key, store);
    EXPECT_EQ(key, m_dataCenter->getActKeyByActId("8800001", 2));
    EXPECT_TRUE(holds(store, "a"));
}

TEST_F(DataCenterTest, AStoreUnderTheEmptyKeyReplacesTheDefaultStoreInTheMapOnly)
{
    // Held as a pointer of its own, so that the comparison further down is with the store as it
    // was before the registration under the empty key.
    const boost::shared_ptr<CAccountData> global = m_dataCenter->getGlobalData();
    global->setData(plainRecord("global"));
    const auto replacement = accountStore(testAccount(2, "8800001"));

    m_dataCenter->addAccount("", replacement);

    EXPECT_EQ(replacement, m_dataCenter->getAccount(""));
    EXPECT_EQ(global, m_dataCenter->getGlobalData());
    // The displaced default store is cleared like any other replaced store, although getGlobalData
    // goes on handing it out.
    EXPECT_FALSE(holds(global, "global"));
    // No account info is recorded under the empty key.
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("8800001", 2));
    // Records without identity now reach the replacement.
    m_dataCenter->updateData(defaultInfoKey(), plainRecord("fallback"));
    EXPECT_TRUE(holds(replacement, "fallback"));
    EXPECT_FALSE(holds(global, "fallback"));
}

TEST_F(DataCenterTest, AStoreRegisteredBeforeItsAccountWasSetIsSaidOnce)
{
    CLogCenterGuard logCenter;
    // Log lines are written synchronously, so those of a call have reached the capture by the time
    // the call returns and can be counted right away.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Captures from DEBUG up, because the repeated notice moves down to that level after its first
    // appearance at INFO.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto early = boost::make_shared<CAccountData>();
    m_dataCenter->addAccount(early->getKey(), early);  // its key is still "", the default store's
    EXPECT_EQ(early, m_dataCenter->getAccount(""));
    // A second store without account info under the same key, so the notice is due twice in this
    // test: once for early and once here.
    m_dataCenter->addAccount("", boost::make_shared<CAccountData>());
    const std::string line = "[datacenter] addAccount: a store without account info registered under the empty key, "
                             "the default store's (setAccountInfo before addAccount registers it under its account's "
                             "key)";
    // At most once at INFO for the process (an earlier test of this process may have said it), DEBUG after.
    EXPECT_LE(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // A store with its account set, under the empty key or its own, says nothing.
    m_dataCenter->addAccount("", accountStore(testAccount(2, "8800001")));
    // The sum is still 2. The notice depends on the missing account info, not on the empty key by
    // itself.
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST_F(DataCenterTest, AnEmptyStoreIsRefusedWithAWarningAndTheRegistryStaysAsItWas)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    const auto account = testAccount(2, "8800001");
    const auto store = accountStore(account);
    m_dataCenter->addAccount(account->getKey(), store);

    // An empty pointer is refused outright: it neither replaces the registered store nor acts as a
    // removal. The next call tries the same with the default store's key.
    m_dataCenter->addAccount(account->getKey(), boost::shared_ptr<CAccountData>());
    m_dataCenter->addAccount("", boost::shared_ptr<CAccountData>());

    EXPECT_EQ(store, m_dataCenter->getAccount(account->getKey()));
    EXPECT_EQ(m_dataCenter->getGlobalData(), m_dataCenter->getAccount(""));
    // The account info recorded for the key must survive the refusal too, or the key would have a
    // store that cannot be found by account id.
    EXPECT_EQ(account->getKey(), m_dataCenter->getActKeyByActId("8800001", 2));
    EXPECT_TRUE(capture.contains("[datacenter] addAccount without a store, key:" + account->getKey()));
}

// ---- Removal -----------------------------------------------------------------------------------------------------

TEST_F(DataCenterTest, RemovingAnAccountUnregistersItButLeavesTheStoreIntactForItsHolders)
{
    const auto account = testAccount(2, "8800001");
    const std::string key = account->getKey();
    m_dataCenter->addAccount(key, accountStore(account));
    m_dataCenter->updateData(key, plainRecord("a"));

    // Stands for a caller that took the store before the removal. Unlike a replacement, a removal
    // does not clear the store, so what the caller holds stays readable.
    const boost::shared_ptr<CAccountData> held = m_dataCenter->getAccount(key);
    m_dataCenter->removeAccount(key);
    // Removing a key that was never registered changes nothing and is no error.
    m_dataCenter->removeAccount("never registered");

    EXPECT_FALSE(m_dataCenter->getAccount(key));
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("8800001", 2));
    // The one store left is the default store, which removing another key does not touch.
    EXPECT_EQ(1u, m_dataCenter->getAccounts().size());
    ASSERT_TRUE(held);
    EXPECT_TRUE(holds(held, "a"));
    // Pushes for the removed key go nowhere.
    m_dataCenter->updateData(key, plainRecord("after"));
    EXPECT_FALSE(holds(held, "after"));
}

// The default store is reachable in two ways, through the map's empty key and through
// getGlobalData. Removing the key cuts the first way only, and the routing of records depends on
// that first one.
TEST_F(DataCenterTest, RemovingTheEmptyKeyDropsRecordsWithoutIdentityButKeepsTheGlobalData)
{
    const boost::shared_ptr<CAccountData> global = m_dataCenter->getGlobalData();
    m_dataCenter->removeAccount("");

    EXPECT_EQ(global, m_dataCenter->getGlobalData());
    // The default store was the map's single entry, so the list is now empty. Callers cannot count
    // on getAccounts having a first element.
    EXPECT_TRUE(m_dataCenter->getAccounts().empty());
    // With nothing under the empty key the fallback has no target: a record without identity is
    // dropped like one for an unknown key, and so is one pushed for "" itself.
    m_dataCenter->updateData(defaultInfoKey(), plainRecord("a"));
    m_dataCenter->updateData("", plainRecord("b"));
    EXPECT_FALSE(holds(global, "a"));
    EXPECT_FALSE(holds(global, "b"));
}

// ---- Routing of pushed records -----------------------------------------------------------------------------------

TEST_F(DataCenterTest, APushedRecordReachesTheStoreOfItsKeyOrTheDefaultStoreOrNothing)
{
    const auto first = testAccount(2, "8800001");
    const auto second = testAccount(1, "8800002");
    const auto firstStore = accountStore(first);
    const auto secondStore = accountStore(second);
    m_dataCenter->addAccount(first->getKey(), firstStore);
    m_dataCenter->addAccount(second->getKey(), secondStore);
    const boost::shared_ptr<CAccountData> global = m_dataCenter->getGlobalData();

    // One row for each kind of key. A row without a store expects that none of the three stores
    // gets the record.
    struct CCase {
        const char* name;
        std::string key;
        boost::shared_ptr<CAccountData> expected;  // empty: dropped
    };
    // The last row cuts the final character off a registered key, so a look-up that took the
    // nearest or a partly matching key would fail here.
    const std::vector<CCase> cases = {
        {"registered account", first->getKey(), firstStore},
        {"another registered account", second->getKey(), secondStore},
        {"empty key", "", global},
        {"account without identity", defaultInfoKey(), global},
        {"unknown account", testAccount(2, "8800003")->getKey(), {}},
        {"arbitrary text", "no such account", {}},
        {"prefix of a registered key", first->getKey().substr(0, first->getKey().size() - 1), {}},
    };
    const std::vector<boost::shared_ptr<CAccountData>> stores = {global, firstStore, secondStore};

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each row pushes a record key of its own, "record-0", "record-1" and so on, so a record
        // left by an earlier row cannot pass for this one's.
        const std::string recordKey = "record-" + std::to_string(i);
        m_dataCenter->updateData(cases[i].key, plainRecord(recordKey));
        for (const auto& store : stores) {
            // Checks presence and absence at once: the expected store must hold the record and the
            // other two must not. For a dropped record no store equals the empty pointer, so all
            // three must lack it.
            EXPECT_EQ(store == cases[i].expected, holds(store, recordKey));
        }
    }
    // An empty record under a registered key: the call has to return without trying to file it.
    m_dataCenter->updateData(first->getKey(), boost::shared_ptr<IData>());  // ignored
}

// A dropped record is no error, but a host that pushes before addAccount would look for it in vain.
TEST_F(DataCenterTest, ARecordForAnUnregisteredKeyIsDroppedWithADebugLineAndTheKeyIsNamedOnceAtInfo)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The data center's own lines at a level; the stores say things of their own.
    const auto linesAt = [&capture](int level) {
        // Keeps the lines that begin with the prefix. Searching backwards from position 0 can
        // match at the very start only, so a line that mentions the prefix further on is left out.
        std::vector<std::string> lines;
        for (const std::string& line : capture.messagesAt(level)) {
            if (line.rfind("[datacenter]", 0) == 0) lines.push_back(line);
        }
        return lines;
    };
    const auto countAt = [&linesAt](int level, const std::string& line) {
        const std::vector<std::string> lines = linesAt(level);
        return std::count(lines.begin(), lines.end(), line);
    };
    const auto named = [](const std::string& key) {
        return "[datacenter] no store registered under key:" + key + ": records pushed for it are dropped "
               "(addAccount first)";
    };
    const auto dropped = [](const std::string& key) {
        return "[datacenter] updateData: no store under key:" + key + ", record of type " + std::to_string(kPlainType)
            + " dropped";
    };
    const auto account = testAccount(2, "8800001");
    const std::string removed = testAccount(2, "8800002")->getKey();
    m_dataCenter->addAccount(account->getKey(), accountStore(account));
    m_dataCenter->addAccount(removed, accountStore(testAccount(2, "8800002")));
    // Registered and then removed, so both kinds of missing store are covered: a key never seen,
    // "k1", and one that has lost its store.
    m_dataCenter->removeAccount(removed);

    // Each round pushes four records, of which two are dropped. Those for the registered account
    // and for the empty key are delivered and must add no line of the data center's own.
    for (int i = 0; i < 3; ++i) {
        m_dataCenter->updateData("k1", plainRecord("a" + std::to_string(i)));
        m_dataCenter->updateData(removed, plainRecord("b" + std::to_string(i)));
        m_dataCenter->updateData(account->getKey(), plainRecord("c" + std::to_string(i)));
        m_dataCenter->updateData("", plainRecord("d" + std::to_string(i)));
    }
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, named("k1")));
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, named(removed)));
    // The two naming lines are all there is at INFO: six drops, but one line for each of the two
    // keys.
    EXPECT_EQ(2u, linesAt(log4cxx::Level::INFO_INT).size());
    EXPECT_EQ(3, countAt(log4cxx::Level::DEBUG_INT, dropped("k1")));
    EXPECT_EQ(3, countAt(log4cxx::Level::DEBUG_INT, dropped(removed)));
    // With the running count of each key at its second drop.
    EXPECT_EQ(8u, linesAt(log4cxx::Level::DEBUG_INT).size());

    // Threads pushing for one key at once: still one line.
    std::vector<std::thread> pushers;
    // 4 threads of 50 pushes make 200 drops of one key. Whichever thread comes first names it at
    // INFO, while every single drop still has its DEBUG line.
    for (int t = 0; t < 4; ++t) {
        pushers.emplace_back([this] {
            for (int i = 0; i < 50; ++i) {
                m_dataCenter->updateData("raced", plainRecord("r"));
            }
        });
    }
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    // Deciding that a key is new and marking it as named have to be one step. Otherwise two
    // threads could both find it new and both write the line.
    EXPECT_EQ(1, countAt(log4cxx::Level::INFO_INT, named("raced")));
    EXPECT_EQ(200, countAt(log4cxx::Level::DEBUG_INT, dropped("raced")));

    // Keys come from the host: past 1024 named keys the data center says so once and names no more at INFO.
    capture.appender().clear();
    for (int i = 0; i < 1100; ++i) {
        m_dataCenter->updateData("key-" + std::to_string(i), plainRecord("e"));
    }
    // A second drop for a key beyond the limit. It gets its plain DEBUG line, but no INFO line and
    // no running count.
    m_dataCenter->updateData("key-1099", plainRecord("e"));
    const std::vector<std::string> infos = linesAt(log4cxx::Level::INFO_INT);
    // 1024 places less the 3 already taken leave 1021 keys to be named, "key-0" to "key-1020", and
    // the notice that the limit is reached comes on top: 1022 lines.
    ASSERT_EQ(1024u - 3u + 1u, infos.size());
    EXPECT_EQ(named("key-1020"), infos[1020]);
    EXPECT_EQ("[datacenter] 1024 unregistered keys named already: records pushed for further unregistered keys are "
              "dropped with a DEBUG line only",
              infos.back());
    // 1100 drops from the loop and one more for "key-1099". A running count for that key's second
    // drop would have made it 1102, so keys beyond the limit are not counted.
    EXPECT_EQ(1101u, linesAt(log4cxx::Level::DEBUG_INT).size());
}

// How many records a key without a store lost: said at INFO when a store is registered under it (the first time,
// or again after a removal), and at DEBUG as a running count at 2, 4, 8, ... drops; never a line per record at
// INFO.
TEST_F(DataCenterTest, TheRecordsDroppedForAKeyAreCountedAndSaidWhenItIsRegistered)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto registered = [](const std::string& key, int count) {
        return "[datacenter] store registered under key:" + key + ": " + std::to_string(count)
            + " records pushed for it while it had no store were dropped";
    };
    const auto soFar = [](const std::string& key, int count) {
        return "[datacenter] no store under key:" + key + ": " + std::to_string(count)
            + " records pushed for it dropped so far";
    };
    const auto account = testAccount(2, "8800011");
    const std::string key = account->getKey();
    // Five drops pass the counts 2 and 4 and stop short of 8, so two running counts are due, and
    // none at 3 or 5.
    for (int i = 0; i < 5; ++i) {
        m_dataCenter->updateData(key, plainRecord("a" + std::to_string(i)));
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, soFar(key, 2)));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, soFar(key, 4)));
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::DEBUG_INT, soFar(key, 3)));
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::DEBUG_INT, soFar(key, 5)));
    m_dataCenter->addAccount(key, accountStore(account));
    // The total at registration is exact, 5, and not the last running count, 4.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, registered(key, 5)));
    EXPECT_EQ(2u, capture.messagesAt(log4cxx::Level::INFO_INT, "[datacenter]").size())
        << "the key named once, then the count";

    // Registered again after a removal: only the records since then; a key that lost nothing says nothing.
    m_dataCenter->removeAccount(key);
    for (int i = 0; i < 3; ++i) {
        m_dataCenter->updateData(key, plainRecord("b"));
    }
    m_dataCenter->addAccount(key, accountStore(account));
    // The total reads 3 and not 8, and the key is not named at INFO a second time: the lines so
    // far are one naming and two totals.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, registered(key, 3)));
    const auto quiet = testAccount(2, "8800012");
    m_dataCenter->addAccount(quiet->getKey(), accountStore(quiet));
    // Still 3 lines: registering a key that lost nothing adds none.
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::INFO_INT, "[datacenter]").size());

    // Threads dropping at once lose no count.
    const std::string raced = testAccount(2, "8800013")->getKey();
    // 4 threads of 250 pushes make 1000 drops for one key, enough for an increment lost between
    // threads to show in the total.
    std::vector<std::thread> pushers;
    for (int t = 0; t < 4; ++t) {
        pushers.emplace_back([this, &raced] {
            for (int i = 0; i < 250; ++i) {
                m_dataCenter->updateData(raced, plainRecord("r"));
            }
        });
    }
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    m_dataCenter->addAccount(raced, accountStore(testAccount(2, "8800013")));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, registered(raced, 1000)));
    // 512 is the largest power of two below 1000. It must be said exactly once, although four
    // threads push past it together.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, soFar(raced, 512)));
    // The 3 lines from before, plus the naming of the raced key and its total at registration.
    EXPECT_EQ(5u, capture.messagesAt(log4cxx::Level::INFO_INT, "[datacenter]").size());
}

// An exact match goes before the fallback. Records without identity go to the default store only
// as long as no store is registered under the default info's own key.
TEST_F(DataCenterTest, AnAccountRegisteredUnderTheDefaultInfoKeyTakesItsOwnRecords)
{
    const auto store = newStore();
    m_dataCenter->addAccount(defaultInfoKey(), store);
    m_dataCenter->updateData(defaultInfoKey(), plainRecord("a"));
    EXPECT_TRUE(holds(store, "a"));
    EXPECT_FALSE(holds(m_dataCenter->getGlobalData(), "a"));
}

// ---- Subscriptions -----------------------------------------------------------------------------------------------

TEST_F(DataCenterTest, SubscriptionsThroughTheDataCenterReceiveRecordsPushedForTheAccount)
{
    const auto account = testAccount(2, "8800001");
    const std::string key = account->getKey();
    m_dataCenter->addAccount(key, accountStore(account));

    // Subscribers run within updateData on the calling thread, so plain vectors are enough and can
    // be checked as soon as the pushes return.
    std::vector<std::string> all, one;
    // An empty record key subscribes to all records of the type, a given key to that one record.
    // The handles are kept in variables because dropping one ends its subscription.
    auto allHandle = m_dataCenter->subscribe(key, kPlainType, "",
                                             [&](const boost::shared_ptr<IData>& r) { all.push_back(r->getKey()); });
    auto oneHandle = m_dataCenter->subscribe(key, kPlainType, "b",
                                             [&](const boost::shared_ptr<IData>& r) { one.push_back(r->getKey()); });
    ASSERT_TRUE(allHandle);
    ASSERT_TRUE(oneHandle);

    m_dataCenter->updateData(key, plainRecord("a"));
    m_dataCenter->updateData(key, plainRecord("b"));
    // Dropped for want of a store, so it reaches neither subscriber, not even the one that takes
    // any key.
    m_dataCenter->updateData("no such account", plainRecord("c"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), all);
    EXPECT_EQ((std::vector<std::string>{"b"}), one);

    // The subscription lasts while its handle lives.
    oneHandle.reset();
    m_dataCenter->updateData(key, plainRecord("b"));
    // The second "b" reaches the remaining subscriber alone: one stays at 1 entry, while all grows
    // to "a", "b", "b".
    EXPECT_EQ(1u, one.size());
    EXPECT_EQ(3u, all.size());
}

// subscribe differs from updateData here: it does not turn to the default store for the key of an
// account without identity. Whoever wants those records has to subscribe under the empty key.
TEST_F(DataCenterTest, SubscribingToAnUnregisteredAccountGivesAnEmptyHandleWithoutFallback)
{
    const auto callback = [](const boost::shared_ptr<IData>&) {};
    EXPECT_FALSE(m_dataCenter->subscribe("no such account", kPlainType, "", callback));
    // updateData would accept this key and file the record in the default store; subscribe answers
    // with an empty handle.
    EXPECT_FALSE(m_dataCenter->subscribe(defaultInfoKey(), kPlainType, "", callback));
    EXPECT_TRUE(m_dataCenter->subscribe("", kPlainType, "", callback));
}

// The empty handle is said at INFO once per key, at DEBUG after; past 1024 keys one INFO line says so.
TEST_F(DataCenterTest, SubscribingWithoutAStoreIsSaidOncePerKey)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto said = [](const std::string& key) {
        return "[datacenter] subscribe: no store registered under key:" + key
            + ": no subscription made, an empty request answered (addAccount first)";
    };
    // Does nothing, as this test is about the lines written when a subscription cannot be made.
    const auto callback = [](const boost::shared_ptr<IData>&) {};
    const auto account = testAccount(2, "8800021");
    m_dataCenter->addAccount(account->getKey(), accountStore(account));
    // Three rounds for one missing key give 1 line at INFO and 2 at DEBUG. The subscription to the
    // registered account, made in the same rounds, adds nothing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_dataCenter->subscribe("no such account", kPlainType, "", callback));
        EXPECT_TRUE(m_dataCenter->subscribe(account->getKey(), kPlainType, "", callback));
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, said("no such account")));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, said("no such account")));
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "[datacenter]").size());

    // The captured lines go, but "no such account" remains among the named keys and holds 1 of the
    // 1024 places.
    capture.appender().clear();
    for (int i = 0; i < 1100; ++i) {
        m_dataCenter->subscribe("key-" + std::to_string(i), kPlainType, "", callback);
    }
    const std::vector<std::string> infos = capture.messagesAt(log4cxx::Level::INFO_INT, "[datacenter]");
    // 1023 places are left, taken by "key-0" to "key-1022", and the notice about the limit is the
    // last line: 1024 in all.
    ASSERT_EQ(1023u + 1u, infos.size());
    EXPECT_EQ(said("key-1022"), infos[1022]);
    EXPECT_EQ("[datacenter] subscribe: 1024 keys without a store named already: further ones are named at DEBUG only",
              infos.back());
    // A key past the limit is not passed over in silence; its line moves down to DEBUG even on its
    // first attempt.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, said("key-1099")));
}

// ---- Look-up by account id ---------------------------------------------------------------------------------------

TEST_F(DataCenterTest, AccountIdAndBrokerTypeTogetherFindTheKeyAndTheSmallerKeyWins)
{
    // The same account id three times, told apart by broker type (2 and 1) and, for the two of
    // type 2, by platform id.
    const auto stock = testAccount(2, "8800001");
    const auto futures = testAccount(1, "8800001");
    auto laterPlatform = testAccount(2, "8800001");
    laterPlatform->m_nPlatformId = 99;  // same id and broker type, larger key
    // The larger key is registered first, so the smaller one wins by order of keys and not by
    // having come earlier.
    m_dataCenter->addAccount(laterPlatform->getKey(), accountStore(laterPlatform));
    m_dataCenter->addAccount(futures->getKey(), accountStore(futures));
    m_dataCenter->addAccount(stock->getKey(), accountStore(stock));
    // A store without account info among the others: the look-up has to pass over it and not
    // stumble on the missing info.
    m_dataCenter->addAccount("no info", newStore());
    // The rest of the test depends on this order. Should the make-up of the key change so that it
    // no longer holds, the test stops here instead of blaming the look-up.
    ASSERT_LT(stock->getKey(), laterPlatform->getKey());

    EXPECT_EQ(stock->getKey(), m_dataCenter->getActKeyByActId("8800001", 2));
    EXPECT_EQ(futures->getKey(), m_dataCenter->getActKeyByActId("8800001", 1));
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("8800001", 3));
    // A leading part of a registered id is no match: the id is compared whole.
    EXPECT_EQ("_", m_dataCenter->getActKeyByActId("880000", 2));

    m_dataCenter->removeAccount(stock->getKey());
    // With the smaller key gone, the next one of the same id and broker type answers, so removing
    // one account does not hide another.
    EXPECT_EQ(laterPlatform->getKey(), m_dataCenter->getActKeyByActId("8800001", 2));
}

// ---- TraderCenter ------------------------------------------------------------------------------------------------

TEST_F(DataCenterTest, TraderCenterHandsOutTheRegisteredDataCenterAndItsStoresSignalThroughIt)
{
    TraderCenter::instance()->setDataCenter(m_dataCenter);
    const boost::shared_ptr<IDataCenter> handedOut = TraderCenter::instance()->getDataCenter();
    // The same object has to come back, since accounts registered and slots connected through the
    // handed-out interface must act on this data center.
    ASSERT_EQ(m_dataCenter.get(), handedOut.get());

    const auto account = testAccount(2, "8800001");
    const auto store = accountStore(account);
    handedOut->addAccount(account->getKey(), store);
    EXPECT_EQ(store, handedOut->getAccount(account->getKey()));

    std::vector<boost::shared_ptr<CAccountInfo>> signalled;
    // Declared after the vector it fills, so it is destroyed first and the slot is disconnected
    // before the vector goes. The data center outlives the test body, so a plain connection would
    // leave a slot with a dangling reference.
    boost::signals2::scoped_connection connection = handedOut->onDataUpdate.connect(
        [&](boost::shared_ptr<CAccountInfo> info, boost::shared_ptr<IData>, utils::QNError) {
            signalled.push_back(info);
        });
    // A store raises the record signal once it is initialised, so the flag is set before the push
    // that is expected to signal.
    store->setCloseInitiaized(true);
    handedOut->updateData(account->getKey(), plainRecord("a"));
    ASSERT_EQ(1u, signalled.size());
    EXPECT_EQ(account, signalled[0]);

    // A replaced store is no longer the registered one and stays silent.
    handedOut->addAccount(account->getKey(), accountStore(account));
    // Being replaced cleared the store and with it this flag. It is set again so that the silence
    // can only come from the store no longer being registered.
    store->setCloseInitiaized(true);
    store->updateData(plainRecord("b"), false);
    EXPECT_EQ(1u, signalled.size());
}

// ---- Listeners that throw ----------------------------------------------------------------------------------------

TEST_F(DataCenterTest, AThrowingSubscriberOrSlotIsLoggedAndTheOthersStillRun)
{
    // Stores reach the signals through TraderCenter's data center. Without this line the slots
    // connected below would not be called by the store.
    TraderCenter::instance()->setDataCenter(m_dataCenter);
    const auto account = testAccount(2, "8800001");
    const auto store = accountStore(account);
    store->setCloseInitiaized(true);
    m_dataCenter->addAccount(account->getKey(), store);

    int subscribersAfter = 0;
    int slotsAfter = 0;
    int batchSlotsAfter = 0;
    // The two throwing callbacks cover both ways of reporting: an exception derived from
    // std::exception is logged with its text, any other, such as an int, as "unknown exception".
    const auto throwsError = [](const boost::shared_ptr<IData>&) { throw std::runtime_error("subscriber broke"); };
    const auto throwsOther = [](const boost::shared_ptr<IData>&) { throw 7; };
    const auto counts = [&](const boost::shared_ptr<IData>&) { ++subscribersAfter; };
    // The throwing subscribers come before the counting ones, so a delivery that stopped at the
    // first exception would leave the count at 0.
    const auto first = m_dataCenter->subscribe(account->getKey(), kPlainType, "a", throwsError);
    const auto second = m_dataCenter->subscribe(account->getKey(), kPlainType, "a", throwsOther);
    const auto third = m_dataCenter->subscribe(account->getKey(), kPlainType, "a", counts);
    const auto anyKey = m_dataCenter->subscribe(account->getKey(), kPlainType, "", counts);
    // Connected before the counting slot, and signals2 calls slots in the order they were
    // connected. An exception let out of a slot ends the whole signal call, so it has to be caught
    // around each slot for the next one to run.
    boost::signals2::scoped_connection throwing = m_dataCenter->onDataUpdate.connect(
        [](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) {
            throw std::logic_error("slot broke");
        });
    boost::signals2::scoped_connection counting = m_dataCenter->onDataUpdate.connect(
        [&](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) { ++slotsAfter; });
    boost::signals2::scoped_connection batchThrowing = m_dataCenter->onDatasUpdate.connect(
        [](boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>>) { throw 1; });
    boost::signals2::scoped_connection batchCounting = m_dataCenter->onDatasUpdate.connect(
        [&](boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>>) { ++batchSlotsAfter; });

    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    // Neither the subscribers' exceptions nor the slot's may reach the pusher, which has no part
    // in what the listeners do.
    ASSERT_NO_THROW(m_dataCenter->updateData(account->getKey(), plainRecord("a")));
    EXPECT_EQ(2, subscribersAfter) << "the keyed and the any-key subscriber after the throwing ones";
    EXPECT_EQ(1, slotsAfter);
    // The record is filed in spite of the listeners that threw.
    EXPECT_TRUE(holds(store, "a"));
    EXPECT_TRUE(capture.contains("a subscriber's callback threw (subscriber broke): type 39901 key a"));
    EXPECT_TRUE(capture.contains("a subscriber's callback threw (unknown exception): type 39901 key a"));
    EXPECT_TRUE(capture.contains("a record signal's slot threw (slot broke): type 39901 key a"));

    // From here records pushed with true as second argument are held back until flushDatas, which
    // announces them together through onDatasUpdate. That is how the batch slots get their turn.
    store->startCacheDatas();
    store->updateData(plainRecord("b"), true);
    ASSERT_NO_THROW(store->flushDatas());
    EXPECT_EQ(1, batchSlotsAfter);
    // A batch has no single record key, so the log line gives the number of records in that place,
    // here 1.
    EXPECT_TRUE(capture.contains("a record signal's slot threw (unknown exception): type 39901 key 1 records"));
}

// The log line of a throwing slot names the key the order was filed under, also when a subscriber changed the
// order before the slot ran; the text is built only for that line.
TEST_F(DataCenterTest, AThrowingSlotOfAnOrderNamesTheKeyItWasFiledUnder)
{
    TraderCenter::instance()->setDataCenter(m_dataCenter);
    const auto account = testAccount(2, "8800001");
    const auto store = accountStore(account);
    store->setCloseInitiaized(true);
    m_dataCenter->addAccount(account->getKey(), store);
    // Changes the very record object that the slot is given afterwards, so the key made from it
    // when the slot throws is no longer the one it was filed under.
    const auto renames = m_dataCenter->subscribe(account->getKey(), RECORD_ORDER_DETAIL, "",
        [](const boost::shared_ptr<IData>& record) {
            boost::dynamic_pointer_cast<COrderDetail>(record)->m_strOrderSysID = "renamed";
        });
    boost::signals2::scoped_connection throwing = m_dataCenter->onDataUpdate.connect(
        [](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) {
            throw std::logic_error("slot broke");
        });

    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    // Two orders, one with an id of 6 characters and one of 80, so the key in the log line is
    // checked as whole for a long id as for a short one.
    for (const std::string& id : {std::string("100001"), std::string(80, '7')}) {
        const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
        record->m_accountInfo = account;
        record->m_strExchangeID = "SH";
        record->m_strInstrumentName = "PFYH";
        record->m_strOrderSysID = id;
        // Taken before the push, because the subscriber changes the order's id and the record
        // could not give this key afterwards.
        const std::string filedUnder = record->getKey();
        ASSERT_NO_THROW(m_dataCenter->updateData(account->getKey(), record));
        // Confirms that the subscriber ran and changed the order. Without that, the next check
        // would hold for a key read at any time.
        EXPECT_EQ("renamed", record->m_strOrderSysID);
        EXPECT_TRUE(capture.contains("a record signal's slot threw (slot broke): type 542 key " + filedUnder)) << id;
    }
}

// ---- Threads -----------------------------------------------------------------------------------------------------

// Runs the jobs on threads of their own and waits for all of them; a job still running after the deadline means
// a deadlock, which would otherwise hang the suite.
void runConcurrently(const std::vector<std::function<void()>>& jobs)
{
    std::vector<std::future<void>> done;
    std::vector<std::thread> threads;
    for (const auto& job : jobs) {
        // A packaged_task can be moved but not copied, and the thread needs it for as long as it
        // runs. The shared pointer lets the lambda hold it after this loop pass has ended.
        auto task = std::make_shared<std::packaged_task<void()>>(job);
        done.push_back(task->get_future());
        threads.emplace_back([task]() { (*task)(); });
    }
    // One deadline for all jobs together, not 60 seconds for each, so the wait stays bounded
    // however many there are.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (auto& future : done) {
        if (future.wait_until(deadline) != std::future_status::ready) {
            std::fprintf(stderr, "data center threads still running after 60 s: deadlock\n");
            // Ends the process, since a deadlocked thread can be neither joined nor stopped from
            // here, and a failed check would still have to wait for it.
            std::abort();
        }
        // Rethrows on the test's thread whatever exception a job let out, so it counts as a
        // failure of the test.
        future.get();
    }
    for (auto& thread : threads) {
        thread.join();
    }
}

// Pushers, one thread that changes the registry and one that reads and subscribes all run against
// the same data center. Besides the absence of crashes and deadlocks, the test wants proof that
// records and signals got through.
TEST_F(DataCenterTest, PushesFromManyThreadsWhileAccountsComeAndGo)
{
    TraderCenter::instance()->setDataCenter(m_dataCenter);
    // Atomic because the slot runs on whichever thread pushed the record, several at a time.
    std::atomic<int> signals(0);
    boost::signals2::scoped_connection connection = m_dataCenter->onDataUpdate.connect(
        [&](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) { ++signals; });

    constexpr int kAccounts = 4;
    constexpr int kPushers = 4;
    constexpr int kPushes = 1500;
    constexpr int kChurns = 150;
    std::vector<boost::shared_ptr<CAccountInfo>> accounts;
    std::vector<std::string> keys;
    for (int i = 0; i < kAccounts; ++i) {
        accounts.push_back(testAccount(2, "880000" + std::to_string(i)));
        keys.push_back(accounts.back()->getKey());
        m_dataCenter->addAccount(keys.back(), accountStore(accounts.back()));
    }
    // Seven keys: the four accounts, the empty key, the default info's key and an unknown one, so
    // that every way a record can be routed is under load.
    std::vector<std::string> pushKeys = keys;
    pushKeys.push_back("");
    pushKeys.push_back(defaultInfoKey());
    pushKeys.push_back("no such account");

    std::atomic<bool> churning(true);
    std::atomic<int> delivered(0);
    std::vector<std::function<void()>> jobs;
    for (int t = 0; t < kPushers; ++t) {
        jobs.push_back([&, t]() {
            // Pushes go on while the churn runs and then once more to every key, so some land in the initialised
            // stores the churn leaves registered however the threads were scheduled.
            int end = -1;
            for (int i = 0; end < 0 || i < end; ++i) {
                // The end is fixed once, when at least 1500 pushes are done and the churn is over.
                // If that is at i = 1500, end becomes 1507, and the indexes 1500 to 1506 reach
                // each of the seven keys once.
                if (end < 0 && i >= kPushes && !churning) {
                    end = i + static_cast<int>(pushKeys.size());
                }
                // Adding the thread's number starts each pusher at a different key, so they do not
                // all go for the same store in step.
                const std::string& key = pushKeys[(i + t) % pushKeys.size()];
                // The index repeats after 50, so a pusher writes the same record keys again and
                // again: existing records are overwritten under load and the stores stay small.
                m_dataCenter->updateData(key, plainRecord("t" + std::to_string(t) + "-" + std::to_string(i % 50)));
            }
        });
    }
    // Registers, replaces and removes accounts; replaced stores are cleared while pushers may be filing into them.
    jobs.push_back([&]() {
        // A fixed seed makes the sequence of registrations and removals the same in every run; how
        // it interleaves with the pushers still varies.
        std::mt19937 random(7);
        for (int i = 0; i < kChurns; ++i) {
            const int which = static_cast<int>(random() % kAccounts);
            const auto store = accountStore(accounts[which]);
            store->setCloseInitiaized(true);  // so the stores' own signal path runs too
            // One time in three the account is removed; otherwise the new store is registered,
            // which replaces the present one or fills the gap left by a removal.
            switch (random() % 3) {
            case 0:
                m_dataCenter->removeAccount(keys[which]);
                break;
            default:
                m_dataCenter->addAccount(keys[which], store);
                break;
            }
        }
        // The loop above may have ended with some accounts removed. This one leaves all four
        // registered with initialised stores, which the last pushes need in order to signal.
        for (int which = 0; which < kAccounts; ++which) {
            const auto store = accountStore(accounts[which]);
            store->setCloseInitiaized(true);
            m_dataCenter->addAccount(keys[which], store);
        }
        // Set last, after the four registrations. A pusher that sees the flag down therefore finds
        // the stores in place for its closing round.
        churning = false;
    });
    // Readers and subscribers alongside.
    jobs.push_back([&]() {
        int round = 0;
        // At least 50 rounds, also when the churn is over before this thread has properly started.
        while (churning || round < 50) {
            const std::string& key = keys[round % kAccounts];
            // The account may be removed at this moment, in which case the handle is empty. How
            // many records arrive depends on timing, so the callback merely counts them.
            auto handle = m_dataCenter->subscribe(key, kPlainType, "",
                                                  [&](const boost::shared_ptr<IData>&) { ++delivered; });
            for (const auto& store : m_dataCenter->getAccounts()) {
                EXPECT_TRUE(store);
            }
            m_dataCenter->getActKeyByActId(accounts[round % kAccounts]->m_strAccountID, 2);
            // The shared pointer keeps the store alive through the call even if the churn removes
            // or replaces it meanwhile; for a removed account it is empty and the step is left
            // out.
            if (const auto store = m_dataCenter->getAccount(key)) {
                store->getStructDataSize(kPlainType);
            }
            // Ends the subscription while pushers may be delivering to it, which is the race
            // wanted here.
            handle.reset();
            ++round;
        }
    });
    runConcurrently(jobs);

    // Still a working registry afterwards.
    for (int i = 0; i < kAccounts; ++i) {
        const auto store = accountStore(accounts[i]);
        m_dataCenter->addAccount(keys[i], store);
        m_dataCenter->updateData(keys[i], plainRecord("final"));
        EXPECT_TRUE(holds(store, "final"));
        EXPECT_EQ(keys[i], m_dataCenter->getActKeyByActId(accounts[i]->m_strAccountID, 2));
    }
    // The first pusher is sure to have sent this one: at i = 200, 200 % 50 is 0 and 200 % 7 is 4,
    // the place of the empty key. The churn never touches the default store, so the record is
    // still there.
    EXPECT_TRUE(holds(m_dataCenter->getGlobalData(), "t0-0"));
    // At the least the closing pushes signal, since the stores left registered by the churn are
    // initialised.
    EXPECT_GT(signals.load(), 0);
}

// A registration changes two things, the store under the key and the account info that
// getActKeyByActId searches. If they were updated in separate steps, racing writers could leave
// one without the other.
TEST_F(DataCenterTest, ConcurrentAddsAndRemovesOfOneKeyLeaveStoreAndAccountInfoInAgreement)
{
    const auto account = testAccount(2, "8800001");
    const std::string key = account->getKey();
    // Eight stores with the same account, so whichever of them ends up registered, the look-up by
    // account id has the same answer.
    std::vector<boost::shared_ptr<CAccountData>> stores;
    for (int i = 0; i < 8; ++i) {
        stores.push_back(accountStore(account));
    }

    // Each round the writers race a few registrations and removals of the key; once they have all stopped, the
    // key has a store exactly when it has an account info.
    constexpr int kWriters = 4;
    constexpr int kRounds = 400;
    // Five parties: the four writers and the thread that checks. Each waits twice a round, at its
    // start and at its end, and all must make the same number of waits or the rest would hang.
    boost::barrier barrier(kWriters + 1);
    std::atomic<int> disagreements(0);
    std::vector<std::function<void()>> jobs;
    for (int t = 0; t < kWriters; ++t) {
        jobs.push_back([&, t]() {
            // Each writer has its own seed, so the four do not go through the same sequence of
            // operations.
            std::mt19937 random(static_cast<unsigned>(t));
            for (int round = 0; round < kRounds; ++round) {
                barrier.wait();
                // Four operations from each of four writers make up to 16 that race in a round,
                // few enough for the state at the end to differ from round to round.
                for (int i = 0; i < 4; ++i) {
                    if (random() % 2) {
                        // The stores are shared by the writers, so this may add the store already
                        // registered, replace it by another or fill an empty place.
                        m_dataCenter->addAccount(key, stores[random() % stores.size()]);
                    } else {
                        m_dataCenter->removeAccount(key);
                    }
                }
                barrier.wait();
            }
        });
    }
    jobs.push_back([&]() {
        for (int round = 0; round < kRounds; ++round) {
            // The first wait lets the writers start, the second returns when all of them are done.
            // They then stand at the next round's first wait, which cannot open without this
            // thread, so nothing changes during the two look-ups.
            barrier.wait();
            barrier.wait();
            const bool registered = static_cast<bool>(m_dataCenter->getAccount(key));
            // With a store registered the look-up has to give the key, without one "_". Either
            // other combination means that store and account info have come apart.
            if ((registered ? key : std::string("_")) != m_dataCenter->getActKeyByActId("8800001", 2)) {
                ++disagreements;
            }
        }
    });
    runConcurrently(jobs);
    EXPECT_EQ(0, disagreements.load());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
