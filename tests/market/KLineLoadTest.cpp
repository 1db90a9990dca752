// Daily k-lines loaded in the background into the data center, and the persisted k-line statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/DataCenter.h"
#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "market/KLineReply.h"
#include "net/RPCEngine.h"
#include "persist/PersistService.h"
#include "quoter/KLineData.h"
#include "records/MarketTableRecords.h"
#include "bson/BsonText.h"
#include "support/CapturingAppender.h"
#include "support/DeepDocument.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"
#include "zentar/Zentar.h"

namespace qnservice {
namespace {

// Upper limit for the waits and watchdogs in these tests. It only bounds how long a hang may last:
// a wait whose condition is met returns at once, so a generous value costs a passing run nothing.
constexpr std::chrono::seconds kDeadline(60);

// Waits until the k-line strand has run everything posted to it before: handlers of one strand run in order.
void drainKlineStrand()
{
    // Shared, because the posted handler keeps its own copy of the pointer. If the wait below
    // times out, this function returns while the handler may still be queued, and a promise on the
    // stack would be gone when it runs.
    const auto done = std::make_shared<std::promise<void>>();
    std::future<void> reached = done->get_future();
    utils::CSingletonT<net::RPCEngine>::instance()->getStrand("kline_data")->post([done] { done->set_value(); });
    // A fatal assertion in a helper leaves only the helper. After a timeout the calling test goes
    // on with the failure recorded, and its later checks may then fail as well.
    ASSERT_EQ(reached.wait_for(kDeadline), std::future_status::ready);
}

// Waits, with a generous deadline, until the condition holds.
bool waitUntil(const std::function<bool()>& condition)
{
    // The steady clock is not moved by changes of the system time, so the wait cannot be cut short
    // or stretched by them.
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!condition()) {
        // The time is looked at only after the condition has failed, so a condition that already
        // holds gives true however late the thread was scheduled.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Gives up the time slice between checks, so that the strand's thread can make progress on
        // a machine with few cores.
        std::this_thread::yield();
    }
    return true;
}

// The host's k-line transport: keeps every request and its reply callback; replies are delivered by the test,
// from any thread.
class CFakeKlineTransport {
public:
    // The returned function captures this object, so the transport must outlive every use of it.
    // Each call stores request and callback under one lock, which keeps the two lists the same
    // length and their entries paired.
    DataHelper::KlineRequestFunction function()
    {
        return [this](bson::BSONObj request, DataHelper::KlineReplyCallback callback) {
            std::lock_guard<std::mutex> guard(m_mutex);
            // The stored object must own its bytes: the sender's buffer need not live longer than
            // the call, while the tests read the request afterwards.
            m_requests.push_back(request.getOwned());
            m_callbacks.push_back(callback);
            return 7LL;
        };
    }
    std::size_t requestCount() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests.size();
    }
    // Returns a copy made under the lock. An index without a request makes at() throw, which fails
    // the test instead of reading past the end.
    bson::BSONObj request(std::size_t i) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_requests.at(i);
    }
    // A reply to the last request.
    void deliver(const bson::BSONObj& data, const bson::BSONObj& error = bson::BSONObj()) const
    {
        // The callback is copied under the lock and called after its release. Called under the
        // lock, it would serialize the replying threads, and a callback that sent another request
        // would block on the same mutex. At least one request must have been made, as back() on an
        // empty list is undefined.
        DataHelper::KlineReplyCallback callback;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            callback = m_callbacks.back();
        }
        callback(data, error, true);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<bson::BSONObj> m_requests;
    std::vector<DataHelper::KlineReplyCallback> m_callbacks;
};

// One row of a reply: its date as text, and the single price from which klineReply derives the
// other columns.
struct CRow {
    std::string key;
    double open;
};

// Builds a reply in the wire form, with columns named by digits. An open of 10 gives "0" 10, "1"
// 11, "2" 9, "3" 10, volume 1000 in "5" and amount 2.5e6 in "6". Without final the "stockFlag"
// field is left out altogether, which is a different case from sending it as false.
bson::BSONObj klineReply(const std::string& market, const std::string& stock, const std::vector<CRow>& rows,
                         bool final = false)
{
    bson::BSONObjBuilder data;
    for (const CRow& row : rows) {
        data.append(row.key, BSON("0" << row.open << "1" << row.open + 1 << "2" << row.open - 1 << "3" << row.open
                                      << "4" << 99 << "5" << 1000LL << "6" << 2.5e6));
    }
    bson::BSONObjBuilder reply;
    reply.append("market", market);
    reply.append("stock", stock);
    reply.append("data", data.obj());
    if (final) {
        reply.append("stockFlag", true);
    }
    return reply.obj();
}

