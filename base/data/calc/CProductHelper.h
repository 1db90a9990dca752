#pragma once
// Log text of a managed product.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/OtcRecords.h"

namespace qnservice {

class CProductHelper {
public:
    CProductHelper() = delete;

    // Id, name, the texts of its work flows and its user lists that are not empty; empty for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CProduct>& product);
};

}  // namespace qnservice
