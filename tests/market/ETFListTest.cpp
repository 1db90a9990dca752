// ETF creation and redemption lists from the fake quote server: requests, fund codes, components with their
// replacement flags and markets, counts, a market failing once and one given up, and the lists of a date
// handed to the instrument centre.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigCollector.h"
#include "market/ETFDetail.h"
#include "market/InstrumentHelper.h"
#include "net/FakeQuoteServer.h"
#include "net/RPCEngine.h"
#include "support/CapturingAppender.h"
#include "support/SleepRecorder.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
using FundList = std::vector<boost::shared_ptr<CETFDetail>>;
constexpr const char* kDaily = "requestByDaily";

// Builds one component row. Columns 17, 19, 20 and 22 are absent unless passed in extra, which
// lets a test see what the loader does without them. The builder does not merge duplicates, so
// extra should not repeat a column set here.
bson::BSONObj component(const std::string& code, const bson::BSONObj& extra = bson::BSONObj())
{
    bson::BSONObjBuilder row;
    row.append("14", code);
    row.append("15", "text15");
    row.append("16", 16);
    row.append("18", 1.8);
    row.append("21", 2.1);
    row.appendElements(extra);
    return row.obj();
}

// Builds one fund row with its component rows in column 13. Columns 8 and 12 hold 8.9 and 12.9 on
// purpose: the integers read back are 8 and 12, where rounding would give 9 and 13.
bson::BSONObj fund(const std::string& code, const bson::BSONArray& components)
{
    return BSON("0" << code << "1" << "fund " + code << "2" << 2.5 << "8" << 8.9 << "11" << 7 << "12" << 12.9
                    << "13" << components);
}

// The loader is given the server's request function directly, so no client is involved; tests file
// tables with serve, run the loader, then compare the funds, the markets asked, the pauses and the
// log lines.
class ETFListTest : public ::testing::Test {
protected:
    ETFListTest() { ConfigCollector::instance()->clear(); }
    ~ETFListTest() override { ConfigCollector::instance()->clear(); }

    // Files the table under the id and method the ETF loader asks with. Serving a market again
    // replaces its table, which the retry test relies on.
    void serve(const std::string& market, const bson::BSONObj& table)
    {
        m_server.setTable(kDaily, 2004, market, table, CFakeQuoteServer::FORM_DAILY);
    }
    // Lists markets in the order of the requests and keeps repeats, so a retry shows up as the
    // same market twice in a row.
    std::vector<std::string> askedMarkets() const
    {
        std::vector<std::string> markets;
        for (const bson::BSONObj& request : m_server.requests(kDaily)) {
            markets.push_back(request.getStringField("market"));
        }
        return markets;
    }
    // The loader's lines; the stand-in server's own (a table not filed) are left out.
    std::vector<std::string> lines(int level) const
    {
        std::vector<std::string> kept;
        for (std::string& line : m_log.messagesAt(level)) {
            // Searching backwards from position 0 can match at the start of the line alone, so
            // this is a prefix test; the tag further inside a line does not drop it.
            if (line.rfind("[quote server]", 0) != 0) {
                kept.push_back(std::move(line));
            }
        }
        return kept;
    }
    // Uses the code as it was served, not the converted m_strFundCode, so 510051 would show as
    // SH:510051. A default-constructed entry shows as a lone colon.
    static std::vector<std::string> fundCodes(const FundList& funds)
    {
        std::vector<std::string> codes;
        for (const boost::shared_ptr<CETFDetail>& f : funds) {
            codes.push_back(f->m_strMarket + ":" + f->m_strCDCode);
        }
        return codes;
    }

