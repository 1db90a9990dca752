/*
 * Expands the out-of-line definition macro once for each stop-loss, trading-limit and wash-trade
 * record class declared in the header.
 */
#include "records/RCRuleRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

// Same order as the header, with level records ahead of the settings that hold them in vectors.
VARNEL_RECORD_DEFINE(CStopLossLevel)
VARNEL_RECORD_DEFINE(CStopLossRC)
VARNEL_RECORD_DEFINE(CFutureExpireDaysLevel)
VARNEL_RECORD_DEFINE(CFutureExpireDays)
VARNEL_RECORD_DEFINE(CReportCancelLimit)
VARNEL_RECORD_DEFINE(COrderTimesLimit)
VARNEL_RECORD_DEFINE(CRatTradingConfig)
VARNEL_RECORD_DEFINE(CRatProofSetting)

}  // namespace qnservice
