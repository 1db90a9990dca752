// The order and deal indexes of the account store: lookups by order id and tag, deals of orders whatever the
// arrival order, unreceived and undealt volumes, removal, the instrument texts filled on the update path, the
// store's margin sums, and concurrent updates.

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "config/ConfigCollector.h"
#include "record/TradeEnums.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace test {
namespace {

typedef CAccountData::DealVector DealVector;
typedef CAccountData::OrderVector OrderVector;

// Each call builds a new object, so a test that stores one tag and asks with another `tag(17)`
// shows that the look-up compares the tag's content and not its address. Portfolio number and text
// stay 0 and empty unless a test selects deals by portfolio.
boost::shared_ptr<CKpOrderTag> tag(int commandId, int portfolioId = 0, const std::string& portfolioText = "")
{
    const boost::shared_ptr<CKpOrderTag> record = boost::make_shared<CKpOrderTag>();
    record->m_nCommandId = commandId;
    record->m_nPortfolioId = portfolioId;
    record->m_strPortfolioText = portfolioText;
    return record;
}

// The account may be null and the id may be empty: tests use the first for an order the indexes
// leave out and the second for one that has no id yet. The name is filled with a placeholder so
// that the instrument fill on the update path finds a text already there; tests of that fill clear
// or overwrite it. Tag, direction, volumes and status keep their constructed values until the test
// sets them.
boost::shared_ptr<COrderDetail> order(const boost::shared_ptr<CAccountInfo>& account, const std::string& id,
                                      const std::string& market = "SH", const std::string& code = "600000")
{
    const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_strInstrumentName = "name";
    record->m_strOrderSysID = id;
    return record;
}

// The instrument code is fixed, so tests that need another one overwrite it before the update. A
// deal that repeats market, order id and deal id counts as a later report of the same deal and
// takes the place of the earlier one, so deals meant to coexist need different ids.
boost::shared_ptr<CDealDetail> deal(const boost::shared_ptr<CAccountInfo>& account, const std::string& orderId,
                                    const std::string& dealId, int volume, const std::string& market = "SH")
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = "600000";
    record->m_strInstrumentName = "name";
    record->m_strOrderSysID = orderId;
    record->m_strDealID = dealId;
    record->m_nVolume = volume;
    return record;
}

// Sorting lets the tests compare which deals came back without depending on the order in which the
// store returns them. An empty pointer becomes the text "<empty>", so it shows up as a mismatch
// and does not crash the test.
std::vector<std::string> dealIds(const DealVector& deals)
{
    std::vector<std::string> ids;
    for (const boost::shared_ptr<CDealDetail>& record : deals) {
        ids.push_back(record ? record->m_strDealID : "<empty>");
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The store gets no account here; records bring their own, and a test that needs a store bound to
// an account makes a second one. The configuration is a process-wide singleton, so it is cleared
// on both sides of a test: settings made by one, such as those for gold margins, must not reach
// the next.
class CAccountDataIndexesTest : public ::testing::Test {
protected:
    CAccountDataIndexesTest() { ConfigCollector::instance()->clear(); }
    ~CAccountDataIndexesTest() override { ConfigCollector::instance()->clear(); }

    // Members are built in this order and destroyed in reverse, so the trader centre exists before
    // the store does and outlives the fixture's hold on it. Keep it first.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account = testAccount(BROKER_TYPE_STOCK, "8800001");
    boost::shared_ptr<CAccountData> m_store = newStore();
};

// ---- Orders -----------------------------------------------------------------------------------------------------

TEST_F(CAccountDataIndexesTest, AnOrderIsFoundByIdOnceItHasOneAndByTagFromItsFirstReport)
{
    // The first report has no id but carries the tag, so until the id arrives the tag is the only
    // one of the two indexes that can answer for it.
    const boost::shared_ptr<CKpOrderTag> placedBy = tag(17);
    const boost::shared_ptr<COrderDetail> unaccepted = order(m_account, "");
    unaccepted->m_orderTag = placedBy;
    m_store->updateData(unaccepted, false);

    // An empty id finds nothing even though an order with an empty id has just been stored: such
    // orders are kept out of the id index, where they would all share one entry.
    EXPECT_FALSE(m_store->getOrderById(""));
    EXPECT_EQ(unaccepted, m_store->getOrderByKpTag(tag(17)));

    const boost::shared_ptr<COrderDetail> accepted = order(m_account, "5001");
    accepted->m_orderTag = placedBy;
    // The second report is a new object with the same tag. It gains an id entry and also takes
    // over the tag entry, so the tag look-up now returns this object and no longer the unaccepted
    // one.
    m_store->updateData(accepted, false);

    EXPECT_EQ(accepted, m_store->getOrderById("5001"));
    EXPECT_EQ(accepted, m_store->getOrderByKpTag(placedBy));
    EXPECT_FALSE(m_store->getOrderByKpTag(tag(18)));
    EXPECT_FALSE(m_store->getOrderByKpTag(boost::shared_ptr<CKpOrderTag>()));
    EXPECT_FALSE(m_store->getOrderById("5002"));
}

TEST_F(CAccountDataIndexesTest, ANewerReportReplacesTheIndexedOrder)
{
    // Both reports have the same id and tag but are separate objects. The comparisons below are by
    // pointer, so they fail if either index or the record table still holds the first report. The
    // size of 1 shows that the second replaced the first under the same key.
    const boost::shared_ptr<COrderDetail> first = order(m_account, "5001");
    first->m_orderTag = tag(1);
    m_store->updateData(first, false);
    const boost::shared_ptr<COrderDetail> second = order(m_account, "5001");
    second->m_orderTag = tag(1);
    second->m_nVolumeTraded = 100;
    m_store->updateData(second, false);

    EXPECT_EQ(second, m_store->getOrderById("5001"));
    EXPECT_EQ(second, m_store->getOrderByKpTag(tag(1)));
    EXPECT_EQ(second, m_store->getData(RECORD_ORDER_DETAIL, second->getHashKey(0)));
    EXPECT_EQ(1, m_store->getStructDataSize(RECORD_ORDER_DETAIL));
}

TEST_F(CAccountDataIndexesTest, RecordsThatAreNoOrdersOrHaveNoAccountAreStoredButNotIndexed)
{
    // Without an account the order is still stored but enters neither index. `getOrderDetail`
    // finds it all the same, which shows that this look-up works from the stored records and does
    // not depend on the id index.
    const boost::shared_ptr<COrderDetail> orphan = order(boost::shared_ptr<CAccountInfo>(), "6001");
    orphan->m_orderTag = tag(3);
    m_store->updateData(orphan, false);

    EXPECT_FALSE(m_store->getOrderById("6001"));
    EXPECT_FALSE(m_store->getOrderByKpTag(tag(3)));
    EXPECT_EQ(orphan, m_store->getOrderDetail("", "6001"));
}

TEST_F(CAccountDataIndexesTest, OrderDetailByIdIsTheFirstInRecordOrderAndIgnoresItsFirstArgument)
{
    const boost::shared_ptr<COrderDetail> onSh = order(m_account, "7001", "SH");
    const boost::shared_ptr<COrderDetail> onSz = order(m_account, "7001", "SZ");
    m_store->updateData(onSh, false);
    m_store->updateData(onSz, false);
    // The same id exists on two markets, so the answer depends on key order. The test works out
    // which key is smaller from the records themselves and so assumes nothing about how keys are
    // spelled.
    const boost::shared_ptr<COrderDetail> first = onSh->getHashKey(0) < onSz->getHashKey(0) ? onSh : onSz;

    EXPECT_EQ(first, m_store->getOrderDetail("", "7001"));
    EXPECT_EQ(first, m_store->getOrderDetail("anything at all", "7001"));
    EXPECT_FALSE(m_store->getOrderDetail("", "7002"));
}

TEST_F(CAccountDataIndexesTest, OrderDetailByInstrumentAppendsTheOrdersOfThatMarketAndCode)
{
    m_store->updateData(order(m_account, "1", "SH", "600000"), false);
    m_store->updateData(order(m_account, "2", "SH", "600000"), false);
    m_store->updateData(order(m_account, "3", "SZ", "600000"), false);
    m_store->updateData(order(m_account, "4", "SH", "600001"), false);

    OrderVector orders(1);  // an entry already there stays
    m_store->getOrderDetail(orders, "SH", "600000");
    // The empty entry that was there before plus orders 1 and 2. Order 3 has the right code on
    // another market, and order 4 the right market with another code, so both must match for an
    // order to be appended.
    ASSERT_EQ(3u, orders.size());
    EXPECT_FALSE(orders[0]);
    std::vector<std::string> ids = {orders[1]->m_strOrderSysID, orders[2]->m_strOrderSysID};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), ids);

    OrderVector none;
    m_store->getOrderDetail(none, "SH", "000001");
    EXPECT_TRUE(none.empty());
}

