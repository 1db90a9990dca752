#pragma once
// Components of the creation and redemption lists of exchange-traded funds.

#include <string>

#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// How a component of a fund's basket may be replaced by cash, as the quote server's character code: '0' (column
// "17" missing or outside 1 to 8) and '1' to '8'. The library knows one fact of them: '2' to '8' are the cash
// forms (DataHelper::isCrashStock). Which cash form each is, and what '1' is, the server's table layout defines.
enum EReplaceFlag : int {
    REPLACE_FLAG_NONE = '0',
    REPLACE_FLAG_1 = '1',
    REPLACE_FLAG_2 = '2',
    REPLACE_FLAG_3 = '3',
    REPLACE_FLAG_4 = '4',
    REPLACE_FLAG_5 = '5',
    REPLACE_FLAG_6 = '6',
    REPLACE_FLAG_7 = '7',
    REPLACE_FLAG_8 = '8',
};

// One component instrument of a fund's creation and redemption list, with the fund it belongs to. The loader
// reads the component row's columns "14" (m_strStockCode), "15", "16", "17" (m_eReplaceFlag), "18" to "21" and
// "22" (m_strStockMarket). m_strColumn15, m_nColumn16 and m_dColumn18 ... m_dColumn21 hold theirs as they come:
// no field is the quantity or the cash-substitution amount by name, and the library reads none of them; the host
// takes their meaning from its server's table layout. The one cash test is DataHelper::isCrashStock on the flag.
// The lists reach the instrument centre by IInstrumentCenter::setETFDetails, which has no getter: read them back
// with CMemoryInstrumentCenter::getETFDetails() (tradercenter/MemoryInstrumentCenter.h), or keep the vector the
// market-set form of InstrumentHelper::getETFCDListFromNet fills.
class CETFComponentStockInfo : public IData {
    VARNEL_RECORD(CETFComponentStockInfo, RECORD_ETF_COMPONENT_STOCK_INFO,
        (3280101, std::string, m_strFundMarket, "fundMarket", {})
        (3280102, std::string, m_strFundCode, "fundCode", {})
        (3280103, std::string, m_strFundName, "fundName", {})
        (3280104, std::string, m_strStockCode, "stockCode", {})
        (3280105, std::string, m_strColumn15, "column15", {})
        (3280106, int, m_nColumn16, "column16", 0)
        (3280107, std::string, m_strStockMarket, "stockMarket", {})
        (3280108, EReplaceFlag, m_eReplaceFlag, "replaceFlag", REPLACE_FLAG_NONE)
        (3280109, double, m_dColumn18, "column18", 0.0)
        (3280110, double, m_dColumn19, "column19", 0.0)
        (3280111, double, m_dColumn20, "column20", 0.0)
        (3280112, double, m_dColumn21, "column21", 0.0))

public:
    // Fund market, fund code and component code.
    std::string getKey() const override { return joinKeyParts({m_strFundMarket, m_strFundCode, m_strStockCode}); }
};

}  // namespace qnservice
