/*
 * Builds the keys under which the four kinds of statistics records are stored and found. For each
 * type genKey alone fixes the parts and their order; getKey feeds it the record's own fields and
 * genHashKey hashes its text. A change to a genKey therefore reaches both, but the arguments
 * getKey passes must still match those that callers of genHashKey use. Fields outside the key,
 * such as sums and names, can change without moving a record.
 */
#include "records/DealStaticsRecords.h"

#include "records/RecordKey.h"
#include "utils/Hash.h"

namespace qnservice {

std::string CDealStatics::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                 const std::string& code, int direction, int offsetFlag, int hedgeFlag,
                                 const std::string& keyText)
{
    // Character codes go in as decimal numbers: direction '0', offset '0' and hedge flag '1'
    // become 48, 48 and 49. An empty keyText is still passed as the last part.
    return joinKeyParts({accountKeyOf(account), market, code, std::to_string(direction), std::to_string(offsetFlag),
                         std::to_string(hedgeFlag), keyText});
}

uint64_t CDealStatics::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                  const std::string& code, int direction, int offsetFlag, int hedgeFlag,
                                  const std::string& keyText, int)
{
    return utils::hash(genKey(account, market, code, direction, offsetFlag, hedgeFlag, keyText));
}

std::string CDealStatics::getKey() const
{
    return genKey(m_accountInfo, m_strExchangeID, m_strInstrumentID, m_nDirection, m_nOffsetFlag, m_nHedgeFlag,
                  m_strKeyText);
}

std::string CStockDealStatics::genKey(const std::string& market, const std::string& code, int side, int offsetFlag,
                                      int hedgeFlag, int brokerType, int keyValue)
{
    // No account part goes in, so deals of different accounts that agree in these seven values
    // share one key.
    return joinKeyParts({market, code, std::to_string(side), std::to_string(offsetFlag), std::to_string(hedgeFlag),
                         std::to_string(brokerType), std::to_string(keyValue)});
}

uint64_t CStockDealStatics::genHashKey(const std::string& market, const std::string& code, int side, int offsetFlag,
                                       int hedgeFlag, int brokerType, int keyValue, int)
{
    return utils::hash(genKey(market, code, side, offsetFlag, hedgeFlag, brokerType, keyValue));
}

std::string CStockDealStatics::getKey() const
{
    return genKey(m_strExchangeID, m_strInstrumentID, m_nSide, m_nOffsetFlag, m_nHedgeFlag, m_nBrokerType,
                  m_nKeyValue);
}

std::string COrderSummary::genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                  const std::string& code, int positionSide)
{
    return joinKeyParts({accountKeyOf(account), market, code, std::to_string(positionSide)});
}

uint64_t COrderSummary::genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                   const std::string& code, int positionSide, int)
{
    return utils::hash(genKey(account, market, code, positionSide));
}

std::string COrderSummary::getKey() const
{
    // The null account leaves the first key part empty, so one summary serves all accounts. A
    // genHashKey call meant to find it must pass a null account too; with a real account the key
    // text differs.
    return genKey(boost::shared_ptr<CAccountInfo>(), m_strExchangeID, m_strInstrumentID, m_nPositionSide);
}

std::string CPositionSumStatics::genKey(const std::string& market, const std::string& code, int direction,
                                        int groupValue, int keyValue, int hedgeFlag)
{
    // Four neighbouring parts are plain ints, so swapped arguments compile and merely give another
    // key. With the default fields the numbers run 48, -1, -1, 49.
    return joinKeyParts({market, code, std::to_string(direction), std::to_string(groupValue),
                         std::to_string(keyValue), std::to_string(hedgeFlag)});
}

uint64_t CPositionSumStatics::genHashKey(const std::string& market, const std::string& code, int direction,
                                         int groupValue, int keyValue, int hedgeFlag, int)
{
    return utils::hash(genKey(market, code, direction, groupValue, keyValue, hedgeFlag));
}

std::string CPositionSumStatics::getKey() const
{
    return genKey(m_strExchangeID, m_strInstrumentID, m_nDirection, m_nGroupValue, m_nKeyValue, m_nHedgeFlag);
}

VARNEL_RECORD_DEFINE(CDealStatics)
VARNEL_RECORD_DEFINE(CStockDealStatics)
VARNEL_RECORD_DEFINE(COrderSummary)
VARNEL_RECORD_DEFINE(CPositionSumStatics)

}  // namespace qnservice
