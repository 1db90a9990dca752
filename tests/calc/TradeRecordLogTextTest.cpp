// The one-line log texts of the trading records, checked whole on their owners: one table per text, with and
// without tag and account, character codes printed as decimals, the double forms, and empty pointers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "calc/CCreateTaskReqHelper.h"
#include "calc/CDealDetailHelper.h"
#include "calc/CGetUserInfoRespHelper.h"
#include "calc/CKpOrderTagHelper.h"
#include "calc/COrderCommandHelper.h"
#include "calc/COrderDetailHelper.h"
#include "calc/COrderParamHelper.h"
#include "calc/CPositionStaticsHelper.h"
#include "calc/CProductHelper.h"
#include "calc/CProductNetValueHelper.h"
#include "calc/CProductWorkFlowHelper.h"
#include "calc/CTaskHelper.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

// This value tells number formats apart: the shortest round-trip form prints all seventeen digits,
// two fixed decimals print 0.30 and six print 0.300000.
const double kOneTenthPlusTwo = 0.1 + 0.2;  // fmt's default form: 0.30000000000000004

// The broker type is printed before the id and also steers the text: in these tables type 2 adds
// the stock holding to wrapped orders and deals, and selects the stock form of the position text.
boost::shared_ptr<CAccountInfo> account(int brokerType, const std::string& id)
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_strAccountID = id;
    return info;
}

// Supplies what the texts take from a tag: command 12, portfolio 3, the date, and the text L5,
// which the order request prints after lo. Without a tag, orders and deals print command -1,
// portfolio -1 and an empty date.
boost::shared_ptr<CKpOrderTag> tag12()
{
    const boost::shared_ptr<CKpOrderTag> tag = boost::make_shared<CKpOrderTag>();
    tag->m_nCommandId = 12;
    tag->m_nPortfolioId = 3;
    tag->m_strDate = "20240102";
    tag->m_strTagText = "L5";
    return tag;
}

// One table row. The test loop builds a fresh record with base values, applies the row's change
// and compares the whole text, so a row states only how it differs from the base.
template <class TRecord>
struct CLogCase {
    const char* label;
    // Runs after the base values are set; applied earlier, its changes would be overwritten by
    // them.
    std::function<void(TRecord&)> change;
    // Read by the order and deal tests only, whose helpers take the flag; the other tables fill in
    // false to keep the row layout.
    bool withCommand;
    std::string expected;
};

// ---- Orders --------------------------------------------------------------------------------------------------

