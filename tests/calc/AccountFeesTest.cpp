// Account sums: commission frozen by live orders with closing arbitrage orders priced by today's holdings,
// subscription fees, the gold single-side margin and the available money after profits.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/AccountRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace {

using test::testAccount;
// The element type is the common base, so one list can mix orders, positions and null pointers.
// The tests below use this to check that a calculation takes only the records it needs and passes
// over the rest.
typedef std::vector<boost::shared_ptr<IData> > Records;

// Builds an order with 5 of its 10 units still unfilled, the quantity the closing arbitrage sums
// work on. The direction is a buy ('0') and the entrust status is left alone, so a test that needs
// a sell or a finished order changes the returned record itself.
boost::shared_ptr<COrderDetail> liveOrder(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                          const std::string& code, int offsetFlag, double frozenCommission)
{
    const auto order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account;
    order->m_strExchangeID = market;
    order->m_strInstrumentID = code;
    order->m_nOffsetFlag = offsetFlag;
    order->m_nDirection = '0';
    order->m_nVolumeTotal = 10;
    order->m_nVolumeTraded = 5;
    order->m_nVolumeRemain = 5;
    order->m_dFrozenCommission = frozenCommission;
    return order;
}

// Direction '0' is the long side and '1' the short side. No exchange is set on the holding, and
// the margin matters only to the gold test, so the other callers leave it at 0.
boost::shared_ptr<CPositionDetail> position(const std::string& code, int direction, int64_t volume, bool today,
                                            double margin = 0.0)
{
    const auto p = boost::make_shared<CPositionDetail>();
    p->m_strInstrumentID = code;
    p->m_nDirection = direction;
    p->m_nVolume = volume;
    p->m_bIsToday = today;
    p->m_dMargin = margin;
    return p;
}

// The settings collector is one shared instance, so it is cleared on entry and again in the
// destructor; otherwise a fee or gold group set by one test would leak into the next. The
// constructor body runs after all members exist, which is why it can already use the account,
// store and calculator declared below it.
class AccountFeesTest : public ::testing::Test {
protected:
    AccountFeesTest()
    {
        ConfigCollector::instance()->clear();
        m_store->setAccountInfo(m_account);
        m_traderCenter->setCalculator(m_calculator);
        // Both legs of the arbitrage code get the same rates, filed under the account key, market
        // "DF" and the leg's own code. An order whose market is spelled otherwise finds no record
        // here.
        for (const char* code : {"c2405", "c2409"}) {
            const auto fee = boost::make_shared<CInstrumentFee>();
            fee->m_accountInfo = m_account;
            fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
            fee->m_instrumentDetail->ExchangeID = "DF";
            fee->m_instrumentDetail->InstrumentID = code;
            fee->m_instrumentDetail->VolumeMultiple = 10;
            // The multiple and this price feed the close-today rate by money: 0.00001 x 4000 x 10
            // = 0.4 a unit, which with 3.0 by volume makes the 3.4 used in the expected sums.
            fee->m_instrumentDetail->UpStopPrice = 4000.0;
            const auto rates = boost::make_shared<CCommissionRateDetail>();
            rates->m_dOpenRateByMoney = 0.0;
            rates->m_dOpenRateByVolume = 1.0;
            rates->m_dCloseRateByMoney = 0.0;
            rates->m_dCloseRateByVolume = 2.0;  // close of older holdings
            rates->m_dCloseTodayRateByMoney = 0.00001;
            rates->m_dCloseTodayRateByVolume = 3.0;  // plus 0.4 a unit at the upper limit price
            fee->m_commissionRate = rates;
            test::CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DF", code, fee);
        }
    }
    ~AccountFeesTest() override { ConfigCollector::instance()->clear(); }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<test::CRecordingCalculator> m_calculator = boost::make_shared<test::CRecordingCalculator>();
    boost::shared_ptr<CAccountInfo> m_account = testAccount(1, "F1");
    boost::shared_ptr<CAccountData> m_store = test::newStore();
};

