#pragma once
// Short market code of a futures exchange name.

#include <string>

namespace qnservice {

// "SHFE" gives "SF", "DCE" "DF", "CZCE" "ZF", "CFFEX" "IF", "GFEX" "GF", "HKEX" "HKIF"; the outer futures
// exchanges (CBOT, CME, GLOBEX, HKIF, IPE, LME, MYX, NYBOT, NYMEX, SGX, TOCOM) give "WP". Any other text, the
// short codes included, is returned unchanged; "HKIF", the code HKEX gives, is itself an outer name and gives
// "WP". No call turns a short code back into the exchange name ("SF" to "SHFE"): the host keeps its own
// table, or reads m_strExchangeID of InstrumentHelper::getExchangeDetails({"SF"}) ("SHFE"; IF CFFEX, SF SHFE,
// DF DCE, ZF CZCE, GF GFEX; no "SFO" and the other option codes).
//
// A record's market may carry either spelling. The rules that name an exchange (single-side margin, the SHFE
// commission, market-price support) ask the exchange families of utils/MarketPredicates.h (isShanghaiFuture:
// "SHFE", "SF", "SFO"; isDalianFuture, ...), which agree with this table and compare without allocating.
std::string toFutureMarketCode(const std::string& market);

}  // namespace qnservice