// Ends a load without adding anything: with no market, stock or data it carries no rows, so what
// is handed over is just what earlier replies gathered.
bson::BSONObj finalReply()
{
    return BSON("stockFlag" << true);
}

// Each test gets its own data center, transport and log capture, but the k-line strand belongs to
// a process-wide engine and is shared by all of them. That is why work still queued at the end of
// a test has to be run before the next one starts.
class KLineLoadTest : public ::testing::Test {
protected:
    // The loader takes no data center as an argument but finds the registered one, so it has to be
    // registered before the first load.
    void SetUp() override { m_traderCenter->setDataCenter(m_dataCenter); }
    // Nothing of a test's load may reach the next test's cache.
    void TearDown() override { drainKlineStrand(); }

    // The markets are passed in descending order on purpose: the request test can then see that
    // they are sent as SH before SZ.
    void load(bool flag = false, int days = 5)
    {
        DataHelper::getKlineDataFromNet({"SZ", "SH"}, m_transport.function(), days, flag);
    }
    EKpKlineDataStatus status() const { return m_dataCenter->getKLineDatasStatus(); }
    // Counts messages equal to the whole text, not those containing it, so the tests pin the exact
    // wording of a log line.
    std::size_t countLines(const std::string& text) const
    {
        const std::vector<std::string> lines = m_log.messages();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
    }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
    CFakeKlineTransport m_transport;
    // Declared before the capture, so it is constructed first and destroyed only after the capture
    // is gone.
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

// ---- The request ----------------------------------------------------------------------------------------------

TEST_F(KLineLoadTest, RequestFieldsWithAndWithoutTheFlag)
{
    struct CCase {
        bool flag;
        std::vector<std::string> fields;
    };
    const std::vector<CCase> cases = {
        {false, {"requestId", "metaId", "count", "period", "startTime", "endTime", "codeparam"}},
        {true, {"requestId", "metaId", "count", "period", "startTime", "endTime", "T", "compress", "codeparam"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.flag);
        // A new data center starts with no load under way. With the one of the previous case,
        // whose load gets no reply, the second call would send nothing.
        m_dataCenter = boost::make_shared<DataCenter>();
        m_traderCenter->setDataCenter(m_dataCenter);
        // The transport is kept over both cases, so the count before the call is also the index of
        // the request the call adds.
        const std::size_t before = m_transport.requestCount();
        // The loader reads the clock itself, somewhere between this reading and the one after the
        // call. Dates computed from both ends are accepted, so a run that crosses midnight does
        // not fail.
        const long long first = static_cast<long long>(time(nullptr));
        load(c.flag, 5);
        const long long last = static_cast<long long>(time(nullptr));
        ASSERT_EQ(m_transport.requestCount(), before + 1);
        const bson::BSONObj request = m_transport.request(before);

        std::vector<std::string> names;
        for (bson::BSONObjIterator it(request); it.more();) {
            names.push_back(it.next().fieldName());
        }
        // The names are compared as a sequence, so the order of the fields is fixed too: "T" and
        // "compress" stand before "codeparam", not at the end.
        EXPECT_EQ(names, c.fields);
        EXPECT_EQ(request["requestId"].type(), bson::kNumberInt);
        EXPECT_EQ(request["requestId"].Int(), 1);
        EXPECT_EQ(request["metaId"].type(), bson::kNumberInt);
        EXPECT_EQ(request["metaId"].Int(), 3001);
        EXPECT_EQ(request["count"].type(), bson::kString);
        // The count is sent as text. Type and value are checked apart, because a number with the
        // same digits would be a different request.
        EXPECT_EQ(request["count"].String(), "2147483647");
        EXPECT_EQ(request["period"].type(), bson::kNumberLong);
        // One day in milliseconds: 86400 seconds times 1000. It does not fit in 32 bits together
        // with larger periods by accident of type, hence the check for a long.
        EXPECT_EQ(request["period"].Long(), 86400000LL);
        // The dates of the instant of the call: six days (days + 1) and one day back.
        const std::set<std::string> starts = {std::to_string(utils::secondsToDate(first - 6 * 86400)),
                                              std::to_string(utils::secondsToDate(last - 6 * 86400))};
        const std::set<std::string> ends = {std::to_string(utils::secondsToDate(first - 86400)),
                                            std::to_string(utils::secondsToDate(last - 86400))};
        EXPECT_EQ(request["startTime"].type(), bson::kString);
        EXPECT_EQ(starts.count(request["startTime"].String()), 1u) << request["startTime"].String();
        EXPECT_EQ(request["endTime"].type(), bson::kString);
        EXPECT_EQ(ends.count(request["endTime"].String()), 1u) << request["endTime"].String();
        if (c.flag) {
            EXPECT_EQ(request["T"].type(), bson::kNumberInt);
            EXPECT_EQ(request["T"].Int(), 2);
            EXPECT_EQ(request["compress"].type(), bson::kBool);
            EXPECT_TRUE(request["compress"].Bool());
        }
        // Markets in ascending order, each the whole market.
        EXPECT_EQ(request["codeparam"].Obj().toString(),
                  BSON("SH" << BSON_ARRAY("XXXXXX") << "SZ" << BSON_ARRAY("XXXXXX")).toString());
        // The capture also lives through both cases, so the line is found once after the first and
        // twice after the second.
        EXPECT_EQ(countLines(">>> loading KlineData"), before + 1);
    }
}

// ---- Status and replies -----------------------------------------------------------------------------------------

TEST_F(KLineLoadTest, RowsGatherUntilTheFinalReplyHandsThemOver)
{
    EXPECT_EQ(status(), KLINE_DATA_STATUS_NONE);
    load();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADING);
    load();   // under way: nothing sent
    EXPECT_EQ(m_transport.requestCount(), 1u);

    m_transport.deliver(klineReply("SH", "600000", {{"20240102", 10.0}, {"20240103", 11.0}}));
    m_transport.deliver(klineReply("SH", "600001", {{"20240103", 5.0}}, false));
    // A delivered reply is only queued on the strand. Without the drain the checks below could run
    // before the rows had been taken and would prove nothing.
    drainKlineStrand();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADING);
    // Rows taken so far sit in the cache of the load. The data center shows none of them until the
    // final reply, so a reader does not get a half-loaded table.
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());

    // A later row of the same key replaces the earlier; the final reply hands the whole cache over.
    m_transport.deliver(klineReply("SH", "600000", {{"20240103", 12.0}}, true));
    drainKlineStrand();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADED);
    const IDataCenter::KLineMap rows = m_dataCenter->getKLineDatas("SH", "600000");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows.at("20240102")->m_dOpen, 10.0);
    EXPECT_DOUBLE_EQ(rows.at("20240103")->m_dOpen, 12.0);
    // The high of 13 is 12 + 1, from the later reply. It shows that the whole row was replaced,
    // not just its open.
    EXPECT_DOUBLE_EQ(rows.at("20240103")->m_dHigh, 13.0);
    EXPECT_EQ(rows.at("20240103")->m_nVolume, 1000);
    EXPECT_EQ(m_dataCenter->getKLineDatas("SH", "600001").size(), 1u);
    EXPECT_EQ(countLines("doOnKlineDataReceived : getKlineDataFromNet finished"), 1u);

    // A new load over loaded data starts from an empty cache.
    load();
    // The status tells a first load from one over existing data: here a loaded table is present,
    // so it is RELOADING and not LOADING.
    EXPECT_EQ(status(), KLINE_DATA_STATUS_RELOADING);
    EXPECT_EQ(m_transport.requestCount(), 2u);
    EXPECT_EQ(m_dataCenter->getKLineDatas("SH", "600000").size(), 2u);   // the loaded table still answers
    m_transport.deliver(klineReply("SZ", "000001", {{"20240104", 9.0}}, true));
    drainKlineStrand();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADED);
    // The new table replaces the old one instead of being merged into it: 600000 did not occur in
    // the second load, so its two rows are gone.
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());
    EXPECT_EQ(m_dataCenter->getKLineDatas("SZ", "000001").size(), 1u);
}

