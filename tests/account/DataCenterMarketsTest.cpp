// The data center's market tables: trade-date calendars, exchanges and trade days, market statuses and times,
// exchange statuses with the trading tests, k-lines and their statistics, and all of it under threads.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/barrier.hpp>
#include <gtest/gtest.h>

#include "account/DataCenter.h"
#include "quoter/KLineData.h"
#include "account/CAccountData.h"
#include "records/CommandRecords.h"
#include "records/MarketRecords.h"
#include "records/MarketTableRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

// Log text by which the exchange test counts moves of the maximum trade day. A record that raises
// the maximum through setExchanges adds one such line; a raise through setMaxTradeDay adds none,
// which the same test checks with a count of zero.
const std::string kClearLine = "[datacenter] clear Expired Datas.";

// Fills the market and the trade day alone. The market is also the record's key, so two records
// built with the same market stand for one table entry, and the later one replaces the earlier.
boost::shared_ptr<CExchangeDetail> exchange(const std::string& market, const std::string& tradeDay)
{
    const auto record = boost::make_shared<CExchangeDetail>();
    record->m_strExchangeID = market;
    record->m_strTradeDay = tradeDay;
    return record;
}

// The status is taken as int so that a test can file both the character '2', which widens to 50,
// and the plain number 2. The trading tests treat the two differently, so the parameter must not
// be narrowed to char.
boost::shared_ptr<CExchangeStatus> exchangeStatus(const std::string& market, const std::string& product,
                                                  const std::string& code, int status)
{
    const auto record = boost::make_shared<CExchangeStatus>();
    record->ExchangeID = market;
    record->ProductID = product;
    record->InstrumentID = code;
    record->Status = status;
    return record;
}

// The id tells commands apart when a test looks them up by getKey, and the trade date decides
// whether a move of the maximum trade day expires them.
boost::shared_ptr<COrderCommand> command(int id, const std::string& tradeDate)
{
    const auto record = boost::make_shared<COrderCommand>();
    record->m_nCommandId = id;
    record->m_strTradeDate = tradeDate;
    return record;
}

// Counts the messages that contain the text, not its occurrences: a message holding it twice adds
// one. The match is by substring, so a prefix such as a level or a time in front of the text does
// not matter.
std::size_t countOf(const std::vector<std::string>& messages, const std::string& text)
{
    std::size_t n = 0;
    for (const std::string& m : messages) n += m.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Googletest builds a new fixture for every test, so each one starts with an empty data center.
// The keys that decide between INFO and DEBUG for repeated log lines last for the whole process
// instead, which is why several tests add up both levels or use a market of their own.
class DataCenterMarketsTest : public ::testing::Test {
protected:
    // The server clock of the quote primitive, as a China date and time.
    void setServerTime(int date, int time)
    {
        // The date is written as yyyymmdd and the time as hhmmss, both plain integers: 20240105
        // with 93000 is half past nine in the morning, and a time of 0 is midnight at the start of
        // that date.
        m_traderCenter.primitive()->setCurrentTime(utils::timeToSeconds(date, time));
    }

    // Declared before the data center, so it is constructed first and destroyed last. The trade
    // days that fall back to the server date depend on the primitive reached through this scope.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
};

// ---- Trade dates -------------------------------------------------------------------------------------------------

TEST_F(DataCenterMarketsTest, TradeDatesOfFuturesCodesAreKeptUnderTheExchangeName)
{
    // The spellings with and without a final O share one exchange name. The match is on exact
    // text: "sf" is not recognised as a futures code and stays as given, and a name that is
    // already the exchange's, such as "SHFE", is left alone.
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"SF", "SHFE"}, {"SFO", "SHFE"}, {"ZF", "CZCE"}, {"ZFO", "CZCE"}, {"DF", "DCE"},   {"DFO", "DCE"},
        {"IF", "CFFEX"}, {"IFO", "CFFEX"}, {"GF", "GFEX"}, {"GFO", "GFEX"}, {"HKEX", "HKIF"}, {"SH", "SH"},
        {"sf", "sf"},    {"SHFE", "SHFE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        // A new data center for every row keeps a list of an earlier row from answering. "SF" and
        // "SFO" both file under "SHFE", so with a shared object the second row would pass even if
        // its own list had gone elsewhere.
        DataCenter dataCenter;
        dataCenter.setTradeDates(std::map<std::string, std::vector<int64_t>>{{c.given, {1704153600000}}});
        EXPECT_EQ(std::vector<int>{1704153600}, dataCenter.getTradeDates(c.stored));
        // Where the name is stored unchanged, as for "SH", asking by the given text finds the
        // list, so the empty answer is expected only for the translated names. The std::string on
        // the left makes this a comparison of text and not of pointers.
        if (std::string(c.given) != c.stored) {
            EXPECT_TRUE(dataCenter.getTradeDates(c.given).empty());
        }
        // The last date is found under either spelling of the exchange.
        EXPECT_EQ(1704153600, dataCenter.getLastTradeDate(c.given));
        EXPECT_EQ(1704153600, dataCenter.getLastTradeDate(c.stored));
    }
}

