// Order requests as the response records of the stock, credit, stock-option and Hong Kong connect brokers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/COrderDetailHelper.h"
#include "config/ConfigCollector.h"
#include "record/AccountKeys.h"
#include "record/StkDataHelper.h"
#include "record/StockOptionDataHelper.h"
#include "records/CreditRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/SecuAccountRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "tessor/TypeManager.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using H = COrderDetailHelper;
using test::CTraderCenterScope;

// 2024-01-02 10:30:00 in China.
const double kOrderTime = 1704162600.0;
// The same number goes into the account and into the platform group of the stock-option test, so
// putting this platform in the group affects the fixture's account.
const int kPlatform = 10077;

// Gives the stock and the option calendar different days, so a response dated 20240102 can be told
// from one dated 20240103 and each test shows which calendar its builder read.
class CTradeDayDataCenter : public test::CFakeDataCenter {
public:
    std::string getStockTradeDay() override { return "20240102"; }
    std::string getStockOptionTradeDay() override { return "20240103"; }
};

// Holds one account, one store around it and a trader centre with two known instruments. A test
// builds a request, may change the account or the order, and passes both to a static builder of
// COrderDetailHelper. The requests point at the same account object as the fixture, so a later
// change of m_nBrokerType is seen by orders that already exist.
class OrderResponseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaced before any order is built, because the entrust dates expected below come from
        // this centre and not from the order time.
        m_traderCenter->setDataCenter(boost::make_shared<CTradeDayDataCenter>());
        m_account = boost::make_shared<CAccountInfo>();
        // Type 2 is the stock account the first tests rely on. The credit, option and connect
        // tests overwrite it with 3, 6, 7 or 11 before they call their own builders.
        m_account->m_nBrokerType = 2;
        m_account->m_nPlatformId = kPlatform;
        m_account->m_strBrokerID = "broker";
        m_account->m_strAccountID = "8800";
        // Every market gets a different account number, so an expected "A123" or "H77" proves
        // which field the builder picked.
        m_account->m_strShAccount = "A123";
        m_account->m_strSzAccount = "0099";
        m_account->m_strHgtAccount = "H77";
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        // The limit-up price of 11.0 together with a fee record is what the zero-price buy tests
        // need. 204001 gets neither, so only its name can be looked up.
        addInstrument("SH", "600000", "浦发银行", 11.0, true);
        addInstrument("SH", "204001", "GC001", 0.0, false);
    }
    // The collector is a single instance for the whole process. The option test puts a platform
    // group into it, which would otherwise change the entrust status in tests that run later.
    void TearDown() override { ConfigCollector::instance()->clear(); }

    // Registers an instrument and, when asked, a fee record that points at it. The fee is filed
    // under the account key of this moment, so a test that changes the broker type must call this
    // again afterwards if it needs the fee record.
    void addInstrument(const std::string& market, const std::string& code, const std::string& name, double upStop,
                       bool withFee)
    {
        const auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->InstrumentName = name;
        instrument->UpStopPrice = upStop;
        CTraderCenterScope::instCenter()->updateInstruments({instrument});
        if (withFee) {
            const auto fee = boost::make_shared<CInstrumentFee>();
            fee->m_accountInfo = m_account;
            fee->m_instrumentDetail = instrument;
            // Filed by account key, market and code together; the limit-up price for a zero-price
            // buy depends on this record being found.
            CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), market, code, fee);
        }
    }

    // Builds an order with the values that matter to a test as arguments and fixed ones for the
    // rest. The volume of 300 and the second amount of 1200.0 differ on purpose: the amount in a
    // response tells which of the two it was taken from.
    boost::shared_ptr<COrderInfo> request(const std::string& market, const std::string& code, int offset,
                                          int priceType, double price)
    {
        auto order = boost::make_shared<COrderInfo>();
        order->m_accountInfo = m_account;
        order->m_strExchangeID = market;
        order->m_strInstrumentID = code;
        // The offset is a character code kept in an int. For stock orders '0' comes out as a buy,
        // code "1", and '1' as a sell, code "2".
        order->m_nOffsetFlag = offset;
        order->m_nBrokerPriceType = priceType;
        order->m_dPrice = price;
        order->m_nVolume = 300;
        order->m_dSecondAmount = 1200.0;
        order->m_dOrderTime = kOrderTime;
        order->m_strFundAccount = "F001";
        order->m_strRequestText = "req-text";
        order->m_strOrderRef = "R1";
        return order;
    }

    // Declared first, so it is built before the account and the store and destroyed after them.
    // SetUp also needs it alive for the static instCenter() and feeCenter() calls.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

