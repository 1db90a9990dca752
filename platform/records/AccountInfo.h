#pragma once
// Identity of an account.

#include <string>
#include <vector>

#include "records/RecordIds.h"
#include "tessor/KeySplitter.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class CAccountInfo : public IData {
    VARNEL_RECORD(CAccountInfo, RECORD_ACCOUNT_INFO,
        // The six identity fields, in key order.
        (3000101, int, m_nBrokerType, "brokerType", 0)
        (3000102, int, m_nPlatformId, "platformId", 0)
        (3000103, std::string, m_strBrokerID, "brokerID", {})
        (3000104, int, m_nAccountKind, "accountKind", 0)
        (3000105, std::string, m_strAccountID, "accountID", {})
        (3000106, std::string, m_strSubAccount, "subAccount", {})
        (3000107, std::vector<std::string>, m_vecLoginTexts, "loginTexts", {})
        (3000108, std::string, m_strLoginText, "loginText", {}))

public:
    // The six identity fields joined by KEY_SPLITTER, numbers in decimal.
    std::string getKey() const override;
};

}  // namespace qnservice
