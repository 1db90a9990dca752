/*
 * Expands the record definitions of four account records whose keys the header builds inline.
 */
#include "records/SubAccountRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CFtConfigAccount)
VARNEL_RECORD_DEFINE(COrderError)
VARNEL_RECORD_DEFINE(CCancelError)
VARNEL_RECORD_DEFINE(CPledgeExpireRemind)

}  // namespace qnservice
