// Futures-option codes, the per-account option margin cache, premiums and the exercise commission of futures
// options, and the gold fee helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cfloat>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CGoldInstrumentFeeHelper.h"
#include "calc/CGoldQueryStorageRespHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "record/AccountKeys.h"
#include "record/TradeEnums.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "tessor/KeySplitter.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;
using test::CTraderCenterScope;

const double kUntouched = 42.0;

// ---- Codes ---------------------------------------------------------------------------------------------------

TEST(FtOptionCodesTest, UnderlyingCallAndStrikeFromTheCode)
{
    struct {
        const char* code;
        const char* underlying;
        bool call;
        int strike;
    } const cases[] = {
        {"IO2106-C-5000", "000300", true, 5000},
        {"HO2106-P-2800", "000016", false, 2800},
        {"MO2106-C-6000", "000852", true, 6000},
        {"m2109-C-3000", "m2109", true, 3000},
        {"cu2109C70000", "cu2109", true, 70000},
        {"SR109C5800", "SR109", true, 5800},
        {"CF109P15000", "CF109", false, 15000},
        {"m2109-P-2950.5", "m2109", false, 2950},        // atoi stops at the point
        {"m2109-C-", "m2109", true, 0},                  // no digits
        {"m2109-C-99999999999", "m2109", true, 2147483647},  // held to the int range
        {"SR1", "SR1", false, 0},
        {"", "", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFtOptionDataHelper::getFtObjInstrumentFromOption(c.code), c.underlying) << c.code;
        EXPECT_EQ(CFtOptionDataHelper::isCallOption(c.code), c.call) << c.code;
        EXPECT_EQ(CFtOptionDataHelper::getFtOptionExecPrice(c.code, c.call), c.strike) << c.code;
        std::string underlying = "x";
        double strike = -1.0;
        bool call = !c.call;
        CFtOptionDataHelper::getOptionInfo(std::string(c.code), underlying, strike, call);
        EXPECT_EQ(underlying, c.underlying) << c.code;
        EXPECT_EQ(strike, c.strike) << c.code;
        EXPECT_EQ(call, c.call) << c.code;
    }
    // The letter asked for decides; the index codes carry none.
    EXPECT_EQ(CFtOptionDataHelper::getFtOptionExecPrice("cu2109C70000", false), 0);
    EXPECT_EQ(CFtOptionDataHelper::getFtOptionExecPrice("000852", true), 0);
    EXPECT_EQ(CFtOptionDataHelper::getFtOptionExecPrice("000300", true), 0);
    EXPECT_EQ(CFtOptionDataHelper::getFtOptionExecPrice("000016", false), 0);

    EXPECT_TRUE(CFtOptionDataHelper::isFtOptionInstrument(std::string("m2405-C-3000")));
    EXPECT_FALSE(CFtOptionDataHelper::isFtOptionInstrument(std::string("m2405")));
    EXPECT_FALSE(CFtOptionDataHelper::isFtOptionInstrument(std::string()));
    EXPECT_FALSE(CFtOptionDataHelper::isFtOptionInstrument(boost::shared_ptr<CInstrumentDetail>()));
}

