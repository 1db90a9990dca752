#include "records/FeeRecords.h"

#include "records/RecordKey.h"

namespace qnservice {

std::string CInstrumentFee::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                   const std::string& code)
{
    return joinKeyParts({market, code, accountKeyOf(account)});
}

std::string CInstrumentFee::getKey() const
{
    if (!m_instrumentDetail) return genKey(m_accountInfo, std::string(), std::string());
    return genKey(m_accountInfo, m_instrumentDetail->ExchangeID, m_instrumentDetail->InstrumentID);
}

}  // namespace qnservice
