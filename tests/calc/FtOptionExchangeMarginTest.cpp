// Exchange margins of written futures options: the CFFEX and commodity formulas with their rates, the price
// fallbacks (quotes, instruments, Shanghai indices), the margin-price rule, the cache, frozen calls, the trade-day
// guard, the index price rounding, exchanges without a formula, unset prices and the once-only quote
// subscription.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "config/ConfigCollector.h"
#include "record/CPriceDataHelper.h"
#include "record/TradeEnums.h"
#include "records/Records.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace {

using namespace qnservice;
using H = CInstrumentFeeHelper;

class CTradeDayDataCenter : public test::CInstrumentListDataCenter {
public:
    std::string getMarketTradeDay(const std::string& market) override { return m_days[market]; }
    std::map<std::string, std::string> m_days;
};

class FtOptionExchangeMarginTest : public ::testing::Test {
protected:
    FtOptionExchangeMarginTest() : m_dataCenter(boost::make_shared<CTradeDayDataCenter>())
    {
        m_scope->setDataCenter(m_dataCenter);
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nBrokerType = BROKER_TYPE_FUTURE_OPTION;
        m_account->m_strAccountID = "fo" + std::to_string(++s_accounts);  // a cache of its own per test
        m_store = test::newStore();
        m_store->setAccountInfo(m_account);
        m_dataCenter->addAccount(m_account->getKey(), m_store);
    }
    ~FtOptionExchangeMarginTest() override { ConfigCollector::instance()->clear(); }

    boost::shared_ptr<CInstrumentFee> feeOf(const std::string& market, const std::string& code, int multiple,
                                            double preSettlement, double preClose)
    {
        const auto fee = boost::make_shared<CInstrumentFee>();
        fee->m_accountInfo = m_account;
        fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        fee->m_instrumentDetail->ExchangeID = market;
        fee->m_instrumentDetail->InstrumentID = code;
        fee->m_instrumentDetail->VolumeMultiple = multiple;
        fee->m_instrumentDetail->PreSettlementPrice = preSettlement;
        fee->m_instrumentDetail->PreClose = preClose;
        fee->m_vecMarginRates.push_back(boost::make_shared<CMarginRateDetail>());
        return fee;
    }

    // A CFFEX call struck at 4100 on an index at `index`, pre-settled at 50.
    boost::shared_ptr<CInstrumentFee> cffexCall(double index)
    {
        const auto option = feeOf("IF", "IO2601C4100", 100, 50.0, 0.0);
        const std::string underlying = CFtOptionDataHelper::getFtObjInstrumentFromOption("IO2601C4100");
        m_scope.feeCenter()->setInstrumentFee(m_account->getKey(), "IF", underlying,
                                              feeOf("IF", underlying, 1, 0.0, index));
        return option;
    }

    // An underlying future whose long margin is 10 % of its value.
    boost::shared_ptr<CInstrumentFee> underlyingOf(const std::string& market, const std::string& option,
                                                   int multiple, double preSettlement)
    {
        const std::string code = CFtOptionDataHelper::getFtObjInstrumentFromOption(option);
        const auto fee = feeOf(market, code, multiple, preSettlement, 0.0);
        fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = 0.1;
        fee->m_vecMarginRates[0]->m_dLongMarginRatioByVolume = 0.0;
        m_scope.feeCenter()->setInstrumentFee(m_account->getKey(), market, code, fee);
        return fee;
    }

    void pushQuote(int platformId, const std::string& market, const std::string& code, double last,
                   double preClose, double settlement, double preSettlement)
    {
        const auto quote = boost::make_shared<CPriceData>();
        quote->m_nPlatformId = platformId;
        quote->m_strExchangeID = market;
        quote->m_strInstrumentID = code;
        quote->m_dLastPrice = last;
        quote->m_dPreClosePrice = preClose;
        quote->m_dSettlementPrice = settlement;
        quote->m_dPreSettlementPrice = preSettlement;
        m_scope.primitive()->pushPrice(quote);
    }

