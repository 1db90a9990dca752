#include "records/CombinePositionRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CCombinePositionDetail::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                           const std::string& comTradeID, int legId)
{
    return joinKeyParts({accountKeyOf(account), market, comTradeID, std::to_string(legId)});
}

uint64_t CCombinePositionDetail::genHashKey(const boost::shared_ptr<CAccountInfo>& account,
                                            const std::string& market, const std::string& comTradeID, int legId, int)
{
    return utils::hash(genKey(account, market, comTradeID, legId));
}

std::string CCombinePositionDetail::getKey() const
{
    return genKey(m_accountInfo, m_strExchangeID, m_strComTradeID, m_nLegId);
}

VARNEL_RECORD_DEFINE(CCombinePositionDetail)

}  // namespace qnservice