    test::CWatchdog m_watchdog{std::chrono::seconds(60)};
    test::CTraderCenterScope m_traderCenter;
    test::CSleepRecorder m_sleeps;
    CFakeQuoteServer m_server;
    // Initialised from m_server, so it has to stay declared after it.
    QuoteRequestFunction m_request = m_server.dailyRequestFunction();
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

// No table is filed, so the markets yield no funds and the test can look at the requests alone.
// The markets are passed as SZ, SH, HK and asked in sorted order.
TEST_F(ETFListTest, MarketsAreAskedInOrderAndStockMarketsAskForTheFundColumns)
{
    FundList funds;
    // Starts at -1 so that the 0 below can only come from the loader.
    int count = -1;
    InstrumentHelper::getETFCDListFromNet({"SZ", "SH", "HK"}, 1704384000000LL, funds, m_request, count);
    EXPECT_EQ(askedMarkets(), (std::vector<std::string>{"HK", "SH", "SZ"}));
    EXPECT_TRUE(funds.empty());
    // Room for 512 funds is reserved even when nothing is loaded.
    EXPECT_GE(funds.capacity(), 512u);
    EXPECT_EQ(count, 0);
    for (const bson::BSONObj& request : m_server.requests(kDaily)) {
        const std::string market = request.getStringField("market");
        SCOPED_TRACE(market);
        std::vector<std::string> names;
        for (bson::BSONObjIterator it(request); it.more();) {
            // Names are gathered in document order, so the comparison below fixes the order of the
            // request's fields as well as their presence.
            names.push_back(it.next().fieldName());
        }
        std::vector<std::string> expected = {"market", "stock", "metaId", "period", "timeTag", "compress",
                                             "stockList"};
        // HK is asked without a column list; for SH and SZ the list comes last in the request and
        // names columns 1 to 13 as strings.
        if (market != "HK") {
            expected.push_back("fields");
            std::vector<std::string> fields;
            for (const bson::BSONElement& field : request.getField("fields").Array()) {
                fields.push_back(field.String());
            }
            EXPECT_EQ(fields, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                                                        "12", "13"}));
        }
        EXPECT_EQ(names, expected);
        EXPECT_EQ(request.getIntField("metaId"), 2004);
        EXPECT_EQ(request.getField("timeTag").Long(), 1704384000000LL);
        EXPECT_EQ(request.getField("period").Long(), 86400000LL);
        EXPECT_TRUE(request.getBoolField("compress"));
        EXPECT_TRUE(request.getBoolField("stockList"));
    }
    const std::vector<std::string> info = lines(log4cxx::Level::INFO_INT);
    // Two lines for each of the three markets, then the total: 3 * 2 + 1 = 7, which puts the total
    // at index 6.
    ASSERT_EQ(info.size(), 7u);
    EXPECT_EQ(info[0], ">>> loading ETF C&D list of market HK");
    EXPECT_EQ(info[1], "ETF C&D list for market HK size is 0");
    EXPECT_EQ(info[6], "size of ETF C&D list for all market is 0");
}

