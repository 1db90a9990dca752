// Deal commission with its close-today split, margin rates, the order and leg volumes of a deal, the
// statistics test and the deal's log texts.
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CDealDetailHelper.h"
#include "record/AccountKeys.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using H = CDealDetailHelper;
using test::CLogCapture;
using test::CLogCenterGuard;
using test::testAccount;

// Preset into an out parameter so a test can tell a value left alone from one written as 0. No
// rate or sum expected here equals it: five units cost 5, 10, 12 or 15.
const double kUntouched = 42.0;

// Rates by volume only, one per offset kind, so the kind charged shows in the sum.
boost::shared_ptr<CInstrumentFee> perUnitFee()
{
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = testAccount(1, "F1");
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->VolumeMultiple = 10;
    const auto rates = boost::make_shared<CCommissionRateDetail>();
    // With the by-money rates at 0, the price of 3500 and the multiple of 10 drop out of the
    // commission, so an expected sum is simply units times the rate by volume.
    rates->m_dOpenRateByMoney = 0.0;
    rates->m_dOpenRateByVolume = 1.0;
    rates->m_dCloseRateByMoney = 0.0;
    rates->m_dCloseRateByVolume = 2.0;
    rates->m_dCloseTodayRateByMoney = 0.0;
    rates->m_dCloseTodayRateByVolume = 3.0;
    fee->m_commissionRate = rates;
    // Four different ratios, so a mix-up of long with short or of money with volume gives a wrong
    // number. The hedge flag stays at the record's default, which a deal from makeDeal matches and
    // a deal flagged '3' does not.
    const auto margin = boost::make_shared<CMarginRateDetail>();
    margin->m_dLongMarginRatioByMoney = 0.1;
    margin->m_dLongMarginRatioByVolume = 5.0;
    margin->m_dShortMarginRatioByMoney = 0.2;
    margin->m_dShortMarginRatioByVolume = 7.0;
    fee->m_vecMarginRates = {margin};
    return fee;
}

// Leaves direction, hedge flag, close-today volume and order number at the record's defaults. A
// test that depends on one of them sets it afterwards; the default direction is charged at the
// long ratios.
boost::shared_ptr<CDealDetail> makeDeal(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                        const std::string& code, int offsetFlag, int volume)
{
    const auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account;
    deal->m_strExchangeID = market;
    deal->m_strInstrumentID = code;
    deal->m_nOffsetFlag = offsetFlag;
    deal->m_nVolume = volume;
    deal->m_dPrice = 3500.0;
    return deal;
}

// The split needs a futures or futures-option account (types 1 and 5 here), a close and a market
// other than SF and INE. Then the close-today volume is cut to the range 0 to volume: 2 of 5 gives
// 2 * 3 + 3 * 2 = 12, 7 counts as 5 and gives 15, -3 counts as 0 and gives 10. In the other rows
// the deal's own offset flag picks one rate for the whole volume.
TEST(DealCommissionTest, ClosesOffShfeAndIneSplitIntoTodayAndOlderHoldings)
{
    const struct {
        const char* label;
        int brokerType;
        const char* market;
        int offsetFlag;
        int closeToday;
        double expected;  // open 1, close 2, close today 3 per unit; 5 units
    } cases[] = {
        {"DCE close, 2 of today", 1, "DF", '1', 2, 2 * 3.0 + 3 * 2.0},
        {"futures option close", 5, "DF", '1', 2, 2 * 3.0 + 3 * 2.0},
        {"SHFE close keeps its flag", 1, "SF", '1', 2, 5 * 2.0},
        {"SHFE close today keeps its flag", 1, "SF", '3', 0, 5 * 3.0},
        {"INE close keeps its flag", 1, "INE", '1', 2, 5 * 2.0},
        {"open", 1, "DF", '0', 2, 5 * 1.0},
        {"close-today volume above the volume", 1, "ZF", '1', 7, 5 * 3.0},
        {"close-today volume below 0", 1, "ZF", '1', -3, 5 * 2.0},
        {"no close-today volume", 1, "IF", '1', 0, 5 * 2.0},
        {"stock account close", 2, "DF", '1', 2, 5 * 2.0},
    };
    for (const auto& c : cases) {
        const auto deal = makeDeal(testAccount(c.brokerType, "F1"), c.market, "c2405", c.offsetFlag, 5);
        deal->m_nCloseTodayVolume = c.closeToday;
        // Preset anew for each case, so a result left over from the case before cannot pass for a
        // computed one.
        double commission = kUntouched;
        EXPECT_TRUE(H::calcCommission(*deal, commission, perUnitFee())) << c.label;
        EXPECT_DOUBLE_EQ(c.expected, commission) << c.label;
    }
}

