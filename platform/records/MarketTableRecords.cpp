/*
 * Builds exchange keys that leave out empty parts, and holds the exchange and daily k-line record
 * definitions.
 */
#include "records/MarketTableRecords.h"

#include "tessor/KeySplitter.h"

namespace qnservice {

std::string CExchangeDetail::genKey(const std::string& market, const std::string& product, const std::string& code)
{
    std::string key = market;
    for (const std::string* part : {&product, &code}) {
        // An empty part adds no splitter either: market "SF" with code "cu" gives "SF____cu".
        if (!part->empty()) {
            key += KEY_SPLITTER;
            key += *part;
        }
    }
    return key;
}

std::string CExchangeDetail::getKey() const
{
    return genKey(m_strExchangeID, std::string(), std::string());
}

VARNEL_RECORD_DEFINE(CExchangeDetail)
VARNEL_RECORD_DEFINE(CKLineDataStat)

}  // namespace qnservice
