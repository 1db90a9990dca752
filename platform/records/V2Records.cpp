#include "records/V2Records.h"

#include "records/RecordKey.h"

namespace qnservice {

std::string CAccountInfoV2::getKey() const
{
    return CAccountInfo::genKey(m_nBrokerType, m_nPlatformId, m_strBrokerID, m_nAccountKind, m_strAccountID,
                                m_strSubAccount);
}

std::string accountKeyOf(const boost::shared_ptr<CAccountInfoV2>& account)
{
    return account ? account->getKey() : std::string();
}

std::string COrderDetailV2::getKey() const
{
    return joinKeyParts({accountKeyOf(m_accountInfo), std::to_string(static_cast<int>(m_eMarket)), m_strOrderSysID});
}

std::string CDealDetailV2::getKey() const
{
    return joinKeyParts({accountKeyOf(m_accountInfo), std::to_string(static_cast<int>(m_eMarket)), m_strOrderSysID,
                         m_strDealID, std::to_string(m_nDirection)});
}

std::string CAccountDetailV2::getKey() const
{
    return accountKeyOf(m_accountInfo);
}

}  // namespace qnservice
