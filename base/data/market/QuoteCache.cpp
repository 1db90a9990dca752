#include "market/QuoteCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include <boost/asio/post.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>
#include <fmt/format.h>

#include "helper/LogOnceKeys.h"
#include "net/RPCEngine.h"
#include "record/CPriceDataHelper.h"
#include "records/MarketRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/IPrimitive.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const double kPriceEpsilon = 1e-5;
const int kUnsetSecond = 2147483647;
// Quotes processed under one hold of the exclusive lock: a run pays for the lock once.
const std::size_t kQuotesPerLock = 64;

typedef boost::shared_lock<utils::CReadMostlyMutex> ReadLock;
typedef boost::unique_lock<utils::CReadMostlyMutex> WriteLock;

// The second a quote is filed at: its update time, else the one its time texts give.
inline int quoteSecond(const boost::shared_ptr<CPriceData>& quote)
{
    if (quote->m_nUpdateTime >= 1 && quote->m_nUpdateTime != kUnsetSecond) {
        return quote->m_nUpdateTime;
    }
    return CPriceDataHelper::toUpdateSecond(quote);
}

// Highest and lowest price and the latest tick of ticks [begin, end).
struct CTickScan {
    double high = 0.0;
    double low = 0.0;   // from the ticks themselves; 0.0 when none is scanned
    double lastPrice = 0.0;
    int lastSecond = 0;
};

CTickScan scanTicks(const QuoteSeries& ticks, std::size_t begin, std::size_t end)
{
    CTickScan scan;
    bool first = true;
    for (std::size_t k = begin; k < end && k < ticks.size(); ++k) {
        const double price = ticks[k].second.first;
        if (price - scan.high > kPriceEpsilon) {
            scan.high = price;
        }
        if (first || scan.low - price > kPriceEpsilon) {
            scan.low = price;
        }
        first = false;
        if (ticks[k].first >= scan.lastSecond) {
            scan.lastSecond = ticks[k].first;
            scan.lastPrice = price;
        }
    }
    return scan;
}

void writeScan(QuoteIntervalSum& sum, const CTickScan& scan, int startSecond, int endSecond)
{
    sum.m_dHigh = scan.high;
    sum.m_dLow = scan.low;
    sum.m_dLastTickPrice = scan.lastPrice;
    sum.m_nLastTickSecond = scan.lastSecond;
    sum.m_nStartSecond = startSecond;
    sum.m_nEndSecond = endSecond;
}

// Instruments whose dropped quotes were named at INFO, at most; past them the lines are DEBUG.
constexpr std::size_t kUnsubscribedInstrumentsSaid = 4096;

// A quote of an instrument without an entry: nobody subscribed it, or its last handle went before the quote was
// filed. Said at INFO once per instrument, DEBUG for every further quote.
void noteUnsubscribedQuote(const std::string& market, const std::string& code)
{
    // Never destroyed: quotes may still be filed while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    QN_LOG_BF(said->onceLevel(joinKeyParts({market, code}), "[QuoteCache]", "instruments"),
              "[QuoteCache] quotes of [%1%] [%2%] dropped: nobody subscribed the instrument, or its last handle "
              "went before they were filed (subsc first)",
              market, code);
}

// A quote older than the instrument's last one (a lower day volume at an earlier second) makes no tick, and the
// next quote's tick counts from its lower volume: the volume between them is counted twice. A volume restarted at
// a later second (a new day) is not such a quote. The line is made under the cache's lock and said after it.
[[gnu::cold, gnu::noinline]] void noteLateQuote(const std::string& market, const CPriceData& quote,
                                                const boost::shared_ptr<CPriceData>& last, int second,
                                                std::vector<std::pair<std::string, std::string>>& late)
{
    const int lastSecond = quoteSecond(last);
    if (second >= lastSecond || late.size() >= kQuotesPerLock) {
        return;
    }
    late.emplace_back(joinKeyParts({market, quote.m_strInstrumentID}),
                      fmt::format("[QuoteCache] quote of [{0}] [{1}] at second {2} is older than the last one filed "
                                  "(second {3}) and its day volume {4} below that one's {5}: it makes no tick, and "
                                  "the next quote's tick counts from it (drop quotes older than the last one handed "
                                  "over)",
                                  market, quote.m_strInstrumentID, second, lastSecond, quote.m_nVolume,
                                  last->m_nVolume));
}

