/*
 * Expands the record-definition macro once for each of the two test record classes.
 */
#include "support/AccountStoreTestRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {
namespace test {

VARNEL_RECORD_DEFINE(CPlainTestRecord)
VARNEL_RECORD_DEFINE(CFiledTestRecord)

}  // namespace test
}  // namespace qnservice
