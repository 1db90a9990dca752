// Stock-option holdings at a new price of their underlying stock (underlying price on the stock's tick, option
// and real holding margins by side flag, margin method and platform) and the light refresh of portfolio
// holdings (prices, values, profits and profit rate, price fallbacks, repos and bonds, records left unchanged).
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/CapturingAppender.h"
#include "../support/PositionValuationFixture.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "utils/LogCenter.h"

namespace {

using namespace qnservice;
using H = CPositionDetailHelper;
using test::CLogCapture;

const boost::shared_ptr<CInstrumentFee> kNoFee;
const boost::shared_ptr<CCalcInfo> kNoSettings;

// True when an entry of exactly this level begins with the given text. rfind with position 0 can
// match at the front only, so a message that has the text further on does not count.
bool logged(const CLogCapture& capture, int level, const std::string& start)
{
    for (const auto& e : capture.entries()) {
        if (e.level == level && e.message.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Sets up an option with multiple 10000 and tick 0.0001 and its underlying stock with tick 0.001.
// The fee record holds the same option object as m_option, so a test that changes m_option also
// changes what the margin calculation reads.
class StockOptionByStockPriceTest : public test::CPositionValuationFixture {
protected:
    void SetUp() override
    {
        CPositionValuationFixture::SetUp();
        m_option = list("SHO", "10000001", 10000, 0.0001);
        // The literal is split because a hex escape takes in every hex digit after it: written in
        // one piece, the 3 would become part of the escape.
        m_option->InstrumentName = "50ETF\xE8\xB4\xAD" "3月3200";
        m_option->OptionPrice = 3.2;
        m_option->MarginPerContract = 3000.0;
        m_option->UnderlyingMarket = "SH";
        m_option->UnderlyingCode = "510050";
        m_stock = list("SH", "510050", 1, 0.001);
        m_fee = boost::make_shared<CInstrumentFee>();
        m_fee->m_instrumentDetail = m_option;
        m_fee->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();
    }

    // A short holding of 10 contracts with 4 covered, which leaves 6 to be margined; the expected
    // margins are asked for 6. The real margin starts at -1.0, so a run that does not compute it
    // can be recognised.
    CPositionDetail shortHolding() const
    {
        CPositionDetail p = holding(6, "SHO", "10000001", 10, 0.05);
        p.m_nDirection = '1';
        p.m_nSideFlag = '1';
        p.m_nCoveredVolume = 4;
        p.m_dRealHoldMargin = -1.0;
        return p;
    }

    boost::shared_ptr<CInstrumentDetail> m_option;
    boost::shared_ptr<CInstrumentDetail> m_stock;
    boost::shared_ptr<CInstrumentFee> m_fee;
};

TEST_F(StockOptionByStockPriceTest, MarginsBySideFlagAndMarginMethod)
{
    // Each row says which of the two margins gets computed. A margin that is not computed must
    // still show its starting value: DBL_MAX for the option margin, -1.0 for the real one. Margin
    // method 1 drops the real margin alone, while the platform group drops both.
    struct {
        const char* label;
        int sideFlag;
        int marginMethod;  // -1: not configured (0)
        bool notCalcMargin;
        bool optionMargin;  // computed
        bool realMargin;    // computed
    } const cases[] = {
        {"short carrying margin", '1', -1, false, true, true},
        {"margin method 3", '1', 3, false, true, true},
        {"margin method 1: no real margin", '1', 1, false, true, false},
        {"covered", '2', -1, false, false, false},
        {"long", '0', -1, false, false, false},
        {"platform calculates no margins", '1', -1, true, false, false},
    };
    for (const auto& c : cases) {
        // Settings outlive a row, so they are cleared first; otherwise the margin method of one
        // row would still hold in the next.
        ConfigCollector::instance()->clear();
        if (c.marginMethod >= 0) {
            ConfigCollector::instance()->setSetting("getMarginCalcMethod", "11", c.marginMethod);
        }
        if (c.notCalcMargin) {
            ConfigCollector::instance()->setPlatformGroup("notCalcMarginPts", {11});
        }
        CPositionDetail p = shortHolding();
        p.m_nSideFlag = c.sideFlag;
        H::refreshByStockPrice_StockOption(p, quote("SH", "510050", 3.0456), m_fee, kNoSettings);
        // The price 3.0456 already lies on the option's tick of 0.0001 and would stay as it is
        // there. Only the stock's tick of 0.001 turns it into 3.046.
        EXPECT_DOUBLE_EQ(3.046, p.m_dUnderlyingPrice) << c.label;  // on the stock's tick
        // The expected amounts come from the fee helper itself. The test therefore checks which
        // volume and prices are handed over, here the open price 0.05 and the rounded 3.046, and
        // not the margin formula.
        EXPECT_DOUBLE_EQ(c.optionMargin ? StockOptionFeeDataHelper::calcMargin(6, m_fee) : DBL_MAX,
                         p.m_dOptionMargin)
            << c.label;
        EXPECT_DOUBLE_EQ(c.realMargin ? StockOptionFeeDataHelper::calcRealMargin(m_fee, 6, 0.05, 3.046) : -1.0,
                         p.m_dRealHoldMargin)
            << c.label;
    }
    // A computed option margin is kept.
    ConfigCollector::instance()->clear();
    CPositionDetail p = shortHolding();
    // The rows above had DBL_MAX replaced by a computed margin. Any other value, such as this 5.0,
    // counts as computed already and is not renewed when the price moves.
    p.m_dOptionMargin = 5.0;
    H::refreshByStockPrice_StockOption(p, quote("SH", "510050", 3.1), m_fee, kNoSettings);
    EXPECT_DOUBLE_EQ(5.0, p.m_dOptionMargin);
    // An underlying price of 0 is taken as it is.
    H::refreshByStockPrice_StockOption(p, quote("SH", "510050", 0.0), m_fee, kNoSettings);
    EXPECT_DOUBLE_EQ(0.0, p.m_dUnderlyingPrice);
}

TEST_F(StockOptionByStockPriceTest, RealMarginUsesTheOptionsInstrument)
{
    // This platform takes the contract price from the option (the higher of last and previous settlement) and
    // the stock price from the option's underlying: the stock's own instrument would give neither.
    m_option->PreSettlementPrice = 0.08;
    m_option->PreClose = 0.07;
    m_stock->PreClose = 3.0;
    CPositionDetail p = shortHolding();
    p.m_accountInfo->m_nPlatformId = 60071;
    H::refreshByStockPrice_StockOption(p, quote("SH", "510050", 3.1), m_fee, kNoSettings);
    // With the usual rule the call would get the open price 0.05 and the quoted 3.1. Here it gets
    // 0.08, the higher of 0.08 and 0.07, and the stock's previous close 3.0.
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcRealMargin(m_fee, 6, 0.08, 3.0), p.m_dRealHoldMargin);
}

TEST_F(StockOptionByStockPriceTest, BadInputLeavesThePositionUnchanged)
{
    CLogCapture capture(g_QNStdLogger);
    struct {
        CPositionDetail position;
        boost::shared_ptr<CPriceData> price;
        boost::shared_ptr<CInstrumentFee> fee;
    } cases[] = {
        {shortHolding(), boost::shared_ptr<CPriceData>(), m_fee},
        {shortHolding(), quote("SH", "510050", 3.1), m_fee},      // no account (below)
        {shortHolding(), quote("SH", "519999", 3.1), kNoFee},     // unknown underlying, no fee record
        {shortHolding(), quote("SH", "510050", DBL_MAX), m_fee},  // unset last price: logged
    };
    // The account can be taken away only after the array is built, because shortHolding gives
    // every record one.
    cases[1].position.m_accountInfo.reset();
    for (auto& c : cases) {
        // The whole record is compared with a copy made before the call, so a change to any field
        // that isEqual looks at fails the row, not just a change to the margins.
        const boost::shared_ptr<IData> before = c.position.copy();
        H::refreshByStockPrice_StockOption(c.position, c.price, c.fee, kNoSettings);
        EXPECT_TRUE(before->isEqual(c.position));
    }
    EXPECT_TRUE(logged(capture, log4cxx::Level::ERROR_INT, "price info "));
}

class PortfolioRefreshTest : public test::CPositionValuationFixture {
protected:
    void SetUp() override
    {
        CPositionValuationFixture::SetUp();
        list("SH", "600000", 1, 0.01);
    }

    // The cost 900 is 100 x 9.0 and stays 900 for other volumes, which is what the rows with
    // nothing held rely on. The close profit 5.0 and the margin 7.0 are markers: the refresh must
    // reset the first and leave the second.
    static CPositionDetail stock(int64_t volume = 100)
    {
        CPositionDetail p = holding(2, "SH", "600000", volume, 9.0);
        p.m_dOpenCost = 900.0;
        p.m_dLastSettlementPrice = 9.5;
        p.m_dCloseProfit = 5.0;
        p.m_dMargin = 7.0;
        return p;
    }
};

TEST_F(PortfolioRefreshTest, ValuesAndProfits)
{
    // The quote 10.006 becomes 10.01 on the tick. An older holding then gains (10.01 - 9.5) x 100
    // = 51 since the last settlement and (10.01 - 9.0) x 100 = 101 since opening; the rate is 51 /
    // 900. With volume 0 the value is 0, so the position profit is minus the cost, -900, and the
    // rate -1. A short holding flips the signs. Platform 10002 ignores the cost: 10.01 / 9.0 - 1.
    struct {
        const char* label;
        bool today;
        int direction;
        int64_t volume;
        int platformId;
        double positionProfit;
        double floatProfit;
        double profitRate;
    } const cases[] = {
        {"older holding: against the last settlement", false, '0', 100, 11, 51.0, 101.0, 51.0 / 900},
        {"today holding: against the open price", true, '0', 100, 11, 101.0, 101.0, 101.0 / 900},
        {"short", false, '1', 100, 11, -51.0, -101.0, -51.0 / 900},
        {"nothing held", false, '0', 0, 11, -900.0, 0.0, -1.0},
        {"nothing held, short", false, '1', 0, 11, 900.0, 0.0, 1.0},
        {"platform 10002: last over open", false, '0', 100, 10002, 51.0, 101.0, 10.01 / 9.0 - 1.0},
    };
    for (const auto& c : cases) {
        CPositionDetail p = stock(c.volume);
        p.m_bIsToday = c.today;
        p.m_nDirection = c.direction;
        p.m_accountInfo->m_nPlatformId = c.platformId;
        H::refreshPfRevovingByPrice(p, quote("SH", "600000", 10.006), kNoFee, kNoSettings);
        EXPECT_DOUBLE_EQ(10.01, p.m_dLastPrice) << c.label;
        EXPECT_DOUBLE_EQ(10.01, p.m_dSettlementPrice) << c.label;
        EXPECT_NEAR(c.volume * 10.01, p.m_dInstrumentValue, 1e-9) << c.label;
        EXPECT_NEAR(c.volume * 10.01, p.m_dMarketValue, 1e-9) << c.label;
        EXPECT_NEAR(c.positionProfit, p.m_dPositionProfit, 1e-9) << c.label;
        EXPECT_NEAR(c.floatProfit, p.m_dFloatProfit, 1e-9) << c.label;
        EXPECT_NEAR(c.profitRate, p.m_dProfitRate, 1e-12) << c.label;
        EXPECT_DOUBLE_EQ(0.0, p.m_dCloseProfit) << c.label;
        EXPECT_DOUBLE_EQ(7.0, p.m_dMargin) << c.label;  // no margin here
    }
}

TEST_F(PortfolioRefreshTest, LastSettlementPriceFallbacks)
{
    // The quote carries no last and no settlement price, so only the fallbacks are at work: first
    // the quote's pre-settlement price, then the holding's own settlement price, and at the end
    // its open price.
    struct {
        double preSettlement;
        double settlement;
        double expected;
    } const cases[] = {
        {9.2, 9.3, 9.2},
        {DBL_MAX, 9.3, 9.3},
        {DBL_MAX, DBL_MAX, 9.0},  // the open price
    };
    for (const auto& c : cases) {
        CPositionDetail p = stock();
        p.m_dLastSettlementPrice = DBL_MAX;
        p.m_dSettlementPrice = c.settlement;
        H::refreshPfRevovingByPrice(p, quote("SH", "600000", DBL_MAX, DBL_MAX, c.preSettlement), kNoFee,
                                    kNoSettings);
        EXPECT_DOUBLE_EQ(c.expected, p.m_dLastSettlementPrice) << c.preSettlement << " " << c.settlement;
    }
}

TEST_F(PortfolioRefreshTest, ReposAndBonds)
{
    list("SH", "204001", 1, 0.005);
    CPositionDetail repo = holding(2, "SH", "204001", 10, 100.0);
    // The quoted 2.35 must not end up as a price of the holding. Both prices come out at 100,
    // which makes the value 10 x 100 = 1000.
    H::refreshPfRevovingByPrice(repo, quote("SH", "204001", 2.35), kNoFee, kNoSettings);
    EXPECT_DOUBLE_EQ(100.0, repo.m_dLastPrice);
    EXPECT_DOUBLE_EQ(100.0, repo.m_dSettlementPrice);
    EXPECT_DOUBLE_EQ(1000.0, repo.m_dMarketValue);

    list("SH", "019547", 10, 0.001)->AmountInterest = 1.5;
    CPositionDetail bond = holding(2, "SH", "019547", 10, 99.0);
    H::refreshPfRevovingByPrice(bond, quote("SH", "019547", 100.0), kNoFee, kNoSettings);
    // The interest goes on top of the quoted price, 100.0 + 1.5 = 101.5, and the value counts the
    // multiple as well: 10 x 101.5 x 10 = 10150.
    EXPECT_DOUBLE_EQ(101.5, bond.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, bond.m_dSettlementPrice);
    EXPECT_DOUBLE_EQ(10 * 101.5 * 10, bond.m_dInstrumentValue);
    // A quote without a last price keeps the prices: the interest is not added twice.
    H::refreshPfRevovingByPrice(bond, quote("SH", "019547", DBL_MAX), kNoFee, kNoSettings);
    EXPECT_DOUBLE_EQ(101.5, bond.m_dLastPrice);
    EXPECT_DOUBLE_EQ(101.5, bond.m_dSettlementPrice);

    list("SH", "888880", 1, 0.001);
    CPositionDetail standard = holding(2, "SH", "888880", 1000, 100.0);
    H::refreshPfRevovingByPrice(standard, quote("SH", "888880", 100.0), kNoFee, kNoSettings);
    // Code 888880 is valued at nothing in spite of 1000 units and a quote of 100, and its last
    // price is set to 0 too.
    EXPECT_DOUBLE_EQ(0.0, standard.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(0.0, standard.m_dMarketValue);
    EXPECT_DOUBLE_EQ(0.0, standard.m_dLastPrice);
}

TEST_F(PortfolioRefreshTest, SkippedRecordsAndLogs)
{
    list("SZ", "301999", 1, 0.01)->DayCountFromIPO = 0;
    list("SH", "511990", 1, 0.001);
    // The fund row rests on two settings: this group lists the code as market/code, and the
    // platform group below names the account's platform 11.
    ConfigCollector::instance()->setGroup("isNeedFixPriceByNonTradeMonetaryFund", {"SH/511990"});
    ConfigCollector::instance()->setPlatformGroup("isNeedFixMonetaryFundValue", {11});
    CLogCapture capture(g_QNStdLogger);
    struct {
        CPositionDetail position;
        boost::shared_ptr<CPriceData> price;
    } cases[] = {
        {stock(), boost::shared_ptr<CPriceData>()},
        {stock(), quote("SH", "600000", 10.0)},  // no account (below)
        {holding(2, "SH", "699999", 100, 9.0), quote("SH", "699999", 10.0)},
        {holding(2, "SZ", "301999", 100, 9.0), quote("SZ", "301999", 10.0)},
        {holding(2, "SH", "511990", 100, 9.0), quote("SH", "511990", 10.0)},
    };
    cases[1].position.m_accountInfo.reset();
    for (auto& c : cases) {
        const boost::shared_ptr<IData> before = c.position.copy();
        H::refreshPfRevovingByPrice(c.position, c.price, kNoFee, kNoSettings);
        EXPECT_TRUE(before->isEqual(c.position)) << c.position.m_strExchangeID << c.position.m_strInstrumentID;
    }
    // Of the skipped rows, the unknown instrument must leave a warning that names its market and
    // code, and the fund a message of its own, looked for below anywhere in the text.
    EXPECT_TRUE(logged(capture, log4cxx::Level::WARN_INT,
                       "instrument detail of [SH-699999] not found in [refreshPfRevovingByPrice]"));
    bool fundLogged = false;
    for (const auto& e : capture.entries()) {
        fundLogged = fundLogged || e.message.find("Do not need updata position by price") != std::string::npos;
    }
    EXPECT_TRUE(fundLogged);

    // An unset last price is logged and the kept prices are valued.
    CPositionDetail kept = stock();
    kept.m_dLastPrice = 10.0;
    kept.m_dSettlementPrice = 10.0;
    // Empties the capture, so that the error line checked next can only come from the call that
    // follows.
    capture.appender().clear();
    H::refreshPfRevovingByPrice(kept, quote("SH", "600000", DBL_MAX), kNoFee, kNoSettings);
    EXPECT_TRUE(logged(capture, log4cxx::Level::ERROR_INT, "price info "));
    // The kept price 10.0 gives 100 x 10.0 = 1000, and against the last settlement price 9.5 a
    // profit of 0.5 x 100 = 50.
    EXPECT_DOUBLE_EQ(1000.0, kept.m_dMarketValue);
    EXPECT_DOUBLE_EQ(50.0, kept.m_dPositionProfit);
}

}  // namespace
