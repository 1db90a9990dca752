// Choice of a quote price for orders and calculations: price types by side, the fallback chains, the automatic
// order-book walk, limit prices by exchange and order type, market-price types, the limit check and its log
// lines, raw prices and volumes, real volumes and quote keys.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "record/CPriceDataHelper.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "tessor/KeySplitter.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;
using test::CLogEntry;
using test::CTraderCenterScope;

// Operations of the built-in side lists: 0 opens long (buys), 1 opens short (sells).
const EOperationType kBuy = static_cast<EOperationType>(0);
const EOperationType kSell = static_cast<EOperationType>(1);
// Order type for tests where the type must not steer the result. With it, price type 12 follows
// the exchange rules rather than the algorithm branch.
const EOrderType kOrdinary = static_cast<EOrderType>(0);
// An algorithm service order type, and one that is not an algorithm service.
const EOrderType kAlgo = static_cast<EOrderType>(4);
const EOrderType kNotAlgo = static_cast<EOrderType>(5);

// Lets the tables name price types by number, including values such as -1 and 17 that the
// selection handles as unlisted and answers with the last price.
EPriceType pt(int type)
{
    return static_cast<EPriceType>(type);
}

// A quote with a full book: asks 10.01 to 10.05, bids 9.99 to 9.95, last 10, previous close 9.9, previous
// settlement 9.8, limits 9 and 11.
boost::shared_ptr<CPriceData> makeQuote(const std::string& market = "SH", const std::string& code = "600000")
{
    // A new record on each call, so a case can change its quote without touching the next one. The
    // default prices all lie within the limits, which keeps the limit check silent until a case
    // moves one out.
    boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_nPlatformId = 10001;
    quote->m_strExchangeID = market;
    quote->m_strInstrumentID = code;
    quote->m_dLastPrice = 10.0;
    quote->m_dPreClosePrice = 9.9;
    quote->m_dPreSettlementPrice = 9.8;
    quote->m_dUpperLimitPrice = 11.0;
    quote->m_dLowerLimitPrice = 9.0;
    // Index 0 is the best level. Price types 0 to 4 read the asks from the deepest level inward
    // (type 0 is index 4, type 4 is index 0), while types 6 to 10 read the bids outward (type 6 is
    // index 0, type 10 is index 4).
    quote->m_dAskPrice = {10.01, 10.02, 10.03, 10.04, 10.05};
    quote->m_dBidPrice = {9.99, 9.98, 9.97, 9.96, 9.95};
    // The running totals decide the order-book walk: asks 100, 350, 750, 1550, 3150 and bids 50,
    // 100, 600, 1600, 3600. Changing a volume here moves the boundaries that the automatic cases
    // and the raw volume table rely on.
    quote->m_nAskVolume = {100, 250, 400, 800, 1600};
    quote->m_nBidVolume = {50, 50, 500, 1000, 2000};
    quote->m_nVolume = 123456;
    return quote;
}

// The change a table row makes to a fresh default quote before the call under test.
typedef std::function<void(CPriceData&)> Mutation;

// Stands in for rows that need the default quote. An empty std::function would throw when the loop
// calls it, so such rows need a real function that does nothing.
void noChange(CPriceData&) {}

// Gives each test an empty configuration, its own trader centre scope and a log capture. Many
// tests assert on the log as well as on the price, so the capture is part of what is being tested.
class PriceSelectionTest : public ::testing::Test {
protected:
    // ConfigCollector is shared by the whole process. Without clearing it on both sides, the buy
    // list set in one test would still turn operation 2600 into a buy in the next.
    void SetUp() override { ConfigCollector::instance()->clear(); }
    void TearDown() override { ConfigCollector::instance()->clear(); }

    // Members are built in this order and destroyed in reverse, so the log capture goes away
    // before the log centre guard and the trader centre scope.
    CTraderCenterScope m_scope;
    CLogCenterGuard m_centre;
    // Captures down to debug level because the notice about a missing limit is counted at debug as
    // well as at info. A higher threshold would lose that line and would weaken the checks that
    // nothing was logged.
    CLogCapture m_capture{g_QNStdLogger, log4cxx::Level::getDebug()};
};

// Every function answers its empty-record value and logs nothing.
TEST_F(PriceSelectionTest, EmptyQuote)
{
    const boost::shared_ptr<CPriceData> none;
    // Weights and a volume of 10 are supplied so that for type 15 the quote is the only thing
    // absent.
    const boost::shared_ptr<CAutoPriceParam> weights = boost::make_shared<CAutoPriceParam>();
    for (int type : {0, 5, 11, 12, 15, 19, 49, 60}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(DBL_MAX, CPriceDataHelper::getPriceForOrder(none, pt(type), kBuy, kOrdinary, 10, weights, 5.0));
        EXPECT_EQ(DBL_MAX, CPriceDataHelper::getPriceForCalc(none, pt(type), kSell, kOrdinary, 10, weights, 5.0));
        EXPECT_EQ(DBL_MAX, CPriceDataHelper::getOriginPrice(none, pt(type), kBuy));
        // Volumes use the largest int64_t as their "no value" marker, as prices use DBL_MAX. Zero
        // cannot serve, since an empty level has volume 0.
        EXPECT_EQ(std::numeric_limits<int64_t>::max(), CPriceDataHelper::getRawVolume(none, pt(type)));
    }
    // Type 5 needs the quote, so the given 5.0 must not leak out as a result; the answer stays
    // DBL_MAX.
    EXPECT_EQ(DBL_MAX, CPriceDataHelper::getPriceAndFixForOrder(none, pt(5), kBuy, 5.0, kOrdinary));
    EXPECT_EQ(DBL_MAX, CPriceDataHelper::getPriceAndFixForCalc(none, pt(5), kBuy, 5.0, kOrdinary, true));
    // The given-price types do not need the quote.
    EXPECT_EQ(5.0, CPriceDataHelper::getPriceAndFixForOrder(none, pt(11), kBuy, 5.0, kOrdinary));
    // Type 49 keeps its given price in the calculation form even with the last argument false, and
    // that decision comes before the quote is looked at.
    EXPECT_EQ(5.0, CPriceDataHelper::getPriceAndFixForCalc(none, pt(49), kBuy, 5.0, kOrdinary, false));
    // Unlike the raw volume, the real volume of an empty record is 0 and not a marker value.
    EXPECT_EQ(0.0, CPriceDataHelper::toRealVolume(none));
    EXPECT_TRUE(m_capture.messages().empty());
}

