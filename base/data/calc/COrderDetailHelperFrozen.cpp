// Margin, commission and money that live futures, futures-option and arbitrage orders freeze, their totals over
// an order's open volume and the change between two versions of one order.
#include "calc/COrderDetailHelper.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "account/CAccountData.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/NumberHelper.h"
#include "records/CreditRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// An order with this operation type takes the calcExecFtOptionCommission path in
// calcFrozenCommission, provided its own account has the futures-option broker type.
const int kExerciseOperation = 59;
// The two values of an unset secondary type.
const int kSecondaryTypeUnset = 0;
const int kSecondaryTypeUnsetMax = INT_MAX;

bool hasNoSecondaryType(const COrderDetail& order)
{
    return order.m_nSecondaryType == kSecondaryTypeUnset || order.m_nSecondaryType == kSecondaryTypeUnsetMax;
}

// Live orders freeze commission unless they are sells of a secondary type.
bool freezesCommission(const COrderDetail& order)
{
    // A buy passes whatever its secondary type is, while a sell passes with an unset one only.
    // Completion overrides both, so an ended order freezes nothing.
    return (hasNoSecondaryType(order) || order.m_nDirection == ENTRUST_BUY) && !COrderDetailHelper::completed(order);
}

// Prices each leg of an arbitrage margin. A missing fee record or instrument gives 0 instead of a
// null dereference.
double preSettlementPriceOf(const boost::shared_ptr<CInstrumentFee>& fee)
{
    return fee && fee->m_instrumentDetail ? fee->m_instrumentDetail->PreSettlementPrice : 0.0;
}

// Prices each leg of an arbitrage commission, with the same fallback to 0 when the fee record or
// its instrument is null.
double upStopPriceOf(const boost::shared_ptr<CInstrumentFee>& fee)
{
    return fee && fee->m_instrumentDetail ? fee->m_instrumentDetail->UpStopPrice : 0.0;
}

// A frozen amount the order does not carry yet counts 0.
double frozenAmountOf(double amount)
{
    // DBL_MAX marks an amount that was not filled in. Subtracting it raw in getOrderFrozenDiff
    // would give a change of about 1.8e308; mapped to 0, a new amount of 500 against an unset old
    // one gives 500.
    return amount == DBL_MAX ? 0.0 : amount;
}

// ---- Quiet answers, said ----
// Where a helper answers true (or nothing) although an amount could not be priced, a line says why: at INFO once
// per call, cause, store and instrument, at DEBUG after. The call is part of the key: getOrderFrozen after
// calcFrozenMargin on one order answers 0 for a reason of its own, and its line says what it left.

// Instruments of stores named at INFO, at most; past them the lines are DEBUG.
constexpr std::size_t kFrozenInstrumentsSaid = 4096;

// Picks the log level for one reason. Each cause has its own letter under a function name, so a
// new reason needs an unused letter; sharing one would let the first line of one reason push the
// other down to DEBUG.
int frozenOnceLevel(const char* function, char cause, const std::string& storeKey, const std::string& market,
                    const std::string& code)
{
    // Never destroyed: a host's static destructor may still value an order at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(kFrozenInstrumentsSaid);
    // The view is given length 1 because cause is a lone char without a terminating zero. It
    // points at the by-value parameter, which lives until the call returns.
    return said->onceLevel(joinKeyParts({function, std::string_view(&cause, 1), storeKey, market, code}),
                           "COrderDetailHelper : frozen amounts of", "instruments");
}

// Null is accepted so that the log helpers can build a key for an order that carries no account.
std::string storeKeyOf(const boost::shared_ptr<CAccountData>& account)
{
    return account ? account->getKey() : std::string();
}

std::string storeKeyOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->getKey() : std::string();
}

// The fee centre has no fee record of the instrument for the store.
void noteNoFee(const char* function, const std::string& storeKey, const std::string& market, const std::string& code,
               const char* consequence)
{
    QN_LOG_FMT(frozenOnceLevel(function, 'f', storeKey, market, code),
               "COrderDetailHelper::{0} : no fee record of {1}.{2} for account {3}: {4} (set the instrument's "
               "CInstrumentFee in the fee centre)",
               function, market, code, storeKey, consequence);
}

