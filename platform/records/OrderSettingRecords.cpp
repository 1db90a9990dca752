/*
 * Expands the record definition macro for the order setting and the hedge parameter records
 * declared in the header.
 */
#include "records/OrderSettingRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(COrderSetting)
VARNEL_RECORD_DEFINE(CFutureHedgeParam)
VARNEL_RECORD_DEFINE(CFutureHedgeSourceParam)
VARNEL_RECORD_DEFINE(CFutureHedgeParamPair)
VARNEL_RECORD_DEFINE(CBasketHedgeParam)

}  // namespace qnservice
