// Deal services: commission and margin rates of futures deals, the exchange rate of connect deals, the order
// and the leg volumes a deal belongs to, and the deal's log texts.
#include "calc/CDealDetailHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "account/CAccountData.h"
#include "calc/TradeLogText.h"
#include "calc/CInstrumentFeeHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/AccountKeys.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Accounts said at INFO, at most; past them the lines are DEBUG. Never destroyed: a deal may be rated from a static
// destructor at exit.
CLogOnceKeys& dealRateAccountsSaid()
{
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    return *said;
}

}  // namespace

void CDealDetailHelper::getDealRate(CDealDetail& deal)
{
    if (!deal.m_accountInfo) {
        return;
    }
    const int brokerType = deal.m_accountInfo->m_nBrokerType;
    if (brokerType != 7 && brokerType != 8 && brokerType != 11) {
        return;
    }
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return;
    }
    const boost::shared_ptr<CExchangeRateInfo> rate = dataCenter->getExchangeRateInfo(deal.m_accountInfo->getKey());
    if (!rate) {
        // Without a line a connect deal's commission and cost quietly become 0 or are zeroed later.
        QN_LOG_FMT(dealRateAccountsSaid().onceLevel("none" + deal.m_accountInfo->getKey(), "getDealRate :", "accounts"),
                   "getDealRate : no exchange rate for account {0} (setExchangeRateInfo under its key, or for broker "
                   "types 7 and 11 a registered store and the \"HKD\" rate row): the deal's rate is left as it was",
                   deal.m_accountInfo->m_strAccountID);
        return;
    }
    const bool buy = deal.m_nOffsetFlag == '0';
    const double side = buy ? rate->m_dBuyRate : rate->m_dSellRate;
    const double adjust = buy ? rate->m_dBuyRateAdjust : rate->m_dSellRateAdjust;
    const double value = side == DBL_MAX || adjust == DBL_MAX ? DBL_MAX : side * (1.0 + adjust);
    if (value == DBL_MAX || !std::isfinite(value)) {
        // An unset side would give an infinite rate, which the commission and cost rules do not take for unset.
        QN_LOG_FMT(dealRateAccountsSaid().onceLevel(deal.m_accountInfo->getKey(), "getDealRate :", "accounts"),
                   "getDealRate : exchange rate of account {0} leaves the {1} reference rate or its adjustment "
                   "unset: the deal's rate is left as it was",
                   deal.m_accountInfo->m_strAccountID, buy ? "buy" : "sell");
        return;
    }
    deal.m_dReferenceRate = value;
}

std::string CDealDetailHelper::getRepurchaseDealTag(const std::string& a, const std::string& b,
                                                   const std::string& c, const std::string& d)
{
    return a + KEY_SPLITTER + b + KEY_SPLITTER + c + KEY_SPLITTER + d;
}

void CDealDetailHelper::getDealRate(boost::shared_ptr<CDealDetail> deal)
{
    if (deal) {
        getDealRate(*deal);
    }
}

namespace {

bool isFuturesAccount(const boost::shared_ptr<CAccountInfo>& account)
{
    return account && (account->m_nBrokerType == 1 || account->m_nBrokerType == 5);
}

// Operations whose deals the statistics leave out only when the caller says so.
bool isFlaggedUnStatOperation(int operation)
{
    return (operation >= 1045 && operation <= 1051) || (operation >= 1063 && operation <= 1077) ||
           (operation >= 1092 && operation <= 1096) || (operation >= 1126 && operation <= 1153) ||
           (operation >= 1163 && operation <= 1172);
}

// Off SHFE and INE the split follows m_nCloseTodayVolume, not the offset flag: a close-today deal that left it 0 is
// charged wholly at the close rates, a plausible figure. Said once per account and instrument.
void noteCloseTodayWithoutVolume(const CDealDetail& deal)
{
    // Never destroyed: a commission may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = deal.m_accountInfo ? deal.m_accountInfo->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, deal.m_strExchangeID, deal.m_strInstrumentID}),
                               "CDealDetailHelper::calcCommission :", "instruments"),
               "CDealDetailHelper::calcCommission : deal {0} of [{1}.{2}] has offset '3' (close today) and "
               "m_nCloseTodayVolume {3}: on this exchange the close-today part is m_nCloseTodayVolume, so the whole "
               "volume is charged at the close rates (set m_nCloseTodayVolume to the volume)",
               deal.m_strDealID, deal.m_strExchangeID, deal.m_strInstrumentID, deal.m_nCloseTodayVolume);
}

}  // namespace

bool CDealDetailHelper::calcCommission(const CDealDetail& deal, double& commission,
                                       boost::shared_ptr<CInstrumentFee> fee)
{
    if (!fee) {
        return false;
    }
    // Only the exchanges that charge closes of today's holdings apart leave the split to the deal itself.
    if (deal.m_nOffsetFlag == '0' || !isFuturesAccount(deal.m_accountInfo) || isShanghaiFuture(deal.m_strExchangeID) ||
        isIntlEnergyFuture(deal.m_strExchangeID)) {
        return CInstrumentFeeHelper::calcCommission(fee, deal.m_nDirection, deal.m_nOffsetFlag, deal.m_nHedgeFlag,
                                                    deal.m_dPrice, deal.m_nVolume, commission);
    }
    const int closeToday = std::max(0, std::min(deal.m_nCloseTodayVolume, deal.m_nVolume));
    if (deal.m_nOffsetFlag == '3' && closeToday == 0 && deal.m_nVolume > 0) {
        noteCloseTodayWithoutVolume(deal);
    }
    double today = 0.0;
    double older = 0.0;
    bool done = CInstrumentFeeHelper::calcCommission(fee, deal.m_nDirection, '3', deal.m_nHedgeFlag, deal.m_dPrice,
                                                     closeToday, today);
    if (!done) {
        today = 0.0;
    } else {
        done = CInstrumentFeeHelper::calcCommission(fee, deal.m_nDirection, '4', deal.m_nHedgeFlag, deal.m_dPrice,
                                                    deal.m_nVolume - closeToday, older);
        if (!done) {
            older = 0.0;
        }
    }
    commission = today + older;
    return done;
}