// The fee record is there, but the amount could not be computed from it.
void noteUnsetRate(const char* function, const std::string& storeKey, const std::string& market,
                   const std::string& code, const char* consequence)
{
    QN_LOG_FMT(frozenOnceLevel(function, 'r', storeKey, market, code),
               "COrderDetailHelper::{0} : the fee record of {1}.{2} for account {3} lacks a rate it needs "
               "(CInstrumentFeeHelper's line names it): {4}",
               function, market, code, storeKey, consequence);
}

// A live order priced by its remaining volume, which the host left 0 although part of the order is open.
void noteNoRemainingVolume(const char* function, const COrderDetail& order, const char* amount)
{
    // Speaks up only when the volumes contradict each other: total 10, traded 4, remaining 0 is
    // logged, while total 10, traded 10, remaining 0 is a plain full fill and stays silent.
    if (order.m_nVolumeRemain != 0 || order.m_nVolumeTotal <= order.m_nVolumeTraded) {
        return;
    }
    const std::string storeKey = storeKeyOf(order.m_accountInfo);
    QN_LOG_FMT(frozenOnceLevel(function, 'v', storeKey, order.m_strExchangeID, order.m_strInstrumentID),
               "COrderDetailHelper::{0} : an order of {1}.{2} for account {3} has remaining volume "
               "(m_nVolumeRemain) 0 of {4}, {5} traded: {6} priced 0 (set m_nVolumeRemain)",
               function, order.m_strExchangeID, order.m_strInstrumentID, storeKey, order.m_nVolumeTotal,
               order.m_nVolumeTraded, amount);
}

// A market order (price 0) has its commission priced at its own price: the part by money is 0, which reads like a
// free close. The margin takes the side's limit price; the commission does not.
void noteMarketOrderCommission(const char* function, const COrderDetail& order, int64_t volume)
{
    // With volume 0 there is nothing to charge at any price, so the missing price is not worth a
    // line.
    if (std::fabs(order.m_dLimitPrice) > kDoubleTolerance || volume == 0) {
        return;
    }
    const std::string storeKey = storeKeyOf(order.m_accountInfo);
    QN_LOG_FMT(frozenOnceLevel(function, 'p', storeKey, order.m_strExchangeID, order.m_strInstrumentID),
               "COrderDetailHelper::{0} : a market order (m_dLimitPrice 0) of {1}.{2} for account {3} is charged at "
               "price 0: only rates by volume count in its frozen commission (the margin takes the side's limit "
               "price, the commission does not; pass a price of your own to CInstrumentFeeHelper::calcCommission)",
               function, order.m_strExchangeID, order.m_strInstrumentID, storeKey);
}

// A market order (price 0) priced at a limit price the fee record's instrument does not carry: margin 0.
void noteNoLimitPrice(const CInstrumentFee& fee, EEntrustBS direction, double limitPrice)
{
    // A direction other than buy or sell had no limit price chosen for it, so there is no field to
    // name as the cause.
    if (std::fabs(limitPrice) > kDoubleTolerance || (direction != ENTRUST_BUY && direction != ENTRUST_SELL)) {
        return;
    }
    // Dereferenced without a check: the caller must have made sure that the fee record has an
    // instrument, as calcFrozenMargin does before it calls.
    const CInstrumentDetail& instrument = *fee.m_instrumentDetail;
    const std::string storeKey = storeKeyOf(fee.m_accountInfo);
    const char* const field = direction == ENTRUST_BUY ? "UpStopPrice" : "DownStopPrice";
    QN_LOG_FMT(frozenOnceLevel("calcFrozenMargin", 'l', storeKey, instrument.ExchangeID, instrument.InstrumentID),
               "COrderDetailHelper::calcFrozenMargin : a market order (price 0) of {0}.{1} for account {2} is "
               "priced at the fee record's instrument's {3}, which is 0: frozen margin priced at 0, only rates by "
               "volume count (set {3} on the fee record's m_instrumentDetail; the instrument centre and quotes are "
               "not read)",
               instrument.ExchangeID, instrument.InstrumentID, storeKey, field);
}

}  // namespace

