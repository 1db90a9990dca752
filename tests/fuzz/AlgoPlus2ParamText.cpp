// Raw bytes as the text of an order algorithm's parameters: reading never crashes, and whatever reads cleanly
// writes back to a text that reads to the very same values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "command/CAlgoPlus2Param.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CAlgoPlus2Param param;
    std::string error;
    if (!param.fromString(text, error)) {
        fuzz::require(!error.empty(), "a refused text says why");
        return 0;
    }
    CAlgoPlus2Param back(0, 123.0);
    fuzz::require(back.fromString(param.toString(), error), "the written text reads back");
    fuzz::require(back.m_nPeriod == param.m_nPeriod && back.m_nFlag == param.m_nFlag, "the integers read back");
    const bool bothNan = param.m_dOffset != param.m_dOffset && back.m_dOffset != back.m_dOffset;
    fuzz::require(bothNan || std::memcmp(&back.m_dOffset, &param.m_dOffset, sizeof(double)) == 0,
                  "the offset reads back bit for bit");
    return 0;
}