// The five funds cover a full component list, a single component, an empty array, a column 13 that
// is no array, and no column 13 at all. The last three are still listed, just without components.
TEST_F(ETFListTest, FundsAndTheirComponents)
{
    bson::BSONObjBuilder table;
    table.append("a", fund("510051", BSON_ARRAY(component("600000", BSON("17" << 3 << "19" << 1.9 << "20" << 2))
                                                << component("600000", BSON("17" << 5))   // the first one stays
                                                << component("00700", BSON("22" << 3))
                                                << component("00701"))));
    table.append("b", fund("510050", BSON_ARRAY(component("000001"))));
    table.append("c", fund("159901", bson::BSONArray()));
    table.append("d", BSON("0" << "510301" << "13" << "not an array"));
    table.append("e", BSON("0" << "588001"));
    serve("SH", table.obj());
    FundList funds;
    int count = 0;
    InstrumentHelper::getETFCDListFromNet({"SH"}, 1, funds, m_request, count);
    ASSERT_EQ(funds.size(), 5u);
    // Distinct components are counted: three in the first fund, where the second 600000 is
    // dropped, plus one in the second fund.
    EXPECT_EQ(count, 4);

    // Fund codes: a Shanghai fund's last '1' becomes '0'.
    const std::vector<std::pair<std::size_t, std::string>> fundCodes = {
        {0, "510050"}, {1, "510050"}, {2, "159901"}, {3, "510300"}, {4, "588000"}};
    // 159901 is served under SH and ends in 1 yet stays as it is, so the market alone does not
    // trigger the change; 510051, 510301 and 588001 do change.
    for (const auto& expected : fundCodes) {
        EXPECT_EQ(funds[expected.first]->m_strFundCode, expected.second) << funds[expected.first]->m_strCDCode;
    }
    const CETFDetail& first = *funds[0];
    EXPECT_EQ(first.m_strMarket, "SH");
    EXPECT_DOUBLE_EQ(first.m_dColumn2, 2.5);
    EXPECT_EQ(first.m_nColumn8, 8);
    EXPECT_EQ(first.m_nColumn11, 7);
    EXPECT_EQ(first.m_nColumn12, 12);
    // The row has no column for this field or for m_strText1, so both keep their empty values.
    EXPECT_EQ(first.m_nReserved, 0);
    EXPECT_TRUE(first.m_strText1.empty());
    ASSERT_EQ(first.m_mapComponents.size(), 3u);
    const CETFComponentStockInfo& stock = *first.m_mapComponents.at("600000");
    EXPECT_EQ(stock.m_strFundMarket, "SH");
    // The component carries the converted fund code, while the name below still contains 510051
    // because it is copied from column 1.
    EXPECT_EQ(stock.m_strFundCode, "510050");
    EXPECT_EQ(stock.m_strFundName, "fund 510051");
    EXPECT_EQ(stock.m_strColumn15, "text15");
    EXPECT_EQ(stock.m_nColumn16, 16);
    EXPECT_EQ(stock.m_strStockMarket, "SH");
    // The first row's 3 is kept; the duplicate row's 5 would show here if later rows replaced
    // earlier ones.
    EXPECT_EQ(stock.m_eReplaceFlag, REPLACE_FLAG_3);
    EXPECT_DOUBLE_EQ(stock.m_dColumn18, 1.8);
    EXPECT_DOUBLE_EQ(stock.m_dColumn19, 1.9);
    // Column 20 was sent as the integer 2 and is read as a double.
    EXPECT_DOUBLE_EQ(stock.m_dColumn20, 2.0);
    EXPECT_DOUBLE_EQ(stock.m_dColumn21, 2.1);
    // Column 22 supplies HK here; 00701 has no such column and its code alone yields no market, so
    // it stays empty.
    EXPECT_EQ(first.m_mapComponents.at("00700")->m_strStockMarket, "HK");
    EXPECT_EQ(first.m_mapComponents.at("00701")->m_strStockMarket, "");
    // The component's market follows its own code, not the SH market of the fund that holds it.
    EXPECT_EQ(funds[1]->m_mapComponents.at("000001")->m_strStockMarket, "SZ");
    EXPECT_TRUE(funds[3]->m_mapComponents.empty());
    EXPECT_TRUE(funds[4]->m_mapComponents.empty());
    EXPECT_EQ(funds[4]->m_mapComponents.size(), 0u);
}

