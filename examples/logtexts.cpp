// The exact text of each log-text helper for one sample record, so the docs can show real output. "--page" writes
// every call, a sentence on its sample and the text as Markdown; without arguments the texts are only checked.
// Exits non-zero when a text lacks a value of its sample or an empty pointer gives another answer than promised.
#include <cstring>
#include <iostream>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include <calc/CCreateTaskHelper.h>
#include <calc/CCreateTaskReqHelper.h>
#include <calc/CCreditAccountDetailHelper.h>
#include <calc/CDealDetailHelper.h>
#include <calc/CDralLoginParamHelper.h>
#include <calc/CGetUserInfoRespHelper.h>
#include <calc/CGoldQueryStorageRespHelper.h>
#include <calc/CInstrumentDetailHelper.h>
#include <calc/CKpOrderTagHelper.h>
#include <calc/COrderCommandHelper.h>
#include <calc/COrderDetailHelper.h>
#include <calc/COrderParamHelper.h>
#include <calc/CPositionDetailHelper.h>
#include <calc/CPositionStaticsHelper.h>
#include <calc/CProductHelper.h>
#include <calc/CProductNetValueHelper.h>
#include <calc/CProductWorkFlowHelper.h>
#include <calc/CStockQueryDeliveryRespHelper.h>
#include <command/CSubCommandHelper.h>
#include <record/AccountDetailText.h>
#include <record/CPriceDataHelper.h>
#include <record/OtcParamHelper.h>
#include <record/TradeEnums.h>
#include <records/AccountInfo.h>
#include <records/AccountRecords.h>
#include <records/CommandParamRecords.h>
#include <records/CommandRecords.h>
#include <records/CreditRecords.h>
#include <records/DealRecords.h>
#include <records/DeliveryRecords.h>
#include <records/LoginRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <records/OtcRecords.h>
#include <records/PortfolioRecords.h>
#include <records/PositionRecords.h>
#include <records/SubCommandRecords.h>
#include <records/TaskRequestRecords.h>
#include <records/V2Records.h>

