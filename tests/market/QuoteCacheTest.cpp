#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "market/QuoteCache.h"
#include "net/RPCEngine.h"
#include "record/CPriceDataHelper.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakePrimitive.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CFakePrimitive;

const int kType = 1;
const std::string kMarket = "SH";
const std::string kCode = "600000";

boost::shared_ptr<CPriceData> makeQuote(const std::string& code, int second, double price, int64_t volume,
                                        double amount = 0.0)
{
    boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_nPlatformId = kType;
    quote->m_strExchangeID = kMarket;
    quote->m_strInstrumentID = code;
    quote->m_nUpdateTime = second;
    quote->m_dLastPrice = price;
    quote->m_nVolume = volume;
    quote->m_dTotalAmount = amount;
    return quote;
}

// Waits until the quote thread has run everything posted before: its io context runs handlers in order.
void drainQuoteThread()
{
    std::promise<void> done;
    std::future<void> reached = done.get_future();
    boost::asio::post(utils::CSingletonT<net::RPCEngine>::instance()->getIO("quotecache"),
                      [&done] { done.set_value(); });
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

// Keeps the quote thread busy from construction until release(), so that quotes handed over meanwhile wait.
class CQuoteThreadHold {
public:
    CQuoteThreadHold()
    {
        std::shared_future<void> held = m_hold.get_future().share();
        std::promise<void> blocking;
        std::future<void> blocked = blocking.get_future();
        boost::asio::post(utils::CSingletonT<net::RPCEngine>::instance()->getIO("quotecache"),
                          [held, &blocking] {
                              blocking.set_value();
                              held.wait();
                          });
        blocked.wait();
    }
    ~CQuoteThreadHold() { release(); }
    CQuoteThreadHold(const CQuoteThreadHold&) = delete;
    CQuoteThreadHold& operator=(const CQuoteThreadHold&) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_hold.set_value();
        }
    }

private:
    std::promise<void> m_hold;
    bool m_released = false;
};

class QuoteCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_primitive = boost::make_shared<CFakePrimitive>();
        TraderCenter::instance()->setPrimitive(m_primitive);
    }
    void TearDown() override
    {
        drainQuoteThread();
        QuoteCache::release();
    }

    QuoteCache& cache() { return *QuoteCache::instance(); }

    // Quotes through the primitive, as the host delivers them.
    void push(const boost::shared_ptr<CPriceData>& quote) { m_primitive->pushPrice(quote); }
    void pushAll(const std::vector<boost::shared_ptr<CPriceData>>& quotes)
    {
        for (const auto& quote : quotes) {
            push(quote);
        }
        drainQuoteThread();
    }
    QuoteSeries ticks(int fromSecond = 0)
    {
        QuoteSeries out;
        cache().getPriceCache(out, kMarket, kCode, fromSecond);
        return out;
    }

    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CFakePrimitive> m_primitive;
};

TEST_F(QuoteCacheTest, SubscribersShareOnePrimitiveSubscription)
{
    boost::shared_ptr<SubscHandler> first = cache().subsc(kType, kMarket, kCode);
    boost::shared_ptr<SubscHandler> second = cache().subsc(7, kMarket, kCode);   // another type: no new one
    ASSERT_EQ(m_primitive->subscribes().size(), 1u);
    EXPECT_EQ(m_primitive->subscribes()[0], CFakePrimitive::QuoteKey(kType, kMarket, kCode));
    EXPECT_EQ(m_primitive->getSubscriptionCount(kType, kMarket, kCode), 1u);

    pushAll({makeQuote(kCode, 10, 5.0, 100), makeQuote(kCode, 11, 5.1, 300)});
    EXPECT_EQ(ticks().size(), 1u);

    first.reset();
    EXPECT_TRUE(m_primitive->unsubscribes().empty());
    EXPECT_EQ(ticks().size(), 1u);

    second.reset();
    ASSERT_EQ(m_primitive->unsubscribes().size(), 1u);
    EXPECT_EQ(m_primitive->unsubscribes()[0].first, CFakePrimitive::QuoteKey(kType, kMarket, kCode));
    // The id given back is the one the primitive handed out: its subscription is gone.
    EXPECT_EQ(m_primitive->getSubscriptionCount(kType, kMarket, kCode), 0u);
    QuoteSeries untouched{{1, {1.0, 1}}};
    cache().getPriceCache(untouched, kMarket, kCode, 0);
    EXPECT_EQ(untouched.size(), 1u);

    // A new subscriber starts a new subscription and empty series.
    boost::shared_ptr<SubscHandler> again = cache().subsc(kType, kMarket, kCode);
    EXPECT_EQ(m_primitive->subscribes().size(), 2u);
    EXPECT_TRUE(ticks().empty());
}

TEST_F(QuoteCacheTest, LateUnsubscribeLeavesALaterSubscriptionAlone)
{
    boost::shared_ptr<SubscHandler> first = cache().subsc(kType, kMarket, kCode);
    // What a release racing with another one holds: the base and a copy of its function.
    const boost::shared_ptr<BaseSubscHandler> base = first->m_spBase;
    const BaseSubscHandler::UnsubscribeFunc late = base->getUnsubscribe();
    first.reset();
    ASSERT_EQ(m_primitive->unsubscribes().size(), 1u);

    boost::shared_ptr<SubscHandler> second = cache().subsc(kType, kMarket, kCode);
    pushAll({makeQuote(kCode, 10, 5.0, 100), makeQuote(kCode, 11, 5.1, 300)});
    late(false, base);
    late(true, base);
    EXPECT_EQ(m_primitive->unsubscribes().size(), 1u);
    EXPECT_EQ(m_primitive->getSubscriptionCount(kType, kMarket, kCode), 1u);
    EXPECT_EQ(ticks().size(), 1u);
}

