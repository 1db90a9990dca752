/*
 * Holds the out-of-line record definitions for an advice and its per-account items.
 */
#include "records/InvestAdviceRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CInvestAdviceItem)
VARNEL_RECORD_DEFINE(CInvestAdvice)

}  // namespace qnservice