// ---- Frozen margin -----------------------------------------------------------------------------------------

bool COrderDetailHelper::calcFrozenMargin(boost::shared_ptr<CInstrumentFee> fee, const EOffset_Flag_Type& offsetFlag,
                                          const EEntrustBS& direction, const EHedge_Flag_Type& hedgeFlag,
                                          const double& price, const int& volume, double& margin)
{
    // Only opening orders freeze margin. A missing fee record also answers 0 with true, so a
    // caller that must tell "free" from "unpriced" has to check the fee itself, as
    // calcAccountFrozenMargin does.
    if (!fee || offsetFlag != OFFSET_FLAG_OPEN || volume == 0) {
        margin = 0.0;
        return true;
    }
    // The working copy may be replaced by a limit price, while price stays as given, so the test
    // further down can still recognise a market order.
    double orderPrice = price;
    const boost::shared_ptr<CInstrumentDetail>& instrument = fee->m_instrumentDetail;
    if (std::fabs(orderPrice) <= kDoubleTolerance && instrument) {
        // A market order may trade anywhere up to the limit of its side.
        if (direction == ENTRUST_BUY) {
            // With limits of 110 and 90, a market buy is priced at 110 and a market sell at 90.
            // Another direction keeps the price near 0.
            orderPrice = instrument->UpStopPrice;
        } else if (direction == ENTRUST_SELL) {
            orderPrice = instrument->DownStopPrice;
        }
    }
    // Futures options have a margin calculation of their own and leave here, already with the
    // substituted limit price. A fee record without an account falls through to the general
    // formula.
    if (fee->m_accountInfo && instrument
        && CFtOptionDataHelper::isFtOptionInstrument(instrument->ExchangeID, instrument->InstrumentID)) {
        return CInstrumentFeeHelper::calcExchFtOptionMargin(fee, direction, hedgeFlag, orderPrice, volume, margin,
                                                            true);
    }
    // Tests the price as given, not orderPrice, so a limit order is not reported. noteNoLimitPrice
    // then checks whether the substituted price is itself 0.
    if (std::fabs(price) <= kDoubleTolerance && instrument) {
        noteNoLimitPrice(*fee, direction, orderPrice);
    }
    return CInstrumentFeeHelper::calcMargin(fee, direction, hedgeFlag, orderPrice, volume, margin);
}

bool COrderDetailHelper::calcFrozenMargin(const COrderDetail& order, double& margin,
                                          boost::shared_ptr<CInstrumentFee> fee)
{
    // These cases are settled before the volume check below, so closing and completed orders,
    // which freeze no margin, do not produce a line about their remaining volume.
    if (!fee || order.m_nOffsetFlag != OFFSET_FLAG_OPEN || completed(order)) {
        margin = 0.0;
        return true;
    }
    noteNoRemainingVolume("calcFrozenMargin", order, "its frozen margin");
    // Hands over the remaining volume, not the total: an order of 10 lots with 4 filled and a
    // remaining volume of 6 freezes margin for 6.
    return calcFrozenMargin(fee, static_cast<EOffset_Flag_Type>(order.m_nOffsetFlag),
                            static_cast<EEntrustBS>(order.m_nDirection),
                            static_cast<EHedge_Flag_Type>(order.m_nHedgeFlag), order.m_dLimitPrice,
                            order.m_nVolumeRemain, margin);
}

bool COrderDetailHelper::calcFrozenMargin(const COrderInfo& order, double& margin,
                                          boost::shared_ptr<CInstrumentFee> fee)
{
    if (!fee || order.m_nOffsetFlag != OFFSET_FLAG_OPEN || completed(order)) {
        margin = 0.0;
        return true;
    }
    // This order type is priced by its whole m_nVolume at m_dPrice; no remaining volume enters the
    // calculation.
    return calcFrozenMargin(fee, static_cast<EOffset_Flag_Type>(order.m_nOffsetFlag),
                            static_cast<EEntrustBS>(order.m_nDirection),
                            static_cast<EHedge_Flag_Type>(order.m_nHedgeFlag), order.m_dPrice, order.m_nVolume,
                            margin);
}