class CThrowingPrimitive : public CFakePrimitive {
public:
    int64_t subscribeQuote(int type, const std::string& market, const std::string& code,
                           const QuoteCallback& callback) override
    {
        CFakePrimitive::subscribeQuote(type, market, code, callback);
        throw std::runtime_error("quote service down");
    }
};

TEST_F(QuoteCacheTest, FailedFirstSubscriptionLeavesNoEntry)
{
    TraderCenter::instance()->setPrimitive(boost::shared_ptr<IPrimitive>());
    try {
        cache().subsc(kType, kMarket, kCode);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "object for subscribe is not init");
    }

    const boost::shared_ptr<CThrowingPrimitive> throwing = boost::make_shared<CThrowingPrimitive>();
    TraderCenter::instance()->setPrimitive(throwing);
    try {
        cache().subsc(kType, kMarket, kCode);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "quote service down");
    }
    ASSERT_EQ(throwing->unsubscribes().size(), 1u);
    EXPECT_EQ(throwing->unsubscribes()[0].second, 0);

    // Nothing was left behind: the next subscriber subscribes for real.
    TraderCenter::instance()->setPrimitive(m_primitive);
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    EXPECT_EQ(m_primitive->subscribes().size(), 1u);
}

TEST_F(QuoteCacheTest, SamplesAreAppendedOnlyForNewVolume)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    pushAll({
        makeQuote(kCode, 10, 5.00, 0),                 // first quote: only remembered
        makeQuote(kCode, 11, 5.01, 100),               // delta equals the whole volume: none
        makeQuote(kCode, 12, 5.02, 250, 1250.0),       // delta 150
        makeQuote(kCode, 13, 5.03, 250, 1250.0),       // no new volume
        makeQuote(kCode, 14, 5.04, 200, 1000.0),       // volume went down: none, but it is the last quote
        makeQuote(kCode, 15, 5.05, 260, 1300.0),       // delta 60 from the lowered volume
        makeQuote("600001", 16, 9.0, 999),              // another instrument: ignored
    });
    const QuoteSeries expected{{12, {5.02, 150}}, {15, {5.05, 60}}};
    EXPECT_EQ(ticks(), expected);

    // The sums carry the cumulative amount and volume of the same quotes.
    const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
    cache().getVWAPBetween(kMarket, kCode, 12, 15, sum, {}, {}, 0.0, false);
    EXPECT_EQ(sum->m_nBeginSampleSecond, 12);
    EXPECT_EQ(sum->m_nBeginSampleVolume, 250);
    EXPECT_DOUBLE_EQ(sum->m_dBeginSampleAmount, 1250.0);
    EXPECT_EQ(sum->m_nEndSampleSecond, 15);
    EXPECT_EQ(sum->m_nEndSampleVolume, 260);
}

// A quote older than the last one (a lower day volume at an earlier second) makes no tick and the next counts from
// it, so the volume between them is counted twice; the figures stay, and the cache says so once per instrument. A
// volume restarted at a later second (a new day) is no late quote.
TEST_F(QuoteCacheTest, AQuoteOlderThanTheLastIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string code = "609101";
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, code);
    pushAll({makeQuote(code, 10, 5.0, 1000), makeQuote(code, 11, 5.0, 1300), makeQuote(code, 9, 5.0, 1200),
             makeQuote(code, 12, 5.0, 1500), makeQuote(code, 8, 5.0, 1400), makeQuote(code, 20, 5.0, 100)});
    QuoteSeries out;
    cache().getPriceCache(out, kMarket, code, 0);
    const QuoteSeries expected{{11, {5.0, 300}}, {12, {5.0, 300}}};
    EXPECT_EQ(out, expected);
    const std::string line = "[QuoteCache] quote of [SH] [609101] at second 9 is older than the last one filed "
                             "(second 11) and its day volume 1200 below that one's 1300: it makes no tick, and the "
                             "next quote's tick counts from it (drop quotes older than the last one handed over)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, "[QuoteCache] quote of [SH] [609101] at second 8 ")
                      .size());
    EXPECT_FALSE(capture.contains("at second 20 "));
}

TEST_F(QuoteCacheTest, UnsetUpdateTimeIsTakenFromTheTimeTexts)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    std::vector<boost::shared_ptr<CPriceData>> quotes{makeQuote(kCode, 10, 5.0, 100)};
    for (int unset : {0, 2147483647}) {
        auto quote = makeQuote(kCode, unset, 5.0, 100 + 10 * static_cast<int64_t>(quotes.size()));
        quote->m_strTradingDay = "2024-01-03";
        quote->m_strUpdateTime = "09:30:0" + std::to_string(quotes.size());
        quotes.push_back(quote);
    }
    pushAll(quotes);
    const QuoteSeries series = ticks();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].first, CPriceDataHelper::toUpdateSecond(quotes[1]));
    EXPECT_EQ(series[1].first, CPriceDataHelper::toUpdateSecond(quotes[2]));
    EXPECT_GT(series[1].first, series[0].first);
}

