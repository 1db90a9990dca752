#include "records/CommandParamRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CIBankComponentParam)
VARNEL_RECORD_DEFINE(CIBankDetailParam)
VARNEL_RECORD_DEFINE(CIBankCodeOrderParam)
VARNEL_RECORD_DEFINE(CRateTransferParam)
VARNEL_RECORD_DEFINE(CBondTendersParam)
VARNEL_RECORD_DEFINE(COfflineIPOParam)
VARNEL_RECORD_DEFINE(CProductWorkFlowNode)
VARNEL_RECORD_DEFINE(CProductWorkFlow)

}  // namespace qnservice