TEST_F(DataCenterMarketsTest, ACalendarAskedByTheCodeItWasGivenUnderNamesItsExchangeNameOnce)
{
    test::CLogCenterGuard centre;
    // Asynchronous logging is switched off so that the lines are there to be counted as soon as
    // the calls return. The guard above is declared before the capture and so is destroyed after
    // it.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    DataCenter dataCenter;
    dataCenter.setTradeDates(std::map<std::string, std::vector<int64_t>>{{"DF", {1704153600000}}});
    EXPECT_TRUE(dataCenter.getTradeDates("DF").empty());  // the answer stays the exact text's
    EXPECT_TRUE(dataCenter.getTradeDates("DF").empty());
    // Once per market for the process at INFO (an earlier test of this process may have asked "DF"), DEBUG after.
    const std::string prefix = "DataCenter::getTradeDates : no calendar under \"DF\"";
    // Two calls give two lines, but how they split depends on what ran before in this process: one
    // INFO and one DEBUG if "DF" was not asked yet, otherwise two DEBUG. The checks therefore
    // bound each level and then count the merged list.
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    std::vector<std::string> said = capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix);
    EXPECT_LE(info.size(), 1u);
    EXPECT_GE(said.size(), 1u);
    said.insert(said.end(), info.begin(), info.end());
    ASSERT_EQ(2u, said.size());
    for (const std::string& line : said) {
        EXPECT_EQ("DataCenter::getTradeDates : no calendar under \"DF\", an empty list answered; this exchange's "
                  "calendar is filed under \"DCE\" (the map form of setTradeDates files futures markets under their "
                  "exchange names): ask getTradeDates(\"DCE\")",
                  line);
    }
    // A market with no calendar under either name is said as not filed; one found as asked says nothing.
    EXPECT_TRUE(dataCenter.getTradeDates("SH").empty());
    // Asking under the name the list is filed by succeeds without a line. The count below stays at
    // two because the message for "SH" reads "no calendar filed for" and does not contain "no
    // calendar under".
    EXPECT_EQ(std::vector<int>{1704153600}, dataCenter.getTradeDates("DCE"));
    const std::string elsewhere = "DataCenter::getTradeDates : no calendar under";
    EXPECT_EQ(2u, capture.messagesAt(log4cxx::Level::DEBUG_INT, elsewhere).size() +
                      capture.messagesAt(log4cxx::Level::INFO_INT, elsewhere).size());
    const std::string notFiled = "DataCenter::getTradeDates : no calendar filed for \"SH\"";
    // Both levels are added because another test may have asked for the calendar of "SH" already,
    // in which case this one line comes at DEBUG and not at INFO.
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, notFiled).size() +
                      capture.messagesAt(log4cxx::Level::INFO_INT, notFiled).size());
}

TEST_F(DataCenterMarketsTest, TradeDatesAreWholeSecondsInTheGivenOrderAndReplaceOnlyTheirMarket)
{
    m_dataCenter->setTradeDates(std::map<std::string, std::vector<int64_t>>{
        {"SH", {1704240000999, 1700000000123, 1704153600000}}, {"SZ", {1704153600000}}});
    // Milliseconds become seconds and the fraction is dropped: 1704240000999 gives 1704240000. The
    // input is not in ascending order, and the expected list shows that it is neither sorted nor
    // checked for order.
    EXPECT_EQ((std::vector<int>{1704240000, 1700000000, 1704153600}), m_dataCenter->getTradeDates("SH"));

    // Truncation toward zero, also before the epoch.
    m_dataCenter->setTradeDates(std::map<std::string, std::vector<int64_t>>{{"SH", {-1500, 999}}});
    // -1500 divided by 1000 gives -1, where rounding down would give -2, and 999 gives 0. The two
    // new values stand alone, so the earlier three dates of "SH" were replaced and not extended,
    // while "SZ" below keeps its list.
    EXPECT_EQ((std::vector<int>{-1, 0}), m_dataCenter->getTradeDates("SH"));
    EXPECT_EQ(std::vector<int>{1704153600}, m_dataCenter->getTradeDates("SZ"));

    // The one-market form keeps the market text as it is.
    std::vector<int64_t> dates{1704326400000};
    m_dataCenter->setTradeDates("SF", dates);
    // Unlike the map form, this overload does no translation: the list is found under "SF" and
    // nothing appears under "SHFE". A caller has to ask getTradeDates by the same text it passed
    // here.
    EXPECT_EQ(std::vector<int>{1704326400}, m_dataCenter->getTradeDates("SF"));
    EXPECT_TRUE(m_dataCenter->getTradeDates("SHFE").empty());
    EXPECT_TRUE(m_dataCenter->getTradeDates("BJ").empty());
}

TEST_F(DataCenterMarketsTest, LastTradeDateFallsBackToTheFuturesCodeAndThenToMinusOne)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // -1 stands for no date. It cannot be told from a stored date of one second before the epoch,
    // which getTradeDates can return, so callers should treat it purely as the missing answer.
    EXPECT_EQ(-1, m_dataCenter->getLastTradeDate("SH"));
    // A market without a calendar is said once per market for the process (INFO first, DEBUG after).
    const std::string notFiled = "DataCenter::getLastTradeDate : no calendar filed for \"SH\" (setTradeDates or the "
                                 "quote server's table): -1 answered";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, notFiled) +
                      capture.countAt(log4cxx::Level::DEBUG_INT, notFiled));

    std::vector<int64_t> sh{1704153600000, 1704240000000};
    m_dataCenter->setTradeDates("SH", sh);
    // The list ascends here, so its last element is also its greatest; this check does not tell
    // the two apart.
    EXPECT_EQ(1704240000, m_dataCenter->getLastTradeDate("SH"));

    // "SHFE" has no list of its own here: the list of its futures code "SF" answers.
    std::vector<int64_t> sf{1704326400000};
    m_dataCenter->setTradeDates("SF", sf);
    EXPECT_EQ(1704326400, m_dataCenter->getLastTradeDate("SHFE"));

    // An empty list counts as missing.
    std::vector<int64_t> none;
    // This files an empty list under "SHFE" itself. The fallback depends on the list having dates
    // and not on the key being present, so "SF" still answers until its own list is emptied too,
    // and then the result is -1.
    m_dataCenter->setTradeDates("SHFE", none);
    EXPECT_EQ(1704326400, m_dataCenter->getLastTradeDate("SHFE"));
    m_dataCenter->setTradeDates("SF", none);
    EXPECT_EQ(-1, m_dataCenter->getLastTradeDate("SHFE"));
    EXPECT_EQ(-1, m_dataCenter->getLastTradeDate("DCE"));
}

// ---- Exchanges and trade days ------------------------------------------------------------------------------------