TEST_F(QuoteCacheTest, PositionSearch)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    pushAll({makeQuote(kCode, 1, 5.0, 1), makeQuote(kCode, 10, 5.0, 2), makeQuote(kCode, 20, 5.0, 3),
             makeQuote(kCode, 20, 5.0, 4), makeQuote(kCode, 30, 5.0, 5)});
    const QuoteSeries series = ticks();
    ASSERT_EQ(series.size(), 4u);

    struct Case {
        int second;
        std::size_t position;
    };
    // 20 is met by the first probe, at position 1.
    for (const Case& c : std::vector<Case>{{15, 1}, {35, 4}, {5, 0}, {20, 1}, {10, 0}, {30, 3}, {25, 3}}) {
        SCOPED_TRACE(c.second);
        EXPECT_EQ(QuoteCache::findPosition(series, c.second), c.position);
        EXPECT_EQ(ticks(c.second), QuoteSeries(series.begin() + static_cast<std::ptrdiff_t>(c.position),
                                                series.end()));
    }
    EXPECT_EQ(QuoteCache::findPosition(QuoteSeries(), 10), 0u);
    const QuoteSeries one{{10, {1.0, 1}}};
    EXPECT_EQ(QuoteCache::findPosition(one, 5), 0u);
    EXPECT_EQ(QuoteCache::findPosition(one, 10), 0u);
    EXPECT_EQ(QuoteCache::findPosition(one, 15), 1u);
}

TEST_F(QuoteCacheTest, AveragePriceBetweenTwoSeconds)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    pushAll({makeQuote(kCode, 50, 9.0, 500, 500000.0), makeQuote(kCode, 100, 10.0, 1000, 1000000.0),
             makeQuote(kCode, 160, 10.5, 3000, 3000000.0)});

    const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
    // Amounts over volumes in lots of 100: 2000000 / 100 / 2000.
    EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, kCode, 100, 160, sum, {}, {}, 0.0, false), 10.0);
    EXPECT_EQ(sum->m_nIntervalVolume, 2000);
    EXPECT_EQ(sum->m_nStartSecond, 100);
    EXPECT_EQ(sum->m_nEndSecond, 160);
    EXPECT_DOUBLE_EQ(sum->m_dHigh, 10.5);
    EXPECT_DOUBLE_EQ(sum->m_dLow, 10.0);
    EXPECT_DOUBLE_EQ(sum->m_dLastTickPrice, 10.5);
    EXPECT_EQ(sum->m_nLastTickSecond, 160);
    EXPECT_DOUBLE_EQ(sum->m_dEndSampleAmount, 3000000.0);

    // One quote alone counts as on the bound: it replaces the sample at 160 for the bound 165, while the record
    // keeps the sample's own values.
    const auto endQuote = makeQuote(kCode, 170, 11.0, 4000, 5000000.0);
    EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, kCode, 100, 165, sum, {}, endQuote, 0.0, false),
                     40000.0 / 3000.0);
    EXPECT_EQ(sum->m_nIntervalVolume, 3000);
    EXPECT_EQ(sum->m_nEndSampleVolume, 3000);
    // With both quotes, each replaces its sample only when it lies nearer to its bound.
    const auto beginQuote = makeQuote(kCode, 101, 10.0, 1100, 1100000.0);
    EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, kCode, 100, 165, sum, beginQuote, endQuote, 0.0, false),
                     (3000000.0 - 1000000.0) / 100.0 / 2000.0);

    // Same bound twice: nothing, the record is not touched.
    const boost::shared_ptr<QuoteIntervalSum> untouched = boost::make_shared<QuoteIntervalSum>();
    untouched->m_dHigh = 42.0;
    EXPECT_EQ(cache().getVWAPBetween(kMarket, kCode, 120, 130, untouched, {}, {}, 0.0, false), 0.0);
    EXPECT_EQ(untouched->m_dHigh, 42.0);

    // A malformed time of a given quote goes to the caller before the record is written.
    const auto badQuote = makeQuote(kCode, 0, 10.0, 1100, 1100000.0);
    badQuote->m_strUpdateTime = "9h30";
    EXPECT_THROW(cache().getVWAPBetween(kMarket, kCode, 100, 160, untouched, badQuote, endQuote, 0.0, false),
                 boost::bad_lexical_cast);
    EXPECT_EQ(untouched->m_dHigh, 42.0);
}

// Off the stock exchanges a lot of volume is a contract: the average keeps its per-share rule (amount / 100 per
// lot), so a futures answer is price x multiple / 100, and a line says so once per instrument. Stocks say nothing.
TEST_F(QuoteCacheTest, AnAverageOffTheStockExchangesIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string code = "rb9901";  // this test's own: what was said lasts for the process
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, "SF", code);
    boost::shared_ptr<SubscHandler> stock = cache().subsc(kType, kMarket, kCode);
    // The first quote after subscribing makes no tick.
    std::vector<boost::shared_ptr<CPriceData>> quotes = {makeQuote(code, 50, 3290.0, 5, 164500.0),
                                                         makeQuote(code, 100, 3300.0, 10, 330000.0),
                                                         makeQuote(code, 160, 3310.0, 30, 992000.0)};
    for (const auto& quote : quotes) {
        quote->m_strExchangeID = "SF";
    }
    quotes.push_back(makeQuote(kCode, 50, 9.0, 500, 500000.0));
    quotes.push_back(makeQuote(kCode, 100, 10.0, 1000, 1000000.0));
    quotes.push_back(makeQuote(kCode, 160, 10.5, 3000, 3000000.0));
    pushAll(quotes);

    // A multiple of 10: (992000 - 330000) / 100 / 20 = 331, a tenth of the 3310 traded.
    EXPECT_DOUBLE_EQ(cache().getVWAPBetween("SF", code, 100, 160, {}, {}, {}, 0.0, false), 331.0);
    const std::string line = "[QuoteCache] getVWAPBetween : [SF] [" + code +
                             "] is not on SH, SZ or BJ: the average divides the amount by 100 per lot of volume as "
                             "for shares, so the answer for a futures contract, or a connect stock whose lot is its "
                             "board lot of VolumeMultiple shares, is its price x VolumeMultiple / 100 (multiply by "
                             "100 / VolumeMultiple)";
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    cache().getVWAPBetween("SF", code, 100, 160, {}, {}, {}, 0.0, false);
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);

    EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, kCode, 100, 160, {}, {}, {}, 0.0, false), 10.0);
    EXPECT_FALSE(capture.contains("[" + kMarket + "] [" + kCode + "] is not on SH, SZ or BJ"));
}

