#pragma once
// Log text of an order tag.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/OrderRecords.h"

namespace qnservice {

class CKpOrderTagHelper {
public:
    CKpOrderTagHelper() = delete;

    // Command, task numbers, user and the kinds the command asked for; empty for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CKpOrderTag>& tag);
};

}  // namespace qnservice
