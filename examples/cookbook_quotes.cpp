// Cookbook recipes of quotes, ticks, volumes and rates: the last price and order prices of a quote, the quote-tick
// cache, the history volume cache from compressed files, exchange rates, ticks, trade units and price bands. Each
// recipe checks its figures; scripts/cookbook.py cuts them into docs/guide/cookbook.md.
#include <account/CAccountData.h>
#include <account/DataCenter.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <market/HistDataCache.h>
#include <market/QuoteCache.h>
#include <persist/PersistService.h>
#include <record/AccountMoneyHelper.h>
#include <record/CPriceDataHelper.h>
#include <record/LimitPriceHelper.h>
#include <record/NumberHelper.h>
#include <records/AccountInfo.h>
#include <records/HistDataRecords.h>
#include <records/MarketRecords.h>
#include <tradercenter/MemoryExchangeRateCenter.h>
#include <tradercenter/MemoryInstrumentCenter.h>
#include <tradercenter/MemoryPrimitive.h>
#include <tradercenter/TraderCenter.h>
#include <utils/Compression.h>
#include <utils/DateTime.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <clocale>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

// recipe: Set up quotes, instruments and rates for a host
// Installs a data center, an instrument centre and an exchange-rate centre; the quote primitive is the default
// CMemoryPrimitive, into which the host pushes prices. Logging goes to the console at WARN, so the fallback
// lines of getLastPrice show. `instrument` files one instrument in the instrument centre.
// needs: nothing but the package; `LC_CTYPE` from the environment, else "C.UTF-8". `TraderCenter` installs the
// default quote primitive `CMemoryPrimitive` itself.
// without it: the four centres start as in-memory defaults, so leaving them out changes nothing here; an instrument
// not filed leaves `getLastPrice` no `PreClose` to fall back on (0.0, ERROR "getLastPrice failure, ..."), a rate not
// filed makes `getExchangeRate` answer 1.0; an instrument centre set to an empty pointer makes `instrument` crash.
// see: HostGuide.md#start-up-in-order HostGuide.md#readable-log-text-the-locale market.md#reference-and-market-data
const int kPlatform = 10001;   // the quote platform id: m_nPlatformId of every quote pushed

bool check(bool ok, const char* what)
{
    if (!ok) {
        std::cerr << "cookbook_quotes: wrong: " << what << "\n";
    }
    return ok;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

void setUp()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    TraderCenter::instance()->setInstCenter(boost::make_shared<CMemoryInstrumentCenter>());
    TraderCenter::instance()->setExchangeRateCenter(boost::make_shared<CMemoryExchangeRateCenter>());
}

boost::shared_ptr<CMemoryPrimitive> primitive()
{
    return boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive());
}

boost::shared_ptr<CInstrumentDetail> instrument(const char* market, const char* code, double tick, int multiple)
{
    const boost::shared_ptr<CInstrumentDetail> detail = boost::make_shared<CInstrumentDetail>();
    detail->ExchangeID = market;
    detail->InstrumentID = code;
    detail->PriceTick = tick;
    detail->VolumeMultiple = multiple;
    TraderCenter::instance()->getInstCenter()->updateInstruments({detail});
    return detail;
}
// end recipe

// recipe: Read an instrument's last price with its fallbacks
// getLastPrice takes the primitive's latest quote: its last price, else (0 before the first trade) the quote's
// previous close; without a quote the instrument's PreClose, and 0.0 when nothing is known (each logged). A last
// price left unset (DBL_MAX, the record's default) skips the quote's previous close: write 0 before the first trade.
// needs: the quote pushed into the primitive under the platform id asked (`m_nPlatformId`); the instrument filed with
// its `PreClose` for the fallback; a last price of 0, not `DBL_MAX`, before the first trade.
// without it: the instrument's `PreClose` (0.0 without one), ERROR "getLastPrice failure, use lastCosePrice,
// platformID:"; an unset last price: ERROR "lastPrice is Invalid, assign lastCosePrice, ...".
// see: records.md#quote-prices
bool lastPrice()
{
    const double none = CPriceDataHelper::getLastPrice(kPlatform, "SH", "600036");   // nothing known: 0.0
    const boost::shared_ptr<CInstrumentDetail> detail = instrument("SH", "600036", 0.01, 1);
    detail->PreClose = 32.10;
    TraderCenter::instance()->getInstCenter()->updateInstruments({detail});
    const double fromInstrument = CPriceDataHelper::getLastPrice(kPlatform, "SH", "600036");
    const boost::shared_ptr<CPriceData> q = boost::make_shared<CPriceData>();
    q->m_nPlatformId = kPlatform;
    q->m_strExchangeID = "SH";
    q->m_strInstrumentID = "600036";
    q->m_dLastPrice = 0.0;   // before the day's first trade
    q->m_dPreClosePrice = 32.20;
    primitive()->pushPrice(q);   // stored as the latest quote at once, on this thread
    const double fromQuoteClose = CPriceDataHelper::getLastPrice(kPlatform, "SH", "600036");
    const boost::shared_ptr<CPriceData> traded = boost::make_shared<CPriceData>(*q);
    traded->m_dLastPrice = 32.45;
    primitive()->pushPrice(traded);
    const double last = CPriceDataHelper::getLastPrice(kPlatform, "SH", "600036");
    return check(none == 0.0, "no quote, no instrument: 0.0")
        && check(near(fromInstrument, 32.10), "no quote: the instrument's PreClose 32.10")
        && check(near(fromQuoteClose, 32.20), "last price 0: the quote's previous close 32.20")
        && check(near(last, 32.45), "the last price 32.45");
}
// end recipe

