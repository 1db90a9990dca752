#pragma once
// An orderable volume with the calculator's reason for it: what CAccountData::getCanOrderVolumeWithReason answers
// (never an empty pointer).

#include <string>

namespace qnservice {

struct CStructVolume {
    // DBL_MAX: no limit. 0, with an ERROR line once per store, while no calculator (in new-calculation mode no
    // calculator manager) is installed.
    double m_dVolume = 0.0;
    std::string m_strReason;  // the calculator's message; empty when it gave none or none is installed
};

}  // namespace qnservice
