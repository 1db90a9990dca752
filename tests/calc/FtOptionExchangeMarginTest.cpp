// Exchange margins of written futures options: the CFFEX formula with its rates, the price fallbacks, the
// cache, frozen calls, the trade-day guard, the index price rounding, exchanges without a formula, unset
// prices and the once-only quote subscription.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "record/CPriceDataHelper.h"
#include "record/TradeEnums.h"
#include "records/Records.h"

namespace {

using namespace qnservice;
using H = CInstrumentFeeHelper;

class CTradeDayDataCenter : public test::CFakeDataCenter {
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

}  // namespace
