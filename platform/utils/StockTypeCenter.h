#pragma once
// Market enumeration of the version 2 records and the stock-type service.

#include <string>

#include "utils/MarketPredicates.h"
#include "utils/Singleton.h"

// Market of a version 2 record. The numbers are fixed by the records already stored and exchanged; markets
// without a number of their own there take numbers from 100 up.
enum MarketEnum : int {
    MARKET_UNKNOWN = -1,
    MARKET_SH = 0,
    MARKET_SZ = 1,
    MARKET_IF = 2,
    MARKET_SF = 3,
    MARKET_DF = 4,
    MARKET_ZF = 5,
    MARKET_GF = 6,
    MARKET_SHO = 8,
    MARKET_HGT = 9,
    MARKET_SGT = 12,
    MARKET_HK = 20,
    MARKET_CFFEX = 26,
    MARKET_SHFE = 27,
    MARKET_DCE = 28,
    MARKET_CZCE = 29,
    MARKET_INE = 30,
    MARKET_GFEX = 31,
    MARKET_WP = 32,
    MARKET_YSWP = 33,
    MARKET_SZO = 71,
    MARKET_BJ = 74,
    MARKET_NEEQ = 75,
    MARKET_BKZS = 76,
    MARKET_SHFI = 100,
    MARKET_SHGE = 101,
    MARKET_BANK = 102,
    MARKET_SOTC = 103,
    MARKET_OF = 104,
    MARKET_NYSE = 105,
    MARKET_NASDAQ = 106,
    MARKET_HKIF = 107,
    MARKET_IFO = 108,
    MARKET_SFO = 109,
    MARKET_DFO = 110,
    MARKET_ZFO = 111,
    MARKET_GFO = 112,
};

// Stock types that isTypedStock knows; any other type is never matched. "SH" in the table is isShanghaiMarket,
// so "SHFI" codes count as SH ones; "SZ" is "SZ" only.
//
//   type    kind                                      codes
//   10006   main-board A share                        SH 600 601 603 605, SZ 000 001 002 003
//   100029  main-board A share, registration rules    the same codes
//   20006   government bond                           SH 009 010 019 020, SZ 100 to 107
//   20007   local-government bond                     SH 130, SZ 109
enum EStockType : int {
    STOCK_TYPE_MAIN_BOARD = 10006,
    STOCK_TYPE_MAIN_BOARD_REGISTRATION = 100029,
    STOCK_TYPE_GOVERNMENT_BOND = 20006,
    STOCK_TYPE_LOCAL_GOVERNMENT_BOND = 20007,
};

class StockTypeCenter : public utils::CSingletonT<StockTypeCenter> {
public:
    StockTypeCenter() = default;
    virtual ~StockTypeCenter() = default;

    // The enum of a market code (exact text, as MarketPredicates compares); MARKET_UNKNOWN for any other text.
    MarketEnum getMarketEnumFromString(const std::string& market) const;
    // Whether the code of the market is of the stock type (the table at the top of this header: 10006, 100029,
    // 20006, 20007 by code prefix; "SHFI" counts as "SH"). Codes are 6 digits.
    bool isTypedStock(int stockType, const std::string& market, const std::string& code) const;
};

// The classifications of one instrument that the position refresh asks repeatedly.
class StockTypeCache {
public:
    StockTypeCache() = default;
    StockTypeCache(bool loanRepurchaseImpawn, bool standardBond)
        : m_bLoanRepurchaseImpawn(loanRepurchaseImpawn), m_bStandardBond(standardBond)
    {
    }
    // Whether the instrument is a pledged government-loan repo, as given at construction (false by default).
    bool isLoanRepurchaseImpawn() const { return m_bLoanRepurchaseImpawn; }
    // Whether the instrument is a standard bond, as given at construction (false by default).
    bool isStandardBond() const { return m_bStandardBond; }

private:
    bool m_bLoanRepurchaseImpawn = false;
    bool m_bStandardBond = false;
};

class StockTypeCacheCenter : public utils::CSingletonT<StockTypeCacheCenter> {
public:
    // The classifications of (market, code), as isLoanRepurchaseImpawn and isStandardBond answer them.
    static StockTypeCache getTypeStockCache(const std::string& market, const std::string& code)
    {
        return StockTypeCache(isLoanRepurchaseImpawn(market, code), isStandardBond(market, code));
    }
};

namespace utils {
using ::MarketEnum;
using ::StockTypeCache;
using ::StockTypeCacheCenter;
using ::StockTypeCenter;
}  // namespace utils
