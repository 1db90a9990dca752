// Margin, commission and money that live futures, futures-option and arbitrage orders freeze; the totals over an
// order's open volume and the change between two versions of one order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/COrderDetailHelper.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "support/CapturingAppender.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

using test::CRecordingCalculator;
using test::CTraderCenterScope;

// Left in a result that must not be written.
const double kUntouched = 42.0;

// Rates of every fee record here: margin long 0.1 + 5 per lot, short 0.2 + 7; commission open 0.0001 + 1,
// close 0.0002 + 2; exercise 0.0004 + 4.
const double kLongRate = 0.1;
// The per-lot part is added to the rate part, so one lot of 3600 at multiple 10 needs 3600 * 10 *
// 0.1 + 5 = 3605 when long and 3600 * 10 * 0.2 + 7 = 7207 when short. With four different numbers,
// a wrong side or a dropped part changes the result.
const double kLongPerLot = 5.0;
const double kShortRate = 0.2;
const double kShortPerLot = 7.0;

// Expected margin worked out apart from the helper under test, from the same rates makeFee puts on
// the record. For 2 lots at 3600 and multiple 10 it is 72000 * 0.1 + 2 * 5 = 7210. Change the
// rates here and in makeFee together.
double longMargin(double price, int volume, int multiple)
{
    return volume * price * multiple * kLongRate + volume * kLongPerLot;
}

// The short side of the same sum: 2 lots at 3600 and multiple 10 give 72000 * 0.2 + 2 * 7 = 14414,
// about twice the long figure, so a mixed-up direction cannot pass.
double shortMargin(double price, int volume, int multiple)
{
    return volume * price * multiple * kShortRate + volume * kShortPerLot;
}

// Opening commission is rounded half up to two decimals: scaled by 100, raised by 0.5 and cut to
// an integer. One lot at 3333 and multiple 10 costs 3.333 + 1 = 4.333, which becomes 433.8, then
// 433, then 4.33. Close and exercise amounts are written out unrounded in the tests that need
// them.
double openCommission(double price, int volume, int multiple)
{
    return static_cast<double>(static_cast<long long>((volume * price * multiple * 0.0001 + volume * 1.0) * 100 + 0.5))
        / 100;
}

// Gives each test a fresh futures account, a data store for it and a recording calculator. Fee
// records and orders built by the helpers point at the same m_account object, so a test that
// changes the account changes what they see as well. The helper under test is reached in two ways:
// with a fee record passed in, or with the store, in which case the record must have been filed by
// addFee.
class OrderFrozenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nBrokerType = BROKER_TYPE_FUTURE;
        m_account->m_nPlatformId = 21001;
        m_account->m_strBrokerID = "broker";
        m_account->m_strAccountID = "8800123";
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        m_calculator = boost::make_shared<CRecordingCalculator>();
        // The calculator is installed in the trader centre and also kept in the fixture, so a test
        // can set its answers and read back the calls made to it.
        m_traderCenter->setCalculator(m_calculator);
    }

    // Builds a complete record but files it nowhere. Tests that pass the record straight to the
    // helper can use this alone; the store forms need addFee.
    boost::shared_ptr<CInstrumentFee> makeFee(const std::string& market, const std::string& code, int multiple)
    {
        const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
        fee->m_accountInfo = m_account;
        fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        fee->m_instrumentDetail->ExchangeID = market;
        fee->m_instrumentDetail->InstrumentID = code;
        fee->m_instrumentDetail->VolumeMultiple = multiple;
        // The two limits and the previous settlement price differ from each other and from the
        // 3600 that makeOrder uses, so a result shows which price was taken. For 2 long lots the
        // margin is 8010 at 4000, 7010 at 3500 and 7210 at 3600.
        fee->m_instrumentDetail->UpStopPrice = 4000.0;
        fee->m_instrumentDetail->DownStopPrice = 3000.0;
        fee->m_instrumentDetail->PreSettlementPrice = 3500.0;
        const boost::shared_ptr<CMarginRateDetail> margin = boost::make_shared<CMarginRateDetail>();
        margin->m_dLongMarginRatioByMoney = kLongRate;
        margin->m_dLongMarginRatioByVolume = kLongPerLot;
        margin->m_dShortMarginRatioByMoney = kShortRate;
        margin->m_dShortMarginRatioByVolume = kShortPerLot;
        // One margin entry with its hedge flag left at the default. Speculation finds rates
        // through it, while MarginOfOneInstrument shows that flag '3' does not.
        fee->m_vecMarginRates = {margin};
        fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
        fee->m_commissionRate->m_dOpenRateByMoney = 0.0001;
        fee->m_commissionRate->m_dOpenRateByVolume = 1.0;
        fee->m_commissionRate->m_dCloseRateByMoney = 0.0002;
        fee->m_commissionRate->m_dCloseRateByVolume = 2.0;
        fee->m_commissionRate->m_dExerciseRateByMoney = 0.0004;
        fee->m_commissionRate->m_dExerciseRateByVolume = 4.0;
        return fee;
    }

    // Files the record under account key, market and code, the three values a store lookup has to
    // match. The account must already have its ids, which SetUp sees to. The returned pointer is
    // the filed record itself, and tests use it to change rates after filing.
    boost::shared_ptr<CInstrumentFee> addFee(const std::string& market, const std::string& code, int multiple)
    {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(market, code, multiple);
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), market, code, fee);
        return fee;
    }

    // A live opening buy of 5 lots at 3600, none traded.
    boost::shared_ptr<COrderDetail> makeOrder(const std::string& market, const std::string& code)
    {
        // Order id, secondary type and frozen amounts stay at their defaults. Tests set them where
        // they matter: the id to match deals, the amounts to compare two versions of an order.
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = m_account;
        order->m_strExchangeID = market;
        order->m_strInstrumentID = code;
        order->m_nDirection = ENTRUST_BUY;
        order->m_nOffsetFlag = OFFSET_FLAG_OPEN;
        order->m_nHedgeFlag = '1';
        order->m_dLimitPrice = 3600.0;
        order->m_nVolumeTotal = 5;
        order->m_nVolumeTraded = 0;
        order->m_nVolumeRemain = 5;
        order->m_nEntrustStatus = ENTRUST_STATUS_REPORTED;
        return order;
    }

    // Changes the status alone. The order still shows 5 lots remaining and none traded, so a 0 for
    // a completed order comes from its status and not from its volumes.
    static void complete(COrderDetail& order) { order.m_nEntrustStatus = ENTRUST_STATUS_CANCELED; }

    // Files a buy deal D1 of `volume` lots of the order into the store.
    void pushDeal(const std::string& market, const std::string& code, const std::string& orderId, int volume)
    {
        // The store ties a deal to its order by the order id, so the id passed here must equal the
        // order's m_strOrderSysID. The deal id is fixed at D1, and each test that uses this helper
        // pushes a single deal.
        const auto deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = m_account;
        deal->m_strExchangeID = market;
        deal->m_strInstrumentID = code;
        deal->m_strOrderSysID = orderId;
        deal->m_strDealID = "D1";
        deal->m_nDirection = ENTRUST_BUY;
        deal->m_nVolume = volume;
        m_store->updateData(deal, false);
    }

    // Declared first, so it is constructed before the pointers below and destroyed after them: the
    // trader centre outlives the fixture's own references to the account, store and calculator.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CRecordingCalculator> m_calculator;
};

