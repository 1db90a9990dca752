#pragma once
// Log text of a product's net value.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/PortfolioRecords.h"

namespace qnservice {

class CProductNetValueHelper {
public:
    CProductNetValueHelper() = delete;

    // "[prd|<m_nProductId>] <m_dNetAsset> <m_dTotalAsset>", both with six decimals and no labels: net asset
    // first, then total asset. The net value per unit (m_dNetValue) is not in the text, and an unset figure
    // prints as its default 0.000000. Empty for an empty pointer.
    static std::string getLogString(boost::shared_ptr<CProductNetValue> value);
};

}  // namespace qnservice
