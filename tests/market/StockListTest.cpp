// Stock lists from the fake quote server: the start-up load of every exchange (trade days, requests, progress,
// exempt, bank and outer markets, retries and give-ups, outer-market summaries, open-fund plans) and the list of
// one market as of a date.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "config/ConfigCollector.h"
#include "market/InstrumentHelper.h"
#include "net/FakeQuoteServer.h"
#include "net/RPCEngine.h"
#include "records/MarketRecords.h"
#include "records/MarketTableRecords.h"
#include "support/CapturingAppender.h"
#include "support/SleepRecorder.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/Compression.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"
#include "zentar/Zentar.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
using Instruments = std::vector<boost::shared_ptr<CInstrumentDetail>>;
using Exchanges = std::vector<boost::shared_ptr<CExchangeDetail>>;
using Progress = std::tuple<int, std::string, std::string>;
// The names under which the fake server files its tables and requests: calendars are asked by
// count, lists by day.
constexpr const char* kCount = "requestByCount";
constexpr const char* kDaily = "requestByDaily";

long long dayMs(int date)
{
    return utils::timeToMilliseconds(date, 0);
}

// The days go in exactly as given, one row with column "0" per day inside the array "C". They are
// not sorted, so a test can tell the last row from the largest day.
bson::BSONObj calendarTable(const std::vector<long long>& days)
{
    bson::BSONArrayBuilder rows;
    for (long long day : days) {
        rows.append(BSON("0" << day));
    }
    return BSON("C" << rows.arr());
}

// A table document of rows "0", "1", ...
bson::BSONObj tableOf(const std::vector<bson::BSONObj>& rows)
{
    bson::BSONObjBuilder table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.append(std::to_string(i), rows[i]);
    }
    return table.obj();
}

// A row that the general, non-stock lists keep: the raw code in column 33 equals the code and
// column 25 is 1. Changing either gets the row dropped, which the test of dropped rows relies on.
bson::BSONObj futureRow(const std::string& code)
{
    return BSON("0" << code << "33" << code << "1" << "name" + code << "25" << 1);
}

// Takes raw bytes instead of a document, so a test can also pack nothing at all, or bytes that are
// no valid document.
bson::BSONObj zlibReply(const std::vector<unsigned char>& inflated)
{
    std::vector<unsigned char> bytes;
    utils::zlibCompress(inflated, bytes);
    bson::BSONObjBuilder reply;
    reply.appendBinData("Z", static_cast<int>(bytes.size()), mongo::BinDataGeneral, bytes.data());
    return reply.obj();
}

std::vector<std::string> codes(const Instruments& instruments)
{
    std::vector<std::string> result;
    for (const boost::shared_ptr<CInstrumentDetail>& instrument : instruments) {
        result.push_back(instrument->ExchangeID + ":" + instrument->InstrumentID);
    }
    return result;
}

std::vector<std::string> fieldNames(const bson::BSONObj& document)
{
    std::vector<std::string> names;
    for (bson::BSONObjIterator it(document); it.more();) {
        names.push_back(it.next().fieldName());
    }
    return names;
}

// The configuration is one object for the whole process. Clearing it before and after each test
// keeps a retry limit or an exempt market from reaching the next test. The loader's inputs and
// outputs are members, so a test can fill the lists before it loads.
class StockListTest : public ::testing::Test {
protected:
    StockListTest() { ConfigCollector::instance()->clear(); }
    ~StockListTest() override { ConfigCollector::instance()->clear(); }

    // Files the table under metaId 2, the one a calendar request carries, and in the whole-table
    // form.
    void serveCalendar(const std::string& market, const std::vector<long long>& days)
    {
        m_server.setTable(kCount, 2, market, calendarTable(days), CFakeQuoteServer::FORM_WHOLE);
    }
    // The form has to suit the market: the tests serve SH and SZ in the daily form and other
    // markets as zlib. Serving the same market again replaces its list.
    void serveList(const std::string& market, const std::vector<bson::BSONObj>& rows, CFakeQuoteServer::EForm form)
    {
        m_server.setTable(kDaily, 2000, market, tableOf(rows), form);
    }
    // The exchange, instrument and code lists are passed as they stand and are not cleared here,
    // so whatever a test put in beforehand takes part in the load.
    void load(const std::set<std::string>& markets)
    {
        InstrumentHelper::getStockListFromNet(markets, m_exchanges, m_instruments, m_shanghaiCodes, m_count, m_daily,
                                              m_progress);
    }
    // Until this is called m_progress is an empty function, so tests that skip it also cover a
    // load without a progress callback. Call it before load.
    void recordProgress()
    {
        m_progress = [this](int code, std::string market, std::string day) {
            m_progressCalls.emplace_back(code, market, day);
        };
    }
    std::vector<std::string> exchangeDays() const
    {
        std::vector<std::string> days;
        for (const boost::shared_ptr<CExchangeDetail>& exchange : m_exchanges) {
            days.push_back(exchange->m_strExchangeID + "=" + exchange->m_strTradeDay);
        }
        return days;
    }
    std::vector<std::string> lines(int level) const { return m_log.messagesAt(level); }
    // Counts lines equal to the whole text, so a longer line that merely contains it does not
    // count.
    std::size_t countLines(int level, const std::string& text) const
    {
        const std::vector<std::string> all = lines(level);
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
    }

