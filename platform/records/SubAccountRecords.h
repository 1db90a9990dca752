#pragma once
// Records of a configured account: its risk-control configuration, the broker's refusals of its orders and
// cancels, and the reminder of a pledged repo that expires soon.

#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Login state of an account as the password check leaves it.
enum EKpAccountStatus {
    KP_ACCOUNT_STATUS_OK = 0,
    KP_ACCOUNT_STATUS_PWD_ERROR = 1,
    KP_ACCOUNT_STATUS_LOCKED = 2,
};

// The risk-control configuration of one account. The rule sections are added beside the two switches as the
// rule texts come to read them.
class CFtConfigAccount : public IData {
    VARNEL_RECORD(CFtConfigAccount, RECORD_FT_CONFIG_ACCOUNT,
        (3120101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3120102, bool, m_bEnable, "enable", false)
        (3120103, int, m_nPwdErrorStatus, "pwdErrorStatus", KP_ACCOUNT_STATUS_OK))  // EKpAccountStatus

public:
    // The account key.
    std::string getKey() const override { return accountKeyOf(m_accountInfo); }
};

// The broker refused an order.
class COrderError : public IData {
    VARNEL_RECORD(COrderError, RECORD_ORDER_ERROR,
        (3120201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3120202, int, m_nRequestId, "requestId", 0)
        (3120203, std::string, m_strOrderRef, "orderRef", {})
        (3120204, std::string, m_strExchangeID, "exchangeID", {})
        (3120205, std::string, m_strInstrumentID, "instrumentID", {})
        (3120206, int, m_nErrorId, "errorId", 0)
        (3120207, std::string, m_strErrorMsg, "errorMsg", {}))

public:
    // Account key, request id, order reference.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), std::to_string(m_nRequestId), m_strOrderRef});
    }
};

// The broker refused to cancel an order.
class CCancelError : public IData {
    VARNEL_RECORD(CCancelError, RECORD_CANCEL_ERROR,
        (3120301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3120302, int, m_nRequestId, "requestId", 0)
        (3120303, std::string, m_strOrderSysID, "orderSysID", {})
        (3120304, std::string, m_strExchangeID, "exchangeID", {})
        (3120305, int, m_nErrorId, "errorId", 0)
        (3120306, std::string, m_strErrorMsg, "errorMsg", {}))

public:
    // Account key, request id, order id.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), std::to_string(m_nRequestId), m_strOrderSysID});
    }
};

// A pledged repo of the account expires within a week.
class CPledgeExpireRemind : public IData {
    VARNEL_RECORD(CPledgeExpireRemind, RECORD_PLEDGE_EXPIRE_REMIND,
        (3120401, std::string, m_strInstrumentID, "instrumentID", {})
        (3120402, std::string, m_strExchangeID, "exchangeID", {})
        (3120403, int, m_nVolume, "volume", 0)
        (3120404, std::string, m_strExpireDate, "expireDate", {})  // yyyymmdd
        (3120405, std::string, m_strDealKey, "dealKey", {}))

public:
    // The deal's key: one reminder per deal.
    std::string getKey() const override { return m_strDealKey; }
};

}  // namespace qnservice
