// Price-range tables from the fake quote server into the data center's two price-step tables, read back
// through getPriceDiff and getOutterPriceDiff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/DataCenter.h"
#include "market/InstrumentHelper.h"
#include "net/FakeQuoteServer.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;
constexpr const char* kDaily = "requestByDaily";

bson::BSONObj range(double bound, double step)
{
    return BSON("5" << bound << "6" << step);
}

class PriceRangeTest : public ::testing::Test {
protected:
    void SetUp() override { m_traderCenter->setDataCenter(m_dataCenter); }

    std::vector<std::string> errorLines() const { return m_log.messagesAt(log4cxx::Level::ERROR_INT); }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
    CFakeQuoteServer m_server;
    QuoteRequestFunction m_request = m_server.dailyRequestFunction();
    int m_callbacks = 0;
    QuoteReplyCallback m_callback = [this](const bson::BSONObj&) { ++m_callbacks; };
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

TEST_F(PriceRangeTest, ConnectAndOuterTablesGoToTheirOwnSteps)
{
    bson::BSONObjBuilder connect;
    connect.append("a", BSON("0" << 1 << "3"
                                 << BSON_ARRAY(range(0.25, 0.001) << range(0.5, 0.005) << range(10, 0.01))));
    m_server.setTable(kDaily, 2023, "HGT", connect.obj(), CFakeQuoteServer::FORM_DAILY);
    bson::BSONObjBuilder outer;
    outer.append("a", BSON("0" << 100.0 << "3" << BSON_ARRAY(range(1, 0.25))));
    m_server.setTable(kDaily, 2023, "WP", outer.obj());
    EXPECT_TRUE(InstrumentHelper::getPriceRangeInfo(m_request, m_callback));
    EXPECT_TRUE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));
    EXPECT_EQ(m_callbacks, 2);

    EXPECT_DOUBLE_EQ(m_dataCenter->getPriceDiff(1, 0.3), 0.005);
    EXPECT_DOUBLE_EQ(m_dataCenter->getPriceDiff(1, 0.25), 0.001);
    EXPECT_DOUBLE_EQ(m_dataCenter->getPriceDiff(1, 11.0), 0.01);   // above every bound: the default
    EXPECT_DOUBLE_EQ(m_dataCenter->getOutterPriceDiff(100, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(m_dataCenter->getOutterPriceDiff(1, 0.5), 0.0001);   // nothing under id 1 outside

    const std::vector<bson::BSONObj> requests = m_server.requests(kDaily);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].getStringField("market"), std::string("HGT"));
    EXPECT_EQ(requests[0].getField("timeTag").Long(), 2147483646000LL);
    EXPECT_EQ(requests[1].getStringField("market"), std::string("WP"));
    EXPECT_EQ(requests[1].getField("timeTag").Long(), 2147483632000LL);
    for (const bson::BSONObj& request : requests) {
        EXPECT_EQ(request.getIntField("metaId"), 2023);
        EXPECT_TRUE(request.getBoolField("compress"));
        EXPECT_EQ(request.nFields(), 6);
    }
}

TEST_F(PriceRangeTest, RangesTakeTheirDefaultsAndLaterRowsReplace)
{
    bson::BSONObjBuilder table;
    table.append("a", BSON("0" << 3 << "3" << BSON_ARRAY(range(1, 0.1) << BSON("5" << 2.0) << BSON("6" << 0.5)
                                                          << 7 << range(1, 0.2))));
    table.append("b", BSON("0" << 4 << "3" << BSON_ARRAY(range(5, 0.05))));
    table.append("c", BSON("0" << 4 << "3" << BSON("x" << range(9, 9.0))));   // not an array: no ranges
    table.append("d", BSON("0" << 5 << "3" << BSON_ARRAY(range(5, 0.05))));
    table.append("e", BSON("0" << 5 << "3" << BSON_ARRAY(range(8, 0.08))));
    table.append("f", BSON("3" << BSON_ARRAY(range(1, 0.5))));   // no id: stored under 0, never read
    m_server.setTable(kDaily, 2023, "HGT", table.obj());
    EXPECT_TRUE(InstrumentHelper::getPriceRangeInfo(m_request, m_callback));
    const IDataCenter::PriceDiffTable three = m_dataCenter->getMapPriceDiff(3);
    // Bound 1 twice (the later step), bound 2 with step 0.01, step 0.5 under bound 0.01; the number skipped.
    EXPECT_EQ(three, (IDataCenter::PriceDiffTable{{0.01, 0.5}, {1.0, 0.2}, {2.0, 0.01}}));
    EXPECT_EQ(m_dataCenter->getMapPriceDiff(4), (IDataCenter::PriceDiffTable{{5.0, 0.05}}));   // kept
    EXPECT_EQ(m_dataCenter->getMapPriceDiff(5), (IDataCenter::PriceDiffTable{{8.0, 0.08}}));   // replaced
    EXPECT_TRUE(m_dataCenter->getMapPriceDiff(1).empty());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(PriceRangeTest, AFailureAtTheThirdRowKeepsTheFirstTwo)
{
    bson::BSONObjBuilder table;
    table.append("a", BSON("0" << 3 << "3" << BSON_ARRAY(range(1, 0.1))));
    table.append("b", BSON("0" << 4 << "3" << BSON_ARRAY(range(2, 0.2))));
    table.append("c", "not a row");
    table.append("d", BSON("0" << 5 << "3" << BSON_ARRAY(range(3, 0.3))));
    m_server.setTable(kDaily, 2023, "WP", table.obj());
    EXPECT_FALSE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));
    EXPECT_EQ(m_callbacks, 0);
    EXPECT_DOUBLE_EQ(m_dataCenter->getOutterPriceDiff(3, 0.5), 0.1);
    EXPECT_DOUBLE_EQ(m_dataCenter->getOutterPriceDiff(4, 0.5), 0.2);
    EXPECT_TRUE(m_dataCenter->getOutterMapPriceDiff(5).empty());
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[getOutterPriceRangeInfo] , get stock list unknown error, exception = ", 0), 0u)
        << lines[0];
}

