// Incremental order and deal queries: what the host has not seen on each market, judged by id texts or by the
// host's sequence numbers, with unfinished, named and non-ordinary records always handed out.

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "calc/CDealDetailHelper.h"
#include "calc/COrderDetailHelper.h"
#include "records/AccountRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"

namespace qnservice {
namespace test {
namespace {

// Checks which orders and deals a store hands back when the caller names the last id it has seen
// on each market. The tests fill a fresh store with records, number some of them through separate
// order and deal sequence maps, then compare what two queries return: getVectorInc and
// getVectorIncWithIds, the latter also taking ids asked for by name. The last ids used here map a
// market to an id. A sequence key is the market directly followed by the id, as in "SZ1001", while
// named ids and compared results are written "SZ|1001". Total is the number of stored records of
// the type, not of those returned.
typedef std::map<std::string, std::string> LastIds;

// Googletest builds a new fixture for each test, so records and sequence numbers set by one test
// cannot change the answers in another.
class IncrementalQueryTest : public ::testing::Test {
protected:
    IncrementalQueryTest() : m_store(newStore()), m_account(testAccount(2, "8001"))
    {
        // The account is set before a test adds its first record; the helpers below put the same
        // account on the orders and deals they make.
        m_store->setAccountInfo(m_account);
    }

    // An ordinary order of a stock account; finished unless said otherwise.
    boost::shared_ptr<COrderDetail> addOrder(const std::string& market, const std::string& id, bool finished = true,
                                             bool ordinary = true)
    {
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = m_account;
        order->m_strExchangeID = market;
        order->m_strOrderSysID = id;
        // Both the price type and the entrust type must fit for an order to be ordinary. Here only
        // the price type is varied: '1' with entrust type '0' is ordinary, 'G' with '0' is not.
        // addDeal varies the other half of the pair.
        order->m_nBrokerPriceType = ordinary ? '1' : 'G';
        order->m_nEntrustType = '0';
        // Status '8' stands for a finished order and '2' for an open one. The two queries treat
        // open orders differently, so this flag decides some of the results below.
        order->m_nEntrustStatus = finished ? '8' : '2';
        m_store->setData(order);
        return order;
    }

    // Adds a deal without a sequence number; a test that needs one calls setDealID2Seq itself.
    // With price type '2', entrust type '9' makes the deal ordinary and '1' does not.
    boost::shared_ptr<CDealDetail> addDeal(const std::string& market, const std::string& id, bool ordinary = true)
    {
        const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = m_account;
        deal->m_strExchangeID = market;
        // The order id differs from the deal id, as "oa" does from "a", so a query that looked up
        // the wrong one of the two would find no sequence number.
        deal->m_strOrderSysID = "o" + id;
        deal->m_strDealID = id;
        deal->m_nBrokerPriceType = '2';
        deal->m_nEntrustType = ordinary ? '9' : '1';
        m_store->setData(deal);
        return deal;
    }

    // "market|id" of each record, in the order given.
    static std::vector<std::string> idsOf(const std::vector<boost::shared_ptr<IData>>& records)
    {
        std::vector<std::string> ids;
        for (const boost::shared_ptr<IData>& record : records) {
            if (const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record)) {
                // A record that is neither an order nor a deal adds nothing, so the list can be
                // shorter than the input.
                ids.push_back(order->m_strExchangeID + "|" + order->m_strOrderSysID);
            } else if (const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record)) {
                ids.push_back(deal->m_strExchangeID + "|" + deal->m_strDealID);
            }
        }
        return ids;
    }
    // For tests where only membership matters. Duplicates collapse in a set, so a record returned
    // twice shows up only through expectStoreOrder.
    static std::set<std::string> setOf(const std::vector<boost::shared_ptr<IData>>& records)
    {
        const std::vector<std::string> ids = idsOf(records);
        return std::set<std::string>(ids.begin(), ids.end());
    }

