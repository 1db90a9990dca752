/*
 * Instantiates the record macro for the bond types, whose getKey overrides sit inline in the
 * header.
 */
#include "records/BondRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

// The last two types declare no getKey override.
VARNEL_RECORD_DEFINE(CBondValuationInfoDetail)
VARNEL_RECORD_DEFINE(CBondTradeInfo)
VARNEL_RECORD_DEFINE(CBondInfo)
VARNEL_RECORD_DEFINE(CConvertibleExpires)
VARNEL_RECORD_DEFINE(CBondInterestPayInfo)
VARNEL_RECORD_DEFINE(CHsAccountInfo)
VARNEL_RECORD_DEFINE(CBondDeclareQuoteInfo)
VARNEL_RECORD_DEFINE(CTransactionInCashExtraParam)

}  // namespace qnservice
