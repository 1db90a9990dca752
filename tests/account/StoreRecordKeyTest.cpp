// The key a store files a record under, hashed without its text for orders and deals, and the subscription
// lookups a store skips for types nobody subscribed.

#include <atomic>
#include <functional>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/StoreRecordKey.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "utils/Hash.h"

namespace qnservice {
namespace test {
namespace {

boost::shared_ptr<CAccountInfo> account(const std::string& brokerID, const std::string& accountID,
                                        const std::string& subAccount)
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = 2;
    info->m_nPlatformId = 11;
    info->m_nAccountKind = 3;
    info->m_strBrokerID = brokerID;
    info->m_strAccountID = accountID;
    info->m_strSubAccount = subAccount;
    return info;
}

boost::shared_ptr<COrderDetail> order(const boost::shared_ptr<CAccountInfo>& info, const std::string& market,
                                      const std::string& id)
{
    const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
    record->m_accountInfo = info;
    record->m_strExchangeID = market;
    record->m_strOrderSysID = id;
    return record;
}

boost::shared_ptr<CDealDetail> deal(const boost::shared_ptr<CAccountInfo>& info, const std::string& id, int direction)
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = info;
    record->m_strExchangeID = "SZ";
    record->m_strOrderSysID = id;
    record->m_strDealID = "D" + id;
    record->m_nDirection = direction;
    return record;
}

int storeTypeId(const IData& data)
{
    const std::pair<int, int> des = data.getStructDes();
    return des.second != -1 ? des.second : des.first;
}

// What the store files under must be what the record itself says, text and hash.
void expectSameKey(const boost::shared_ptr<IData>& record)
{
    CStoreRecordKey key(storeTypeId(*record), *record);
    EXPECT_EQ(utils::hash(record->getKey()), key.hash()) << record->getKey();
    EXPECT_EQ(record->getHashKey(0), key.hash()) << record->getKey();
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(record->getKey(), key.key().m_strKey);
    EXPECT_EQ(storeTypeId(*record), key.key().m_nTypeId);
}

// An account class of a host's own: it may form its key otherwise, so no memo stands for it.
class CDerivedAccount : public CAccountInfo {
};

// An order class of a host's own that forms its key otherwise.
class CRenamedOrder : public COrderDetail {
public:
    std::string getKey() const override { return "renamed" + m_strOrderSysID; }
};

TEST(CStoreRecordKeyTest, OrdersDealsAndOtherRecordsGetTheKeyTheyGiveThemselves)
{
    const std::string longText(40, 'x');  // past the short-text hashing and the short-string buffer
    const std::vector<boost::shared_ptr<IData>> records = {
        order(account("broker", "8800001", ""), "SH", "100001"),
        order(account("", "", ""), "", ""),
        order(account(longText, longText, "sub"), longText, longText),
        order(boost::shared_ptr<CAccountInfo>(), "SH", "100002"),
        deal(account("broker", "8800001", ""), "100001", 48),
        deal(account("broker", "8800001", ""), "100001", -2147483647 - 1),
        deal(boost::shared_ptr<CAccountInfo>(), "100003", 49),
        boost::make_shared<CRenamedOrder>(),
        boost::make_shared<CPositionDetail>(),
    };
    for (const boost::shared_ptr<IData>& record : records) {
        expectSameKey(record);
    }
}

TEST(CStoreRecordKeyTest, AnAccountChangedInPlaceOrAlternatingAccountsGiveTheirOwnKeys)
{
    const boost::shared_ptr<CAccountInfo> first = account("broker", "8800001", "");
    const boost::shared_ptr<CAccountInfo> second = account("broker", "8800002", "");
    for (int round = 0; round < 3; ++round) {
        expectSameKey(order(first, "SH", "1"));
        expectSameKey(order(second, "SH", "1"));
        expectSameKey(deal(first, "1", 48));
    }
    // The same object with other identity fields: every field of the account key counts.
    first->m_strSubAccount = "sub";
    expectSameKey(order(first, "SH", "1"));
    first->m_nAccountKind = 4;
    expectSameKey(order(first, "SH", "1"));
    first->m_nPlatformId = 12;
    expectSameKey(order(first, "SH", "1"));
    first->m_nBrokerType = 1;
    expectSameKey(order(first, "SH", "1"));
    first->m_strBrokerID = "other";
    expectSameKey(order(first, "SH", "1"));
    first->m_strAccountID = "8800009";
    expectSameKey(deal(first, "1", 48));
}

// A store's memo of its own account gives the keys of that account's records; records of other accounts, of a
// class derived from the account, or of the account changed in place get their own keys all the same.
TEST(CStoreRecordKeyTest, AStoresMemoOfItsAccountServesOnlyRecordsOfThatAccount)
{
    const boost::shared_ptr<CAccountInfo> own = account("broker", "8800001", "");
    CAccountKeyMemo memo;
    memo.fill(own.get());
    ASSERT_TRUE(memo.holds(*own));
    EXPECT_EQ(own->getKey(), memo.key());
    EXPECT_EQ(utils::hash(own->getKey()), memo.keyHash());

    const boost::shared_ptr<CAccountInfo> twin = account("broker", "8800001", "");
    const boost::shared_ptr<CAccountInfo> other = account("broker", "8800002", "");
    const boost::shared_ptr<CDerivedAccount> derived = boost::make_shared<CDerivedAccount>();
    derived->m_strAccountID = "8800001";
    const std::vector<boost::shared_ptr<IData>> records = {
        order(own, "SH", "1"), order(twin, "SZ", "2"), deal(own, "3", 48), order(other, "SH", "1"),
        deal(other, "3", 49), order(derived, "SH", "4"), order(boost::shared_ptr<CAccountInfo>(), "SH", "5"),
    };
    for (const boost::shared_ptr<IData>& record : records) {
        CStoreRecordKey key(storeTypeId(*record), *record, &memo);
        EXPECT_EQ(utils::hash(record->getKey()), key.hash()) << record->getKey();
        EXPECT_EQ(record->getKey(), key.key(&memo).m_strKey);
    }
    own->m_strSubAccount = "sub";
    EXPECT_FALSE(memo.holds(*own));
    const boost::shared_ptr<COrderDetail> changed = order(own, "SH", "1");
    CStoreRecordKey key(RECORD_ORDER_DETAIL, *changed, &memo);
    EXPECT_EQ(utils::hash(changed->getKey()), key.hash());

    CAccountKeyMemo ofDerived;
    ofDerived.fill(derived.get());
    EXPECT_FALSE(ofDerived.holds(*derived));
    CAccountKeyMemo ofNothing;
    ofNothing.fill(nullptr);
    EXPECT_FALSE(ofNothing.holds(*own));
}

// A held text is the key of the record as it was when held, also when the record changes before the text is
// asked for: for orders and deals of the store's account (short and long texts) and for any other record.
TEST(CStoreRecordKeyTest, AHeldTextIsTheKeyOfTheRecordAsItWasWhenHeld)
{
    const boost::shared_ptr<CAccountInfo> own = account("broker", "8800001", "");
    const boost::shared_ptr<CAccountInfo> other = account("broker", "8800002", "");
    CAccountKeyMemo memo;
    memo.fill(own.get());
    const std::string longText(70, 'y');  // more than the held texts' room
    struct CCase {
        boost::shared_ptr<IData> record;
        std::function<void()> change;
    };
    const boost::shared_ptr<COrderDetail> ownOrder = order(own, "SH", "100001");
    const boost::shared_ptr<COrderDetail> longOrder = order(own, "SH", longText);
    const boost::shared_ptr<CDealDetail> ownDeal = deal(own, "100001", 48);
    const boost::shared_ptr<CDealDetail> longDeal = deal(own, longText, 49);
    const boost::shared_ptr<COrderDetail> otherOrder = order(other, "SZ", "7");
    const boost::shared_ptr<CRenamedOrder> renamed = boost::make_shared<CRenamedOrder>();
    renamed->m_strOrderSysID = "8";
    const std::vector<CCase> cases = {
        {ownOrder, [&] { ownOrder->m_strOrderSysID = "changed"; ownOrder->m_strExchangeID = "SZ"; }},
        {longOrder, [&] { longOrder->m_strOrderSysID = "changed"; }},
        {ownDeal, [&] { ownDeal->m_strDealID = "changed"; ownDeal->m_nDirection = 49; }},
        {longDeal, [&] { longDeal->m_strDealID = "changed"; }},
        {otherOrder, [&] { otherOrder->m_strOrderSysID = "changed"; }},
        {renamed, [&] { renamed->m_strOrderSysID = "changed"; }},
    };
    for (const CCase& test : cases) {
        const std::string before = test.record->getKey();
        CStoreRecordKey key(storeTypeId(*test.record), *test.record, &memo);
        key.holdText(&memo);
        test.change();
        ASSERT_NE(before, test.record->getKey());
        EXPECT_EQ(before, key.key(&memo).m_strKey);
        EXPECT_EQ(utils::hash(before), key.hash());
    }
}

TEST(CStoreRecordKeyTest, ThreadsKeepTheirOwnAccountsKey)
{
    std::vector<std::thread> threads;
    std::atomic<int> mismatches(0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &mismatches] {
            const boost::shared_ptr<CAccountInfo> info = account("broker", std::to_string(8800001 + t), "");
            for (int i = 0; i < 2000; ++i) {
                const boost::shared_ptr<COrderDetail> record = order(info, "SH", std::to_string(i));
                CStoreRecordKey key(RECORD_ORDER_DETAIL, *record);
                if (key.hash() != utils::hash(record->getKey())) {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, mismatches.load());
}

// Subscriptions made after records have flowed, and type ids that share a bit of the skip test, still get
// every later record of theirs and nothing else.
TEST(CSubscribedTypesTest, LateSubscriptionsAndSharedBitsMissNothing)
{
    const boost::shared_ptr<CAccountInfo> info = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(info);
    store->updateData(order(info, "SH", "1"), false);

    std::vector<std::string> keyed;
    std::vector<std::string> whole;
    std::vector<int> positions;
    const boost::shared_ptr<COrderDetail> second = order(info, "SH", "2");
    const auto keyedHandle = store->subscribe(RECORD_ORDER_DETAIL, second->getKey(),
        [&keyed](const boost::shared_ptr<IData>& record) { keyed.push_back(record->getKey()); });
    // 542 + 4096 lands on the bit of orders: its subscription must not make orders reach it.
    const auto sharedBitHandle = store->subscribe(RECORD_ORDER_DETAIL + 4096, "",
        [&whole](const boost::shared_ptr<IData>& record) { whole.push_back("wrong " + record->getKey()); });
    store->updateData(order(info, "SH", "1"), false);
    store->updateData(second, false);
    const auto wholeHandle = store->subscribe(RECORD_ORDER_DETAIL, "",
        [&whole](const boost::shared_ptr<IData>& record) { whole.push_back(record->getKey()); });
    const auto positionHandle = store->subscribe(RECORD_POSITION_DETAIL, "",
        [&positions](const boost::shared_ptr<IData>&) { positions.push_back(1); });
    store->updateData(second, false);
    store->updateData(boost::make_shared<CPositionDetail>(), false);

    EXPECT_EQ(std::vector<std::string>({second->getKey(), second->getKey()}), keyed);
    EXPECT_EQ(std::vector<std::string>({second->getKey()}), whole);
    EXPECT_EQ(1u, positions.size());
}

// A subscription made on one thread while another pushes records gets every record pushed after it returned.
TEST(CSubscribedTypesTest, ASubscriptionMadeWhileRecordsFlowGetsEveryLaterRecord)
{
    const boost::shared_ptr<CAccountInfo> info = testAccount(2, "8800001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(info);
    std::atomic<int> pushed(0);
    std::atomic<bool> stop(false);
    std::thread feeder([&] {
        for (int i = 0; !stop; ++i) {
            store->updateData(order(info, "SH", std::to_string(i)), false);
            pushed = i + 1;
        }
    });
    while (pushed < 100) {
        std::this_thread::yield();
    }
    std::mutex mutex;
    std::vector<int> sequences;
    std::atomic<int> highest(-1);
    const auto handle = store->subscribe(RECORD_ORDER_DETAIL, "", [&](const boost::shared_ptr<IData>& record) {
        const int sequence = std::stoi(boost::dynamic_pointer_cast<COrderDetail>(record)->m_strOrderSysID);
        std::lock_guard<std::mutex> lock(mutex);
        sequences.push_back(sequence);
        highest = sequence;
    });
    // Every record whose push began after the subscription returned.
    const int after = pushed.load() + 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (highest < after + 100 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    stop = true;
    feeder.join();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_GE(highest.load(), after + 100);
    std::vector<int> expected;
    for (int sequence = after; sequence <= highest; ++sequence) {
        expected.push_back(sequence);
    }
    std::vector<int> received;
    for (const int sequence : sequences) {
        if (sequence >= after) {
            received.push_back(sequence);
        }
    }
    EXPECT_EQ(expected, received);
}

}  // namespace
}  // namespace test
}  // namespace qnservice