// Said outside the cache's lock, once per instrument (DEBUG after); the list is emptied.
[[gnu::cold, gnu::noinline]] void sayLateQuotes(std::vector<std::pair<std::string, std::string>>& late)
{
    // Never destroyed: quotes may still be filed while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    for (const std::pair<std::string, std::string>& note : late) {
        QN_LOG_FMT(said->onceLevel(note.first, "[QuoteCache]", "late quotes"), "{0}", note.second);
    }
    late.clear();
}

// Quotes call the observers of their market and code joined with nothing; "SZ.000001", the form of other texts,
// is kept as given and never called by a quote. Said at INFO once per key, DEBUG after.
void noteDottedObserverKey(const std::string& key)
{
    // Never destroyed: observers may be added while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    std::string joined = key;
    joined.erase(joined.find('.'), 1);
    QN_LOG_FMT(said->onceLevel(key, "[QuoteCache]", "observer keys"),
               "[QuoteCache] addObserverOnceQuote : key \"{0}\" holds a '.': a quote calls the observers of its "
               "market and code joined with nothing (\"{1}\"); the observer is kept under \"{0}\"",
               key, joined);
}

// A question about an instrument without an entry answers 0 (or leaves the output as it was), which reads like a
// quiet market. Said at INFO once per call and instrument, DEBUG after.
void noteNotCached(const char* call, const std::string& market, const std::string& code)
{
    // Never destroyed: the cache may be asked while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({call, market, code}), "[QuoteCache]", "instruments asked"),
               "[QuoteCache] {0} : [{1}] [{2}] is not cached (nobody subscribed it, or its last handle went): "
               "nothing answered from ticks (subsc first)",
               call, market, code);
}

// Spans are seconds since the epoch, as the ticks'; a span given in seconds of the day (34200) or as hhmmss
// (93000) ends before every tick and answers 0, which reads like a quiet market. Said once per call and
// instrument while its ticks are on the epoch's scale; the answer is left as the span gives it.
constexpr int kEpochSecondsFloor = 1000000;

// Like the other notes, said with the cache's lock released: declared before the query's lock, it is told the
// ticks under the lock and speaks when it goes, after the lock has.
class CSpanBeforeTicksNote {
public:
    CSpanBeforeTicksNote(const char* call, const std::string& market, const std::string& code, int startSecond,
                         int endSecond)
        : m_call(call), m_market(market), m_code(code), m_startSecond(startSecond), m_endSecond(endSecond)
    {
    }
    CSpanBeforeTicksNote(const CSpanBeforeTicksNote&) = delete;
    CSpanBeforeTicksNote& operator=(const CSpanBeforeTicksNote&) = delete;
    ~CSpanBeforeTicksNote()
    {
        if (!m_said) {
            return;
        }
        try {
            // Never destroyed, as above.
            static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
            QN_LOG_FMT(said->onceLevel(joinKeyParts({m_call, m_market, m_code}), "[QuoteCache]",
                                       "spans before the ticks"),
                       "[QuoteCache] {0} : [{1}] [{2}] span [{3}, {4}) ends before every tick (the first at {5}): its "
                       "seconds are since the epoch, not of the day nor hhmmss",
                       m_call, m_market, m_code, m_startSecond, m_endSecond, m_firstTick);
        } catch (...) {
            // A log line that cannot be written changes no answer.
        }
    }

    // Under the query's lock: whether the span ends before ticks that are on the epoch's scale.
    void check(const QuoteSeries& ticks)
    {
        if (m_endSecond < kEpochSecondsFloor && !ticks.empty() && ticks.front().first >= kEpochSecondsFloor) {
            m_said = true;
            m_firstTick = ticks.front().first;
        }
    }

private:
    const char* const m_call;
    const std::string& m_market;
    const std::string& m_code;
    const int m_startSecond;
    const int m_endSecond;
    bool m_said = false;
    int m_firstTick = 0;
};

