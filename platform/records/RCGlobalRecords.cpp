/*
 * Defines the four scope configurations, plus CGlobalProductRC, which CGlobalRCConfig holds by
 * value in m_vecProductRules.
 */
#include "records/RCGlobalRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CGlobalProductRC)
VARNEL_RECORD_DEFINE(CGlobalRCConfig)
VARNEL_RECORD_DEFINE(CProductRCConfig)
VARNEL_RECORD_DEFINE(CProductGroupRCConfig)
VARNEL_RECORD_DEFINE(CAccountGroupRCConfig)

}  // namespace qnservice