// ---- Frozen margin -------------------------------------------------------------------------------------------

TEST_F(OrderFrozenTest, MarginOfOneInstrument)
{
    // The record is passed directly, so this test needs neither the store nor the fee centre.
    const boost::shared_ptr<CInstrumentFee> fee = makeFee("DF", "m2405", 10);
    // Flags are held as plain integers with character values and cast at the call. The two market
    // rows give price 0 and expect the limit on the order's own side: 2 * 4000 * 10 * 0.1 + 10 =
    // 8010 for the buy and 2 * 3000 * 10 * 0.2 + 14 = 12014 for the sell.
    struct {
        const char* label;
        int offsetFlag;
        int direction;
        double price;
        int volume;
        double expected;
    } const cases[] = {
        {"open buy at its price", '0', '0', 3600.0, 2, longMargin(3600.0, 2, 10)},
        {"open sell at its price", '0', '1', 3600.0, 2, shortMargin(3600.0, 2, 10)},
        {"market buy at the upper limit", '0', '0', 0.0, 2, longMargin(4000.0, 2, 10)},
        {"market sell at the lower limit", '0', '1', 0.0, 2, shortMargin(3000.0, 2, 10)},
        {"close", '1', '0', 3600.0, 2, 0.0},
        {"close today", '3', '1', 3600.0, 2, 0.0},
        {"close yesterday", '4', '1', 3600.0, 2, 0.0},
        {"no volume", '0', '0', 3600.0, 0, 0.0},
    };
    for (const auto& c : cases) {
        // Reset for each row, so the rows that expect 0 prove that 0 was written and not that the
        // result was left alone.
        double margin = kUntouched;
        ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(fee, static_cast<EOffset_Flag_Type>(c.offsetFlag),
                                                         static_cast<EEntrustBS>(c.direction), HEDGE_FLAG_SPECULATION,
                                                         c.price, c.volume, margin))
            << c.label;
        EXPECT_DOUBLE_EQ(margin, c.expected) << c.label;
    }
    double margin = kUntouched;
    // A null fee record counts as success with 0 written. The commission calculation treats the
    // same input differently: CommissionOfOrders expects false there.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(boost::shared_ptr<CInstrumentFee>(), OFFSET_FLAG_OPEN,
                                                     ENTRUST_BUY, HEDGE_FLAG_SPECULATION, 3600.0, 2, margin));
    EXPECT_EQ(margin, 0.0);
    // A hedge flag without rates fails and leaves the margin.
    margin = kUntouched;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY,
                                                      static_cast<EHedge_Flag_Type>('3'), 3600.0, 2, margin));
    EXPECT_EQ(margin, kUntouched);
}

TEST_F(OrderFrozenTest, FuturesOptionsTakeTheExchangeOptionMargin)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee("DFO", "m2405-C-3000", 10);
    double margin = kUntouched;
    // The record still carries the futures rates, by which 2 bought lots at 35.5 would hold 2 *
    // 35.5 * 10 * 0.1 + 10 = 81. The 0 shows that the option market does not fall through to them.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, HEDGE_FLAG_SPECULATION,
                                                     35.5, 2, margin));
    EXPECT_EQ(margin, 0.0) << "a bought option holds no margin";
    // The written option's formulas are not available: no margin is given.
    margin = kUntouched;
    // Here the futures rates would give 2 * 35.5 * 10 * 0.2 + 14 = 156. False with the result left
    // alone keeps a caller from taking that figure for an option margin.
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin(fee, OFFSET_FLAG_OPEN, ENTRUST_SELL, HEDGE_FLAG_SPECULATION,
                                                      35.5, 2, margin));
    EXPECT_EQ(margin, kUntouched);
}

TEST_F(OrderFrozenTest, MarginOfOrders)
{
    const boost::shared_ptr<CInstrumentFee> fee = addFee("DF", "m2405", 10);
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2405");
    // The total stays at 5, so the result tells the two volumes apart: 3 lots give 10815 and 5
    // would give 18025. The same order then goes through the form that takes a fee record and the
    // form that takes the store, and both must agree.
    order->m_nVolumeRemain = 3;
    double margin = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, fee));
    EXPECT_DOUBLE_EQ(margin, longMargin(3600.0, 3, 10)) << "the remaining volume at the limit price";
    margin = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, m_store));
    EXPECT_DOUBLE_EQ(margin, longMargin(3600.0, 3, 10));

    // The margin still holds 10815 from the call above, so the 0 checked below must have been
    // written by this call.
    order->m_nVolumeRemain = 0;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, fee));
    EXPECT_EQ(margin, 0.0);

    const boost::shared_ptr<COrderDetail> completed = makeOrder("DF", "m2405");
    complete(*completed);
    margin = kUntouched;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*completed, margin, fee));
    EXPECT_EQ(margin, 0.0);

    // Account forms: false without a store; a failed computation keeps the caller's value and answers true.
    margin = kUntouched;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin(*order, margin, boost::shared_ptr<CAccountData>()));
    // DBL_MAX stands for a rate that was not set. The record was changed after addFee filed it,
    // and the store form still meets the new value because the fee centre holds this same object.
    fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = DBL_MAX;
    // A fresh order is needed, since the first one now has no remaining lots and would be priced 0
    // for that reason.
    const boost::shared_ptr<COrderDetail> unrated = makeOrder("DF", "m2405");
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*unrated, margin, m_store));
    EXPECT_EQ(margin, kUntouched);
    // No fee record for the code: nothing frozen.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*makeOrder("DF", "y2405"), margin, m_store));
    EXPECT_EQ(margin, 0.0);
}

