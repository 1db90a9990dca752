// Account money: profit modes, income and net asset value, the trust test of account details, exchange rates and
// conversions, currency codes and price ticks of order operations.

#include <cfloat>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/AccountMoneyHelper.h"
#include "records/AccountRecords.h"
#include "records/BondRecords.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "utils/MarketPredicates.h"

namespace qnservice {
namespace test {
namespace {

// Checks the helpers that compute an account's profit, income, net asset value and trust, convert
// its money, and choose currency names and price ticks. The fixture clears the configuration and
// installs a CMoneyDataCenter in the trader center; the helpers look up rates, instruments and
// bond rows there or in the scope's exchange-rate centre. A test therefore fills those sources
// first, calls the free function next, and may then read what the fake was asked. In the tables
// DBL_MAX marks a value that is not set, and the text "untouched" shows whether a formula was
// written.
boost::shared_ptr<CAccountDetail> detailOf(int brokerType, const std::string& subAccount = std::string())
{
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = testAccount(brokerType, "8001", subAccount);
    return detail;
}

// The two adjustments default to zero, which leaves the buy and sell rates as given. The currency
// pair is not part of the record's arguments; the caller names it when it files the rate.
boost::shared_ptr<CExchangeRateInfo> rateOf(double buy, double sell, double buyAdjust = 0.0, double sellAdjust = 0.0)
{
    const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
    rate->m_strCurrencyCode = "HKD";
    rate->m_dBuyRate = buy;
    rate->m_dSellRate = sell;
    rate->m_dBuyRateAdjust = buyAdjust;
    rate->m_dSellRateAdjust = sellAdjust;
    return rate;
}

// A data center that also answers instruments, price steps and the per-account rate records.
class CMoneyDataCenter : public CFakeDataCenter {
public:
    using IDataCenter::getInstrument;
    // Answers from the map under "market/code", and gives an empty pointer for a code that was not
    // added. That miss is how the tests reach the default ticks. The using declaration keeps the
    // base's other overloads visible, which an override of one of them would otherwise hide.
    InstrumentPtr getInstrument(const std::string& market, const std::string& code) override
    {
        const auto found = instruments.find(market + "/" + code);
        return found == instruments.end() ? InstrumentPtr() : found->second;
    }
    using IDataCenter::getPriceDiff;
    double getPriceDiff(const std::string& market, const std::string& code, double price) override
    {
        priceDiffAsked = market + "/" + code + "@" + std::to_string(price);
        return priceDiff;
    }
    boost::shared_ptr<CBondTradeInfo> getBondTradeInfo(const std::string& market, const std::string& code,
                                                       int tradeType, bool create) override
    {
        // Recorded before the lookup, so a miss leaves its trace too. The create flag only adds
        // "/create" to the text; no row is made for it here.
        bondAsked = market + "/" + code + "/" + std::to_string(tradeType) + (create ? "/create" : "");
        const auto found = bondTrades.find(market + "/" + code + "/" + std::to_string(tradeType));
        return found == bondTrades.end() ? boost::shared_ptr<CBondTradeInfo>() : found->second;
    }
    using IDataCenter::getExchangeRateInfo;
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override
    {
        const auto found = rates.find(accountKey);
        return found == rates.end() ? boost::shared_ptr<CExchangeRateInfo>() : found->second;
    }

    std::map<std::string, InstrumentPtr> instruments;
    std::map<std::string, boost::shared_ptr<CExchangeRateInfo>> rates;
    std::map<std::string, boost::shared_ptr<CBondTradeInfo>> bondTrades;
    std::string bondAsked;
    double priceDiff = 0.005;
    std::string priceDiffAsked;
};

class AccountMoneyTest : public ::testing::Test {
protected:
    AccountMoneyTest() : m_dataCenter(boost::make_shared<CMoneyDataCenter>())
    {
        // The configuration is a singleton shared by the whole process. It is cleared before and
        // after each test, so that a switch such as useNewBondRules, set in one test, cannot
        // change the ticks another one expects.
        ConfigCollector::instance()->clear();
        m_traderCenter->setDataCenter(m_dataCenter);
    }
    ~AccountMoneyTest() override { ConfigCollector::instance()->clear(); }