// Shared by the live order and the order request. The volume argument is used for arbitrage legs
// only; for a single code the order goes to the fee overload, which reads the volume from the
// order itself. A null account returns false and leaves margin untouched.
template <typename TOrder>
bool COrderDetailHelper::calcAccountFrozenMargin(const TOrder& order, double& margin,
                                                 const boost::shared_ptr<CAccountData>& account, int volume)
{
    if (!account) {
        return false;
    }
    std::string firstLeg;
    std::string secondLeg;
    std::string type;
    if (DataHelper::isArbitrage(order.m_strExchangeID, order.m_strInstrumentID, firstLeg, secondLeg, type)) {
        // The legs take the volume passed in: a live order's is its remaining volume, said as for one code.
        if constexpr (std::is_same<TOrder, COrderDetail>::value) {
            // The compile-time test is needed because noteNoRemainingVolume takes a COrderDetail;
            // in the instantiation for COrderInfo this call is discarded.
            noteNoRemainingVolume("calcFrozenMargin", order, "its frozen margin");
        }
        // The result of the leg overload is returned as it is, so an arbitrage order can answer
        // false for a rate that fails, where a single code still answers true.
        return calcFrozenMargin(order.m_strExchangeID, firstLeg, secondLeg, account, margin, order.m_nDirection,
                                order.m_nOffsetFlag, order.m_nHedgeFlag, completed(order), volume);
    }
    // A failed computation leaves the caller's margin; the order still counts as valued.
    const boost::shared_ptr<CInstrumentFee> fee =
        CInstrumentFeeHelper::getAccountFee(account, order.m_strExchangeID, order.m_strInstrumentID);
    // Worked out beforehand so that a missing fee record is reported only if it changes the
    // answer. Closing and completed orders come to 0 either way.
    const bool freezes = order.m_nOffsetFlag == OFFSET_FLAG_OPEN && !completed(order);
    if (!fee && freezes) {
        noteNoFee("calcFrozenMargin", storeKeyOf(account), order.m_strExchangeID, order.m_strInstrumentID,
                  "frozen margin answered 0");
    }
    // A null fee answers 0 with true inside this call, so reaching the branch means the record
    // exists and its calculation failed. The two log reasons therefore exclude each other.
    if (!calcFrozenMargin(order, margin, fee)) {
        noteUnsetRate("calcFrozenMargin", storeKeyOf(account), order.m_strExchangeID, order.m_strInstrumentID,
                      "frozen margin left as given");
    }
    return true;
}

bool COrderDetailHelper::calcFrozenMargin(const COrderDetail& order, double& margin,
                                          boost::shared_ptr<CAccountData> account)
{
    return calcAccountFrozenMargin(order, margin, account, order.m_nVolumeRemain);
}

bool COrderDetailHelper::calcFrozenMargin(const COrderInfo& order, double& margin,
                                          boost::shared_ptr<CAccountData> account)
{
    return calcAccountFrozenMargin(order, margin, account, order.m_nVolume);
}

// Freezes the larger of the two leg margins, not their sum. Unlike the overloads that take an
// order, a null account here sets margin to 0 before it returns false.
bool COrderDetailHelper::calcFrozenMargin(const std::string& market, const std::string& firstLeg,
                                          const std::string& secondLeg, boost::shared_ptr<CAccountData> account,
                                          double& margin, int direction, int offsetFlag, int hedgeFlag,
                                          bool completed, int volume)
{
    if (!account) {
        margin = 0.0;
        return false;
    }
    const bool freezes = offsetFlag == OFFSET_FLAG_OPEN && !completed;
    double legMargins[2] = {0.0, 0.0};
    const std::string* const legs[2] = {&firstLeg, &secondLeg};
    for (int i = 0; i < 2; ++i) {
        const boost::shared_ptr<CInstrumentFee> fee = CInstrumentFeeHelper::getAccountFee(account, market, *legs[i]);
        // A skipped leg keeps its initial 0, so if one fee record is missing the other leg alone
        // decides the margin. If the order freezes nothing, both legs are skipped and the result
        // is 0.
        if (!fee || !freezes) {
            continue;
        }
        // Both legs in the order's direction, each at its own previous settlement price.
        if (!CInstrumentFeeHelper::calcMargin(fee, direction, hedgeFlag, preSettlementPriceOf(fee), volume,
                                              legMargins[i])) {
            // One failing leg fails the whole call. Since margin is written only after the loop,
            // the caller's value survives, even if the first leg was already priced.
            return false;
        }
    }
    // Legs of 3000 and 4200 freeze 4200, not 7200.
    margin = std::max(legMargins[0], legMargins[1]);
    return true;
}

