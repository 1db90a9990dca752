#pragma once
// DataHelper: the stateless services of the data layer that are not money calculations.
//
// Static members only, grouped by topic below; each topic is defined in its own DataHelper<Topic>.cpp, so a new
// service is one declaration in its section here and its body in that topic's file.

namespace qnservice {

class DataHelper {
public:
    DataHelper() = delete;

    // ---- Numbers (DataHelperNumbers.cpp) -------------------------------------------------------------------

    // A net value whose magnitude exceeds 1e300 (DBL_MAX and infinities included) is invalid; NaN is not.
    static bool isInvalidNetValue(double value);
};

}  // namespace qnservice