    // A registered store of the account; returns its key.
    std::string registerAccount(const boost::shared_ptr<CAccountInfo>& account)
    {
        const boost::shared_ptr<CAccountData> store = newStore();
        store->setAccountInfo(account);
        // Filed under the same getKey text that is returned, so a helper given the returned key
        // finds this store.
        m_dataCenter->addAccount(account->getKey(), store);
        return account->getKey();
    }

    // A later call for the same market and code replaces the instrument. A tick of 0.0 is a
    // meaningful input: it makes an instrument that is found but has no tick of its own.
    void addInstrument(const std::string& market, const std::string& code, double tick)
    {
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->PriceTick = tick;
        m_dataCenter->instruments[market + "/" + code] = instrument;
    }

    // Declared before m_dataCenter, so it is built first and destroyed last; the constructor body
    // can then install the fake with both members ready.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CMoneyDataCenter> m_dataCenter;
};

TEST_F(AccountMoneyTest, ProfitCountsByTheProfitMode)
{
    struct Case {
        // The mode is a character code kept in an int, hence '1' and not 1. Mode '1' counts gains
        // and losses, '2' only losses (7 becomes 0, -5 stays), '3' only gains, '4' neither. The
        // unlisted '9' lets a loss through like '1'.
        int mode;
        double profit;
        double expected;
    } cases[] = {
        {'1', -5.0, -5.0}, {'1', 7.0, 7.0}, {'2', -5.0, -5.0}, {'2', 7.0, 0.0}, {'2', 0.0, 0.0},
        {'3', -5.0, 0.0},  {'3', 7.0, 7.0}, {'4', 7.0, 0.0},   {'4', -5.0, 0.0}, {'9', -5.0, -5.0},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<CCalcInfo> info = boost::make_shared<CCalcInfo>();
        info->m_nProfitType = c.mode;
        EXPECT_DOUBLE_EQ(c.expected, getProfit(c.profit, info)) << "mode " << char(c.mode) << " profit " << c.profit;
    }
    // Without calculation info the profit is passed on unchanged.
    EXPECT_DOUBLE_EQ(7.0, getProfit(7.0, boost::shared_ptr<CCalcInfo>()));
}

TEST_F(AccountMoneyTest, IncomeIsInitialCloseMoneyForStocksAndDaysProfitForFutures)
{
    // Types 2, 11 and 15006 read the initial close money and tag it [A]; types 1 and 1002 read the
    // day's profit and tag it [B]. Types 12 and 14 have no income here: the result is 0 and the
    // formula text is not written.
    struct Case {
        int brokerType;
        double expected;
        const char* formula;
    } cases[] = {
        {2, 11.5, "[A]11.50"}, {11, 11.5, "[A]11.50"}, {15006, 11.5, "[A]11.50"},
        {1, -3.25, "[B]-3.25"}, {1002, -3.25, "[B]-3.25"}, {12, 0.0, "untouched"}, {14, 0.0, "untouched"},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<CAccountDetail> detail = detailOf(c.brokerType);
        detail->m_dInitCloseMoney = 11.5;
        detail->m_dDaysProfit = -3.25;
        // Preset so that a formula left alone can be told from one that was emptied.
        std::string formula = "untouched";
        EXPECT_DOUBLE_EQ(c.expected, getAccountIncome(detail, &formula)) << c.brokerType;
        EXPECT_EQ(c.formula, formula) << c.brokerType;
        // The formula is optional: a null pointer gives the same amount.
        EXPECT_DOUBLE_EQ(c.expected, getAccountIncome(detail, nullptr)) << c.brokerType;
    }
    std::string formula = "untouched";
    EXPECT_DOUBLE_EQ(0.0, getAccountIncome(boost::shared_ptr<CAccountDetail>(), &formula));
    const boost::shared_ptr<CAccountDetail> accountless = boost::make_shared<CAccountDetail>();
    accountless->m_dInitCloseMoney = 5.0;
    // The broker type comes from the account info, so a detail without one gives 0 although its
    // close money is 5.
    EXPECT_DOUBLE_EQ(0.0, getAccountIncome(accountless, &formula));
    EXPECT_EQ("untouched", formula);
}

TEST_F(AccountMoneyTest, NetAssetValueFollowsTheBrokerTypeAndTheAccountKind)
{
    // The tag names the source: [A] assure asset, [E] entrust asset, [B] the balance group and [U]
    // the unified account. A stock sub-account takes the entrust asset and falls back to the
    // assure asset when that is unset, as type 3 with DBL_MAX gives 2.00.
    struct Case {
        int brokerType;
        const char* subAccount;
        // A futures sub-account uses the asset balance, 4.00 for type 5, unless it is unset or
        // practically zero. With 0.000001 or DBL_MAX the plain balance of 1.00 is used instead.
        double entrust;
        double assetBalance;
        double expected;
        const char* formula;
    } cases[] = {
        {14, "", 3.0, 4.0, 1.0, "[B]1.00"},
        {2, "", 3.0, 4.0, 2.0, "[A]2.00"},
        {2, "s1", 3.0, 4.0, 3.0, "[E]3.00"},
        {3, "s1", DBL_MAX, 4.0, 2.0, "[A]2.00"},
        {15002, "s1", 3.0, 4.0, 3.0, "[E]3.00"},
        {12, "", 3.0, 4.0, 2.0, "[U]2.00"},
        {4, "", 3.0, 4.0, 1.0, "[B]1.00"},
        {1001, "s1", 3.0, 4.0, 1.0, "[B]1.00"},
        {1, "", 3.0, 4.0, 5.0, "[B]5.00"},
        {5, "s1", 3.0, 4.0, 4.0, "[B]4.00"},
        {1, "s1", 3.0, 0.000001, 1.0, "[B]1.00"},
        {1, "s1", 3.0, DBL_MAX, 1.0, "[B]1.00"},
        {13, "", 3.0, 4.0, 0.0, "untouched"},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<CAccountDetail> detail = detailOf(c.brokerType, c.subAccount);
        // The amounts set in the loop are fixed and differ from each other, so the result hints at
        // which field was read. A new row should keep its own two amounts apart from them as well.
        detail->m_dBalance = 1.0;
        detail->m_dAssureAsset = 2.0;
        detail->m_dEntrustAsset = c.entrust;
        detail->m_dAssetBalance = c.assetBalance;
        detail->m_dBuyWaitMoney = 5.0;
        std::string formula = "untouched";
        EXPECT_DOUBLE_EQ(c.expected, getAccountNavValue(detail, &formula)) << c.brokerType << "/" << c.subAccount;
        EXPECT_EQ(c.formula, formula) << c.brokerType << "/" << c.subAccount;
    }
    EXPECT_DOUBLE_EQ(0.0, getAccountNavValue(boost::shared_ptr<CAccountDetail>(), nullptr));
}

TEST_F(AccountMoneyTest, TrustOfAFreshAccountDetail)
{
    const double U = DBL_MAX;
    // Trust mostly means that the account's own figure lies close to the entrust asset. For stocks
    // 100000 against 102000 passes and against 104000 fails. Which figure is compared depends on
    // the broker type: assure asset for stocks, balance for gold, asset balance for futures
    // sub-accounts, with the balance standing in when the asset balance is unset.
    struct Case {
        const char* name;
        int brokerType;
        const char* subAccount;
        // The type code can turn the answer. A futures main account with zero entrust is trusted
        // with code 0 but not with 1, and a unified account passes with code 6 and fails with 3.
        int typeCode;
        // Four doubles in a row, filled by position, so an exchange of two would compile
        // unnoticed. A U in a row that still expects true shows that the field is not required
        // there, like the balance of a stock account.
        double balance, assure, entrust, assetBalance;
        bool expected;
    } cases[] = {
        {"futures main, any entrust", 1, "", 0, 10.0, 5.0, 0.0, U, true},
        {"futures main, type 1 and zero entrust", 1, "", 1, 10.0, 5.0, 0.0, U, false},
        {"futures main, unset balance", 1, "", 0, U, 5.0, 10.0, U, false},
        {"futures sub, asset balance close", 5, "s", 0, 1.0, 5.0, 100.0, 101.0, true},
        {"futures sub, asset balance far", 5, "s", 0, 1.0, 5.0, 100.0, 110.0, false},
        {"futures sub, balance used when asset balance unset", 1, "s", 0, 99.0, 5.0, 100.0, U, true},
        {"futures sub, zero entrust wants zero", 1, "s", 0, 0.0, 5.0, 0.0, 0.0, true},
        {"gold, balance close to entrust", 4, "", 0, 100.0, U, 102.9, U, true},
        {"gold, balance far from entrust", 4, "", 0, 100.0, U, 104.0, U, false},
        {"outer futures, entrust unset counts as close", 1001, "", 0, 100.0, U, U, U, true},
        {"stock, within 3 %", 2, "", 0, U, 100000.0, 102000.0, U, true},
        {"stock, beyond 3 %", 2, "", 0, U, 100000.0, 104000.0, U, false},
        {"stock, zero entrust with zero assure", 2, "", 0, U, 0.0, 0.0, U, true},
        {"stock, type 1 and zero assure", 2, "", 1, U, 0.0, 5.0, U, false},
        {"stock, assure unset on a main account", 2, "", 0, U, U, 100.0, U, false},
        {"stock sub, negative assure, entrust set", 3, "s", 0, U, -5.0, 10.0, U, true},
        {"stock sub, assure unset, entrust unset", 10, "s", 0, U, U, U, U, false},
        {"stock sub, assure unset, entrust negative", 2, "s", 0, U, U, -1.0, U, false},
        {"connect, within 3 %", 7, "", 0, U, 98.0, 100.0, U, true},
        {"balance only, unset balance", 14, "", 0, U, 1.0, 1.0, U, false},
        {"balance only, zero entrust and zero balance", 15, "", 0, 0.0, 1.0, 0.0, U, true},
        {"balance only, zero entrust and a balance", 16, "", 0, 5.0, 1.0, 0.0, U, false},
        {"balance only, close", 14, "", 0, 100.0, 1.0, 101.0, U, true},
        {"inter-bank, assure set, type 1 and zero entrust", 15002, "", 1, U, 5.0, 0.0, U, true},
        {"inter-bank, assure unset", 15006, "", 0, U, U, 5.0, U, false},
        {"unified account, type 6", 12, "", 6, 1.0, U, 5.0, U, true},
        {"unified account, type 3", 12, "", 3, 1.0, 1.0, 5.0, U, false},
        {"unified account, nothing set", 12, "", 0, U, U, 5.0, U, false},
        {"fund account, type 0", 15003, "", 0, U, U, U, U, true},
        {"fund account, type 2", 15005, "", 2, U, 1.0, 1.0, U, false},
        {"unlisted broker type", 13, "", 0, 1.0, 1.0, 1.0, 1.0, false},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<CAccountDetail> detail = detailOf(c.brokerType, c.subAccount);
        detail->m_dBalance = c.balance;
        detail->m_dAssureAsset = c.assure;
        detail->m_dEntrustAsset = c.entrust;
        detail->m_dAssetBalance = c.assetBalance;
        // The case name goes into the message because broker types repeat across the rows.
        EXPECT_EQ(c.expected, isAccountDetailTrustable(detail, c.typeCode)) << c.name;
    }
    // A null detail and a detail without an account are both not trusted, rather than being an
    // error.
    EXPECT_FALSE(isAccountDetailTrustable(boost::shared_ptr<CAccountDetail>(), 0));
    EXPECT_FALSE(isAccountDetailTrustable(boost::make_shared<CAccountDetail>(), 0));
}

TEST_F(AccountMoneyTest, ExchangeRateOfTheAccountByKind)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(7, "hk1");
    const std::string key = registerAccount(account);
    m_traderCenter.exchangeRateCenter()->addExchangeRate(rateOf(0.9, 0.92), "HKD", "CNY");

