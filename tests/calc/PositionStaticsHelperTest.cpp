// Exchange rate of Hong Kong connect position statistics: the account's rate, the main account's as fallback,
// middle or adjusted sell rate by platform, and no change for other accounts or without a rate.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <cfloat>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "account/PortfolioHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/CPositionStaticsHelper.h"
#include "config/ConfigCollector.h"
#include "records/Records.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// The tests check which exchange rate ends up on the positions of connect accounts, and when the
// old one must stay. A fake data center serves rate records by account key, and the fixture
// installs it in TraderCenter, where the helpers look for it. Each test files a record, runs
// getPositionRate and compares the result with a starting rate that no record contains. The later
// tests also run the position detail helper and count log lines, since both helpers report a
// missing rate once per account.
class CRateDataCenter : public test::CFakeDataCenter {
public:
    // An unknown key gives a null pointer, which is how a missing rate is played. The using line
    // below keeps the other overloads of the base class visible, as this override would otherwise
    // hide them.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override
    {
        const auto it = m_rates.find(accountKey);
        return it == m_rates.end() ? boost::shared_ptr<CExchangeRateInfo>() : it->second;
    }
    using test::CFakeDataCenter::getExchangeRateInfo;
    // Keyed by account key. Tests fill it directly, also in the middle of a test, and the next
    // lookup sees the change.
    std::map<std::string, boost::shared_ptr<CExchangeRateInfo>> m_rates;
};

// The adjustment is a fraction on top of the sell rate: 0.92 with 0.01 gives 0.92 x 1.01 = 0.9292.
// The buy adjustment is large, so using it by mistake would show at once.
boost::shared_ptr<CExchangeRateInfo> rate(double buy, double sell, double sellAdjust)
{
    const auto r = boost::make_shared<CExchangeRateInfo>();
    r->m_dBuyRate = buy;
    r->m_dSellRate = sell;
    r->m_dBuyRateAdjust = 0.5;  // never used for positions
    r->m_dSellRateAdjust = sellAdjust;
    return r;
}

// Fixture that puts the fake data center in place before each test.
class PositionRateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dataCenter = boost::make_shared<CRateDataCenter>();
        TraderCenter::instance()->setDataCenter(m_dataCenter);
    }
    // ConfigCollector is a singleton, so a platform group set by one test would otherwise stay on
    // and switch later tests to the middle rate.
    void TearDown() override { ConfigCollector::instance()->clear(); }

    // The starting rate 7.0 is far from the rates in the records, so an unchanged 7.0 means that
    // nothing was written.
    static boost::shared_ptr<CPositionStatics> statics(const boost::shared_ptr<CAccountInfo>& account)
    {
        const auto s = boost::make_shared<CPositionStatics>();
        s->m_accountInfo = account;
        s->m_dExchangeRate = 7.0;
        return s;
    }

    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CRateDataCenter> m_dataCenter;
};

TEST_F(PositionRateTest, ConnectAccountsTakeTheAdjustedSellRate)
{
    for (int brokerType : {7, 8, 11}) {
        const auto account = testAccount(brokerType, "H1");
        m_dataCenter->m_rates[account->getKey()] = rate(0.90, 0.92, 0.01);
        const auto s = statics(account);
        CPositionStaticsHelper::getPositionRate(s);
        EXPECT_DOUBLE_EQ(0.92 * 1.01, s->m_dExchangeRate) << brokerType;
    }
}

TEST_F(PositionRateTest, MidRatePlatformsTakeTheMean)
{
    const auto account = testAccount(7, "H1");
    // Membership of the account's platform in this group selects the mean of buy and sell: (0.90 +
    // 0.92) / 2 = 0.91. The adjustment plays no part, or the result would be above 0.92.
    ConfigCollector::instance()->setPlatformGroup("isNeedUseMidRateCalcProfit", {account->m_nPlatformId});
    m_dataCenter->m_rates[account->getKey()] = rate(0.90, 0.92, 0.01);
    const auto s = statics(account);
    // This call uses the overload that takes the record by reference; the other tests mostly pass
    // the pointer.
    CPositionStaticsHelper::getPositionRate(*s);
    EXPECT_DOUBLE_EQ(0.91, s->m_dExchangeRate);
}

