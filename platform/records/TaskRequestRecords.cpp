/*
 * Supplies the record definition of the task-creation request.
 */
#include "records/TaskRequestRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CCreateTaskReq)

}  // namespace qnservice
