/*
 * Supplies the definitions behind the shared rule, restriction-list and account configuration
 * records, one line per record class.
 */
#include "records/RCConfigRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

// The scope configurations and COperationRC are only forward-declared in the header, so they have
// no line here.
VARNEL_RECORD_DEFINE(CRCTypeKey)
VARNEL_RECORD_DEFINE(CCategoryInfo)
VARNEL_RECORD_DEFINE(CStkRestrictCategory)
VARNEL_RECORD_DEFINE(CStkRestrictList)
VARNEL_RECORD_DEFINE(CTimeRangeLimit)
VARNEL_RECORD_DEFINE(CTriggerItem)
VARNEL_RECORD_DEFINE(CTriggerCondition)
VARNEL_RECORD_DEFINE(CTradeParamItem)
VARNEL_RECORD_DEFINE(CTradeParamsRC)
VARNEL_RECORD_DEFINE(CInvestLimit)
VARNEL_RECORD_DEFINE(CParticipationLevel)
VARNEL_RECORD_DEFINE(CParticipationLimit)
VARNEL_RECORD_DEFINE(CDralRcTemplate)
VARNEL_RECORD_DEFINE(CFtProductCompliance)
VARNEL_RECORD_DEFINE(CStkConfigAccount)
VARNEL_RECORD_DEFINE(CFutureConfigAccount)
VARNEL_RECORD_DEFINE(CIBankRCConfigAccount)

}  // namespace qnservice
