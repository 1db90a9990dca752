// Option-combination strategies: code and price-type mappings, the strategy list loaded from plain and
// compressed replies of the quote server (also over the network from the fake server), its failure paths, and
// the local conversion strategies of the Shenzhen option market.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "market/QuoteServerConnection.h"
#include "market/QuoteServerRequest.h"
#include "net/FakeQuoteServer.h"
#include "records/InstrumentTableRecords.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/QNLog.h"
#include "zentar/Zentar.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
using StrategyList = std::vector<boost::shared_ptr<COptionCombStrategy>>;

// 2024-01-02 09:00 in China.
const int64_t kDateTimeMs = 1704157200000LL;

// Notes every list handed over and stores nothing else. That lets a test tell "never called" from
// "called with an empty list", which is how a failed load differs from an empty table.
class CStrategyDataCenter : public test::CFakeDataCenter {
public:
    void setOptionCombStrategies(const StrategyList& strategies) override { m_calls.push_back(strategies); }
    // One entry per call, in order.
    std::vector<StrategyList> m_calls;
};

// Builds one leg under the numbered column names of the reply. Additional columns go in last
// through `extra`, which is how a leg gets column "16".
bson::BSONObj leg(const char* callOrPut, int side, int ratio, const bson::BSONObj& extra = bson::BSONObj())
{
    bson::BSONObjBuilder b;
    // Only the first letter is used, stored as its character code: 'C' becomes 67.
    b.append("11", static_cast<int>(callOrPut[0]));
    b.append("12", side);
    b.append("13", ratio);
    // Columns 14 and 15 carry their own numbers as values, so a mix-up would show. One is a 32-bit
    // and the other a 64-bit integer, and both must be readable.
    b.append("14", 14);
    b.append("15", 15LL);
    b.appendElements(extra);
    return b.obj();
}

// Two strategies as the exchange sends them: a spread with a Shenzhen underlying and a covered one-leg row.
bson::BSONObj strategyTable()
{
    bson::BSONObjBuilder spread;
    spread.append("0", "CNSJC");
    spread.append("1", "认购牛市价差策略");
    // A fraction on purpose: the loaded value must be 2, so it is cut off and not rounded.
    spread.append("2", 2.9);
    // The three flags arrive as int, 64-bit integer and double, because the numeric type in the
    // reply must not matter. They load as '1' for 'S', '2' for 'D' and '1' for 'Y'.
    spread.append("3", static_cast<int>('S'));
    spread.append("4", static_cast<long long>('D'));
    spread.append("5", static_cast<double>('Y'));
    // Of these four entries only 159919 may remain, and each of the others fails for a different
    // reason.
    spread.append("6", BSON_ARRAY(BSON("7" << "159919" << "8" << "102")
                                  << BSON("7" << "510050" << "8" << "101")   // not a Shenzhen stock entry
                                  << BSON("7" << "159999" << "8" << "102")   // unknown instrument
                                  << 5));                                     // no document: skipped
    // The text between the two legs must be skipped without ending the list, so the leg count
    // comes out as 2.
    spread.append("10", BSON_ARRAY(leg("C", 1, 1) << "not a leg" << leg("C", 2, 1)));
    bson::BSONObjBuilder covered;
    covered.append("0", "KKS");
    covered.append("1", "宽跨式空头");
    // 'N' must load as '0', the counterpart of the 'Y' above.
    covered.append("3", static_cast<int>('N'));
    covered.append("5", static_cast<int>('N'));
    // Column "16" is sent as a double next to a plain side of 2, to show which of the two columns
    // decides.
    covered.append("10", BSON_ARRAY(leg("P", 2, 3, BSON("16" << 49.0))));
    bson::BSONObjBuilder bare;
    bare.append("0", 7);  // a code that is no text: left empty
    return BSON("a" << spread.obj() << "b" << covered.obj() << "c" << bare.obj());
}

