// Log texts of products, work flows, user information, order tags, task-creation requests, instruments, login
// parameters, credit account details and stock delivery reports.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "calc/CCreateTaskReqHelper.h"
#include "calc/CCreditAccountDetailHelper.h"
#include "calc/CDralLoginParamHelper.h"
#include "calc/CGetUserInfoRespHelper.h"
#include "calc/CInstrumentDetailHelper.h"
#include "calc/CKpOrderTagHelper.h"
#include "calc/COrderParamHelper.h"
#include "calc/CProductHelper.h"
#include "calc/CProductNetValueHelper.h"
#include "calc/CProductWorkFlowHelper.h"
#include "calc/CStockQueryDeliveryRespHelper.h"
#include "records/Records.h"
#include "utils/StringUtils.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// All three amounts differ, so swapped fields would show up in the text: the net asset of 2.5 must
// come before the total asset of 1.0, and m_dNetValue, set to 9.0, must not appear at all.
TEST(RecordLogText, ProductNetValueShowsTheSecondAmountFirst)
{
    const auto v = boost::make_shared<CProductNetValue>();
    v->m_nProductId = 7;
    v->m_dTotalAsset = 1.0;  // declared first
    v->m_dNetAsset = 2.5;    // declared second
    v->m_dNetValue = 9.0;
    EXPECT_EQ("[prd|7] 2.500000 1.000000", CProductNetValueHelper::getLogString(v));
    // NaN is printed as it is rather than replaced by 0, and one third is cut to six decimals, the
    // same width as the whole numbers above.
    v->m_dNetAsset = std::numeric_limits<double>::quiet_NaN();
    v->m_dTotalAsset = 1.0 / 3.0;
    EXPECT_EQ("[prd|7] nan 0.333333", CProductNetValueHelper::getLogString(v));
    // A null record gives an empty string here; the instrument, login, credit and delivery helpers
    // further down answer "[]" instead.
    EXPECT_EQ("", CProductNetValueHelper::getLogString(boost::shared_ptr<CProductNetValue>()));
}

// Builds a new tag on each call, so a caller may change or drop its own without touching
// another's. The numbers are all different, and the operation type is negative so that the sign
// shows in the text.
boost::shared_ptr<CKpOrderTag> tag()
{
    const auto t = boost::make_shared<CKpOrderTag>();
    t->m_nCommandId = 11;
    t->m_nTaskNo1 = 12;
    t->m_nTaskNo2 = 13;
    t->m_strUserText = "alice";
    t->m_nTraderType = 4096;
    t->m_nOrderType = 2;
    t->m_nOperationType = -1;
    t->m_nHedgeType = 3;
    return t;
}

TEST(RecordLogText, OrderTagAndTaskCreationRequest)
{
    // The two task numbers share one bracket, joined by a hyphen. This text is used again below,
    // since a request embeds the tag's text unchanged.
    const std::string tagText = "[cmd|11] [task|12-13] [usr|alice] ttype: 4096 otype: 2 option -1 hdg: 3";
    EXPECT_EQ(tagText, CKpOrderTagHelper::getLogString(tag()));
    EXPECT_EQ("", CKpOrderTagHelper::getLogString(boost::shared_ptr<CKpOrderTag>()));

    const auto request = boost::make_shared<CCreateTaskReq>();
    request->m_nBid = 5;
    request->m_orderTag = tag();
    request->m_bServerRun = true;
    // With no order parameters the request text still closes with "[]", and the flags are written
    // as T and F rather than 1 and 0.
    EXPECT_EQ("[bid|5] " + tagText + " srun: T auto: F []", CCreateTaskReqHelper::getLogString(request));

    // Without tag: an empty tag text; the parameters as their own helper writes them.
    request->m_orderTag.reset();
    request->m_bServerRun = false;
    request->m_bAuto = true;
    // Only the first of the two parameters gets an instrument; the second keeps its defaults.
    // Because the expected text calls COrderParamHelper itself, this check fixes the frame and the
    // passing on of the list, not the format of a parameter.
    request->m_vecOrderParams.resize(2);
    request->m_vecOrderParams[0].m_instrument.m_strInstrumentID = "600000";
    // The two blanks after "[bid|5]" are the separators on either side of the missing tag text.
    EXPECT_EQ("[bid|5]  srun: F auto: T " + COrderParamHelper::getLogString(request->m_vecOrderParams),
              CCreateTaskReqHelper::getLogString(request));
    EXPECT_EQ("", CCreateTaskReqHelper::getLogString(boost::shared_ptr<CCreateTaskReq>()));
}