TEST_F(KLineLoadTest, ColumnsOfARow)
{
    struct CCase {
        const char* what;
        bson::BSONObj row;
        quoter::KLineData expected;
    };
    // Takes the values in the order of columns "0", "1", "2", "3", "5" and "6". Column "4" has no
    // counterpart in the record, so the 7.0 sent in the first case must show up nowhere.
    auto record = [](double open, double high, double low, double close, int64_t volume, double amount) {
        quoter::KLineData r;
        r.m_dOpen = open;
        r.m_dHigh = high;
        r.m_dLow = low;
        r.m_dClose = close;
        r.m_nVolume = volume;
        r.m_dAmount = amount;
        return r;
    };
    const std::vector<CCase> cases = {
        {"doubles", BSON("0" << 1.5 << "1" << 2.5 << "2" << 0.5 << "3" << 2.0 << "4" << 7.0 << "5" << 300LL << "6"
                             << 450.0),
         record(1.5, 2.5, 0.5, 2.0, 300, 450.0)},
        {"integers", BSON("0" << 1 << "1" << 2LL << "2" << 3 << "3" << 4 << "5" << 5 << "6" << 6LL),
         record(1, 2, 3, 4, 5, 6)},
        {"volume as double truncated", BSON("5" << 12.9), record(0, 0, 0, 0, 12, 0)},
        {"texts and missing columns read 0", BSON("0" << "1.5" << "5" << "300" << "6" << true),
         record(0, 0, 0, 0, 0, 0)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every field starts at -1, so a column that is missing or unreadable has to be written as
        // 0 to pass. A record that started at zero would hide a field that was left untouched.
        quoter::KLineData read = record(-1, -1, -1, -1, -1, -1);
        CKLineReply::readRow(c.row, read);
        EXPECT_DOUBLE_EQ(read.m_dOpen, c.expected.m_dOpen);
        EXPECT_DOUBLE_EQ(read.m_dHigh, c.expected.m_dHigh);
        EXPECT_DOUBLE_EQ(read.m_dLow, c.expected.m_dLow);
        EXPECT_DOUBLE_EQ(read.m_dClose, c.expected.m_dClose);
        EXPECT_EQ(read.m_nVolume, c.expected.m_nVolume);
        EXPECT_DOUBLE_EQ(read.m_dAmount, c.expected.m_dAmount);
    }
}

TEST_F(KLineLoadTest, CompressedRepliesAndRepliesThatCannotBeRead)
{
    load(true);
    // The compressed form, marked by "B".
    m_transport.deliver(zentar::zentarCompress(klineReply("SH", "600000", {{"20240102", 10.0}}), "B"));
    // A row that is no document fails the reply; the row before it stays.
    m_transport.deliver(BSON("market" << "SH" << "stock" << "600001" << "data"
                                      << BSON("20240102" << BSON("0" << 3.0) << "20240103" << "broken"
                                                         << "20240104" << BSON("0" << 4.0))));
    // A corrupt "B", and "data" that holds no rows.
    m_transport.deliver(BSON("B" << "not compressed" << "stockFlag" << true));
    // The reply fails at its data although it carries the final flag, and so does the corrupt one
    // above. A reply that cannot be read must not end the load, which the LOADING status below
    // confirms.
    m_transport.deliver(BSON("market" << "SH" << "stock" << "600002" << "data" << 5 << "stockFlag" << true));
    // Without all of market, stock and data no rows are taken; a stock that is no text reads "".
    m_transport.deliver(BSON("market" << "SH" << "data" << BSON("20240102" << BSON("0" << 1.0))));
    // The numeric stock reads as an empty text, so the row is filed under market SH and an empty
    // code. The last check of this test looks it up there.
    m_transport.deliver(BSON("market" << "SH" << "stock" << 600003 << "data" << BSON("20240102" << BSON("0" << 1.0))));
    drainKlineStrand();
    // The three are the broken row, the corrupt "B" and the data that is a number. The reply
    // without a stock and the one with a numeric stock count as readable and log no error.
    EXPECT_EQ(countLines("doOnKlineDataReceived : bson parse unknown error"), 3u);
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADING);

    m_transport.deliver(BSON("stockFlag" << false));   // not the final reply
    drainKlineStrand();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADING);
    m_transport.deliver(finalReply());
    drainKlineStrand();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADED);
    EXPECT_DOUBLE_EQ(m_dataCenter->getKLineDatas("SH", "600000").at("20240102")->m_dOpen, 10.0);
    const IDataCenter::KLineMap partial = m_dataCenter->getKLineDatas("SH", "600001");
    // Only the row before the broken one is kept. Reading stops there, so the good row of 20240104
    // behind it is not taken.
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_DOUBLE_EQ(partial.at("20240102")->m_dOpen, 3.0);
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600002").empty());
    EXPECT_EQ(m_dataCenter->getKLineDatas("SH", "").size(), 1u);
}