TEST(TradeRecordLogTextTest, Order)
{
    // Characters print as decimal codes, so direction '0' is 48 and status '3' is 51. The two
    // spaces after "date" surround an empty date and close up to one when a tag supplies it, while
    // the two before "prop" are part of the format and stay.
    const std::string main = "[1-F1] [SF-rb2410] dir 48 off 48 num 5 biz 2 oid O9 stat 51 prc 3521.5 date  ref R7  "
                             "prop 50 dprc 3520.25 pf -1";
    // Asking for the command wraps the plain text: a "[cmd|...] " prefix and a " type ..." suffix.
    // The suffix gains stkHold only for the stock account, although every base record holds 900.
    const std::vector<CLogCase<COrderDetail>> cases = {
        {"plain", [](COrderDetail&) {}, false, main},
        {"wrapped, futures account", [](COrderDetail&) {}, true, "[cmd|-1] " + main + " type 48"},
        {"sell, close today, unset average price",
         [](COrderDetail& o) {
             o.m_nDirection = '1';
             o.m_nOffsetFlag = '3';
             // The largest double stands for an unset average price and is printed in full, not
             // blanked or turned into zero.
             o.m_dTradedPrice = DBL_MAX;
         },
         false,
         "[1-F1] [SF-rb2410] dir 49 off 51 num 5 biz 2 oid O9 stat 51 prc 3521.5 date  ref R7  prop 50 "
         "dprc 1.7976931348623157e+308 pf -1"},
        {"shortest double form", [](COrderDetail& o) { o.m_dLimitPrice = kOneTenthPlusTwo; }, false,
         "[1-F1] [SF-rb2410] dir 48 off 48 num 5 biz 2 oid O9 stat 51 prc 0.30000000000000004 date  ref R7  "
         "prop 50 dprc 3520.25 pf -1"},
        {"tagged, wrapped, stock account",
         [](COrderDetail& o) {
             // Swapping the account changes two places at once: the prefix becomes [2-S1] and the
             // stkHold part appears at the end.
             o.m_accountInfo = account(2, "S1");
             o.m_orderTag = tag12();
             // Prints as type 54, the decimal code of '6'.
             o.m_nEntrustType = '6';
         },
         true,
         "[cmd|12] [2-S1] [SF-rb2410] dir 48 off 48 num 5 biz 2 oid O9 stat 51 prc 3521.5 date 20240102 ref R7  "
         "prop 50 dprc 3520.25 pf 3 type 54 stkHold 900"},
        {"no account, plain", [](COrderDetail& o) { o.m_accountInfo.reset(); }, false, ""},
        {"no account, wrapped", [](COrderDetail& o) { o.m_accountInfo.reset(); }, true, ""},
    };
    for (const auto& c : cases) {
        // A new record for each row keeps one row's change from leaking into the next.
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = account(1, "F1");
        order->m_strExchangeID = "SF";
        order->m_strInstrumentID = "rb2410";
        order->m_nDirection = '0';
        order->m_nOffsetFlag = '0';
        order->m_nVolumeTotal = 5;
        order->m_nVolumeTraded = 2;
        order->m_strOrderSysID = "O9";
        order->m_nEntrustStatus = '3';
        order->m_dLimitPrice = 3521.5;
        order->m_strOrderRef = "R7";
        order->m_nBrokerPriceType = 50;
        order->m_dTradedPrice = 3520.25;
        order->m_nEntrustType = '0';
        // Set on every row, so the rows without stkHold prove that the helper leaves it out, not
        // that the value was missing.
        order->m_nStkHold = 900;
        c.change(*order);
        EXPECT_EQ(COrderDetailHelper::getLogString(order, c.withCommand), c.expected) << c.label;
    }
    // A null order gives an empty text even when the command is asked for; no bare "[cmd|...]"
    // prefix is left behind.
    EXPECT_EQ(COrderDetailHelper::getLogString(boost::shared_ptr<COrderDetail>(), true), "");
}

TEST(TradeRecordLogTextTest, OrderRequest)
{
    // The request prints its price before the direction and has no command wrapping. The untagged
    // row leaves lo and err without a value, which shows as doubled spaces that the expected text
    // must keep.
    const std::vector<CLogCase<COrderInfo>> cases = {
        {"untagged", [](COrderInfo&) {}, false,
         "[1-F1] [SF-rb2410] prz 3521.5 dir 48 off 49 num 5 biz 2 ct 0 ref R7 lo  err  bpt 50 stkhd 0"},
        {"tagged, completed, rejected",
         [](COrderInfo& r) {
             r.m_orderTag = tag12();
             r.m_dCompletedAmount = 1234.5;
             r.m_strErrorMsg = "rejected";
             // Does not fit in 32 bits, so a narrowed field or format argument would print a
             // different number.
             r.m_nStkHold = 9000000000LL;
             r.m_nDirection = '1';
         },
         false,
         "[1-F1] [SF-rb2410] prz 3521.5 dir 49 off 49 num 5 biz 2 ct 1234.5 ref R7 lo L5 err rejected bpt 50 "
         "stkhd 9000000000"},
        {"shortest double forms",
         [](COrderInfo& r) {
             r.m_dPrice = kOneTenthPlusTwo;
             // Small values switch to exponent form, so this prints as 1e-06 and not as 0.000001.
             r.m_dCompletedAmount = 1e-6;
         },
         false,
         "[1-F1] [SF-rb2410] prz 0.30000000000000004 dir 48 off 49 num 5 biz 2 ct 1e-06 ref R7 lo  err  bpt 50 "
         "stkhd 0"},
        {"no account", [](COrderInfo& r) { r.m_accountInfo.reset(); }, false, ""},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<COrderInfo> request = boost::make_shared<COrderInfo>();
        request->m_accountInfo = account(1, "F1");
        request->m_strExchangeID = "SF";
        request->m_strInstrumentID = "rb2410";
        request->m_dPrice = 3521.5;
        request->m_nDirection = '0';
        // Differs from the direction '0' above, so dir 48 and off 49 would expose two swapped
        // arguments.
        request->m_nOffsetFlag = '1';
        request->m_nVolume = 5;
        request->m_nBizVolume = 2;
        request->m_strOrderRef = "R7";
        request->m_nBrokerPriceType = 50;
        c.change(*request);
        EXPECT_EQ(COrderDetailHelper::getLogString(request), c.expected) << c.label;
    }
    EXPECT_EQ(COrderDetailHelper::getLogString(boost::shared_ptr<COrderInfo>()), "");
}

