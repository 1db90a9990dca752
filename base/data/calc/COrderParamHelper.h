#pragma once
// Order parameters before they are sent: the position deltas an order parameter, an inter-bank parameter or an
// order request will cause (for futures split into open, close-yesterday and close-today operations, in an
// order that depends on the exchange and on the fee record), their log texts and the volume a parameter
// counts as dealt on earlier days.
//
// Every function is static and runs on the caller's thread; the caller owns the delta map and the records.

#include <map>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CAccountInfo;
class CCodeOrderParam;
class CIBankCodeOrderParam;
class COrderInfo;
class CPositionDelta;

// ---- Legs built from order settings -----------------------------------------------------------------------
class CFutureHedgeParam;
class COrderSetting;
class CPriceData;
class CSpreadLimitExtraParam;

// '0' (48) for an operation that buys (isBuyOpt), '1' (49) for every other one; never -1, unlike
// DataHelper::getDirectionByOperation, which answers -1 for an operation that is neither a buy nor a sell
// (39: '1' here, -1 there).
int getDirectionByOperation(int operation);

class COrderParamHelper {
public:
    // CPositionDelta::genKey of an empty account, market, code, hedge flag and operation to the delta.
    typedef std::map<std::string, boost::shared_ptr<CPositionDelta>> PositionDeltaMap;

    // Sets the entry of (market, code, hedge flag, operation) to a new delta; an older entry, of whatever
    // account, is replaced.
    static void addDeltaToMap(PositionDeltaMap& deltas, const boost::shared_ptr<CAccountInfo>& account,
                              const std::string& market, const std::string& code, const std::string& name,
                              const std::string& productId, EHedge_Flag_Type hedgeFlag, int volume, double price,
                              EOperationType operation);

    // The deltas of the parameter's remaining volume at its price (or the quote's price for its price type);
    // nothing without an account. Only a parameter whose m_nExtraParamFlags has bit 0x1000 goes to an
    // exchange-aware form (CFFEX products, else domestic commodity futures); every other one to the plain form.
    static void paramToPositionDelta(const CCodeOrderParam& param, PositionDeltaMap& deltas);
    // The exchange-aware splits at `price`: CFFEX, and commodity futures by their close and close-today fees.
    // Both ask ICalculator::splitOperations with an ordered list of the futures operations 0 to 5; the CFFEX form
    // first asks getCanOrderVolume for operations 2 and 5. Without a fee record with commission rates the
    // commodity form falls back to the plain one.
    static void paramToPositionDeltaForZhongjinFuture(const CCodeOrderParam& param, double price,
                                                      PositionDeltaMap& deltas);
    // The commodity-futures split at `price`: the calculator splits into close, close-today and open in the order
    // the close and close-today fees favour. Without a fee record with commission rates the plain split; nothing
    // without a store.
    static void paramToPositionDeltaForCommodityFuture(const CCodeOrderParam& param, double price,
                                                       PositionDeltaMap& deltas);
    // The calculator's split of the parameter's own operation (ICalculator::splitSingleOperation); nothing when
    // no volume remains.
    static void paramToPositionDeltaNormal(const CCodeOrderParam& param, double price, PositionDeltaMap& deltas);

    // One delta of an inter-bank parameter of an inter-bank account; mode 3007 takes the volume less the
    // parameter's super-price member.
    static void ibankParamToPositionDelta(const boost::shared_ptr<CIBankCodeOrderParam>& param,
                                          PositionDeltaMap& deltas, int mode);
    // One delta of an order request with an account.
    static void orderToPositionDelta(const boost::shared_ptr<COrderInfo>& order, PositionDeltaMap& deltas);

    // Log texts of a parameter, an inter-bank parameter ("[ " and " ]" alone for none) and a parameter list
    // (only the count for more than ten).
    static std::string getLogString(const CCodeOrderParam& param);
    static std::string getLogString(const boost::shared_ptr<CIBankCodeOrderParam>& param);
    static std::string getLogString(const std::vector<CCodeOrderParam>& params);