TEST_F(DataCenterMarketsTest, ExchangesMoveTheMaximumAndStockTradeDaysForwardOnly)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());

    // The records are taken in order: 20240102 raises the empty maximum, 20240103 raises it again,
    // and the null pointer is skipped. That makes two moves and so two clear lines, although both
    // records belong to "SH" and only the second remains in the table.
    m_dataCenter->setExchanges({exchange("SH", "20240102"), exchange("SH", "20240103"), nullptr});
    EXPECT_EQ("20240103", m_dataCenter->getMaxTradeDay());
    EXPECT_EQ("20240103", m_dataCenter->getStockTradeDay());
    EXPECT_EQ(2u, countOf(capture.messages(), kClearLine));
    ASSERT_TRUE(m_dataCenter->getExchange("SH"));
    EXPECT_EQ("20240103", m_dataCenter->getExchange("SH")->m_strTradeDay);

    // Older days change neither day; a futures exchange moves the maximum but not the stock day.
    m_dataCenter->setExchanges({exchange("SZ", "20240102"), exchange("SHFE", "20240104")});
    EXPECT_EQ("20240104", m_dataCenter->getMaxTradeDay());
    // 20240102 of "SZ" is below the stock day, and 20240104 comes from "SHFE", which is not a
    // stock market, so the stock day stays. The maximum moved once, which brings the clear lines
    // from two to three.
    EXPECT_EQ("20240103", m_dataCenter->getStockTradeDay());
    EXPECT_EQ(3u, countOf(capture.messages(), kClearLine));
    // The trade day of a market is read from its own record, so the older 20240102 is stored and
    // answered even though it moved neither of the two shared days.
    EXPECT_EQ("20240102", m_dataCenter->getMarketTradeDay("SZ"));

    // setMaxTradeDay: the same rule, without a log line.
    capture.appender().clear();
    m_dataCenter->setMaxTradeDay("SZ", "20240101");
    EXPECT_EQ("20240104", m_dataCenter->getMaxTradeDay());
    EXPECT_EQ("20240103", m_dataCenter->getStockTradeDay());
    m_dataCenter->setMaxTradeDay("SZ", "20240105");
    EXPECT_EQ("20240105", m_dataCenter->getMaxTradeDay());
    EXPECT_EQ("20240105", m_dataCenter->getStockTradeDay());
    m_dataCenter->setMaxTradeDay("DCE", "20240108");
    EXPECT_EQ("20240108", m_dataCenter->getMaxTradeDay());
    EXPECT_EQ("20240105", m_dataCenter->getStockTradeDay());
    // A stock market raises the stock day even when the maximum stays.
    m_dataCenter->setMaxTradeDay("SH", "20240106");
    // 20240106 lies between the stock day 20240105 and the maximum 20240108. The two days are
    // compared separately, so the stock day moves up while the maximum keeps its value.
    EXPECT_EQ("20240108", m_dataCenter->getMaxTradeDay());
    EXPECT_EQ("20240106", m_dataCenter->getStockTradeDay());
    // The maximum moved twice since the capture was cleared, to 20240105 and to 20240108, and
    // neither move was logged.
    EXPECT_EQ(0u, countOf(capture.messages(), kClearLine));
}

TEST_F(DataCenterMarketsTest, EachForwardMoveOfTheMaximumTradeDayExpiresTheDefaultStoresCommands)
{
    const boost::shared_ptr<CAccountData>& global = m_dataCenter->getGlobalData();
    // Looks the command up again in the global store by record type and key, so it reports what
    // the store holds now and not whether the test still owns a pointer to the record.
    const auto stored = [&](const boost::shared_ptr<COrderCommand>& c) {
        return static_cast<bool>(global->getData(RECORD_ORDER_COMMAND, c->getKey()));
    };
    const auto first = command(1, "20240101");
    const auto second = command(2, "20240102");
    const auto third = command(3, "20240103");
    for (const auto& c : {first, second, third}) global->setData(c);

    m_dataCenter->setExchanges({exchange("SH", "20240102")});
    // The maximum moved to 20240102, and commands dated before it are dropped. A command dated on
    // the new day itself stays, so the boundary is exclusive.
    EXPECT_FALSE(stored(first));
    EXPECT_TRUE(stored(second));

    // An older or equal day expires nothing, also when the command arrived after the last move.
    const auto late = command(4, "20240101");
    global->setData(late);
    m_dataCenter->setMaxTradeDay("SH", "20240101");
    m_dataCenter->setExchanges({exchange("SZ", "20240102")});
    EXPECT_TRUE(stored(late));

    // setMaxTradeDay expires commands just as setExchanges does, though it writes no clear line.
    // With the maximum at 20240103, the commands of 20240101 and 20240102 go and that of 20240103
    // stays. "DCE" shows that a futures market triggers this too.
    m_dataCenter->setMaxTradeDay("DCE", "20240103");
    EXPECT_FALSE(stored(late));
    EXPECT_FALSE(stored(second));
    EXPECT_TRUE(stored(third));
}

TEST_F(DataCenterMarketsTest, ExchangeTableListsKeysAndTradeDaysAndFindsFuturesCodes)
{
    // On an empty table the record lookup gives a null pointer and the trade day lookup an empty
    // string, so callers of getExchange must test the pointer before using it.
    EXPECT_FALSE(m_dataCenter->getExchange("SH"));
    EXPECT_EQ("", m_dataCenter->getMarketTradeDay("SH"));
    EXPECT_EQ("SH", CExchangeDetail::genKey("SH", "", ""));

    m_dataCenter->setExchanges({exchange("SZ", "20240103"), exchange("SHFE", "20240104"), exchange("SH", "20240102")});
    m_dataCenter->setExchanges({exchange("SH", "20240103")});  // replaces the record of its key

    // Both lists start with an entry so that the checks can tell appending from replacing.
    // getMarketAndTradeDay does not clear its arguments; a caller that reuses its vectors gets the
    // new rows after the old ones.
    std::vector<std::string> markets{"kept"};
    std::vector<std::string> days{"kept"};
    m_dataCenter->getMarketAndTradeDay(markets, days);
    EXPECT_EQ((std::vector<std::string>{"kept", "SH", "SHFE", "SZ"}), markets);
    // The two lists run in parallel, in key order and not in the order of filing: "SH", "SHFE",
    // "SZ". The day at "SH" is 20240103 from the second call, and the map still counts three
    // records, so that call replaced one and added none.
    EXPECT_EQ((std::vector<std::string>{"kept", "20240103", "20240104", "20240103"}), days);
    EXPECT_EQ(3u, m_dataCenter->getMapExchange().size());

    // A futures code finds its exchange's record; the exchange name is not turned back into a code.
    EXPECT_EQ("20240104", m_dataCenter->getMarketTradeDay("SF"));
    EXPECT_EQ("20240104", m_dataCenter->getMarketTradeDay("SFO"));
    // "DF" is translated to "DCE", which has no record here. The translation belongs to
    // getMarketTradeDay: getExchange on the next line matches the exact text and finds nothing for
    // "SF", although the record of "SHFE" exists.
    EXPECT_EQ("", m_dataCenter->getMarketTradeDay("DF"));
    EXPECT_FALSE(m_dataCenter->getExchange("SF"));
}

