#include "records/CommandConditionRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CCommandConditionToken)
VARNEL_RECORD_DEFINE(CCommandConditionExpression)
VARNEL_RECORD_DEFINE(CCommandConditionParam)
VARNEL_RECORD_DEFINE(CCondHedgeParam)

}  // namespace qnservice