// One row is run through both the order and the calculation function with the same expected price.
// The given price is passed as the last argument, and a nonzero one on a type that ignores it
// proves that it is ignored.
struct CSelectionCase {
    const char* name;
    int type;
    EOperationType side;
    Mutation mutate;
    double expected;
    double given;
};

// Price types on a Shanghai share, where the order and the calculation choose alike.
TEST_F(PriceSelectionTest, PriceTypesBySideAndFallbacks)
{
    // A level counts as empty when it is 0, DBL_MAX or within the tolerance of zero: 0.000001 is
    // skipped, 0.00002 is used. From an empty level the search goes only toward level 1, then to
    // the last price, then to the previous close. With ask 5 at 0 and ask 4 at DBL_MAX, type 0
    // ends at ask 3, 10.03; with ask 1 at 0, type 4 goes to the last price and never to ask 2.
    const std::vector<CSelectionCase> cases = {
        {"ask 5", 0, kBuy, noChange, 10.05, 0.0},
        {"ask 5 sell", 0, kSell, noChange, 10.05, 0.0},
        {"ask 4", 1, kBuy, noChange, 10.04, 0.0},
        {"ask 1", 4, kSell, noChange, 10.01, 0.0},
        {"latest", 5, kBuy, noChange, 10.0, 0.0},
        {"bid 1", 6, kBuy, noChange, 9.99, 0.0},
        {"bid 3", 8, kSell, noChange, 9.97, 0.0},
        {"bid 5", 10, kBuy, noChange, 9.95, 0.0},
        {"own best buy is bid 1", 13, kBuy, noChange, 9.99, 0.0},
        {"own best sell is ask 1", 13, kSell, noChange, 10.01, 0.0},
        {"opposite best buy is ask 1", 14, kBuy, noChange, 10.01, 0.0},
        {"opposite best sell is bid 1", 14, kSell, noChange, 9.99, 0.0},
        {"limit buy is upper", 12, kBuy, noChange, 11.0, 0.0},
        {"limit sell is lower", 12, kSell, noChange, 9.0, 0.0},
        {"previous close", 16, kBuy, noChange, 9.9, 0.0},
        {"upper limit, also for a sell", 40, kSell, noChange, 11.0, 0.0},
        {"lower limit, also for a buy", 41, kBuy, noChange, 9.0, 0.0},
        {"previous settlement", 60, kBuy, noChange, 9.8, 0.0},
        {"specified price selects like an unlisted type", 11, kBuy, noChange, 10.0, 10.5},
        {"unlisted 17", 17, kBuy, noChange, 10.0, 10.5},
        {"unlisted negative", -1, kSell, noChange, 10.0, 0.0},
        {"limit fill-or-kill is no market type", 26, kBuy, noChange, 10.0, 10.5},
        {"25 is no market type", 25, kBuy, noChange, 10.0, 10.5},
        {"after-hours fixed takes the given price", 49, kBuy, noChange, 10.5, 10.5},
        {"after-hours fixed without a given price", 49, kSell, noChange, 10.0, 0.0},
        {"after-hours fixed with an unset given price", 49, kSell, noChange, 10.0, DBL_MAX},
        // Fallbacks toward the best level, then the last price, then the previous close.
        {"ask 5 falls to ask 3", 0, kBuy, [](CPriceData& q) { q.m_dAskPrice[4] = 0; q.m_dAskPrice[3] = DBL_MAX; },
         10.03, 0.0},
        {"ask 2 falls to ask 1", 3, kSell, [](CPriceData& q) { q.m_dAskPrice[1] = 0.000001; }, 10.01, 0.0},
        {"ask 2 falls to last", 3, kBuy, [](CPriceData& q) { q.m_dAskPrice[1] = 0; q.m_dAskPrice[0] = 0; }, 10.0,
         0.0},
        {"ask 1 falls to previous close",
         4, kBuy, [](CPriceData& q) { q.m_dAskPrice[0] = 0; q.m_dLastPrice = DBL_MAX; }, 9.9, 0.0},
        {"a deeper level is never used", 4, kBuy, [](CPriceData& q) { q.m_dAskPrice[0] = 0; }, 10.0, 0.0},
        {"bid 3 falls to bid 2", 8, kBuy, [](CPriceData& q) { q.m_dBidPrice[2] = 0; }, 9.98, 0.0},
        {"bid 5 falls to bid 1",
         10, kSell, [](CPriceData& q) { q.m_dBidPrice[4] = q.m_dBidPrice[3] = q.m_dBidPrice[2] = q.m_dBidPrice[1] = 0; },
         9.99, 0.0},
        {"a price just above the tolerance is usable", 6, kBuy,
         [](CPriceData& q) { q.m_dBidPrice[0] = 0.00002; q.m_dLowerLimitPrice = DBL_MAX; }, 0.00002, 0.0},
        {"a negative price is usable", 5, kBuy,
         [](CPriceData& q) { q.m_dLastPrice = -1.5; q.m_dLowerLimitPrice = DBL_MAX; }, -1.5, 0.0},
        {"own best sell falls to last", 13, kSell, [](CPriceData& q) { q.m_dAskPrice[0] = 0; }, 10.0, 0.0},
        {"previous close falls to last", 16, kBuy, [](CPriceData& q) { q.m_dPreClosePrice = DBL_MAX; }, 10.0, 0.0},
        {"previous settlement falls to last", 60, kBuy, [](CPriceData& q) { q.m_dPreSettlementPrice = 0; }, 10.0,
         0.0},
        {"upper limit unset falls to last", 40, kBuy, [](CPriceData& q) { q.m_dUpperLimitPrice = DBL_MAX; }, 10.0,
         0.0},
        {"latest falls to previous close", 5, kBuy, [](CPriceData& q) { q.m_dLastPrice = 0; }, 9.9, 0.0},
        {"nothing usable leaves the previous close", 5, kBuy,
         [](CPriceData& q) {
             // With last price and previous close both unusable the result is DBL_MAX, which would
             // exceed an upper limit of 11 and be logged. The upper limit is therefore unset too,
             // so that the log check after the loop still holds.
             q.m_dLastPrice = 0;
             q.m_dPreClosePrice = DBL_MAX;
             q.m_dUpperLimitPrice = DBL_MAX;
         },
         DBL_MAX, 0.0},
        // Limit prices: an unset limit walks the book from level 5 of the opposite side.
        {"limit buy without upper is ask 5", 12, kBuy, [](CPriceData& q) { q.m_dUpperLimitPrice = DBL_MAX; }, 10.05,
         0.0},
        {"limit sell without lower is bid 5", 12, kSell, [](CPriceData& q) { q.m_dLowerLimitPrice = 0; }, 9.95, 0.0},
        {"limit sell without lower and bid 5 is bid 4", 12, kSell,
         [](CPriceData& q) { q.m_dLowerLimitPrice = 0; q.m_dBidPrice[4] = 0; }, 9.96, 0.0},
        {"limit buy past the placeholder upper limit", 12, kBuy,
         [](CPriceData& q) { q.m_dUpperLimitPrice = 100000.0; }, 10.05, 0.0},
        {"limit buy past a placeholder within 0.0001", 12, kBuy,
         [](CPriceData& q) { q.m_dUpperLimitPrice = 100000.00005; }, 10.05, 0.0},
        {"an upper limit further from the placeholder stays", 12, kBuy,
         [](CPriceData& q) { q.m_dUpperLimitPrice = 100000.001; q.m_dLastPrice = 100000.001; }, 100000.001, 0.0},
        {"placeholder with an empty ask 5 takes ask 4", 12, kBuy,
         [](CPriceData& q) { q.m_dUpperLimitPrice = 100000.0; q.m_dAskPrice[4] = 0; }, 10.04, 0.0},
        {"placeholder with an empty book takes the last price", 12, kBuy,
         [](CPriceData& q) { q.m_dUpperLimitPrice = 100000.0; q.m_dAskPrice = {0, 0, 0, 0, 0}; }, 10.0, 0.0},
        {"placeholder, empty book, no last price: previous close", 12, kBuy,
         [](CPriceData& q) {
             // Each step of the chain is closed in turn: the placeholder limit is passed over, all
             // five asks are empty and the last price is 0, so only the previous close of 9.9 is
             // left.
             q.m_dUpperLimitPrice = 100000.0;
             q.m_dAskPrice = {0, 0, 0, 0, 0};
             q.m_dLastPrice = 0;
         },
         9.9, 0.0},
        {"a sell does not look past a lower limit of 100000", 12, kSell,
         [](CPriceData& q) { q.m_dLowerLimitPrice = 100000.0; q.m_dUpperLimitPrice = DBL_MAX; }, 100000.0, 0.0},
    };
    // The capture is not cleared between rows, so the check after this loop covers the log lines
    // of the whole table.
    for (const CSelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CPriceData> quote = makeQuote();
        c.mutate(*quote);
        // Exact comparison is right here because a stored price is handed back without arithmetic.
        // Volume 0 and null weights are enough, since no row uses type 15.
        EXPECT_EQ(c.expected, CPriceDataHelper::getPriceForOrder(quote, pt(c.type), c.side, kOrdinary, 0,
                                                                 boost::shared_ptr<CAutoPriceParam>(), c.given));
        EXPECT_EQ(c.expected, CPriceDataHelper::getPriceForCalc(quote, pt(c.type), c.side, kOrdinary, 0,
                                                                boost::shared_ptr<CAutoPriceParam>(), c.given));
    }
    // None of these prices lies outside its quote's limits (the only lines name a limit a quote lacks).
    for (const std::string& message : m_capture.messages()) {
        // Position 0 means the message starts with this text, so a limit-check line, which starts
        // with the word price, fails here. The permitted lines come from rows such as type 40 on a
        // quote without its upper limit.
        EXPECT_EQ(0u, message.find("CPriceDataHelper : quote of [SH.600000] has no m_d")) << message;
    }
}

