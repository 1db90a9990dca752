#include "helper/DataHelper.h"

#include "account/CAccountData.h"
#include "config/ConfigCollector.h"
#include "records/AccountInfo.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

bool DataHelper::isSuperAccount(boost::shared_ptr<CAccountInfo> account)
{
    return account && account->m_strSubAccount.empty();
}

bool DataHelper::isEnabledRequestByBrokerAccount(const std::string& accountKey)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return false;
    }
    const boost::shared_ptr<CAccountData> store = dataCenter->getAccount(accountKey);
    if (!store) {
        return false;
    }
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    return account && account->m_nBrokerType == 3 && account->m_bCounterData &&
           ConfigCollector::instance()->isCanQueryOpVolumeByBrokerPts(account->m_nPlatformId);
}

bool DataHelper::isNewRulesBond(const std::string& market, const std::string& code, EOperationType operation,
                                EBondTradeType bondTradeType)
{
    return ConfigCollector::instance()->useNewBondRules(market) &&
           qnservice::isNewRulesBond(market, code, static_cast<int>(operation), static_cast<int>(bondTradeType));
}

}  // namespace qnservice
