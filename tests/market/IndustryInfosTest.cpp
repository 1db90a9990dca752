// The industry catalogue and the index-component keys from the sector table: the request, the rows and member
// lists, failing attempts and their pauses, and the two entry points that reach the fake quote server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "market/InstrumentHelper.h"
#include "market/QuoteServerConnection.h"
#include "market/QuoteServerRequest.h"
#include "market/SectorMemberList.h"
#include "net/FakeQuoteServer.h"
#include "net/RPCClient.h"
#include "records/IndustryRecords.h"
#include "support/CapturingAppender.h"
#include "support/SleepRecorder.h"
#include "support/Watchdog.h"
#include "utils/Encoding.h"
#include "utils/Hash.h"
#include "utils/LogCenter.h"
#include "zentar/Zentar.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
using Names = InstrumentHelper::IndustryNames;
using Members = InstrumentHelper::IndustryMembers;
using Keys = InstrumentHelper::ComponentKeys;
using KeySet = std::set<unsigned long long>;

const long long kToday = 1704211200000LL;
const std::vector<long long> kCalendar{1704124800000LL, kToday};

std::string gbk(std::string text)
{
    utils::safeUtf82Gbk(text);
    return text;
}

bson::BSONObj sectorRow(const std::string& code, const std::string& name, int type, const std::string& members)
{
    return BSON("0" << code << "1" << name << "2" << "x" << "3" << type << "4" << members);
}

bson::BSONObj tableOf(const std::vector<bson::BSONObj>& rows)
{
    bson::BSONObjBuilder table;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        table.append(std::to_string(k), rows[k]);
    }
    return table.obj();
}

class IndustryInfosTest : public ::testing::Test {
protected:
    // A request function answering `reply` and keeping what it was sent.
    QuoteRequestFunction answering(const bson::BSONObj& reply)
    {
        return [this, reply](bson::BSONObj request) {
            m_sent.push_back(request.getOwned());
            return reply;
        };
    }

    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
    std::vector<bson::BSONObj> m_sent;
};

TEST_F(IndustryInfosTest, IndustryCatalogueFromTheSwRows)
{
    const bson::BSONObj table = tableOf({
        sectorRow("801780", "SW银行", 1, "SH:600000|a;SZ:000001|b,000002|c"),
        sectorRow("000300", "沪深300", 1, "SH:600001"),                        // not an SW row
        BSON("0" << "801790" << "1" << "SW非银" << "3" << 1 << "4" << "SH:600030"),   // no "2": skipped
        sectorRow("801010", "SW农业", 2, "SH;SH:1:2;SZ:000998,;"),             // bad items; an empty code
        sectorRow("801011", "SW农业", 2, "BJ:830799"),                          // same name, other code
    });
    Names names;
    names[9]["old"] = "kept";
    Members members;
    std::vector<long long> calendar = kCalendar;
    InstrumentHelper::getIndustryInfos(calendar, names, members, answering(zentar::zentarCompress(table)));

    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].toString(), BSON("platform_id" << 10000 << "timeTag" << kToday << "metaId" << 2009
                                                       << "compress" << false << "period" << 86400000LL
                                                       << "market" << "SH" << "stock" << "XXXXXX")
                                        .toString());
    EXPECT_EQ(names, (Names{{1, {{"801780", gbk("SW银行")}}},
                            {2, {{"801010", gbk("SW农业")}, {"801011", gbk("SW农业")}}},
                            {9, {{"old", "kept"}}}}));

    ASSERT_EQ(members.size(), 2u);
    const auto& bank = members[1];
    ASSERT_EQ(bank.size(), 1u);
    const auto& bankMembers = bank.at(gbk("SW银行"));
    ASSERT_EQ(bankMembers.size(), 3u);
    const std::string expected[][2] = {{"SH", "600000"}, {"SZ", "000001"}, {"SZ", "000002"}};
    for (const auto& pair : expected) {
        const auto found = bankMembers.find(pair[0] + ":" + pair[1]);
        ASSERT_NE(found, bankMembers.end()) << pair[1];
        EXPECT_EQ(found->second->m_strMarket, pair[0]);
        EXPECT_EQ(found->second->m_strInstrumentID, pair[1]);
        EXPECT_EQ(found->second->m_strCategoryCode, "801780");
        EXPECT_EQ(found->second->m_strCategoryName, gbk("SW银行"));
    }
    // "SH" and "SH:1:2" are no items; the trailing "," gives an empty code; the later row replaces the record.
    const auto& farming = members[2].at(gbk("SW农业"));
    std::vector<std::string> keys;
    for (const auto& entry : farming) {
        keys.push_back(entry.first);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"BJ:830799", "SZ:", "SZ:000998"}));
    EXPECT_EQ(farming.at("SZ:000998")->m_strCategoryCode, "801010");
    EXPECT_EQ(farming.at("BJ:830799")->m_strCategoryCode, "801011");
    EXPECT_TRUE(m_log.messagesAt(log4cxx::Level::ERROR_INT).empty());
}