TEST(FtOptionCodesTest, ByTheInstrumentList)
{
    CTraderCenterScope traderCenter;
    const boost::shared_ptr<test::CInstrumentListDataCenter> dataCenter = boost::make_shared<test::CInstrumentListDataCenter>();
    dataCenter->list("DFO", "plainname", "m2409");
    dataCenter->list("SH", "m2405-C-3000", "");
    traderCenter->setDataCenter(dataCenter);

    EXPECT_TRUE(CFtOptionDataHelper::isFtOptionInstrument("DFO", "plainname"));
    EXPECT_FALSE(CFtOptionDataHelper::isFtOptionInstrument("SH", "m2405-C-3000")) << "the list decides";
    EXPECT_TRUE(CFtOptionDataHelper::isFtOptionInstrument("DF", "m2405-C-3000")) << "unlisted: by the code";
    EXPECT_FALSE(CFtOptionDataHelper::isFtOptionInstrument("", "m2405-C-3000"));
    EXPECT_FALSE(CFtOptionDataHelper::isFtOptionInstrument("DFO", ""));

    EXPECT_EQ(CFtOptionDataHelper::getFtObjInstrumentFromOption("DFO", "plainname"), "m2409");
    EXPECT_EQ(CFtOptionDataHelper::getFtObjInstrumentFromOption("SH", "m2405-C-3000"), "");
    EXPECT_EQ(CFtOptionDataHelper::getFtObjInstrumentFromOption("DF", "m2405-C-3000"), "") << "unlisted";
    EXPECT_EQ(CFtOptionDataHelper::getFtObjInstrumentFromOption("IFO", "IO2406-C-3500"), "000300");
    EXPECT_EQ(CFtOptionDataHelper::getFtObjInstrumentFromOption("", "IO2406-C-3500"), "");

    std::string underlying;
    double strike = 0.0;
    bool call = false;
    CFtOptionDataHelper::getOptionInfo("DFO", "plainname", underlying, strike, call);
    EXPECT_EQ(underlying, "m2409");
    EXPECT_EQ(strike, 0.0);
}

// ---- Margin cache --------------------------------------------------------------------------------------------

TEST(FtOptionMarginCacheTest, StoresPerAccountAndOption)
{
    const boost::shared_ptr<CFtOptionDataHelper> cache = CFtOptionDataHelper::instance();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache, CFtOptionDataHelper::instance());
    EXPECT_EQ(cache->getFtOptionMargin("cache-account", "DFO", "m2405-C-3000"), 0.0);
    EXPECT_TRUE(cache->setFtOptionMargin("cache-account", "DFO", "m2405-C-3000", 1234.5));
    EXPECT_EQ(cache->getFtOptionMargin("cache-account", "any exchange", "m2405-C-3000"), 1234.5);
    EXPECT_EQ(cache->getFtOptionMargin("cache-account", "DFO", "m2405-P-3000"), 0.0);
    EXPECT_EQ(cache->getFtOptionMargin("other-account", "DFO", "m2405-C-3000"), 0.0);
    EXPECT_TRUE(cache->setFtOptionMargin("cache-account", "", "m2405-C-3000", 99.0));
    EXPECT_EQ(cache->getFtOptionMargin("cache-account", "DFO", "m2405-C-3000"), 99.0);
}