TEST_F(KLineLoadTest, ErrorRepliesAreLoggedAndDropped)
{
    load();
    // The reply sent with this error also carries a row and the final flag. Both must be ignored:
    // the row does not appear and the load stays under way.
    const bson::BSONObj error = BSON("code" << -1 << "message" << "timeout");
    m_transport.deliver(klineReply("SH", "600000", {{"20240102", 10.0}}, true), error);
    drainKlineStrand();
    EXPECT_EQ(countLines("[doOnKlineDataReceived] message: " + error.jsonString()), 1u);
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADING);
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());

    // An error does not end the load, so its callback still works. This final reply completes it
    // with an empty cache.
    m_transport.deliver(finalReply());
    drainKlineStrand();
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADED);
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());
}

TEST_F(KLineLoadTest, DeepDocumentsAreLoggedWithinTheBound)
{
    const bson::BSONObj error = test::deepErrorDocument(100000);
    bson::BSONObjBuilder reply;
    reply.appendElements(klineReply("SH", "600001", {{"20240102", 3.0}}, true));
    reply.append("extra", test::nestedDocument(100000));
    const bson::BSONObj deepReply = reply.obj();
    // The same replies run with logging on and off, so that the result of a load cannot come to
    // depend on whether its documents are logged.
    for (const bool logging : {true, false}) {
        SCOPED_TRACE(logging ? "logging at DEBUG" : "logging off");
        qnlog::center().setLogEnabled(logging);
        // The counts below are per round, and the second round expects no messages at all, so
        // those of the first must go.
        m_log.appender().clear();
        load();
        // An error reply is dropped; a reply with a deep document beside its rows is read like any other.
        m_transport.deliver(klineReply("SH", "600000", {{"20240102", 10.0}}, true), error);
        // This reply carries the final flag and ends the load. The round can therefore start
        // another load over loaded data.
        m_transport.deliver(deepReply);
        drainKlineStrand();
        EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADED);
        EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());
        EXPECT_EQ(m_dataCenter->getKLineDatas("SH", "600001").size(), 1u);
        if (logging) {
            EXPECT_EQ(countLines("[doOnKlineDataReceived] message: " + bson::jsonText(error)), 1u);
            EXPECT_EQ(countLines("[doOnKlineDataReceived] received: " + bson::jsonText(deepReply)), 1u);
            // Shows that the text was really cut. Without this the two counts above would also
            // pass if jsonText wrote the document out in full.
            EXPECT_NE(bson::jsonText(deepReply).find(bson::kTruncatedJson), std::string::npos);
        } else {
            EXPECT_TRUE(m_log.messages().empty());
        }
    }
}