// Off SHFE and INE a close-today deal whose close-today volume was left 0 is charged at the close rates: the figure
// stays, the cause is said once per account and instrument. The codes are this test's own.
TEST(DealCommissionTest, ACloseTodayDealWithoutItsCloseTodayVolumeIsSaidOnce)
{
    CLogCenterGuard logCenter;
    // The captured lines are counted straight after the calls, so logging must not be handed to
    // another thread.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The account has a key of its own because what was said is remembered per account and
    // instrument. Another test charging the same pair first would turn the expected INFO line into
    // a DEBUG one.
    const auto account = testAccount(1, "F1-close-today");
    const auto deal = makeDeal(account, "GF", "si2987", '3', 5);
    deal->m_strDealID = "T77";
    deal->m_nCloseTodayVolume = 0;
    // Two rounds: the first should log at INFO, the second at DEBUG. The charge is the same in
    // both, 5 * 2 = 10, since a close-today volume of 0 leaves all five units in the older part
    // although the flag is '3'.
    for (int i = 0; i < 2; ++i) {
        double commission = kUntouched;
        EXPECT_TRUE(H::calcCommission(*deal, commission, perUnitFee()));
        EXPECT_DOUBLE_EQ(5 * 2.0, commission);
    }
    const std::string line = "CDealDetailHelper::calcCommission : deal T77 of [GF.si2987] has offset '3' (close "
                             "today) and m_nCloseTodayVolume 0: on this exchange the close-today part is "
                             "m_nCloseTodayVolume, so the whole volume is charged at the close rates (set "
                             "m_nCloseTodayVolume to the volume)";
    // The whole text is compared, so the deal number, the instrument and the remedy in brackets
    // are part of what is tested.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // Set, on SHFE (which reads the flag), or a plain close: nothing said.
    capture.appender().clear();
    double commission = kUntouched;
    const auto shfe = makeDeal(account, "SF", "rb2987", '3', 5);
    EXPECT_TRUE(H::calcCommission(*shfe, commission, perUnitFee()));
    const auto close = makeDeal(account, "DF", "m2987", '1', 5);
    EXPECT_TRUE(H::calcCommission(*close, commission, perUnitFee()));
    const auto set = makeDeal(account, "ZF", "SR987", '3', 5);
    set->m_nCloseTodayVolume = 5;
    EXPECT_TRUE(H::calcCommission(*set, commission, perUnitFee()));
    // All five units are now in the close-today part: 5 * 3 = 15, against 10 for the same flag
    // with the volume left at 0.
    EXPECT_DOUBLE_EQ(5 * 3.0, commission);
    EXPECT_FALSE(capture.contains("m_nCloseTodayVolume"));
}

TEST(DealCommissionTest, MissingRatesGiveFalse)
{
    const auto deal = makeDeal(testAccount(1, "F1"), "DF", "c2405", '1', 5);
    deal->m_nCloseTodayVolume = 2;
    double commission = kUntouched;
    // Without a fee record the call gives up before it writes, so the caller's value survives.
    EXPECT_FALSE(H::calcCommission(*deal, commission, boost::shared_ptr<CInstrumentFee>()));
    EXPECT_EQ(kUntouched, commission);

    // The split always writes what it computed.
    const auto fee = perUnitFee();
    // Here the fee record exists but holds no commission rates. The deal is a close on DF and so
    // takes the split, which overwrites the result with 0 even though it answers false. A caller
    // must go by the return value, not by the amount.
    fee->m_commissionRate.reset();
    EXPECT_FALSE(H::calcCommission(*deal, commission, fee));
    EXPECT_EQ(0.0, commission);

    // A deal without account is charged by its own flag.
    deal->m_accountInfo.reset();
    // Preset again, since the split has just written 0. Without an account there is no broker type
    // to ask for a split, so the two units of today are ignored and flag '1' charges 5 * 2 = 10
    // rather than 12.
    commission = kUntouched;
    EXPECT_TRUE(H::calcCommission(*deal, commission, perUnitFee()));
    EXPECT_DOUBLE_EQ(10.0, commission);
}