// recipe: Choose an order price for each price type
// A buy (operation 0) of a quote with last 7.50, bid 7.49, ask 7.51 and limits 8.25 / 6.75. The specified price
// (11) answers the last price, not the given one: getPriceAndFixForOrder keeps it. With the limits unset, limit
// up (40) answers the last price, and an INFO line names the missing limit once.
// needs: nothing installed: only the quote handed in, with its last price, book levels and limit fields filled.
// without it: an empty quote: `DBL_MAX`, no line; limits unset (`DBL_MAX` or 0): 40 and 41 answer the last price, INFO
// "CPriceDataHelper : quote of [SH.600000] has no m_dUpperLimitPrice ..." once per instrument and price type.
// see: records.md#quote-prices
bool orderPrices()
{
    const boost::shared_ptr<CPriceData> q = boost::make_shared<CPriceData>();
    q->m_strExchangeID = "SH";
    q->m_strInstrumentID = "600000";
    q->m_dLastPrice = 7.50;
    q->m_dPreClosePrice = 7.40;
    q->m_dBidPrice = {7.49, 7.48, 7.47, 7.46, 7.45};
    q->m_dAskPrice = {7.51, 7.52, 7.53, 7.54, 7.55};
    q->m_dUpperLimitPrice = 8.25;
    q->m_dLowerLimitPrice = 6.75;
    const EOperationType buy = EOperationType(0);
    const auto price = [&](int type, double given) {
        return CPriceDataHelper::getPriceForOrder(q, EPriceType(type), buy, EOrderType(0), 0, nullptr, given);
    };
    bool ok = check(near(price(PRICE_TYPE_LATEST, 0.0), 7.50), "latest 7.50")
        && check(near(price(PRICE_TYPE_OWN_BEST, 0.0), 7.49), "own best of a buy: bid 7.49")
        && check(near(price(PRICE_TYPE_COUNTER_BEST, 0.0), 7.51), "counter best of a buy: ask 7.51")
        && check(near(price(PRICE_TYPE_UPPER_LIMIT, 0.0), 8.25), "limit up 8.25")
        && check(near(price(PRICE_TYPE_LOWER_LIMIT, 0.0), 6.75), "limit down 6.75")
        && check(near(price(PRICE_TYPE_SPECIFIED, 7.45), 7.50), "specified 7.45 answers the last price 7.50")
        && check(near(CPriceDataHelper::getPriceAndFixForOrder(q, PRICE_TYPE_SPECIFIED, buy, 7.45, EOrderType(0)),
                      7.45),
                 "getPriceAndFixForOrder keeps the given 7.45");
    q->m_dUpperLimitPrice = DBL_MAX;   // a quote that sends no limits
    return ok && check(near(price(PRICE_TYPE_UPPER_LIMIT, 0.0), 7.50), "limit up unset: the last price 7.50");
}
// end recipe

// `volume` is the day's cumulative volume in lots of 100 shares, `amount` the day's traded money.
boost::shared_ptr<CPriceData> tickQuote(const char* code, int hhmmss, double price, long long volume, double amount)
{
    const boost::shared_ptr<CPriceData> q = boost::make_shared<CPriceData>();
    q->m_nPlatformId = kPlatform;
    q->m_strExchangeID = "SH";
    q->m_strInstrumentID = code;
    q->m_nUpdateTime = static_cast<int>(utils::timeToSeconds(20240103, hhmmss));   // seconds since the epoch
    q->m_dLastPrice = price;
    q->m_nVolume = volume;
    q->m_dTotalAmount = amount;
    return q;
}