    // The result keeps the store's order: it is the stored records of the type with some left out.
    void expectStoreOrder(int typeId, const std::vector<boost::shared_ptr<IData>>& result)
    {
        // Walks both lists once, comparing pointers, so the result must hold the very objects
        // getVector gives. With A, B, C stored, a result of A, C moves next from 0 to 1, skips B
        // and ends at 3. A result of C, A leaves next at 3 after C, so A is not found and the
        // check fails. A repeated record fails in the same way.
        const std::vector<boost::shared_ptr<IData>> stored = m_store->getVector(typeId);
        std::size_t next = 0;
        for (const boost::shared_ptr<IData>& record : result) {
            while (next < stored.size() && stored[next] != record) {
                ++next;
            }
            // A failed ASSERT returns from this helper only; the calling test goes on. It also
            // requires the helper to return void.
            ASSERT_LT(next, stored.size()) << "out of store order";
            ++next;
        }
    }

    std::vector<boost::shared_ptr<IData>> withIds(int typeId, const LastIds& lastIds,
                                                  const std::vector<std::string>& ids, int& total)
    {
        // Starts from an empty vector on each call, so results never pile up between queries. The
        // call is expected to return true even when it yields no records, as for types it does not
        // answer.
        std::vector<boost::shared_ptr<IData>> out;
        EXPECT_TRUE(m_store->getVectorIncWithIds(typeId, lastIds, ids, out, total));
        return out;
    }

    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CAccountInfo> m_account;
};

TEST(OrdinaryOperationTest, OrdersAndDealsOfOrdinaryTrades)
{
    // The rows break one half of the pair at a time. Entrust type '0' is ordinary with price type
    // '1' but not with '0', '3' or 81, and '9' is ordinary with '2' but not with 150. In the other
    // direction, '1' and '2' stop being ordinary with entrust types '1' and '8'.
    struct Case {
        int priceType;
        int entrustType;
        bool expected;
    } cases[] = {
        {'1', '0', true},  {'2', '6', true},  {'1', '7', true},  {'2', '9', true},  {'1', '1', false},
        {'2', '8', false}, {'0', '0', false}, {'3', '0', false}, {81, '0', false},  {150, '9', false},
    };
    for (const Case& c : cases) {
        COrderDetail order;
        order.m_nBrokerPriceType = c.priceType;
        order.m_nEntrustType = c.entrustType;
        CDealDetail deal;
        deal.m_nBrokerPriceType = c.priceType;
        deal.m_nEntrustType = c.entrustType;
        EXPECT_EQ(c.expected, COrderDetailHelper::isOrdinaryOperation(order)) << c.priceType << "/" << c.entrustType;
        EXPECT_EQ(c.expected, CDealDetailHelper::isOrdinaryOperation(deal)) << c.priceType << "/" << c.entrustType;
        EXPECT_EQ(c.expected, COrderDetailHelper::isOrdinaryOperation(boost::make_shared<COrderDetail>(order)));
        EXPECT_EQ(c.expected, CDealDetailHelper::isOrdinaryOperation(boost::make_shared<CDealDetail>(deal)));
    }
    // An empty pointer counts as not ordinary rather than being dereferenced.
    EXPECT_FALSE(COrderDetailHelper::isOrdinaryOperation(boost::shared_ptr<COrderDetail>()));
    EXPECT_FALSE(CDealDetailHelper::isOrdinaryOperation(boost::shared_ptr<CDealDetail>()));
}

TEST_F(IncrementalQueryTest, SequenceMapsAnswerZeroForUnknownKeysAndKeepTheLatest)
{
    EXPECT_EQ(0, m_store->getOrderSysIDSeq("SZ1001"));
    EXPECT_EQ(0, m_store->getDealIDSeq("SZ1001"));
    // The second call for the same key replaces 4 with 9. Orders and deals are numbered apart: the
    // same key then reads 9 in one map and 2 in the other. A missing key reads 0, which is how an
    // unnumbered record appears to the queries.
    m_store->setOrderSysID2Seq("SZ1001", 4);
    m_store->setOrderSysID2Seq("SZ1001", 9);
    m_store->setDealID2Seq("SZ1001", 2);
    EXPECT_EQ(9, m_store->getOrderSysIDSeq("SZ1001"));
    EXPECT_EQ(2, m_store->getDealIDSeq("SZ1001"));
    EXPECT_EQ(0, m_store->getOrderSysIDSeq("SH1001"));
}

TEST_F(IncrementalQueryTest, WithoutLastIdsEveryRecordOfTheTypeIsReturned)
{
    addOrder("SZ", "1");
    addOrder("SH", "2", false);
    addOrder("SZ", "3", true, false);
    addDeal("SZ", "7");
    addDeal("SH", "8");
    // Starting at -1 shows that the query really writes the total. The vectors are compared as
    // pointers in order, so an empty map of last ids must give exactly what getVector gives, open
    // and non-ordinary orders included.
    int total = -1;
    const std::vector<boost::shared_ptr<IData>> orders = m_store->getVectorInc(RECORD_ORDER_DETAIL, {}, total);
    EXPECT_EQ(3, total);
    EXPECT_EQ(m_store->getVector(RECORD_ORDER_DETAIL), orders);
    const std::vector<boost::shared_ptr<IData>> deals = m_store->getVectorInc(RECORD_DEAL_DETAIL, {}, total);
    EXPECT_EQ(2, total);
    EXPECT_EQ(m_store->getVector(RECORD_DEAL_DETAIL), deals);
}

TEST_F(IncrementalQueryTest, OrderIdsCompareAsDecimalTexts)
{
    // Length is compared before the bytes. "99" is shorter than "100" and is left out, though a
    // plain text comparison would put it after; "1000" is longer and comes back. The last id
    // itself, "100", is returned too, unlike in the comparisons by sequence number, where an equal
    // number is not newer.
    addOrder("SZ", "99");
    addOrder("SZ", "100");
    addOrder("SZ", "101");
    addOrder("SZ", "1000");
    addOrder("SZ", "098");  // same length as the last id, smaller byte by byte
    addOrder("SH", "5");    // no last id on its market
    int total = 0;
    const std::vector<boost::shared_ptr<IData>> result =
        m_store->getVectorInc(RECORD_ORDER_DETAIL, {{"SZ", "100"}}, total);
    EXPECT_EQ(6, total);
    EXPECT_EQ((std::set<std::string>{"SZ|100", "SZ|101", "SZ|1000", "SH|5"}), setOf(result));
    expectStoreOrder(RECORD_ORDER_DETAIL, result);
}

TEST_F(IncrementalQueryTest, RecordsOfOtherOperationsAreAlwaysReturned)
{
    addOrder("SZ", "1", true, false);
    addDeal("SZ", "1", false);
    // These numbers make deal 1 older than the last deal, 9, and order "1" is likewise below "9"
    // as text. As ordinary records both would be left out of getVectorInc, so their return comes
    // from their kind of operation.
    m_store->setDealID2Seq("SZ1", 1);
    m_store->setDealID2Seq("SZ9", 9);
    int total = 0;
    const LastIds lastIds{{"SZ", "9"}};
    EXPECT_EQ((std::vector<std::string>{"SZ|1"}), idsOf(m_store->getVectorInc(RECORD_ORDER_DETAIL, lastIds, total)));
    EXPECT_EQ((std::vector<std::string>{"SZ|1"}), idsOf(m_store->getVectorInc(RECORD_DEAL_DETAIL, lastIds, total)));
    EXPECT_EQ((std::vector<std::string>{"SZ|1"}), idsOf(withIds(RECORD_ORDER_DETAIL, {{"SZ", "9"}}, {}, total)));
}

TEST_F(IncrementalQueryTest, DealsAreNewerByTheirSequenceNumbers)
{
    addDeal("SZ", "a");
    addDeal("SZ", "b");
    addDeal("SZ", "c");
    addDeal("SH", "d");
    // The last id "b" has number 3, and the comparison is strict: a with 1 and b with 3 stay out,
    // c with 5 comes back. Deal d is returned because SH has no last id, whatever its number.
    m_store->setDealID2Seq("SZa", 1);
    m_store->setDealID2Seq("SZb", 3);
    m_store->setDealID2Seq("SZc", 5);
    m_store->setDealID2Seq("SHd", 1);
    int total = 0;
    EXPECT_EQ((std::set<std::string>{"SZ|c", "SH|d"}),
              setOf(m_store->getVectorInc(RECORD_DEAL_DETAIL, {{"SZ", "b"}}, total)));
    EXPECT_EQ(4, total);
    // A last id the host never numbered reads 0: every numbered deal of the market is newer.
    EXPECT_EQ((std::set<std::string>{"SZ|a", "SZ|b", "SZ|c", "SH|d"}),
              setOf(m_store->getVectorInc(RECORD_DEAL_DETAIL, {{"SZ", "zz"}}, total)));
}

TEST_F(IncrementalQueryTest, ADealWithoutSequenceNumberIsHandedOutNotLost)
{
    addDeal("SZ", "new");  // the host has not numbered it yet
    addDeal("SZ", "old");
    m_store->setDealID2Seq("SZold", 2);
    // The last id has a number but no stored deal, so a query needs only its sequence entry. Deal
    // "old" has the same number, 2, and is left out. Deal "new" reads 0, which is below 2, so it
    // must be recognised as unnumbered instead of being compared.
    m_store->setDealID2Seq("SZlast", 2);
    int total = 0;
    EXPECT_EQ((std::vector<std::string>{"SZ|new"}),
              idsOf(m_store->getVectorInc(RECORD_DEAL_DETAIL, {{"SZ", "last"}}, total)));
    // With an unnumbered last id the numbered deal is newer too.
    EXPECT_EQ((std::set<std::string>{"SZ|new", "SZ|old"}),
              setOf(m_store->getVectorInc(RECORD_DEAL_DETAIL, {{"SZ", "unknown"}}, total)));
}

TEST_F(IncrementalQueryTest, UnfinishedOrdersDifferBetweenTheTwoQueries)
{
    addOrder("SZ", "50", false);  // older than the last id, still open
    addOrder("SZ", "60");
    m_store->setOrderSysID2Seq("SZ50", 1);
    m_store->setOrderSysID2Seq("SZ60", 2);
    m_store->setOrderSysID2Seq("SZ100", 10);
    int total = 0;
    // By text, "50" and "60" are both shorter than "100", and getVectorInc makes no exception for
    // the open order. The id query keeps "50" because it is open, while finished "60" is dropped,
    // its number 2 being below 10.
    EXPECT_TRUE(idsOf(m_store->getVectorInc(RECORD_ORDER_DETAIL, {{"SZ", "100"}}, total)).empty());
    EXPECT_EQ((std::vector<std::string>{"SZ|50"}), idsOf(withIds(RECORD_ORDER_DETAIL, {{"SZ", "100"}}, {}, total)));
    EXPECT_EQ(2, total);
}

TEST_F(IncrementalQueryTest, WithIdsJudgesFinishedOrdersBySequenceAndByName)
{
    addOrder("SZ", "5");
    addOrder("SZ", "6");
    addOrder("SZ", "8");
    addOrder("SH", "5");
    m_store->setOrderSysID2Seq("SZ5", 1);
    m_store->setOrderSysID2Seq("SZ6", 2);
    m_store->setOrderSysID2Seq("SZ7", 3);
    m_store->setOrderSysID2Seq("SZ8", 4);
    m_store->setOrderSysID2Seq("SH5", 1);
    m_store->setOrderSysID2Seq("SH9", 1);
    int total = 0;
    // SZ7 has number 3, so among the SZ orders only "8", with 4, is newer. On SH the stored order
    // and the last id both have 1, so nothing is newer there. Neither last id belongs to a stored
    // order.
    const LastIds lastIds{{"SZ", "7"}, {"SH", "9"}};
    EXPECT_EQ((std::set<std::string>{"SZ|8"}), setOf(withIds(RECORD_ORDER_DETAIL, lastIds, {}, total)));
    // Named orders come back even when not newer; names of unknown orders or of another form match nothing.
    const std::vector<boost::shared_ptr<IData>> named =
        withIds(RECORD_ORDER_DETAIL, lastIds, {"SZ|5", "SZ|404", "SH5", "SH|5|"}, total);
    EXPECT_EQ((std::set<std::string>{"SZ|5", "SZ|8"}), setOf(named));
    // A named order must appear at its place in the store, not be appended after the newer ones.
    expectStoreOrder(RECORD_ORDER_DETAIL, named);
    // The same sequence is not newer.
    m_store->setOrderSysID2Seq("SZ8", 3);
    EXPECT_TRUE(withIds(RECORD_ORDER_DETAIL, lastIds, {}, total).empty());
    EXPECT_EQ(4, total);
}

TEST_F(IncrementalQueryTest, WithIdsReturnsOrdersWithoutAccountAndMarketsWithoutLastId)
{
    const boost::shared_ptr<COrderDetail> accountless = addOrder("SZ", "1");
    // Removal comes first, while the order still carries the account it was stored with; it is put
    // back only once the account is cleared.
    m_store->removeData(accountless);
    accountless->m_accountInfo.reset();
    m_store->setData(accountless);
    addOrder("SH", "2");
    m_store->setOrderSysID2Seq("SZ9", 9);
    int total = 0;
    EXPECT_EQ((std::set<std::string>{"SZ|1", "SH|2"}),
              setOf(withIds(RECORD_ORDER_DETAIL, {{"SZ", "9"}}, {}, total)));
}

TEST_F(IncrementalQueryTest, OtherTypesGiveNothingButTheirCount)
{
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = m_account;
    m_store->setData(detail);
    addOrder("SZ", "1");
    int total = -1;
    // For orders and deals an empty map of last ids returns everything, but for this type it
    // returns nothing, and the total still counts the one stored record. The id query below
    // behaves alike, and naming "SZ|1" does not bring in the order of that name.
    EXPECT_TRUE(m_store->getVectorInc(RECORD_ACCOUNT_DETAIL, {}, total).empty());
    EXPECT_EQ(1, total);
    total = -1;
    EXPECT_TRUE(withIds(RECORD_ACCOUNT_DETAIL, {}, {"SZ|1"}, total).empty());
    EXPECT_EQ(1, total);
    // Deals are not answered by the id query.
    addDeal("SZ", "1");
    EXPECT_TRUE(withIds(RECORD_DEAL_DETAIL, {}, {}, total).empty());
    EXPECT_EQ(1, total);
    // A type without records.
    EXPECT_TRUE(m_store->getVectorInc(12345, {}, total).empty());
    EXPECT_EQ(0, total);
}

TEST_F(IncrementalQueryTest, QueriesRunWhileTheHostNumbersRecords)
{
    for (int i = 0; i < 50; ++i) {
        addOrder("SZ", std::to_string(100 + i));
        addDeal("SZ", std::to_string(100 + i));
    }
    std::atomic<bool> stop(false);
    // The writer keeps renumbering the same 50 ids, so round 51 gives id 101 the number 51. What
    // counts as newer shifts during the queries, so the returned records are not checked. No
    // records are added or removed, which is why the total must stay 50.
    std::thread writer([&]() {
        for (int round = 0; !stop; ++round) {
            const std::string id = std::to_string(100 + round % 50);
            m_store->setOrderSysID2Seq("SZ" + id, round);
            m_store->setDealID2Seq("SZ" + id, round);
        }
    });
    int total = 0;
    for (int i = 0; i < 200; ++i) {
        m_store->getVectorInc(RECORD_DEAL_DETAIL, {{"SZ", "120"}}, total);
        withIds(RECORD_ORDER_DETAIL, {{"SZ", "120"}}, {"SZ|101"}, total);
    }
    // The writer loops until this flag is set, so joining first would never return. It must be
    // joined before the test ends, since it uses the flag and the store by reference.
    stop = true;
    writer.join();
    EXPECT_EQ(50, total);
}

}  // namespace
}  // namespace test
}  // namespace qnservice