    // Members are built in this order and destroyed in reverse, so the watchdog, being first, also
    // covers the setup and teardown of the others. A retry loop that never ends would otherwise
    // hang the run.
    test::CWatchdog m_watchdog{std::chrono::seconds(60)};
    test::CTraderCenterScope m_traderCenter;
    test::CSleepRecorder m_sleeps;
    CFakeQuoteServer m_server;
    // Both request functions are taken from m_server while the members are built, so they have to
    // stay declared after it.
    QuoteRequestFunction m_count = m_server.countRequestFunction();
    QuoteRequestFunction m_daily = m_server.dailyRequestFunction();
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
    boost::function<void(int, std::string, std::string)> m_progress;
    std::vector<Progress> m_progressCalls;
    Exchanges m_exchanges;
    Instruments m_instruments;
    std::set<std::string> m_shanghaiCodes;
};

TEST_F(StockListTest, AStockMarketIsAskedForItsDayThenForItsListOfThatDay)
{
    // The day asked for is the last row, not the largest; the calendar counting days since listing is sorted.
    serveCalendar("SH", {dayMs(20240102), dayMs(20240104), dayMs(20240103)});
    // Stock rows carry their codes as numbers. The loader turns them into six-digit text, as the
    // SZ test with codes 1, 2 and 3 shows.
    serveList("SH", {BSON("0" << 600000 << "1" << "浦发银行" << "20" << 20240103), BSON("0" << 600004)},
              CFakeQuoteServer::FORM_DAILY);
    recordProgress();
    load({"SH"});

    const std::vector<bson::BSONObj> calendarRequests = m_server.requests(kCount);
    ASSERT_EQ(calendarRequests.size(), 1u);
    EXPECT_EQ(fieldNames(calendarRequests[0]), (std::vector<std::string>{"traderDate", "market", "stock", "metaId",
                                                                         "period", "startTime", "timeTag", "count"}));
    EXPECT_EQ(calendarRequests[0].getIntField("count"), 1);
    const std::vector<bson::BSONObj> listRequests = m_server.requests(kDaily);
    ASSERT_EQ(listRequests.size(), 1u);
    const bson::BSONObj& list = listRequests[0];
    EXPECT_EQ(fieldNames(list), (std::vector<std::string>{"market", "stock", "metaId", "period", "timeTag", "compress",
                                                          "stockList", "fields"}));
    EXPECT_EQ(list.getStringField("stock"), std::string("XXXXXX"));
    EXPECT_EQ(list.getField("metaId").type(), bson::kNumberInt);
    EXPECT_EQ(list.getIntField("metaId"), 2000);
    EXPECT_EQ(list.getField("period").Long(), 86400000LL);
    // The list is asked for the trade day just learnt, 20240103, although 20240104 also stands in
    // the calendar.
    EXPECT_EQ(list.getField("timeTag").Long(), dayMs(20240103));
    EXPECT_TRUE(list.getBoolField("compress"));
    EXPECT_TRUE(list.getBoolField("stockList"));
    std::vector<std::string> fields;
    for (const bson::BSONElement& field : list.getField("fields").Array()) {
        fields.push_back(field.String());
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "2", "5", "6", "7", "8", "20", "21", "18", "50", "57", "69", "70",
                                                "49", "92", "56", "106", "107", "108", "109"}));
    // A BSON array names its elements by index, so the last of the twenty columns must be called
    // "19". A builder that numbered them wrongly would still pass the comparison of values above.
    EXPECT_EQ(fieldNames(list.getField("fields").Obj())[19], "19");

    EXPECT_EQ(exchangeDays(), (std::vector<std::string>{"SH=20240103"}));
    EXPECT_EQ(m_progressCalls, (std::vector<Progress>{Progress{10000, "SH", "20240103"}}));
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SH:600000", "SH:600004"}));
    EXPECT_EQ(m_instruments[0]->DayCountFromIPO, 2);
    // The loader reserves room ahead of reading, even for two rows. The check is for at least 8192
    // because reserve may allocate more.
    EXPECT_GE(m_instruments.capacity(), 8192u);
    // Codes of the SH list are also gathered without their market. The SHFI list later leaves out
    // the codes found in this set.
    EXPECT_EQ(m_shanghaiCodes, (std::set<std::string>{"600000", "600004"}));
    // The two outer-market entries are looked for after every load, so a load that never asked for
    // them still writes both warnings.
    EXPECT_EQ(lines(log4cxx::Level::WARN_INT),
              (std::vector<std::string>{"can not find WP marker!", "can not find YSWP marker!"}));
    const std::vector<std::string> info = lines(log4cxx::Level::INFO_INT);
    EXPECT_EQ(info, (std::vector<std::string>{">>> loading stock list of market SH",
                                              "get trade date for market SH succeed, current trade date is " +
                                                  std::to_string(dayMs(20240103)),
                                              "[wp] market:SH -> tradeDate:20240103",
                                              "size of stock list for all market is 2"}));
    // A load that succeeds at the first attempt never pauses.
    EXPECT_TRUE(m_sleeps.pauses().empty());
}