// recipe: Subscribe an instrument in the tick cache and wait until its quotes are filed
// subsc's `type` is the quote platform id: quotes pushed with that m_nPlatformId reach the cache (the first
// subscriber's id: a later subsc under another id shares it, its own quotes dropped). A quote pushed
// before subsc is dropped and the first one after it makes no tick. pushPrice returns before the quote thread
// files it; a one-shot observer that sees the last quote signals the host's condition (no sleeping).
// needs: a quote primitive (the default `CMemoryPrimitive`); `subsc` made before the first push; the quotes'
// `m_nPlatformId` equal to `subsc`'s `type`.
// without it: no primitive: `subsc` throws `std::runtime_error` "object for subscribe is not init"; a quote pushed
// before `subsc` is dropped, no line; one under another id is dropped with INFO once per id and instrument
// "[primitive] pushPrice : the quote of SH.600000 under platform 10002 reaches no subscription: SH.600000 is
// subscribed under platform 10001 (set the quote's m_nPlatformId to it)"; either way the wait ends false after 60 s.
// see: market.md#quote-tick-cache market.md#quiet-answers
bool pushAndWait(const char* code, const std::vector<boost::shared_ptr<CPriceData>>& quotes)
{
    std::mutex mutex;
    std::condition_variable filed;
    bool seen = false;
    const boost::shared_ptr<CPriceData> lastPushed = quotes.back();
    // Runs on the quote thread under the cache's lock, just before the quote is filed: it only signals.
    QuoteCache::instance()->addObserverOnceQuote(std::string("SH") + code,
        [&](const boost::shared_ptr<CPriceData>&, const boost::shared_ptr<CPriceData>& q) {
            if (q != lastPushed) {
                return false;   // keep observing
            }
            std::lock_guard<std::mutex> guard(mutex);
            seen = true;
            filed.notify_all();
            return true;
        });
    for (const boost::shared_ptr<CPriceData>& q : quotes) {
        primitive()->pushPrice(q);
    }
    std::unique_lock<std::mutex> guard(mutex);
    // A query made after the observer ran waits until that quote is filed.
    return check(filed.wait_for(guard, std::chrono::seconds(60), [&] { return seen; }), "quotes filed");
}

boost::shared_ptr<SubscHandler> subscribeTicks()
{
    primitive()->pushPrice(tickQuote("600000", 93000, 7.40, 500, 370000.0));   // nobody subscribed: dropped
    boost::shared_ptr<SubscHandler> handle = QuoteCache::instance()->subsc(kPlatform, "SH", "600000");
    // Amounts: 1000 lots at 7.50 = 750000; + 300 x 100 x 7.52 = 975600; + 200 x 100 x 7.49 = 1125400.
    const bool ok = pushAndWait("600000", {tickQuote("600000", 93001, 7.50, 1000, 750000.0),     // no tick
                                           tickQuote("600000", 93003, 7.52, 1300, 975600.0),     // 300 at 7.52
                                           tickQuote("600000", 93004, 7.53, 1300, 975600.0),     // no tick
                                           tickQuote("600000", 93006, 7.49, 1500, 1125400.0)});  // 200 at 7.49
    return ok ? handle : boost::shared_ptr<SubscHandler>();
}
// end recipe

