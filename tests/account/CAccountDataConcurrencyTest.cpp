// Several threads on one account store: updates, subscriptions made and released from outside and from inside
// callbacks, and batch caching racing with single-record signals.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/FakeDataCenter.h"
#include "support/Watchdog.h"

namespace qnservice {
namespace test {
namespace {

typedef boost::shared_ptr<CAccountData::SubRequest> Handle;

class CConcurrentStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = testAccount(2, "8800001");
        m_store = newStore();
        m_store->setAccountInfo(m_account);
        m_dataCenter->addAccount(m_account->getKey(), m_store);
        m_store->setCloseInitiaized(true);
    }

    CDataCenterScope m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(CConcurrentStoreTest, UpdatersAndSubscribersThatComeAndGoNeitherDeadlockNorSeeLateCallbacks)
{
    constexpr int kUpdaters = 4;
    constexpr int kUpdatesEach = 3000;
    constexpr int kKeys = 16;
    const auto keyOf = [](int i) { return "k" + std::to_string(i % kKeys); };

    std::atomic<int> updatersLeft{kUpdaters};
    std::atomic<int> updates{0};
    std::atomic<int> lateCalls{0};
    std::atomic<int> churnCalls{0};
    std::atomic<int> poolCalls{0};

    // Subscriptions released from outside any callback: once the release has returned, no call may come.
    struct CSlot {
        std::atomic<bool> released{false};
    };

    // Subscriptions released from inside callbacks: every seventh call releases a handle of the pool (possibly
    // its own, possibly one running on another thread) and subscribes a fresh one.
    std::mutex poolMutex;
    std::vector<Handle> pool;
    std::function<void(const boost::shared_ptr<IData>&)> poolCallback;
    poolCallback = [&](const boost::shared_ptr<IData>& record) {
        if (poolCalls.fetch_add(1) % 7 != 0) {
            return;
        }
        Handle victim;
        {
            std::lock_guard<std::mutex> lock(poolMutex);
            if (!pool.empty()) {
                const size_t index = record->getHashKey(0) % pool.size();
                victim = std::move(pool[index]);
                pool.erase(pool.begin() + index);
            }
        }
        victim.reset();
        Handle fresh = m_store->subscribe(kPlainType, (poolCalls % 2) ? "" : record->getKey(), poolCallback);
        {
            std::lock_guard<std::mutex> lock(poolMutex);
            if (pool.size() < 12) {
                pool.push_back(std::move(fresh));
            }
        }
        // A fresh handle the pool had no room for is released here, inside the callback.
    };
    for (int i = 0; i < 8; ++i) {
        pool.push_back(m_store->subscribe(kPlainType, i % 2 ? "" : keyOf(i), poolCallback));
    }

    {
        CWatchdog watchdog(std::chrono::seconds(300));
        std::vector<std::thread> threads;
        for (int t = 0; t < kUpdaters; ++t) {
            threads.emplace_back([&, t] {
                // On a busy machine the churners may not have subscribed yet when the fixed updates are done:
                // the updaters go on until a churner's subscription has been called.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                for (int i = 0; i < kUpdatesEach || (churnCalls == 0 && std::chrono::steady_clock::now() < deadline);
                     ++i) {
                    m_store->updateData(plainRecord(keyOf(i * kUpdaters + t), i), false);
                    ++updates;
                }
                --updatersLeft;
            });
        }
        for (int c = 0; c < 2; ++c) {
            threads.emplace_back([&, c] {
                std::mt19937 random(c);
                while (updatersLeft > 0) {
                    const boost::shared_ptr<CSlot> slot = boost::make_shared<CSlot>();
                    const int pick = int(random() % (kKeys + 1));
                    Handle handle = m_store->subscribe(kPlainType, pick == kKeys ? "" : keyOf(pick),
                                                       [slot, &lateCalls, &churnCalls](const boost::shared_ptr<IData>&) {
                                                           ++churnCalls;
                                                           if (slot->released) {
                                                               ++lateCalls;
                                                           }
                                                       });
                    std::this_thread::yield();
                    handle.reset();
                    slot->released = true;
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    std::vector<Handle> rest;
    {
        std::lock_guard<std::mutex> lock(poolMutex);
        rest.swap(pool);
    }
    rest.clear();

    EXPECT_EQ(0, lateCalls.load());
    EXPECT_GT(churnCalls.load(), 0);
    EXPECT_GT(poolCalls.load(), 0);
    EXPECT_LE(kUpdaters * kUpdatesEach, updates.load());
    EXPECT_EQ(size_t(updates.load()), m_dataCenter->singles().size());
    EXPECT_EQ(kKeys, m_store->getStructDataSize(kPlainType));

    // Every subscription is gone: nothing reaches a callback any more.
    const int before = poolCalls.load();
    m_store->updateData(plainRecord(keyOf(0)), false);
    EXPECT_EQ(before, poolCalls.load());
}

TEST_F(CConcurrentStoreTest, EveryRecordReachesEitherItsOwnSignalOrExactlyOneBatch)
{
    constexpr int kUpdaters = 3;
    constexpr int kUpdatesEach = 2000;
    std::atomic<int> updatersLeft{kUpdaters};
    {
        CWatchdog watchdog(std::chrono::seconds(300));
        std::vector<std::thread> threads;
        for (int t = 0; t < kUpdaters; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kUpdatesEach; ++i) {
                    m_store->updateData(plainRecord("t" + std::to_string(t) + "-" + std::to_string(i)), false);
                }
                --updatersLeft;
            });
        }
        threads.emplace_back([&] {
            while (updatersLeft > 0) {
                m_store->startCacheDatas();
                std::this_thread::yield();
                m_store->flushDatas();
            }
        });
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    m_store->flushDatas();

    std::map<std::string, int> seen;
    for (const auto& single : m_dataCenter->singles()) {
        ++seen[single.record->getKey()];
    }
    size_t batched = 0;
    for (const auto& batch : m_dataCenter->batches()) {
        for (const auto& record : batch.records) {
            ++seen[record->getKey()];
            ++batched;
        }
    }
    EXPECT_EQ(size_t(kUpdaters * kUpdatesEach), seen.size());
    for (const auto& entry : seen) {
        ASSERT_EQ(1, entry.second) << entry.first;
    }
    RecordProperty("batched", int(batched));
}

}  // namespace
}  // namespace test
}  // namespace qnservice

namespace qnservice {
namespace test {
namespace {

// A store that sets its own account on incoming records gets a new account while an updater pushes orders: each
// order is filed under the key it carries, the store's account goes from the old to the new one exactly once
// (an order pushed after the change never carries the old account), orders pushed after the change are found
// under the new account's keys, and every record signal names the account its record carries.
TEST(CAccountInfoChangeTest, RecordsPushedWhileTheAccountChangesLandUnderTheNewKey)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountInfo> before = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountInfo> after = testAccount(2, "8800002");
    const boost::shared_ptr<CAccountData> store = newStore(ACCOUNT_STARTUP_LOCAL_ACCOUNT);
    store->setAccountInfo(before);
    dataCenter->addAccount(before->getKey(), store);
    dataCenter->addAccount(after->getKey(), store);
    store->setCloseInitiaized(true);

