// Each thread looks stores up in a copy of the registry it keeps until any registry changes, and each store keeps
// its last answer to whether it is the registered one: both must follow every registration, replacement,
// removal, account change and data center, on the same thread and on threads that keep pushing.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "support/AccountStoreTestRecords.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace test {
namespace {

const std::string kKey = "2____11____broker____0____8800001____";

bool holds(const boost::shared_ptr<CAccountData>& store, const std::string& recordKey)
{
    return static_cast<bool>(store->getData(kPlainType, recordKey));
}

std::string accountKey(int index)
{
    return testAccount(2, std::to_string(8800001 + index))->getKey();
}

// Waits for the condition, yielding, for at most a minute; false when the minute passed.
template <class Condition>
bool waitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(DataCenterLookupTest, ReplacedRemovedAndReAddedStoresAreFollowedOnTheSameThread)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    const boost::shared_ptr<CAccountData> first = newStore();
    const boost::shared_ptr<CAccountData> second = newStore();
    dataCenter->addAccount(kKey, first);
    dataCenter->updateData(kKey, plainRecord("r1"));
    dataCenter->updateData(kKey, plainRecord("r2"));
    EXPECT_TRUE(holds(first, "r2"));
    // The replaced store is cleared by the replacement; what counts is where later records go.
    dataCenter->addAccount(kKey, second);
    dataCenter->updateData(kKey, plainRecord("r3"));
    dataCenter->removeAccount(kKey);
    dataCenter->updateData(kKey, plainRecord("r4"));
    dataCenter->addAccount(kKey, first);
    dataCenter->updateData(kKey, plainRecord("r5"));

    EXPECT_FALSE(holds(second, "r2"));
    EXPECT_TRUE(holds(second, "r3"));
    EXPECT_FALSE(holds(first, "r3"));
    EXPECT_FALSE(holds(first, "r4"));
    EXPECT_FALSE(holds(second, "r4"));
    EXPECT_FALSE(dataCenter->getGlobalData()->getData(kPlainType, std::string("r4")));
    EXPECT_TRUE(holds(first, "r5"));
    EXPECT_FALSE(holds(second, "r5"));
}

TEST(DataCenterLookupTest, DataCentersOfOneKeyAndTheirSuccessorsKeepTheirOwnStores)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> left = boost::make_shared<DataCenter>();
    const boost::shared_ptr<DataCenter> right = boost::make_shared<DataCenter>();
    const boost::shared_ptr<CAccountData> leftStore = newStore();
    const boost::shared_ptr<CAccountData> rightStore = newStore();
    left->addAccount(kKey, leftStore);
    right->addAccount(kKey, rightStore);
    for (int i = 0; i < 3; ++i) {
        left->updateData(kKey, plainRecord("left" + std::to_string(i)));
        right->updateData(kKey, plainRecord("right" + std::to_string(i)));
    }
    EXPECT_EQ(3, leftStore->getStructDataSize(kPlainType));
    EXPECT_EQ(3, rightStore->getStructDataSize(kPlainType));

    // Data centers made one after another (often at one address), each with its own store under the key.
    for (int round = 0; round < 4; ++round) {
        const boost::shared_ptr<CAccountData> store = newStore();
        {
            const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
            dataCenter->addAccount(kKey, store);
            dataCenter->updateData(kKey, plainRecord("round"));
        }
        EXPECT_TRUE(holds(store, "round")) << round;
        const boost::shared_ptr<DataCenter> empty = boost::make_shared<DataCenter>();
        empty->updateData(kKey, plainRecord("stray"));
        EXPECT_FALSE(holds(store, "stray")) << round;
    }
}