// One fund per case, each holding the single component 000001, so one load checks all the rows.
TEST_F(ETFListTest, ReplacementFlagsAndComponentMarkets)
{
    struct Case {
        bson::BSONObj columns;
        // Expected flag character. The digits 3 and 8 pass through and 2.7 is cut to 2, while 9,
        // -1, text and a missing column fall back to '0'. 4294967297 is 2^32 + 1, so its low 32
        // bits leave 1.
        char flag;
        // Column 22 gives SH for 1, HK for 3 and BJ for 4. The other rows expect SZ, which is also
        // what the code alone yields when the column is missing.
        const char* market;   // of the component "000001"
    } cases[] = {
        {BSON("17" << 3), '3', "SZ"},
        {BSON("17" << 8), '8', "SZ"},
        {BSON("17" << 0), '0', "SZ"},
        {BSON("17" << 9), '0', "SZ"},
        {BSON("17" << -1), '0', "SZ"},
        {BSON("17" << 2.7), '2', "SZ"},
        {BSON("17" << 4294967297LL), '1', "SZ"},   // an int64 keeps its low 32 bits
        {BSON("17" << "3"), '0', "SZ"},
        {bson::BSONObj(), '0', "SZ"},
        {BSON("22" << 1), '0', "SH"},
        {BSON("22" << 2.5), '0', "SZ"},
        {BSON("22" << 3), '0', "HK"},
        {BSON("22" << 4), '0', "BJ"},
        {BSON("22" << 5), '0', "SZ"},
        {BSON("22" << 0), '0', "SZ"},
    };
    bson::BSONObjBuilder table;
    int i = 0;
    for (const Case& c : cases) {
        bson::BSONObjBuilder fundRow;
        fundRow.append("0", "15990" + std::to_string(i));
        fundRow.append("13", BSON_ARRAY(component("000001", c.columns)));
        // The index advances after its use as key, so code and key agree within a row. BSON keeps
        // the order of appending, so funds[k] belongs to cases[k] even past key 10.
        table.append(std::to_string(i++), fundRow.obj());
    }
    serve("SZ", table.obj());
    FundList funds;
    int count = 0;
    InstrumentHelper::getETFCDListFromNet({"SZ"}, 1, funds, m_request, count);
    // Stops the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(funds.size(), sizeof(cases) / sizeof(cases[0]));
    for (std::size_t k = 0; k < funds.size(); ++k) {
        SCOPED_TRACE(cases[k].columns.jsonString());
        const CETFComponentStockInfo& info = *funds[k]->m_mapComponents.at("000001");
        EXPECT_EQ(static_cast<char>(info.m_eReplaceFlag), cases[k].flag);
        EXPECT_EQ(info.m_strStockMarket, cases[k].market);
    }
}

// SH breaks on its second fund, whose component is the number 5 instead of a row. The fund already
// read in that attempt must be dropped, or 510050 would be listed twice after the retry.
TEST_F(ETFListTest, AMarketFailingOnceIsAskedAgainWithoutItsFundsTwice)
{
    serve("BJ", BSON("a" << fund("920001", BSON_ARRAY(component("920002")))));
    // SH fails after its first fund was read; during the pause the server mends it.
    serve("SH", BSON("a" << fund("510050", BSON_ARRAY(component("600000") << component("600001"))) << "b"
                         << fund("510300", BSON_ARRAY(5))));
    const bson::BSONObj mended = BSON("a" << fund("510050", BSON_ARRAY(component("600000") << component("600001")))
                                          << "b" << fund("510300", BSON_ARRAY(component("600002"))));
    // The callback runs during the loader's pause, between the failed attempt and the next one, so
    // the second SH request meets the mended table. The pauses are read from this recorder, not
    // from m_sleeps.
    test::CSleepRecorder sleeps([&](double) { serve("SH", mended); });
    serve("SZ", BSON("a" << fund("159901", BSON_ARRAY(component("000001")))));
    FundList funds;
    int count = 0;
    InstrumentHelper::getETFCDListFromNet({"SZ", "BJ", "SH"}, 1, funds, m_request, count);
    EXPECT_EQ(askedMarkets(), (std::vector<std::string>{"BJ", "SH", "SH", "SZ"}));
    EXPECT_EQ(sleeps.pauses(), std::vector<double>{3.0});
    EXPECT_EQ(fundCodes(funds), (std::vector<std::string>{"BJ:920001", "SH:510050", "SH:510300", "SZ:159901"}));
    // BJ gives 1, the successful SH attempt 2 + 1 and SZ 1. Keeping the two components of the
    // failed attempt would make it 7.
    EXPECT_EQ(count, 5);
    // The engine's own line (which it also writes to the standard logger), then the loader's.
    EXPECT_EQ(lines(log4cxx::Level::WARN_INT),
              (std::vector<std::string>{"[initlialize] 获取SH股票基金列表异常",
                                        "getETFCDListFromNet : exchange = SH, get stock list unknown error."}));
    const std::vector<std::string> engineLines = utils::CSingletonT<net::RPCEngine>::instance()->getLogLines();
    // Guards back() below. The engine is a singleton and may hold lines from earlier tests, so its
    // last line alone is compared.
    ASSERT_FALSE(engineLines.empty());
    EXPECT_EQ(engineLines.back(), "[initlialize] 获取SH股票基金列表异常");
}

