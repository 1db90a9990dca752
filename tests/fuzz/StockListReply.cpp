// Stock-list replies of the quote server from outside bytes: every row kind and market tail, both loaders, and
// the zlib form, never crash and never keep a row the maps drop.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "bson/BsonBytes.h"
#include "market/InstrumentHelper.h"
#include "market/InstrumentRowReader.h"
#include "market/QuoteServerReply.h"
#include "records/MarketRecords.h"

using namespace qnservice;

namespace {

// Request market and trader market name: one of each row kind and general-row tail.
const char* const kMarkets[][2] = {
    {"SH", "SH"},     {"SZ", "SZ"},   {"SF", "SHFE"}, {"WP", "WP"},   {"OF", "OF"},     {"SOTC", "SOTC"},
    {"SHFI", "SHFI"}, {"HGT", "HGT"}, {"NEEQ", "NEEQ"}, {"BJ", "BJ"}, {"SHO", "SHO"},   {"SZO", "SZO"},
    {"YSWP", "YSWP"}, {"BANK", "BANK"}, {"IFO", "IFO"},
};

void readRows(const bson::BSONObj& table, EStockListLoader loader)
{
    const std::vector<long long> calendar{0, 1, 2};
    for (const auto& market : kMarkets) {
        std::vector<boost::shared_ptr<CInstrumentDetail> > instruments;
        std::vector<boost::shared_ptr<COTCFundPlanInfo> > plans;
        std::set<std::string> shanghaiCodes{"600000"};
        CInstrumentRowTarget target;
        target.loader = loader;
        target.market = market[0];
        target.traderName = market[1];
        target.calendar = &calendar;
        target.instruments = &instruments;
        if (loader == EStockListLoader::eStartUp) {
            target.shanghaiCodes = &shanghaiCodes;
            target.fundPlans = &plans;
        }
        CInstrumentRowReader reader(target);
        try {
            CQuoteServerReply::forEachTableRow(table, false, [&reader](const bson::BSONObj& row) { reader.readRow(row); });
        } catch (const std::exception&) {
        }
        fuzz::require(static_cast<std::size_t>(target.loadedRows) == instruments.size() + plans.size(),
                      "every kept row is in one list");
        for (const boost::shared_ptr<CInstrumentDetail>& instrument : instruments) {
            fuzz::require(instrument && instrument->InstrumentName.find('"') == std::string::npos,
                          "names lose their quotes");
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
    bson::BSONObj table;
    if (bson::documentFromBytes(data, size, table)) {
        readRows(table, EStockListLoader::eStartUp);
        readRows(table, EStockListLoader::eByDate);
        return 0;
    }
    // Not a document: as the zlib bytes of a general market's reply.
    bson::BSONObjBuilder builder;
    builder.appendBinData("Z", static_cast<int>(size), mongo::BinDataGeneral, data);
    const bson::BSONObj reply = builder.obj();
    std::vector<boost::shared_ptr<CInstrumentDetail> > instruments;
    std::vector<long long> days;
    InstrumentHelper::getStockListByDatetime([&reply](bson::BSONObj) { return reply; }, instruments, 0, "SHFE", days);
    return 0;
}
