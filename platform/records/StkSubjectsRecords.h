#pragma once
// A security of a credit account's short-sale list, with whether a monetary fund of it spends the short-sale
// balance first.

#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class CStkSubjects : public IData {
    VARNEL_RECORD(CStkSubjects, RECORD_STK_SUBJECTS,
        (1390101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (1390102, std::string, m_strExchangeID, "exchangeID", {})
        (1390103, std::string, m_strInstrumentID, "instrumentID", {})
        (1390104, std::string, m_strInstrumentName, "instrumentName", {})
        (1390105, int, m_nSloBalanceFirst, "sloBalanceFirst", '0'))  // '1': spend the short-sale balance first

public:
    // Platform id, broker id, market, code and account id of the account, joined by KEY_SPLITTER.
    std::string getKey() const override;
    // The key of a subject record: platform id (decimal), broker id, market, code and account id joined by
    // KEY_SPLITTER.
    static std::string genKey(int platformId, const std::string& brokerID, const std::string& market,
                              const std::string& code, const std::string& accountID);
    // utils::hash of genKey: the hash key a stored record of these arguments has.
    static uint64_t genHashKey(int platformId, const std::string& brokerID, const std::string& market,
                               const std::string& code, const std::string& accountID, int flag);
};

}  // namespace qnservice