// getPriceCache from a second of the day or hhmmss (140000) lies before every tick and answers all of them, which
// reads like the afternoon's ticks. Said once per instrument, after the lock; 0 (every tick) is not such a second.
[[gnu::cold, gnu::noinline]] void noteFromBeforeTicks(const std::string& market, const std::string& code,
                                                      int fromSecond, int firstTick)
{
    // Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({market, code}), "[QuoteCache]", "getPriceCache starts"),
               "[QuoteCache] getPriceCache : [{0}] [{1}] from second {2} lies before every tick (the first at {3}): "
               "its seconds are since the epoch, not of the day nor hhmmss, so every tick is answered",
               market, code, fromSecond, firstTick);
}

// getPriceVolatility over a span that runs past the last tick ends before that tick, so the move leaves out the
// latest price with nothing to show for it: said once per instrument, after the query's lock is released.
class CFinalTickLeftOutNote {
public:
    CFinalTickLeftOutNote(const std::string& market, const std::string& code, int startSecond, int endSecond)
        : m_market(market), m_code(code), m_startSecond(startSecond), m_endSecond(endSecond)
    {
    }
    CFinalTickLeftOutNote(const CFinalTickLeftOutNote&) = delete;
    CFinalTickLeftOutNote& operator=(const CFinalTickLeftOutNote&) = delete;
    ~CFinalTickLeftOutNote()
    {
        if (!m_said) {
            return;
        }
        try {
            // Never destroyed, as above.
            static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
            QN_LOG_FMT(said->onceLevel(joinKeyParts({m_market, m_code}), "[QuoteCache]",
                                       "spans past the last tick"),
                       "[QuoteCache] getPriceVolatility : [{0}] [{1}] span {2} to {3} runs past the last tick "
                       "(at {4}): that tick is left out of the high, the low and the last price (end the span at or "
                       "before {4})",
                       m_market, m_code, m_startSecond, m_endSecond, m_lastTick);
        } catch (...) {
            // A log line that cannot be written changes no answer.
        }
    }

    // Under the query's lock.
    void leftOut(int lastTick)
    {
        m_said = true;
        m_lastTick = lastTick;
    }

private:
    const std::string& m_market;
    const std::string& m_code;
    const int m_startSecond;
    const int m_endSecond;
    bool m_said = false;
    int m_lastTick = 0;
};

// The VWAP takes a volume in lots of 100 shares; off the stock exchanges a lot is a contract, a unit or a connect
// stock's board lot, and the figure is the price times its multiple over 100, which reads like a price. Said once
// per instrument.
void noteNotPerShare(const std::string& market, const std::string& code)
{
    // Never destroyed: the cache may be asked while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({"getVWAPBetween per share", market, code}), "[QuoteCache]",
                               "instruments asked"),
               "[QuoteCache] getVWAPBetween : [{0}] [{1}] is not on SH, SZ or BJ: the average divides the amount by "
               "100 per lot of volume as for shares, so the answer for a futures contract, or a connect stock whose "
               "lot is its board lot of VolumeMultiple shares, is its price x VolumeMultiple / 100 (multiply by 100 / "
               "VolumeMultiple)",
               market, code);
}

// The sums are cumulative within a session: a span whose end sample lies in the next session sees them fall, and
// the difference of two sessions' sums reads like a price. Said once per instrument.
[[gnu::cold, gnu::noinline]] void noteSumsFall(const std::string& market, const std::string& code, int startSecond,
                                               int endSecond, int beginSecond, long long beginVolume,
                                               int endSampleSecond, long long endVolume)
{
    // Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(kUnsubscribedInstrumentsSaid);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({"getVWAPBetween falls", market, code}), "[QuoteCache]",
                               "instruments asked"),
               "[QuoteCache] getVWAPBetween : [{0}] [{1}] span {2} to {3}: the cumulative volume falls from {4} (at "
               "{5}) to {6} (at {7}), the sums of a new session: the answer mixes two sessions (end the span at a tick "
               "of its own session)",
               market, code, startSecond, endSecond, beginVolume, beginSecond, endVolume, endSampleSecond);
}

int absDiff(int a, int b)
{
    return static_cast<int>(std::llabs(static_cast<long long>(a) - static_cast<long long>(b)));
}

}  // namespace

// Lets callbacks and posted quotes outlive the cache harmlessly: they look at `alive` under a shared lock, and
// the cache's destruction clears it under the exclusive lock, so it waits for the ones that are running.
struct QuoteCache::CLife {
    std::shared_mutex mutex;   // taken once per run of quotes: the light reader lock of the standard library
    bool alive = true;

