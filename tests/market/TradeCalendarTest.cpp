// Trade calendars from the fake quote server's request functions: one market, the merges, the calendars of
// every market, the first calendar of any exchange and the DataHelper loader.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "helper/DataHelper.h"
#include "market/InstrumentHelper.h"
#include "net/FakeQuoteServer.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
using Days = std::vector<long long>;

// Checks how trade calendars are fetched from quote replies, merged and logged. A test first files
// tables or errors with the fake server under requestByCount, metaId 2 and a market text, then
// passes the server's request function to the helper under test. The helper's requests come back
// to that server, which records them, so a test can compare the days returned, the markets asked
// in order and the captured log lines. A market with nothing filed answers an empty document, so
// tests file just the markets that matter to them. The probe class makes the merge callable from
// here.
class InstrumentHelperProbe : public InstrumentHelper {
public:
    using InstrumentHelper::mergeTradingDays;
};

// Gives the row layout the helpers read: calendar({100, 200}) is {"C": [{"0": 100, "1": 1}, {"0":
// 200, "1": 1}]}. With no days, "C" is still present as an empty array, which is a different reply
// from one without "C".
bson::BSONObj calendar(const Days& days)
{
    bson::BSONArrayBuilder rows;
    for (long long day : days) {
        rows.append(BSON("0" << day << "1" << 1));
    }
    return BSON("C" << rows.arr());
}

class TradeCalendarTest : public ::testing::Test {
protected:
    void serve(const std::string& market, const Days& days, CFakeQuoteServer::EForm form = CFakeQuoteServer::FORM_WHOLE)
    {
        m_server.setTable("requestByCount", 2, market, calendar(days), form);
    }
    // Files the document as given, for replies that calendar() cannot build, such as a missing "C"
    // or rows of the wrong type.
    void serveRaw(const std::string& market, const bson::BSONObj& table)
    {
        m_server.setTable("requestByCount", 2, market, table);
    }
    // Markets in the order they were asked, including those answered with an error or with no
    // table, so it shows both the sequence and where a loop stopped.
    std::vector<std::string> askedMarkets() const
    {
        std::vector<std::string> markets;
        for (const bson::BSONObj& request : m_server.requests("requestByCount")) {
            markets.push_back(request.getStringField("market"));
        }
        return markets;
    }

    // Must stay declared before m_request, whose initializer calls it; members are also destroyed
    // in reverse, so the request function goes before its server.
    CFakeQuoteServer m_server;
    QuoteRequestFunction m_request = m_server.countRequestFunction();
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

TEST_F(TradeCalendarTest, OneMarketOverwritesFromTheFrontAndLogsItsSize)
{
    serve("SH", {100, 200, 300});
    Days days = {1, 2, 3, 4, 5};
    EXPECT_TRUE(InstrumentHelper::getTradeDateListFromNetByMarket("SH", days, m_request));
    // Five old days against three rows: the first three are overwritten and the leftover 4 and 5
    // are cut off.
    EXPECT_EQ(days, (Days{100, 200, 300}));
    const std::vector<test::CLogEntry> entries = m_log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "loading tradedate list of market market SH, size 3");
    // The size line is logged at error level even though the load succeeded.
    EXPECT_EQ(entries[0].level, log4cxx::Level::ERROR_INT);
    EXPECT_NE(entries[0].methodName.find("getTradeDateListFromNetByMarket"), std::string::npos);

    const bson::BSONObj request = m_server.requests("requestByCount").at(0);
    EXPECT_EQ(request.getIntField("count"), 1);
    // The time tag does not fit in 32 bits, so it is read as a 64-bit value, unlike the count.
    EXPECT_EQ(request.getField("timeTag").Long(), 2147483646000LL);

    // The same table without compression reads the same.
    serve("SZ", {100, 200, 300}, CFakeQuoteServer::FORM_PLAIN);
    Days plain;
    EXPECT_TRUE(InstrumentHelper::getTradeDateListFromNetByMarket("SZ", plain, m_request));
    EXPECT_EQ(plain, days);
}

TEST_F(TradeCalendarTest, RepliesWithoutRowsLeaveTheDays)
{
    serveRaw("SH", BSON("other" << 1));
    serve("SZ", {});
    for (const char* market : {"SH", "SZ", "BJ"}) {   // no "C", an empty "C", an unknown table
        SCOPED_TRACE(market);
        // Drops the previous market's lines so that the exact comparison below sees this pass
        // alone.
        m_log.appender().clear();
        Days days = {7, 8};
        EXPECT_FALSE(InstrumentHelper::getTradeDateListFromNetByMarket(market, days, m_request));
        EXPECT_EQ(days, (Days{7, 8}));
        // The size logged is that of the reply, 0, and not the two days the caller still holds.
        std::vector<std::string> said{std::string("loading tradedate list of market market ") + market + ", size 0"};
        if (std::string(market) == "BJ") {   // the stand-in names the markets it holds calendars for
            // Goes in front because the server logs while answering, before the helper reports the
            // size.
            said.insert(said.begin(), "[quote server] requestByCount metaId 2 market \"BJ\": no table is filed, an "
                                      "empty document answered; tables of this metaId are filed under \"SH\", \"SZ\" "
                                      "(a table is found by the request's market text exactly)");
        }
        EXPECT_EQ(m_log.messages(), said);
    }
}