    // The volume the parameter counts as dealt before today: its minimum volume for date limit 2, else 0; the
    // opening-dealt field of its extra parameters wins when present. `source` is set to "m_iMinVolume" or
    // "bson" when one of them gives the result and left as it was otherwise.
    static long long getYestodayDealNum(EKPCommandDateLimit dateLimit, const CCodeOrderParam& param,
                                        const char*& source);

    // ---- Legs built from order settings (COrderParamHelperPrices.cpp, COrderParamHelperSetting.cpp) ---------
    // Prices come from the leg's quote; -DBL_MAX / DBL_MAX mean no bound, DBL_MAX no super price or no limit.
    // Rounding onto the tick uses the instrument centre's PriceTick of the quote's instrument (0: none).

    // The leg's price range: the quote's limit prices (when it has both, else no bound), then, with the setting's
    // price-range switch on, the bound of the operation's side replaced by the setting's (a buy's upper bound,
    // any other operation's lower one; a bound of 0 keeps the limit price), which may widen it. Negative bounds
    // are raised to 0 when there is a calculation price above 0.
    static void fixPriceRange(const COrderSetting& setting, CCodeOrderParam& param, double calcPrice,
                              EOperationType operation, const boost::shared_ptr<CPriceData>& price);
    // The leg's super price by the setting's super-price type (DBL_MAX, none, for a calculation price of
    // DBL_MAX; the companion is then left), its super-price setting and companion, and, when
    // the setting asks for it (extra type 16), the spread-limit record in the leg's extra parameters.
    // Type 3 (ticks) answers 0 on stock markets: the tick is the data center's price step on SGT and HGT, else
    // the instrument centre's PriceTick of a listed futures, foreign-futures or inter-bank stock instrument. The
    // instrument is the leg's m_instrument, not the quote's; an unset or unlisted one answers 0 with an INFO line
    // once per instrument ("... the leg's instrument [<market>.<code>] (m_instrument) is not in the instrument
    // centre ..."), a listed stock's with one too ("... a super price in ticks (type 3) of [<market>.<code>] is 0
    // ...": give the amount, type 1, instead).
    static void fixSuperPrice(const COrderSetting& setting, CCodeOrderParam& param, double calcPrice,
                              const boost::shared_ptr<CPriceData>& price);

    // The quote's bid-ask spread; against the last price when one side is missing; 0 without a quote.
    static double getSpreadPrice(const boost::shared_ptr<CPriceData>& price);
    // The spread times the multiple of a spread-multiple record (type 2), up onto the tick; 0 otherwise. The tick
    // is the PriceTick of the quote's instrument in the instrument centre: an instrument not filed there (or a
    // tick of 0) leaves the figure unrounded (15 x 1.5 gives 22.5), no line. The two-argument form reads the
    // record from the leg's extra parameters.
    static double getSpreadSuperPrice(const boost::shared_ptr<CPriceData>& price, const CCodeOrderParam& param);
    static double getSpreadSuperPrice(const boost::shared_ptr<CPriceData>& price, const CCodeOrderParam& param,
                                      const boost::shared_ptr<CSpreadLimitExtraParam>& spread);
    // The record's limit: its ratio of the last price when the ratio is set (not DBL_MAX), else the fixed limit,
    // up onto the tick of the quote's instrument (the instrument centre's PriceTick: not filed there, or a tick of
    // 0, the limit stays unrounded, 0.01234, no line); 0 without a quote, a last price or a record. The record's type
    // is not read. The two-argument form reads the record (type 16) from the leg's m_extraParams whether or not
    // m_nExtraParamFlags has 0x10; put one there with DataHelper::fillExtraParam(leg.m_extraParams,
    // KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, record). checkSpreadPriceLimit compares with the unrounded limit.
    static double getSpreadPriceLimit(const boost::shared_ptr<CPriceData>& price, const CCodeOrderParam& param);
    static double getSpreadPriceLimit(const boost::shared_ptr<CPriceData>& price, const CCodeOrderParam& param,
                                      const boost::shared_ptr<CSpreadLimitExtraParam>& spread);
    // Whether the quote's spread stays within the record's limit (1e-5 tolerance); both figures are given out.
    // The limit is the record's ratio x the last price as it stands, not rounded onto the tick as
    // getSpreadPriceLimit answers it: ratio 0.001 on last 12.34 with tick 0.01 gives limitOut 0.01234, against
    // 0.02 from getSpreadPriceLimit, so a spread of 0.02 is not within. Without a record, or without a quote or
    // last price for a ratio, there is no limit (limitOut DBL_MAX, true); without a quote the spread is 0. The
    // record is the one passed: the leg's extra parameters are not read.
    static bool checkSpreadPriceLimit(const boost::shared_ptr<CPriceData>& price, const CCodeOrderParam& param,
                                      const boost::shared_ptr<CSpreadLimitExtraParam>& spread, double& spreadOut,
                                      double& limitOut);

