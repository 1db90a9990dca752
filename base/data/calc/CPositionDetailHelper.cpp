#include "calc/CPositionDetailHelper.h"

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

void CPositionDetailHelper::translate(const boost::shared_ptr<CPositionStatics>& statics,
                                      boost::shared_ptr<CPositionDetail>& detail, std::string tradeDate)
{
    if (!statics || !detail) {
        return;
    }
    const CPositionStatics& s = *statics;
    CPositionDetail& d = *detail;

    // A statistics record stands for no single opening: nothing of an opening trade or a close survives.
    d.m_strProductName.clear();
    d.m_strTradeID.clear();
    d.m_strComTradeID.clear();
    d.m_orderTag.reset();
    d.m_nLegId = 0;
    d.m_nCloseVolume = 0;
    d.m_dCloseAmount = 0.0;
    d.m_dCloseProfit = 0.0;
    d.m_dLastSettlementPrice = 0.0;
    d.m_nPositionType = '0';

    if (tradeDate.empty() && s.m_accountInfo) {
        tradeDate = getTradeDate(s.m_accountInfo->getKey());
    }
    d.m_strOpenDate = tradeDate;

    d.m_accountInfo = s.m_accountInfo;
    d.m_strExchangeID = s.m_strExchangeID;
    d.m_strExchangeName = s.m_strExchangeName;
    d.m_strProductID = s.m_strProductID;
    d.m_strInstrumentID = s.m_strInstrumentID;
    d.m_strInstrumentName = s.m_strInstrumentName;
    d.m_nHedgeFlag = s.m_nHedgeFlag;
    d.m_nDirection = s.m_nDirection;
    d.m_nVolume = s.m_nVolume;
    d.m_dOpenPrice = s.m_dOpenPrice;
    d.m_dMargin = s.m_dMargin;
    d.m_dOpenCost = s.m_dPositionCost;
    d.m_dPositionCost = s.m_dPositionCost;
    d.m_dSettlementPrice = s.m_dReferencePrice;
    d.m_dFloatProfit = s.m_dFloatProfit;
    d.m_dMarketValue = s.m_dMarketValue;
    d.m_dInstrumentValue = s.m_dMarketValue;
    d.m_dPositionProfit = s.m_dPositionProfit;
    d.m_bIsToday = s.m_bIsToday;
    d.m_strSecuAccount = s.m_strSecuAccount;
    d.m_nFrozenVolume = s.m_nFrozenVolume;
    d.m_nCanUseVolume = s.m_nCanUseVolume;
    d.m_nOnRoadVolume = s.m_nOnRoadVolume;
    d.m_nYesterdayVolume = s.m_nYesterdayVolume;
    d.m_dLastPrice = s.m_dLastPrice;
    d.m_dProfitRate = s.m_dProfitRate;
    d.m_strExpireDate = s.m_strExpireDate;
    d.m_dStockCost = s.m_dStockCost;
    d.m_nSideFlag = s.m_nSideFlag;
    d.m_dExchangeRate = s.m_dExchangeRate2;
    d.m_dRealHoldMargin = s.m_dRealHoldMargin;
    d.m_dRoyalty = s.m_dRoyalty;
    d.m_dUnderlyingPrice = s.m_dUnderlyingPrice;
    d.m_dOptionMargin = s.m_dOptionMargin;
    d.m_nCoveredVolume = s.m_nCoveredVolume;
    d.m_nSecuAccount = s.m_nSecuAccount;
    // The amounts both records carry.
    d.m_dCommission = s.m_dCommission;
    d.m_dFrozenMargin = s.m_dFrozenMargin;
    d.m_dFrozenCommission = s.m_dFrozenCommission;
    d.m_dInterest = s.m_dInterest;
    d.m_dExchangeMargin = s.m_dExchangeMargin;
    d.m_dCostPrice = s.m_dCostPrice;
    d.m_dPledgeAmount = s.m_dPledgeAmount;
    d.m_dPreMarketValue = s.m_dPreMarketValue;
}

void CPositionDetailHelper::translate(const std::string& tradeDate,
                                      const std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                                      std::map<uint64_t, boost::shared_ptr<IData> >& details)
{
    details.clear();
    for (const std::map<uint64_t, boost::shared_ptr<IData> >::value_type& entry : statics) {
        const boost::shared_ptr<CPositionStatics> stat = boost::dynamic_pointer_cast<CPositionStatics>(entry.second);
        if (!stat) {
            continue;
        }
        boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
        translate(stat, detail, tradeDate);
        details[detail->getHashKey(0)] = detail;
    }
}

std::string CPositionDetailHelper::getTradeDate(const std::string& accountKey)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return std::string();
    }
    const boost::shared_ptr<CAccountData> account = dataCenter->getAccount(accountKey);
    return account ? account->getTradeDate() : std::string();
}

}  // namespace qnservice
