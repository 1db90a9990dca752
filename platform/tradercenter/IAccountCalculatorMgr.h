#pragma once
// Calculator manager of the new calculation: answers orderable volumes of accounts in new-calculation mode.

#include <cstdint>
#include <string>

#include "tradercenter/ICalculator.h"

namespace qnservice {

class IAccountCalculatorMgr {
public:
    virtual ~IAccountCalculatorMgr();

    // The orderable volume (INT64_MAX: no limit; the store answers it as DBL_MAX, which the offset-flag proposal,
    // CFtOptionDataHelper::getBetterOffSetFlag, counts as no volume); `message` receives the reason text. The store
    // passes param.m_strMessage itself as `message`, and answers what it holds as CStructVolume::m_strReason.
    virtual int64_t getCanOrderVolume(CalcParameter& param, std::string& message) = 0;
};

}  // namespace qnservice
