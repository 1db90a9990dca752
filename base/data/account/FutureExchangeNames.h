#pragma once
// The futures exchange name of a futures market code, for the data center's tables kept by exchange name.
// Internal to the library's units; not installed.

#include <string>

namespace qnservice {

// "SF" and "SFO" give "SHFE", "ZF"/"ZFO" "CZCE", "DF"/"DFO" "DCE", "IF"/"IFO" "CFFEX", "GF"/"GFO" "GFEX", "HKEX"
// "HKIF"; any other text is returned unchanged.
std::string normalizeFutureMarket(const std::string& market);

// The other spelling of a futures market: the exchange name of a code ("SF" gives "SHFE"), the code of a name
// ("SHFE" gives "SF"); empty for a market with no other spelling.
std::string otherFuturesSpelling(const std::string& market);

// A store's look-up by market matches the market as the records carry it; asked under the other spelling ("SHFE"
// for records of "SF") it answers nothing, like a store without the record. Says once per store, call and market
// that the records are filed under `other`.
void noteFiledUnderOtherSpelling(const char* call, const std::string& storeKey, const std::string& market,
                                 const std::string& code, const std::string& other, const char* what);

}  // namespace qnservice