    // Quotes handed over and not yet taken by the quote thread. One drain is posted for a run of them, so a
    // burst costs one hand-over to the io context rather than one per quote; the order is kept.
    std::mutex pendingMutex;
    std::vector<std::pair<std::string, boost::shared_ptr<CPriceData>>> pending;
    bool drainPosted = false;
};

BaseSubscHandler::BaseSubscHandler(const UnsubscribeFunc& unsubscribe) : m_fnUnsubscribe(unsubscribe) {}

BaseSubscHandler::~BaseSubscHandler()
{
    std::fputs("~BaseSubscHandler()", stdout);
}

BaseSubscHandler::UnsubscribeFunc BaseSubscHandler::getUnsubscribe() const
{
    boost::lock_guard<boost::mutex> lock(m_mutex);
    return m_fnUnsubscribe;
}

void BaseSubscHandler::resetUnsubscribe()
{
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_fnUnsubscribe.clear();
}

int BaseSubscHandler::handleCount() const
{
    boost::lock_guard<boost::mutex> lock(m_mutex);
    return m_nHandles;
}

SubscHandler::SubscHandler(bool force, const boost::shared_ptr<BaseSubscHandler>& base)
    : m_bForce(force), m_spBase(base)
{
    if (m_spBase) {
        boost::lock_guard<boost::mutex> lock(m_spBase->m_mutex);
        ++m_spBase->m_nHandles;
    }
}

SubscHandler::~SubscHandler()
{
    if (!m_spBase) {
        return;
    }
    BaseSubscHandler::UnsubscribeFunc unsubscribe;
    {
        boost::lock_guard<boost::mutex> lock(m_spBase->m_mutex);
        --m_spBase->m_nHandles;
        unsubscribe = m_spBase->m_fnUnsubscribe;
    }
    // Called without the base's lock: the unsubscription takes the cache's lock and then the base's.
    if (unsubscribe.empty()) {
        return;
    }
    try {
        unsubscribe(m_bForce, m_spBase);
    } catch (const std::exception& e) {
        QN_LOG_BF(QN_LOG_ERROR, "[QuoteCache] unsubscribe failed, error: %1%", e.what());
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "[QuoteCache] unsubscribe failed, error: %1%", "unknown");
    }
}

QuoteCache::QuoteCache()
    : m_spLife(boost::make_shared<CLife>()),
      m_io(utils::CSingletonT<net::RPCEngine>::instance()->getIO("quotecache"))
{
}

QuoteCache::~QuoteCache()
{
    {
        std::unique_lock<std::shared_mutex> life(m_spLife->mutex);
        m_spLife->alive = false;
    }
    {
        boost::lock_guard<boost::recursive_mutex> lock(m_observerMutex);
        m_observers.clear();
    }
    // End every primitive subscription and empty every base, so that handles still held do nothing later.
    std::vector<boost::shared_ptr<BaseSubscHandler>> bases;
    {
        ReadLock lock(m_quoteMutex);
        for (const auto& market : m_quotes) {
            for (const auto& instrument : market.second) {
                if (instrument.second.m_spHandle && instrument.second.m_spHandle->m_spBase) {
                    bases.push_back(instrument.second.m_spHandle->m_spBase);
                }
            }
        }
    }
    for (const boost::shared_ptr<BaseSubscHandler>& base : bases) {
        const BaseSubscHandler::UnsubscribeFunc unsubscribe = base->getUnsubscribe();
        try {
            if (!unsubscribe.empty()) {
                unsubscribe(true, base);
            }
        } catch (const std::exception& e) {
            QN_LOG_BF(QN_LOG_ERROR, "[QuoteCache] unsubscribe at release failed, error: %1%", e.what());
        } catch (...) {
            QN_LOG_BF(QN_LOG_ERROR, "[QuoteCache] unsubscribe at release failed, error: %1%", "unknown");
        }
        base->resetUnsubscribe();
    }
    WriteLock lock(m_quoteMutex);
    m_index.clear();
    m_quotes.clear();
}

