// Reference and market data: a host that keeps the ticks of a watched stock, asks the history volume profile
// how much of the day's volume to expect, keeps the stock calendar and tests dates against it, and loads daily
// k-lines from a quote server (the stand-in net::CFakeQuoteServer on 127.0.0.1). Each step checks its figures;
// docs/guide/market.md, "Reference and market data", explains them.
#include <account/DataCenter.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <market/HistDataCache.h>
#include <market/InstrumentHelper.h>
#include <market/QuoteCache.h>
#include <net/FakeQuoteServer.h>
#include <net/RPCClient.h>
#include <net/RPCEngine.h>
#include <persist/PersistService.h>
#include <quoter/KLineData.h>
#include <records/MarketRecords.h>
#include <records/MarketTableRecords.h>
#include <tradercenter/MemoryPrimitive.h>
#include <tradercenter/TraderCenter.h>
#include <utils/DateTime.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LayoutPtr layout =
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"));
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(layout));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
}

bool check(bool ok, const char* what)
{
    if (!ok) {
        std::cerr << "market: " << what << "\n";
    }
    return ok;
}

const int kPlatform = 10001;   // the quote platform id: subsc's type, and the platform id of the quotes pushed

// `volume` is the day's cumulative volume in lots of 100 shares and `amount` the day's cumulative traded amount in
// yuan (each lot adds 100 x its price): the units getVWAPBetween divides by.
boost::shared_ptr<CPriceData> quote(int hhmmss, double price, long long volume, double amount)
{
    const boost::shared_ptr<CPriceData> q = boost::make_shared<CPriceData>();
    q->m_nPlatformId = kPlatform;
    q->m_strExchangeID = "SH";
    q->m_strInstrumentID = "600000";
    q->m_nUpdateTime = static_cast<int>(utils::timeToSeconds(20240103, hhmmss));   // seconds since the epoch
    q->m_dLastPrice = price;
    q->m_nVolume = volume;
    q->m_dTotalAmount = amount;
    return q;
}

