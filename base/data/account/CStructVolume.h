#pragma once
// An orderable volume with the calculator's reason for it.

#include <string>

namespace qnservice {

struct CStructVolume {
    double m_dVolume = 0.0;  // DBL_MAX: no limit
    std::string m_strReason;  // empty when the calculator gave none
};

}  // namespace qnservice
