/*
 * Builds the text keys of quotes, instruments, exchange statuses and exchange rates, and holds
 * their record definitions. Instrument and status records pass their own fields through the static
 * genKey, so a key built from loose parts matches the record's key.
 */
#include "records/MarketRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CPriceData::getKey() const
{
    // The platform id comes first, so one instrument quoted on two platforms has two keys.
    return joinKeyParts({std::to_string(m_nPlatformId), m_strExchangeID, m_strInstrumentID});
}

std::string CInstrumentDetail::genKey(const std::string& market, const std::string& code)
{
    return joinKeyParts({market, code});
}

std::string CInstrumentDetail::getKey() const
{
    return genKey(ExchangeID, InstrumentID);
}

std::string CExchangeStatus::genKey(const std::string& market, const std::string& product, const std::string& code)
{
    return joinKeyParts({market, product, code});
}

uint64_t CExchangeStatus::genHashKey(const std::string& market, const std::string& product, const std::string& code,
                                     int)
{
    return utils::hash(genKey(market, product, code));
}

std::string CExchangeStatus::getKey() const
{
    return genKey(ExchangeID, ProductID, InstrumentID);
}

std::string CExchangeRateInfo::getKey() const
{
    // The account is not part of the key: rates of one currency for two accounts share it.
    return m_strCurrencyCode;
}

VARNEL_RECORD_DEFINE(CPriceData)
VARNEL_RECORD_DEFINE(CInstrumentDetail)
VARNEL_RECORD_DEFINE(CSOTCInstrumentDetail)
VARNEL_RECORD_DEFINE(COTCFundPlanInfo)
VARNEL_RECORD_DEFINE(CExchangeStatus)
VARNEL_RECORD_DEFINE(CExchangeRateInfo)

}  // namespace qnservice
