// Exchange rates from the fake quote server into the exchange-rate centre, the data center's rate map and HK
// rate, and the host's callback; the table a caller holds; the callback registered while loads run.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/DataCenter.h"
#include "market/ExchangeRateHelper.h"
#include "net/FakeQuoteServer.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
// The server files its tables and the requests it received under this name, so setTable, setError
// and requests must all use it.
constexpr const char* kDaily = "requestByDaily";

// Records every rate it is given, in order.
class CRecordingRateCenter : public IExchangeRateCenter {
public:
    // Keeps the shared pointer itself, so that a test can check that the data center holds the
    // same record and not an equal one.
    struct CCall {
        boost::shared_ptr<CExchangeRateInfo> rate;
        std::string from;
        std::string to;
    };
    // Gives null for every pair, so the rates the tests read back come from the data center.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const boost::shared_ptr<CAccountInfo>&,
                                                             const std::string&, const std::string&) override
    {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    void addExchangeRate(const boost::shared_ptr<CExchangeRateInfo>& rate, const std::string& from,
                         const std::string& to) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(CCall{rate, from, to});
    }
    // Returns a copy made under the lock, so the caller can walk it while further rates are added.
    std::vector<CCall> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<CCall> m_calls;
};

// The middle rate in "2" is sent times 100, so 91.5 is filed as 0.915, while "4" (buy) and "5"
// (sell) are taken as they stand. The adjustments in "6" and "7" are fixed, so a test can tell
// them from the 0.0 of a row that lacks them.
bson::BSONObj rateRow(const std::string& code, double raw, double br, double ar)
{
    return BSON("0" << code << "2" << raw << "4" << br << "5" << ar << "6" << 1.25 << "7" << 2.5);
}

// Puts a fresh data center and a recording rate centre into the trader center for each test.
// m_request is made from m_server and must stay declared after it, since members are initialised
// in the order of their declaration.
class ExchangeRateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_traderCenter->setDataCenter(m_dataCenter);
        m_traderCenter->setExchangeRateCenter(m_rateCenter);
    }
    // The callback is static in the helper and outlives a test, while the lambdas registered here
    // capture locals by reference. Without this reset a load in a later test would call into a
    // dead stack frame.
    void TearDown() override { CExchangeRateHelper::registerCallBack(CExchangeRateHelper::TableCallback()); }

    std::vector<std::string> lines(int level) const { return m_log.messagesAt(level); }
    // The pointer stays null when the map has no rate for the code, which is how the tests see
    // that a row was skipped or not yet filed.
    boost::shared_ptr<CExchangeRateInfo> stored(const std::string& code)
    {
        boost::shared_ptr<CExchangeRateInfo> rate;
        m_dataCenter->getExchangeRateInfoByCurrency(code, rate);
        return rate;
    }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
    boost::shared_ptr<CRecordingRateCenter> m_rateCenter = boost::make_shared<CRecordingRateCenter>();
    CFakeQuoteServer m_server;
    QuoteRequestFunction m_request = m_server.dailyRequestFunction();
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