// recipe: Read an instrument's ticks, traded volume and VWAP over a span
// Ticks of SH.600000 after subscribeTicks: (09:30:03, 7.52, 300) and (09:30:06, 7.49, 200). The VWAP span
// leaves the first tick's trade out unless the quote before it is handed over as beginQuote (with an endQuote) and
// that tick falls after startSecond. A trade on startSecond itself (09:30:00) is left out of a span that starts
// there, and of one that starts a second earlier too (the begin sample is still that tick's): to count it, start the
// span at the second of the last tick before it.
// needs: the instrument subscribed, its handle still held, and its quotes filed (the wait of `pushAndWait`); every
// span in seconds since the epoch, as the ticks' own.
// without it: `calcEligibleMarketVol` and `getVWAPBetween` answer 0, `getPriceCache` leaves `ticks` as it was, INFO
// "[QuoteCache] calcEligibleMarketVol : [SH] [600000] is not cached ..." once per call and instrument; a span in
// seconds of the day (34200 for 09:30) finds no tick: 0, INFO once per call and instrument "... span [34200,
// 37800) ends before every tick ...".
// see: market.md#quote-tick-cache
bool readTicks()
{
    QuoteCache* const cache = QuoteCache::instance();
    const int from = static_cast<int>(utils::timeToSeconds(20240103, 93000));
    QuoteSeries ticks;
    cache->getPriceCache(ticks, "SH", "600000", 0);
    // [from, from + 6) holds the tick of 09:30:03 only: one at the end second does not count.
    const long long atOrBelow752 = cache->calcEligibleMarketVol("SH", "600000", 7.52, from, from + 6, true);
    const long long atOrAbove750 = cache->calcEligibleMarketVol("SH", "600000", 7.50, from, from + 60, false);
    // (1125400 - 975600) / 100 / (1500 - 1300) = 1498 / 200 = 7.49: the tick of 09:30:06 alone.
    const double vwap = cache->getVWAPBetween("SH", "600000", from, from + 60, nullptr, nullptr, nullptr, 0.0, false);
    // From the quote of 09:30:01: (1125400 - 750000) / 100 / (1500 - 1000) = 3754 / 500 = 7.508.
    const double both = cache->getVWAPBetween("SH", "600000", from, from + 60, nullptr,
                                              tickQuote("600000", 93001, 7.50, 1000, 750000.0),
                                              tickQuote("600000", 93006, 7.49, 1500, 1125400.0), 0.0, false);
    return check(ticks.size() == 2 && ticks[0].first == from + 3 && near(ticks[0].second.first, 7.52)
                     && ticks[0].second.second == 300 && ticks[1].second.second == 200,
                 "two ticks: 300 at 7.52, 200 at 7.49")
        && check(atOrBelow752 == 300, "300 at or below 7.52 before 09:30:06")
        && check(atOrAbove750 == 300, "300 at or above 7.50 (the 200 at 7.49 are below)")
        && check(near(vwap, 7.49), "VWAP 7.49 without the first tick")
        && check(near(both, 7.508), "VWAP 7.508 from the quote of 09:30:01");
}
// end recipe

// recipe: Compute the exact VWAP of the trades in a clock span from the ticks
// The plain getVWAPBetween on the clock bounds [09:30:00, 09:31:00) leaves the span's first trade out (7.49 above);
// the ticks themselves give every trade of the span: the sum of price x lots over the ticks whose second lies in
// [start, end), over their lots. A tick's price is the last price of the quote that made it.
// needs: the instrument's ticks (subscribed, handle held, quotes filed); the bounds in seconds since the epoch.
// without it: no tick in the span: no lots, so no VWAP (the host's own 0 here); a span in seconds of the day finds
// no tick, as above.
// see: market.md#quote-tick-cache
bool exactVwap()
{
    const int start = static_cast<int>(utils::timeToSeconds(20240103, 93000));
    const int end = start + 60;
    QuoteSeries ticks;
    QuoteCache::instance()->getPriceCache(ticks, "SH", "600000", start);
    double amount = 0.0;
    long long lots = 0;
    for (const QuoteSample& tick : ticks) {
        if (tick.first >= start && tick.first < end) {
            amount += tick.second.first * static_cast<double>(tick.second.second);
            lots += tick.second.second;
        }
    }
    const double vwap = lots == 0 ? 0.0 : amount / static_cast<double>(lots);
    // (7.52 x 300 + 7.49 x 200) / 500 = 3754 / 500 = 7.508.
    return check(lots == 500 && near(vwap, 7.508), "exact VWAP 7.508 of 09:30:00 to 09:31:00");
}
// end recipe