TEST(FtOptionMarginCacheTest, WrittenAndReadFromManyThreads)
{
    test::CWatchdog watchdog(std::chrono::seconds(120));
    const boost::shared_ptr<CFtOptionDataHelper> cache = CFtOptionDataHelper::instance();
    const int kThreads = 8;
    const int kOptions = 200;
    std::atomic<int> torn(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string account = "threads-" + std::to_string(t % 2);
            for (int i = 0; i < kOptions; ++i) {
                const std::string option = "m2405-C-" + std::to_string(i);
                cache->setFtOptionMargin(account, "DFO", option, i * 10.0 + t % 2);
                const double read = cache->getFtOptionMargin(account, "DFO", option);
                // Every writer of this account stores the same value for the option.
                if (read != i * 10.0 + t % 2) {
                    ++torn;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(torn.load(), 0);
    for (int i = 0; i < kOptions; ++i) {
        const std::string option = "m2405-C-" + std::to_string(i);
        EXPECT_EQ(cache->getFtOptionMargin("threads-0", "DFO", option), i * 10.0);
        EXPECT_EQ(cache->getFtOptionMargin("threads-1", "DFO", option), i * 10.0 + 1);
    }
}

// ---- Premiums and exercise commission ------------------------------------------------------------------------

boost::shared_ptr<CInstrumentFee> optionFee(const boost::shared_ptr<CAccountInfo>& account, const std::string& code)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = account;
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "DFO";
    fee->m_instrumentDetail->InstrumentID = code;
    fee->m_instrumentDetail->VolumeMultiple = 10;
    fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    fee->m_commissionRate->m_dExerciseRateByMoney = 0.0001;
    fee->m_commissionRate->m_dExerciseRateByVolume = 1.333;
    return fee;
}

class FtOptionFeeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nBrokerType = BROKER_TYPE_FUTURE_OPTION;
        m_account->m_strAccountID = "7700";
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DFO", "m2405-C-3000",
                                                          optionFee(m_account, "m2405-C-3000"));
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DF", "m2405",
                                                          optionFee(m_account, "m2405"));
    }

    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(FtOptionFeeTest, PremiumSigns)
{
    struct {
        const char* label;
        const char* market;
        const char* code;
        int direction;
        bool ok;
        double premium;
        bool frozenOk;
        double frozen;
    } const cases[] = {
        {"buy pays", "DFO", "m2405-C-3000", '0', true, 710.0, true, 710.0},
        {"sale receives", "DFO", "m2405-C-3000", '1', true, -710.0, true, 0.0},
        {"a future has none", "DF", "m2405", '0', false, 0.0, false, 0.0},
        {"a future sold freezes none", "DF", "m2405", '1', false, 0.0, true, 0.0},
        {"no fee record", "DFO", "m2409-C-3000", '0', false, 0.0, false, 0.0},
    };
    for (const auto& c : cases) {
        double premium = kUntouched;
        EXPECT_EQ(CInstrumentFeeHelper::calcRoyalty(m_store, c.market, c.code, c.direction, '0', 35.5, 2, premium),
                  c.ok)
            << c.label;
        EXPECT_DOUBLE_EQ(premium, c.premium) << c.label;
        premium = kUntouched;
        EXPECT_EQ(CInstrumentFeeHelper::calcFrozenRoyalty(m_store, c.market, c.code, c.direction, '0', 35.5, 2,
                                                          premium),
                  c.frozenOk)
            << c.label;
        EXPECT_DOUBLE_EQ(premium, c.frozen) << c.label;
        const boost::shared_ptr<CInstrumentFee> fee = CInstrumentFeeHelper::getAccountFee(m_store, c.market, c.code);
        premium = kUntouched;
        EXPECT_EQ(CInstrumentFeeHelper::calcFrozenRoyalty(fee, c.direction, '0', 35.5, 2, premium), c.frozenOk)
            << c.label;
        EXPECT_DOUBLE_EQ(premium, c.frozen) << c.label;
    }
    double premium = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcRoyalty(boost::shared_ptr<CAccountData>(), "DFO", "m2405-C-3000", '0',
                                                   '0', 35.5, 2, premium));
    EXPECT_EQ(premium, 0.0);
}

TEST_F(FtOptionFeeTest, ExerciseCommission)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CInstrumentFee> fee = optionFee(m_account, "m2405-C-3000");
    double commission = kUntouched;
    ASSERT_TRUE(CInstrumentFeeHelper::calcExecFtOptionCommission(fee, '0', 'D', '1', 3000.0, 3, commission));
    EXPECT_DOUBLE_EQ(commission, 3 * 3000.0 * 10 * 0.0001 + 3 * 1.333) << "kept at full precision";
    EXPECT_TRUE(capture.contains("CInstrumentFeeHelper::calcCommission : fee = 12.999000, dPrice = 3000.000000, "
                                 "nVloume = 3, volumeMultiple = 10, dByMoney = 0.000100"));

    commission = kUntouched;
    fee->m_commissionRate->m_dExerciseRateByVolume = DBL_MAX;
    EXPECT_FALSE(CInstrumentFeeHelper::calcExecFtOptionCommission(fee, '0', 'D', '1', 3000.0, 3, commission));
    fee->m_commissionRate.reset();
    EXPECT_FALSE(CInstrumentFeeHelper::calcExecFtOptionCommission(fee, '0', 'D', '1', 3000.0, 3, commission));
    EXPECT_FALSE(CInstrumentFeeHelper::calcExecFtOptionCommission(boost::shared_ptr<CInstrumentFee>(), '0', 'D', '1',
                                                                  3000.0, 3, commission));
    EXPECT_EQ(commission, kUntouched);
}

// ---- Gold ----------------------------------------------------------------------------------------------------

