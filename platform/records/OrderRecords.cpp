/*
 * Builds the text and hash keys that identify order tags, repurchase contracts and orders, and
 * expands the record macros for the header's classes. An order's getKey goes through genKey into
 * genKeyOfAccountKey, so its text layout is set in one place. genHashKeyOfAccountHash follows the
 * same layout on hashes, so a change to the parts or their order must be made in both.
 */
#include "records/OrderRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CKpOrderTag::getKey() const
{
    return joinKeyParts({std::to_string(m_nCommandId), std::to_string(m_nTaskNo1), std::to_string(m_nTaskNo2),
                         std::to_string(m_nLocalId1), std::to_string(m_nLocalId2), std::to_string(m_nRequestId)});
}

std::string CRepurchaseAgreementContractInfo::getKey() const
{
    return joinKeyParts({accountKeyOf(m_accountInfo), m_strExchangeID, m_strContractID, std::to_string(m_nSide)});
}

std::string COrderDetail::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                 const std::string& orderSysID)
{
    return genKeyOfAccountKey(accountKeyOf(account), market, orderSysID);
}

std::string COrderDetail::genKeyOfAccountKey(std::string_view accountKey, const std::string& market,
                                             const std::string& orderSysID)
{
    return joinKeyParts({accountKey, market, orderSysID});
}

uint64_t COrderDetail::genHashKeyOfAccountHash(uint64_t accountKeyHash, const std::string& market,
                                               const std::string& orderSysID)
{
    // Market comes before order system id, as in genKeyOfAccountKey; swapped, the result would no
    // longer match genHashKey.
    return continueKeyHash(accountKeyHash, {market, orderSysID});
}

uint64_t COrderDetail::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                  const std::string& orderSysID, int)
{
    return utils::hash(genKey(account, market, orderSysID));
}

std::string COrderDetail::getKey() const
{
    // Computed from the current fields, so an order's key changes once its empty order system id
    // is filled in.
    return genKey(m_accountInfo, m_strExchangeID, m_strOrderSysID);
}

VARNEL_RECORD_DEFINE(CKpOrderTag)
VARNEL_RECORD_DEFINE(CRepurchaseAgreementParam)
VARNEL_RECORD_DEFINE(CRepurchaseAgreementContractInfo)
VARNEL_RECORD_DEFINE(CRepurchasePendingOrder)
VARNEL_RECORD_DEFINE(COrderDetail)

}  // namespace qnservice
