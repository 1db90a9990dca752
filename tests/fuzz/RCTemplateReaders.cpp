// Rule-template texts: any bytes read into each of the six output kinds or raise a std::exception; a text that
// is no JSON raises the parse error with its code and text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "records/RCLimitRecords.h"
#include "records/RCRuleRecords.h"
#include "riskcontrol/RCTemplateReaders.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

namespace {

template <class Out>
void readInto(const std::string& text)
{
    Out out;
    try {
        parseRcRecordFromJson(text, out);
    } catch (const CJsonParseError& e) {
        fuzz::require(e.code() == kJsonParseErrorCode, "the parse error carries its code");
        fuzz::require(std::strncmp(e.what(), "Failure parsing JSON string near: ", 34) == 0,
                      "the parse error carries its text");
    } catch (const std::exception&) {
        // The BSON library's own errors (a keyed record that is no document) reach the caller by design.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    readInto<std::map<int, boost::shared_ptr<IData> > >(text);
    readInto<std::vector<CAssetsRC> >(text);
    readInto<std::vector<CTradePriceVolumnLimitInfo> >(text);
    readInto<std::vector<CFutureExpireDays> >(text);
    readInto<std::vector<CStopLossRC> >(text);
    readInto<boost::shared_ptr<CRatProofSetting> >(text);
    return 0;
}