TEST_F(OrderFrozenTest, MarginOfOrderRequests)
{
    addFee("DF", "m2405", 10);
    COrderInfo request;
    request.m_strExchangeID = "DF";
    request.m_strInstrumentID = "m2405";
    request.m_nDirection = ENTRUST_SELL;
    request.m_nOffsetFlag = OFFSET_FLAG_OPEN;
    // A request has no remaining volume to go by, so its full volume is priced: 4 * 3600 * 10 *
    // 0.2 + 4 * 7 = 28828.
    request.m_dPrice = 3600.0;
    request.m_nVolume = 4;
    double margin = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(request, margin, m_store));
    EXPECT_DOUBLE_EQ(margin, shortMargin(3600.0, 4, 10));

    // Any completed amount, even 1.0 against a 4-lot request, is enough here to bring the frozen
    // margin to 0; it is not reduced in proportion.
    request.m_dCompletedAmount = 1.0;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(request, margin, m_store));
    EXPECT_EQ(margin, 0.0);
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin(request, margin, boost::shared_ptr<CAccountData>()));
}

TEST_F(OrderFrozenTest, ArbitrageMarginIsTheLargerLeg)
{
    // Legs at previous settlement 3500 (m2405, multiple 10) and 2000 (m2409, multiple 20).
    addFee("DF", "m2405", 10);
    // The price and multiple are chosen so that the second leg is the larger: 5 * 2000 * 20 * 0.1
    // + 25 = 20025 against 5 * 3500 * 10 * 0.1 + 25 = 17525. An implementation that took the first
    // leg or the sum would fail.
    const boost::shared_ptr<CInstrumentFee> second = addFee("DF", "m2409", 20);
    second->m_instrumentDetail->PreSettlementPrice = 2000.0;
    // The code names both legs, split at the ampersand, and each is looked up on its own in the
    // order's market. The order's limit price of 3600 plays no part in the margin, as it prices
    // the spread as a whole and the legs go by previous settlement.
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "SP m2405&m2409");
    double margin = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, m_store));
    EXPECT_DOUBLE_EQ(margin, std::max(longMargin(3500.0, 5, 10), longMargin(2000.0, 5, 20)));

    // Both legs in the order's direction.
    order->m_nDirection = ENTRUST_SELL;
    // Sold, the legs hold 35035 and 40035, so the answer is 40035. Had the second leg been turned
    // round to a buy, it would hold 20025 and the first leg would win.
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, m_store));
    EXPECT_DOUBLE_EQ(margin, std::max(shortMargin(3500.0, 5, 10), shortMargin(2000.0, 5, 20)));

    // A leg without fee record counts 0.
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*makeOrder("DF", "SP m2405&y2409"), margin, m_store));
    EXPECT_DOUBLE_EQ(margin, longMargin(3500.0, 5, 10));
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*makeOrder("DF", "SP y2405&y2409"), margin, m_store));
    EXPECT_EQ(margin, 0.0);

    // A close or a completed order freezes none.
    order->m_nOffsetFlag = OFFSET_FLAG_CLOSE;
    margin = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, m_store));
    EXPECT_EQ(margin, 0.0);

    // A failing leg fails the order and leaves the margin.
    second->m_vecMarginRates[0]->m_dLongMarginRatioByVolume = DBL_MAX;
    // The order is asked with the failing leg second and then first, so a good leg already
    // computed must not leak into the result in either arrangement. The marker is set once and has
    // to survive both calls.
    margin = kUntouched;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin(*makeOrder("DF", "SP m2405&m2409"), margin, m_store));
    EXPECT_EQ(margin, kUntouched);
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin(*makeOrder("DF", "SP m2409&m2405"), margin, m_store));
    EXPECT_EQ(margin, kUntouched);

    // Calling the leg form directly without a store also answers false, but it writes 0 over the
    // marker, unlike the failing leg above, which leaves the caller's value.
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMargin("DF", "m2405", "m2409", boost::shared_ptr<CAccountData>(),
                                                      margin, '0', '0', '1', false, 5));
    EXPECT_EQ(margin, 0.0);
}

// ---- Frozen commission ---------------------------------------------------------------------------------------

TEST_F(OrderFrozenTest, CommissionOfOrders)
{
    const boost::shared_ptr<CInstrumentFee> fee = addFee("DF", "m2405", 10);
    // Worked figures for 5 lots at 3600 and multiple 10: opening costs 180000 * 0.0001 + 5 = 23
    // and closing 180000 * 0.0002 + 10 = 46. A secondary type waives the commission for a sell but
    // not for a buy, and INT_MAX counts as unset, so that sell pays as usual.
    struct {
        const char* label;
        int direction;
        int offsetFlag;
        int secondaryType;
        bool completed;
        double expected;
    } const cases[] = {
        {"open buy", '0', '0', 0, false, openCommission(3600.0, 5, 10)},
        {"close still pays", '1', '1', 0, false, 5 * 3600.0 * 10 * 0.0002 + 5 * 2.0},
        {"sell of a secondary type", '1', '0', 5, false, 0.0},
        {"sell with an unset secondary type", '1', '0', INT_MAX, false, openCommission(3600.0, 5, 10)},
        {"buy of a secondary type", '0', '0', 5, false, openCommission(3600.0, 5, 10)},
        {"completed", '0', '0', 0, true, 0.0},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2405");
        order->m_nDirection = c.direction;
        order->m_nOffsetFlag = c.offsetFlag;
        order->m_nSecondaryType = c.secondaryType;
        if (c.completed) {
            complete(*order);
        }
        // Each row goes through both forms with the marker set again in between, so the store form
        // cannot pass on the value the first call left.
        double commission = kUntouched;
        ASSERT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, fee)) << c.label;
        EXPECT_DOUBLE_EQ(commission, c.expected) << c.label;
        commission = kUntouched;
        ASSERT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, m_store)) << c.label;
        EXPECT_DOUBLE_EQ(commission, c.expected) << c.label;
    }
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2405");
    // One marker serves the three calls below, so the final check shows that none of them wrote a
    // commission, whether they answered false or true.
    double commission = kUntouched;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenCommission(*order, commission, boost::shared_ptr<CInstrumentFee>()));
    EXPECT_FALSE(COrderDetailHelper::calcFrozenCommission(*order, commission, boost::shared_ptr<CAccountData>()));
    // The account form reports success for a single code whatever the fee record answers.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*makeOrder("DF", "y2405"), commission, m_store));
    EXPECT_EQ(commission, kUntouched);
}

