#include "records/EtfRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CETFComponentStockInfo)

}  // namespace qnservice
