/*
 * Turns market codes into MarketEnum values and decides whether a security is of a given stock
 * type from its market and the first digits of its code. isTypedStock picks the prefix list for
 * the type and exchange, and prefixed does the matching once sixDigits has accepted the code.
 */
#include "utils/StockTypeCenter.h"

#include <initializer_list>
#include <map>

#include "utils/MarketPredicates.h"

namespace {

bool sixDigits(const std::string& code)
{
    // The code must come bare: "600000.SH" has nine characters and matches no prefix list.
    if (code.size() != 6) {
        return false;
    }
    for (char c : code) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool prefixed(const std::string& code, std::initializer_list<const char*> prefixes)
{
    if (!sixDigits(code)) {
        return false;
    }
    for (const char* prefix : prefixes) {
        if (code.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) {
            return true;
        }
    }
    return false;
}

const std::map<std::string, MarketEnum>& marketTable()
{
    // Built on the first call, which C++ makes thread-safe, and constant afterwards, so concurrent
    // lookups need no lock and the returned reference stays valid.
    static const std::map<std::string, MarketEnum> table = {
        {"SH", MARKET_SH},         {"SZ", MARKET_SZ},         {"IF", MARKET_IF},       {"SF", MARKET_SF},
        {"DF", MARKET_DF},         {"ZF", MARKET_ZF},         {"GF", MARKET_GF},       {"SHO", MARKET_SHO},
        {"HGT", MARKET_HGT},       {"SGT", MARKET_SGT},       {"HK", MARKET_HK},       {"CFFEX", MARKET_CFFEX},
        {"SHFE", MARKET_SHFE},     {"DCE", MARKET_DCE},       {"CZCE", MARKET_CZCE},   {"INE", MARKET_INE},
        {"GFEX", MARKET_GFEX},     {"WP", MARKET_WP},         {"YSWP", MARKET_YSWP},   {"SZO", MARKET_SZO},
        {"BJ", MARKET_BJ},         {"NEEQ", MARKET_NEEQ},     {"BKZS", MARKET_BKZS},   {"SHFI", MARKET_SHFI},
        {"SHGE", MARKET_SHGE},     {"BANK", MARKET_BANK},     {"SOTC", MARKET_SOTC},   {"OF", MARKET_OF},
        {"NYSE", MARKET_NYSE},     {"NASDAQ", MARKET_NASDAQ}, {"HKIF", MARKET_HKIF},   {"IFO", MARKET_IFO},
        {"SFO", MARKET_SFO},       {"DFO", MARKET_DFO},       {"ZFO", MARKET_ZFO},     {"GFO", MARKET_GFO},
    };
    return table;
}

}  // namespace

MarketEnum StockTypeCenter::getMarketEnumFromString(const std::string& market) const
{
    const auto& table = marketTable();
    const auto found = table.find(market);
    // The match is exact and case-sensitive: "sh" or an empty text gives MARKET_UNKNOWN.
    return found == table.end() ? MARKET_UNKNOWN : found->second;
}

bool StockTypeCenter::isTypedStock(int stockType, const std::string& market, const std::string& code) const
{
    // The market has to be known first because the same digits count differently per exchange:
    // "000001" is main board with a Shenzhen market but not with a Shanghai one.
    const bool shanghai = isShanghaiMarket(market);
    const bool shenzhen = isShenzhenMarket(market);
    switch (stockType) {
    case STOCK_TYPE_MAIN_BOARD:
    case STOCK_TYPE_MAIN_BOARD_REGISTRATION:
        // Both main board types get the same answer, so a true result does not tell them apart.
        return (shanghai && prefixed(code, {"600", "601", "603", "605"})) ||
               (shenzhen && prefixed(code, {"000", "001", "002", "003"}));
    case STOCK_TYPE_GOVERNMENT_BOND:
        // Shenzhen's "109" is left out here because the local government case claims it: "109001"
        // is true there and false here.
        return (shanghai && prefixed(code, {"009", "010", "019", "020"})) ||
               (shenzhen && prefixed(code, {"100", "101", "102", "103", "104", "105", "106", "107"}));
    case STOCK_TYPE_LOCAL_GOVERNMENT_BOND:
        return (shanghai && prefixed(code, {"130"})) || (shenzhen && prefixed(code, {"109"}));
    default:
        // A type without a case gives false, the same as a code that does not match.
        return false;
    }
}