TEST_F(KLineLoadTest, AFailedRequestPutsTheStatusBack)
{
    // Throws before any reply can come, so nothing but the loader itself could take the status
    // back from under way.
    const DataHelper::KlineRequestFunction failing = [](bson::BSONObj, DataHelper::KlineReplyCallback) -> long long {
        throw std::runtime_error("transport down");
    };
    DataHelper::getKlineDataFromNet({"SH"}, failing, 5, false);
    EXPECT_EQ(status(), KLINE_DATA_STATUS_NONE);
    // Set by hand, without a table, to show that a failure restores the status found before the
    // call: NONE after the first failure, LOADED after the second.
    m_dataCenter->setKLineDatasStatus(KLINE_DATA_STATUS_LOADED);
    DataHelper::getKlineDataFromNet({"SH"}, DataHelper::KlineRequestFunction(), 5, false);   // empty function
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADED);
    // One line for the exception and one for the empty function. Neither reaches the caller.
    EXPECT_EQ(countLines("getKlineDataFromNet :get KlineData unknown error."), 2u);
    // A failed request must leave the way open for the next one. If the status had stayed under
    // way, this call would send nothing.
    load();
    EXPECT_EQ(m_transport.requestCount(), 1u);
    EXPECT_EQ(status(), KLINE_DATA_STATUS_RELOADING);
}

TEST_F(KLineLoadTest, ATransportAnsweringOnTheCallingThread)
{
    // The reply comes while the loader is still inside its call to the transport. A lock held over
    // that call and needed by the reply would hang the test before waitUntil could apply its own
    // deadline.
    test::CWatchdog watchdog(kDeadline);
    const DataHelper::KlineRequestFunction immediate = [](bson::BSONObj, DataHelper::KlineReplyCallback callback) {
        // The whole load arrives before the request function returns. A status written only after
        // that return could overwrite LOADED and leave the load under way for good.
        callback(klineReply("SH", "600000", {{"20240102", 10.0}}, true), bson::BSONObj(), true);
        return 0LL;
    };
    DataHelper::getKlineDataFromNet({"SH"}, immediate, 5, false);
    ASSERT_TRUE(waitUntil([this] { return status() == KLINE_DATA_STATUS_LOADED; }));
    EXPECT_EQ(m_dataCenter->getKLineDatas("SH", "600000").size(), 1u);
}

