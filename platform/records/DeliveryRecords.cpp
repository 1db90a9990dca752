#include "records/DeliveryRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(StockQueryDeliveryResp)

}  // namespace qnservice
