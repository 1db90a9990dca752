// The calendar loader of DataHelper: it lives with the other quote-server loaders.
#include "helper/DataHelper.h"

#include "market/InstrumentHelper.h"
#include "market/QuoteServerReply.h"

namespace qnservice {

namespace {

// This loader asks for more than the one calendar the others do.
constexpr int kCalendarCount = 5;

}  // namespace

void DataHelper::getTradeDateListBymarketFromNet(std::map<std::string, std::vector<long long> >& byMarket,
                                                 const boost::function<bson::BSONObj(bson::BSONObj)>& request,
                                                 std::vector<std::string> markets)
{
    try {
        for (const std::string& market : markets) {
            if (market.empty()) {
                continue;
            }
            std::vector<long long>& days = byMarket[market];
            const bson::BSONObj table =
                CQuoteServerReply::wholeTable(request(CQuoteServerRequest::calendarRequest(market, kCalendarCount)));
            InstrumentHelper::readCalendarDays(table, days);
        }
    } catch (...) {
        // The markets read so far keep their calendars; the later ones are not asked.
    }
}

}  // namespace qnservice
