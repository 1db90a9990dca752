#pragma once
// Prices of a quote for orders and calculations, last prices with their fallbacks, update times and log texts
// of quotes.
//
// A quote price is unusable when it is within 1e-5 of zero or exactly DBL_MAX (NaN counts as usable). The side
// of every choice is isBuyOpt of the operation. Every member is static and stateless; the quote is read without
// a lock, so the caller keeps it unchanged during the call. Only the outside predicates may throw, and
// toUpdateSecond on a malformed time or day text (boost::bad_lexical_cast: "ab:cd", "2024/01/05").

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "record/CAutoPriceParam.h"
#include "record/TradeEnums.h"
#include "records/MarketRecords.h"

namespace qnservice {

class CAccountData;
class CInstrumentFee;

class CPriceDataHelper {
public:
    CPriceDataHelper() = delete;

    // ---- Price selection ---------------------------------------------------------------------------------------

    // The price to put on an order: the quote field of the price type (own and opposite best, the automatic
    // order-book level covering `volume`, limit prices, ...), falling back to nearer book levels, then the last
    // price, then the previous close. Limit price of an algorithmic order: the last price as it is; on DCE, GFEX
    // and CZCE futures and on foreign markets 0.0. A market-price type that the market accepts keeps the given
    // price when the code may carry one (688, 689 on SH and 300, 301 on SZ, by code; outside SZ also with
    // "useRegistRules" a code the registration rules allow; a given price of 0 or DBL_MAX falls back to the last
    // price, then the previous close), else 0.0, no instrument needed; one it does not accept gets the last
    // price. So the 最优五档 types 42 and 43 answer 0.0 on an SH main-board code ("600519")
    // and the last price on SZ; 47 answers 0.0 on an SZ main-board code and the last price on SH. The book levels
    // 0 to 4 and 6 to 10 are quote fields. Limit FOK (26): the last price; previous settlement (60): the quote's
    // m_dPreSettlementPrice, then the last price. After-hours
    // fixed price (49): the given price (the last price, then the previous close, when it is unusable); no call
    // reads the quote's close (m_dClosePrice), so the host passes the closing price as `givenPrice` itself.
    // Specified price (11) answers the last price, not the given price (use
    // getPriceAndFixForOrder). Against getPriceAndFixForOrder: this call reads `givenPrice` for 49 and the
    // market-price types that carry it, never for 11; that one reads it for 11 only. The automatic book price
    // (15) reads `volume` in the book volumes' own units. A result outside the quote's limit prices is logged and
    // returned as it is. DBL_MAX for an empty quote. Limit prices are only the quote's m_dUpperLimitPrice and
    // m_dLowerLimitPrice, never derived from the previous close: with them unset, 40 and 41 answer the last price
    // (then the previous close), said at INFO once per instrument and type ("CPriceDataHelper : quote of [<market>.
    // <code>] has no m_dUpperLimitPrice ..."), and 12 walks the book.
    static double getPriceForOrder(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                   EOperationType operation, EOrderType orderType, int volume,
                                   boost::shared_ptr<CAutoPriceParam> autoParam, double givenPrice);

    // The same choice for frozen money, margins and values: where an order would get 0.0 or a raw last price,
    // the calculation gets the last price, or the previous close when the last price is unusable; the limit
    // price is chosen on every exchange. After-hours fixed price (49): the given price, as for an order (the last
    // price when it is unusable): pass the closing price yourself.
    static double getPriceForCalc(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                  EOperationType operation, EOrderType orderType, int volume,
                                  boost::shared_ptr<CAutoPriceParam> autoParam, double givenPrice);

    // Specified price (11): the given price. Any other type: getPriceForOrder without volume, weights or given
    // price, so after-hours fixed price (49) and a market-price type that carries a protective price answer the
    // last price (then the previous close), not the given price. Against getPriceForOrder: this call reads
    // `givenPrice` for 11 only; that one reads it for 49 and those market-price types, never for 11.
    static double getPriceAndFixForOrder(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                         EOperationType operation, double givenPrice, EOrderType orderType);

    // Types 11, 26 and 49 keep the given price, and so do 42 to 45 and 47 when `keepMarketGivenPrice`; any other
    // type: getPriceForCalc without volume, weights or given price.
    static double getPriceAndFixForCalc(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                        EOperationType operation, double givenPrice, EOrderType orderType,
                                        bool keepMarketGivenPrice);

