// A quote server's error document nested 100,000 levels deep, through every loader that turns error documents
// into text: over the network the client refuses it as a malformed reply; handed over directly it is written
// with the levels within the bound. Logging at DEBUG and logging off: no crash, and each loader fails as it
// does for any error document.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>

#include "bson/BsonText.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "market/ExchangeRateHelper.h"
#include "market/InstrumentHelper.h"
#include "market/QuoteServerConnection.h"
#include "net/FakeQuoteServer.h"
#include "net/RPCClient.h"
#include "net/RPCMessage.h"
#include "records/InstrumentTableRecords.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/DeepDocument.h"
#include "support/FakeDataCenter.h"
#include "support/SleepRecorder.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
// The same constants name the method in the client's request and in the server's filed error, so
// the two cannot drift apart.
constexpr const char* kCount = "requestByCount";
constexpr const char* kDaily = "requestByDaily";

// Counts the strategy lists handed to the data centre and keeps none, so the option strategies
// entry can show that nothing reached the centre, besides its callback staying silent.
class CCountingDataCenter : public test::CFakeDataCenter {
public:
    void setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>&) override
    {
        ++m_strategyLists;
    }
    int m_strategyLists = 0;
};

enum class EPath { eNetwork, eDirect };

// One loader: what it is asked for, how it is run, and whether it failed as it should.
struct CLoader {
    const char* name;
    // Null for a loader whose failure is injected with failNext instead of being filed under a
    // method, id and market.
    const char* method;
    // With method and market this is the key the error is filed under, so it has to match what the
    // loader asks for; otherwise the loader would not meet the deep document.
    int metaId;
    const char* market;
    std::function<bool()> runFailed;   // runs the loader; true when it failed with its stated result
    // Set for connect, which takes no request function and so cannot be pointed at the direct
    // path.
    bool networkOnly;
};

class DeepErrorDocumentTest : public ::testing::TestWithParam<std::tuple<EPath, bool>> {
protected:
    // The body runs after the members are built, so settings written while m_server was
    // constructed are wiped here and SetUp has to put back what the loaders need.
    DeepErrorDocumentTest() { ConfigCollector::instance()->clear(); }
    ~DeepErrorDocumentTest() override { ConfigCollector::instance()->clear(); }

    void SetUp() override
    {
        m_traderCenter->setDataCenter(m_dataCenter);
        // The server's address was set before the settings were cleared.
        ConfigCollector::instance()->setSetting("rpcServerAddress", CFakeQuoteServer::kClientName, m_server.address());
        // Each loop gives up after its first failure.
        ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 1);
        qnlog::center().setLogEnabled(logging());
        if (path() == EPath::eNetwork) {
            m_client.reset(new net::RPCClient("verevava", "127.0.0.1", m_server.port(), std::chrono::seconds(30)));
            // The lambdas hold their own shared pointer, so the client lives at least as long as
            // either request function.
            const boost::shared_ptr<net::RPCClient> client = m_client;
            m_countRequest = [client](bson::BSONObj document) { return client->request(kCount, document, 0, 0); };
            m_dailyRequest = [client](bson::BSONObj document) { return client->request(kDaily, document, 0, 0); };
        } else {
            m_countRequest = m_server.countRequestFunction();
            m_dailyRequest = m_server.dailyRequestFunction();
        }
    }

    EPath path() const { return std::get<0>(GetParam()); }
    bool logging() const { return std::get<1>(GetParam()); }

    // Entries state failure in their loader's own terms: a false return, an empty output, or a
    // callback that was not called. The lambdas capture this, so they must run while the fixture
    // exists.
    std::vector<CLoader> loaders()
    {
        return {
            {"connect", nullptr, 0, nullptr,
             [this] {
                 CQuoteServerConnection connection;
                 return !connection.connect("init market ref data error: %s", "getIndustryInfosInit") &&
                        !connection.client;
             },
             true},
            {"exchange rates", kDaily, 6, "SH",
             [this] {
                 int called = 0;
                 CExchangeRateHelper::registerCallBack([&called](const bson::BSONObj&) { ++called; });
                 CExchangeRateHelper::getExchangeRate(m_dailyRequest, "SH");
                 // The registered callback refers to the local counter, so it is replaced by an
                 // empty one before the lambda returns; a later call would otherwise write to a
                 // dead variable.
                 CExchangeRateHelper::registerCallBack(CExchangeRateHelper::TableCallback());
                 return called == 0;
             },
             false},
            {"bond trade information", kDaily, 2027, "SH",
             [this] {
                 int called = 0;
                 const bool loaded = InstrumentHelper::getBondTradeInfo(m_dailyRequest, "SH",
                                                                        [&called](const bson::BSONObj&) { ++called; });
                 return !loaded && called == 0;
             },
             false},
            {"price ranges", kDaily, 2023, "HGT",
             [this] {
                 int called = 0;
                 const bool loaded =
                     InstrumentHelper::getPriceRangeInfo(m_dailyRequest, [&called](const bson::BSONObj&) { ++called; });
                 return !loaded && called == 0;
             },
             false},
            {"option strategies", kDaily, 2007, "SHO",
             [this] {
                 int called = 0;
                 DataHelper::getOptionCombStrategyByDateTime(m_dailyRequest, 1704157200000LL, "SHO",
                                                             [&called](const bson::BSONObj&) { ++called; });
                 return called == 0 && m_dataCenter->m_strategyLists == 0;
             },
             false},
            {"ETF lists", kDaily, 2004, "SH",
             [this] {
                 std::vector<boost::shared_ptr<CETFDetail>> funds;
                 // Starts at -1 so that the 0 expected below shows the loader wrote the count
                 // itself.
                 int components = -1;
                 InstrumentHelper::getETFCDListFromNet({"SH"}, 1, funds, m_dailyRequest, components);
                 return funds.empty() && components == 0;
             },
             false},
            {"stock list at start-up", kCount, 2, "SH",
             [this] {
                 std::vector<boost::shared_ptr<CExchangeDetail>> exchanges;
                 std::vector<boost::shared_ptr<CInstrumentDetail>> instruments;
                 std::set<std::string> shanghaiCodes;
                 int progressCalls = 0;
                 boost::function<void(int, std::string, std::string)> progress =
                     [&progressCalls](int, std::string, std::string) { ++progressCalls; };
                 InstrumentHelper::getStockListFromNet({"SH"}, exchanges, instruments, shanghaiCodes, m_countRequest,
                                                       m_dailyRequest, progress);
                 // The verdict rests on instruments and progress; what the loader leaves in
                 // exchanges and shanghaiCodes is not checked.
                 return instruments.empty() && progressCalls == 0;
             },
             false},
        };
    }

    test::CWatchdog m_watchdog{std::chrono::seconds(120)};
    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CCountingDataCenter> m_dataCenter = boost::make_shared<CCountingDataCenter>();
    test::CSleepRecorder m_sleeps;
    // Declared before the client and the request functions, which are therefore destroyed first,
    // while the server they talk to still exists.
    CFakeQuoteServer m_server;
    boost::shared_ptr<net::RPCClient> m_client;
    QuoteRequestFunction m_countRequest;
    QuoteRequestFunction m_dailyRequest;
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