// A span whose end sample lies in the next session, where the cumulative sums start again, answers the
// difference of two sessions' sums as the Part's figure does: said once per instrument, DEBUG after; a span inside
// one session says nothing.
TEST_F(QuoteCacheTest, AVwapWhoseSumsFallIntoANewSessionIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string code = "600981";
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, code);
    pushAll({makeQuote(code, 50, 9.0, 500, 500000.0), makeQuote(code, 100, 10.0, 1000, 1000000.0),
             makeQuote(code, 160, 10.5, 3000, 3000000.0),
             // The next session: its first quote is below the last sums and makes no tick.
             makeQuote(code, 300, 11.0, 50, 55000.0), makeQuote(code, 400, 11.0, 80, 88000.0)});
    EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, code, 100, 160, {}, {}, {}, 0.0, false), 10.0);
    EXPECT_FALSE(capture.contains("falls"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, code, 100, 200, {}, {}, {}, 0.0, false),
                         (1000000.0 - 88000.0) / 100.0 / (1000 - 80));
    }
    const std::string line = "[QuoteCache] getVWAPBetween : [SH] [600981] span 100 to 200: the cumulative volume "
                             "falls from 1000 (at 100) to 80 (at 400), the sums of a new session: the answer mixes "
                             "two sessions (end the span at a tick of its own session)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST_F(QuoteCacheTest, IntervalVolumeBeyondThirtyTwoBits)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    const int64_t big = (int64_t{1} << 32) + 5;
    pushAll({makeQuote(kCode, 1, 1.0, 10, 0.0), makeQuote(kCode, 2, 1.0, 20, 100.0 * 20),
             makeQuote(kCode, 3, 1.0, 20 + big, 100.0 * static_cast<double>(20 + big))});
    const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
    EXPECT_DOUBLE_EQ(cache().getVWAPBetween(kMarket, kCode, 2, 3, sum, {}, {}, 0.0, false), 1.0);
    EXPECT_EQ(sum->m_nIntervalVolume, 5);   // the low 32 bits
    EXPECT_EQ(sum->m_nEndSampleVolume - sum->m_nBeginSampleVolume, big);
}

TEST_F(QuoteCacheTest, PriceMoveTakesTheLowFromTheTicks)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    // A flat series above 10000 moves by nothing.
    pushAll({makeQuote(kCode, 1, 12000.0, 1), makeQuote(kCode, 10, 12000.0, 2), makeQuote(kCode, 20, 12000.0, 3),
             makeQuote(kCode, 30, 12000.0, 4)});
    const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, kCode, 10, 30, true, sum), 0.0);
    EXPECT_DOUBLE_EQ(sum->m_dLow, 12000.0);
    EXPECT_DOUBLE_EQ(sum->m_dHigh, 12000.0);
    EXPECT_EQ(sum->m_nLastTickSecond, 30);

    // Start on the last tick, end after it: nothing is scanned, the low is 0.0 and so is the move.
    for (bool fromLow : {true, false}) {
        sum->m_dLow = 1.0;
        EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, kCode, 30, 40, fromLow, sum), 0.0);
        EXPECT_DOUBLE_EQ(sum->m_dLow, 0.0);
        EXPECT_DOUBLE_EQ(sum->m_dHigh, 0.0);
        EXPECT_DOUBLE_EQ(sum->m_dLastTickPrice, 0.0);
        EXPECT_EQ(sum->m_nStartSecond, 30);
        EXPECT_EQ(sum->m_nEndSecond, 40);
    }
}

TEST_F(QuoteCacheTest, PriceMoveFromLowAndFromHigh)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    pushAll({makeQuote(kCode, 1, 9.0, 1), makeQuote(kCode, 10, 10.0, 2), makeQuote(kCode, 20, 12.0, 3),
             makeQuote(kCode, 30, 11.0, 4), makeQuote(kCode, 40, 8.0, 5)});
    // The end second's tick is scanned; the one after is not.
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, kCode, 10, 30, true, {}), (11.0 - 10.0) / 10.0);
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, kCode, 10, 30, false, {}), (12.0 - 11.0) / 12.0);
    const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
    sum->m_nIntervalVolume = 77;   // not written by this query
    // An end after the last tick stops the scan before that tick.
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, kCode, 5, 100, true, sum), (11.0 - 10.0) / 10.0);
    EXPECT_DOUBLE_EQ(sum->m_dLow, 10.0);
    EXPECT_EQ(sum->m_nLastTickSecond, 30);
    EXPECT_DOUBLE_EQ(sum->m_dHigh, 12.0);
    EXPECT_EQ(sum->m_nIntervalVolume, 77);
    // Same position for both bounds: nothing, the record untouched.
    sum->m_dHigh = 42.0;
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, kCode, 12, 18, true, sum), 0.0);
    EXPECT_DOUBLE_EQ(sum->m_dHigh, 42.0);
}

