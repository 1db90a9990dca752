// Foreign-futures pricing: quotes of yield-rule and simple-rule contracts to bond-equivalent prices and back,
// yields, value multiples with and without exchange rates, cent quotes and the contract classifications.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "record/OutterFutureHelper.h"
#include "records/MarketRecords.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/IDataCenter.h"

namespace qnservice {
namespace {

// Contract records are built by hand and passed to the static functions of COutterFutureHelper,
// whose results are checked against literals or against discountedCashFlows, an independent bond
// price. calcPrice converts in place: it reports success by its return value and overwrites the
// quote it was given, so the tests keep the original quote beside a working copy. calcTradePrice
// goes the other way and returns its result. The multiples also depend on the data center held by
// the TraderCenter singleton, so the rate test installs its own before it asks for one.
typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;

// A data center that knows the rates of some currencies and records which currencies it was asked for.
class CRateDataCenter : public IDataCenter {
public:
    // Always an empty account, since these tests use the data center for rates alone.
    boost::shared_ptr<CAccountData> getAccount(const std::string&) override { return boost::shared_ptr<CAccountData>(); }
    bool getExchangeRateInfoByCurrency(const std::string& currency,
                                       boost::shared_ptr<CExchangeRateInfo>& rate) override
    {
        // Recorded before the search, so a currency without a known rate appears in m_asked as
        // well.
        m_asked.push_back(currency);
        for (const boost::shared_ptr<CExchangeRateInfo>& known : m_rates) {
            if (known->m_strCurrencyCode == currency) {
                // The caller gets the stored record itself, not a copy. When nothing matches, the
                // caller's pointer is left as it was.
                rate = known;
                return true;
            }
        }
        return false;
    }

    // Any value is accepted, DBL_MAX included. A second rate for the same currency is appended
    // too, but the lookup stops at the first match and never reaches it.
    void addRate(const std::string& currency, double exchangeRate)
    {
        const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
        rate->m_strCurrencyCode = currency;
        rate->m_dExchangeRate = exchangeRate;
        m_rates.push_back(rate);
    }

