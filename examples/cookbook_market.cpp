// Cookbook recipes of the reference data: each quote-server table as the stand-in server (net::CFakeQuoteServer)
// serves it, the loader that reads it and what it files. Exits non-zero when a figure is wrong. The recipes are cut
// into docs/guide/cookbook.md by scripts/cookbook.py.
#include <account/DataCenter.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <market/ETFDetail.h>
#include <market/ExchangeRateHelper.h>
#include <market/InstrumentHelper.h>
#include <market/QuoteServerReply.h>
#include <net/FakeQuoteServer.h>
#include <persist/PersistService.h>
#include <records/BondRecords.h>
#include <records/EtfRecords.h>
#include <records/InstrumentTableRecords.h>
#include <records/MarketRecords.h>
#include <records/MarketTableRecords.h>
#include <tradercenter/MemoryExchangeRateCenter.h>
#include <tradercenter/MemoryInstrumentCenter.h>
#include <tradercenter/TraderCenter.h>
#include <utils/DateTime.h>
#include <utils/Encoding.h>
#include <zentar/Zentar.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;
using net::CFakeQuoteServer;

// recipe: Set up a host that loads reference data from the quote server
// The data center, instrument centre and exchange-rate centre are installed before any loader runs: the bond, price
// step, strategy and rate tables land in them. The retry bound keeps the start-up loaders from asking for ever.
// needs: nothing but the package; `LC_CTYPE` from the environment, else "C.UTF-8", for the Chinese log text.
// without it: in the "C" locale Chinese log text prints as '?'; with no centre a table loader files nothing and writes
// ERROR "[<loader>] no data center is registered: nothing loaded"; without "quoteServerRetryLimit" a failing exchange
// is asked for ever.
// see: market.md#loaders-of-the-quote-server market.md#quote-server-loaders HostGuide.md#readable-log-text-the-locale
void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    log4cxx::Logger::getRootLogger()->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    // Checked runs stay quiet; develop at INFO, the level of the missing-precondition lines.
    log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());
}

bool check(bool ok, const char* what)
{
    if (!ok) {
        std::cerr << "cookbook_market: wrong: " << what << "\n";
    }
    return ok;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

long long dayMs(int date) { return utils::timeToMilliseconds(date, 0); }   // 00:00 at UTC+8, ms

// One top-level element per row ("0", "1", ...), as most loaders read a table; or the rows wrapped in one "C"
// array: the shape of a calendar, the wrong one for every other table.
bson::BSONObj rowsTable(const std::vector<bson::BSONObj>& rows)
{
    bson::BSONObjBuilder table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table.append(std::to_string(i), rows[i]);
    }
    return table.obj();
}
bson::BSONObj wrappedTable(const std::vector<bson::BSONObj>& rows)
{
    bson::BSONArrayBuilder array;
    for (const bson::BSONObj& row : rows) {
        array.append(row);
    }
    return BSON("C" << array.arr());
}

void installCentres(const boost::shared_ptr<DataCenter>& dataCenter)
{
    TraderCenter::instance()->setDataCenter(dataCenter);
    TraderCenter::instance()->setInstCenter(boost::make_shared<CMemoryInstrumentCenter>());
    TraderCenter::instance()->setExchangeRateCenter(boost::make_shared<CMemoryExchangeRateCenter>());
    // Attempts per step and exchange: the second failure gives up (0, the default, never does).
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 2);
}
// end recipe

// Collects the messages logged while it is attached to the root logger.
class CLogLines : public log4cxx::AppenderSkeleton {
public:
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_lines;
    }
    void close() override {}
    bool requiresLayout() const override { return false; }

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.push_back(event->getMessage());
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// recipe: Load the stock lists of SH and SZ at start-up
// Per exchange: the trade-day table (2, "requestByCount", rows in "C", the day in ms in "0" of the last row), then the
// list table (2000, "requestByDaily", daily form of the market, one top-level element per stock, "0" the code as a
// number, "18" the tick in thousandths, "2" the previous close and "5"/"6" the limit distances in ticks).
// needs: `param->countRequest` and `param->dailyRequest` set; markets the library's exchange list holds ("SH", "SZ").
// without it: no request function: nothing loaded, ERROR "getStockListFromNet : no request function, no market
// loaded."; a market the exchange list does not hold gets no record and is never asked, no line.
// see: market.md#loaders-of-the-quote-server market.md#quote-server-loaders
bool loadStockLists(CFakeQuoteServer& server)
{
    for (const char* market : {"SH", "SZ"}) {
        server.setTable("requestByCount", 2, market, wrappedTable({BSON("0" << dayMs(20240105))}),
                        CFakeQuoteServer::FORM_WHOLE);
    }
    server.setTable("requestByDaily", 2000, "SH",
                    rowsTable({BSON("0" << 600000 << "1" << "PFYH" << "18" << 10 << "2" << 980 << "5" << 98 << "6" << 98)}),
                    CFakeQuoteServer::FORM_DAILY);
    server.setTable("requestByDaily", 2000, "SZ", rowsTable({BSON("0" << 1 << "18" << 10 << "2" << 1050 << "5" << 0)}),
                    CFakeQuoteServer::FORM_DAILY);
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"SH", "SZ"};
    param->countRequest = server.countRequestFunction();
    param->dailyRequest = server.dailyRequestFunction();
    InstrumentHelper::getStockListFromNet(param);   // blocks until both exchanges are done
    const std::vector<boost::shared_ptr<CInstrumentDetail> >& got = param->instruments;
    // 980 ticks of 0.01 = 9.80; limits 9.80 +- 98 x 0.01 = 10.78 / 8.82. A "5" of 0: no limit, upper 100000.
    return check(param->exchanges.size() == 2 && param->exchanges[0]->m_strTradeDay == "20240105", "trade days")
        && check(got.size() == 2 && got[0]->InstrumentID == "600000" && got[1]->InstrumentID == "000001",
                 "codes written with six digits")
        && check(near(got[0]->PriceTick, 0.01) && near(got[0]->PreClose, 9.80) && near(got[0]->UpStopPrice, 10.78)
                     && near(got[0]->DownStopPrice, 8.82),
                 "prices in ticks")
        && check(near(got[1]->UpStopPrice, 100000.0), "no limit for a 5 of 0");
}
// end recipe

