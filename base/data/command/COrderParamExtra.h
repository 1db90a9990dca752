#pragma once
// Two int32 values, both 0 after default construction. No record or helper of the library holds or reads one:
// it only constructs, copies and assigns them, and what the two values mean is the caller's.

#include <cstdint>

namespace qnservice {

class COrderParamExtra {
public:
    COrderParamExtra() = default;
    COrderParamExtra(const COrderParamExtra&) = default;
    COrderParamExtra(COrderParamExtra&&) = default;
    COrderParamExtra& operator=(const COrderParamExtra&) = default;
    COrderParamExtra& operator=(COrderParamExtra&&) = default;

    int32_t m_nValue1 = 0;
    int32_t m_nValue2 = 0;
};

}  // namespace qnservice