TEST_F(OrderFrozenTest, ExerciseCommissionOnFuturesOptionAccounts)
{
    // The broker type is changed on the shared account, which the fee record and the order made
    // below also point to.
    m_account->m_nBrokerType = BROKER_TYPE_FUTURE_OPTION;
    addFee("DFO", "m2405-C-3000", 10);
    const boost::shared_ptr<COrderDetail> order = makeOrder("DFO", "m2405-C-3000");
    // The exercise rates apply with this operation type, the exercise offset flag and a
    // futures-option account together. The second half of the test changes the account type alone
    // and loses them.
    order->m_nOperationType = 59;
    order->m_nOffsetFlag = OFFSET_FLAG_EXERCISE;
    order->m_dLimitPrice = 33.3;
    double commission = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, m_store));
    // The amount is 0.666 + 20 = 20.666. Rounded to two decimals, as an opening commission is, it
    // would be 20.67 and the check would fail.
    EXPECT_DOUBLE_EQ(commission, 5 * 33.3 * 10 * 0.0004 + 5 * 4.0) << "exercise rates, not rounded";

    // Another broker type goes by the offset flag's rates: an exercise there has none.
    m_account->m_nBrokerType = BROKER_TYPE_FUTURE;
    commission = kUntouched;
    // True with the value left as given: the store form reports success even though no commission
    // could be worked out, so a caller cannot rely on the return value to know that the amount was
    // written.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, m_store));
    EXPECT_EQ(commission, kUntouched);
}

TEST_F(OrderFrozenTest, ArbitrageCommissionSumsTheLegsAtTheirUpperLimits)
{
    addFee("DF", "m2405", 10);
    const boost::shared_ptr<CInstrumentFee> second = addFee("DF", "m2409", 20);
    // Each leg is priced at its own upper limit and not at the order's 3600 or at previous
    // settlement. The first leg costs 2 * 4000 * 10 * 0.0001 + 2 = 10 and the second 2 * 2500 * 20
    // * 0.0001 + 2 * 3 = 16, together 26.
    second->m_instrumentDetail->UpStopPrice = 2500.0;
    // The second leg closes: its rates show whether the calculator's direction reached it.
    second->m_commissionRate->m_dOpenRateByVolume = 3.0;
    // The second leg's direction is not derived by the helper but asked of the trader centre's
    // calculator. The test supplies the answer and checks below that it was asked once, with '0'.
    m_calculator->secondLegDirection = [](int) { return '7'; };
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "SP m2405&m2409");
    order->m_nVolumeRemain = 2;
    double commission = kUntouched;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, m_store));
    const double first = openCommission(4000.0, 2, 10);
    const double secondLeg = 2 * 2500.0 * 20 * 0.0001 + 2 * 3.0;
    EXPECT_DOUBLE_EQ(commission, first + secondLeg);
    const std::vector<test::CCalculatorCall> calls = m_calculator->calls("getSecondLegDirection");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number, '0');

    // A leg that fails counts 0; a leg without fee record fails the order.
    second->m_commissionRate->m_dOpenRateByMoney = DBL_MAX;
    // The legs are judged the other way round from the margin: there a leg that cannot be priced
    // fails the order and a leg without a record counts 0, here an unset rate counts 0 and a
    // missing record fails. Keep the two apart when sharing code between them.
    ASSERT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, m_store));
    EXPECT_DOUBLE_EQ(commission, first);
    commission = kUntouched;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenCommission(*makeOrder("DF", "SP m2405&y2409"), commission, m_store));
    EXPECT_EQ(commission, kUntouched);
}

// ---- Frozen money --------------------------------------------------------------------------------------------

TEST_F(OrderFrozenTest, MoneyOfBuyingOrders)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee("DF", "m2405", 10);
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2405");
    double money = kUntouched;
    // Frozen money is margin plus commission, 18025 + 23 = 18048 for this order.
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMoney(*order, money, fee));
    EXPECT_DOUBLE_EQ(money, longMargin(3600.0, 5, 10) + openCommission(3600.0, 5, 10));
    EXPECT_TRUE(COrderDetailHelper::isFrozenMoney(*order));

    const boost::shared_ptr<COrderDetail> sell = makeOrder("DF", "m2405");
    sell->m_nDirection = ENTRUST_SELL;
    money = kUntouched;
    // A live sell freezes no money even when it opens, yet isFrozenMoney still says true for it.
    // That check goes by status and secondary type and does not look at the amount, so the two
    // answers must not be used in place of each other.
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMoney(*sell, money, fee));
    EXPECT_EQ(money, 0.0);
    EXPECT_TRUE(COrderDetailHelper::isFrozenMoney(*sell));
    sell->m_nSecondaryType = 5;
    EXPECT_FALSE(COrderDetailHelper::isFrozenMoney(*sell));

    // Only secondary type 0 counts as unset here.
    order->m_nSecondaryType = INT_MAX;
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMoney(*order, money, fee));
    EXPECT_EQ(money, 0.0);
    // Put back to 0 so that the next result depends on the completed status alone.
    order->m_nSecondaryType = 0;
    complete(*order);
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMoney(*order, money, fee));
    EXPECT_EQ(money, 0.0);
    EXPECT_FALSE(COrderDetailHelper::isFrozenMoney(*order));

    // A failed commission: the margin alone, false.
    const boost::shared_ptr<COrderDetail> live = makeOrder("DF", "m2405");
    // The margin is computed first and is already in the result when the commission fails, so a
    // caller sees 18025 together with false.
    fee->m_commissionRate->m_dOpenRateByVolume = DBL_MAX;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMoney(*live, money, fee));
    EXPECT_DOUBLE_EQ(money, longMargin(3600.0, 5, 10));
    // A failed margin: nothing computed, 0 written.
    fee->m_vecMarginRates.clear();
    money = kUntouched;
    EXPECT_FALSE(COrderDetailHelper::calcFrozenMoney(*live, money, fee));
    EXPECT_EQ(money, 0.0);
}

// ---- Arbitrage frozen amount of the fee helper ---------------------------------------------------------------