// recipe: Load a futures exchange's instruments at start-up
// SHFE asks the trade day and the list (2000) of market "SF"; the reply is "Z" holding the table's zlib bytes
// (FORM_ZLIB), one general row per contract: "0" the code as text and "33" the same text (or the row is dropped),
// "25" 1 (tradable: a futures row with 0 or none is dropped), "9" the multiple, "18" the tick in yuan as sent,
// "2"/"3" previous close and settlement, "5"/"6" the limits as prices. One INFO line names the rows dropped.
// needs: an instrument centre, the rows filed with `setInstrumentDetail` under the `ExchangeID` they carry ("SHFE");
// `setExchanges(param->exchanges)` for the trade day; the logger at INFO to see the dropped rows named.
// without it: the loader files nothing: `getInstrument` empty, `getPriceTick` the code's 0.01 with INFO
// "DataHelper::getPriceTick : no instrument record of [SHFE.cu2405] ..."; `getMarketTradeDay` "", no line.
// see: market.md#loaders-of-the-quote-server market.md#quote-server-loaders market.md#quiet-answers
bool loadFutureList(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    server.setTable("requestByCount", 2, "SF", wrappedTable({BSON("0" << dayMs(20240105))}),
                    CFakeQuoteServer::FORM_WHOLE);
    server.setTable("requestByDaily", 2000, "SF",
                    rowsTable({BSON("0" << "cu2405" << "33" << "cu2405" << "1" << "HuTong2405" << "10" << "cu"
                                        << "9" << 5 << "18" << 10.0 << "25" << 1 << "21" << "20240515" << "2"
                                        << 68000.0 << "3" << 68100.0 << "5" << 73540.0 << "6" << 62660.0 << "30"
                                        << 1),
                               BSON("0" << "au2406" << "33" << "au2406" << "1" << "HuJin2406" << "10" << "au" << "9"
                                        << 1000 << "18" << 0.02 << "25" << 1 << "21" << "20240617" << "3" << 480.5),
                               BSON("0" << "ag2407" << "1" << "HuYin2407" << "25" << 1)}),   // no "33": dropped
                    CFakeQuoteServer::FORM_ZLIB);
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"SHFE"};   // an exchange name; "SF" loads the same rows, filed under "SHFE" too
    param->countRequest = server.countRequestFunction();
    param->dailyRequest = server.dailyRequestFunction();
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("QNStdLogger");
    const log4cxx::LevelPtr level = logger->getLevel();
    const std::shared_ptr<CLogLines> log = std::make_shared<CLogLines>();
    logger->addAppender(log);
    logger->setAdditivity(false);                  // the load's INFO lines go to `log` only
    logger->setLevel(log4cxx::Level::getInfo());   // the dropped rows are named at INFO
    InstrumentHelper::getStockListFromNet(param);
    logger->setLevel(level);
    logger->setAdditivity(true);
    logger->removeAppender(log);
    // The host files the exchanges (trade days) and the instruments: under "SHFE", the rows' exchange.
    dataCenter.setExchanges(param->exchanges);
    dataCenter.setInstrumentDetail({"SHFE"}, param->instruments);
    const boost::shared_ptr<CInstrumentDetail> copper =
        TraderCenter::instance()->getInstCenter()->getInstrument("SHFE", "cu2405");
    const std::vector<std::string> lines = log->lines();
    const std::string dropped = "getStockListFromNet SF: 1 row(s) dropped: 1 with column 33 (raw code) unlike column 0";
    return check(param->instruments.size() == 2 && param->exchanges[0]->m_strTradeDay == "20240105", "two contracts")
        && check(std::count(lines.begin(), lines.end(), dropped) == 1, "the dropped row named once")
        && check(copper && copper->VolumeMultiple == 5 && copper->ProductID == "cu" && copper->MainContract == 1
                     && near(copper->PreSettlementPrice, 68100.0) && near(copper->UpStopPrice, 73540.0),
                 "copper as sent")
        // The tick as sent: 10 yuan a ton (a stock row's "18" would be thousandths), 0.02 for gold.
        && check(near(DataHelper::getPriceTick("SHFE", "cu2405", 68000.0), 10.0)
                     && near(DataHelper::getPriceTick("SHFE", "au2406", 480.0), 0.02),
                 "ticks")
        && check(dataCenter.getMarketTradeDay("SHFE") == "20240105", "the exchange's trade day");
}
// end recipe