namespace {

using namespace qnservice;

// One entry of the page. show() fills it with a braced list in member order, and the three members
// share one type, so reordering them would still compile while putting headings, descriptions and
// outputs in each other's places.
struct Sample {
    std::string call;   // "<Class>::<call>", the heading
    std::string about;  // what the sample is, one sentence
    std::string text;   // what the call returned
};

// Entries stay in the order in which show() is called, and main prints them in that order once the
// groups have run. Moving a show() call therefore moves its section on the page.
std::vector<Sample> samples;
// Counts mismatches over the whole run. main only tests it against zero and returns 1, because a
// count used directly as an exit status can be cut to its low eight bits: 256 failures would then
// read as success.
int failures = 0;

// Reports to stderr so that the Markdown on stdout stays intact when the page is redirected to a
// file. It neither throws nor exits, so the remaining checks still run and a single run lists each
// mismatch it meets.
void wrong(const std::string& what)
{
    std::cerr << "logtexts: wrong: " << what << "\n";
    ++failures;
}

// A text worth showing is not empty and holds a value that was set on its sample.
void show(const std::string& call, const std::string& about, const std::string& text, const std::string& value)
{
    // find() with an empty value returns position 0 even on an empty text, so the search alone
    // would accept an empty text there. The separate empty() test keeps the rule for such a value
    // as well. For a non-empty value the search already fails on an empty text.
    if (text.empty() || text.find(value) == std::string::npos) {
        wrong(call + " does not hold \"" + value + "\"");
    }
    // Stored whether or not the check passed, so a page written by a failing run still shows the
    // text that was complained about. The exit status, not the page, tells whether the run
    // succeeded.
    samples.push_back({call, about, text});
}

// Compares the whole answer, not a part of it, because the helpers differ on an empty pointer: the
// expected answers below include "", "[]", "[ ]", "[  ]" with two spaces, and a full frame of
// empty fields. A single space more or less counts as wrong. These answers are not stored, so they
// do not appear on the page.
void emptyAnswer(const std::string& call, const std::string& got, const std::string& expected)
{
    if (got != expected) {
        wrong(call + " of an empty pointer gives \"" + got + "\", not \"" + expected + "\"");
    }
}

// Typed empty pointers: several helpers are overloaded on the pointer type.
template <class T>
boost::shared_ptr<T> none()
{
    // T appears in no parameter, so the caller has to name it, as in none<COrderInfo>() or
    // none<COrderDetail>(). That name also decides which getLogString overload is tested; a bare
    // nullptr would not say which record is meant.
    return boost::shared_ptr<T>();
}

// Builds a new record on each call and sets only the identity fields; the others keep what the
// CAccountInfo constructor gives them. The broker id is "host" for each account made here, so
// descriptions that mention the broker rely on that one literal.
boost::shared_ptr<CAccountInfo> account(int brokerType, int platformId, const std::string& accountId)
{
    // The const here fixes the pointer, not the record it points to, which is why the fields can
    // still be assigned below. The same pattern is used for the other sample records.
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_nPlatformId = platformId;
    info->m_strBrokerID = "host";
    info->m_strAccountID = accountId;
    return info;
}

// Created before main runs and then shared by pointer among many samples. The const protects only
// the pointer: a field changed through it in one group would show up in the texts of the groups
// that run later. A sample that needs a different account should call account() for its own
// record, as the credit and delivery samples do.
const boost::shared_ptr<CAccountInfo> stock = account(BROKER_TYPE_STOCK, 10001, "8001");
const boost::shared_ptr<CAccountInfo> futures = account(BROKER_TYPE_FUTURE, 20001, "9101");

// Returns a fresh tag on each call, so a sample may change its tag without touching another. The
// same values are written out in words in tagText, and nothing compares the two: when a field
// changes here, tagText has to be changed by hand, and so do the checks that look for "[cmd|1201]"
// and "rebalance".
boost::shared_ptr<CKpOrderTag> orderTag()
{
    const boost::shared_ptr<CKpOrderTag> tag = boost::make_shared<CKpOrderTag>();
    tag->m_nCommandId = 1201;
    tag->m_nTaskNo1 = 7;
    tag->m_nTaskNo2 = 1;
    tag->m_strUserText = "rebalance";
    tag->m_nTraderType = TRADER_TYPE_ALGO;
    tag->m_nOperationType = 18;  // stock buy
    tag->m_strDate = "20240415";
    tag->m_nPortfolioId = 7;
    return tag;
}

// Returned by value, so each caller gets its own leg, but m_accountInfo still points to the shared
// stock account. stockLegText describes these values in words and has to follow any change made
// here, as do the checks that search for "600000".
CCodeOrderParam stockLeg()
{
    CCodeOrderParam leg;
    leg.m_accountInfo = stock;
    leg.m_instrument.m_strExchangeID = "SH";
    leg.m_instrument.m_strInstrumentID = "600000";
    leg.m_nOperationType = 18;  // stock buy
    // With a specified price the leg carries its own m_dPrice, 10.5 here. The futures leg below
    // asks for the counter's best price instead and so leaves m_dPrice at its default.
    leg.m_nPriceType = PRICE_TYPE_SPECIFIED;
    leg.m_dPrice = 10.5;
    leg.m_nVolume = 1000;
    return leg;
}

// The counterpart of stockLeg() with another account, market and price type, so that a list of
// both legs shows two clearly different entries. futuresLegText has to be kept in step with these
// values.
CCodeOrderParam futuresLeg()
{
    CCodeOrderParam leg;
    leg.m_accountInfo = futures;
    leg.m_instrument.m_strExchangeID = "SF";
    leg.m_instrument.m_strInstrumentID = "cu2405";
    leg.m_nOperationType = 0;  // buy to open
    leg.m_nPriceType = PRICE_TYPE_COUNTER_BEST;
    leg.m_nVolume = 2;
    return leg;
}

// A phrase without article or full stop, so callers can put "one", "A" or "a" before it and choose
// their own ending. These constants are plain character pointers, and two of those cannot be
// joined with +, which is why callers wrap the first piece of a sentence in std::string.
const char* const stockLegText = "leg of stock account 8001 (broker type 2, platform 10001, broker \"host\") buying "
                                 "1000 SH 600000 (operation 18) at the specified price (price type 11) 10.5";
const char* const futuresLegText = "leg of futures account 9101 (broker type 1, platform 20001) opening 2 SF cu2405 "
                                   "long (operation 0) at the counter's best price (price type 14)";
// Spells the two task numbers of orderTag() as one, "7-1", from m_nTaskNo1 7 and m_nTaskNo2 1, and
// gives TRADER_TYPE_ALGO as its number 8, so a reader can find the values again in the raw output.
const char* const tagText = "order tag of command 1201, task 7-1, user text \"rebalance\", trader type 8, operation "
                            "18, date 20240415 and portfolio 7";

// One stock record feeds both the long and the short form, so their outputs can be compared field
// by field. A second, futures record follows because one broker type alone would show only one
// selection of fields in the short form.
void accountTexts()
{
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = stock;
    detail->m_dBalance = 1000000.0;
    detail->m_dPreBalance = 980000.0;
    detail->m_dAvailable = 350000.0;
    detail->m_dAssureAsset = 1250000.0;
    detail->m_dEntrustAsset = 900000.0;
    detail->m_dAssetBalance = 1250000.0;
    detail->m_dFrozenCash = 20000.0;
    detail->m_dInitCloseMoney = 350000.0;
    const std::string about = "The account detail of stock account 8001 (broker type 2, platform 10001, broker "
                              "\"host\") with balance 1000000, previous balance 980000, available 350000, assure "
                              "asset 1250000, entrust asset 900000, asset balance 1250000, frozen cash 20000 and "
                              "initial close money 350000.";
    show("CAccountDetailHelper::getLogString", about, CAccountDetailHelper::getLogString(detail), "8001");
    show("CAccountDetailHelper::getLogStringFMT", about, CAccountDetailHelper::getLogStringFMT(detail), "8001");
    // The short form picks its fields by broker type: the futures one shows the margin in place of asset and cash.
    const boost::shared_ptr<CAccountDetail> margined = boost::make_shared<CAccountDetail>();
    margined->m_accountInfo = futures;
    margined->m_dBalance = 500000.0;
    margined->m_dAvailable = 300000.0;
    margined->m_dMargin = 200000.0;
    // The value searched for is the label together with the amount in two decimals, 200000.0
    // becoming "margin 200000.00". It is found only if the futures selection of fields was used;
    // looking for the account id 9101 would not prove that.
    show("CAccountDetailHelper::getLogStringFMT (futures)",
         "The account detail of futures account 9101 (broker type 1, platform 20001) with balance 500000, available "
         "300000 and margin 200000.",
         CAccountDetailHelper::getLogStringFMT(margined), "margin 200000.00");
    emptyAnswer("CAccountDetailHelper::getLogString", CAccountDetailHelper::getLogString(none<CAccountDetail>()), "");
    emptyAnswer("CAccountDetailHelper::getLogStringFMT", CAccountDetailHelper::getLogStringFMT(none<CAccountDetail>()),
                "");
}

// Two helper classes format the same request record, so one request and one description serve
// both. They do not agree on an empty pointer: CCreateTaskHelper answers "[ ]" and
// CCreateTaskReqHelper an empty string, so neither can stand in for the other without changing the
// log.
void taskTexts()
{
    const boost::shared_ptr<CCreateTaskReq> request = boost::make_shared<CCreateTaskReq>();
    request->m_nBid = 3;
    request->m_orderTag = orderTag();
    request->m_bServerRun = true;
    request->m_vecOrderParams.push_back(stockLeg());
    const std::string about = std::string("A task-creation request of business id 3, run on the server: the ")
                              + tagText + "; one " + stockLegText + ".";
    // "600000" is set only inside the order leg, so this check fails if the nested legs are
    // missing from the text. The next one looks for "[bid|3]" with its key, since a bare 3 could
    // be matched by a digit of some other number.
    show("CCreateTaskHelper::getLogString", about, CCreateTaskHelper::getLogString(request), "600000");
    show("CCreateTaskReqHelper::getLogString", about, CCreateTaskReqHelper::getLogString(request), "[bid|3]");
    emptyAnswer("CCreateTaskHelper::getLogString", CCreateTaskHelper::getLogString(none<CCreateTaskReq>()), "[ ]");
    emptyAnswer("CCreateTaskReqHelper::getLogString", CCreateTaskReqHelper::getLogString(none<CCreateTaskReq>()), "");
}

// The credit account is made on the spot because its broker type differs from both shared
// accounts. Only some quota fields are set; the others show the defaults of the record.
void creditTexts()
{
    const boost::shared_ptr<CCreditAccountDetail> detail = boost::make_shared<CCreditAccountDetail>();
    detail->m_accountInfo = account(BROKER_TYPE_CREDIT, 10001, "8101");
    detail->m_dAvailable = 250000.0;
    detail->m_dAssureAsset = 800000.0;
    detail->m_dEntrustAsset = 500000.0;
    detail->m_dFinMaxQuota = 1000000.0;
    detail->m_dFinEnableQuota = 600000.0;
    detail->m_dFinUsedQuota = 400000.0;
    detail->m_dSloMaxQuota = 200000.0;
    show("CCreditAccountDetailHelper::getLogString",
         "The detail of credit account 8101 (broker type 3, platform 10001) with available 250000, assure asset "
         "800000, entrust asset 500000, financing quota 1000000 (600000 enabled, 400000 used) and lending quota "
         "200000.",
         CCreditAccountDetailHelper::getLogString(detail), "8101");
    emptyAnswer("CCreditAccountDetailHelper::getLogString",
                CCreditAccountDetailHelper::getLogString(none<CCreditAccountDetail>()), "[]");
}

// Sets only what both sample deals have in common. The order reference, the order tag and the
// broker price type are left for the caller, and the stock deal depends on this to show a deal
// without a tag. The four strings follow one another, as do direction and offset, so swapped
// arguments would compile and only the text would show it.
boost::shared_ptr<CDealDetail> newDeal(const boost::shared_ptr<CAccountInfo>& owner, const std::string& market,
                                       const std::string& code, const std::string& orderId,
                                       const std::string& dealId, int direction, int offset, double price, int volume)
{
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = owner;
    deal->m_strExchangeID = market;
    deal->m_strInstrumentID = code;
    deal->m_strOrderSysID = orderId;
    deal->m_strDealID = dealId;
    deal->m_nDirection = direction;
    deal->m_nOffsetFlag = offset;
    deal->m_dPrice = price;
    deal->m_nVolume = volume;
    return deal;
}

// The flag passed to getLogString selects the short or the long form, and the checks differ to
// match. The short form must hold the instrument "cu2405", while the long one must hold
// "[cmd|1201]", a value that reaches the deal only through its order tag.
void dealTexts()
{
    const boost::shared_ptr<CDealDetail> deal =
        newDeal(futures, "SF", "cu2405", "1001", "5001", ENTRUST_BUY, OFFSET_FLAG_OPEN, 72350.0, 2);
    deal->m_strOrderRef = "17";
    deal->m_orderTag = orderTag();
    deal->m_nBrokerPriceType = 50;
    const std::string about = std::string("A deal of futures account 9101 (broker type 1, platform 20001): 2 SF "
                                          "cu2405 bought to open at 72350, order 1001, deal 5001, reference 17, "
                                          "broker price type 50, with the ")
                              + tagText + ".";
    show("CDealDetailHelper::getLogString(deal, false)", about, CDealDetailHelper::getLogString(deal, false),
         "cu2405");
    show("CDealDetailHelper::getLogString(deal, true)", about, CDealDetailHelper::getLogString(deal, true),
         "[cmd|1201]");

    // A stock account's long form adds the stock holding flag.
    const boost::shared_ptr<CDealDetail> stockDeal =
        newDeal(stock, "SH", "600000", "2001", "6001", ENTRUST_SELL, OFFSET_FLAG_CLOSE, 10.5, 300);
    show("CDealDetailHelper::getLogString(stock deal, true)",
         "A deal of stock account 8001 (broker type 2, platform 10001): 300 SH 600000 sold at 10.5, order 2001, deal "
         "6001, no order tag: the long form ends with \" stkHold <m_nStkHold>\" on a stock account.",
         CDealDetailHelper::getLogString(stockDeal, true), "stkHold");
    emptyAnswer("CDealDetailHelper::getLogString", CDealDetailHelper::getLogString(none<CDealDetail>(), true), "");
}

// The only group that also checks for something that must be absent. The description states the
// verification code, so the page shows the input beside an output that has to leave it out.
void loginTexts()
{
    const boost::shared_ptr<CIdentifyingCode> code = boost::make_shared<CIdentifyingCode>();
    code->m_strCodeId = "sms";
    code->m_strCode = "123456";
    const boost::shared_ptr<CDralLoginParam> param = boost::make_shared<CDralLoginParam>();
    param->m_strUserName = "trader01";
    param->m_identifyingCode = code;
    param->m_bMultiConn = true;
    // Kept in a variable because two checks read the same text: show() for the user name, and the
    // search for the code below.
    const std::string text = CDralLoginParamHelper::getLogString(param);
    show("CDralLoginParamHelper::getLogString",
         "Double-factor login parameters of user \"trader01\" with verification code 123456 (code id \"sms\") and "
         "multiple connections allowed.",
         text, "trader01");
    // show() can only demand that a value is present, so the opposite test is written out here and
    // reported through wrong() to count like the others. It works because "123456" occurs in no
    // other field set on this sample; a user name holding those digits would raise a false alarm.
    if (text.find("123456") != std::string::npos) {
        wrong("CDralLoginParamHelper::getLogString shows the verification code");
    }
    emptyAnswer("CDralLoginParamHelper::getLogString", CDralLoginParamHelper::getLogString(none<CDralLoginParam>()),
                "[]");
}

// Used both inside product() and as a sample of its own, so a change here alters the product, user
// information and work flow texts together. workFlowText describes it in words and has to be
// changed with it.
boost::shared_ptr<CProductWorkFlow> workFlow()
{
    const boost::shared_ptr<CProductWorkFlow> flow = boost::make_shared<CProductWorkFlow>();
    flow->m_nId = 11;
    flow->m_strFlowName = "approve";
    CProductWorkFlowNode first;
    first.m_vecUsers = {"alice", "bob"};
    CProductWorkFlowNode second;
    second.m_vecUsers = {"carol"};
    // The braced list takes copies of the two nodes, so their users must be filled in before this
    // line. A name added to first or second afterwards would not reach the flow.
    flow->m_nodes = {first, second};
    flow->m_accounts.push_back(stock);
    return flow;
}

const char* const workFlowText = "work flow 11 \"approve\" with the nodes (alice, bob) and (carol) over stock account "
                                 "8001";

// Nests a work flow and both shared accounts, which makes it the deepest sample. The stock account
// is reached twice, through the product's own list and through the work flow, and both lead to the
// same record.
boost::shared_ptr<CProduct> product()
{
    const boost::shared_ptr<CProduct> item = boost::make_shared<CProduct>();
    item->m_nProductId = 301;
    item->m_strProductName = "稳健一号";
    item->m_workFlows.push_back(workFlow());
    item->m_accounts = {stock, futures};
    item->m_closers = {"alice"};
    item->m_observors = {"dave"};
    return item;
}

// Combines the user, the accounts and a complete product in one reply, so this text also depends
// on product() and workFlow(). Changing the product id or its accounts there breaks the
// "301:8001_2" check here.
void userInfoTexts()
{
    const boost::shared_ptr<CUserInfo> user = boost::make_shared<CUserInfo>();
    user->m_nUserId = 1001;
    user->m_strUserName = "trader01";
    user->m_nPortfolioType = 1;
    const boost::shared_ptr<CGetUserInfoResp> resp = boost::make_shared<CGetUserInfoResp>();
    resp->m_userInfo = user;
    resp->m_vecAccounts = {stock, futures};
    resp->m_vecProductInfos.push_back(product());
    resp->m_mapPermissions["trade"] = 1;
    resp->m_nOrderServerNum = 2;
    resp->m_nOrderServerNum2 = 3;
    const std::string about = "The user information of user 1001 (\"trader01\", portfolio type 1): stock account "
                              "8001 and futures account 9101, product 301 \"稳健一号\" holding both accounts, "
                              "permission \"trade\" 1 and order servers 2 and 3.";
    show("CGetUserInfoRespHelper::getLogString", about, CGetUserInfoRespHelper::getLogString(resp), "8001");
    // "301:8001_2" ties product 301 to stock account 8001 in one piece. The account number alone
    // could also come from the reply's own account list, so finding it would not show that the
    // product's accounts were written.
    show("CGetUserInfoRespHelper::getLogStringFMT", about, CGetUserInfoRespHelper::getLogStringFMT(resp), "301:8001_2");
    // Both forms answer an empty pointer with this same frame of empty fields instead of an empty
    // string, so it is written once. The comparison is exact, including the space after the
    // opening bracket and the missing one before the closing bracket.
    const std::string frame = "[ products = (), accounts = (), user_permission = (), OrderServerNum = (), "
                              "PortfolioType = (), UserId = ()]";
    emptyAnswer("CGetUserInfoRespHelper::getLogString", CGetUserInfoRespHelper::getLogString(none<CGetUserInfoResp>()),
                frame);
    emptyAnswer("CGetUserInfoRespHelper::getLogStringFMT",
                CGetUserInfoRespHelper::getLogStringFMT(none<CGetUserInfoResp>()), frame);
}

void goldAndInstrumentTexts()
{
    const boost::shared_ptr<GoldQueryStorageResp> gold = boost::make_shared<GoldQueryStorageResp>();
    gold->m_accountInfo = account(BROKER_TYPE_GOLD, 30001, "6001");
    gold->m_strExchangeID = "SGE";
    gold->m_strVarietyCode = "Au99.99";
    // The figures are typed in, not computed, but they agree with each other: 800 available and
    // 200 frozen make 1000, a last price of 480.5 times 1000 gives the value 480500, and 480.5
    // less the cost of 475, times 1000, gives the profit 5500. Change them together so the sample
    // stays believable.
    gold->m_dTotalStorage = 1000.0;
    gold->m_dAvailableStorage = 800.0;
    gold->m_dFrozenStorage = 200.0;
    gold->m_dLastPrice = 480.5;
    gold->m_dStorageProfit = 5500.0;
    gold->m_dStorageCost = 475.0;
    gold->m_dStorageValue = 480500.0;
    show("CGoldQueryStorageRespHelper::getLogString",
         "A gold storage reply of gold account 6001 (broker type 4, platform 30001) for Au99.99 on SGE: 1000 held, "
         "800 available, 200 frozen, last price 480.5, profit 5500, cost 475 and value 480500.",
         CGoldQueryStorageRespHelper::getLogString(gold), "Au99.99");
    emptyAnswer("CGoldQueryStorageRespHelper::getLogString",
                CGoldQueryStorageRespHelper::getLogString(none<GoldQueryStorageResp>()), "");

    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SF";
    instrument->ProductID = "cu";
    instrument->InstrumentID = "cu2405";
    instrument->InstrumentName = "沪铜2405";
    instrument->VolumeMultiple = 5;
    instrument->PriceTick = 10.0;
    instrument->PreClose = 72000.0;
    // The limits lie 7 percent either side of the previous close: 72000 times 1.07 is 77040 and
    // 72000 times 0.93 is 66960. Nothing here derives them, so a new previous close needs new
    // limits.
    instrument->UpStopPrice = 77040.0;
    instrument->DownStopPrice = 66960.0;
    instrument->OpenDate = "20230516";
    instrument->ExpireDate = "20240515";
    instrument->MainContract = 1;
    show("CInstrumentDetailHelper::getLogString",
         "The instrument SF cu2405 \"沪铜2405\" of product cu: multiple 5, tick 10, previous close 72000, limits "
         "77040 and 66960, open date 20230516, expire date 20240515, main contract 1.",
         CInstrumentDetailHelper::getLogString(instrument), "cu2405");
    emptyAnswer("CInstrumentDetailHelper::getLogString",
                CInstrumentDetailHelper::getLogString(none<CInstrumentDetail>()), "[]");

    show("CKpOrderTagHelper::getLogString", std::string("The ") + tagText + ".",
         CKpOrderTagHelper::getLogString(orderTag()), "rebalance");
    emptyAnswer("CKpOrderTagHelper::getLogString", CKpOrderTagHelper::getLogString(none<CKpOrderTag>()), "");
}

// Shows a command, an order request and an order in turn. The last two go through overloads of the
// same class that take different records: the request has one form, while the order has a short
// and a long one chosen by a flag.
void orderTexts()
{
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = 1201;
    command->m_nGroupId = 1;
    command->m_nProductId = 301;
    command->m_nWorkflowId = 11;
    command->m_nTraderType = TRADER_TYPE_ALGO;
    command->m_nStartTime = 93000;
    command->m_nEndTime = 145700;
    // Matches the single leg: 1000 shares at 10.5 come to 10500. The amount is set by hand, so it
    // has to follow a change of price or volume in stockLeg().
    command->m_dAmount = 10500.0;
    command->m_strTradeDate = "20240415";
    command->m_bServerRun = true;
    command->m_vecUsers = {"alice", "bob"};
    command->m_vecOrderParams.push_back(stockLeg());
    // The description doubles as a key to the short tags in the output. Its backticks are meant
    // for the page, which writes the sentence as ordinary Markdown outside the fenced block.
    show("COrderCommandHelper::getLogString",
         std::string("Command 1201 of group 1 and product 301 (trader type 8, work flow 11, start 93000, end 145700, "
                     "amount 10500, trade date 20240415, run on the server, users alice and bob) with one ")
             + stockLegText +
             ". \"cmd\" is `m_nCommandId`, \"grp\" `m_nGroupId` (2147483647, its default, when never set), \"pid\" "
             "`m_nProductId`, \"wkid\" `m_nWorkflowId` and \"lmtf\" the operation-setting word `m_nOperationSetting` "
             "(128, the conditional-command bit, on a conditional command: the condition itself shows nowhere in the "
             "text); \"stks\" holds each leg's own text.",
         COrderCommandHelper::getLogString(command), "[cmd|1201]");
    emptyAnswer("COrderCommandHelper::getLogString", COrderCommandHelper::getLogString(none<COrderCommand>()), "");

    const boost::shared_ptr<COrderInfo> request = boost::make_shared<COrderInfo>();
    request->m_accountInfo = stock;
    request->m_strExchangeID = "SH";
    request->m_strInstrumentID = "600000";
    request->m_nDirection = ENTRUST_BUY;
    request->m_dPrice = 10.5;
    request->m_nVolume = 1000;
    request->m_strOrderRef = "18";
    request->m_nBrokerPriceType = 50;
    show("COrderDetailHelper::getLogString(request)",
         "An order request of stock account 8001 (broker type 2, platform 10001) to buy 1000 SH 600000 at 10.5, "
         "reference 18, broker price type 50.",
         COrderDetailHelper::getLogString(request), "600000");
    emptyAnswer("COrderDetailHelper::getLogString(request)", COrderDetailHelper::getLogString(none<COrderInfo>()),
                "");

    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = futures;
    order->m_strExchangeID = "SF";
    order->m_strInstrumentID = "cu2405";
    order->m_nDirection = ENTRUST_BUY;
    order->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    order->m_nVolumeTotal = 2;
    // Traded equals total, 2 of 2, which fits the succeeded status set below; the description
    // calls the order filled on that basis. Lowering one of them would call for another status and
    // another sentence.
    order->m_nVolumeTraded = 2;
    order->m_strOrderSysID = "1001";
    order->m_nEntrustStatus = ENTRUST_STATUS_SUCCEEDED;
    order->m_dLimitPrice = 72350.0;
    order->m_dTradedPrice = 72350.0;
    // The reference 17 and the order number 1001 are those of the futures deal in dealTexts(), as
    // are the price and the volume, so on the page the order and the deal read as one trade.
    order->m_strOrderRef = "17";
    order->m_nBrokerPriceType = 50;
    order->m_orderTag = orderTag();
    const std::string about = std::string("A filled order of futures account 9101 (broker type 1, platform 20001): "
                                          "2 SF cu2405 bought to open at 72350, traded 2 at 72350, order 1001, "
                                          "status '8', reference 17, broker price type 50, with the ")
                              + tagText + ".";
    show("COrderDetailHelper::getLogString(order, false)", about, COrderDetailHelper::getLogString(order, false),
         "cu2405");
    show("COrderDetailHelper::getLogString(order, true)", about, COrderDetailHelper::getLogString(order, true),
         "[cmd|1201]");
    emptyAnswer("COrderDetailHelper::getLogString(order, true)",
                COrderDetailHelper::getLogString(none<COrderDetail>(), true), "");
}

// Covers three overloads of one function: a leg by value, an inter-bank parameter by pointer, and
// a vector of legs. Only the pointer one can be given an empty pointer, so it alone has an
// emptyAnswer() check.
void orderParamTexts()
{
    show("COrderParamHelper::getLogString(param)", std::string("A ") + stockLegText + ".",
         COrderParamHelper::getLogString(stockLeg()), "600000");

    const boost::shared_ptr<CIBankCodeOrderParam> ibank = boost::make_shared<CIBankCodeOrderParam>();
    ibank->m_accountInfo = account(15002, 1110003, "5001");
    ibank->m_strTrader = "counterparty desk";
    ibank->m_strExchangeID = "BANK";
    ibank->m_strInstrumentID = "240215";
    ibank->m_nOperationType = 18;
    ibank->m_nClearSpeed = 1;
    // Prices are per 100 of face value and the amounts follow from them: 10000000 times 100.25 /
    // 100 is the net money 10025000, and times 101.3 / 100 is the settle money 10130000. The
    // interest of 105000 is the difference between the two. They are typed in separately, so
    // change them as a set.
    ibank->m_dNetPrice = 100.25;
    ibank->m_dFullPrice = 101.3;
    ibank->m_dBondMoney = 10000000.0;
    ibank->m_dNetMoney = 10025000.0;
    ibank->m_dSettleMoney = 10130000.0;
    ibank->m_dInterest = 105000.0;
    ibank->m_strSettleDay = "20240416";
    show("COrderParamHelper::getLogString(ibankParam)",
         "An inter-bank parameter of account 5001 (broker type 15002, platform 1110003) with trader \"counterparty "
         "desk\" for bond BANK 240215 (operation 18, clear speed 1): net price 100.25, full price 101.3, face value "
         "10000000, net money 10025000, settle money 10130000, interest 105000, settle day 20240416.",
         COrderParamHelper::getLogString(ibank), "240215");
    emptyAnswer("COrderParamHelper::getLogString(ibankParam)",
                COrderParamHelper::getLogString(none<CIBankCodeOrderParam>()), "[  ]");

    // The vector type is written out so that the list overload is chosen. The check looks for
    // "cu2405", which belongs to the second leg, so a text that stopped after the first leg would
    // fail.
    show("COrderParamHelper::getLogString(params)",
         std::string("Two legs: a ") + stockLegText + ", and a " + futuresLegText + ".",
         COrderParamHelper::getLogString(std::vector<CCodeOrderParam>{stockLeg(), futuresLeg()}), "cu2405");
}

// One account serves the four OTC records, so their texts can be related to one another. The first
// record is the same CAccountDetail type used in accountTexts(), only formatted by a different
// helper class.
void otcTexts()
{
    const boost::shared_ptr<CAccountInfo> otc = account(13, 13001, "7001");
    const char* const otcText = "OTC fund account 7001 (broker type 13, platform 13001)";

    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = otc;
    detail->m_dBalance = 500000.0;
    detail->m_dAvailable = 200000.0;
    detail->m_dAssureAsset = 500000.0;
    detail->m_dEntrustAsset = 300000.0;
    // Instrument value 300000 and fund 200000 add up to the assure asset and balance of 500000.
    // The helper gets them as separate fields, so keeping the sum right is up to whoever edits the
    // sample.
    detail->m_dInstrumentValue = 300000.0;
    detail->m_dFund = 200000.0;
    detail->m_dPositionProfit = 12000.0;
    detail->m_dInterestRate = 0.015;
    show("COtcAccountDetailHelper::getLogString",
         std::string("The account detail of ") + otcText + " with balance 500000, available 200000, assure asset "
             "500000, entrust asset 300000, instrument value 300000, fund 200000, profit 12000 and interest rate "
             "0.015.",
         COtcAccountDetailHelper::getLogString(detail), "7001");
    emptyAnswer("COtcAccountDetailHelper::getLogString", COtcAccountDetailHelper::getLogString(none<CAccountDetail>()),
                "");

    const boost::shared_ptr<COTCDealDetail> deal = boost::make_shared<COTCDealDetail>();
    deal->m_nCommandId = 1301;
    deal->m_accountInfo = otc;
    deal->m_strTradeId = "88001";
    deal->m_strExchangeID = "OTC";
    deal->m_strInstrumentID = "000001";
    deal->m_nStatus = 1;
    deal->m_dAmount = 100000.0;
    deal->m_dShare = 98000.0;
    deal->m_nBusinessType = 200;
    deal->m_dFee = 15.0;
    show("COtcDealHelper::getLogString",
         std::string("An OTC deal of command 1301 on ") + otcText + ": trade 88001 of OTC 000001, status 1, amount "
             "100000 for 98000 shares, business type 200, fee 15.",
         COtcDealHelper::getLogString(deal), "88001");
    emptyAnswer("COtcDealHelper::getLogString", COtcDealHelper::getLogString(none<COTCDealDetail>()), "");

    const boost::shared_ptr<COtcOrderInfo> order = boost::make_shared<COtcOrderInfo>();
    order->m_accountInfo = otc;
    order->m_nCommandId = 1301;
    order->m_nStatus = 1;
    order->m_dNum = 100000.0;
    order->m_dOccurBalance = 100000.0;
    order->m_nBusinessType = 200;
    order->m_strExchangeID = "OTC";
    order->m_strInstrumentID = "000001";
    show("COtcOrderInfoHelper::getLogString",
         std::string("An OTC order of command 1301 on ") + otcText + " for OTC 000001: status 1, volume 100000, "
             "amount 100000, business type 200.",
         COtcOrderInfoHelper::getLogString(order), "7001");
    emptyAnswer("COtcOrderInfoHelper::getLogString", COtcOrderInfoHelper::getLogString(none<COtcOrderInfo>()), "");

    const boost::shared_ptr<COTCPositionDetail> position = boost::make_shared<COTCPositionDetail>();
    position->m_accountInfo = otc;
    position->m_strExchangeID = "OTC";
    position->m_strInstrumentID = "000001";
    position->m_dShare = 98000.0;
    position->m_dCanUseShare = 98000.0;
    // Market value less cost gives the profit set below: 101920 - 100000 = 1920. The share count
    // of 98000 is the one bought for 100000 in the OTC deal above.
    position->m_dMarketValue = 101920.0;
    position->m_dCost = 100000.0;
    position->m_dProfit = 1920.0;
    show("COtcPositionHelper::getLogString",
         std::string("An OTC holding of ") + otcText + ": 98000 shares of OTC 000001, all usable, market value "
             "101920, cost 100000, profit 1920.",
         COtcPositionHelper::getLogString(position), "000001");
    emptyAnswer("COtcPositionHelper::getLogString", COtcPositionHelper::getLogString(none<COTCPositionDetail>()), "");
}

// Both position records name a holding the same way: 2 SF cu2405 of futures account 9101, long, speculation.
template <class Holding>
void longCopper(Holding& holding)
{
    // The template needs only matching member names, so the two record types need no common base.
    // The record is taken by reference and filled in place, which is why callers pass *future.
    // What differs between the types, such as m_dInstrumentValue and m_dMarketValue, is set by the
    // caller.
    holding.m_accountInfo = futures;
    holding.m_strExchangeID = "SF";
    holding.m_strProductID = "cu";
    holding.m_strInstrumentID = "cu2405";
    holding.m_nDirection = ENTRUST_BUY;
    holding.m_nHedgeFlag = HEDGE_FLAG_SPECULATION;
    holding.m_nVolume = 2;
}

// Serves both the list and the map sample of positionDetailTexts(). The amounts fit the other
// samples: 2 lots times the multiple 5 times 72350 is 723500, the margin is a tenth of that, and
// 300 shares at 10.5 come to 3150.
const char* const holdingsText = "a futures holding of account 9101 (2 SF cu2405 long, speculation, instrument "
                                 "value 723500, margin 72350, opened today) and a stock holding of account 8001 (300 "
                                 "SH 600000, 200 usable, instrument value 3150)";

// The same two records go into the single, list and map samples, so differences between those
// outputs come from the container form and not from the data.
void positionDetailTexts()
{
    const boost::shared_ptr<CPositionDetail> future = boost::make_shared<CPositionDetail>();
    longCopper(*future);
    future->m_dInstrumentValue = 723500.0;
    future->m_dMargin = 72350.0;
    future->m_bIsToday = true;
    const boost::shared_ptr<CPositionDetail> share = boost::make_shared<CPositionDetail>();
    share->m_accountInfo = stock;
    share->m_strExchangeID = "SH";
    share->m_strInstrumentID = "600000";
    share->m_nVolume = 300;
    share->m_nCanUseVolume = 200;
    share->m_dInstrumentValue = 3150.0;

    show("CPositionDetailHelper::getLogString(position)",
         "A holding of futures account 9101 (broker type 1, platform 20001): 2 SF cu2405 of product cu, long, "
         "speculation, instrument value 723500, margin 72350, opened today.",
         CPositionDetailHelper::getLogString(future), "cu2405");
    emptyAnswer("CPositionDetailHelper::getLogString(position)",
                CPositionDetailHelper::getLogString(none<CPositionDetail>()), "");
    const std::list<boost::shared_ptr<CPositionDetail> > list = {future, share};
    // Looks for the stock holding, which is second in the list, so a text that ended after the
    // first holding would fail the check.
    show("CPositionDetailHelper::getLogString(list)", std::string("A list of ") + holdingsText + ".",
         CPositionDetailHelper::getLogString(list), "600000");
    // std::map orders its entries by key, not by the order written here. "SF.cu2405" sorts before
    // "SH.600000" because F precedes H, so iteration happens to match the list above; other keys
    // could turn the order round.
    const std::map<std::string, boost::shared_ptr<CPositionDetail> > map = {{"SF.cu2405", future},
                                                                           {"SH.600000", share}};
    show("CPositionDetailHelper::getLogString(map)",
         std::string("A map of ") + holdingsText + ", under the keys \"SF.cu2405\" and \"SH.600000\".",
         CPositionDetailHelper::getLogString(map), "600000");
}

// Builds a futures and a stock record because one overload formats both kinds, and a single record
// would show only one of the two forms. Both are then reused for the list and the map.
void positionStaticsTexts()
{
    const boost::shared_ptr<CPositionStatics> future = boost::make_shared<CPositionStatics>();
    longCopper(*future);
    future->m_nCanUseVolume = 2;
    future->m_dMarketValue = 723500.0;
    future->m_dMargin = 72350.0;
    future->m_dRealHoldMargin = 72350.0;
    future->m_bIsToday = true;
    future->m_nTodayLongVolume = 2;
    const boost::shared_ptr<CPositionStatics> share = boost::make_shared<CPositionStatics>();
    share->m_accountInfo = stock;
    share->m_strExchangeID = "SH";
    share->m_strInstrumentID = "600000";
    share->m_nVolume = 300;
    // Of the 300 shares held, 200 are from yesterday, and the same 200 are set as usable. The
    // remaining 100 are left to the reader to infer, as no field for them is set here.
    share->m_nYesterdayVolume = 200;
    share->m_nCanUseVolume = 200;
    share->m_dMarketValue = 3150.0;
    share->m_dStockCost = 3000.0;
    // Local phrases, each used three times: alone, in the list and in the map. They begin in lower
    // case and have no full stop so that they fit into the middle of a sentence.
    const char* const futureText = "the position of futures account 9101 (broker type 1, platform 20001) in SF "
                                   "cu2405 of product cu: 2 long, speculation, 2 usable, market value 723500, margin "
                                   "and real margin 72350, 2 opened long today";
    const char* const shareText = "the position of stock account 8001 (broker type 2, platform 10001) in SH 600000: "
                                  "300 held, 200 from yesterday and usable, market value 3150, stock cost 3000";

    show("CPositionStaticsHelper::getLogString(futuresStatics)", std::string("The futures form: ") + futureText + ".",
         CPositionStaticsHelper::getLogString(future), "cu2405");
    show("CPositionStaticsHelper::getLogString(stockStatics)", std::string("The stock form: ") + shareText + ".",
         CPositionStaticsHelper::getLogString(share), "600000");
    emptyAnswer("CPositionStaticsHelper::getLogString(statics)",
                CPositionStaticsHelper::getLogString(none<CPositionStatics>()), "");
    const std::list<boost::shared_ptr<CPositionStatics> > list = {future, share};
    show("CPositionStaticsHelper::getLogString(list)",
         std::string("A list of two position statistics: ") + futureText + ", and " + shareText + ".",
         CPositionStaticsHelper::getLogString(list), "cu2405");
    const std::map<std::string, boost::shared_ptr<CPositionStatics> > map = {{"SF.cu2405", future},
                                                                            {"SH.600000", share}};
    show("CPositionStaticsHelper::getLogString(map)",
         std::string("A map of the same two under the keys \"SF.cu2405\" and \"SH.600000\": ") + futureText + ", and "
             + shareText + ".",
         CPositionStaticsHelper::getLogString(map), "cu2405");
}

// One quote is passed to both text forms, which share a description and the value searched for, so
// the two outputs differ only by form.
void priceTexts()
{
    const boost::shared_ptr<CPriceData> price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = 20001;
    price->m_strExchangeID = "SF";
    price->m_strInstrumentID = "cu2405";
    price->m_strTradingDay = "20240415";
    price->m_strUpdateTime = "10:15:30";
    // Has to agree with the day and time texts set above. Midnight UTC of that day is 1713139200,
    // and adding 8130 seconds gives 02:15:30 UTC, which is 10:15:30 at UTC+8. The fields are
    // independent, so changing one leaves the others behind.
    price->m_nUpdateTime = 1713147330;  // 2024-04-15 10:15:30 at UTC+8
    price->m_nUpdateSubSecond = 500;
    price->m_dLastPrice = 72350.0;
    price->m_nLastVolume = 2;
    price->m_dPreClosePrice = 72000.0;
    // Only index 0 of the price and volume arrays is set; further entries keep the record's
    // defaults. The ask of 72360 is one tick of 10 above the bid of 72350, and the last price
    // equals the bid.
    price->m_dAskPrice[0] = 72360.0;
    price->m_nAskVolume[0] = 5;
    price->m_dBidPrice[0] = 72350.0;
    price->m_nBidVolume[0] = 3;
    const std::string about = "A quote of SF cu2405 from platform 20001 on trading day 20240415, time text "
                              "10:15:30, update time 1713147330 (that moment at UTC+8) and sub-second 500: last "
                              "72350 for 2, previous close 72000, ask 72360 for 5, bid 72350 for 3.";
    show("CPriceDataHelper::getLogString", about, CPriceDataHelper::getLogString(price), "cu2405");
    show("CPriceDataHelper::getLogString2", about, CPriceDataHelper::getLogString2(price), "cu2405");
    emptyAnswer("CPriceDataHelper::getLogString", CPriceDataHelper::getLogString(none<CPriceData>()), "");
    emptyAnswer("CPriceDataHelper::getLogString2", CPriceDataHelper::getLogString2(none<CPriceData>()), "");
}

void productTexts()
{
    // The search compares bytes, so the name is found only if the helper returns it in the same
    // encoding as this source's string literals. A helper that converted the text to another
    // encoding would fail here even if it looked right on a screen.
    show("CProductHelper::getLogString",
         std::string("Product 301 \"稳健一号\" with the ") + workFlowText + ", closer alice and observer dave.",
         CProductHelper::getLogString(product()), "稳健一号");
    emptyAnswer("CProductHelper::getLogString", CProductHelper::getLogString(none<CProduct>()), "");

    const boost::shared_ptr<CProductNetValue> value = boost::make_shared<CProductNetValue>();
    value->m_nProductId = 301;
    value->m_dNetAsset = 10234567.89;
    value->m_dTotalAsset = 10500000.0;
    value->m_dNetValue = 1.0235;
    show("CProductNetValueHelper::getLogString",
         "The net value of product 301: net asset 10234567.89, total asset 10500000, net value per unit 1.0235.",
         CProductNetValueHelper::getLogString(value), "[prd|301]");
    emptyAnswer("CProductNetValueHelper::getLogString", CProductNetValueHelper::getLogString(none<CProductNetValue>()),
                "");

    show("CProductWorkFlowHelper::getLogString", std::string("The ") + workFlowText + ".",
         CProductWorkFlowHelper::getLogString(workFlow()), "approve");
    emptyAnswer("CProductWorkFlowHelper::getLogString", CProductWorkFlowHelper::getLogString(none<CProductWorkFlow>()),
                "");
}

void deliveryAndSubCommandTexts()
{
    // Makes its own copy of account 8001 because it adds an account name. Setting the name through
    // the shared stock pointer would also change the account that stockLeg() hands to the
    // sub-command further down.
    const boost::shared_ptr<CAccountInfo> named = account(BROKER_TYPE_STOCK, 10001, "8001");
    named->m_strAccountName = "稳健一号";
    const boost::shared_ptr<StockQueryDeliveryResp> reply = boost::make_shared<StockQueryDeliveryResp>();
    reply->exchangeName = "上海A股";
    reply->stockAccount = "A123456789";
    reply->stockCode = "600000";
    reply->stockName = "浦发银行";
    reply->bizAmount = 1000.0;
    reply->bizPrice = 10.5;
    // Equals amount times price, 1000 times 10.5. As the three fields are set independently, a
    // change to one needs a matching change here and in the description.
    reply->bizBalance = 10500.0;
    reply->bizNo = "20240415001";
    reply->entrustNo = "1001";
    reply->m_accountInfo = named;
    show("CStockQueryDeliveryRespHelper::getLogString",
         "A delivery report of stock account 8001 (broker type 2, platform 10001, account name \"稳健一号\"): 1000 "
         "SH 600000 \"浦发银行\" of shareholder account A123456789 on \"上海A股\" at 10.5 for 10500, business 20240415001, "
         "entrust 1001.",
         CStockQueryDeliveryRespHelper::getLogString(reply), "600000");
    emptyAnswer("CStockQueryDeliveryRespHelper::getLogString",
                CStockQueryDeliveryRespHelper::getLogString(none<StockQueryDeliveryResp>()), "[]");

    const boost::shared_ptr<CSubCommandRecord> sub = boost::make_shared<CSubCommandRecord>();
    sub->m_nId = 5;
    sub->m_nCmdId = 1201;
    sub->m_eStatus = 2;
    sub->m_approver = "bob";
    sub->m_dDeltNum = 400.0;
    sub->m_nTotalNum = 1000;
    sub->m_params.push_back(stockLeg());
    // Searches for the field name with its value, "m_nCmdId=1201", so the match cannot come from
    // another number in the text. The sub-command points to the same command number as the sample
    // in orderTexts().
    show("CSubCommandHelper::getLogString",
         std::string("Sub-command 5 of command 1201, status 2, approved by bob, 400 of 1000 dealt, with one ")
             + stockLegText + ".",
         CSubCommandHelper::getLogString(sub), "m_nCmdId=1201");
    emptyAnswer("CSubCommandHelper::getLogString", CSubCommandHelper::getLogString(none<CSubCommandRecord>()), "[ ]");
}

}  // namespace