// Each builder must give an empty pointer when either argument is null. One argument is null at a
// time while the other is valid, so a missing check on one of them cannot hide behind the check on
// the other.
TEST_F(OrderResponseTest, EmptyWithoutRequestOrStore)
{
    const auto order = request("SH", "600000", '0', 50, 10.0);
    const boost::shared_ptr<COrderInfo> none;
    const boost::shared_ptr<CAccountData> noStore;
    EXPECT_FALSE(H::getOrderRespByOrderInfo(none, m_store, true));
    EXPECT_FALSE(H::getOrderRespByOrderInfo(order, noStore, true));
    EXPECT_FALSE(H::getCreditOrderRespByOrderInfo(none, m_store));
    EXPECT_FALSE(H::getCreditOrderRespByOrderInfo(order, noStore));
    EXPECT_FALSE(H::getStockOptionOrderRespByOrderInfo(none, m_store));
    EXPECT_FALSE(H::getStockOptionOrderRespByOrderInfo(order, noStore));
    EXPECT_FALSE(H::getHGTOrderRespByOrderInfo(none, m_store));
    EXPECT_FALSE(H::getHGTOrderRespByOrderInfo(order, noStore));
    EXPECT_FALSE(H::getSgtOrderRespByOrderInfo(none, m_store));
    EXPECT_FALSE(H::getSgtOrderRespByOrderInfo(order, noStore));
}

// Walks through the whole record of a plain sell, then repeats the call without the account flag
// and with order times that cannot be converted.
TEST_F(OrderResponseTest, StockLimitOrderAsReported)
{
    auto order = request("SH", "600000", '1', 50, 10.5);
    order->m_nEntrustType = '0';
    const auto resp = H::getOrderRespByOrderInfo(order, m_store, true);
    ASSERT_TRUE(resp);
    EXPECT_EQ(RECORD_STOCK_PUSH_ORDER_RESP, resp->getTypeId());
    EXPECT_EQ("F001", resp->m_strFundAccount);
    // The market is translated to the broker's exchange code here: "SH" becomes "1".
    EXPECT_EQ("1", resp->m_strExchangeType);
    EXPECT_EQ("600000", resp->m_strStockCode);
    EXPECT_EQ("浦发银行", resp->m_strStockName);
    EXPECT_DOUBLE_EQ(300.0, resp->m_dEntrustAmount);
    EXPECT_DOUBLE_EQ(10.5, resp->m_dEntrustPrice);
    EXPECT_EQ("2", resp->m_strEntrustBS);
    EXPECT_EQ("卖出", resp->m_strEntrustBSName);
    // The expected value is taken from the helper, so this checks that the builder passes on price
    // type 50 and does not fix the code itself.
    EXPECT_EQ(CStkDataHelper::getEntrustProp(50), resp->m_strEntrustProp);
    EXPECT_EQ(CStkDataHelper::getIntEntrustProp(50), resp->m_nEntrustPropNo);
    EXPECT_EQ("限价", resp->m_strPriceTypeName);
    EXPECT_EQ("0", resp->m_strEntrustType);
    EXPECT_EQ("2", resp->m_strEntrustStatus);
    EXPECT_EQ("已报", resp->m_strEntrustStatusName);
    EXPECT_EQ(20240102, resp->m_nEntrustDate);
    // The time is packed as hours, minutes and seconds in one number: 10:30:00 gives 10 * 10000 +
    // 30 * 100 + 0 = 103000.
    EXPECT_EQ(103000, resp->m_nEntrustTime);
    EXPECT_EQ("A123", resp->m_strSecuAccount);
    EXPECT_EQ("req-text", resp->m_strRequestText);
    EXPECT_EQ(1, resp->m_nReportFlag);
    EXPECT_EQ(0, resp->m_nCounter);
    EXPECT_EQ(0, resp->m_nCloseCounter);
    EXPECT_EQ(0, resp->m_nEntrustId);
    EXPECT_TRUE(resp->m_strRemark.empty());

    // Without the flag the market's shareholder account is left out; a non-finite order time gives time 0.
    order->m_dOrderTime = std::numeric_limits<double>::quiet_NaN();
    // The order carries no shareholder record key, so with the flag off there is no source left
    // for the account and the field stays empty.
    const auto bare = H::getOrderRespByOrderInfo(order, m_store, false);
    EXPECT_TRUE(bare->m_strSecuAccount.empty());
    EXPECT_EQ(0, bare->m_nEntrustTime);
    order->m_dOrderTime = std::numeric_limits<double>::infinity();
    // Infinity is checked apart from NaN because a test for one of them does not catch the other.
    EXPECT_EQ(0, H::getOrderRespByOrderInfo(order, m_store, false)->m_nEntrustTime);
}