// A thread that keeps pushing moves to the new store once the replacement has returned, and the old store
// gets nothing after that but a record already under way.
TEST(DataCenterLookupTest, AThreadThatKeepsPushingFollowsAReplacement)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    const boost::shared_ptr<CAccountData> first = newStore();
    const boost::shared_ptr<CAccountData> second = newStore();
    std::atomic<int> toFirst(0);
    std::atomic<int> toSecond(0);
    const auto firstHandle = first->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++toFirst; });
    const auto secondHandle = second->subscribe(kPlainType, "", [&](const boost::shared_ptr<IData>&) { ++toSecond; });
    dataCenter->addAccount(kKey, first);
    std::atomic<bool> stop(false);
    std::thread feeder([&] {
        for (int i = 0; !stop; ++i) {
            dataCenter->updateData(kKey, plainRecord(std::to_string(i % 64)));
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (toFirst < 100 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    dataCenter->addAccount(kKey, second);
    while (toSecond < 100 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    const int firstAfterSwitch = toFirst;
    const int secondAtSwitch = toSecond;
    while (toSecond < secondAtSwitch + 1000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    stop = true;
    feeder.join();
    EXPECT_GE(toSecond.load(), secondAtSwitch + 1000);
    EXPECT_EQ(firstAfterSwitch, toFirst.load());
}

// Two threads take turns: one changes the registry (registers, replaces, removes), the other then pushes one
// record for every key in turn and looks at once where each landed. Every record is in the store registered
// under its key at that moment, and in no other; a record of an unregistered key is dropped.
TEST(DataCenterLookupTest, AThreadFeedingStoresInTurnFindsTheStoreRegisteredAtEachStep)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    // A second registry under the same keys, fed by the same thread between the first one's records.
    const boost::shared_ptr<DataCenter> otherCenter = boost::make_shared<DataCenter>();
    constexpr int kKeys = 6;
    constexpr int kSteps = 400;
    std::vector<std::string> keys;
    std::vector<std::vector<boost::shared_ptr<CAccountData>>> candidates(kKeys);
    std::vector<boost::shared_ptr<CAccountData>> otherStores;
    for (int k = 0; k < kKeys; ++k) {
        keys.push_back(accountKey(k));
        candidates[k] = {newStore(), newStore(), newStore()};
        otherStores.push_back(newStore());
        otherCenter->addAccount(keys[k], otherStores[k]);
    }
    // Written by the changer before it hands the turn over, read by the feeder after it took it.
    std::vector<boost::shared_ptr<CAccountData>> registered(kKeys);
    std::atomic<int> turn(0);  // even: the changer's step turn / 2; odd: the feeder's
    std::vector<std::string> failures;

    CWatchdog watchdog(std::chrono::seconds(120));
    std::thread changer([&] {
        for (int step = 0; step < kSteps; ++step) {
            if (!waitFor([&] { return turn.load() == 2 * step; })) {
                return;
            }
            const int k = (step * 5) % kKeys;
            switch ((step / kKeys) % 4) {
            case 0:
            case 2: {
                const boost::shared_ptr<CAccountData>& store = candidates[k][(step / 3) % 3];
                dataCenter->addAccount(keys[k], store);
                registered[k] = store;
                break;
            }
            case 1:
                dataCenter->removeAccount(keys[k]);
                registered[k].reset();
                break;
            default:
                // Replaced by a store of its own, then the replaced one comes back under the next key.
                dataCenter->addAccount(keys[k], candidates[k][(step + 1) % 3]);
                registered[k] = candidates[k][(step + 1) % 3];
                break;
            }
            turn.store(2 * step + 1);
        }
    });
    for (int step = 0; step < kSteps; ++step) {
        ASSERT_TRUE(waitFor([&] { return turn.load() == 2 * step + 1; })) << step;
        for (int k = 0; k < kKeys; ++k) {
            const std::string name = "r" + std::to_string(step) + "_" + std::to_string(k);
            dataCenter->updateData(keys[k], plainRecord(name));
            otherCenter->updateData(keys[k], plainRecord(name + "_other"));
            for (const boost::shared_ptr<CAccountData>& store : candidates[k]) {
                if (holds(store, name) != (store == registered[k])) {
                    failures.push_back(name);
                }
            }
            if (holds(dataCenter->getGlobalData(), name) || !holds(otherStores[k], name + "_other") ||
                holds(otherStores[k], name)) {
                failures.push_back(name + " elsewhere");
            }
        }
        turn.store(2 * step + 2);
    }
    changer.join();
    EXPECT_TRUE(failures.empty()) << failures.size() << " misplaced, first " << failures.front();
}

// The registry changes freely while a thread feeds its stores in turn. Every record a store's subscriber
// receives is of a key the store was registered under while the record was being pushed, no record reaches two
// stores, and a record pushed while no change was under way reaches the store registered then.
TEST(DataCenterLookupTest, StoresFedInTurnWhileTheRegistryChangesGetOnlyRecordsPushedWhileTheyWereRegistered)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    constexpr int kKeys = 5;
    constexpr int kChanges = 3000;
    std::vector<std::string> keys;
    for (int k = 0; k < kKeys; ++k) {
        keys.push_back(accountKey(k));
    }

    std::mutex mutex;  // guards the stores' received records, the history and the stores
    std::map<std::string, std::vector<const CAccountData*>> received;  // record -> stores that got it
    // history[k][j]: the store under key k once change j is done (null: none); change 0 is the start.
    std::vector<std::vector<const CAccountData*>> history(kKeys, std::vector<const CAccountData*>(1, nullptr));
    std::vector<boost::shared_ptr<CAccountData>> stores;
    std::vector<boost::shared_ptr<CAccountData::SubRequest>> handles;
    // A new store with a subscriber; a store replaced (and so cleared) is never registered again.
    const auto newWatchedStore = [&]() {
        const boost::shared_ptr<CAccountData> store = newStore();
        const CAccountData* const raw = store.get();
        handles.push_back(store->subscribe(kPlainType, "", [&mutex, &received, raw](const boost::shared_ptr<IData>& r) {
            std::lock_guard<std::mutex> guard(mutex);
            received[r->getKey()].push_back(raw);
        }));
        stores.push_back(store);
        return store;
    };
    std::vector<boost::shared_ptr<CAccountData>> removed(kKeys);  // removed, not cleared: may come back
    std::atomic<int> started(0);
    std::atomic<int> finished(0);
    std::atomic<bool> stop(false);

    struct CPush {
        std::string name;
        int key;
        int finishedBefore;
        int startedAfter;
    };
    std::vector<CPush> pushes;
    CWatchdog watchdog(std::chrono::seconds(120));
    std::thread feeder([&] {
        for (int i = 0; !stop.load(); ++i) {
            const int k = i % kKeys;
            CPush push{"p" + std::to_string(i), k, finished.load(), 0};
            dataCenter->updateData(keys[k], plainRecord(push.name));
            push.startedAfter = started.load();
            pushes.push_back(push);
        }
    });
    std::vector<boost::shared_ptr<CAccountData>> current(kKeys);
    for (int change = 1; change <= kChanges; ++change) {
        const int k = (change * 7) % kKeys;
        std::unique_lock<std::mutex> guard(mutex);
        boost::shared_ptr<CAccountData> next;
        switch (change % 3) {
        case 0:  // register: the one removed last, else a new one
            next = removed[k] ? removed[k] : newWatchedStore();
            removed[k].reset();
            break;
        case 1:  // replace with a new store (the old one is cleared)
            next = newWatchedStore();
            break;
        default:  // remove
            if (current[k]) {
                removed[k] = current[k];
            }
            break;
        }
        for (int j = 0; j < kKeys; ++j) {
            history[j].push_back(j == k ? next.get() : history[j].back());
        }
        guard.unlock();
        started.store(change);
        if (next) {
            dataCenter->addAccount(keys[k], next);
        } else {
            dataCenter->removeAccount(keys[k]);
        }
        current[k] = next;
        finished.store(change);
        if (change % 100 == 0) {
            const size_t seen = [&] { std::lock_guard<std::mutex> g(mutex); return received.size(); }();
            ASSERT_TRUE(waitFor([&] { std::lock_guard<std::mutex> g(mutex); return received.size() > seen; }));
        }
    }
    // A last stretch without changes.
    const size_t pushedAtEnd = [&] { std::lock_guard<std::mutex> g(mutex); return received.size(); }();
    ASSERT_TRUE(waitFor([&] { std::lock_guard<std::mutex> g(mutex); return received.size() > pushedAtEnd + 1000; }));
    stop = true;
    feeder.join();

    std::lock_guard<std::mutex> guard(mutex);
    int misplaced = 0;
    int lost = 0;
    int settled = 0;
    for (const CPush& push : pushes) {
        const auto got = received.find(push.name);
        std::set<const CAccountData*> allowed;
        for (int j = push.finishedBefore; j <= push.startedAfter; ++j) {
            allowed.insert(history[push.key][j]);
        }
        if (got != received.end()) {
            misplaced += got->second.size() != 1 || allowed.count(got->second.front()) == 0 ? 1 : 0;
        } else if (push.finishedBefore == push.startedAfter && history[push.key][push.finishedBefore] != nullptr) {
            ++lost;
        }
        settled += push.finishedBefore == push.startedAfter ? 1 : 0;
    }
    EXPECT_EQ(0, misplaced);
    EXPECT_EQ(0, lost);
    EXPECT_GT(settled, 1000);
}

// A registry much larger than its first table, thinned out and filled again: every key finds its own store.
TEST(DataCenterLookupTest, ManyKeysAddedRemovedAndAddedAgainFindTheirOwnStores)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    constexpr int kKeys = 300;
    std::vector<boost::shared_ptr<CAccountData>> stores;
    for (int k = 0; k < kKeys; ++k) {
        stores.push_back(newStore());
        dataCenter->addAccount(accountKey(k), stores[k]);
    }
    for (int k = 0; k < kKeys; k += 3) {
        dataCenter->removeAccount(accountKey(k));
    }
    for (int k = 0; k < kKeys; k += 6) {
        stores[k] = newStore();
        dataCenter->addAccount(accountKey(k), stores[k]);
    }
    for (int k = 0; k < kKeys; ++k) {
        const bool present = k % 3 != 0 || k % 6 == 0;
        EXPECT_EQ(present ? stores[k] : boost::shared_ptr<CAccountData>(), dataCenter->getAccount(accountKey(k))) << k;
        dataCenter->updateData(accountKey(k), plainRecord("x"));
        EXPECT_EQ(present, holds(stores[k], "x")) << k;
    }
    EXPECT_FALSE(dataCenter->getAccount(accountKey(kKeys)));
    EXPECT_EQ(dataCenter->getGlobalData(), dataCenter->getAccount(std::string()));
    EXPECT_EQ(static_cast<size_t>(kKeys - kKeys / 3 + kKeys / 6 + 1), dataCenter->getAccounts().size());
}

// Whether a store is the registered one follows, record by record, its removal and return, a data center
// installed in its place and back, its account changing to a key it is not registered under, and a data center
// of another kind, which is asked every time. Changes are made on one thread, records pushed on another.
TEST(DataCenterLookupTest, TheRegistrationAnswerFollowsEveryChangeMadeOnAnotherThread)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> first = boost::make_shared<DataCenter>();
    const boost::shared_ptr<DataCenter> second = boost::make_shared<DataCenter>();
    const boost::shared_ptr<CFakeDataCenter> fake = boost::make_shared<CFakeDataCenter>();
    std::atomic<int> toFirst(0);
    std::atomic<int> toSecond(0);
    first->onDataUpdate.connect([&](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) {
        ++toFirst;
    });
    second->onDataUpdate.connect([&](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) {
        ++toSecond;
    });
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountInfo> renamed = testAccount(2, "8800002");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    store->setCloseInitiaized(true);
    first->addAccount(account->getKey(), store);
    TraderCenter::instance()->setDataCenter(first);

    struct CStep {
        std::function<void()> change;
        int first;   // signals the next record raises on each data center
        int second;
        size_t fake;
    };
    const std::vector<CStep> steps = {
        {[] {}, 1, 0, 0},
        {[&] { first->removeAccount(account->getKey()); }, 0, 0, 0},
        {[&] { first->addAccount(account->getKey(), store); }, 1, 0, 0},
        {[&] { TraderCenter::instance()->setDataCenter(second); }, 0, 0, 0},
        {[&] { second->addAccount(account->getKey(), store); }, 0, 1, 0},
        {[&] { TraderCenter::instance()->setDataCenter(first); }, 1, 0, 0},
        {[&] { store->setAccountInfo(renamed); }, 0, 0, 0},
        {[&] { first->addAccount(renamed->getKey(), store); }, 1, 0, 0},
        {[&] { fake->addAccount(renamed->getKey(), store); TraderCenter::instance()->setDataCenter(fake); }, 0, 0, 1},
        {[&] { fake->removeAccount(renamed->getKey()); }, 0, 0, 0},
        {[&] { fake->addAccount(renamed->getKey(), store); }, 0, 0, 1},
        {[&] { TraderCenter::instance()->setDataCenter(first); }, 1, 0, 0},
    };
    std::atomic<int> turn(0);  // even: the changer's step turn / 2; odd: the pusher's
    CWatchdog watchdog(std::chrono::seconds(120));
    std::thread changer([&] {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (!waitFor([&] { return turn.load() == int(2 * i); })) {
                return;
            }
            steps[i].change();
            turn.store(int(2 * i + 1));
        }
    });
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(waitFor([&] { return turn.load() == int(2 * i + 1); })) << i;
        const int firstBefore = toFirst;
        const int secondBefore = toSecond;
        const size_t fakeBefore = fake->singles().size();
        // Twice: the second record meets the answer the first one left.
        for (int r = 0; r < 2; ++r) {
            store->updateData(plainRecord("s" + std::to_string(i) + "_" + std::to_string(r)), false);
        }
        EXPECT_EQ(2 * steps[i].first, toFirst - firstBefore) << "step " << i;
        EXPECT_EQ(2 * steps[i].second, toSecond - secondBefore) << "step " << i;
        EXPECT_EQ(2 * steps[i].fake, fake->singles().size() - fakeBefore) << "step " << i;
        turn.store(int(2 * i + 2));
    }
    changer.join();
}

