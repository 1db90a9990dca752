// Bond tables from the fake quote server into the data center: request documents, the trade values 11 to 14
// per market, the level table of SH, SZ and BANK, convertible expiries, bond information, interest payments,
// and the failures of each loader.
#include <gtest/gtest.h>

#include <set>
#include <locale>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/DataCenter.h"
#include "helper/ValueToString.h"
#include "market/InstrumentHelper.h"
#include "net/FakeQuoteServer.h"
#include "records/BondRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/Hash.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
// Loads bond tables from a fake quote server through the InstrumentHelper loaders and checks what
// lands in the data center, what the callback receives and which lines are logged. A test serves a
// table under a request name, table number and market, then calls a loader with m_request; the
// loader finds its target through the trader center, not through a parameter. Rows are objects
// whose fields are named by column number. Most tests read the stored records back by market and
// code. The last two tests check only how numbers become text, since such texts are used in keys.
constexpr const char* kDaily = "requestByDaily";

// Member order matters here. m_request is initialised from m_server and so must follow it, and the
// trader center scope comes first so that it is destroyed after everything else.
class BondTablesTest : public ::testing::Test {
protected:
    // Without this registration every loader returns false before sending a request, as the test
    // with an empty data center shows.
    void SetUp() override { m_traderCenter->setDataCenter(m_dataCenter); }

    // Serving the same table number and market again replaces the earlier answer, which the tests
    // use to change a table between two loads. The form decides how the reply is packed;
    // FORM_DAILY and FORM_WHOLE replies carry a compressed field "Z".
    void serve(int metaId, const std::string& market, const bson::BSONObj& table,
               CFakeQuoteServer::EForm form = CFakeQuoteServer::FORM_PLAIN)
    {
        m_server.setTable(kDaily, metaId, market, table, form);
    }
    std::vector<std::string> errorLines() const { return m_log.messagesAt(log4cxx::Level::ERROR_INT); }
    // Keeps an owned copy of each document, because a BSONObj may only point into a buffer that
    // belongs to the caller and ends with the call. The callback holds this, so it must not be
    // used after the fixture is gone.
    QuoteReplyCallback recorder()
    {
        return [this](const bson::BSONObj& document) { m_callbacks.push_back(document.getOwned()); };
    }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
    CFakeQuoteServer m_server;
    QuoteRequestFunction m_request = m_server.dailyRequestFunction();
    std::vector<bson::BSONObj> m_callbacks;
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

// The request of a table: market, stock, metaId, period, timeTag, compress, and nothing else.
void expectTableRequest(const bson::BSONObj& request, const std::string& market, int metaId, long long timeTag)
{
    // Prints the whole request with any failure below, which tells the five calls of this helper
    // apart.
    SCOPED_TRACE(request.jsonString());
    std::vector<std::string> names;
    // Collecting the names in order catches a missing, an added and a moved field with one
    // comparison.
    for (bson::BSONObjIterator it(request); it.more();) {
        names.push_back(it.next().fieldName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"market", "stock", "metaId", "period", "timeTag", "compress"}));
    EXPECT_EQ(request.getStringField("market"), market);
    EXPECT_EQ(request.getStringField("stock"), std::string("XXXXXX"));
    // The types are checked apart from the values because a numeric read converts: a metaId sent
    // as a double would still give the right number.
    EXPECT_EQ(request.getField("metaId").type(), bson::kNumberInt);
    EXPECT_EQ(request.getIntField("metaId"), metaId);
    EXPECT_EQ(request.getField("period").type(), bson::kNumberLong);
    EXPECT_EQ(request.getField("period").Long(), 86400000LL);
    EXPECT_EQ(request.getField("timeTag").type(), bson::kNumberLong);
    EXPECT_EQ(request.getField("timeTag").Long(), timeTag);
    EXPECT_EQ(request.getField("compress").type(), bson::kBool);
    EXPECT_TRUE(request.getBoolField("compress"));
}