// A calendar filed for a market does not give its trade day: without an exchange record the empty answer is said
// once per market, and not once the record is there. The market is this test's own: the keys last for the process.
TEST_F(DataCenterMarketsTest, ATradeDayWithoutAnExchangeRecordIsSaidOncePerMarket)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Files a calendar and nothing else, so the empty trade days below show that the dates of a
    // calendar are not taken as a substitute for an exchange record.
    m_dataCenter->setTradeDates(std::map<std::string, std::vector<int64_t>>{{"XQ", {1704153600000}}});
    EXPECT_EQ("", m_dataCenter->getMarketTradeDay("XQ"));
    EXPECT_EQ("", m_dataCenter->getMarketTradeDay("XQ"));
    const std::string line = "DataCenter::getMarketTradeDay : no exchange record of \"XQ\" filed (setExchanges, a "
                             "CExchangeDetail with m_strTradeDay; a calendar of setTradeDates is not read): an empty "
                             "trade day answered";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    m_dataCenter->setExchanges({exchange("XQ", "20240102")});
    EXPECT_EQ("20240102", m_dataCenter->getMarketTradeDay("XQ"));
    // Still one line after the third call: once the record is filed, the answer is found and
    // nothing more is written at this level.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // The trade days that fall back to the server date say nothing of the records they miss.
    EXPECT_FALSE(m_dataCenter->getStockOptionTradeDay().empty());
    EXPECT_FALSE(m_dataCenter->getGgtTradeDay("HGT").empty());
    EXPECT_FALSE(m_dataCenter->getOsbTradeDay("SOTC").empty());
    for (const char* market : {"SHO", "SZO", "HGT", "SOTC"}) {
        // The text stops before the closing quote, so it matches the market whatever follows its
        // name in the message. Both levels must be empty, since a repeated line would come at
        // DEBUG.
        const std::string said = std::string("DataCenter::getMarketTradeDay : no exchange record of \"") + market;
        EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, said).empty()) << market;
        EXPECT_TRUE(capture.messagesAt(log4cxx::Level::DEBUG_INT, said).empty()) << market;
    }
}

TEST_F(DataCenterMarketsTest, StockOptionTradeDayTakesTheLaterMarketOrTheServerDate)
{
    // The greater of the two texts is chosen first and only then checked as a date. In the last
    // row "abc" beats "20240103" because 'a' sorts after '2', it is not a date, and the server
    // date answers; the valid day of the other market is not tried again.
    const struct {
        const char* sho;  // nullptr: no record
        const char* szo;
        const char* expected;
    } cases[] = {
        {"20240102", "20240103", "20240103"},
        {"20240104", "20240103", "20240104"},
        {"20240103", nullptr, "20240103"},
        {nullptr, "20240103", "20240103"},
        {nullptr, nullptr, "20240102"},
        {"", "", "20240102"},
        {"abc", "", "20240102"},    // the greater text is not a date
        {"00000000", nullptr, "20240102"},
        {"20240103", "abc", "20240102"},  // "abc" compares greater than any date
    };
    // The last second of the China day. The rows that expect 20240102 get it from this clock, and
    // it differs from the record days used in the other rows, so the source of an answer can be
    // seen.
    setServerTime(20240102, 235959);
    for (const auto& c : cases) {
        // A null pointer must not reach the std::string constructor, so a missing market is traced
        // as "-". That also keeps it apart from an empty day, which means a record is present but
        // carries no date.
        SCOPED_TRACE(std::string(c.sho ? c.sho : "-") + "/" + (c.szo ? c.szo : "-"));
        // A new data center for each row, because a row with a null pointer files no record and
        // would otherwise still see the record of the row before. The server clock lies outside
        // this object and remains set.
        DataCenter dataCenter;
        std::vector<boost::shared_ptr<CExchangeDetail>> records;
        if (c.sho) records.push_back(exchange("SHO", c.sho));
        if (c.szo) records.push_back(exchange("SZO", c.szo));
        dataCenter.setExchanges(records);
        EXPECT_EQ(c.expected, dataCenter.getStockOptionTradeDay());
    }
}

