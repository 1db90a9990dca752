// Raw bytes as the one-line text of an order setting: reading never crashes, and a setting read from any text
// writes a text that reads back to a setting writing the very same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "command/COrderSettingHelper.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const COrderSetting first = COrderSettingHelper::stringToOrderSetting(text);
    fuzz::require(first.m_bFlag41, "every read sets flag 41");
    const std::string written = COrderSettingHelper::orderSettingToString(first);
    const COrderSetting second = COrderSettingHelper::stringToOrderSetting(written);
    fuzz::require(COrderSettingHelper::orderSettingToString(second) == written, "a written text is stable");
    fuzz::require(second.m_nOrderType == first.m_nOrderType && second.m_strText42 == first.m_strText42 &&
                      second.m_strText48 == first.m_strText48 &&
                      second.m_nSingleOrderOptions == first.m_nSingleOrderOptions,
                  "integers and texts read back");
    return 0;
}