QuoteEntry* QuoteCache::findEntry(const std::string& market, const std::string& code)
{
    const auto instruments = m_index.find(market);
    if (instruments == m_index.end()) {
        return nullptr;
    }
    const auto entry = instruments->second.find(code);
    return entry == instruments->second.end() ? nullptr : entry->second;
}

void QuoteCache::eraseEntry(const std::string& market, const std::string& code)
{
    const auto indexed = m_index.find(market);
    if (indexed != m_index.end()) {
        indexed->second.erase(code);
        if (indexed->second.empty()) {
            m_index.erase(indexed);
        }
    }
    const auto instruments = m_quotes.find(market);
    if (instruments == m_quotes.end()) {
        return;
    }
    instruments->second.erase(code);
    if (instruments->second.empty()) {
        m_quotes.erase(instruments);
    }
}

boost::shared_ptr<SubscHandler> QuoteCache::subsc(int type, const std::string& market, const std::string& code)
{
    WriteLock lock(m_quoteMutex);
    auto inserted = m_quotes[market].emplace(code, QuoteEntry());
    QuoteEntry& entry = inserted.first->second;
    if (inserted.second) {
        boost::shared_ptr<IPrimitive> primitive;
        // A failed first subscription leaves no entry behind; the lock is kept meanwhile, so no other subscriber
        // can take a handle of the half-made entry.
        auto undo = [&]() {
            eraseEntry(market, code);
            lock.unlock();
            if (primitive) {
                primitive->unsubscribeQuote(type, market, code, 0);
            }
        };
        try {
            m_index[market][code] = &entry;
            primitive = TraderCenter::instance()->getPrimitive();
            if (!primitive) {
                throw std::runtime_error("object for subscribe is not init");
            }
            const boost::shared_ptr<CLife> life = m_spLife;
            const std::string quoteMarket = market;
            const int64_t id = primitive->subscribeQuote(
                type, market, code, [this, life, quoteMarket](boost::shared_ptr<CPriceData> quote) {
                    std::shared_lock<std::shared_mutex> alive(life->mutex);
                    if (life->alive) {
                        onQuote(quoteMarket, quote);
                    }
                });
            const boost::shared_ptr<BaseSubscHandler> base = boost::make_shared<BaseSubscHandler>(
                boost::bind(&QuoteCache::unsubsc, this, boost::placeholders::_1, boost::placeholders::_2, type,
                            market, code, static_cast<long long>(id)));
            entry.m_spHandle = boost::make_shared<SubscHandler>(true, base);
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            undo();
            throw std::runtime_error(text);
        } catch (...) {
            undo();
            throw;
        }
    }
    return boost::make_shared<SubscHandler>(false, entry.m_spHandle->m_spBase);
}

void QuoteCache::unsubsc(bool force, const boost::shared_ptr<BaseSubscHandler>& base, int type,
                         const std::string& market, const std::string& code, long long id)
{
    WriteLock lock(m_quoteMutex);
    // Beside the entry's own handle another subscriber still holds on.
    if (!force && base && base->handleCount() > 1) {
        return;
    }
    // Only the entry of this very base: a release that lost the race against another finds it gone (or the
    // entry of a later subscription in its place).
    const QuoteEntry* entry = findEntry(market, code);
    if (entry == nullptr || !entry->m_spHandle || entry->m_spHandle->m_spBase != base) {
        return;
    }
    base->resetUnsubscribe();
    eraseEntry(market, code);
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    if (primitive) {
        primitive->unsubscribeQuote(type, market, code, id);
    }
}

void QuoteCache::onQuote(const std::string& market, const boost::shared_ptr<CPriceData>& quote)
{
    CLife& life = *m_spLife;
    {
        std::lock_guard<std::mutex> lock(life.pendingMutex);
        life.pending.emplace_back(market, quote);
        if (life.drainPosted) {
            return;   // the drain already queued takes this quote too
        }
        life.drainPosted = true;
    }
    const boost::shared_ptr<CLife> keep = m_spLife;
    boost::asio::post(m_io, [this, keep]() {
        std::vector<std::pair<std::string, boost::shared_ptr<CPriceData>>> quotes;
        {
            std::lock_guard<std::mutex> lock(keep->pendingMutex);
            quotes.swap(keep->pending);
            keep->drainPosted = false;
        }
        std::shared_lock<std::shared_mutex> alive(keep->mutex);
        if (!keep->alive) {
            return;
        }
        doQuotes(quotes);
    });
}

