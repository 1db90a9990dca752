// Valuation of position details from prices: worked holdings per broker-type group through refresh,
// refreshByPrice and refreshDynamic (tick rounding, the Shenzhen first day, money-market funds, price fallbacks,
// repo and bond interest, closed market and night trading through a registered store, connect rates, stock-option
// margins), the margin price of calcMargin per type, commissions, futures-option premiums and volume changes.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/CapturingAppender.h"
#include "../support/PositionValuationFixture.h"
#include "calc/CGoldInstrumentFeeHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/NumberHelper.h"
#include "records/Records.h"
#include "utils/LogCenter.h"

namespace {

using namespace qnservice;
using H = CPositionDetailHelper;

using PositionRefreshTest = test::CPositionValuationFixture;

// A price is rounded to the nearest multiple of the tick: 10.006 / 0.01 is 1000.6 steps, so 1001
// steps or 10.01, and 10.02 / 0.05 is 200.4 steps, so 200 or 10.0. A tick that is zero, negative,
// not a number, infinite or too small to count the steps in 64 bits leaves the price as quoted
// instead of spoiling it.
TEST_F(PositionRefreshTest, PricesGoOnTheTick)
{
    struct {
        double tick;
        double price;
        double onTick;
    } const cases[] = {
        {0.01, 10.004, 10.0},
        {0.01, 10.006, 10.01},
        {0.05, 10.02, 10.0},
        {0.0, 10.006, 10.006},                                        // no tick: the price stays
        {-0.01, 10.006, 10.006},
        {std::numeric_limits<double>::quiet_NaN(), 10.006, 10.006},
        {std::numeric_limits<double>::infinity(), 10.006, 10.006},
        {1e-300, 10.006, 10.006},                                     // a tick count beyond 64 bits
    };
    for (const auto& c : cases) {
        const auto i = list("SH", "600000", 1, c.tick);
        CPositionDetail p = holding(2, "SH", "600000", 100, 9.0);
        H::refreshByPrice(p, quote("SH", "600000", c.price), boost::shared_ptr<CInstrumentFee>(),
                          boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_NEAR(c.onTick, p.m_dLastPrice, 1e-9) << c.tick << " " << c.price;
        EXPECT_NEAR(c.onTick, p.m_dSettlementPrice, 1e-9);
        EXPECT_NEAR(100 * c.onTick, p.m_dMarketValue, 1e-6);
        // The profit is taken from the rounded price and not from the quoted one: in the second
        // row (10.01 - 9.0) x 100 = 101, where 10.006 would give 100.6.
        EXPECT_NEAR((c.onTick - 9.0) * 100, p.m_dFloatProfit, 1e-6);
    }
}

// Each record here must come back exactly as it went in. The causes differ: input is missing in
// the first two rows, the instrument is unknown in the third, and in the last two the instrument
// is known but is one whose price is not to be applied.
TEST_F(PositionRefreshTest, BadInputAndSkippedInstrumentsLeaveThePositionUnchanged)
{
    list("SH", "600000", 1, 0.01);
    const auto firstDay = list("SZ", "301999", 1, 0.01);
    // A day count of 0 on a Shenzhen code marks the first trading day, on which the quote is not
    // taken over.
    firstDay->DayCountFromIPO = 0;
    list("SH", "511990", 1, 0.001);
    // Both settings are made for the fund row: the code is listed as market/code, and platform 11,
    // the one of the fixture's accounts, is in the second group.
    ConfigCollector::instance()->setGroup("isNeedFixPriceByNonTradeMonetaryFund", {"SH/511990"});
    ConfigCollector::instance()->setPlatformGroup("isNeedFixMonetaryFundValue", {11});

    struct {
        CPositionDetail position;
        boost::shared_ptr<CPriceData> price;
    } cases[] = {
        {holding(2, "SH", "600000", 100, 9.0), boost::shared_ptr<CPriceData>()},  // no price record
        {holding(2, "SH", "600000", 100, 9.0), quote("SH", "600000", 10.0)},      // no account (below)
        {holding(2, "SH", "699999", 100, 9.0), quote("SH", "699999", 10.0)},      // unknown instrument
        {holding(2, "SZ", "301999", 100, 9.0), quote("SZ", "301999", 10.0)},      // Shenzhen first day
        {holding(2, "SH", "511990", 100, 9.0), quote("SH", "511990", 10.0)},      // money-market fund
    };
    cases[1].position.m_accountInfo.reset();
    for (auto& c : cases) {
        const boost::shared_ptr<IData> before = c.position.copy();
        H::refreshByPrice(c.position, c.price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
                          false);
        EXPECT_TRUE(before->isEqual(c.position)) << c.position.m_strExchangeID << c.position.m_strInstrumentID;
    }
    // Without account or instrument the base step changes nothing either.
    for (auto* c : {&cases[1], &cases[2]}) {
        const boost::shared_ptr<IData> before = c->position.copy();
        // refresh does its base step before it looks at prices. An unchanged record after it shows
        // that the missing account or instrument stops that step too, and not just the price step
        // tested above.
        H::refresh(c->position, c->price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_TRUE(before->isEqual(c->position));
    }
}

// A detail without its account is left as it was; each of the three entry points says so once per instrument.
TEST_F(PositionRefreshTest, AHoldingWithoutItsAccountIsSaidOncePerCallAndInstrument)
{
    test::CLogCenterGuard logCenter;
    // With asynchronous logging off, a line is in the capture by the time the call returns. The
    // tests below that count or compare lines depend on this.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SH", "600998", 1, 0.01);  // this test's own code: what was said lasts for the process
    CPositionDetail p = holding(2, "SH", "600998", 100, 9.0);
    p.m_accountInfo.reset();
    const boost::shared_ptr<IData> before = p.copy();
    const auto price = quote("SH", "600998", 10.0);
    // Two rounds are needed to see both levels: the first time a line is said at INFO, and the
    // repetition goes to DEBUG.
    for (int round = 0; round < 2; ++round) {
        H::refresh(p, price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
        H::refreshBase(p, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>());
        H::refreshByPrice(p, price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
    }
    EXPECT_TRUE(before->isEqual(p));
    // Each entry point must speak under its own name, with one line per level. If refresh went on
    // into its two steps under their names, refreshBase and refreshByPrice would each be counted
    // three times at DEBUG, because each would have been reached four times in the two rounds.
    for (const char* call : {"refresh", "refreshBase", "refreshByPrice"}) {
        const std::string line = std::string("CPositionDetailHelper::") + call +
                                 " : holding SH.600998 has no account (m_accountInfo empty): not valued, the detail "
                                 "is left as it was (set m_accountInfo; its broker type picks the rules)";
        EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u) << call;
        EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u) << call;
    }
}

TEST_F(PositionRefreshTest, MoneyMarketFundsAreWorthOnePerUnit)
{
    list("SH", "511990", 1, 0.001);
    ConfigCollector::instance()->setGroup("isNeedFixPriceByNonTradeMonetaryFund", {"SH/511990"});
    ConfigCollector::instance()->setPlatformGroup("isNeedFixMonetaryFundValue", {11});
    CPositionDetail p = holding(2, "SH", "511990", 300, 100.5);
    // Neither this settlement price nor the open price 100.5 has a say. The fund is worth 300 x 1
    // = 300, and its last and open price are both rewritten to 1, which also brings the position
    // profit to 0.
    p.m_dSettlementPrice = 100.2;
    H::refreshDynamic(p, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
                      boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(300.0, p.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(300.0, p.m_dMarketValue);
    EXPECT_DOUBLE_EQ(1.0, p.m_dLastPrice);
    EXPECT_DOUBLE_EQ(1.0, p.m_dOpenPrice);
    EXPECT_DOUBLE_EQ(0.0, p.m_dPositionProfit);
}

TEST_F(PositionRefreshTest, FuturesSettlementPriceFallbacks)
{
    list("SF", "cu2405", 5, 10.0);
    // The store gives "SF" and "IF" the same trade day, so the refresh does not take the time for
    // night trading. Under night trading this instrument would keep its old profits instead of
    // being revalued.
    registerStore(holding(1, "SF", "cu2405", 1, 0), "20240105", "20240105");
    // The candidates are tried from left to right as own, quote settlement, quote last and quote
    // pre-settlement price, and the first usable one wins. Both 0 and DBL_MAX count as unusable.
    // The last row ends with 0.0 because that was the holding's own value, not because 0 was
    // chosen.
    struct {
        double own;
        double last;
        double settlement;
        double preSettlement;
        double expected;
    } const cases[] = {
        {70000.0, 70120.0, 70100.0, 69900.0, 70000.0},   // a usable own settlement price stays
        {0.0, 70123.0, 70100.0, 69900.0, 70100.0},       // the quote's settlement price
        {DBL_MAX, 70123.0, DBL_MAX, 69900.0, 70123.0},   // the last price, not on the tick
        {0.0, DBL_MAX, 0.0, 69900.0, 69900.0},           // the pre-settlement price
        {0.0, DBL_MAX, DBL_MAX, DBL_MAX, 0.0},           // nothing usable: the settlement price stays
    };
    for (const auto& c : cases) {
        CPositionDetail p = holding(1, "SF", "cu2405", 2, 69000.0);
        p.m_dSettlementPrice = c.own;
        p.m_dLastPrice = 69500.0;
        H::refreshByPrice(p, quote("SF", "cu2405", c.last, c.settlement, c.preSettlement),
                          boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_DOUBLE_EQ(c.expected, p.m_dSettlementPrice) << c.own << " " << c.last << " " << c.settlement;
        // Guards against an unset price getting into the arithmetic: DBL_MAX times volume 2 and
        // multiple 5 overflows to infinity, and a bare DBL_MAX would be caught by the upper bound.
        EXPECT_TRUE(std::isfinite(p.m_dFloatProfit) && std::fabs(p.m_dFloatProfit) < 1e12) << p.m_dFloatProfit;
    }

    // After the close the last price is the quote's settlement price on the tick.
    CPositionDetail p = holding(1, "SF", "cu2405", 2, 69000.0);
    // The final argument makes the refresh use the settlement price of the quote as the last
    // price, so 70104 on a tick of 10 gives 70100. With false, in the next call, the quoted 70123
    // gives 70120.
    H::refreshByPrice(p, quote("SF", "cu2405", 70123.0, 70104.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), true);
    EXPECT_DOUBLE_EQ(70100.0, p.m_dLastPrice);
    H::refreshByPrice(p, quote("SF", "cu2405", 70123.0, 70104.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(70120.0, p.m_dLastPrice);
    // Futures are valued at the last price: (70120 - 69000) x 2 x 5.
    EXPECT_DOUBLE_EQ(11200.0, p.m_dFloatProfit);
    EXPECT_DOUBLE_EQ(70120.0 * 2 * 5, p.m_dInstrumentValue);
}

// A futures holding is valued at its own last price, which a quote without a trade leaves unwritten: a new
// detail then loses its whole open value, said once per account and instrument; one priced before says nothing.
TEST_F(PositionRefreshTest, AFuturesHoldingWithNoPriceAtAllSaysSoOnce)
{
    list("SF", "cu2499", 5, 10.0);
    registerStore(holding(1, "SF", "cu2499", 1, 0), "20240105", "20240105");
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // A new detail is built in every round: the situation needs a holding that was never priced.
    // The first round then writes the INFO line and the second the DEBUG line.
    for (int round = 0; round < 2; ++round) {
        CPositionDetail fresh = holding(1, "SF", "cu2499", 2, 70000.0);
        // As a holding of today it counts from its open price 70000, so no last settlement price
        // is involved.
        fresh.m_bIsToday = true;
        // The quote has a last price of 0 and still a pre-settlement price of 69800. The latter
        // does not stand in for the missing last price: the holding is valued at 0 and shows
        // -70000 x 2 x 5 = -700000.
        H::refreshByPrice(fresh, quote("SF", "cu2499", 0.0, DBL_MAX, 69800.0), boost::shared_ptr<CInstrumentFee>(),
                          boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_DOUBLE_EQ(0.0, fresh.m_dLastPrice);
        EXPECT_DOUBLE_EQ(-70000.0 * 2 * 5, fresh.m_dFloatProfit);
    }
    CPositionDetail priced = holding(1, "SF", "cu2499", 2, 70000.0);
    priced.m_dLastPrice = 69800.0;
    // The same empty quote does no harm here: the holding keeps its own 69800, which makes the
    // profit (69800 - 70000) x 2 x 5 = -2000.
    H::refreshByPrice(priced, quote("SF", "cu2499", 0.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(-200.0 * 2 * 5, priced.m_dFloatProfit);
    const std::vector<std::string> line{
        "CPositionDetailHelper::refresh : holding SF.cu2499 of account " + priced.m_accountInfo->getKey() +
        " is valued at its m_dLastPrice 0: the quote's last price is 0 (0 or unset: no trade yet) and the holding "
        "had no price of its own, so its float and position profits are taken against that price, the whole open "
        "value (a loss long, a gain short; set m_dLastPrice, the previous settlement price say, before the first "
        "trade)"};
    const std::string prefix = "CPositionDetailHelper::refresh : holding SF.cu2499";
    // Whole lists are compared, so the priced holding, which has the same account and code and
    // would match the same prefix, is also shown to have written nothing.
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix));
}

// An unset last settlement price is filled once from the best source at hand: the quote's
// pre-settlement price, then the holding's settlement price, then the open price 69000. The quote
// has no last price, so today's price cannot be the source here.
TEST_F(PositionRefreshTest, LastSettlementPriceFallbacks)
{
    list("SF", "cu2405", 5, 10.0);
    registerStore(holding(1, "SF", "cu2405", 1, 0), "20240105", "20240105");
    struct {
        double preSettlement;
        double settlement;
        double expected;
    } const cases[] = {
        {69800.0, 70000.0, 69800.0},
        {DBL_MAX, 70000.0, 70000.0},
        {DBL_MAX, DBL_MAX, 69000.0},  // the open price
    };
    for (const auto& c : cases) {
        CPositionDetail p = holding(1, "SF", "cu2405", 2, 69000.0);
        p.m_dLastSettlementPrice = DBL_MAX;
        p.m_dSettlementPrice = c.settlement;
        H::refreshByPrice(p, quote("SF", "cu2405", DBL_MAX, DBL_MAX, c.preSettlement),
                          boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_DOUBLE_EQ(c.expected, p.m_dLastSettlementPrice);
    }
}

TEST_F(PositionRefreshTest, ReposAndBondsWithoutInterest)
{
    list("SH", "204001", 1, 0.005);
    const auto bond = list("SH", "019547", 10, 0.001);
    bond->AmountInterest = 1.5;

    CPositionDetail repo = holding(2, "SH", "204001", 10, 100.0);
    H::refreshByPrice(repo, quote("SH", "204001", 2.35), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    // As in the portfolio refresh, the quoted 2.35 is not used as a price of the repo; both prices
    // come out at 100.
    EXPECT_DOUBLE_EQ(100.0, repo.m_dLastPrice);
    EXPECT_DOUBLE_EQ(100.0, repo.m_dSettlementPrice);

    CPositionDetail p = holding(2, "SH", "019547", 10, 99.0);
    H::refreshByPrice(p, quote("SH", "019547", 100.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    // The quoted 100.0 plus the interest 1.5. Both prices carry the interest, and so does the
    // value: 10 x 101.5 x 10 = 10150.
    EXPECT_DOUBLE_EQ(101.5, p.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, p.m_dSettlementPrice);
    EXPECT_DOUBLE_EQ(10 * 101.5 * 10, p.m_dInstrumentValue);
    // A quote without a last price keeps the price: the interest is not added twice.
    H::refreshByPrice(p, quote("SH", "019547", DBL_MAX), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(101.5, p.m_dLastPrice);

    // A standard bond of a stock account is worth nothing by itself.
    list("SH", "888880", 1, 0.001);
    CPositionDetail standard = holding(2, "SH", "888880", 1000, 100.0);
    // A quote of 100 for 1000 units would normally mean a value of 100000. For this code every
    // figure is set to 0, the position profit included, so no loss against the cost is shown
    // either.
    H::refreshByPrice(standard, quote("SH", "888880", 100.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(0.0, standard.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(0.0, standard.m_dMarketValue);
    EXPECT_DOUBLE_EQ(0.0, standard.m_dLastPrice);
    EXPECT_DOUBLE_EQ(0.0, standard.m_dPositionProfit);
}

// The floating profit is taken from the open price: a holding whose cost was booked only into m_dSingleCost (the
// cost store) shows its whole value as profit; said once per account and instrument, DEBUG after.
TEST_F(PositionRefreshTest, AHoldingWithOpenPriceZeroSaysItsProfitIsItsWholeValue)
{
    list("SH", "603288", 1, 0.01);
    CPositionDetail p = holding(2, "SH", "603288", 1500, 0.0);
    // Gives the holding a cost in a field the floating profit does not read. The profit is
    // therefore 1540 x 1500 = 2310000, counted from an open price of 0; with m_dOpenPrice at 1520
    // below it drops to 20 x 1500 = 30000.
    p.m_dSingleCost = 1520.0;
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    for (int round = 0; round < 2; ++round) {
        H::refreshByPrice(p, quote("SH", "603288", 1540.0), boost::shared_ptr<CInstrumentFee>(),
                          boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_DOUBLE_EQ(1540.0 * 1500, p.m_dFloatProfit);
    }
    const std::string line = "CPositionDetailHelper::refresh : holding SH.603288 of account " +
                             p.m_accountInfo->getKey() +
                             " has open price (m_dOpenPrice) 0: its floating profit is its whole value at the price "
                             "(set m_dOpenPrice, or m_dOpenCost from which refreshBase derives it; the cost store's "
                             "m_dSingleCost is not copied to it)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // With the open price set, the profit is against it and nothing is said.
    capture.appender().clear();
    // The capture was emptied just before, so the zero counts at the end speak for this call alone
    // and not for the two rounds above.
    p.m_dOpenPrice = 1520.0;
    H::refreshByPrice(p, quote("SH", "603288", 1540.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(20.0 * 1500, p.m_dFloatProfit);
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// Follows one futures holding through four states: exchange closed, trading, night hours without a
// night session, and night hours with one. All four start from copies of the same base record, so
// what one refresh writes cannot help the next.
TEST_F(PositionRefreshTest, ClosedMarketAndNightTradingKeepTheProfits)
{
    const auto instrument = list("SF", "cu2405", 5, 10.0);
    CPositionDetail base = holding(1, "SF", "cu2405", 2, 69000.0);
    base.m_dLastPrice = 70000.0;
    // A value that no valuation would produce: at 70000 against 69000 the profit is 1000 x 2 x 5 =
    // 10000. Finding 125 afterwards proves that the profit stood still.
    base.m_dFloatProfit = 125.0;
    base.m_dPositionProfit = DBL_MAX;
    base.m_dMargin = 0.0;
    const auto f = fee(instrument, base.m_accountInfo);

    // Closed exchange: profits stand still, an unset one becomes 0, a zero margin is computed; said once.
    const auto store = registerStore(base, "20240105", "20240105");
    // Status '6' makes the exchange count as closed here, and '2', set further down, as trading.
    setStatus(store, "SF", '6');
    CPositionDetail closed = base;
    {
        test::CLogCenterGuard logCenter;
        utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
        test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
        H::refreshDynamic(closed, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
        const std::vector<std::string> said =
            capture.messagesAt(log4cxx::Level::INFO_INT, "CPositionDetailHelper::refresh : holding SF.cu2405 of");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("counts as out of its trading session"), std::string::npos) << said[0];
    }
    EXPECT_DOUBLE_EQ(125.0, closed.m_dFloatProfit);
    EXPECT_DOUBLE_EQ(0.0, closed.m_dPositionProfit);
    double expectedMargin = 0.0;
    // The expected margin is taken at 69000 and not at the last price 70000, so a margin filled in
    // while the market is closed still follows the margin price rules.
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(f, '0', '1', 69000.0, 2, expectedMargin));
    EXPECT_DOUBLE_EQ(expectedMargin, closed.m_dMargin);
    // The value is still worked out while the exchange is closed, 70000 x 2 x 5 = 700000. It is
    // the profits that stand still.
    EXPECT_DOUBLE_EQ(70000.0 * 2 * 5, closed.m_dInstrumentValue);
    closed.m_dMargin = 42.0;  // a computed margin is kept
    H::refreshDynamic(closed, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(42.0, closed.m_dMargin);

    // Trading again: revalued.
    setStatus(store, "SF", '2');
    CPositionDetail open = base;
    // The same record now gets 1000 x 2 x 5 = 10000 for both profits, so the 125 and the unset
    // position profit above were due to the exchange status.
    H::refreshDynamic(open, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ((70000.0 - 69000.0) * 2 * 5, open.m_dFloatProfit);
    EXPECT_DOUBLE_EQ((70000.0 - 69000.0) * 2 * 5, open.m_dPositionProfit);

    // Night trading hours (the trade days of "SF" and "IF" differ): only night instruments are revalued.
    registerStore(base, "20240108", "20240105");
    CPositionDetail day = base;
    H::refreshDynamic(day, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(125.0, day.m_dFloatProfit);
    // The instrument object is shared with the data center and with the fee record, so setting the
    // flag here is enough; nothing has to be listed again.
    instrument->NightTrading = true;
    CPositionDetail night = base;
    H::refreshDynamic(night, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(10000.0, night.m_dFloatProfit);
}

// A direction given as the number 1 (not '1') is neither side, and the figures take it for one or the other with
// no error: said once per call and value; the flag characters say nothing.
TEST_F(PositionRefreshTest, ADirectionThatIsNoFlagCharacterIsSaidOncePerCall)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SF", "cu2997", 10, 1.0);  // this test's own code
    registerStore(holding(1, "SF", "cu2997", 1, 0), "20240105", "20240105");
    CPositionDetail number = holding(1, "SF", "cu2997", 2, 100.0);
    // The integer 1 is not the character '1', whose code is 49. Such a value passes through
    // without an error, and this is why the message spells out both codes.
    number.m_nDirection = 1;
    const auto price = quote("SF", "cu2997", 90.0);
    // All three calls run in each round, yet every name is counted once per level: refresh reports
    // the direction itself, and its inner steps do not report it again under their names.
    for (int round = 0; round < 2; ++round) {
        H::refresh(number, price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
        H::refreshBase(number, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>());
        H::refreshByPrice(number, price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
    }
    for (const char* call : {"refresh", "refreshBase", "refreshByPrice"}) {
        const std::string line = std::string("CPositionDetailHelper::") + call +
                                 " : holding SF.cu2997 has direction 1, neither '0' (48, long) nor '1' (49, short): "
                                 "each figure takes it for one side or the other (set the flag character)";
        EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u) << call;
        EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u) << call;
    }
    capture.appender().clear();
    // Both valid flags are tried against an emptied capture. A common part of the message is
    // searched for, so a line from any of the calls would be found.
    for (int direction : {'0', '1'}) {
        CPositionDetail flagged = holding(1, "SF", "cu2997", 2, 100.0);
        flagged.m_nDirection = direction;
        H::refresh(flagged, price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
    }
    EXPECT_FALSE(capture.contains("neither '0' (48, long)"));
}

// For a short holding a falling price is a gain: from 100 to 90 it is 10 x 2 x 10 = 200, and a
// rise to 110 gives -200.
TEST_F(PositionRefreshTest, ShortHoldingsChangeSign)
{
    list("SF", "cu2405", 10, 1.0);
    registerStore(holding(1, "SF", "cu2405", 1, 0), "20240105", "20240105");
    CPositionDetail futures = holding(1, "SF", "cu2405", 2, 100.0);
    futures.m_nDirection = '1';
    H::refreshByPrice(futures, quote("SF", "cu2405", 90.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(200.0, futures.m_dFloatProfit);
    EXPECT_DOUBLE_EQ(200.0, futures.m_dPositionProfit);
    H::refreshByPrice(futures, quote("SF", "cu2405", 110.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(-200.0, futures.m_dFloatProfit);

    // Outer accounts value by direction in one step.
    list("CME", "ES2406", 50, 0.25);
    CPositionDetail outer = holding(1001, "CME", "ES2406", 2, 5000.0);
    outer.m_nDirection = '1';
    outer.m_dOpenCost = 5000.0 * 2 * 50;
    // On the tick of 0.25 the price 4990.1 becomes 4990.0. The profit is then 10 x 2 x 50 = 1000,
    // and over the cost of 500000 a rate of 0.002.
    outer.m_dLastPrice = 4990.1;
    // Neither a fee record nor an instrument is passed, yet the tick and the multiple 50 are
    // applied: the method finds the listed instrument by itself.
    H::refreshDynamic(outer, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
                      boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ((5000.0 - 4990.0) * 2 * 50, outer.m_dFloatProfit);
    EXPECT_DOUBLE_EQ(outer.m_dFloatProfit, outer.m_dPositionProfit);
    EXPECT_DOUBLE_EQ(outer.m_dFloatProfit / outer.m_dOpenCost, outer.m_dProfitRate);
}

// A data center that knows the exchange rate of a single account and answers null for any other
// key. A test can so tell whether the rate was asked for with the right account key.
class CRateDataCenter : public DataCenter {
public:
    // Declaring this overload hides the other ones of the same name in the base class; the using
    // declaration below makes them callable again.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override
    {
        return accountKey == m_key ? m_rate : boost::shared_ptr<CExchangeRateInfo>();
    }
    using DataCenter::getExchangeRateInfo;
    std::string m_key;
    boost::shared_ptr<CExchangeRateInfo> m_rate;
};

TEST_F(PositionRefreshTest, ConnectHoldingsAndRates)
{
    const auto dataCenter = boost::make_shared<CRateDataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    list("HGT", "00700", 100, 0.2);
    CPositionDetail p = holding(7, "HGT", "00700", 100, 300.0);
    dataCenter->m_key = p.m_accountInfo->getKey();
    dataCenter->m_rate = boost::make_shared<CExchangeRateInfo>();
    dataCenter->m_rate->m_dSellRate = 0.90;
    dataCenter->m_rate->m_dBuyRate = 0.92;
    dataCenter->m_rate->m_dSellRateAdjust = 0.5;  // holdings take no adjustment

    H::getPositionRate(p);
    // Without the platform group the sell rate 0.90 is taken as it is. The adjustment of 0.5 would
    // be plain to see if it were added.
    EXPECT_DOUBLE_EQ(0.90, p.m_dExchangeRate);
    ConfigCollector::instance()->setPlatformGroup("isNeedUseMidRateCalcProfit", {11});
    EXPECT_TRUE(isUseMidRateCalcProfit(11));
    H::getPositionRate(p);
    // With platform 11 in the group the rate is the middle of both sides: (0.90 + 0.92) / 2 =
    // 0.91.
    EXPECT_DOUBLE_EQ(0.91, p.m_dExchangeRate);
    CPositionDetail stock = holding(2, "SH", "600000", 1, 1.0);
    stock.m_dExchangeRate = 3.0;
    H::getPositionRate(stock);
    // An ordinary stock holding is left out of the rate lookup, so the 3.0 it came with is not
    // overwritten.
    EXPECT_DOUBLE_EQ(3.0, stock.m_dExchangeRate);
    // The overload for shared pointers has to accept a null pointer; there is no result to check,
    // just that the call returns.
    H::getPositionRate(boost::shared_ptr<CPositionDetail>());

    // A connect holding is valued per share (multiple 1) in the account's currency.
    p.m_dOpenCost = 27000.0;
    // Connects take the data center's spread table (none here: its default step), not the instrument's tick.
    H::refreshByPrice(p, quote("HGT", "00700", 320.2), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(320.2, p.m_dLastPrice);
    // The instrument is listed with multiple 100, but the value is 100 shares x 320.2 = 32020.
    // Applying the multiple would make it a hundred times larger.
    EXPECT_DOUBLE_EQ(100 * 320.2, p.m_dMarketValue);
    // The rate is applied to the market price and not to the open price, which is already in the
    // account's currency: (0.91 x 320.2 - 300) x 100 = -861.8. The position profit is measured
    // against the open cost: 29138.2 - 27000 = 2138.2.
    EXPECT_NEAR((0.91 * 320.2 - 300.0) * 100, p.m_dFloatProfit, 1e-6);
    EXPECT_NEAR(0.91 * 32020.0 - 27000.0, p.m_dPositionProfit, 1e-6);
    CPositionDetail fresh = holding(7, "HGT", "00700", 100, 300.0);  // its rate never asked: the refresh asks it
    H::refreshByPrice(fresh, quote("HGT", "00700", 320.2), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(0.91, fresh.m_dExchangeRate);

    // Without volume: Shanghai connect loses its cost, Shenzhen connect books nothing.
    list("SGT", "00700", 100, 0.2);
    // An empty holding with a cost of 200 left. Through "HGT" it is booked as a loss, 0 - 200 =
    // -200; the same figures through "SGT" below give 0.
    CPositionDetail sh = holding(7, "HGT", "00700", 0, 300.0);
    sh.m_dOpenCost = 200.0;
    sh.m_dLastPrice = 320.0;
    H::refreshDynamic(sh, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
                      boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(-200.0, sh.m_dPositionProfit);
    CPositionDetail sz = holding(11, "SGT", "00700", 0, 300.0);
    sz.m_dOpenCost = 200.0;
    sz.m_dLastPrice = 320.0;
    H::refreshDynamic(sz, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
                      boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(0.0, sz.m_dPositionProfit);
}

TEST_F(PositionRefreshTest, StockOptionShortHoldings)
{
    const auto option = list("SHO", "10000001", 10000, 0.0001);
    option->InstrumentName = "50ETF\xE8\xB4\xAD" "3月3200";
    option->OptionPrice = 3.2;
    option->MarginPerContract = 3000.0;
    option->UnderlyingMarket = "SH";
    option->UnderlyingCode = "510050";
    const auto underlying = list("SH", "510050", 1, 0.001);
    // No quote for the stock is pushed in this test, so 3.0 has to come out as the underlying
    // price below.
    underlying->PreClose = 3.0;  // no quote: the last price falls back to the previous close
    const auto f = boost::make_shared<CInstrumentFee>();
    f->m_instrumentDetail = option;
    f->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();

    CPositionDetail p = holding(6, "SHO", "10000001", 10, 0.5);
    p.m_nDirection = '1';
    p.m_nSideFlag = '1';
    p.m_nCoveredVolume = 4;
    // The cost of a short option is negative, for the premium was received: 0.5 x 10 x 10000 =
    // 50000.
    p.m_dOpenCost = -50000.0;
    p.m_dSettlementPrice = 0.45;
    H::refreshDynamic(p, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    // The value of a short holding is negative, -10 x 0.45 x 10000 = -45000. Less the cost of
    // -50000 this leaves a position profit of 5000. The floating profit is not turned round for
    // the short side and shows -5000 for the same price move.
    EXPECT_DOUBLE_EQ(-10 * 0.45 * 10000, p.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(p.m_dInstrumentValue, p.m_dMarketValue);
    EXPECT_DOUBLE_EQ(-45000.0 + 50000.0, p.m_dPositionProfit);
    EXPECT_DOUBLE_EQ((0.45 - 0.5) * 10 * 10000, p.m_dFloatProfit);  // keeps its sign
    EXPECT_DOUBLE_EQ(3.0, p.m_dUnderlyingPrice);
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcMargin(6, f), p.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcRealMargin(f, 6, 0.5, 3.0), p.m_dRealHoldMargin);

    // A computed option margin stays; platforms that calculate no margins leave both.
    p.m_dOptionMargin = 1.0;
    p.m_dRealHoldMargin = 2.0;
    ConfigCollector::instance()->setPlatformGroup("notCalcMarginPts", {11});
    H::refreshDynamic(p, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(1.0, p.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(2.0, p.m_dRealHoldMargin);
    // The platform group has to go before margin method 1 is tried; as long as it is set, both
    // margins stay for that reason alone and the method would not be tested.
    ConfigCollector::instance()->clear();
    ConfigCollector::instance()->setSetting("getMarginCalcMethod", "11", 1);  // margin method 1: no real margin
    H::refreshDynamic(p, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
    EXPECT_DOUBLE_EQ(1.0, p.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(2.0, p.m_dRealHoldMargin);
}

// Checks which price calcMargin picks. The five candidate prices are all different, so the
// resulting margin tells which one was used.
TEST_F(PositionRefreshTest, MarginPriceByType)
{
    const auto instrument = list("SF", "cu2405", 5, 10.0);
    CPositionDetail p = holding(1, "SF", "cu2405", 2, 69000.0);
    p.m_dLastSettlementPrice = 69500.0;
    p.m_dSettlementPrice = 69800.0;
    p.m_dLastPrice = 69900.0;
    p.m_nCloseVolume = 4;
    // The average close price is this amount divided by closed volume and multiple: 4 x 5 x 70200
    // / (4 x 5) = 70200.
    p.m_dCloseAmount = 4 * 5 * 70200.0;
    const auto f = fee(instrument, p.m_accountInfo);
    const auto settings = boost::make_shared<CCalcInfo>();
    // Asks the fee helper directly for the margin of 2 lots at a given price. It reads direction
    // and hedge flag from p at the time of the call, so the comparison covers the choice of price
    // and nothing else.
    const auto expect = [&](double price) {
        double margin = 0.0;
        CInstrumentFeeHelper::calcMargin(f, p.m_nDirection, p.m_nHedgeFlag, price, 2, margin);
        return margin;
    };

    // The settings matter for holdings of today only: the first row has type '2' and still takes
    // the last settlement price. The fallbacks differ by type. Without settings an unusable last
    // settlement price leads to the last price, with type '1' an unset one leads to the settlement
    // price 69800, and with type '2' a settlement price of 0 leads to the last price.
    struct {
        bool today;
        int type;  // 0: no settings
        double lastSettlement;
        double settlement;
        double price;
    } const cases[] = {
        {false, '2', 69500.0, 69800.0, 69500.0},  // earlier days: the last settlement price
        {true, 0, 69500.0, 69800.0, 69500.0},
        {true, 0, 0.0, 69800.0, 69900.0},          // unusable last settlement: the last price
        {true, '1', 69500.0, 69800.0, 69500.0},
        {true, '1', DBL_MAX, 69800.0, 69800.0},
        {true, '2', 69500.0, 69800.0, 69800.0},
        {true, '2', 69500.0, 0.0, 69900.0},
        {true, '3', 69500.0, 69800.0, 70200.0},   // the average close price
        {true, '4', 69500.0, 69800.0, 69000.0},   // the open price
    };
    for (const auto& c : cases) {
        p.m_bIsToday = c.today;
        p.m_dLastSettlementPrice = c.lastSettlement;
        p.m_dSettlementPrice = c.settlement;
        settings->m_nMarginPriceType = c.type;
        // Starts at -1.0, which no row expects, so a call that returned true without writing the
        // margin would be noticed.
        double margin = -1.0;
        EXPECT_TRUE(H::calcMargin(p, margin, f, c.type ? settings : boost::shared_ptr<CCalcInfo>())) << c.type;
        EXPECT_DOUBLE_EQ(expect(c.price), margin) << c.today << " " << c.type;
    }
    // With nothing closed there is no average to take, and type '3' falls back to the open price
    // 69000.
    p.m_nCloseVolume = 0;
    settings->m_nMarginPriceType = '3';
    double margin = -1.0;
    EXPECT_TRUE(H::calcMargin(p, margin, f, settings));
    EXPECT_DOUBLE_EQ(expect(69000.0), margin);

    // An unset margin price gives false and leaves the margin.
    p.m_bIsToday = false;
    p.m_dLastSettlementPrice = DBL_MAX;
    // On failure the caller's variable keeps its value. Callers have to look at the returned flag,
    // since 7.0 here is just what was there before.
    margin = 7.0;
    EXPECT_FALSE(H::calcMargin(p, margin, f, settings));
    EXPECT_DOUBLE_EQ(7.0, margin);
    EXPECT_FALSE(H::calcMargin(p, margin, boost::shared_ptr<CInstrumentFee>(), settings));

    // Stocks of outer markets are margined at price 0 whatever the type.
    instrument->ProductClass = "STK";
    p.m_dLastSettlementPrice = 69500.0;
    margin = -1.0;
    EXPECT_TRUE(H::calcMargin(p, margin, f, settings));
    EXPECT_DOUBLE_EQ(expect(0.0), margin);
}

TEST_F(PositionRefreshTest, CommissionAndExchangeMargin)
{
    const auto instrument = list("SF", "cu2405", 5, 10.0);
    CPositionDetail p = holding(1, "SF", "cu2405", 2, 69000.0);
    const auto f = fee(instrument, p.m_accountInfo);
    f->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    f->m_commissionRate->m_dOpenRateByMoney = 0.0001;
    f->m_commissionRate->m_dOpenRateByVolume = 1.0;

    double commission = 5.0;
    // For a holding of an earlier day the call succeeds without computing: true does not mean that
    // the commission was written.
    EXPECT_TRUE(H::calcCommission(p, commission, f));  // an older holding keeps it
    EXPECT_DOUBLE_EQ(5.0, commission);
    p.m_bIsToday = true;
    double expected = 0.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(f, '0', '0', '1', 69000.0, 2, expected));
    EXPECT_TRUE(H::calcCommission(p, commission, f));
    EXPECT_DOUBLE_EQ(expected, commission);
    // The missing fee record is tested on a holding of today, where the commission would have to
    // be computed.
    EXPECT_FALSE(H::calcCommission(p, commission, boost::shared_ptr<CInstrumentFee>()));

    double exchange = 0.0;
    EXPECT_FALSE(H::calcExchMargin(p, exchange, boost::shared_ptr<CInstrumentFee>()));
    double expectedExchange = 0.0;
    const bool ok = CInstrumentFeeHelper::calcExchMargin(f, '0', '1', 69000.0, 2, expectedExchange);
    // The helper's answer is not assumed to be true. Both the flag and the amount are compared, so
    // the test holds whether or not the fee record can give an exchange margin.
    EXPECT_EQ(ok, H::calcExchMargin(p, exchange, f));
    EXPECT_DOUBLE_EQ(expectedExchange, exchange);
}

TEST_F(PositionRefreshTest, SettlementPriceAndProfitRate)
{
    CPositionDetail futures = holding(1, "SF", "cu2405", 1, 3400.0);
    futures.m_dSettlementPrice = 3500.0;
    futures.m_dLastPrice = 3512.0;
    // A futures account gets the last price even though a settlement price is set. A stock account
    // gets the settlement price 10.5, and the last price 10.8 only when the settlement price is 0.
    EXPECT_DOUBLE_EQ(3512.0, H::getSettlementPrice(futures));
    CPositionDetail stock = holding(2, "SH", "600000", 1, 10.0);
    stock.m_dSettlementPrice = 10.5;
    stock.m_dLastPrice = 10.8;
    EXPECT_DOUBLE_EQ(10.5, H::getSettlementPrice(stock));
    stock.m_dSettlementPrice = 0.0;
    EXPECT_DOUBLE_EQ(10.8, H::getSettlementPrice(stock));

    // Platform 10002 reports last / open - 1 whatever the cost.
    list("SH", "600000", 1, 0.01);
    CPositionDetail p = holding(2, "SH", "600000", 100, 10.0);
    p.m_accountInfo->m_nPlatformId = 10002;
    // With this cost the usual rate would be a profit of 200 over 1. The expected 12 / 10 - 1 =
    // 0.2 shows that the cost is not looked at.
    p.m_dOpenCost = 1.0;
    H::refreshByPrice(p, quote("SH", "600000", 12.0), boost::shared_ptr<CInstrumentFee>(),
                      boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(0.2, p.m_dProfitRate);
}

TEST_F(PositionRefreshTest, BaseCostsAndCloseProfitByBrokerType)
{
    list("SF", "cu2405", 5, 10.0);
    list("SH", "600000", 1, 0.01);
    // The close amount is 4 x 5 x 70200 = 1404000. A holding of today sets its open price against
    // it, 1404000 - 1380000 = 24000; an earlier one sets the last settlement price against it,
    // 1404000 - 1390000 = 14000. A short futures holding flips the sign, a short gold holding does
    // not, and stocks get 0.
    struct {
        int brokerType;
        const char* market;
        const char* code;
        bool today;
        int direction;
        double closeProfit;
    } const cases[] = {
        {1, "SF", "cu2405", true, '0', 4 * 5 * 70200.0 - 4 * 69000.0 * 5},
        {1, "SF", "cu2405", false, '0', 4 * 5 * 70200.0 - 4 * 69500.0 * 5},
        {1, "SF", "cu2405", false, '1', -(4 * 5 * 70200.0 - 4 * 69500.0 * 5)},
        {4, "SF", "cu2405", false, '1', 4 * 5 * 70200.0 - 4 * 69500.0 * 5},  // gold keeps the sign
        {2, "SH", "600000", true, '0', 0.0},
    };
    for (const auto& c : cases) {
        CPositionDetail p = holding(c.brokerType, c.market, c.code, 2, 69000.0);
        p.m_bIsToday = c.today;
        p.m_nDirection = c.direction;
        p.m_dLastSettlementPrice = 69500.0;
        p.m_nCloseVolume = 4;
        p.m_dCloseAmount = 4 * 5 * 70200.0;
        p.m_dOpenCost = 123.0;
        H::refreshBase(p, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>());
        EXPECT_DOUBLE_EQ(c.closeProfit, p.m_dCloseProfit) << c.brokerType << " " << c.today << " " << c.direction;
        if (c.brokerType == 2) {
            EXPECT_DOUBLE_EQ(123.0, p.m_dOpenCost);  // stock costs come from the deals
        } else {
            // The cost given as 123 is replaced by 5 x 69000 x 2 = 690000, always at the open
            // price. The position cost of an earlier day uses the last settlement price, so
            // 695000.
            EXPECT_DOUBLE_EQ(5 * 69000.0 * 2, p.m_dOpenCost);
            EXPECT_DOUBLE_EQ(5 * (c.today ? 69000.0 : 69500.0) * 2, p.m_dPositionCost);
        }
    }
}

TEST_F(PositionRefreshTest, AnUnsetLastSettlementPriceCountsTheProfitFromTheOpenPrice)
{
    // A stock holding built from a deal before any quote: no last settlement price yet.
    list("SH", "600000", 1, 0.01);
    list("SF", "cu2405", 5, 10.0);
    struct {
        int brokerType;
        const char* market;
        const char* code;
        double openPrice;
        double lastPrice;
        double profit;
    } const cases[] = {
        {2, "SH", "600000", 10.00, 10.50, (10.50 - 10.00) * 1000},
        {1, "SF", "cu2405", 69000.0, 69500.0, (69500.0 - 69000.0) * 1000 * 5},
    };
    for (const auto& c : cases) {
        CPositionDetail p = holding(c.brokerType, c.market, c.code, 1000, c.openPrice);
        p.m_bIsToday = false;
        // DBL_MAX marks a price that was never set. Used in the subtraction it would give a huge
        // or infinite loss; the profit has to be counted from the open price instead, 0.50 x 1000
        // = 500 for the stock and 500 x 1000 x 5 = 2500000 for the future.
        p.m_dLastSettlementPrice = DBL_MAX;
        p.m_dLastPrice = c.lastPrice;
        p.m_dSettlementPrice = c.lastPrice;
        H::refreshBase(p, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>());
        EXPECT_TRUE(std::isfinite(p.m_dPositionProfit)) << c.brokerType;
        EXPECT_NEAR(c.profit, p.m_dPositionProfit, 1e-6) << c.brokerType;
    }
}

TEST_F(PositionRefreshTest, AMarginAtALastSettlementPriceOfZeroIsSaidOncePerInstrument)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // A code that the other tests do not use: the message is said at INFO once per instrument and
    // process, so an earlier test with the same code could use it up.
    const auto instrument = list("SF", "cu2409", 5, 10.0);
    const auto settings = boost::make_shared<CCalcInfo>();  // margin price type '1'
    CPositionDetail p = holding(1, "SF", "cu2409", 2, 70000.0);
    p.m_nDirection = ENTRUST_SELL;
    p.m_bIsToday = true;
    p.m_dLastSettlementPrice = 0.0;  // the record default, never set
    const auto f = fee(instrument, p.m_accountInfo);
    H::refresh(p, quote("SF", "cu2409", 70500.0), f, settings, false);
    // A last settlement price of 0 is taken as a price here, unlike DBL_MAX, which leads to a
    // fallback. The rate by money then gives 0, a margin that looks valid, which is why the call
    // speaks up.
    EXPECT_DOUBLE_EQ(0.0, p.m_dMargin);
    const std::string prefix = "CPositionDetailHelper::refresh : holding SF.cu2409";
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ("CPositionDetailHelper::refresh : holding SF.cu2409 of account " + p.m_accountInfo->getKey() +
                  " has last settlement price (m_dLastSettlementPrice) 0: margin computed at price 0 (margin price "
                  "type '1' reads it for a holding of today too; set it on the holding, from "
                  "CAccountData::getLastSettlement for a futures code)",
              info[0]);
    H::refresh(p, quote("SF", "cu2409", 70600.0), f, settings, false);
    // The second refresh repeats the finding at DEBUG, so the number of INFO lines stays at one.
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size()) << "once per instrument";
    EXPECT_FALSE(capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).empty());

    // Set, or read by no rule (the open price under type '4'), it says nothing.
    CPositionDetail set = holding(1, "SF", "cu2410", 2, 70000.0);
    const auto cu2410 = list("SF", "cu2410", 5, 10.0);
    set.m_bIsToday = true;
    // The holding comes with a last settlement price equal to its open price, which gives 70000 x
    // 2 x 5 x 0.1 = 70000.
    H::refresh(set, quote("SF", "cu2410", 70500.0), fee(cu2410, set.m_accountInfo), settings, false);
    EXPECT_DOUBLE_EQ(70000.0 * 2 * 5 * 0.1, set.m_dMargin);
    CPositionDetail open = holding(1, "SF", "cu2411", 2, 70000.0);
    const auto cu2411 = list("SF", "cu2411", 5, 10.0);
    open.m_bIsToday = true;
    open.m_dLastSettlementPrice = 0.0;
    // Under type '4' the margin comes from the open price. The last settlement price of 0 is not
    // read, and so it is not reported.
    settings->m_nMarginPriceType = '4';
    H::refresh(open, quote("SF", "cu2411", 70500.0), fee(cu2411, open.m_accountInfo), settings, false);
    EXPECT_DOUBLE_EQ(70000.0 * 2 * 5 * 0.1, open.m_dMargin);
    // This shortened code matches cu2410 and cu2411 but not cu2409, whose line is still in the
    // capture.
    const std::string others = "CPositionDetailHelper::refresh : holding SF.cu241";
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, others).empty());

    // A futures option is margined from settlement prices of its own: its last settlement price of 0 is not said.
    const auto io = list("IF", "IO2406-C-3500", 100, 0.2);
    CPositionDetail option = holding(5, "IF", "IO2406-C-3500", 3, 50.0);
    option.m_dLastSettlementPrice = 0.0;
    // The settings object is shared by all parts of the test, so type '1' has to be put back after
    // the '4' above. Only with it would the message be due for an ordinary future.
    settings->m_nMarginPriceType = '1';
    H::refresh(option, quote("IF", "IO2406-C-3500", 61.0), fee(io, option.m_accountInfo), settings, false);
    const std::string marginNote =
        "CPositionDetailHelper::refresh : holding IF.IO2406-C-3500 of account " + option.m_accountInfo->getKey() +
        " has last";
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, marginNote).empty());

    // Asked directly, an earlier day's holding is margined at its own last settlement price, never the store's:
    // at 0 the answer is true and the by-volume part alone, and the call says so under its own name.
    const auto cu2412 = list("SF", "cu2412", 5, 10.0);
    CPositionDetail older = holding(1, "SF", "cu2412", 2, 70000.0);
    older.m_bIsToday = false;
    older.m_dLastSettlementPrice = 0.0;
    double margin = -1.0;
    EXPECT_TRUE(H::calcMargin(older, margin, fee(cu2412, older.m_accountInfo), settings));
    EXPECT_DOUBLE_EQ(0.0, margin);
    EXPECT_EQ(std::vector<std::string>{"CPositionDetailHelper::calcMargin : holding SF.cu2412 of account " +
                                       older.m_accountInfo->getKey() +
                                       " has last settlement price (m_dLastSettlementPrice) 0: margin computed at "
                                       "price 0 (a holding of an earlier day is margined at it; set it on the "
                                       "holding, from CAccountData::getLastSettlement for a futures code)"},
              capture.messagesAt(log4cxx::Level::INFO_INT, "CPositionDetailHelper::calcMargin :"));
    // With a usable price the same holding gives 71000 x 2 x 5 x 0.1 = 71000. The sum of both
    // levels stays at 1 below, so this call wrote no line at either.
    older.m_dLastSettlementPrice = 71000.0;
    EXPECT_TRUE(H::calcMargin(older, margin, fee(cu2412, older.m_accountInfo), settings));
    EXPECT_DOUBLE_EQ(71000.0 * 2 * 5 * 0.1, margin);
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "CPositionDetailHelper::calcMargin :").size() +
                      capture.messagesAt(log4cxx::Level::DEBUG_INT, "CPositionDetailHelper::calcMargin :").size());
}

// Asked directly with settings whose price the holding leaves unset, the margin is false and untouched, as
// before, and the call names the price once per account and instrument; no settings price it at the last price.
TEST_F(PositionRefreshTest, AMarginAtAnUnsetPriceIsSaidOncePerInstrument)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto rb = list("SF", "rb2979", 10, 1.0);
    CPositionDetail p = holding(1, "SF", "rb2979", 2, 3500.0);
    p.m_bIsToday = true;
    // Type '1' tries the last settlement price and then the settlement price. Both are unset, and
    // the last price 3520 is not used as a third choice, so there is no price to compute with.
    p.m_dLastSettlementPrice = DBL_MAX;
    p.m_dSettlementPrice = DBL_MAX;
    p.m_dLastPrice = 3520.0;
    const auto f = fee(rb, p.m_accountInfo);
    const auto settings = boost::make_shared<CCalcInfo>();  // margin price type '1'
    for (int i = 0; i < 2; ++i) {
        double margin = -1.0;
        EXPECT_FALSE(H::calcMargin(p, margin, f, settings));
        // The marker must survive both calls: the repeated call fails in the same way, even though
        // its message has moved to DEBUG.
        EXPECT_DOUBLE_EQ(-1.0, margin);
    }
    const std::string prefix = "CPositionDetailHelper::calcMargin : holding SF.rb2979 of account " +
                               p.m_accountInfo->getKey() + " is margined at ";
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    ASSERT_EQ(1u, info.size());
    const std::string tail = ", which is unset (DBL_MAX): false, the margin untouched (set it, or pass no settings: "
                             "the last settlement price, else the last price)";
    EXPECT_NE(std::string::npos, info[0].find(tail)) << info[0];
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());

    double margin = -1.0;
    // Without settings the last price is an accepted fallback, so the same holding now gets 3520 x
    // 2 x 10 x 0.1 = 7040.
    EXPECT_TRUE(H::calcMargin(p, margin, f, boost::shared_ptr<CCalcInfo>()));
    EXPECT_DOUBLE_EQ(3520.0 * 2 * 10 * 0.1, margin);
}

TEST_F(PositionRefreshTest, AnEarlierDaysProfitFromALastSettlementPriceOfZeroIsSaidOncePerInstrument)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SH", "600000", 1, 0.01);
    CPositionDetail p = holding(2, "SH", "600000", 100, 9.0);
    p.m_dLastSettlementPrice = 0.0;  // the record default, never set
    H::refresh(p, quote("SH", "600000", 10.0), boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
               false);
    // Counted from 0, the profit is 10.0 x 100 = 1000, where the open price 9.0 would give 100.
    EXPECT_DOUBLE_EQ(1000.0, p.m_dPositionProfit);  // the whole value, as the record gives it
    const std::string prefix = "CPositionDetailHelper::refresh : holding SH.600000 of account";
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ("CPositionDetailHelper::refresh : holding SH.600000 of account " + p.m_accountInfo->getKey() +
                  " is of an earlier day (m_bIsToday false) with last settlement price (m_dLastSettlementPrice) 0: "
                  "position profit counted from price 0, the whole value (set the price on the holding, or "
                  "m_bIsToday to count from the open price)",
              info[0]);
    H::refresh(p, quote("SH", "600000", 10.5), boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
               false);
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size()) << "once per instrument";
    EXPECT_FALSE(capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).empty());

    // Set, of today, or unset (DBL_MAX, filled from the quote), it says nothing.
    const std::vector<std::pair<double, bool>> silent = {{9.5, false}, {0.0, true}, {DBL_MAX, false}};
    for (const auto& [last, today] : silent) {
        list("SH", "600001", 1, 0.01);
        CPositionDetail q = holding(2, "SH", "600001", 100, 9.0);
        q.m_dLastSettlementPrice = last;
        q.m_bIsToday = today;
        H::refresh(q, quote("SH", "600001", 10.0, DBL_MAX, 9.8), boost::shared_ptr<CInstrumentFee>(),
                   boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CPositionDetailHelper::refresh : holding SH.600001")
                        .empty())
            << last << " " << today;
    }
}

// An earlier day's holding without a last settlement price, at a quote with a previous close but no pre-settlement
// price, counts its profit from today's price (0): said once per account and instrument, naming the previous close.
// With the pre-settlement price, a price of its own, or of today, it says nothing.
TEST_F(PositionRefreshTest, AnUnsetLastSettlementTakenFromTodaysPriceIsSaidOnce)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SH", "600002", 1, 0.01);
    // Builds a quote with a previous close, which is set on the finished record because the quote
    // call has no argument for it here.
    const auto withPreClose = [](double last, double preSettlement) {
        const boost::shared_ptr<CPriceData> q = quote("SH", "600002", last, DBL_MAX, preSettlement);
        q->m_dPreClosePrice = 10.2;
        return q;
    };
    CPositionDetail p = holding(2, "SH", "600002", 1000, 10.0);
    p.m_dLastSettlementPrice = DBL_MAX;
    H::refresh(p, withPreClose(10.5, DBL_MAX), boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(),
               false);
    // Today's price 10.5 is written into the field itself, so the holding compares the price with
    // itself and the profit is 0 rather than the 300 since the previous close 10.2.
    EXPECT_DOUBLE_EQ(10.5, p.m_dLastSettlementPrice);
    EXPECT_DOUBLE_EQ(0.0, p.m_dPositionProfit);
    const std::string line = "CPositionDetailHelper::refreshByPrice : holding SH.600002 of account " +
                             p.m_accountInfo->getKey() +
                             " is of an earlier day with m_dLastSettlementPrice unset and a quote without "
                             "m_dPreSettlementPrice: the last settlement price is taken from today's price 10.5, so "
                             "the position profit counts from it, not from the quote's previous close 10.2 (set "
                             "m_dLastSettlementPrice to the previous close first)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    // A new record is needed for the repetition: p has kept 10.5 as its last settlement price, so
    // a second refresh of p would have nothing to report.
    CPositionDetail again = holding(2, "SH", "600002", 1000, 10.0);
    again.m_dLastSettlementPrice = DBL_MAX;
    H::refresh(again, withPreClose(10.5, DBL_MAX), boost::shared_ptr<CInstrumentFee>(),
               boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    struct Case {
        double lastSettlement;
        bool today;
        double preSettlement;
        double positionProfit;
    };
    // The first two rows count from 10.2, (10.5 - 10.2) x 1000 = 300, whether that price was on
    // the holding or in the quote. The row of today counts from the open price: (10.5 - 10.0) x
    // 1000 = 500.
    const std::vector<Case> silent = {
        {10.2, false, DBL_MAX, 300.0},  // the previous close set by the host: the day's move
        {DBL_MAX, false, 10.2, 300.0},  // the quote's pre-settlement price
        {DBL_MAX, true, DBL_MAX, 500.0},  // of today: from the open price
    };
    list("SH", "600003", 1, 0.01);
    for (const Case& c : silent) {
        CPositionDetail q = holding(2, "SH", "600003", 1000, 10.0);
        q.m_dLastSettlementPrice = c.lastSettlement;
        q.m_bIsToday = c.today;
        const boost::shared_ptr<CPriceData> price = withPreClose(10.5, c.preSettlement);
        // The lambda always makes a quote for 600002, so the code is changed here to that of the
        // holding.
        price->m_strInstrumentID = "600003";
        H::refresh(q, price, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_NEAR(c.positionProfit, q.m_dPositionProfit, 1e-6) << c.lastSettlement << " " << c.today;
    }
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CPositionDetailHelper::refreshByPrice : holding "
                                                             "SH.600003")
                    .empty());

    // A futures quote without a previous close either: the profit is 0 all the same, said with its own ending.
    list("SF", "al2609", 5, 5.0);
    CPositionDetail futures = holding(1, "SF", "al2609", 1, 20000.0);
    futures.m_dLastSettlementPrice = DBL_MAX;
    // This quote lacks a pre-settlement price and a previous close, so the message cannot name a
    // better price and has to end differently from the one above.
    H::refresh(futures, quote("SF", "al2609", 20100.0, DBL_MAX, DBL_MAX), boost::shared_ptr<CInstrumentFee>(),
               boost::shared_ptr<CCalcInfo>(), false);
    EXPECT_DOUBLE_EQ(20100.0, futures.m_dLastSettlementPrice);
    EXPECT_DOUBLE_EQ(0.0, futures.m_dPositionProfit);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "CPositionDetailHelper::refreshByPrice : holding SF.al2609 of account " +
                                      futures.m_accountInfo->getKey() +
                                      " is of an earlier day with m_dLastSettlementPrice unset and a quote without "
                                      "m_dPreSettlementPrice or m_dPreClosePrice: the last settlement price is taken "
                                      "from today's price 20100, so the position profit is 0 and a futures margin is "
                                      "at that price (set m_dLastSettlementPrice first; a futures code's is "
                                      "CAccountData::getLastSettlement)"));
}

// A futures holding of an earlier day built by hand keeps the record's last settlement price 0: its close profit is
// the whole close amount and its position cost 0. Said once per account and instrument; a set price or a holding
// of today says nothing. The code is this test's own.
TEST_F(PositionRefreshTest, AnEarlierDaysCostFromALastSettlementPriceOfZeroIsSaidOncePerInstrument)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("DF", "i2988", 100, 0.5);
    CPositionDetail p = holding(1, "DF", "i2988", 5, 800.0);
    p.m_dLastSettlementPrice = 0.0;  // the record default, never set
    p.m_nCloseVolume = 5;
    p.m_dCloseAmount = 5 * 820.0 * 100;
    // The base step alone is called, twice, for one line at each level. It does not repair the
    // price of 0, so the same record can be used again.
    for (int i = 0; i < 2; ++i) {
        H::refreshBase(p, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>());
    }
    // The amount 5 x 820 x 100 = 410000 has nothing taken off. With a last settlement price of 800
    // it would be 410000 - 400000 = 10000.
    EXPECT_DOUBLE_EQ(410000.0, p.m_dCloseProfit) << "the whole close amount, as the record gives it";
    EXPECT_DOUBLE_EQ(0.0, p.m_dPositionCost);
    const std::string line = "CPositionDetailHelper::refreshBase : holding DF.i2988 of account " +
                             p.m_accountInfo->getKey() +
                             " is of an earlier day (m_bIsToday false) with last settlement price "
                             "(m_dLastSettlementPrice) 0: position cost and close profit counted from price 0 (set "
                             "the price on the holding, or m_bIsToday to count from the open price)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // The holding of today also has a price of 0 but counts from its open price, so there is
    // nothing to report. The two rows use a code of their own, which keeps them apart from the
    // lines already captured.
    for (const auto& [last, today] : std::vector<std::pair<double, bool>>{{800.0, false}, {0.0, true}}) {
        list("DF", "i2989", 100, 0.5);
        CPositionDetail q = holding(1, "DF", "i2989", 5, 800.0);
        q.m_dLastSettlementPrice = last;
        q.m_bIsToday = today;
        H::refreshBase(q, boost::shared_ptr<CInstrumentFee>(), boost::shared_ptr<CCalcInfo>());
        EXPECT_FALSE(capture.contains("holding DF.i2989")) << last << " " << today;
    }
}

TEST_F(PositionRefreshTest, FuturesOptionPremiumFromTheQuote)
{
    const auto option = list("IF", "IO2406-C-3500", 100, 0.2);
    CPositionDetail p = holding(5, "IF", "IO2406-C-3500", 3, 50.0);
    p.m_dLastPrice = 61.0;
    // No quote has been pushed, so the option is valued at its own last price: 3 x 61 x 100 =
    // 18300 for both the premium and the value.
    H::refreshFtOptionProfit(p, boost::shared_ptr<CInstrumentFee>());
    EXPECT_DOUBLE_EQ(3 * 61.0 * 100, p.m_dRoyalty);
    EXPECT_DOUBLE_EQ(3 * 61.0 * 100, p.m_dInstrumentValue);

    // Night trading hours of the commodity exchanges: a CFFEX option stays at the quote's settlement price.
    registerStore(p, "20240108", "20240105");
    // The last price 61 and the settlement price 58 differ, so the result shows which one was
    // taken during the night hours.
    const auto settled = quote("IF", "IO2406-C-3500", 61.0, 58.0);
    settled->m_nPlatformId = 20001;
    m_scope.primitive()->pushPrice(settled);
    p.m_nDirection = '1';
    H::refreshFtOptionProfit(p, boost::shared_ptr<CInstrumentFee>());
    // The short side turns the sign of the premium, -17400, while the value stays positive at
    // 17400.
    EXPECT_DOUBLE_EQ(-3 * 58.0 * 100, p.m_dRoyalty);
    EXPECT_DOUBLE_EQ(3 * 58.0 * 100, p.m_dInstrumentValue);
}

TEST_F(PositionRefreshTest, FuturesOptionIntrinsicValueAgainstTheUnderlying)
{
    // A CFFEX index option against the index quote, its own multiple.
    list("IF", "IO2406-C-3500", 100, 0.2);
    list("IF", "IO2406-P-3500", 100, 0.2);
    // The quote is pushed for SH.000300, not for a code of the option's own market: this is where
    // the price of the underlying index is looked up.
    const auto index = quote("SH", "000300", 3600.0);
    index->m_nPlatformId = 10000;
    m_scope.primitive()->pushPrice(index);
    CPositionDetail call = holding(5, "IF", "IO2406-C-3500", 3, 50.0);
    call.m_dLastPrice = 61.0;
    H::refreshFtOptionProfit(call, boost::shared_ptr<CInstrumentFee>());
    // The strike is read from the option's code: (3600 - 3500) x 3 x 100 = 30000. The put gives
    // the same amount with a minus sign, so the figure may be negative although an option's
    // intrinsic value is normally cut off at 0.
    EXPECT_DOUBLE_EQ((3600.0 - 3500.0) * 3 * 100, call.m_dRealHoldMargin);
    CPositionDetail put = holding(5, "IF", "IO2406-P-3500", 3, 50.0);
    put.m_dLastPrice = 20.0;
    H::refreshFtOptionProfit(put, boost::shared_ptr<CInstrumentFee>());
    EXPECT_DOUBLE_EQ((3500.0 - 3600.0) * 3 * 100, put.m_dRealHoldMargin);  // no floor at zero

    // A commodity option against its future, the future's multiple.
    list("DF", "m2405-C-3000", 10, 0.5);
    list("DF", "m2405", 10, 1.0);
    const auto future = quote("DF", "m2405", 3100.0);
    future->m_nPlatformId = 11;
    m_scope.primitive()->pushPrice(future);
    CPositionDetail commodity = holding(5, "DF", "m2405-C-3000", 2, 80.0);
    commodity.m_dLastPrice = 120.0;
    commodity.m_dRealHoldMargin = -7.0;
    H::refreshFtOptionProfit(commodity, boost::shared_ptr<CInstrumentFee>());
    EXPECT_DOUBLE_EQ(2 * 120.0 * 10, commodity.m_dRoyalty);
    // Option and future both have multiple 10 here, so this line cannot tell which was used. The
    // test with the unlisted future below tells them apart.
    EXPECT_DOUBLE_EQ((3100.0 - 3000.0) * 2 * 10, commodity.m_dRealHoldMargin);

    // Without an underlying price the intrinsic value stays.
    m_scope.primitive()->clearPrices();
    // A marker again, in place of the 2000 computed above: without a price for the future the
    // field is not set to 0 but left alone.
    commodity.m_dRealHoldMargin = -7.0;
    H::refreshFtOptionProfit(commodity, boost::shared_ptr<CInstrumentFee>());
    EXPECT_DOUBLE_EQ(-7.0, commodity.m_dRealHoldMargin);
}

TEST_F(PositionRefreshTest, AnUnlistedUnderlyingFutureCountsMultipleOneAndIsSaidOncePerFuture)
{
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("DF", "m2405-C-3000", 10, 0.5);  // the option only: its future m2405 is not listed
    const auto future = quote("DF", "m2405", 3100.0);
    future->m_nPlatformId = 11;
    m_scope.primitive()->pushPrice(future);
    CPositionDetail commodity = holding(5, "DF", "m2405-C-3000", 2, 80.0);
    commodity.m_dLastPrice = 120.0;
    H::refreshFtOptionProfit(commodity, boost::shared_ptr<CInstrumentFee>());
    EXPECT_DOUBLE_EQ(2 * 120.0 * 10, commodity.m_dRoyalty);  // the option's own multiple
    // The missing future costs a factor of 10: 100 x 2 x 1 = 200 instead of 2000, while the
    // premium above still uses the option's multiple, 2 x 120 x 10 = 2400.
    EXPECT_DOUBLE_EQ((3100.0 - 3000.0) * 2 * 1, commodity.m_dRealHoldMargin);
    const std::string prefix = "refreshFtOptionProfit : the underlying future DF.m2405";
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT, prefix);
    ASSERT_EQ(1u, info.size());
    EXPECT_EQ("refreshFtOptionProfit : the underlying future DF.m2405 of option m2405-C-3000 is not in the data "
              "center: the intrinsic value (m_dRealHoldMargin) counts multiple 1 (list the future under the option's "
              "market)",
              info[0]);
    // The same call again, with the future still not listed, moves the message to DEBUG.
    H::refreshFtOptionProfit(commodity, boost::shared_ptr<CInstrumentFee>());
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size()) << "once per future";
    EXPECT_FALSE(capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).empty());

    // Listed, it counts the future's multiple and says nothing more.
    list("DF", "m2405", 10, 1.0);
    H::refreshFtOptionProfit(commodity, boost::shared_ptr<CInstrumentFee>());
    EXPECT_DOUBLE_EQ((3100.0 - 3000.0) * 2 * 10, commodity.m_dRealHoldMargin);
    // The count is still the one line from the first call; once the future is listed, the refresh
    // adds nothing at INFO.
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());
}

TEST_F(PositionRefreshTest, FuturesOptionHoldingsOfAFuturesAccount)
{
    const auto option = list("DF", "m2405-C-3000", 10, 0.5);
    CPositionDetail p = holding(5, "DF", "m2405-C-3000", 2, 80.0);
    registerStore(p, "20240105", "20240105");
    p.m_bIsToday = true;
    p.m_nCloseVolume = 1;
    p.m_dCloseAmount = 1000.0;
    p.m_dLastPrice = 95.0;
    const auto f = fee(option, p.m_accountInfo);
    // The base step is enough to value the option: the premium and the value are 2 x 95 x 10 =
    // 1900 and the floating profit (95 - 80) x 2 x 10 = 300, all from the holding's last price.
    H::refreshBase(p, f, boost::shared_ptr<CCalcInfo>());
    EXPECT_DOUBLE_EQ(0.0, p.m_dCloseProfit);  // an option's premium is no close profit
    EXPECT_DOUBLE_EQ(2 * 95.0 * 10, p.m_dRoyalty);
    EXPECT_DOUBLE_EQ(2 * 95.0 * 10, p.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ((95.0 - 80.0) * 2 * 10, p.m_dFloatProfit);

    // Option price type '5': the margin is taken at the settlement price (the last price when unusable).
    const auto settings = boost::make_shared<CCalcInfo>();
    settings->m_nOptionPriceType = '5';
    // Type '4' would ask for the open price 80. The expected margin is at 95, so the option price
    // type decides for an option and the margin price type does not.
    settings->m_nMarginPriceType = '4';
    // Makes the settlement price unusable, so the margin has to fall back to the last price 95.
    p.m_dSettlementPrice = 0.0;
    double margin = -1.0;
    double expected = -1.0;
    const bool ok = CInstrumentFeeHelper::calcMargin(f, p.m_nDirection, p.m_nHedgeFlag, 95.0, 2, expected);
    EXPECT_EQ(ok, H::calcMargin(p, margin, f, settings));
    EXPECT_DOUBLE_EQ(expected, margin);
}

TEST_F(PositionRefreshTest, GoldHoldingsTakeTheGoldMargin)
{
    const auto gold = list("SGE", "Au(T+D)", 1000, 0.01);
    CPositionDetail p = holding(4, "SGE", "Au(T+D)", 3, 450.0);
    p.m_dLastSettlementPrice = 455.0;
    const auto f = fee(gold, p.m_accountInfo);
    double expected = -1.0;
    // The expected margin is at the open price 450, although the last settlement price is 455 and
    // the holding is not one of today. Gold so differs from futures, which would take 455 here.
    const bool ok = CGoldInstrumentFeeHelper::calcMargin(f, '0', '1', 450.0, 3, expected);
    double margin = -1.0;
    EXPECT_EQ(ok, H::calcMargin(p, margin, f, boost::shared_ptr<CCalcInfo>()));
    EXPECT_DOUBLE_EQ(expected, margin);
}

TEST_F(PositionRefreshTest, VolumeChangesOfStockHoldings)
{
    // The value per unit stays the same: 1200 / 100 = 12. Adding 100 units gives 200 x 12 = 2400,
    // an open price of 1000 / 200 = 5 and a profit of 1400. Selling 50 leaves 600 and raises the
    // open price to 20, since the cost is not reduced. Selling everything gives an open price of 0
    // rather than a division by the empty volume.
    struct {
        int brokerType;
        int change;
        bool usableNow;
        double openCost;
        int64_t volume;
        double openPrice;
        double marketValue;
        double profitRate;
    } const cases[] = {
        {2, 100, false, 1000.0, 200, 5.0, 2400.0, 1.4},
        {3, -50, true, 1000.0, 50, 20.0, 600.0, -0.4},
        {2, -100, true, 1000.0, 0, 0.0, 0.0, -1.0},
        {2, 100, false, 0.0, 200, 0.0, 2400.0, -1.0},  // no cost: -1
    };
    for (const auto& c : cases) {
        CPositionDetail p = holding(c.brokerType, "SH", "600000", 100, 10.0);
        p.m_dOpenCost = c.openCost;
        p.m_dMarketValue = 1200.0;
        p.m_dInstrumentValue = 1200.0;
        p.m_nCanUseVolume = 100;
        p.m_nOnRoadVolume = 0;
        H::refreshByVolChange(p, c.change, c.usableNow);
        EXPECT_EQ(c.volume, p.m_nVolume);
        EXPECT_DOUBLE_EQ(c.openPrice, p.m_dOpenPrice);
        EXPECT_DOUBLE_EQ(c.openCost, p.m_dPositionCost);
        EXPECT_DOUBLE_EQ(c.marketValue, p.m_dMarketValue);
        EXPECT_DOUBLE_EQ(c.marketValue, p.m_dInstrumentValue);
        EXPECT_DOUBLE_EQ(c.marketValue - c.openCost, p.m_dPositionProfit);
        // The change is booked in one of two places: with usableNow in the usable volume,
        // otherwise in m_nOnRoadVolume. The other one keeps its value.
        EXPECT_EQ(c.usableNow ? 100 + c.change : 100, p.m_nCanUseVolume);
        EXPECT_EQ(c.usableNow ? 0 : c.change, p.m_nOnRoadVolume);
        if (c.openCost != 0.0) {
            EXPECT_NEAR((c.marketValue - c.openCost) / c.openCost, p.m_dProfitRate, 1e-12);
        } else {
            EXPECT_DOUBLE_EQ(-1.0, p.m_dProfitRate);
        }
    }
    // Other accounts and a zero change leave the holding.
    for (const auto& other : {std::make_pair(1, 100), std::make_pair(2, 0)}) {
        CPositionDetail p = holding(other.first, "SH", "600000", 100, 10.0);
        const boost::shared_ptr<IData> before = p.copy();
        H::refreshByVolChange(p, other.second, true);
        EXPECT_TRUE(before->isEqual(p));
    }
    // A volume change from nothing leaves no value.
    CPositionDetail empty = holding(2, "SH", "600000", 0, 0.0);
    // With a volume of 0 there is no value per unit to scale by, so the leftover 50 is dropped and
    // not spread over the 10 new units.
    empty.m_dMarketValue = 50.0;
    H::refreshByVolChange(empty, 10, true);
    EXPECT_DOUBLE_EQ(0.0, empty.m_dMarketValue);
}

// refresh looks the instrument up once and shares what it asks about the holding between its two steps: every kind
// of holding must come out as from the base step followed by the price step, in every state of the futures market.
TEST_F(PositionRefreshTest, RefreshLeavesTheHoldingAsTheBaseStepThenThePriceStep)
{
    const auto cu = list("SF", "cu2405", 5, 10.0);
    const auto option = list("DF", "m2405-C-3000", 10, 0.5);
    const auto stock = list("SH", "600000", 1, 0.05);
    const auto hk = list("HGT", "00700", 100, 0.2);
    list("SH", "010107", 10, 0.001);
    ConfigCollector::instance()->setGroup("isNeedFixPriceByNonTradeMonetaryFund", {"SH/511990"});
    ConfigCollector::instance()->setPlatformGroup("isNeedFixMonetaryFundValue", {11});
    list("SH", "511990", 1, 0.001);
    // Known to the fee record only.
    const auto unlisted = boost::make_shared<CInstrumentDetail>();
    unlisted->ExchangeID = "DF";
    unlisted->InstrumentID = "m2409-P-2800";
    unlisted->VolumeMultiple = 10;
    unlisted->PriceTick = 0.5;
    unlisted->DayCountFromIPO = 100;

    const auto optionSettings = boost::make_shared<CCalcInfo>();
    optionSettings->m_nOptionPriceType = '5';
    optionSettings->m_nMarginPriceType = '2';
    const auto none = boost::shared_ptr<CCalcInfo>();

    // The rows mix holdings and fee records on purpose: a future with the fee record of an option
    // and the reverse, a quote of another code, and no fee record at all. These are the places
    // where a fact looked up once and shared between the steps could be the wrong one.
    struct {
        const char* label;
        CPositionDetail position;
        boost::shared_ptr<CInstrumentDetail> feeInstrument;
        boost::shared_ptr<CPriceData> price;
        boost::shared_ptr<CCalcInfo> settings;
    } cases[] = {
        {"stock", holding(2, "SH", "600000", 300, 9.5), stock, quote("SH", "600000", 10.123), none},
        {"stock, quote of another code", holding(2, "SH", "600000", 300, 9.5), stock, quote("SZ", "000001", 10.123),
         none},
        {"bond with interest", holding(2, "SH", "010107", 10, 99.0), boost::shared_ptr<CInstrumentDetail>(),
         quote("SH", "010107", 100.25), none},
        {"money-market fund", holding(2, "SH", "511990", 100, 100.0), stock, quote("SH", "511990", 100.2), none},
        {"future", holding(1, "SF", "cu2405", 2, 69000.0), cu, quote("SF", "cu2405", 70123.0, 70100.0), none},
        {"future, fee record of an option", holding(1, "SF", "cu2405", 2, 69000.0), option,
         quote("SF", "cu2405", 70123.0), optionSettings},
        {"written option", holding(5, "DF", "m2405-C-3000", 2, 80.0), option, quote("DF", "m2405-C-3000", 95.5),
         optionSettings},
        {"bought option, fee record of a future", holding(5, "DF", "m2405-C-3000", 2, 80.0), cu,
         quote("DF", "m2405-C-3000", 95.5), none},
        {"option known to the fee record only", holding(1, "DF", "m2409-P-2800", 3, 40.0), unlisted,
         quote("DF", "m2409-P-2800", 42.0), optionSettings},
        {"connect", holding(7, "HGT", "00700", 100, 300.0), hk, quote("HGT", "00700", 320.2), none},
    };
    // The records are varied after the table is built: holdings of today, one with closed volume
    // and an unset margin, a short option and a margin of 0. They steer the rows into different
    // branches of the two steps.
    cases[1].position.m_bIsToday = true;
    cases[4].position.m_bIsToday = true;
    cases[4].position.m_nCloseVolume = 1;
    cases[4].position.m_dCloseAmount = 350000.0;
    cases[4].position.m_dMargin = DBL_MAX;
    cases[6].position.m_nDirection = '1';
    cases[8].position.m_dMargin = 0.0;

    const struct {
        // The three states come from two inputs: the trade day of "SF", which differs from the
        // "20240105" of "IF" in the night state, and the exchange status, which is '6' when
        // closed.
        const char* label;
        const char* sfDay;
        int status;
    } states[] = {{"open", "20240105", '2'}, {"closed", "20240105", '6'}, {"night", "20240108", '2'}};
    // The refresh with the DEBUG lines off, as in production; the two steps with them on, which has every step
    // compute all it logs.
    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    for (const auto& state : states) {
        // The holdings in the table belong to futures accounts of both broker types, so a store is
        // registered for each, and the state is set on both markets.
        for (const int brokerType : {1, 5}) {
            const auto store = registerStore(holding(brokerType, "SF", "cu2405", 1, 0.0), state.sfDay, "20240105");
            setStatus(store, "SF", state.status);
            setStatus(store, "DF", state.status);
        }
        for (const bool useSettlementPrice : {false, true}) {
            for (const auto& c : cases) {
                const auto f = c.feeInstrument ? fee(c.feeInstrument, c.position.m_accountInfo)
                                               : boost::shared_ptr<CInstrumentFee>();
                CPositionDetail once = c.position;
                H::refresh(once, c.price, f, c.settings, useSettlementPrice);
                CPositionDetail stepwise = c.position;
                // Turned on for the stepwise run alone and turned off again below; if it stayed
                // on, the next row's refresh would no longer run with its DEBUG lines off.
                g_QNStdLogger->setLevel(log4cxx::Level::getDebug());
                H::refreshBase(stepwise, f, c.settings);
                H::refreshByPrice(stepwise, c.price, f, c.settings, useSettlementPrice);
                g_QNStdLogger->setLevel(log4cxx::Level::getInfo());
                EXPECT_TRUE(once.isEqual(stepwise)) << state.label << ", " << c.label << ", " << useSettlementPrice;
                // Without this check two untouched records would also count as equal, and a
                // refresh that did nothing would pass.
                EXPECT_FALSE(once.isEqual(c.position)) << state.label << ", " << c.label;  // it was valued
            }
        }
    }
    // A quote of another code goes on the tick of that code, not on the holding's.
    CPositionDetail other = cases[1].position;
    H::refresh(other, cases[1].price, fee(stock, other.m_accountInfo), none, false);
    const double otherTick = DataHelper::getPriceTick("SZ", "000001", 10.123);
    // If the two ticks were equal, the comparison below would pass with either of them, so the
    // test insists on a difference first.
    ASSERT_NE(0.05, otherTick);
    EXPECT_DOUBLE_EQ(roundToStep(10.123, otherTick), other.m_dLastPrice);
}

// A refresh computes the margin three times (the base step's valuation, the price step, its valuation). Each step
// takes the margin price of the holding as that step finds it: the last one decides.
TEST_F(PositionRefreshTest, EachMarginStepTakesThePriceAsItFindsIt)
{
    const auto stock = list("SH", "600000", 1, 0.01);
    const auto byLastPrice = boost::make_shared<CCalcInfo>();
    byLastPrice->m_nMarginPriceType = '2';   // today holdings: the settlement price, which the quote sets
    const auto byLastSettlement = boost::make_shared<CCalcInfo>();
    byLastSettlement->m_nMarginPriceType = '1';
    const auto unsetRates = fee(stock, holding(2, "SH", "600000", 1, 1.0).m_accountInfo);
    // A rate record that exists but has no values, unlike a missing one: the margin cannot be
    // computed from it, and the 123.0 put on the holding has to survive all three steps.
    unsetRates->m_vecMarginRates[0] = boost::make_shared<CMarginRateDetail>();   // every rate unset

    // The quote gives a settlement price of 10.12, so type '2' ends at 300 x 10.12 x 0.1 = 303.6
    // for a holding of today. Type '1', and any holding of an earlier day, stays at the last
    // settlement price: 300 x 9.5 x 0.1 = 285.
    struct {
        const char* label;
        bool today;
        boost::shared_ptr<CCalcInfo> settings;
        bool unset;
        double margin;
    } cases[] = {
        {"today, new settlement price", true, byLastPrice, false, 300 * 10.12 * 0.1},
        {"today, last settlement price", true, byLastSettlement, false, 300 * 9.5 * 0.1},
        {"yesterday: last settlement price", false, byLastPrice, false, 300 * 9.5 * 0.1},
        {"unset rates keep the margin", true, byLastPrice, true, 123.0},
    };
    // With the DEBUG lines off, as in production, and on.
    for (const log4cxx::LevelPtr& level : {log4cxx::Level::getInfo(), log4cxx::Level::getDebug()}) {
        test::CLogCenterGuard centre;
        utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
        test::CLogCapture capture(g_QNStdLogger, level);
        for (const auto& c : cases) {
            CPositionDetail position = holding(2, "SH", "600000", 300, 9.5);
            position.m_bIsToday = c.today;
            // If the margin of the base step were kept, the first row would end at 300 x 9.0 x 0.1
            // = 270.
            position.m_dSettlementPrice = 9.0;   // the base step's valuation sees this one
            position.m_dMargin = 123.0;
            position.m_nHedgeFlag = '1';
            const auto f = c.unset ? unsetRates : fee(stock, position.m_accountInfo);
            H::refresh(position, quote("SH", "600000", 10.123), f, c.settings, false);
            EXPECT_DOUBLE_EQ(10.12, position.m_dSettlementPrice) << c.label << ", " << level->toInt();
            EXPECT_NEAR(c.margin, position.m_dMargin, 1e-9) << c.label << ", " << level->toInt();
        }
    }
}

// With the fee helper's DEBUG lines on, every margin step writes its line, in the order of the steps, and the
// holding ends as with the lines off.
TEST_F(PositionRefreshTest, EveryMarginStepWritesItsLineWhenDebugIsOn)
{
    const auto stock = list("SH", "600000", 1, 0.01);
    CPositionDetail start = holding(2, "SH", "600000", 300, 9.5);
    start.m_nHedgeFlag = '1';
    const auto f = fee(stock, start.m_accountInfo);
    const auto price = quote("SH", "600000", 10.123);

    // Both runs start from the same record, so the comparison at the end shows whether logging has
    // any influence on the result.
    CPositionDetail quiet = start;
    {
        test::CLogCenterGuard centre;
        utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
        test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
        H::refresh(quiet, price, f, boost::shared_ptr<CCalcInfo>(), false);
        // At INFO level the refresh of a complete holding must write nothing at all.
        EXPECT_TRUE(capture.messages().empty());
    }

    test::CLogCenterGuard centre;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    CPositionDetail loud = start;
    H::refresh(loud, price, f, boost::shared_ptr<CCalcInfo>(), false);
    std::vector<std::string> steps;
    // Collects the known beginnings in the order in which the messages were written and passes
    // over all other lines. The margin text includes the amount 300 x 9.5 x 0.1 = 285 and the
    // price, so a margin line with other figures would be missing from the list.
    for (const std::string& message : capture.messages()) {
        for (const char* step : {"qnservice::CPositionDetailHelper::refreshDynamic,",
                                 "qnservice::CPositionDetailHelper::refreshByPrice,",
                                 "CInstrumentFeeHelper::calcMargin : fee = 285.000000, dPrice = 9.500000"}) {
            if (message.compare(0, std::char_traits<char>::length(step), step) == 0) {
                steps.push_back(step);
            }
        }
    }
    // Three pairs, one for each time the margin is computed: the valuation of the base step, the
    // price step, and the valuation that the price step runs afterwards. A margin that was reused
    // without asking the helper would leave a gap here.
    const std::vector<std::string> expected = {
        "qnservice::CPositionDetailHelper::refreshDynamic,",
        "CInstrumentFeeHelper::calcMargin : fee = 285.000000, dPrice = 9.500000",
        "qnservice::CPositionDetailHelper::refreshByPrice,",
        "CInstrumentFeeHelper::calcMargin : fee = 285.000000, dPrice = 9.500000",
        "qnservice::CPositionDetailHelper::refreshDynamic,",
        "CInstrumentFeeHelper::calcMargin : fee = 285.000000, dPrice = 9.500000",
    };
    EXPECT_EQ(expected, steps);
    EXPECT_TRUE(loud.isEqual(quiet));
    EXPECT_DOUBLE_EQ(285.0, loud.m_dMargin);
}

// The margin step asks the fee helper with the futures-option form of the fee record's own instrument, which need
// not be the holding's.
TEST_F(PositionRefreshTest, MarginFollowsTheFormOfTheFeeRecordsInstrument)
{
    const auto cu = list("SF", "cu2405", 5, 10.0);
    const auto option = list("DF", "m2405-C-3000", 10, 0.5);
    const auto unlisted = boost::make_shared<CInstrumentDetail>();
    unlisted->ExchangeID = "DF";
    unlisted->InstrumentID = "m2409-P-2800";
    unlisted->VolumeMultiple = 10;
    unlisted->DayCountFromIPO = 100;

    // The margin follows the fee record even where it does not fit the holding. A future of two
    // lots with an option's record gets 0, because a bought option holds no margin, and the option
    // with the record of the future takes its multiple 5 as well: 2 x 80 x 5 x 0.1 = 80.
    struct {
        const char* label;
        CPositionDetail position;
        boost::shared_ptr<CInstrumentDetail> feeInstrument;
        double margin;
    } cases[] = {
        {"future, its own fee record: 10% of the value", holding(1, "SF", "cu2405", 2, 69000.0), cu,
         2 * 69000.0 * 5 * 0.1},
        {"future, the record of an option: a bought option holds none", holding(1, "SF", "cu2405", 2, 69000.0),
         option, 0.0},
        {"option, the record of a future: by the rates", holding(5, "DF", "m2405-C-3000", 2, 80.0), cu,
         2 * 80.0 * 5 * 0.1},
        {"option known to the fee record only: a bought option holds none", holding(1, "DF", "m2409-P-2800", 3, 40.0),
         unlisted, 0.0},
    };
    for (const auto& c : cases) {
        const auto f = fee(c.feeInstrument, c.position.m_accountInfo);
        // The fee helper answering the question itself.
        double direct = -1.0;
        // The expected value is first confirmed with the helper itself, at the holding's last
        // settlement price. The two refreshes below are then held to the same figure, so neither
        // may bring in its own view of the holding's instrument.
        ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(f, c.position.m_nDirection, c.position.m_nHedgeFlag,
                                                     c.position.m_dLastSettlementPrice,
                                                     static_cast<int>(c.position.m_nVolume), direct))
            << c.label;
        EXPECT_DOUBLE_EQ(c.margin, direct) << c.label;

        CPositionDetail dynamic = c.position;
        // Differs from every expected margin, including the two that are 0, so a margin that is
        // not written cannot pass.
        dynamic.m_dMargin = 123.0;
        H::refreshDynamic(dynamic, f, boost::shared_ptr<CCalcInfo>(), boost::shared_ptr<CInstrumentDetail>());
        EXPECT_DOUBLE_EQ(c.margin, dynamic.m_dMargin) << c.label;

        CPositionDetail refreshed = c.position;
        refreshed.m_dMargin = 123.0;
        // The quote of 1.0 is far from every other price. The margin is the same as before,
        // because a holding of an earlier day takes the last settlement price whatever is quoted.
        H::refresh(refreshed, quote(c.position.m_strExchangeID, c.position.m_strInstrumentID, 1.0), f,
                   boost::shared_ptr<CCalcInfo>(), false);
        EXPECT_DOUBLE_EQ(c.margin, refreshed.m_dMargin) << c.label;
    }
}

}  // namespace

// Stands behind the end of the unnamed namespace and can still use its names, since these are
// visible in the rest of the file.
TEST_F(PositionRefreshTest, FuturesOptionIntrinsicValueFromTheUnderlyingPrice)
{
    list("IF", "IO2406-C-4000", 100, 0.2);
    list("IF", "IO2406-P-4000", 100, 0.2);
    list("DF", "m2405", 10, 1.0);
    // Calls count underlying less strike, puts strike less underlying, times 2 lots and a
    // multiple. The index option takes its own 100: 100 x 2 x 100 = 20000, and -20000 out of the
    // money. The commodity rows take the multiple of the future, 10 for the listed m2405, and 1
    // for y2405, which is not listed.
    struct {
        const char* label;
        const char* market;
        const char* code;
        double underlying;
        double margin;
    } const cases[] = {
        {"index call in the money", "IF", "IO2406-C-4000", 4100.0, 20000.0},
        {"index call out of the money, no floor", "IF", "IO2406-C-4000", 3900.0, -20000.0},
        {"index put", "IF", "IO2406-P-4000", 3900.0, 20000.0},
        {"commodity call, the future's multiple", "DF", "m2405-C-3000", 3100.0, 100 * 2 * 10.0},
        {"commodity put, no future listed: multiple 1", "DF", "y2405-P-8000", 7900.0, 100 * 2 * 1.0},
    };
    for (const auto& c : cases) {
        CPositionDetail p = holding(5, c.market, c.code, 2, 50.0);
        p.m_dRealHoldMargin = 7.0;
        // The underlying price is handed in directly, so the code in the quote does not matter;
        // the strike comes from the code of the holding.
        H::refreshFtOptionInstrumentValueAndMargin(p, quote(c.market, "underlying", c.underlying));
        EXPECT_DOUBLE_EQ(c.margin, p.m_dRealHoldMargin) << c.label;
    }
    // No usable underlying price and codes without an underlying leave the margin alone.
    CPositionDetail p = holding(5, "IF", "IO2406-C-4000", 2, 50.0);
    p.m_dRealHoldMargin = 7.0;
    H::refreshFtOptionInstrumentValueAndMargin(p, boost::shared_ptr<CPriceData>());
    // An unset price and a price of 0 are both treated as no price. Taken at face value, 0 would
    // give (0 - 4000) x 2 x 100 = -800000.
    H::refreshFtOptionInstrumentValueAndMargin(p, quote("IF", "x", DBL_MAX));
    H::refreshFtOptionInstrumentValueAndMargin(p, quote("IF", "x", 0.0));
    // The code is emptied last: the price in the next call is usable, so the missing code is the
    // only thing left that can stop the calculation.
    p.m_strInstrumentID.clear();
    H::refreshFtOptionInstrumentValueAndMargin(p, quote("IF", "x", 4100.0));
    EXPECT_DOUBLE_EQ(7.0, p.m_dRealHoldMargin);
}
