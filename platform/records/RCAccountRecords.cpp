/*
 * Defines the option-limit, price-monitor and position-monitor records, one line per class in the
 * header, element classes before their holders.
 */
#include "records/RCAccountRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(COptionGreekRange)
VARNEL_RECORD_DEFINE(COptionPriceLimitRule)
VARNEL_RECORD_DEFINE(CPriceMonitorStock)
VARNEL_RECORD_DEFINE(CPriceMonitorConfig)
VARNEL_RECORD_DEFINE(CPositionMonitorItem)
VARNEL_RECORD_DEFINE(CPositionMonitorConfig)

}  // namespace qnservice