TEST_F(QuoteCacheTest, EligibleVolumeBounds)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    pushAll({makeQuote(kCode, 1, 10.0, 1), makeQuote(kCode, 10, 10.0, 11), makeQuote(kCode, 20, 10.5, 111),
             makeQuote(kCode, 30, 9.5, 1111), makeQuote(kCode, 40, 10.0, 11111)});
    struct Case {
        double price;
        int start;
        int end;
        bool atOrBelow;
        long long volume;
    };
    for (const Case& c : std::vector<Case>{
             {10.0, 10, 40, true, 10 + 1000},          // the tick at the start counts, the one at the end not
             {10.0, 10, 41, true, 10 + 1000 + 10000},
             {10.0, 10, 41, false, 10 + 100 + 10000},
             {10.000009, 10, 41, false, 10 + 100 + 10000},   // within 1e-5
             {10.00002, 10, 41, false, 100},
             {9.99999, 10, 41, true, 10 + 1000 + 10000},
             {10.0, 41, 50, true, 0},
         }) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(cache().calcEligibleMarketVol(kMarket, kCode, c.price, c.start, c.end, c.atOrBelow), c.volume);
    }
}

TEST_F(QuoteCacheTest, UnknownInstrumentsAnswerEmptyResults)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
    sum->m_dHigh = 42.0;
    for (const auto& key : std::vector<std::pair<std::string, std::string>>{{"SZ", kCode}, {kMarket, "000001"}}) {
        QuoteSeries out{{1, {1.0, 1}}};
        cache().getPriceCache(out, key.first, key.second, 0);
        EXPECT_EQ(out.size(), 1u);
        EXPECT_EQ(cache().calcEligibleMarketVol(key.first, key.second, 1.0, 0, 100, true), 0);
        EXPECT_EQ(cache().getPriceVolatility(key.first, key.second, 0, 100, true, sum), 0.0);
        EXPECT_EQ(cache().getVWAPBetween(key.first, key.second, 0, 100, sum, {}, {}, 0.0, false), 0.0);
    }
    // Each question about an instrument the cache does not hold is said once per call and instrument (INFO the
    // first time in the process, DEBUG after).
    for (const auto& key : std::vector<std::pair<std::string, std::string>>{{"SZ", kCode}, {kMarket, "000001"}}) {
        for (const char* call : {"getPriceCache", "calcEligibleMarketVol", "getPriceVolatility", "getVWAPBetween"}) {
            const std::string line = std::string("[QuoteCache] ") + call + " : [" + key.first + "] [" + key.second +
                                     "] is not cached (nobody subscribed it, or its last handle went): nothing "
                                     "answered from ticks (subsc first)";
            EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line) +
                              capture.countAt(log4cxx::Level::DEBUG_INT, line))
                << line;
        }
    }
    // A cached instrument without ticks is no different, and says nothing.
    EXPECT_EQ(cache().getPriceVolatility(kMarket, kCode, 0, 100, true, sum), 0.0);
    EXPECT_EQ(cache().getVWAPBetween(kMarket, kCode, 0, 100, sum, {}, {}, 0.0, false), 0.0);
    EXPECT_EQ(sum->m_dHigh, 42.0);
    EXPECT_FALSE(capture.contains("[" + kMarket + "] [" + kCode + "] is not cached"));
}

// Ticks carry seconds since the epoch; a span in seconds of the day or as hhmmss ends before every one of them and
// answers 0 as a quiet market would, so each such question is said once per call and instrument. A span on the
// ticks' scale says nothing. The code is this test's own.
TEST_F(QuoteCacheTest, ASpanInSecondsOfTheDayIsSaidOncePerCallAndInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string code = "600977";
    const int open = 1704418200;  // 2024-01-05 09:30:00 at UTC+8
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, code);
    pushAll({makeQuote(code, open, 10.0, 100, 100000.0), makeQuote(code, open + 10, 10.1, 300, 302000.0),
             makeQuote(code, open + 20, 10.2, 600, 608000.0)});
    const auto sum = boost::make_shared<QuoteIntervalSum>();
    EXPECT_EQ(500, cache().calcEligibleMarketVol(kMarket, code, 1e9, open, open + 60, true));
    EXPECT_FALSE(capture.contains("ends before every tick"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0, cache().calcEligibleMarketVol(kMarket, code, 1e9, 34200, 37800, true));
        EXPECT_EQ(0.0, cache().getPriceVolatility(kMarket, code, 93000, 100000, true, sum));
        EXPECT_EQ(0.0, cache().getVWAPBetween(kMarket, code, 34200, 37800, sum, {}, {}, 0.0, false));
    }
    const std::string tail = " ends before every tick (the first at 1704418210): its seconds are since the epoch, "
                             "not of the day nor hhmmss";
    const std::vector<std::string> lines = {
        "[QuoteCache] calcEligibleMarketVol : [SH] [600977] span [34200, 37800)" + tail,
        "[QuoteCache] getPriceVolatility : [SH] [600977] span [93000, 100000)" + tail,
        "[QuoteCache] getVWAPBetween : [SH] [600977] span [34200, 37800)" + tail,
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << line;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << line;
    }

    // Ticks from a second of the day: every tick is answered, as the search gives it, and said once; from 0 (every
    // tick, on purpose) and from an epoch second nothing is said.
    capture.appender().clear();
    for (int i = 0; i < 2; ++i) {
        QuoteSeries out;
        cache().getPriceCache(out, kMarket, code, 140000);
        EXPECT_EQ(2u, out.size());
    }
    QuoteSeries out;
    cache().getPriceCache(out, kMarket, code, 0);
    cache().getPriceCache(out, kMarket, code, open + 15);
    EXPECT_EQ(1u, out.size());
    const std::string from = "[QuoteCache] getPriceCache : [SH] [600977] from second 140000 lies before every tick "
                             "(the first at 1704418210): its seconds are since the epoch, not of the day nor hhmmss, "
                             "so every tick is answered";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, from));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, from));
    EXPECT_EQ(2u, capture.messages().size());
}