// A flow with a gap in each list: the middle node has no users and the middle account is null. It
// is printed alone first and then inside a product.
boost::shared_ptr<CProductWorkFlow> flow()
{
    const auto f = boost::make_shared<CProductWorkFlow>();
    f->m_nId = 3;
    f->m_strFlowName = "approve";
    f->m_nodes.resize(3);
    f->m_nodes[0].m_vecUsers = {"a", "b"};
    f->m_nodes[2].m_vecUsers = {"c"};
    // An account created with a third argument appears under that one, so the last entry prints
    // "sub" and not "F1".
    f->m_accounts = {testAccount(2, "S1"), boost::shared_ptr<CAccountInfo>(), testAccount(1, "F1", "sub")};
    return f;
}

TEST(RecordLogText, WorkFlowsAndProducts)
{
    // The node without users keeps its place as "()". The null account prints no name but leaves
    // its blank, hence the two spaces between S1 and sub.
    const std::string flowText =
        "[ m_nId: 3, m_strFlowName: approve, m_nodes: (a, b) () (c) , , m_accounts: S1  sub ]";
    EXPECT_EQ(flowText, CProductWorkFlowHelper::getLogString(flow()));
    // A default record keeps every label and merely has nothing after them, so an empty flow
    // differs in the log from a null one.
    EXPECT_EQ("[ m_nId: 0, m_strFlowName: , m_nodes: , , m_accounts: ]",
              CProductWorkFlowHelper::getLogString(boost::make_shared<CProductWorkFlow>()));
    EXPECT_EQ("", CProductWorkFlowHelper::getLogString(boost::shared_ptr<CProductWorkFlow>()));

    const auto product = boost::make_shared<CProduct>();
    product->m_nProductId = 8;
    product->m_strProductName = "P8";
    product->m_workFlows = {flow()};
    // The flow's text is embedded as it stands, followed by ", ". The blocks for closers and
    // observers are left out while their lists are empty.
    EXPECT_EQ("[ m_nId: 8, m_strName: P8, [m_workFlows: " + flowText + ", ], ]",
              CProductHelper::getLogString(product));

    product->m_workFlows.clear();
    product->m_closers = {"x", "y"};
    product->m_observors = {"o1"};
    product->m_otherObservors = {"o2", "o3"};
    // Both observer lists are written under the label m_observors, m_observors first and
    // m_otherObservors second, so the log shows two blocks of the same name.
    EXPECT_EQ("[ m_nId: 8, m_strName: P8, [m_workFlows: ], [m_closers: x, y], [m_observors: o1], "
              "[m_observors: o2, o3] ]",
              CProductHelper::getLogString(product));
    product->m_closers.clear();
    product->m_observors.clear();
    // Emptying a user list removes its whole block, separator included, while the m_workFlows
    // block stays even when it has nothing to show.
    EXPECT_EQ("[ m_nId: 8, m_strName: P8, [m_workFlows: ], [m_observors: o2, o3] ]",
              CProductHelper::getLogString(product));
    EXPECT_EQ("", CProductHelper::getLogString(boost::shared_ptr<CProduct>()));
}

// The account pointers are stored as passed, so one account object can belong to several products,
// which the duplicate checks below rely on.
boost::shared_ptr<CProduct> product(int id, const std::string& name,
                                    std::vector<boost::shared_ptr<CAccountInfo>> accounts)
{
    const auto p = boost::make_shared<CProduct>();
    p->m_nProductId = id;
    p->m_strProductName = name;
    p->m_accounts = accounts;
    return p;
}

TEST(RecordLogText, UserInformation)
{
    // Both formatters answer a null response with the complete frame and empty brackets, not with
    // an empty string, so the labels are there in either case.
    const std::string emptyFrame = "[ products = (), accounts = (), user_permission = (), OrderServerNum = (), "
                                   "PortfolioType = (), UserId = ()]";
    EXPECT_EQ(emptyFrame, CGetUserInfoRespHelper::getLogString(boost::shared_ptr<CGetUserInfoResp>()));
    EXPECT_EQ(emptyFrame, CGetUserInfoRespHelper::getLogStringFMT(boost::shared_ptr<CGetUserInfoResp>()));

    // This one object is listed twice in product 1, once in product 2 and once in the response's
    // own accounts.
    const auto shared = testAccount(2, "S1");
    const auto resp = boost::make_shared<CGetUserInfoResp>();
    // The null entry between the products must be skipped without leaving a gap, and product 3 has
    // no accounts at all.
    resp->m_vecProductInfos = {product(1, "one", {testAccount(1, "F1"), shared, shared}),
                               boost::shared_ptr<CProduct>(), product(2, "two", {shared}), product(3, "three", {})};
    resp->m_vecAccounts = {shared, boost::shared_ptr<CAccountInfo>(), testAccount(1, "F1", "sub")};
    // Entered as trade, admin but expected as admin, trade: the permissions are printed in key
    // order.
    resp->m_mapPermissions = {{"trade", 1}, {"admin", 0}};
    resp->m_nOrderServerNum = 4;
    resp->m_nOrderServerNum2 = 5;
    // This form takes its accounts from m_vecAccounts, in the order given and without the null
    // entry. The portfolio type and user id stay empty because m_userInfo is not set yet.
    EXPECT_EQ("[ products = (1:one, 2:two, 3:three), accounts = (S1, sub), user_permission = ('admin':0, "
              "'trade':1), OrderServerNum = (4, 5), PortfolioType = (), UserId = ()]",
              CGetUserInfoRespHelper::getLogString(resp));

    resp->m_userInfo = boost::make_shared<CUserInfo>();
    resp->m_userInfo->m_nPortfolioType = 2;
    resp->m_userInfo->m_nUserId = 99;
    // Each product lists its own accounts, sorted and once; a product without accounts shows nothing after ":".
    EXPECT_EQ("[ products = (1:one, 2:two, 3:three), accounts = (1:F1_1, S1_2, 2:S1_2, 3:), "
              "user_permission = ('admin':0, 'trade':1), OrderServerNum = (4, 5), PortfolioType = (2), "
              "UserId = (99)]",
              CGetUserInfoRespHelper::getLogStringFMT(resp));
}

