#pragma once
// Limit prices of an order leg: the price band [lower, upper] an order of the leg may be placed in. A buy leg
// is bounded above, a sell leg below; 0 and DBL_MAX are the open ends. Market-price legs have no band.
// Stateless and lock-free.

#include <string>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/CommandRecords.h"

namespace qnservice {

class CLimitPriceHelper {
public:
    CLimitPriceHelper& operator=(const CLimitPriceHelper&) = default;
    CLimitPriceHelper& operator=(CLimitPriceHelper&&) = default;

    // Bit 0 (limited price) and bit 1 (fixing of parameters allowed) of the command's operation-setting word;
    // both false for an empty command.
    static void parseCommandParam(const boost::shared_ptr<COrderCommand>& command, bool& limitedPrice,
                                  bool& allowFixParam);
    // The band of the leg: its explicit bounds (limit modes 1 and 2), or its price moved by the spread (mode 0:
    // m_dPrice + m_dPriceSpread for a buy, minus for a sell, in price units); any other mode bounds the leg's side
    // at its price. There is no percentage mode: a band of "3 % above the last price" is the host's to turn into
    // an absolute m_dPriceSpread. The bounds are not rounded to the tick (10.8 + 0.324 stays 11.124 with tick
    // 0.01), `fix` or not. CSpreadLimitExtraParam is no band: it limits the bid-ask spread a leg waits for
    // (COrderParamHelper::getSpreadPriceLimit). With `fix`, fitted to the instrument's limit-up and
    // limit-down prices (fixLimitPrice). A market-price leg gets [0, DBL_MAX]: isMarketPrice counts the limit
    // price type 12 (PRICE_TYPE_LIMIT) among them. The side is a buy for the operation types isBuyOpt counts (0, 18,
    // 20, ...: ConfigCollector.h lists them); every other one, the unset -1 and 1003 among them, is banded as a sell
    // (outside modes 1 and 2 an INFO line once per operation type names one that is neither a buy nor a sell).
    static void calculateLimitPrice(const CCodeOrderParam& param, double& lower, double& upper, bool fix);
    // An upper bound at or above the limit-up price (or short of it by at most a tenth of a tick) becomes the
    // limit-up for a buy and DBL_MAX for a sell; a lower bound at or below the limit-down (within a tenth of a
    // tick) becomes 0 for a buy and the limit-down for a sell. A bound inside the limits stays: a buy [68000,
    // 74000] against limits 66000 / 73500 becomes [68000, 73500]. Nothing changes without an instrument centre,
    // for an instrument it does not hold, nor against a limit price that is not set (0 or DBL_MAX).
    // It fits a band; it is no validity test and flags nothing: against limits 9.00 / 11.00 a buy [11.01, 11.01]
    // becomes the inverted [11.01, 11.00], a buy [8.99, 8.99] becomes [0, 8.99], a sell [8.99, 8.99] [9.00, 8.99].
    // No call tests an order price against the limits: compare it with the instrument's UpStopPrice and
    // DownStopPrice yourself (unset when 0 or DBL_MAX), or test lower > upper after the fit.
    static void fixLimitPrice(const std::string& market, const std::string& code, EOperationType operation,
                              double& lower, double& upper);
    // The order price held inside the leg's kept band: a buy above the upper bound gets the upper bound, a sell
    // below the lower bound the lower bound. Unchanged while the leg keeps no band (flag 0x80000, set only by
    // setOrdinaryLimitPrice on a leg of limit mode 0) and for a market-price leg.
    static double adjustLimitPrice(const CCodeOrderParam& param, double price);
    // On a leg of limit mode 0 only: keeps the side's bound of a band, m_dUpperLimitPrice = upper on a buy leg,
    // m_dLowerLimitPrice = lower on a sell leg, and sets flag 0x80000 in m_nFlags; any other leg is left alone.
    static void setOrdinaryLimitPrice(CCodeOrderParam& param, double lower, double upper);
    // Keeps the band computed (unfixed) from `source` on a leg of limit mode 0.
    static void setOrdinaryLimitPrice(CCodeOrderParam& param, const CCodeOrderParam& source);
    // On a leg of limit mode 0 only: clears flag 0x80000 and sets the side's bound (m_dUpperLimitPrice on a buy
    // leg, m_dLowerLimitPrice on a sell leg) to DBL_MAX.
    static void eraseOrdinaryLimitPrice(CCodeOrderParam& param);
};

}  // namespace qnservice
