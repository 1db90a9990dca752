// Frozen margin of stock-option combination orders: making freezes nothing, unmaking freezes the single-leg
// margin of the pending volume less the released share of the combination margin.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/COrderDetailHelper.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OptionCombRecords.h"
#include "records/OrderRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CTraderCenterScope;

// Runs calcStkOptionStrategyFrozen on stock-option combination orders and checks the frozen
// margin, commission and other amount it writes into them. A test registers leg fees in the shared
// fee center and a combination position in the account store, then builds an order and passes it
// in with that store. The result comes back in the order itself, so the order starts with its
// three frozen fields at 42, which no expected result equals. A computed zero can thus be told
// from an order that was left alone.
const double kUntouched = 42.0;

// The parts meet through equal ids: legs are registered under the account key, exchange SHO and
// their code, while position and orders both carry the account, SHO and combination C001. Change
// one of these literals and its counterpart must follow.
class CombinationFrozenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nBrokerType = 6;
        m_account->m_strBrokerID = "broker";
        m_account->m_strAccountID = "9900123";
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
    }

    // A leg whose margin per contract is `perContract` (no extra rate) and whose exercise price is `strike`.
    void addLeg(const std::string& code, double perContract, double strike)
    {
        const auto fee = boost::make_shared<CInstrumentFee>();
        fee->m_accountInfo = m_account;
        fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        fee->m_instrumentDetail->ExchangeID = "SHO";
        fee->m_instrumentDetail->InstrumentID = code;
        fee->m_instrumentDetail->MarginPerContract = perContract;
        fee->m_instrumentDetail->OptionPrice = strike;
        fee->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();
        fee->m_stockOptionFeeRate->m_dExtraRate = 0.0;
        // The fee goes to the center, not to m_store, so a test that skips addLeg for a code has
        // an order leg without a fee record even when the store is filled.
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "SHO", code, fee);
    }

    // The released share comes from margin / volume of this record: 5000 / 10 gives 500 for each
    // contract unmade. Calls differ only in volume and margin.
    void addPosition(int volume, double margin)
    {
        const auto position = boost::make_shared<CStkOptCombPositionDetail>();
        position->m_accountInfo = m_account;
        position->m_strExchangeID = "SHO";
        position->m_strCombID = "C001";
        position->m_nVolume = volume;
        position->m_dMargin = margin;
        m_store->setData(position);
    }

    // Traded and cancelled volume stay at their defaults, so the whole volume is pending unless a
    // test sets one of them.
    boost::shared_ptr<COrderDetail> makeOrder(int operation, int priceType, const std::string& code, int volume)
    {
        auto order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = m_account;
        order->m_strExchangeID = "SHO";
        order->m_strInstrumentID = code;
        order->m_strCombID = "C001";
        order->m_strOrderSysID = "O1";
        order->m_nOperationType = operation;
        order->m_nBrokerPriceType = priceType;
        order->m_nVolumeTotal = volume;
        order->m_dFrozenMargin = kUntouched;
        order->m_dFrozenCommission = kUntouched;
        order->m_dFrozenOther = kUntouched;
        return order;
    }

    // Declared first, so it is built before the account and the store and destroyed after them.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(CombinationFrozenTest, UnmakingFreezesLegMarginLessReleasedShare)
{
    // The margins have fractions on purpose: without truncation the straddle would give 1800.6 +
    // 900.2 - 1000 = 1700.8 instead of 1700.
    addLeg("10000001", 900.3, 3.0);  // 2 contracts: 1800.6
    addLeg("10000002", 450.1, 3.2);  // 2 contracts: 900.2
    addPosition(10, 5000.0);

    // Straddle: both legs, each truncated: 1800 + 900 - 2 x 5000 / 10.
    auto order = makeOrder(67, 177, "10000001/10000002", 2);
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(1700.0, order->m_dFrozenMargin);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenCommission);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenOther);

    // Spreads take one leg: 173/175 the higher exercise price (3.2), 174/176 the lower (3.0).
    const struct {
        int priceType;
        double expected;
    } spreads[] = {{173, 900.0 - 1000.0}, {175, 900.0 - 1000.0}, {174, 1800.0 - 1000.0}, {176, 1800.0 - 1000.0}};
    // The first leg has exercise price 3.0 and margin 1800, the second 3.2 and 900. Types 173 and
    // 175 therefore end at -100 and types 174 and 176 at 800: the result is not raised to zero
    // when the released share exceeds the leg margin.
    for (const auto& c : spreads) {
        order = makeOrder(67, c.priceType, "10000001/10000002", 2);
        COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
        EXPECT_DOUBLE_EQ(c.expected, order->m_dFrozenMargin) << c.priceType;
    }

    // Fully traded: nothing pending, nothing frozen.
    order = makeOrder(67, 177, "10000001/10000002", 2);
    // 2 ordered less 2 traded leaves 0, which removes the leg margin and the released share
    // together. The field is written as 0 and does not keep its 42.
    order->m_nVolumeTraded = 2;
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenMargin);

    // A cancelled part is not pending either: 1 contract, 900 + 450 - 500.
    order = makeOrder(67, 178, "10000001/10000002", 2);
    // Price type 178 adds both legs just as 177 does; for one contract truncation drops 0.3 and
    // 0.1.
    order->m_dCancelVolume = 1.0;
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(850.0, order->m_dFrozenMargin);
}

