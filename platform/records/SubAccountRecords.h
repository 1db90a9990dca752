#pragma once
// Records of a configured account: its risk-control configuration, the broker's refusals of its orders and
// cancels, and the reminder of a pledged repo that expires soon.

#include <string>
#include <vector>

#include "records/AccountInfo.h"
#include "records/RCAccountRecords.h"
#include "records/RCConfigRecords.h"
#include "records/RCLimitRecords.h"
#include "records/RCRuleRecords.h"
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

// The risk-control configuration of one account: its switches and the rules of every kind of account. A list
// with a letter is a further list of the same rules; extra values of 0 are unset.
class CFtConfigAccount : public IData {
    VARNEL_RECORD(CFtConfigAccount, RECORD_FT_CONFIG_ACCOUNT,
        (3120101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3120102, bool, m_bEnable, "enable", false)
        (3120103, int, m_nPwdErrorStatus, "pwdErrorStatus", KP_ACCOUNT_STATUS_OK)  // EKpAccountStatus
        (3120104, CFtAccountCompliance, m_speculationCompliance, "speculationCompliance", {})
        (3120105, std::vector<CFtProductCompliance>, m_vecProductCompliances, "productCompliances", {})
        (3120106, std::vector<CAssetsRC>, m_vecAssetsRules, "assetsRules", {})
        (3120107, CStkProductCompliance, m_stkCompliance, "stkCompliance", {})
        (3120108, std::vector<CReportCancelLimit>, m_vecReportCancelLimits, "reportCancelLimits", {})
        (3120109, CAccountMoneyLimit, m_netBuyLimit, "netBuyLimit", {})
        (3120110, CStkNumericCompliance, m_numericCompliance, "numericCompliance", {})
        (3120111, std::vector<COrderTimesLimit>, m_vecOrderTimesLimits, "orderTimesLimits", {})
        (3120112, CAccountFreqCompliance, m_freqCompliance, "freqCompliance", {})
        (3120113, int, m_nExtraValue, "extraValue", 0)
        (3120114, CStkProductCompliance, m_stockCompliance, "stockCompliance", {})  // per security
        (3120115, std::vector<CReportCancelLimit>, m_vecReportCancelLimitsB, "reportCancelLimitsB", {})
        (3120116, std::vector<CFtProductCompliance>, m_vecProductCompliancesB, "productCompliancesB", {})
        (3120117, std::vector<CFtProductCompliance>, m_vecProductCompliancesC, "productCompliancesC", {})
        (3120118, std::vector<CParticipationLimit>, m_vecParticipationLimits, "participationLimits", {})
        (3120119, int, m_nOptionExtraValue, "optionExtraValue", 0)
        (3120120, std::vector<COptionPriceLimitRule>, m_vecOptionPriceLimits, "optionPriceLimits", {})
        (3120121, std::vector<CFtAmountsCompliance>, m_vecAmountsCompliances, "amountsCompliances", {})
        (3120122, std::vector<CFtAmountsCompliance>, m_vecAmountsCompliancesB, "amountsCompliancesB", {})
        (3120123, std::vector<CFtAmountsCompliance>, m_vecAmountsCompliancesC, "amountsCompliancesC", {})
        (3120124, boost::shared_ptr<CPositionMonitorConfig>, m_positionMonitor, "positionMonitor", {})
        (3120125, boost::shared_ptr<CPriceMonitorConfig>, m_priceMonitor, "priceMonitor", {})
        (3120126, CFtAccountMoneyLimit, m_speculationMoneyLimit, "speculationMoneyLimit", {})
        (3120127, CFtAccountMoneyLimit, m_arbitrageMoneyLimit, "arbitrageMoneyLimit", {})
        (3120128, CFtAccountMoneyLimit, m_hedgeMoneyLimit, "hedgeMoneyLimit", {})
        (3120129, CAccountFreqCompliance, m_enhancedFreqCompliance, "enhancedFreqCompliance", {})
        (3120130, std::vector<CTradePriceVolumnLimitInfo>, m_vecPriceVolumeLimits, "priceVolumeLimits", {})
        (3120131, std::vector<CAccountMoneyLimit>, m_vecMoneyLimits, "moneyLimits", {})
        (3120132, std::vector<CRatProofSetting>, m_vecRatProofSettings, "ratProofSettings", {}))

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

// The broker refused to cancel an order. Not a cancel request: no record stands for one, and none has a log text.
// Without m_accountInfo the key begins with an empty account part ("____12____1001"): SubAccount::onCancelError
// sets the store's account, a push through IDataCenter::updateData files the record as it is.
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