// ---- Frozen commission -------------------------------------------------------------------------------------

bool COrderDetailHelper::calcFrozenCommission(const COrderDetail& order, double& commission,
                                              boost::shared_ptr<CInstrumentFee> fee)
{
    // Must precede the two notes below, which are meant for orders that really freeze commission.
    if (!freezesCommission(order)) {
        commission = 0.0;
        return true;
    }
    noteNoRemainingVolume("calcFrozenCommission", order, "its frozen commission");
    noteMarketOrderCommission("calcFrozenCommission", order, order.m_nVolumeRemain);
    // The fee is passed on unchecked and the helper's result goes straight to the caller, whereas
    // the account overload logs a failure and answers true for a single code.
    return CInstrumentFeeHelper::calcCommission(fee, order.m_nDirection, order.m_nOffsetFlag, order.m_nHedgeFlag,
                                                order.m_dLimitPrice, order.m_nVolumeRemain, commission);
}

bool COrderDetailHelper::calcFrozenCommission(const COrderDetail& order, double& commission,
                                              boost::shared_ptr<CAccountData> account)
{
    // Checked before the order itself, so without an account even a completed order returns false
    // and commission is not set to 0.
    if (!account) {
        return false;
    }
    if (!freezesCommission(order)) {
        commission = 0.0;
        return true;
    }
    const std::string& market = order.m_strExchangeID;
    const std::string& code = order.m_strInstrumentID;
    noteNoRemainingVolume("calcFrozenCommission", order, "its frozen commission");
    if (!DataHelper::isArbitrage(code)) {
        noteMarketOrderCommission("calcFrozenCommission", order, order.m_nVolumeRemain);
        const boost::shared_ptr<CInstrumentFee> fee = CInstrumentFeeHelper::getAccountFee(account, market, code);
        // The broker type is taken from the order's own account, not from the account passed in,
        // so an order without m_accountInfo is charged by the ordinary formula.
        if (order.m_nOperationType == kExerciseOperation && order.m_accountInfo
            && order.m_accountInfo->m_nBrokerType == BROKER_TYPE_FUTURE_OPTION) {
            return CInstrumentFeeHelper::calcExecFtOptionCommission(fee, order.m_nDirection, order.m_nOffsetFlag,
                                                                    order.m_nHedgeFlag, order.m_dLimitPrice,
                                                                    order.m_nVolumeRemain, commission);
        }
        // A failure is logged but still ends in true, with commission as the caller passed it.
        // Callers should therefore initialise commission, because the return value does not reveal
        // an unpriced order.
        if (!CInstrumentFeeHelper::calcCommission(fee, order.m_nDirection, order.m_nOffsetFlag, order.m_nHedgeFlag,
                                                  order.m_dLimitPrice, order.m_nVolumeRemain, commission)) {
            if (!fee) {
                noteNoFee("calcFrozenCommission", storeKeyOf(account), market, code, "frozen commission left as given");
            } else {
                noteUnsetRate("calcFrozenCommission", storeKeyOf(account), market, code,
                              "frozen commission left as given");
            }
        }
        return true;
    }

    std::string firstLeg;
    std::string secondLeg;
    std::string type;
    // Called for its outputs: it splits the code into the two leg codes that the fee lookups below
    // need.
    DataHelper::isArbitrage(market, code, firstLeg, secondLeg, type);
    const boost::shared_ptr<CInstrumentFee> firstFee = CInstrumentFeeHelper::getAccountFee(account, market, firstLeg);
    const boost::shared_ptr<CInstrumentFee> secondFee =
        CInstrumentFeeHelper::getAccountFee(account, market, secondLeg);
    // Commission needs the fee records of both legs, while the arbitrage margin just skips a leg
    // without one. Here the call returns false and leaves commission untouched.
    if (!firstFee || !secondFee) {
        return false;
    }
    // Each leg at its own upper limit price; a leg that cannot be valued counts 0.
    double first = 0.0;
    double second = 0.0;
    if (!CInstrumentFeeHelper::calcCommission(firstFee, order.m_nDirection, order.m_nOffsetFlag, order.m_nHedgeFlag,
                                              upStopPriceOf(firstFee), order.m_nVolumeRemain, first)) {
        // Reset explicitly, so that nothing a failed calculation may have written is added to the
        // sum.
        first = 0.0;
        noteUnsetRate("calcFrozenCommission", storeKeyOf(account), market, firstLeg,
                      "the leg's frozen commission counted 0");
    }
    // The calculator supplies the direction of the second leg. The null test comes first in the
    // condition, so without a calculator the leg counts 0 and no call is made through the null
    // pointer.
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (!calculator
        || !CInstrumentFeeHelper::calcCommission(secondFee, calculator->getSecondLegDirection(order.m_nDirection),
                                                 order.m_nOffsetFlag, order.m_nHedgeFlag, upStopPriceOf(secondFee),
                                                 order.m_nVolumeRemain, second)) {
        second = 0.0;
        // A missing calculator also leads here, and then the fee record is not the cause, so the
        // rate line is held back.
        if (calculator) {
            noteUnsetRate("calcFrozenCommission", storeKeyOf(account), market, secondLeg,
                          "the leg's frozen commission counted 0");
        }
    }
    // Both legs are charged, so the amounts add up: 12 and 8 freeze 20. The margin of the same
    // order takes the larger leg instead.
    commission = first + second;
    return true;
}

