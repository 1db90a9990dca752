/*
 * Supplies the record definitions for the sub-command and shortcut-approval classes.
 */
#include "records/SubCommandRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(CSubCommandRecord)
VARNEL_RECORD_DEFINE(CShortcutApproval)

}  // namespace qnservice