TEST_F(PriceSelectionTest, NaNIsAUsablePrice)
{
    boost::shared_ptr<CPriceData> quote = makeQuote();
    // Set at the level type 4 reads first. If NaN were treated as an empty level, the result would
    // be the last price of 10 instead.
    quote->m_dAskPrice[0] = std::nan("");
    // Tested with isnan because NaN is unequal to itself, so EXPECT_EQ could not succeed.
    EXPECT_TRUE(std::isnan(CPriceDataHelper::getPriceForOrder(quote, pt(4), kBuy, kOrdinary, 0,
                                                              boost::shared_ptr<CAutoPriceParam>(), 0.0)));
    // Comparisons with NaN fail, so the limit check stays silent.
    EXPECT_TRUE(m_capture.messages().empty());
}

// The side comes from isBuyOpt, so a configured buy list turns an operation into a buy.
TEST_F(PriceSelectionTest, SideFollowsTheConfiguredOperations)
{
    const boost::shared_ptr<CPriceData> quote = makeQuote();
    // An operation that belongs to no buy list at first. It is then handled as a sell, so own best
    // (type 13) gives ask 1, 10.01.
    const EOperationType op = static_cast<EOperationType>(2600);
    const boost::shared_ptr<CAutoPriceParam> none;
    EXPECT_EQ(10.01, CPriceDataHelper::getPriceForOrder(quote, pt(13), op, kOrdinary, 0, none, 0.0));
    // Takes effect on the next call, without rebuilding anything: the same quote and operation now
    // give bid 1, 9.99. For type 12 the buy side is visible as the upper limit of 11 instead of
    // the lower one of 9.
    ConfigCollector::instance()->setPlatformGroup("buyoperations", {2600});
    EXPECT_EQ(9.99, CPriceDataHelper::getPriceForOrder(quote, pt(13), op, kOrdinary, 0, none, 0.0));
    EXPECT_EQ(11.0, CPriceDataHelper::getPriceForCalc(quote, pt(12), op, kOrdinary, 0, none, 0.0));
}

// The change receives the weights along with the quote, because the walk depends on the product of
// the two.
struct CAutoCase {
    const char* name;
    EOperationType side;
    int volume;
    std::function<void(CPriceData&, CAutoPriceParam&)> mutate;
    double expected;
};

