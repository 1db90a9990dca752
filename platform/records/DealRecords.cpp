#include "records/DealRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CDealDetail::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                const std::string& orderSysID, const std::string& dealID, int direction)
{
    return joinKeyParts({accountKeyOf(account), market, orderSysID, dealID, std::to_string(direction)});
}

uint64_t CDealDetail::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                 const std::string& orderSysID, const std::string& dealID, int direction, int)
{
    return utils::hash(genKey(account, market, orderSysID, dealID, direction));
}

std::string CDealDetail::getKey() const
{
    return genKey(m_accountInfo, m_strExchangeID, m_strOrderSysID, m_strDealID, m_nDirection);
}

}  // namespace qnservice