TEST_F(KLineLoadTest, WithoutADataCenter)
{
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    load();
    // The missing data center is noticed before anything is sent, so no reply can arrive for a
    // load that nobody keeps.
    EXPECT_EQ(m_transport.requestCount(), 0u);
    EXPECT_EQ(countLines("[getKlineDataFromNet] no data center is registered: nothing loaded"), 1u);

    // Removed while a load is under way: the final reply has nowhere to go.
    m_traderCenter->setDataCenter(m_dataCenter);
    load();
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    m_transport.deliver(klineReply("SH", "600000", {{"20240102", 10.0}}, true));
    drainKlineStrand();
    EXPECT_EQ(countLines("[doOnKlineDataReceived] no data center is registered: nothing loaded"), 1u);
    // The fixture's own pointer keeps the data center alive after it was taken out of the
    // registry. Its status stays as the load left it, because the reply no longer finds it.
    EXPECT_EQ(status(), KLINE_DATA_STATUS_LOADING);
}

// ---- Threads ------------------------------------------------------------------------------------------------------

TEST_F(KLineLoadTest, RepliesFromOtherThreadsReachTheStrandInOrder)
{
    test::CWatchdog watchdog(kDeadline);
    load();
    constexpr int kThreads = 4;
    constexpr int kReplies = 200;
    // A start gate: each thread counts itself in and spins until all four are there, so that their
    // deliveries overlap instead of running one after another.
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied because the loop goes on changing it. The counter may be
        // captured by reference since the threads are joined before it goes out of scope.
        threads.emplace_back([this, t, &ready] {
            ++ready;
            while (ready.load() < kThreads) {
                std::this_thread::yield();
            }
            // Every reply of a thread rewrites the same row: the last one must win.
            for (int i = 0; i < kReplies; ++i) {
                m_transport.deliver(klineReply("SH", "60000" + std::to_string(t), {{"20240102", double(i)}}));
            }
        });
    }
    // The final reply may be sent only after every thread is done. Sent earlier, it could be
    // queued before some of the rows, and those would be missing from the table handed over.
    for (std::thread& thread : threads) {
        thread.join();
    }
    m_transport.deliver(finalReply());
    ASSERT_TRUE(waitUntil([this] { return status() == KLINE_DATA_STATUS_LOADED; }));
    for (int t = 0; t < kThreads; ++t) {
        const IDataCenter::KLineMap rows = m_dataCenter->getKLineDatas("SH", "60000" + std::to_string(t));
        ASSERT_EQ(rows.size(), 1u);
        // The last value written is 199, from i = kReplies - 1. Anything lower would mean that
        // replies of one thread were reordered. No order between threads is checked, as each
        // writes a stock of its own.
        EXPECT_DOUBLE_EQ(rows.at("20240102")->m_dOpen, kReplies - 1);
    }
}