// No table is served, so the results of the loads are left unchecked and only the requests count.
// The level loader takes a set of markets, the others a single one.
TEST_F(BondTablesTest, EveryLoaderSendsItsTableRequest)
{
    InstrumentHelper::getBondTradeInfo(m_request, "SH", QuoteReplyCallback());
    InstrumentHelper::getBondLevelInfo(m_request, {"SZ"}, QuoteReplyCallback());
    InstrumentHelper::getConvertBondInfo(m_request, "SZ", QuoteReplyCallback());
    InstrumentHelper::getBondInfo(m_request, "BJ", QuoteReplyCallback());
    InstrumentHelper::getBondInterestPaymentInfo(m_request, "SH", QuoteReplyCallback());
    const std::vector<bson::BSONObj> requests = m_server.requests(kDaily);
    ASSERT_EQ(requests.size(), 5u);
    // The trade table asks with a time tag 14000 higher than the other four. The level loader and
    // getBondInfo both ask for table 2006 and differ only in what they make of it.
    expectTableRequest(requests[0], "SH", 2027, 2147483646000LL);
    expectTableRequest(requests[1], "SZ", 2006, 2147483632000LL);
    expectTableRequest(requests[2], "SZ", 4004, 2147483632000LL);
    expectTableRequest(requests[3], "BJ", 2006, 2147483632000LL);
    expectTableRequest(requests[4], "SH", 2043, 2147483632000LL);
}

// Nearly every value resembles its column number, so a value read from the wrong column is
// recognisable. The types are mixed on purpose: column 5 exceeds 32 bits, and column 10 is a
// double with a fraction that an integer field has to drop.
bson::BSONObj tradeRow(const std::string& code, int tradeType)
{
    return BSON("0" << code << "1" << tradeType << "2" << 0.005 << "3" << 1.5 << "4" << 2.5 << "5" << 5000000000LL
                    << "6" << 6 << "7" << 10 << "8" << 8LL << "9" << 9 << "10" << 10.9 << "11" << 11LL << "12" << 12
                    << "13" << 13LL << "14" << 14);
}

// The same rows are served to each market, so any difference in values 11 to 14 comes from the
// market alone. For SZ, value 11 must take the 5000000000 of column 5, which needs a 64-bit field.
TEST_F(BondTablesTest, TradeValuesElevenToFourteenDependOnTheMarket)
{
    struct Case {
        const char* market;
        long long v11;
        int v12;
        long long v13;
        int v14;
    } cases[] = {
        {"SH", 11, 12, 13, 14},         // its own columns
        {"SZ", 5000000000LL, 6, 8, 9},  // copies of values 5, 6, 8 and 9
        {"BJ", 0, 0, 0, 0},             // left as a new record has them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        // The fixture lives through all three cases, so the recorded callbacks are emptied to let
        // each case expect exactly one.
        m_callbacks.clear();
        bson::BSONObjBuilder table;
        table.append("a", tradeRow("110001", 3));
        table.append("b", tradeRow("110002", 4));
        serve(2027, c.market, table.obj(), CFakeQuoteServer::FORM_DAILY);
        EXPECT_TRUE(InstrumentHelper::getBondTradeInfo(m_request, c.market, recorder()));
        // A trade record is found by market, code and trade type together. The second row is the
        // one read in detail, which shows that the loader does not stop after the first.
        const boost::shared_ptr<CBondTradeInfo> info = m_dataCenter->getBondTradeInfo(c.market, "110002", 4, false);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->m_strMarket, c.market);
        EXPECT_DOUBLE_EQ(info->m_dPriceTick, 0.005);
        EXPECT_DOUBLE_EQ(info->m_dValue4, 2.5);
        EXPECT_EQ(info->m_nValue5, 5000000000LL);
        EXPECT_EQ(info->tradeUnit, 10);
        EXPECT_EQ(info->m_nValue10, 10);   // a double truncated
        EXPECT_EQ(info->m_nValue11, c.v11);
        EXPECT_EQ(info->m_nValue12, c.v12);
        EXPECT_EQ(info->m_nValue13, c.v13);
        EXPECT_EQ(info->m_nValue14, c.v14);
        EXPECT_TRUE(m_dataCenter->getBondTradeInfo(c.market, "110001", 3, false));
        // The callback gets the reply as it came, still compressed.
        ASSERT_EQ(m_callbacks.size(), 1u);
        EXPECT_TRUE(m_callbacks[0].hasField("Z"));
    }
}