    // Currencies in the order of the calls, repeats included, so one comparison checks both which
    // lookups happened and how many.
    std::vector<std::string> m_asked;

private:
    std::vector<boost::shared_ptr<CExchangeRateInfo>> m_rates;
};

// A treasury future quoted as 100 minus the yield of a bond with `periods` half-year coupons at `couponRate`.
InstrumentPtr yieldRuleContract(int periods = 20, double couponRate = 0.06)
{
    const InstrumentPtr instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "CME";
    instrument->InstrumentID = "ZN";
    instrument->ProductGroup = "15";
    // Rule 3 is the value that yieldRule accepts; rule 2 in simpleRuleContract is the one for
    // simpleRule.
    instrument->PricingRule = 3;
    instrument->CouponPeriods = periods;
    // The coupon rate is a fraction a year, while yields are in percent: 0.06 here belongs to a
    // yield of 6.
    instrument->CouponRate = couponRate;
    return instrument;
}

// A contract whose quote is scaled by ratio over contract size: with 2 and 1000 a quote of 500
// becomes a price of 500 * 2 / 1000 = 1.
InstrumentPtr simpleRuleContract(double ratio, int volumeMultiple)
{
    const InstrumentPtr instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SGX";
    instrument->PricingRule = 2;
    instrument->PriceRatio = ratio;
    instrument->VolumeMultiple = volumeMultiple;
    return instrument;
}

// The bond price as the sum of its discounted cash flows, to check the closed form against.
double discountedCashFlows(int periods, double couponRate, double yieldPercent)
{
    // Dividing by 200 turns a yearly percentage into a half-year fraction, so a yield of 6 gives v
    // = 1 / 1.03. The yield must stay above -200, where the divisor reaches zero.
    const double v = 1.0 / (1.0 + yieldPercent / 200.0);
    double price = 0.0;
    for (int k = 1; k <= periods; ++k) {
        // Half of the yearly coupon on a face value of 100, discounted over k half-years: a rate
        // of 0.06 pays 3 each time.
        price += 100.0 * couponRate / 2.0 * std::pow(v, k);
    }
    // The redemption is discounted over the full term. At a yield of 0, v is 1 and 20 coupons of 3
    // give 160 in total.
    return price + 100.0 * std::pow(v, periods);
}

class ForeignFuturePrice : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this scope begins before the test body and
    // ends after it, even when an ASSERT leaves the body early.
    test::CTraderCenterScope m_traderCenter;
};

// At a yield of 6 each half-year discounts by 1.03 and pays 3 on 100, so coupon and discount
// cancel and the price is 100 for any number of periods.
TEST_F(ForeignFuturePrice, YieldRuleQuoteAtTheCouponRateIsPar)
{
    double price = 94.0;  // a yield of 6, the coupon rate
    EXPECT_TRUE(COutterFutureHelper::calcPrice(yieldRuleContract(), price));
    EXPECT_NEAR(100.0, price, 1e-9);
}

TEST_F(ForeignFuturePrice, YieldRuleAtZeroYieldIsAllCashFlows)
{
    // 20 coupons of 3 and the redemption of 100; the price runs continuously through a yield of 0.
    for (double quote : {100.0, 100.0 - 1e-9, 100.0 + 1e-9, 100.0 - 1e-4, 100.0 + 1e-4, 99.998, 100.002}) {
        double price = quote;
        EXPECT_TRUE(COutterFutureHelper::calcPrice(yieldRuleContract(), price)) << quote;
        // The quotes on both sides of 100 matter because a closed annuity formula divides by the
        // yield and loses precision near zero. The summed cash flows have no such division.
        EXPECT_NEAR(discountedCashFlows(20, 0.06, 100.0 - quote), price, 1e-9) << quote;
        // Near zero the price moves by (3 * 210 + 20 * 100) / 200 = 13.15 for each point of yield.
        // The widest offset of 0.002 therefore shifts it by about 0.026, just inside the 0.03
        // allowed.
        EXPECT_NEAR(160.0, price, 0.03) << quote;
    }
    double price = 100.0;
    EXPECT_TRUE(COutterFutureHelper::calcPrice(yieldRuleContract(20, 0.0), price));
    EXPECT_DOUBLE_EQ(100.0, price);  // without coupons only the redemption is left
}

TEST_F(ForeignFuturePrice, YieldRuleQuoteWithoutFinitePrice)
{
    // A yield of -200 % a year discounts by -100 % a half-year.
    for (double quote : {300.0, 450.0}) {
        double price = quote;
        // For 300 the half-year factor is 1 - 200 / 200 = 0. For 450 the yield is -350 and the
        // factor is 1 - 1.75 = -0.75, which is refused as well.
        EXPECT_FALSE(COutterFutureHelper::calcPrice(yieldRuleContract(), price)) << quote;
        // Compared exactly, because a failed conversion must leave the quote untouched.
        EXPECT_EQ(quote, price);
    }
}

TEST_F(ForeignFuturePrice, YieldRulePriceIsTheDiscountedBond)
{
    struct Case {
        int periods;
        double couponRate;
        double quote;
    };
    // Besides ordinary yields the table holds a negative one, quote 101.5 for a yield of -1.5, and
    // a single period. The latter is easy to check by hand: a yield of 8 and a coupon of 4 give
    // 104 / 1.04 = 100.
    const std::vector<Case> cases = {
        {20, 0.06, 95.0}, {20, 0.06, 90.0}, {20, 0.06, 101.5}, {12, 0.04, 97.25}, {40, 0.025, 96.0}, {1, 0.08, 92.0},
    };
    for (const Case& c : cases) {
        double price = c.quote;
        EXPECT_TRUE(COutterFutureHelper::calcPrice(yieldRuleContract(c.periods, c.couponRate), price)) << c.quote;
        EXPECT_NEAR(discountedCashFlows(c.periods, c.couponRate, 100.0 - c.quote), price, 1e-9)
            << c.periods << " periods at " << c.couponRate << ", quote " << c.quote;
    }
}

TEST_F(ForeignFuturePrice, YieldRuleQuoteRoundTripsThroughThePrice)
{
    const InstrumentPtr contract = yieldRuleContract();
    // The quotes crowd around 100 so that the way back is also tested where the yield changes
    // sign.
    for (double quote : {80.0, 90.0, 94.0, 96.5, 99.0, 99.99, 99.9999, 100.0, 100.0001, 100.5, 103.0}) {
        double price = quote;
        // ASSERT, because after a failed conversion price would still hold the quote and the
        // comparison below would mean nothing.
        ASSERT_TRUE(COutterFutureHelper::calcPrice(contract, price)) << quote;
        // The tolerance is wider than the 1e-9 used for prices because the yield is found by a
        // numerical search, not by a formula.
        EXPECT_NEAR(quote, COutterFutureHelper::calcTradePrice(price, contract), 1e-6) << quote;
    }
}

TEST_F(ForeignFuturePrice, YieldOfParBondIsItsCoupon)
{
    const InstrumentPtr contract = yieldRuleContract();
    // Starts at a value that the check would reject, so a call that returned true without writing
    // the yield would be noticed.
    double yield = -1.0;
    EXPECT_TRUE(COutterFutureHelper::calcYield(contract, 100.0, yield));
    EXPECT_NEAR(6.0, yield, 1e-6);
    // The trade price of a yield-rule contract is 100 minus the yield, here 100 - 6.
    EXPECT_NEAR(94.0, COutterFutureHelper::calcTradePrice(100.0, contract), 1e-6);

    // A price above par means a yield below the coupon, and the bisection finds it to within the price step.
    EXPECT_TRUE(COutterFutureHelper::calcYield(contract, 105.0, yield));
    EXPECT_LT(yield, 6.0);
    // The yield has no handy closed value, so it is priced again with the independent sum and must
    // lead back to 105.
    EXPECT_NEAR(105.0, discountedCashFlows(20, 0.06, yield), 1e-6);
}

// Prices this close to zero come back unchanged under both rules. Scaling would have turned the
// last one into -1e-6 * 1000 / 2 = -5e-4, so the exact comparison shows that no conversion took
// place.
TEST_F(ForeignFuturePrice, TradePriceKeepsZeroAndTinyPrices)
{
    const InstrumentPtr contract = yieldRuleContract();
    EXPECT_EQ(0.0, COutterFutureHelper::calcTradePrice(0.0, contract));
    EXPECT_EQ(1e-6, COutterFutureHelper::calcTradePrice(1e-6, contract));
    EXPECT_EQ(-1e-6, COutterFutureHelper::calcTradePrice(-1e-6, simpleRuleContract(2.0, 1000)));
}

TEST_F(ForeignFuturePrice, SimpleRuleScalesByRatioAndContractSize)
{
    const InstrumentPtr contract = simpleRuleContract(2.0, 1000);
    double price = 500.0;
    EXPECT_TRUE(COutterFutureHelper::calcPrice(contract, price));
    EXPECT_DOUBLE_EQ(1.0, price);
    EXPECT_DOUBLE_EQ(500.0, COutterFutureHelper::calcTradePrice(price, contract));

    for (double quote : {0.25, 17.5, 3210.0}) {
        double p = quote;
        ASSERT_TRUE(COutterFutureHelper::calcPrice(contract, p));
        EXPECT_NEAR(quote, COutterFutureHelper::calcTradePrice(p, contract), 1e-9) << quote;
    }
}

TEST_F(ForeignFuturePrice, SimpleRuleWithoutRatioOrContractSize)
{
    // No ratio: the trade price is the input.
    EXPECT_EQ(12.5, COutterFutureHelper::calcTradePrice(12.5, simpleRuleContract(0.0, 1000)));

    // No contract size: no price can be formed, and the quote is left as it was.
    for (int unset : {0, 2147483647}) {
        // Both 0 and the largest int count as an unset contract size. The ratio of 2 is valid, so
        // the size alone causes the refusal.
        double price = 12.5;
        EXPECT_FALSE(COutterFutureHelper::calcPrice(simpleRuleContract(2.0, unset), price)) << unset;
        EXPECT_EQ(12.5, price);
    }
}

TEST_F(ForeignFuturePrice, OtherRulesAndEmptyInstrumentConvertNothing)
{
    const InstrumentPtr plain = yieldRuleContract();
    // Coupon periods and rate stay filled in, which shows that the pricing rule alone decides
    // whether a quote is converted.
    plain->PricingRule = 1;
    double price = 97.0;
    EXPECT_FALSE(COutterFutureHelper::calcPrice(plain, price));
    EXPECT_EQ(97.0, price);
    EXPECT_EQ(97.0, COutterFutureHelper::calcTradePrice(97.0, plain));

    const InstrumentPtr none;
    EXPECT_FALSE(COutterFutureHelper::calcPrice(none, price));
    // price still holds 97 from the refused call above, and it must survive this one too.
    EXPECT_EQ(97.0, price);
    double yield = 3.0;
    EXPECT_FALSE(COutterFutureHelper::calcYield(none, 100.0, yield));
    EXPECT_EQ(3.0, yield);
    EXPECT_EQ(97.0, COutterFutureHelper::calcTradePrice(97.0, none));
    // An empty instrument yields neutral results: a multiple and a price unit of 1, and prices
    // passed through unchanged.
    EXPECT_EQ(1.0, COutterFutureHelper::getMultiple(none, true));
    EXPECT_EQ(1, COutterFutureHelper::priceUnit(none));
    EXPECT_EQ(150.0, COutterFutureHelper::translatePrice(150.0, none));
}

TEST_F(ForeignFuturePrice, MultipleOfPriceUnitAndGroup)
{
    struct Case {
        const char* group;
        double priceUnit;
        double expected;
    };
    // A price unit of 0 counts as 1, and group 15 adds a factor of 0.01: a unit of 0.5 gives 0.5 *
    // 0.01 = 0.005. Group 14 and an empty group use the unit alone.
    const std::vector<Case> cases = {
        {"15", 0.0, 0.01}, {"15", 0.5, 0.005}, {"14", 0.0, 1.0}, {"14", 0.01, 0.01}, {"", 2.5, 2.5},
    };
    for (const Case& c : cases) {
        const InstrumentPtr contract = boost::make_shared<CInstrumentDetail>();
        contract->ProductGroup = c.group;
        contract->PriceUnit = c.priceUnit;
        EXPECT_DOUBLE_EQ(c.expected, COutterFutureHelper::getMultiple(contract, true))
            << "group " << c.group << ", unit " << c.priceUnit;
    }
}

TEST_F(ForeignFuturePrice, MultipleTakesTheCurrencyRateOfTheDataCenter)
{
    // Kept under its own type, because the singleton takes it as an IDataCenter and m_asked has to
    // be read at the end.
    const boost::shared_ptr<CRateDataCenter> dataCenter = boost::make_shared<CRateDataCenter>();
    dataCenter->addRate("USD", 7.1);
    dataCenter->addRate("JPY", DBL_MAX);  // a rate the server has not sent
    TraderCenter::instance()->setDataCenter(dataCenter);

    const InstrumentPtr contract = boost::make_shared<CInstrumentDetail>();
    contract->PriceUnit = 0.01;
    contract->Currency = "USD";
    // Unit times rate: 0.01 * 7.1 = 0.071. With false the rate is left out and the data center is
    // not asked, which the list of lookups below confirms.
    EXPECT_DOUBLE_EQ(0.071, COutterFutureHelper::getMultiple(contract, true));
    EXPECT_DOUBLE_EQ(0.01, COutterFutureHelper::getMultiple(contract, false));

    contract->Currency = "EUR";  // unknown to the data center
    EXPECT_DOUBLE_EQ(0.01, COutterFutureHelper::getMultiple(contract, true));
    contract->Currency = "JPY";
    // This lookup succeeds, but a rate of DBL_MAX counts as missing, so the multiple falls back to
    // the bare unit just as it does for the unknown EUR.
    EXPECT_DOUBLE_EQ(0.01, COutterFutureHelper::getMultiple(contract, true));
    contract->Currency.clear();
    EXPECT_DOUBLE_EQ(0.01, COutterFutureHelper::getMultiple(contract, true));

    // Asked once for each currency with a rate wanted, never without one.
    EXPECT_EQ((std::vector<std::string>{"USD", "EUR", "JPY"}), dataCenter->m_asked);

    // Without a data center, even a currency that had a rate before gives the bare unit.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    contract->Currency = "USD";
    EXPECT_DOUBLE_EQ(0.01, COutterFutureHelper::getMultiple(contract, true));
}

TEST_F(ForeignFuturePrice, CentQuotesOfUsDollarContracts)
{
    struct Case {
        const char* currency;
        double priceUnit;
        double expected;
    };
    // A cent quote is divided by 100 only if the currency is exactly "USD" and the unit is about
    // 0.01; the case 0.010000001 shows the tolerance. Lower-case "usd", other currencies and other
    // units leave 150 as it is.
    const std::vector<Case> cases = {
        {"USD", 0.01, 1.5}, {"USD", 0.010000001, 1.5}, {"USD", 0.0, 150.0}, {"USD", 1.0, 150.0},
        {"HKD", 0.01, 150.0}, {"usd", 0.01, 150.0}, {"", 0.01, 150.0},
    };
    for (const Case& c : cases) {
        const InstrumentPtr contract = boost::make_shared<CInstrumentDetail>();
        contract->Currency = c.currency;
        contract->PriceUnit = c.priceUnit;
        EXPECT_DOUBLE_EQ(c.expected, COutterFutureHelper::translatePrice(150.0, contract))
            << c.currency << " " << c.priceUnit;
    }
}

TEST_F(ForeignFuturePrice, Classifications)
{
    // One record serves all the blocks below. Each sets the field it is about and leaves the
    // others, so a new check must not rely on their defaults.
    const InstrumentPtr contract = boost::make_shared<CInstrumentDetail>();
    const InstrumentPtr none;

    contract->ProductGroup = "14";
    EXPECT_TRUE(COutterFutureHelper::isCommdityGroup(contract));
    EXPECT_FALSE(COutterFutureHelper::isInterestGroup(contract));
    EXPECT_EQ(1, COutterFutureHelper::priceUnit(contract));
    contract->ProductGroup = "15";
    EXPECT_TRUE(COutterFutureHelper::isInterestGroup(contract));
    // The interest group has a price unit of 100, the commodity group one of 1.
    EXPECT_EQ(100, COutterFutureHelper::priceUnit(contract));
    contract->ProductGroup = "x15";  // not a number
    EXPECT_FALSE(COutterFutureHelper::isInterestGroup(contract));

    contract->PricingRule = 3;
    EXPECT_TRUE(COutterFutureHelper::yieldRule(contract));
    EXPECT_FALSE(COutterFutureHelper::simpleRule(contract));
    contract->PricingRule = 2;
    EXPECT_TRUE(COutterFutureHelper::simpleRule(contract));

    contract->DisplayKind = 2;
    EXPECT_TRUE(COutterFutureHelper::is32HexDisplay(contract));
    contract->DisplayKind = 1;
    EXPECT_FALSE(COutterFutureHelper::is32HexDisplay(contract));

    // Two separate contract kinds count here, and the neighbouring 8 does not.
    for (int kind : {7, 107}) {
        contract->ContractKind = kind;
        EXPECT_TRUE(COutterFutureHelper::isDigicoinContact(contract)) << kind;
    }
    contract->ContractKind = 8;
    EXPECT_FALSE(COutterFutureHelper::isDigicoinContact(contract));

    contract->ClassCode = 400;
    EXPECT_TRUE(COutterFutureHelper::isUsFutureOption(contract));
    contract->ClassCode = 401;
    EXPECT_FALSE(COutterFutureHelper::isUsFutureOption(contract));

    contract->CodeKind = 2;
    EXPECT_TRUE(COutterFutureHelper::isMainCode(contract));
    EXPECT_FALSE(COutterFutureHelper::isMonthCode(contract));
    contract->CodeKind = 3;
    EXPECT_TRUE(COutterFutureHelper::isMonthCode(contract));

    // The classifications share one signature, so a single loop can check that each answers false
    // for an empty instrument. A new classification belongs in this list.
    for (bool (*test)(const InstrumentPtr&) :
         {&COutterFutureHelper::isCommdityGroup, &COutterFutureHelper::isInterestGroup, &COutterFutureHelper::yieldRule,
          &COutterFutureHelper::simpleRule, &COutterFutureHelper::is32HexDisplay, &COutterFutureHelper::isDigicoinContact,
          &COutterFutureHelper::isUsFutureOption, &COutterFutureHelper::isMainCode, &COutterFutureHelper::isMonthCode,
          &COutterFutureHelper::isTranslateMainCode}) {
        EXPECT_FALSE(test(none));
    }
}

TEST_F(ForeignFuturePrice, TranslatedMainCodesOnFuturesMarketsOnly)
{
    struct Case {
        const char* market;
        int codeKind;
        bool expected;
    };
    // Both conditions must hold: a code kind of 2, 3 or -1, and a futures market. SHFE fails with
    // kinds 0 and 1, while SH, HK and an empty market fail even with a kind that SHFE accepts.
    const std::vector<Case> cases = {
        {"SHFE", 2, true}, {"SHFE", 3, true}, {"SHFE", -1, true}, {"SHFE", 0, false}, {"SHFE", 1, false},
        {"CME", 2, true},  {"SGX", -1, true}, {"SH", 2, false},   {"HK", 3, false},   {"", 2, false},
    };
    for (const Case& c : cases) {
        const InstrumentPtr contract = boost::make_shared<CInstrumentDetail>();
        contract->ExchangeID = c.market;
        contract->CodeKind = c.codeKind;
        EXPECT_EQ(c.expected, COutterFutureHelper::isTranslateMainCode(contract)) << c.market << " " << c.codeKind;
    }
}

}  // namespace
}  // namespace qnservice
