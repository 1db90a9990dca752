#pragma once
// A shareholder account of a stock account.

#include <cstdint>
#include <string>

#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class CSecuAccount : public IData {
    VARNEL_RECORD(CSecuAccount, RECORD_SECU_ACCOUNT,
        (72301, std::string, m_strExchangeID, "exchangeID", {})
        (72302, std::string, m_strSecuAccount, "secuAccount", {})
        (72303, int, m_nMainFlag, "mainFlag", 0))  // '1' for the market's main shareholder account

public:
    // Market and shareholder account joined by KEY_SPLITTER.
    std::string getKey() const override;
    // The key of a shareholder account: market and account joined by KEY_SPLITTER.
    static std::string genKey(const std::string& market, const std::string& secuAccount);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const std::string& market, const std::string& secuAccount, int flag);
};

}  // namespace qnservice
