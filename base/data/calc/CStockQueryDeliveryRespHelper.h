#pragma once
// Log text of a stock delivery report.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/DeliveryRecords.h"

namespace qnservice {

class CStockQueryDeliveryRespHelper {
public:
    CStockQueryDeliveryRespHelper() = delete;

    // The business, its numbers and the account; "[]" for an empty pointer.
    static std::string getLogString(boost::shared_ptr<StockQueryDeliveryResp> reply);
};

}  // namespace qnservice
