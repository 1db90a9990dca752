// Raw bytes as a record document: never a crash, and a parsed record's BSON form parses back to an equal record.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "tessor/TypeManager.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TypeManager* types = TypeManager::instance();
    const boost::shared_ptr<IData> record = types->parse(reinterpret_cast<const char*>(data), size);
    if (!record) {
        return 0;
    }
    const bson::BSONObj written = record->toBson();
    const boost::shared_ptr<IData> again = types->parse(written);
    fuzz::require(again != nullptr, "the BSON form of a parsed record parses");
    fuzz::require(again->getTypeId() == record->getTypeId(), "the round trip keeps the type");
    fuzz::require(again->isEqual(*record), "the round trip keeps every field");
    // The same bytes, read over the record as base, give the same record again.
    const boost::shared_ptr<IData> merged = types->parse(written.objdata(), written.objsize(), false, record);
    fuzz::require(merged && merged->isEqual(*record), "a document read over its own record changes nothing");
    // The log text walks every field, sub-records included.
    (void)record->toString();
    return 0;
}
