#include "calc/CDealDetailHelper.h"

#include "records/MarketRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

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
        return;
    }
    if (deal.m_nOffsetFlag == '0') {
        deal.m_dReferenceRate = rate->m_dBuyRate * (1.0 + rate->m_dBuyRateAdjust);
    } else {
        deal.m_dReferenceRate = rate->m_dSellRate * (1.0 + rate->m_dSellRateAdjust);
    }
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

}  // namespace qnservice