TEST_F(OrderFrozenTest, ArbitrageFrozenOfTheFeeHelper)
{
    addFee("DF", "m2405", 10);
    const boost::shared_ptr<CInstrumentFee> second = addFee("DF", "m2409", 20);
    // At previous settlement the legs' margins for 2 lots are 7010 and 8010, so the second is the
    // one that counts.
    second->m_instrumentDetail->PreSettlementPrice = 2000.0;
    double frozen = kUntouched;
    ASSERT_TRUE(CInstrumentFeeHelper::calcFrozen("DF", "m2405", "m2409", m_store, '0', '0', '1', 2, frozen));
    const double margin = std::max(longMargin(3500.0, 2, 10), longMargin(2000.0, 2, 20));
    // Commissions of both legs are added while only the larger margin is held: 8010 + 9 + 10 =
    // 8029. Both are priced at previous settlement here, whereas calcFrozenCommission of an
    // arbitrage order takes the upper limits.
    const double commissions = openCommission(3500.0, 2, 10) + openCommission(2000.0, 2, 20);
    EXPECT_DOUBLE_EQ(frozen, margin + commissions);

    // The second leg trades the other way: with a close, its close rates.
    ASSERT_TRUE(CInstrumentFeeHelper::calcFrozen("DF", "m2405", "m2409", m_store, '1', '1', '1', 2, frozen));
    // First leg 14 + 4 = 18, second leg 16 + 4 = 20, so 38 in all.
    const double closes = 2 * 3500.0 * 10 * 0.0002 + 2 * 2.0 + 2 * 2000.0 * 20 * 0.0002 + 2 * 2.0;
    EXPECT_DOUBLE_EQ(frozen, closes) << "a close freezes no margin";

    frozen = kUntouched;
    // A leg without a fee record fails the whole amount and writes 0. The margin of an arbitrage
    // order is more lenient and counts such a leg as 0.
    EXPECT_FALSE(CInstrumentFeeHelper::calcFrozen("DF", "m2405", "y2409", m_store, '0', '0', '1', 2, frozen));
    EXPECT_EQ(frozen, 0.0);
    // A failing second commission: the parts computed, false.
    second->m_commissionRate->m_dOpenRateByVolume = DBL_MAX;
    EXPECT_FALSE(CInstrumentFeeHelper::calcFrozen("DF", "m2405", "m2409", m_store, '0', '0', '1', 2, frozen));
    // The result is built up in steps, margin first and then each leg's commission, so what is
    // left after the failure is 8010 + 9 = 8019.
    EXPECT_DOUBLE_EQ(frozen, margin + openCommission(3500.0, 2, 10));
}

// ---- Totals and changes --------------------------------------------------------------------------------------

TEST_F(OrderFrozenTest, TotalsOverTheOpenVolume)
{
    addFee("DF", "m2405", 10);
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2405");
    double margin = kUntouched;
    double commission = kUntouched;
    // Starts at -1 because 0 is a real answer for the volume.
    int volume = -1;
    COrderDetailHelper::getOrderFrozen(m_store, order, margin, commission, volume);
    EXPECT_EQ(volume, 5);
    EXPECT_DOUBLE_EQ(margin, longMargin(3600.0, 5, 10));
    EXPECT_DOUBLE_EQ(commission, openCommission(3600.0, 5, 10));

    // Two lots traded whose deals have not arrived still count, with the three open.
    order->m_strOrderSysID = "77";
    // The open volume is total less traded plus the traded lots with no deal in the store: 5 - 2 +
    // 2 = 5. The id set above is what deals would be matched by, and none has been pushed.
    order->m_nVolumeTraded = 2;
    COrderDetailHelper::getOrderFrozen(m_store, order, margin, commission, volume);
    EXPECT_EQ(volume, 5);

    // Completed with no pending deals: nothing.
    const boost::shared_ptr<COrderDetail> completed = makeOrder("DF", "m2405");
    complete(*completed);
    COrderDetailHelper::getOrderFrozen(m_store, completed, margin, commission, volume);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(margin, 0.0);

    // Without a fee record only the volume is written.
    margin = kUntouched;
    commission = kUntouched;
    // The volume was 0 after the completed order, so the 5 below shows that it is written before
    // the missing fee record ends the pricing.
    COrderDetailHelper::getOrderFrozen(m_store, makeOrder("DF", "y2405"), margin, commission, volume);
    EXPECT_EQ(volume, 5);
    EXPECT_EQ(margin, kUntouched);
    EXPECT_EQ(commission, kUntouched);
    // A null order is accepted and resets the volume to 0.
    COrderDetailHelper::getOrderFrozen(m_store, boost::shared_ptr<COrderDetail>(), margin, commission, volume);
    EXPECT_EQ(volume, 0);
}

TEST_F(OrderFrozenTest, ChangeBetweenTwoVersionsOfAnOrder)
{
    addFee("DF", "m2405", 10);
    const boost::shared_ptr<COrderDetail> previous = makeOrder("DF", "m2405");
    // Both versions carry amounts far from the 18025 and 23 the rates would give, so the change of
    // 50 and 1.5 proves that the carried amounts are subtracted and nothing is priced again.
    previous->m_dFrozenMargin = 100.0;
    previous->m_dFrozenCommission = 3.0;
    // Only the total differs between the versions; both have 5 remaining. The volume change of 1
    // is therefore 5 - 4, taken from the totals.
    previous->m_nVolumeTotal = 4;
    const boost::shared_ptr<COrderDetail> updated = makeOrder("DF", "m2405");
    updated->m_dFrozenMargin = 150.0;
    updated->m_dFrozenCommission = 4.5;

    double margin = kUntouched;
    double commission = kUntouched;
    int volume = -1;
    COrderDetailHelper::getOrderFrozenDiff(m_store, updated, previous, margin, commission, volume);
    EXPECT_DOUBLE_EQ(margin, 50.0);
    EXPECT_DOUBLE_EQ(commission, 1.5);
    EXPECT_EQ(volume, 1);

    // A new order: its own amounts; amounts it does not carry yet count 0.
    COrderDetailHelper::getOrderFrozenDiff(m_store, updated, boost::shared_ptr<COrderDetail>(), margin, commission,
                                           volume);
    EXPECT_DOUBLE_EQ(margin, 150.0);
    EXPECT_EQ(volume, 5);
    const boost::shared_ptr<COrderDetail> unvalued = makeOrder("DF", "m2405");
    COrderDetailHelper::getOrderFrozenDiff(m_store, unvalued, previous, margin, commission, volume);
    EXPECT_DOUBLE_EQ(margin, -100.0);
    EXPECT_DOUBLE_EQ(commission, -3.0);

    // Cancelling an untraded order of 5 lots releases what those 5 lots froze.
    const boost::shared_ptr<COrderDetail> cancelled = makeOrder("DF", "m2405");
    complete(*cancelled);
    // The old version carries 150 and 4.5, but the release is -18025 and -23: on a cancel the lots
    // are priced again from the fee record, and the carried amounts are not used.
    COrderDetailHelper::getOrderFrozenDiff(m_store, cancelled, updated, margin, commission, volume);
    EXPECT_DOUBLE_EQ(margin, -longMargin(3600.0, 5, 10));
    EXPECT_DOUBLE_EQ(commission, -openCommission(3600.0, 5, 10));
    EXPECT_EQ(volume, -5);

    // No change: partly traded and live, completed after a completed one, completed without an old one, deals of
    // the new version still missing, no new version.
    const boost::shared_ptr<COrderDetail> partly = makeOrder("DF", "m2405");
    // No order id is set here, while the pending order below has one and claims 5 traded lots for
    // which the store has no deal.
    partly->m_nVolumeTraded = 1;
    const boost::shared_ptr<COrderDetail> pending = makeOrder("DF", "m2405");
    pending->m_strOrderSysID = "77";
    pending->m_nVolumeTraded = 5;
    // Five different reasons for the same answer of no change. The labels say which one failed,
    // since the three zeros look alike.
    const struct {
        const char* label;
        boost::shared_ptr<COrderDetail> next;
        boost::shared_ptr<COrderDetail> old;
    } unchanged[] = {
        {"partly traded", partly, previous},
        {"both completed", cancelled, cancelled},
        {"completed, no old", cancelled, boost::shared_ptr<COrderDetail>()},
        {"deals missing", pending, previous},
        {"no new", boost::shared_ptr<COrderDetail>(), previous},
    };
    for (const auto& c : unchanged) {
        // All three start at values other than 0, so the zeros must be written. getOrderFrozen
        // behaves differently and leaves margin and commission alone when it cannot price them.
        margin = kUntouched;
        commission = kUntouched;
        volume = -1;
        COrderDetailHelper::getOrderFrozenDiff(m_store, c.next, c.old, margin, commission, volume);
        EXPECT_EQ(margin, 0.0) << c.label;
        EXPECT_EQ(commission, 0.0) << c.label;
        EXPECT_EQ(volume, 0) << c.label;
    }
}

