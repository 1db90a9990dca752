// Holdings booked from deals: the position detail an opening deal makes, and the combination records of a deal
// of one leg of a combination order, matched holding for holding with the other leg.
#include "calc/CDealDetailHelper.h"

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CCombinePositionDetailHelper.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/PositionValuationRules.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/StkDataHelper.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const char* const kToPositionDetail = "CDealDetailHelper::toPositionDetail";
// Instruments of stores named at INFO, at most; past them the lines are DEBUG.
constexpr std::size_t kInstrumentsSaid = 4096;

// INFO the first time for the key (a line, a store and an instrument), DEBUG after.
int onceLevel(const std::string& key)
{
    // Never destroyed: a host's static destructor may still book a holding at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(kInstrumentsSaid);
    return said->onceLevel(key, "CDealDetailHelper::toPositionDetail :", "instruments");
}

std::string onceKey(char line, const boost::shared_ptr<CAccountData>& account, const std::string& market,
                    const std::string& code)
{
    return joinKeyParts({std::string_view(&line, 1), account ? account->getKey() : std::string(), market, code});
}

// The instrument centre's multiple; 1 in the connect markets, and 1 (said once per store) for an instrument the
// centre does not have, whatever the fee record says.
int volumeMultipleOf(const std::string& market, const std::string& code, const boost::shared_ptr<CAccountData>& account)
{
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
    if (isHGTMarket(market) || isSGTMarket(market)) {
        return 1;
    }
    if (!instrument) {
        QN_LOG_FMT(onceLevel(onceKey('m', account, market, code)),
                   "{0} : instrument {1}.{2} not in the instrument centre, volume multiple taken as 1 for the "
                   "instrument value",
                   kToPositionDetail, market, code);
        return 1;
    }
    return instrument->VolumeMultiple;
}

// A margin at a last settlement price of 0 is the rates' volume part alone: says where the price comes from.
void noteUnsetLastSettlement(const CPositionDetail& position, const CInstrumentFee& fee,
                             const boost::shared_ptr<CCalcInfo>& calcInfo, const boost::shared_ptr<CAccountData>& account)
{
    const valuation::CMarginPrice rule = valuation::marginPriceOf(position, fee, calcInfo.get(), nullptr);
    if (rule.from != valuation::EMarginPrice::LastSettlement || !absWithin(rule.price)) {
        return;
    }
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;
    // A futures option's margin comes from settlement prices of its own, not from this one.
    if (CFtOptionDataHelper::isFtOptionInstrument(market, code)) {
        return;
    }
    const char* const remedy = !account ? "pass the account store, or set m_dLastSettlementPrice of the position"
        : utils::isFutureMarket(market) ? "set it with CAccountData::setLastSettlement"
                                        : "set SettlementPrice of the instrument in the fee centre's CInstrumentFee";
    QN_LOG_FMT(onceLevel(onceKey('s', account, market, code)),
               "{0} : last settlement price of {1}.{2} unset (0), margin computed at price 0: {3}", kToPositionDetail,
               market, code, remedy);
}

// No fee record, or none with margin rates for the hedge flag: false with the rest of the detail filled, a good
// holding for a stock account, which is margined by nothing. Said once per store and instrument.
[[gnu::cold, gnu::noinline]] void noteNoMarginRate(const CDealDetail& deal, bool feeGiven,
                                                   const boost::shared_ptr<CAccountData>& account)
{
    // A set of its own: a store of stocks booked without fee records names its instruments here, not at the cost
    // of the other lines' names. Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(kInstrumentsSaid);
    QN_LOG_FMT(said->onceLevel(onceKey('r', account, deal.m_strExchangeID, deal.m_strInstrumentID),
                               "CDealDetailHelper::toPositionDetail :", "instruments without margin rates"),
               "{0} : {1} for hedge flag {2} of {3}.{4}: false answered, the detail filled (volume, open price, "
               "account, ...) with no margin; a holding margined by nothing (stocks) is good: keep it",
               kToPositionDetail, feeGiven ? "the fee record has no margin rates" : "no fee record",
               deal.m_nHedgeFlag, deal.m_strExchangeID, deal.m_strInstrumentID);
}