TEST_F(IndustryInfosTest, ComponentKeysOfEveryCategoryBearingTheName)
{
    const bson::BSONObj table = tableOf({
        sectorRow("000300", "沪深300", 3, "SH:600000|x;SZ:000001;SH"),
        sectorRow("000905", "", 3, "SH:600100"),    // an empty name matches no category
        sectorRow("000016", "上证50", 7, ""),       // a matching row without members
    });
    const std::map<int, std::string> categories{
        {1, gbk("沪深300")}, {2, gbk("沪深300")}, {3, ""}, {4, gbk("中证500")}, {5, "沪深300"}, {6, gbk("上证50")}};
    Keys keys;
    keys[9] = {42};
    InstrumentHelper::getComponentStockInfos(kCalendar, categories, keys, answering(table));

    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].toString(), CQuoteServerRequest::industryRequest(kToday).toString());
    const unsigned long long sh600000 = crc64(0, reinterpret_cast<const unsigned char*>("SH600000"), 8);
    EXPECT_EQ(marketCodeKey("SH", "600000"), sh600000);
    const KeySet hs300{sh600000, marketCodeKey("SZ", "000001")};
    // A name still in UTF-8 (5) is no GBK name; a category without members gets no set.
    EXPECT_EQ(keys, (Keys{{1, hs300}, {2, hs300}, {9, {42}}}));

    const std::vector<std::string> debug = m_log.messagesAt(log4cxx::Level::DEBUG_INT);
    ASSERT_EQ(debug.size(), 4u);
    EXPECT_EQ(debug[0], "getFutureIndexOfStockInfos categoryId: 1 categoryName: " + gbk("沪深300") +
                            " market: SH code: 600000");
    EXPECT_EQ(debug[3], "getFutureIndexOfStockInfos categoryId: 2 categoryName: " + gbk("沪深300") +
                            " market: SZ code: 000001");
}

TEST_F(IndustryInfosTest, EmptyCalendarAsksNothing)
{
    std::vector<long long> calendar;
    Names names{{1, {{"801780", "kept"}}}};
    Members members;
    InstrumentHelper::getIndustryInfos(calendar, names, members, answering(bson::BSONObj()));
    Keys keys{{1, {7}}};
    InstrumentHelper::getComponentStockInfos(calendar, {{1, "a"}}, keys, answering(bson::BSONObj()));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(names, (Names{{1, {{"801780", "kept"}}}}));
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(keys, (Keys{{1, {7}}}));
    EXPECT_TRUE(m_log.messages().empty());
}