// The cancelled volume is a double, and converting NaN or a value outside the int range to int is
// undefined in C++, so it has to be bounded before it enters the pending volume.
TEST_F(CombinationFrozenTest, WildCancelledVolumesSaturate)
{
    addLeg("10000001", 900.3, 3.0);
    addLeg("10000002", 450.1, 3.2);
    addPosition(10, 5000.0);
    // NaN counts as nothing cancelled: the straddle of 2 as above.
    auto order = makeOrder(67, 177, "10000001/10000002", 2);
    order->m_dCancelVolume = std::nan("");
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(1700.0, order->m_dFrozenMargin);
    // Counts beyond the int range stop at its ends instead of overflowing the conversion.
    for (const double cancelled : {1e300, -1e300, std::numeric_limits<double>::infinity(), 3e9}) {
        order = makeOrder(67, 177, "10000001/10000002", 2);
        order->m_dCancelVolume = cancelled;
        COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
        // The margin itself is not pinned for these inputs, only that it is finite. The commission
        // going from 42 to 0 shows that the calculation wrote its results and did not leave the
        // order as it was.
        EXPECT_TRUE(std::isfinite(order->m_dFrozenMargin)) << cancelled;
        EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenCommission) << cancelled;
    }
}

// Code 10000009 is never registered. A leg without a fee adds 0 and does not stop the calculation,
// so the released 1000 is still subtracted.
TEST_F(CombinationFrozenTest, MissingLegFeeCountsNothing)
{
    addLeg("10000001", 900.3, 3.0);
    addPosition(10, 5000.0);
    auto order = makeOrder(67, 177, "10000001/10000009", 2);
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(1800.0 - 1000.0, order->m_dFrozenMargin);
    order = makeOrder(67, 173, "10000001/10000009", 2);
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    // The spread counts no leg margin at all here, although 10000001 has a fee record, so only the
    // released share remains: 0 - 1000.
    EXPECT_DOUBLE_EQ(-1000.0, order->m_dFrozenMargin);
}

// No legs and no position are set up, so the zeros for making must be written without needing
// either.
TEST_F(CombinationFrozenTest, MakingFreezesNothingExceptPriceType172)
{
    auto order = makeOrder(66, 173, "10000001/10000002", 2);
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenMargin);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenCommission);
    EXPECT_DOUBLE_EQ(0.0, order->m_dFrozenOther);

    order = makeOrder(66, 172, "10000001/10000002", 2);
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    // Operation 66 with price type 172 is left alone, which differs from being set to zero.
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenMargin);
}

TEST_F(CombinationFrozenTest, UnchangedWithoutPositionLegsOrInputs)
{
    addLeg("10000001", 900.3, 3.0);
    addLeg("10000002", 450.1, 3.2);

    // No combination position yet.
    auto order = makeOrder(67, 177, "10000001/10000002", 2);
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenMargin);

    addPosition(0, 5000.0);
    // The same order can be used again because the previous call left it at 42. A position of
    // volume 0 would be the divisor of the released share, so the order stays unchanged.
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenMargin);

    // One leg only: logged, unchanged.
    addPosition(10, 5000.0);
    order = makeOrder(67, 177, "10000001", 2);
    {
        // The capture lives only in this block, so it sees the log of this one call.
        CLogCapture capture(g_QNStdLogger);
        COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
        EXPECT_TRUE(capture.contains(
            "calcStkOptionStrategyFrozen failed, account: 9900123, orderid: O1, instrumentid : 10000001"));
    }
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenMargin);
    // The failure leaves commission as well as margin at 42, so the zeros of a successful run are
    // not written on this path.
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenCommission);

    // Other operations and null inputs.
    order = makeOrder(48, 177, "10000001/10000002", 2);
    // Both legs and a position of 10 are present by now, so operation 48 is the reason that
    // nothing is computed.
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, order);
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenMargin);
    COrderDetailHelper::calcStkOptionStrategyFrozen(boost::shared_ptr<CAccountData>(), order);
    EXPECT_DOUBLE_EQ(kUntouched, order->m_dFrozenMargin);
    boost::shared_ptr<COrderDetail> none;
    // There is no order to inspect afterwards; the check is that the call returns without
    // dereferencing the null pointer.
    COrderDetailHelper::calcStkOptionStrategyFrozen(m_store, none);
}

}  // namespace
}  // namespace qnservice