// Sets up a data centre that records what it is given and one filed Shenzhen instrument.
// loadFrom() sends a prepared reply through the loader, and the tests then look at the requests,
// the stored lists, the callback's replies and the log.
class OptionCombStrategyTest : public ::testing::Test {
protected:
    // The members declared further down are already built when this body runs, so m_traderCenter
    // and m_dataCenter can be used here.
    OptionCombStrategyTest()
    {
        ConfigCollector::instance()->clear();
        m_traderCenter->setDataCenter(m_dataCenter);
        // The only instrument filed, so the table's 159999 stays unknown.
        const auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = "SZ";
        instrument->InstrumentID = "159919";
        test::CTraderCenterScope::instCenter()->updateInstruments({instrument});
    }
    ~OptionCombStrategyTest() override { ConfigCollector::instance()->clear(); }

    // Loads through a request function that records what it was asked and answers `reply`.
    void loadFrom(const bson::BSONObj& reply, const std::string& market = "SZO")
    {
        // Both lambdas hold `this` and write into the fixture. The tests read the results right
        // after the call, so they count on the load finishing before it returns.
        DataHelper::getOptionCombStrategyByDateTime(
            [this, reply](bson::BSONObj request) {
                // getOwned() gives the stored document its own buffer, so it can still be read
                // once the call's buffer is gone.
                m_requests.push_back(request.getOwned());
                return reply;
            },
            kDateTimeMs, market, [this](const bson::BSONObj& received) { m_replies.push_back(received.getOwned()); });
    }

    // The plain, the compressed and the network load must all end in this same result. A failed
    // ASSERT leaves only this function, and the calling test goes on.
    void expectLoadedTable(const std::string& market)
    {
        ASSERT_EQ(1u, m_dataCenter->m_calls.size());
        const StrategyList& list = m_dataCenter->m_calls[0];
        ASSERT_EQ(3u, list.size());

        const COptionCombStrategy& spread = *list[0];
        // The reply has no price type. It is derived from the code: CNSJC gives 50, and KKS below
        // gives 55.
        EXPECT_EQ(50, spread.m_nPriceType);
        EXPECT_EQ(market, spread.m_strMarket);
        EXPECT_EQ("CNSJC", spread.m_strCode);
        EXPECT_EQ("认购牛市价差策略", spread.m_strName);
        EXPECT_EQ(2, spread.m_nColumn2Value);
        EXPECT_EQ('1', spread.m_nColumn3Flag);
        EXPECT_EQ('2', spread.m_nColumn4Flag);
        EXPECT_EQ('1', spread.m_nColumn5Flag);
        // Only the entry that is both a Shenzhen stock and filed in the instrument centre is left
        // of the four sent.
        ASSERT_EQ(1u, spread.m_instruments.size());
        EXPECT_EQ("159919", spread.m_instruments[0]->InstrumentID);
        ASSERT_EQ(2, spread.m_nLegCount);
        ASSERT_EQ(2u, spread.m_components.size());
        EXPECT_EQ(market, spread.m_components[0]->m_strMarket);
        // The letters and numbers of the reply become character flags: 'C' turns into '0' and 'P'
        // into '1', side 1 into '0' and side 2 into '1'.
        EXPECT_EQ('0', spread.m_components[0]->m_nCallOrPut);
        EXPECT_EQ('0', spread.m_components[0]->m_nSideFlag);
        EXPECT_EQ('1', spread.m_components[1]->m_nSideFlag);
        EXPECT_EQ(14, spread.m_components[0]->m_nColumn14Value);
        EXPECT_EQ(15, spread.m_components[0]->m_nColumn15Value);

        const COptionCombStrategy& covered = *list[1];
        EXPECT_EQ(55, covered.m_nPriceType);
        EXPECT_EQ('0', covered.m_nColumn3Flag);
        EXPECT_EQ('0', covered.m_nColumn5Flag);
        ASSERT_EQ(1, covered.m_nLegCount);
        EXPECT_EQ('1', covered.m_components[0]->m_nCallOrPut);
        EXPECT_EQ('2', covered.m_components[0]->m_nSideFlag);  // "16" = 49 wins over "12" = 2
        EXPECT_EQ(3, covered.m_components[0]->m_nRatio);

        // Absent or mistyped columns keep the record's defaults.
        const COptionCombStrategy defaults;
        const COptionCombStrategy& bare = *list[2];
        EXPECT_EQ("", bare.m_strCode);
        // The code stayed empty, and an empty code has no price type, hence -1.
        EXPECT_EQ(-1, bare.m_nPriceType);
        EXPECT_EQ(0, bare.m_nLegCount);
        EXPECT_EQ(defaults.m_nColumn3Flag, bare.m_nColumn3Flag);
        EXPECT_EQ(defaults.m_nColumn2Value, bare.m_nColumn2Value);
    }

