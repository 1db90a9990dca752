// Overdue bonds, the lists of past trade days handed to the data center, and calls paired with puts.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>

#include "market/InstrumentHelper.h"
#include "record/TradeEnums.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/MemoryInstrumentCenter.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/StringUtils.h"
#include "zentar/Zentar.h"

namespace qnservice {
namespace {

using Instruments = std::vector<boost::shared_ptr<CInstrumentDetail>>;

long long dayMs(int date)
{
    return utils::timeToMilliseconds(date, 0);
}

class CHistoryDataCenter : public test::CFakeDataCenter {
public:
    void setHistoricalInstrumentDetail(InstrumentList instruments, const std::string& date,
                                       const std::string& market) override
    {
        lists.emplace_back(date, market, instruments.size());
    }
    std::vector<std::tuple<std::string, std::string, std::size_t>> lists;
};

class InstrumentHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { m_traderCenter->setDataCenter(m_dataCenter); }

    test::CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CHistoryDataCenter> m_dataCenter = boost::make_shared<CHistoryDataCenter>();
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

// ---- Overdue bonds ---------------------------------------------------------------------------------------------

TEST_F(InstrumentHistoryTest, OverdueBondsByExchange)
{
    bson::BSONObjBuilder table;
    table.appendNull("0");
    table.append("1", BSON("0" << "112233" << "1" << "债A" << "2" << "SZ" << "3" << 20180101 << "4" << 1.5));
    table.append("2", BSON("0" << 7 << "2" << "SZ"));   // a code that is no text fails the row
    table.append("3", BSON("0" << "404001" << "3" << 20190102.9 << "4" << 2));
    const bson::BSONObj reply = zentar::zentarCompress(table.obj());
    bson::BSONObj sent;
    std::map<std::string, Instruments> bonds;
    InstrumentHelper::getOverdueBondListFromNet(bonds, [&](bson::BSONObj request) {
        sent = request.getOwned();
        return reply;
    });

    EXPECT_EQ(sent.toString(), BSON("market" << "SH" << "stock" << "XXXXXX" << "metaId" << 4006 << "period"
                                             << 86400000LL << "timeTag" << 2147443200000LL << "compress" << true)
                                   .toString());
    ASSERT_EQ(bonds.size(), 3u);   // "", SH, SZ
    EXPECT_TRUE(bonds["SH"].empty());
    ASSERT_EQ(bonds["SZ"].size(), 1u);
    EXPECT_EQ(bonds["SZ"][0]->InstrumentID, "112233");
    EXPECT_EQ(bonds["SZ"][0]->InstrumentName, "债A");
    EXPECT_EQ(bonds["SZ"][0]->ExpireDate, "20180101");
    EXPECT_DOUBLE_EQ(bonds["SZ"][0]->AmountInterest, 1.5);
    ASSERT_EQ(bonds[""].size(), 1u);
    EXPECT_EQ(bonds[""][0]->ExpireDate, "20190102");
    EXPECT_DOUBLE_EQ(bonds[""][0]->AmountInterest, 2.0);
    EXPECT_TRUE(m_log.contains("[stocklist] 待处理合约总数: 4 实际有效合约数: 3"));
    const std::vector<std::string> errors = m_log.messagesAt(log4cxx::Level::ERROR_INT);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("[stocklist] error in parse stock code list in OverdueBond, info = ", 0), 0u);
}

TEST_F(InstrumentHistoryTest, OverdueBondsFailedRequestKeepsEarlierRecords)
{
    std::map<std::string, Instruments> bonds;
    bonds["SH"].push_back(boost::make_shared<CInstrumentDetail>());
    InstrumentHelper::getOverdueBondListFromNet(
        bonds, [](bson::BSONObj) -> bson::BSONObj { throw std::runtime_error("down"); });
    EXPECT_EQ(bonds.size(), 1u);
    EXPECT_EQ(bonds["SH"].size(), 1u);
    EXPECT_EQ(m_log.messagesAt(log4cxx::Level::ERROR_INT), std::vector<std::string>{"getOverdueBondListFromNet error."});
}

// ---- Lists of past trade days ----------------------------------------------------------------------------------

class HistoricalListTest : public InstrumentHistoryTest {
protected:
    QuoteRequestFunction calendar(const std::vector<int>& dates)
    {
        bson::BSONArrayBuilder rows;
        for (int date : dates) {
            rows.append(BSON("0" << dayMs(date)));
        }
        const bson::BSONObj reply = zentar::zentarCompress(BSON("C" << rows.arr()));
        return [this, reply](bson::BSONObj request) {
            m_calendarMarkets.push_back(request.getStringField("market"));
            return reply;
        };
    }
    QuoteRequestFunction list()
    {
        return [this](bson::BSONObj request) {
            const std::string market = request.getStringField("market");
            m_listDates.push_back(utils::millisecondsToDate(request.getField("timeTag").Long()));
            bson::BSONObjBuilder table;
            table.append("0", BSON("0" << "600000" << "33" << "600000" << "1" << "浦发银行"));
            return zentar::zentarDailyCompress(market, table.obj());
        };
    }
    std::vector<std::string> m_calendarMarkets;
    std::vector<int> m_listDates;
};

TEST_F(HistoricalListTest, LatestPastDaysFirst)
{
    // Out of order on purpose: the calendar is sorted before the current day is dropped.
    const std::vector<int> five = {20240103, 20240101, 20240102, 20240105, 20240104};
    const struct {
        int dayCount;
        std::vector<int> loaded;
    } cases[] = {{3, {20240104, 20240103, 20240102}}, {10, {20240104, 20240103, 20240102, 20240101}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayCount);
        m_listDates.clear();
        m_dataCenter->lists.clear();
        InstrumentHelper::getHistoricalStockListFromNet({"SH"}, calendar(five), list(), c.dayCount);
        EXPECT_EQ(m_listDates, c.loaded);
        ASSERT_EQ(m_dataCenter->lists.size(), c.loaded.size());
        for (std::size_t i = 0; i < c.loaded.size(); ++i) {
            EXPECT_EQ(m_dataCenter->lists[i], std::make_tuple(std::to_string(c.loaded[i]), std::string("SH"),
                                                              std::size_t(1)));
        }
    }
}

TEST_F(HistoricalListTest, OneDateCalendarLoadsNothing)
{
    InstrumentHelper::getHistoricalStockListFromNet({"SH", "SZ"}, calendar({20240105}), list(), 3);
    EXPECT_EQ(m_calendarMarkets, (std::vector<std::string>{"SH", "SZ"}));
    EXPECT_TRUE(m_listDates.empty());
    EXPECT_TRUE(m_dataCenter->lists.empty());
    EXPECT_TRUE(m_log.contains("[history] get trade date for market SH failed, tradeList empty"));
}

TEST_F(HistoricalListTest, FailingCalendarEndsTheCall)
{
    std::vector<std::string> asked;
    const QuoteRequestFunction failing = [&asked](bson::BSONObj request) -> bson::BSONObj {
        asked.push_back(request.getStringField("market"));
        throw std::runtime_error("down");
    };
    InstrumentHelper::getHistoricalStockListFromNet({"SZ", "SH"}, failing, list(), 3);
    EXPECT_EQ(asked, std::vector<std::string>{"SH"});
    EXPECT_TRUE(m_listDates.empty());
    EXPECT_TRUE(m_log.contains("[history] get trade date for market SH failed, unknown exception"));
}

TEST_F(HistoricalListTest, NoDataCenterHandsNothingOver)
{
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    InstrumentHelper::getHistoricalStockListFromNet({"SH"}, calendar({20240101, 20240102}), list(), 3);
    EXPECT_EQ(m_listDates, std::vector<int>{20240101});
    EXPECT_EQ(m_log.messagesAt(log4cxx::Level::ERROR_INT).size(), 1u);
}

// ---- Calls paired with puts ------------------------------------------------------------------------------------

boost::shared_ptr<CInstrumentDetail> option(const std::string& market, const std::string& code, const std::string& name,
                                            double strike, const std::string& underlying = "510050",
                                            const std::string& expire = "20240626")
{
    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    instrument->InstrumentName = name;
    instrument->OptionPrice = strike;
    instrument->UnderlyingMarket = "SH";
    instrument->UnderlyingCode = underlying;
    instrument->ExpireDate = expire;
    return instrument;
}

class MatchedCodesTest : public InstrumentHistoryTest {
protected:
    std::map<double, std::list<std::string>> match(const Instruments& instruments, const std::string& market,
                                                   const std::string& code)
    {
        const boost::shared_ptr<CMemoryInstrumentCenter> center = test::CTraderCenterScope::instCenter();
        center->setInstrumentDetail({market}, instruments);
        std::map<std::string, boost::shared_ptr<CInstrumentDetail>> byType;
        for (const auto& instrument : instruments) {
            byType[utils::kpStockKey(instrument->ExchangeID, instrument->InstrumentID)] = instrument;
        }
        byType["null"] = boost::shared_ptr<CInstrumentDetail>();
        center->setTraderTypeInstruments(TRADER_TYPE_STOCK_OPTION, byType);
        return InstrumentHelper::getMatchedCodesByInstrument(TRADER_TYPE_STOCK_OPTION, market, code);
    }
    static std::string key(const std::string& market, const std::string& code)
    {
        return utils::kpStockKey(market, code);
    }
};

TEST_F(MatchedCodesTest, StockOptionSeries)
{
    const Instruments series = {
        option("SHO", "1001", "50ETF购6月2500", 2.5),       option("SHO", "1002", "50ETF沽6月2500", 2.5),
        option("SHO", "1003", "50ETF购6月2600", 2.6),       option("SHO", "1004", "50ETF沽6月2600", 2.600001),
        option("SHO", "1005", "50ETF购6月2700", 2.7),       option("SHO", "1006", "50ETF沽6月2800", 2.8),
        option("SHO", "1007", "50ETF沽6月2500", 2.5, "510300"),   // another underlying
        option("SHO", "1008", "50ETF沽6月2700", 2.7, "510050", "20240925"),   // another expiry
    };
    const std::map<double, std::list<std::string>> expected = {
        {2.5, {key("SHO", "1001"), key("SHO", "1002")}},
        {2.6, {key("SHO", "1003"), key("SHO", "1004")}},
    };
    EXPECT_EQ(match(series, "SHO", "1002"), expected);
    EXPECT_TRUE(match(series, "SHO", "9999").empty());
}

TEST_F(MatchedCodesTest, FuturesOptionCallOnlyByLaterC)
{
    // 'C' at index 0 or 1 of the code is part of the product, not the call mark.
    const Instruments series = {
        option("ZFO", "CF405C5000", "棉花", 5000, "CF405"), option("ZFO", "CF405P5000", "棉花", 5000, "CF405"),
        option("ZFO", "CF405P5100", "棉花", 5100, "CF405"), option("ZFO", "xC405P5100", "棉花", 5100, "CF405"),
    };
    const std::map<double, std::list<std::string>> expected = {
        {5000, {key("ZFO", "CF405C5000"), key("ZFO", "CF405P5000")}},
    };
    EXPECT_EQ(match(series, "ZFO", "CF405C5000"), expected);
}

}  // namespace
}  // namespace qnservice
