/*
 * Holds the record definitions of the order request and credit list types, whose getKey bodies are
 * inline in the header.
 */
#include "records/CreditRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(COrderInfo)
VARNEL_RECORD_DEFINE(CCreditAssure)
VARNEL_RECORD_DEFINE(CCreditSubjects)
VARNEL_RECORD_DEFINE(CStkUnClosedCompacts)
VARNEL_RECORD_DEFINE(CStkCompacts)

}  // namespace qnservice
