// Compressed quote-server replies from outside bytes: never a crash; a table that comes back is a valid
// document, and the compressors' output reads back to the table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bson/BsonBytes.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "zentar/Zentar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qnlog::center().setLogEnabled(false);   // every refused reply writes a WARN line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input as the deflated bytes of "Z" and "B", and, when it is one, as a whole reply document.
    for (const char* marker : {zentar::kTableMarker, zentar::kKLineMarker}) {
        bson::BSONObjBuilder builder;
        builder.appendBinData(marker, static_cast<int>(size), mongo::BinDataGeneral, data);
        builder.append(zentar::kMarketField, "SH");
        const bson::BSONObj reply = builder.obj();
        try {
            const bson::BSONObj table = zentar::zentarDecompress(reply);
            if (!table.valid()) {
                __builtin_trap();
            }
            const bson::BSONObj again = zentar::zentarDecompress(zentar::zentarCompress(table));
            if (again.woCompare(table) != 0) {
                __builtin_trap();
            }
        } catch (const zentar::CZentarError&) {
        }
        try {
            zentar::zentarDailyDecompress("SH", reply);
        } catch (const zentar::CZentarError&) {
        }
    }
    bson::BSONObj document;
    if (bson::documentFromBytes(data, size, document)) {
        try {
            zentar::zentarDecompress(document);
            zentar::zentarDailyDecompress("SZ", document);
        } catch (const zentar::CZentarError&) {
        }
    }
    return 0;
}
