/*
 * Loads the price-step tables of two markets from the quote server into the data center. Both
 * public loaders hand loadPriceRanges their market, time tag, setter and id test; it asks for
 * table 2023, turns each row into a map from range bound to price step and stores that map under
 * the row's id. Rows that bring no ranges, or an id the test refuses, are counted on the way and
 * reported once at the end.
 */
#include "market/InstrumentHelper.h"

#include <vector>

#include "market/QuoteServerReply.h"
#include "market/QuoteTableLoad.h"
#include "record/BsonGlue.h"
#include "tradercenter/IDataCenter.h"

namespace qnservice {

namespace {

// The log texts below spell this number out, so they change together with it.
constexpr int kPriceRangeTable = 2023;
// What a range without its bound or step reads as.
constexpr double kDefaultRangeValue = 0.01;

typedef void (IDataCenter::*PriceDiffSetter)(int, const IDataCenter::PriceDiffTable&, bool);

// The ids the data center's lookups read; a table under any other id is stored but never answered.
bool domesticIdRead(int id) { return id == 1 || id == 3 || id == 4 || id == 5; }
bool outerIdRead(int id) { return domesticIdRead(id) || id == 100; }

// The work runs inside runOnDataCenter, which supplies the data center. The lambda reports true
// once the table has been read, however many of its rows held ranges.
bool loadPriceRanges(const char* loader, const std::string& market, long long timeTag, PriceDiffSetter store,
                     bool (*idRead)(int), const char* unreadIds, const QuoteRequestFunction& request,
                     const QuoteReplyCallback& callback)
{
    return CQuoteTableLoad::runOnDataCenter(loader, nullptr, [&](IDataCenter& dataCenter) {
        const bson::BSONObj reply = request(CQuoteServerRequest::tableRequest(market, kPriceRangeTable, timeTag));
        const bson::BSONObj table = CQuoteServerReply::dailyTable(market, reply);
        std::size_t rows = 0;
        std::size_t rangeless = 0;
        std::size_t unreachable = 0;
        CQuoteServerReply::forEachTableRow(table, true, [&](const bson::BSONObj& row) {
            ++rows;
            int id = 0;
            // An id that cannot be read stays 0, which neither id test accepts, so such a row
            // counts as unreachable.
            readBsonField(row, "0", id);
            IDataCenter::PriceDiffTable steps;
            std::vector<bson::BSONElement> ranges;
            readBsonField(row, "3", ranges);
            for (const bson::BSONElement& element : ranges) {
                if (element.type() != bson::kObject) {
                    continue;
                }
                const bson::BSONObj range = element.embeddedObject();
                double bound = kDefaultRangeValue;
                double step = kDefaultRangeValue;
                readBsonField(range, "5", bound);
                readBsonField(range, "6", step);
                // Keyed by bound: a second range with the same bound replaces the step of the
                // first, and ranges without a readable "5" all land under 0.01.
                steps[bound] = step;
            }
            rangeless += steps.empty() ? 1 : 0;
            // Only rows with ranges are tested for their id, so no row is counted in both tallies.
            unreachable += !steps.empty() && !idRead(id) ? 1 : 0;
            // Each table is stored as soon as it is read; an empty one leaves the stored table of its id.
            (dataCenter.*store)(id, steps, true);
        });
        CQuoteTableLoad::noteUnreadRows(loader, market, rangeless, rows,
                                        "of table 2023 have no ranges (column \"3\"): nothing stored for them (each "
                                        "step table is one top-level element, its ranges documents under \"3\")");
        CQuoteTableLoad::noteUnreadRows(loader, market, unreachable, rows, unreadIds);
        // The callback gets the raw reply, not the table taken from it, and runs after the last
        // row is stored.
        if (callback) {
            callback(reply);
        }
        return true;
    });
}

}  // namespace

bool InstrumentHelper::getPriceRangeInfo(const QuoteRequestFunction& request, QuoteReplyCallback callback)
{
    return loadPriceRanges("getPriceRangeInfo", "HGT", CQuoteServerRequest::kLatestTimeTagMs,
                           &IDataCenter::setPriceDiff, domesticIdRead,
                           "of table 2023 are stored under an id no lookup reads: only ids 1, 3, 4 and 5 are read, "
                           "another ClassCode reads table 1",
                           request, callback);
}

bool InstrumentHelper::getOutterPriceRangeInfo(const QuoteRequestFunction& request, QuoteReplyCallback callback)
{
    return loadPriceRanges("getOutterPriceRangeInfo", "WP", CQuoteServerRequest::kBondTablesTimeTagMs,
                           &IDataCenter::setOutterPriceDiff, outerIdRead,
                           "of table 2023 are stored under an id no lookup reads: only ids 1, 3, 4, 5 and 100 are "
                           "read, another ClassCode reads table 1",
                           request, callback);
}

}  // namespace qnservice
