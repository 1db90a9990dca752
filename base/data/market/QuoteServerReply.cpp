#include "market/QuoteServerReply.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "bson/BsonBytes.h"
#include "utils/Compression.h"
#include "utils/QNLog.h"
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
    std::vector<unsigned char> inflated;
    if (!zlibBytes(reply, inflated)) {
        return reply;
    }
    return zlibDocument(inflated);
}

bool CQuoteServerReply::zlibBytes(const bson::BSONObj& reply, std::vector<unsigned char>& inflated)
{
    const bson::BSONElement marker = reply.getField(kMarker);
    if (marker.eoo()) {
        return false;
    }
    if (marker.type() != mongo::BinData) {
        throw std::runtime_error("zlib reply: \"Z\" is not binary data");
    }
    int length = 0;
    const char* bytes = marker.binData(length);
    std::vector<unsigned char> out;
    // Inflating stops at the limit the table must keep anyway, so a small bomb cannot claim much memory.
    const utils::EInflateResult result =
        utils::zlibInflate(reinterpret_cast<const unsigned char*>(bytes),
                           static_cast<unsigned long long>(length < 0 ? 0 : length), out,
                           static_cast<std::size_t>(bson::kMaxDocumentSize));
    if (result == utils::EInflateResult::eTooLarge) {
        const std::string text =
            "zlib reply: \"Z\" inflates past the BSON limit of " + std::to_string(bson::kMaxDocumentSize) + " bytes";
        QN_LOG_BF(QN_LOG_ERROR, "%1%", text);
        throw std::runtime_error(text);
    }
    if (result != utils::EInflateResult::eInflated) {
        throw std::runtime_error("zlib reply: \"Z\" does not inflate");
    }
    inflated.swap(out);
    return true;
}

bson::BSONObj CQuoteServerReply::zlibDocument(const std::vector<unsigned char>& inflated)
{
    std::string cause;
    if (inflated.size() > static_cast<std::size_t>(bson::kMaxDocumentSize)) {
        cause = "exceed the BSON limit of " + std::to_string(bson::kMaxDocumentSize) + " bytes";
    } else if (inflated.size() < 4) {
        cause = "are too short for a BSON document";
    } else if (bson::declaredDocumentSize(inflated.data()) != inflated.size()) {
        cause = "declare a document of " + std::to_string(bson::declaredDocumentSize(inflated.data())) + " bytes";
    }
    bson::BSONObj table;
    if (cause.empty() && !bson::documentFromBytes(inflated.data(), inflated.size(), table)) {
        cause = "are not a well-formed BSON document";
    }
    if (!cause.empty()) {
        const std::string text = "zlib reply: the " + std::to_string(inflated.size()) + " inflated bytes " + cause;
        QN_LOG_BF(QN_LOG_ERROR, "%1%", text);
        throw std::runtime_error(text);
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
