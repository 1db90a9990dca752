#pragma once
// Position cost entries of an account, and the hand-made cost adjustment of one holding.

#include <cfloat>
#include <cstdint>
#include <string>

#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// The cost of one holding: market, code, side flag and securities account. Its own BSON names are the record
// library's; the cost store writes entries in its own layout. Side flags are ESideFlag character
// codes held in ints ('0' long or right side, '1' obligation side, '2' covered obligation side).
class CCostDetail : public IData {
    VARNEL_RECORD(CCostDetail, RECORD_COST_DETAIL,
        (3002101, std::string, m_strMarket, "exchangeID", {})
        (3002102, std::string, m_strCode, "instrumentID", {})
        (3002103, double, m_dSingleCost, "singleCost", 0.0)  // stock: per share, total / volume; option
                                                             // account: per unit of the underlying,
                                                             // total / (volume x contract unit)
        (3002104, double, m_dTotalCost, "totalCost", 0.0)    // of the held volume
        (3002105, int, m_nVolume, "holdVolume", 2147483647)  // shares; contracts on an option account.
                                                             // 2147483647: unset (getCostDetail's new entry: 0)
        (3002106, int, m_nESide, "eside", '0')  // a host's new entry is a long holding's unless it says else
        (3002107, int64_t, m_nSecuAccount, "nSecuAccount", 0))  // 0 for none

public:
    // Market, code, side flag and securities account joined by KEY_SPLITTER, numbers in decimal.
    std::string getKey() const override { return genKey(m_strMarket, m_strCode, m_nESide, m_nSecuAccount); }
    // The key getKey gives for these parts.
    static std::string genKey(const std::string& market, const std::string& code, int eside, int64_t secuAccount)
    {
        return joinKeyParts({market, code, std::to_string(eside), std::to_string(secuAccount)});
    }
};

// A cost the user sets by hand for one holding. DBL_MAX and 2147483647 mark values that were not given.
struct COpenPriceAdjustItem {
    std::string m_strMarket;
    std::string m_strCode;
    int m_nDirection = '0';
    double m_dPrice = DBL_MAX;   // the single cost to take; the total is the held volume x this price
    double m_dCost = DBL_MAX;    // must be set; the total only of a holding without position statistic
    int m_nNum = 2147483647;     // quantity: must be set, not read otherwise (the statistic's volume is)
    int m_nSide = '0';           // ESideFlag
    int64_t m_nSecuAccount = 0;
};

}  // namespace qnservice