TEST_F(DataCenterMarketsTest, ServerDateFollowsTheChinaCalendarAcrossDayMonthAndYearEdges)
{
    // Pairs on both sides of a day, a month and a year change, plus a leap day. China is eight
    // hours ahead of UTC, so midnight on 20240103 there is still 16:00 on 20240102 in UTC; a date
    // taken in UTC would fail this row.
    const struct {
        int date;
        int time;
        const char* expected;
    } cases[] = {
        {20240102, 235959, "20240102"}, {20240103, 0, "20240103"},     {20240131, 235959, "20240131"},
        {20240201, 0, "20240201"},      {20240229, 120000, "20240229"}, {20231231, 235959, "20231231"},
        {20240101, 0, "20240101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.date) + " " + std::to_string(c.time));
        setServerTime(c.date, c.time);
        // No exchange records are filed in this test, so all three methods take their fallback
        // path and must agree on the same server date.
        EXPECT_EQ(c.expected, m_dataCenter->getStockOptionTradeDay());
        EXPECT_EQ(c.expected, m_dataCenter->getGgtTradeDay("HGT"));
        EXPECT_EQ(c.expected, m_dataCenter->getOsbTradeDay("SOTC"));
    }
}

TEST_F(DataCenterMarketsTest, ConnectAndOsbTradeDaysAnswerOnlyForTheirMarkets)
{
    setServerTime(20240105, 93000);
    m_dataCenter->setExchanges({exchange("HGT", "20240103"), exchange("SGT", "20240104"), exchange("SOTC", "20240102"),
                                exchange("SH", "20240108")});

    EXPECT_EQ("20240103", m_dataCenter->getGgtTradeDay("HGT"));
    EXPECT_EQ("20240104", m_dataCenter->getGgtTradeDay("SGT"));
    // "SH" has a record with 20240108, yet this method does not read it: a market other than its
    // own gets the server date 20240105. The names are case sensitive, so "hgt" is treated as such
    // a market too.
    EXPECT_EQ("20240105", m_dataCenter->getGgtTradeDay("SH"));
    EXPECT_EQ("20240105", m_dataCenter->getGgtTradeDay("hgt"));
    EXPECT_EQ("20240102", m_dataCenter->getOsbTradeDay("SOTC"));
    EXPECT_EQ("20240105", m_dataCenter->getOsbTradeDay("SH"));

    // Without a quote primitive the machine's clock answers, still as a date.
    m_traderCenter->setPrimitive(boost::shared_ptr<IPrimitive>());
    // The machine's date differs from run to run, so only the eight characters of a yyyymmdd text
    // can be checked here.
    EXPECT_EQ(8u, m_dataCenter->getOsbTradeDay("SH").size());
}

// ---- Market statuses and times -----------------------------------------------------------------------------------

TEST_F(DataCenterMarketsTest, MarketStatusIsOverwrittenAndMarketTimeKeepsTheFirstValue)
{
    // 0 is the answer for a market that was never set, so a caller cannot tell it from a stored 0.
    // Negative values such as -1 are kept as given.
    EXPECT_EQ(0, m_dataCenter->getMarketStatus("SH"));
    m_dataCenter->setMarketStatus("SH", 2);
    m_dataCenter->setMarketStatus("SH", 5);
    m_dataCenter->setMarketStatus("SZ", -1);
    EXPECT_EQ(5, m_dataCenter->getMarketStatus("SH"));
    EXPECT_EQ(-1, m_dataCenter->getMarketStatus("SZ"));

    EXPECT_EQ(0, m_dataCenter->getMarketTime("SH"));
    m_dataCenter->setMarketTime({{"SH", 1704159000}, {"SZ", 1704159001}});
    m_dataCenter->setMarketTime({{"SH", 1}, {"BJ", 1704159002}});
    // The value 1 for "SH" in the second call is ignored because that market already has a time.
    // The rule works per market and not per call: "BJ" was new in the same map and was added.
    EXPECT_EQ(1704159000, m_dataCenter->getMarketTime("SH"));
    EXPECT_EQ(1704159001, m_dataCenter->getMarketTime("SZ"));
    EXPECT_EQ(1704159002, m_dataCenter->getMarketTime("BJ"));
    EXPECT_EQ(0, m_dataCenter->getMarketTime("SF"));
}

// ---- Exchange statuses -------------------------------------------------------------------------------------------

TEST_F(DataCenterMarketsTest, TradingTestsByStatusAndLevel)
{
    // Trading counts only a record with neither product nor code and the character '2'. The
    // auction test accepts '3', '4' and '5' and looks the record up by market and product, which
    // is why the row with code "600000" is in auction although it never counts as trading.
    const struct {
        const char* market;
        const char* product;
        const char* code;
        int status;
        bool anyTrading;
        bool shTrading;
        bool shAuction;  // isMarketAuctionTrading("SH", product, code)
    } cases[] = {
        {"SH", "", "", '2', true, true, false},
        {"SH", "", "", '3', false, false, true},
        {"SH", "", "", '4', false, false, true},
        {"SH", "", "", '5', false, false, true},
        {"SH", "", "", '0', false, false, false},
        {"SH", "", "", '6', false, false, false},
        {"SH", "", "", 2, false, false, false},  // the number 2, not the character '2'
        {"SH", "1171", "", '2', false, false, false},
        {"SH", "1171", "", '3', false, false, true},
        {"SH", "", "600000", '2', false, false, false},
        {"SH", "", "600000", '4', false, false, true},  // found by market + product, the code plays no part
        {"SZ", "", "", '2', true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.market) + "/" + c.product + "/" + c.code + " status " + std::to_string(c.status));
        // A status stays filed until its key is written again, so a shared data center would let
        // the trading "SH" of the first row decide the rows after it.
        DataCenter dataCenter;
        dataCenter.updateExchangeStatus(exchangeStatus(c.market, c.product, c.code, c.status));
        EXPECT_EQ(c.anyTrading, dataCenter.isAnyMarketTrading());
        EXPECT_EQ(c.shTrading, dataCenter.isMarketTrading("SH"));
        // The code asked is "other" while the filed code is empty or "600000". The answers follow
        // the filed status all the same, so the code takes no part in the lookup.
        EXPECT_EQ(c.shAuction, dataCenter.isMarketAuctionTrading("SH", c.product, "other"));
    }
}

TEST_F(DataCenterMarketsTest, ExchangeStatusesFormOneTableOfLatestRecords)
{
    // A null record is ignored, so nothing is filed and the table still answers not trading.
    m_dataCenter->updateExchangeStatus(boost::shared_ptr<CExchangeStatus>());
    EXPECT_FALSE(m_dataCenter->isAnyMarketTrading());

    m_dataCenter->updateExchangeStatus(exchangeStatus("SH", "", "", '2'));
    m_dataCenter->updateExchangeStatus(exchangeStatus("SZ", "", "", '3'));
    // A record for one product sits beside the market's own record. "SH" goes on trading with its
    // '2' while product "1171" is in auction with '4', and neither answer leaks into the other.
    m_dataCenter->updateExchangeStatus(exchangeStatus("SH", "1171", "", '4'));
    EXPECT_TRUE(m_dataCenter->isAnyMarketTrading());
    EXPECT_TRUE(m_dataCenter->isMarketTrading("SH"));
    EXPECT_FALSE(m_dataCenter->isMarketTrading("SZ"));
    EXPECT_FALSE(m_dataCenter->isMarketTrading("BJ"));
    EXPECT_TRUE(m_dataCenter->isMarketAuctionTrading("SZ", "", ""));
    EXPECT_TRUE(m_dataCenter->isMarketAuctionTrading("SH", "1171", ""));
    EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("SH", "", ""));
    EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("BJ", "", ""));

    // A later record of the same key replaces the earlier in both indexes.
    m_dataCenter->updateExchangeStatus(exchangeStatus("SH", "", "", '6'));
    m_dataCenter->updateExchangeStatus(exchangeStatus("SZ", "", "", '2'));
    EXPECT_FALSE(m_dataCenter->isMarketTrading("SH"));
    EXPECT_TRUE(m_dataCenter->isMarketTrading("SZ"));
    EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("SZ", "", ""));
    m_dataCenter->updateExchangeStatus(exchangeStatus("SZ", "", "", '0'));
    // "SH" is at '6' and "SZ" now at '0'. The product record of "SH" is still filed with '4', but
    // it does not count towards any market trading.
    EXPECT_FALSE(m_dataCenter->isAnyMarketTrading());
}

