// Quote processing of the quote-tick cache.
//
// QuoteCacheTicks: 100 instruments subscribed through a recording primitive, then 1,000,000 quotes of growing
// volume handed to onQuote from one thread; the clock runs from the first hand-over until the quote thread has
// processed the last one. Quotes are built beforehand in batches of 100,000 (outside the clock) so that the
// measure is the cache's, not the allocator's. Every quote adds one tick.
//
// Baseline in the same run, on the same quotes: the least a correct cache of this shape does per quote. The
// quote is handed over to the same quote thread in runs (a locked vector, one posted drain per run, the drained
// vector's room reused), and there, under an exclusive readers-writer lock, the instrument is found by market
// and code in hashed maps, the volume delta is computed against the last quote, the two samples are appended
// and the quote becomes the last one. The cache and the baseline take turns on each batch, in alternating
// order, so that neither always finds the other's traces in the processor's caches.
//
// Counters: ticks per second of both and cache_over_baseline, the cache's ticks per second over the
// baseline's (1.0: as fast as the least a cache must do).

#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/asio/io_service.hpp>
#include <boost/asio/post.hpp>
#include <boost/make_shared.hpp>

#include "market/QuoteCache.h"
#include "net/RPCEngine.h"
#include "record/CPriceDataHelper.h"
#include "records/MarketRecords.h"
#include "tradercenter/MemoryPrimitive.h"
#include "tradercenter/TraderCenter.h"

namespace {

using namespace qnservice;

constexpr int kInstruments = 100;
constexpr int kQuotes = 1000000;
constexpr int kBatch = 100000;
constexpr int kUnsetSecond = 2147483647;

class CRecordingPrimitive : public CMemoryPrimitive {
public:
    int m_nSubscribes = 0;
    int64_t subscribeQuote(int type, const std::string& market, const std::string& code,
                           const QuoteCallback& callback) override
    {
        ++m_nSubscribes;
        return CMemoryPrimitive::subscribeQuote(type, market, code, callback);
    }
};

boost::asio::io_service& quoteThread()
{
    return utils::CSingletonT<net::RPCEngine>::instance()->getIO("quotecache");
}

// The baseline: a minimal correct quote cache.
class CMinimalCache {
public:
    void subscribe(const std::string& market, const std::string& code)
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        m_entries[market][code];
    }

    void onQuote(const std::string& market, const boost::shared_ptr<CPriceData>& quote)
    {
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            m_pending.emplace_back(market, quote);
            if (m_drainPosted) {
                return;
            }
            m_drainPosted = true;
        }
        boost::asio::post(quoteThread(), [this] { drain(); });
    }

    QuoteSeries ticks(const std::string& market, const std::string& code)
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return m_entries.at(market).at(code).ticks;
    }

private:
    struct Entry {
        boost::shared_ptr<CPriceData> last;
        QuoteSeries ticks;
        QuoteSeries sums;
    };

    void drain()
    {
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            m_draining.swap(m_pending);
            m_drainPosted = false;
        }
        for (auto& item : m_draining) {
            process(item.first, std::move(item.second));
        }
        m_draining.clear();
    }

    void process(const std::string& market, boost::shared_ptr<CPriceData>&& quote)
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        const auto instruments = m_entries.find(market);
        if (instruments == m_entries.end()) {
            return;
        }
        const auto found = instruments->second.find(quote->m_strInstrumentID);
        if (found == instruments->second.end()) {
            return;
        }
        Entry& entry = found->second;
        const long long volume = quote->m_nVolume;
        const long long delta = entry.last ? volume - entry.last->m_nVolume : 0;
        const int second = (quote->m_nUpdateTime >= 1 && quote->m_nUpdateTime != kUnsetSecond)
                               ? quote->m_nUpdateTime
                               : CPriceDataHelper::toUpdateSecond(quote);
        if (delta > 0 && delta < volume) {
            entry.ticks.emplace_back(second, std::make_pair(quote->m_dLastPrice, delta));
            entry.sums.emplace_back(second, std::make_pair(quote->m_dTotalAmount, volume));
        }
        entry.last = std::move(quote);
    }

    std::shared_mutex m_mutex;
    std::unordered_map<std::string, std::unordered_map<std::string, Entry>> m_entries;
    std::mutex m_pendingMutex;
    std::vector<std::pair<std::string, boost::shared_ptr<CPriceData>>> m_pending;
    bool m_drainPosted = false;
    // Only touched on the quote thread.
    std::vector<std::pair<std::string, boost::shared_ptr<CPriceData>>> m_draining;
};