    constexpr int kAfterChange = 2000;
    std::atomic<int> pushed{0};
    std::atomic<bool> changed{false};
    std::vector<boost::shared_ptr<COrderDetail>> orders;
    std::vector<bool> pushedAfterChange;
    std::vector<std::string> misfiled;
    {
        CWatchdog watchdog(std::chrono::seconds(60));
        std::thread updater([&] {
            int afterChange = 0;
            for (int i = 0; afterChange < kAfterChange; ++i) {
                const bool late = changed.load();
                const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
                order->m_strExchangeID = "SH";
                order->m_strInstrumentID = "600000";
                order->m_strInstrumentName = "PFYH";
                order->m_strOrderSysID = std::to_string(i);
                store->updateData(order, false);
                if (store->getData(RECORD_ORDER_DETAIL, order->getKey()) != order) {
                    misfiled.push_back(order->getKey());
                }
                orders.push_back(order);
                pushedAfterChange.push_back(late);
                afterChange += late ? 1 : 0;
                ++pushed;
            }
        });
        while (pushed.load() < 500) {
            std::this_thread::yield();
        }
        store->setAccountInfo(after);
        changed = true;
        updater.join();
    }

    EXPECT_TRUE(misfiled.empty()) << misfiled.front();
    EXPECT_EQ(after->getKey(), store->getKey());
    bool seenNew = false;
    for (size_t i = 0; i < orders.size(); ++i) {
        const boost::shared_ptr<CAccountInfo>& account = orders[i]->m_accountInfo;
        ASSERT_TRUE(account == before || account == after) << i;
        if (account == after) {
            seenNew = true;
        }
        ASSERT_FALSE(seenNew && account == before) << "order " << i << " went back to the old account";
        if (pushedAfterChange[i]) {
            ASSERT_EQ(after, account) << i;
            EXPECT_EQ(orders[i], store->getData(RECORD_ORDER_DETAIL,
                                                COrderDetail::genKey(after, "SH", orders[i]->m_strOrderSysID)));
        }
    }
    EXPECT_TRUE(seenNew);

    const std::vector<CFakeDataCenter::CSingleUpdate> singles = dataCenter->singles();
    EXPECT_EQ(orders.size(), singles.size());
    for (const CFakeDataCenter::CSingleUpdate& single : singles) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(single.record);
        ASSERT_TRUE(order && single.account);
        // The signal names the store's account at the time; the order took it before: same or the older one.
        if (order->m_accountInfo == after) {
            ASSERT_EQ(after->getKey(), single.account->getKey()) << order->getKey();
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace qnservice
