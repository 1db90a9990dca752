#include "calc/CPositionStaticsHelper.h"

#include "account/PortfolioHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/PositionValuationRules.h"
#include "config/ConfigCollector.h"
#include "records/MarketRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

void CPositionStaticsHelper::getPositionRate(CPositionStatics& statics)
{
    const boost::shared_ptr<CAccountInfo>& account = statics.m_accountInfo;
    const boost::shared_ptr<CExchangeRateInfo> rate = valuation::connectRateOf(account);
    if (!rate) {
        return;
    }
    if (isUseMidRateCalcProfit(account->m_nPlatformId)) {
        statics.m_dExchangeRate = (rate->m_dSellRate + rate->m_dBuyRate) * 0.5;
    } else {
        statics.m_dExchangeRate = rate->m_dSellRate * (1.0 + rate->m_dSellRateAdjust);
    }
}

void CPositionStaticsHelper::getPositionRate(boost::shared_ptr<CPositionStatics> statics)
{
    if (statics) {
        getPositionRate(*statics);
    }
}

}  // namespace qnservice