// recipe: Fold the ticks of one minute into a bar (open, high, low, close, lots)
// The library keeps no bars: fold the ticks whose second lies in the minute. Which minute a label means is the
// host's choice: here the bar of 09:30 is [09:30:00, 09:31:00); a client that labels a bar by its closing minute
// calls that one 09:31. A tick's price is the last price of the quote that made it, so the bar's high and low are
// of those last prices, not of every trade between two quotes; and the first quote after subscribing makes no
// tick, so hand over a quote before the minute starts for its first trade to count.
// needs: the instrument's ticks (subscribed, handle held, quotes filed); the minute in seconds since the epoch.
// without it: no tick in the minute: no bar (nothing traded, or nothing filed); a minute in seconds of the day
// finds no tick, as above.
// see: market.md#quote-tick-cache
bool minuteBar()
{
    const int start = static_cast<int>(utils::timeToSeconds(20240103, 93000));
    QuoteSeries ticks;
    QuoteCache::instance()->getPriceCache(ticks, "SH", "600000", start);
    double open = 0.0, high = 0.0, low = 0.0, close = 0.0;
    long long lots = 0;
    bool any = false;
    for (const QuoteSample& tick : ticks) {
        if (tick.first < start || tick.first >= start + 60) {
            continue;
        }
        const double price = tick.second.first;
        if (!any) {
            open = high = low = price;
            any = true;
        }
        high = std::max(high, price);
        low = std::min(low, price);
        close = price;
        lots += tick.second.second;
    }
    // Ticks (09:30:03, 7.52, 300) and (09:30:06, 7.49, 200).
    return check(any && lots == 500 && near(open, 7.52) && near(high, 7.52) && near(low, 7.49) && near(close, 7.49),
                 "bar of 09:30: open 7.52, high 7.52, low 7.49, close 7.49, 500 lots");
}
// end recipe

// recipe: Tell an instrument without ticks from one with no such trade, and release the handles
// Volume 0 answers alike for no trade at that price, no tick and no cache entry: getPriceCache with a marker
// sample tells them apart (emptied: cached, no tick; unchanged: not cached). Releasing an instrument's last
// handle forgets it and writes "~BaseSubscHandler()" (no line end) to standard output.
// needs: the handles of `subscribeTicks` and `subsc` held until the queries are done; the quote filed first.
// without it: a released or never subscribed instrument leaves the marker unchanged, INFO "[QuoteCache] getPriceCache
// : [SZ] [000001] is not cached ..."; the volume is 0 in all three cases, no line for the first two.
// see: market.md#quote-tick-cache market.md#other-helpers-of-this-subsystem
bool noTicks(boost::shared_ptr<SubscHandler>& handle)
{
    QuoteCache* const cache = QuoteCache::instance();
    const int from = static_cast<int>(utils::timeToSeconds(20240103, 93000));
    boost::shared_ptr<SubscHandler> quiet = cache->subsc(kPlatform, "SH", "601398");
    const bool filed = pushAndWait("601398", {tickQuote("601398", 93001, 5.10, 800, 408000.0)});   // no tick
    const QuoteSample marker(-1, {0.0, 0});
    QuoteSeries cheap{marker}, noTick{marker}, unknown{marker};
    cache->getPriceCache(cheap, "SH", "600000", 0);
    cache->getPriceCache(noTick, "SH", "601398", 0);
    cache->getPriceCache(unknown, "SZ", "000001", 0);
    const bool ok = filed
        && check(cache->calcEligibleMarketVol("SH", "600000", 7.00, from, from + 60, true) == 0
                     && cache->calcEligibleMarketVol("SH", "601398", 9.99, from, from + 60, true) == 0
                     && cache->calcEligibleMarketVol("SZ", "000001", 9.99, from, from + 60, true) == 0,
                 "volume 0 in all three cases")
        && check(cheap.size() == 2, "SH.600000 has ticks, none at or below 7.00")
        && check(noTick.empty(), "SH.601398 is cached without a tick: emptied")
        && check(unknown.size() == 1 && unknown[0].first == -1, "SZ.000001 is not cached: unchanged");
    handle.reset();   // each the last handle of its instrument: "~BaseSubscHandler()" twice
    quiet.reset();
    std::cout << "\n";
    QuoteSeries after{marker};
    cache->getPriceCache(after, "SH", "600000", 0);
    return ok && check(after.size() == 1 && after[0].first == -1, "released: SH.600000 forgotten");
}
// end recipe

const char* const kProfile = R"({"600000": {"Exchange": "Shanghai", "EnableFlag": "1",
    "09:30-10:00": "30000,0.3", "10:00-10:30": "20000,0.2", "10:30-11:30": "50000,0.5"}})";

// Writes the bytes to a file of the temporary directory and answers its path.
std::string writeFile(const char* name, const std::vector<unsigned char>& bytes)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

boost::shared_ptr<CFileInfo> readFile(const std::string& path, int compressType)
{
    std::ifstream in(path, std::ios::binary);
    const boost::shared_ptr<CFileInfo> file = boost::make_shared<CFileInfo>();
    file->m_strContent.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    file->m_nCompressType = compressType;   // 1 zlib, 3 LZMA
    std::filesystem::remove(path);
    return file;
}