// Type 15 adds up volume times weight level by level and takes the first level at which the total
// reaches the order volume. A buy of 300 sees 100, then 350, and stops at ask 2, 10.02. The chosen
// level then follows the usual fallback toward level 1. If all five levels fall short, or the
// volume is not positive, the latest price is used.
TEST_F(PriceSelectionTest, AutomaticOrderBookWalk)
{
    // Ask volumes 100, 250, 400, 800, 1600; bid volumes 50, 50, 500, 1000, 2000; all weights 1.
    const auto same = [](CPriceData&, CAutoPriceParam&) {};
    // A buy walks the asks with the sale weights, a sell the bids with the buy weights. With the
    // second sale weight at -1 a buy of 300 sees 100, -150, 250, 1050 and stops at ask 4, 10.04,
    // so the total may fall along the way. With two weights of 1e7 level 1 gives 1e9, and adding
    // level 2 takes the total past 2147483647, which a 32-bit sum could not hold. A NaN weight
    // counts as 0, so 250 is reached at ask 2.
    const std::vector<CAutoCase> cases = {
        {"ask 1 covers exactly", kBuy, 100, same, 10.01},
        {"one more lot reaches ask 2", kBuy, 101, same, 10.02},
        {"100 + 250 covers 300", kBuy, 300, same, 10.02},
        {"ask 5 covers the whole book", kBuy, 3150, same, 10.05},
        {"beyond five levels: latest", kBuy, 3151, same, 10.0},
        {"sell walks the bids", kSell, 101, same, 9.97},
        {"sell at bid 2 exactly", kSell, 100, same, 9.98},
        {"sell beyond the bids: latest", kSell, 100000, same, 10.0},
        {"no volume: latest", kBuy, 0, same, 10.0},
        {"negative volume: latest", kSell, -5, same, 10.0},
        {"chosen level without price falls to ask 1", kBuy, 300,
         [](CPriceData& q, CAutoPriceParam&) { q.m_dAskPrice[1] = 0; }, 10.01},
        {"chosen level and below without price: last", kSell, 101,
         [](CPriceData& q, CAutoPriceParam&) { q.m_dBidPrice = {0, 0, 0, 9.96, 9.95}; }, 10.0},
        {"weights scale the ask volumes", kBuy, 300,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dSale1Weight = 3.0; }, 10.01},
        {"weighted lots are truncated", kBuy, 2,
         [](CPriceData& q, CAutoPriceParam& w) { q.m_nAskVolume[0] = 3; w.m_dSale1Weight = 0.5; }, 10.02},
        {"a buy ignores the buy weights", kBuy, 100,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dBuy1Weight = 0.0; }, 10.01},
        {"a sell ignores the sell weights", kSell, 50,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dSale1Weight = 0.0; }, 9.99},
        {"a zero bid weight skips the level's volume", kSell, 50,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dBuy1Weight = 0.0; }, 9.98},
        {"level 5 weight counts", kBuy, 1600,
         [](CPriceData&, CAutoPriceParam& w) {
             // Levels 1 to 4 contribute nothing, so the 1600 lots of level 5 must cover the order
             // alone. Were the fifth weight left out, the walk would run off the book and answer
             // 10.0.
             w.m_dSale1Weight = w.m_dSale2Weight = w.m_dSale3Weight = w.m_dSale4Weight = 0.0;
         },
         10.05},
        {"a huge weight saturates instead of overflowing", kBuy, 2147483647,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dSale1Weight = 1e300; }, 10.01},
        {"a NaN weight counts nothing", kBuy, 250,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dSale1Weight = std::nan(""); }, 10.02},
        {"saturated levels add up beyond 32 bits", kBuy, 2147483647,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dSale1Weight = 1e7; w.m_dSale2Weight = 1e7; }, 10.02},
        {"negative weights take volume away", kBuy, 300,
         [](CPriceData&, CAutoPriceParam& w) { w.m_dSale2Weight = -1.0; }, 10.04},
    };
    for (const CAutoCase& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CPriceData> quote = makeQuote();
        // New weights for each row, since a row may set them to NaN or to huge values that must
        // not reach the next one.
        boost::shared_ptr<CAutoPriceParam> weights = boost::make_shared<CAutoPriceParam>();
        c.mutate(*quote, *weights);
        EXPECT_EQ(c.expected,
                  CPriceDataHelper::getPriceForOrder(quote, pt(15), c.side, kOrdinary, c.volume, weights, 0.0));
        EXPECT_EQ(c.expected,
                  CPriceDataHelper::getPriceForCalc(quote, pt(15), c.side, kOrdinary, c.volume, weights, 0.0));
    }
}

TEST_F(PriceSelectionTest, AutomaticOrderBookWithoutWeightsIsTheLatestPrice)
{
    // With weights, a buy of 100 would be covered by ask 1 at 10.01. The answer 10.0 shows that
    // null weights skip the walk altogether.
    const boost::shared_ptr<CPriceData> quote = makeQuote();
    EXPECT_EQ(10.0, CPriceDataHelper::getPriceForOrder(quote, pt(15), kBuy, kOrdinary, 100,
                                                       boost::shared_ptr<CAutoPriceParam>(), 0.0));
    // The latest price chosen in place of the walk still has its own fallback, so an empty last
    // price gives the previous close.
    quote->m_dLastPrice = 0;
    EXPECT_EQ(9.9, CPriceDataHelper::getPriceForCalc(quote, pt(15), kSell, kOrdinary, 100,
                                                     boost::shared_ptr<CAutoPriceParam>(), 0.0));
}

// Holds separate expectations for the two functions, because an order may have to carry 0 or a raw
// price where a calculation needs a usable number.
struct CLimitCase {
    const char* market;
    const char* code;
    EOperationType side;
    EOrderType orderType;
    Mutation mutate;
    double order;
    double calc;
};