TEST_F(BondTablesTest, TradeInfoWithoutRowsKeepsTheStoredTableAndStillCallsBack)
{
    serve(2027, "SH", BSON("a" << tradeRow("110001", 3)));
    ASSERT_TRUE(InstrumentHelper::getBondTradeInfo(m_request, "SH", QuoteReplyCallback()));
    serve(2027, "SH", bson::BSONObj());
    // An empty table makes the load false but is not treated as an error: the old table stays, the
    // callback still runs and no error line is written.
    EXPECT_FALSE(InstrumentHelper::getBondTradeInfo(m_request, "SH", recorder()));
    EXPECT_TRUE(m_dataCenter->getBondTradeInfo("SH", "110001", 3, false));
    EXPECT_EQ(m_callbacks.size(), 1u);
    EXPECT_TRUE(errorLines().empty());

    // A numeric code leaves the code empty; the row is still stored.
    serve(2027, "SH", BSON("a" << BSON("0" << 110003 << "1" << 5)));
    EXPECT_TRUE(InstrumentHelper::getBondTradeInfo(m_request, "SH", QuoteReplyCallback()));
    // The row has only columns 0 and 1, so it also shows that absent columns do not keep a row
    // from being stored.
    EXPECT_TRUE(m_dataCenter->getBondTradeInfo("SH", "", 5, false));
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SH", "110001", 3, false));   // replaced by the new table
}

// Columns 20 and 30 are derived from the first text, so every later check can tell which market's
// row it is looking at: "AA+" gives "AA+-2" and "guarantor AA+".
bson::BSONObj levelRow(const std::string& code, const std::string& first, const std::string& column17)
{
    return BSON("0" << code << "1" << "name" << "2" << "short" << "11" << first << "17" << column17 << "20"
                    << first + "-2" << "28" << 2.9 << "29" << "col29" << "30" << "guarantor " + first);
}

// Four rows in three markets give three codes, since 110001 is in both SH and SZ. The table is
// keyed by code alone, so the market loaded last decides what is kept for a shared code.
TEST_F(BondTablesTest, LevelTableOfTheBondMarketsOnly)
{
    serve(2006, "SH", BSON("r" << levelRow("110001", "AAA", "issuer")), CFakeQuoteServer::FORM_DAILY);
    serve(2006, "SZ", BSON("r" << levelRow("110001", "AA+", "") << "s" << levelRow("120001", "AA", "x")));
    // Array elements are named "0", "1" and so on in BSON, so an array row answers the same column
    // lookups as an object row.
    serve(2006, "BANK", BSON("r" << BSON_ARRAY("130001" << "name")));   // an array row: columns by position
    EXPECT_TRUE(InstrumentHelper::getBondLevelInfo(m_request, {"SZ", "HK", "SH", "BANK"}, recorder()));
    std::vector<std::string> asked;
    for (const bson::BSONObj& request : m_server.requests(kDaily)) {
        asked.push_back(request.getStringField("market"));
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"BANK", "SH", "SZ"}));   // ascending; HK skipped
    // One callback for each market asked, in the order of the requests, which is why index 1 below
    // is SH.
    EXPECT_EQ(m_callbacks.size(), 3u);
    EXPECT_TRUE(m_callbacks[1].hasField("Z"));   // SH's reply as it came

    const IDataCenter::BondLevelTable levels = m_dataCenter->getBondLevelInfos();
    ASSERT_EQ(levels.size(), 3u);
    // SZ came last: its structure of the shared code stays.
    std::string first;
    std::string second;
    m_dataCenter->getBondLevelInfos("110001", first, second);
    EXPECT_EQ(first, "AA+");
    EXPECT_EQ(second, "AA+-2");
    EXPECT_EQ(m_dataCenter->getBondGuaranteeInfo("110001"), "guarantor AA+");
    // Column 28 was sent as 2.9 and the integer read cuts it to 2 instead of rounding.
    EXPECT_EQ(m_dataCenter->getBondIssuingMethodInfo("110001"), 2);
    const BondInfo& shared = *levels.at("110001");
    EXPECT_EQ(shared.m_strColumn2Text, "short");
    EXPECT_EQ(shared.m_strColumn1Text, "name");
    EXPECT_EQ(shared.m_strColumn29Text, "col29");
    EXPECT_EQ(shared.m_strColumn17Hash, valueToString(utils::hash("")));   // also for an empty text
    // The expected text is computed with the same hash and conversion, so this ties the field to
    // column 17 without fixing a particular number.
    EXPECT_EQ(levels.at("120001")->m_strColumn17Hash, valueToString(utils::hash("x")));
    EXPECT_EQ(levels.at("130001")->m_strColumn1Text, "name");
}