// Futures records carry the market code ("SF"); asked by the exchange name ("SHFE") the look-ups by market find
// nothing, as for a store without the record, so each says once per store and market where the records are.
TEST_F(CAccountDataIndexesTest, LookUpsByTheOtherSpellingOfAFuturesMarketAreSaidOnce)
{
    test::CLogCenterGuard logCenter;
    // With asynchronous logging a line could still be on its way when the capture is counted.
    // Writing synchronously makes the counts below exact.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture has to take debug lines too, because the repeated question is expected at that
    // level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto futures = testAccount(BROKER_TYPE_FUTURE, "8800077");
    const auto store = newStore();
    store->setAccountInfo(futures);
    store->updateData(order(futures, "1", "SF", "rb2610"), false);
    const auto position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = futures;
    position->m_strExchangeID = "SF";
    position->m_strInstrumentID = "rb2610";
    position->m_nVolume = 2;
    store->updateData(position, false);
    const auto statistic = boost::make_shared<CPositionStatics>();
    statistic->m_accountInfo = futures;
    statistic->m_strExchangeID = "SF";
    statistic->m_strInstrumentID = "rb2610";
    store->updateData(statistic, false);

    // Two rounds ask the same three questions. For each kind of look-up the test then expects one
    // line at info level and one at debug level, so a caller that keeps asking with the other
    // spelling does not fill the log at info level.
    for (int i = 0; i < 2; ++i) {
        OrderVector orders;
        store->getOrderDetail(orders, "SHFE", "rb2610");
        EXPECT_TRUE(orders.empty());
        EXPECT_FALSE(store->getPositionDetail("SHFE", "rb2610"));
        EXPECT_FALSE(store->getPositionStatic("SHFE", "rb2610"));
    }
    const std::string key = store->getKey();
    const std::vector<std::string> lines = {
        "CAccountData::getOrderDetail : account " + key + " has no order of [SHFE.rb2610] under \"SHFE\"; its orders "
            "of rb2610 are filed under \"SF\": none answered, records are found by the market they carry; ask with "
            "\"SF\"",
        "CAccountData::getPositionDetail : account " + key + " has no position of [SHFE.rb2610] under \"SHFE\"; its "
            "positions of rb2610 are filed under \"SF\": none answered, records are found by the market they carry; "
            "ask with \"SF\"",
        "CAccountData::getPositionStatic : account " + key + " has no position statistic of [SHFE.rb2610] under "
            "\"SHFE\"; its position statistics of rb2610 are filed under \"SF\": none answered, records are found "
            "by the market they carry; ask with \"SF\"",
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << line;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << line;
    }

    // Asked as filed, or for a code filed under neither spelling, nothing is said.
    capture.appender().clear();
    OrderVector orders;
    store->getOrderDetail(orders, "SF", "rb2610");
    EXPECT_EQ(1u, orders.size());
    EXPECT_EQ(position, store->getPositionDetail("SF", "rb2610"));
    EXPECT_EQ(statistic, store->getPositionStatic("SF", "rb2610"));
    EXPECT_FALSE(store->getPositionDetail("SHFE", "cu2609"));
    // All three messages share this prefix, so one check covers them. It means something only
    // because the capture was emptied after the first part.
    EXPECT_FALSE(capture.contains("CAccountData::get"));
}

// ---- Deals ------------------------------------------------------------------------------------------------------