// Ticks of SH.600000 from quotes pushed into the default quote primitive. A tick is made by a quote whose
// cumulative volume rose since the quote before: the first quote after subscribing and a quote with the same
// volume make none. The host waits for the quote thread through a one-shot observer of the last quote.
bool quoteTicks()
{
    const boost::shared_ptr<CMemoryPrimitive> primitive =
        boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive());
    QuoteCache* const cache = QuoteCache::instance();
    if (!primitive) {
        return false;
    }
    primitive->pushPrice(quote(93000, 7.40, 500, 370000.0));   // nobody subscribed: dropped
    boost::shared_ptr<SubscHandler> handle = cache->subsc(kPlatform, "SH", "600000");

    std::mutex mutex;
    std::condition_variable filed;
    bool last = false;
    // Runs on the quote thread, under the cache's lock, just before that quote is filed: it only signals.
    cache->addObserverOnceQuote("SH600000", [&](const boost::shared_ptr<CPriceData>&,
                                                const boost::shared_ptr<CPriceData>& q) {
        if (!q || q->m_nVolume != 1500) {
            return false;   // not the last one yet: keep observing
        }
        std::lock_guard<std::mutex> guard(mutex);
        last = true;
        filed.notify_all();
        return true;
    });
    // Amounts: 1000 lots at 7.50 is 750000; + 300 x 100 x 7.52 = 975600; + 200 x 100 x 7.49 = 1125400.
    primitive->pushPrice(quote(93001, 7.50, 1000, 750000.0));   // first after subscribing: no tick
    primitive->pushPrice(quote(93003, 7.52, 1300, 975600.0));   // tick 300 at 7.52
    primitive->pushPrice(quote(93004, 7.53, 1300, 975600.0));   // volume unchanged: no tick
    primitive->pushPrice(quote(93006, 7.49, 1500, 1125400.0));  // tick 200 at 7.49
    {
        std::unique_lock<std::mutex> guard(mutex);
        if (!filed.wait_for(guard, std::chrono::seconds(60), [&] { return last; })) {
            return check(false, "the quote thread did not file the quotes");
        }
    }
    // A query taken after the observer ran waits for the quote to be filed.
    QuoteSeries ticks;
    cache->getPriceCache(ticks, "SH", "600000", 0);
    const int from = static_cast<int>(utils::timeToSeconds(20240103, 93000));
    const long long atOrBelow = cache->calcEligibleMarketVol("SH", "600000", 7.50, from, from + 60, true);
    // A VWAP span runs from the sum sample of the first tick at or after its begin (that tick's own trade is
    // left out) to that of the first tick at or after its end, or the last tick. Over 09:30-09:31 it is the tick
    // of 09:30:06 alone: (1125400 - 975600) / 100 / (1500 - 1300) = 1498 / 200 = 7.49. Handing over the quote of
    // 09:30:01 as the begin quote (with an end quote: the last one) takes the tick of 09:30:03 in too:
    // (1125400 - 750000) / 100 / (1500 - 1000) = 3754 / 500 = 7.508.
    const double vwap = cache->getVWAPBetween("SH", "600000", from, from + 60, nullptr, nullptr, nullptr, 0.0, false);
    const double vwapFromFirst =
        cache->getVWAPBetween("SH", "600000", from, from + 60, nullptr, quote(93001, 7.50, 1000, 750000.0),
                              quote(93006, 7.49, 1500, 1125400.0), 0.0, false);
    std::cout << "market: SH.600000 " << ticks.size() << " ticks, " << atOrBelow << " traded at or below 7.50, VWAP "
              << vwap << " (" << vwapFromFirst << " from the first quote)\n";

    // An instrument nobody subscribed leaves the output as it was: a marker sample tells it from no ticks.
    QuoteSeries unknown{QuoteSample(-1, {0.0, 0})};
    cache->getPriceCache(unknown, "SZ", "000001", 0);
    const bool ok = check(ticks.size() == 2 && ticks[0].first == from + 3 && ticks[0].second.first == 7.52
                              && ticks[0].second.second == 300 && ticks[1].second.second == 200,
                          "unexpected ticks")
        && check(atOrBelow == 200, "unexpected volume at or below 7.50")
        && check(std::abs(vwap - 7.49) < 1e-9 && std::abs(vwapFromFirst - 7.508) < 1e-9, "unexpected VWAP")
        && check(unknown.size() == 1 && unknown[0].first == -1, "an unsubscribed instrument answered ticks");
    handle.reset();   // the last handle: the instrument is forgotten ("~BaseSubscHandler()" on standard output)
    std::cout << "\n";
    QuoteSeries after{QuoteSample(-1, {0.0, 0})};
    cache->getPriceCache(after, "SH", "600000", 0);
    return ok && check(after.size() == 1 && after[0].first == -1, "the instrument outlived its last handle");
}

// The intraday volume profile of SH.600000: "HH:MM-HH:MM": "volume,share". Seconds of the day.
bool historyVolumes()
{
    HistDataCache* const history = HistDataCache::instance();
    history->loadFromString(R"({"600000": {"Exchange": "Shanghai", "EnableFlag": "1",
        "09:30-10:00": "30000,0.3", "10:00-10:30": "20000,0.2", "10:30-11:30": "50000,0.5"}})");
    const int start = HistDataCache::toDaySecond(93000);
    const double expected = history->getAPV("SH", "600000", start, HistDataCache::toDaySecond(101500));
    const double share = history->getTargetRate("SH", "600000", start, HistDataCache::toDaySecond(103000),
                                                HistDataCache::toDaySecond(100000));
    bool unknownThrows = false;
    try {
        history->getAPV("SZ", "000001", start, start + 600);
    } catch (const std::runtime_error&) {
        unknownThrows = true;
    }
    std::cout << "market: SH.600000 expects " << expected << " by 10:15, " << share << " of 09:30-10:30 by 10:00\n";
    return check(expected == 40000.0 && std::abs(share - 0.6) < 1e-9, "unexpected history volumes")
        && check(unknownThrows, "a stock without a profile did not throw");
}