// recipe: Load a compressed volume-profile file and read the share of the day's volume expected by a time
// load(path) reads a file as plain text, so a compressed one fails ("parse json string Failed"; init would only
// log it): the host reads the bytes into a CFileInfo with m_nCompressType 1 (zlib) or 3 (LZMA) and loads that.
// The share by 10:15 is the sum of each period's ratio times getRatio(t, start, end), the part of it elapsed.
// needs: the bytes in a `CFileInfo` whose `m_nCompressType` says how they are packed (1 zlib, 3 LZMA); the stock's
// "Exchange" one of "Shanghai", "ShenZhen", "HongKong" (else it is found under the empty market only).
// without it: `load(path)` throws "parse json string Failed, ..." and empties the cache, no line; `getAPV` then throws
// "get APV Failed, ..."; `init(path)` throws nothing: INFO "[HDT] history data cache init FAILED, error: ...".
// see: market.md#history-volume-cache market.md#other-helpers-of-this-subsystem
bool compressedProfile()
{
    HistDataCache* const history = HistDataCache::instance();
    const std::vector<unsigned char> plain(kProfile, kProfile + std::strlen(kProfile));
    std::vector<unsigned char> zlib, lzma;
    std::string asText;
    const std::string zlibPath = writeFile("profile.zlib", utils::zlibCompress(plain, zlib) ? zlib : plain);
    try {
        history->load(zlibPath);
    } catch (const std::runtime_error& e) {
        asText = e.what();   // and the cache was emptied
    }
    history->load(readFile(zlibPath, HistDataCache::kCompressZlib));
    const double zlibShare = history->getTargetRate("SH", "600000", 34200, 41400, HistDataCache::toDaySecond(101500));
    history->load(readFile(writeFile("profile.xz", utils::LzmaComp(plain, lzma) ? lzma : plain),
                           HistDataCache::kCompressLzma));
    double share = 0.0;   // 09:30-10:00 all of 0.3, 10:00-10:30 half of 0.2, 10:30-11:30 none: 0.4
    for (const boost::shared_ptr<CHistVolData>& period : history->getHistStockDataPtr("SH", "600000")->m_vecVolData) {
        share += period->m_dRatio * HistDataCache::getRatio(HistDataCache::toDaySecond(101500),
                                                            HistDataCache::toDaySecond(period->m_nStartTime),
                                                            HistDataCache::toDaySecond(period->m_nEndTime));
    }
    // 30000 + 20000 / 2 = 40000 lots expected between 09:30 and 10:15.
    const double volume = history->getAPV("SH", "600000", 34200, HistDataCache::toDaySecond(101500));
    return check(asText.rfind("parse json string Failed", 0) == 0, "a compressed file read as text fails")
        && check(near(zlibShare, 0.4), "zlib file: 0.4 of 09:30-11:30 by 10:15")
        && check(near(share, 0.4) && volume == 40000.0, "LZMA file: share 0.4, 40000 by 10:15");
}
// end recipe

