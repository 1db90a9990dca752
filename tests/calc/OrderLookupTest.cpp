// Provisional orders, lookups by order tag, order log texts, order statistics and the order tests of the
// command engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/COrderDetailHelper.h"
#include "record/AccountKeys.h"
#include "records/CreditRecords.h"
#include "records/OrderRecords.h"
#include "records/OrderStaticsRecords.h"

namespace qnservice {
namespace {

using H = COrderDetailHelper;

// Every account shares the same broker and account IDs, so accounts from this helper differ only
// by broker type until a test sets more. Each call returns a new object, so a test that compares
// account pointers must keep the one it passed in.
boost::shared_ptr<CAccountInfo> makeAccount(int brokerType)
{
    auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = brokerType;
    account->m_strBrokerID = "broker";
    account->m_strAccountID = "7700";
    return account;
}

// Only the command number is set. Two separate tags with the same number still count as the same
// tag in the lookups, because those match by key and not by pointer; the store test relies on this
// with its second makeTag(1).
boost::shared_ptr<CKpOrderTag> makeTag(int command)
{
    auto tag = boost::make_shared<CKpOrderTag>();
    tag->m_nCommandId = command;
    return tag;
}

// The order ID is what tells orders apart here, since market and instrument are fixed to SH and
// 600000. The tag may be null and is shared, not copied, so a later change to it shows through the
// order. Status, volumes and prices are left for the caller to set.
boost::shared_ptr<COrderDetail> makeOrder(const boost::shared_ptr<CAccountInfo>& account, const std::string& id,
                                          const boost::shared_ptr<CKpOrderTag>& tag)
{
    auto order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account;
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_strOrderSysID = id;
    order->m_orderTag = tag;
    return order;
}

TEST(OrderLookupTest, ProvisionalOrderStandsForTheRequest)
{
    // Neither a null request nor a freshly built one with no fields filled in yields an order;
    // both return a null pointer.
    EXPECT_FALSE(H::getOrderDetailByOrderInfo(boost::shared_ptr<COrderInfo>()));
    auto request = boost::make_shared<COrderInfo>();
    EXPECT_FALSE(H::getOrderDetailByOrderInfo(request));

    request->m_accountInfo = makeAccount(2);
    request->m_strExchangeID = "SZ";
    request->m_strInstrumentID = "000001";
    request->m_strProductID = "p";
    request->m_strOrderRef = "R9";
    // The direction is the one flag here that does not carry over unchanged: '1' on this request
    // with account type 2 becomes '0' on the order, while offset '1' and hedge '3' are kept.
    request->m_nDirection = '1';
    request->m_nOffsetFlag = '1';
    request->m_nHedgeFlag = '3';
    request->m_nBrokerPriceType = 50;
    request->m_dPrice = 10.5;
    request->m_nVolume = 300;
    // A nonzero value here shows that the request's own progress is not copied: the provisional
    // order starts with 0 traded and the full 300 remaining, not 200.
    request->m_nBizVolume = 100;
    request->m_orderTag = makeTag(4);
    const auto order = H::getOrderDetailByOrderInfo(request);
    ASSERT_TRUE(order);
    EXPECT_EQ(request->m_accountInfo, order->m_accountInfo);
    EXPECT_EQ("SZ", order->m_strExchangeID);
    EXPECT_EQ("000001", order->m_strInstrumentID);
    EXPECT_EQ("p", order->m_strProductID);
    EXPECT_EQ("R9", order->m_strOrderRef);
    EXPECT_EQ('0', order->m_nDirection);
    EXPECT_EQ('1', order->m_nOffsetFlag);
    EXPECT_EQ('3', order->m_nHedgeFlag);
    EXPECT_EQ(50, order->m_nBrokerPriceType);
    EXPECT_DOUBLE_EQ(10.5, order->m_dLimitPrice);
    EXPECT_EQ(300, order->m_nVolumeTotal);
    EXPECT_EQ(300, order->m_nVolumeRemain);
    EXPECT_EQ(0, order->m_nVolumeTraded);
    EXPECT_EQ('3', order->m_nOrderStatus);
    EXPECT_EQ('2', order->m_nEntrustStatus);
    EXPECT_EQ(48, order->m_nEntrustType);
    EXPECT_TRUE(order->m_strOrderSysID.empty());
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenMargin);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenCommission);
    EXPECT_DOUBLE_EQ(0.0, order->m_dTradedPrice);
    // This compares pointers, so the order must hold the request's own tag object; the same goes
    // for the account checked first.
    EXPECT_EQ(request->m_orderTag, order->m_orderTag);
}