TEST_F(CAccountDataIndexesTest, DealsAreFoundForTheirOrderWhicheverArrivesFirst)
{
    // Two deals before the order, one after it, one replaced by a later report of itself.
    m_store->updateData(deal(m_account, "8001", "d1", 100), false);
    m_store->updateData(deal(m_account, "8001", "d2", 50), false);
    const boost::shared_ptr<COrderDetail> placed = order(m_account, "8001");
    placed->m_nVolumeTotal = 300;
    placed->m_nVolumeTraded = 300;
    m_store->updateData(placed, false);
    // Deal d3 arrives after its order and d2 is reported again with 100 in place of 50. Both must
    // join the two deals that were stored before the order was known.
    m_store->updateData(deal(m_account, "8001", "d3", 100), false);
    m_store->updateData(deal(m_account, "8001", "d2", 100), false);
    // Same id on another market, and another order.
    m_store->updateData(deal(m_account, "8001", "x1", 999, "SZ"), false);
    m_store->updateData(deal(m_account, "8002", "y1", 999), false);

    DealVector byId;
    m_store->getDeals("8001", "SH", byId);
    EXPECT_EQ((std::vector<std::string>{"d1", "d2", "d3"}), dealIds(byId));
    for (const boost::shared_ptr<CDealDetail>& found : byId) {
        // The deal index must hand out the very object the record table holds. For d2 this fails
        // if the index kept the report with volume 50 after the table had moved on to the one with
        // 100.
        EXPECT_EQ(found, m_store->getData(RECORD_DEAL_DETAIL, found->getHashKey(0))) << found->m_strDealID;
    }
    // 300 traded less d1, d2 and d3 at 100 each leaves 0. Had the old d2 stayed in place of the
    // new one the result would be 50, and had both been counted it would be -50. The 999 on the
    // other market and the 999 of order 8002 must not enter either.
    EXPECT_EQ(0, m_store->getUnRevDealVolume(placed));

    DealVector onSz;
    m_store->getDeals("8001", "SZ", onSz);
    EXPECT_EQ((std::vector<std::string>{"x1"}), dealIds(onSz));
}

TEST_F(CAccountDataIndexesTest, EveryFormOfGetDealsAppendsTheDealsOfItsOrders)
{
    m_store->updateData(deal(m_account, "A", "a1", 1), false);
    m_store->updateData(deal(m_account, "A", "a2", 1), false);
    m_store->updateData(deal(m_account, "B", "b1", 1, "SZ"), false);
    m_store->updateData(deal(m_account, "B", "b2", 1, "SH"), false);

    // These orders and order infos are never given to the store. The queries take only id and
    // market from them, so deals can be asked for even when the order itself is unknown. Order B
    // is on SZ, so b1 belongs to it and b2, with the same id on SH, does not.
    const boost::shared_ptr<COrderDetail> orderA = order(m_account, "A", "SH");
    const boost::shared_ptr<COrderDetail> orderB = order(m_account, "B", "SZ");
    const boost::shared_ptr<COrderInfo> infoA = boost::make_shared<COrderInfo>();
    infoA->m_strOrderSysID = "A";
    infoA->m_strExchangeID = "SH";
    const boost::shared_ptr<COrderInfo> infoB = boost::make_shared<COrderInfo>();
    infoB->m_strOrderSysID = "B";
    infoB->m_strExchangeID = "SZ";

    struct Case {
        const char* form;
        std::function<void(DealVector&)> query;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"id and market", [&](DealVector& out) { m_store->getDeals("B", "SZ", out); }, {"b1"}},
        {"order", [&](DealVector& out) { m_store->getDeals(*orderA, out); }, {"a1", "a2"}},
        {"order pointer", [&](DealVector& out) { m_store->getDeals(orderB, out); }, {"b1"}},
        {"empty order pointer", [&](DealVector& out) { m_store->getDeals(boost::shared_ptr<COrderDetail>(), out); }, {}},
        {"order info", [&](DealVector& out) { m_store->getDeals(*infoB, out); }, {"b1"}},
        {"order info pointer", [&](DealVector& out) { m_store->getDeals(infoA, out); }, {"a1", "a2"}},
        {"orders", [&](DealVector& out) {
             // An empty pointer in the list is skipped and the orders after it are still answered,
             // so callers need not filter their lists first.
             m_store->getDeals(std::vector<boost::shared_ptr<COrderDetail>>{orderA, nullptr, orderB}, out);
         }, {"a1", "a2", "b1"}},
        {"order infos", [&](DealVector& out) {
             m_store->getDeals(std::vector<boost::shared_ptr<COrderInfo>>{nullptr, infoB, infoA}, out);
         }, {"a1", "a2", "b1"}},
        {"unknown id", [&](DealVector& out) { m_store->getDeals("C", "SH", out); }, {}},
    };
    for (const Case& c : cases) {
        // The result vector starts with one unrelated deal, because every form has to append. The
        // entry must still be at the front after the query; it is then taken off so that only what
        // the query added is compared. The size is asserted first because `front()` on an empty
        // vector is undefined.
        DealVector out;
        const boost::shared_ptr<CDealDetail> earlier = deal(m_account, "Z", "earlier", 0);
        out.push_back(earlier);
        c.query(out);
        ASSERT_FALSE(out.empty()) << c.form;
        EXPECT_EQ(earlier, out.front()) << c.form << ": the out vector was cleared";
        out.erase(out.begin());
        EXPECT_EQ(c.expected, dealIds(out)) << c.form;
    }
}

