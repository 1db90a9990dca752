// Sector-table replies of the quote server from outside bytes: the industry catalogue, the component keys and the
// index member lists never crash, and what they store is keyed by what it holds.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "bson/BsonBytes.h"
#include "helper/DataHelper.h"
#include "market/InstrumentHelper.h"
#include "market/SectorMemberList.h"
#include "records/IndustryRecords.h"
#include "utils/DateTime.h"
#include "zentar/Zentar.h"

using namespace qnservice;

namespace {

void readSectorTable(const bson::BSONObj& reply)
{
    const QuoteRequestFunction request = [&reply](bson::BSONObj) { return reply; };
    std::vector<long long> calendar{1704211200000LL};
    InstrumentHelper::IndustryNames names;
    InstrumentHelper::IndustryMembers members;
    InstrumentHelper::getIndustryInfos(calendar, names, members, request);
    for (const auto& type : members) {
        for (const auto& category : type.second) {
            fuzz::require(category.first.compare(0, 2, "SW") == 0, "only SW categories are industries");
            for (const auto& member : category.second) {
                const CStockDetail& detail = *member.second;
                fuzz::require(member.first == detail.m_strMarket + ":" + detail.m_strInstrumentID,
                              "members lie under their market and code");
                fuzz::require(detail.m_strCategoryName == category.first, "members lie under their category");
            }
        }
    }

    InstrumentHelper::ComponentKeys keys;
    InstrumentHelper::getComponentStockInfos(calendar, {{1, "SW"}, {2, "000300"}}, keys, request);
    for (const auto& entry : keys) {
        fuzz::require(entry.first == 1 || entry.first == 2, "keys only of the categories asked for");
    }

    std::vector<std::string> hs300;
    std::vector<std::string> zz500;
    std::vector<std::string> zz1000;
    DataHelper::getSectorParamListFromNet(request, hs300, zz500, zz1000);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    // Failed attempts pause; a fuzzer has no second to spare.
    utils::setSleepFunction([](double, const std::function<bool()>&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj document;
    if (!bson::documentFromBytes(data, size, document)) {
        return 0;
    }
    readSectorTable(document);                           // as the table itself
    readSectorTable(zentar::zentarCompress(document));   // as the table behind the marker
    return 0;
}