// Advances the combination trade id until no stored record has the record's key. An id that cannot grow any
// further stops the search rather than loop.
void makeTradeIdFree(CCombinePositionDetail& record, const boost::shared_ptr<CAccountData>& account)
{
    while (account->getData(RECORD_COMBINE_POSITION_DETAIL, record.getKey())) {
        const std::string next = DataHelper::getNextTradeId(record.m_strComTradeID);
        if (next == record.m_strComTradeID) {
            return;
        }
        record.m_strComTradeID = next;
    }
}

}  // namespace

bool CDealDetailHelper::toPositionDetail(const CDealDetail& deal, CPositionDetail* position,
                                         boost::shared_ptr<CInstrumentFee> fee, std::string tradingDay,
                                         boost::shared_ptr<CCalcInfo> calcInfo, boost::shared_ptr<CAccountData> account,
                                         std::string code, std::string name)
{
    // Every rule below goes by the account's broker type.
    if (deal.m_nVolume == 0 || position == nullptr || !deal.m_accountInfo) {
        return false;
    }
    CPositionDetail& pos = *position;
    const int brokerType = deal.m_accountInfo->m_nBrokerType;
    const bool futures = valuation::isFutureGroup(brokerType);
    const int multiple = volumeMultipleOf(deal.m_strExchangeID, deal.m_strInstrumentID, account);

    pos.m_accountInfo = deal.m_accountInfo;
    pos.m_strExchangeID = deal.m_strExchangeID;
    pos.m_strExchangeName = deal.m_strExchangeName;
    pos.m_strProductID = deal.m_strProductID;
    pos.m_strProductName = deal.m_strProductName;
    pos.m_strInstrumentID = code.empty() ? deal.m_strInstrumentID : code;
    pos.m_strInstrumentName = name.empty() ? deal.m_strInstrumentName : name;
    if (account) {
        pos.m_dLastSettlementPrice = account->getLastSettlement(deal.m_strExchangeID, deal.m_strInstrumentID);
    }
    if (!futures) {
        pos.m_strSecuAccount = CStkDataHelper::getSecuAccount(deal.m_accountInfo, deal.m_strExchangeID);
    }
    pos.m_nHedgeFlag = deal.m_nHedgeFlag;
    pos.m_nDirection = deal.m_nDirection;

    // Futures holdings belong to the later trading day, cash holdings to the earlier.
    if (tradingDay.empty()) {
        tradingDay = deal.m_strTradingDay;
        pos.m_strOpenDate = tradingDay;
    } else if (futures) {
        pos.m_strOpenDate = deal.m_strTradingDay < tradingDay ? tradingDay : deal.m_strTradingDay;
    } else {
        pos.m_strOpenDate = deal.m_strTradingDay < tradingDay ? deal.m_strTradingDay : tradingDay;
    }
    if (futures || valuation::isOuterGroup(brokerType)) {
        pos.m_strTradeID = deal.m_strDealID;
    }

    pos.m_nVolume = deal.m_nVolume;
    pos.m_dOpenPrice = deal.m_dPrice;
    pos.m_strTradeDate = tradingDay;
    pos.m_nCloseVolume = 0;
    pos.m_dCloseAmount = 0.0;
    pos.m_dLastPrice = deal.m_dPrice;
    pos.m_orderTag = deal.m_orderTag;

    pos.m_strExpireDate.clear();
    if (isLoanRepurchaseImpawn(deal.m_strExchangeID, deal.m_strInstrumentID)) {
        // A repo is valued at par.
        pos.m_dLastPrice = 100.0;
        pos.m_dSettlementPrice = 100.0;
        try {
            pos.m_strExpireDate = DataHelper::getRepurchaseExpireDate(boost::make_shared<CDealDetail>(deal), 0);
        } catch (const std::exception& e) {
            // A malformed broker date must not cost the caller the rest of the holding.
            QN_LOG_BF(QN_LOG_ERROR, "repo deal %1% has no expire date, trade date \"%2%\": %3%",
                      deal.m_strInstrumentID, deal.m_strTradingDay, e.what());
        }
    }
    pos.m_dInstrumentValue =
        static_cast<double>(pos.m_nVolume) * CPositionDetailHelper::getSettlementPrice(pos) * multiple;
    pos.m_nPositionType = deal.m_nPositionType;

    if (__builtin_expect(!CInstrumentFeeHelper::getMarginRate(fee, deal.m_nHedgeFlag), 0)) {
        noteNoMarginRate(deal, static_cast<bool>(fee), account);
        return false;
    }
    noteUnsetLastSettlement(pos, *fee, calcInfo, account);
    double margin = pos.m_dMargin;
    const bool computed = CPositionDetailHelper::calcMargin(pos, margin, fee, calcInfo);
    pos.m_dMargin = margin;
    return computed;
}