    EXPECT_NEAR(0.9, getExchangeRate(key, MONEY_RATE_BUY, "HGT"), 1e-12);
    EXPECT_NEAR(0.92, getExchangeRate(key, MONEY_RATE_SELL, "HGT"), 1e-12);
    // The middle rate is the mean of both sides: (0.9 + 0.92) / 2 = 0.91.
    EXPECT_NEAR(0.91, getExchangeRate(key, MONEY_RATE_MIDDLE, "HGT"), 1e-12);
    // A kind outside the three known ones answers 1.0, so an amount would stay unchanged.
    EXPECT_DOUBLE_EQ(1.0, getExchangeRate(key, EMoneyRate(7), "HGT"));

    // Adding the same pair again replaces the rate. The adjustment is a fraction of the rate and
    // not an amount added to it: 0.9 * 1.01 = 0.909 for buying and 0.92 * 0.99 = 0.9108 for
    // selling. Adding 0.01 would have given 0.91.
    m_traderCenter.exchangeRateCenter()->addExchangeRate(rateOf(0.9, 0.92, 0.01, -0.01), "HKD", "CNY");
    EXPECT_NEAR(0.909, getExchangeRate(key, MONEY_RATE_BUY, "HGT"), 1e-12);
    EXPECT_NEAR(0.9108, getExchangeRate(key, MONEY_RATE_SELL, "HGT"), 1e-12);

