// Stock-list replies of the quote server from outside bytes: every row kind and market tail, both loaders, and
// the zlib form, never crash and never keep a row the maps drop. The start-up load of an exchange keeps exactly
// the instruments its rows give, or none when the reply fails it.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "QuoteFuzzSupport.h"
#include "bson/BsonBytes.h"
#include "market/InstrumentHelper.h"
#include "market/InstrumentRowReader.h"
#include "market/QuoteServerReply.h"
#include "records/MarketRecords.h"
#include "records/MarketTableRecords.h"
#include "utils/DateTime.h"
#include "zentar/Zentar.h"

using namespace qnservice;

namespace {

// Request market and trader market name: one of each row kind and general-row tail.
const char* const kMarkets[][2] = {
    {"SH", "SH"},     {"SZ", "SZ"},   {"SF", "SHFE"}, {"WP", "WP"},   {"OF", "OF"},     {"SOTC", "SOTC"},
    {"SHFI", "SHFI"}, {"HGT", "HGT"}, {"NEEQ", "NEEQ"}, {"BJ", "BJ"}, {"SHO", "SHO"},   {"SZO", "SZO"},
    {"YSWP", "YSWP"}, {"BANK", "BANK"}, {"IFO", "IFO"},
};

// What one pass of the loader fills; the start-up loader also keeps the Shanghai codes and the fund plans.
struct CPass {
    std::vector<boost::shared_ptr<CInstrumentDetail> > instruments;
    std::vector<boost::shared_ptr<COTCFundPlanInfo> > plans;
    std::set<std::string> shanghaiCodes;
    CInstrumentRowTarget target;

    CPass(EStockListLoader loader, const std::string& market, const std::string& traderName,
          const std::vector<long long>& calendar)
    {
        target.loader = loader;
        target.market = market;
        target.traderName = traderName;
        target.calendar = &calendar;
        target.instruments = &instruments;
        if (loader == EStockListLoader::eStartUp) {
            target.shanghaiCodes = &shanghaiCodes;
            target.fundPlans = &plans;
        }
    }
    CPass(const CPass&) = delete;   // the target points into the pass
    CPass& operator=(const CPass&) = delete;
};

void readRows(const bson::BSONObj& table, EStockListLoader loader)
{
    const std::vector<long long> calendar{0, 1, 2};
    for (const auto& market : kMarkets) {
        CPass pass(loader, market[0], market[1], calendar);
        pass.shanghaiCodes.insert("600000");
        CInstrumentRowTarget& target = pass.target;
        std::vector<boost::shared_ptr<CInstrumentDetail> >& instruments = pass.instruments;
        std::vector<boost::shared_ptr<COTCFundPlanInfo> >& plans = pass.plans;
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

// The instruments the rows of one pass give: what the start-up load must keep, or nothing when the pass fails.
std::size_t expectedInstruments(const bson::BSONObj& reply, bool daily, const std::string& market,
                                const std::string& traderName, const std::vector<long long>& calendar)
{
    CPass pass(EStockListLoader::eStartUp, market, traderName, calendar);
    try {
        bson::BSONObj table;
        if (daily) {
            table = CQuoteServerReply::dailyTable(market, reply);
        } else {
            std::vector<unsigned char> bytes;
            if (!CQuoteServerReply::zlibBytes(reply, bytes) || bytes.empty()) {
                return 0;
            }
            table = CQuoteServerReply::zlibDocument(bytes);
        }
        CInstrumentRowReader reader(pass.target);
        CQuoteServerReply::forEachTableRow(table, false, [&reader](const bson::BSONObj& row) { reader.readRow(row); });
    } catch (...) {
        return 0;
    }
    return pass.instruments.size();
}

void startUpLoad(const bson::BSONObj& reply)
{
    const long long day = utils::timeToMilliseconds(20240105, 0);
    const bson::BSONObj calendar = zentar::zentarCompress(BSON("C" << BSON_ARRAY(BSON("0" << day))));
    const QuoteRequestFunction countRequest = [&calendar](bson::BSONObj) { return calendar; };
    const QuoteRequestFunction dailyRequest = [&reply](bson::BSONObj) { return reply; };
    // Exchange, request market, trader name, and whether its list comes as a daily reply (else as zlib).
    const struct {
        const char* exchange;
        const char* market;
        const char* traderName;
        bool daily;
    } exchanges[] = {{"SH", "SH", "SH", true}, {"SHFE", "SF", "SHFE", false}};
    for (const auto& exchange : exchanges) {
        std::vector<boost::shared_ptr<CExchangeDetail> > details;
        std::vector<boost::shared_ptr<CInstrumentDetail> > instruments;
        std::set<std::string> shanghaiCodes;
        int progressCalls = 0;
        boost::function<void(int, std::string, std::string)> progress = [&progressCalls](int, std::string, std::string) {
            ++progressCalls;
        };
        InstrumentHelper::getStockListFromNet({exchange.exchange}, details, instruments, shanghaiCodes, countRequest,
                                              dailyRequest, progress);
        fuzz::require(progressCalls == 1, "the exchange's day is reported once");
        fuzz::require(instruments.size() == expectedInstruments(reply, exchange.daily, exchange.market,
                                                                exchange.traderName, std::vector<long long>{day}),
                      "the load keeps what the rows give, or nothing");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    fuzz::quoteServerLoopsGiveUpAtOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj table;
    if (bson::documentFromBytes(data, size, table)) {
        readRows(table, EStockListLoader::eStartUp);
        readRows(table, EStockListLoader::eByDate);
        startUpLoad(table);
        return 0;
    }
    // Not a document: as the zlib bytes of a general market's reply.
    bson::BSONObjBuilder builder;
    builder.appendBinData("Z", static_cast<int>(size), mongo::BinDataGeneral, data);
    const bson::BSONObj reply = builder.obj();
    std::vector<boost::shared_ptr<CInstrumentDetail> > instruments;
    std::vector<long long> days;
    InstrumentHelper::getStockListByDatetime([&reply](bson::BSONObj) { return reply; }, instruments, 0, "SHFE", days);
    startUpLoad(reply);
    return 0;
}