// Every failure ends the attempt: one ERROR line and a pause of one second each, three attempts in all, and
// what the rows before the failure gave stays stored.
TEST_F(IndustryInfosTest, FailedAttemptsLogPauseAndKeepEarlierRows)
{
    const bson::BSONObj good = sectorRow("801780", "SW银行", 1, "SH:600000");
    struct {
        const char* what;
        std::function<bson::BSONObj(bson::BSONObj)> reply;
        std::string cause;   // as the give-up line names it
    } cases[] = {
        {"a double type", [&](bson::BSONObj) {
             return tableOf({good, BSON("0" << "801790" << "1" << "SW非银" << "2" << "x" << "3" << 1.0)});
         }, "sector row \"801790\": column \"3\" is a double, not an int32"},
        {"no name", [&](bson::BSONObj) { return tableOf({good, BSON("0" << "801790" << "2" << "x" << "3" << 1)}); },
         "sector row \"801790\": column \"1\" is missing, not a string"},
        {"a text that is a number",
         [&](bson::BSONObj) { return tableOf({good, BSON("0" << "801790" << "1" << "SW" << "2" << 7 << "3" << 1)}); },
         "sector row \"801790\": column \"2\" is an int32, not a string"},
        {"a code that is no text",
         [&](bson::BSONObj) { return tableOf({good, BSON("0" << 801790 << "1" << "SW" << "2" << "x" << "3" << 1)}); },
         "sector row: column \"0\" is an int32, not a string"},
        {"members that are no text",
         [&](bson::BSONObj) {
             // Read only from a row that is taken: one of the name asked for.
             return tableOf({good, BSON("0" << "801790" << "1" << "SW银行" << "2" << "x" << "3" << 1 << "4" << 5)});
         }, "sector row \"801790\": column \"4\" is an int32, not a string"},
        {"a row that is no document",
         [&](bson::BSONObj) { return BSON("0" << good << "1" << "SH:600030"); },
         "table row \"1\" is not a document"},
        {"an error document", [](bson::BSONObj) -> bson::BSONObj { throw BSON("code" << 500); },
         "{ \"code\" : 500 }"},
        {"a corrupt compressed reply", [](bson::BSONObj) { return BSON("Z" << "not compressed"); },
         "field \"Z\" is not binary data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool industry : {true, false}) {
            m_log.appender().clear();
            test::CSleepRecorder sleeps;
            int requests = 0;
            const QuoteRequestFunction request = [&](bson::BSONObj document) {
                ++requests;
                return c.reply(document);
            };
            const bool keptRows = std::string(c.what) != "an error document" &&
                                  std::string(c.what) != "a corrupt compressed reply";
            if (industry) {
                std::vector<long long> calendar = kCalendar;
                Names names;
                Members members;
                InstrumentHelper::getIndustryInfos(calendar, names, members, request);
                EXPECT_EQ(names.size(), keptRows ? 1u : 0u);
                EXPECT_EQ(members[1][gbk("SW银行")].size(), keptRows ? 1u : 0u);
            } else {
                Keys keys;
                InstrumentHelper::getComponentStockInfos(kCalendar, {{3, gbk("SW银行")}}, keys, request);
                EXPECT_EQ(keys, (keptRows ? Keys{{3, {marketCodeKey("SH", "600000")}}} : Keys{}));
            }
            const std::string line = industry ? "getIndustryInfos error." : "getFutureIndexOfStockInfos error.";
            EXPECT_EQ(requests, 3);
            EXPECT_EQ(m_log.messagesAt(log4cxx::Level::ERROR_INT), std::vector<std::string>(3, line));
            EXPECT_EQ(sleeps.pauses(), (std::vector<double>{1.0, 1.0, 1.0}));
            // The terse lines name no cause: giving up says once which failure it was.
            const std::string loader = industry ? "getIndustryInfos" : "getComponentStockInfos";
            EXPECT_EQ(m_log.messagesAt(log4cxx::Level::INFO_INT),
                      std::vector<std::string>{loader + ": sector table (2009) as of " + std::to_string(kToday) +
                                               " not read, given up after 3 failed attempts: " + c.cause});
        }
    }
}

TEST_F(IndustryInfosTest, ALaterAttemptSucceeds)
{
    test::CSleepRecorder sleeps;
    int requests = 0;
    Keys keys;
    InstrumentHelper::getComponentStockInfos(kCalendar, {{1, gbk("沪深300")}}, keys, [&](bson::BSONObj) {
        if (++requests == 1) {
            throw std::runtime_error("reset");
        }
        return tableOf({sectorRow("000300", "沪深300", 3, "SH:600000")});
    });
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(sleeps.pauses(), std::vector<double>{1.0});
    EXPECT_EQ(keys, (Keys{{1, {marketCodeKey("SH", "600000")}}}));
    EXPECT_TRUE(m_log.messagesAt(log4cxx::Level::INFO_INT).empty());   // nothing given up
}

// ---- The entry points against the fake quote server ------------------------------------------------------------

class IndustryEntryPointTest : public IndustryInfosTest {
protected:
    static void serveCalendarAndSectors(CFakeQuoteServer& server)
    {
        server.setTable(CQuoteServerRequest::kCountMethod, 2, "SHFE",
                        BSON("C" << BSON_ARRAY(BSON("0" << kCalendar[0]) << BSON("0" << kCalendar[1]))),
                        CFakeQuoteServer::FORM_WHOLE);
        server.setTable(CQuoteServerRequest::kDailyMethod, 2009, "SH",
                        tableOf({sectorRow("801780", "SW银行", 1, "SH:600000"),
                                 sectorRow("000300", "沪深300", 3, "SZ:000001")}),
                        CFakeQuoteServer::FORM_WHOLE);
    }