// The leg volumes are chosen so that each filter shows: 3 short units of c2405 opened today count,
// while the 50 older ones, the 40 long ones and the entry with volume -4 do not. If the negative
// entry were added, today's holdings would come to -1 and nothing would be priced.
TEST_F(AccountFeesTest, ClosingArbitrageOrdersArePricedByTodaysHoldings)
{
    // The first leg is held against the second-leg direction ('1' for a buy).
    const Records positions = {position("c2405", '1', 3, true), position("c2405", '1', 50, false),
                               position("c2405", '0', 40, true), position("c2409", '1', 30, true),
                               position("c2405", '1', -4, true), boost::make_shared<COrderDetail>(),
                               boost::shared_ptr<IData>()};
    // The order's own frozen commission of 99 must not show up in any total below; only the legs'
    // rates may.
    const auto first = liveOrder(m_account, "DF", "SP c2405&c2409", '1', 99.0);
    const auto second = liveOrder(m_account, "DF", "SP c2405&c2409", '1', 99.0);
    // Starting from -1 shows that the result is written even when it is zero. The same variable is
    // passed to the later calls too, so a total added to the old value instead of replacing it
    // would also be caught.
    double commission = -1;
    DataHelper::calcFrozenCommission(m_store, positions, {first}, {}, commission);
    // 3 units close today at 3.4 each, 2 units close older holdings at 2 each; no today's holding of the
    // second leg's long side.
    EXPECT_NEAR(3 * 3.4 + 2 * 2.0, commission, 1e-9);

    // The next order finds the today's holdings used up.
    DataHelper::calcFrozenCommission(m_store, positions, {first, second}, {}, commission);
    // The first order uses the 3 units, and the second then adds nothing at all, not even a charge
    // at the older-holdings rate. The total stays at 10.2 + 4 = 14.2, so today's holdings are
    // shared across the orders of one call and start afresh with the next call.
    EXPECT_NEAR(3 * 3.4 + 2 * 2.0, commission, 1e-9);

    // Today's holdings above the remaining volume: all of it closes today.
    first->m_nVolumeRemain = 2;
    DataHelper::calcFrozenCommission(m_store, positions, {first}, {}, commission);
    EXPECT_NEAR(2 * 3.4, commission, 1e-9);

    // No holdings opened today: nothing at all.
    DataHelper::calcFrozenCommission(m_store, {position("c2405", '1', 3, false)}, {first}, {}, commission);
    EXPECT_EQ(0.0, commission);

    // A sell takes the first leg's long side and the second leg's short side.
    first->m_nDirection = '1';
    first->m_nVolumeRemain = 5;
    DataHelper::calcFrozenCommission(m_store, positions, {first}, {}, commission);
    // Today's 40 long units of c2405 and 30 short units of c2409 each cover the 5 remaining, so
    // both legs are charged in full at the close-today rate: 17 + 17 = 34.
    EXPECT_NEAR(5 * 3.4 + 5 * 3.4, commission, 1e-9);
}

// The amounts are all different, so the total tells which orders were counted. The single-leg
// close adds its own 1.0 although a today's holding of c2405 exists, the SHFE arbitrage order adds
// its own 2.25, and the order without an account still counts. DBL_MAX, NaN, the position and the
// null entry are left out.
TEST_F(AccountFeesTest, OtherOrdersAddTheirFrozenCommission)
{
    // A cancelled order holds nothing back any more, so its 100 must be missing from the total.
    const auto completed = liveOrder(m_account, "DF", "c2405", '0', 100.0);
    completed->m_nEntrustStatus = ENTRUST_STATUS_CANCELED;
    const Records orders = {liveOrder(m_account, "DF", "c2405", '0', 7.5),
                            liveOrder(m_account, "SHFE", "SP cu2405&cu2406", '1', 2.25),
                            liveOrder(m_account, "DF", "c2405", '1', 1.0),
                            completed,
                            liveOrder(m_account, "DF", "c2405", '0', DBL_MAX),
                            liveOrder(m_account, "DF", "c2405", '0', std::numeric_limits<double>::quiet_NaN()),
                            liveOrder(boost::shared_ptr<CAccountInfo>(), "DF", "c2409", '1', 0.125),
                            position("c2405", '1', 3, true),
                            boost::shared_ptr<IData>()};
    double commission = -1;
    DataHelper::calcFrozenCommission(m_store, {position("c2405", '1', 3, true)}, orders, {}, commission);
    EXPECT_DOUBLE_EQ(7.5 + 2.25 + 1.0 + 0.125, commission);
}

