// Order local info and addresses from the host's texts: the repairs keep the number of fields and the fields
// they do not own, and the external address is always one of the two given texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "helper/DataHelper.h"

using namespace qnservice;

namespace {

std::size_t fieldCount(const std::string& text)
{
    std::size_t count = 1;
    for (char c : text) {
        if (c == '|') ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string first = input.ConsumeRandomLengthString(64);
    const std::string second = input.ConsumeRandomLengthString(64);
    const std::string prefix = input.ConsumeRandomLengthString(8);
    const std::string mac = input.ConsumeRandomLengthString(32);
    const std::string localInfo = input.ConsumeRemainingBytesAsString();

    const std::string chosen = DataHelper::getRealExtranet(first, second, {prefix});
    fuzz::require(chosen == first || chosen == second, "the external address is one of the two texts");
    (void)DataHelper::isGlobalIpV6(first, {prefix});

    std::string fixed = localInfo;
    DataHelper::fixLocalInfo(fixed, second, mac);
    fuzz::require(fieldCount(fixed) == fieldCount(localInfo) || mac.find('|') != std::string::npos ||
                      second.find('|') != std::string::npos,
                  "fixLocalInfo keeps the number of fields");

    std::string lan = localInfo;
    DataHelper::fixLanIp(lan, "10.0.0.1");
    fuzz::require(fieldCount(lan) == fieldCount(localInfo), "fixLanIp keeps the number of fields");
    if (fieldCount(localInfo) <= 10) {
        fuzz::require(lan == localInfo, "a text of ten fields or fewer is unchanged");
    }
    return 0;
}