TEST(RecordLogText, InstrumentDetail)
{
    const auto i = boost::make_shared<CInstrumentDetail>();
    i->ExchangeID = "SH";
    i->ProductID = "stk";
    i->InstrumentID = "600000";
    i->InstrumentName = "bank";
    i->VolumeMultiple = 1;
    i->PriceTick = 0.01;
    // The expected head stops right after "PreClose=" and the tail starts at the comma that
    // follows the value, so the digits printed for 10.005 are not compared.
    i->PreClose = 10.005;
    i->UpStopPrice = 11.0;
    // The expected text for DBL_MAX is taken from utils::formatDoubleNumber with two decimals, so
    // the two must agree whatever that function writes.
    i->DownStopPrice = DBL_MAX;
    i->IsRecent = true;
    i->FloatVolumn = 1.5e9;
    i->TotalVolumn = 2e9;
    i->ExpireDate = "20991231";
    i->DayCountFromIPO = -2;
    i->OpenDate = "19991110";
    i->SuspendedType = 3;
    i->MainContract = 1;
    i->PositionMainContract = 16777216;
    i->GgUnderlyCode = 0;
    const std::string text = CInstrumentDetailHelper::getLogString(i);
    const std::string expectedHead = "[ ExchangeID=SH, ProductID=stk, InstrumentID=600000, InstrumentName=bank, "
                                     "VolumeMultiple=1, PriceTick=0.01, PreClose=";
    EXPECT_EQ(expectedHead, text.substr(0, expectedHead.size()));
    const std::string expectedTail =
        ", UpStopPrice=11.00, DownStopPrice=" + utils::formatDoubleNumber(DBL_MAX, 2) +
        ", IsRecent=true, FloatVolumn=1500000000.00, TotalVolumn=2000000000.00, ExpireDate=20991231, "
        "DayCountFromIPO=-2, OpenDate=19991110, SuspendedType=3, MainContract=1, PositionMainContract=16777216, "
        "GgUnderlyCode=0]";
    // Counting back from the end needs a text at least as long as the expected tail; size_t cannot
    // go below zero.
    EXPECT_EQ(expectedTail, text.substr(text.size() - expectedTail.size()));
    EXPECT_EQ("[]", CInstrumentDetailHelper::getLogString(boost::shared_ptr<CInstrumentDetail>()));
}

TEST(RecordLogText, LoginParametersMaskTheCode)
{
    const auto p = boost::make_shared<CDralLoginParam>();
    p->m_strUserName = "bob";
    // Without a code object the label stays and its value is empty, and the connection flag shows
    // its default of false.
    EXPECT_EQ("[ m_strUserName=bob, m_identifyingCode=, m_bMultiConn=false ]", CDralLoginParamHelper::getLogString(p));
    const auto code = boost::make_shared<CIdentifyingCode>();
    code->m_strCodeId = "c1";
    // The digits must not reach the log. The code has six characters, as many as the expected mask
    // has stars, so this check does not tell a mask of fixed length from one that follows the
    // code.
    code->m_strCode = "734912";
    p->m_identifyingCode = code;
    p->m_bMultiConn = true;
    EXPECT_EQ("[ m_strUserName=bob, m_identifyingCode=CIdentifyingCode{codeId=c1, code=******}, m_bMultiConn=true ]",
              CDralLoginParamHelper::getLogString(p));
    EXPECT_EQ("[]", CDralLoginParamHelper::getLogString(boost::shared_ptr<CDralLoginParam>()));
}