// Registrations, removals and data-center swaps go on while two threads push to the store with a slot on both
// data centers: no record is signalled twice, and once the changes stop in the registered state, every record
// is signalled again.
TEST(DataCenterLookupTest, RecordsPushedWhileTheRegistrationFlipsAreSignalledAtMostOnce)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> first = boost::make_shared<DataCenter>();
    const boost::shared_ptr<DataCenter> second = boost::make_shared<DataCenter>();
    std::mutex mutex;
    std::map<std::string, int> signalled;
    const auto count = [&](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData> record, utils::QNError) {
        std::lock_guard<std::mutex> guard(mutex);
        ++signalled[record->getKey()];
    };
    first->onDataUpdate.connect(count);
    second->onDataUpdate.connect(count);
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    store->setCloseInitiaized(true);
    first->addAccount(account->getKey(), store);
    TraderCenter::instance()->setDataCenter(first);

    std::atomic<bool> stop(false);
    std::atomic<int> pushed(0);
    std::atomic<int> lastPushed[2] = {{-1}, {-1}};
    const auto name = [](int thread, int index) { return "t" + std::to_string(thread) + "_" + std::to_string(index); };
    CWatchdog watchdog(std::chrono::seconds(120));
    std::vector<std::thread> pushers;
    for (int t = 0; t < 2; ++t) {
        pushers.emplace_back([&, t] {
            for (int i = 0; !stop.load(); ++i) {
                store->updateData(plainRecord(name(t, i)), false);
                lastPushed[t] = i;
                ++pushed;
            }
        });
    }
    for (int change = 0; change < 2000; ++change) {
        switch (change % 4) {
        case 0: first->removeAccount(account->getKey()); break;
        case 1: first->addAccount(account->getKey(), store); break;
        case 2: TraderCenter::instance()->setDataCenter(change % 8 == 2 ? second : first); break;
        default: second->addAccount(account->getKey(), store); second->removeAccount(account->getKey()); break;
        }
        if (change % 200 == 0) {
            const int seen = pushed;
            ASSERT_TRUE(waitFor([&] { return pushed > seen; }));
        }
    }
    // Registered in the installed data center from here on; a push under way now may still miss its signal.
    TraderCenter::instance()->setDataCenter(first);
    const int settledFrom[2] = {lastPushed[0] + 2, lastPushed[1] + 2};
    const int pushedAtSettling = pushed;
    ASSERT_TRUE(waitFor([&] { return pushed > pushedAtSettling + 2000; }));
    stop = true;
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    std::lock_guard<std::mutex> guard(mutex);
    for (const auto& entry : signalled) {
        EXPECT_EQ(1, entry.second) << entry.first;
    }
    int unsignalled = 0;
    for (int t = 0; t < 2; ++t) {
        for (int i = settledFrom[t]; i <= lastPushed[t]; ++i) {
            unsignalled += signalled.count(name(t, i)) == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(0, unsignalled);
}

}  // namespace
}  // namespace test
}  // namespace qnservice