// With no known market left there is nothing to do, and that counts as success. The lower-case
// "sh" shows that market names are matched by exact case.
TEST_F(BondTablesTest, LevelTableWithoutABondMarketAsksNothing)
{
    EXPECT_TRUE(InstrumentHelper::getBondLevelInfo(m_request, {"HK", "sh"}, recorder()));
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_TRUE(m_callbacks.empty());
    EXPECT_TRUE(m_dataCenter->getBondLevelInfos().empty());
}

// The markets are asked in ascending order, so SH has been read in full when SZ fails. Its rows
// must still not appear: the new table is stored only once every market has been read.
TEST_F(BondTablesTest, LevelTableFailingInALaterMarketStoresNothing)
{
    serve(2006, "SH", BSON("r" << levelRow("110001", "AAA", "")));
    m_server.setError(kDaily, 2006, "SZ", 500, "down");
    EXPECT_FALSE(InstrumentHelper::getBondLevelInfo(m_request, {"SH", "SZ"}, recorder()));
    EXPECT_EQ(m_callbacks.size(), 1u);   // SH's ran before SZ failed
    EXPECT_TRUE(m_dataCenter->getBondLevelInfos().empty());
    // The server's error document goes into the line as its JSON text, so the expected line is
    // built from the same fields in the same order.
    EXPECT_EQ(errorLines(), std::vector<std::string>{"[getBondLevelInfo]:" +
                                                     BSON("code" << 500 << "message" << "down").jsonString()});

    // A row of the wrong type names the market being loaded.
    m_log.appender().clear();
    serve(2006, "SZ", BSON("r" << 5));
    // SZ now answers with a row that is a number instead of an object. The log was cleared before,
    // so the single line counted below belongs to this load.
    EXPECT_FALSE(InstrumentHelper::getBondLevelInfo(m_request, {"SH", "SZ"}, QuoteReplyCallback()));
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The
    // exception's own wording follows and is left open.
    EXPECT_EQ(lines[0].rfind("[getBondLevelInfo] exchange = SZ, get stock list unknown error, exception = ", 0), 0u)
        << lines[0];
}

// The columns are served out of numerical order, so they have to be found by name and not by
// position.
TEST_F(BondTablesTest, ConvertibleExpiriesAreKeyedByMarketAndCode)
{
    serve(4004, "SH",
          BSON("r" << BSON("0" << "113001" << "1" << "one" << "2" << "two" << "3" << "three" << "23" << 23 << "10"
                           << 10.5 << "24" << 24LL << "6" << 6 << "21" << 2.1 << "25" << 2.5)),
          CFakeQuoteServer::FORM_WHOLE);
    EXPECT_TRUE(InstrumentHelper::getConvertBondInfo(m_request, "SH", recorder()));
    const IDataCenter::ConvertibleExpiresMap expiries = m_dataCenter->getConvertibleExpiresInfos();
    ASSERT_EQ(expiries.size(), 1u);
    // The key is the market followed directly by the code, "SH" and "113001", with nothing between
    // them.
    ASSERT_EQ(expiries.begin()->first, "SH113001");
    const CConvertibleExpires& expiry = *expiries.begin()->second;
    EXPECT_EQ(expiry.m_strColumn1, "one");
    EXPECT_EQ(expiry.m_strColumn2, "two");
    EXPECT_EQ(expiry.m_strColumn3, "three");
    EXPECT_EQ(expiry.m_nColumn23, 23);
    // Numbers convert between types when the column is numeric: 10.5 is cut to 10 here, and the
    // integer 6 becomes 6.0 below. Only a column that is no number at all counts as one of another
    // type.
    EXPECT_EQ(expiry.m_nColumn10, 10);
    EXPECT_EQ(expiry.m_nColumn24, 24);
    EXPECT_DOUBLE_EQ(expiry.m_dColumn6, 6.0);
    EXPECT_DOUBLE_EQ(expiry.m_dColumn21, 2.1);
    EXPECT_DOUBLE_EQ(expiry.m_dColumn25, 2.5);
    ASSERT_EQ(m_callbacks.size(), 1u);
    EXPECT_TRUE(m_callbacks[0].hasField("Z"));
}

