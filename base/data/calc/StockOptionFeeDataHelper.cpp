#include "calc/StockOptionFeeDataHelper.h"

#include <cmath>

namespace qnservice {

namespace {
constexpr int kDefaultContractUnit = 10000;
}  // namespace

int StockOptionFeeDataHelper::getContractUnit(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument || std::fabs(instrument->MultipleValue) <= 1e-5) {
        return kDefaultContractUnit;
    }
    const double unit = instrument->MultipleValue;
    // A multiplier beyond the int range (a broken record) would make the cast undefined.
    if (!(std::fabs(unit) < 2147483647.0)) {
        return kDefaultContractUnit;
    }
    return static_cast<int>(unit);
}

}  // namespace qnservice
