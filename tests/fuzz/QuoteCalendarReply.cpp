// Calendar and table replies of the quote server from outside bytes: the loaders and reply readers never
// crash, whatever document (or compressed document) the server sends.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "bson/BsonBytes.h"
#include "market/InstrumentHelper.h"
#include "market/QuoteServerReply.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qnlog::center().setLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj reply;
    if (!bson::documentFromBytes(data, size, reply)) {
        // Not a document: as the zlib bytes of a stock-list reply.
        bson::BSONObjBuilder builder;
        builder.appendBinData("Z", static_cast<int>(size), mongo::BinDataGeneral, data);
        try {
            CQuoteServerReply::tableRows(CQuoteServerReply::zlibTable(builder.obj()));
        } catch (const std::exception&) {
        }
        return 0;
    }
    const QuoteRequestFunction request = [&reply](bson::BSONObj) { return reply; };
    std::vector<long long> days(3, 7);
    InstrumentHelper::getTradeDateListFromNetByMarket("SH", days, request);
    InstrumentHelper::getTradeDateListFromNet(days, request);
    try {
        CQuoteServerReply::tableRows(CQuoteServerReply::dailyTable("SH", reply));
    } catch (const std::exception&) {
    }
    return 0;
}