// ---- Deals ---------------------------------------------------------------------------------------------------

TEST(TradeRecordLogTextTest, Deal)
{
    // Close to the order text but not the same: a bar instead of a dash joins market and code, and
    // "pf-1" has no space. The two formats must not be merged without changing these strings.
    const std::string main =
        "[1-F1] [SF|rb2410] off 48 nhedge 49 dnum 3 date  oid O9 price 3521.5 dir 49 dId D1 ref R7 prop 50 pf-1";
    // The wrapping works as for orders: with a command come the prefix and the type suffix, and
    // stkHold follows only for the stock account. The last row shows that a missing account
    // empties even a wrapped text.
    const std::vector<CLogCase<CDealDetail>> cases = {
        {"untagged", [](CDealDetail&) {}, false, main},
        {"untagged, wrapped", [](CDealDetail&) {}, true, "[cmd|-1] " + main + " type 48"},
        {"tagged, wrapped, stock account, hedge flag",
         [](CDealDetail& d) {
             d.m_accountInfo = account(2, "S1");
             d.m_orderTag = tag12();
             // The hedge flag '3' prints as 51, and the entrust type '7' on the next line as 55.
             d.m_nHedgeFlag = '3';
             d.m_nEntrustType = '7';
         },
         true,
         "[cmd|12] [2-S1] [SF|rb2410] off 48 nhedge 51 dnum 3 date 20240102 oid O9 price 3521.5 dir 49 dId D1 "
         "ref R7 prop 50 pf3 type 55 stkHold 900"},
        {"shortest double form", [](CDealDetail& d) { d.m_dPrice = kOneTenthPlusTwo; }, false,
         "[1-F1] [SF|rb2410] off 48 nhedge 49 dnum 3 date  oid O9 price 0.30000000000000004 dir 49 dId D1 ref R7 "
         "prop 50 pf-1"},
        {"no account", [](CDealDetail& d) { d.m_accountInfo.reset(); }, true, ""},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = account(1, "F1");
        deal->m_strExchangeID = "SF";
        deal->m_strInstrumentID = "rb2410";
        deal->m_nOffsetFlag = '0';
        deal->m_nHedgeFlag = '1';
        deal->m_nVolume = 3;
        deal->m_strOrderSysID = "O9";
        deal->m_dPrice = 3521.5;
        // Opposite to the offset flag '0', so dir 49 and off 48 cannot be exchanged unnoticed.
        deal->m_nDirection = '1';
        deal->m_strDealID = "D1";
        deal->m_strOrderRef = "R7";
        deal->m_nBrokerPriceType = 50;
        deal->m_nEntrustType = '0';
        deal->m_nStkHold = 900;
        c.change(*deal);
        EXPECT_EQ(CDealDetailHelper::getLogString(deal, c.withCommand), c.expected) << c.label;
    }
    EXPECT_EQ(CDealDetailHelper::getLogString(boost::shared_ptr<CDealDetail>(), false), "");
}

// ---- Position statistics -------------------------------------------------------------------------------------