// ---- Frozen money ------------------------------------------------------------------------------------------

bool COrderDetailHelper::calcFrozenMoney(const COrderDetail& order, double& money,
                                         boost::shared_ptr<CInstrumentFee> fee)
{
    if (!fee || order.m_nSecondaryType != kSecondaryTypeUnset || order.m_nDirection != ENTRUST_BUY
        || completed(order)) {
        money = 0.0;
        return true;
    }
    noteNoRemainingVolume("calcFrozenMoney", order, "its frozen money");
    double margin = 0.0;
    double commission = 0.0;
    // Calls calcMargin directly instead of calcFrozenMargin, so the offset flag does not decide
    // whether margin counts, and the price is used as given, with no limit price put in for a
    // market order.
    const bool marginOk = CInstrumentFeeHelper::calcMargin(fee, order.m_nDirection, order.m_nHedgeFlag,
                                                           order.m_dLimitPrice, order.m_nVolumeRemain, margin);
    // Commission is tried only after the margin succeeded; a failed margin therefore leaves both
    // parts at 0.
    const bool commissionOk = marginOk
        && CInstrumentFeeHelper::calcCommission(fee, order.m_nDirection, order.m_nOffsetFlag, order.m_nHedgeFlag,
                                                order.m_dLimitPrice, order.m_nVolumeRemain, commission);
    // A partial result is still written: a margin of 3000 with a failed commission gives 3000 and
    // false. Callers have to look at the return value before they take money as complete.
    money = (marginOk ? margin : 0.0) + (commissionOk ? commission : 0.0);
    return marginOk && commissionOk;
}

bool COrderDetailHelper::isFrozenMoney(const COrderDetail& order)
{
    // Same rule as calcFrozenCommission, so the two agree on which orders freeze something.
    return freezesCommission(order);
}

// ---- Totals of an order ------------------------------------------------------------------------------------