    // Stops a test that hangs, for instance on the network. As the first member it is built first
    // and destroyed last, so it also covers setting up and taking down the others.
    test::CWatchdog m_watchdog{std::chrono::seconds(60)};
    test::CTraderCenterScope m_traderCenter;
    // Held here as well as by the trader centre, so m_calls can still be read after a test has
    // taken the data centre away.
    boost::shared_ptr<CStrategyDataCenter> m_dataCenter = boost::make_shared<CStrategyDataCenter>();
    // Collects from construction on, so the tests look for particular texts or levels and not for
    // a total.
    test::CLogCapture m_log{g_QNStdLogger};
    // What the request function was asked, in order. An empty list proves that nothing was sent.
    std::vector<bson::BSONObj> m_requests;
    // What the callback received. It stays empty after a failed load.
    std::vector<bson::BSONObj> m_replies;
};

TEST(OptionCombStrategyCodesTest, CodesPriceTypesAndBrokerPriceTypes)
{
    // A strategy has one price type and two broker price types, 8 apart: KS is 54 with 169 for
    // building and 177 for releasing. The two conversions have none, marked by 0.
    const struct {
        const char* code;
        int priceType;
        int build;
        int release;
    } table[] = {{"CNSJC", 50, 165, 173}, {"PXSJC", 51, 166, 174}, {"PNSJC", 52, 167, 175},
                 {"CXSJC", 53, 168, 176}, {"KS", 54, 169, 177},    {"KKS", 55, 170, 178},
                 {"ZBD", 56, 0, 0},       {"ZXJ", 57, 0, 0}};
    for (const auto& c : table) {
        EXPECT_EQ(c.priceType, DataHelper::getOptionCombStrategyPriceType(c.code));
        EXPECT_EQ(c.code, DataHelper::getOptionCombStrategyCode(static_cast<EPriceType>(c.priceType)));
        if (c.build != 0) {
            EXPECT_EQ(c.priceType, DataHelper::getOptionCombStrategyPriceTypeByBrokerPriceType(
                                       static_cast<EBrokerPriceType>(c.build)));
            EXPECT_EQ(c.priceType, DataHelper::getOptionCombStrategyPriceTypeByBrokerPriceType(
                                       static_cast<EBrokerPriceType>(c.release)));
        }
    }
    // Codes are compared with case, so "kks" is unknown although "KKS" is 55.
    EXPECT_EQ(-1, DataHelper::getOptionCombStrategyPriceType("kks"));
    EXPECT_EQ(-1, DataHelper::getOptionCombStrategyPriceType(""));
    // 58 and 49 lie directly outside the strategy price types 50 to 57.
    EXPECT_EQ("", DataHelper::getOptionCombStrategyCode(static_cast<EPriceType>(58)));
    EXPECT_EQ("", DataHelper::getOptionCombStrategyCode(static_cast<EPriceType>(49)));
    // Covers both outer ends and the gap of 171 and 172 between the building and the releasing
    // values.
    for (const int other : {-1, 0, 164, 171, 172, 179}) {
        EXPECT_EQ(-1, DataHelper::getOptionCombStrategyPriceTypeByBrokerPriceType(
                          static_cast<EBrokerPriceType>(other)))
            << other;
    }
}