// A live order with fills gets no derived change: all 0 by design, said once per instrument and store so that the
// 0 is not read as "nothing moved". The code is this test's own.
TEST_F(OrderFrozenTest, APartlyFilledLiveOrdersChangeIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    // Logging is made synchronous so that the lines are already in the capture when they are
    // counted. The capture is declared after the guard and so is taken down before it.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    addFee("DF", "m2976", 10);
    const boost::shared_ptr<COrderDetail> previous = makeOrder("DF", "m2976");
    previous->m_strOrderSysID = "P1";
    const boost::shared_ptr<COrderDetail> partly = makeOrder("DF", "m2976");
    partly->m_strOrderSysID = "P1";
    partly->m_nVolumeTraded = 2;
    partly->m_nVolumeRemain = 3;
    partly->m_nEntrustStatus = ENTRUST_STATUS_PART_SUCC;
    // The deal goes in before the change is asked. Otherwise the traded lots would lack their
    // deals, which is a separate reason for answering 0 with a line of its own.
    pushDeal("DF", "m2976", "P1", 2);
    ASSERT_EQ(0, m_store->getUnRevDealVolume(partly));
    // Two rounds are enough to see both levels: the first answer is logged at INFO and the repeat
    // at DEBUG. The zeros themselves are the same each time.
    for (int i = 0; i < 2; ++i) {
        double margin = kUntouched;
        double commission = kUntouched;
        int volume = -1;
        COrderDetailHelper::getOrderFrozenDiff(m_store, partly, previous, margin, commission, volume);
        EXPECT_EQ(0.0, margin);
        EXPECT_EQ(0.0, commission);
        EXPECT_EQ(0, volume);
    }
    // The full text is compared, so rewording the message in the helper means changing it here
    // too. It also tells the host what to compute in place of the 0.
    const std::string line = "COrderDetailHelper::getOrderFrozenDiff : order P1 of DF.m2976 for account " +
                             m_account->getKey() +
                             " is live with 2 lots traded: changes answered 0 (for a partly filled order take "
                             "calcFrozenMargin and calcFrozenCommission of the new version less those of the old)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// Traded lots whose deals have not come in are priced as open: a host reading total minus traded sees more, so
// the first such answer per store and instrument says why. The codes are this test's own.
TEST_F(OrderFrozenTest, TradedLotsWithoutTheirDealsAreSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    addFee("DF", "m2981", 10);
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2981");
    order->m_strOrderSysID = "Q1";
    // Traded is raised but no deal is pushed, so the 2 lots stay in the priced volume and both
    // rounds give 5 lots and 18025.
    order->m_nVolumeTraded = 2;
    double margin = kUntouched;
    double commission = kUntouched;
    int volume = -1;
    for (int i = 0; i < 2; ++i) {
        COrderDetailHelper::getOrderFrozen(m_store, order, margin, commission, volume);
        EXPECT_EQ(volume, 5);
        EXPECT_DOUBLE_EQ(margin, longMargin(3600.0, 5, 10));
    }
    const std::string line = "COrderDetailHelper::getOrderFrozen : order Q1 of DF.m2981 for account " +
                             m_account->getKey() +
                             ": 2 traded lots have no deal in the store yet and are priced with its open lots (push "
                             "the deals)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // With the deal in, the three open lots alone, and nothing more said.
    pushDeal("DF", "m2981", "Q1", 2);
    // m_nVolumeRemain was left at 5 throughout, so the 3 comes from total less traded now that no
    // deal is missing: 3 * 3600 * 10 * 0.1 + 15 = 10815.
    COrderDetailHelper::getOrderFrozen(m_store, order, margin, commission, volume);
    EXPECT_EQ(volume, 3);
    EXPECT_DOUBLE_EQ(margin, longMargin(3600.0, 3, 10));
    // One INFO and one DEBUG line from the two rounds above; a third would mean the message is
    // still logged once the deal is in.
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// A spread order's legs take its remaining volume too: left 0 on a live order, the store form answers 0 and says
// so as it does for one code. The codes are this test's own.
TEST_F(OrderFrozenTest, ASpreadOrderWithoutItsRemainingVolumeIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    addFee("DF", "m2978", 10);
    addFee("DF", "m2979", 10);
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "SP m2978&m2979");
    // The order is live with 5 in total and none traded, so a remaining volume of 0 contradicts
    // its other fields. That mismatch is what the line reports.
    order->m_nVolumeRemain = 0;
    double margin = kUntouched;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, m_store));
    EXPECT_DOUBLE_EQ(0.0, margin);
    const std::string line = "COrderDetailHelper::calcFrozenMargin : an order of DF.SP m2978&m2979 for account " +
                             m_account->getKey() +
                             " has remaining volume (m_nVolumeRemain) 0 of 5, 0 traded: its frozen margin priced 0 "
                             "(set m_nVolumeRemain)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    // With the volume set, both legs cost 5 * 3500 * 10 * 0.1 + 25 = 17525, so either may be the
    // larger. The count over both levels stays at 1, which also shows that the two legs did not
    // each log a line.
    order->m_nVolumeRemain = 5;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, m_store));
    EXPECT_DOUBLE_EQ(longMargin(3500.0, 5, 10), margin);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// A market order's frozen commission is priced at its own price 0, so only the rates by volume count; both order