// The limit price type by exchange and order type.
TEST_F(PriceSelectionTest, LimitPriceByExchangeAndOrderType)
{
    // Tells a raw last price apart from one with fallback: the order of an algorithm type answers
    // the 0 itself, while the calculation moves on to 9.9.
    const auto noLast = [](CPriceData& q) { q.m_dLastPrice = 0; };
    // The algorithm branch comes before the exchange rules: an ordinary DCE order gets 0, but an
    // algorithm order there gets the raw last price, even DBL_MAX. The calculation never answers 0
    // in this table; it uses the limit on the domestic markets and the last price or previous
    // close for foreign markets and algorithm orders.
    const std::vector<CLimitCase> cases = {
        {"SHFE", "rb2410", kBuy, kOrdinary, noChange, 11.0, 11.0},
        {"SF", "rb2410", kSell, kOrdinary, noChange, 9.0, 9.0},
        {"CFFEX", "IF2406", kBuy, kOrdinary, noChange, 11.0, 11.0},
        {"DCE", "m2409", kBuy, kOrdinary, noChange, 0.0, 11.0},
        {"DF", "m2409", kSell, kOrdinary, noChange, 0.0, 9.0},
        {"CZCE", "SR409", kBuy, kOrdinary, noChange, 0.0, 11.0},
        {"ZF", "SR409", kSell, kOrdinary, noChange, 0.0, 9.0},
        {"GFEX", "si2409", kBuy, kOrdinary, noChange, 0.0, 11.0},
        {"GF", "si2409", kBuy, kOrdinary, noChange, 0.0, 11.0},
        // Foreign markets: no limit price on an order, the last price (or previous close) in a calculation.
        {"NYSE", "IBM", kBuy, kOrdinary, noChange, 0.0, 10.0},
        {"CME", "ES", kSell, kOrdinary, noChange, 0.0, 10.0},
        {"CME", "ES", kSell, kOrdinary, noLast, 0.0, 9.9},
        // Algorithmic orders: the raw last price on an order, even when unusable.
        {"SH", "600000", kBuy, kAlgo, noChange, 10.0, 10.0},
        {"SH", "600000", kBuy, kAlgo, noLast, 0.0, 9.9},
        {"DCE", "m2409", kBuy, kAlgo, [](CPriceData& q) { q.m_dLastPrice = DBL_MAX; }, DBL_MAX, 9.9},
        {"SH", "600000", kSell, kNotAlgo, noChange, 9.0, 9.0},
    };
    for (const CLimitCase& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.code + " order type " + std::to_string(c.orderType));
        boost::shared_ptr<CPriceData> quote = makeQuote(c.market, c.code);
        c.mutate(*quote);
        // The given price of 7.0 equals no expected value in the table, so a limit type that
        // wrongly picked it up would show at once.
        EXPECT_EQ(c.order, CPriceDataHelper::getPriceForOrder(quote, pt(12), c.side, c.orderType, 0,
                                                              boost::shared_ptr<CAutoPriceParam>(), 7.0));
        EXPECT_EQ(c.calc, CPriceDataHelper::getPriceForCalc(quote, pt(12), c.side, c.orderType, 0,
                                                             boost::shared_ptr<CAutoPriceParam>(), 7.0));
    }
}

TEST_F(PriceSelectionTest, EarlyLimitResultsAreNotChecked)
{
    // An algorithmic order's last price outside the limits is returned without the limit check.
    boost::shared_ptr<CPriceData> quote = makeQuote();
    // Well above the upper limit of 11, so the limit check would log a line if these results
    // passed through it.
    quote->m_dLastPrice = 20.0;
    EXPECT_EQ(20.0, CPriceDataHelper::getPriceForOrder(quote, pt(12), kBuy, kAlgo, 0,
                                                       boost::shared_ptr<CAutoPriceParam>(), 0.0));
    EXPECT_EQ(20.0, CPriceDataHelper::getPriceForCalc(quote, pt(12), kBuy, kAlgo, 0,
                                                      boost::shared_ptr<CAutoPriceParam>(), 0.0));
    EXPECT_TRUE(m_capture.messages().empty());
}

// Has no side field, because the loop runs each row as a buy and as a sell and expects the same
// result.
struct CMarketCase {
    const char* market;
    const char* code;
    int type;
    double given;
    Mutation mutate;
    double order;
    double calc;
};

// Market-price types: accepted by the market and allowed a protective price, the given price stands; accepted
// without one, the order gets 0 and the calculation the last price; not accepted, both get the last price.
TEST_F(PriceSelectionTest, MarketPriceTypes)
{
    const auto noLast = [](CPriceData& q) { q.m_dLastPrice = 0; };
    // A type that may carry a protective price but gets none (0 or DBL_MAX) answers the last price
    // on an order too, not 0: type 46 on 300750 gives 10.0, while type 44 on 000001, which may
    // carry none, gives 0 even with 10.5 supplied. With noLast the same rows end at the previous
    // close, but the order's 0 stays 0.
    const std::vector<CMarketCase> cases = {
        // Shenzhen growth board: accepted and carries the given price.
        {"SZ", "300750", 44, 10.5, noChange, 10.5, 10.5},
        {"SZ", "300750", 48, 10.6, noChange, 10.6, 10.6},
        {"SZ", "300750", 46, 0.0, noChange, 10.0, 10.0},
        {"SZ", "300750", 47, DBL_MAX, noLast, 9.9, 9.9},
        // Shenzhen main board: accepted, no protective price.
        {"SZ", "000001", 44, 10.5, noChange, 0.0, 10.0},
        {"SZ", "000001", 48, 10.5, noLast, 0.0, 9.9},
        // Shanghai technology board: 42 to 45 accepted and carrying.
        {"SH", "688001", 45, 10.5, noChange, 10.5, 10.5},
        {"SH", "688001", 42, 10.7, noChange, 10.7, 10.7},
        // Shanghai main board without the registration rules: 42 accepted without protective price, 44 refused.
        {"SH", "600000", 42, 10.5, noChange, 0.0, 10.0},
        {"SH", "600000", 44, 10.5, noChange, 10.0, 10.0},
        // Futures market types.
        {"DCE", "m2409", 19, 10.5, noChange, 0.0, 10.0},
        {"DCE", "m2409", 20, 10.5, noLast, 0.0, 9.9},
        {"DCE", "m2409", 21, 10.5, noChange, 10.0, 10.0},
        {"CZCE", "SR409", 18, 10.5, noChange, 0.0, 10.0},
        // Stock option market types.
        {"SHO", "10006789", 27, 10.5, noChange, 0.0, 10.0},
        // A market that takes no market-price order.
        {"SHGE", "Au99.99", 19, 10.5, noChange, 10.0, 10.0},
        {"SHGE", "Au99.99", 19, 10.5, noLast, 9.9, 9.9},
    };
    for (const CMarketCase& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.code + " type " + std::to_string(c.type));
        boost::shared_ptr<CPriceData> quote = makeQuote(c.market, c.code);
        c.mutate(*quote);
        for (EOperationType side : {kBuy, kSell}) {
            EXPECT_EQ(c.order, CPriceDataHelper::getPriceForOrder(quote, pt(c.type), side, kOrdinary, 0,
                                                                  boost::shared_ptr<CAutoPriceParam>(), c.given));
            EXPECT_EQ(c.calc, CPriceDataHelper::getPriceForCalc(quote, pt(c.type), side, kOrdinary, 0,
                                                                 boost::shared_ptr<CAutoPriceParam>(), c.given));
        }
    }
    // The 0 an order gets lies below the lower limit of 9, yet nothing may be logged: this 0
    // bypasses the limit check. The given prices in the table stay within 9 to 11 for the same
    // reason.
    EXPECT_TRUE(m_capture.messages().empty());
}

