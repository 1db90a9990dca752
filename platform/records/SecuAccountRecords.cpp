/*
 * Builds the shareholder account key in genKey alone; getKey and genHashKey both go through it, so
 * a hash made from arguments matches the record's text key.
 */
#include "records/SecuAccountRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CSecuAccount::genKey(const std::string& market, const std::string& secuAccount)
{
    return joinKeyParts({market, secuAccount});
}

uint64_t CSecuAccount::genHashKey(const std::string& market, const std::string& secuAccount, int)
{
    return utils::hash(genKey(market, secuAccount));
}

std::string CSecuAccount::getKey() const
{
    return genKey(m_strExchangeID, m_strSecuAccount);
}

VARNEL_RECORD_DEFINE(CSecuAccount)

}  // namespace qnservice
