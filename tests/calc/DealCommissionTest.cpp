// Fees of cash-market deals: stock, repo, gold and price-type rules, Hong Kong connect deals and the ETF fee.
#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>

#include <boost/format.hpp>

#include <boost/make_shared.hpp>

#include "calc/COrderDetailHelper.h"
#include "config/ConfigCollector.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using H = COrderDetailHelper;
using test::CLogCapture;
using test::CLogCenterGuard;
using test::testAccount;

// Builds the deal the tests here start from: volume 1000, account "S1" of the given broker type,
// and price and direction left at the record's defaults. The traded amount is passed directly and
// not worked out from a price, so a case that depends on price, direction or reference rate has to
// set it afterwards.
boost::shared_ptr<CDealDetail> cashDeal(int brokerType, const std::string& market, const std::string& code,
                                        int offsetFlag, double amount, int priceType = 50)
{
    const auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = testAccount(brokerType, "S1");
    deal->m_strExchangeID = market;
    deal->m_strInstrumentID = code;
    deal->m_nOffsetFlag = offsetFlag;
    deal->m_dTradeAmount = amount;
    deal->m_nVolume = 1000;
    deal->m_nBrokerPriceType = priceType;
    // A reported fee that none of the formulas gives for these inputs. If 7.77 comes back, the fee
    // was read from the deal and not calculated, which the table of price types expects for the
    // gold rows alone.
    deal->m_dCommission = 7.77;
    return deal;
}

// Returns a new record on each call, so a test may change a rate without touching the next one.
// The commission minimum of 5 holds up to an amount of 20000, the transfer fee minimum of 1 up to
// 100000. A buy of 10000 gives 2.5 raised to 5 plus 0.1 raised to 1, so 6; a sell adds 10000 x
// 0.0005 = 5 and makes 11.
boost::shared_ptr<CStkExchangeRateLimit> stockRates()
{
    const auto rates = boost::make_shared<CStkExchangeRateLimit>();
    rates->m_dCommissionRate = 0.00025;
    rates->m_dMinCommission = 5.0;
    rates->m_dTransFee = 0.00001;
    rates->m_dMinTransFee = 1;
    rates->m_dBidStampTax = 0.0;
    rates->m_dAskStampTax = 0.0005;
    return rates;
}

// Puts the process-wide state the fee code uses, log centre, trader centre and configuration, into
// a known condition for each test. The two members are constructed before the constructor's body
// runs and destroyed after the destructor's body, in reverse order, so the log guard is in place
// before the logging mode is changed and goes last.
class CashDealCommissionTest : public ::testing::Test {
protected:
    CashDealCommissionTest()
    {
        // The tests read captured messages straight after the call that logs them, so logging has
        // to be synchronous; with a background writer the counts would depend on timing.
        utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
        ConfigCollector::instance()->clear();
    }
    // The collector is a singleton that outlives the test. Without this second clear, the
    // "isNewEtf" flag set by the ETF fee test would still be there for whatever runs next in the
    // process.
    ~CashDealCommissionTest() override { ConfigCollector::instance()->clear(); }

    CLogCenterGuard m_logCenter;
    test::CTraderCenterScope m_traderCenter;
};

