// Quote processing of the quote-tick cache.
//
// QuoteCacheTicks: 100 instruments subscribed through a recording primitive, then 1,000,000 quotes of growing
// volume handed to onQuote from one thread; the clock runs from the first hand-over until the quote thread has
// processed the last one. Quotes are built beforehand in batches of 100,000 (outside the clock) so that the
// measure is the cache's, not the allocator's. Every quote adds one tick.
//
// Baseline in the same run: appending the same tick samples to a bare std::vector. Counters: ticks per second
// of both and baseline_over_cache, how many times faster the bare append is.

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/asio/post.hpp>
#include <boost/make_shared.hpp>

#include "market/QuoteCache.h"
#include "net/RPCEngine.h"
#include "records/MarketRecords.h"
#include "tradercenter/MemoryPrimitive.h"
#include "tradercenter/TraderCenter.h"

namespace {

using namespace qnservice;

constexpr int kInstruments = 100;
constexpr int kQuotes = 1000000;
constexpr int kBatch = 100000;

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

std::string codeOf(int instrument)
{
    return std::to_string(600000 + instrument);
}

void waitForQuoteThread()
{
    std::promise<void> done;
    std::future<void> reached = done.get_future();
    boost::asio::post(utils::CSingletonT<net::RPCEngine>::instance()->getIO("quotecache"),
                      [&done] { done.set_value(); });
    reached.wait();
}

void QuoteCacheTicks(benchmark::State& state)
{
    const boost::shared_ptr<CRecordingPrimitive> primitive = boost::make_shared<CRecordingPrimitive>();
    TraderCenter::instance()->setPrimitive(primitive);
    const std::string market = "SH";

    double cacheSeconds = 0.0;
    double vectorSeconds = 0.0;
    std::size_t ticks = 0;
    for (auto _ : state) {
        QuoteCache* cache = QuoteCache::instance();
        std::vector<boost::shared_ptr<SubscHandler>> handles;
        for (int k = 0; k < kInstruments; ++k) {
            handles.push_back(cache->subsc(1, market, codeOf(k)));
        }
        // The first quote of an instrument only becomes its last quote.
        for (int k = 0; k < kInstruments; ++k) {
            boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
            quote->m_strInstrumentID = codeOf(k);
            quote->m_nUpdateTime = 1;
            quote->m_nVolume = 100;
            cache->onQuote(market, quote);
        }
        waitForQuoteThread();

        QuoteSeries baseline;
        double iterationSeconds = 0.0;
        for (int first = 0; first < kQuotes; first += kBatch) {
            std::vector<boost::shared_ptr<CPriceData>> quotes;
            QuoteSeries samples;
            quotes.reserve(kBatch);
            samples.reserve(kBatch);
            for (int n = first; n < first + kBatch; ++n) {
                boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
                quote->m_strInstrumentID = codeOf(n % kInstruments);
                quote->m_nUpdateTime = 2 + n / kInstruments;
                quote->m_dLastPrice = 10.0 + (n % 13) * 0.01;
                quote->m_nVolume = 100 + 10 * static_cast<int64_t>(n / kInstruments + 1);
                quote->m_dTotalAmount = static_cast<double>(quote->m_nVolume) * 10.0;
                quotes.push_back(quote);
                samples.emplace_back(quote->m_nUpdateTime, std::make_pair(quote->m_dLastPrice, int64_t{10}));
            }

            const auto cacheStart = std::chrono::steady_clock::now();
            for (const boost::shared_ptr<CPriceData>& quote : quotes) {
                cache->onQuote(market, quote);
            }
            waitForQuoteThread();
            const auto cacheEnd = std::chrono::steady_clock::now();
            iterationSeconds += std::chrono::duration<double>(cacheEnd - cacheStart).count();

            const auto vectorStart = std::chrono::steady_clock::now();
            for (const QuoteSample& sample : samples) {
                baseline.push_back(sample);
            }
            benchmark::DoNotOptimize(baseline.data());
            const auto vectorEnd = std::chrono::steady_clock::now();
            vectorSeconds += std::chrono::duration<double>(vectorEnd - vectorStart).count();
        }
        cacheSeconds += iterationSeconds;
        state.SetIterationTime(iterationSeconds);

        ticks = 0;
        for (int k = 0; k < kInstruments; ++k) {
            QuoteSeries out;
            cache->getPriceCache(out, market, codeOf(k), 0);
            ticks += out.size();
        }
        if (ticks != static_cast<std::size_t>(kQuotes)) {
            state.SkipWithError("not every quote became a tick");
        }
        handles.clear();
        QuoteCache::release();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double cacheRate = kQuotes * iterations / cacheSeconds;
    const double vectorRate = kQuotes * iterations / vectorSeconds;
    state.counters["cache_ticks_per_s"] = cacheRate;
    state.counters["vector_ticks_per_s"] = vectorRate;
    state.counters["baseline_over_cache"] = vectorRate / cacheRate;
    state.counters["subscriptions"] = primitive->m_nSubscribes / iterations;
    TraderCenter::instance()->setPrimitive(boost::make_shared<CMemoryPrimitive>());
}
BENCHMARK(QuoteCacheTicks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
