/*
 * Builds the text keys that identify holdings, position statistics, gold storage and position
 * deltas. Apart from gold storage, getKey passes the record's fields to its class's static genKey,
 * so code that has only the values can build the same text without a record. The genHashKey
 * functions hash that text, so a change to the parts or their order in genKey changes both kinds
 * of key together.
 */
#include "records/PositionRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CPositionDetail::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                    const std::string& code, int hedgeFlag, int direction, const std::string& text1,
                                    const std::string& text2, const std::string& text3, int sideFlag,
                                    int64_t secuAccount)
{
    // Swapped flags still give a well-formed key: hedge '1' with direction '0' yields 49 then 48,
    // swapped 48 then 49, which is the key of hedge '0' with direction '1'.
    return joinKeyParts({accountKeyOf(account), market, code, std::to_string(hedgeFlag), std::to_string(direction),
                         text1, text2, text3, std::to_string(sideFlag), std::to_string(secuAccount)});
}

uint64_t CPositionDetail::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                     const std::string& code, int hedgeFlag, int direction, const std::string& text1,
                                     const std::string& text2, const std::string& text3, int sideFlag,
                                     int64_t secuAccount, int)
{
    return utils::hash(genKey(account, market, code, hedgeFlag, direction, text1, text2, text3, sideFlag, secuAccount));
}

std::string CPositionDetail::getKey() const
{
    // The third text stays empty: a combination leg is found by the key of its open date and trade id alone.
    return genKey(m_accountInfo, m_strExchangeID, m_strInstrumentID, m_nHedgeFlag, m_nDirection, m_strOpenDate,
                  m_strTradeID, std::string(), m_nSideFlag, m_nSecuAccount);
}

std::string CPositionStatics::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                     const std::string& code, int direction, int hedgeFlag, bool today,
                                     const std::string& keyText, int sideFlag, int64_t secuAccount)
{
    // The today part keeps today's position apart from the earlier one in the same instrument.
    return joinKeyParts({accountKeyOf(account), market, code, std::to_string(direction), std::to_string(hedgeFlag),
                         today ? "1" : "0", keyText, std::to_string(sideFlag), std::to_string(secuAccount)});
}

uint64_t CPositionStatics::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                      const std::string& code, int direction, int hedgeFlag, bool today,
                                      const std::string& keyText, int sideFlag, int64_t secuAccount, int)
{
    return utils::hash(genKey(account, market, code, direction, hedgeFlag, today, keyText, sideFlag, secuAccount));
}

std::string CPositionStatics::getKey() const
{
    // Computed from the current fields at every call: changing one of these nine on a record
    // already filed in a map leaves it under its old key.
    return genKey(m_accountInfo, m_strExchangeID, m_strInstrumentID, m_nDirection, m_nHedgeFlag, m_bIsToday,
                  m_strKeyText, m_nSideFlag, m_nSecuAccount);
}

std::string GoldQueryStorageResp::getKey() const
{
    // The market is not a part, so equal variety codes of one account share a key whatever
    // m_strExchangeID holds.
    return joinKeyParts({accountKeyOf(m_accountInfo), m_strVarietyCode});
}

std::string CPositionDelta::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                   const std::string& code, int hedgeFlag, int operation)
{
    // Volume and price stay out: two deltas of one operation that differ only there have the same
    // key, while an open and a close differ.
    return joinKeyParts({accountKeyOf(account), market, code, std::to_string(hedgeFlag), std::to_string(operation)});
}

std::string CPositionDelta::getKey() const
{
    // A record whose operation was never set ends in "-1", the field's default.
    return genKey(m_accountInfo, m_strExchangeID, m_strInstrumentID, m_nHedgeFlag, m_nOperationType);
}

VARNEL_RECORD_DEFINE(CPositionDetail)
VARNEL_RECORD_DEFINE(CPositionStatics)
VARNEL_RECORD_DEFINE(GoldQueryStorageResp)
VARNEL_RECORD_DEFINE(CPositionDelta)

}  // namespace qnservice