// recipe: Find the next and previous trading days of a market's calendar
// The calendar table (2, "requestByCount", whole form) holds its rows in one "C" array, the day in ms (00:00 at UTC+8)
// in "0". Rows as top-level elements are no calendar: false, `days` untouched. The data center keeps seconds.
// needs: a calendar reply with its rows in one "C" array; `setTradeDates` handed ms (it keeps them as seconds), not seconds.
// without it: false, `days` untouched, ERROR "loading tradedate list of market market SZ, size 0" (a good load's line
// is ERROR too); no calendar filed: `getLastTradeDate` -1, INFO "DataCenter::getLastTradeDate : no calendar filed for".
// see: market.md#trade-calendars market.md#loaders-of-the-quote-server
bool tradingDays(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    const std::vector<bson::BSONObj> rows = {BSON("0" << dayMs(20240104)), BSON("0" << dayMs(20240105)),
                                             BSON("0" << dayMs(20240108))};
    std::vector<long long> days;
    server.setTable("requestByCount", 2, "SZ", rowsTable(rows), CFakeQuoteServer::FORM_WHOLE);   // wrong shape
    const bool fromTopLevel = InstrumentHelper::getTradeDateListFromNetByMarket("SZ", days, server.countRequestFunction());
    server.setTable("requestByCount", 2, "SZ", wrappedTable(rows), CFakeQuoteServer::FORM_WHOLE);
    const bool fromC = InstrumentHelper::getTradeDateListFromNetByMarket("SZ", days, server.countRequestFunction());
    // The first day after 20240105 (a Friday) is Monday 20240108; the last before 20240108 is 20240105.
    const auto next = std::upper_bound(days.begin(), days.end(), dayMs(20240105));
    const auto before = std::lower_bound(days.begin(), days.end(), dayMs(20240108));
    dataCenter.setTradeDates({{"SZ", std::vector<int64_t>(days.begin(), days.end())}});   // concrete DataCenter only
    return check(!fromTopLevel && fromC && days.size() == 3, "only rows in C make a calendar")
        && check(next != days.end() && *next == dayMs(20240108), "next trading day")
        && check(before != days.begin() && *(before - 1) == dayMs(20240105), "previous trading day")
        && check(dataCenter.getLastTradeDate("SZ") == utils::timeToSeconds(20240108, 0), "seconds in the data center");
}
// end recipe

// recipe: Load a market's bond trade limits, replacing its whole table
// Table 2027 of the market ("requestByDaily", daily form): one top-level element per row, "0" the code, "1" the
// trade type, "2" the price tick. Rows replace the market's whole table, a row the host filed too; an empty table
// answers false and keeps what was there.
// needs: the data center installed (`DataCenter` keeps the table per market); one top-level element per row.
// without it: no data center: false, ERROR "[getBondTradeInfo] no data center is registered: nothing loaded"; an
// empty table: false, the market's table unchanged, no line.
// see: market.md#loaders-of-the-quote-server datahelper.md#bond-trade-limits-cbondtradeinfo-table-2027
bool bondTradeLimits(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    const boost::shared_ptr<CBondTradeInfo> own = boost::make_shared<CBondTradeInfo>();
    own->m_strMarket = "SH";
    own->m_strCode = "019547";
    dataCenter.setBondTradeInfos("SH", {own});
    server.setTable("requestByDaily", 2027, "SH", rowsTable({}), CFakeQuoteServer::FORM_DAILY);
    const bool empty = InstrumentHelper::getBondTradeInfo(server.dailyRequestFunction(), "SH", QuoteReplyCallback());
    const bool keptOwn = static_cast<bool>(dataCenter.getBondTradeInfo("SH", "019547", 0, false));
    server.setTable("requestByDaily", 2027, "SH", rowsTable({BSON("0" << "113050" << "1" << 1 << "2" << 0.001)}),
                    CFakeQuoteServer::FORM_DAILY);
    const bool loaded = InstrumentHelper::getBondTradeInfo(server.dailyRequestFunction(), "SH", QuoteReplyCallback());
    const boost::shared_ptr<CBondTradeInfo> row = dataCenter.getBondTradeInfo("SH", "113050", 1, false);
    return check(!empty && keptOwn, "an empty table answers false and keeps the table")
        && check(loaded && row && near(row->m_dPriceTick, 0.001), "the loaded row")
        && check(!dataCenter.getBondTradeInfo("SH", "019547", 0, false), "the host's row was replaced");
}
// end recipe

// recipe: Load bond information, bond levels and convertible expiries
// Table 2006 serves both getBondInfo (columns "0" to "56", "0" the code) and getBondLevelInfo ("11" and "20" the
// levels, "30" the guarantee); table 4004 the convertible expiries. One top-level element per bond: rows wrapped in
// one "C" array make getBondInfo answer true with one empty bond under an empty code.
// needs: the data center, and behind it the instrument centre, which keeps bond infos and convertible expiries (the
// levels stay in the data center); one top-level element per bond.
// without it: no data center: false, ERROR "[getBondInfo] no data center is registered: nothing loaded"; no instrument
// centre: true, `getCBondInfo` and `getConvertibleExpiresInfo` empty, no line.
// see: market.md#loaders-of-the-quote-server market.md#quiet-answers
bool bondTables(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    const bson::BSONObj bond = BSON("0" << "019547" << "1" << "GZ2315" << "11" << "AAA" << "20" << "A-1" << "30" << "none");
    const CFakeQuoteServer::RequestFunction daily = server.dailyRequestFunction();
    server.setTable("requestByDaily", 2006, "SH", wrappedTable({bond}), CFakeQuoteServer::FORM_WHOLE);
    const bool wrapped = InstrumentHelper::getBondInfo(daily, "SH", QuoteReplyCallback());
    const bool emptyBond = static_cast<bool>(dataCenter.getCBondInfo("SH", ""));
    // getBondInfo opens the whole form, getBondLevelInfo the daily form: a plain table reads for both.
    server.setTable("requestByDaily", 2006, "SH", rowsTable({bond}), CFakeQuoteServer::FORM_PLAIN);
    const bool info = InstrumentHelper::getBondInfo(daily, "SH", QuoteReplyCallback());
    const bool levels = InstrumentHelper::getBondLevelInfo(daily, {"SH"}, QuoteReplyCallback());
    server.setTable("requestByDaily", 4004, "SH", rowsTable({BSON("0" << "113050" << "6" << 7.5)}));
    const bool convertibles = InstrumentHelper::getConvertBondInfo(daily, "SH", QuoteReplyCallback());
    const boost::shared_ptr<CBondInfo> read = dataCenter.getCBondInfo("SH", "019547");
    const boost::shared_ptr<CConvertibleExpires> expiry = dataCenter.getConvertibleExpiresInfo("SH113050");
    std::string first;
    std::string second;
    dataCenter.getBondLevelInfos("019547", first, second);
    return check(wrapped && emptyBond, "a C array gives one empty bond")
        && check(info && read && read->m_strColumn1 == "GZ2315" && !dataCenter.getCBondInfo("SH", ""), "bond info")
        && check(levels && first == "AAA" && second == "A-1" && dataCenter.getBondGuaranteeInfo("019547") == "none",
                 "bond levels")
        && check(convertibles && expiry && near(expiry->m_dColumn6, 7.5), "convertible expiry by market and code");
}
// end recipe