TEST(OrderLookupTest, TagLookupsInStoreAndRequestOrder)
{
    const auto account = makeAccount(2);
    auto store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    const auto tagA = makeTag(1);
    const auto tagB = makeTag(2);
    store->setData(makeOrder(account, "O1", tagA));
    store->setData(makeOrder(account, "O2", tagB));
    store->setData(makeOrder(account, "O3", makeTag(1)));  // a second order of tag A
    store->setData(makeOrder(account, "O4", boost::shared_ptr<CKpOrderTag>()));

    // The list deliberately runs against the order of insertion and holds a null tag and a tag
    // that no order carries. Both must be skipped without ending the lookup or adding a null order
    // to the result.
    std::vector<boost::shared_ptr<CKpOrderTag> > tags = {tagB, boost::shared_ptr<CKpOrderTag>(), tagA, makeTag(9)};
    std::vector<boost::shared_ptr<COrderDetail> > all;
    H::getOrderDetailsByKpTags(store, tags, all);
    // The expected list is built from the store's own map, because the iteration order belongs to
    // the map and not to the sequence of setData calls. Untagged O4 is left out, which leaves O1,
    // O2 and O3.
    std::vector<boost::shared_ptr<COrderDetail> > walk;
    for (const auto& entry : store->getMapData(RECORD_ORDER_DETAIL)) {
        const auto order = boost::dynamic_pointer_cast<COrderDetail>(entry.second);
        if (order->m_orderTag) {
            walk.push_back(order);
        }
    }
    EXPECT_EQ(walk, all);  // both orders of tag A, in the store's order
    EXPECT_EQ(3u, all.size());

    std::vector<boost::shared_ptr<COrderDetail> > one;
    // This variant follows the order of the requested tags and gives at most one order for each.
    // Tag B gives O2, the null tag and tag 9 give nothing, and tag A gives one of its two orders,
    // so the result has two entries.
    H::getOrderDetailsByKpTags1(store, tags, one);
    ASSERT_EQ(2u, one.size());
    EXPECT_EQ("O2", one[0]->m_strOrderSysID);
    // The later order of tag A in the store's walk.
    std::string lastA;
    // Each match overwrites the previous one, so the loop ends with the last tag A order in map
    // order. That is the order the per-tag lookup must pick when several share a key.
    for (const auto& order : walk) {
        if (order->m_orderTag->getKey() == tagA->getKey()) {
            lastA = order->m_strOrderSysID;
        }
    }
    EXPECT_EQ(lastA, one[1]->m_strOrderSysID);

    // With a null store both lookups return without touching the output, so one vector can serve
    // both calls.
    std::vector<boost::shared_ptr<COrderDetail> > none;
    H::getOrderDetailsByKpTags(boost::shared_ptr<CAccountData>(), tags, none);
    H::getOrderDetailsByKpTags1(boost::shared_ptr<CAccountData>(), tags, none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(H::getOrderDetailByKpTag(store, boost::shared_ptr<CKpOrderTag>()));
    EXPECT_FALSE(H::getOrderDetailByKpTag(boost::shared_ptr<CAccountData>(), tagA));
}

TEST(OrderLookupTest, LogTextsWithAndWithoutTag)
{
    EXPECT_EQ("", H::getLogString(boost::shared_ptr<COrderInfo>()));
    EXPECT_EQ("", H::getLogString(boost::shared_ptr<COrderDetail>(), true));

    const auto stock = makeAccount(2);
    auto order = makeOrder(stock, "O1", boost::shared_ptr<CKpOrderTag>());
    // The flag and status fields print as numbers, not characters: '0' appears as 48 in the
    // expected text and status '2' as 50.
    order->m_nDirection = '0';
    order->m_nOffsetFlag = '0';
    order->m_nVolumeTotal = 100;
    order->m_nVolumeTraded = 20;
    order->m_nEntrustStatus = '2';
    order->m_dLimitPrice = 10.5;
    order->m_strOrderRef = "R1";
    order->m_nBrokerPriceType = 49;
    order->m_dTradedPrice = 0.0;
    order->m_nEntrustType = 48;
    order->m_nStkHold = 77;
    const std::string id = accountDisplayID(stock);
    // Without a tag the date is empty, which leaves two spaces after "date", and "pf" falls back
    // to -1. The spacing is part of the comparison.
    const std::string main = "[2-" + id + "] [SH-600000] dir 48 off 48 num 100 biz 20 oid O1 stat 50 prc 10.5 date  "
                             "ref R1  prop 49 dprc 0 pf -1";
    EXPECT_EQ(main, H::getLogString(order, false));
    // The true flag wraps the same text: a command prefix goes in front, -1 when there is no tag,
    // and the entrust type and stock holding go at the end.
    EXPECT_EQ("[cmd|-1] " + main + " type 48 stkHold 77", H::getLogString(order, true));

    auto tag = makeTag(12);
    tag->m_nPortfolioId = 3;
    tag->m_strDate = "20240102";
    tag->m_strTagText = "L5";
    auto future = makeOrder(makeAccount(1), "O2", tag);
    future->m_nEntrustType = 48;
    future->m_dTradedPrice = 0.0;
    const std::string text = H::getLogString(future, true);
    // Position 0 means the text must start with this prefix. The account's display ID follows the
    // broker type and is left out of the check.
    EXPECT_EQ(0u, text.find("[cmd|12] [1-"));
    EXPECT_NE(std::string::npos, text.find(" date 20240102 ref "));
    EXPECT_NE(std::string::npos, text.find(" pf 3 type 48"));
    // The holding is printed for the type 2 account above but left out for broker type 1, even
    // with the flag set.
    EXPECT_EQ(std::string::npos, text.find("stkHold"));

    auto request = boost::make_shared<COrderInfo>();
    request->m_accountInfo = stock;
    request->m_strExchangeID = "SH";
    request->m_strInstrumentID = "600000";
    request->m_dPrice = 9.75;
    request->m_nVolume = 200;
    request->m_dCompletedAmount = 1.0;
    request->m_strOrderRef = "R2";
    request->m_strErrorMsg = "e";
    request->m_nBrokerPriceType = 50;
    request->m_nStkHold = 5;
    // Direction, offset and business volume are not set on this request, so 48, 48 and 0 come from
    // the defaults of COrderInfo. Without a tag nothing stands between "lo" and "err"; the next
    // check adds the tag and expects its text L5 there.
    EXPECT_EQ("[2-" + id + "] [SH-600000] prz 9.75 dir 48 off 48 num 200 biz 0 ct 1 ref R2 lo  err e bpt 50 stkhd 5",
              H::getLogString(request));
    request->m_orderTag = tag;
    EXPECT_NE(std::string::npos, H::getLogString(request).find(" lo L5 err "));
}

TEST(OrderLookupTest, StatisticsFollowOrderChanges)
{
    const auto account = makeAccount(2);
    auto statics = boost::make_shared<CAccountOrderStaticsData>();
    auto reported = makeOrder(account, "O1", boost::shared_ptr<CKpOrderTag>());
    reported->m_nVolumeTotal = 100;
    reported->m_nEntrustStatus = '2';
    H::calcSumOrderStat(statics, reported, boost::shared_ptr<COrderDetail>());
    // The update works on the difference between the new and the previous state, so the change
    // must be made on a copy. Editing the reported order in place would make both arguments equal
    // and nothing would be added.
    auto cancelled = boost::make_shared<COrderDetail>(*reported);
    cancelled->m_nEntrustStatus = '6';
    cancelled->m_nVolumeTraded = 30;
    H::calcSumOrderStat(statics, cancelled, reported);
    // Passing the same state twice adds nothing. After the three calls the order counts once: 100
    // entrusted, 30 traded from the second call, and one cancellation.
    H::calcSumOrderStat(statics, cancelled, cancelled);
    EXPECT_EQ(1, statics->m_nOrderCount);
    EXPECT_EQ(100, statics->m_nEntrustVolume);
    EXPECT_EQ(30, statics->m_nTradedVolume);
    EXPECT_EQ(1, statics->m_nCancelCount);
    EXPECT_EQ(0, statics->m_nRejectCount);

    auto rejected = makeOrder(account, "O2", boost::shared_ptr<CKpOrderTag>());
    rejected->m_nVolumeTotal = 50;
    rejected->m_nEntrustStatus = '9';
    H::calcSumOrderStat(statics, rejected, boost::shared_ptr<COrderDetail>());
    EXPECT_EQ(2, statics->m_nOrderCount);
    EXPECT_EQ(1, statics->m_nRejectCount);

    // A repurchase-pledge order counts, its volumes do not.
    auto repo = makeOrder(account, "O3", boost::shared_ptr<CKpOrderTag>());
    repo->m_strInstrumentID = "204001";
    repo->m_nVolumeTotal = 1000;
    repo->m_nVolumeTraded = 1000;
    H::calcSumOrderStat(statics, repo, boost::shared_ptr<COrderDetail>());
    EXPECT_EQ(3, statics->m_nOrderCount);
    // The 150 is 100 from the first order plus 50 from the rejected one, so a rejection does not
    // take its volume out of the total. The repurchase order's 1000 is missing from both volume
    // sums.
    EXPECT_EQ(150, statics->m_nEntrustVolume);
    EXPECT_EQ(30, statics->m_nTradedVolume);

    // A null statistics object or a null new order makes the call do nothing, even when a previous
    // order is given.
    H::calcSumOrderStat(boost::shared_ptr<CAccountOrderStaticsData>(), repo, repo);
    H::calcSumOrderStat(statics, boost::shared_ptr<COrderDetail>(), repo);
    EXPECT_EQ(3, statics->m_nOrderCount);

    EXPECT_EQ(0, H::getDeclaration(boost::shared_ptr<COrderDetail>()));
    // The result depends on the order's state: 2 for the cancelled order, 1 for the reported one,
    // and 0 for a rejected or null order.
    EXPECT_EQ(2, H::getDeclaration(cancelled));
    EXPECT_EQ(0, H::getDeclaration(rejected));
    EXPECT_EQ(1, H::getDeclaration(reported));
}

TEST(OrderLookupTest, HedgeFlagsOffsetsAndReferenceMarks)
{
    // The vector starts with an unrelated flag to show that the conversion appends and does not
    // clear. Mask 7 has three bits set and adds '1', '2' and '3' in that order, giving four
    // entries; mask 0 adds none.
    std::vector<EHedge_Flag_Type> flags = {static_cast<EHedge_Flag_Type>('9')};
    H::transHedgeType(7, flags);
    ASSERT_EQ(4u, flags.size());
    EXPECT_EQ('1', flags[1]);
    EXPECT_EQ('2', flags[2]);
    EXPECT_EQ('3', flags[3]);
    H::transHedgeType(0, flags);
    EXPECT_EQ(4u, flags.size());

    auto order = makeOrder(makeAccount(2), "O1", boost::shared_ptr<CKpOrderTag>());
    order->m_nOffsetFlag = '0';
    EXPECT_TRUE(H::isOpen(order));
    EXPECT_FALSE(H::isClose(order));
    order->m_nOffsetFlag = '6';
    EXPECT_TRUE(H::isClose(order));
    order->m_nOffsetFlag = '7';
    EXPECT_FALSE(H::isClose(order));
    EXPECT_FALSE(H::isOpen(boost::shared_ptr<COrderDetail>()));
    EXPECT_FALSE(H::isMayCauseWithDraw(boost::shared_ptr<COrderDetail>()));

    // Adding puts a "#" at the end unless one is already there, so repeating it is harmless;
    // removing strips it and leaves an unmarked reference as it is. An empty reference stays empty
    // even when adding.
    const struct {
        const char* before;
        bool add;
        const char* after;
    } refs[] = {{"12#", true, "12#"}, {"12#", false, "12"}, {"12", false, "12"}, {"12", true, "12#"},
                {"", true, ""},       {"", false, ""}};
    for (const auto& c : refs) {
        std::string ref = c.before;
        H::fixOrderRef(ref, c.add);
        EXPECT_EQ(c.after, ref) << c.before << ' ' << c.add;
    }

    // The sub-account is required: the same type 11 account without one gives false for SZ. With
    // one, type 11 is true for SZ but false for SGT, while type 7 is true for HGT.
    auto sgt = makeAccount(11);
    sgt->m_strSubAccount = "S1";
    EXPECT_TRUE(H::isFixOrderRef(sgt, "SZ"));
    EXPECT_FALSE(H::isFixOrderRef(sgt, "SGT"));
    EXPECT_TRUE(H::isFixOrderRef([] { auto a = makeAccount(7); a->m_strSubAccount = "S"; return a; }(), "HGT"));
    EXPECT_FALSE(H::isFixOrderRef(makeAccount(11), "SZ"));
    EXPECT_FALSE(H::isFixOrderRef(boost::shared_ptr<CAccountInfo>(), "SZ"));
}

TEST(OrderLookupTest, WithdrawalOnlyFromCompletedCancellations)
{
    const struct {
        int brokerType;  // 0: the order has no account
        int entrustStatus;
        // The submit status varies to show that it does not decide the result. With an account
        // present, entrust status '5' or '6' gives true and the other listed values give false.
        // Without an account even '6' gives false.
        int submitStatus;
        bool expected;
    } cases[] = {
        {2, '5', '0', true},  {2, '6', '0', true},  {2, '8', '0', false}, {2, '9', '0', false},
        {2, '2', '4', false}, {1, '6', '0', true},  {1, '5', '3', true},  {1, '2', '5', false},
        {1, '8', '0', false}, {6, '6', '0', true},  {0, '6', '5', false},
    };
    for (const auto& c : cases) {
        auto order = makeOrder(c.brokerType ? makeAccount(c.brokerType) : boost::shared_ptr<CAccountInfo>(), "O1",
                               boost::shared_ptr<CKpOrderTag>());
        order->m_nEntrustStatus = c.entrustStatus;
        order->m_nOrderStatus = c.submitStatus;
        // With 4 of 10 traded, 6 are left open, so every case has a remainder that a cancellation
        // could release.
        order->m_nVolumeTotal = 10;
        order->m_nVolumeTraded = 4;
        EXPECT_EQ(c.expected, H::isMayCauseWithDraw(order))
            << c.brokerType << ' ' << char(c.entrustStatus) << ' ' << char(c.submitStatus);
    }
}

TEST(OrderLookupTest, SpecialTasksByTraderTypeOperationAndStatus)
{
    const struct {
        int trader;
        int op;
        // The market can decide the outcome: operation 1132 with status 'V' is special in SZ, but
        // in SH it is not and the output flag is left alone.
        const char* market;
        // Under operation 0 the instrument code is what qualifies an order: the rows with 733001
        // and 730001 give true, while 600000 gives false and leaves the flag alone.
        const char* code;
        int status;
        bool narrow;
        bool result;
        // This is independent of the result. Operation 1045 with status '2' returns false yet
        // still writes false to the flag, so a caller cannot take a false result to mean that the
        // flag was left alone.
        int effective;  // -1: left alone
    } cases[] = {
        {1, 0, "SH", "733001", '2', false, true, 1},      // convertible subscription (kind 1606)
        {1, 0, "SH", "733001", '9', false, true, 0},
        {8, 0, "SH", "730001", '0', false, true, 0},      // share subscription (kind 1062)
        {1, 1004, "SH", "600000", 'V', false, true, 1},   // the common tail
        {1, 1004, "SH", "600000", '8', false, false, -1},
        {4096, 1005, "SH", "600000", 'V', false, true, 1},
        {256, 0, "SH", "733001", '0', false, true, 0},
        {256, 0, "SH", "600000", '2', false, false, -1},
        {0x100000, 1129, "SH", "600000", 'V', false, true, 1},
        {0x100000, 1132, "SZ", "000001", 'V', true, false, 1},  // narrow: false, effective still written
        {0x100000, 1132, "SZ", "000001", '2', false, true, 0},
        {0x100000, 1132, "SH", "600000", 'V', false, false, -1},
        {0x100000, 1045, "SH", "600000", '8', false, true, 1},  // rule R, done without trades
        {0x100000, 1045, "SH", "600000", '2', false, false, 0},
        {0x100000, 1045, "SH", "600000", 'V', false, true, 1},
        {0x100000, 1063, "SZ", "000001", '6', false, true, 0},  // rule R outside SH
        {0x100000, 1063, "SH", "600000", '6', false, false, -1},  // rule S in SH
        {0x200000, 1087, "SH", "600000", '8', false, true, 1},
        {0x200000, 1098, "SH", "600000", '2', false, true, 0},
        {0x200000, 1000, "SH", "600000", '8', false, false, -1},
        {2048, 1156, "SH", "600000", '8', false, true, 1},
        {2048, 1157, "SH", "600000", '2', false, true, 0},
        {2, 1004, "SH", "600000", 'V', false, false, -1},
    };
    for (const auto& c : cases) {
        auto tag = makeTag(1);
        tag->m_nTraderType = c.trader;
        tag->m_nOperationType = c.op;
        auto order = makeOrder(makeAccount(2), "O1", tag);
        order->m_strExchangeID = c.market;
        order->m_strInstrumentID = c.code;
        order->m_nEntrustStatus = c.status;
        bool effective = true;
        // The second run starts from the opposite value. If the call writes nothing, both
        // variables keep their different starting values; with a single run, a write of the same
        // value would look like no write at all.
        bool untouched = false;
        const bool result = H::isSpecialTask(order, effective, c.narrow);
        H::isSpecialTask(order, untouched, c.narrow);
        EXPECT_EQ(c.result, result) << c.trader << ' ' << c.op << ' ' << c.status;
        if (c.effective >= 0) {
            EXPECT_EQ(c.effective == 1, effective) << c.trader << ' ' << c.op << ' ' << c.status;
        } else {
            EXPECT_TRUE(effective) << c.trader << ' ' << c.op;
            EXPECT_FALSE(untouched) << c.trader << ' ' << c.op;
        }
    }

    // A subscription named in its instrument name under operation 18.
    auto tag = makeTag(1);
    tag->m_nTraderType = 1;
    tag->m_nOperationType = 18;
    auto order = makeOrder(makeAccount(2), "O1", tag);
    // The code 600000 does not mark a subscription, so here the name has to qualify the order. The
    // flag starts as false, so the true checked below must have been written by the call.
    order->m_strInstrumentName = "新债申购";
    order->m_nEntrustStatus = '2';
    bool effective = false;
    EXPECT_TRUE(H::isSpecialTask(order, effective, false));
    EXPECT_TRUE(effective);
    // The trader type and operation are read through the tag, so once the order loses it the same
    // order is no longer a special task.
    order->m_orderTag.reset();
    EXPECT_FALSE(H::isSpecialTask(order, effective, false));
}

}  // namespace
}  // namespace qnservice