// A move asked over a span past the last tick leaves that tick out, as before, and says so once per instrument; a
// span ending at or before the last tick says nothing.
TEST_F(QuoteCacheTest, ASpanPastTheLastTickIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string code = "600978";
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, code);
    pushAll({makeQuote(code, 1, 9.0, 1), makeQuote(code, 10, 10.0, 2), makeQuote(code, 20, 12.0, 3),
             makeQuote(code, 30, 11.0, 4)});
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, code, 10, 30, true, {}), (11.0 - 10.0) / 10.0);
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, code, 10, 31, true, {}), (12.0 - 10.0) / 10.0);
    EXPECT_DOUBLE_EQ(cache().getPriceVolatility(kMarket, code, 10, 100, true, {}), (12.0 - 10.0) / 10.0);
    const std::string tail = " runs past the last tick (at 30): that tick is left out of the high, the low and the "
                             "last price (end the span at or before 30)";
    const std::string head = "[QuoteCache] getPriceVolatility : [SH] [600978] span ";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, head + "10 to 31" + tail));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, head + "10 to 100" + tail));
    EXPECT_EQ(2u, capture.messages().size());
}

// A quote of an instrument without an entry (nobody subscribed it, or its last handle went before the quote was
// filed) is dropped: said at INFO once per instrument, at DEBUG for every further quote. The codes are this test's
// own: the memory of what was said lasts for the process.
TEST_F(QuoteCacheTest, QuotesOfUnsubscribedInstrumentsAreSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    const auto dropped = [](const std::string& code) {
        return "[QuoteCache] quotes of [" + kMarket + "] [" + code + "] dropped: nobody subscribed the instrument, "
               "or its last handle went before they were filed (subsc first)";
    };
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, "609001");
    for (int i = 0; i < 3; ++i) {
        cache().onQuote(kMarket, makeQuote("609002", 10 + i, 5.0, 100 + i));
        cache().onQuote(kMarket, makeQuote("609001", 10 + i, 5.0, 100 + i));
    }
    cache().onQuote(kMarket, makeQuote("609003", 10, 5.0, 100));
    drainQuoteThread();
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, dropped("609002")));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, dropped("609002")));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, dropped("609003")));
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::INFO_INT, dropped("609001")));
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::DEBUG_INT, dropped("609001")));

    // Once its last handle is gone, the instrument's quotes are dropped and said too.
    handle.reset();
    cache().onQuote(kMarket, makeQuote("609001", 20, 5.0, 200));
    cache().onQuote(kMarket, makeQuote("609001", 21, 5.0, 300));
    drainQuoteThread();
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, dropped("609001")));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, dropped("609001")));
}

TEST_F(QuoteCacheTest, OneShotObservers)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> pairs;   // seconds of (last, new); -1 for no last quote
    cache().addObserverOnceQuote(kMarket + kCode, [&](const boost::shared_ptr<CPriceData>& last,
                                                      const boost::shared_ptr<CPriceData>& quote) {
        calls.push_back("keeps");
        pairs.emplace_back(last ? last->m_nUpdateTime : -1, quote->m_nUpdateTime);
        return false;
    });
    cache().addObserverOnceQuote(kMarket + kCode, [&](const boost::shared_ptr<CPriceData>&,
                                                      const boost::shared_ptr<CPriceData>&) {
        calls.push_back("once");
        // Added during the walk: reached in the same round.
        cache().addObserverOnceQuote(kMarket + kCode, [&](const boost::shared_ptr<CPriceData>&,
                                                          const boost::shared_ptr<CPriceData>&) {
            calls.push_back("added");
            return true;
        });
        return true;
    });
    pushAll({makeQuote(kCode, 10, 5.0, 100), makeQuote(kCode, 11, 5.0, 200)});
    EXPECT_EQ(calls, (std::vector<std::string>{"keeps", "once", "added", "keeps"}));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{-1, 10}, {10, 11}}));
}

// A key in the "SH.600000" form is kept but never called by a quote: said at INFO once per key, DEBUG after.
TEST_F(QuoteCacheTest, AnObserverKeyWithADotIsSaidAndNeverCalled)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    int dotted = 0;
    int joined = 0;
    for (int k = 0; k < 2; ++k) {
        cache().addObserverOnceQuote(kMarket + "." + kCode, [&](const boost::shared_ptr<CPriceData>&,
                                                                const boost::shared_ptr<CPriceData>&) {
            ++dotted;
            return false;
        });
    }
    cache().addObserverOnceQuote(kMarket + kCode, [&](const boost::shared_ptr<CPriceData>&,
                                                      const boost::shared_ptr<CPriceData>&) {
        ++joined;
        return false;
    });
    pushAll({makeQuote(kCode, 10, 5.0, 100)});
    EXPECT_EQ(0, dotted);
    EXPECT_EQ(1, joined);
    const std::string line = "[QuoteCache] addObserverOnceQuote : key \"SH.600000\" holds a '.': a quote calls the "
                             "observers of its market and code joined with nothing (\"SH600000\"); the observer is "
                             "kept under \"SH.600000\"";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "[QuoteCache] addObserverOnceQuote : key \"SH600000")
                    .empty());
}