// recipe: See what a truncated compressed profile file answers
// A compressed file cut short fails to inflate: load throws "decompress file by type [1] Failed, ..." and empties
// the cache, so stocks loaded before are gone too and their queries throw. init(path) would throw nothing.
// needs: the whole compressed file (the host checks the download: `load` does not); the stocks loaded again after a
// failed load.
// without it: `load` throws "decompress file by type [1] Failed, file_size [...]" and empties the cache, no line;
// `getAPV` then throws "get APV Failed, error: history volume data of stock [600000] not found".
// see: market.md#history-volume-cache
bool truncatedProfile()
{
    HistDataCache* const history = HistDataCache::instance();
    const std::vector<unsigned char> plain(kProfile, kProfile + std::strlen(kProfile));
    std::vector<unsigned char> zlib;
    utils::zlibCompress(plain, zlib);
    zlib.resize(zlib.size() / 2);   // a download broken off halfway
    const int before = history->getHistStockCount();   // 1: SH.600000 of the previous load
    std::string error;
    try {
        history->load(readFile(writeFile("cut.zlib", zlib), HistDataCache::kCompressZlib));
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    bool queryThrows = false;
    try {
        history->getAPV("SH", "600000", 34200, 36000);
    } catch (const std::runtime_error&) {
        queryThrows = true;
    }
    return check(before == 1, "one stock before")
        && check(error.rfind("decompress file by type [1] Failed", 0) == 0, "the load throws the inflate failure")
        && check(history->getHistStockCount() == 0 && queryThrows, "the cache is emptied");
}
// end recipe

// recipe: Read an account's HKD rate from the exchange-rate centre and the data center's rate maps
// getExchangeRate and getMoneyByExchangeRate read the centre's ("HKD", "CNY") rate of a store registered in the
// data center, 1.0 without one; IDataCenter::getExchangeRateInfo(accountKey) reads only the data center's maps.
// A market whose currency the data center does not know (not HK, HGT, SGT, NYSE, NASDAQ) answers a rate of 1.0.
// needs: the exchange-rate centre holding an ("HKD", "CNY") record with buy and sell rates; the account's store
// registered in the data center (`addAccount`) under the key asked.
// without it: 1.0, and the amount at 1.0, INFO once "getExchangeRate : no HKD to CNY rate ..."; a record with
// `m_dExchangeRate` alone: middle rate `DBL_MAX`, so
// `getMoneyByExchangeRate` answers the amount unchanged, no line.
// see: market.md#quiet-answers records.md#account-detail-texts-and-money market.md#loaders-of-the-quote-server
bool hkdRates()
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_HGT;
    account->m_strAccountID = "7001";
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    dataCenter->addAccount(account->getKey(), store);
    const double before = getExchangeRate(account->getKey(), MONEY_RATE_MIDDLE, "HGT");   // no rate yet: 1.0
    const boost::shared_ptr<CExchangeRateInfo> centre = boost::make_shared<CExchangeRateInfo>();
    centre->m_dBuyRate = 0.92;
    centre->m_dSellRate = 0.94;
    TraderCenter::instance()->getExchangeRateCenter()->addExchangeRate(centre, "HKD", "CNY");
    const double middle = getExchangeRate(account->getKey(), MONEY_RATE_MIDDLE, "HGT");   // (0.92 + 0.94) / 2
    const double money = getMoneyByExchangeRate(1000.0, account->getKey(), MONEY_RATE_BUY, MONEY_TYPE_BY_RATE, false,
                                                "HGT");   // 1000 x 0.92
    const bool noMapRate = !dataCenter->getExchangeRateInfo(account->getKey());   // the centre is not read
    const boost::shared_ptr<CExchangeRateInfo> mapped = boost::make_shared<CExchangeRateInfo>();
    mapped->m_dExchangeRate = 0.91;
    dataCenter->setExchangeRateInfos({{"HKD", mapped}});
    const boost::shared_ptr<CExchangeRateInfo> viaMap = dataCenter->getExchangeRateInfo(account->getKey());
    boost::shared_ptr<CExchangeRateInfo> usd, unknown;
    const bool hasUsd = dataCenter->getExchangeRateInfo(std::string("NYSE"), usd);   // USD is not in the map
    const bool hasUnknown = dataCenter->getExchangeRateInfo(std::string("LSE"), unknown);
    return check(before == 1.0, "no rate filed: 1.0") && check(near(middle, 0.93), "middle rate 0.93")
        && check(near(money, 920.0), "1000 HKD at the buy rate 0.92: 920 CNY")
        && check(noMapRate && viaMap == mapped, "the data center reads its map (0.91), not the centre")
        && check(near(getExchangeRate(account->getKey(), MONEY_RATE_MIDDLE, "HGT"), 0.93), "the centre stays 0.93")
        && check(!hasUsd && !usd, "NYSE: false, no USD rate")
        && check(hasUnknown && unknown && unknown->m_dExchangeRate == 1.0, "LSE: true with a rate of 1.0");
}
// end recipe

