#pragma once
// Short market code of a futures exchange name.

#include <string>

namespace qnservice {

// "SHFE" gives "SF", "DCE" "DF", "CZCE" "ZF", "CFFEX" "IF", "GFEX" "GF", "HKEX" "HKIF"; the outer futures
// exchanges (CBOT, CME, GLOBEX, HKIF, IPE, LME, MYX, NYBOT, NYMEX, SGX, TOCOM) give "WP". Any other text, a
// market code included, is returned unchanged.
std::string toFutureMarketCode(const std::string& market);

}  // namespace qnservice