TEST_F(StockListTest, ExemptBankAndOuterMarketsWithoutACalendar)
{
    // The exemption names the quote server's market "SF", while the loaded exchange appears as
    // SHFE. The market set passed to load takes either name, as other tests ask for "SHFE".
    ConfigCollector::instance()->loadFromJson(R"({"groups": {"isExemptTradingday": ["SF"]}})");
    // Exempt: no day, the list of day 0, no progress. Bank: day 0 is its day. Outer: today, in seconds.
    serveList("SF", {futureRow("cu2405")}, CFakeQuoteServer::FORM_ZLIB);
    serveList("BANK", {BSON("0" << "b1" << "33" << "b1")}, CFakeQuoteServer::FORM_ZLIB);
    // The calendar exists but has no rows. For this market that counts as day 0 and not as a
    // failure, which gives the trade day 19700101 further down.
    serveCalendar("BANK", {});
    serveList("WP", {}, CFakeQuoteServer::FORM_ZLIB);
    recordProgress();
    // The clock is read before and after the load because the outer market is asked for the
    // current second. Its time tag must lie between the two readings; a tag in milliseconds would
    // be far too large.
    const long long before = static_cast<long long>(std::time(nullptr));
    load({"SF", "BANK", "WP"});
    const long long after = static_cast<long long>(std::time(nullptr));

    EXPECT_EQ(countLines(log4cxx::Level::WARN_INT, "get trade date for market SF failed, response is empty."), 1u);
    std::vector<long long> timeTags;
    for (const bson::BSONObj& request : m_server.requests(kDaily)) {
        timeTags.push_back(request.getField("timeTag").Long());
        // The column list belongs to the stock market requests; none of these three markets sends
        // one.
        EXPECT_FALSE(request.hasField("fields"));
    }
    ASSERT_EQ(timeTags.size(), 3u);   // SHFE, BANK, WP in the exchange table's order
    EXPECT_EQ(timeTags[0], 0);
    EXPECT_EQ(timeTags[1], 0);
    EXPECT_GE(timeTags[2], before);
    EXPECT_LE(timeTags[2], after);
    const std::string todayText = std::to_string(utils::secondsToDate(before));
    // WP gave way to the two exchanges behind it, with its day.
    EXPECT_EQ(exchangeDays(), (std::vector<std::string>{"SHFE=", "BANK=19700101", "GLOBEX=" + todayText,
                                                        "SGX=" + todayText}));
    // The entry for WP is replaced by two exchanges at its place in the list, yet the progress
    // call below still reports the name WP.
    EXPECT_EQ(m_exchanges[2]->m_strExchangeName, "芝加哥期货交易所");
    EXPECT_EQ(m_exchanges[3]->m_strExchangeName, "新加坡交易所");
    EXPECT_EQ(m_progressCalls, (std::vector<Progress>{Progress{10000, "BANK", "19700101"},
                                                      Progress{10000, "WP", todayText}}));
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SHFE:cu2405", "BANK:b1"}));
    EXPECT_EQ(lines(log4cxx::Level::WARN_INT).back(), "can not find YSWP marker!");
}

TEST_F(StockListTest, YswpGivesWayToTheTwoSingaporeExchanges)
{
    boost::shared_ptr<CExchangeDetail> yswp(new CExchangeDetail());
    yswp->m_strExchangeID = "YSWP";
    yswp->m_nExchangeFlag = 7;
    // An entry that is already in the list is worked on although the market set passed to load is
    // empty. Its flag of 7 is there to show that both replacements inherit it.
    m_exchanges.push_back(yswp);
    serveList("YSWP", {}, CFakeQuoteServer::FORM_ZLIB);
    load({});
    ASSERT_EQ(m_exchanges.size(), 2u);
    for (const boost::shared_ptr<CExchangeDetail>& exchange : m_exchanges) {
        EXPECT_EQ(exchange->m_strExchangeName, "新加坡交易所");
        EXPECT_EQ(exchange->m_nExchangeFlag, 7);
        EXPECT_EQ(exchange->m_strTradeDay, std::to_string(utils::secondsToDate(std::time(nullptr))));
    }
    EXPECT_EQ(m_exchanges[0]->m_strExchangeID, "SGX-A");
    EXPECT_EQ(m_exchanges[1]->m_strExchangeID, "SGX-B");
}

