// Raw bytes as a command's parameter document: reading its operation history never crashes, and an append
// keeps every other element, adds one record last and keeps the history bounded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "bson/bson.h"
#include "command/CCmdOpRecord.h"
#include "records/CommandRecords.h"

using namespace qnservice;

namespace {

// Must name the field that holds the history. With another name the history would count among the
// other elements, and its first append could change that count.
const char* const kField = "fk_2032";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj document;
    if (!fuzz::documentFromBytes(data, size, document)) {
        return 0;
    }
    const boost::shared_ptr<COrderCommand> command = boost::make_shared<COrderCommand>();
    command->m_params = document;

    CCmdOpRecordList before;
    // The result is ignored because a document without a history is valid input; before then stays
    // empty and one record is expected after the append.
    CCmdOpRecordHelper::parseOpRecord(command, before);
    CCmdOpRecordHelper::getLastModifyTime(command, -1);
    // Taken before the append, which changes the command's parameters.
    const int others = fuzz::countOtherElements(document, kField);

    CCmdOpRecordHelper::appendOpRecord(command, 0x40000000);
    CCmdOpRecordList after;
    fuzz::require(CCmdOpRecordHelper::parseOpRecord(command, after), "the history is there after an append");
    // For example 0 becomes 1 and 32 becomes 33, while 33 stays 33 because the new record pushes
    // one out. A longer history from the input, such as 40, keeps its length too.
    const size_t expected = before.size() > 32 ? before.size() : before.size() + 1;
    fuzz::require(after.size() == expected, "an append adds one record, or replaces the oldest past 32");
    // The expected size is at least 1, so back() has an element once the check above has held; the
    // entry itself is still tested for null.
    fuzz::require(after.back() && after.back()->m_nOpFlag == 0x40000000, "the new record comes last");
    fuzz::require(fuzz::countOtherElements(command->m_params, kField) == others, "every other element is kept");
    return 0;
}