TEST_F(ExchangeRateTest, RatesFallBackToTheMiddleRateAndHKDSetsTheHKRate)
{
    bson::BSONObjBuilder table;
    table.append("a", BSON("0" << "USD" << "2" << 680 << "4" << 0.0 << "5" << 0.0));   // BR and AR from ER
    table.append("b", rateRow("HKD", 91.5, 0.91, 0.92));
    table.append("c", BSON("0" << "EUR" << "2" << 0));          // skipped
    table.append("d", BSON("0" << "GBP" << "2" << "900"));      // skipped: a text
    table.append("e", BSON("0" << "JPY"));                      // skipped: missing
    table.append("f", BSON("0" << "AUD" << "2" << DBL_MAX));    // skipped: not sent
    table.append("g", BSON("0" << "CAD" << "2" << 520LL << "4" << DBL_MAX << "5" << 5.3));
    table.append("h", BSON("0" << "USD" << "2" << 690.0));      // same code: the later one is stored
    m_server.setTable(kDaily, 6, "SH", table.obj(), CFakeQuoteServer::FORM_DAILY);
    std::vector<bson::BSONObj> tables;
    // getOwned gives the kept object its own buffer, so it stays readable after the load has
    // ended.
    CExchangeRateHelper::registerCallBack([&](const bson::BSONObj& t) { tables.push_back(t.getOwned()); });
    CExchangeRateHelper::getExchangeRate(m_request, "SH");

    const std::vector<CRecordingRateCenter::CCall> calls = m_rateCenter->calls();
    std::vector<std::string> codes;
    for (const CRecordingRateCenter::CCall& call : calls) {
        codes.push_back(call.from);
        EXPECT_EQ(call.to, "CNY");
        EXPECT_EQ(call.rate->m_strCurrencyCode, call.from);
    }
    // Eight rows give four calls: EUR, GBP, JPY and AUD have no usable middle rate. Both USD rows
    // reach the centre, in table order.
    EXPECT_EQ(codes, (std::vector<std::string>{"USD", "HKD", "CAD", "USD"}));
    // USD: 680 / 100 = 6.8, and the zero buy and sell rates take that value too. CAD: 520 / 100 =
    // 5.2, the DBL_MAX buy rate becomes 5.2, and the sell rate of 5.3 is kept.
    struct Case {
        std::size_t call;
        double er, br, ar;
    } cases[] = {{0, 6.8, 6.8, 6.8}, {1, 0.915, 0.91, 0.92}, {2, 5.2, 5.2, 5.3}, {3, 6.9, 6.9, 6.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const CExchangeRateInfo& rate = *calls.at(c.call).rate;
        EXPECT_DOUBLE_EQ(rate.m_dExchangeRate, c.er);
        EXPECT_DOUBLE_EQ(rate.m_dBuyRate, c.br);
        EXPECT_DOUBLE_EQ(rate.m_dSellRate, c.ar);
    }
    EXPECT_DOUBLE_EQ(calls[1].rate->m_dBuyRateAdjust, 1.25);
    EXPECT_DOUBLE_EQ(calls[1].rate->m_dSellRateAdjust, 2.5);
    EXPECT_DOUBLE_EQ(calls[0].rate->m_dBuyRateAdjust, 0.0);   // not sent: as a new record has it

    // The comparison is of pointers: centre and data center share one record, and for a code sent
    // twice it is that of the last row.
    EXPECT_EQ(stored("USD"), calls[3].rate);
    EXPECT_EQ(stored("HKD"), calls[1].rate);
    EXPECT_FALSE(stored("EUR"));
    EXPECT_DOUBLE_EQ(m_dataCenter->getHKExchangeRate(), 0.915);
    // Of the four rates filed, this path logs the HKD one alone; parseExchangeRate logs each rate
    // it files.
    EXPECT_EQ(lines(log4cxx::Level::INFO_INT),
              std::vector<std::string>{
                  "[getExchangeRate] CODE = HKD, ER = 0.9150, BR = 0.9100, AR = 0.9200, DB = 1.25, DS = 2.50."});
    // The callback gets the opened table, not the records.
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_FALSE(tables[0].hasField("Z"));
    EXPECT_TRUE(tables[0].hasField("h"));

    const bson::BSONObj request = m_server.requests(kDaily).at(0);
    EXPECT_EQ(request.getStringField("market"), std::string("SH"));
    EXPECT_EQ(request.getIntField("metaId"), 6);
    // Long() accepts a 64-bit integer field and nothing else, so this checks the type sent as well
    // as the value.
    EXPECT_EQ(request.getField("timeTag").Long(), 2147483646000LL);
    // The exact count makes the test fail when a field is added to or dropped from the request.
    EXPECT_EQ(request.nFields(), 6);
}

TEST_F(ExchangeRateTest, AnEmptyTableEmptiesTheMapAndStillCallsBack)
{
    m_server.setTable(kDaily, 6, "SH", BSON("a" << rateRow("USD", 700, 7.0, 7.1)));
    CExchangeRateHelper::getExchangeRate(m_request, "SH");   // no callback: ends after the map
    ASSERT_TRUE(stored("USD"));
    // An empty table is a valid answer and not a failure: the map is replaced by an empty one, so
    // USD is gone afterwards.
    m_server.setTable(kDaily, 6, "SH", bson::BSONObj());
    int called = 0;
    CExchangeRateHelper::registerCallBack([&](const bson::BSONObj&) { ++called; });
    CExchangeRateHelper::getExchangeRate(m_request, "SH");
    EXPECT_FALSE(stored("USD"));
    EXPECT_EQ(called, 1);
}

TEST_F(ExchangeRateTest, FailuresLeaveWhatWasFiledBefore)
{
    int called = 0;
    CExchangeRateHelper::registerCallBack([&](const bson::BSONObj&) { ++called; });
    // The row "b" is a number where an object is expected. It comes after the HKD row, so the load
    // breaks off halfway: the centre and the HK rate have the row by then, the map does not.
    m_server.setTable(kDaily, 6, "SZ", BSON("a" << rateRow("HKD", 90, 0.9, 0.9) << "b" << 5));
    CExchangeRateHelper::getExchangeRate(m_request, "SZ");
    m_server.setError(kDaily, 6, "SH", 500, "down");
    CExchangeRateHelper::getExchangeRate(m_request, "SH");
    // A default-made request function has no target; the load ends in a logged error, and nothing
    // reaches the caller.
    CExchangeRateHelper::getExchangeRate(QuoteRequestFunction(), "SH");
    EXPECT_EQ(called, 0);
    EXPECT_EQ(m_rateCenter->calls().size(), 1u);   // the HKD row before the bad one
    EXPECT_DOUBLE_EQ(m_dataCenter->getHKExchangeRate(), 0.9);
    EXPECT_FALSE(stored("HKD"));                  // the map is only replaced after every row
    const std::vector<std::string> errors = lines(log4cxx::Level::ERROR_INT);
    ASSERT_EQ(errors.size(), 3u);
    // rfind with position 0 tests for a prefix, which leaves the text of the exception behind it
    // open.
    EXPECT_EQ(errors[0].rfind("[getExchangeRate] exchange = SZ, get stock list unknown error, exception = ", 0), 0u);
    EXPECT_EQ(errors[1], "[getExchangeRate]:" + BSON("code" << 500 << "message" << "down").jsonString());
    EXPECT_EQ(errors[2].rfind("[getExchangeRate] exchange = SH, get stock list unknown error, exception = ", 0), 0u);

    // A bad row reaches the caller of parseExchangeRate.
    EXPECT_ANY_THROW(CExchangeRateHelper::parseExchangeRate(BSON("a" << 5)));
}

TEST_F(ExchangeRateTest, ParsedTablesLogEveryRateAndSetNoHKRate)
{
    bson::BSONObjBuilder table;
    table.append("a", rateRow("HKD", 91.5, 0.91, 0.92));
    table.append("b", BSON("0" << "USD" << "2" << 700 << "4" << DBL_MAX));   // an unsent BR is the middle rate
    table.append("c", BSON("0" << "AUD" << "2" << DBL_MAX));                 // not sent: skipped
    int called = 0;
    CExchangeRateHelper::registerCallBack([&](const bson::BSONObj&) { ++called; });
    // Called directly with a table, the parser fills the centre and the map like a load does, but
    // it leaves the HK rate at 0.0 and does not call the callback.
    CExchangeRateHelper::parseExchangeRate(table.obj());
    EXPECT_EQ(called, 0);
    EXPECT_DOUBLE_EQ(m_dataCenter->getHKExchangeRate(), 0.0);
    ASSERT_TRUE(stored("USD"));
    EXPECT_DOUBLE_EQ(stored("USD")->m_dBuyRate, 7.0);
    EXPECT_FALSE(stored("AUD"));
    EXPECT_EQ(m_rateCenter->calls().size(), 2u);
    const std::vector<std::string> info = lines(log4cxx::Level::INFO_INT);
    ASSERT_EQ(info.size(), 2u);
    // "4" is DBL_MAX and "5" is missing; both fall back to 700 / 100 = 7. The adjustments were not
    // sent and print as 0.00.
    EXPECT_EQ(info[1], "[getExchangeRate] CODE = USD, ER = 7.0000, BR = 7.0000, AR = 7.0000, DB = 0.00, DS = 0.00.");
}

TEST_F(ExchangeRateTest, WithoutACentreNothingIsFiled)
{
    m_traderCenter->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    m_server.setTable(kDaily, 6, "SH", BSON("a" << rateRow("HKD", 90, 0.9, 0.9)));
    CExchangeRateHelper::getExchangeRate(m_request, "SH");
    CExchangeRateHelper::parseExchangeRate(BSON("a" << rateRow("HKD", 90, 0.9, 0.9)));
    // Both are missing from here on, and the third error names the data center, so that check
    // comes before the one for the centre.
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    CExchangeRateHelper::getExchangeRate(m_request, "SH");
    // The checks come before the request: with no place to file rates, the server is not asked at
    // all.
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_DOUBLE_EQ(m_dataCenter->getHKExchangeRate(), 0.0);
    const std::vector<std::string> errors = lines(log4cxx::Level::ERROR_INT);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "[getExchangeRate] no exchange-rate centre is registered: nothing loaded");
    EXPECT_EQ(errors[2], "[getExchangeRate] no data center is registered: nothing loaded");
}

