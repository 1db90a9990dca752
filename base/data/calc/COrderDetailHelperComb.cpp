// Frozen margin of stock-option combination orders.
#include "calc/COrderDetailHelper.h"

#include <cmath>
#include <string>
#include <vector>

#include "account/CAccountData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/PositionValuationRules.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "record/BrokerMarketHelper.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "records/OptionCombRecords.h"
#include "records/OrderRecords.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Sets the frozen amounts of an order that builds or dissolves an option combination, writing them
// into the order itself. Building normally freezes nothing. Dissolving freezes the margin the
// separate legs will need, less the share of the combination's margin that is given back. That
// path needs the held combination position, then the two leg codes, then the fee record of each
// leg, and the order's price type chooses which legs count.
const int kMakeCombination = 66;
const int kUnmakeCombination = 67;
const int kCombinationPriceTypeKept = 172;

// The single-leg margin of a leg, in whole units as the exchange freezes it. An unset margin (DBL_MAX) counts
// nothing rather than overflowing the truncation.
double legMargin(int volume, const boost::shared_ptr<CInstrumentFee>& fee)
{
    const double margin = StockOptionFeeDataHelper::calcMargin(volume, fee);
    // DBL_MAX is finite, so the size test is what catches it; the bound lies just inside the
    // 64-bit integer range. Truncation applies to the margin of the whole volume, so 1234.9
    // becomes 1234.
    if (!std::isfinite(margin) || std::fabs(margin) >= 9.0e18) {
        return 0.0;
    }
    return std::trunc(margin);
}

double exercisePrice(const boost::shared_ptr<CInstrumentFee>& fee)
{
    // A leg without instrument detail compares as exercise price 0. The fee pointer itself must
    // not be null.
    return fee->m_instrumentDetail ? fee->m_instrumentDetail->OptionPrice : 0.0;
}

}  // namespace

// Orders of other operation types, and those that return early, keep the frozen values they came
// with.
void COrderDetailHelper::calcStkOptionStrategyFrozen(const boost::shared_ptr<CAccountData>& account,
                                                     boost::shared_ptr<COrderDetail>& order)
{
    if (!account || !order) {
        return;
    }
    if (order->m_nOperationType == kMakeCombination) {
        if (order->m_nBrokerPriceType != kCombinationPriceTypeKept) {
            order->m_dFrozenMargin = 0.0;
            order->m_dFrozenCommission = 0.0;
            order->m_dFrozenOther = 0.0;
        }
        return;
    }
    if (order->m_nOperationType != kUnmakeCombination) {
        return;
    }

    const boost::shared_ptr<CAccountInfo> accountInfo = account->getAccountInfo();
    const boost::shared_ptr<CStkOptCombPositionDetail> position =
        boost::dynamic_pointer_cast<CStkOptCombPositionDetail>(account->getData(
            RECORD_STK_OPT_COMB_POSITION_DETAIL,
            CStkOptCombPositionDetail::genKey(accountInfo, order->m_strExchangeID, order->m_strCombID)));
    // The volume is the divisor of the released share below, so it must be positive. The cast also
    // gives null when the record found is of another class.
    if (!position || position->m_nVolume <= 0) {
        return;
    }
    // The cancelled count arrives as a double: a wild one saturates rather than overflowing the cast.
    const int pending = valuation::toFeeVolume(static_cast<int64_t>(order->m_nVolumeTotal) -
                                                truncToIntSaturated(order->m_dCancelVolume) - order->m_nVolumeTraded);

    std::string code = order->m_strInstrumentID;
    std::vector<std::string> legs;
    getStkOptSingleCodes(code, legs);
    // Both legs are indexed below, so any other count is logged and the order stays unchanged.
    if (legs.size() != 2) {
        QN_LOG_PF(QN_LOG_ERROR, "calcStkOptionStrategyFrozen failed, account: %s, orderid: %s, instrumentid : %s",
                  accountInfo ? accountInfo->m_strAccountID.c_str() : "", order->m_strOrderSysID.c_str(),
                  order->m_strInstrumentID.c_str());
        return;
    }

    const boost::shared_ptr<CInstrumentFee> first =
        CInstrumentFeeHelper::getAccountFee(account, order->m_strExchangeID, legs[0]);
    const boost::shared_ptr<CInstrumentFee> second =
        CInstrumentFeeHelper::getAccountFee(account, order->m_strExchangeID, legs[1]);
    double legsMargin = 0.0;
    // On equal exercise prices the strict comparisons choose the second leg in both pairs of
    // cases.
    switch (order->m_nBrokerPriceType) {
    case 173:
    case 175:
        // Spreads freeze the leg with the higher exercise price.
        if (first && second) {
            legsMargin = legMargin(pending, exercisePrice(first) > exercisePrice(second) ? first : second);
        }
        break;
    case 174:
    case 176:
        if (first && second) {
            legsMargin = legMargin(pending, exercisePrice(first) < exercisePrice(second) ? first : second);
        }
        break;
    // Each leg is truncated on its own before the sum, and a missing fee record drops only its own
    // leg.
    default:
        if (first) {
            legsMargin += legMargin(pending, first);
        }
        if (second) {
            legsMargin += legMargin(pending, second);
        }
        break;
    }
    // The release is proportional to the pending count: with 3 pending of 10 held and a
    // combination margin of 5000, 1500 is given back, so legs needing 6000 freeze 4500. The result
    // is negative when the legs need less than is released.
    order->m_dFrozenMargin = legsMargin - pending * position->m_dMargin / position->m_nVolume;
    order->m_dFrozenCommission = 0.0;
    order->m_dFrozenOther = 0.0;
}

}  // namespace qnservice