// recipe: Find a bond's next interest payment after a date
// Table 2043 ("requestByDaily", whole form or plain): one top-level element per payment, "0" the code, "1" the first
// key (here the market), "2" one int32 payment. The library gives "2" no meaning: this host's server sends a
// yyyymmdd date, and the next payment is the host's own rule. The instrument centre keeps the records.
// needs: the data center, and behind it the instrument centre: the data center only passes the map on.
// without it: no data center: false, ERROR "[getBondInterestPaymentInfo] no data center is registered: nothing
// loaded"; no instrument centre: true, nothing kept, `getBondInterestPayInfo` empty, no line.
// see: market.md#other-helpers-of-this-subsystem
bool nextInterestPayment(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    server.setTable("requestByDaily", 2043, "SH",
                    rowsTable({BSON("0" << "019547" << "1" << "SH" << "2" << 20240615),
                               BSON("0" << "019547" << "1" << "SH" << "2" << 20241215)}),
                    CFakeQuoteServer::FORM_WHOLE);
    const bool loaded = InstrumentHelper::getBondInterestPaymentInfo(server.dailyRequestFunction(), "SH", QuoteReplyCallback());
    const boost::shared_ptr<CBondInterestPayInfo> payments = dataCenter.getBondInterestPayInfo("SH", "019547");
    const auto nextAfter = [&payments](int date) {   // 0: none left
        int next = 0;
        for (int payment : payments->m_vecPayments) {
            if (payment > date && (next == 0 || payment < next)) {
                next = payment;
            }
        }
        return next;
    };
    return check(loaded && payments && payments->m_vecPayments.size() == 2, "two payments, one record")
        && check(nextAfter(20240701) == 20241215 && nextAfter(20240101) == 20240615, "next payment after a date")
        && check(nextAfter(20241215) == 0, "none after the last");
}
// end recipe

// recipe: Load the price-step tables of the connect markets
// Table 2023 of "HGT" ("requestByDaily", daily form or plain): one top-level element per step table, "0" its id,
// "3" an array of ranges ("5" the price bound, "6" the step). Without a table getPriceDiff answers 0.01; rows
// wrapped in "C" answer true and store nothing.
// needs: the data center installed; table 2023 filed under "HGT", one top-level element per step table, ranges in "3".
// without it: no data center: false, ERROR "[getPriceRangeInfo] no data center is registered: nothing loaded"; no
// table loaded: `getPriceDiff` 0.01; an empty reply: true, nothing stored, no line.
// see: market.md#loaders-of-the-quote-server market.md#quiet-answers
bool priceSteps(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    const bson::BSONObj table1 = BSON("0" << 1 << "3" << BSON_ARRAY(BSON("5" << 0.25 << "6" << 0.001)
                                                                    << BSON("5" << 0.5 << "6" << 0.005)));
    const double before = dataCenter.getPriceDiff(1, 0.3);
    server.setTable("requestByDaily", 2023, "HGT", wrappedTable({table1}), CFakeQuoteServer::FORM_DAILY);
    const bool wrapped = InstrumentHelper::getPriceRangeInfo(server.dailyRequestFunction(), QuoteReplyCallback());
    const bool storedWrapped = !dataCenter.getMapPriceDiff(1).empty();
    server.setTable("requestByDaily", 2023, "HGT", rowsTable({table1}), CFakeQuoteServer::FORM_DAILY);
    const bool loaded = InstrumentHelper::getPriceRangeInfo(server.dailyRequestFunction(), QuoteReplyCallback());
    // The step of the first bound not below the price: 0.2 -> 0.001, 0.3 -> 0.005; above every bound 0.01.
    return check(near(before, 0.01) && wrapped && !storedWrapped, "no table: 0.01, a C array stores nothing")
        && check(loaded && near(dataCenter.getPriceDiff(1, 0.2), 0.001) && near(dataCenter.getPriceDiff(1, 0.3), 0.005)
                     && near(dataCenter.getPriceDiff(1, 0.8), 0.01),
                 "steps by price bound");
}
// end recipe