TEST_F(TradeCalendarTest, DayColumnReadsAsA64BitInteger)
{
    bson::BSONArrayBuilder rows;
    // The fraction is dropped, not rounded: the day read is 1704211200000.
    rows.append(BSON("0" << 1704211200000.7));
    rows.append(BSON("1" << 5));                 // no day
    rows.append(BSON("0" << "20240103"));        // a text: 0
    rows.append(BSON("0" << 20240104));          // int32, widened
    serveRaw("SH", BSON("C" << rows.arr()));
    Days days;
    EXPECT_TRUE(InstrumentHelper::getTradeDateListFromNetByMarket("SH", days, m_request));
    // Starting from an empty vector, the row without a day still takes a slot, which stays at its
    // initial 0.
    EXPECT_EQ(days, (Days{1704211200000LL, 0, 0, 20240104}));
    Days longer = {9, 9, 9, 9, 9};
    EXPECT_TRUE(InstrumentHelper::getTradeDateListFromNetByMarket("SH", longer, m_request));
    EXPECT_EQ(longer, (Days{1704211200000LL, 9, 0, 20240104}));   // the row without a day keeps its slot
}

TEST_F(TradeCalendarTest, FailuresAreLoggedAndKeepWhatWasWritten)
{
    bson::BSONArrayBuilder rows;
    rows.append(BSON("0" << 11LL));
    rows.append(5);   // not a document
    serveRaw("SH", BSON("C" << rows.arr()));
    serveRaw("SZ", BSON("C" << "not an array"));
    serveRaw("BJ", BSON("Z" << "corrupt"));
    m_server.setError("requestByCount", 2, "IF", 500, "down");
    for (const char* market : {"SH", "SZ", "BJ", "IF"}) {
        SCOPED_TRACE(market);
        m_log.appender().clear();
        Days days = {1, 2, 3};
        EXPECT_FALSE(InstrumentHelper::getTradeDateListFromNetByMarket(market, days, m_request));
        // For SH the list is already cut to the reply's two rows and 11 is written when the second
        // row fails, so {1, 2, 3} ends as {11, 2}. The other three fail before any day is touched.
        EXPECT_EQ(days, std::string(market) == "SH" ? (Days{11, 2}) : (Days{1, 2, 3}));
        const std::vector<std::string> messages = m_log.messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), std::string("loading tradedate list of market unknown error market ") + market);
    }
}

TEST_F(TradeCalendarTest, MergeGivesTheAscendingUnion)
{
    struct Case {
        Days days;
        Days other;
        Days merged;
    } cases[] = {
        {{1, 3, 5}, {2, 3, 6, 7}, {1, 2, 3, 5, 6, 7}},
        {{}, {4, 5}, {4, 5}},
        {{4, 5}, {}, {4, 5}},
        {{5, 6}, {1, 2}, {1, 2, 5, 6}},
        {{1, 2}, {1, 2}, {1, 2}},
    };
    // Not const, since the merge writes its result into the first list. A day found in both lists,
    // such as 3 in the first case, appears once.
    for (Case& c : cases) {
        InstrumentHelperProbe::mergeTradingDays(c.days, c.other);
        EXPECT_EQ(c.days, c.merged);
    }
}

TEST_F(TradeCalendarTest, StockAndFuturesCalendarsMergeTheirMarkets)
{
    serve("SH", {1, 3});
    serve("SZ", {2, 3});
    serve("BJ", {4});
    serve("IF", {10});
    serve("GF", {11});
    Days stock;
    // The 99 must be gone afterwards: the futures list is replaced, not merged into.
    Days future = {99};
    InstrumentHelper::getTradeDateList(stock, future, m_request);
    EXPECT_EQ(stock, (Days{1, 2, 3, 4}));
    EXPECT_EQ(future, (Days{10, 11}));
    // SF, DF, ZF and INE have no table; their empty replies add no days and do not stop the loop
    // before GF.
    EXPECT_EQ(askedMarkets(),
              (std::vector<std::string>{"SH", "SZ", "BJ", "IF", "SF", "DF", "ZF", "INE", "GF"}));
}

