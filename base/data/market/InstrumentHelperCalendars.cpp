/*
 * Fetches trading-day calendars from a quote server through the caller's request function and
 * merges them into calendars per kind of market. A reply becomes a table, readCalendarDays turns
 * its rows into day numbers, and mergeTradingDays folds one ordered list into another. The
 * per-market loader turns exceptions into a false result, so one failing market does not stop the
 * merged loaders. Their first market is written straight into the result and must come before the
 * merges. No state is kept between calls: results live in the caller's containers.
 */
#include "market/InstrumentHelper.h"

#include <stdexcept>

#include "market/QuoteServerReply.h"
#include "record/BsonGlue.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The exchanges asked, in turn, for a calendar of any market; CFFEX comes twice on purpose (a second chance
// after the commodity exchanges).
const char* const kAnyCalendarExchanges[] = {"SHFE", "CFFEX", "DCE", "CZCE", "GFEX", "CFFEX", "SH", "SZ", "BJ"};

// The kBroker values are the keys under which getTradeDateListAll files its merged calendars in
// byBrokerType, so changing one moves a calendar to another key for whoever looks it up.
constexpr int kBrokerFuture = 1;
constexpr int kBrokerStock = 2;
constexpr int kBrokerHGT = 7;
constexpr int kBrokerNEEQ = 10;

}  // namespace

// Returns the number of rows, not of readable days. A missing or empty "C" gives 0 and leaves days
// as it was, while a "C" of another type or a row that is no document throws, so callers can tell
// an empty calendar from a malformed one.
std::size_t InstrumentHelper::readCalendarDays(const bson::BSONObj& table, std::vector<long long>& days)
{
    const bson::BSONElement rows = table.getField("C");
    if (rows.eoo()) {
        return 0;
    }
    if (rows.type() != bson::kArray) {
        throw std::runtime_error("calendar rows \"C\" are not an array");
    }
    std::vector<bson::BSONElement> elements;
    readBsonField(table, "C", elements);
    if (elements.empty()) {
        return 0;
    }
    // Old contents are overwritten slot by slot, not appended to. With an empty list and three
    // rows of which the second lacks "0", the result is the first day, 0, the third day, and the
    // return value is still 3.
    days.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].type() != bson::kObject) {
            throw std::runtime_error("calendar row " + std::to_string(i) + " is not a document");
        }
        const bson::BSONObj row = elements[i].embeddedObject();
        // A day of an unreadable type counts as 0; a row without the day keeps the slot's value.
        if (!readBsonField(row, "0", days[i]) && row.hasField("0")) {
            days[i] = 0;
        }
    }
    return elements.size();
}

// True means at least one row was read. A failed request, a malformed table and an empty calendar
// all come back as false, and only the log tells them apart.
bool InstrumentHelper::getTradeDateListFromNetByMarket(const std::string& market, std::vector<long long>& days,
                                                       const QuoteRequestFunction& request)
{
    try {
        const bson::BSONObj reply = request(CQuoteServerRequest::calendarRequest(market, 1));
        const bson::BSONObj table = CQuoteServerReply::wholeTable(reply);
        const std::size_t rows = readCalendarDays(table, days);
        QN_LOG_BF(QN_LOG_ERROR, "loading tradedate list of market market %1%, size %2%", market, rows);
        return rows > 0;
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "loading tradedate list of market unknown error market %1%", market);
        return false;
    }
}

// Turns days into the union of both lists in one walk. Both must ascend without repeats, since
// only the two front values are compared. With days {1, 3} and other {2, 3, 5}, 1 is passed, 2 is
// inserted before 3, the equal 3s are passed together and 5 is appended, giving {1, 2, 3, 5}.
void InstrumentHelper::mergeTradingDays(std::vector<long long>& days, const std::vector<long long>& other)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < days.size() && j < other.size()) {
        if (days[i] == other[j]) {
            ++i;
            ++j;
        } else if (days[i] < other[j]) {
            ++i;
        } else {
            // After the insertion i points at the new day, so it moves on by one to reach the old
            // value again, which is then compared with the next day of other.
            days.insert(days.begin() + static_cast<std::ptrdiff_t>(i), other[j]);
            ++i;
            ++j;
        }
    }
    // At most one list has days left here. If it is days, j is at the end of other and this
    // appends nothing.
    days.insert(days.end(), other.begin() + static_cast<std::ptrdiff_t>(j), other.end());
}

void InstrumentHelper::getTradeDateList(std::vector<long long>& stockDays, std::vector<long long>& futureDays,
                                        const QuoteRequestFunction& request)
{
    getTradeDateListFromNetByMarket("SH", stockDays, request);
    for (const char* market : {"SZ", "BJ"}) {
        // A fresh list per market keeps one market's days out of the next one's merge when that
        // market delivers nothing.
        std::vector<long long> days;
        getTradeDateListFromNetByMarket(market, days, request);
        mergeTradingDays(stockDays, days);
    }
    getTradeDateListFromNetByMarket("IF", futureDays, request);
    for (const char* market : {"SF", "DF", "ZF", "INE", "GF"}) {
        std::vector<long long> days;
        getTradeDateListFromNetByMarket(market, days, request);
        mergeTradingDays(futureDays, days);
    }
}

void InstrumentHelper::getTradeDateListAll(std::map<std::string, std::vector<long long> >& byMarket,
                                           std::map<int, std::vector<long long> >& byBrokerType,
                                           const QuoteRequestFunction& request)
{
    // The first market of a kind fills the merged calendar, and its own entry is a copy taken before the
    // others are merged in.
    const auto firstOfKind = [&](const char* market, int brokerType) {
        // The subscript creates the broker type's entry before the request runs, so the key exists
        // even when the market fails.
        getTradeDateListFromNetByMarket(market, byBrokerType[brokerType], request);
        byMarket[market] = byBrokerType[brokerType];
    };
    const auto mergedIntoKind = [&](const char* market, int brokerType) {
        std::vector<long long> days;
        getTradeDateListFromNetByMarket(market, days, request);
        // Stored before the merge, so the market's entry holds its own days alone. A market
        // without an answer still gets an entry.
        byMarket[market] = days;
        mergeTradingDays(byBrokerType[brokerType], days);
    };
    firstOfKind("SH", kBrokerStock);
    mergedIntoKind("SZ", kBrokerStock);
    mergedIntoKind("BJ", kBrokerStock);
    firstOfKind("IF", kBrokerFuture);
    for (const char* market : {"SF", "DF", "ZF", "GF", "INE"}) {
        mergedIntoKind(market, kBrokerFuture);
    }
    firstOfKind("NEEQ", kBrokerNEEQ);
    firstOfKind("HGT", kBrokerHGT);
}

// Stops at the first exchange whose calendar has rows. An empty calendar and an exception both
// lead on to the next exchange, and nothing is logged or returned when none of them answers, so
// the caller has to look at days itself.
void InstrumentHelper::getTradeDateListFromNet(std::vector<long long>& days, const QuoteRequestFunction& request)
{
    for (const char* exchange : kAnyCalendarExchanges) {
        try {
            const bson::BSONObj table =
                CQuoteServerReply::wholeTable(request(CQuoteServerRequest::calendarRequest(exchange, 1)));
            if (readCalendarDays(table, days) > 0) {
                return;
            }
        } catch (...) {
            // The next exchange may answer.
        }
    }
}

}  // namespace qnservice
