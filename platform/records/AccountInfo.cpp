#include "records/AccountInfo.h"

#include "utils/Hash.h"

namespace qnservice {

std::string CAccountInfo::genKey(int brokerType, int platformId, const std::string& brokerID, int accountKind,
                                 const std::string& accountID, const std::string& subAccount)
{
    return std::to_string(brokerType) + KEY_SPLITTER + std::to_string(platformId) + KEY_SPLITTER + brokerID +
           KEY_SPLITTER + std::to_string(accountKind) + KEY_SPLITTER + accountID + KEY_SPLITTER + subAccount;
}

uint64_t CAccountInfo::genHashKey(int brokerType, int platformId, const std::string& brokerID, int accountKind,
                                  const std::string& accountID, const std::string& subAccount, int)
{
    return utils::hash(genKey(brokerType, platformId, brokerID, accountKind, accountID, subAccount));
}

std::string CAccountInfo::getKey() const
{
    return genKey(m_nBrokerType, m_nPlatformId, m_strBrokerID, m_nAccountKind, m_strAccountID, m_strSubAccount);
}

std::string accountKeyOf(const boost::shared_ptr<CAccountInfo>& account)
{
    return account ? account->getKey() : std::string();
}

}  // namespace qnservice
