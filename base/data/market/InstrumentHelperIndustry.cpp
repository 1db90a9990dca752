// The industry catalogue and the index-component keys, both read from the sector table.
#include "market/InstrumentHelper.h"

#include <functional>
#include <stdexcept>

#include <boost/make_shared.hpp>

#include "market/QuoteServerConnection.h"
#include "market/QuoteServerReply.h"
#include "market/QuoteServerRetry.h"
#include "market/SectorMemberList.h"
#include "records/IndustryRecords.h"
#include "utils/DateTime.h"
#include "utils/Encoding.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

constexpr int kSectorAttempts = 3;
constexpr double kSectorPauseSeconds = 1.0;

// The columns of a sector row both loaders read.
struct CSectorRow {
    std::string code;   // "0"
    std::string name;   // "1", GBK
    int type = 0;       // "3"
};

// The name of a BSON type in the texts of a failed attempt.
std::string sectorTypeName(int type)
{
    switch (type) {
    case bson::kEOO: return "missing";
    case bson::kString: return "a string";
    case bson::kNumberInt: return "an int32";
    case bson::kNumberLong: return "an int64";
    case bson::kNumberDouble: return "a double";
    case bson::kBool: return "a bool";
    case bson::kNull: return "null";
    case bson::kObject: return "a document";
    case bson::kArray: return "an array";
    default: return "of BSON type " + std::to_string(type);
    }
}

// A column read strictly: missing or of another type, it fails the attempt with a text naming the column, so
// that the give-up line can say which column of which row the server wrote differently.
bson::BSONElement sectorColumn(const bson::BSONObj& sectorRow, const char* column, int type,
                               const std::string& code)
{
    const bson::BSONElement element = sectorRow[column];
    if (element.type() != type) {
        const std::string row = code.empty() ? "sector row" : "sector row \"" + code + "\"";
        throw std::runtime_error(row + ": column \"" + column + "\" is " + sectorTypeName(element.type()) +
                                 ", not " + sectorTypeName(type));
    }
    return element;
}

// False when the row lacks "0", "2" or "3"; throws on a missing "1" or a column of the wrong type.
bool readSectorRow(const bson::BSONObj& row, CSectorRow& out)
{
    if (!row.hasField("0") || !row.hasField("2") || !row.hasField("3")) {
        return false;
    }
    out.code = sectorColumn(row, "0", bson::kString, std::string()).String();
    out.name = sectorColumn(row, "1", bson::kString, out.code).String();
    sectorColumn(row, "2", bson::kString, out.code);   // required of a row, and must be text, though nothing uses it
    out.type = sectorColumn(row, "3", bson::kNumberInt, out.code).Int();
    utils::safeUtf82Gbk(out.name);
    return true;
}

// Column "4", empty when absent; throws when it is no text.
std::string memberList(const bson::BSONObj& row, const CSectorRow& sector)
{
    return row.hasField("4") ? sectorColumn(row, "4", bson::kString, sector.code).String() : std::string();
}

// Up to three attempts at the sector table as of the calendar's last day, each handing every usable row to
// `take`; a failed attempt logs `errorLine` and pauses. The terse line names no cause, so giving up adds one
// INFO line with the last failure.
void loadSectorRows(const std::vector<long long>& calendar, const QuoteRequestFunction& request,
                    const char* loader, const char* errorLine,
                    const std::function<void(const CSectorRow& sector, const bson::BSONObj& row)>& take)
{
    if (calendar.empty()) {
        return;
    }
    const bson::BSONObj query = CQuoteServerRequest::industryRequest(calendar.back());
    std::string failure;
    for (int attempt = 0; attempt < kSectorAttempts; ++attempt) {
        try {
            const bson::BSONObj table = CQuoteServerReply::wholeTable(request(query));
            CQuoteServerReply::forEachTableRow(table, true, [&take](const bson::BSONObj& row) {
                CSectorRow sector;
                if (readSectorRow(row, sector)) {
                    take(sector, row);
                }
            });
            return;
        } catch (...) {
            failure = CQuoteServerRetry::failureText();
            QN_LOG_PF(QN_LOG_ERROR, "%s", errorLine);
            utils::sleep(kSectorPauseSeconds);
        }
    }
    QN_LOG_FMT(QN_LOG_INFO, "{}: sector table (2009) as of {} not read, given up after {} failed attempts: {}",
               loader, calendar.back(), kSectorAttempts, failure);
}

}  // namespace

void InstrumentHelper::getIndustryInfos(std::vector<long long>& calendar, IndustryNames& industryNames,
                                        IndustryMembers& industryMembers, const QuoteRequestFunction& request)
{
    loadSectorRows(calendar, request, "getIndustryInfos", "getIndustryInfos error.",
                   [&](const CSectorRow& sector, const bson::BSONObj& row) {
                       if (sector.name.compare(0, 2, "SW") != 0) {
                           return;
                       }
                       industryNames[sector.type][sector.code] = sector.name;
                       forEachSectorMember(memberList(row, sector), SECTOR_ITEM_EXACTLY_TWO,
                                           [&](const std::string& market, const std::string& code) {
                                               const boost::shared_ptr<CStockDetail> member =
                                                   boost::make_shared<CStockDetail>();
                                               member->m_strMarket = market;
                                               member->m_strInstrumentID = code;
                                               member->m_strCategoryCode = sector.code;
                                               member->m_strCategoryName = sector.name;
                                               industryMembers[sector.type][sector.name][market + ":" + code] =
                                                   member;
                                           });
                   });
}

void InstrumentHelper::getComponentStockInfos(const std::vector<long long>& calendar,
                                              const std::map<int, std::string>& categories,
                                              ComponentKeys& componentKeys, const QuoteRequestFunction& request)
{
    loadSectorRows(calendar, request, "getComponentStockInfos", "getFutureIndexOfStockInfos error.",
                   [&](const CSectorRow& sector, const bson::BSONObj& row) {
                       if (sector.name.empty()) {
                           return;
                       }
                       for (const auto& category : categories) {
                           if (category.second != sector.name) {
                               continue;
                           }
                           const int id = category.first;
                           forEachSectorMember(memberList(row, sector), SECTOR_ITEM_EXACTLY_TWO,
                                               [&](const std::string& market, const std::string& code) {
                                                   componentKeys[id].insert(marketCodeKey(market, code));
                                                   QN_LOG_PF(QN_LOG_DEBUG,
                                                             "getFutureIndexOfStockInfos categoryId: %d "
                                                             "categoryName: %s market: %s code: %s",
                                                             id, category.second.c_str(), market.c_str(),
                                                             code.c_str());
                                               });
                       }
                   });
}

void InstrumentHelper::getIndustryInfosInit(IndustryNames& industryNames, IndustryMembers& industryMembers)
{
    CQuoteServerConnection connection;
    if (!connection.connect("init market ref data error: %s", "getIndustryInfosInit")) {
        return;
    }
    std::vector<long long> calendar;
    getTradeDateListFromNet(calendar, connection.countRequest);
    getIndustryInfos(calendar, industryNames, industryMembers, connection.dailyRequest);
}

void InstrumentHelper::initComponentStockInfos(const std::map<int, std::string>& categories,
                                               ComponentKeys& componentKeys)
{
    CQuoteServerConnection connection;
    if (!connection.connect("initFutureIndexOfStockInfos init market ref data error: %s",
                            "initComponentStockInfos")) {
        return;
    }
    std::vector<long long> calendar;
    getTradeDateListFromNet(calendar, connection.countRequest);
    getComponentStockInfos(calendar, categories, componentKeys, connection.dailyRequest);
}

}  // namespace qnservice
