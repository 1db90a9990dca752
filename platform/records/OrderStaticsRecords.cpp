/*
 * Expands the record definition macro for the per-account order statistics record.
 */
#include "records/OrderStaticsRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CAccountOrderStaticsData)

}  // namespace qnservice