bool CDealDetailHelper::getMarginRateByMoney(const CDealDetail& deal, double& rate,
                                             boost::shared_ptr<CInstrumentFee> fee)
{
    return fee && CInstrumentFeeHelper::getMarginRateByMoney(fee, deal.m_nDirection, deal.m_nHedgeFlag, rate);
}

bool CDealDetailHelper::getMarginRateByVolume(const CDealDetail& deal, double& rate,
                                              boost::shared_ptr<CInstrumentFee> fee)
{
    return fee && CInstrumentFeeHelper::getMarginRateByVolume(fee, deal.m_nDirection, deal.m_nHedgeFlag, rate);
}

boost::shared_ptr<COrderDetail> CDealDetailHelper::getOrderDetail(const CDealDetail& deal,
                                                                  boost::shared_ptr<CAccountData> account)
{
    if (!account) {
        return boost::shared_ptr<COrderDetail>();
    }
    CAccountData::Lock lock(account);
    for (const HashDataMap::value_type& record : account->getMapDataRef(RECORD_ORDER_DETAIL)) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record.second);
        if (order && order->m_strExchangeID == deal.m_strExchangeID && order->m_strOrderSysID == deal.m_strOrderSysID) {
            return order;
        }
    }
    return boost::shared_ptr<COrderDetail>();
}

void CDealDetailHelper::getArbitrageDealVolume(boost::shared_ptr<CAccountData> account, const std::string& orderId,
                                               int& firstLegVolume, int& secondLegVolume)
{
    firstLegVolume = 0;
    secondLegVolume = 0;
    if (!account) {
        return;
    }
    CAccountData::Lock lock(account);
    const boost::shared_ptr<COrderDetail> order = account->getOrderById(orderId);
    std::string firstLeg;
    std::string secondLeg;
    std::string type;
    if (!order || !DataHelper::isArbitrage(order->m_strInstrumentID) ||
        !DataHelper::isArbitrage(order->m_strExchangeID, order->m_strInstrumentID, firstLeg, secondLeg, type)) {
        return;
    }
    for (const HashDataMap::value_type& record : account->getMapDataRef(RECORD_DEAL_DETAIL)) {
        const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record.second);
        if (!deal || deal->m_strOrderSysID != orderId) {
            continue;
        }
        if (deal->m_strInstrumentID == firstLeg) {
            firstLegVolume += deal->m_nVolume;
        } else if (deal->m_strInstrumentID == secondLeg) {
            secondLegVolume += deal->m_nVolume;
        }
    }
}

bool CDealDetailHelper::isSpecialUnStatDeal(const boost::shared_ptr<CDealDetail>& deal, bool flag)
{
    if (!deal || !deal->m_orderTag) {
        return false;
    }
    if (isFlaggedUnStatOperation(deal->m_orderTag->m_nOperationType)) {
        return flag;
    }
    if (deal->m_nBrokerPriceType != 81) {
        return false;
    }
    return isStock(deal->m_strExchangeID, deal->m_strInstrumentID) ||
           isLoan(deal->m_strExchangeID, deal->m_strInstrumentID, 0) || deal->m_nVolume == 0;
}

std::string CDealDetailHelper::getLogString(const boost::shared_ptr<CDealDetail>& deal, bool withCommand)
{
    if (!deal || !deal->m_accountInfo) {
        return std::string();
    }
    const CDealDetail& d = *deal;
    const std::string text = fmt::format(
        "[{0}-{1}] [{2}|{3}] off {4} nhedge {5} dnum {6} date {7} oid {8} price {9} dir {10} dId {11} ref {12} "
        "prop {13} pf{14}",
        d.m_accountInfo->m_nBrokerType, accountDisplayID(d.m_accountInfo), d.m_strExchangeID, d.m_strInstrumentID,
        d.m_nOffsetFlag, d.m_nHedgeFlag, d.m_nVolume, d.m_orderTag ? d.m_orderTag->m_strDate : std::string(),
        d.m_strOrderSysID, d.m_dPrice, d.m_nDirection, d.m_strDealID, d.m_strOrderRef, d.m_nBrokerPriceType,
        d.m_orderTag ? d.m_orderTag->m_nPortfolioId : -1);
    if (!withCommand) {
        return text;
    }
    return withCommandPart(d, text);
}

void CDealDetailHelper::print(const boost::shared_ptr<CDealDetail>& deal)
{
    if (!deal || !deal->m_accountInfo) {
        return;
    }
    QN_LOG_BF(QN_LOG_INFO,
              "[subaccount on deal]:  %1% : %5%%6% bizNo %9% ref %10% entrustNo %11% offset %7% dir %8% price %2% "
              "vol %3% comssion %4%",
              deal->m_accountInfo->getKey(), deal->m_dPrice, deal->m_nVolume, deal->m_dCommission,
              deal->m_strExchangeID, deal->m_strInstrumentID, deal->m_nOffsetFlag, deal->m_nDirection,
              deal->m_strDealID, deal->m_strOrderRef, deal->m_strOrderSysID);
}

}  // namespace qnservice
