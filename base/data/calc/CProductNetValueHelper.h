#pragma once
// Log text of a product's net value.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/PortfolioRecords.h"

namespace qnservice {

class CProductNetValueHelper {
public:
    CProductNetValueHelper() = delete;

    // The product id, then the net asset and the total asset with six decimals; empty for an empty pointer.
    static std::string getLogString(boost::shared_ptr<CProductNetValue> value);
};

}  // namespace qnservice
