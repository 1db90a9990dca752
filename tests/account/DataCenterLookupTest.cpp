// A thread's last store look-up is found again without the registry: it must follow every replacement,
// removal and data center, on the same thread and on a thread that keeps pushing.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "support/AccountStoreTestRecords.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace test {
namespace {

const std::string kKey = "2____11____broker____0____8800001____";

bool holds(const boost::shared_ptr<CAccountData>& store, const std::string& recordKey)
{
    return static_cast<bool>(store->getData(kPlainType, recordKey));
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

}  // namespace
}  // namespace test
}  // namespace qnservice