// The SH calendar from the quote server (milliseconds at 00:00 UTC+8), kept in the data center (seconds), and
// dates tested against the list.
bool calendar(net::CFakeQuoteServer& server, DataCenter& dataCenter)
{
    bson::BSONArrayBuilder rows;
    for (int date : {20240102, 20240103, 20240104, 20240105}) {
        rows.append(BSON("0" << utils::timeToMilliseconds(date, 0)));
    }
    server.setTable("requestByCount", 2, "SH", BSON("C" << rows.arr()), net::CFakeQuoteServer::FORM_WHOLE);
    std::vector<long long> days;
    if (!check(InstrumentHelper::getTradeDateListFromNetByMarket("SH", days, server.countRequestFunction()),
               "no SH calendar")) {
        return false;
    }
    const auto isTradingDay = [&days](int date) {
        return std::binary_search(days.begin(), days.end(), utils::timeToMilliseconds(date, 0));
    };
    // setTradeDates is a member of the concrete DataCenter, not of IDataCenter.
    dataCenter.setTradeDates({{"SH", std::vector<int64_t>(days.begin(), days.end())}});
    const std::vector<int> stored = dataCenter.getTradeDates("SH");
    std::cout << "market: SH calendar of " << days.size() << " days, last " << dataCenter.getLastTradeDate("SH")
              << " s\n";
    return check(isTradingDay(20240104) && !isTradingDay(20240106), "wrong trading-day test")
        && check(stored.size() == 4 && stored.back() == utils::timeToSeconds(20240105, 0)
                     && dataCenter.getLastTradeDate("SH") == stored.back(),
                 "the data center does not keep the calendar in seconds");
}

// Daily k-lines of SH from the quote server. The host lends the loader a transport; this one asks the server
// on the calling thread and hands the reply (or the error document) to the loader's callback. The replies are
// filed on the strand "kline_data": once a marker posted after the last reply has run, the table is there.
bool klines(net::CFakeQuoteServer& server, DataCenter& dataCenter)
{
    bson::BSONObjBuilder data;
    data.append("20240104", BSON("0" << 7.40 << "1" << 7.60 << "2" << 7.35 << "3" << 7.50 << "5" << 120000LL
                                     << "6" << 9.0e5));
    server.setTable("requestByDaily", 3001, "", BSON("market" << "SH" << "stock" << "600000" << "data" << data.obj()
                                                              << "stockFlag" << true),
                    net::CFakeQuoteServer::FORM_KLINE);
    const boost::shared_ptr<net::RPCClient> client =
        utils::CSingletonT<net::RPCEngine>::instance()->createClient("verevava");
    if (!check(static_cast<bool>(client), "no quote-server client")) {
        return false;
    }
    const DataHelper::KlineRequestFunction transport = [client](bson::BSONObj request,
                                                                DataHelper::KlineReplyCallback reply) {
        try {
            reply(client->request("requestByDaily", request, 0, 0), bson::BSONObj(), true);
        } catch (const bson::BSONObj& error) {
            reply(bson::BSONObj(), error, true);
        }
        return 1LL;
    };
    DataHelper::getKlineDataFromNet({"SH"}, transport, 5, true);
    std::promise<void> marker;
    utils::CSingletonT<net::RPCEngine>::instance()->getStrand("kline_data")->post([&marker] { marker.set_value(); });
    if (!check(marker.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready,
               "the k-line strand did not run")) {
        return false;
    }
    const IDataCenter::KLineMap bars = dataCenter.getKLineDatas("SH", "600000");
    const auto day = bars.find("20240104");
    std::cout << "market: SH.600000 " << bars.size() << " daily k-line(s), status " << dataCenter.getKLineDatasStatus()
              << "\n";
    return check(dataCenter.getKLineDatasStatus() == KLINE_DATA_STATUS_LOADED && day != bars.end() && day->second
                     && day->second->m_dClose == 7.50 && day->second->m_nVolume == 120000,
                 "unexpected k-lines");
}

}  // namespace

int main()
{
    configureLogging();
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    bool ok = quoteTicks() && historyVolumes();
    {
        net::CFakeQuoteServer server;   // points the client "verevava" at itself while it lives
        ok = ok && calendar(server, *dataCenter) && klines(server, *dataCenter);
    }
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    persist::CPersistService::instance()->close();
    return ok ? 0 : 1;
}