TEST_F(CAccountDataIndexesTest, DealsByPortfolioMatchNumberAndTextOfTheirTag)
{
    // Each deal uses its deal id as order id too, so no two share an order. The two near misses
    // differ from the wanted portfolio in one part only: "otherText" has number 7 with another
    // text, "otherNumber" has the text "fund" with number 8. The untagged deal checks that an
    // empty tag is passed over and not dereferenced.
    const struct {
        const char* dealId;
        boost::shared_ptr<CKpOrderTag> tag;
    } deals[] = {
        {"match1", tag(1, 7, "fund")}, {"match2", tag(2, 7, "fund")}, {"otherText", tag(3, 7, "other")},
        {"otherNumber", tag(4, 8, "fund")}, {"untagged", boost::shared_ptr<CKpOrderTag>()},
    };
    for (const auto& d : deals) {
        const boost::shared_ptr<CDealDetail> record = deal(m_account, d.dealId, d.dealId, 1);
        record->m_orderTag = d.tag;
        m_store->updateData(record, false);
    }
    // A record of another type lies in the same store while the portfolio query runs; it must
    // neither appear in the result nor disturb the query.
    m_store->setData(boost::make_shared<CPositionDetail>());

    DealVector found;
    m_store->getDealsByPortfolio(7, "fund", found);
    EXPECT_EQ((std::vector<std::string>{"match1", "match2"}), dealIds(found));
    // Only two deals match, yet the vector has room for at least 1024: the query reserves space up
    // front, so a large result does not grow step by step.
    EXPECT_GE(found.capacity(), 1024u);

    DealVector none;
    newStore()->getDealsByPortfolio(7, "fund", none);
    EXPECT_TRUE(none.empty());
}

// ---- Volumes ----------------------------------------------------------------------------------------------------

TEST_F(CAccountDataIndexesTest, UnreceivedDealVolumeIsTheTradedVolumeNotCoveredByDeals)
{
    // Order 9001 on SH has 200 of received deal volume. The deal on SZ has the same id but another
    // market, and the last one has no order id; neither counts towards the 200.
    m_store->updateData(deal(m_account, "9001", "d1", 100), false);
    m_store->updateData(deal(m_account, "9001", "d2", 100), false);
    m_store->updateData(deal(m_account, "9001", "sz", 100, "SZ"), false);
    m_store->updateData(deal(m_account, "", "noId", 100), false);

    // The result is traded volume less received volume and is not cut off at zero: 300 - 200 =
    // 100, but 150 - 200 = -50 when deals run ahead of the order report. A traded volume of zero
    // or less gives 0 without any subtraction; otherwise the row with -5 would give -205. An order
    // without id also gives 0, although a deal with an empty order id is in the store.
    const struct {
        const char* what;
        std::string id;
        int traded;
        int expected;
    } cases[] = {
        {"one deal still missing", "9001", 300, 100},
        {"all deals received", "9001", 200, 0},
        {"more deal volume than the order reports", "9001", 150, -50},
        {"no deal yet", "9002", 40, 40},
        {"nothing traded", "9001", 0, 0},
        {"negative traded volume", "9001", -5, 0},
        {"no order id", "", 300, 0},
    };
    for (const auto& c : cases) {
        // The order is only passed as an argument and never stored. The volume comes from its own
        // fields and the deals indexed under its id and market.
        const boost::shared_ptr<COrderDetail> record = order(m_account, c.id);
        record->m_nVolumeTotal = 300;
        record->m_nVolumeTraded = c.traded;
        EXPECT_EQ(c.expected, m_store->getUnRevDealVolume(record)) << c.what;
    }
    EXPECT_EQ(0, m_store->getUnRevDealVolume(boost::shared_ptr<COrderDetail>()));
}

TEST_F(CAccountDataIndexesTest, UndealtVolumeSumsTheUnfilledRestByDirectionLeavingOutFinalOrdersThatTradedNothing)
{
    // The query takes a code and no market, so the SZ order counts along with those on SH. Buy is
    // 7 + 5 + 0 = 12 and sell is 8 + 6 = 14. Cancelled and junk orders drop out only when they
    // traded nothing; the partly cancelled one traded 4 of 10 and still adds its remaining 6.
    const struct {
        const char* id;
        const char* market;
        const char* code;
        int direction;
        int total;
        int traded;
        int entrustStatus;
    } orders[] = {
        {"buy open", "SH", "600000", ENTRUST_BUY, 10, 3, ENTRUST_STATUS_PART_SUCC},        // 7 buy
        {"buy other market", "SZ", "600000", ENTRUST_BUY, 5, 0, ENTRUST_STATUS_REPORTED},       // 5 buy
        {"sell open", "SH", "600000", ENTRUST_SELL, 8, 0, ENTRUST_STATUS_REPORTED},             // 8 sell
        {"cancelled untraded", "SH", "600000", ENTRUST_BUY, 100, 0, ENTRUST_STATUS_CANCELED},   // nothing
        {"cancelled partly traded", "SH", "600000", ENTRUST_SELL, 10, 4, ENTRUST_STATUS_PART_CANCEL},  // 6 sell
        {"filled", "SH", "600000", ENTRUST_BUY, 20, 20, ENTRUST_STATUS_SUCCEEDED},              // 0 buy
        {"junk", "SH", "600000", ENTRUST_SELL, 30, 0, ENTRUST_STATUS_JUNK},                     // nothing
        {"other code", "SH", "600001", ENTRUST_BUY, 1000, 0, ENTRUST_STATUS_REPORTED},          // nothing
    };
    for (const auto& o : orders) {
        const boost::shared_ptr<COrderDetail> record = order(m_account, o.id, o.market, o.code);
        record->m_nDirection = o.direction;
        record->m_nVolumeTotal = o.total;
        record->m_nVolumeTraded = o.traded;
        record->m_nEntrustStatus = o.entrustStatus;
        m_store->updateData(record, false);
    }

    // The outputs start at -1 to show that the query sets them and does not add to what the caller
    // passed in. The second query confirms it: for a code without orders, 12 and 14 become 0.
    int buy = -1;
    int sell = -1;
    m_store->getUnDealVolume("600000", buy, sell);
    EXPECT_EQ(12, buy);
    EXPECT_EQ(14, sell);

    m_store->getUnDealVolume("000001", buy, sell);
    EXPECT_EQ(0, buy);
    EXPECT_EQ(0, sell);
}

// ---- Removal ----------------------------------------------------------------------------------------------------

