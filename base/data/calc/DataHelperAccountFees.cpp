// Account-level sums over the live records of an account: frozen commission, subscription fees, the gold
// single-side margin and the available money after profits.
#include "helper/DataHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include "account/CAccountData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/COrderDetailHelper.h"
#include "config/ConfigCollector.h"
#include "record/TradeEnums.h"
#include "records/AccountRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// An amount not yet computed must not swamp a sum.
double usable(double amount)
{
    // DBL_MAX marks an amount not yet computed. It is itself a finite number, so isfinite alone
    // would let it through; the second test drops NaN and infinities.
    return amount == DBL_MAX || !std::isfinite(amount) ? 0.0 : amount;
}

// Holdings are filed and looked up under this same key, so both sides must pass contract,
// direction and hedge flag in this order.
std::string todayVolumeKey(const std::string& code, int direction, int hedgeFlag)
{
    return joinKeyParts({code, std::to_string(direction), std::to_string(hedgeFlag)});
}

// Null for an empty pointer or a record of another type. The result is borrowed from the shared
// pointer and is valid only while that lives.
template <typename TRecord>
const TRecord* as(const boost::shared_ptr<IData>& record)
{
    return dynamic_cast<const TRecord*>(record.get());
}

typedef std::map<std::string, int64_t> TodayVolumes;

// Commission of closing `remaining` units of one leg: what today's holdings under the key can take closes
// today, the rest closes older holdings.
double legCloseCommission(const boost::shared_ptr<CAccountData>& account, const COrderDetail& order,
                          const std::string& leg, int positionDirection, int commissionDirection, int remaining,
                          TodayVolumes& todayVolumes)
{
    const std::string key = todayVolumeKey(leg, positionDirection, order.m_nHedgeFlag);
    const TodayVolumes::iterator today = todayVolumes.find(key);
    // No holding of today under the key, or one that earlier orders have used up: the leg adds no
    // commission.
    if (today == todayVolumes.end() || today->second <= 0) {
        return 0.0;
    }
    const boost::shared_ptr<CInstrumentFee> fee =
        CInstrumentFeeHelper::getAccountFee(account, order.m_strExchangeID, leg);
    if (!fee) {
        return 0.0;
    }
    const int units = std::max(remaining, 0);
    // With 3 held from today and 5 remaining, 3 are charged as closing today and 2 as closing
    // older holdings. A negative remainder counts as 0.
    const int closeToday = static_cast<int>(std::min<int64_t>(today->second, units));
    // The commission is worked out at UpStopPrice, not at the order's own price; without
    // instrument detail the price is 0.
    const double price = fee->m_instrumentDetail ? fee->m_instrumentDetail->UpStopPrice : 0.0;
    double sum = 0.0;
    double part = 0.0;
    // A part is added only when the calculation reports success, and it is reset before the second
    // call so that a failure there cannot count the first part again.
    if (CInstrumentFeeHelper::calcCommission(account, order.m_strExchangeID, leg, commissionDirection,
                                             OFFSET_FLAG_CLOSE_TODAY, order.m_nHedgeFlag, price, closeToday, part)) {
        sum += part;
    }
    part = 0.0;
    if (CInstrumentFeeHelper::calcCommission(account, order.m_strExchangeID, leg, commissionDirection,
                                             OFFSET_FLAG_CLOSE_YESTERDAY, order.m_nHedgeFlag, price,
                                             units - closeToday, part)) {
        sum += part;
    }
    // The map is shared by the orders of one run. Taking off what this leg used stops a later
    // order from closing the same holdings, so the result depends on the order of the list.
    today->second -= closeToday;
    return sum;
}

// Margins of one configured group, split by side, with holdings kept apart from opening orders so
// that the effect of the orders can be measured afterwards.
struct CGoldGroupSums {
    double longPosition = 0.0;
    double shortPosition = 0.0;
    double longOrder = 0.0;
    double shortOrder = 0.0;
};

}  // namespace