TEST_F(PriceRangeTest, OtherFailuresAndEmptyReplies)
{
    m_server.setError(kDaily, 2023, "HGT", 500, "down");
    EXPECT_FALSE(InstrumentHelper::getPriceRangeInfo(m_request, m_callback));
    EXPECT_FALSE(InstrumentHelper::getPriceRangeInfo(QuoteRequestFunction(), m_callback));
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[getPriceRangeInfo]:" + BSON("code" << 500 << "message" << "down").jsonString());
    EXPECT_EQ(lines[1].rfind("[getPriceRangeInfo] , get stock list unknown error, exception = ", 0), 0u);
    EXPECT_EQ(m_callbacks, 0);

    // No rows: true and the callback runs. No data center: one line, nothing asked.
    EXPECT_TRUE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));
    EXPECT_EQ(m_callbacks, 1);
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    m_server.clearRequests();
    EXPECT_FALSE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_EQ(errorLines().size(), 3u);
}

// Tables wrapped in one array read as a single row without ranges: nothing is stored, the load answers true, and
// a line says so (INFO the first time for the loader and market, DEBUG after; other tests of this program may
// have said it first, so the two loads together give one line at each level at most).
TEST_F(PriceRangeTest, RowsWithoutRangesAreSaid)
{
    m_server.setTable(kDaily, 2023, "WP",
                      BSON("C" << BSON_ARRAY(BSON("0" << 7 << "3" << BSON_ARRAY(range(1, 0.5))))));
    const std::string line = "InstrumentHelper::getOutterPriceRangeInfo : market WP: 1 of 1 rows of table 2023 have no "
                             "ranges (column \"3\"): nothing stored for them (each step table is one top-level "
                             "element, its ranges documents under \"3\")";
    const double unstored = m_dataCenter->getOutterPriceDiff(7, 0.5);
    EXPECT_TRUE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));
    EXPECT_TRUE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));
    EXPECT_DOUBLE_EQ(m_dataCenter->getOutterPriceDiff(7, 0.5), unstored);
    EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line) + m_log.countAt(log4cxx::Level::DEBUG_INT, line), 2u);
    EXPECT_GE(m_log.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
}

// A table under an id the lookups never read (2 at home, 7 abroad) would be stored out of reach: the load still
// answers true and stores the others, and a line names the rows and the ids that are read.
TEST_F(PriceRangeTest, TablesUnderAnIdNoLookupReadsAreSaid)
{
    bson::BSONObjBuilder connect;
    connect.append("a", BSON("0" << 1 << "3" << BSON_ARRAY(range(10, 0.01))));
    connect.append("b", BSON("0" << 2 << "3" << BSON_ARRAY(range(10, 0.03))));
    m_server.setTable(kDaily, 2023, "HGT", connect.obj());
    bson::BSONObjBuilder outer;
    outer.append("a", BSON("0" << 100 << "3" << BSON_ARRAY(range(10, 0.25))));
    outer.append("b", BSON("0" << 7 << "3" << BSON_ARRAY(range(10, 0.5))));
    m_server.setTable(kDaily, 2023, "WP", outer.obj());
    EXPECT_TRUE(InstrumentHelper::getPriceRangeInfo(m_request, m_callback));
    EXPECT_TRUE(InstrumentHelper::getOutterPriceRangeInfo(m_request, m_callback));

    EXPECT_DOUBLE_EQ(m_dataCenter->getPriceDiff(1, 5.0), 0.01);
    EXPECT_DOUBLE_EQ(m_dataCenter->getPriceDiff(2, 5.0), 0.01);   // table 1: the 0.03 of id 2 is out of reach
    EXPECT_DOUBLE_EQ(m_dataCenter->getOutterPriceDiff(100, 5.0), 0.25);
    EXPECT_TRUE(m_dataCenter->getOutterMapPriceDiff(7).empty());  // reads table 1, never filed abroad
    const std::string home = "InstrumentHelper::getPriceRangeInfo : market HGT: 1 of 2 rows of table 2023 are stored "
                             "under an id no lookup reads: only ids 1, 3, 4 and 5 are read, another ClassCode reads "
                             "table 1";
    const std::string abroad = "InstrumentHelper::getOutterPriceRangeInfo : market WP: 1 of 2 rows of table 2023 are "
                               "stored under an id no lookup reads: only ids 1, 3, 4, 5 and 100 are read, another "
                               "ClassCode reads table 1";
    for (const std::string& line : {home, abroad}) {
        EXPECT_EQ(m_log.countAt(log4cxx::Level::INFO_INT, line) + m_log.countAt(log4cxx::Level::DEBUG_INT, line), 1u)
            << line;
    }
}

}  // namespace
}  // namespace qnservice