TEST_F(ExchangeRateTest, CallbackMayBeRegisteredWhileLoadsRun)
{
    test::CWatchdog watchdog(std::chrono::seconds(120));
    m_server.setTable(kDaily, 6, "SH", BSON("a" << rateRow("USD", 700, 7.0, 7.1)));
    constexpr int kLoads = 300;
    // The callbacks run on the loading thread while the other thread swaps them, so the counters
    // and flags shared between the two are atomic.
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    std::atomic<bool> registered{false};
    std::atomic<bool> loadsDone{false};
    std::thread host([&] {
        // Cycles through three states: i = 0 registers the first counter, i = 1 the second, i = 2
        // an empty callback. A load can therefore meet a callback being replaced or removed.
        for (int i = 0; !loadsDone.load(); ++i) {
            if (i % 3 == 2) {
                CExchangeRateHelper::registerCallBack(CExchangeRateHelper::TableCallback());
            } else if (i % 3 == 1) {
                CExchangeRateHelper::registerCallBack([&](const bson::BSONObj&) { ++second; });
            } else {
                CExchangeRateHelper::registerCallBack([&](const bson::BSONObj&) { ++first; });
            }
            registered = true;
        }
    });
    // Waits for the first registration, so that the loads overlap with the swapping. The deadline
    // turns a thread that does not get going into a failed assertion.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!registered.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(registered.load());
    for (int i = 0; i < kLoads; ++i) {
        CExchangeRateHelper::getExchangeRate(m_request, "SH");
    }
    loadsDone = true;
    host.join();
    // Each load called the callback it found, or none.
    EXPECT_LE(first.load() + second.load(), kLoads);
    // The one row of each load is filed whatever callback was registered at that moment.
    EXPECT_EQ(m_rateCenter->calls().size(), static_cast<std::size_t>(kLoads));
    EXPECT_TRUE(lines(log4cxx::Level::ERROR_INT).empty());

    // The last registration holds.
    std::atomic<int> last{0};
    // The other thread is joined by now, so no later registration can displace this one.
    CExchangeRateHelper::registerCallBack([&](const bson::BSONObj&) { ++last; });
    CExchangeRateHelper::getExchangeRate(m_request, "SH");
    EXPECT_EQ(last.load(), 1);
}

}  // namespace
}  // namespace qnservice
