/*
 * Expands VARNEL_RECORD_DEFINE once for each of the nine classes the header declares with
 * VARNEL_RECORD, keeping those expansions in a single source file.
 */
#include "records/RiskControlRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CBlackWhiteRCData)
VARNEL_RECORD_DEFINE(COrderLimitRCData)
VARNEL_RECORD_DEFINE(CAssetsRCData)
VARNEL_RECORD_DEFINE(CStopLossRCData)
VARNEL_RECORD_DEFINE(COpenPositionWithdrawRCData)
VARNEL_RECORD_DEFINE(CCancelRatioRCData)
VARNEL_RECORD_DEFINE(COrderNumLimitRCData)
VARNEL_RECORD_DEFINE(CMoneyLimitRCData)
VARNEL_RECORD_DEFINE(CValueRange)

}  // namespace qnservice