void QuoteCache::doQuotes(std::vector<std::pair<std::string, boost::shared_ptr<CPriceData>>>& quotes)
{
    std::string key;
    for (std::size_t first = 0; first < quotes.size(); first += kQuotesPerLock) {
        const std::size_t end = std::min(quotes.size(), first + kQuotesPerLock);
        {
            WriteLock lock(m_quoteMutex);
            for (std::size_t k = first; k < end; ++k) {
                doQuote(quotes[k].first, quotes[k].second, key);
            }
        }
        if (__builtin_expect(!m_lateQuotes.empty(), 0)) {
            sayLateQuotes(m_lateQuotes);
        }
    }
}

void QuoteCache::doQuote(const std::string& market, boost::shared_ptr<CPriceData>& quote, std::string& key)
{
    if (!quote) {
        return;
    }
    // A bad quote (an empty observer, an unreadable time) ends only its own processing.
    try {
        processQuote(market, quote, key);
    } catch (const std::exception& e) {
        QN_LOG_BF(QN_LOG_ERROR, "[QuoteCache] quote of [%1%] [%2%] not processed, error: %3%", market,
                  quote->m_strInstrumentID, e.what());
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "[QuoteCache] quote of [%1%] [%2%] not processed, error: %3%", market,
                  quote->m_strInstrumentID, "unknown");
    }
}

void QuoteCache::processQuote(const std::string& market, boost::shared_ptr<CPriceData>& quote, std::string& key)
{
    QuoteEntry* const found = findEntry(market, quote->m_strInstrumentID);
    if (found == nullptr) {
        noteUnsubscribedQuote(market, quote->m_strInstrumentID);
        return;
    }
    QuoteEntry& entry = *found;
    key.assign(market).append(quote->m_strInstrumentID);
    notifyObserver(key, entry.m_spLastQuote, quote);

    const long long volume = quote->m_nVolume;
    const long long delta = entry.m_spLastQuote ? volume - entry.m_spLastQuote->m_nVolume : 0;
    const int second = quoteSecond(quote);
    if (__builtin_expect(delta < 0, 0)) {
        noteLateQuote(market, *quote, entry.m_spLastQuote, second, m_lateQuotes);
    }
    // A falling or restarted cumulative volume is no trade of its own.
    if (delta > 0 && delta < volume) {
        entry.m_vecTicks.emplace_back(second, std::make_pair(quote->m_dLastPrice, delta));
        entry.m_vecSums.emplace_back(second, std::make_pair(quote->m_dTotalAmount, volume));
    }
    // Taken from the hand-over, which drops its copies right after the run.
    entry.m_spLastQuote = std::move(quote);
}