    // Applies the setting to the leg: operation (-1, or a setting of price type 49, keeps the leg's own; the
    // prices and the range's side are still chosen for `operation` as given, -1 as for a sell), order and price
    // types, price (below), range, super price on the tick (type 3, ticks: 0 on stock markets, see
    // fixSuperPrice), volume per order, validity window,
    // trigger and the single-order maximum. The super price is an amount kept apart from m_dPrice (not added to
    // it): the order engine lets a buy go up to price + super price, a sell down to price - super price.
    // `volume` only sizes the volume per order (its share by the setting's ratio, rounded; 2147483647, no split,
    // while the ratio is unset; the fixed count with any mode but 0): the leg's m_nVolume is left as it was, and
    // no call cuts the leg into orders (the host's order engine does). The leg's extra-parameter flags and parameter document are replaced by the
    // setting's, so extension fields written into the leg before (group fields fk_2014/fk_2015, ...) are gone:
    // write them after. Validity: order types other than 0 and 6 without the absolute-time flag get a window of
    // the setting's duration from now (the primitive's clock, seconds); the others take the setting's times.
    // Price: dPrice for price types 11, 15, 18 to 24, 26 to 29, 42 to 49, and for any type when the quote is empty
    // or its m_dLastPrice DBL_MAX; else CPriceDataHelper::getPriceForOrder's, which passes over a field within
    // 1e-5 of 0 or DBL_MAX without a line: a book level falls back to the nearer levels of its side (ask 3: ask 2,
    // ask 1), then the last price, then the previous close; 13 and 14 take bid 1 / ask 1 by side, 12 the limit of
    // the side then that side's levels 5 to 1 (0.0 on DCE, CZCE, GFEX futures and foreign markets; the raw last
    // price for an algorithmic order type), 16 the previous close, 40, 41, 60 their field, then last and previous
    // close; other types the last price, then the previous close. A buy at ask 1 with ask 1 at 0 gets the last
    // price; a last price of 0 with no previous close gives DBL_MAX.
    // Order type 2 (paced) also sets the leg's m_dPacingValueA to the setting's raised to 5.0, and its
    // m_dPacingValueB to that same figure (the setting's B is not read); other order types leave both as they were.
    static void opSettingToParam(const COrderSetting& setting, CCodeOrderParam& param, EOperationType operation,
                                 long long volume, const boost::shared_ptr<CPriceData>& price, double dPrice);
    // Fills the leg from the first (true) or second leg of a futures hedge, and nothing else: m_accountInfo parsed
    // from the leg's account key (no store looked up), m_nOperationType, m_nPriceType and m_nVolume of that leg, the
    // hedge's m_nHedgeFlag as it is, order type 1, price 0, and the instrument's market, code, name and product when
    // the instrument centre knows the leg's instrument key (else the leg's m_instrument is left, no line). Unlike
    // the legs of DataHelper::createFakeCmd it sets no parameter key (m_nParamKey), no hedge-leg flag 0x1000 and
    // no hedge flag '1': set those yourself when the leg is to match them.
    static void ftHedgeParamToFakeParam(const CFutureHedgeParam& hedge, CCodeOrderParam& param, bool firstLeg);

    // The host's source of the system single-order maximum of (market, code), used when a setting asks for it
    // (m_nSingleOrderOptions & 1), asked with the leg's m_instrument.m_strExchangeID and m_strInstrumentID;
    // empty by default. Set once before orders are prepared: it is read without a lock.
    static boost::function<int(const std::string& market, const std::string& code)> s_funcGetSingleOrderMax;
};

}  // namespace qnservice