TEST_F(PositionRateTest, SubAccountFallsBackToItsMainAccount)
{
    const auto sub = testAccount(11, "H1", "sub1");
    // The rate is filed under the main account's key only, so the lookup by the sub account's own
    // key fails first. A zero adjustment leaves the plain sell rate of 0.80.
    m_dataCenter->m_rates[CPortfolioHelper::getAccountMainKey(sub)] = rate(0.90, 0.80, 0.0);
    const auto s = statics(sub);
    CPositionStaticsHelper::getPositionRate(s);
    EXPECT_DOUBLE_EQ(0.80, s->m_dExchangeRate);

    // The account's own rate comes first.
    m_dataCenter->m_rates[sub->getKey()] = rate(0.90, 0.85, 0.0);
    CPositionStaticsHelper::getPositionRate(s);
    EXPECT_DOUBLE_EQ(0.85, s->m_dExchangeRate);
}

// Goes through the reasons for leaving a rate alone: no record, a broker type that is not a
// connect one, no account, no statistic and no data center.
TEST_F(PositionRateTest, LeftAloneWithoutARateOrForOtherAccounts)
{
    const auto connect = testAccount(7, "H1");
    const auto s = statics(connect);
    CPositionStaticsHelper::getPositionRate(s);
    EXPECT_DOUBLE_EQ(7.0, s->m_dExchangeRate);

    const auto stock = testAccount(2, "S1");
    // The stock account does have a rate record, so its broker type is what keeps the 7.0.
    m_dataCenter->m_rates[stock->getKey()] = rate(0.90, 0.92, 0.01);
    const auto plain = statics(stock);
    CPositionStaticsHelper::getPositionRate(plain);
    EXPECT_DOUBLE_EQ(7.0, plain->m_dExchangeRate);

    const auto orphan = statics(boost::shared_ptr<CAccountInfo>());
    CPositionStaticsHelper::getPositionRate(orphan);
    EXPECT_DOUBLE_EQ(7.0, orphan->m_dExchangeRate);
    // There is nothing to compare for a null statistic; the call just has to return.
    CPositionStaticsHelper::getPositionRate(boost::shared_ptr<CPositionStatics>());

    // The data center is taken away before the connect account gets its record, so a found rate
    // cannot explain the result.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    m_dataCenter->m_rates[connect->getKey()] = rate(0.90, 0.92, 0.01);
    CPositionStaticsHelper::getPositionRate(s);
    EXPECT_DOUBLE_EQ(7.0, s->m_dExchangeRate);
}

// A connect account whose rate was never filed in the data center keeps the holding's own rate (1 on a new
// detail), which reads the HKD price as CNY: said once per account, and never for other accounts.
TEST_F(PositionRateTest, AConnectAccountWithoutARateRecordIsSaidOnce)
{
    test::CLogCapture capture("QNStdLogger");
    // The account number is used by no other test here. The message is given once per account, so
    // a shared number could find it already spent.
    const auto connect = testAccount(11, "NORATE1");
    CPositionDetail holding;
    holding.m_accountInfo = connect;
    CPositionDetailHelper::getPositionRate(holding);
    CPositionDetailHelper::getPositionRate(holding);
    // The statistics helper shares the once per account memory with the detail helper. Of the
    // three calls the first logs at info level and the other two at debug level, hence the counts
    // 1 and 2.
    CPositionStaticsHelper::getPositionRate(statics(connect));
    EXPECT_DOUBLE_EQ(1.0, holding.m_dExchangeRate);
    const std::string line = "getPositionRate : connect account NORATE1 (broker type 11) has no exchange rate in "
                             "the data center (IDataCenter::setExchangeRateInfo of key " +
                             connect->getKey() +
                             " or of its main account): the holding's rate is left as it was (m_dExchangeRate, 1 "
                             "unless set), so its HKD price counts as CNY";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    CPositionDetail stock;
    stock.m_accountInfo = testAccount(2, "NORATE2");
    CPositionDetailHelper::getPositionRate(stock);
    EXPECT_FALSE(capture.contains("NORATE2"));
}