// Works in two passes: the holdings of today are first totalled per contract, direction and hedge
// flag, then the live orders are charged, with closing arbitrage orders drawing on those totals
// leg by leg.
void DataHelper::calcFrozenCommission(boost::shared_ptr<CAccountData> account,
                                      const std::vector<boost::shared_ptr<IData> >& positions,
                                      const std::vector<boost::shared_ptr<IData> >& orders,
                                      const std::vector<boost::shared_ptr<IData> >&, double& commission)
{
    commission = 0.0;
    TodayVolumes todayVolumes;
    for (const boost::shared_ptr<IData>& record : positions) {
        const CPositionDetail* position = as<CPositionDetail>(record);
        // Several records of one key add up, so the totals do not depend on how the holdings are
        // split into records.
        if (position && position->m_bIsToday && position->m_nVolume > 0) {
            todayVolumes[todayVolumeKey(position->m_strInstrumentID, position->m_nDirection,
                                        position->m_nHedgeFlag)] += position->m_nVolume;
        }
    }
    for (const boost::shared_ptr<IData>& record : orders) {
        const COrderDetail* order = as<COrderDetail>(record);
        if (!order || COrderDetailHelper::completed(*order)) {
            continue;
        }
        // SHFE ("SHFE", "SF" or "SFO") charges closes of today's holdings by the order's own flag.
        if (order->m_nOffsetFlag == OFFSET_FLAG_OPEN || isShanghaiFuture(order->m_strExchangeID) ||
            !isArbitrage(order->m_strInstrumentID)) {
            commission += usable(order->m_dFrozenCommission);
            continue;
        }
        std::string firstLeg;
        std::string secondLeg;
        std::string type;
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        if (!calculator || !isArbitrage(order->m_strExchangeID, order->m_strInstrumentID, firstLeg, secondLeg, type)) {
            continue;
        }
        const int direction = order->m_nDirection;
        // Closing takes holdings of the side opposite to the trade. Each leg therefore looks up
        // holdings under the other leg's direction, while its commission is worked out for its
        // own.
        const int secondDirection = calculator->getSecondLegDirection(direction);
        const int remaining = order->m_nVolumeRemain;
        commission += legCloseCommission(account, *order, firstLeg, secondDirection, direction, remaining,
                                         todayVolumes);
        commission += legCloseCommission(account, *order, secondLeg, direction, secondDirection, remaining,
                                         todayVolumes);
    }
}

void DataHelper::calcSubscribFee(boost::shared_ptr<CAccountData>, const std::vector<boost::shared_ptr<IData> >& orders,
                                 double& fee)
{
    fee = 0.0;
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    for (const boost::shared_ptr<IData>& record : orders) {
        const COrderDetail* order = as<COrderDetail>(record);
        // Only an order that carries a system id is charged; the others add nothing.
        if (!order || order->m_strOrderSysID.empty()) {
            continue;
        }
        const double subFee = config->getSubFee(order->m_strProductID);
        fee += subFee;
        // A cancelled order is charged twice, once for the entry and once for the cancel: with a
        // fee of 1.0 it adds 2.0.
        if (order->m_nEntrustStatus == ENTRUST_STATUS_CANCELED) {
            fee += subFee;
        }
    }
}

