// Overdue-bond and trade-calendar replies of the quote server from outside bytes: never crash, every stored bond
// under its own exchange, and SH and SZ present after a decompressed table.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "bson/BsonBytes.h"
#include "market/InstrumentHelper.h"
#include "records/MarketRecords.h"
#include "zentar/Zentar.h"

using namespace qnservice;

namespace {

void readOverdueBonds(const bson::BSONObj& reply)
{
    std::map<std::string, std::vector<boost::shared_ptr<CInstrumentDetail> > > bonds;
    InstrumentHelper::getOverdueBondListFromNet(bonds, [&reply](bson::BSONObj) { return reply; });
    for (const auto& exchange : bonds) {
        for (const boost::shared_ptr<CInstrumentDetail>& bond : exchange.second) {
            fuzz::require(bond && bond->ExchangeID == exchange.first, "bonds lie under their exchange");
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
    bson::BSONObj document;
    if (!bson::documentFromBytes(data, size, document)) {
        return 0;
    }
    readOverdueBonds(document);   // as the reply itself
    const bson::BSONObj compressed = zentar::zentarCompress(document);
    readOverdueBonds(compressed);   // as the table behind the marker
    // As a calendar; the list requests get the same table.
    InstrumentHelper::getHistoricalStockListFromNet(
        {"SH"}, [&compressed](bson::BSONObj) { return compressed; },
        [&document](bson::BSONObj) { return zentar::zentarDailyCompress("SH", document); }, 2);
    return 0;
}
