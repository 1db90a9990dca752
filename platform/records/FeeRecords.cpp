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

VARNEL_RECORD_DEFINE(CMarginRateDetail)
VARNEL_RECORD_DEFINE(CCommissionRateDetail)
VARNEL_RECORD_DEFINE(CStkExchangeRateLimit)
VARNEL_RECORD_DEFINE(CCustomHGTExchangeRateLimit)
VARNEL_RECORD_DEFINE(CCustomSgtExchangeRateLimit)
VARNEL_RECORD_DEFINE(CStockOptionFeeItem)
VARNEL_RECORD_DEFINE(CStockOptionFeeRate)
VARNEL_RECORD_DEFINE(CGoldContractUnit)
VARNEL_RECORD_DEFINE(CInstrumentFee)

}  // namespace qnservice