// recipe: Load the HGT stock list and read a stock's board lot and tick
// A connect list is a general list: "Z" holding the table's zlib bytes (FORM_ZLIB), "0" the code as text and "33"
// the same text, "43" the board lot (into VolumeMultiple, over "9"), "114" the price-step table id (ClassCode),
// "18" the tick as sent. An order's tick on "HGT" is the price-step table's, never the row's PriceTick: load table
// 2023 with the steps the rows name, or DataHelper::getPriceTick answers 0.01.
// needs: the calendar and list tables of "HGT"; the rows filed with `setInstrumentDetail({"HGT"}, ...)`; the
// price-step tables (2023) the rows' "114" name (ids 1, 3, 4 or 5), loaded before asking a tick.
// without it: no step table: `getPriceTick` 0.01 whatever the row's "18", INFO once per table type
// "DataCenter::getPriceDiff : no price-step table of type 1 filed (...)"; a row without "33" (or unlike "0") is
// dropped and named at INFO; no call rounds an order volume to the board lot.
// see: market.md#loaders-of-the-quote-server market.md#quiet-answers
bool connectStockList(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    server.setTable("requestByCount", 2, "HGT", wrappedTable({BSON("0" << dayMs(20240105))}),
                    CFakeQuoteServer::FORM_WHOLE);
    server.setTable("requestByDaily", 2000, "HGT",
                    rowsTable({BSON("0" << "00700" << "33" << "00700" << "1" << "TENCENT" << "43" << 100 << "9" << 1
                                        << "114" << 3 << "18" << 0.2 << "2" << 368.2)}),
                    CFakeQuoteServer::FORM_ZLIB);
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"HGT"};
    param->countRequest = server.countRequestFunction();
    param->dailyRequest = server.dailyRequestFunction();
    InstrumentHelper::getStockListFromNet(param);
    dataCenter.setExchanges(param->exchanges);
    dataCenter.setInstrumentDetail({"HGT"}, param->instruments);
    const double beforeSteps = DataHelper::getPriceTick("HGT", "00700", 368.2);
    // Step tables 1 and 3 in one load (the lookups read ids 1, 3, 4 and 5 only; any other ClassCode reads table 1).
    const bson::BSONObj table1 = BSON("0" << 1 << "3" << BSON_ARRAY(BSON("5" << 0.25 << "6" << 0.001)
                                                                    << BSON("5" << 0.5 << "6" << 0.005)));
    const bson::BSONObj table3 = BSON("0" << 3 << "3" << BSON_ARRAY(BSON("5" << 10.0 << "6" << 0.01)
                                                                    << BSON("5" << 200.0 << "6" << 0.1)
                                                                    << BSON("5" << 500.0 << "6" << 0.2)));
    server.setTable("requestByDaily", 2023, "HGT", rowsTable({table1, table3}), CFakeQuoteServer::FORM_DAILY);
    const bool steps = InstrumentHelper::getPriceRangeInfo(server.dailyRequestFunction(), QuoteReplyCallback());
    const boost::shared_ptr<CInstrumentDetail> tencent =
        TraderCenter::instance()->getInstCenter()->getInstrument("HGT", "00700");
    // 368.2 is above 200 and not above 500: step 0.2; 150 is not above 200: 0.1.
    return check(param->instruments.size() == 1 && dataCenter.getGgtTradeDay("HGT") == "20240105",
                 "one HGT stock, the connect trade day")
        && check(tencent && tencent->InstrumentName == "TENCENT" && tencent->VolumeMultiple == 100
                     && tencent->ClassCode == 3 && near(tencent->PriceTick, 0.2),
                 "board lot and step table id as sent")
        && check(near(beforeSteps, 0.01), "no step table yet: 0.01, not the row's tick")
        && check(steps && near(DataHelper::getPriceTick("HGT", "00700", 368.2), 0.2)
                     && near(DataHelper::getPriceTick("HGT", "00700", 150.0), 0.1),
                 "the tick from the stock's step table");
}
// end recipe

// recipe: Load the SH stock-option list and count one underlying's contracts of an expiry month
// A stock-option list is a general list ("Z" holding the zlib bytes, FORM_ZLIB): "0" and "33" the code as text,
// "1" the name ("购" in it makes a call), "10" the underlying as "name(code)", "9" the contract unit, "40" the
// strike, "42" the expiry as text, "3" the previous settlement, "18" the tick as sent. No call lists a series:
// walk the loaded rows by UnderlyingCode and the month of ExpireDate.
// needs: the calendar and list tables of "SHO"; "10" written "name(code)"; "42" as text.
// without it: a "10" without brackets leaves UnderlyingCode and UnderlyingName empty, no line (the margins then
// price the underlying at 0); a number in "42" is not read (ExpireDate stays "21"'s); a row whose "33" differs from
// "0" is dropped and named at INFO.
// see: market.md#loaders-of-the-quote-server
bool stockOptionList(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    server.setTable("requestByCount", 2, "SHO", wrappedTable({BSON("0" << dayMs(20240105))}),
                    CFakeQuoteServer::FORM_WHOLE);
    const auto row = [](const char* code, const char* name, const char* underlying, double strike,
                        const char* expiry) {
        return BSON("0" << code << "33" << code << "1" << name << "10" << underlying << "9" << 10000 << "40"
                        << strike << "42" << expiry << "3" << 0.1 << "18" << 0.0001 << "25" << 1);
    };
    server.setTable("requestByDaily", 2000, "SHO",
                    rowsTable({row("10006001", "300ETF购1月3500", "300ETF(510300)", 3.5, "20240124"),
                               row("10006002", "300ETF沽1月3500", "300ETF(510300)", 3.5, "20240124"),
                               row("10006003", "300ETF购2月3600", "300ETF(510300)", 3.6, "20240228"),
                               row("10006004", "50ETF购1月2500", "50ETF(510050)", 2.5, "20240124")}),
                    CFakeQuoteServer::FORM_ZLIB);
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"SHO"};
    param->countRequest = server.countRequestFunction();
    param->dailyRequest = server.dailyRequestFunction();
    InstrumentHelper::getStockListFromNet(param);
    dataCenter.setExchanges(param->exchanges);
    dataCenter.setInstrumentDetail({"SHO"}, param->instruments);
    int january = 0;
    for (const boost::shared_ptr<CInstrumentDetail>& option : param->instruments) {
        if (option->UnderlyingCode == "510300" && option->ExpireDate.compare(0, 6, "202401") == 0) {
            ++january;
        }
    }
    const boost::shared_ptr<CInstrumentDetail> call =
        TraderCenter::instance()->getInstCenter()->getInstrument("SHO", "10006001");
    return check(param->instruments.size() == 4, "four options loaded")
        && check(january == 2, "510300 has two contracts expiring in January 2024 (a call and a put)")
        && check(call && call->UnderlyingMarket == "SH" && call->UnderlyingName == "300ETF"
                     && near(call->OptionPrice, 3.5) && call->VolumeMultiple == 10000,
                 "underlying, strike and unit of a row");
}
// end recipe