void COrderDetailHelper::getOrderFrozen(boost::shared_ptr<CAccountData> account,
                                        boost::shared_ptr<COrderDetail> order, double& margin, double& commission,
                                        int& volume)
{
    // Without an order only volume is set; margin and commission keep the caller's values.
    if (!order) {
        volume = 0;
        return;
    }
    // Starts from the traded lots whose deals are still to come. They count even for a completed
    // order, which has no open rest to add below.
    int64_t open = account ? account->getUnRevDealVolume(order) : 0;
    if (open > 0) {
        // Traded lots whose deals have not come in still hold money back; a host that expects total minus traded
        // reads a larger figure, so say why once.
        QN_LOG_FMT(frozenOnceLevel("getOrderFrozen", 'u', storeKeyOf(account), order->m_strExchangeID,
                                   order->m_strInstrumentID),
                   "COrderDetailHelper::getOrderFrozen : order {0} of {1}.{2} for account {3}: {4} traded lots have "
                   "no deal in the store yet and are priced with its open lots (push the deals)",
                   order->m_strOrderSysID, order->m_strExchangeID, order->m_strInstrumentID, storeKeyOf(account),
                   open);
    }
    if (!completed(*order)) {
        // Total 10 and traded 4, with 1 of those lots lacking its deal, gives 1 + 6 = 7. The cast
        // comes before the subtraction so that it runs in 64 bits and cannot overflow an int.
        open += static_cast<int64_t>(order->m_nVolumeTotal) - order->m_nVolumeTraded;
    }
    // Clamps the 64-bit sum to the range of int before narrowing, so an extreme total saturates
    // instead of changing its value in the conversion.
    volume = static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, open)));
    const std::string& market = order->m_strExchangeID;
    const std::string& code = order->m_strInstrumentID;
    const boost::shared_ptr<CInstrumentFee> fee = CInstrumentFeeHelper::getAccountFee(account, market, code);
    if (!fee) {
        // volume is already set at this point and stays valid for the caller, although the amounts
        // are not. Zero lots need no price, so they cause no line.
        if (account && volume != 0) {
            noteNoFee("getOrderFrozen", storeKeyOf(account), market, code,
                      "frozen margin and commission left as given");
        }
        return;
    }
    // Uses the overload with an explicit volume: the one that takes the order would price only the
    // remaining volume and answer 0 for a completed order, losing the lots that still wait for
    // deals.
    if (!calcFrozenMargin(fee, static_cast<EOffset_Flag_Type>(order->m_nOffsetFlag),
                          static_cast<EEntrustBS>(order->m_nDirection),
                          static_cast<EHedge_Flag_Type>(order->m_nHedgeFlag), order->m_dLimitPrice, volume, margin)) {
        noteUnsetRate("getOrderFrozen", storeKeyOf(account), market, code, "frozen margin left as given");
    }
    noteMarketOrderCommission("getOrderFrozen", *order, volume);
    if (!CInstrumentFeeHelper::calcCommission(account, market, code, order->m_nDirection, order->m_nOffsetFlag,
                                              order->m_nHedgeFlag, order->m_dLimitPrice, volume, commission)) {
        noteUnsetRate("getOrderFrozen", storeKeyOf(account), market, code, "frozen commission left as given");
    }
}