    double cached(const boost::shared_ptr<CInstrumentFee>& option)
    {
        return CFtOptionDataHelper::instance()->getFtOptionMargin(m_account->getKey(), "",
                                                                  option->m_instrumentDetail->InstrumentID);
    }

    static int s_accounts;
    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CTradeDayDataCenter> m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

int FtOptionExchangeMarginTest::s_accounts = 0;

TEST_F(FtOptionExchangeMarginTest, CffexCallByTheFormulaAndCached)
{
    const auto option = cffexCall(4000.0);
    // OTM 100 x 100 = 10000; risk max(40000 - 10000, 20000); 5000 + 30000 per contract.
    double margin = DBL_MAX;
    ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 3, margin, false));
    EXPECT_DOUBLE_EQ(3 * 35000.0, margin);
    EXPECT_DOUBLE_EQ(35000.0, cached(option));

    // Rates of the fee record win: a = 0.2, g = 0.5 gives max(80000 - 10000, 40000).
    option->m_vecMarginRates[0]->m_dOptionAdjustRate = 0.2;
    margin = 0.0;
    ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
    EXPECT_DOUBLE_EQ(5000.0 + 70000.0, margin);

    // A buy holds nothing, whatever it held.
    margin = 123.0;
    EXPECT_TRUE(H::calcExchFtOptionMargin(option, '0', '1', 50.0, 3, margin, false));
    EXPECT_DOUBLE_EQ(0.0, margin);
}

TEST_F(FtOptionExchangeMarginTest, FrozenCallsLeaveTheCacheAlone)
{
    const auto option = cffexCall(4000.0);
    double margin = 0.0;
    ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 2, margin, true));
    EXPECT_DOUBLE_EQ(70000.0, margin);
    EXPECT_DOUBLE_EQ(0.0, cached(option));
}

TEST_F(FtOptionExchangeMarginTest, HeldMarginStaysWhileTradeDaysDiffer)
{
    const auto option = cffexCall(4000.0);
    m_dataCenter->m_days = {{"IF", "20260105"}, {"SF", "20260102"}};
    double margin = 1000.0;
    EXPECT_FALSE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
    EXPECT_DOUBLE_EQ(1000.0, margin);
    EXPECT_DOUBLE_EQ(35000.0, cached(option));  // the cache has the new value all the same
    margin = 0.0;
    EXPECT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
    EXPECT_DOUBLE_EQ(35000.0, margin);
}

TEST_F(FtOptionExchangeMarginTest, CffexIndexPriceIsRoundedHalfUpToTheCent)
{
    const struct {
        double index, used;
    } cases[] = {{3999.996, 4000.0}, {3999.994, 3999.99}};
    for (const auto& c : cases) {
        const auto option = cffexCall(c.index);
        const double expected = H::calcExchFtOptionMargin(m_store, boost::shared_ptr<CInstrumentFee>(), option,
                                                          c.used, 50.0, '1');
        double margin = 0.0;
        ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
        EXPECT_NEAR(expected, margin, 1e-6) << c.index;
    }
}

TEST_F(FtOptionExchangeMarginTest, ExchangeWithoutAFormulaAndMissingRecords)
{
    const auto option = feeOf("GF", "si2605C12000", 5, 300.0, 0.0);
    m_scope.feeCenter()->setInstrumentFee(m_account->getKey(), "GF", "si2605", feeOf("GF", "si2605", 5, 12500.0, 0));
    EXPECT_DOUBLE_EQ(0.0, H::calcExchFtOptionMargin(m_store, boost::shared_ptr<CInstrumentFee>(), option, 12500.0,
                                                    300.0, '1'));
    double margin = 7.0;
    EXPECT_FALSE(H::calcExchFtOptionMargin(option, '1', '1', 300.0, 1, margin, false));
    EXPECT_DOUBLE_EQ(7.0, margin);

    // An account the data center does not know.
    const auto stranger = feeOf("IF", "IO2601C4100", 100, 50.0, 0.0);
    stranger->m_accountInfo = boost::make_shared<CAccountInfo>();
    stranger->m_accountInfo->m_strAccountID = "unknown";
    margin = DBL_MAX;
    EXPECT_FALSE(H::calcExchFtOptionMargin(stranger, '1', '1', 50.0, 1, margin, false));
    EXPECT_DOUBLE_EQ(0.0, margin);
}