    // No store for the key, or no rate for the pair: 1.0, and an amount left as given; said once per key and market.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Nothing is captured yet, so the counts further down belong to the calls that follow.
    EXPECT_FALSE(capture.contains("getExchangeRate : no HKD to CNY rate"));
    EXPECT_DOUBLE_EQ(1.0, getExchangeRate("unknown", MONEY_RATE_BUY, "HGT"));
    // The store stays registered and only the rates go, so the next misses are of the second sort:
    // a known account without a rate for the pair.
    m_traderCenter.exchangeRateCenter()->clear();
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(1.0, getExchangeRate(key, MONEY_RATE_BUY, "HGT"));
        EXPECT_DOUBLE_EQ(5000.0, getMoneyByExchangeRate(5000.0, key, MONEY_RATE_BUY, EMoneyType('0'), false, "HGT"));
    }
    const std::string line = "getExchangeRate : no HKD to CNY rate for account \"" + key + "\" on \"HGT\" (the "
                             "exchange-rate centre's for the account of a registered store; without a centre, the "
                             "data center's of the key): 1.0 answered, an amount converted stays as given";
    // Two rounds of two calls ask four times for the same key and market, since the money
    // conversion looks up the rate as well. The first miss is logged at info level and the other
    // three at debug level. The miss for "unknown" has another key and is not counted here.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(3u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_TRUE(capture.contains("no HKD to CNY rate for account \"unknown\" on \"HGT\""));
}

// A market of US dollars still gets the HKD rate: said once per market; the connect markets say nothing.
TEST_F(AccountMoneyTest, AUsdMarketGetsTheHkdRateAndSaysSoOnce)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string key = registerAccount(testAccount(1001, "us1"));
    m_traderCenter.exchangeRateCenter()->addExchangeRate(rateOf(0.9, 0.92), "HKD", "CNY");
    EXPECT_NEAR(0.91, getExchangeRate(key, MONEY_RATE_MIDDLE, "NASDAQ"), 1e-12);
    // 1000 * 0.91 = 910. The tolerance is wider than for the rates because the amount is a
    // thousand times larger.
    EXPECT_NEAR(910.0, getMoneyByExchangeRate(1000.0, key, MONEY_RATE_MIDDLE, EMoneyType('0'), false, "NASDAQ"),
                1e-9);
    const std::string line = "getExchangeRate : market \"NASDAQ\" trades in USD, but the rate answered is the "
                             "account's HKD to CNY rate (no call here converts USD): take the USD rate from "
                             "IDataCenter::getExchangeRateInfoByCurrency(\"USD\")";
    // Zero info lines are allowed, as when an earlier call in the process has already used up the
    // one for this market. The sum on the next line is the firm part: two calls give two lines,
    // whatever their level.
    EXPECT_LE(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_NEAR(0.91, getExchangeRate(key, MONEY_RATE_MIDDLE, "HGT"), 1e-12);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "getExchangeRate : market \"HGT\"").empty());
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::DEBUG_INT, "getExchangeRate : market \"HGT\"").empty());
}