    // The raw field of a book level (0 to 10), own best (13), opposite best (14) or previous close (16), with no
    // fallback; DBL_MAX for an empty quote and every other type.
    static double getOriginPrice(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                 EOperationType operation);

    // Volume of a book level (0 to 10; 5 is the day's volume); INT64_MAX for an empty quote and every other type.
    static int64_t getRawVolume(const boost::shared_ptr<CPriceData>& price, EPriceType priceType);

    // The day's volume in shares (units), from the quote's m_nVolume in quote lots: that times 10 for bonds
    // (isLoan: convertible and corporate bonds too) and government-loan repos on the stock exchanges, times 100
    // for the other stock-exchange codes, times the instrument's volume multiple on the connect markets (the
    // instrument centre's; the lots as sent without that instrument); other markets count units already. 0.0
    // for an empty quote. No call turns shares back into lots: divide by the same factor.
    static double toRealVolume(const boost::shared_ptr<CPriceData>& price);

    // Platform id, market and code joined by KEY_SPLITTER.
    static std::string genKey(int platformId, const std::string& market, const std::string& code);

    // ---- Last price and update time ----------------------------------------------------------------------------

    // The last price of the instrument's current quote. With a last price of 0 the quote's previous close stands
    // in; without a quote, with a last price left unset (DBL_MAX, the record's default) or a previous close that
    // is no usable price either, the instrument's previous close (PreClose) does, not the quote's: a quote
    // carrying only m_dPreClosePrice answers the instrument's PreClose, else 0.0. Every fallback is logged. The
    // quote is the primitive's under this platform id only: one pushed under 19999 is not found by platform 60001
    // (the same ERROR line as for no quote, naming the platform asked).
    // The lines: no quote, ERROR "getLastPrice failure, use lastCosePrice, ..."; a last price of 0, WARN
    // "lastPrice is zero, not exchanging status, use lastCosePrice, ..."; a last price unset (DBL_MAX) or still
    // unusable after that, ERROR "lastPrice is Invalid, assign lastCosePrice, ..." (preClose: the instrument's
    // PreClose, or 1.79769e+308 when the instrument centre lacks it); nothing usable at all, then also ERROR
    // "lastPrice is Invalid, assign 0.0, ...".
    static double getLastPrice(int platformId, const std::string& market, const std::string& code);
    // Settlement-based price of a futures (option) instrument, or the previous close of a Shanghai index; 0 when
    // none is found. Sets todaySettlement (never clears it) when today's settlement price was used; for indices
    // it is read as an input. Missing quotes are subscribed once per process. The account is not consulted: the
    // store's own setLastSettlement prices are not read here (ask store->getLastSettlement(market, code)).
    // Defined in CPriceDataHelperSettlement.cpp.
    static double getSettlementPrice(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                                     const std::string& code, const boost::shared_ptr<CInstrumentFee>& fee,
                                     bool& todaySettlement);

    // Update time of the quote in seconds: m_nUpdateTime when set, else the trading day and update time texts
    // at UTC+8 (separators "-", ":" and blanks dropped, then the day read as YYYYMMDD, 19700101 when empty, and the
    // time as HHMMSS, 0 when empty: "11:29:30" and "112930" alike, "1130" 00:11:30). 0 for an empty quote.
    // Throws boost::bad_lexical_cast when a text is not a number after the separators are dropped.
    static int toUpdateSecond(const boost::shared_ptr<CPriceData>& price);

    // Whether a quote of second `newSecond` is newer than one of `oldSecond`.
    static bool isNewPriceSecond(int oldSecond, int newSecond);

    // Log texts of a quote; empty for an empty quote.
    static std::string getLogString(const boost::shared_ptr<CPriceData>& price);
    // The short log text of a quote: code, status, update time and sub-second, first ask, last and first bid with
    // their volumes; empty for an empty quote. The time is m_nUpdateTime, "." and m_nUpdateSubSecond, each in
    // decimal as it is, not padded: a sub-second of 250 gives ".250", of 5 ".5" (so the text does not tell 5 from
    // 500); read the record's fields, not the text.
    static std::string getLogString2(const boost::shared_ptr<CPriceData>& price);
};

}  // namespace qnservice