void CDealDetailHelper::genCombinePositionDetail(const CDealDetail& deal, boost::shared_ptr<CInstrumentFee> fee,
                                                 boost::shared_ptr<CAccountData> account,
                                                 std::vector<boost::shared_ptr<CCombinePositionDetail> >& records)
{
    if (deal.m_nVolume == 0 || !account) {
        return;
    }
    const boost::shared_ptr<CAccountInfo> accountInfo = account->getAccountInfo();
    const bool combinationNumbers = accountInfo && DataHelper::isHundsunIpwanPos(accountInfo->m_nPlatformId);

    boost::shared_ptr<CCombinePositionDetail> record = boost::make_shared<CCombinePositionDetail>();
    record->m_accountInfo = accountInfo;
    record->m_strOpenDate = deal.m_strTradingDay;
    record->m_strExchangeID = deal.m_strExchangeID;
    record->m_strExchangeName = deal.m_strExchangeName;
    record->m_strProductID = deal.m_strProductID;
    record->m_strComTradeID = combinationNumbers ? deal.m_strComTradeID : deal.m_strOrderSysID;
    record->m_strTradeID = deal.m_strDealID;
    record->m_strInstrumentID = deal.m_strInstrumentID;
    record->m_strInstrumentName = deal.m_strInstrumentName;
    record->m_nHedgeFlag = deal.m_nHedgeFlag;
    record->m_nDirection = deal.m_nDirection;
    record->m_nVolume = deal.m_nVolume;
    record->m_dLegPrice = deal.m_dPrice;
    record->m_bIsToday = true;

    const boost::shared_ptr<COrderDetail> order = getOrderDetail(deal, account);
    if (!order) {
        QN_LOG_PF(QN_LOG_WARN, "[position add combine first not find order]: %s", record->toString().c_str());
    } else {
        record->m_strComInstrumentID = order->m_strInstrumentID;
        record->m_strComInstrumentName = order->m_strInstrumentName;
        record->m_nLegId = combinationNumbers
                               ? CCombinePositionDetailHelper::getHsLegId(account, record)
                               : CCombinePositionDetailHelper::getLegId(order->m_strInstrumentID,
                                                                        record->m_strInstrumentID);
    }
    makeTradeIdFree(*record, account);

    int remaining = deal.m_nVolume;
    bool first = true;
    while (remaining > 0) {
        if (!first) {
            record = boost::dynamic_pointer_cast<CCombinePositionDetail>(record->copy());
            record->m_strComTradeID = DataHelper::getNextTradeId(record->m_strComTradeID);
        }
        first = false;
        makeTradeIdFree(*record, account);
        record->m_nVolume = remaining;
        genCombinePositionDetail(record, fee, account);
        QN_LOG_PF(QN_LOG_INFO, "[combine]: add combine %s, %s", record->toString().c_str(), deal.m_strDealID.c_str());
        records.push_back(record);
        // Matching only ever lowers the volume to a positive counterpart's, so every pass makes progress.
        remaining -= record->m_nVolume > 0 ? record->m_nVolume : remaining;
    }
}

void CDealDetailHelper::genCombinePositionDetail(boost::shared_ptr<CCombinePositionDetail> record,
                                                 boost::shared_ptr<CInstrumentFee>,
                                                 boost::shared_ptr<CAccountData> account)
{
    if (!record || !account) {
        return;
    }
    const boost::shared_ptr<CCombinePositionDetail> other =
        CCombinePositionDetailHelper::getRefPosition(*record, account);
    // A counterpart that holds nothing cannot take part of the deal.
    if (!other || other->m_nVolume <= 0) {
        return;
    }
    if (other->m_nVolume < record->m_nVolume) {
        record->m_nVolume = other->m_nVolume;
    } else if (other->m_nVolume > record->m_nVolume) {
        CCombinePositionDetailHelper::split(other, account, record->m_nVolume);
        account->updateData(other, false);
    }
}

}  // namespace qnservice
