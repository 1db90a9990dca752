#pragma once
// Identity of an account.

#include <cstdint>
#include <string>
#include <vector>

#include "records/RecordIds.h"
#include "tessor/KeySplitter.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class CAccountInfo : public IData {
    VARNEL_RECORD(CAccountInfo, RECORD_ACCOUNT_INFO,
        // The six identity fields (see getKey), with the further texts each version-2 account carries beside them.
        (3000101, int, m_nBrokerType, "brokerType", 0)  // EKPBrokerType
        (3000102, int, m_nPlatformId, "platformId", 0)
        (3000103, std::string, m_strBrokerID, "brokerID", {})
        (3000109, std::string, m_strBrokerName, "brokerName", {})
        (3000104, int, m_nAccountKind, "accountKind", 0)
        (3000105, std::string, m_strAccountID, "accountID", {})
        (3000110, std::string, m_strAccountName, "accountName", {})
        (3000111, std::string, m_strAccountRemark, "accountRemark", {})
        (3000106, std::string, m_strSubAccount, "subAccount", {})  // empty for a main account
        // What a login request carries: credentials, never logged or stored in the clear.
        (3000107, std::vector<std::string>, m_vecLoginTexts, "loginTexts", {}, FIELD_FLAG_SECRET)
        (3000108, std::string, m_strLoginText, "loginText", {}, FIELD_FLAG_SECRET)
        // State and settings.
        (3000112, int, m_nAccountType, "accountType", 0)        // type code the account-detail trust test takes
        (3000113, int, m_nLoginStatus, "loginStatus", 0)        // EBROKER_LOGIN_STATUS; 6 = market closed
        (3000114, bool, m_bRequestByBroker, "requestByBroker", false)  // orderable volume asked of the broker
        (3000115, bool, m_bCounterData, "counterData", false)   // credit figures taken from the broker's counter
        // Keys of the main accounts a connect sub-account is linked to (broker types 7 and 11).
        (3000116, std::string, m_strHgtLinkedKey, "hgtLinkedKey", {})
        (3000117, std::string, m_strSgtLinkedKey, "sgtLinkedKey", {})
        // Default shareholder (securities) accounts per market.
        (3000118, std::string, m_strShAccount, "shAccount", {})
        (3000119, std::string, m_strSzAccount, "szAccount", {})
        (3000120, std::string, m_strNeeqAccount, "neeqAccount", {})
        (3000121, std::string, m_strHgtAccount, "hgtAccount", {})
        (3000122, std::string, m_strSgtAccount, "sgtAccount", {}))

public:
    // The six identity fields joined by KEY_SPLITTER, numbers in decimal.
    std::string getKey() const override;

    // The key an account of these six identity fields has; genHashKey(..., 0) is utils::hash of it.
    static std::string genKey(int brokerType, int platformId, const std::string& brokerID, int accountKind,
                              const std::string& accountID, const std::string& subAccount);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(int brokerType, int platformId, const std::string& brokerID, int accountKind,
                               const std::string& accountID, const std::string& subAccount, int flag);
};

typedef boost::shared_ptr<CAccountInfo> CAccountInfoPtr;

// The account part of a composite key: the account's key, or nothing without an account.
std::string accountKeyOf(const boost::shared_ptr<CAccountInfo>& account);

}  // namespace qnservice