// Covers how the shown price is chosen. A given price is normally kept; a price of 0 on a buy is
// replaced by the limit-up price if the fee record is there, and price type 81 overrides both.
TEST_F(OrderResponseTest, StockEntrustPrices)
{
    // A zero-price buy takes the limit-up price of an instrument with a fee record, and keeps 0 without one.
    EXPECT_DOUBLE_EQ(11.0, H::getOrderRespByOrderInfo(request("SH", "600000", '0', 50, 0.0), m_store, true)
                               ->m_dEntrustPrice);
    // This instrument has a limit-up price of 9.0 but no fee record, and the result is still 0.
    // Knowing the instrument alone is therefore not enough for the replacement.
    addInstrument("SH", "600004", "白云机场", 9.0, false);
    EXPECT_DOUBLE_EQ(0.0, H::getOrderRespByOrderInfo(request("SH", "600004", '0', 50, 0.0), m_store, true)
                              ->m_dEntrustPrice);
    // A zero-price sell stays at 0.
    EXPECT_DOUBLE_EQ(0.0, H::getOrderRespByOrderInfo(request("SH", "600000", '1', 50, 0.0), m_store, true)
                              ->m_dEntrustPrice);
    // Price type 81 is shown at 1.0 whatever the price.
    for (const double price : {0.0, 10.5}) {
        // With price 0.0 this order would otherwise be shown at 11.0, and with 10.5 at its own
        // price, so the two rounds prove that type 81 wins over both rules.
        EXPECT_DOUBLE_EQ(1.0, H::getOrderRespByOrderInfo(request("SH", "600000", '0', 81, price), m_store, true)
                                  ->m_dEntrustPrice);
    }
}

// The operation type or the code prefix can replace the property, the price-type name and the
// entrust type of a stock order. The price type stays 50 throughout, so any difference comes from
// the special business.
TEST_F(OrderResponseTest, StockPropertiesBySpecialBusiness)
{
    // A nullptr means that the field is not rewritten and the ordinary value for price type 50 is
    // expected. The first row has an ordinary code and is recognised by operation 23 alone; the
    // others are recognised by code. 204001 and 700001 both have offset '1', yet the first is
    // reported as a sell "2" and the second as a buy "1".
    const struct {
        const char* code;
        int offset;
        int operation;
        const char* entrustBS;
        const char* prop;
        const char* name;
        const char* entrustType;  // nullptr: the request's own ('7')
    } cases[] = {
        {"600000", '0', 23, "1", "b", "现券还券划拨", "0"},
        {"730001", '0', 0, "1", "3", "申购", "0"},        // new-share subscription
        {"733001", '0', 0, "1", nullptr, nullptr, nullptr},  // convertible subscription: not in the stock table
        {"204001", '1', 0, "2", "4", "回购", nullptr},     // repo pledge
        {"700001", '1', 0, "1", "1", "配股配债", "0"},     // allotment: always a buy
    };
    for (const auto& c : cases) {
        // The price is not 0, which keeps the limit-up replacement out of this test.
        auto order = request("SH", c.code, c.offset, 50, 1.0);
        order->m_nOperationType = c.operation;
        // '7' differs from the "0" that special business writes, so the test can tell a rewritten
        // entrust type from one that was passed through.
        order->m_nEntrustType = '7';
        const auto resp = H::getOrderRespByOrderInfo(order, m_store, true);
        EXPECT_EQ(c.entrustBS, resp->m_strEntrustBS) << c.code;
        EXPECT_EQ(c.prop ? c.prop : CStkDataHelper::getEntrustProp(50), resp->m_strEntrustProp) << c.code;
        EXPECT_EQ(c.name ? c.name : "限价", resp->m_strPriceTypeName) << c.code;
        EXPECT_EQ(c.entrustType ? c.entrustType : "7", resp->m_strEntrustType) << c.code;
        // The numeric property follows the price type even in rows where the text property has
        // been rewritten, so the two fields may disagree in one record.
        EXPECT_EQ(CStkDataHelper::getIntEntrustProp(50), resp->m_nEntrustPropNo) << c.code;
    }
    // The name comes from the instrument alone: 204001 has no fee record and is still named.
    EXPECT_EQ("GC001", H::getOrderRespByOrderInfo(request("SH", "204001", '1', 50, 1.0), m_store, true)
                           ->m_strStockName);
}

