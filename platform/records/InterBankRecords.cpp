/*
 * Holds the out-of-line record definitions for inter-bank orders and position statistics.
 */
#include "records/InterBankRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CIBankOrderDetail)
VARNEL_RECORD_DEFINE(CIBankPositionStatics)

}  // namespace qnservice