TEST_F(KLineLoadTest, CallsFromSeveralThreadsStartOneLoad)
{
    test::CWatchdog watchdog(kDeadline);
    constexpr int kThreads = 8;
    // The expected status by round: the first starts with nothing loaded, the second over the
    // table loaded by the first.
    const EKpKlineDataStatus underWay[] = {KLINE_DATA_STATUS_LOADING, KLINE_DATA_STATUS_RELOADING};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([this, &ready] {
                // All eight threads wait here for one another, so that their calls compete for the
                // change of status and just one may win.
                ++ready;
                while (ready.load() < kThreads) {
                    std::this_thread::yield();
                }
                load();
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // The transport counts over both rounds: one request after the first, two after the
        // second, although each round made eight calls.
        EXPECT_EQ(m_transport.requestCount(), static_cast<std::size_t>(round + 1));
        EXPECT_EQ(status(), underWay[round]);

        // The reply comes from a thread that took no part in starting the load, so nothing may
        // rely on both happening on the same thread.
        std::thread replier([this] { m_transport.deliver(klineReply("SH", "600000", {{"20240102", 1.0}}, true)); });
        replier.join();
        // The load has to be finished before the next round. Otherwise its eight calls would find
        // one under way and send nothing.
        ASSERT_TRUE(waitUntil([this] { return status() == KLINE_DATA_STATUS_LOADED; }));
    }
    EXPECT_EQ(m_dataCenter->getKLineDatas("SH", "600000").size(), 1u);
}

// ---- Persisted statistics -------------------------------------------------------------------------------------------

// A data center that maps old codes and keeps the statistics it is handed; it owns their records.
class CStatDataCenter : public test::CFakeDataCenter {
public:
    ~CStatDataCenter() override { release(); }

    // An empty text means that there is no mapping; the code is then used as it stands.
    std::string getNewCodeFromCodeMapping(const std::string& code) override
    {
        const auto found = mapping.find(code);
        return found == mapping.end() ? std::string() : found->second;
    }
    using IDataCenter::setKLineDatas;
    // Frees the records of the previous table, then copies the new one with its raw pointers,
    // which this object deletes from then on. The table passed in must not be the stats member
    // itself, as that is emptied before the copy.
    void setKLineDatas(const KLineStatTable& table) override
    {
        release();
        stats = table;
        ++handOvers;
    }

    std::map<std::string, std::string> mapping;
    KLineStatTable stats;
    int handOvers = 0;

private:
    // Clears the map after deleting, so that a second call, such as the one from the destructor,
    // finds nothing left to delete.
    void release()
    {
        for (auto& code : stats) {
            for (auto& day : code.second) {
                delete day.second;
            }
        }
        stats.clear();
    }
};

// Wraps day documents in the persisted form, an object with one "content" array. This is the shape
// getBsonObjectListField reads.
bson::BSONObj days(const std::vector<bson::BSONObj>& content)
{
    bson::BSONArrayBuilder array;
    for (const bson::BSONObj& day : content) {
        array.append(day);
    }
    return BSON("content" << array.arr());
}

class KLineStatTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a store that
    // could not be opened.
    void SetUp() override
    {
        ASSERT_TRUE(persist::CPersistService::instance()->openInMemory());
        m_traderCenter->setDataCenter(m_dataCenter);
    }
    // The service is a process-wide instance that outlives the fixture. It is opened again in
    // memory so that one test's statistics are not left for the next.
    void TearDown() override { persist::CPersistService::instance()->openInMemory(); }

    // Writes one hash per market, with the codes as field names; SH goes to "PB_KLINE_STAT_SH".
    // The two lists are parallel: the value at an index belongs to the name at the same index.
    void persistHash(const std::string& market, const std::map<std::string, bson::BSONObj>& fields)
    {
        std::vector<std::string> names;
        std::vector<bson::BSONObj> values;
        for (const auto& field : fields) {
            names.push_back(field.first);
            values.push_back(field.second);
        }
        ASSERT_TRUE(persist::CPersistService::instance()->asyncWriteHashDatas("PB_KLINE_STAT_" + market, names, values,
                                                                              true, "", true));
    }
    std::size_t countLines(const std::string& text) const
    {
        const std::vector<std::string> lines = m_log.messages();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
    }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CStatDataCenter> m_dataCenter = boost::make_shared<CStatDataCenter>();
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

TEST_F(KLineStatTest, StatisticsByMarketCodeAndDate)
{
    // The second day mixes number types on purpose: a volume of 200.7 must be cut to 200, and an
    // integer amount of 7 must read as 7.0.
    persistHash("SH", {
                          {"600000", days({BSON("date" << 20240102 << "volume" << 100 << "amount" << 1.5e6),
                                           BSON("date" << 20240103 << "volume" << 200.7 << "amount" << 7)})},
                          {"000001", days({BSON("date" << 20240102 << "volume" << 1)})},   // an index: skipped
                      });
    persistHash("BJ", {
                          {"430001", days({BSON("date" << 20240102 << "volume" << 5 << "amount" << 50.0),
                                           BSON("volume" << 6),   // no date: skipped
                                           BSON("date" << 20240103 << "volume" << 7)})},
                          {"830799", days({BSON("date" << 20240102 << "volume" << 8)})},
                          {"899050", days({BSON("date" << 20240102 << "volume" << 9)})},   // an index: skipped
                          {"830800", BSON("content" << "none")},   // counted, no days
                      });
    // The new code takes the place of the old one in the key, giving BJ_920001. The code 830799
    // has no mapping and keeps its own.
    m_dataCenter->mapping["430001"] = "920001";
    m_dataCenter->mapping["600000"] = "600999";   // only Beijing and NEEQ codes are mapped

    // Nothing was written for SZ. An empty market is logged and passed over, and the markets after
    // it are still read.
    DataHelper::getKlineDataFromPersist({"SZ", "BJ", "SH"}, 0);

    // All markets are gathered into one table and handed over together, so three markets give one
    // call.
    ASSERT_EQ(m_dataCenter->handOvers, 1);
    const IDataCenter::KLineStatTable& stats = m_dataCenter->stats;
    std::vector<std::string> keys;
    for (const auto& entry : stats) {
        keys.push_back(entry.first);
    }
    // The code 830800 is absent too: it has no days, so no entry is made for it even though it is
    // counted in the log.
    EXPECT_EQ(keys, (std::vector<std::string>{"BJ_830799", "BJ_920001", "SH_600000"}));
    const IDataCenter::KLineStatMap& sh = stats.at("SH_600000");
    ASSERT_EQ(sh.size(), 2u);
    EXPECT_EQ(sh.at(20240102)->m_nVolume, 100);
    EXPECT_DOUBLE_EQ(sh.at(20240102)->m_dAmount, 1.5e6);
    EXPECT_EQ(sh.at(20240103)->m_nVolume, 200);
    EXPECT_DOUBLE_EQ(sh.at(20240103)->m_dAmount, 7.0);
    const IDataCenter::KLineStatMap& bj = stats.at("BJ_920001");
    ASSERT_EQ(bj.size(), 2u);
    EXPECT_EQ(bj.at(20240102)->m_nVolume, 5);
    EXPECT_EQ(bj.at(20240103)->m_nVolume, 7);   // the day without date did not overwrite it
    // The day has no amount. The missing value reads as 0 and does not cause the day to be
    // dropped.
    EXPECT_DOUBLE_EQ(bj.at(20240103)->m_dAmount, 0.0);
    EXPECT_EQ(stats.at("BJ_830799").at(20240102)->m_nVolume, 8);

    EXPECT_EQ(countLines("getKlineDataFromPersist start"), 1u);
    EXPECT_EQ(countLines("getKlineDataFromPersist key PB_KLINE_STAT_SZ is empty"), 1u);
    EXPECT_EQ(countLines("getKlineDataFromPersist key PB_KLINE_STAT_BJ code 430001: a day without date is skipped"),
              1u);
    // The line names the code before mapping, and its size is the number of stored day documents.
    // The one without a date is included, so it says 3 while two records are kept.
    EXPECT_EQ(countLines("getKlineDataFromPersist key PB_KLINE_STAT_BJ market BJ code 430001, size 3"), 1u);
    EXPECT_EQ(countLines("getKlineDataFromPersist key PB_KLINE_STAT_BJ market BJ code 830800, size 0"), 1u);
    // Of the four codes in the hash the index 899050 is left out, which leaves three. The code
    // without days still counts.
    EXPECT_EQ(countLines("getKlineDataFromPersist key PB_KLINE_STAT_BJ market BJ raw_size 4, size 3"), 1u);
    EXPECT_EQ(countLines("getKlineDataFromPersist key PB_KLINE_STAT_SH market SH raw_size 2, size 1"), 1u);
    // The sum over the markets, 3 from BJ and 1 from SH. It is one more than the three keys handed
    // over, again because of 830800.
    EXPECT_EQ(countLines("getKlineDataFromPersist finished, size 4"), 1u);
}

TEST_F(KLineStatTest, NothingPersistedAndNoDataCenter)
{
    DataHelper::getKlineDataFromPersist({"SH"}, 0);
    EXPECT_EQ(m_dataCenter->handOvers, 1);   // an empty map
    EXPECT_TRUE(m_dataCenter->stats.empty());
    EXPECT_EQ(countLines("getKlineDataFromPersist finished, size 0"), 1u);

    // Written so that there is something to load: the missing data center is then the only reason
    // why no second hand-over happens.
    persistHash("SH", {{"600000", days({BSON("date" << 20240102 << "volume" << 1)})}});
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    DataHelper::getKlineDataFromPersist({"SH"}, 0);
    EXPECT_EQ(m_dataCenter->handOvers, 1);
    EXPECT_EQ(countLines("[getKlineDataFromPersist] no data center is registered: nothing loaded"), 1u);
}

TEST(BsonObjectListFieldTest, ContentArray)
{
    // Starts with one element so that the cases can be told apart: a list left untouched still has
    // one, and a filled one has two and not three, since the old content is replaced.
    std::vector<bson::BSONObj> out(1, BSON("kept" << 1));
    // The result says whether the field exists, not whether it could be used: a missing "content"
    // gives false, while one that is a number gives true.
    EXPECT_FALSE(getBsonObjectListField(BSON("other" << 1), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(getBsonObjectListField(BSON("content" << 3), out));   // no array: out untouched
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(getBsonObjectListField(BSON("content" << BSON_ARRAY(BSON("date" << 1) << 5)), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["date"].Int(), 1);
    // The 5 is no document but keeps its place as an empty object, so the positions in the list
    // match those in the array.
    EXPECT_TRUE(out[1].isEmpty());
}

}  // namespace
}  // namespace qnservice