TEST_F(TradeCalendarTest, AllCalendarsByMarketAndByBrokerType)
{
    serve("SH", {1, 5});
    serve("BJ", {2, 6});   // SZ answers no rows
    serve("IF", {10});
    serve("INE", {12});
    serve("NEEQ", {20});
    serve("HGT", {30});
    std::map<std::string, Days> byMarket;
    std::map<int, Days> byBrokerType;
    InstrumentHelper::getTradeDateListAll(byMarket, byBrokerType, m_request);
    EXPECT_EQ(byMarket["SH"], (Days{1, 5}));   // copied before the merge
    // Uses at() because operator[] would create an empty entry and pass even if SZ had been left
    // out.
    EXPECT_TRUE(byMarket.at("SZ").empty());
    EXPECT_EQ(byMarket["BJ"], (Days{2, 6}));
    // Type 2 joins SH and BJ, with SZ adding nothing; type 1 below joins IF and INE in the same
    // way.
    EXPECT_EQ(byBrokerType[2], (Days{1, 2, 5, 6}));
    EXPECT_EQ(byBrokerType[1], (Days{10, 12}));
    EXPECT_EQ(byBrokerType[10], (Days{20}));
    EXPECT_EQ(byBrokerType[7], (Days{30}));
    // One entry for each market asked, those without rows included.
    EXPECT_EQ(byMarket.size(), 11u);
    EXPECT_EQ(askedMarkets(), (std::vector<std::string>{"SH", "SZ", "BJ", "IF", "SF", "DF", "ZF", "GF", "INE",
                                                        "NEEQ", "HGT"}));
}

TEST_F(TradeCalendarTest, FirstCalendarOfAnyExchange)
{
    m_server.setError("requestByCount", 2, "SHFE", 500, "down");
    serve("CFFEX", {7, 8});
    serve("SH", {1});
    Days days = {0};
    InstrumentHelper::getTradeDateListFromNet(days, m_request);
    EXPECT_EQ(days, (Days{7, 8}));
    // The error from SHFE is passed over, and the search ends at CFFEX, so the calendar filed for
    // SH is never requested.
    EXPECT_EQ(askedMarkets(), (std::vector<std::string>{"SHFE", "CFFEX"}));
    // Unlike the load of a single market, this search logs neither the failure nor the size.
    EXPECT_TRUE(m_log.messages().empty());

    // Nobody answers: nine attempts, CFFEX twice, the days as they were.
    CFakeQuoteServer empty;
    Days none = {5};
    // Requests are recorded per server, so the list below holds this search alone.
    InstrumentHelper::getTradeDateListFromNet(none, empty.countRequestFunction());
    EXPECT_EQ(none, (Days{5}));
    std::vector<std::string> asked;
    for (const bson::BSONObj& request : empty.requests("requestByCount")) {
        asked.push_back(request.getStringField("market"));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"SHFE", "CFFEX", "DCE", "CZCE", "GFEX", "CFFEX", "SH", "SZ", "BJ"}));
}

TEST_F(TradeCalendarTest, DataHelperLoadsTheNamedMarkets)
{
    serve("SH", {1, 2});
    serve("SZ", {3});
    std::map<std::string, Days> byMarket;
    DataHelper::getTradeDateListBymarketFromNet(byMarket, m_request, {"", "SH"});
    // The empty name is skipped: it gets no map entry and, as checked below, sends no request.
    EXPECT_EQ(byMarket.size(), 1u);
    EXPECT_EQ(byMarket["SH"], (Days{1, 2}));
    const std::vector<bson::BSONObj> requests = m_server.requests("requestByCount");
    ASSERT_EQ(requests.size(), 1u);
    // This loader asks with a count of 5, where getTradeDateListFromNetByMarket asks with 1.
    EXPECT_EQ(requests[0].getIntField("count"), 5);

    // The first failure ends the call silently: SZ keeps its calendar, BJ keeps what it had, IF is not asked.
    m_server.clearRequests();
    m_server.setError("requestByCount", 2, "BJ", 500, "down");
    std::map<std::string, Days> partial = {{"BJ", {42}}};
    DataHelper::getTradeDateListBymarketFromNet(partial, m_request, {"SZ", "BJ", "IF"});
    EXPECT_EQ(partial["SZ"], (Days{3}));
    EXPECT_EQ(partial["BJ"], (Days{42}));
    // count() looks without inserting, so it can prove that IF never got an entry.
    EXPECT_EQ(partial.count("IF"), 0u);
    EXPECT_EQ(m_server.requests("requestByCount").size(), 2u);
    EXPECT_TRUE(m_log.messages().empty());
}

}  // namespace
}  // namespace qnservice