std::size_t QuoteCache::findPosition(const QuoteSeries& series, int second)
{
    const long long n = static_cast<long long>(series.size());
    if (n < 1) {
        return 0;
    }
    long long lo = 0;
    long long hi = n - 1;
    while (lo < hi) {
        const long long mid = (lo + hi) / 2;
        const int probe = series[mid].first;
        if (probe == second) {
            return static_cast<std::size_t>(mid);
        }
        if (probe > second) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    const bool hiInside = hi >= 0 && hi < n;
    if (lo == hi && series[lo].first == second) {
        return static_cast<std::size_t>(lo);
    }
    if (lo >= 0 && lo < n) {
        if (series[lo].first < second) {
            return static_cast<std::size_t>(lo + 1);
        }
        if (hiInside && series[hi].first > second) {
            return static_cast<std::size_t>(hi);
        }
        return hiInside ? static_cast<std::size_t>(lo) : 0;
    }
    if (hiInside && series[hi].first > second) {
        return static_cast<std::size_t>(hi);
    }
    return static_cast<std::size_t>(n);
}

void QuoteCache::getPriceCache(QuoteSeries& out, const std::string& market, const std::string& code,
                               int fromSecond)
{
    ReadLock lock(m_quoteMutex);
    const QuoteEntry* entry = findEntry(market, code);
    if (entry == nullptr) {
        lock.unlock();
        noteNotCached("getPriceCache", market, code);
        return;
    }
    const std::size_t from = findPosition(entry->m_vecTicks, fromSecond);
    out.assign(entry->m_vecTicks.begin() + static_cast<std::ptrdiff_t>(from), entry->m_vecTicks.end());
    if (__builtin_expect(fromSecond > 0 && fromSecond < kEpochSecondsFloor, 0) && !entry->m_vecTicks.empty() &&
        entry->m_vecTicks.front().first >= kEpochSecondsFloor) {
        const int firstTick = entry->m_vecTicks.front().first;
        lock.unlock();
        noteFromBeforeTicks(market, code, fromSecond, firstTick);
    }
}

long long QuoteCache::calcEligibleMarketVol(const std::string& market, const std::string& code, double price,
                                            int startSecond, int endSecond, bool atOrBelow)
{
    CSpanBeforeTicksNote spanNote("calcEligibleMarketVol", market, code, startSecond, endSecond);
    ReadLock lock(m_quoteMutex);
    const QuoteEntry* entry = findEntry(market, code);
    if (entry == nullptr) {
        lock.unlock();
        noteNotCached("calcEligibleMarketVol", market, code);
        return 0;
    }
    spanNote.check(entry->m_vecTicks);
    long long volume = 0;
    for (const QuoteSample& tick : entry->m_vecTicks) {
        if (tick.first < startSecond || tick.first >= endSecond) {
            continue;
        }
        const double tickPrice = tick.second.first;
        const bool eligible = atOrBelow ? tickPrice - price <= kPriceEpsilon : price - tickPrice <= kPriceEpsilon;
        if (eligible) {
            volume += tick.second.second;
        }
    }
    return volume;
}

double QuoteCache::getPriceVolatility(const std::string& market, const std::string& code, int startSecond,
                                      int endSecond, bool fromLow, boost::shared_ptr<QuoteIntervalSum> sum)
{
    CSpanBeforeTicksNote spanNote("getPriceVolatility", market, code, startSecond, endSecond);
    CFinalTickLeftOutNote finalTickNote(market, code, startSecond, endSecond);
    ReadLock lock(m_quoteMutex);
    const QuoteEntry* entry = findEntry(market, code);
    if (entry == nullptr) {
        lock.unlock();
        noteNotCached("getPriceVolatility", market, code);
        return 0.0;
    }
    spanNote.check(entry->m_vecTicks);
    if (entry->m_vecTicks.empty()) {
        return 0.0;
    }
    const QuoteSeries& ticks = entry->m_vecTicks;
    const std::size_t n = ticks.size();
    const std::size_t i = findPosition(ticks, startSecond);
    std::size_t j = findPosition(ticks, endSecond);
    if (i == j) {
        return 0.0;
    }
    if (j == n) {
        j = n - 1;
        finalTickNote.leftOut(ticks[j].first);
    }
    if (ticks[j].first == endSecond) {
        ++j;
    }
    const CTickScan scan = scanTicks(ticks, i, j);
    if (sum) {
        writeScan(*sum, scan, startSecond, endSecond);
    }
    if (fromLow) {
        return std::fabs(scan.low) <= kPriceEpsilon ? 0.0 : (scan.lastPrice - scan.low) / scan.low;
    }
    return std::fabs(scan.high) <= kPriceEpsilon ? 0.0 : (scan.high - scan.lastPrice) / scan.high;
}

double QuoteCache::getVWAPBetween(const std::string& market, const std::string& code, int startSecond,
                                  int endSecond, boost::shared_ptr<QuoteIntervalSum> sum,
                                  const boost::shared_ptr<CPriceData>& beginQuote,
                                  const boost::shared_ptr<CPriceData>& endQuote, double, bool)
{
    CSpanBeforeTicksNote spanNote("getVWAPBetween", market, code, startSecond, endSecond);
    ReadLock lock(m_quoteMutex);
    const QuoteEntry* entry = findEntry(market, code);
    if (entry == nullptr) {
        lock.unlock();
        noteNotCached("getVWAPBetween", market, code);
        return 0.0;
    }
    spanNote.check(entry->m_vecTicks);
    if (entry->m_vecTicks.empty() || entry->m_vecSums.empty()) {
        return 0.0;
    }
    const QuoteSeries& ticks = entry->m_vecTicks;
    const QuoteSeries& sums = entry->m_vecSums;
    const std::size_t n = ticks.size();
    const std::size_t m = sums.size();
    std::size_t i = findPosition(ticks, startSecond);
    std::size_t j = findPosition(ticks, endSecond);
    if (i == j) {
        return 0.0;
    }
    if (j == n) {
        j = n - 1;
    }
    // The series have one length; should they ever differ, stay inside the shorter.
    const std::size_t last = std::min(n, m) - 1;
    if (i >= m) {
        i = last;
    }
    if (j >= m) {
        j = last;
    }
    const QuoteSample& begin = sums[i];
    const QuoteSample& end = sums[j];
    const int dBegin = absDiff(begin.first, startSecond);
    const int dEnd = absDiff(end.first, endSecond);
    int dQuoteBegin = 0;
    int dQuoteEnd = 0;
    if (beginQuote && endQuote) {
        dQuoteBegin = absDiff(CPriceDataHelper::toUpdateSecond(beginQuote), startSecond);
        dQuoteEnd = absDiff(CPriceDataHelper::toUpdateSecond(endQuote), endSecond);
    }
    double beginAmount = begin.second.first;
    long long beginVolume = begin.second.second;
    if (beginQuote && dQuoteBegin < dBegin) {
        beginAmount = beginQuote->m_dTotalAmount;
        beginVolume = beginQuote->m_nVolume;
    }
    double endAmount = end.second.first;
    long long endVolume = end.second.second;
    if (endQuote && dQuoteEnd < dEnd) {
        endAmount = endQuote->m_dTotalAmount;
        endVolume = endQuote->m_nVolume;
    }
    // Amounts are in the quote's money unit, volumes in lots of 100.
    const double amount = std::fabs(endAmount - beginAmount) / 100.0;
    const long long volume = std::llabs(endVolume - beginVolume);

    if (ticks[j].first == endSecond) {
        ++j;
    }
    const CTickScan scan = scanTicks(ticks, i, j);
    if (sum) {
        writeScan(*sum, scan, startSecond, endSecond);
        sum->m_nIntervalVolume = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(volume)));
        sum->m_nBeginSampleSecond = begin.first;
        sum->m_nEndSampleSecond = end.first;
        sum->m_nBeginSampleVolume = begin.second.second;
        sum->m_nEndSampleVolume = end.second.second;
        sum->m_dBeginSampleAmount = begin.second.first;
        sum->m_dEndSampleAmount = end.second.first;
    }
    if (volume <= 0) {
        return 0.0;
    }
    // The samples are the cache's: their seconds are read under the lock.
    const bool fell = endVolume < beginVolume;
    const int beginSecond = begin.first;
    const int endSampleSecond = end.first;
    lock.unlock();
    if (__builtin_expect(fell, 0)) {
        noteSumsFall(market, code, startSecond, endSecond, beginSecond, beginVolume, endSampleSecond, endVolume);
    }
    if (!::isStockMarket(market)) {
        noteNotPerShare(market, code);
    }
    return amount / static_cast<double>(volume);
}

void QuoteCache::addObserverOnceQuote(const std::string& key, const QuoteObserver& observer)
{
    if (key.find('.') != std::string::npos) {
        noteDottedObserverKey(key);
    }
    boost::lock_guard<boost::recursive_mutex> lock(m_observerMutex);
    m_observers[key].push_back(observer);
}

void QuoteCache::notifyObserver(const std::string& key, const boost::shared_ptr<CPriceData>& last,
                                const boost::shared_ptr<CPriceData>& quote)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_observerMutex);
    const auto found = m_observers.find(key);
    if (found == m_observers.end()) {
        return;
    }
    std::list<QuoteObserver>& observers = found->second;
    // A list iterator survives appends, so observers added by an observer are reached in this same walk.
    for (auto it = observers.begin(); it != observers.end();) {
        if (it->empty()) {
            // Dropped before it fails, so that it ends only this quote's processing.
            observers.erase(it);
            if (observers.empty()) {
                m_observers.erase(found);
            }
            throw boost::bad_function_call();
        }
        if ((*it)(last, quote)) {
            it = observers.erase(it);
        } else {
            ++it;
        }
    }
    if (observers.empty()) {
        m_observers.erase(found);
    }
}

}  // namespace qnservice