// Works in two phases: the groups run first and collect their texts, then the page is written if
// it was asked for. The checks therefore run in both modes, and the exit status means the same in
// each.
int main(int argc, char* argv[])
{
    const bool page = argc == 2 && std::strcmp(argv[1], "--page") == 0;
    // Refuses anything but no argument or exactly "--page" before a single sample is built. Status
    // 2 keeps a wrong call apart from status 1, which stands for a failed check, so a script can
    // tell them apart.
    if (argc > 2 || (argc == 2 && !page)) {
        std::cerr << "usage: logtexts [--page]\n";
        return 2;
    }
    // The page order: by class name, as the docs list the helpers.
    accountTexts();
    taskTexts();
    creditTexts();
    dealTexts();
    loginTexts();
    userInfoTexts();
    goldAndInstrumentTexts();
    orderTexts();
    orderParamTexts();
    otcTexts();
    positionDetailTexts();
    positionStaticsTexts();
    priceTexts();
    productTexts();
    deliveryAndSubCommandTexts();
    if (page) {
        for (const Sample& sample : samples) {
            // The text goes into a fenced block so that its brackets, bars and underscores are
            // shown as they are and not read as Markdown. The description stays outside the fence,
            // where its own backticks take effect. The blank lines separate heading, sentence and
            // block.
            std::cout << "### `" << sample.call << "`\n\n" << sample.about << "\n\n```text\n" << sample.text
                      << "\n```\n\n";
        }
    }
    return failures == 0 ? 0 : 1;
}