TEST_F(CAccountDataIndexesTest, RemovingDealsDropsThoseOfTheOrderFromIndexAndRecords)
{
    m_store->updateData(deal(m_account, "1", "a", 1), false);
    m_store->updateData(deal(m_account, "1", "b", 1, "SZ"), false);
    m_store->updateData(deal(m_account, "2", "c", 1), false);
    int published = 0;
    // Subscribed only after the deals are in, so the counter sees nothing but what the removal
    // might publish. The handle has to stay in scope, because releasing it ends the subscription
    // and the final check for 0 would then prove nothing.
    const auto handle = m_store->subscribe(RECORD_DEAL_DETAIL, "", [&](const boost::shared_ptr<IData>&) { ++published; });

    // The call takes an order id and no market, so it drops the deals of order 1 on SH and on SZ
    // alike. An unknown id and a store that never held a deal must pass without effect.
    m_store->reomveDeals("1");
    m_store->reomveDeals("no such order");
    newStore()->reomveDeals("1");

    DealVector left;
    m_store->getDeals("1", "SH", left);
    m_store->getDeals("1", "SZ", left);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(1, m_store->getStructDataSize(RECORD_DEAL_DETAIL));
    m_store->getDeals("2", "SH", left);
    EXPECT_EQ((std::vector<std::string>{"c"}), dealIds(left));
    EXPECT_EQ(0, published);
}

TEST_F(CAccountDataIndexesTest, RemovingAnOrderDropsEveryOrderOfTheIdButLeavesItsDeals)
{
    // Two orders share the id on different markets and have different tags. After the removal both
    // tags must be gone, so the store has to clean up every order of the id and not just the one
    // the id index points to.
    const boost::shared_ptr<COrderDetail> onSh = order(m_account, "3001", "SH");
    onSh->m_orderTag = tag(31);
    const boost::shared_ptr<COrderDetail> onSz = order(m_account, "3001", "SZ");
    onSz->m_orderTag = tag(32);
    const boost::shared_ptr<COrderDetail> other = order(m_account, "3002");
    other->m_orderTag = tag(33);
    for (const auto& record : {onSh, onSz, other}) {
        m_store->updateData(record, false);
    }
    m_store->updateData(deal(m_account, "3001", "d", 5), false);
    int published = 0;
    const auto handle = m_store->subscribe(RECORD_ORDER_DETAIL, "", [&](const boost::shared_ptr<IData>&) { ++published; });

    m_store->removeOrder("3001");
    m_store->removeOrder("no such order");
    newStore()->removeOrder("3001");

    EXPECT_FALSE(m_store->getOrderById("3001"));
    EXPECT_FALSE(m_store->getOrderByKpTag(tag(31)));
    EXPECT_FALSE(m_store->getOrderByKpTag(tag(32)));
    EXPECT_FALSE(m_store->getOrderDetail("", "3001"));
    EXPECT_EQ(1, m_store->getStructDataSize(RECORD_ORDER_DETAIL));
    EXPECT_EQ(other, m_store->getOrderById("3002"));
    EXPECT_EQ(other, m_store->getOrderByKpTag(tag(33)));
    DealVector deals;
    // Removing an order does not touch its deals. A caller that wants both gone has to call
    // `reomveDeals` as well, as the concurrency test below does.
    m_store->getDeals("3001", "SH", deals);
    EXPECT_EQ((std::vector<std::string>{"d"}), dealIds(deals));
    EXPECT_EQ(0, published);
}

// ---- Margin sums ------------------------------------------------------------------------------------------------