void COrderDetailHelper::getOrderFrozenDiff(boost::shared_ptr<CAccountData> account,
                                            boost::shared_ptr<COrderDetail> newOrder,
                                            boost::shared_ptr<COrderDetail> oldOrder, double& marginChange,
                                            double& commissionChange, int& volumeChange)
{
    // Zeroed first, so each early return below means "no change", whatever the caller passed in.
    marginChange = 0.0;
    commissionChange = 0.0;
    volumeChange = 0;
    // Without the store the pending deals of the order cannot be known.
    if (!newOrder || !account) {
        return;
    }
    // Traded volume and stored deals must agree before a change is derived, since a lot whose deal
    // is still to come would otherwise be treated as no longer frozen.
    const int pending = account->getUnRevDealVolume(newOrder);
    if (pending != 0) {
        QN_LOG_FMT(frozenOnceLevel("getOrderFrozenDiff", 'd', storeKeyOf(account), newOrder->m_strExchangeID,
                                   newOrder->m_strInstrumentID),
                   "COrderDetailHelper::getOrderFrozenDiff : order {0} of {1}.{2} for account {3}: its traded "
                   "volume and its deals in the store differ by {4} lots: changes answered 0 (push the deals first)",
                   newOrder->m_strOrderSysID, newOrder->m_strExchangeID, newOrder->m_strInstrumentID,
                   storeKeyOf(account), pending);
        return;
    }
    if (!completed(*newOrder)) {
        if (newOrder->m_nVolumeTraded != 0) {
            // By design no change is derived for a live order with fills; 0 reads as "nothing moved".
            QN_LOG_FMT(frozenOnceLevel("getOrderFrozenDiff", 't', storeKeyOf(account), newOrder->m_strExchangeID,
                                       newOrder->m_strInstrumentID),
                       "COrderDetailHelper::getOrderFrozenDiff : order {0} of {1}.{2} for account {3} is live with "
                       "{4} lots traded: changes answered 0 (for a partly filled order take calcFrozenMargin and "
                       "calcFrozenCommission of the new version less those of the old)",
                       newOrder->m_strOrderSysID, newOrder->m_strExchangeID, newOrder->m_strInstrumentID,
                       storeKeyOf(account), newOrder->m_nVolumeTraded);
            return;
        }
        // For a live order without fills the change comes from the amounts stored on the two
        // versions, not from the fee record. A new order with 5000 and no old version gives +5000;
        // two versions with equal amounts give 0.
        marginChange = frozenAmountOf(newOrder->m_dFrozenMargin) - (oldOrder ? frozenAmountOf(oldOrder->m_dFrozenMargin) : 0.0);
        commissionChange = frozenAmountOf(newOrder->m_dFrozenCommission)
            - (oldOrder ? frozenAmountOf(oldOrder->m_dFrozenCommission) : 0.0);
        // Totals can be compared directly because the new version has no fills. Going from 10 lots
        // to 8 gives -2.
        volumeChange = newOrder->m_nVolumeTotal - (oldOrder ? oldOrder->m_nVolumeTotal : 0);
        return;
    }
    // Releases only on the step from live to completed. A repeated update of an ended order finds
    // the old version completed and changes nothing, so the release is not counted twice.
    if (!oldOrder || completed(*oldOrder)) {
        return;
    }
    // The update ended the order: what its open rest froze is released.
    const int open = newOrder->m_nVolumeTotal - newOrder->m_nVolumeTraded;
    const std::string& market = newOrder->m_strExchangeID;
    const std::string& code = newOrder->m_strInstrumentID;
    const boost::shared_ptr<CInstrumentFee> fee = CInstrumentFeeHelper::getAccountFee(account, market, code);
    if (!fee) {
        if (open != 0) {
            noteNoFee("getOrderFrozenDiff", storeKeyOf(account), market, code,
                      "nothing released (changes answered 0)");
        }
        return;
    }
    double margin = 0.0;
    double commission = 0.0;
    // The release is priced afresh from the fee record and the new version's price, not read from
    // the stored frozen amounts, so it follows the rates in force at the time of the call.
    if (!calcFrozenMargin(fee, static_cast<EOffset_Flag_Type>(newOrder->m_nOffsetFlag),
                          static_cast<EEntrustBS>(newOrder->m_nDirection),
                          static_cast<EHedge_Flag_Type>(newOrder->m_nHedgeFlag), newOrder->m_dLimitPrice, open,
                          margin)) {
        noteUnsetRate("getOrderFrozenDiff", storeKeyOf(account), market, code, "released margin counted 0");
    }
    if (!CInstrumentFeeHelper::calcCommission(account, market, code, newOrder->m_nDirection, newOrder->m_nOffsetFlag,
                                              newOrder->m_nHedgeFlag, newOrder->m_dLimitPrice, open, commission)) {
        noteUnsetRate("getOrderFrozenDiff", storeKeyOf(account), market, code, "released commission counted 0");
    }
    // Releases are reported as negative changes: 6 open lots with a margin of 18000 and a
    // commission of 30 give -18000, -30 and -6. A caller adds them to its running totals.
    marginChange = -margin;
    commissionChange = -commission;
    volumeChange = -open;
}

}  // namespace qnservice