TEST(DealCommissionTest, MarginRatesOfDirection)
{
    const auto deal = makeDeal(testAccount(1, "F1"), "DF", "c2405", '0', 5);
    // The variable is shared by the four successful calls. Each expects a number different from
    // the one before, so a call that wrote nothing would be noticed.
    double rate = kUntouched;
    EXPECT_TRUE(H::getMarginRateByMoney(*deal, rate, perUnitFee()));
    EXPECT_DOUBLE_EQ(0.1, rate);
    EXPECT_TRUE(H::getMarginRateByVolume(*deal, rate, perUnitFee()));
    EXPECT_DOUBLE_EQ(5.0, rate);
    // Direction '1' switches both getters to the short ratios, 0.2 by money and 7 by volume.
    deal->m_nDirection = '1';
    EXPECT_TRUE(H::getMarginRateByMoney(*deal, rate, perUnitFee()));
    EXPECT_DOUBLE_EQ(0.2, rate);
    EXPECT_TRUE(H::getMarginRateByVolume(*deal, rate, perUnitFee()));
    EXPECT_DOUBLE_EQ(7.0, rate);

    // The value is checked once, after all three failing calls, so it shows that none of them
    // wrote to it.
    rate = kUntouched;
    EXPECT_FALSE(H::getMarginRateByMoney(*deal, rate, boost::shared_ptr<CInstrumentFee>()));
    EXPECT_FALSE(H::getMarginRateByVolume(*deal, rate, boost::shared_ptr<CInstrumentFee>()));
    deal->m_nHedgeFlag = '3';  // no rates for that hedge flag
    EXPECT_FALSE(H::getMarginRateByMoney(*deal, rate, perUnitFee()));
    EXPECT_EQ(kUntouched, rate);
}

// Gives the lookup tests one account and one store. The trader centre scope is declared first, so
// it exists before the account and store are made and is destroyed after them.
class DealLookupTest : public ::testing::Test {
protected:
    DealLookupTest() { m_store->setAccountInfo(m_account); }

    // Returns the very object handed to the store, so a test can check by pointer which order a
    // lookup found, even when two orders share a number.
    boost::shared_ptr<COrderDetail> addOrder(const std::string& market, const std::string& code, const std::string& id)
    {
        const auto order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = m_account;
        order->m_strExchangeID = market;
        order->m_strInstrumentID = code;
        order->m_strOrderSysID = id;
        m_store->updateData(order, false);
        return order;
    }
    // Books an opening deal on DF. Its order number ties it to an order, and the volume is what
    // the leg sums add up.
    void addDeal(const std::string& code, const std::string& orderId, const std::string& dealId, int volume)
    {
        const auto deal = makeDeal(m_account, "DF", code, '0', volume);
        deal->m_strOrderSysID = orderId;
        deal->m_strDealID = dealId;
        m_store->updateData(deal, false);
    }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account = testAccount(1, "F1");
    boost::shared_ptr<CAccountData> m_store = test::newStore();
};

TEST_F(DealLookupTest, OrderOfTheDealsMarket)
{
    // Both orders carry the number O1, so the number alone cannot decide and the market has to be
    // part of the match.
    const auto shanghai = addOrder("SH", "600000", "O1");
    const auto shenzhen = addOrder("SZ", "000001", "O1");
    const auto deal = makeDeal(m_account, "SZ", "000001", '0', 100);
    deal->m_strOrderSysID = "O1";
    EXPECT_EQ(shenzhen, H::getOrderDetail(*deal, m_store));
    // Only the market changes. The deal keeps the code 000001 and still finds the order for
    // 600000, so the instrument code takes no part in the lookup.
    deal->m_strExchangeID = "SH";
    EXPECT_EQ(shanghai, H::getOrderDetail(*deal, m_store));
    deal->m_strExchangeID = "DF";
    EXPECT_FALSE(H::getOrderDetail(*deal, m_store));
    deal->m_strExchangeID = "SH";
    deal->m_strOrderSysID = "O2";
    EXPECT_FALSE(H::getOrderDetail(*deal, m_store));
    EXPECT_FALSE(H::getOrderDetail(*deal, boost::shared_ptr<CAccountData>()));
}