    std::vector<std::string> methods(const CFakeQuoteServer& server) const
    {
        std::vector<std::string> asked;
        for (const auto& request : server.requests()) {
            asked.push_back(request.method);
        }
        return asked;
    }

    test::CWatchdog m_watchdog{std::chrono::seconds(60)};
};

TEST_F(IndustryEntryPointTest, NoClientSendsNothingAndTouchesNothing)
{
    test::CSleepRecorder sleeps;
    Names names{{1, {{"801780", "kept"}}}};
    Members members;
    InstrumentHelper::getIndustryInfosInit(names, members);
    Keys keys{{1, {7}}};
    InstrumentHelper::initComponentStockInfos({{1, gbk("沪深300")}}, keys);
    EXPECT_EQ(names, (Names{{1, {{"801780", "kept"}}}}));
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(keys, (Keys{{1, {7}}}));
    // Only the engine says why it gave no client, once per entry point (INFO the first time in the process, DEBUG
    // after).
    const std::string noAddress = "RPCEngine: client verevava has no rpcServerAddress setting: no client made, an "
                                  "empty pointer answered (set rpcServerAddress of the client name)";
    EXPECT_EQ(std::vector<std::string>(2, noAddress), m_log.messages());
    EXPECT_TRUE(sleeps.pauses().empty());
}

TEST_F(IndustryEntryPointTest, ConnectedAlreadyTheCalendarComesFirst)
{
    CFakeQuoteServer server;
    serveCalendarAndSectors(server);
    CQuoteServerConnection connected;
    ASSERT_TRUE(connected.connect("init market ref data error: %s", "test"));
    server.clearRequests();

    Names names;
    Members members;
    InstrumentHelper::getIndustryInfosInit(names, members);
    EXPECT_EQ(methods(server), (std::vector<std::string>{"requestByCount", "requestByDaily"}));
    const std::vector<bson::BSONObj> calendar = server.requests(CQuoteServerRequest::kCountMethod);
    EXPECT_EQ(calendar[0].toString(), CQuoteServerRequest::calendarRequest("SHFE", 1).toString());
    const std::vector<bson::BSONObj> sectors = server.requests(CQuoteServerRequest::kDailyMethod);
    EXPECT_EQ(sectors[0].toString(), CQuoteServerRequest::industryRequest(kToday).toString());
    EXPECT_EQ(names, (Names{{1, {{"801780", gbk("SW银行")}}}}));
    EXPECT_EQ(members[1][gbk("SW银行")].count("SH:600000"), 1u);
    EXPECT_TRUE(m_log.messagesAt(log4cxx::Level::ERROR_INT).empty());
}

TEST_F(IndustryEntryPointTest, TwoFailedConnectsCostTwoLinesAndTwoPauses)
{
    test::CSleepRecorder sleeps;
    CFakeQuoteServer server;
    serveCalendarAndSectors(server);
    server.failNext(2, 503, "starting");
    Keys keys;
    InstrumentHelper::initComponentStockInfos({{4, gbk("沪深300")}}, keys);
    EXPECT_EQ(methods(server), (std::vector<std::string>{net::CONNECT_FUNC, net::CONNECT_FUNC, net::CONNECT_FUNC,
                                                         "requestByCount", "requestByDaily"}));
    const std::string line = "initFutureIndexOfStockInfos init market ref data error: " +
                             BSON("code" << 503 << "message" << "starting").jsonString();
    EXPECT_EQ(m_log.messagesAt(log4cxx::Level::ERROR_INT), (std::vector<std::string>{line, line}));
    EXPECT_EQ(sleeps.pauses(), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(keys, (Keys{{4, {marketCodeKey("SZ", "000001")}}}));
}

TEST_F(IndustryEntryPointTest, EmptyCalendarEndsBeforeTheSectorRequest)
{
    CFakeQuoteServer server;   // no calendar of any exchange
    server.setTable(CQuoteServerRequest::kDailyMethod, 2009, "SH",
                    tableOf({sectorRow("801780", "SW银行", 1, "SH:600000")}));
    Names names;
    Members members;
    InstrumentHelper::getIndustryInfosInit(names, members);
    Keys keys;
    InstrumentHelper::initComponentStockInfos({{1, gbk("SW银行")}}, keys);
    EXPECT_TRUE(server.requests(CQuoteServerRequest::kDailyMethod).empty());
    EXPECT_FALSE(server.requests(CQuoteServerRequest::kCountMethod).empty());
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace qnservice
