/*
 * Derives the text key and hash key of a combination position from account, market and combination
 * id, and holds the combination record definitions. The record's getKey and the hash both go
 * through genKey, so a change to the parts or their order reaches both.
 */
#include "records/OptionCombRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CStkOptCombPositionDetail::genKey(const boost::shared_ptr<CAccountInfo>& account,
                                              const std::string& market, const std::string& combID)
{
    return joinKeyParts({accountKeyOf(account), market, combID});
}

uint64_t CStkOptCombPositionDetail::genHashKey(const boost::shared_ptr<CAccountInfo>& account,
                                               const std::string& market, const std::string& combID, int)
{
    return utils::hash(genKey(account, market, combID));
}

std::string CStkOptCombPositionDetail::getKey() const
{
    return genKey(m_accountInfo, m_strExchangeID, m_strCombID);
}

VARNEL_RECORD_DEFINE(CStkOptCombPositionDetail)
VARNEL_RECORD_DEFINE(COptionCombStrategyParam)

}  // namespace qnservice