TEST_F(QuoteCacheTest, FailingQuoteEndsOnlyItsOwnProcessing)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    int observed = 0;
    cache().addObserverOnceQuote(kMarket + kCode, [&](const boost::shared_ptr<CPriceData>&,
                                                      const boost::shared_ptr<CPriceData>&) {
        ++observed;
        return false;
    });
    auto unreadable = makeQuote(kCode, 0, 5.0, 300);
    unreadable->m_strUpdateTime = "9h30";
    pushAll({makeQuote(kCode, 10, 5.0, 100), unreadable, makeQuote(kCode, 12, 5.2, 250)});
    // The unreadable quote ran its observers, then neither appended nor became the last quote.
    EXPECT_EQ(observed, 3);
    EXPECT_EQ(ticks(), (QuoteSeries{{12, {5.2, 150}}}));
    EXPECT_TRUE(capture.contains(kCode));

    // An empty observer fails one quote and is gone afterwards.
    cache().addObserverOnceQuote(kMarket + kCode, QuoteObserver());
    pushAll({makeQuote(kCode, 13, 5.3, 400), makeQuote(kCode, 14, 5.4, 450)});
    // The failed quote did not become the last one either.
    EXPECT_EQ(ticks(), (QuoteSeries{{12, {5.2, 150}}, {14, {5.4, 200}}}));
    EXPECT_EQ(capture.entries().size(), 2u);
}

TEST_F(QuoteCacheTest, ReleaseWithLiveHandlesEndsSubscriptionsFirst)
{
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    boost::shared_ptr<SubscHandler> other = cache().subsc(kType, "SZ", "000001");
    pushAll({makeQuote(kCode, 10, 5.0, 100)});

    // Hold the quote thread so that a quote is still queued when the cache goes.
    CQuoteThreadHold hold;
    cache().onQuote(kMarket, makeQuote(kCode, 11, 5.0, 200));

    QuoteCache::release();
    EXPECT_EQ(m_primitive->unsubscribes().size(), 2u);
    EXPECT_EQ(m_primitive->getSubscriptionCount(kType, kMarket, kCode), 0u);
    EXPECT_EQ(m_primitive->getSubscriptionCount(kType, "SZ", "000001"), 0u);
    hold.release();
    drainQuoteThread();

    // Handles released after the cache is gone do nothing.
    handle.reset();
    other.reset();
    EXPECT_EQ(m_primitive->unsubscribes().size(), 2u);
}

TEST_F(QuoteCacheTest, LongRunsKeepTheirOrderAndContainAFailure)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    std::vector<int> seen;
    cache().addObserverOnceQuote(kMarket + kCode, [&](const boost::shared_ptr<CPriceData>&,
                                                      const boost::shared_ptr<CPriceData>& quote) {
        seen.push_back(quote->m_nUpdateTime);
        return false;
    });

    // Hold the quote thread so that all the quotes arrive as one hand-over, processed in one go.
    CQuoteThreadHold hold;
    const int count = 300;
    const int unreadableAt = 129;
    std::vector<boost::shared_ptr<CPriceData>> quotes;
    for (int k = 1; k <= count; ++k) {
        auto quote = makeQuote(kCode, k, 5.0 + k * 0.01, 10 * k);
        if (k == unreadableAt) {
            quote->m_nUpdateTime = 0;
            quote->m_strUpdateTime = "9h30";
        }
        quotes.push_back(quote);
        push(quote);
    }
    hold.release();
    drainQuoteThread();

    std::vector<int> expectedSeen;
    QuoteSeries expected;
    for (int k = 1; k <= count; ++k) {
        expectedSeen.push_back(k == unreadableAt ? 0 : k);
        // The failed quote neither adds a tick nor becomes the last quote: the next one counts from the one
        // before it.
        if (k > 1 && k != unreadableAt) {
            expected.emplace_back(k, std::make_pair(quotes[k - 1]->m_dLastPrice, k == unreadableAt + 1 ? 20 : 10));
        }
    }
    EXPECT_EQ(seen, expectedSeen);
    EXPECT_EQ(ticks(), expected);
    EXPECT_EQ(capture.entries().size(), 1u);
}

TEST_F(QuoteCacheTest, QuotesLandInTheEntryRegisteredAtTheirTurn)
{
    test::CWatchdog watchdog(std::chrono::seconds(120));
    const std::string other = "SZ";
    // One instrument stays; the other is subscribed and released over and over, a new entry every time, while
    // quotes of both flow.
    boost::shared_ptr<SubscHandler> keep = cache().subsc(kType, kMarket, kCode);
    std::atomic<bool> stop{false};
    std::atomic<int> fed{0};
    std::thread feeder([&] {
        for (int k = 1; !stop.load(); ++k) {
            cache().onQuote(kMarket, makeQuote(kCode, k, 5.0, 10 * static_cast<int64_t>(k)));
            cache().onQuote(other, makeQuote(kCode, k, 6.0, 10 * static_cast<int64_t>(k)));
            fed.store(k);
            // Keep the backlog small: wait for the quote thread now and then.
            if (k % 64 == 0) {
                drainQuoteThread();
            }
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int lastSecond = 0;
    for (int round = 0; round < 200; ++round) {
        boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, other, kCode);
        QuoteSeries out;
        while (out.size() < 3 && std::chrono::steady_clock::now() < deadline) {
            out.clear();
            cache().getPriceCache(out, other, kCode, 0);
        }
        ASSERT_GE(out.size(), 3u) << "round " << round;
        // A fresh series of this entry alone: later seconds than any of the entry before, one quote after the
        // other, the other market's price.
        EXPECT_GT(out.front().first, lastSecond) << "round " << round;
        for (std::size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].second, std::make_pair(6.0, 10LL)) << "round " << round;
            if (k > 0) {
                EXPECT_EQ(out[k].first, out[k - 1].first + 1) << "round " << round;
            }
        }
        handle.reset();
        QuoteSeries gone{{1, {1.0, 1}}};
        cache().getPriceCache(gone, other, kCode, 0);
        EXPECT_EQ(gone.size(), 1u);   // forgotten at once
        lastSecond = out.back().first;
    }
    stop.store(true);
    feeder.join();
    drainQuoteThread();

    // The instrument that stayed saw every quote of its own, and only those.
    const QuoteSeries series = ticks();
    ASSERT_EQ(static_cast<int>(series.size()), fed.load() - 1);
    for (std::size_t k = 0; k < series.size(); ++k) {
        ASSERT_EQ(series[k], (QuoteSample(static_cast<int>(k) + 2, {5.0, 10}))) << k;
    }
}