// Each expected value is written as the sum of its parts: commission, transfer fee, then stamp
// tax. The repo sell of 100000 is 25 + 1 + 50 = 76. Price type 55 takes the commission alone on a
// sell, 100000 x 0.00025 = 25, and no minimum applies to it: with amount 0 the answer is 0, not 5.
TEST_F(CashDealCommissionTest, StockRepoGoldAndPriceTypeRules)
{
    const auto calculator = boost::make_shared<test::CRecordingCalculator>();
    // The calculator stays installed for the whole table, and 3.25 is expected only in the row of
    // price type 81. Another row that asked the calculator by mistake would therefore fail.
    calculator->dealCommission = 3.25;
    m_traderCenter->setCalculator(calculator);
    const struct {
        const char* label;
        int brokerType;
        const char* market;
        const char* code;
        int offsetFlag;
        double amount;
        int priceType;
        double expected;
    } cases[] = {
        {"stock buy", 2, "SH", "600000", '0', 10000.0, 50, 5.0 + 1.0},
        {"stock sell adds stamp tax", 2, "SH", "600000", '1', 10000.0, 50, 5.0 + 1.0 + 5.0},
        {"large buy above the minimums", 2, "SZ", "000001", '0', 1000000.0, 50, 250.0 + 10.0},
        {"buy 'Q' charges nothing", 2, "SH", "600000", 'Q', 10000.0, 50, 0.0},
        {"'B' charges nothing", 2, "SH", "600000", 'B', 10000.0, 50, 0.0},
        {"other offset of a stock", 2, "SH", "600000", '2', 10000.0, 50, 0.0},
        {"repo, other offset", 2, "SH", "204001", '2', 100000.0, 50, 0.0},
        {"repo sell charged in full", 2, "SH", "204001", '1', 100000.0, 50, 25.0 + 1.0 + 50.0},
        {"repo sell of broker price type 150", 2, "SH", "204001", '1', 100000.0, 150, 0.0},
        {"broker price type 144", 2, "SH", "600000", '0', 10000.0, 144, 0.0},
        {"broker price type 163", 2, "SH", "600000", '0', 10000.0, 163, 0.0},
        {"55 sell", 2, "SH", "600000", '1', 100000.0, 55, 25.0},
        {"55 sell without amount", 2, "SH", "204001", '1', 0.0, 55, 0.0},
        {"55 buy", 2, "SH", "600000", '0', 100000.0, 55, 0.0},
        {"55 other offset", 2, "SZ", "131810", '2', 100000.0, 55, 0.0},
        {"81 asks the calculator", 2, "SH", "600000", '0', 10000.0, 81, 3.25},
        {"90", 2, "SH", "600000", '0', 10000.0, 90, 0.0},
        {"107", 3, "SH", "600000", '1', 10000.0, 107, 0.0},
        {"112", 2, "SH", "600000", '0', 10000.0, 112, 0.0},
        {"REIT subscription", 2, "SH", "509001", '0', 10000.0, 50, 0.0},
        {"gold: the reported fee", 4, "SGE", "Au(T+D)", '0', 10000.0, 50, 7.77},
        {"gold whatever the price type", 4, "SGE", "Au(T+D)", '1', 10000.0, 150, 7.77},
    };
    for (const auto& c : cases) {
        const auto deal = cashDeal(c.brokerType, c.market, c.code, c.offsetFlag, c.amount, c.priceType);
        // The tolerance allows for rounding in sums of products such as 10000 x 0.00025; the label
        // tells which row failed, since all rows share this line.
        EXPECT_NEAR(c.expected, H::calcDealCommission(stockRates(), deal), 1e-9) << c.label;
    }
    // The null pointer is given its full type because the type of the rates argument selects the
    // stock, Hong Kong or Shenzhen form of the function.
    EXPECT_EQ(0.0, H::calcDealCommission(boost::shared_ptr<CStkExchangeRateLimit>(), cashDeal(2, "SH", "600000",
                                                                                              '0', 10000.0)));
    EXPECT_EQ(0.0, H::calcDealCommission(stockRates(), boost::shared_ptr<CDealDetail>()));
}

// The figures of the guide. The side is the offset flag's, not the direction's, and the amount is the deal's
// m_dTradeAmount, not its price times its volume.
TEST_F(CashDealCommissionTest, SideFromTheOffsetFlagAndAmountFromTheTradeAmount)
{
    // In the first four rows price times volume equals the amount, so only the last row can tell
    // the two apart. There 99 x 1000 = 99000 would give 24.75 + 1 + 49.5 = 75.25, while the amount
    // of 12000 gives 3 raised to 5, 0.12 raised to 1, and 6 of stamp tax, so 12. The two middle
    // rows set direction against offset flag to show which one decides the side.
    const struct {
        const char* label;
        int offsetFlag;
        int direction;
        int volume;
        double price;
        double amount;
        double expected;
    } cases[] = {
        {"sell 1000 at 12", '1', '1', 1000, 12.0, 12000.0, 5.0 + 1.0 + 6.0},
        {"buy 100000 at 10", '0', '0', 100000, 10.0, 1000000.0, 250.0 + 10.0},
        {"direction sell, offset open: a buy", '0', '1', 1000, 12.0, 12000.0, 5.0 + 1.0},
        {"direction buy, offset close: a sell", '1', '0', 1000, 12.0, 12000.0, 5.0 + 1.0 + 6.0},
        {"price x volume not read", '1', '1', 1000, 99.0, 12000.0, 5.0 + 1.0 + 6.0},
    };
    for (const auto& c : cases) {
        const auto deal = cashDeal(2, "SH", "600000", c.offsetFlag, c.amount);
        deal->m_nDirection = c.direction;
        deal->m_nVolume = c.volume;
        deal->m_dPrice = c.price;
        EXPECT_NEAR(c.expected, H::calcDealCommission(stockRates(), deal), 1e-9) << c.label;
    }
}