TEST_F(OptionCombStrategyTest, PlainReplyAsksOnceAndHandsTheCallbackTheReply)
{
    const bson::BSONObj reply = strategyTable();
    loadFrom(reply);
    ASSERT_EQ(1u, m_requests.size());
    const bson::BSONObj& request = m_requests[0];
    // The names are compared as a list, so the order of the fields is part of the test as well as
    // their presence.
    std::vector<std::string> names;
    for (bson::BSONObjIterator it(request); it.more();) {
        names.push_back(it.next().fieldName());
    }
    EXPECT_EQ((std::vector<std::string>{"platform_id", "market", "stock", "metaId", "period", "timeTag", "compress"}),
              names);
    // The type is checked apart from the value because numberInt() converts from other numeric
    // types and would hide a difference.
    EXPECT_EQ(bson::kNumberInt, request["platform_id"].type());
    EXPECT_EQ(10001, request["platform_id"].numberInt());
    EXPECT_EQ("SZO", request["market"].str());
    EXPECT_EQ("XXXXXX", request["stock"].str());
    EXPECT_EQ(2007, request["metaId"].numberInt());
    EXPECT_EQ(bson::kNumberLong, request["period"].type());
    // One day in milliseconds: 24 * 3600 * 1000.
    EXPECT_EQ(86400000LL, request["period"].numberLong());
    EXPECT_EQ(bson::kNumberLong, request["timeTag"].type());
    // The requested time is fixed and is not the kDateTimeMs that was passed in. It is 2147483646
    // seconds in milliseconds, one second below the largest signed 32-bit value.
    EXPECT_EQ(2147483646000LL, request["timeTag"].numberLong());
    EXPECT_TRUE(request["compress"].boolean());

    expectLoadedTable("SZO");
    ASSERT_EQ(1u, m_replies.size());
    EXPECT_EQ(0, m_replies[0].woCompare(reply));
    // The date in the log does come from kDateTimeMs. 09:00 in China is 01:00 UTC, so the day is
    // the same by either clock.
    EXPECT_TRUE(m_log.contains("[getOptionStrategyByDateTime] 20240102 get SZO option comb strategy list ..."));
    EXPECT_TRUE(m_log.contains("[getOptionStrategyByDateTime] 20240102 get SZO OptionStrategy sucess, size is 3"));
}

// The table is compressed for the market it is then asked for. The two must agree, as a reply cut
// for another market is refused in the failure test.
TEST_F(OptionCombStrategyTest, CompressedReplyIsOpenedForItsMarket)
{
    const bson::BSONObj reply = zentar::zentarDailyCompress("SHO", strategyTable());
    loadFrom(reply, "SHO");
    expectLoadedTable("SHO");
    ASSERT_EQ(1u, m_replies.size());
    EXPECT_TRUE(m_replies[0].hasField("Z"));  // the reply as received, before decompression
}

// No rows is a valid answer and no failure: the old list is replaced by an empty one and the
// callback runs.
TEST_F(OptionCombStrategyTest, EmptyTableStillReplacesTheList)
{
    loadFrom(bson::BSONObj());
    ASSERT_EQ(1u, m_dataCenter->m_calls.size());
    EXPECT_TRUE(m_dataCenter->m_calls[0].empty());
    EXPECT_EQ(1u, m_replies.size());
    EXPECT_TRUE(m_log.contains("OptionStrategy sucess, size is 0"));
}