TEST_F(StockListTest, AMissingDayAndMissingDataAreAskedAgainAfterASecond)
{
    int calendarCalls = 0;
    const QuoteRequestFunction count = [&](bson::BSONObj request) {
        // No calendar twice, then one.
        return ++calendarCalls <= 2 ? bson::BSONObj() : m_server.answer(kCount, request);
    };
    int listCalls = 0;
    const QuoteRequestFunction daily = [&](bson::BSONObj request) {
        ++listCalls;
        if (listCalls == 1) {
            return tableOf({futureRow("plain")});   // no "Z"
        }
        if (listCalls == 2) {
            // The reply has its "Z" and inflates without error, but to no bytes at all. The loader
            // asks again here too, without repeating the rawObj warning, which is counted once
            // below.
            return zlibReply({});   // inflates to nothing
        }
        return m_server.answer(kDaily, request);
    };
    serveCalendar("SF", {dayMs(20240105)});
    serveList("SF", {futureRow("cu2405"), futureRow("cu2406")}, CFakeQuoteServer::FORM_ZLIB);
    InstrumentHelper::getStockListFromNet({"SHFE"}, m_exchanges, m_instruments, m_shanghaiCodes, count, daily,
                                          m_progress);
    EXPECT_EQ(calendarCalls, 3);
    EXPECT_EQ(listCalls, 3);
    EXPECT_EQ(countLines(log4cxx::Level::WARN_INT, "get trade date for market SF failed"), 2u);
    EXPECT_EQ(countLines(log4cxx::Level::WARN_INT, "getStockListFromNet rawObj error market is SF"), 1u);
    // Two pauses come from the two missing calendars and two from the two unusable lists, one
    // second each. Attempts that throw wait three seconds instead, as the next tests show.
    EXPECT_EQ(m_sleeps.pauses(), (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SHFE:cu2405", "SHFE:cu2406"}));
    EXPECT_EQ(exchangeDays(), (std::vector<std::string>{"SHFE=20240105"}));
}

TEST_F(StockListTest, AnExchangeFailingUntilTheLimitIsGivenUpAndTheNextOneLoads)
{
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 3);
    // Entered beforehand with an older trade day. Giving up on its calendar must leave that day
    // alone instead of blanking it.
    boost::shared_ptr<CExchangeDetail> known(new CExchangeDetail());
    known->m_strExchangeID = "SHFE";
    known->m_strTradeDay = "20231229";
    m_exchanges.push_back(known);
    m_server.setError(kCount, 2, "SF", 500, "calendar down");       // SHFE: no day
    serveCalendar("SZ", {dayMs(20240105)});
    m_server.setError(kDaily, 2000, "SZ", 500, "list down");         // SZ: a day, but no list
    serveCalendar("SH", {dayMs(20240105)});
    serveList("SH", {BSON("0" << 600000)}, CFakeQuoteServer::FORM_DAILY);
    recordProgress();
    load({"SZ", "SH"});

    // The exchanges come in the order of the exchange table, not in that of the request. SHFE is
    // worked on because it was in the list, though the set names just SZ and SH.
    EXPECT_EQ(exchangeDays(), (std::vector<std::string>{"SHFE=20231229", "SH=20240105", "SZ=20240105"}));
    EXPECT_EQ(m_progressCalls, (std::vector<Progress>{Progress{10000, "SH", "20240105"},
                                                      Progress{10000, "SZ", "20240105"}}));
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SH:600000"}));
    // The SF calendar is asked three times, up to the limit, and those of SH and SZ once each. For
    // the lists it is SH once and SZ three times.
    EXPECT_EQ(m_server.requests(kCount).size(), 3u + 1u + 1u);
    EXPECT_EQ(m_server.requests(kDaily).size(), 1u + 3u);
    // There is no pause after the last failed attempt: a limit of 3 gives two pauses per step
    // given up, and two steps are given up here.
    EXPECT_EQ(m_sleeps.pauses(), (std::vector<double>{3.0, 3.0, 3.0, 3.0}));
    EXPECT_EQ(countLines(log4cxx::Level::WARN_INT, "get trade date for market SF failed, unknown exception"), 3u);
    EXPECT_EQ(countLines(log4cxx::Level::WARN_INT,
                         "getStockListFromNet : exchange = SZ, get stock list unknown error."),
              3u);
    EXPECT_EQ(lines(log4cxx::Level::ERROR_INT).size(), 2u);   // one give-up line per step given up
    // The engine is shared by the whole process and may hold lines of other tests, so the two
    // messages are searched for instead of comparing the full log.
    const std::vector<std::string> engine = utils::CSingletonT<net::RPCEngine>::instance()->getLogLines();
    EXPECT_NE(std::find(engine.begin(), engine.end(), "[initlialize] 获取SF交易日期出现异常"), engine.end());
    EXPECT_NE(std::find(engine.begin(), engine.end(), "[initlialize] 获取SZ合约列表出现异常"), engine.end());
}

// The trade day is set and reported before the list is asked: a list given up leaves the exchange exactly as an
// empty market leaves it, and only the give-up line, one per step given up, tells the two apart.
TEST_F(StockListTest, AListGivenUpDiffersFromAnEmptyMarketOnlyByItsGiveUpLine)
{
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 2);
    serveCalendar("SH", {dayMs(20240105)});
    serveList("SH", {}, CFakeQuoteServer::FORM_DAILY);                // SH: empty
    serveCalendar("SZ", {dayMs(20240105)});
    m_server.setError(kDaily, 2000, "SZ", 500, "list down");         // SZ: given up at the list
    m_server.setError(kCount, 2, "SF", 500, "calendar down");        // SHFE: given up at the trade day
    recordProgress();
    load({"SH", "SZ", "SHFE"});

    EXPECT_TRUE(m_instruments.empty());
    // SHFE stays in the list with an empty trade day: giving up on an exchange does not remove it.
    EXPECT_EQ(exchangeDays(), (std::vector<std::string>{"SHFE=", "SH=20240105", "SZ=20240105"}));
    EXPECT_EQ(m_progressCalls, (std::vector<Progress>{Progress{10000, "SH", "20240105"},
                                                      Progress{10000, "SZ", "20240105"}}));
    EXPECT_EQ(m_server.requests(kDaily).size(), 1u + 2u);   // SHFE's list is not asked
    // The lines follow the order of work, SHFE first. Each names the market and the number of
    // attempts and ends with the last error document. The label before the colon tells the
    // trade-day step from the list step.
    EXPECT_EQ(lines(log4cxx::Level::ERROR_INT),
              (std::vector<std::string>{
                  "getStockListFromNet trade date: quote server requests for market SF given up after 2 failed "
                  "attempts (retry limit): { \"code\" : 500, \"message\" : \"calendar down\" }",
                  "getStockListFromNet: quote server requests for market SZ given up after 2 failed attempts "
                  "(retry limit): { \"code\" : 500, \"message\" : \"list down\" }"}));
}