TEST_F(CashDealCommissionTest, StockLogLines)
{
    CLogCapture capture(g_QNStdLogger);
    H::calcDealCommission(boost::shared_ptr<CStkExchangeRateLimit>(), cashDeal(2, "SH", "600000", '0', 1.0));
    EXPECT_TRUE(capture.contains("CInstrumentFeeHelper::calcCommission : commissionRate is NULL"));
    // Drops the message about the missing rates, so that the count of two below covers the second
    // deal alone.
    capture.appender().clear();
    const auto deal = cashDeal(2, "SH", "600000", '0', 10000.0);
    deal->m_strInstrumentName = "PFYH";
    H::calcDealCommission(stockRates(), deal);
    const auto debug = capture.messagesAt(log4cxx::Level::DEBUG_INT);
    // An ASSERT, not an EXPECT, because the lines after it index the vector; with fewer messages
    // the test must stop here.
    ASSERT_EQ(2u, debug.size());
    EXPECT_EQ("CInstrumentFeeHelper::calcCommission : commissionRate = " + stockRates()->toString() +
                  ", deal->m_strInstrumentID = 600000, deal->m_strInstrumentName = PFYH",
              debug[0]);
    // The whole text is compared, including how numbers are printed: 0.00001 appears as 1e-05 and
    // the offset flag as the integer 48, the character code of '0'. The rates are logged before
    // the result, and the commission of 6 is the two minimums, 5 + 1.
    EXPECT_EQ("COrderDetailHelper::calcDealCommission : commission = 6, deal->m_dTradeAmount = 10000, "
              "comm->m_dMinCommission = 5, deal->m_nVolume = 1000, comm->m_dMinTransFee = 1, comm->m_dTransFee = "
              "1e-05, comm->m_dBidStampTax = 0, deal->m_nOffsetFlag = 48",
              debug[1]);
}

// A deal with volume and no traded amount is charged the minimums alone: the figure stays, the cause is said once
// per account and instrument. The codes are this test's own.
TEST_F(CashDealCommissionTest, ADealWithoutItsTradeAmountIsSaidOncePerInstrument)
{
    // The capture has to take DEBUG as well, because a repeated message is not dropped but logged
    // again at that lower level. "Once" in these tests means once at INFO.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // What has already been said is remembered beyond a single call, by account and instrument.
    // Using this code in another test that triggers the same message could use up its INFO line
    // and break the count below, so a new test should take a new code.
    const auto deal = cashDeal(2, "SZ", "009871", '0', 0.0);
    deal->m_strDealID = "D71";
    deal->m_dPrice = 8.0;
    EXPECT_DOUBLE_EQ(5.0 + 1.0, H::calcDealCommission(stockRates(), deal));
    EXPECT_DOUBLE_EQ(5.0 + 1.0, H::calcDealCommission(stockRates(), deal));
    const std::string line = "COrderDetailHelper::calcDealCommission : deal D71 of [SZ.009871] has volume 1000 and "
                             "m_dTradeAmount 0: the fees are charged on the amount, so only the minimums are (set "
                             "m_dTradeAmount; price x volume is not used)";
    // Two identical calls were made: the first gives the INFO line, the second the same text at
    // DEBUG, so each level holds exactly one.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // With its amount, or a price type that charges nothing, nothing is said.
    capture.appender().clear();
    // An amount of 800 gives 0.2 and 0.008, both raised to their minimums, so the fee is the same
    // 6 as for the deal without an amount. The figure cannot tell the two cases apart; only the
    // absence of the message does.
    EXPECT_DOUBLE_EQ(5.0 + 1.0, H::calcDealCommission(stockRates(), cashDeal(2, "SZ", "009872", '0', 800.0)));
    EXPECT_DOUBLE_EQ(0.0, H::calcDealCommission(stockRates(), cashDeal(2, "SZ", "009873", '0', 0.0, 90)));
    EXPECT_FALSE(capture.contains("m_dTradeAmount 0"));
}

// A stock rate set to DBL_MAX (the futures records' unset mark; a stock record's unset rate is 0) makes the fee
// infinite: the figure stays as the formula gives it, and the rates behind it are named once per instrument.
TEST_F(CashDealCommissionTest, AStockRateSetToDblMaxIsNamedOnce)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto rates = stockRates();
    rates->m_dTransFee = DBL_MAX;
    // The amount must be greater than 1 for the product with DBL_MAX to overflow to infinity. Only
    // the transfer fee was changed, so the message has to name that one field and leave out the
    // finite rates.
    const auto deal = cashDeal(2, "SZ", "009874", '1', 16000.0);
    deal->m_strDealID = "D74";
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(std::isfinite(H::calcDealCommission(rates, deal)));
    }
    const std::string line = "COrderDetailHelper::calcDealCommission : deal D74 of [SZ.009874] is charged inf: the "
                             "stock rates m_dTransFee are DBL_MAX or not finite (a stock record's unset rate is 0; "
                             "set each rate the deal pays)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // Finite rates say nothing.
    capture.appender().clear();
    EXPECT_TRUE(std::isfinite(H::calcDealCommission(stockRates(), cashDeal(2, "SZ", "009875", '1', 16000.0))));
    EXPECT_FALSE(capture.contains("are DBL_MAX or not finite"));
}

