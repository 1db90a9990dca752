// The index member lists of DataHelper: they live with the other quote-server loaders.
#include "helper/DataHelper.h"

#include "market/QuoteServerRequest.h"
#include "market/SectorMemberList.h"
#include "quoter/KLineData.h"
#include "zentar/Zentar.h"

namespace qnservice {

// One request serves the three lists: the whole table is fetched once and then filtered by sector
// code. Each output list is replaced by assignment, not appended to, and no output is touched
// before the reply has been fetched and unpacked. A failed request or unpacking therefore leaves
// the caller's three lists as they were, and the call returns normally.
void DataHelper::getSectorParamListFromNet(const boost::function<bson::BSONObj(bson::BSONObj)>& request,
                                           std::vector<std::string>& codes000300,
                                           std::vector<std::string>& codes000905,
                                           std::vector<std::string>& codes000852)
{
    try {
        bson::BSONObjBuilder builder;
        builder.append("market", "SH");
        builder.append("stock", CQuoteServerRequest::kWholeMarketStock);
        builder.append("metaId", CQuoteServerRequest::kIndustryTable);
        builder.append("period", CQuoteServerRequest::kDayPeriodMs);
        builder.append("timeTag", static_cast<long long>(quoter::TimeSeq::TIME_LASTED));
        builder.append("compress", true);
        builder.append("platform_id", CQuoteServerRequest::kIndustryPlatformId);
        builder.append("model", 1);
        const bson::BSONObj reply = request(builder.obj());
        // The compressed form is told by its field "4".
        const bson::BSONObj table = reply.hasField("4") ? zentar::zentarDecompress(reply) : reply;
        // The lists are assigned one after the other, so an exception while reading the second
        // leaves the first already replaced and the other two with their old content.
        codes000300 = processAllSectorList(table, "000300");
        codes000905 = processAllSectorList(table, "000905");
        codes000852 = processAllSectorList(table, "000852");
    } catch (...) {
    }
}

std::vector<std::string> DataHelper::processAllSectorList(const bson::BSONObj& table, const std::string& sectorCode)
{
    // Members of several rows with the same sector code go into one list, in table order and with
    // repeats kept; a code without a row gives an empty list.
    std::vector<std::string> codes;
    for (bson::BSONObjIterator it(table); it.more();) {
        const bson::BSONElement element = it.next();
        // Plain values among the top-level elements are no rows and cannot be opened as a
        // document, so they are passed over.
        if (element.type() != mongo::Object && element.type() != mongo::Array) {
            continue;
        }
        const bson::BSONObj row = element.embeddedObject();
        if (row["0"].String() != sectorCode) {
            continue;
        }
        forEachSectorMember(row["4"].String(), SECTOR_ITEM_AT_LEAST_TWO,
                            [&codes](const std::string&, const std::string& code) { codes.push_back(code); });
    }
    return codes;
}

}  // namespace qnservice