// A futures exchange asked by the spelling its statuses do not carry answers false, as before, and says which
// spelling they carry, once per market; a market with statuses of its own, or no statuses at all, says nothing.
TEST_F(DataCenterMarketsTest, AMarketAskedByTheOtherFuturesSpellingIsSaidOncePerMarket)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    m_dataCenter->updateExchangeStatus(exchangeStatus("SF", "", "", '2'));
    m_dataCenter->updateExchangeStatus(exchangeStatus("DCE", "", "", '2'));
    m_dataCenter->updateExchangeStatus(exchangeStatus("ZF", "", "", '6'));
    // The first round draws the INFO line of each market and the second the DEBUG line. The INFO
    // counts below need that no earlier test of this process has drawn the same line, so a new
    // test that asks these markets without a status must come later or use other names.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(m_dataCenter->isMarketTrading("SF"));
        EXPECT_FALSE(m_dataCenter->isMarketTrading("SHFE"));
        EXPECT_FALSE(m_dataCenter->isMarketTrading("DF"));
        EXPECT_FALSE(m_dataCenter->isMarketTrading("ZF"));    // filed, not trading: nothing to name
        EXPECT_FALSE(m_dataCenter->isMarketTrading("IF"));    // no status of CFFEX under either spelling
        EXPECT_FALSE(m_dataCenter->isMarketTrading("SZ"));
    }
    const std::string shfe = "DataCenter::isMarketTrading : no exchange status is filed under \"SHFE\"; this "
                             "exchange's statuses are filed under \"SF\": false answered, a status is found by the "
                             "ExchangeID it carries; ask with \"SF\"";
    const std::string dce = "DataCenter::isMarketTrading : no exchange status is filed under \"DF\"; this "
                            "exchange's statuses are filed under \"DCE\": false answered, a status is found by the "
                            "ExchangeID it carries; ask with \"DCE\"";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, shfe));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, shfe));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, dce));
    // A market with no status under either spelling answers as one not trading: said once per market.
    for (const char* market : {"IF", "SZ"}) {
        const std::string none = std::string("DataCenter::isMarketTrading : no exchange status is filed for \"") +
                                 market + "\" (updateExchangeStatus): false answered, as for a market that is not "
                                          "trading";
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, none)) << market;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, none)) << market;
    }
    // Four questions are answered with a line, those for "SHFE", "DF", "IF" and "SZ", twice each:
    // eight in all. The total also covers the DEBUG line of "DF", which has no check of its own,
    // and shows that "SF", "ZF" and the filing of statuses wrote nothing.
    EXPECT_EQ(8u, capture.messages().size());
}

// A call auction asked of nothing filed under market + product answers false, as one not in its auction: said
// once per market and product, naming the other spelling of a futures exchange when only that has the status;
// a filed status, in its auction or not, says nothing.
TEST_F(DataCenterMarketsTest, AnAuctionAskedOfNothingFiledIsSaidOncePerMarketAndProduct)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    m_dataCenter->updateExchangeStatus(exchangeStatus("IF", "", "", '3'));
    // The status is filed under product "si" with '2'. Asked as "GF" it is found and is simply not
    // an auction; asked as "GFEX" nothing is found, and the message names "GF" because the same
    // product is filed there.
    m_dataCenter->updateExchangeStatus(exchangeStatus("GF", "si", "", '2'));
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(m_dataCenter->isMarketAuctionTrading("IF", "", ""));
        EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("GF", "si", ""));    // filed, trading: nothing to name
        EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("CFFEX", "", ""));
        EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("GFEX", "si", "x"));
        EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("IF", "IO", ""));    // the market's status, not a product's
        EXPECT_FALSE(m_dataCenter->isMarketAuctionTrading("NEEQ", "", ""));
    }
    const std::string cffex = "DataCenter::isMarketAuctionTrading : no exchange status is filed under \"CFFEX\" "
                              "product \"\"; this exchange's statuses are filed under \"IF\": false answered, a "
                              "status is found by the ExchangeID it carries; ask with \"IF\"";
    const std::string gfex = "DataCenter::isMarketAuctionTrading : no exchange status is filed under \"GFEX\" "
                             "product \"si\"; this exchange's statuses are filed under \"GF\": false answered, a "
                             "status is found by the ExchangeID it carries; ask with \"GF\"";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, cffex));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, cffex));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, gfex));
    // The product is part of the key of the message as well as of the lookup. "IF" with product
    // "IO" is reported as not filed although "IF" itself has a status, since the market's record
    // is not used in place of a missing product record.
    for (const auto& asked : {std::make_pair("IF", "IO"), std::make_pair("NEEQ", "")}) {
        const std::string none = std::string("DataCenter::isMarketAuctionTrading : no exchange status is filed for ") +
                                 "\"" + asked.first + "\" product \"" + asked.second + "\" (updateExchangeStatus; "
                                 "found by ExchangeID and ProductID together): false answered, as for one not in its "
                                 "call auction";
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, none)) << asked.first;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, none)) << asked.first;
    }
    // Two lines each for "CFFEX", "GFEX" with "si", "IF" with "IO", and "NEEQ". The two questions
    // that find a filed status write nothing in either round.
    EXPECT_EQ(8u, capture.messages().size());
}