TEST_F(AccountMoneyTest, ShenzhenConnectTakesTheRateOfTheLinkedAccount)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(11, "sz1");
    const std::string key = registerAccount(account);
    const boost::shared_ptr<CAccountInfo> linked = testAccount(11, "main");
    // The link is stored as a key, and the account info is filed under that same key, so that the
    // linked account can be found from it.
    m_traderCenter.primitive()->setLinkedAccountKey(key, linked->getKey());
    m_traderCenter.primitive()->setAccountInfo(linked->getKey(), linked);
    // The two accounts get different rates, so the answer shows whose rate was taken.
    m_traderCenter.exchangeRateCenter()->setAccountExchangeRate(key, rateOf(0.8, 0.8), "HKD", "CNY");
    m_traderCenter.exchangeRateCenter()->setAccountExchangeRate(linked->getKey(), rateOf(0.95, 0.95), "HKD", "CNY");

    // The same key gives 0.95 for SGT and 0.8 for HGT, so the market asked for, and not just the
    // broker type 11, leads to the linked account.
    EXPECT_NEAR(0.95, getExchangeRate(key, MONEY_RATE_BUY, "SGT"), 1e-12);
    EXPECT_NEAR(0.8, getExchangeRate(key, MONEY_RATE_BUY, "HGT"), 1e-12);
}