// Declared ahead of its definition because the next test already needs these rates for its connect
// deal.
boost::shared_ptr<CCustomHGTExchangeRateLimit> boundedOnlyRates();

// An offset flag given as a number, not a flag character, is charged nothing: the 0 stays and its cause is said once
// per account, instrument and value; the flag characters, those charged nothing by rule ('Q', '3') too, say
// nothing. The codes are this test's own.
TEST_F(CashDealCommissionTest, AnOffsetFlagThatIsNoFlagCharacterIsSaidOnce)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The flag is the number 0, not the character '0', whose code is 48. With the character this
    // deal would cost 6, so the 0 comes from the flag alone.
    const auto deal = cashDeal(2, "SH", "609876", 0, 10000.0);
    deal->m_strDealID = "D76";
    EXPECT_DOUBLE_EQ(0.0, H::calcDealCommission(stockRates(), deal));
    EXPECT_DOUBLE_EQ(0.0, H::calcDealCommission(stockRates(), deal));
    const std::string line = "COrderDetailHelper::calcDealCommission : deal D76 of [SH.609876] has offset flag 0, "
                             "neither '0' (48, buy) nor '1' (49, sell): 0 answered";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // The same mistake on the connect form: 1 instead of '1' (49). Rates, volume and reference
    // rate are all valid, so the deal gets past the check that warns, and the flag is what makes
    // the fee 0.
    const auto connect = cashDeal(7, "HGT", "09876", 1, 100000.0);
    connect->m_strDealID = "D77";
    connect->m_dReferenceRate = 0.9;
    EXPECT_DOUBLE_EQ(0.0, H::calcDealCommission(boundedOnlyRates(), connect));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "COrderDetailHelper::calcDealCommission : deal D77 of [HGT.09876] has offset flag 1, "
                                  "neither '0' (48, buy) nor '1' (49, sell): 0 answered"));

    capture.appender().clear();
    // The fees are ignored here on purpose: open and close are charged, 'Q' and '3' are not, and
    // the only point is that none of the four is reported as an invalid flag.
    const int flags[] = {OFFSET_FLAG_OPEN, OFFSET_FLAG_CLOSE, 'Q', '3'};
    for (const int offset : flags) {
        H::calcDealCommission(stockRates(), cashDeal(2, "SH", "609877", offset, 10000.0));
    }
    EXPECT_FALSE(capture.contains("neither '0'"));
}

// Price type 81 is the calculator's to charge: without one the 0 is said once for the process.
TEST_F(CashDealCommissionTest, PriceType81WithoutACalculatorIsSaid)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // By the stock rates this amount would cost 1000 + 40. The expected 0 shows that a missing
    // calculator does not make the function fall back on the rates it was given.
    const auto deal = cashDeal(2, "SH", "510300", '0', 4000000.0, 81);
    deal->m_strDealID = "E81";
    EXPECT_EQ(0.0, H::calcDealCommission(stockRates(), deal));
    EXPECT_EQ(0.0, H::calcDealCommission(stockRates(), deal));
    const std::string line = "COrderDetailHelper::calcDealCommission : a deal of broker price type 81 (E81 of "
                             "[SH.510300]) is charged by the calculator (TraderCenter::setCalculator, "
                             "ICalculator::calcDealCommission), and none is installed: 0 answered";
    // This message is remembered for the whole process and not per instrument, so an earlier deal
    // may already have used the INFO line. Either one or none is accepted at INFO, but the two
    // calls must leave two lines in all, whatever order the tests run in.
    const std::size_t info = capture.countAt(log4cxx::Level::INFO_INT, line);
    EXPECT_LE(info, 1u);
    EXPECT_EQ(2u, info + capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // With a calculator the answer is its figure and nothing is said.
    capture.appender().clear();
    const auto calculator = boost::make_shared<test::CRecordingCalculator>();
    calculator->dealCommission = 3.25;
    // Takes effect on the next call: the same deal that was answered with 0 above now gets the
    // calculator's 3.25.
    m_traderCenter->setCalculator(calculator);
    EXPECT_EQ(3.25, H::calcDealCommission(stockRates(), deal));
    EXPECT_FALSE(capture.contains("price type 81"));
}

