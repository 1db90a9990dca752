#pragma once
// Records of the login exchange with the trading server.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// A login request of one account: the account and the login texts it carries.
class LoginReq : public IData {
    VARNEL_RECORD(LoginReq, RECORD_LOGIN_REQ,
        (3010101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3010102, std::vector<std::string>, m_vecLoginTexts, "loginTexts", {}, FIELD_FLAG_SECRET)
        (3010103, std::string, m_strLoginText, "loginText", {}, FIELD_FLAG_SECRET))
};

}  // namespace qnservice