TEST_F(FtOptionExchangeMarginTest, UnsetFallbackPriceIsNoPriceAndSubscribesOnce)
{
    // No quotes: the prices fall back to the instruments' pre-settlement prices, the option's unset.
    const auto option = feeOf("SF", "cu2605C80000", 5, DBL_MAX, 0.0);
    const std::string underlying = CFtOptionDataHelper::getFtObjInstrumentFromOption("cu2605C80000");
    m_scope.feeCenter()->setInstrumentFee(m_account->getKey(), "SF", underlying,
                                          feeOf("SF", underlying, 5, 78000.0, 0.0));
    for (int round = 0; round < 5; ++round) {
        double margin = 11.0;
        EXPECT_FALSE(H::calcExchFtOptionMargin(option, '1', '1', 100.0, 1, margin, false));
        EXPECT_DOUBLE_EQ(11.0, margin);
    }
    EXPECT_DOUBLE_EQ(0.0, cached(option));
    EXPECT_EQ(1u, m_scope.primitive()->getSubscriptionCount(20001, "SF", "cu2605C80000"));
    EXPECT_EQ(1u, m_scope.primitive()->getSubscriptionCount(20001, "SF", underlying));

    bool today = false;
    EXPECT_DOUBLE_EQ(78000.0, CPriceDataHelper::getSettlementPrice(m_store, "SF", underlying,
                                                                   m_scope.feeCenter()->getInstrumentFee(
                                                                       m_account, "SF", underlying),
                                                                   today));
    EXPECT_FALSE(today);
    EXPECT_DOUBLE_EQ(0.0, CPriceDataHelper::getSettlementPrice(m_store, "SF", "zz9999",
                                                               boost::shared_ptr<CInstrumentFee>(), today));
}

TEST_F(FtOptionExchangeMarginTest, CommodityFormulaOfEachExchange)
{
    // Risk part max(M - 0.5 x OTM, 0.5 x M), M the underlying's margin of one contract at S.
    const struct {
        const char* market;
        const char* code;
        int multiple;
        double option, underlying, perContract;
    } cases[] = {
        // Call out of the money: OTM 5 x 2000, M 39000, risk 34000.
        {"SF", "cu2605C80000", 5, 1000.0, 78000.0, 5000.0 + 34000.0},
        // Put out of the money: OTM 10 x 200, M 3200, risk 2200.
        {"DF", "m2605-P-3000", 10, 50.0, 3200.0, 500.0 + 2200.0},
        // Deep out of the money: OTM 8000 takes 4000 off M 5000; the floor 2500 holds.
        {"ZF", "SR605C5800", 10, 20.0, 5000.0, 200.0 + 2500.0},
        // Put in the money: no OTM, the whole underlying margin 50000.
        {"INE", "sc2605P600", 1000, 110.0, 500.0, 110000.0 + 50000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto option = feeOf(c.market, c.code, c.multiple, c.option, 0.0);
        const auto underlying = underlyingOf(c.market, c.code, c.multiple, c.underlying);
        EXPECT_NEAR(c.perContract,
                    H::calcExchFtOptionMargin(m_store, underlying, option, c.underlying, c.option, '1'), 1e-6);
        double margin = 0.0;
        ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', c.option, 2, margin, false));
        EXPECT_NEAR(2 * c.perContract, margin, 1e-6);
        EXPECT_NEAR(c.perContract, cached(option), 1e-6);
    }

    // Without an underlying margin (no fee record) the risk part is 0 and only the premium part is left.
    const auto lone = feeOf("SF", "al2605C20000", 5, 100.0, 0.0);
    EXPECT_DOUBLE_EQ(500.0, H::calcExchFtOptionMargin(m_store, boost::shared_ptr<CInstrumentFee>(), lone, 19000.0,
                                                      100.0, '1'));
}

TEST_F(FtOptionExchangeMarginTest, UnderlyingFiledUnderTheOptionMarketKeepsItsFuturesMargin)
{
    // The underlying's fee record is looked up under the option's market. Listed there too, the future sits on a
    // futures-option market, yet its margin stays the futures margin: 5 x 1200 + max(34500 - 2500, 17250).
    const auto option = feeOf("SFO", "cu2405C70000", 5, 1200.0, 0.0);
    const auto underlying = underlyingOf("SFO", "cu2405C70000", 5, 69000.0);
    m_dataCenter->list("SFO", "cu2405");
    m_dataCenter->list("SFO", "cu2405C70000", "cu2405");
    ASSERT_TRUE(CFtOptionDataHelper::isFtOptionInstrument("SFO", "cu2405C70000"));
    EXPECT_NEAR(38000.0, H::calcExchFtOptionMargin(m_store, underlying, option, 69000.0, 1200.0, '1'), 1e-6);
    for (const bool frozen : {false, true}) {
        SCOPED_TRACE(frozen);
        double margin = 0.0;
        ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 1200.0, 2, margin, frozen));
        EXPECT_NEAR(76000.0, margin, 1e-6);
    }
    double margin = 0.0;
    ASSERT_TRUE(H::calcMargin(option, '1', '1', 3000.0, 2, margin));  // the price is not read
    EXPECT_NEAR(76000.0, margin, 1e-6);
}