std::string codeOf(int instrument)
{
    return std::to_string(600000 + instrument);
}

void waitForQuoteThread()
{
    std::promise<void> done;
    std::future<void> reached = done.get_future();
    boost::asio::post(quoteThread(), [&done] { done.set_value(); });
    reached.wait();
}

// Seconds from the first hand-over of `quotes` until the quote thread has processed the last one.
template <typename Cache>
double feed(Cache& cache, const std::string& market, const std::vector<boost::shared_ptr<CPriceData>>& quotes)
{
    const auto start = std::chrono::steady_clock::now();
    for (const boost::shared_ptr<CPriceData>& quote : quotes) {
        cache.onQuote(market, quote);
    }
    waitForQuoteThread();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void QuoteCacheTicks(benchmark::State& state)
{
    const boost::shared_ptr<CRecordingPrimitive> primitive = boost::make_shared<CRecordingPrimitive>();
    TraderCenter::instance()->setPrimitive(primitive);
    const std::string market = "SH";

    double cacheSeconds = 0.0;
    double baselineSeconds = 0.0;
    int batches = 0;
    for (auto _ : state) {
        QuoteCache* cache = QuoteCache::instance();
        CMinimalCache baseline;
        std::vector<boost::shared_ptr<SubscHandler>> handles;
        for (int k = 0; k < kInstruments; ++k) {
            handles.push_back(cache->subsc(1, market, codeOf(k)));
            baseline.subscribe(market, codeOf(k));
        }
        // The first quote of an instrument only becomes its last quote.
        for (int k = 0; k < kInstruments; ++k) {
            boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
            quote->m_strInstrumentID = codeOf(k);
            quote->m_nUpdateTime = 1;
            quote->m_nVolume = 100;
            cache->onQuote(market, quote);
            baseline.onQuote(market, quote);
        }
        waitForQuoteThread();

        double iterationSeconds = 0.0;
        for (int first = 0; first < kQuotes; first += kBatch) {
            std::vector<boost::shared_ptr<CPriceData>> quotes;
            quotes.reserve(kBatch);
            for (int n = first; n < first + kBatch; ++n) {
                boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
                quote->m_strInstrumentID = codeOf(n % kInstruments);
                quote->m_nUpdateTime = 2 + n / kInstruments;
                quote->m_dLastPrice = 10.0 + (n % 13) * 0.01;
                quote->m_nVolume = 100 + 10 * static_cast<int64_t>(n / kInstruments + 1);
                quote->m_dTotalAmount = static_cast<double>(quote->m_nVolume) * 10.0;
                quotes.push_back(quote);
            }
            if (batches++ % 2 == 0) {
                iterationSeconds += feed(*cache, market, quotes);
                baselineSeconds += feed(baseline, market, quotes);
            } else {
                baselineSeconds += feed(baseline, market, quotes);
                iterationSeconds += feed(*cache, market, quotes);
            }
        }
        cacheSeconds += iterationSeconds;
        state.SetIterationTime(iterationSeconds);

        // Both built the same series.
        std::size_t ticks = 0;
        for (int k = 0; k < kInstruments; ++k) {
            QuoteSeries out;
            cache->getPriceCache(out, market, codeOf(k), 0);
            ticks += out.size();
            if (out != baseline.ticks(market, codeOf(k))) {
                state.SkipWithError("the cache and the baseline built different series");
            }
        }
        if (ticks != static_cast<std::size_t>(kQuotes)) {
            state.SkipWithError("not every quote became a tick");
        }
        handles.clear();
        QuoteCache::release();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double cacheRate = kQuotes * iterations / cacheSeconds;
    const double baselineRate = kQuotes * iterations / baselineSeconds;
    state.counters["cache_ticks_per_s"] = cacheRate;
    state.counters["baseline_ticks_per_s"] = baselineRate;
    state.counters["cache_over_baseline"] = cacheRate / baselineRate;
    state.counters["cache_ns_per_tick"] = 1e9 / cacheRate;
    state.counters["baseline_ns_per_tick"] = 1e9 / baselineRate;
    state.counters["subscriptions"] = primitive->m_nSubscribes / iterations;
    TraderCenter::instance()->setPrimitive(boost::make_shared<CMemoryPrimitive>());
}
BENCHMARK(QuoteCacheTicks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