TEST_F(CAccountDataIndexesTest, FuturesOrdersReachTheMarginSumsOnlyOutsideTheNewCalculation)
{
    const boost::shared_ptr<CAccountInfo> futures = testAccount(BROKER_TYPE_FUTURE, "7700001");
    // The broker type that decides about the margin sums comes from the account set on the order,
    // since the default store has none. Buy orders go to the long sum of their product and sell
    // orders to the short one.
    const auto futuresOrder = [&](const std::string& id, int direction, double frozen) {
        const boost::shared_ptr<COrderDetail> record = order(futures, id, "SHFE", "cu2406");
        record->m_strProductID = "cu";
        record->m_nDirection = direction;
        record->m_dFrozenMargin = frozen;
        return record;
    };

    // The default store has no account, so it keeps the sums itself.
    m_store->updateData(futuresOrder("1", ENTRUST_BUY, 20.0), false);
    m_store->updateData(futuresOrder("2", ENTRUST_SELL, 5.0), false);
    m_store->updateData(futuresOrder("1", ENTRUST_BUY, 12.0), false);  // a later report of order 1
    // This is a reference to the store's own sums, so the checks further down see later changes
    // without fetching it again. The long sum is 12 and not 32, because the later report of order
    // 1 first takes back the 20 that the earlier one had added.
    CSingleMarginSum& sums = m_store->getSingleMarginSum();
    EXPECT_DOUBLE_EQ(12.0, sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(5.0, sums.getProductShort("cu"));

    // A removed order takes its frozen margin out of the sums.
    m_store->removeOrder("1");
    EXPECT_DOUBLE_EQ(0.0, sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(5.0, sums.getProductShort("cu"));

    // An order of another broker type does not count, though it is indexed.
    const boost::shared_ptr<COrderDetail> stockOrder = futuresOrder("3", ENTRUST_BUY, 50.0);
    // Everything else about the order still looks like a future, including product and frozen
    // margin. Only the account differs, so a long sum that stays at 0 shows that the broker type
    // alone keeps it out.
    stockOrder->m_accountInfo = m_account;
    m_store->updateData(stockOrder, false);
    EXPECT_DOUBLE_EQ(0.0, sums.getProductLong("cu"));
    EXPECT_EQ(stockOrder, m_store->getOrderById("3"));

    // A futures account's own store computes in the new way: indexed, not summed.
    const boost::shared_ptr<CAccountData> futuresStore = newStore();
    futuresStore->setAccountInfo(futures);
    // This is the precondition for the checks that follow: it is the account set on the store that
    // switches the calculation. If the store were in the other mode, the 20 would be summed as in
    // the first part.
    ASSERT_TRUE(futuresStore->isNewCalcMode());
    futuresStore->updateData(futuresOrder("4", ENTRUST_BUY, 20.0), false);
    EXPECT_TRUE(futuresStore->getOrderById("4"));
    EXPECT_DOUBLE_EQ(0.0, futuresStore->getSingleMarginSum().getProductLong("cu"));
}

TEST_F(CAccountDataIndexesTest, GoldDeferredOrdersReachTheGoldSums)
{
    // Both codes get the same setting. The spot order is therefore left out because of its code
    // and not because a setting is missing: the sum stays 30, where counting both orders would
    // give 1030.
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Au(T+D)", 1);
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Au99.99", 1);
    const boost::shared_ptr<CAccountInfo> gold = testAccount(BROKER_TYPE_GOLD, "6600001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(gold);
    // Unlike the futures store above, a gold account leaves the store in the old calculation, so
    // its orders can reach the sums at all.
    ASSERT_FALSE(store->isNewCalcMode());

    const auto goldOrder = [&](const std::string& id, const std::string& code, double frozen) {
        const boost::shared_ptr<COrderDetail> record = order(gold, id, "SHGE", code);
        record->m_nDirection = ENTRUST_SELL;
        record->m_dFrozenMargin = frozen;
        return record;
    };
    store->updateData(goldOrder("1", "Au(T+D)", 30.0), false);
    store->updateData(goldOrder("2", "Au99.99", 1000.0), false);  // spot: no "(T+" in the code
    EXPECT_DOUBLE_EQ(30.0, store->getSingleMarginSum().getGoldShort(1));
    EXPECT_TRUE(store->getOrderById("2"));

    store->removeOrder("1");
    EXPECT_DOUBLE_EQ(0.0, store->getSingleMarginSum().getGoldShort(1));
}

TEST_F(CAccountDataIndexesTest, ClearEmptiesTheMarginSumsButKeepsTheIndexes)
{
    const boost::shared_ptr<COrderDetail> record = order(testAccount(BROKER_TYPE_FUTURE, "7700001"), "1", "SHFE", "cu2406");
    record->m_strProductID = "cu";
    record->m_dFrozenMargin = 20.0;
    m_store->updateData(record, false);
    ASSERT_DOUBLE_EQ(20.0, m_store->getSingleMarginSum().getProductLong("cu"));

    m_store->clear();
    EXPECT_DOUBLE_EQ(0.0, m_store->getSingleMarginSum().getProductLong("cu"));
    EXPECT_EQ(0, m_store->getStructDataSize(RECORD_ORDER_DETAIL));
    // After `clear` the record table is empty but the id index still answers with the old order. A
    // hit in the index therefore does not prove that the record is still stored.
    EXPECT_EQ(record, m_store->getOrderById("1"));
}

// ---- Instrument texts -------------------------------------------------------------------------------------------

boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code,
                                                const std::string& name, const std::string& product,
                                                const std::string& foreign = "")
{
    const boost::shared_ptr<CInstrumentDetail> record = boost::make_shared<CInstrumentDetail>();
    record->ExchangeID = market;
    record->InstrumentID = code;
    record->InstrumentName = name;
    record->ProductID = product;
    record->ForeignMarket = foreign;
    return record;
}

TEST_F(CAccountDataIndexesTest, MissingInstrumentTextsOfOrdersAreFilledFromTheInstrument)
{
    CTraderCenterScope::instCenter()->updateInstruments({
        instrument("SH", "688001", "STAR-U", "S688"),
        instrument("SH", "600000", "Bank", "B600"),
        instrument("SF", "cu2406", "Copper", "cu"),
        instrument("COMEX", "GC2406", "Gold", "GC", "US"),
    });
    // The table covers three rules. A name is filled when empty, and for the star code also when
    // it lacks the marker. The product is filled for the futures rows only, so the stocks keep it
    // empty although their instruments have one. The foreign market is filled for the foreign
    // future only. Apart from the star name, a text the order already has is never replaced, and
    // an unknown instrument changes nothing.
    const struct {
        const char* what;
        const char* market;
        const char* code;
        const char* name;
        const char* product;
        const char* foreign;
        const char* expectedName;
        const char* expectedProduct;
        const char* expectedForeign;
    } cases[] = {
        {"star name without marker", "SH", "688001", "STAR", "", "", "STAR-U", "", ""},
        {"star name with marker", "SH", "688001", "STAR-W", "", "", "STAR-W", "", ""},
        {"stock without name", "SH", "600000", "", "", "", "Bank", "", ""},
        {"stock with name", "SH", "600000", "Mine", "", "", "Mine", "", ""},
        {"future without product", "SF", "cu2406", "Mine", "", "", "Mine", "cu", ""},
        {"future with product", "SF", "cu2406", "Mine", "own", "", "Mine", "own", ""},
        {"foreign future", "COMEX", "GC2406", "Mine", "", "", "Mine", "GC", "US"},
        {"foreign future with texts", "COMEX", "GC2406", "Mine", "own", "EU", "Mine", "own", "EU"},
        {"unknown instrument", "SF", "zz9999", "", "", "", "", "", ""},
    };
    int id = 0;
    for (const auto& c : cases) {
        const boost::shared_ptr<COrderDetail> record = order(m_account, std::to_string(++id), c.market, c.code);
        record->m_strInstrumentName = c.name;
        record->m_strProductID = c.product;
        record->m_strForeignMarket = c.foreign;
        // The texts are written into the object passed in, which is why the test can read them
        // from its own pointer afterwards. Whoever pushes a record has to expect it to change
        // during the call.
        m_store->updateData(record, false);
        EXPECT_EQ(c.expectedName, record->m_strInstrumentName) << c.what;
        EXPECT_EQ(c.expectedProduct, record->m_strProductID) << c.what;
        EXPECT_EQ(c.expectedForeign, record->m_strForeignMarket) << c.what;
    }
}

TEST_F(CAccountDataIndexesTest, DealsAndStatisticsGetTheirTextsTooExceptStatisticsOfServerModes)
{
    CTraderCenterScope::instCenter()->updateInstruments({instrument("SF", "cu2406", "Copper", "cu")});

    const boost::shared_ptr<CDealDetail> trade = deal(m_account, "1", "d", 1, "SF");
    // The helper sets a stock code and a placeholder name. The code has to be replaced and the
    // name emptied, or there would be no instrument to find and no gap to fill.
    trade->m_strInstrumentID = "cu2406";
    trade->m_strInstrumentName.clear();
    m_store->updateData(trade, false);
    EXPECT_EQ("Copper", trade->m_strInstrumentName);
    EXPECT_EQ("cu", trade->m_strProductID);

    // The same statistic is pushed into one new store per mode. Only the normal mode fills the
    // texts; the three others leave them empty, so in those modes the texts have to come with the
    // record.
    const struct {
        int mode;
        bool filled;
    } modes[] = {{ACCOUNT_STARTUP_NORMAL, true}, {ACCOUNT_STARTUP_SERVER_POSITION, false},
                 {ACCOUNT_STARTUP_PLAIN_STATICS, false}, {ACCOUNT_STARTUP_PRICE_PUBLISH, false}};
    for (const auto& m : modes) {
        const boost::shared_ptr<CPositionStatics> statics = boost::make_shared<CPositionStatics>();
        statics->m_accountInfo = m_account;
        statics->m_strExchangeID = "SF";
        statics->m_strInstrumentID = "cu2406";
        newStore(m.mode)->updateData(statics, false);
        EXPECT_EQ(m.filled ? "Copper" : "", statics->m_strInstrumentName) << "mode " << m.mode;
        EXPECT_EQ(m.filled ? "cu" : "", statics->m_strProductID) << "mode " << m.mode;
    }
}

TEST_F(CAccountDataIndexesTest, WithoutAnInstrumentCentreTextsStayAsTheyAre)
{
    // The name is emptied below so that there is something to fill. With no centre to ask, the
    // fill must be skipped while storing and indexing go on as usual.
    m_traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    const boost::shared_ptr<COrderDetail> record = order(m_account, "1", "SF", "cu2406");
    record->m_strInstrumentName.clear();
    m_store->updateData(record, false);
    EXPECT_EQ("", record->m_strInstrumentName);
    EXPECT_EQ(record, m_store->getOrderById("1"));
}

TEST_F(CAccountDataIndexesTest, LongMarketAndInstrumentCodesAreFilledAndLeaveTheShortCodesAnswersAlone)
{
    // The instrument fill keeps the answers of the last short market and code it was asked per thread; texts
    // longer than what it keeps pass through without being kept, whatever their length.
    std::vector<boost::shared_ptr<CInstrumentDetail>> instruments = {
        instrument("SH", "688001", "STAR-U", "S688"),
        instrument("SF", "cu2406", "Copper", "cu"),
    };
    // Each length is used for both market and code. The last one is 1048576 characters, far beyond
    // any real code, to show that length alone cannot break the fill or the look-ups.
    const std::size_t lengths[] = {16, 64, std::size_t(1) << 20};
    for (const std::size_t length : lengths) {
        instruments.push_back(instrument(std::string(length, 'S'), std::string(length, '6'), "Long", "long"));
    }
    CTraderCenterScope::instCenter()->updateInstruments(instruments);

    int id = 0;
    // Every push sends an order, its deal and a statistic with the same market and code, so the
    // fill is asked three times in a row for one pair. The returned id finds the order and the
    // deal again; the statistic is found by market and code alone.
    const auto push = [&](const std::string& market, const std::string& code) {
        const std::string orderId = std::to_string(++id);
        const boost::shared_ptr<COrderDetail> placed = order(m_account, orderId, market, code);
        placed->m_strInstrumentName.clear();
        m_store->updateData(placed, false);
        const boost::shared_ptr<CDealDetail> trade = deal(m_account, orderId, "d" + orderId, 1, market);
        trade->m_strInstrumentID = code;
        trade->m_strInstrumentName.clear();
        m_store->updateData(trade, false);
        const boost::shared_ptr<CPositionStatics> statics = boost::make_shared<CPositionStatics>();
        statics->m_accountInfo = m_account;
        statics->m_strExchangeID = market;
        statics->m_strInstrumentID = code;
        m_store->updateData(statics, false);
        return orderId;
    };
    // What the store hands back for the order, its deal and the statistic.
    struct CTexts {
        std::string orderName, orderProduct, dealName, dealProduct, staticsName, staticsProduct;
        bool operator==(const CTexts& other) const
        {
            return orderName == other.orderName && orderProduct == other.orderProduct && dealName == other.dealName
                && dealProduct == other.dealProduct && staticsName == other.staticsName
                && staticsProduct == other.staticsProduct;
        }
    };
    // A record that cannot be found leaves its texts empty, so the comparison fails and the test
    // does not crash. Exactly one deal is required because each push uses a new order id; a second
    // one would mean that deals of different pushes were mixed up.
    const auto readBack = [&](const std::string& orderId, const std::string& market, const std::string& code) {
        CTexts texts;
        if (const auto placed = m_store->getOrderById(orderId)) {
            texts.orderName = placed->m_strInstrumentName;
            texts.orderProduct = placed->m_strProductID;
        }
        DealVector deals;
        m_store->getDeals(orderId, market, deals);
        if (deals.size() == 1 && deals[0]) {
            texts.dealName = deals[0]->m_strInstrumentName;
            texts.dealProduct = deals[0]->m_strProductID;
        }
        if (const auto statics = m_store->getPositionStatic(market, code)) {
            texts.staticsName = statics->m_strInstrumentName;
            texts.staticsProduct = statics->m_strProductID;
        }
        return texts;
    };
    // The star code is a stock, so its product stays empty although the instrument has "S688". The
    // other two are filled with name and product.
    const CTexts star{"STAR-U", "", "STAR-U", "", "STAR-U", ""};
    const CTexts copper{"Copper", "cu", "Copper", "cu", "Copper", "cu"};
    const CTexts longOne{"Long", "long", "Long", "long", "Long", "long"};

    // Short ones first, so there are kept answers to lose.
    const std::string starFirst = push("SH", "688001");
    // Copper goes last among the short ones, so its answers are the ones kept when the long texts
    // arrive.
    const std::string copperFirst = push("SF", "cu2406");
    std::vector<std::string> longIds;
    for (const std::size_t length : lengths) {
        longIds.push_back(push(std::string(length, 'S'), std::string(length, '6')));
        // The same long texts again, now that they were asked last.
        longIds.push_back(push(std::string(length, 'S'), std::string(length, '6')));
    }
    // Copper comes first now: its kept answers should have survived the long texts in between. The
    // star code after it is a different pair and has to be looked up anew.
    const std::string copperAfter = push("SF", "cu2406");
    const std::string starAfter = push("SH", "688001");

    EXPECT_TRUE(readBack(starFirst, "SH", "688001") == star);
    EXPECT_TRUE(readBack(copperFirst, "SF", "cu2406") == copper);
    for (std::size_t i = 0; i < longIds.size(); ++i) {
        // Every length was pushed twice in a row, so entries 0 and 1 belong to length 16, 2 and 3
        // to 64, and 4 and 5 to 1048576.
        const std::size_t length = lengths[i / 2];
        EXPECT_TRUE(readBack(longIds[i], std::string(length, 'S'), std::string(length, '6')) == longOne)
            << "length " << length;
    }
    EXPECT_TRUE(readBack(copperAfter, "SF", "cu2406") == copper);
    EXPECT_TRUE(readBack(starAfter, "SH", "688001") == star);
}

// ---- Concurrency ------------------------------------------------------------------------------------------------

TEST_F(CAccountDataIndexesTest, ConcurrentUpdatesReadsAndRemovalsLeaveConsistentIndexes)
{
    constexpr int kWriters = 4;
    constexpr int kOrdersPerWriter = 60;
    constexpr int kDealsPerOrder = 3;
    constexpr int kRemoved = 40;  // orders known before the start and removed while the writers run

    // These are stored before any thread starts, so the remover finds each of them whatever the
    // timing. Their ids never coincide with those of the writers, which keeps the final counts
    // exact.
    for (int i = 0; i < kRemoved; ++i) {
        const std::string id = "gone" + std::to_string(i);
        m_store->updateData(order(m_account, id), false);
        m_store->updateData(deal(m_account, id, "g", 1), false);
    }

    std::atomic<bool> stop(false);
    std::atomic<int> inconsistent(0);
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([this, w] {
            for (int i = 0; i < kOrdersPerWriter; ++i) {
                const std::string id = std::to_string(w) + "-" + std::to_string(i);
                const boost::shared_ptr<COrderDetail> placed = order(m_account, id);
                // With fewer than 1000 orders per writer this number is unique across writers:
                // writer 2, order 5 gets 2005. A clash would let one order take over another's tag
                // entry and fail the tag check at the end.
                placed->m_orderTag = tag(w * 1000 + i);
                placed->m_nVolumeTotal = kDealsPerOrder * 10;
                // Traded volume equals the three deals of 10 each, so once everything has arrived
                // the unreceived volume must be 0, whether the deals came before or after the
                // order.
                placed->m_nVolumeTraded = kDealsPerOrder * 10;
                // Deals of even orders come before the order, those of odd orders after it.
                if (i % 2 == 1) {
                    m_store->updateData(placed, false);
                }
                for (int d = 0; d < kDealsPerOrder; ++d) {
                    m_store->updateData(deal(m_account, id, std::to_string(d), 10), false);
                }
                if (i % 2 == 0) {
                    m_store->updateData(placed, false);
                }
            }
        });
    }
    threads.emplace_back([this] {
        for (int i = 0; i < kRemoved; ++i) {
            const std::string id = "gone" + std::to_string(i);
            m_store->removeOrder(id);
            m_store->reomveDeals(id);
        }
    });
    // A reader holding the store lock sees every indexed order stored under its own key.
    std::thread reader([&] {
        while (!stop) {
            // The lock is taken anew for each pass and released at its end, so writers get their
            // turn. The store's own look-ups are called while this thread holds it, which means
            // they must work with the lock already held by the caller.
            CAccountData::Lock lock(m_store);
            for (int w = 0; w < kWriters; ++w) {
                // Finding nothing is fine here, since the writer may not have got that far. Only
                // an order with a different id counts as an inconsistency.
                const boost::shared_ptr<COrderDetail> found = m_store->getOrderById(std::to_string(w) + "-0");
                if (found && found->m_strOrderSysID != std::to_string(w) + "-0") {
                    ++inconsistent;
                }
                DealVector deals;
                m_store->getDeals(std::to_string(w) + "-1", "SH", deals);
                // The deals of this order may still be arriving, so anything from none to three is
                // correct. More than three would mean a deal was indexed twice.
                if (deals.size() > static_cast<std::size_t>(kDealsPerOrder)) {
                    ++inconsistent;
                }
            }
        }
    });
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The reader runs until this flag is set, which is why it is kept out of the thread list:
    // joining it along with the others would wait forever. The flag comes after the writers are
    // done, so the reader overlaps with all of their work.
    stop = true;
    reader.join();

    EXPECT_EQ(0, inconsistent.load());
    // 4 writers with 60 orders make 240 orders, and with 3 deals each 720 deals. The 40 orders and
    // deals stored at the start must not be among them.
    EXPECT_EQ(kWriters * kOrdersPerWriter, m_store->getStructDataSize(RECORD_ORDER_DETAIL));
    EXPECT_EQ(kWriters * kOrdersPerWriter * kDealsPerOrder, m_store->getStructDataSize(RECORD_DEAL_DETAIL));
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kOrdersPerWriter; ++i) {
            const std::string id = std::to_string(w) + "-" + std::to_string(i);
            const boost::shared_ptr<COrderDetail> found = m_store->getOrderById(id);
            ASSERT_TRUE(found) << id;
            // The id index, the tag index and the record table have to agree on the same object
            // for every order, after all the interleaved updates and removals.
            EXPECT_EQ(found, m_store->getOrderByKpTag(tag(w * 1000 + i))) << id;
            EXPECT_EQ(found, m_store->getData(RECORD_ORDER_DETAIL, found->getHashKey(0))) << id;
            EXPECT_EQ(0, m_store->getUnRevDealVolume(found)) << id;
        }
    }
    for (int i = 0; i < kRemoved; ++i) {
        EXPECT_FALSE(m_store->getOrderById("gone" + std::to_string(i)));
    }
}

}  // namespace
}  // namespace test
}  // namespace qnservice