// recipe: Round a price to its tick and turn a quote's volume in lots into shares
// getPriceTick answers the instrument's PriceTick (on HGT and SGT the data center's spread table: 0.01 with none
// loaded); roundToStep puts a price on it. toRealVolume counts m_nVolume in units: lots of 100 for SH and SZ
// stocks, 10 for their bonds, the VolumeMultiple of an HGT instrument (none filed: lots as they are), futures as sent.
// needs: the instrument filed in the instrument centre with `PriceTick` and `VolumeMultiple`; on HGT and SGT the
// spread tables loaded (`getPriceRangeInfo`) for `getPriceTick`.
// without it: `getPriceTick` the code's default step, INFO "DataHelper::getPriceTick : no instrument record of" once
// per instrument; HGT without a spread table: 0.01, INFO once per table type "DataCenter::getPriceDiff : no
// price-step table of type 1 filed (...)"; `toRealVolume` on HGT: the lots as sent, no line.
// see: datahelper.md#numbers-platforms-and-flags records.md#quote-prices
bool ticksAndUnits()
{
    instrument("SH", "600000", 0.01, 1);
    instrument("SF", "rb2405", 1.0, 10);
    instrument("HGT", "00700", 0.2, 100);
    const double stockTick = DataHelper::getPriceTick("SH", "600000", 7.5049);
    const double hkTick = DataHelper::getPriceTick("HGT", "00700", 368.3);   // the spread table, not 0.2
    const double futureTick = DataHelper::getPriceTick("SF", "rb2405", 3512.4);
    const auto units = [](const char* market, const char* code) {
        const boost::shared_ptr<CPriceData> q = boost::make_shared<CPriceData>();
        q->m_strExchangeID = market;
        q->m_strInstrumentID = code;
        q->m_nVolume = 15;   // 15 lots as the quote sends them
        return CPriceDataHelper::toRealVolume(q);
    };
    return check(near(stockTick, 0.01) && near(roundToStep(7.5049, stockTick), 7.50), "7.5049 on 0.01: 7.50")
        && check(near(hkTick, 0.01), "HGT without a spread table: 0.01")
        && check(near(roundToStep(3512.4, futureTick), 3512.0), "3512.4 on 1: 3512")
        && check(units("SH", "600000") == 1500.0, "SH stock: 15 x 100")
        && check(units("SH", "019547") == 150.0, "SH government bond: 15 x 10")
        && check(units("HGT", "00700") == 1500.0, "HGT: 15 x VolumeMultiple 100")
        && check(units("HGT", "00005") == 15.0, "HGT instrument not filed: 15 as sent")
        && check(units("SF", "rb2405") == 15.0, "futures: 15 as sent");
}
// end recipe

// recipe: Fit a futures order band to the instrument's limit-up and limit-down prices
// fixLimitPrice reads UpStopPrice and DownStopPrice of the instrument centre's record (not the quote's limits).
// A buy's upper bound at or above the limit up becomes it; a sell's lower bound at or below the limit down
// becomes it. For an instrument the centre does not hold the band stays as it was, without a line.
// needs: the instrument filed in the instrument centre with `UpStopPrice` and `DownStopPrice` set (not 0 or
// `DBL_MAX`) and its `PriceTick` (a tenth of it is the tolerance).
// without it: the band stays as given, no line; a limit left unset leaves its side of the band as given.
// see: records.md#other-helpers-of-this-subsystem
bool priceBand()
{
    const boost::shared_ptr<CInstrumentDetail> rebar = instrument("SF", "rb2410", 1.0, 10);
    double lower = 3200.0, upper = 3900.0;
    CLimitPriceHelper::fixLimitPrice("SF", "rb2501", EOperationType(0), lower, upper);   // not in the centre
    const bool unknownKept = lower == 3200.0 && upper == 3900.0;
    rebar->UpStopPrice = 3800.0;
    rebar->DownStopPrice = 3300.0;
    TraderCenter::instance()->getInstCenter()->updateInstruments({rebar});
    CLimitPriceHelper::fixLimitPrice("SF", "rb2410", EOperationType(0), lower, upper);   // a buy (open long)
    const bool buyFitted = lower == 0.0 && upper == 3800.0;   // lower at or below 3300: 0 for a buy
    double sellLower = 3200.0, sellUpper = 3600.0;
    CLimitPriceHelper::fixLimitPrice("SF", "rb2410", EOperationType(1), sellLower, sellUpper);   // a sell
    return check(unknownKept, "an unknown instrument leaves [3200, 3900]")
        && check(buyFitted, "a buy [3200, 3900] becomes [0, 3800]")
        && check(sellLower == 3300.0 && sellUpper == 3600.0, "a sell [3200, 3600] becomes [3300, 3600]");
}
// end recipe

}  // namespace

int main()
{
    setUp();
    bool ok = check(static_cast<bool>(primitive()), "the default quote primitive");
    ok = ok && lastPrice() && orderPrices();
    boost::shared_ptr<SubscHandler> handle = ok ? subscribeTicks() : boost::shared_ptr<SubscHandler>();
    ok = ok && check(static_cast<bool>(handle), "subscribed") && readTicks() && exactVwap()
        && minuteBar() && noTicks(handle);
    ok = ok && compressedProfile() && truncatedProfile() && hkdRates() && ticksAndUnits() && priceBand();
    handle.reset();
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    persist::CPersistService::instance()->close();
    std::cout << (ok ? "cookbook_quotes: all figures as computed\n" : "");
    return ok ? 0 : 1;
}