TEST(RecordLogText, CreditAccountDetail)
{
    const auto d = boost::make_shared<CCreditAccountDetail>();
    d->m_accountInfo = testAccount(3, "C1");
    d->m_dAvailable = 1234.5678;
    d->m_dAssureAsset = 0.1;
    // The same DBL_MAX is written differently by field: "inf" for the entrust asset here and
    // "invalid" for m_dFinMaxQuota below.
    d->m_dEntrustAsset = DBL_MAX;
    // The nearest double to 1.005 lies just below it, so two decimals give 1.00 and not 1.01.
    d->m_dAssureEnbuyBalance = 1.005;
    d->m_dFinMaxQuota = DBL_MAX;
    d->m_dFinEnableQuota = std::numeric_limits<double>::infinity();
    d->m_dFinUsedQuota = std::numeric_limits<double>::quiet_NaN();
    d->m_dSloMaxQuota = 2.0;
    d->m_dSloEnableQuota = 3.0;
    d->m_dFrozenCash = -4.5;
    d->m_dInstrumentValue = 5.0;
    d->m_dSloMarketValue = 6.0;
    // The spacing is part of the expected text: no blank around "=" at first, one after it for
    // m_dSloMaxQuota, one on both sides from m_dSloEnableQuota on. The assure asset is written as
    // 0.1 without padding, while its neighbours have two decimals.
    EXPECT_EQ("[ account=C1, m_dAvailable=1234.57, m_dAssureAsset=0.1, m_dEntrustAsset=inf, "
              "m_dAssureEnbuyBalance=1.00, m_dFinEnbuyBalance=0.00, m_dSloEnrepaidBalance=0.00, "
              "m_dFinEnrepaidBalance=0.00, m_dFinMaxQuota=invalid, m_dFinEnableQuota=inf, m_dFinUsedQuota=nan, "
              "m_dFinUsedBail=0.00, m_dFinCompactBalance=0.00, m_dFinMarketValue=0.00, m_dSloMaxQuota= 2.00, "
              "m_dSloEnableQuota = 3.00, m_dSloUsedQuota = 0.00, m_dSloUsedBail = 0.00, "
              "m_dSloCompactBalance = 0.00, m_dFrozenCash = -4.50, m_dInstrumentValue = 5.00, "
              "m_dSloMarketValue = 6.00, ]",
              CCreditAccountDetailHelper::getLogString(d));
    // 7.125 is exact in binary and lies halfway between two results; the tie goes to the even
    // digit, giving 7.12.
    d->m_dEntrustAsset = 7.125;
    EXPECT_NE(std::string::npos, CCreditAccountDetailHelper::getLogString(d).find(", m_dEntrustAsset=7.12, "));
    // A detail without its account counts as nothing to show, although its amounts are still set.
    d->m_accountInfo.reset();
    EXPECT_EQ("[]", CCreditAccountDetailHelper::getLogString(d));
    EXPECT_EQ("[]", CCreditAccountDetailHelper::getLogString(boost::shared_ptr<CCreditAccountDetail>()));
}

TEST(RecordLogText, StockDeliveryReport)
{
    const auto r = boost::make_shared<StockQueryDeliveryResp>();
    r->exchangeName = "SSE";
    r->stockAccount = "A1";
    r->stockCode = "600000";
    r->stockName = "bank";
    r->bizAmount = 100;
    r->bizPrice = 10.5;
    // Two decimals and six significant digits both turn this balance into 1050.12, so the value
    // does not separate the two formats. The price of 10.5 is expected without padding.
    r->bizBalance = 1050.123456;
    r->bizNo = "b1";
    r->entrustNo = "e1";
    const std::string head = "[ exchangeName=SSE, stockAccount=A1, stockCode=600000, stockName=bank, bizAmount=100, "
                             "bizPrice=10.5, bizBalance=1050.12, bizNo=b1, entrustNo=e1, ";
    // Unlike the credit detail, a report without an account is still printed in full, with both
    // account fields blank.
    EXPECT_EQ(head + "m_accountInfo=, accountName= ]", CStockQueryDeliveryRespHelper::getLogString(r));
    // The third argument again replaces the account id in the text, while the name comes from
    // m_strAccountName.
    r->m_accountInfo = testAccount(2, "S1", "sub");
    r->m_accountInfo->m_strAccountName = "Mr S";
    EXPECT_EQ(head + "m_accountInfo=sub, accountName=Mr S ]", CStockQueryDeliveryRespHelper::getLogString(r));
    EXPECT_EQ("[]", CStockQueryDeliveryRespHelper::getLogString(boost::shared_ptr<StockQueryDeliveryResp>()));
}

}  // namespace