// Within a configured group only the larger side is charged. Holdings are settled first, then the
// opening orders are laid on top, and the frozen margin is the growth this causes. For example,
// 100 long and 80 short give a margin of 100; a short order of 50 lifts the sides to 100 and 130,
// so 30 is frozen.
void DataHelper::calcGoldSingleMargin(const std::vector<boost::shared_ptr<IData> >& positions,
                                      const std::vector<boost::shared_ptr<IData> >& orders, double& margin,
                                      double& frozenMargin, boost::shared_ptr<CAccountData>)
{
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    margin = 0.0;
    double plain = 0.0;
    std::map<int, CGoldGroupSums> groups;
    for (const boost::shared_ptr<IData>& record : positions) {
        const CPositionDetail* position = as<CPositionDetail>(record);
        if (!position) {
            continue;
        }
        const double amount = usable(position->m_dMargin);
        const int group = config->getCalcGoldSingleMargin(position->m_strInstrumentID);
        // Group 0 means the contract is in no group: both its sides count in full. The sum is kept
        // apart because the comparison with orders must cover the groups alone.
        if (group == 0) {
            plain += amount;
        } else if (position->m_nDirection == DIRECTION_FLAG_BUY) {
            groups[group].longPosition += amount;
        } else {
            groups[group].shortPosition += amount;
        }
    }
    for (const auto& group : groups) {
        margin += std::max(group.second.longPosition, group.second.shortPosition);
    }

    frozenMargin = 0.0;
    for (const boost::shared_ptr<IData>& record : orders) {
        const COrderDetail* order = as<COrderDetail>(record);
        // Only live opening orders can enlarge a side; closing orders freeze no margin here.
        if (!order || COrderDetailHelper::completed(*order) || order->m_nOffsetFlag != OFFSET_FLAG_OPEN) {
            continue;
        }
        const double amount = usable(order->m_dFrozenMargin);
        const int group = config->getCalcGoldSingleMargin(order->m_strInstrumentID);
        if (group == 0) {
            frozenMargin += amount;
        } else if (order->m_nDirection == DIRECTION_FLAG_BUY) {
            groups[group].longOrder += amount;
        } else {
            groups[group].shortOrder += amount;
        }
    }
    double withOrders = 0.0;
    for (const auto& group : groups) {
        const CGoldGroupSums& sums = group.second;
        withOrders += std::max(sums.longPosition + sums.longOrder, sums.shortPosition + sums.shortOrder);
    }
    // At this point the margin holds the groups only, so the difference is what the orders add. An
    // order on the smaller side that stays below the larger one adds 0.
    frozenMargin += std::max(0.0, withOrders - margin);
    // Must follow the subtraction above: added earlier, the ungrouped margin would lower the
    // frozen amount.
    margin += plain;
}

// Takes profits out of the available money by the account's settings. Without settings the amount
// is left as it came.
void DataHelper::fixAvailable(double& available, const CAccountDetail& detail,
                              const boost::shared_ptr<CCalcInfo>& settings)
{
    if (!settings) {
        return;
    }
    // The setting holds a character code, so it is compared with '2' and not with the number 2.
    if (settings->m_nSecondProfitType == '2') {
        available -= detail.m_dCloseProfit;
    }
    // The profit is split so that at most one of the two parts is not zero. With a profit of -50,
    // gain is 0 and loss is -50.
    const double profit = detail.m_dPositionProfit;
    const double gain = profit > 0 ? profit : 0.0;
    const double loss = profit <= 0 ? profit : 0.0;
    switch (settings->m_nProfitType) {
    case '2':
        available -= gain;
        break;
    case '3':
        // The loss is negative, so subtracting it raises the available money: a loss of 50 adds 50
        // back.
        available -= loss;
        break;
    // Takes out the position profit whatever its sign, as one of the two parts is zero.
    case '4':
        available -= gain;
        available -= loss;
        break;
    default:
        break;
    }
    const int brokerType = detail.m_accountInfo ? detail.m_accountInfo->m_nBrokerType : 0;
    if (brokerType == BROKER_TYPE_FUTURE || brokerType == BROKER_TYPE_FUTURE_OPTION) {
        // The deduction exists only in the futures form of the detail. A detail of another type
        // casts to null and is left alone, even if its account says futures.
        if (const CFtAccountDetail* futures = dynamic_cast<const CFtAccountDetail*>(&detail)) {
            available -= futures->m_dFutureDeduction;
        }
    }
}

}  // namespace qnservice