TEST_F(DealLookupTest, DealtVolumesOfArbitrageLegs)
{
    // The two legs are read from the order's instrument code: c2405 is the first and c2409 the
    // second. A deal counts when its order number matches and its code is one of the legs, giving
    // 2 + 3 = 5 and 4. The deals that must not count have volumes of 8, 16 and 32, so one let in
    // by mistake shows in the sums.
    addOrder("DF", "SP c2405&c2409", "A1");
    addOrder("DF", "c2405", "P1");
    addDeal("c2405", "A1", "D1", 2);
    addDeal("c2405", "A1", "D2", 3);
    addDeal("c2409", "A1", "D3", 4);
    addDeal("c2409", "A2", "D4", 8);  // another order
    addDeal("c2401", "A1", "D5", 16);  // neither leg
    addDeal("c2405", "P1", "D6", 32);

    // Preset to -1 because 0 is a real answer here: it shows that the function writes both
    // results.
    int first = -1;
    int second = -1;
    H::getArbitrageDealVolume(m_store, "A1", first, second);
    EXPECT_EQ(5, first);
    EXPECT_EQ(4, second);

    // P1 exists and has a deal of 32, but its code names a single instrument, so there are no legs
    // to sum. An unknown order number ends the same way, with both results set to 0.
    for (const char* id : {"P1", "missing"}) {
        first = second = -1;
        H::getArbitrageDealVolume(m_store, id, first, second);
        EXPECT_EQ(0, first) << id;
        EXPECT_EQ(0, second) << id;
    }
    first = second = -1;
    H::getArbitrageDealVolume(boost::shared_ptr<CAccountData>(), "A1", first, second);
    EXPECT_EQ(0, first);
    EXPECT_EQ(0, second);
}

TEST(DealStatisticsTest, SpecialUnStatDeals)
{
    // Two rules are mixed in the table. For operations 1050, 1045, 1172 and 1163 the flag is the
    // answer: the second row is a stock at price type 81, which the other rule would accept, yet
    // it is false. For the remaining operations the flag is ignored and the answer is true only at
    // price type 81 with volume 0, a stock or a loan.
    const struct {
        int operation;
        int priceType;
        const char* market;
        const char* code;
        int volume;
        bool flag;
        bool expected;
    } cases[] = {
        {1050, 50, "SH", "600000", 100, true, true},    // flagged group: the flag decides
        {1050, 81, "SH", "600000", 100, false, false},
        {1045, 50, "SH", "510050", 0, true, true},
        {1172, 50, "SH", "510050", 0, true, true},
        {1163, 50, "SH", "510050", 0, false, false},
        {1000, 81, "SH", "510050", 100, true, false},   // neither stock nor loan
        {1000, 81, "SH", "510050", 0, false, true},     // volume 0
        {1000, 81, "SH", "600000", 100, false, true},   // a stock
        {1000, 81, "SH", "019547", 100, false, true},   // a loan
        {1000, 50, "SH", "600000", 0, true, false},     // other price types never
        {1044, 50, "SH", "600000", 0, true, false},
        {1097, 81, "SH", "510050", 100, true, false},
    };
    for (const auto& c : cases) {
        const auto deal = makeDeal(testAccount(2, "S1"), c.market, c.code, '0', c.volume);
        deal->m_nBrokerPriceType = c.priceType;
        deal->m_orderTag = boost::make_shared<CKpOrderTag>();
        deal->m_orderTag->m_nOperationType = c.operation;
        EXPECT_EQ(c.expected, H::isSpecialUnStatDeal(deal, c.flag)) << c.operation << " " << c.code;
    }
    // Price type 81 with volume 0 would give true for a tagged deal of an ordinary operation.
    // Without an order tag there is no operation to judge by, so the answer is false whatever the
    // flag.
    const auto untagged = makeDeal(testAccount(2, "S1"), "SH", "600000", '0', 0);
    untagged->m_nBrokerPriceType = 81;
    EXPECT_FALSE(H::isSpecialUnStatDeal(untagged, true));
    EXPECT_FALSE(H::isSpecialUnStatDeal(boost::shared_ptr<CDealDetail>(), true));
}

