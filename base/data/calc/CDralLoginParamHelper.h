#pragma once
// Log text of double-factor login parameters.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/LoginRecords.h"

namespace qnservice {

class CDralLoginParamHelper {
public:
    CDralLoginParamHelper() = delete;

    // User name, the verification-code record (its code masked) and the multi-connection flag; "[]" for an
    // empty pointer.
    static std::string getLogString(boost::shared_ptr<CDralLoginParam> param);
};

}  // namespace qnservice