// A status written as a number (2) where the character ('2') is meant is filed as it is and answers not trading:
// said when filed, once per market and value, DEBUG after; a character status says nothing.
TEST_F(DataCenterMarketsTest, AStatusFiledAsANumberIsSaidOncePerMarketAndValue)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    for (int round = 0; round < 2; ++round) {
        // The line is written by this call and not by the question after it, so filing the same
        // value twice gives INFO and then DEBUG. The question adds no line of its own, because a
        // status is filed, only not one that counts as trading.
        m_dataCenter->updateExchangeStatus(exchangeStatus("NEEQ", "", "", 2));
        EXPECT_FALSE(m_dataCenter->isMarketTrading("NEEQ"));
    }
    const std::string line = "DataCenter::updateExchangeStatus : status 2 of \"NEEQ\" is the number 2, not the "
                             "character '2' (50) statuses are: filed as it is, and isMarketTrading counts only '2' "
                             "(50) as trading";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    capture.appender().clear();
    // The character replaces the number under the same key, so the market trades from here on. The
    // capture was cleared just before, which lets the check below ask for no messages at all.
    m_dataCenter->updateExchangeStatus(exchangeStatus("NEEQ", "", "", '2'));
    EXPECT_TRUE(m_dataCenter->isMarketTrading("NEEQ"));
    EXPECT_TRUE(capture.messages().empty());
}

// ---- K-lines -----------------------------------------------------------------------------------------------------

TEST_F(DataCenterMarketsTest, KLineTableIsReplacedWholeAndReadByMarketAndCode)
{
    EXPECT_EQ(0, m_dataCenter->getKLineDatasStatus());
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());

    const auto bar = boost::make_shared<quoter::KLineData>();
    bar->m_dClose = 10.5;
    // The nesting is market, then code, then the day as text, and the innermost value is a shared
    // pointer to the bar.
    IDataCenter::KLineTable table;
    table["SH"]["600000"]["20240102"] = bar;
    table["SZ"]["000001"]["20240102"] = boost::make_shared<quoter::KLineData>();

    m_dataCenter->setKLineDatasStatus(KLINE_DATA_STATUS_LOADING);
    EXPECT_EQ(KLINE_DATA_STATUS_LOADING, m_dataCenter->getKLineDatasStatus());
    // Storing the table sets the status to loaded by itself. A loader announces the start with
    // LOADING or RELOADING and need not set the final status afterwards.
    m_dataCenter->setKLineDatas(table);
    EXPECT_EQ(KLINE_DATA_STATUS_LOADED, m_dataCenter->getKLineDatasStatus());

    // The result is a map of its own, and a market or code that is not in the table gives an empty
    // map and no error. The bars inside are the very objects of the table, so a change to one is
    // seen by all holders.
    const IDataCenter::KLineMap bars = m_dataCenter->getKLineDatas("SH", "600000");
    ASSERT_EQ(1u, bars.size());
    EXPECT_EQ(bar, bars.at("20240102"));  // the records are shared, not copied
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600001").empty());
    EXPECT_TRUE(m_dataCenter->getKLineDatas("BJ", "430001").empty());

    // The caller's table is a copy: changing it later changes nothing here.
    table["SH"]["600000"].clear();
    EXPECT_EQ(1u, m_dataCenter->getKLineDatas("SH", "600000").size());

    // A new table replaces the old one, markets it leaves out included.
    IDataCenter::KLineTable next;
    next["SZ"]["000002"]["20240103"] = boost::make_shared<quoter::KLineData>();
    m_dataCenter->setKLineDatasStatus(KLINE_DATA_STATUS_RELOADING);
    m_dataCenter->setKLineDatas(next);
    EXPECT_EQ(KLINE_DATA_STATUS_LOADED, m_dataCenter->getKLineDatasStatus());
    // The new table holds only "SZ", so the bars of "SH" are gone. A reload has to pass the
    // complete set, as nothing is merged with the table before it.
    EXPECT_TRUE(m_dataCenter->getKLineDatas("SH", "600000").empty());
    EXPECT_EQ(1u, m_dataCenter->getKLineDatas("SZ", "000002").size());
    // The statistics status is a separate one.
    EXPECT_EQ(0, m_dataCenter->getKLineStatStatus());
}

TEST_F(DataCenterMarketsTest, KLineStatisticsAreCopiedIntoTheCallersMapOnlyWhenFound)
{
    // The statistics table holds raw pointers, here to objects on the stack. The data center hands
    // these addresses on without owning the objects, so whoever fills the table must keep them
    // alive for as long as the table or an answer from it is used.
    CKLineDataStat first;
    first.m_nVolume = 100;
    CKLineDataStat second;
    second.m_nVolume = 200;
    IDataCenter::KLineStatTable table;
    // This table is flat: market and code are joined by an underscore into one key, and the days
    // are integers, unlike the nested table of bars with its text days.
    table["SH_600000"] = {{20240102, &first}, {20240103, &second}};

    // The argument type picks the overload. It sets the statistics status and leaves the status of
    // the bars at 0, so the two loads have to be waited for separately.
    m_dataCenter->setKLineDatas(table);
    EXPECT_EQ(KLINE_DATA_STATUS_LOADED, m_dataCenter->getKLineStatStatus());
    EXPECT_EQ(0, m_dataCenter->getKLineDatasStatus());

    // The entry with key 1 serves as a mark: as long as it is there, the call has not touched the
    // caller's map.
    IDataCenter::KLineStatMap out{{1, nullptr}};
    m_dataCenter->getKLineDatas("SH", "600001", out);
    EXPECT_EQ((IDataCenter::KLineStatMap{{1, nullptr}}), out);
    // The joined key passed as the market, with an empty code, finds nothing. Callers have to pass
    // market and code apart.
    m_dataCenter->getKLineDatas("SH_600000", "", out);
    EXPECT_EQ((IDataCenter::KLineStatMap{{1, nullptr}}), out);

    m_dataCenter->getKLineDatas("SH", "600000", out);
    // Two entries and not three: on a hit the map is replaced, so the mark with key 1 is gone and
    // the result is not mixed with older content.
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(&first, out.at(20240102));  // the same records, not copies
    EXPECT_EQ(&second, out.at(20240103));

    m_dataCenter->setKLineDatas(IDataCenter::KLineStatTable());
    m_dataCenter->getKLineDatas("SH", "600000", out);
    // The table is empty now, yet the map still holds the two entries of the earlier call. A
    // caller that reuses its map cannot tell a miss from a hit by looking at its size, and should
    // pass an empty one.
    EXPECT_EQ(2u, out.size());
}

// ---- Records ----------------------------------------------------------------------------------------------------