// Column types and field types are crossed on purpose: a 64-bit value, a double read into an
// integer field, a text where a number belongs, and columns that are absent.
TEST_F(BondTablesTest, BondInformationReadsEveryColumnByItsType)
{
    bson::BSONObjBuilder row;
    row.append("0", "110001");
    row.append("5", 5);
    row.append("6", 6.25);
    row.append("9", 9000000000LL);
    row.append("11", "AAA");
    row.append("56", 56.7);
    row.append("7", "not a number");   // a zeroed column: 0
    bson::BSONObjBuilder second;
    // A row with nothing but a code is still a full record, which the count of two stored bonds
    // confirms.
    second.append("0", "110002");
    serve(2006, "SZ", BSON("r" << row.obj() << "s" << second.obj()), CFakeQuoteServer::FORM_WHOLE);
    EXPECT_TRUE(InstrumentHelper::getBondInfo(m_request, "SZ", recorder()));
    const boost::shared_ptr<CBondInfo> info = m_dataCenter->getCBondInfo("SZ", "110001");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_strMarket, "SZ");
    EXPECT_EQ(info->m_nColumn5, 5);
    EXPECT_DOUBLE_EQ(info->m_dColumn6, 6.25);
    EXPECT_EQ(info->m_llColumn9, 9000000000LL);
    EXPECT_EQ(info->m_strColumn11, "AAA");
    // 56.7 loses its fraction in the integer field.
    EXPECT_EQ(info->m_nColumn56, 56);
    EXPECT_EQ(info->m_nColumn7, 0);
    // Column 4 was never sent, so the field has the same 0 that the unreadable column 7 leaves
    // behind.
    EXPECT_EQ(info->m_nColumn4, 0);
    EXPECT_EQ(m_dataCenter->getCBondInfos().size(), 2u);
    // The callback gets the table document, opened.
    ASSERT_EQ(m_callbacks.size(), 1u);
    EXPECT_FALSE(m_callbacks[0].hasField("Z"));
    EXPECT_TRUE(m_callbacks[0].hasField("r"));
}

// A column of another type than its field reads leaves the field at 0 and the load true: a line names the
// first such column and counts the rows. The market is this test's own.
TEST_F(BondTablesTest, AColumnOfAnotherTypeIsSaidOnceWithTheFirstColumn)
{
    // The line is written at INFO the first time and at DEBUG afterwards, and that memory goes by
    // market. A market name shared with another test could find its first time already used up.
    const std::string market = "SZ-mistyped-columns";
    bson::BSONObjBuilder texts;
    texts.append("0", "110001");
    texts.append("5", "12");     // an integer column sent as a text
    texts.append("6", "2.50");   // a double column sent as a text
    bson::BSONObjBuilder good;
    good.append("0", "110002");
    good.append("6", 2.5);
    serve(2006, market, BSON("a" << texts.obj() << "b" << good.obj()), CFakeQuoteServer::FORM_WHOLE);
    // The first row has two mistyped columns, 5 and 6, but rows are counted, not columns, so the
    // line says 1 of 2 and names only column 5.
    const std::string line = "InstrumentHelper::getBondInfo : market " + market +
                             ": 1 of 2 rows of table 2006 hold a column of another type than CBondInfo reads "
                             "(first: column \"5\", read as an integer): its field keeps the new record's value "
                             "(0 or empty)";
    EXPECT_TRUE(InstrumentHelper::getBondInfo(m_request, market, recorder()));
    const boost::shared_ptr<CBondInfo> info = m_dataCenter->getCBondInfo(market, "110001");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_nColumn5, 0);
    EXPECT_DOUBLE_EQ(info->m_dColumn6, 0.0);
    // The good row of the same table keeps its 2.5, so one bad row does not spoil its neighbours.
    EXPECT_DOUBLE_EQ(m_dataCenter->getCBondInfo(market, "110002")->m_dColumn6, 2.5);
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_TRUE(InstrumentHelper::getBondInfo(m_request, market, recorder()));
    // After the second load INFO still counts 1 and DEBUG has gone from 0 to 1: the same text
    // moved to the lower level instead of being repeated.
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(m_log.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
}