TEST_F(AccountMoneyTest, WithoutARateCentreTheDataCentreRecordOfTheKeyIsUsed)
{
    // An empty pointer removes the centre. The lookup then goes straight to the data center's
    // record of the key, and "k" needs no registered store.
    m_traderCenter->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    m_dataCenter->rates["k"] = rateOf(0.5, 0.7);
    // The mean of both sides again: (0.5 + 0.7) / 2 = 0.6.
    EXPECT_NEAR(0.6, getExchangeRate("k", MONEY_RATE_MIDDLE, ""), 1e-12);
    EXPECT_DOUBLE_EQ(1.0, getExchangeRate("other", MONEY_RATE_MIDDLE, ""));
}

TEST_F(AccountMoneyTest, MoneyConvertsByTheMoneyType)
{
    m_traderCenter->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    m_dataCenter->rates["k"] = rateOf(0.8, 0.8);
    m_dataCenter->rates["zero"] = rateOf(0.0, 0.0);
    m_dataCenter->rates["unset"] = rateOf(DBL_MAX, DBL_MAX);
    // At a rate of 0.8, type '0' multiplies (100 becomes 80), '1' and '2' divide (100 / 0.8 = 125)
    // and '3' leaves the amount. A zero rate is not divided by, so the amount stays 100, whereas
    // multiplying by it does give 0. An unset rate changes nothing, and a missing one counts as
    // 1.0.
    struct Case {
        const char* key;
        int moneyType;
        double expected;
    } cases[] = {
        {"k", '0', 80.0},      {"k", '1', 125.0},    {"k", '2', 125.0},    {"k", '3', 100.0},
        {"zero", '1', 100.0},  {"zero", '0', 0.0},   {"unset", '0', 100.0}, {"none", '1', 100.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, getMoneyByExchangeRate(100.0, c.key, MONEY_RATE_BUY, EMoneyType(c.moneyType), true, ""),
                    1e-9)
            << c.key << " " << char(c.moneyType);
    }
    // An amount that cannot be converted stays as it is.
    EXPECT_DOUBLE_EQ(DBL_MAX, getMoneyByExchangeRate(DBL_MAX, "none", MONEY_RATE_BUY, MONEY_TYPE_BY_RATE, false, ""));
}

TEST_F(AccountMoneyTest, AMiddleRateWithAnUnsetSideIsUnsetAndLeavesTheAmount)
{
    m_traderCenter->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    m_dataCenter->rates["unset"] = rateOf(DBL_MAX, DBL_MAX);
    // With one side unset, a plain mean would give about half of DBL_MAX, which no longer looks
    // unset and would be used for converting. The middle rate has to come back as exactly DBL_MAX
    // for the conversion to leave the amount alone.
    m_dataCenter->rates["buyOnly"] = rateOf(0.9, DBL_MAX);
    m_dataCenter->rates["sellOnly"] = rateOf(DBL_MAX, 0.94);
    for (const char* key : {"unset", "buyOnly", "sellOnly"}) {
        EXPECT_EQ(DBL_MAX, getExchangeRate(key, MONEY_RATE_MIDDLE, "")) << key;
        for (const int moneyType : {'0', '1', '2'}) {
            EXPECT_DOUBLE_EQ(1000.0, getMoneyByExchangeRate(1000.0, key, MONEY_RATE_MIDDLE, EMoneyType(moneyType),
                                                            false, ""))
                << key << " " << char(moneyType);
        }
    }
    // A single side can still be asked for by itself; only the middle rate needs both.
    EXPECT_NEAR(0.9, getExchangeRate("buyOnly", MONEY_RATE_BUY, ""), 1e-12);
}

