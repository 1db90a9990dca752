#pragma once
// Request documents of the quote server: their field names, BSON types, order and fixed values. Most loaders of
// reference data build their requests here; the overdue-bond request (table 4006) and the index-member request
// of DataHelper::getSectorParamListFromNet are written out in their loaders, from the constants below.

#include <set>
#include <string>

#include <boost/function.hpp>

#include "bson/bson.h"

namespace qnservice {

// A request to the quote server: called with a request document, it answers the reply document; a failed
// request throws an error document (bson::BSONObj). Throw it: an error document returned as the reply is read
// as a table (no rows, or "table row ... is not a document"), and the loaders log the unknown-error or success
// wording, not the error's code.
typedef boost::function<bson::BSONObj(bson::BSONObj)> QuoteRequestFunction;

class CQuoteServerRequest {
public:
    CQuoteServerRequest() = delete;

    // The client of the quote server and its two methods.
    static constexpr const char* kClientName = "verevava";
    static constexpr const char* kCountMethod = "requestByCount";   // trade calendars
    static constexpr const char* kDailyMethod = "requestByDaily";   // tables and lists

    // Tables.
    static constexpr int kTradeCalendarTable = 2;
    static constexpr int kIndustryTable = 2009;

    // "stock" of a calendar request, and of a request for a whole market's table.
    static constexpr const char* kCalendarStock = "FFFFFF";
    static constexpr const char* kWholeMarketStock = "XXXXXX";

    // One day in milliseconds: the period of every request, the k-line request's too (daily bars only).
    static constexpr long long kDayPeriodMs = 86400000LL;
    // 1990-01-01 00:00 at UTC+8: where calendars start.
    static constexpr long long kCalendarStartMs = 631123200000LL;
    // As-of instants of the tables that are not asked for a date: (2^31 - 2) s and (2^31 - 16) s, and
    // 2038-01-19 00:00 at UTC+8.
    static constexpr long long kLatestTimeTagMs = 2147483646000LL;
    static constexpr long long kBondTablesTimeTagMs = 2147483632000LL;
    static constexpr long long kOverdueBondsTimeTagMs = 2147443200000LL;

    // Platform ids of the industry, component and sector requests, and of the option-strategy request.
    static constexpr int kIndustryPlatformId = 10000;
    static constexpr int kOptionStrategyPlatformId = 10001;

    // The calendar request (table 2) of a market: traderDate (int32 0), market, stock ("FFFFFF"), metaId (int32
    // 2), period (int64 86400000), startTime (int64 kCalendarStartMs), timeTag (int64 2147483646000), count.
    static bson::BSONObj calendarRequest(const std::string& market, int count);

    // The fields of a table request, in order: market, stock "XXXXXX", metaId, period, timeTag, compress true.
    // Requests that put fields before or after them use the builder form.
    static void appendTableFields(bson::BSONObjBuilder& builder, const std::string& market, int metaId,
                                  long long timeTag);
    // A table request of those fields alone (appendTableFields): market, stock "XXXXXX", metaId, period, timeTag,
    // compress true.
    static bson::BSONObj tableRequest(const std::string& market, int metaId, long long timeTag);

    // The option-combination strategy request (table 2007) of a market: platform_id, then the table fields as of
    // the latest time tag.
    static constexpr int kOptionStrategyTable = 2007;
    // The option-combination strategy request (table 2007) of a market: platform_id, then the table fields as of
    // kLatestTimeTagMs.
    static bson::BSONObj optionStrategyRequest(const std::string& market);

    // The industry and component request (table 2009) of a date: platform_id, timeTag, metaId, compress false,
    // period, market "SH", stock "XXXXXX".
    static bson::BSONObj industryRequest(long long timeTag);

    // The k-line request (table 3001), sent through the host's k-line transport: requestId 1, metaId, count
    // "2147483647", period, startTime and endTime (the date numbers, as text, of `days` + 1 days and of one day
    // before `nowSeconds`), with `compressed` T 2 and compress true, then codeparam: per market, ascending, the
    // whole-market array ["XXXXXX"].
    static constexpr int kKLineTable = 3001;
    // The k-line request (table 3001) of the markets over the `days` + 1 calendar days (China dates) up to the day
    // before `nowSeconds`;
    // `compressed` adds T 2 and compress true.
    static bson::BSONObj klineRequest(const std::set<std::string>& markets, long long nowSeconds, int days,
                                      bool compressed);
};

}  // namespace qnservice
