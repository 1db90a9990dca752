#include "records/ExtraParamRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CSpreadLimitExtraParam)
VARNEL_RECORD_DEFINE(COptionCombExerciseParam)
VARNEL_RECORD_DEFINE(CEtfHedgeParam)

}  // namespace qnservice
