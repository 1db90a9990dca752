#pragma once
// Log text of a credit account detail.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountRecords.h"

namespace qnservice {

class CCreditAccountDetailHelper {
public:
    CCreditAccountDetailHelper() = delete;

    // The display id and the credit amounts by label, two decimals; an unset (DBL_MAX) amount shows "invalid",
    // except the entrust asset, which shows "inf". "[]" for an empty pointer or a detail without account.
    static std::string getLogString(boost::shared_ptr<CCreditAccountDetail> detail);
};

}  // namespace qnservice