// A rate record with the side the rate needs unset (a market table row that carries m_dExchangeRate alone) would
// make the rate DBL_MAX and every profit valued at it absurd: both position kinds keep their rate and say why,
// once per account.
TEST_F(PositionRateTest, UnsetRateSidesLeaveTheRateAndSaySoOnce)
{
    // The last two flags say whether the statistic and the holding are expected to take a new
    // rate, as the two helpers need different fields.
    struct Case {
        const char* name;
        double buy, sell, adjust;
        bool middle;
        bool statisticChanged, holdingChanged;
    };
    // In the second case the statistic needs the adjustment and keeps 7.0, while the holding takes
    // the plain 0.92. In the last case the middle rate needs just buy and sell, so the unset
    // adjustment does no harm.
    const Case cases[] = {
        {"only the plain rate", DBL_MAX, DBL_MAX, DBL_MAX, false, false, false},
        {"sell set, adjustment unset", DBL_MAX, 0.92, DBL_MAX, false, false, true},
        {"middle, buy unset", DBL_MAX, 0.92, 0.01, true, false, false},
        {"middle, both set", 0.90, 0.92, DBL_MAX, true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own account, R1 to R4, because the message appears once per account
        // and would be missing for a reused one.
        const auto account = testAccount(7, "R" + std::to_string(++n));
        ConfigCollector::instance()->clear();
        if (c.middle) {
            ConfigCollector::instance()->setPlatformGroup("isNeedUseMidRateCalcProfit", {account->m_nPlatformId});
        }
        const auto only = boost::make_shared<CExchangeRateInfo>();
        only->m_dBuyRate = c.buy;
        only->m_dSellRate = c.sell;
        only->m_dSellRateAdjust = c.adjust;
        // The plain rate is set in each case to show that it does not stand in for the missing
        // sides: the first case still ends at 7.0.
        only->m_dExchangeRate = 0.91;
        m_dataCenter->m_rates[account->getKey()] = only;

        test::CLogCapture capture("QNStdLogger");
        const auto s = statics(account);
        CPositionStaticsHelper::getPositionRate(s);
        CPositionStaticsHelper::getPositionRate(s);
        EXPECT_EQ(c.statisticChanged, s->m_dExchangeRate != 7.0) << c.name << ": " << s->m_dExchangeRate;
        // Both checks are needed: the mean of DBL_MAX and 0.92 is huge but still finite, while
        // multiplying two unset values overflows to infinity.
        EXPECT_TRUE(std::isfinite(s->m_dExchangeRate) && s->m_dExchangeRate < 10.0) << c.name;

        CPositionDetail holding;
        holding.m_accountInfo = account;
        holding.m_dExchangeRate = 7.0;
        CPositionDetailHelper::getPositionRate(holding);
        EXPECT_EQ(c.holdingChanged, holding.m_dExchangeRate != 7.0) << c.name << ": " << holding.m_dExchangeRate;
        if (c.holdingChanged) {
            EXPECT_DOUBLE_EQ(c.middle ? 0.91 : 0.92, holding.m_dExchangeRate) << c.name;
        }

        const std::string line = "getPositionRate : exchange rate of account " + account->m_strAccountID +
                                 " leaves " +
                                 (c.middle ? "the sell or buy reference rate"
                                           : "the sell reference rate or its adjustment") +
                                 " unset: the holding's rate is left as it was";
        // The statistic was run twice and the holding once, yet one info line is expected at most.
        // There is none when the statistic found what it needed.
        const std::size_t expected = (c.statisticChanged ? 0u : 1u);
        EXPECT_EQ(expected, capture.countAt(log4cxx::Level::INFO_INT, line)) << c.name;
    }
}

}  // namespace