// SH fails on every attempt, since its second entry is a number and not a fund row; the loader
// then moves on to SZ.
TEST_F(ETFListTest, AMarketGivenUpAtTheLimitAddsNothing)
{
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 3);
    serve("SH", BSON("a" << fund("510050", BSON_ARRAY(component("600000"))) << "b" << 5));
    serve("SZ", BSON("a" << fund("159901", BSON_ARRAY(component("000001") << component("000002")))));
    FundList funds = {boost::shared_ptr<CETFDetail>(new CETFDetail())};   // the caller's own entry stays
    int count = 0;
    InstrumentHelper::getETFCDListFromNet({"SH", "SZ"}, 1, funds, m_request, count);
    EXPECT_EQ(askedMarkets(), (std::vector<std::string>{"SH", "SH", "SH", "SZ"}));
    // Three attempts have two pauses between them: none follows the last one.
    EXPECT_EQ(m_sleeps.pauses(), (std::vector<double>{3.0, 3.0}));
    EXPECT_EQ(fundCodes(funds), (std::vector<std::string>{":", "SZ:159901"}));
    // Both come from SZ; the component of SH's readable first fund is not counted.
    EXPECT_EQ(count, 2);
    const std::vector<std::string> errors = lines(log4cxx::Level::ERROR_INT);
    ASSERT_EQ(errors.size(), 1u);
    // Matches the beginning of the line, leaving whatever follows the attempt count open.
    EXPECT_EQ(errors[0].rfind("getETFCDListFromNet: quote server requests for market SH given up after 3", 0), 0u)
        << errors[0];
    EXPECT_EQ(lines(log4cxx::Level::WARN_INT).size(), 6u);   // the engine's and the loader's, per attempt
}

TEST_F(ETFListTest, AnEmptyRequestFunctionLoadsNothingAtOnce)
{
    FundList funds;
    // A nonzero start shows that the count is reset even when nothing can be asked.
    int count = 7;
    InstrumentHelper::getETFCDListFromNet({"SH", "SZ"}, 1, funds, QuoteRequestFunction(), count);
    EXPECT_TRUE(funds.empty());
    EXPECT_EQ(count, 0);
    // A missing function is not treated as a failed request, so there is no retry and no pause.
    EXPECT_TRUE(m_sleeps.pauses().empty());
    EXPECT_EQ(lines(log4cxx::Level::ERROR_INT),
              std::vector<std::string>{"getETFCDListFromNet : no request function, no market loaded."});
}

// These overloads take no market list and no output vector: SH and SZ are asked, and the funds are
// read back from the registered instrument centre.
TEST_F(ETFListTest, ListsOfADateGoToTheInstrumentCentre)
{
    serve("SH", BSON("a" << fund("510050", bson::BSONArray())));
    serve("SZ", BSON("a" << fund("159901", bson::BSONArray())));
    InstrumentHelper::getETFCDListFromNet("20240105", m_request);
    EXPECT_EQ(fundCodes(test::CTraderCenterScope::instCenter()->getETFDetails()),
              (std::vector<std::string>{"SH:510050", "SZ:159901"}));
    const std::vector<bson::BSONObj> requests = m_server.requests(kDaily);
    ASSERT_EQ(requests.size(), 2u);
    // The text date becomes the milliseconds of 20240105 at time 0.
    EXPECT_EQ(requests[0].getField("timeTag").Long(), utils::timeToMilliseconds(20240105, 0));

    m_server.clearRequests();
    // The integer overload passes its value on unchanged as the time tag.
    InstrumentHelper::getETFCDListFromNet(42LL, m_request);
    ASSERT_EQ(m_server.requests(kDaily).size(), 2u);
    EXPECT_EQ(m_server.requests(kDaily)[1].getField("timeTag").Long(), 42LL);

    // Without an instrument centre: one line, nothing asked.
    m_server.clearRequests();
    // Registers a null centre. The check below covers requests of any method, so the loader has to
    // notice the missing centre before it asks the server.
    m_traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    InstrumentHelper::getETFCDListFromNet(42LL, m_request);
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(lines(log4cxx::Level::ERROR_INT),
              std::vector<std::string>{"[getETFCDListFromNet] no instrument centre is registered: nothing loaded"});
}

}  // namespace
}  // namespace qnservice