// The convertible expiries say the same of their columns; a row whose columns are all of their types says nothing.
TEST_F(BondTablesTest, AConvertibleColumnOfAnotherTypeIsSaidOnceWithTheFirstColumn)
{
    const std::string market = "SH-mistyped-expiries";
    // Rows a and c are mistyped: a sends texts in columns 6 and 23, c sends a number in the text
    // column 1. Row b is correct, which gives 2 of 3.
    serve(4004, market,
          BSON("a" << BSON("0" << "113001" << "6" << "7.5" << "23" << "x") << "b"
                   << BSON("0" << "113002" << "6" << 7.5) << "c" << BSON("0" << "113003" << "1" << 1)),
          CFakeQuoteServer::FORM_WHOLE);
    // In row a column 6 comes before column 23, yet the line names 23 as the first. The order is
    // therefore that in which the loader reads its fields, not the order of the columns in the
    // row.
    const std::string line = "InstrumentHelper::getConvertBondInfo : market " + market +
                             ": 2 of 3 rows of table 4004 hold a column of another type than CConvertibleExpires "
                             "reads (first: column \"23\", read as an integer): its field keeps the new record's "
                             "value (0 or empty)";
    EXPECT_TRUE(InstrumentHelper::getConvertBondInfo(m_request, market, recorder()));
    const IDataCenter::ConvertibleExpiresMap expiries = m_dataCenter->getConvertibleExpiresInfos();
    ASSERT_EQ(expiries.count(market + "113001"), 1u);
    // A text that looks like a number, "7.5", is not converted; the field stays at 0, while the
    // real 7.5 of the next row is kept.
    EXPECT_DOUBLE_EQ(expiries.at(market + "113001")->m_dColumn6, 0.0);
    EXPECT_DOUBLE_EQ(expiries.at(market + "113002")->m_dColumn6, 7.5);
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_TRUE(InstrumentHelper::getConvertBondInfo(m_request, market, recorder()));
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(m_log.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
}

// Rows wrapped in one array read as a single row without a code: still true, but a line says what was filed.
// The market is this test's own, so the line's first time is here.
TEST_F(BondTablesTest, RowsWithoutACodeAreSaidOnceAtInfoThenAtDebug)
{
    const std::string market = "SZ-wrapped-rows";
    serve(2006, market, BSON("C" << BSON_ARRAY(BSON("0" << "110001") << BSON("0" << "110002"))),
          CFakeQuoteServer::FORM_WHOLE);
    // The array is the only top-level element, so it counts as one row. Its column "0" is the
    // first inner object and not a text, so no code is found and both bonds end up as one record
    // without a code.
    const std::string line = "InstrumentHelper::getBondInfo : market " + market +
                             ": 1 of 1 rows of table 2006 have no code (column \"0\"): filed under an empty code "
                             "(each bond is one top-level element of the table)";
    EXPECT_TRUE(InstrumentHelper::getBondInfo(m_request, market, recorder()));
    // The load is true and the record can be read back under the empty code, so the log line is
    // the only sign that the table had the wrong shape.
    EXPECT_TRUE(m_dataCenter->getCBondInfo(market, ""));
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_TRUE(InstrumentHelper::getBondInfo(m_request, market, recorder()));
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(m_log.countAt(log4cxx::Level::DEBUG_INT, line), 1u);

    // Rows that carry their codes say nothing more.
    serve(2006, market, BSON("a" << BSON("0" << "110001") << "b" << BSON("0" << "110002")),
          CFakeQuoteServer::FORM_WHOLE);
    EXPECT_TRUE(InstrumentHelper::getBondInfo(m_request, market, recorder()));
    // DEBUG still counts 1 after a third load, so a table whose rows all have codes adds no line
    // at either level.
    EXPECT_EQ(m_log.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
    EXPECT_TRUE(m_dataCenter->getCBondInfo(market, "110002"));
}

// Five rows fold into three keys: SH with 110001 takes rows a, c and d, SH with 110002 takes row
// b, and SZ with 110001 takes row e.
TEST_F(BondTablesTest, InterestPaymentsAppendPerKeyInRowOrder)
{
    bson::BSONObjBuilder table;
    table.append("a", BSON("0" << "110001" << "1" << "SH" << "2" << 20240115));
    table.append("b", BSON("0" << "110002" << "1" << "SH" << "2" << 20240301));
    table.append("c", BSON("0" << "110001" << "1" << "SH"));                // no value: 0
    table.append("d", BSON("0" << "110001" << "1" << "SH" << "2" << 20250115.0));
    // The market in the key comes from the row's column 1, not from the request: this SZ row
    // arrives in the table asked for SH.
    table.append("e", BSON("0" << "110001" << "1" << "SZ" << "2" << "text"));  // another key; not numeric: 0
    serve(2043, "SH", table.obj(), CFakeQuoteServer::FORM_WHOLE);
    EXPECT_TRUE(InstrumentHelper::getBondInterestPaymentInfo(m_request, "SH", recorder()));
    const IDataCenter::BondInterestPayMap payments = m_dataCenter->getBondInterestPayInfos();
    ASSERT_EQ(payments.size(), 3u);
    const boost::shared_ptr<CBondInterestPayInfo> info = m_dataCenter->getBondInterestPayInfo("SH", "110001");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->m_strFirstKey, "SH");
    EXPECT_EQ(info->m_strCode, "110001");
    // The values stand in row order, with a 0 holding the place of the row that sent none. The
    // last one was sent as a double and is stored as an integer.
    EXPECT_EQ(info->m_vecPayments, (std::vector<int>{20240115, 0, 20250115}));
    EXPECT_EQ(payments.at(CBondInterestPayInfo::genHashKey("SZ", "110001", 0))->m_vecPayments,
              std::vector<int>{0});
    ASSERT_EQ(m_callbacks.size(), 1u);
    EXPECT_FALSE(m_callbacks[0].hasField("Z"));
}

TEST_F(BondTablesTest, FailuresGiveFalseWithTheLoadersLine)
{
    // All four loaders have this signature, so one loop can drive them. getBondLevelInfo takes a
    // set of markets instead and has its own failure test.
    typedef bool (*Loader)(const QuoteRequestFunction&, const std::string&, QuoteReplyCallback);
    struct Case {
        Loader load;
        int metaId;
        const char* name;
        const char* exchange;   // what the std::exception line puts after the name
    } cases[] = {
        {&InstrumentHelper::getBondTradeInfo, 2027, "getBondTradeInfo", " exchange = SH,"},
        {&InstrumentHelper::getConvertBondInfo, 4004, "getConvertBondInfo", " ,"},
        {&InstrumentHelper::getBondInfo, 2006, "getBondInfo", " ,"},
        {&InstrumentHelper::getBondInterestPaymentInfo, 2043, "getBondInterestPaymentInfo", " ,"},
    };
    const std::string errorDocument = BSON("code" << 503 << "message" << "busy").jsonString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // An error document, a row that is a number after a good row, an empty request function.
        m_server.setError(kDaily, c.metaId, "SH", 503, "busy");
        // The log and the callbacks are emptied for each loader, so the three lines counted below
        // belong to its own three failures.
        m_log.appender().clear();
        m_callbacks.clear();
        EXPECT_FALSE(c.load(m_request, "SH", recorder()));
        // The good row comes first, so a loader that stored each row as it read it would leave
        // 110009 behind. The checks after the loop look for that.
        serve(c.metaId, "SH", BSON("a" << BSON("0" << "110009") << "b" << 7));
        EXPECT_FALSE(c.load(m_request, "SH", recorder()));
        EXPECT_FALSE(c.load(QuoteRequestFunction(), "SH", recorder()));
        // None of the three failures may run the callback, unlike an empty trade table, which
        // gives false but still calls back.
        EXPECT_TRUE(m_callbacks.empty());
        const std::vector<std::string> lines = errorLines();
        // One line for each failed load, in the order of the calls: the error document, the row of
        // the wrong type, the empty request function.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "[" + name + "]:" + errorDocument);
        // The spacing is part of the expected text: the trade loader gives "[getBondTradeInfo]
        // exchange = SH, get stock", the others "[getBondInfo] , get stock" with their own names.
        const std::string exceptionLine = "[" + name + "]" + c.exchange + " get stock list unknown error, exception = ";
        EXPECT_EQ(lines[1].rfind(exceptionLine, 0), 0u) << lines[1];
        EXPECT_EQ(lines[2].rfind(exceptionLine, 0), 0u) << lines[2];
    }
    // Nothing of the failed loads reached the data center.
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SH", "110009", 0, false));
    EXPECT_TRUE(m_dataCenter->getCBondInfos().empty());
    EXPECT_TRUE(m_dataCenter->getConvertibleExpiresInfos().empty());
}