// Runs through the ways a load can fail, one after another on the same fixture. Nothing is reset
// in between, so the checks at the end hold for all of them together.
TEST_F(OptionCombStrategyTest, FailuresStoreNothingAndSkipTheCallback)
{
    // Reads the log when it is called, so the count further down includes every failure.
    const auto infoLines = [this]() { return m_log.messagesAt(log4cxx::Level::INFO_INT); };

    // The quote server's error document.
    DataHelper::getOptionCombStrategyByDateTime(
        [](bson::BSONObj) -> bson::BSONObj { throw BSON("code" << 7 << "message" << "no table"); }, kDateTimeMs,
        "SHO", [this](const bson::BSONObj& r) { m_replies.push_back(r); });
    // Taken directly after the first failure. The server's own error document is the one case
    // expected at ERROR; the others are looked for at INFO.
    const std::vector<std::string> errors = m_log.messagesAt(log4cxx::Level::ERROR_INT);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("[getOptionStrategyByDateTime]:" + BSON("code" << 7 << "message" << "no table").jsonString(),
              errors[0]);

    // A row that is no document ends the load: not even the rows before it are stored.
    loadFrom(BSON("a" << BSON("0" << "KS") << "b" << 5), "SHO");
    EXPECT_TRUE(m_log.contains("[getOptionStrategyByDateTime] exchange = SHO, get stock list unknown error, "
                               "exception = table row \"b\" is not a document."));

    // A corrupt compressed reply, and one cut for another market.
    loadFrom(BSON("Z" << "not binary"), "SHO");
    loadFrom(zentar::zentarDailyCompress("SZO", strategyTable()), "SHO");

    // An empty request function, and something that is no exception.
    DataHelper::getOptionCombStrategyByDateTime(QuoteRequestFunction(), kDateTimeMs, "SHO",
                                                [this](const bson::BSONObj& r) { m_replies.push_back(r); });
    DataHelper::getOptionCombStrategyByDateTime([](bson::BSONObj) -> bson::BSONObj { throw 42; }, kDateTimeMs, "SHO",
                                                [this](const bson::BSONObj& r) { m_replies.push_back(r); });
    // A thrown int carries no text, so this line ends without the "exception =" part.
    EXPECT_TRUE(m_log.contains("[getOptionStrategyByDateTime] exchange = SHO, get stock list unknown error."));

    int exceptionLines = 0;
    for (const std::string& line : infoLines()) {
        if (line.find("get stock list unknown error, exception = ") != std::string::npos) {
            ++exceptionLines;
        }
    }
    // The four are the row that is no document, the reply that is not binary, the reply for
    // another market and the empty request function. The server's error and the thrown int are
    // worded differently.
    EXPECT_EQ(4, exceptionLines);
    EXPECT_TRUE(m_dataCenter->m_calls.empty());
    EXPECT_TRUE(m_replies.empty());
}

// Without a place to store the list the load must stop before the request, so the quote server is
// not asked for nothing.
TEST_F(OptionCombStrategyTest, WithoutDataCenterNothingIsAsked)
{
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    loadFrom(strategyTable());
    EXPECT_TRUE(m_requests.empty());
    EXPECT_TRUE(m_replies.empty());
    DataHelper::createOptionCombStrategy("SZO");
    // Read through the fixture's own pointer, as the trader centre no longer has the data centre.
    EXPECT_TRUE(m_dataCenter->m_calls.empty());
}