// Sets only the fee that has a floor and a cap, so the result is that fee alone: amount x
// reference rate x the side's rate, kept between 2 and 100. At a reference rate of 0.9 a buy of
// 1000000 gives 900000 x 0.00002 = 18, and a sell with its doubled rate gives 36.
boost::shared_ptr<CCustomHGTExchangeRateLimit> boundedOnlyRates()
{
    const auto rates = boost::make_shared<CCustomHGTExchangeRateLimit>();
    rates->m_dBidBoundedRate = 0.00002;
    rates->m_dAskBoundedRate = 0.00004;
    rates->m_dBoundedMin = 2.0;
    rates->m_dBoundedMax = 100.0;
    return rates;
}

// With every rate set, a buy of 100000 is first converted to 90000. The bounded fee of 1.8 rises
// to 2, stamp tax and the two rates make 96.3, commission is 27 and the fixed fee 1, so 126.3. The
// minimum commission is not converted: for 10000 the commission of 2.7 becomes 5, not 4.5.
TEST_F(CashDealCommissionTest, HongKongConnectDeals)
{
    const auto full = boundedOnlyRates();
    full->m_dCommissionRate = 0.0003;
    full->m_dMinCommission = 5.0;
    full->m_dBidStampTax = 0.001;
    full->m_dBidRate1 = 0.00005;
    full->m_dBidRate2 = 0.00002;
    full->m_dBidFixedFee = 1.0;
    full->m_dAskStampTax = 0.0013;
    full->m_dAskRate1 = 0.00003;
    full->m_dAskRate2 = 0.00001;
    full->m_dAskFixedFee = 2.0;
    const struct {
        const char* label;
        boost::shared_ptr<CCustomHGTExchangeRateLimit> rates;
        int offsetFlag;
        double amount;
        double expected;
    } cases[] = {
        {"bounded fee raised to the minimum", boundedOnlyRates(), '0', 100000.0, 2.0},   // 1.8
        {"bounded fee within the bounds", boundedOnlyRates(), '0', 1000000.0, 18.0},
        {"bounded fee cut to the maximum", boundedOnlyRates(), '0', 10000000.0, 100.0},  // 180
        {"sell takes the sell bounded rate", boundedOnlyRates(), '1', 1000000.0, 36.0},
        {"buy, every part", full, '0', 100000.0, 2.0 + 0.00107 * 90000.0 + 27.0 + 1.0},
        {"sell, every part", full, '1', 100000.0, 3.6 + 0.00134 * 90000.0 + 27.0 + 2.0},
        {"minimum commission", full, '0', 10000.0, 2.0 + 0.00107 * 9000.0 + 5.0 + 1.0},
        {"other offset", full, '2', 100000.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto deal = cashDeal(7, "HGT", "00700", c.offsetFlag, c.amount);
        // A deal starts with DBL_MAX as its reference rate, which counts as unset; without this
        // line every row would be answered with 0 and a warning.
        deal->m_dReferenceRate = 0.9;
        EXPECT_NEAR(c.expected, H::calcDealCommission(c.rates, deal), 1e-9) << c.label;
    }
}

// Three causes are tried in turn, an unset reference rate, a volume of 0 and missing rates. Each
// one gives 0 and logs one WARN with the same opening text.
TEST_F(CashDealCommissionTest, HongKongConnectDealWithoutRateVolumeOrRatesWarns)
{
    CLogCapture capture(g_QNStdLogger);
    const auto unset = cashDeal(7, "HGT", "00700", '0', 100000.0);
    EXPECT_EQ(0.0, H::calcDealCommission(boundedOnlyRates(), unset));
    const auto warnings = capture.messagesAt(log4cxx::Level::WARN_INT);
    ASSERT_EQ(1u, warnings.size());
    // The expected DBL_MAX is produced by formatting the constant, so the test does not depend on
    // a written-out rendering of it.
    EXPECT_EQ("COrderDetailHelper::calcDealCommission: HGT comm is NULL or m_dTradeAmount == 0 or "
              "deal->m_dReferenceRate is invalid, deal->m_nVolume = 1000, deal->m_dReferenceRate = " +
                  (boost::format("%1%") % DBL_MAX).str(),
              warnings[0]);

    const auto noVolume = cashDeal(7, "HGT", "00700", '0', 100000.0);
    noVolume->m_dReferenceRate = 0.9;
    noVolume->m_nVolume = 0;
    EXPECT_EQ(0.0, H::calcDealCommission(boundedOnlyRates(), noVolume));
    const auto priced = cashDeal(7, "HGT", "00700", '0', 100000.0);
    priced->m_dReferenceRate = 0.9;
    EXPECT_EQ(0.0, H::calcDealCommission(boost::shared_ptr<CCustomHGTExchangeRateLimit>(), priced));
    // The capture is not cleared between the calls, so 3 is the running total, one for each cause.
    // The null deal comes after this count, which therefore says nothing about whether it logs.
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::WARN_INT).size());
    EXPECT_EQ(0.0, H::calcDealCommission(boundedOnlyRates(), boost::shared_ptr<CDealDetail>()));
}