// The price comes back unchanged whether or not it is logged, so one expected value serves both
// functions; only the wording of their log lines differs.
struct CCheckCase {
    const char* name;
    Mutation mutate;
    double expected;
    std::string orderText;   // empty: nothing logged
    // Must be empty exactly when orderText is, since the loop looks only at orderText to decide
    // that neither call logs.
    std::string calcText;
};

// The result is checked against the limits with a tolerance of 1e-5, logged when outside and returned as it is.
TEST_F(PriceSelectionTest, LimitCheckAtTheBounds)
{
    // 11.000009 is 9e-6 above the limit and passes, 11.0001 is 1e-4 above and is logged. DBL_MAX
    // means that a bound is absent, but a lower limit of 0 is a real bound here, although price
    // type 12 treats the same 0 as unset when it chooses a price. The texts show six significant
    // digits, so an unset upper limit prints as 1.79769e+308.
    const std::vector<CCheckCase> cases = {
        {"at the upper limit", [](CPriceData& q) { q.m_dLastPrice = 11.0; }, 11.0, "", ""},
        {"above the upper limit within the tolerance", [](CPriceData& q) { q.m_dLastPrice = 11.000009; }, 11.000009,
         "", ""},
        {"above the upper limit", [](CPriceData& q) { q.m_dLastPrice = 11.0001; }, 11.0001,
         "Price:11.0001 greater than upperLimitPrice:11 or less than lowerLimitPrice:9", "price 11.0001 invalid, [9 - 11]"},
        {"below the lower limit within the tolerance", [](CPriceData& q) { q.m_dLastPrice = 8.999991; }, 8.999991,
         "", ""},
        {"below the lower limit", [](CPriceData& q) { q.m_dLastPrice = 8.5; }, 8.5,
         "Price:8.5 greater than upperLimitPrice:11 or less than lowerLimitPrice:9", "price 8.5 invalid, [9 - 11]"},
        {"an unset upper limit is not tested",
         [](CPriceData& q) { q.m_dLastPrice = 50.0; q.m_dUpperLimitPrice = DBL_MAX; }, 50.0, "", ""},
        {"the lower limit is tested without an upper one",
         [](CPriceData& q) { q.m_dLastPrice = 8.5; q.m_dUpperLimitPrice = DBL_MAX; }, 8.5,
         "Price:8.5 greater than upperLimitPrice:1.79769e+308 or less than lowerLimitPrice:9",
         "price 8.5 invalid, [9 - 1.79769e+308]"},
        {"an unset lower limit is not tested",
         [](CPriceData& q) { q.m_dLastPrice = 0.5; q.m_dLowerLimitPrice = DBL_MAX; }, 0.5, "", ""},
        {"a zero lower limit is a limit",
         [](CPriceData& q) { q.m_dLastPrice = -0.5; q.m_dLowerLimitPrice = 0.0; }, -0.5,
         "Price:-0.5 greater than upperLimitPrice:11 or less than lowerLimitPrice:0",
         "price -0.5 invalid, [0 - 11]"},
        {"a price nothing could supply is above every limit",
         [](CPriceData& q) { q.m_dLastPrice = 0.0; q.m_dPreClosePrice = DBL_MAX; }, DBL_MAX,
         "Price:1.79769e+308 greater than upperLimitPrice:11 or less than lowerLimitPrice:9",
         "price 1.79769e+308 invalid, [9 - 11]"},
    };
    for (const CCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CPriceData> quote = makeQuote();
        c.mutate(*quote);
        // The entries are counted and read by position below, so lines from an earlier row must be
        // gone before the two calls.
        m_capture.appender().clear();
        EXPECT_EQ(c.expected, CPriceDataHelper::getPriceForOrder(quote, pt(5), kBuy, kOrdinary, 0,
                                                                 boost::shared_ptr<CAutoPriceParam>(), 0.0));
        EXPECT_EQ(c.expected, CPriceDataHelper::getPriceForCalc(quote, pt(5), kBuy, kOrdinary, 0,
                                                                boost::shared_ptr<CAutoPriceParam>(), 0.0));
        const std::vector<CLogEntry> entries = m_capture.entries();
        if (c.orderText.empty()) {
            EXPECT_TRUE(entries.empty());
            continue;
        }
        // An assertion that ends the test, because the next lines index both entries and would
        // read past the end if one were absent.
        ASSERT_EQ(2u, entries.size());
        // The entries follow the order of the calls above, the order function first. Swapping
        // those calls would swap the two texts.
        EXPECT_EQ(c.orderText, entries[0].message);
        EXPECT_EQ(c.calcText, entries[1].message);
        for (const CLogEntry& entry : entries) {
            EXPECT_EQ(QN_LOG_ERROR, entry.level);
            // The entry must carry the helper's own source file as its origin, so logging through
            // a shared function that reports its own location would fail here.
            EXPECT_NE(std::string::npos, entry.fileName.find("CPriceDataHelper.cpp")) << entry.fileName;
        }
    }
}