// The character flags appear in the texts as numbers: '1' prints as 49 and '6' as 54. The holding
// of 1234567890123 does not fit in 32 bits, so a narrowing on the way to the text would show.
boost::shared_ptr<CDealDetail> loggedDeal(int brokerType)
{
    const auto deal = makeDeal(testAccount(brokerType, "8800"), "SH", "600000", '1', 300);
    deal->m_nHedgeFlag = '1';
    deal->m_nDirection = '1';
    deal->m_dPrice = 10.25;
    deal->m_strOrderSysID = "O7";
    deal->m_strDealID = "D9";
    deal->m_strOrderRef = "R3";
    deal->m_nBrokerPriceType = 50;
    deal->m_nEntrustType = '6';
    deal->m_nStkHold = 1234567890123LL;
    deal->m_dCommission = 5.5;
    return deal;
}

TEST(DealLogTest, TextsWithAndWithoutTag)
{
    const auto stock = loggedDeal(2);
    const std::string id = accountDisplayID(stock->m_accountInfo);
    // An untagged deal has no date, which leaves two spaces between "date" and "oid", and its
    // portfolio prints as -1. The long form puts the command number in front and the entrust type
    // at the end.
    const std::string untagged = "[2-" + id +
                                 "] [SH|600000] off 49 nhedge 49 dnum 300 date  oid O7 price 10.25 dir 49 dId D9 "
                                 "ref R3 prop 50 pf-1";
    EXPECT_EQ(untagged, H::getLogString(stock, false));
    EXPECT_EQ("[cmd|-1] " + untagged + " type 54 stkHold 1234567890123", H::getLogString(stock, true));

    // The tag supplies exactly three parts of the text: the date, the portfolio and the command
    // number.
    stock->m_orderTag = boost::make_shared<CKpOrderTag>();
    stock->m_orderTag->m_strDate = "20240105";
    stock->m_orderTag->m_nPortfolioId = 12;
    stock->m_orderTag->m_nCommandId = 77;
    const std::string tagged = "[2-" + id +
                               "] [SH|600000] off 49 nhedge 49 dnum 300 date 20240105 oid O7 price 10.25 dir 49 "
                               "dId D9 ref R3 prop 50 pf12";
    EXPECT_EQ(tagged, H::getLogString(stock, false));
    EXPECT_EQ("[cmd|77] " + tagged + " type 54 stkHold 1234567890123", H::getLogString(stock, true));

    // A futures deal has the same holding set, but its long form ends after the type: the stkHold
    // part belongs to the stock account.
    const auto futures = loggedDeal(1);
    EXPECT_EQ("[cmd|-1] " + H::getLogString(futures, false) + " type 54", H::getLogString(futures, true));

    // Without an account the whole text is empty, not just its account part.
    futures->m_accountInfo.reset();
    EXPECT_EQ("", H::getLogString(futures, true));
    EXPECT_EQ("", H::getLogString(boost::shared_ptr<CDealDetail>(), false));
}

TEST(DealLogTest, PrintLogsTheDealAtInfo)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const auto deal = loggedDeal(2);
    H::print(deal);
    const auto info = capture.messagesAt(log4cxx::Level::INFO_INT);
    // Stops the test here if the count is wrong, since the first element is read next.
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ("[subaccount on deal]:  " + deal->m_accountInfo->getKey() +
                  " : SH600000 bizNo D9 ref R3 entrustNo O7 offset 49 dir 49 price 10.25 vol 300 comssion 5.5",
              info[0]);

    // Cleared so the line of the first deal does not count. A deal without account and a null deal
    // must both be passed over silently.
    capture.appender().clear();
    deal->m_accountInfo.reset();
    H::print(deal);
    H::print(boost::shared_ptr<CDealDetail>());
    EXPECT_TRUE(capture.messages().empty());
}

}  // namespace
}  // namespace qnservice