TEST_F(StockListTest, APassFailingAtALateRowLeavesNoDuplicate)
{
    serveCalendar("SH", {dayMs(20240105)});
    serveCalendar("OF", {dayMs(20240105)});
    const std::vector<bson::BSONObj> shRows = {BSON("0" << 600000), BSON("0" << 600004)};
    const std::vector<bson::BSONObj> ofRows = {BSON("0" << "000001" << "33" << "000001"),
                                               BSON("0" << "000002" << "33" << "000002")};
    serveList("SH", shRows, CFakeQuoteServer::FORM_DAILY);
    serveList("OF", ofRows, CFakeQuoteServer::FORM_ZLIB);
    std::set<std::string> failed;
    const QuoteRequestFunction daily = [&](bson::BSONObj request) {
        const std::string market = request.getStringField("market");
        // insert reports true the first time it sees a market, so each market gets exactly one
        // broken reply and a good one from then on.
        if (failed.insert(market).second) {
            // The first pass of each market breaks at its last row, after the others were read.
            bson::BSONObjBuilder table;
            table.appendElements(tableOf(market == "SH" ? shRows : ofRows));
            // Text where a row is expected makes the pass throw. It is appended last, so the good
            // rows before it have already been read by then.
            table.append("9", "not a row");
            // Each market has to get its own form, as otherwise the pass would break while opening
            // the reply and never reach the rows. The lambda is called on the spot to fit the zlib
            // steps into the conditional expression.
            return market == "SH" ? zentar::zentarDailyCompress(market, table.obj()) : [&] {
                const bson::BSONObj broken = table.obj();
                const unsigned char* begin = reinterpret_cast<const unsigned char*>(broken.objdata());
                return zlibReply(std::vector<unsigned char>(begin, begin + broken.objsize()));
            }();
        }
        return m_server.answer(kDaily, request);
    };
    // A code the caller already holds. Undoing the failed pass must not remove it together with
    // the codes of that pass.
    m_shanghaiCodes.insert("500001");
    InstrumentHelper::getStockListFromNet({"SH", "OF"}, m_exchanges, m_instruments, m_shanghaiCodes, m_count, daily,
                                          m_progress);
    // The open-fund rows do not appear here because they become fund plans, which are read from
    // the instrument centre below. Both outputs have to be free of the rows of the failed pass.
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SH:600000", "SH:600004"}));
    EXPECT_EQ(m_shanghaiCodes, (std::set<std::string>{"500001", "600000", "600004"}));
    const std::vector<boost::shared_ptr<COTCFundPlanInfo>> plans = test::CTraderCenterScope::instCenter()->getFundPlanInfos();
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0]->InstrumentID, "000001");
    EXPECT_EQ(plans[1]->InstrumentID, "000002");
    // One retry per market, each after the three-second pause that follows an exception.
    EXPECT_EQ(m_sleeps.pauses(), (std::vector<double>{3.0, 3.0}));
}

TEST_F(StockListTest, WithoutAnInstrumentCentreTheFundPlansAreNotHandedOver)
{
    serveCalendar("OF", {dayMs(20240105)});
    serveList("OF", {BSON("0" << "000001")}, CFakeQuoteServer::FORM_ZLIB);
    // A null centre stands for a process in which none was registered. The load must end normally
    // with one error line and not fail on the null pointer when it comes to hand the plans over.
    m_traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    load({"OF"});
    EXPECT_TRUE(m_instruments.empty());
    EXPECT_EQ(lines(log4cxx::Level::ERROR_INT),
              (std::vector<std::string>{"[getStockListFromNet] no instrument centre is registered: nothing loaded"}));
}