TEST_F(AccountFeesTest, ShfeClosingArbitrageOrdersKeepTheirOwnCommissionInEverySpelling)
{
    // A closing arbitrage order elsewhere is priced by its legs (fee records under "DF" only); on SHFE, by name or
    // market code, it keeps its own frozen commission.
    const Records positions = {position("c2405", '1', 3, true)};
    // The "DF" row charges 2 units at the older-holdings rate although the list holds no older
    // position: once some of today's holdings match, the rest of the remaining volume takes that
    // rate. The lower-case "shfe" is not recognised as the exchange, so its order goes to the leg
    // pricing, finds no fee record and gives 0.
    const struct {
        const char* market;
        double commission;
    } cases[] = {{"SHFE", 2.25}, {"SF", 2.25}, {"SFO", 2.25}, {"DF", 3 * 3.4 + 2 * 2.0}, {"shfe", 0.0}};
    for (const auto& c : cases) {
        double commission = -1;
        DataHelper::calcFrozenCommission(m_store, positions,
                                         {liveOrder(m_account, c.market, "SP c2405&c2409", '1', 2.25)}, {}, commission);
        EXPECT_NEAR(c.commission, commission, 1e-9) << c.market;
    }
}

TEST_F(AccountFeesTest, SubscriptionFeesPerOrder)
{
    ConfigCollector::instance()->setSetting("getSubFee", "p1", 1.5);
    ConfigCollector::instance()->setSetting("getSubFee", "p2", 0.25);
    const auto make = [this](const std::string& product, const std::string& id, int status) {
        // The frozen commission is 0, so whatever the sum contains comes from subscription fees.
        const auto order = liveOrder(m_account, "OF", "000001", '0', 0.0);
        order->m_strProductID = product;
        order->m_strOrderSysID = id;
        order->m_nEntrustStatus = status;
        return order;
    };
    double fee = -1;
    // Only product p2 has a fee of 0.25, so order O3 is charged although it has already succeeded.
    // The null entry and the position are passed over.
    DataHelper::calcSubscribFee(m_store,
                                {make("p1", "O1", '2'), make("p1", "O2", ENTRUST_STATUS_CANCELED),
                                 make("p1", "", '2'), make("p2", "O3", ENTRUST_STATUS_SUCCEEDED),
                                 make("p3", "O4", '2'), boost::shared_ptr<IData>(), position("x", '0', 1, true)},
                                fee);
    EXPECT_DOUBLE_EQ(1.5 + 3.0 + 0.25, fee);
    // Without a store and without orders the output is still written, replacing the previous total
    // with 0.
    DataHelper::calcSubscribFee(boost::shared_ptr<CAccountData>(), {}, fee);
    EXPECT_EQ(0.0, fee);
}

TEST_F(AccountFeesTest, GoldSingleSideMarginPerGroup)
{
    // The value is a group number: Au(T+D) and mAu(T+D) share group 1 and are netted together,
    // while Ag(T+D) is alone in group 2. Au9999 has no setting and so belongs to no group.
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Au(T+D)", 1);
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "mAu(T+D)", 1);
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Ag(T+D)", 2);
    const auto order = [this](const std::string& code, int direction, int offset, double frozen) {
        const auto o = liveOrder(m_account, "SGE", code, offset, 0.0);
        o->m_nDirection = direction;
        o->m_dFrozenMargin = frozen;
        return o;
    };
    // Frozen margin is what the open orders add to the group's larger side. Group 1 holds 100 long
    // and 60 short with 30 of long orders: short orders of 50 give max(130, 110) - 100 = 30, and
    // short orders of 90 give max(130, 150) - 100 = 50.
    const struct {
        double shortOrders;
        double expectedFrozen;
    } cases[] = {{50.0, 30.0}, {90.0, 50.0}};
    for (const auto& c : cases) {
        // The Ag(T+D) holding has volume 0 and its margin of 8 still counts. The DBL_MAX margin is
        // treated as unset and left out of the sum.
        const Records positions = {position("Au(T+D)", '0', 1, false, 70.0), position("mAu(T+D)", '0', 1, false, 30.0),
                                   position("Au(T+D)", '1', 1, false, 60.0), position("Ag(T+D)", '1', 0, false, 8.0),
                                   position("Au9999", '0', 1, false, 5.0),
                                   position("Au9999", '0', 1, false, DBL_MAX)};
        const auto completed = order("Au(T+D)", '0', '0', 1000.0);
        completed->m_nEntrustStatus = ENTRUST_STATUS_SUCCEEDED;
        // Of the Au9999 orders only the 4.0 counts, added as it is because the code has no group.
        // The completed order's 1000 and the unset DBL_MAX are ignored.
        const Records orders = {order("Au(T+D)", '0', '0', 30.0), order("Au(T+D)", '1', '0', c.shortOrders),
                                order("Au(T+D)", '1', '1', 500.0),  // closes freeze no margin here
                                completed, order("Au9999", '0', '0', 4.0), order("Au9999", '1', '0', DBL_MAX)};
        double margin = -1;
        double frozen = -1;
        DataHelper::calcGoldSingleMargin(positions, orders, margin, frozen, m_store);
        // Group 1: max(100, 60); group 2: max(0, 8); no group: 5.
        EXPECT_DOUBLE_EQ(100.0 + 8.0 + 5.0, margin) << c.shortOrders;
        EXPECT_DOUBLE_EQ(4.0 + c.expectedFrozen, frozen) << c.shortOrders;
    }
}

