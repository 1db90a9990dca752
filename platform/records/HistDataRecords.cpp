#include "records/HistDataRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CFileInfo)
VARNEL_RECORD_DEFINE(CHistVolData)
VARNEL_RECORD_DEFINE(CHistStockData)

}  // namespace qnservice