TEST_F(StockListTest, OversizedOrMisdeclaredReplyTablesAreRefusedWithAClearError)
{
    // With a limit of 1 the first failure already gives up, so each start-up load makes one list
    // request and writes one give-up line.
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 1);
    // 17 MiB that declare themselves as a document of that size.
    std::vector<unsigned char> huge(17u << 20, 0);
    const uint32_t size = static_cast<uint32_t>(huge.size());
    for (int i = 0; i < 4; ++i) {
        // Writes the length in little-endian order, as BSON stores it: 17825792 is 0x01100000, so
        // the bytes are 00 00 10 01. The declared and the actual size agree, which leaves the size
        // limit as the reason for refusal.
        huge[i] = static_cast<unsigned char>(size >> (8 * i));
    }
    const bson::BSONObj valid = tableOf({futureRow("cu2405")});
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(valid.objdata());
    std::vector<unsigned char> trailing(begin, begin + valid.objsize());
    trailing.push_back(0);   // one byte more than the document declares

    for (const std::vector<unsigned char>* inflated : {&huge, &trailing}) {
        // Both tables run through the same fixture, so the log and the lists of the first round
        // have to go before the lines of the second are counted.
        m_log.appender().clear();
        m_instruments.clear();
        m_exchanges.clear();
        const bson::BSONObj reply = zlibReply(*inflated);
        const QuoteRequestFunction daily = [&reply](bson::BSONObj) { return reply; };
        std::vector<long long> days;
        // The dated loader runs first, so errors[0] is its line, errors[1] the cause found by the
        // start-up loader and errors[2] the give-up. The first two are equal because both loaders
        // report the same refusal.
        InstrumentHelper::getStockListByDatetime(daily, m_instruments, dayMs(20240105), "SHFE", days);
        serveCalendar("SF", {dayMs(20240105)});
        InstrumentHelper::getStockListFromNet({"SHFE"}, m_exchanges, m_instruments, m_shanghaiCodes, m_count, daily,
                                              m_progress);
        EXPECT_TRUE(m_instruments.empty());
        const std::vector<std::string> errors = lines(log4cxx::Level::ERROR_INT);
        ASSERT_EQ(errors.size(), 3u);   // twice the cause, once the give-up
        EXPECT_EQ(errors[0], errors[1]);
        EXPECT_EQ(errors[0], inflated == &huge ? "zlib reply: \"Z\" inflates past the BSON limit of 16777216 bytes"
                                               : "zlib reply: the " + std::to_string(trailing.size()) +
                                                     " inflated bytes declare a document of " +
                                                     std::to_string(valid.objsize()) + " bytes");
        // The dated loader has no retry and therefore no give-up line. It ends with this one line
        // at INFO level, after the error that names the cause.
        EXPECT_EQ(countLines(log4cxx::Level::INFO_INT,
                             "[getStockListByDatetime] exchange = SHFE, get stock list unknown error."),
                  1u);
    }
}

TEST_F(StockListTest, OneBeijingReplyServesBothLoaders)
{
    // Neither row has column 25, and both are kept all the same, unlike futures rows. The first
    // carries "B" in column 57, which has to become trade kind 2 in both loaders; the second
    // leaves that column out.
    const std::vector<bson::BSONObj> rows = {BSON("0" << "830001" << "33" << "830001" << "1" << "北证A" << "57" << "B"),
                                             BSON("0" << "430002" << "33" << "430002" << "1" << "北证B")};
    serveCalendar("BJ", {dayMs(20240105)});
    serveList("BJ", rows, CFakeQuoteServer::FORM_ZLIB);
    load({"BJ"});
    Instruments dated;
    std::vector<long long> days{dayMs(20240105)};
    InstrumentHelper::getStockListByDatetime(m_daily, dated, dayMs(20240105), "BJ", days);
    // These are ASSERTs because the loop below indexes both lists by the same position.
    ASSERT_EQ(codes(m_instruments), (std::vector<std::string>{"BJ:830001", "BJ:430002"}));
    ASSERT_EQ(codes(dated), codes(m_instruments));
    for (std::size_t i = 0; i < dated.size(); ++i) {
        EXPECT_EQ(dated[i]->InstrumentName, m_instruments[i]->InstrumentName);
        EXPECT_EQ(dated[i]->TradeKind, m_instruments[i]->TradeKind);
        // The rows have no column 21, so the expiry date falls back to "99999999".
        EXPECT_EQ(dated[i]->ExpireDate, "99999999");
    }
    EXPECT_EQ(dated[0]->TradeKind, 2);
}

