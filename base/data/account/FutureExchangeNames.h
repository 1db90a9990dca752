#pragma once
// The futures exchange name of a futures market code, for the data center's tables kept by exchange name.
// Internal to the library's units; not installed.

#include <string>

namespace qnservice {

// "SF" and "SFO" give "SHFE", "ZF"/"ZFO" "CZCE", "DF"/"DFO" "DCE", "IF"/"IFO" "CFFEX", "GF"/"GFO" "GFEX", "HKEX"
// "HKIF"; any other text is returned unchanged.
std::string normalizeFutureMarket(const std::string& market);

}  // namespace qnservice