// A limit price type on a quote without that limit answers the last price: said once per instrument and type.
TEST_F(PriceSelectionTest, ALimitPriceTypeWithoutItsLimitIsSaidOncePerInstrument)
{
    // The lines are counted right after the calls, so they must not still be waiting in an
    // asynchronous queue.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Uses an instrument code found in no other test. The notice is given once per instrument and
    // type, so with a code like 600000 an earlier test could already have used up the info line.
    const boost::shared_ptr<CPriceData> quote = makeQuote("SH", "609871");
    // The two limits are unset in different ways, DBL_MAX and 0, and both must count as absent for
    // types 40 and 41.
    quote->m_dUpperLimitPrice = DBL_MAX;
    quote->m_dLowerLimitPrice = 0.0;
    const auto none = boost::shared_ptr<CAutoPriceParam>();
    // Two rounds, since a single one could not show the difference between the first notice and a
    // repeat. Each type is asked for twice, which must leave one line at info and one at debug.
    // Type 40 goes through the order function and type 41 through the calculation, so both paths
    // are covered.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(10.0, CPriceDataHelper::getPriceForOrder(quote, pt(40), kBuy, kOrdinary, 0, none, 0.0));
        EXPECT_EQ(10.0, CPriceDataHelper::getPriceForCalc(quote, pt(41), kSell, kOrdinary, 0, none, 0.0));
    }
    for (const std::string line :
         {"CPriceDataHelper : quote of [SH.609871] has no m_dUpperLimitPrice (unset or 0): price type 40 answers the "
          "last price (then the previous close); file the limit prices on the quote",
          "CPriceDataHelper : quote of [SH.609871] has no m_dLowerLimitPrice (unset or 0): price type 41 answers the "
          "last price (then the previous close); file the limit prices on the quote"}) {
        EXPECT_EQ(1u, m_capture.countAt(log4cxx::Level::INFO_INT, line)) << line;
        EXPECT_EQ(1u, m_capture.countAt(log4cxx::Level::DEBUG_INT, line)) << line;
    }
    // With the limits filed, the limit itself, and nothing said.
    m_capture.appender().clear();
    // Another unused code, so the silence comes from the limits being present and not from a
    // notice already given for this instrument.
    EXPECT_EQ(11.0, CPriceDataHelper::getPriceForOrder(makeQuote("SH", "609872"), pt(40), kBuy, kOrdinary, 0, none,
                                                       0.0));
    EXPECT_FALSE(m_capture.contains("has no m_d"));
}

TEST_F(PriceSelectionTest, GivenPricesOutsideTheLimitsAreLoggedToo)
{
    // On this instrument type 46 may carry a given price, so both calls return the 12.0 they were
    // handed: type 49 directly, type 46 as a protective price.
    const boost::shared_ptr<CPriceData> quote = makeQuote("SZ", "300750");
    EXPECT_EQ(12.0, CPriceDataHelper::getPriceForOrder(quote, pt(49), kBuy, kOrdinary, 0,
                                                       boost::shared_ptr<CAutoPriceParam>(), 12.0));
    EXPECT_EQ(12.0, CPriceDataHelper::getPriceForOrder(quote, pt(46), kSell, kOrdinary, 0,
                                                       boost::shared_ptr<CAutoPriceParam>(), 12.0));
    // The message names neither side nor price type, so the buy and the sell log identical text.
    // Comparing the whole list also proves that nothing else was logged.
    const std::vector<std::string> expected(
        2, "Price:12 greater than upperLimitPrice:11 or less than lowerLimitPrice:9");
    EXPECT_EQ(expected, m_capture.messages());
}

// The flag is passed to the calculation form only; the order form has no such argument, so its
// expected value does not depend on it.
struct CFixCase {
    int type;
    bool keepMarketGiven;
    double order;
    double calc;
};

// The order form keeps the given price for type 11 alone. The calculation form also keeps it for
// 26 and 49 whatever the flag says, and for 42, 43, 44, 45 and 47 when the flag is true. Type 46
// is not among them: with the flag set it still ends at the last price, 10.0. Other types are
// selected from the quote as usual, for example type 4 as ask 1, 10.01.
TEST_F(PriceSelectionTest, FixFormsKeepTheirGivenPriceTypes)
{
    // Shenzhen growth board, given price 10.5; the forms pass no given price on, so the market kinds that may
    // carry one fall to the last price.
    const std::vector<CFixCase> cases = {
        {11, false, 10.5, 10.5},
        {26, false, 10.0, 10.5},
        {49, false, 10.0, 10.5},
        {42, true, 10.0, 10.5},
        {43, true, 10.0, 10.5},
        {44, true, 10.0, 10.5},
        {45, true, 10.0, 10.5},
        {47, true, 10.0, 10.5},
        {46, true, 10.0, 10.0},
        {44, false, 10.0, 10.0},
        {4, true, 10.01, 10.01},
        {12, false, 11.0, 11.0},
        {15, false, 10.0, 10.0},
    };
    const boost::shared_ptr<CPriceData> quote = makeQuote("SZ", "300750");
    for (const CFixCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The given 10.5 differs from each price the quote could supply for these types, so the
        // result shows whether it was kept or replaced.
        EXPECT_EQ(c.order, CPriceDataHelper::getPriceAndFixForOrder(quote, pt(c.type), kBuy, 10.5, kOrdinary));
        EXPECT_EQ(c.calc,
                  CPriceDataHelper::getPriceAndFixForCalc(quote, pt(c.type), kBuy, 10.5, kOrdinary, c.keepMarketGiven));
    }
    // A main-board market type without given price: 0 on an order, the last price in a calculation.
    const boost::shared_ptr<CPriceData> mainBoard = makeQuote("SZ", "000001");
    EXPECT_EQ(0.0, CPriceDataHelper::getPriceAndFixForOrder(mainBoard, pt(44), kBuy, 10.5, kOrdinary));
    // With the flag false the given price is dropped and the normal selection decides. The order
    // line above gets 0 because this board accepts type 44 but allows it no protective price.
    EXPECT_EQ(10.0, CPriceDataHelper::getPriceAndFixForCalc(mainBoard, pt(44), kBuy, 10.5, kOrdinary, false));
}