TEST_F(DataCenterMarketsTest, ExchangeRecordKeyIsItsMarketAndCopiesKeepTheTradeDay)
{
    const auto record = exchange("SHFE", "20240104");
    EXPECT_EQ("SHFE", record->getKey());
    // Joined without a separator, both keys would read "SHA". They have to differ, or records of
    // different markets would replace each other.
    EXPECT_NE(CExchangeDetail::genKey("SH", "A", ""), CExchangeDetail::genKey("SHA", "", ""));
    const auto copy = boost::dynamic_pointer_cast<CExchangeDetail>(record->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ("20240104", copy->m_strTradeDay);
    EXPECT_EQ("SHFE", copy->m_strExchangeID);
}

// ---- Threads -----------------------------------------------------------------------------------------------------

// Writers replace whole lists and tables while readers check they never see a mix of two writes, and the
// forward-only days never move back.
TEST_F(DataCenterMarketsTest, ReadersAndWritersOfTheSharedGroupsRunTogether)
{
    constexpr int kWriters = 3;
    constexpr int kReaders = 4;
    constexpr int kRounds = 400;
    // The count must equal the number of threads that wait on it, seven here. With a thread added
    // but the count left as it is, the threads would not all start together; with a count too
    // high, they would wait forever.
    boost::barrier start(kWriters + kReaders);
    // Threads add their failures here, and the main thread checks the sum once after the joins.
    std::atomic<int> failures(0);
    std::vector<std::thread> threads;

    for (int w = 0; w < kWriters; ++w) {
        // The writer's number is captured by value because the loop variable changes while the
        // thread runs. Everything else is captured by reference, which holds because all threads
        // are joined before the locals go out of scope.
        threads.emplace_back([&, w] {
            start.wait();
            for (int i = 0; i < kRounds; ++i) {
                const int n = w * kRounds + i;
                // A list whose every element is its own length: a torn read shows at once.
                const std::vector<int64_t> dates(static_cast<std::size_t>(1 + n % 7), int64_t(1 + n % 7) * 1000);
                // For n = 5 the list is six times 6000 milliseconds, stored as six times 6
                // seconds. It is filed under "SHFE", where the readers fetch it, while they ask
                // for the last date by "SF".
                m_dataCenter->setTradeDates(std::map<std::string, std::vector<int64_t>>{{"SF", dates}});
                // The numbers of the three writers do not overlap: 0 to 399, 400 to 799 and 800 to
                // 1199. The text has eight digits but is not always a calendar date, for example
                // 20240000; what matters here is that text order equals number order.
                const std::string day = std::to_string(20240000 + n);
                m_dataCenter->setExchanges({exchange(w % 2 ? "SH" : "SZ", day), exchange("SHO", day)});
                m_dataCenter->setMaxTradeDay("SH", day);
                m_dataCenter->updateExchangeStatus(exchangeStatus("SH", "", "", n % 2 ? '2' : '3'));
                IDataCenter::KLineTable table;
                for (int k = 0; k <= n % 5; ++k) {
                    table["SH"]["600000"][std::to_string(k)] = boost::make_shared<quoter::KLineData>();
                }
                table["SH"]["600000"]["size"] = boost::make_shared<quoter::KLineData>();
                // The entry "size" carries the number of entries in its own map: bars 0 to n % 5
                // plus itself. For n = 7 these are "0", "1", "2" and "size", four in all, and 7 %
                // 5 + 2 is 4.
                table["SH"]["600000"]["size"]->m_nVolume = n % 5 + 2;
                m_dataCenter->setKLineDatas(table);
            }
        });
    }
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            start.wait();
            std::string lastMax;
            std::string lastStock;
            for (int i = 0; i < kRounds; ++i) {
                const std::vector<int> dates = m_dataCenter->getTradeDates("SHFE");
                // An empty list, as seen before the first write, passes without a check. Otherwise
                // each value must equal the length, so a list assembled from two writes of
                // different length counts as a failure.
                for (int d : dates) failures += d == static_cast<int>(dates.size()) ? 0 : 1;
                const int last = m_dataCenter->getLastTradeDate("SF");
                // -1 is allowed because a reader may get here before the first write. After that
                // the value is one of the list lengths, 1 to 7.
                failures += last == -1 || (last >= 1 && last <= 7) ? 0 : 1;

                const std::string max = m_dataCenter->getMaxTradeDay();
                const std::string stock = m_dataCenter->getStockTradeDay();
                // Each day is compared with the value this reader saw before, not with the other
                // day, since the two come from separate calls and a writer may run in between. The
                // empty start values let the first round pass.
                failures += max < lastMax || stock < lastStock ? 1 : 0;
                lastMax = max;
                lastStock = stock;
                std::vector<std::string> markets;
                std::vector<std::string> days;
                m_dataCenter->getMarketAndTradeDay(markets, days);
                failures += markets.size() == days.size() ? 0 : 1;
                // Whether the stored text passes as a date or the server date steps in, the answer
                // has eight characters.
                failures += m_dataCenter->getStockOptionTradeDay().size() == 8 ? 0 : 1;
                // The results of this call and of the two trading tests below are dropped on
                // purpose; they run here so that these tables are read while the writers change
                // them.
                m_dataCenter->getMapExchange();

                m_dataCenter->isMarketTrading("SH");
                m_dataCenter->isMarketAuctionTrading("SH", "", "");
                const IDataCenter::KLineMap bars = m_dataCenter->getKLineDatas("SH", "600000");
                if (!bars.empty()) {
                    const auto size = bars.find("size");
                    // The map is one copy taken in one call, so its entry "size" must agree with
                    // its own number of entries. Bars of two different tables in one answer would
                    // break this.
                    failures += size != bars.end() && size->second->m_nVolume == static_cast<int64_t>(bars.size())
                                    ? 0
                                    : 1;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(0, failures.load());
    // The highest n is 3 * 400 - 1 = 1199, so the maximum ends at 20241199 whichever writer
    // finishes last, because lower days that arrive later do not move it back.
    EXPECT_EQ(std::to_string(20240000 + kWriters * kRounds - 1), m_dataCenter->getMaxTradeDay());
    EXPECT_EQ(KLINE_DATA_STATUS_LOADED, m_dataCenter->getKLineDatasStatus());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