// The rows a loader's maps drop are named in one INFO line per market and load, by reason; a reply with none
// dropped writes no such line, nor does an SHFI reply whose only drops are the stock list's codes.
TEST_F(StockListTest, DroppedRowsAreNamedInOneLinePerMarketByReason)
{
    const bson::BSONObj copper = BSON("0" << "cu2405" << "33" << "cu2405" << "1" << "沪铜2405" << "10" << "cu" << "9"
                                          << 5 << "18" << 10.0 << "25" << 1 << "21" << "20240515");
    const bson::BSONObj otherRawCode = BSON("0" << "cu2406" << "33" << "cu2406.SF" << "25" << 1);
    const bson::BSONObj untradable = BSON("0" << "cu2407" << "33" << "cu2407" << "25" << 0);
    // What a host sends from the stock row's columns alone: no "33", no "25".
    const bson::BSONObj stockShaped = BSON("0" << "cu2408" << "1" << "沪铜2408" << "18" << 10.0);
    const std::string bothReasons =
        "2 row(s) dropped: 1 with column 33 (raw code) unlike column 0, 1 not tradable (column 25 is 0 or missing)";
    // The replies are keyed by the name the loader asks for. For the same exchange that is "SF" in
    // the start-up loader and "SHFE" in the dated one, and the log lines use those same names.
    struct Case {
        const char* name;
        bool byDate;
        std::set<std::string> markets;   // the start-up loader's; the dated one asks the first
        std::vector<std::pair<std::string, std::vector<bson::BSONObj>>> replies;
        std::vector<std::string> codes;
        std::vector<std::string> droppedLines;
    };
    // The limits of each reason lie in these rows. Stock codes run from 0 to 999999, so 1000000
    // and -1 fall out. A futures code sent as the number 2405 is no text and counts as no code. In
    // SHFI, 110001 goes silently because the SH list already has it, while 240001 stays.
    const std::vector<Case> cases = {
        {"a futures list at start-up", false, {"SHFE"}, {{"SF", {copper, otherRawCode, untradable}}},
         {"SHFE:cu2405"}, {"getStockListFromNet SF: " + bothReasons}},
        {"a futures list as of a date", true, {"SHFE"}, {{"SHFE", {copper, otherRawCode, untradable}}},
         {"SHFE:cu2405"}, {"[getStockListByDatetime] SHFE: " + bothReasons}},
        {"a futures list in the stock row's columns", false, {"SHFE"}, {{"SF", {stockShaped}}}, {},
         {"getStockListFromNet SF: 1 row(s) dropped: 1 with column 33 (raw code) unlike column 0"}},
        {"a futures option list without column 25", true, {"SFO"},
         {{"SFO", {BSON("0" << "cu2405C70000" << "33" << "cu2405C70000")}}}, {},
         {"[getStockListByDatetime] SFO: 1 row(s) dropped: 1 not tradable (column 25 is 0 or missing)"}},
        {"stock codes out of range", false, {"SH"},
         {{"SH", {BSON("0" << 600000), BSON("0" << 1000000), BSON("0" << -1)}}}, {"SH:600000"},
         {"getStockListFromNet SH: 2 row(s) dropped: 2 with column 0 (stock code) outside 0..999999"}},
        {"a code sent as a number", false, {"SHFE"},
         {{"SF", {copper, BSON("0" << 2405 << "25" << 1), BSON("1" << "沪铜" << "25" << 1)}}}, {"SHFE:cu2405"},
         {"getStockListFromNet SF: 2 row(s) dropped: 2 without a code (column 0 is no text)"}},
        {"nothing dropped", false, {"SHFE"}, {{"SF", {copper}}}, {"SHFE:cu2405"}, {}},
        {"the stock list's codes in SHFI", false, {"SH", "SHFI"},
         {{"SH", {BSON("0" << 110001)}},
          {"SHFI", {BSON("0" << "110001" << "33" << "110001"), BSON("0" << "240001" << "33" << "240001")}}},
         {"SH:110001", "SHFI:240001"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.appender().clear();
        m_instruments.clear();
        m_exchanges.clear();
        // Left over from an earlier case, these codes could silently remove rows from the SHFI
        // list. In the SHFI case the code must come from the SH list loaded within that same case.
        m_shanghaiCodes.clear();
        for (const auto& reply : c.replies) {
            serveCalendar(reply.first, {dayMs(20240105)});
            serveList(reply.first, reply.second,
                      reply.first == "SH" ? CFakeQuoteServer::FORM_DAILY : CFakeQuoteServer::FORM_ZLIB);
        }
        if (c.byDate) {
            std::vector<long long> days{dayMs(20240105)};
            InstrumentHelper::getStockListByDatetime(m_daily, m_instruments, dayMs(20240105), *c.markets.begin(),
                                                     days);
        } else {
            load(c.markets);
        }
        EXPECT_EQ(codes(m_instruments), c.codes);
        std::vector<std::string> dropped;
        // Lines of all levels are gathered, so a stray one at another level would show in the
        // comparison. The loop after it then requires each expected line exactly once at INFO.
        for (const std::string& line : m_log.messages()) {
            if (line.find("row(s) dropped") != std::string::npos) {
                dropped.push_back(line);
            }
        }
        EXPECT_EQ(dropped, c.droppedLines);
        for (const std::string& line : c.droppedLines) {
            EXPECT_EQ(countLines(log4cxx::Level::INFO_INT, line), 1u);
        }
        // Applies to the cases that keep the copper row. Its columns 9, 18, 10 and 21 must arrive
        // as multiple, tick, product and expiry date, the same from both loaders.
        if (!m_instruments.empty() && m_instruments[0]->InstrumentID == "cu2405") {
            // The general row's own units: the tick as sent (10 yuan), not in thousandths.
            const CInstrumentDetail& cu = *m_instruments[0];
            EXPECT_EQ(cu.RawInstrumentID, "cu2405");
            EXPECT_EQ(cu.VolumeMultiple, 5);
            EXPECT_DOUBLE_EQ(cu.PriceTick, 10.0);
            EXPECT_EQ(cu.ProductID, "cu");
            EXPECT_EQ(cu.ExpireDate, "20240515");
            EXPECT_TRUE(cu.IsTradable);
        }
    }
}

class StockListByDateTest : public StockListTest {
protected:
    // The result is appended to m_instruments, so successive calls in one test add up.
    void loadByDate(const std::string& market, long long asOf, const QuoteRequestFunction& request)
    {
        InstrumentHelper::getStockListByDatetime(request, m_instruments, asOf, market, m_days);
    }
    // 250 trade days that are all zero. A row with open date 0 then gets a day count of 250.
    std::vector<long long> m_days = std::vector<long long>(250, 0);
};

TEST_F(StockListByDateTest, AStockMarketsListOfADate)
{
    // Column 20 is 0 in the first row, which must give an empty open date instead of "0".
    serveList("SZ", {BSON("0" << 1 << "20" << 0), BSON("0" << 2), BSON("0" << 3)}, CFakeQuoteServer::FORM_DAILY);
    loadByDate("SZ", dayMs(20240105), m_daily);
    const std::vector<bson::BSONObj> requests = m_server.requests(kDaily);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].getField("timeTag").Long(), dayMs(20240105));
    std::vector<std::string> fields;
    for (const bson::BSONElement& field : requests[0].getField("fields").Array()) {
        fields.push_back(field.String());
    }
    // Fifteen columns, against twenty at start-up: 69, 70, 49, 92 and 56 are not asked for here.
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "2", "5", "6", "7", "8", "20", "21", "18", "50", "57", "106",
                                                "107", "108", "109"}));
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SZ:000001", "SZ:000002", "SZ:000003"}));
    EXPECT_EQ(m_instruments[0]->DayCountFromIPO, 250);
    EXPECT_EQ(m_instruments[0]->OpenDate, "");
    EXPECT_EQ(lines(log4cxx::Level::INFO_INT),
              (std::vector<std::string>{"[getStockListByDatetime] SZ get 20240105 stock list ...",
                                        "[getStockListByDatetime] SZ get 20240105 stock list sucess, instruments "
                                        "size is 3"}));
    // A second date appends its list.
    loadByDate("SZ", dayMs(20240104), m_daily);
    // Three instruments from each date. The same codes appear twice, since the loader does not
    // look for duplicates across calls.
    EXPECT_EQ(m_instruments.size(), 6u);
}

