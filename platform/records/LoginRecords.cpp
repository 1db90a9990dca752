/*
 * Holds the out-of-line record definitions for the login request and second-factor records.
 */
#include "records/LoginRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(LoginReq)
VARNEL_RECORD_DEFINE(CIdentifyingCode)
VARNEL_RECORD_DEFINE(CDralLoginParam)

}  // namespace qnservice