TEST(GoldInstrumentFeeTest, MarginRatesAndMargin)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->VolumeMultiple = 1000;
    const boost::shared_ptr<CMarginRateDetail> rates = boost::make_shared<CMarginRateDetail>();
    rates->m_dLongMarginRatioByMoney = 0.08;
    rates->m_dShortMarginRatioByMoney = 0.5;
    fee->m_vecMarginRates = {rates};

    EXPECT_EQ(CGoldInstrumentFeeHelper::getMarginRate(fee, '1'), rates);
    EXPECT_FALSE(CGoldInstrumentFeeHelper::getMarginRate(fee, '0'));
    EXPECT_FALSE(CGoldInstrumentFeeHelper::getMarginRate(fee, '2'));
    EXPECT_FALSE(CGoldInstrumentFeeHelper::getMarginRate(boost::shared_ptr<CInstrumentFee>(), '1'));

    // Both sides pay the long rate.
    double buy = 0.0;
    double sell = 0.0;
    ASSERT_TRUE(CGoldInstrumentFeeHelper::calcMargin(fee, '0', '1', 400.0, 2, buy));
    ASSERT_TRUE(CGoldInstrumentFeeHelper::calcMargin(fee, '1', '1', 400.0, 2, sell));
    EXPECT_DOUBLE_EQ(buy, 2 * 400.0 * 1000 * 0.08);
    EXPECT_EQ(sell, buy);

    double margin = kUntouched;
    EXPECT_FALSE(CGoldInstrumentFeeHelper::calcMargin(fee, '0', '0', 400.0, 2, margin));
    rates->m_dLongMarginRatioByMoney = DBL_MAX;
    EXPECT_FALSE(CGoldInstrumentFeeHelper::calcMargin(fee, '0', '1', 400.0, 2, margin)) << "an unset rate";
    fee->m_instrumentDetail.reset();
    rates->m_dLongMarginRatioByMoney = 0.08;
    EXPECT_FALSE(CGoldInstrumentFeeHelper::calcMargin(fee, '0', '1', 400.0, 2, margin));
    EXPECT_EQ(margin, kUntouched);

    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_strAccountID = "g1";
    const std::string& s = KEY_SPLITTER;
    EXPECT_EQ(CGoldInstrumentFeeHelper::genKey(account, "SHGE", "Au(T+D)"),
              "SHGE" + s + "Au(T+D)" + s + account->getKey());
    EXPECT_EQ(CGoldInstrumentFeeHelper::genKey(boost::shared_ptr<CAccountInfo>(), "SHGE", "Au(T+D)"),
              "SHGE" + s + "Au(T+D)" + s);
}

TEST(GoldInstrumentFeeTest, StorageLogLine)
{
    const boost::shared_ptr<GoldQueryStorageResp> reply = boost::make_shared<GoldQueryStorageResp>();
    reply->m_accountInfo = boost::make_shared<CAccountInfo>();
    reply->m_accountInfo->m_nBrokerType = BROKER_TYPE_GOLD;
    reply->m_accountInfo->m_strAccountID = "g1";
    reply->m_strVarietyCode = "Au99.99";
    reply->m_dTotalStorage = 10.0;
    reply->m_dAvailableStorage = 8.0;
    reply->m_dFrozenStorage = 1.5;
    reply->m_dPendingStorage = 0.5;
    reply->m_dLastPrice = 450.25;
    reply->m_dStorageProfit = -3.0;
    reply->m_dStorageCost = 4400.0;
    reply->m_dStorageValue = 4502.5;
    EXPECT_EQ(CGoldQueryStorageRespHelper::getLogString(reply),
              "[ account: " + accountDisplayID(reply->m_accountInfo)
                  + ", code: Au99.99, totalStorage: 10, availableStorage: 8, forzenStorage: 1.5, pendStorage: 0.5, "
                    "lastPrice: 450.25, storageProfit: -3, storageCost: 4400, storageVlaue: 4502.5 ]");
    reply->m_accountInfo.reset();
    EXPECT_EQ(CGoldQueryStorageRespHelper::getLogString(reply), "");
    EXPECT_EQ(CGoldQueryStorageRespHelper::getLogString(boost::shared_ptr<GoldQueryStorageResp>()), "");
}

}  // namespace
}  // namespace qnservice