TEST_F(AccountMoneyTest, CurrencyNamesByNumericCode)
{
    // Codes are compared as whole texts. "036" is AUD but "36" is not, and "3440" is not taken for
    // "344". A code that is not matched, the empty one included, reads as CNY.
    const std::pair<const char*, const char*> cases[] = {
        {"156", "CNY"}, {"840", "USD"}, {"344", "HKD"}, {"124", "CAD"}, {"392", "JPY"}, {"036", "AUD"},
        {"756", "CHF"}, {"826", "GBP"}, {"702", "SGD"}, {"554", "NZD"}, {"446", "MOP"}, {"410", "KRW"},
        {"978", "EUR"}, {"999", "CNY"}, {"36", "CNY"},  {"", "CNY"},    {"3440", "CNY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, getCcyName(c.first)) << c.first;
    }
}

TEST_F(AccountMoneyTest, AgreementRepurchaseTickWhateverTheInstrument)
{
    // Registered with a tick of 0.01 so that a price type which failed to take precedence would
    // show up as 0.01.
    addInstrument("SH", "600000", 0.01);
    TickParameter param;
    param.market = "SH";
    param.code = "600000";
    param.brokerPriceType = EBrokerPriceType(150);
    EXPECT_DOUBLE_EQ(1e-5, getValueTickByOpt(param));
    // The precision is the number of decimals the tick needs: 1e-5 gives 5.
    EXPECT_EQ(5, getValuePrecisionByOpt(param));
}

TEST_F(AccountMoneyTest, TickOfStocksAndOfHongKongPrices)
{
    addInstrument("SZ", "000001", 0.01);
    addInstrument("HGT", "00700", 0.0);
    TickParameter stock;
    stock.market = "SZ";
    stock.code = "000001";
    EXPECT_DOUBLE_EQ(0.01, getValueTickByOpt(stock));
    EXPECT_EQ(2, getValuePrecisionByOpt(stock));

    stock.opType = EOperationType(1052);
    // This operation type overrides the instrument's tick of 0.01.
    EXPECT_DOUBLE_EQ(0.001, getValueTickByOpt(stock));

    // Exercise-like operations take the instrument's tick, else the default by kind of code.
    stock.opType = EOperationType(57);
    EXPECT_DOUBLE_EQ(0.01, getValueTickByOpt(stock));
    // This code is not registered, so the 0.01 comes from the default for its kind of code and not
    // from an instrument.
    TickParameter unknownStock;
    unknownStock.market = "SH";
    unknownStock.code = "600999";
    unknownStock.opType = EOperationType(1103);
    EXPECT_DOUBLE_EQ(0.01, getValueTickByOpt(unknownStock));

    TickParameter hongKong;
    hongKong.market = "HGT";
    hongKong.code = "00700";
    hongKong.price = 300.0;
    // Set away from the fake's initial 0.005, so the result proves that the price step was asked
    // for. The step depends on the price, which is why the recorded question must contain 300.
    m_dataCenter->priceDiff = 0.2;
    EXPECT_DOUBLE_EQ(0.2, getValueTickByOpt(hongKong));
    EXPECT_EQ("HGT/00700@300.000000", m_dataCenter->priceDiffAsked);
    // Without a price the generic rule: a zero instrument tick gives the market's precision.
    hongKong.price = DBL_MAX;
    // The expected value comes from the global function itself, so the test fixes which rule
    // applies and not the number it gives.
    EXPECT_DOUBLE_EQ(::getPricePrecisionByRealMarket("HGT", "00700"), getValueTickByOpt(hongKong));

    TickParameter openFund;
    openFund.market = "OF";
    openFund.code = "000300";
    EXPECT_DOUBLE_EQ(0.001, getValueTickByOpt(openFund));

    TickParameter unknown;
    unknown.market = "IF";
    unknown.code = "XX9999";
    // Neither an instrument nor a special market rule applies, so the general precision by market
    // and code is the last resort.
    EXPECT_DOUBLE_EQ(::getPricePrecision("IF", "XX9999"), getValueTickByOpt(unknown));
}

TEST_F(AccountMoneyTest, BondTicksAndTheTradeTypeWrittenBack)
{
    // SH 019xxx and SZ 100xxx are government bonds, bond-like without any configuration.
    addInstrument("SH", "019547", 0.005);
    TickParameter bond;
    bond.market = "SH";
    bond.code = "019547";
    // With no operation and no trade type given, the instrument's tick counts and the trade type
    // stays 0.
    EXPECT_DOUBLE_EQ(0.005, getValueTickByOpt(bond));
    EXPECT_EQ(0, bond.bondTradeType);

    bond.opType = EOperationType(1126);  // a click trade
    EXPECT_DOUBLE_EQ(0.001, getValueTickByOpt(bond));
    // The parameter is changed by the call: the trade type found from the operation is written
    // back as 2. A parameter used for a second call carries that value along.
    EXPECT_EQ(2, bond.bondTradeType);

    TickParameter shenzhen;
    shenzhen.market = "SZ";
    shenzhen.code = "100213";
    // Here the caller states the trade type, and no instrument is registered, so 0.0001 follows
    // from the way of trading alone.
    shenzhen.bondTradeType = EBondTradeType(4);
    EXPECT_DOUBLE_EQ(0.0001, getValueTickByOpt(shenzhen));
    EXPECT_EQ(4, getValuePrecisionByOpt(shenzhen));

    // The bond trade table of the way the bond is traded comes first.
    const boost::shared_ptr<CBondTradeInfo> row = boost::make_shared<CBondTradeInfo>();
    // Half the 0.0001 expected just above, so the same parameter now shows that the row takes
    // precedence. The row is found only under its own trade type, 4.
    row->m_dPriceTick = 0.00005;
    m_dataCenter->bondTrades["SZ/100213/4"] = row;
    EXPECT_DOUBLE_EQ(0.00005, getValueTickByOpt(shenzhen));
    EXPECT_EQ("SZ/100213/4/create", m_dataCenter->bondAsked);

    // An instrument handed in is used as it is, its tick set or not.
    TickParameter given;
    given.market = "SZ";
    given.code = "100213";
    given.instrument = boost::make_shared<CInstrumentDetail>();
    given.instrument->PriceTick = 0.0;
    // Zero comes back as it is, with no fallback. This differs from HGT/00700 in the test before,
    // where an instrument that was looked up with a zero tick led to the market's precision.
    EXPECT_DOUBLE_EQ(0.0, getValueTickByOpt(given));
}

TEST_F(AccountMoneyTest, NewRulesBondsNeedTheMarketSwitchedOn)
{
    addInstrument("SH", "113001", 0.01);
    TickParameter loan;
    loan.market = "SH";
    loan.code = "113001";  // a Shanghai convertible bond
    loan.bondTradeType = EBondTradeType(3);
    // The configuration is empty at this point, so the bond keeps the instrument's 0.01 although
    // its trade type is set.
    EXPECT_FALSE(DataHelper::isNewRulesBond("SH", "113001", EOperationType(-1), EBondTradeType(1)));
    EXPECT_DOUBLE_EQ(0.01, getValueTickByOpt(loan));

    // The group lists markets. Naming SH changes Shanghai bonds only, and the Shenzhen bond below
    // stays under the old rules.
    ConfigCollector::instance()->setGroup("useNewBondRules", {"SH"});
    EXPECT_TRUE(DataHelper::isNewRulesBond("SH", "113001", EOperationType(-1), EBondTradeType(1)));
    EXPECT_FALSE(DataHelper::isNewRulesBond("SZ", "123001", EOperationType(-1), EBondTradeType(1)));
    // The same parameter gave 0.01 before the switch, so the setting is consulted at the time of
    // the call.
    EXPECT_DOUBLE_EQ(0.001, getValueTickByOpt(loan));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