// forms say so once per store and instrument, while the margin takes the side's limit price.
TEST_F(OrderFrozenTest, AMarketOrdersCommissionByMoneyIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const boost::shared_ptr<CInstrumentFee> fee = addFee("DF", "m2977", 10);  // this test's own code
    const boost::shared_ptr<COrderDetail> order = makeOrder("DF", "m2977");
    // A limit price of 0 is what marks a market order for these calculations.
    order->m_dLimitPrice = 0.0;
    double commission = kUntouched;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, fee));
    EXPECT_DOUBLE_EQ(5 * 1.0, commission);  // 5 lots at 1 a lot; nothing by money
    commission = kUntouched;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, m_store));
    EXPECT_DOUBLE_EQ(5 * 1.0, commission);
    double margin = kUntouched;
    // The margin of the same order is not affected by the zero price: it takes the buy side's 4000
    // and gives 20025, which is why the message contrasts the two.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*order, margin, fee));
    EXPECT_DOUBLE_EQ(5 * 10 * 4000.0 * kLongRate + 5 * kLongPerLot, margin);  // at UpStopPrice
    // The wording is shared and only the calling function's name differs, so both expected lines
    // are built from one text.
    const auto saidBy = [this](const std::string& call) {
        return "COrderDetailHelper::" + call + " : a market order (m_dLimitPrice 0) of DF.m2977 for account " +
               m_account->getKey() +
               " is charged at price 0: only rates by volume count in its frozen commission (the margin takes the "
               "side's limit price, the commission does not; pass a price of your own to "
               "CInstrumentFeeHelper::calcCommission)";
    };
    const std::string line = saidBy("calcFrozenCommission");
    // The fee-record form was called first and the store form second, so one line at each level
    // means the two forms share one memory of what was said.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // getOrderFrozen prices the commission at the order's price too, and says so under its own name.
    int volume = -1;
    // Counting starts afresh under this name: the first round logs at INFO although
    // calcFrozenCommission has already reported the same order.
    for (int i = 0; i < 2; ++i) {
        COrderDetailHelper::getOrderFrozen(m_store, order, margin, commission, volume);
        EXPECT_EQ(5, volume);
        EXPECT_DOUBLE_EQ(5 * 1.0, commission);
    }
    const std::string totals = saidBy("getOrderFrozen");
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, totals));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, totals));

    // An order with a price says nothing.
    order->m_dLimitPrice = 3600.0;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*order, commission, fee));
    COrderDetailHelper::getOrderFrozen(m_store, order, margin, commission, volume);
    // The counts are the same as before the price was set, for both function names.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_EQ(2u,
              capture.countAt(log4cxx::Level::INFO_INT, totals) + capture.countAt(log4cxx::Level::DEBUG_INT, totals));
}

// ---- Quiet answers -------------------------------------------------------------------------------------------

