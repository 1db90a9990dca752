#include "records/InstrumentTableRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(COptionCombStrategyComponent)
VARNEL_RECORD_DEFINE(COptionCombStrategy)
VARNEL_RECORD_DEFINE(CLMTStatusInfo)
VARNEL_RECORD_DEFINE(CIBankBondInfo)

}  // namespace qnservice
