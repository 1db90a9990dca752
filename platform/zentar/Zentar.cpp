#include "zentar/Zentar.h"

#include <vector>

#include "bson/BsonBytes.h"
#include "utils/Compression.h"
#include "utils/QNLog.h"

namespace zentar {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    QN_LOG_FMT(QN_LOG_WARN, "zentar: {}", what);
    throw CZentarError(what);
}

bson::BSONObj inflateMarker(const bson::BSONElement& marker)
{
    if (marker.type() != mongo::BinData) {
        fail(std::string("field \"") + marker.fieldName() + "\" is not binary data");
    }
    int length = 0;
    const char* bytes = marker.binData(length);
    std::vector<unsigned char> inflated;
    if (!utils::zlibDecompress(reinterpret_cast<const unsigned char*>(bytes),
                               static_cast<unsigned long long>(length < 0 ? 0 : length), inflated,
                               bson::kMaxDocumentSize)) {
        fail(std::string("field \"") + marker.fieldName() +
             "\" is not a complete zlib stream of at most 16 MiB");
    }
    bson::BSONObj table;
    if (!bson::documentFromBytes(inflated.data(), inflated.size(), table)) {
        fail(std::string("field \"") + marker.fieldName() + "\" does not inflate to one valid BSON document (" +
             std::to_string(inflated.size()) + " bytes)");
    }
    return table;
}

bson::BSONObj deflated(const bson::BSONObj& table)
{
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(table.objdata());
    const std::vector<unsigned char> raw(begin, begin + table.objsize());
    std::vector<unsigned char> packed;
    if (!utils::zlibCompress(raw, packed)) {
        throw CZentarError("zlib compression failed");
    }
    bson::BSONObjBuilder builder;
    builder.appendBinData("", static_cast<int>(packed.size()), mongo::BinDataGeneral, packed.data());
    return builder.obj();
}

}  // namespace

bson::BSONObj zentarDecompress(const bson::BSONObj& reply)
{
    bson::BSONElement marker = reply.getField(kTableMarker);
    if (marker.eoo()) {
        marker = reply.getField(kKLineMarker);
    }
    return marker.eoo() ? reply : inflateMarker(marker);
}

bson::BSONObj zentarDailyDecompress(const std::string& market, const bson::BSONObj& reply)
{
    const bson::BSONElement marker = reply.getField(kTableMarker);
    if (marker.eoo()) {
        return reply;
    }
    const bson::BSONElement cutFor = reply.getField(kMarketField);
    if (cutFor.type() != bson::kString || cutFor.String() != market) {
        fail("daily reply for market \"" + (cutFor.type() == bson::kString ? cutFor.String() : std::string()) +
             "\" read as \"" + market + "\"");
    }
    return inflateMarker(marker);
}

bson::BSONObj zentarCompress(const bson::BSONObj& table, const char* marker)
{
    const bson::BSONObj packed = deflated(table);
    bson::BSONObjBuilder builder;
    builder.appendAs(packed.firstElement(), marker != nullptr ? marker : kTableMarker);
    return builder.obj();
}

bson::BSONObj zentarDailyCompress(const std::string& market, const bson::BSONObj& table)
{
    const bson::BSONObj packed = deflated(table);
    bson::BSONObjBuilder builder;
    builder.appendAs(packed.firstElement(), kTableMarker);
    builder.append(kMarketField, market);
    return builder.obj();
}

}  // namespace zentar