// recipe: Load the exchange-rate table into the exchange-rate centre
// Table 6 of the market the host names ("requestByDaily", daily form of that market or plain): one top-level row
// per currency, "0" the code, "2" the middle rate in hundredths, "4"/"5" buy and sell as sent (0: the middle rate).
// A row whose "2" is 0 is dropped without a line; only "HKD" sets the data center's HK rate.
// needs: the data center and the exchange-rate centre installed; the market the server keeps the table under ("HK").
// without it: nothing asked, ERROR "[getExchangeRate] no data center is registered: nothing loaded" (or "no
// exchange-rate centre"); a market without the table ("HGT"): no rate filed, no line.
// see: market.md#loaders-of-the-quote-server
bool exchangeRates(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    server.setTable("requestByDaily", 6, "HK",
                    rowsTable({BSON("0" << "HKD" << "2" << 91.5), BSON("0" << "USD" << "2" << 710.0 << "4" << 7.09),
                               BSON("0" << "EUR" << "2" << 0)}),
                    CFakeQuoteServer::FORM_DAILY);
    CExchangeRateHelper::getExchangeRate(server.dailyRequestFunction(), "HK");
    const boost::shared_ptr<IExchangeRateCenter> centre = TraderCenter::instance()->getExchangeRateCenter();
    const boost::shared_ptr<CExchangeRateInfo> hkd = centre->getExchangeRateInfo(nullptr, "HKD", "CNY");
    const boost::shared_ptr<CExchangeRateInfo> usd = centre->getExchangeRateInfo(nullptr, "USD", "CNY");
    boost::shared_ptr<CExchangeRateInfo> eur;
    // 91.5 / 100 = 0.915; 710 / 100 = 7.10 with the buy rate 7.09 as sent and the sell rate the middle one.
    return check(hkd && near(hkd->m_dExchangeRate, 0.915) && near(dataCenter.getHKExchangeRate(), 0.915), "HKD")
        && check(usd && near(usd->m_dExchangeRate, 7.10) && near(usd->m_dBuyRate, 7.09) && near(usd->m_dSellRate, 7.10),
                 "USD")
        && check(!centre->getExchangeRateInfo(nullptr, "EUR", "CNY")
                     && !dataCenter.getExchangeRateInfoByCurrency("EUR", eur),
                 "a 0 middle rate is dropped");
}
// end recipe

// recipe: Load the SW industries and their member stocks
// Table 2009 ("requestByDaily", as of the calendar's last day; whole form or plain): one top-level element per
// category, "0" code, "1" name (UTF-8, kept in GBK), "2" required, "3" int32 type, "4" "market:code,code;..."
// members. Only names beginning "SW" are kept; an empty calendar asks nothing, without a line.
// needs: a calendar with days (its last day is the as-of date), such as `getTradeDateListFromNet` fills.
// without it: an empty calendar asks nothing and leaves `names` and `members` untouched, no line; three failed
// attempts: ERROR "getIndustryInfos error." each, then INFO "getIndustryInfos: sector table (2009) as of".
// see: market.md#other-helpers-of-this-subsystem market.md#quiet-answers
bool industries(CFakeQuoteServer& server)
{
    server.setTable("requestByDaily", 2009, "SH",
                    rowsTable({BSON("0" << "801780" << "1" << "SW银行" << "2" << "" << "3" << 1 << "4"
                                        << "SH:600000,601398;SZ:000001"),
                               BSON("0" << "000300" << "1" << "沪深300" << "2" << "" << "3" << 2 << "4" << "SH:600000")}),
                    CFakeQuoteServer::FORM_WHOLE);
    InstrumentHelper::IndustryNames names;
    InstrumentHelper::IndustryMembers members;
    std::vector<long long> calendar;
    server.clearRequests();
    InstrumentHelper::getIndustryInfos(calendar, names, members, server.dailyRequestFunction());
    const bool askedNothing = server.requests().empty() && names.empty();
    calendar = {dayMs(20240104), dayMs(20240105)};
    InstrumentHelper::getIndustryInfos(calendar, names, members, server.dailyRequestFunction());
    const std::string name = names[1]["801780"];   // GBK
    const auto& banks = members[1][name];
    return check(askedNothing, "an empty calendar asks nothing")
        && check(utils::gbkToUtf8(name) == "SW银行" && names.size() == 1, "only the SW category is kept")
        && check(banks.size() == 3 && banks.count("SH:601398") == 1 && banks.count("SZ:000001") == 1, "members");
}
// end recipe

// recipe: Load an ETF creation and redemption list
// Table 2004 per market ("requestByDaily", daily form or plain): one top-level element per fund, "0" the creation
// code ("510051" trades as fund "510050"), "13" an array of component documents ("14" code, "17" replace flag, "22"
// market 1 SH). Rows wrapped in "C" fail; asked again under the retry bound, the market adds nothing.
// needs: a request function; "quoteServerRetryLimit" above 0, or a reply it cannot read is asked for ever.
// without it: no request function: nothing, ERROR "getETFCDListFromNet : no request function, no market loaded."; a
// failing market adds nothing, WARN "getETFCDListFromNet : exchange = SH, get stock list unknown error." per attempt.
// see: market.md#loaders-of-the-quote-server market.md#quote-server-loaders
bool etfList(CFakeQuoteServer& server)
{
    const bson::BSONObj fund = BSON("0" << "510051" << "1" << "50ETF" << "13"
                                        << BSON_ARRAY(BSON("14" << "600000" << "17" << 1 << "22" << 1)
                                                      << BSON("14" << "601398" << "17" << 2 << "22" << 1)));
    std::vector<boost::shared_ptr<CETFDetail> > funds;
    int components = -1;
    server.setTable("requestByDaily", 2004, "SH", wrappedTable({fund}), CFakeQuoteServer::FORM_DAILY);
    InstrumentHelper::getETFCDListFromNet({"SH"}, dayMs(20240105), funds, server.dailyRequestFunction(), components);
    const bool nothingFromC = funds.empty() && components == 0;   // after 2 attempts, one 3 s pause
    server.setTable("requestByDaily", 2004, "SH", rowsTable({fund}), CFakeQuoteServer::FORM_DAILY);
    InstrumentHelper::getETFCDListFromNet({"SH"}, dayMs(20240105), funds, server.dailyRequestFunction(), components);
    return check(nothingFromC, "a C array adds nothing")
        && check(funds.size() == 1 && funds[0]->m_strFundCode == "510050" && components == 2, "one fund, two parts")
        && check(funds[0]->m_mapComponents.count("601398") == 1
                     && funds[0]->m_mapComponents["601398"]->m_eReplaceFlag == '2'
                     && funds[0]->m_mapComponents["601398"]->m_strStockMarket == "SH",
                 "component flag and market");
}
// end recipe

