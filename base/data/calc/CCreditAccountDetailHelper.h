#pragma once
// Log text of a credit account detail.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountRecords.h"

namespace qnservice {

class CCreditAccountDetailHelper {
public:
    CCreditAccountDetailHelper() = delete;

    // The account and the credit amounts by label; "[]" for an empty pointer or a detail without account.
    static std::string getLogString(boost::shared_ptr<CCreditAccountDetail> detail);
};

}  // namespace qnservice
