#include "record/NumberHelper.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace qnservice {

int getDecimalPlaces(double value)
{
    std::ostringstream os;
    // The point must be "." whatever the host's global locale says.
    os.imbue(std::locale::classic());
    os << std::fixed << std::setprecision(15) << value;
    const std::string text = os.str();

    const std::string::size_type point = text.find('.');
    if (point == std::string::npos || text.find('.', point + 1) != std::string::npos) {
        return 2;
    }
    const std::string::size_type lastDigit = text.find_last_not_of('0');
    // lastDigit is at or after the point, since the point itself is not a zero.
    return static_cast<int>(lastDigit - point);
}

int getTickPrecision(double tick)
{
    if (tick == DBL_MAX) {
        return 2;
    }
    // Also zero, negative ticks and NaN.
    if (!(tick >= 1e-6)) {
        return getDecimalPlaces(tick);
    }
    const double tol = tick > 1e-5 ? 1e-5 : 1e-6;
    double x = tick;
    for (int n = 0;; ++n) {
        double truncated = 0.0;
        if (detail::truncToInt32(x, truncated) && std::fabs(x - truncated) < tol) {
            return n;
        }
        if (n > 10) {
            return n;
        }
        x *= 10;
    }
}

}  // namespace qnservice