TEST_F(FtOptionExchangeMarginTest, AnUnderlyingFiledUnderTheFuturesMarketOnlyIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The future is filed under "DF" only: the option on "DFO" holds its premium part 10 x 50 alone.
    const auto option = feeOf("DFO", "m2609-C-3000", 10, 50.0, 0.0);
    underlyingOf("DF", "m2609-C-3000", 10, 3200.0);
    pushQuote(20001, "DFO", "m2609", DBL_MAX, DBL_MAX, DBL_MAX, 3200.0);
    const std::string line = "CInstrumentFeeHelper::calcExchFtOptionMargin : account " + m_account->getKey() +
                             " has no fee record of the underlying [DFO.m2609] under the option's market (one under "
                             "\"DF\" is not read): the margin of [DFO.m2609-C-3000] is its premium part alone; file "
                             "the underlying's fee record under \"DFO\" too";
    for (int round = 0; round < 3; ++round) {
        double margin = 0.0;
        ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
        EXPECT_NEAR(500.0, margin, 1e-6);
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // Filed under the option's market too, the risk part counts and nothing more is said: the call is in the
    // money, so the whole underlying margin 3200 x 10 x 0.1.
    underlyingOf("DFO", "m2609-C-3000", 10, 3200.0);
    double margin = 0.0;
    ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
    EXPECT_NEAR(500.0 + 3200.0, margin, 1e-6);
    EXPECT_EQ(3u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST_F(FtOptionExchangeMarginTest, SettlementPriceFallbacksOfFutures)
{
    const auto fee = feeOf("DF", "y2605", 10, 7000.0, 0.0);
    const struct {
        const char* name;
        bool quote;
        double settlement, preSettlement;
        bool todayOnEntry;
        double expected;
        bool todayAfter;
    } cases[] = {
        {"today's settlement first", true, 7100.0, 7050.0, false, 7100.0, true},
        {"then the quote's pre-settlement", true, DBL_MAX, 7050.0, false, 7050.0, false},
        {"the flag is never cleared", true, 0.0, 7050.0, true, 7050.0, true},
        {"then the instrument's pre-settlement", true, DBL_MAX, DBL_MAX, false, 7000.0, false},
        {"no quote at all", false, 0.0, 0.0, false, 7000.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scope.primitive()->clearPrices();
        if (c.quote) {
            pushQuote(20001, "DF", "y2605", 1.0, 1.0, c.settlement, c.preSettlement);
        }
        bool today = c.todayOnEntry;
        EXPECT_DOUBLE_EQ(c.expected, CPriceDataHelper::getSettlementPrice(m_store, "DF", "y2605", fee, today));
        EXPECT_EQ(c.todayAfter, today);
    }
}

TEST_F(FtOptionExchangeMarginTest, MarginPriceRuleFiveUntilTodaysSettlement)
{
    // cu2605C80000: 5 x P + 34000 per contract, P the option's price.
    const auto option = feeOf("SF", "cu2605C80000", 5, 1000.0, 0.0);
    underlyingOf("SF", "cu2605C80000", 5, 78000.0);
    const auto calcInfo = boost::make_shared<CCalcInfo>();
    m_store->setData(calcInfo);
    const struct {
        const char* name;
        int kind;
        double price;
        bool frozen;
        const char* settledCode;  // a quote with today's settlement price, or none
        double perContract;
    } cases[] = {
        {"a dearer order price counts", '5', 1500.0, false, nullptr, 5 * 1500.0 + 34000.0},
        {"a cheaper one does not", '5', 800.0, false, nullptr, 5 * 1000.0 + 34000.0},
        {"an unset one does not", '5', DBL_MAX, false, nullptr, 5 * 1000.0 + 34000.0},
        {"other kinds keep the settlement price", '1', 1500.0, false, nullptr, 5 * 1000.0 + 34000.0},
        {"frozen amounts keep it", '5', 1500.0, true, nullptr, 5 * 1000.0 + 34000.0},
        {"today's option settlement turns the rule off", '5', 1500.0, false, "cu2605C80000", 5 * 1000.0 + 34000.0},
        {"so does the underlying's", '5', 1500.0, false, "cu2605", 5 * 1000.0 + 34000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scope.primitive()->clearPrices();
        if (c.settledCode != nullptr) {
            const bool onOption = std::string(c.settledCode) == "cu2605C80000";
            pushQuote(20001, "SF", c.settledCode, DBL_MAX, DBL_MAX, onOption ? 1000.0 : 78000.0, DBL_MAX);
        }
        calcInfo->m_nMarginPriceType = c.kind;
        double margin = 0.0;
        ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', c.price, 1, margin, c.frozen));
        EXPECT_NEAR(c.perContract, margin, 1e-6);
    }
}

TEST_F(FtOptionExchangeMarginTest, CffexRatesFromConfigurationThenFeeRecord)
{
    // Call: risk max(S m a - OTM, S m a g) with S 4000, m 100, OTM 10000. Put struck at 4100, in the money only
    // for the call: risk max(S m a, K m a g).
    ASSERT_TRUE(ConfigCollector::instance()->loadFromJson(
        R"({"settings": {"getIFOptionMarginAdjustRate": {"IO": {"adjust": 0.15, "guarantee": 1.2}}}})"));
    const auto call = cffexCall(4000.0);
    const auto put = feeOf("IF", "IO2601P4100", 100, 50.0, 0.0);
    const auto noUnderlying = boost::shared_ptr<CInstrumentFee>();
    const struct {
        const char* name;
        double feeAdjust, feeGuarantee;
        double callPerContract, putPerContract;
    } cases[] = {
        // a 0.15, g 1.2: call max(50000, 72000); put max(60000, 73800).
        {"configured rates", 0.0, 0.0, 5000.0 + 72000.0, 5000.0 + 73800.0},
        // a 0.2 from the fee record, g 1.2 configured: call max(70000, 96000); put max(80000, 98400).
        {"fee record's adjustment rate wins", 0.2, 0.0, 5000.0 + 96000.0, 5000.0 + 98400.0},
        // a 0.15 configured, g 0.5 from the fee record: call max(50000, 30000); put max(60000, 30750).
        {"fee record's guarantee rate wins", 0.0, 0.5, 5000.0 + 50000.0, 5000.0 + 60000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& fee : {call, put}) {
            fee->m_vecMarginRates[0]->m_dOptionAdjustRate = c.feeAdjust;
            fee->m_vecMarginRates[0]->m_dOptionMinGuaranteeRate = c.feeGuarantee;
        }
        EXPECT_NEAR(c.callPerContract, H::calcExchFtOptionMargin(m_store, noUnderlying, call, 4000.0, 50.0, '1'),
                    1e-6);
        EXPECT_NEAR(c.putPerContract, H::calcExchFtOptionMargin(m_store, noUnderlying, put, 4000.0, 50.0, '1'),
                    1e-6);
    }

    // A product the configuration does not name keeps the defaults (a 0.1, g 0.5).
    const auto other = feeOf("IF", "MO2601C4100", 100, 50.0, 0.0);
    EXPECT_NEAR(5000.0 + 30000.0, H::calcExchFtOptionMargin(m_store, noUnderlying, other, 4000.0, 50.0, '1'), 1e-6);
    // An empty store reads the configuration with an empty account text all the same.
    EXPECT_NEAR(5000.0 + 72000.0,
                H::calcExchFtOptionMargin(boost::shared_ptr<CAccountData>(), noUnderlying,
                                          feeOf("IF", "IO2601C4100", 100, 50.0, 0.0), 4000.0, 50.0, '1'),
                1e-6);
}

TEST_F(FtOptionExchangeMarginTest, CffexOptionPriceIsTheDearerOfLastAndPreSettlement)
{
    const struct {
        double last, perContract;
    } cases[] = {{60.0, 6000.0 + 30000.0}, {40.0, 5000.0 + 30000.0}, {DBL_MAX, 5000.0 + 30000.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        m_scope.primitive()->clearPrices();
        pushQuote(20001, "IF", "IO2601C4100", c.last, DBL_MAX, DBL_MAX, DBL_MAX);
        const auto option = cffexCall(4000.0);
        double margin = 0.0;
        ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 0.0, 1, margin, false));
        EXPECT_NEAR(c.perContract, margin, 1e-6);
    }
}

TEST_F(FtOptionExchangeMarginTest, ShanghaiIndexPrices)
{
    const std::string index = CFtOptionDataHelper::getFtObjInstrumentFromOption("IO2601C4100");
    ASSERT_EQ("000300", index);
    m_dataCenter->m_days = {{"IF", "20260105"}, {"SH", "20260105"}};
    const auto none = boost::shared_ptr<CInstrumentFee>();

    pushQuote(10000, "SH", index, 4010.0, 4000.0, DBL_MAX, DBL_MAX);
    bool today = false;
    EXPECT_DOUBLE_EQ(4000.0, CPriceDataHelper::getSettlementPrice(m_store, "IF", index, none, today));
    today = true;  // with today's settlement seen the last price counts
    EXPECT_DOUBLE_EQ(4010.0, CPriceDataHelper::getSettlementPrice(m_store, "IF", index, none, today));

    m_scope.primitive()->clearPrices();
    pushQuote(10000, "SH", index, DBL_MAX, 4000.0, DBL_MAX, DBL_MAX);
    EXPECT_DOUBLE_EQ(4000.0, CPriceDataHelper::getSettlementPrice(m_store, "IF", index, none, today));

    // No quote: the listed index's previous close, else nothing.
    m_scope.primitive()->clearPrices();
    EXPECT_DOUBLE_EQ(0.0, CPriceDataHelper::getSettlementPrice(m_store, "IF", index, none, today));
    m_dataCenter->list("SH", index)->PreClose = 3990.0;
    EXPECT_DOUBLE_EQ(3990.0, CPriceDataHelper::getSettlementPrice(m_store, "IF", index, none, today));

    // A CFFEX option without an underlying fee record prices its index so.
    const auto option = feeOf("IF", "IO2601C4100", 100, 50.0, 0.0);
    pushQuote(10000, "SH", index, DBL_MAX, 4000.0, DBL_MAX, DBL_MAX);
    double margin = 0.0;
    ASSERT_TRUE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
    EXPECT_NEAR(35000.0, margin, 1e-6);

    // While the index's trade day is not the financial exchange's there is no price, and so no margin.
    m_dataCenter->m_days["SH"] = "20260102";
    EXPECT_DOUBLE_EQ(0.0, CPriceDataHelper::getSettlementPrice(m_store, "IF", index, none, today));
    margin = 5.0;
    EXPECT_FALSE(H::calcExchFtOptionMargin(option, '1', '1', 50.0, 1, margin, false));
    EXPECT_DOUBLE_EQ(5.0, margin);
}

}  // namespace
