// Bond, price-range, exchange-rate and ETF replies of the quote server from outside bytes: every loader of them
// reads the same reply. Never a crash; a loader that fails stores nothing and calls no callback (the price
// ranges keep the tables of the rows before the failure and call back only after the last row); what an ETF
// load keeps is counted right.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "QuoteFuzzSupport.h"
#include "market/ETFDetail.h"
#include "market/ExchangeRateHelper.h"
#include "market/InstrumentHelper.h"
#include "records/BondRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"

using namespace qnservice;

namespace {

// Counts what each loader hands over.
class CCountingDataCenter : public fuzz::CNoAccountsDataCenter {
public:
    void setBondTradeInfos(const std::string&, const std::vector<boost::shared_ptr<CBondTradeInfo>>&) override
    {
        ++m_stored;
    }
    void setBondLevelInfos(const BondLevelTable&) override { ++m_stored; }
    void setConvertibleExpiresInfos(const ConvertibleExpiresMap&) override { ++m_stored; }
    void setCBondInfos(const CBondInfoMap&) override { ++m_stored; }
    void setBondInterestPayInfos(const BondInterestPayMap&) override { ++m_stored; }
    void setExchangeRateInfos(const ExchangeRateMap&) override { ++m_stored; }

    int m_stored = 0;
};

boost::shared_ptr<CCountingDataCenter> g_dataCenter;

// Runs one loader; it calls back through `callback`. Answers what the loader answered.
using Loader = std::function<bool(const QuoteRequestFunction&, const QuoteReplyCallback&)>;

struct CTableLoader {
    Loader run;
    bool trueOnlyWithRows;   // an empty table is handed over too, but answers false
    bool storesEmptyTables;  // false: an empty table is not handed over, the callback still runs
};

const CTableLoader kTableLoaders[] = {
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) { return InstrumentHelper::getBondTradeInfo(r, "SH", c); },
     true, true},
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) { return InstrumentHelper::getBondTradeInfo(r, "SZ", c); },
     true, true},
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) {
         return InstrumentHelper::getBondLevelInfo(r, {"SH"}, c);
     },
     false, false},
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) {
         return InstrumentHelper::getConvertBondInfo(r, "SZ", c);
     },
     false, true},
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) { return InstrumentHelper::getBondInfo(r, "SH", c); },
     false, true},
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) {
         return InstrumentHelper::getBondInterestPaymentInfo(r, "SZ", c);
     },
     false, true},
    {[](const QuoteRequestFunction& r, const QuoteReplyCallback& c) {
         // The exchange rates answer nothing: their callback stands for their success.
         int called = 0;
         CExchangeRateHelper::registerCallBack([&called, &c](const bson::BSONObj& table) {
             ++called;
             c(table);
         });
         CExchangeRateHelper::getExchangeRate(r, "SH");
         CExchangeRateHelper::registerCallBack(CExchangeRateHelper::TableCallback());
         return called == 1;
     },
     false, true},
};

void runLoaders(const bson::BSONObj& reply)
{
    const QuoteRequestFunction request = [&reply](bson::BSONObj) { return reply; };
    for (const CTableLoader& loader : kTableLoaders) {
        g_dataCenter->m_stored = 0;
        int callbacks = 0;
        const bool loaded = loader.run(request, [&callbacks](const bson::BSONObj&) { ++callbacks; });
        // What a load stores and its callback come after the last row: a load failing on the way does neither.
        fuzz::require(callbacks <= 1 && g_dataCenter->m_stored <= callbacks, "stored at most once, with its callback");
        fuzz::require(!loader.storesEmptyTables || g_dataCenter->m_stored == callbacks, "stored with its callback");
        fuzz::require(loader.trueOnlyWithRows ? (!loaded || callbacks == 1) : (loaded == (callbacks == 1)),
                      "a load that failed calls no callback");
    }

    for (const bool outer : {false, true}) {
        int callbacks = 0;
        const QuoteReplyCallback callback = [&callbacks](const bson::BSONObj&) { ++callbacks; };
        const bool loaded = outer ? InstrumentHelper::getOutterPriceRangeInfo(request, callback)
                                  : InstrumentHelper::getPriceRangeInfo(request, callback);
        fuzz::require(loaded == (callbacks == 1) && callbacks <= 1, "called back exactly when loaded");
    }

    for (const char* market : {"SH", "SZ", "HK"}) {
        std::vector<boost::shared_ptr<CETFDetail>> funds;
        int components = -1;
        InstrumentHelper::getETFCDListFromNet(std::set<std::string>{market}, 1, funds, request, components);
        int counted = 0;
        for (const boost::shared_ptr<CETFDetail>& fund : funds) {
            fuzz::require(fund && fund->m_strMarket == market, "every fund under its market");
            counted += static_cast<int>(fund->m_mapComponents.size());
        }
        fuzz::require(components == counted, "the components counted are those of the funds kept");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    fuzz::quoteServerLoopsGiveUpAtOnce();
    g_dataCenter = boost::make_shared<CCountingDataCenter>();
    TraderCenter::instance()->setDataCenter(g_dataCenter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runLoaders(fuzz::replyFromBytes(data, size, "SH"));
    return 0;
}