TEST_F(StockListByDateTest, FailuresEndTheCallWithoutARetry)
{
    // No "Z": one WARN line, one request, nothing appended.
    serveList("SHFE", {futureRow("cu2405")}, CFakeQuoteServer::FORM_PLAIN);
    loadByDate("SHFE", dayMs(20240105), m_daily);
    EXPECT_EQ(m_server.requests(kDaily).size(), 1u);
    EXPECT_EQ(lines(log4cxx::Level::WARN_INT),
              (std::vector<std::string>{"[getStockListByDatetime] rawObj error market is SHFE"}));
    // "Z" that inflates to nothing.
    loadByDate("SHFE", dayMs(20240105), [](bson::BSONObj) { return zlibReply({}); });
    EXPECT_EQ(lines(log4cxx::Level::WARN_INT).back(), "[getStockListByDatetime] bytes is empty");
    // A request that throws.
    loadByDate("SHFE", dayMs(20240105), [](bson::BSONObj) -> bson::BSONObj { throw BSON("code" << 1); });
    EXPECT_EQ(lines(log4cxx::Level::INFO_INT).back(),
              "[getStockListByDatetime] exchange = SHFE, get stock list unknown error.");
    EXPECT_TRUE(m_instruments.empty());
    // None of the three failures led to a pause, so there was no attempt to retry. This call asks
    // each question once and leaves repeating it to the caller.
    EXPECT_TRUE(m_sleeps.pauses().empty());
    // An untraded futures row is dropped and not counted.
    serveList("SHFE", {futureRow("cu2405"), BSON("0" << "cu2406" << "33" << "cu2406" << "25" << 0)},
              CFakeQuoteServer::FORM_ZLIB);
    loadByDate("SHFE", dayMs(20240105), m_daily);
    EXPECT_EQ(codes(m_instruments), (std::vector<std::string>{"SHFE:cu2405"}));
    EXPECT_EQ(lines(log4cxx::Level::INFO_INT).back(),
              "[getStockListByDatetime] SHFE get 20240105 stock list sucess, instruments size is 1");
}

TEST_F(StockListByDateTest, AVirtualConnectCodeWithoutADataCenterIsLogged)
{
    // A null data center stands for none being registered. The row is still loaded, with its code
    // as its name and not the text of column 1, and the gap shows as a single error line.
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    serveList("HGT", {BSON("0" << "PRICE1" << "33" << "PRICE1" << "1" << "a|b|c|d|e|f|0.25|0.001|x")},
              CFakeQuoteServer::FORM_ZLIB);
    loadByDate("HGT", dayMs(20240105), m_daily);
    ASSERT_EQ(codes(m_instruments), (std::vector<std::string>{"HGT:PRICE1"}));
    EXPECT_EQ(m_instruments[0]->InstrumentName, "PRICE1");
    EXPECT_EQ(lines(log4cxx::Level::ERROR_INT),
              (std::vector<std::string>{"[getStockListByDatetime] no data center is registered: nothing loaded"}));
}

}  // namespace
}  // namespace qnservice