// recipe: Load option-combination strategies and file LMT statuses
// Table 2007 of the option market ("requestByDaily", daily form): one top-level document per strategy, "0" the code
// ("KKS" is price type 55), "1" the name, "10" the legs ("11" 'C'/'P', "12" 1 holder / 2 writer, "13" the ratio).
// LMT statuses come from no table: the host files them, each set replacing all, read by the record's key.
// needs: the data center installed, which keeps the strategies; the LMT statuses filed by the host, each with its
// `m_record`.
// without it: no data center: nothing stored, ERROR "[getOptionStrategyByDateTime] no data center is registered:
// nothing loaded"; `getOptionCombStrategy` and `getLMTStockStatusInfos` then answer empty, no line.
// see: datahelper.md#option-combination-strategies-and-lmt-statuses
bool strategiesAndStatuses(CFakeQuoteServer& server, DataCenter& dataCenter)
{
    server.setTable("requestByDaily", 2007, "SZO",
                    rowsTable({BSON("0" << "KKS" << "1" << "short strangle" << "10"
                                        << BSON_ARRAY(BSON("11" << "C" << "12" << 2 << "13" << 1)
                                                      << BSON("11" << "P" << "12" << 2 << "13" << 1)))}),
                    CFakeQuoteServer::FORM_DAILY);
    DataHelper::getOptionCombStrategyByDateTime(server.dailyRequestFunction(), dayMs(20240105), "SZO", QuoteReplyCallback());
    const boost::shared_ptr<COptionCombStrategy> kks =
        dataCenter.getOptionCombStrategy(COptionCombStrategy::genKey(static_cast<EPriceType>(55), "SZO", "KKS"));

    const boost::shared_ptr<CInstrumentDetail> stock = boost::make_shared<CInstrumentDetail>();
    stock->ExchangeID = "SH";
    stock->InstrumentID = "600000";
    const boost::shared_ptr<CLMTStatusInfo> status = boost::make_shared<CLMTStatusInfo>();
    status->m_record = stock;
    status->m_nStatus = 1;
    const bool unknownBefore = dataCenter.getLMTStockStatusInfos(stock->getKey()).empty();
    dataCenter.setLMTStockStatusInfos({status});
    const IDataCenter::LMTStatusInfoList filed = dataCenter.getLMTStockStatusInfos(stock->getKey());
    return check(kks && kks->m_nLegCount == 2 && kks->m_components[1]->m_nCallOrPut == '1'
                     && kks->m_components[1]->m_nSideFlag == '1',
                 "strategy legs")
        && check(unknownBefore && filed.size() == 1 && filed[0]->m_nStatus == 1, "LMT status by record key");
}
// end recipe

// recipe: Open a quote-server reply the host received on its own transport
// CQuoteServerReply opens each form: wholeTable "Z" (a plain table comes back as it is), dailyTable the daily
// form of its market (another market throws), zlibTable zlib bytes in "Z". wholeTable hands a k-line reply ("B")
// back unopened: zentar::zentarDecompress opens it. tableRows gives views into the table's buffer: keep the
// table alive while they are read, or keep row.getOwned().
// needs: nothing installed: the reply as received; `dailyTable` given the market the reply was cut for; the opened
// table kept alive while its rows are read.
// without it: another market: `dailyTable` throws `zentar::CZentarError`, WARN "zentar: daily reply for market ...";
// rows of a table that is gone dangle, no line.
// see: market.md#other-helpers-of-this-subsystem market.md#quiet-answers
bool ownTransportReply(CFakeQuoteServer& server)
{
    // Table 2000 of SH: one top-level element per stock, "0" the code (int32), "2" the previous close in ticks.
    const bson::BSONObj table = rowsTable({BSON("0" << 600000 << "2" << 980), BSON("0" << 601398 << "2" << 512)});
    const auto received = [&server, &table](CFakeQuoteServer::EForm form) {   // what the host's transport hands over
        server.setTable("requestByDaily", 2000, "SH", table, form);
        return server.answer("requestByDaily", BSON("metaId" << 2000 << "market" << "SH"));
    };
    const bson::BSONObj plain = CQuoteServerReply::wholeTable(received(CFakeQuoteServer::FORM_PLAIN));
    const bson::BSONObj whole = CQuoteServerReply::wholeTable(received(CFakeQuoteServer::FORM_WHOLE));
    const bson::BSONObj daily = CQuoteServerReply::dailyTable("SH", received(CFakeQuoteServer::FORM_DAILY));
    const bson::BSONObj zlib = CQuoteServerReply::zlibTable(received(CFakeQuoteServer::FORM_ZLIB));
    const bson::BSONObj kline = received(CFakeQuoteServer::FORM_KLINE);
    bool otherMarket = false;
    try {
        CQuoteServerReply::dailyTable("SZ", received(CFakeQuoteServer::FORM_DAILY));   // one WARN line
    } catch (const std::runtime_error&) {
        otherMarket = true;
    }
    std::vector<bson::BSONObj> kept;
    int closes = 0;
    {
        const bson::BSONObj opened = CQuoteServerReply::wholeTable(received(CFakeQuoteServer::FORM_WHOLE));
        for (const bson::BSONObj& row : CQuoteServerReply::tableRows(opened)) {   // `opened` lives while they are read
            closes += row["2"].numberInt();
            kept.push_back(row.getOwned());   // outlives `opened`
        }
    }
    return check(plain.binaryEqual(table) && whole.binaryEqual(table) && daily.binaryEqual(table)
                     && zlib.binaryEqual(table), "every form opens to the same table")
        && check(CQuoteServerReply::wholeTable(kline).hasField("B")
                     && zentar::zentarDecompress(kline).binaryEqual(table),
                 "\"B\": wholeTable leaves it, zentarDecompress opens it")
        && check(otherMarket, "a daily reply read for another market throws")
        && check(closes == 980 + 512 && kept.size() == 2 && kept[1]["0"].numberInt() == 601398,
                 "rows read in place, owned copies after");
}
// end recipe

