#pragma once
// InstrumentHelper: loaders of reference data from the quote server, and the exchange list.
//
// Static members only. The loaders send their requests through the request function their caller lends them
// (QuoteRequestFunction) and block until the replies are there; they fill the caller's containers and keep no
// state between calls.

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "market/QuoteServerRequest.h"

namespace qnservice {

class CExchangeDetail;

class InstrumentHelper {
public:
    InstrumentHelper() = delete;

    // ---- Trade calendars (InstrumentHelperCalendars.cpp) ---------------------------------------------------
    // A calendar is a list of trade days in milliseconds since the epoch, in the order of the reply.

    // The calendar of one market: true when the reply held rows; `days` is then resized to them and overwritten
    // from the front. Without rows, or on a failure (logged), false; on a failure `days` keeps what was written.
    static bool getTradeDateListFromNetByMarket(const std::string& market, std::vector<long long>& days,
                                                const QuoteRequestFunction& request);
    // The stock calendar (SH, SZ, BJ merged) and the futures calendar (IF, SF, DF, ZF, INE, GF merged).
    static void getTradeDateList(std::vector<long long>& stockDays, std::vector<long long>& futureDays,
                                 const QuoteRequestFunction& request);
    // Every market's own calendar, and the merged calendars by broker type (2 stock, 1 futures, 10 NEEQ,
    // 7 Shanghai connect).
    static void getTradeDateListAll(std::map<std::string, std::vector<long long> >& byMarket,
                                    std::map<int, std::vector<long long> >& byBrokerType,
                                    const QuoteRequestFunction& request);
    // The first non-empty calendar of SHFE, CFFEX, DCE, CZCE, GFEX, CFFEX, SH, SZ, BJ; `days` unchanged when
    // none answers.
    static void getTradeDateListFromNet(std::vector<long long>& days, const QuoteRequestFunction& request);

    // ---- Exchange list (InstrumentHelperExchanges.cpp) -----------------------------------------------------

    // Appends one new exchange record for every known exchange that `markets` names (by its code or, for the
    // futures exchanges, its short market code), in the order of the exchange table.
    static void getExchangeDetails(const std::set<std::string>& markets,
                                   std::vector<boost::shared_ptr<CExchangeDetail> >& exchanges);

protected:
    // Merges the ascending calendar `other` into the ascending calendar `days`, each day once.
    static void mergeTradingDays(std::vector<long long>& days, const std::vector<long long>& other);

private:
    friend class DataHelper;
    // The trade days of a calendar table (rows in "C", day in column "0") written into `days` from the front
    // after resizing it to the rows; the number of rows, 0 (days untouched) without any. Throws when "C" is no
    // array or a row no document.
    static std::size_t readCalendarDays(const bson::BSONObj& table, std::vector<long long>& days);
};

}  // namespace qnservice
