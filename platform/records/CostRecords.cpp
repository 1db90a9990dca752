/*
 * Holds the record definition of CCostDetail, whose key functions are inline in its header.
 */
#include "records/CostRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CCostDetail)

}  // namespace qnservice