// A querier that scans a long series in a loop: the quotes that come meanwhile are still taken in, each one
// getting the lock ahead of the querier's next scan.
TEST_F(QuoteCacheTest, QuotesGetInWhileAQuerierLoops)
{
    test::CWatchdog watchdog(std::chrono::seconds(280));
    const int kSeries = 20000;
    const int kQuotes = 1000;
    boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, kCode);
    for (int s = 1; s <= kSeries; ++s) {
        push(makeQuote(kCode, s, 10.0, s));
    }
    drainQuoteThread();
    std::atomic<bool> stop{false};
    std::atomic<bool> scanning{false};
    std::thread querier([&] {
        while (!stop.load()) {
            cache().calcEligibleMarketVol(kMarket, kCode, 10.0, 0, 2 * kSeries, true);
            scanning.store(true);
        }
    });
    while (!scanning.load()) {
        std::this_thread::yield();
    }
    // One quote at a time, each waited for: every one needs the lock anew.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int taken = 0;
    for (; taken < kQuotes; ++taken) {
        const int second = kSeries + 1 + taken;
        push(makeQuote(kCode, second, 10.0, second));
        const auto done = std::make_shared<std::promise<void>>();
        std::future<void> reached = done->get_future();
        boost::asio::post(utils::CSingletonT<net::RPCEngine>::instance()->getIO("quotecache"),
                          [done] { done->set_value(); });
        if (reached.wait_until(deadline) != std::future_status::ready) {
            break;
        }
    }
    stop.store(true);
    querier.join();
    drainQuoteThread();
    EXPECT_EQ(taken, kQuotes) << "the quotes waited behind the querier";
    EXPECT_EQ(static_cast<int>(ticks().size()), kSeries - 1 + kQuotes);
}

TEST_F(QuoteCacheTest, SubscribersComeAndGoWhileQuotesFlow)
{
    test::CWatchdog watchdog(std::chrono::seconds(120));
    const std::vector<std::string> codes{"600000", "600001", "600002", "600003"};
    // One long-lived subscriber per code keeps the series growing.
    std::vector<boost::shared_ptr<SubscHandler>> keep;
    for (const auto& code : codes) {
        keep.push_back(cache().subsc(kType, kMarket, code));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> pushed{0};
    std::thread feeder([&] {
        // At least 2000 rounds, whenever the subscribers finish: the querier runs until the 2000th.
        for (int k = 1; !stop.load() || k <= 2000; ++k) {
            for (const auto& code : codes) {
                push(makeQuote(code, k, 5.0 + (k % 7) * 0.01, k * 10, k * 10 * 5.0));
            }
            pushed.store(k);
        }
    });
    std::vector<std::thread> subscribers;
    for (int t = 0; t < 3; ++t) {
        subscribers.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                const std::string& code = codes[(t + round) % codes.size()];
                boost::shared_ptr<SubscHandler> handle = cache().subsc(kType, kMarket, code);
                boost::shared_ptr<SubscHandler> fresh = cache().subsc(kType, "SZ", code);   // first and last
                fresh.reset();
                handle.reset();
            }
        });
    }
    std::thread querier([&] {
        const boost::shared_ptr<QuoteIntervalSum> sum = boost::make_shared<QuoteIntervalSum>();
        while (pushed.load() < 2000) {
            for (const auto& code : codes) {
                QuoteSeries out;
                cache().getPriceCache(out, kMarket, code, 100);
                cache().calcEligibleMarketVol(kMarket, code, 5.03, 0, 1000, true);
                cache().getPriceVolatility(kMarket, code, 10, 500, true, sum);
                cache().getVWAPBetween(kMarket, code, 10, 500, sum, {}, {}, 0.0, false);
            }
        }
    });
    for (auto& thread : subscribers) {
        thread.join();
    }
    stop.store(true);
    feeder.join();
    querier.join();
    drainQuoteThread();

    // The long-lived entries saw every quote: one tick per quote after the first.
    for (const auto& code : codes) {
        QuoteSeries out;
        cache().getPriceCache(out, kMarket, code, 0);
        EXPECT_EQ(static_cast<int>(out.size()), pushed.load() - 1) << code;
        EXPECT_EQ(m_primitive->getSubscriptionCount(kType, "SZ", code), 0u) << code;
    }
    keep.clear();
    for (const auto& code : codes) {
        EXPECT_EQ(m_primitive->getSubscriptionCount(kType, kMarket, code), 0u) << code;
    }
}

}  // namespace
}  // namespace qnservice