TEST(TradeRecordLogTextTest, PositionStatistics)
{
    // Futures form: it has product id, direction, hedge flag and both margins, and prints money
    // with two fixed decimals. Only the broker type varies between calls.
    const auto futuresText = [](int brokerType) {
        return "[ acc:" + std::to_string(brokerType) +
               "-F1, market:SF, code:rb2410, pid:rb, dir:49, hedge:49, pos:10, mv:0.30, margin:1234.50, "
               "real-margin:7.00, frozen:2, today:true, secu:77, tlong:3, tshort:9000000000 ]";
    };
    // Stock form: it drops product, direction, hedge and margins, and adds yesterday's, usable and
    // on-road volumes and the stock cost. Here mv uses the shortest double form while scost keeps
    // two decimals.
    const std::string stockText = "[ acc:2-F1, market:SF, code:rb2410, pos:10, yes:6, canUse:5, road:1, "
                                  "mv:0.30000000000000004, frozen:2, today:true, secu:77, scost:12.50 ]";
    // Broker types 1, 5 and 1001 select the futures form, 2 and 6 the stock form. A new type needs
    // a row here to fix which form it gets.
    const struct {
        int brokerType;
        std::string expected;
    } cases[] = {
        {1, futuresText(1)}, {5, futuresText(5)}, {1001, futuresText(1001)}, {2, stockText},
        {6, "[ acc:6-F1, market:SF, code:rb2410, pos:10, yes:6, canUse:5, road:1, mv:0.30000000000000004, "
            "frozen:2, today:true, secu:77, scost:12.50 ]"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CPositionStatics> statics = boost::make_shared<CPositionStatics>();
        statics->m_accountInfo = account(c.brokerType, "F1");
        statics->m_strExchangeID = "SF";
        statics->m_strInstrumentID = "rb2410";
        statics->m_strProductID = "rb";
        statics->m_nDirection = '1';
        statics->m_nHedgeFlag = '1';
        statics->m_nVolume = 10;
        statics->m_nYesterdayVolume = 6;
        statics->m_nCanUseVolume = 5;
        statics->m_nOnRoadVolume = 1;
        // One value, two outputs: mv:0.30 in the futures form and mv:0.30000000000000004 in the
        // stock form.
        statics->m_dMarketValue = kOneTenthPlusTwo;
        statics->m_dMargin = 1234.5;
        statics->m_dRealHoldMargin = 7.0;
        statics->m_nFrozenVolume = 2;
        statics->m_bIsToday = true;
        statics->m_nSecuAccount = 77;
        statics->m_nTodayLongVolume = 3;
        // Too large for 32 bits; it appears only in the futures form, as tshort.
        statics->m_nTodayShortVolume = 9000000000LL;
        statics->m_dStockCost = 12.5;
        EXPECT_EQ(CPositionStaticsHelper::getLogString(statics), c.expected) << c.brokerType;
        // Reuses the filled record, so the empty text can come only from the missing account.
        statics->m_accountInfo.reset();
        EXPECT_EQ(CPositionStaticsHelper::getLogString(statics), "") << c.brokerType;
    }
    EXPECT_EQ(CPositionStaticsHelper::getLogString(boost::shared_ptr<CPositionStatics>()), "");
}

// ---- Tags and tasks ------------------------------------------------------------------------------------------

TEST(TradeRecordLogTextTest, OrderTagAndTaskTag)
{
    // The values differ from one another, so a number printed under the wrong label changes the
    // text.
    const boost::shared_ptr<CKpOrderTag> full = boost::make_shared<CKpOrderTag>();
    full->m_nCommandId = 12;
    full->m_nTaskNo1 = 7;
    full->m_nTaskNo2 = 8;
    full->m_strUserText = "u1";
    full->m_nTraderType = 4096;
    full->m_nOrderType = 8;
    full->m_nOperationType = 3;
    full->m_nHedgeType = 2;
    // A default tag is not the same as no tag: it prints zeros and an empty user, with option -1
    // because that is the operation type's default, while a null tag prints nothing.
    const struct {
        boost::shared_ptr<CKpOrderTag> tag;
        std::string expected;
    } tags[] = {
        {full, "[cmd|12] [task|7-8] [usr|u1] ttype: 4096 otype: 8 option 3 hdg: 2"},
        {boost::make_shared<CKpOrderTag>(), "[cmd|0] [task|0-0] [usr|] ttype: 0 otype: 0 option -1 hdg: 0"},
        {boost::shared_ptr<CKpOrderTag>(), ""},
    };
    for (const auto& c : tags) {
        EXPECT_EQ(CKpOrderTagHelper::getLogString(c.tag), c.expected);
    }

    // The task info's command and task ids, then the task's sequence.
    const boost::shared_ptr<CTaskDetail> task = boost::make_shared<CTaskDetail>();
    task->m_taskInfo = boost::make_shared<CTaskInfo>();
    task->m_taskInfo->m_nCommandId = 301;
    task->m_taskInfo->m_nTaskId = 7;
    task->m_nTaskSeq = 2;
    // No task info is attached, which must give the same question marks as a null task and not an
    // empty text.
    const boost::shared_ptr<CTaskDetail> noInfo = boost::make_shared<CTaskDetail>();
    const struct {
        boost::shared_ptr<CTaskDetail> task;
        std::string expected;
    } tasks[] = {
        {task, "[cmd|301] [task|7-2]"},
        {noInfo, "[cmd|?] [task|?-?]"},
        {boost::shared_ptr<CTaskDetail>(), "[cmd|?] [task|?-?]"},
    };
    for (const auto& c : tasks) {
        EXPECT_EQ(CTaskHelper::logTag(c.task), c.expected);
    }
}

// ---- Order parameters, commands and task-creation requests ---------------------------------------------------

CCodeOrderParam loggedParam()
{
    // These values and kParamText below describe the same parameter, so a change here needs the
    // same change there. The command and task request tests also embed that text.
    CCodeOrderParam p;
    p.m_accountInfo = account(1, "F1");
    p.m_instrument.m_strExchangeID = "IF";
    p.m_instrument.m_strInstrumentID = "IF2406";
    p.m_nOperationType = 3;
    p.m_nOrderType = 8;
    p.m_nPriceType = 11;
    p.m_dPrice = 3521.2;
    p.m_nVolume = 5;
    p.m_nBizVolume = 1;
    p.m_dFrozen = 1234.5;
    p.m_nExtraParamFlags = 16;
    p.m_nSecuAccount = 77;
    return p;
}

// A plain character pointer, so at least one operand must be a std::string when it is joined to
// other literals, as in std::string("[") + kParamText.
const char* const kParamText = "[1-F1] [IF-IF2406] option: 3 otype: 8 ptype: 11 price: 3521.2 num: 5 biz: 1 "
                               "frozen: 1234.5 exparam: 16 secu: 77";

TEST(TradeRecordLogTextTest, OrderParameters)
{
    // Without an account the first brackets stay but are empty, "[]", rather than the whole text
    // vanishing as it does for orders and deals. A whole-number price of 10.0 prints as 10, with
    // no decimals.
    const std::vector<CLogCase<CCodeOrderParam>> single = {
        {"with account", [](CCodeOrderParam&) {}, false, kParamText},
        {"no account, 64-bit volumes, shortest double",
         [](CCodeOrderParam& p) {
             p.m_accountInfo.reset();
             // Both volumes exceed 32 bits and differ, so narrowing or swapping num and biz would
             // be noticed.
             p.m_nVolume = 9000000000LL;
             p.m_nBizVolume = 8000000000LL;
             p.m_dFrozen = kOneTenthPlusTwo;
             p.m_dPrice = 10.0;
         },
         false,
         "[] [IF-IF2406] option: 3 otype: 8 ptype: 11 price: 10 num: 9000000000 biz: 8000000000 "
         "frozen: 0.30000000000000004 exparam: 16 secu: 77"},
    };
    for (const auto& c : single) {
        CCodeOrderParam p = loggedParam();
        c.change(p);
        EXPECT_EQ(COrderParamHelper::getLogString(p), c.expected) << c.label;
    }

    // Each list entry has its own brackets and a trailing comma, the last one included, so a list
    // of one reads "[[...],]".
    const std::string one = std::string("[") + kParamText + "],";
    std::string ten = "[";
    for (int i = 0; i < 10; ++i) {
        ten += one;
    }
    // Up to ten parameters are written out; from eleven on only the count is given, as "params:
    // 11" without brackets. The rows for 10 and 11 pin that limit, and the 0 row shows that an
    // empty list keeps its brackets.
    const struct {
        std::size_t count;
        std::string expected;
    } lists[] = {
        {0, "[]"}, {1, "[" + one + "]"}, {2, "[" + one + one + "]"}, {10, ten + "]"}, {11, "params: 11"},
        {40, "params: 40"},
    };
    for (const auto& c : lists) {
        EXPECT_EQ(COrderParamHelper::getLogString(std::vector<CCodeOrderParam>(c.count, loggedParam())), c.expected)
            << c.count;
    }
}

TEST(TradeRecordLogTextTest, Command)
{
    // The legs come from the same list text as above, so stks shows "[]", a bracketed list or
    // "params: 11". Users are joined with a bar and the server-run flag prints as T or F.
    const std::vector<CLogCase<COrderCommand>> cases = {
        {"server run, two users, no legs", [](COrderCommand&) {}, false,
         "[cmd|5] [grp|2] [pid|9] ttype: 4096 stime: 93000 etime: 150000 status: 3 biz: 0.30000000000000004 "
         "amt: 1000000 hdg: 1 day: 20240102 srun: T exec: x usrs: a|b wkid: 4 lmtf: 128 stks: []"},
        {"one leg, one user, not server run",
         [](COrderCommand& c) {
             c.m_bServerRun = false;
             // A single user prints without a bar, which shows that the bar separates names and
             // does not end them.
             c.m_vecUsers = {"a"};
             c.m_vecOrderParams = {loggedParam()};
             c.m_dAmount = 2.5;
         },
         false,
         std::string("[cmd|5] [grp|2] [pid|9] ttype: 4096 stime: 93000 etime: 150000 status: 3 "
                     "biz: 0.30000000000000004 amt: 2.5 hdg: 1 day: 20240102 srun: F exec: x usrs: a wkid: 4 "
                     "lmtf: 128 stks: [[") +
             kParamText + "],]"},
        {"eleven legs, no users",
         [](COrderCommand& c) {
             // With no users, nothing stands between the two spaces after "usrs:", so the expected
             // text has a doubled space there.
             c.m_vecUsers.clear();
             c.m_vecOrderParams.assign(11, loggedParam());
         },
         false,
         "[cmd|5] [grp|2] [pid|9] ttype: 4096 stime: 93000 etime: 150000 status: 3 biz: 0.30000000000000004 "
         "amt: 1000000 hdg: 1 day: 20240102 srun: T exec: x usrs:  wkid: 4 lmtf: 128 stks: params: 11"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
        command->m_nCommandId = 5;
        command->m_nGroupId = 2;
        command->m_nProductId = 9;
        command->m_nTraderType = 4096;
        command->m_nStartTime = 93000;
        command->m_nEndTime = 150000;
        command->m_nStatus = 3;
        command->m_dBizVolume = kOneTenthPlusTwo;
        // A million prints as 1000000 in the default double form, neither with decimals nor as an
        // exponent.
        command->m_dAmount = 1e6;
        command->m_nHedgeType = 1;
        command->m_strTradeDate = "20240102";
        command->m_bServerRun = true;
        command->m_strExec = "x";
        command->m_vecUsers = {"a", "b"};
        command->m_nWorkflowId = 4;
        command->m_nOperationSetting = 128;
        // Rows replace whole fields here: assigning or clearing the user list discards the "a" and
        // "b" set above.
        c.change(*command);
        EXPECT_EQ(COrderCommandHelper::getLogString(command), c.expected) << c.label;
    }
    EXPECT_EQ(COrderCommandHelper::getLogString(boost::shared_ptr<COrderCommand>()), "");
}

TEST(TradeRecordLogTextTest, TaskCreationRequest)
{
    // The tag's own log text sits between the bid and srun. Without a tag it is empty and its two
    // surrounding spaces meet, giving "[bid|7]  srun". The parameters follow the same limit of ten
    // as in the command text.
    const std::vector<CLogCase<CCreateTaskReq>> cases = {
        {"tagged, server run, one parameter",
         [](CCreateTaskReq& r) {
             // A default tag with only the command set, so the remaining tag fields print their
             // defaults, such as option -1.
             r.m_orderTag = boost::make_shared<CKpOrderTag>();
             r.m_orderTag->m_nCommandId = 12;
             r.m_bServerRun = true;
             r.m_vecOrderParams = {loggedParam()};
         },
         false,
         std::string("[bid|7] [cmd|12] [task|0-0] [usr|] ttype: 0 otype: 0 option -1 hdg: 0 srun: T auto: F [[") +
             kParamText + "],]"},
        {"untagged, automatic, no parameters", [](CCreateTaskReq& r) { r.m_bAuto = true; }, false,
         "[bid|7]  srun: F auto: T []"},
        {"eleven parameters", [](CCreateTaskReq& r) { r.m_vecOrderParams.assign(11, loggedParam()); }, false,
         "[bid|7]  srun: F auto: F params: 11"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CCreateTaskReq> request = boost::make_shared<CCreateTaskReq>();
        request->m_nBid = 7;
        c.change(*request);
        EXPECT_EQ(CCreateTaskReqHelper::getLogString(request), c.expected) << c.label;
    }
    EXPECT_EQ(CCreateTaskReqHelper::getLogString(boost::shared_ptr<CCreateTaskReq>()), "");
}

// ---- Net values, user information, products and work flows ---------------------------------------------------

TEST(TradeRecordLogTextTest, ProductNetValue)
{
    // Both amounts use six fixed decimals, never the shortest form: 0.1 + 0.2 prints as 0.300000,
    // 1.0000005 as 1.000001, and a negative million keeps its sign and zeros.
    const struct {
        double total;  // declared first
        double net;    // declared second, printed first
        std::string expected;
    } cases[] = {
        {1.5, 2.25, "[prd|3] 2.250000 1.500000"},
        {0.0, kOneTenthPlusTwo, "[prd|3] 0.300000 0.000000"},
        {-1e6, 1.0000005, "[prd|3] 1.000001 -1000000.000000"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CProductNetValue> value = boost::make_shared<CProductNetValue>();
        value->m_nProductId = 3;
        // The two amounts differ in every row, so printing them in declaration order would fail
        // each one.
        value->m_dTotalAsset = c.total;
        value->m_dNetAsset = c.net;
        EXPECT_EQ(CProductNetValueHelper::getLogString(value), c.expected);
    }
    EXPECT_EQ(CProductNetValueHelper::getLogString(boost::shared_ptr<CProductNetValue>()), "");
}

TEST(TradeRecordLogTextTest, UserInformation)
{
    const boost::shared_ptr<CProduct> first = boost::make_shared<CProduct>();
    first->m_nProductId = 1;
    first->m_strProductName = "P1";
    // Out of order, with a duplicate and a null. The text lists F1_1 before S1_2, names the
    // repeated account once and skips the null.
    first->m_accounts = {account(2, "S1"), account(1, "F1"), account(1, "F1"), boost::shared_ptr<CAccountInfo>()};
    const boost::shared_ptr<CProduct> second = boost::make_shared<CProduct>();
    second->m_nProductId = 2;
    second->m_strProductName = "P2";

    const boost::shared_ptr<CGetUserInfoResp> full = boost::make_shared<CGetUserInfoResp>();
    // The null product leaves no trace in either list. The second product has no accounts but
    // keeps its place in the account list as "2:".
    full->m_vecProductInfos = {first, boost::shared_ptr<CProduct>(), second};
    // Given with trade first but printed with cancel first, so the text follows the order of the
    // names.
    full->m_mapPermissions = {{"trade", 1}, {"cancel", 0}};
    full->m_nOrderServerNum = 2;
    full->m_nOrderServerNum2 = 3;
    full->m_userInfo = boost::make_shared<CUserInfo>();
    full->m_userInfo->m_nPortfolioType = 5;
    full->m_userInfo->m_nUserId = 42;
    // A default response and a null one differ in one place: the default prints its server numbers
    // as (0, 0), the null leaves those parentheses empty. Both keep the full frame of labels
    // instead of an empty string.
    const boost::shared_ptr<CGetUserInfoResp> bare = boost::make_shared<CGetUserInfoResp>();

    const struct {
        boost::shared_ptr<CGetUserInfoResp> resp;
        std::string expected;
    } cases[] = {
        {full, "[ products = (1:P1, 2:P2), accounts = (1:F1_1, S1_2, 2:), user_permission = ('cancel':0, "
               "'trade':1), OrderServerNum = (2, 3), PortfolioType = (5), UserId = (42)]"},
        {bare, "[ products = (), accounts = (), user_permission = (), OrderServerNum = (0, 0), PortfolioType = (), "
               "UserId = ()]"},
        {boost::shared_ptr<CGetUserInfoResp>(), "[ products = (), accounts = (), user_permission = (), "
                                                "OrderServerNum = (), PortfolioType = (), UserId = ()]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGetUserInfoRespHelper::getLogStringFMT(c.resp), c.expected);
    }
}

TEST(TradeRecordLogTextTest, ProductAndWorkFlowNameLists)
{
    const boost::shared_ptr<CProductWorkFlow> flow = boost::make_shared<CProductWorkFlow>();
    flow->m_nId = 4;
    flow->m_strFlowName = "wf";
    CProductWorkFlowNode node1;
    node1.m_vecUsers = {"a", "b"};
    CProductWorkFlowNode node2;
    node2.m_vecUsers = {"c"};
    // Each node prints its users in parentheses followed by a space, and the format then adds ", ,
    // ". With no nodes only those commas remain, as in the row for the default flow.
    flow->m_nodes = {node1, node2};
    // The flow text names accounts by id alone, separated by spaces, so the broker types 1 and 2
    // do not appear.
    flow->m_accounts = {account(1, "F1"), account(2, "S1")};
    // Kept as a variable because the product text embeds the whole flow text; both product rows
    // below reuse it.
    const std::string flowText = "[ m_nId: 4, m_strFlowName: wf, m_nodes: (a, b) (c) , , m_accounts: F1 S1 ]";
    const struct {
        boost::shared_ptr<CProductWorkFlow> flow;
        std::string expected;
    } flows[] = {
        {flow, flowText},
        {boost::make_shared<CProductWorkFlow>(), "[ m_nId: 0, m_strFlowName: , m_nodes: , , m_accounts: ]"},
        {boost::shared_ptr<CProductWorkFlow>(), ""},
    };
    for (const auto& c : flows) {
        EXPECT_EQ(CProductWorkFlowHelper::getLogString(c.flow), c.expected);
    }

    const boost::shared_ptr<CProduct> listed = boost::make_shared<CProduct>();
    listed->m_nProductId = 1;
    listed->m_strProductName = "P1";
    listed->m_workFlows = {flow};
    listed->m_closers = {"x", "y"};
    listed->m_observors = {"o"};
    listed->m_otherObservors = {"p", "q"};
    // Has a work flow but no closers or observers. Their sections are then left out completely,
    // brackets and labels included, so the text ends in "], ]".
    const boost::shared_ptr<CProduct> plain = boost::make_shared<CProduct>();
    plain->m_nProductId = 2;
    plain->m_strProductName = "P2";
    plain->m_workFlows = {flow};
    const struct {
        boost::shared_ptr<CProduct> product;
        std::string expected;
    } products[] = {
        {listed, "[ m_nId: 1, m_strName: P1, [m_workFlows: " + flowText +
                     ", ], [m_closers: x, y], [m_observors: o], [m_observors: p, q] ]"},
        {plain, "[ m_nId: 2, m_strName: P2, [m_workFlows: " + flowText + ", ], ]"},
        {boost::shared_ptr<CProduct>(), ""},
    };
    for (const auto& c : products) {
        EXPECT_EQ(CProductHelper::getLogString(c.product), c.expected);
    }
}

// ---- The foreign-futures price warning -----------------------------------------------------------------------

TEST(TradeRecordLogTextTest, ForeignFuturePriceWarning)
{
    // Declared first and therefore destroyed last: the log capture goes away before the logging
    // guard, and the guard before the trader center.
    test::CTraderCenterScope traderCenter;
    test::CLogCenterGuard logCenter;
    // With synchronous logging the warning has been delivered when the call returns, so the check
    // can read it at once without waiting.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    // CME and SGX warn once, with the price in its shortest double form, while SF with the same
    // price of 99.5 as CME stays silent. That shows the market decides, not the price.
    const struct {
        const char* market;
        double price;
        std::vector<std::string> expected;
    } cases[] = {
        {"CME", 99.5, {"ForeignFuture calc price market CME code ESZ4 Price 99.5"}},
        {"SGX", kOneTenthPlusTwo, {"ForeignFuture calc price market SGX code ESZ4 Price 0.30000000000000004"}},
        {"SF", 99.5, {}},
    };
    for (const auto& c : cases) {
        // Drops the messages of the previous row; otherwise the SF row, which expects none, would
        // still see the SGX warning.
        capture.appender().clear();
        CCodeOrderParam p = loggedParam();
        p.m_instrument.m_strExchangeID = c.market;
        p.m_instrument.m_strInstrumentID = "ESZ4";
        // Replaces the price type from loggedParam() so that the price set on the next line is the
        // one used; the extra flags of 16 are cleared as well.
        p.m_nPriceType = PRICE_TYPE_SPECIFIED;
        p.m_dPrice = c.price;
        p.m_nExtraParamFlags = 0;
        COrderParamHelper::PositionDeltaMap deltas;
        COrderParamHelper::paramToPositionDelta(p, deltas);
        // Compares the whole list of warnings, so a second or unexpected warning fails the row
        // just as a missing one does.
        EXPECT_EQ(capture.messagesAt(log4cxx::Level::WARN_INT), c.expected) << c.market;
    }
}

}  // namespace
}  // namespace qnservice