TEST_F(BondTablesTest, WithoutADataCenterNothingIsAsked)
{
    // Replaces the data center registered in SetUp with an empty pointer. Each loader must notice
    // this before it sends a request, so the server sees nothing and no callback runs.
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    EXPECT_FALSE(InstrumentHelper::getBondTradeInfo(m_request, "SH", recorder()));
    EXPECT_FALSE(InstrumentHelper::getBondLevelInfo(m_request, {"SH"}, recorder()));
    EXPECT_FALSE(InstrumentHelper::getConvertBondInfo(m_request, "SH", recorder()));
    EXPECT_FALSE(InstrumentHelper::getBondInfo(m_request, "SH", recorder()));
    EXPECT_FALSE(InstrumentHelper::getBondInterestPaymentInfo(m_request, "SH", recorder()));
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_TRUE(m_callbacks.empty());
    const std::vector<std::string> lines = errorLines();
    // Five loaders, one error line each. Only the first is compared word for word.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "[getBondTradeInfo] no data center is registered: nothing loaded");
}

// A host may install a grouping locale globally; keys built from numbers must read as before.
TEST(ValueToStringTest, AGlobalGroupingLocaleChangesNoText)
{
    // The grouping "\3" means groups of three digits. A stream that took up this locale would
    // write 1234567 as 1.234.567 and 2.5 as 2,5.
    struct CGrouping : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        char do_decimal_point() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale owns the facet made with new and deletes it when the last copy of the locale is
    // gone, so there is no delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CGrouping));
    const std::string integer = valueToString(1234567);
    const std::string fraction = valueToString(2.5);
    // The old locale is put back before the first check, so the test framework's own output and
    // the later tests do not run under the grouping one.
    std::locale::global(previous);
    EXPECT_EQ(integer, "1234567");
    EXPECT_EQ(fraction, "2.5");
}

// The first value is the largest of 64 unsigned bits, 2 to the power of 64 less 1. A conversion
// through a signed type would turn it into -1.
TEST(ValueToStringTest, WritesWhatAStreamWrites)
{
    EXPECT_EQ(valueToString(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(valueToString(0ULL), "0");
    EXPECT_EQ(valueToString(-42), "-42");
    EXPECT_EQ(valueToString(1234567), "1234567");
    EXPECT_EQ(valueToString(std::string("text")), "text");
}

}  // namespace
}  // namespace qnservice
