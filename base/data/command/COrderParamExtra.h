#pragma once
// Two int32 values carried with an order parameter; the library only constructs, copies and assigns them.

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