// A missing fee record, an unset rate and a remaining volume left 0 give answers that look like success; each is
// said at INFO once per call, cause, instrument and store, and at DEBUG after: each call says what it left, so
// getOrderFrozen after calcFrozenMargin on one order is not folded into the earlier line. The codes are this test's
// own: the memory of what was said lasts for the process.
TEST_F(OrderFrozenTest, QuietAnswersAreSaidOncePerCallCauseInstrumentAndStore)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    const std::string key = m_account->getKey();
    // The account is a parameter here because the last part of the test expects this line for a
    // second account; the two builders below stay with the first account's key.
    const auto noFee = [](const std::string& function, const std::string& code, const std::string& account,
                          const std::string& consequence) {
        return "COrderDetailHelper::" + function + " : no fee record of DF." + code + " for account " + account
            + ": " + consequence + " (set the instrument's CInstrumentFee in the fee centre)";
    };
    const auto unsetRate = [&key](const std::string& function, const std::string& code,
                                  const std::string& consequence) {
        return "COrderDetailHelper::" + function + " : the fee record of DF." + code + " for account " + key
            + " lacks a rate it needs (CInstrumentFeeHelper's line names it): " + consequence;
    };
    const auto noRemain = [&key](const std::string& function, const std::string& code, const std::string& amount) {
        return "COrderDetailHelper::" + function + " : an order of DF." + code + " for account " + key
            + " has remaining volume (m_nVolumeRemain) 0 of 5, 0 traded: " + amount + " priced 0 (set m_nVolumeRemain)";
    };

    // No fee record: the margin is answered 0, commission and totals are left; one INFO line for each call.
    const boost::shared_ptr<COrderDetail> unpriced = makeOrder("DF", "qf2401");
    // Three rounds give one INFO and two DEBUG lines per call. The three calls differ in what they
    // leave behind: the margin is overwritten with 0, while the commission and the totals keep the
    // caller's values.
    for (int i = 0; i < 3; ++i) {
        double margin = kUntouched;
        double commission = kUntouched;
        int volume = 0;
        EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*unpriced, margin, m_store));
        EXPECT_EQ(margin, 0.0);
        EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*unpriced, commission, m_store));
        EXPECT_EQ(commission, kUntouched);
        COrderDetailHelper::getOrderFrozen(m_store, unpriced, margin, commission, volume);
    }
    const std::string marginAnswered0 = noFee("calcFrozenMargin", "qf2401", key, "frozen margin answered 0");
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, marginAnswered0));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, marginAnswered0));
    const std::string commissionLeft = noFee("calcFrozenCommission", "qf2401", key, "frozen commission left as given");
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, commissionLeft));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, commissionLeft));
    const std::string totalsLeft = noFee("getOrderFrozen", "qf2401", key, "frozen margin and commission left as given");
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, totalsLeft));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, totalsLeft));
    // From here the test keeps a running total of INFO lines from this helper: 3 now, still 3
    // after the closing order, 6 after two unset rates and one missing remaining volume, 7 after
    // the second store. A new case added in between shifts the later totals.
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderDetailHelper").size());

    // A closing order freezes no margin: a missing fee record changes nothing and is not said.
    const boost::shared_ptr<COrderDetail> closing = makeOrder("DF", "qf2402");
    closing->m_nOffsetFlag = OFFSET_FLAG_CLOSE;
    double margin = kUntouched;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*closing, margin, m_store));
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderDetailHelper").size());

    // Unset rates: true, the caller's value kept, and said which.
    addFee("DF", "qr2403", 10)->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = DBL_MAX;
    addFee("DF", "qr2404", 10)->m_commissionRate->m_dOpenRateByMoney = DBL_MAX;
    for (int i = 0; i < 2; ++i) {
        margin = kUntouched;
        // A new order object is built in each round and still only one INFO line appears: what was
        // said is remembered by instrument and store, not by order.
        EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*makeOrder("DF", "qr2403"), margin, m_store));
        EXPECT_EQ(margin, kUntouched);
        double commission = kUntouched;
        EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*makeOrder("DF", "qr2404"), commission, m_store));
        EXPECT_EQ(commission, kUntouched);
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  unsetRate("calcFrozenMargin", "qr2403", "frozen margin left as given")));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  unsetRate("calcFrozenCommission", "qr2404", "frozen commission left as given")));

    // A live order whose remaining volume was left 0 is priced 0; a fully traded one is not said.
    const boost::shared_ptr<CInstrumentFee> fee = addFee("DF", "qv2405", 10);
    const boost::shared_ptr<COrderDetail> noRemaining = makeOrder("DF", "qv2405");
    noRemaining->m_nVolumeRemain = 0;
    for (int i = 0; i < 2; ++i) {
        margin = kUntouched;
        EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*noRemaining, margin, fee));
        EXPECT_EQ(margin, 0.0);
    }
    const std::string pricedZero = noRemain("calcFrozenMargin", "qv2405", "its frozen margin");
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, pricedZero));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, pricedZero));
    const boost::shared_ptr<COrderDetail> traded = makeOrder("DF", "qv2406");
    traded->m_nVolumeRemain = 0;
    // All 5 lots are traded, so 0 remaining is right for this order and there is nothing to
    // report.
    traded->m_nVolumeTraded = 5;
    double commission = kUntouched;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenCommission(*traded, commission, addFee("DF", "qv2406", 10)));
    EXPECT_EQ(6u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderDetailHelper").size());

    // Another store of the same instrument says it again.
    const boost::shared_ptr<CAccountInfo> other = boost::make_shared<CAccountInfo>(*m_account);
    other->m_strAccountID = "8800124";
    const boost::shared_ptr<CAccountData> otherStore = boost::make_shared<CAccountData>();
    otherStore->setAccountInfo(other);
    const boost::shared_ptr<COrderDetail> otherOrder = makeOrder("DF", "qf2401");
    // makeOrder attaches the fixture's account, so it has to be replaced for the order to belong
    // to the second store.
    otherOrder->m_accountInfo = other;
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(*otherOrder, margin, otherStore));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  noFee("calcFrozenMargin", "qf2401", other->getKey(), "frozen margin answered 0")));
    EXPECT_EQ(7u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderDetailHelper").size());

    // A change asked before the store has the deals of the traded lots: all 0, and said.
    const boost::shared_ptr<COrderDetail> ahead = makeOrder("DF", "qd2407");
    ahead->m_strOrderSysID = "78";
    // Two lots are reported as traded and no deal is pushed for them, so the order and the store
    // disagree by 2, the number that appears in the message.
    ahead->m_nVolumeTraded = 2;
    // Completed, so that this is not the live, partly filled order whose change is answered 0 for
    // another reason.
    complete(*ahead);
    for (int i = 0; i < 2; ++i) {
        double marginChange = kUntouched;
        double commissionChange = kUntouched;
        int volumeChange = -1;
        COrderDetailHelper::getOrderFrozenDiff(m_store, ahead, makeOrder("DF", "qd2407"), marginChange,
                                               commissionChange, volumeChange);
        EXPECT_EQ(0.0, marginChange);
        EXPECT_EQ(0, volumeChange);
    }
    const std::string dealsMissing = "COrderDetailHelper::getOrderFrozenDiff : order 78 of DF.qd2407 for account " +
                                     key + ": its traded volume and its deals in the store differ by 2 lots: changes "
                                     "answered 0 (push the deals first)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, dealsMissing));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, dealsMissing));
}

// A market order is priced at the fee record's own limit price; a host that fills the instrument centre but not
// the fee record's instrument gets the by-volume part alone, which the line says once.
TEST_F(OrderFrozenTest, AMarketOrderWithoutItsLimitPriceOnTheFeeRecordIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CInstrumentFee> fee = makeFee("DF", "ql2408", 10);
    // The buy side's limit is cleared and the sell side keeps its 3000, which lets one record show
    // both outcomes.
    fee->m_instrumentDetail->UpStopPrice = 0.0;
    for (int i = 0; i < 2; ++i) {
        double margin = kUntouched;
        EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, HEDGE_FLAG_SPECULATION,
                                                         0.0, 2, margin));
        // The money part is 2 * 0 * 10 * 0.1 = 0, leaving 2 * 5 = 10. The call still answers true,
        // so the log line is the only sign that the price was missing.
        EXPECT_DOUBLE_EQ(margin, 2 * kLongPerLot);
    }
    const std::string line = "COrderDetailHelper::calcFrozenMargin : a market order (price 0) of DF.ql2408 for account "
                             + m_account->getKey() + " is priced at the fee record's instrument's UpStopPrice, which "
                             "is 0: frozen margin priced at 0, only rates by volume count (set UpStopPrice on the fee "
                             "record's m_instrumentDetail; the instrument centre and quotes are not read)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // A sell takes the lower limit, which is set: priced there, and a limit order is not said.
    double margin = kUntouched;
    // The sell is priced at 3000 and gives 12000 + 14 = 12014.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(fee, OFFSET_FLAG_OPEN, ENTRUST_SELL, HEDGE_FLAG_SPECULATION, 0.0,
                                                     2, margin));
    EXPECT_DOUBLE_EQ(margin, 2 * 3000.0 * 10 * kShortRate + 2 * kShortPerLot);
    // A buy with its own price does not need the upper limit, so the cleared UpStopPrice has no
    // effect and the INFO count below stays at 1.
    EXPECT_TRUE(COrderDetailHelper::calcFrozenMargin(fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, HEDGE_FLAG_SPECULATION, 3600.0,
                                                     2, margin));
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderDetailHelper").size());
}

}  // namespace
}  // namespace qnservice
