// K-line replies of the quote server from outside bytes: never a crash, every stored row a record under the
// reply's market and stock, and the rows of a reply that fails part way kept.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "bson/BsonBytes.h"
#include "market/KLineReply.h"
#include "quoter/KLineData.h"
#include "zentar/Zentar.h"

using namespace qnservice;

namespace {

void readReply(const bson::BSONObj& reply, IDataCenter::KLineTable& table)
{
    try {
        const bson::BSONObj opened = CKLineReply::opened(reply);
        CKLineReply::readRows(opened, table);
        CKLineReply::isFinal(opened);
    } catch (...) {
        // What the loader catches whole; the rows before stay.
    }
    for (const auto& market : table) {
        for (const auto& stock : market.second) {
            for (const auto& row : stock.second) {
                fuzz::require(static_cast<bool>(row.second), "every row key holds a record");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IDataCenter::KLineTable table;
    // The input as the deflated bytes of "B".
    bson::BSONObjBuilder builder;
    builder.appendBinData(zentar::kKLineMarker, static_cast<int>(size), bson::BinDataGeneral, data);
    readReply(builder.obj(), table);

    bson::BSONObj document;
    if (!bson::documentFromBytes(data, size, document)) {
        return 0;
    }
    readReply(document, table);   // as the reply itself
    readReply(zentar::zentarCompress(document, zentar::kKLineMarker), table);   // and compressed
    return 0;
}
