#include "market/QuoteServerReply.h"

#include <stdexcept>

#include "bson/BsonBytes.h"
#include "utils/Compression.h"
#include "zentar/Zentar.h"

namespace qnservice {

namespace {

constexpr const char* kMarker = "Z";

}  // namespace

bson::BSONObj CQuoteServerReply::wholeTable(const bson::BSONObj& reply)
{
    return reply.hasField(kMarker) ? zentar::zentarDecompress(reply) : reply;
}

bson::BSONObj CQuoteServerReply::dailyTable(const std::string& market, const bson::BSONObj& reply)
{
    return reply.hasField(kMarker) ? zentar::zentarDailyDecompress(market, reply) : reply;
}

bson::BSONObj CQuoteServerReply::zlibTable(const bson::BSONObj& reply)
{
    const bson::BSONElement marker = reply.getField(kMarker);
    if (marker.eoo()) {
        return reply;
    }
    if (marker.type() != mongo::BinData) {
        throw std::runtime_error("zlib reply: \"Z\" is not binary data");
    }
    int length = 0;
    const char* bytes = marker.binData(length);
    std::vector<unsigned char> inflated;
    if (!utils::zlibDecompress(reinterpret_cast<const unsigned char*>(bytes),
                               static_cast<unsigned long long>(length < 0 ? 0 : length), inflated, -1)) {
        throw std::runtime_error("zlib reply: \"Z\" does not inflate");
    }
    bson::BSONObj table;
    if (!bson::documentFromBytes(inflated.data(), inflated.size(), table)) {
        // Also what a table over the BSON library's 16 MiB limit gives: it cannot be read safely.
        throw std::runtime_error("zlib reply: the inflated " + std::to_string(inflated.size()) +
                                 " bytes are not one valid BSON document of at most 16 MiB");
    }
    return table;
}

std::vector<bson::BSONObj> CQuoteServerReply::tableRows(const bson::BSONObj& table, bool arraysAreRows)
{
    std::vector<bson::BSONObj> rows;
    forEachTableRow(table, arraysAreRows, [&rows](const bson::BSONObj& row) { rows.push_back(row); });
    return rows;
}

void CQuoteServerReply::forEachTableRow(const bson::BSONObj& table, bool arraysAreRows,
                                        const std::function<void(const bson::BSONObj&)>& visit)
{
    bson::BSONObjIterator it(table);
    while (it.more()) {
        const bson::BSONElement element = it.next();
        if (element.type() != bson::kObject && !(arraysAreRows && element.type() == bson::kArray)) {
            throw std::runtime_error(std::string("table row \"") + element.fieldName() + "\" is not a document");
        }
        visit(element.embeddedObject());
    }
}

}  // namespace qnservice
