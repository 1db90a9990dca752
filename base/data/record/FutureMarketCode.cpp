/*
 * Maps a futures exchange name to its short market code with one switch over the name's hash, and
 * returns a copy of the input when no case matches.
 */
#include "record/FutureMarketCode.h"

#include "utils/Hash.h"

namespace qnservice {

std::string toFutureMarketCode(const std::string& market)
{
    using namespace utils::literals;
    // Compared by the record-key hash, as every exchange name the client handles is.
    switch (utils::hash(market)) {
    // Case labels must be distinct constants, so two listed names with equal hashes would not
    // compile.
    case "SHFE"_hash:
        return "SF";
    case "DCE"_hash:
        return "DF";
    case "CZCE"_hash:
        return "ZF";
    case "CFFEX"_hash:
        return "IF";
    case "GFEX"_hash:
        return "GF";
    case "HKEX"_hash:
        return "HKIF";
    case "CBOT"_hash:
    case "CME"_hash:
    case "GLOBEX"_hash:
    case "HKIF"_hash:
    case "IPE"_hash:
    case "LME"_hash:
    case "MYX"_hash:
    case "NYBOT"_hash:
    case "NYMEX"_hash:
    case "SGX"_hash:
    case "TOCOM"_hash:
        return "WP";
    default:
        return market;
    }
}

}  // namespace qnservice