// A connect deal with volume and no amount passes the warning's test (it reads the volume) and is charged the
// bounded minimum alone: said once per account and instrument, as for a cash deal. The code is this test's own.
TEST_F(CashDealCommissionTest, AConnectDealWithoutItsTradeAmountIsSaidOncePerInstrument)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto deal = cashDeal(7, "HGT", "09871", '0', 0.0);
    deal->m_strDealID = "D72";
    deal->m_dReferenceRate = 0.9;
    // The bounded fee on an amount of 0 is 0, raised to its floor of 2; the other rates are not
    // set and add nothing.
    EXPECT_DOUBLE_EQ(2.0, H::calcDealCommission(boundedOnlyRates(), deal));
    EXPECT_DOUBLE_EQ(2.0, H::calcDealCommission(boundedOnlyRates(), deal));
    const std::string line = "COrderDetailHelper::calcDealCommission : deal D72 of [HGT.09871] has volume 1000 and "
                             "m_dTradeAmount 0: the fees are charged on the amount, so only the minimums are (set "
                             "m_dTradeAmount; price x volume is not used)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::WARN_INT).empty());
    capture.appender().clear();
    const auto priced = cashDeal(7, "HGT", "09872", '0', 100000.0);
    priced->m_dReferenceRate = 0.9;
    // 100000 x 0.9 x 0.00002 = 1.8 also rises to 2, so the fee equals that of the deal without an
    // amount and only the log separates them.
    EXPECT_DOUBLE_EQ(2.0, H::calcDealCommission(boundedOnlyRates(), priced));
    EXPECT_FALSE(capture.contains("m_dTradeAmount 0"));
}

// Declared early because the next test also passes Shenzhen rates, ahead of the definition further
// down.
boost::shared_ptr<CCustomSgtExchangeRateLimit> shenzhenConnectRates();

// Connect rates held by a stock-rate pointer pick the stock form (the amount charged in HKD, no rate): the figure
// stays the stock form's, and a line names the cast, once per account and instrument. The codes are this test's own.
TEST_F(CashDealCommissionTest, ConnectRatesPassedAsStockRatesAreSaidOnce)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto deal = cashDeal(7, "HGT", "09873", '0', 100000.0);
    deal->m_strDealID = "D73";
    deal->m_dReferenceRate = 0.9;
    // The object is still a Hong Kong rate record, but the type of the pointer selects the stock
    // form when the call is compiled. The message can name the real class only by looking at the
    // object at run time.
    const boost::shared_ptr<CStkExchangeRateLimit> asStock = boundedOnlyRates();
    const double stockForm = H::calcDealCommission(asStock, deal);
    EXPECT_DOUBLE_EQ(stockForm, H::calcDealCommission(asStock, deal));
    // The same rates and deal through a pointer of their own class: 1.8 raised to 2. A caller that
    // holds a base pointer has to cast it back to get this figure.
    EXPECT_DOUBLE_EQ(2.0, H::calcDealCommission(boundedOnlyRates(), deal));  // the connect form
    const std::string line = "COrderDetailHelper::calcDealCommission : deal D73 of [HGT.09873] is charged with rates "
                             "of class CCustomHGTExchangeRateLimit passed as CStkExchangeRateLimit: the stock form "
                             "applies, the amount in its own currency and no exchange rate (pass "
                             "boost::dynamic_pointer_cast<CCustomHGTExchangeRateLimit>(rates) for the connect form)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // Shenzhen connect rates are named as theirs; plain stock rates say nothing.
    const auto shenzhen = cashDeal(11, "SGT", "09874", '0', 100000.0);
    shenzhen->m_strDealID = "D74";
    H::calcDealCommission(boost::shared_ptr<CStkExchangeRateLimit>(shenzhenConnectRates()), shenzhen);
    EXPECT_TRUE(capture.contains("of class CCustomSgtExchangeRateLimit passed as CStkExchangeRateLimit"));
    capture.appender().clear();
    H::calcDealCommission(stockRates(), cashDeal(2, "SH", "609875", '0', 800.0));
    EXPECT_FALSE(capture.contains("passed as CStkExchangeRateLimit"));
}

