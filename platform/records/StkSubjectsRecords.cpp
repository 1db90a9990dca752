/*
 * Builds the key of a short-sale list security in genKey, which getKey feeds from the record and
 * genHashKey hashes, so both agree on the order of the parts.
 */
#include "records/StkSubjectsRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CStkSubjects::genKey(int platformId, const std::string& brokerID, const std::string& market,
                                 const std::string& code, const std::string& accountID)
{
    return joinKeyParts({std::to_string(platformId), brokerID, market, code, accountID});
}

uint64_t CStkSubjects::genHashKey(int platformId, const std::string& brokerID, const std::string& market,
                                  const std::string& code, const std::string& accountID, int)
{
    return utils::hash(genKey(platformId, brokerID, market, code, accountID));
}

std::string CStkSubjects::getKey() const
{
    if (!m_accountInfo) {
        // Without an account the key still has five parts: "0", empty, market, code, empty.
        // Records of different accounts that lack accountInfo therefore share a key for the same
        // security.
        return genKey(0, std::string(), m_strExchangeID, m_strInstrumentID, std::string());
    }
    return genKey(m_accountInfo->m_nPlatformId, m_accountInfo->m_strBrokerID, m_strExchangeID, m_strInstrumentID,
                  m_accountInfo->m_strAccountID);
}

VARNEL_RECORD_DEFINE(CStkSubjects)

}  // namespace qnservice
