#pragma once
// Log texts of the server's user information.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/V2Records.h"

namespace qnservice {

class CGetUserInfoRespHelper {
public:
    CGetUserInfoRespHelper() = delete;

    // Products, accounts, permissions, server numbers, portfolio type and user id; the frame with empty parts
    // for an empty pointer. The fmt form lists each product's accounts in place of the response's accounts.
    static std::string getLogString(const boost::shared_ptr<CGetUserInfoResp>& resp);
    // The log text of getLogString with each product's accounts ("<product id>:<display id>_<broker type>, ...")
    // in place of the response's accounts; the frame with empty parts for an empty pointer.
    static std::string getLogStringFMT(const boost::shared_ptr<CGetUserInfoResp>& resp);
};

}  // namespace qnservice
