// Rule keys of the risk-control catalogue: any text decodes or is refused without harm, and a descriptor's key
// decodes back to its parts when the object key can be told apart from the splitter.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "riskcontrol/RCConfigDataHelper.h"
#include "tessor/KeySplitter.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    int scope = 0, category = 0, ruleId = 0;
    std::string objectKey;
    (void)RCConfigDataHelper::decodeCRCTypeKey(raw, scope, category, objectKey, ruleId);
    (void)RCConfigDataHelper::decodeCRCTypeKeyScopeType(raw);

    FuzzedDataProvider input(data, size);
    auto key = boost::make_shared<CRCTypeKey>();
    key->m_eScopeType = static_cast<EKPRCScopeType>(input.ConsumeIntegral<int>());
    key->m_eStatusType = static_cast<EKPRCStatusType>(input.ConsumeIntegral<int>());
    key->m_nRuleId = input.ConsumeIntegral<int>();
    key->m_strObjectKey = input.ConsumeRemainingBytesAsString();
    const std::string& object = key->m_strObjectKey;
    // An object key that runs into the splitter at either end is ambiguous.
    const bool separable = object.empty() || (object.front() != '_' && object.back() != '_');
    if (separable) {
        fuzz::require(RCConfigDataHelper::decodeCRCTypeKey(key->getKey(), scope, category, objectKey, ruleId),
                      "a descriptor's key decodes");
        fuzz::require(scope == key->m_eScopeType && category == key->m_eStatusType && ruleId == key->m_nRuleId &&
                          objectKey == object,
                      "a descriptor's key decodes to its parts");
    }
    return 0;
}
