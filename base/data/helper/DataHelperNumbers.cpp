#include "helper/DataHelper.h"

#include <cmath>

namespace qnservice {

bool DataHelper::isInvalidNetValue(double value)
{
    return std::fabs(value) - 1e300 > 1e-5;
}

}  // namespace qnservice