TEST(AvailableFixTest, ProfitRules)
{
    // Rule '2' takes off a gain, '3' gives back a loss, '4' does both and '1' neither; second rule
    // '2' also takes off the close profit. Broker types 1 and 5 lose the futures deduction as
    // well, types 2 and 3 do not. So 150 under '2' and '2' gives 1000 - 150 - 30 = 820, and with
    // broker type 1 under '2' and '1' it gives 1000 - 150 - 7 = 843.
    const struct {
        double profit;
        int profitRule;
        int secondRule;
        int brokerType;
        double expected;  // from 1000, close profit 30, futures deduction 7
    } cases[] = {
        {-200.0, '3', '1', 2, 1200.0}, {-200.0, '2', '1', 2, 1000.0}, {-200.0, '4', '1', 2, 1200.0},
        {150.0, '2', '1', 2, 850.0},   {150.0, '3', '1', 2, 1000.0},  {150.0, '4', '1', 2, 850.0},
        {150.0, '1', '1', 2, 1000.0},  {0.0, '3', '1', 2, 1000.0},    {150.0, '2', '2', 2, 820.0},
        {-200.0, '1', '2', 2, 970.0},  {150.0, '2', '1', 1, 843.0},   {150.0, '2', '1', 5, 843.0},
        {150.0, '2', '1', 3, 850.0},
    };
    for (const auto& c : cases) {
        CFtAccountDetail detail;
        detail.m_accountInfo = testAccount(c.brokerType, "A1");
        detail.m_dPositionProfit = c.profit;
        detail.m_dCloseProfit = 30.0;
        detail.m_dFutureDeduction = 7.0;
        const auto settings = boost::make_shared<CCalcInfo>();
        settings->m_nProfitType = c.profitRule;
        settings->m_nSecondProfitType = c.secondRule;
        // The amount is adjusted in place, so each case needs its own starting value.
        double available = 1000.0;
        DataHelper::fixAvailable(available, detail, settings);
        EXPECT_DOUBLE_EQ(c.expected, available) << c.profit << " " << c.profitRule << " " << c.brokerType;
    }

    CFtAccountDetail orphan;
    orphan.m_dFutureDeduction = 7.0;
    orphan.m_dPositionProfit = 150.0;
    const auto settings = boost::make_shared<CCalcInfo>();
    settings->m_nProfitType = '2';
    double available = 1000.0;
    DataHelper::fixAvailable(available, orphan, settings);  // no account: no futures deduction
    EXPECT_DOUBLE_EQ(850.0, available);
    // Without settings there is no profit rule to apply, so the 850 left by the call before must
    // stay as it is.
    DataHelper::fixAvailable(available, orphan, boost::shared_ptr<CCalcInfo>());
    EXPECT_DOUBLE_EQ(850.0, available);

    // An account detail that is not the futures kind is left untouched, even with broker type 1
    // and rule '2', which change the amount for a futures detail.
    CAccountDetail plain;
    plain.m_accountInfo = testAccount(1, "F1");
    available = 1000.0;
    DataHelper::fixAvailable(available, plain, settings);
    EXPECT_DOUBLE_EQ(1000.0, available);
}

}  // namespace
}  // namespace qnservice