TEST_F(PriceSelectionTest, OriginPricesHaveNoFallback)
{
    boost::shared_ptr<CPriceData> quote = makeQuote();
    // An empty ask 1 must come back as 0. The order and calculation functions would replace it
    // with the last price.
    quote->m_dAskPrice[0] = 0.0;
    // The types that read one stored field are answered directly. The others, among them the
    // limits (12, 40, 41 is not listed), the walk (15) and the previous settlement (60), give
    // DBL_MAX even though the quote holds values for some of them.
    const std::vector<std::pair<int, double>> cases = {
        {0, 10.05}, {1, 10.04}, {2, 10.03}, {3, 10.02}, {4, 0.0},     {5, 10.0},     {6, 9.99},
        {7, 9.98},  {8, 9.97},  {9, 9.96},  {10, 9.95}, {11, DBL_MAX}, {12, DBL_MAX}, {15, DBL_MAX},
        {16, 9.9},  {17, DBL_MAX}, {40, DBL_MAX}, {60, DBL_MAX}, {-1, DBL_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, CPriceDataHelper::getOriginPrice(quote, pt(c.first), kBuy));
    }
    // Types 13 and 14 depend on the side here too: own best for a buy and opposite best for a sell
    // are both bid 1, 9.99, while the other two read the empty ask 1.
    EXPECT_EQ(9.99, CPriceDataHelper::getOriginPrice(quote, pt(13), kBuy));
    EXPECT_EQ(0.0, CPriceDataHelper::getOriginPrice(quote, pt(13), kSell));
    EXPECT_EQ(0.0, CPriceDataHelper::getOriginPrice(quote, pt(14), kBuy));
    EXPECT_EQ(9.99, CPriceDataHelper::getOriginPrice(quote, pt(14), kSell));
    // An unset last price is returned as DBL_MAX, without moving to the previous close. A caller
    // therefore cannot tell an unset field from a type that has no raw price.
    quote->m_dLastPrice = DBL_MAX;
    EXPECT_EQ(DBL_MAX, CPriceDataHelper::getOriginPrice(quote, pt(5), kBuy));
}

TEST_F(PriceSelectionTest, RawVolumes)
{
    boost::shared_ptr<CPriceData> quote = makeQuote();
    // A negative volume must pass through unchanged; nothing is clamped or replaced.
    quote->m_nAskVolume[2] = -7;
    // Larger than 32 bits can hold, so any narrowing on the way out would change the result of
    // type 5.
    quote->m_nVolume = 9000000000LL;
    const int64_t none = std::numeric_limits<int64_t>::max();
    // The type numbers map to levels as they do for prices, and type 5 gives the quote's total
    // volume. There is no side argument, so types 13 and above have no volume. The negative types
    // must give the marker and not be turned into an index.
    const std::vector<std::pair<int, int64_t>> cases = {
        {0, 1600}, {1, 800}, {2, -7}, {3, 250}, {4, 100}, {5, 9000000000LL}, {6, 50}, {7, 50}, {8, 500},
        {9, 1000}, {10, 2000}, {11, none}, {12, none}, {13, none}, {16, none}, {-1, none}, {-6, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, CPriceDataHelper::getRawVolume(quote, pt(c.first)));
    }
}

TEST_F(PriceSelectionTest, RealVolumeByMarket)
{
    // The only instrument registered here. Its multiple of 500 turns 7 lots into 3500 units, while
    // 00005 on the same market has no record and stays at 7.
    boost::shared_ptr<CInstrumentDetail> hgt = boost::make_shared<CInstrumentDetail>();
    hgt->ExchangeID = "HGT";
    hgt->InstrumentID = "00700";
    hgt->VolumeMultiple = 500;
    m_scope.instCenter()->updateInstruments({hgt});

    struct CCase {
        const char* market;
        const char* code;
        int64_t lots;
        double units;
    };
    // In these rows bonds and repos count 10 units a lot, shares and the ETF 100, and futures and
    // HK stay as they are. The last row checks the size: 9000000000000000 is just below 2^53, so a
    // double holds it exactly, and times 100 it gives 9e17.
    const std::vector<CCase> cases = {
        {"SH", "113050", 7, 70.0},      // convertible bond
        {"SH", "019547", 7, 70.0},      // government bond
        {"SH", "204001", 7, 70.0},      // government-loan repo
        {"SZ", "131810", 7, 70.0},      // government-loan repo
        {"SZ", "123001", 7, 70.0},      // convertible bond
        {"SH", "600000", 7, 700.0},
        {"SZ", "000001", 7, 700.0},
        {"BJ", "430047", 7, 700.0},
        {"SH", "510300", 7, 700.0},     // ETF: lots of a hundred
        {"SHFE", "rb2410", 7, 7.0},
        {"HK", "00700", 7, 7.0},
        {"HGT", "00700", 7, 3500.0},
        {"HGT", "00005", 7, 7.0},       // no instrument
        {"SGT", "00700", 7, 7.0},
        {"SH", "600000", 9000000000000000LL, 9e17},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.market) + " " + c.code);
        boost::shared_ptr<CPriceData> quote = makeQuote(c.market, c.code);
        quote->m_nVolume = c.lots;
        // Compared with a small rounding allowance, because the result may come from a
        // multiplication in floating point.
        EXPECT_DOUBLE_EQ(c.units, CPriceDataHelper::toRealVolume(quote));
    }

    // Without an instrument centre a connect volume stays in lots.
    m_scope->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    // The same instrument that gave 3500 in the table now gives 7, since its multiple can no
    // longer be looked up. This part has to come last, as the table needs the instrument centre.
    boost::shared_ptr<CPriceData> quote = makeQuote("HGT", "00700");
    quote->m_nVolume = 7;
    EXPECT_EQ(7.0, CPriceDataHelper::toRealVolume(quote));
}

TEST_F(PriceSelectionTest, QuoteKey)
{
    // The parts go in as platform, market, code, joined by the splitter; the platform number is
    // written in decimal with its sign.
    EXPECT_EQ("10001" + KEY_SPLITTER + "SH" + KEY_SPLITTER + "600000",
              CPriceDataHelper::genKey(10001, "SH", "600000"));
    // Empty parts keep their splitters, so a key has both separators whatever its parts hold.
    EXPECT_EQ("-3" + KEY_SPLITTER + KEY_SPLITTER, CPriceDataHelper::genKey(-3, "", ""));
    // The key of a quote's own fields is the record's key.
    const boost::shared_ptr<CPriceData> quote = makeQuote();
    // Ties the two ways of building a key together: a change to the format in one must be made in
    // the other, or a key built from the parts no longer matches the record.
    EXPECT_EQ(quote->getKey(), CPriceDataHelper::genKey(quote->m_nPlatformId, "SH", "600000"));
}

}  // namespace
}  // namespace qnservice