// For each loader the deep error is planted first, then the loader runs, then its result, its
// requests and its log are checked.
TEST_P(DeepErrorDocumentTest, EveryLoaderFailsAsForAnyErrorDocument)
{
    const bson::BSONObj deep = test::deepErrorDocument(100000);
    for (const CLoader& loader : loaders()) {
        if (loader.networkOnly && path() != EPath::eNetwork) {
            continue;
        }
        SCOPED_TRACE(loader.name);
        // Lines left by the previous loader could otherwise satisfy the search for the error text
        // below.
        m_log.appender().clear();
        if (loader.method == nullptr) {
            m_server.failNext(1, deep);
        } else {
            // Nothing in the loop takes a filed error back, but the entries differ in metaId, so
            // one loader's error does not answer another's request.
            m_server.setError(loader.method, loader.metaId, loader.market, deep);
        }
        m_server.clearRequests();
        EXPECT_TRUE(loader.runFailed());
        EXPECT_FALSE(m_server.requests().empty()) << "the loader asked nothing";
        // Cancels a failure that was not used up, so it cannot hit the next loader's request.
        m_server.failNext(0, bson::BSONObj());

        const std::vector<std::string> errors = m_log.messagesAt(log4cxx::Level::ERROR_INT);
        if (!logging()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // The error's text is in one of the loader's ERROR lines, bounded.
        const std::string expected = path() == EPath::eNetwork ? "nested deeper than 64 levels" : bson::kTruncatedJson;
        bool found = false;
        for (const std::string& line : errors) {
            // Applies to every ERROR line, not just the one with the expected text: 100,000 levels
            // of input must not swell the log.
            EXPECT_LT(line.size(), 4096u);
            found = found || line.find(expected) != std::string::npos;
        }
        // On failure the first ERROR line is printed; the empty check keeps front() from being
        // called on an empty vector.
        EXPECT_TRUE(found) << (errors.empty() ? std::string("no ERROR line") : errors.front());
    }
}

INSTANTIATE_TEST_SUITE_P(PathsAndLogging, DeepErrorDocumentTest,
                         ::testing::Combine(::testing::Values(EPath::eNetwork, EPath::eDirect),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<EPath, bool>>& info) {
                             // gtest needs unique names without spaces or punctuation, so the
                             // parameters are joined as in NetworkLoggingOff. The std::string
                             // makes + join text, since two character pointers cannot be added.
                             return std::string(std::get<0>(info.param) == EPath::eNetwork ? "Network" : "Direct") +
                                    (std::get<1>(info.param) ? "LoggingAtDebug" : "LoggingOff");
                         });

}  // namespace
}  // namespace qnservice