// The same load as above, with a real connection in place of the lambda, so that the request and
// the compressed reply pass through the network code.
TEST_F(OptionCombStrategyTest, LoadsFromTheFakeQuoteServerOverTheNetwork)
{
    // Declared before the connection and therefore destroyed after it.
    CFakeQuoteServer server;
    server.setTable(CQuoteServerRequest::kDailyMethod, 2007, "SZO", strategyTable(), CFakeQuoteServer::FORM_DAILY);
    server.setError(CQuoteServerRequest::kDailyMethod, 2007, "SHO", 404, "no strategies");
    CQuoteServerConnection connection;
    // An ASSERT, since every check after it needs the connection.
    ASSERT_TRUE(connection.connect("init market ref data error: %s", "getOptionStrategyByDateTime"));
    DataHelper::getOptionCombStrategyByDateTime(connection.dailyRequest, kDateTimeMs, "SZO",
                                                [this](const bson::BSONObj& r) { m_replies.push_back(r.getOwned()); });
    expectLoadedTable("SZO");
    ASSERT_EQ(1u, m_replies.size());
    EXPECT_TRUE(m_replies[0].hasField("Z"));
    const std::vector<bson::BSONObj> asked = server.requests(CQuoteServerRequest::kDailyMethod);
    // Exactly one request arrived, so a successful load does not ask twice.
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(2007, asked[0]["metaId"].numberInt());

    // The server's error document reaches the handler as one ERROR line.
    DataHelper::getOptionCombStrategyByDateTime(connection.dailyRequest, kDateTimeMs, "SHO",
                                                [this](const bson::BSONObj& r) { m_replies.push_back(r); });
    // The line must begin with the loader's prefix and contain the server's message. It is
    // searched for because other ERROR lines may be in the log.
    bool errorLine = false;
    for (const std::string& line : m_log.messagesAt(log4cxx::Level::ERROR_INT)) {
        errorLine = errorLine || (line.find("[getOptionStrategyByDateTime]:") == 0 &&
                                  line.find("no strategies") != std::string::npos);
    }
    EXPECT_TRUE(errorLine);
    // Both counts are still those of the SZO load: the failed one has neither stored a list nor
    // run the callback.
    EXPECT_EQ(1u, m_dataCenter->m_calls.size());
    EXPECT_EQ(1u, m_replies.size());
}

// These two strategies are made locally, without any request to the quote server.
TEST_F(OptionCombStrategyTest, ShenzhenOptionsGetTheTwoConversions)
{
    // The stock market "SZ" and the option market "SHO" must create nothing; only "SZO" does.
    DataHelper::createOptionCombStrategy("SZ");
    DataHelper::createOptionCombStrategy("SHO");
    EXPECT_TRUE(m_dataCenter->m_calls.empty());

    DataHelper::createOptionCombStrategy("SZO");
    ASSERT_EQ(1u, m_dataCenter->m_calls.size());
    const StrategyList& list = m_dataCenter->m_calls[0];
    ASSERT_EQ(2u, list.size());
    // The side is the one held before the conversion: ZBD starts from an ordinary short position,
    // '1', and ZXJ from a covered one, '2'.
    const struct {
        int priceType;
        const char* code;
        const char* name;
        int side;
    } expected[] = {{56, "ZBD", "认购期权普通卖出开仓转备兑开仓", '1'}, {57, "ZXJ", "认购期权备兑开仓转普通卖出开仓", '2'}};
    for (std::size_t i = 0; i < 2; ++i) {
        const COptionCombStrategy& s = *list[i];
        EXPECT_EQ("SZO", s.m_strMarket);
        EXPECT_EQ(expected[i].priceType, s.m_nPriceType);
        EXPECT_EQ(expected[i].code, s.m_strCode);
        EXPECT_EQ(expected[i].name, s.m_strName);
        EXPECT_EQ(0, s.m_nColumn2Value);
        EXPECT_EQ(1, s.m_nLegCount);
        EXPECT_TRUE(s.m_instruments.empty());
        ASSERT_EQ(1u, s.m_components.size());
        EXPECT_EQ("SZO", s.m_components[0]->m_strMarket);
        // '0' is a call, the same flag that 'C' gets in the loaded table.
        EXPECT_EQ('0', s.m_components[0]->m_nCallOrPut);
        EXPECT_EQ(expected[i].side, s.m_components[0]->m_nSideFlag);
        EXPECT_EQ(1, s.m_components[0]->m_nRatio);
    }
}

}  // namespace
}  // namespace qnservice