// A complete set with every part charged, so a part that is left out or counted twice shifts the
// totals. The common rates equal those of the full Hong Kong set.
boost::shared_ptr<CCustomSgtExchangeRateLimit> shenzhenConnectRates()
{
    const auto rates = boost::make_shared<CCustomSgtExchangeRateLimit>();
    rates->m_dCommissionRate = 0.0003;
    rates->m_dMinCommission = 5.0;
    rates->m_dBidStampTax = 0.001;
    rates->m_dBidRate1 = 0.00005;
    rates->m_dBidRate2 = 0.00002;
    rates->m_dBidFixedFee = 1.0;
    rates->m_dAskStampTax = 0.0013;
    rates->m_dAskRate1 = 0.00003;
    rates->m_dAskRate2 = 0.00001;
    rates->m_dAskFixedFee = 2.0;
    rates->m_dBidBoundedRate = 0.00002;
    rates->m_dAskBoundedRate = 0.00004;
    rates->m_dBoundedMin = 2.0;
    rates->m_dBoundedMax = 100.0;
    // The sell side is bounded by the same floor and cap; these must not count.
    rates->m_dAskBoundedMin = 50.0;
    // These bounds lie far from the common 2 and 100 so that using them would show: a sell of
    // 50000 would have its 1.8 raised to 50 instead of 2, and a sell of 5000000 its 180 cut to 60
    // instead of 100.
    rates->m_dAskBoundedMax = 60.0;
    // Large enough that a slip could not be missed: on a converted amount of 90000 it would add
    // 45000.
    rates->m_dTransactionLevy = 0.5;  // orders only
    return rates;
}

// The floor, cap and minimum commission are compared with figures already converted at 0.9. The
// sell of 50000 becomes 45000: 1.8 raised to 2, 60.3 for stamp tax and rates, 13.5 commission and
// 2 fixed, so 77.8. The buy of 10000000 has its 180 cut to 100, then 9630, 2700 and 1 are added,
// so 12431.
TEST_F(CashDealCommissionTest, ShenzhenConnectDealsPerSide)
{
    // Amounts in Hong Kong dollars at a reference rate of 0.9; stamp tax and the two rates make 0.00107 on the
    // buy side and 0.00134 on the sell side.
    const struct {
        const char* label;
        int offsetFlag;
        double amount;
        double expected;
    } cases[] = {
        {"buy, bounded fee at the floor", '0', 100000.0, 2.0 + 0.00107 * 90000.0 + 27.0 + 1.0},          // 1.8
        {"buy, bounded fee at the cap", '0', 10000000.0, 100.0 + 0.00107 * 9e6 + 2700.0 + 1.0},        // 180
        {"buy, minimum commission as it stands", '0', 10000.0, 2.0 + 0.00107 * 9000.0 + 5.0 + 1.0},    // 2.7
        {"sell, bounded fee at the floor", '1', 50000.0, 2.0 + 0.00134 * 45000.0 + 13.5 + 2.0},        // 1.8
        {"sell, bounded fee within the bounds", '1', 1000000.0, 36.0 + 0.00134 * 900000.0 + 270.0 + 2.0},
        {"sell, bounded fee at the cap", '1', 5000000.0, 100.0 + 0.00134 * 4.5e6 + 1350.0 + 2.0},      // 180
        {"sell, minimum commission as it stands", '1', 10000.0, 2.0 + 0.00134 * 9000.0 + 5.0 + 2.0},   // 2.7
        {"other offset", '3', 100000.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto deal = cashDeal(11, "SGT", "00700", c.offsetFlag, c.amount);
        deal->m_dReferenceRate = 0.9;
        EXPECT_NEAR(c.expected, H::calcDealCommission(shenzhenConnectRates(), deal), 1e-9) << c.label;
    }
}

// An offset that is neither buy nor sell is not turned away early: with rates, volume and
// reference rate in order, the deal goes through to both DEBUG lines with a commission of 0 and no
// warning. The flag '3' is printed as 51.
TEST_F(CashDealCommissionTest, ShenzhenConnectDealOfOtherOffsetStillLogs)
{
    CLogCapture capture(g_QNStdLogger);
    const auto rates = shenzhenConnectRates();
    const auto deal = cashDeal(11, "SGT", "00700", '3', 100000.0);
    deal->m_dReferenceRate = 0.9;
    deal->m_strInstrumentName = "TENCENT";
    EXPECT_EQ(0.0, H::calcDealCommission(rates, deal));
    const auto debug = capture.messagesAt(log4cxx::Level::DEBUG_INT);
    ASSERT_EQ(2u, debug.size());
    EXPECT_EQ("COrderDetailHelper::calcCommission : comm = " + rates->toString() +
                  ", deal->m_strInstrumentID = 00700, deal->m_strInstrumentName = TENCENT",
              debug[0]);
    EXPECT_EQ("COrderDetailHelper::calcDealCommission : commission = 0, deal->m_dTradeAmount = 100000, "
              "comm->m_dMinCommission = 5, deal->m_nVolume = 1000, comm->m_dBidStampTax = 0.001, "
              "deal->m_nOffsetFlag = 51",
              debug[1]);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::WARN_INT).empty());
}