// For some price types the amounts come from the second amount of 1200.0 and not from the volume
// of 300.
TEST_F(OrderResponseTest, StockAmountsOfPledgeInstructions)
{
    // Type and offset decide together. Type 202 with offset '1' gives 1200 for both amounts, while
    // with '0' the entrust amount is 0 and only the business amount is 1200. Type 204 leaves both
    // at 0, and the ordinary type 50 reports the volume, 300, with nothing in the business amount.
    const struct {
        int priceType;
        int offset;
        double entrust;
        double business;
    } cases[] = {
        {203, '0', 1200.0, 1200.0}, {202, '1', 1200.0, 1200.0}, {201, '1', 0.0, 1200.0},
        {202, '0', 0.0, 1200.0},    {204, '0', 0.0, 0.0},       {50, '0', 300.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto resp = H::getOrderRespByOrderInfo(request("SH", "600000", c.offset, c.priceType, 1.0), m_store, true);
        EXPECT_DOUBLE_EQ(c.entrust, resp->m_dEntrustAmount) << c.priceType << ' ' << c.offset;
        EXPECT_DOUBLE_EQ(c.business, resp->m_dBusinessAmount) << c.priceType << ' ' << c.offset;
        EXPECT_EQ(CStkDataHelper::getIntEntrustProp(c.priceType), resp->m_nEntrustPropNo) << c.priceType;
    }
}

// For operations 1045 and 1094 the instrument comes from the repurchase parameter. The request
// itself says 600000, a known instrument, so a builder that ignored the parameter would be noticed
// by both code and name.
TEST_F(OrderResponseTest, StockAgreedRepurchaseTakesTheContractCode)
{
    addInstrument("SH", "204007", "GC007", 0.0, false);
    auto order = request("SH", "600000", '0', 50, 1.0);
    order->m_nOperationType = 1045;
    order->m_pAgreeRepurchaseParam = boost::make_shared<CRepurchaseAgreementParam>();
    order->m_pAgreeRepurchaseParam->m_strInstrumentID = "204007";
    auto resp = H::getOrderRespByOrderInfo(order, m_store, true);
    EXPECT_EQ("204007", resp->m_strStockCode);
    EXPECT_EQ("GC007", resp->m_strStockName);

    // Without its parameter: logged, code kept, name left empty, record still given.
    order->m_nOperationType = 1094;
    order->m_pAgreeRepurchaseParam.reset();
    {
        // The block keeps the capture around this single call, while resp is declared outside it
        // so that the record can be checked afterwards.
        test::CLogCapture capture(g_QNStdLogger);
        resp = H::getOrderRespByOrderInfo(order, m_store, true);
        const auto errors = capture.messagesAt(log4cxx::Level::ERROR_INT);
        // Has to be an ASSERT, because the next check reads errors[0].
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("[" + H::getLogString(order) +
                      "] getOrderRespByOrderInfo error, m_pAgreeRepurchaseParam is empty, info : " +
                      accountDisplayID(m_account),
                  errors[0]);
    }
    // The missing parameter is an error for the log only; callers still receive a record. The name
    // stays empty even though 600000 is registered.
    ASSERT_TRUE(resp);
    EXPECT_EQ("600000", resp->m_strStockCode);
    EXPECT_TRUE(resp->m_strStockName.empty());
}

// An order can name a shareholder record of the store by its hash key. That record comes first,
// and the account's own number is used only if no record is found and the flag asks for it.
TEST_F(OrderResponseTest, StockShareholderRecordOfTheRequest)
{
    const auto secu = boost::make_shared<CSecuAccount>();
    secu->m_strExchangeID = "SH";
    secu->m_strSecuAccount = "B456";
    m_store->setData(secu);
    auto order = request("SH", "600000", '0', 50, 1.0);
    // The key is made from the same market and account number as the record above, and it is
    // converted because the order stores it as a signed 64-bit number.
    order->m_nStkHold = static_cast<int64_t>(CSecuAccount::genHashKey("SH", "B456", 0));
    // The flag is false here, so "B456" can only come from the record in the store.
    EXPECT_EQ("B456", H::getOrderRespByOrderInfo(order, m_store, false)->m_strSecuAccount);
    // An unknown key falls back to the flag.
    order->m_nStkHold = 12345;
    EXPECT_TRUE(H::getOrderRespByOrderInfo(order, m_store, false)->m_strSecuAccount.empty());
    EXPECT_EQ("A123", H::getOrderRespByOrderInfo(order, m_store, true)->m_strSecuAccount);
    // Only stock accounts name shareholder records.
    m_account->m_nBrokerType = 3;
    // The valid key is put back, so the fallback to "A123" below is due to the broker type and not
    // to an unknown key.
    order->m_nStkHold = static_cast<int64_t>(CSecuAccount::genHashKey("SH", "B456", 0));
    EXPECT_EQ("A123", H::getOrderRespByOrderInfo(order, m_store, true)->m_strSecuAccount);
}

// Runs the credit builder over the operation types that change its record, then over two stock
// rules that must not apply to credit accounts.
TEST_F(OrderResponseTest, CreditTransfersAndCreditTypes)
{
    m_account->m_nBrokerType = 3;
    addInstrument("SH", "600000", "浦发银行", 11.0, true);  // the fee record under the credit account's key
    // Operations 23 and 1012 are the transfers: property "b", an empty price-type name and entrust
    // type "7". Operations 1010, 1011, 1022 and 1023 keep the ordinary values and differ only by
    // credit type "2". The last row, operation 0, is the baseline.
    const struct {
        int operation;
        const char* prop;
        const char* name;
        const char* entrustType;
        const char* creditType;
    } cases[] = {
        {23, "b", "", "7", "1"},   {1012, "b", "", "7", "1"}, {1010, nullptr, "限价", "6", "2"},
        {1011, nullptr, "限价", "6", "2"}, {1022, nullptr, "限价", "6", "2"}, {1023, nullptr, "限价", "6", "2"},
        {0, nullptr, "限价", "6", "1"},
    };
    for (const auto& c : cases) {
        auto order = request("SH", "600000", '0', 50, 0.0);
        order->m_nOperationType = c.operation;
        // '6' is the request's own entrust type, so the "7" of the transfer rows must have been
        // set by the builder.
        order->m_nEntrustType = '6';
        const auto resp = H::getCreditOrderRespByOrderInfo(order, m_store);
        ASSERT_TRUE(resp);
        EXPECT_EQ(RECORD_STOCK_SMT_QUERY_ORDER_RESP, resp->getTypeId());
        EXPECT_EQ(c.prop ? c.prop : CStkDataHelper::getEntrustProp(50), resp->m_strEntrustProp) << c.operation;
        EXPECT_EQ(c.name, resp->m_strPriceTypeName) << c.operation;
        EXPECT_EQ(c.entrustType, resp->m_strEntrustType) << c.operation;
        EXPECT_EQ(c.creditType, resp->m_strCreditType) << c.operation;
        EXPECT_DOUBLE_EQ(11.0, resp->m_dEntrustPrice);  // zero-price buy at the limit-up price
        EXPECT_EQ("A123", resp->m_strSecuAccount);
        // The order reference travels in the order text of this record.
        EXPECT_EQ("R1", resp->m_strOrderText);
        EXPECT_EQ("买入", resp->m_strEntrustBSName);
        EXPECT_EQ("浦发银行", resp->m_strStockName);
        EXPECT_EQ("已报", resp->m_strEntrustStatusName);
    }
    // No allotment rewrite of the buy/sell code, and 81 is not a 1.0 price on credit accounts.
    auto order = request("SH", "700001", '1', 81, 2.5);
    const auto resp = H::getCreditOrderRespByOrderInfo(order, m_store);
    // The stock builder turns the same code and offset into a buy, "1"; here the sell is kept,
    // although the property is the "1" of the stock allotment row.
    EXPECT_EQ("2", resp->m_strEntrustBS);
    EXPECT_EQ("1", resp->m_strEntrustProp);
    EXPECT_DOUBLE_EQ(2.5, resp->m_dEntrustPrice);
}

// The first part checks the codes chosen by operation type, the second a full record, and the
// third the single case in which an order is reported as waiting.
TEST_F(OrderResponseTest, StockOptionCodesAndWaitingStatus)
{
    m_account->m_nBrokerType = 6;
    addInstrument("SHO", "10000001", "50ETF购1月2500", 0.3, false);
    // A nullptr stands for the ordinary code of offset '1'. The operations listed with a letter
    // replace it, and 38 and 39 share the letter "X".
    const struct {
        int operation;
        const char* offset;
    } cases[] = {{0, nullptr}, {38, "X"}, {39, "X"}, {40, "Y"}, {41, "Z"}};
    for (const auto& c : cases) {
        auto order = request("SHO", "10000001", '1', 50, 0.25);
        order->m_nDirection = '1';
        order->m_nCoveredFlag = '1';
        order->m_nOperationType = c.operation;
        const auto resp = H::getStockOptionOrderRespByOrderInfo(order, m_store);
        ASSERT_TRUE(resp);
        EXPECT_EQ(c.offset ? c.offset : CStockOptionDataHelper::getOffsetFlag('1'), resp->m_strOffsetFlag);
        // The helper gives a single character, which is widened to a string to compare it with the
        // field.
        EXPECT_EQ(std::string(1, CStockOptionDataHelper::getEntrustTypeByOperationType(c.operation)),
                  resp->m_strEntrustType)
            << c.operation;
        EXPECT_EQ("1", resp->m_strCoveredFlag);
    }
    // Direction and offset are separate for options. This order has offset '0' and direction '1',
    // and it is reported as a sell, so the side must come from the direction; in stock orders it
    // follows the offset.
    auto order = request("SHO", "10000001", '0', 50, 0.25);
    order->m_nDirection = '1';
    order->m_nCoveredFlag = '0';
    auto resp = H::getStockOptionOrderRespByOrderInfo(order, m_store);
    EXPECT_EQ("1", resp->m_strExchangeType);
    EXPECT_EQ("10000001", resp->m_strOptionCode);
    EXPECT_EQ(300, resp->m_nEntrustAmount);
    EXPECT_DOUBLE_EQ(0.25, resp->m_dEntrustPrice);
    EXPECT_EQ(CStockOptionDataHelper::getEntrustBS('1'), resp->m_strEntrustBS);
    EXPECT_EQ("卖出", resp->m_strEntrustBSName);
    EXPECT_EQ(CStockOptionDataHelper::getEntrustProp(50), resp->m_strEntrustProp);
    EXPECT_EQ("限价", resp->m_strPriceTypeName);
    EXPECT_EQ("0", resp->m_strCoveredFlag);
    // Date and time have different sources: the date is the option trade day, 20240103, while the
    // time of day comes from the order time on 2024-01-02.
    EXPECT_EQ(20240103, resp->m_nEntrustDate);
    EXPECT_EQ(103000, resp->m_nEntrustTime);
    EXPECT_EQ("F001", resp->m_strFundAccount);
    EXPECT_EQ("2", resp->m_strEntrustStatus);
    EXPECT_EQ("已报", resp->m_strEntrustStatusName);

    // A platform that counts no short occupied margin: the uncovered sell to open waits.
    ConfigCollector::instance()->setPlatformGroup("notCalcShortOccupedMarginPts", {kPlatform});
    // The order is the one that was reported with status "2" above; only the platform group has
    // changed, so the group alone moves it to "1".
    resp = H::getStockOptionOrderRespByOrderInfo(order, m_store);
    EXPECT_EQ("1", resp->m_strEntrustStatus);
    EXPECT_EQ("待报", resp->m_strEntrustStatusName);
    order->m_nCoveredFlag = '1';
    // A covered order is not held back, even on a platform in the group.
    EXPECT_EQ("2", H::getStockOptionOrderRespByOrderInfo(order, m_store)->m_strEntrustStatus);
    // Uncovered again, so that the direction is the only difference from the waiting order and a
    // buy is shown to go out as reported.
    order->m_nCoveredFlag = '0';
    order->m_nDirection = '0';
    resp = H::getStockOptionOrderRespByOrderInfo(order, m_store);
    EXPECT_EQ("2", resp->m_strEntrustStatus);
    EXPECT_EQ("买入", resp->m_strEntrustBSName);
}

// The two connect builders name a price type by the text registered for it, so the entry has to
// exist before the first order is converted.
TEST_F(OrderResponseTest, ConnectOrdersAndTheirPriceTypeNames)
{
    // Price-type names the connect trader types carry.
    TypeManager::instance()->registerEnumItem("qnservice::EBrokerPriceType", 92, "港股通竞价限价", 128 | 16384);
    m_account->m_nBrokerType = 7;
    addInstrument("HGT", "00700", "腾讯控股", 0.0, false);
    auto order = request("HGT", "00700", '0', 92, 300.2);
    const auto hgt = H::getHGTOrderRespByOrderInfo(order, m_store);
    ASSERT_TRUE(hgt);
    // Each connect market has its own exchange code: "I" for HGT here and "J" for SGT below.
    EXPECT_EQ("I", hgt->m_strExchangeType);
    EXPECT_EQ("00700", hgt->m_strStockCode);
    EXPECT_EQ("腾讯控股", hgt->m_strStockName);
    EXPECT_EQ(300, hgt->m_nEntrustAmount);
    EXPECT_DOUBLE_EQ(300.2, hgt->m_dEntrustPrice);
    EXPECT_EQ("1", hgt->m_strEntrustBS);
    EXPECT_EQ("买入", hgt->m_strEntrustBSName);
    EXPECT_EQ("d", hgt->m_strEntrustProp);
    EXPECT_EQ("港股通竞价限价", hgt->m_strPriceTypeName);
    EXPECT_EQ("0", hgt->m_strEntrustType);
    // The connect account is used, not the Shanghai "A123", and this builder takes no flag for it.
    EXPECT_EQ("H77", hgt->m_strSecuAccount);
    EXPECT_EQ("0", hgt->m_strMoneyType);
    EXPECT_EQ("已报", hgt->m_strEntrustStatusName);
    // Connect orders are dated by the stock trade day, not by the option day of 20240103.
    EXPECT_EQ(20240102, hgt->m_nEntrustDate);

    // The same account object is switched over, so the request has to be built anew only for its
    // market and side.
    m_account->m_nBrokerType = 11;
    order = request("SGT", "00700", '1', 92, 300.2);
    auto sgt = H::getSgtOrderRespByOrderInfo(order, m_store);
    ASSERT_TRUE(sgt);
    EXPECT_EQ("港股通竞价限价", sgt->m_strPriceTypeName);
    EXPECT_EQ("卖出", sgt->m_strEntrustBSName);
    EXPECT_EQ("J", sgt->m_strExchangeType);
    // On the Hong Kong market itself the name reads as the full circulation of H shares.
    order = request("HK", "00700", '1', 92, 300.2);
    sgt = H::getSgtOrderRespByOrderInfo(order, m_store);
    // The price type is still 92 and the builder is the same as for "SGT"; the market alone swaps
    // the leading "港股通" for "H股全流通" and leaves the rest of the name.
    EXPECT_EQ("H股全流通竞价限价", sgt->m_strPriceTypeName);
}

}  // namespace
}  // namespace qnservice
