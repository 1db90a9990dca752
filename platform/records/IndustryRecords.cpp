#include "records/IndustryRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CStockDetail)

}  // namespace qnservice