// recipe: Load a stock list from a server whose first request fails
// failNext(1, ...) fails the next request with an error document: the trade-day step pauses 3 s and asks again,
// which answers, so the exchange loads as if nothing had happened; only the WARN lines and the request count tell.
// needs: "quoteServerRetryLimit" 0 or at least 2, so a second attempt is made; "quoteServerStopRetry" not set.
// without it: a limit of 1 gives the exchange up at the first failure, nothing loaded, ERROR "getStockListFromNet
// trade date: quote server requests for market SH given up after 1 failed attempts (retry limit): ...".
// see: market.md#quote-server-loaders
bool retriedStockList(CFakeQuoteServer& server)
{
    server.setTable("requestByCount", 2, "SH", wrappedTable({BSON("0" << dayMs(20240105))}), CFakeQuoteServer::FORM_WHOLE);
    server.setTable("requestByDaily", 2000, "SH", rowsTable({BSON("0" << 600000 << "2" << 980)}),
                    CFakeQuoteServer::FORM_DAILY);
    server.clearRequests();
    server.failNext(1, 500, "busy");
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"SH"};
    param->countRequest = server.countRequestFunction();
    param->dailyRequest = server.dailyRequestFunction();
    InstrumentHelper::getStockListFromNet(param);
    return check(server.requests("requestByCount").size() == 2 && server.requests("requestByDaily").size() == 1,
                 "the trade day asked twice, the list once")
        && check(param->instruments.size() == 1 && param->exchanges[0]->m_strTradeDay == "20240105", "loaded");
}
// end recipe

// recipe: Tell a given-up exchange from an empty one
// With "quoteServerRetryLimit" 2 the second failure gives up: the exchange adds nothing, as an empty market adds
// nothing, and keeps the day it had (none); the ERROR line "... requests for market SH given up ..." tells them apart.
// needs: "quoteServerRetryLimit" above 0 (here 2); an appender of the host's own on "QNStdLogger" (or the root).
// without it: with the limit at 0 nothing is given up: the exchange is asked for ever (pauses up to 30 s), WARN "get
// trade date for market SH failed, unknown exception" per failure, until "quoteServerStopRetry" is set.
// see: market.md#quote-server-loaders HostGuide.md#telling-a-failed-load-from-a-good-one
bool givenUpStockList(CFakeQuoteServer& server)
{
    const std::shared_ptr<CLogLines> log = std::make_shared<CLogLines>();
    log4cxx::Logger::getRootLogger()->addAppender(log);
    server.failNext(2, 500, "list down");   // both attempts of the trade-day step
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"SH"};
    param->countRequest = server.countRequestFunction();
    param->dailyRequest = server.dailyRequestFunction();
    InstrumentHelper::getStockListFromNet(param);
    log4cxx::Logger::getRootLogger()->removeAppender(log);
    const std::string expected = "getStockListFromNet trade date: quote server requests for market SH given up after 2 "
                                 "failed attempts (retry limit): ";
    const std::vector<std::string> lines = log->lines();
    const bool logged = std::any_of(lines.begin(), lines.end(), [&expected](const std::string& line) {
        return line.compare(0, expected.size(), expected) == 0;
    });
    return check(param->instruments.empty() && param->exchanges[0]->m_strTradeDay.empty(), "nothing, no day")
        && check(logged, "the give-up line");
}
// end recipe

}  // namespace

int main()
{
    configureLogging();
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    installCentres(dataCenter);
    bool ok = true;
    {
        CFakeQuoteServer server;   // the requests below go through its request functions, without a socket
        ok = loadStockLists(server) && ok;
        ok = loadFutureList(server, *dataCenter) && ok;
        ok = tradingDays(server, *dataCenter) && ok;
        ok = bondTradeLimits(server, *dataCenter) && ok;
        ok = bondTables(server, *dataCenter) && ok;
        ok = nextInterestPayment(server, *dataCenter) && ok;
        ok = priceSteps(server, *dataCenter) && ok;
        ok = connectStockList(server, *dataCenter) && ok;
        ok = stockOptionList(server, *dataCenter) && ok;
        ok = exchangeRates(server, *dataCenter) && ok;
        ok = industries(server) && ok;
        ok = etfList(server) && ok;
        ok = strategiesAndStatuses(server, *dataCenter) && ok;
        ok = ownTransportReply(server) && ok;
        ok = retriedStockList(server) && ok;
        ok = givenUpStockList(server) && ok;
    }
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    TraderCenter::instance()->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    TraderCenter::instance()->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    persist::CPersistService::instance()->close();
    std::cout << "cookbook_market: " << (ok ? "all figures as computed" : "a figure is wrong") << "\n";
    return ok ? 0 : 1;
}