// Each row spoils exactly one condition and leaves the others valid, so each is shown to be enough
// by itself for the warning. The volume is what counts, not the amount: the first row has an
// amount of 100000 and still warns.
TEST_F(CashDealCommissionTest, ShenzhenConnectDealWithoutRatesVolumeOrRateWarns)
{
    const std::string warning = "COrderDetailHelper::calcDealCommission: Sgt comm is NULL or m_dTradeAmount == 0 or "
                                "deal->m_dReferenceRate is invalid, deal->m_nVolume = ";
    const struct {
        const char* label;
        bool withRates;
        int volume;
        double referenceRate;
        std::string logged;
    } cases[] = {
        {"volume 0 with an amount", true, 0, 0.9, "0, deal->m_dReferenceRate = 0.9"},
        {"unset reference rate", true, 1000, DBL_MAX,
         "1000, deal->m_dReferenceRate = " + (boost::format("%1%") % DBL_MAX).str()},
        {"no rates", false, 1000, 0.9, "1000, deal->m_dReferenceRate = 0.9"},
    };
    for (const auto& c : cases) {
        // Created inside the loop so that each row starts with no messages and the count of one is
        // its own.
        CLogCapture capture(g_QNStdLogger);
        const auto deal = cashDeal(11, "SGT", "00700", '0', 100000.0);
        deal->m_nVolume = c.volume;
        deal->m_dReferenceRate = c.referenceRate;
        // Both branches must have the same type for the conditional to compile, and that type also
        // keeps the call on the Shenzhen form when there are no rates.
        const auto rates = c.withRates ? shenzhenConnectRates() : boost::shared_ptr<CCustomSgtExchangeRateLimit>();
        EXPECT_EQ(0.0, H::calcDealCommission(rates, deal)) << c.label;
        const auto warnings = capture.messagesAt(log4cxx::Level::WARN_INT);
        ASSERT_EQ(1u, warnings.size()) << c.label;
        EXPECT_EQ(warning + c.logged, warnings[0]) << c.label;
        // The warning ends the calculation: neither the line with the rates nor the one with the
        // result is logged.
        EXPECT_TRUE(capture.messagesAt(log4cxx::Level::DEBUG_INT).empty()) << c.label;
    }
    EXPECT_EQ(0.0, H::calcDealCommission(shenzhenConnectRates(), boost::shared_ptr<CDealDetail>()));
}

// The deals carry an amount of 0, so the fee cannot come from the traded amount. A buy of 1000
// gives 0.5 in Shanghai and 0.25 in Shenzhen; the sell, the fund codes 510050 and 159915 and the
// bond give 0.
TEST_F(CashDealCommissionTest, EtfFeeOldAndNewRules)
{
    const struct {
        const char* market;
        const char* code;
        int offsetFlag;
        int volume;
        double expected;
    } cases[] = {
        {"SH", "600000", '0', 1000, 0.5},  {"SZ", "000001", '0', 1000, 0.25}, {"SH", "600000", '1', 1000, 0.0},
        {"SH", "510050", '0', 1000, 0.0},  {"SZ", "159915", '0', 1000, 0.0},  {"SH", "510050", '0', 0, 0.0},
        {"SH", "019547", '0', 1000, 0.0},  // a bond is no stock
    };
    // There is one expected column for both settings, so the flag must not change any of these
    // figures.
    for (bool newRules : {false, true}) {
        ConfigCollector::instance()->setFlag("isNewEtf", 11, newRules);
        for (const auto& c : cases) {
            const auto deal = cashDeal(2, c.market, c.code, c.offsetFlag, 0.0);
            deal->m_nVolume = c.volume;
            EXPECT_DOUBLE_EQ(c.expected, H::calcETFCommission(deal)) << c.code << " new rules " << newRules;
        }
    }
    const auto orphan = cashDeal(2, "SH", "600000", '0', 0.0);
    // This deal would cost 0.5 with its account, as in the first row, so the 0 is due to the
    // missing account alone.
    orphan->m_accountInfo.reset();
    EXPECT_EQ(0.0, H::calcETFCommission(orphan));
    EXPECT_EQ(0.0, H::calcETFCommission(boost::shared_ptr<CDealDetail>()));
}

}  // namespace
}  // namespace qnservice
