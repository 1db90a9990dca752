/*
 * Builds the keys that version-2 accounts, orders, deals and account details are filed under, and
 * defines the records. Order and deal keys start with the account's key, so equal order ids in two
 * accounts stay apart. An account detail uses the account's key alone.
 */
#include "records/V2Records.h"

#include "records/RecordKey.h"

namespace qnservice {

std::string CAccountInfoV2::getKey() const
{
    // Names and remark stay out, so changing them leaves the key as it was.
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
    // The codes go in as decimal numbers: direction '0' becomes 48, not 0.
    return joinKeyParts({accountKeyOf(m_accountInfo), std::to_string(static_cast<int>(m_eMarket)), m_strOrderSysID,
                         m_strDealID, std::to_string(m_nDirection)});
}

std::string CAccountDetailV2::getKey() const
{
    return accountKeyOf(m_accountInfo);
}

VARNEL_RECORD_DEFINE(CAccountInfoV2)
VARNEL_RECORD_DEFINE(CUserInfo)
VARNEL_RECORD_DEFINE(CUserInfoV2)
VARNEL_RECORD_DEFINE(CGetUserInfoResp)
VARNEL_RECORD_DEFINE(CGetUserInfoRespV2)
VARNEL_RECORD_DEFINE(CKpOrderTagV2)
VARNEL_RECORD_DEFINE(CKpOrderTagExV2)
VARNEL_RECORD_DEFINE(COrderDetailV2)
VARNEL_RECORD_DEFINE(CCreditOrderDetail)
VARNEL_RECORD_DEFINE(CDealDetailV2)
VARNEL_RECORD_DEFINE(CCreditDealDetail)
VARNEL_RECORD_DEFINE(CPosition)
VARNEL_RECORD_DEFINE(CPositionSummary)
VARNEL_RECORD_DEFINE(CAccountDetailV2)
VARNEL_RECORD_DEFINE(CCreditAccountDetailV2)
VARNEL_RECORD_DEFINE(CCodeOrderParamV2)
VARNEL_RECORD_DEFINE(COrderCommandV2)

}  // namespace qnservice
