// Raw bytes as the text of a hedge leg's algorithm: reading never crashes, a refused text says why, and whatever
// reads cleanly writes back to a text that reads to the very same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "command/HedgeItemAlgo.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CHedgeItemAlgoParam param;
    std::string error;
    if (!param.fromString(text, &error)) {
        fuzz::require(error == "format error: " + text, "a refused text says why");
        return 0;
    }
    (void)param.getTipMsg();
    CHedgeItemAlgoParam back;
    back.m_nMaxOrderCount = -7;
    fuzz::require(back.fromString(param.toString()), "the written text reads back");
    fuzz::require(back.m_eAlgoType == param.m_eAlgoType && back.m_nPatchCount == param.m_nPatchCount &&
                      back.m_nSuperTick == param.m_nSuperTick && back.m_nMaxOrderCount == param.m_nMaxOrderCount,
                  "the fields read back");
    return 0;
}
