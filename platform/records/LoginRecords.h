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

// The verification code of a second-factor login: the id of the challenge and the code typed in, a credential.
class CIdentifyingCode : public IData {
    VARNEL_RECORD(CIdentifyingCode, RECORD_IDENTIFYING_CODE,
        (3348201, std::string, m_strCodeId, "codeId", {})
        (3348202, std::string, m_strCode, "code", {}, FIELD_FLAG_SECRET))
};

// Login parameters of a user's double-factor login.
class CDralLoginParam : public IData {
    VARNEL_RECORD(CDralLoginParam, RECORD_DRAL_LOGIN_PARAM,
        (3348101, std::string, m_strUserName, "userName", {})
        (3348102, boost::shared_ptr<IData>, m_identifyingCode, "identifyingCode", {})  // a CIdentifyingCode
        (3348103, bool, m_bMultiConn, "multiConn", false))
};

}  // namespace qnservice
