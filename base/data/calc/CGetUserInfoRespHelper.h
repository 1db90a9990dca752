#pragma once
// Log texts of the server's user information.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/V2Records.h"

namespace qnservice {

class CGetUserInfoRespHelper {
public:
    CGetUserInfoRespHelper() = delete;

    // Products ("<id>:<name>", from m_vecProductInfos only: the id list m_vecProducts is not read), the accounts'
    // display ids (m_vecAccounts: "accounts = (880011)"), permissions (m_mapPermissions), the two server numbers,
    // portfolio type and numeric user id (from m_userInfo: both parts empty without it); the frame with empty
    // parts for an empty pointer. No login text, user
    // name, display name or account name (the record's own toString() prints the names, the login texts masked).
    // The fmt form lists each product's accounts in place of the response's accounts.
    static std::string getLogString(const boost::shared_ptr<CGetUserInfoResp>& resp);
    // The log text of getLogString with each product's accounts ("<product id>:<display id>_<broker type>, ...")
    // in place of the response's accounts; the frame with empty parts for an empty pointer.
    static std::string getLogStringFMT(const boost::shared_ptr<CGetUserInfoResp>& resp);
};

}  // namespace qnservice
