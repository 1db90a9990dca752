// Position-side lookups of the account store, gold storage subscriptions, the account position of an
// instrument, expiry of past commands and tasks, the position-cost object, and the rebuild of position details
// from position statistics.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/CostData.h"
#include "calc/CPositionDetailHelper.h"
#include "records/CommandRecords.h"
#include "records/OptionCombRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/FakePrimitive.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

boost::shared_ptr<CPositionDetail> detail(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                          const std::string& code, const std::string& tradeId)
{
    const boost::shared_ptr<CPositionDetail> record = boost::make_shared<CPositionDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_strTradeID = tradeId;
    record->m_nVolume = 1;
    return record;
}

boost::shared_ptr<CPositionStatics> statistic(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                              const std::string& code, int direction, bool today, int64_t volume)
{
    const boost::shared_ptr<CPositionStatics> record = boost::make_shared<CPositionStatics>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_nDirection = direction;
    record->m_bIsToday = today;
    record->m_nVolume = volume;
    return record;
}

boost::shared_ptr<GoldQueryStorageResp> storage(const boost::shared_ptr<CAccountInfo>& account,
                                                const std::string& variety, double amount)
{
    const boost::shared_ptr<GoldQueryStorageResp> record = boost::make_shared<GoldQueryStorageResp>();
    record->m_accountInfo = account;
    record->m_strVarietyCode = variety;
    record->m_dTotalStorage = amount;
    return record;
}

class PositionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_center->setPrimitive(m_primitive);
        m_center->setCalculator(m_calculator);
    }

    boost::shared_ptr<CAccountData> store(int brokerType)
    {
        const boost::shared_ptr<CAccountData> created = newStore();
        created->setAccountInfo(testAccount(brokerType, "p" + std::to_string(brokerType)));
        return created;
    }

    CTraderCenterScope m_center;
    boost::shared_ptr<CFakePrimitive> m_primitive = boost::make_shared<CFakePrimitive>();
    boost::shared_ptr<CRecordingCalculator> m_calculator = boost::make_shared<CRecordingCalculator>();
};

// ---- lookups ----------------------------------------------------------------------------------------------

TEST_F(PositionsTest, DetailAndStatisticsLookupsGiveTheFirstRecordOfTheInstrumentInKeyOrder)
{
    const auto account = store(6);
    const auto info = account->getAccountInfo();
    const auto first = detail(info, "SHO", "10000001", "a");
    const auto second = detail(info, "SHO", "10000001", "b");
    account->setData(first);
    account->setData(second);
    account->setData(detail(info, "SZO", "10000001", "c"));
    const auto expected = first->getHashKey(0) < second->getHashKey(0) ? first : second;
    EXPECT_EQ(expected, account->getPositionDetail("SHO", "10000001"));
    EXPECT_FALSE(account->getPositionDetail("SHO", "10000002"));

    const auto longSide = statistic(info, "SHO", "10000001", '0', true, 10);
    const auto shortSide = statistic(info, "SHO", "10000001", '1', true, 20);
    account->setData(longSide);
    account->setData(shortSide);
    const auto expectedStat = longSide->getHashKey(0) < shortSide->getHashKey(0) ? longSide : shortSide;
    EXPECT_EQ(expectedStat, account->getPositionStatic("SHO", "10000001"));
    EXPECT_FALSE(account->getPositionStatic("SZO", "10000001"));

    const auto empty = store(6);
    EXPECT_FALSE(empty->getPositionDetail("SHO", "10000001"));
    EXPECT_FALSE(empty->getPositionStatic("SHO", "10000001"));
    EXPECT_EQ(0, empty->getStructDataSize(RECORD_POSITION_DETAIL)) << "a lookup creates no map";
}

TEST_F(PositionsTest, TheStockOptionHoldingOfASideIsTodaysUnderTheKeyOfThatSide)
{
    const auto account = store(6);
    const auto info = account->getAccountInfo();
    account->setTradeDate("20240105");
    // Today's holdings: right side held long, both obligation sides short.
    const auto holding = [&](int direction, int side, int64_t secuAccount) {
        const auto record = detail(info, "SHO", "10000001", "");
        record->m_strOpenDate = "20240105";
        record->m_nDirection = direction;
        record->m_nSideFlag = side;
        record->m_nSecuAccount = secuAccount;
        account->setData(record);
        return record;
    };
    const auto right = holding('0', '0', 7);
    const auto obligation = holding('1', '1', 7);
    const auto covered = holding('1', '2', 7);
    holding('0', '1', 7);  // a long holding of the obligation side is not what side '1' asks for

    struct Case {
        int side;
        int64_t secuAccount;
        boost::shared_ptr<CPositionDetail> expected;
    };
    const std::vector<Case> cases = {
        {'0', 7, right},
        {'1', 7, obligation},
        {'2', 7, covered},
        {'0', 8, boost::shared_ptr<CPositionDetail>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "side " << c.side << " account " << c.secuAccount);
        EXPECT_EQ(c.expected, account->getPosDetail("SHO", "10000001", c.secuAccount, static_cast<ESideFlag>(c.side)));
    }
    account->setTradeDate("20240108");
    EXPECT_FALSE(account->getPosDetail("SHO", "10000001", 7, static_cast<ESideFlag>('0'))) << "yesterday's holding";
}

TEST_F(PositionsTest, CombinationPositionsMatchTheStrategyCodeMarketAndLegs)
{
    const auto account = store(6);
    const auto info = account->getAccountInfo();
    const auto combination = [&](const std::string& combId, const std::string& market, const std::string& code,
                                 const std::string& first, int firstSide, const std::string& second, int secondSide) {
        const auto record = boost::make_shared<CStkOptCombPositionDetail>();
        record->m_accountInfo = info;
        record->m_strCombID = combId;
        record->m_strExchangeID = market;
        record->m_strInstrumentID = code;
        record->m_strFirstCode = first;
        record->m_nFirstSide = firstSide;
        record->m_strSecondCode = second;
        record->m_nSecondSide = secondSide;
        account->setData(record);
        return record;
    };
    const auto a = combination("1", "SHO", "CNSJC", "10000001", '0', "10000002", '1');
    const auto b = combination("2", "SHO", "CNSJC", "10000001", '0', "10000003", '1');
    combination("3", "SZO", "CNSJC", "10000001", '0', "10000002", '1');
    combination("4", "SHO", "PXSJC", "10000001", '0', "10000002", '1');
    combination("5", "SHO", "CNSJC", "10000001", '1', "10000002", '1');

    const auto param = [](const std::string& first, int firstSide, const std::string& second, int secondSide) {
        const auto record = boost::make_shared<COptionCombStrategyParam>();
        record->m_strExchangeID = "SHO";
        record->m_strFirstCode = first;
        record->m_nFirstSide = firstSide;
        record->m_strSecondCode = second;
        record->m_nSecondSide = secondSide;
        return record;
    };
    std::vector<boost::shared_ptr<CStkOptCombPositionDetail>> both = {a, b};
    std::sort(both.begin(), both.end(), [](const auto& x, const auto& y) { return x->getHashKey(0) < y->getHashKey(0); });

    EXPECT_EQ(both, account->getOptCombPosDetail("CNSJC", param("10000001", '0', "", '1'))) << "first leg only";
    EXPECT_EQ(std::vector<boost::shared_ptr<CStkOptCombPositionDetail>>{a},
              account->getOptCombPosDetail("CNSJC", param("10000001", '0', "10000002", '1')));
    EXPECT_TRUE(account->getOptCombPosDetail("CNSJC", param("10000001", '0', "10000002", '2')).empty());
    EXPECT_TRUE(account->getOptCombPosDetail("KS", param("10000001", '0', "", '1')).empty());
    EXPECT_TRUE(account->getOptCombPosDetail("CNSJC", boost::shared_ptr<COptionCombStrategyParam>()).empty());
}

TEST_F(PositionsTest, TheAccountPositionFillsOnlyTheVolumesWhoseStatisticsExistAndLogsOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());

    const auto account = store(1);
    const auto info = account->getAccountInfo();
    const auto today = statistic(info, "SF", "rb2405", '0', true, 12);
    today->m_nSecuAccount = 3;
    account->setData(today);

    int todayVolume = -1;
    int yesterdayVolume = -1;
    account->getAccountPosition("SF", "rb2405", '0', '1', 0, todayVolume, yesterdayVolume, 3);
    EXPECT_EQ(12, todayVolume);
    EXPECT_EQ(-1, yesterdayVolume);

    account->setData(statistic(info, "SF", "rb2405", '0', false, 30));
    int other = -1;
    account->getAccountPosition("SF", "rb2405", '0', '1', 0, todayVolume, other, 0);
    EXPECT_EQ(30, other) << "yesterday's statistics of securities account 0";
    EXPECT_EQ(12, todayVolume) << "today's is under securities account 3";

    std::vector<std::string> lines;
    for (const std::string& message : capture.messages()) {
        if (message.find("try get") != std::string::npos) lines.push_back(message);
    }
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("p1 try get rb2405 direc 48 today 12 yest -1", lines[0]);
}

// Flags are characters: a number 0 to 9 keys no statistic, so the volumes stay as they were; the call says why once
// per pair of values, at DEBUG after.
TEST_F(PositionsTest, TheAccountPositionAskedWithNumberFlagsSaysSoOncePerPair)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto account = store(1);
    account->setData(statistic(account->getAccountInfo(), "SF", "rb2407", '0', true, 3));
    for (int round = 0; round < 2; ++round) {
        int todayVolume = 0;
        int yesterdayVolume = 0;
        account->getAccountPosition("SF", "rb2407", '0', 1, 0, todayVolume, yesterdayVolume, 0);
        EXPECT_EQ(0, todayVolume);
    }
    const std::string line = "CAccountData::getAccountPosition : direction 48 and hedge flag 1: a number 0 to 9 is no "
                             "flag character ('0' is 48, '1' 49): no position statistic is keyed by it, so none is "
                             "found";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // The characters find it and say nothing of the kind.
    capture.appender().clear();
    int todayVolume = 0;
    int yesterdayVolume = 0;
    account->getAccountPosition("SF", "rb2407", '0', '1', 0, todayVolume, yesterdayVolume, 0);
    EXPECT_EQ(3, todayVolume);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CAccountData::getAccountPosition").empty());
}

// Neither statistic under the keys asked (here the other direction): the caller's values stay, read like a holding
// of that size; the call names the two keys it tried, once per instrument, direction and hedge flag.
TEST_F(PositionsTest, TheAccountPositionWithNeitherStatisticNamesTheKeysOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto account = store(1);
    const auto info = account->getAccountInfo();
    account->setData(statistic(info, "SF", "rb2409", '0', true, 4));
    for (int round = 0; round < 2; ++round) {
        int todayVolume = -1;
        int yesterdayVolume = -1;
        account->getAccountPosition("SF", "rb2409", '1', '1', 0, todayVolume, yesterdayVolume, 0);
        EXPECT_EQ(-1, todayVolume);
        EXPECT_EQ(-1, yesterdayVolume);
    }
    const std::string line = "CAccountData::getAccountPosition : no position statistic of [SF.rb2409] direction 49 "
                             "hedge flag 49 is stored (keys \"" +
                             CPositionStatics::genKey(info, "SF", "rb2409", '1', '1', true, "", '0', 0) +
                             "\" and \"" +
                             CPositionStatics::genKey(info, "SF", "rb2409", '1', '1', false, "", '0', 0) +
                             "\"): both volumes are left as the caller set them";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // One of the two stored is no miss.
    capture.appender().clear();
    int todayVolume = -1;
    int yesterdayVolume = -1;
    account->getAccountPosition("SF", "rb2409", '0', '1', 0, todayVolume, yesterdayVolume, 0);
    EXPECT_EQ(4, todayVolume);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CAccountData::getAccountPosition : no").empty());
}

// ---- gold storage -----------------------------------------------------------------------------------------

TEST_F(PositionsTest, GoldStorageKeepsOneQuoteSubscriptionPerHeldVariety)
{
    const auto account = store(4);
    const auto info = account->getAccountInfo();
    const auto count = [&] { return m_primitive->getSubscriptionCount(11, "SHGE", "Au9999"); };

    account->updateData(storage(info, "Au9999", 5.0), false);
    ASSERT_EQ(1u, m_primitive->subQuotes().size());
    EXPECT_EQ(CFakePrimitive::QuoteKey(11, "SHGE", "Au9999"), m_primitive->subQuotes()[0]);
    account->updateData(storage(info, "Au9999", 6.0), false);
    EXPECT_EQ(1u, m_primitive->subQuotes().size()) << "already subscribed";

    // The stored record still shows 6 when the first zero arrives.
    account->updateData(storage(info, "Au9999", 0.0), false);
    EXPECT_EQ(1u, count());
    account->updateData(storage(info, "Au9999", 0.0), false);
    EXPECT_EQ(0u, count());

    // Another variety is independent.
    account->updateData(storage(info, "Ag(T+D)", 2.0), false);
    EXPECT_EQ(1u, m_primitive->getSubscriptionCount(11, "SHGE", "Ag(T+D)"));
    account->updateData(storage(info, "Au9999", 0.0), false);
    EXPECT_EQ(1u, m_primitive->getSubscriptionCount(11, "SHGE", "Ag(T+D)"));
}

TEST_F(PositionsTest, GoldStorageOfAStoreWithoutAccountSubscribesNothing)
{
    const auto account = newStore();
    account->updateData(storage(testAccount(4, "x"), "Au9999", 5.0), false);
    EXPECT_TRUE(m_primitive->subQuotes().empty());
    EXPECT_EQ(1, account->getStructDataSize(RECORD_GOLD_STORAGE)) << "the record is stored all the same";
}

// ---- expiry and cost --------------------------------------------------------------------------------------

TEST_F(PositionsTest, ExpiredCommandsAndTasksAreDroppedWithoutPublishing)
{
    const auto account = store(2);
    const auto command = [&](int id, const std::string& date) {
        const auto record = boost::make_shared<COrderCommand>();
        record->m_nCommandId = id;
        record->m_strTradeDate = date;
        account->setData(record);
        return record;
    };
    const auto task = [&](int id, const std::string& date, bool withInfo) {
        const auto record = boost::make_shared<CTaskDetail>();
        record->m_nTaskSeq = id;
        if (withInfo) {
            record->m_taskInfo = boost::make_shared<CTaskInfo>();
            record->m_taskInfo->m_nTaskId = id;
            record->m_taskInfo->m_strTradeDate = date;
        }
        account->setData(record);
        return record;
    };
    command(1, "20240104");
    const auto today = command(2, "20240105");
    command(3, "");
    task(1, "20240104", true);
    const auto todayTask = task(2, "20240105", true);
    const auto bare = task(3, "", false);
    int published = 0;
    const auto handle = account->subscribe(RECORD_ORDER_COMMAND, "", [&](const boost::shared_ptr<IData>&) { ++published; });

    account->clearExpiredDatas("20240105");
    const auto commands = account->getVector(RECORD_ORDER_COMMAND);
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(today, commands[0]);
    const auto tasks = account->getVector(RECORD_TASK_DETAIL);
    ASSERT_EQ(2u, tasks.size());
    EXPECT_TRUE(std::find(tasks.begin(), tasks.end(), todayTask) != tasks.end());
    EXPECT_TRUE(std::find(tasks.begin(), tasks.end(), bare) != tasks.end()) << "a task without its info stays";
    EXPECT_EQ(0, published);
}

TEST_F(PositionsTest, TheCostObjectIsMadeOnceAndThenOnlyMovedToTheDate)
{
    for (int brokerType : {2, 6}) {
        SCOPED_TRACE(brokerType);
        m_calculator->clearCalls();
        const auto account = store(brokerType);
        EXPECT_FALSE(account->getCostData());
        account->initCostData("20240105");
        const auto cost = account->getCostData();
        ASSERT_TRUE(cost);
        EXPECT_EQ("20240105", cost->getDate(false));
        account->initCostData("20240108");
        EXPECT_EQ(cost, account->getCostData());
        EXPECT_EQ("20240108", cost->getDate(false));
        // Stock-option costs are recomputed from the deals on both calls.
        EXPECT_EQ(brokerType == 6 ? 2u : 0u, m_calculator->count("getInstrumentCalculator"));
    }
}

// ---- details from statistics ------------------------------------------------------------------------------

TEST_F(PositionsTest, TranslateRebuildsTheDetailsFromTheStatistics)
{
    const auto info = testAccount(2, "t");
    const auto stat = statistic(info, "SH", "600000", '1', true, 300);
    stat->m_strExchangeName = "SSE";
    stat->m_strProductID = "A";
    stat->m_strInstrumentName = "PF Bank";
    stat->m_nHedgeFlag = '3';
    stat->m_dOpenPrice = 9.5;
    stat->m_dMargin = 12.0;
    stat->m_dPositionCost = 2850.0;
    stat->m_dReferencePrice = 9.8;
    stat->m_dFloatProfit = 60.0;
    stat->m_dMarketValue = 2940.0;
    stat->m_dPositionProfit = 90.0;
    stat->m_strSecuAccount = "A123";
    stat->m_nFrozenVolume = 4;
    stat->m_nCanUseVolume = 200;
    stat->m_nOnRoadVolume = 6;
    stat->m_nYesterdayVolume = 250;
    stat->m_dLastPrice = 9.9;
    stat->m_dProfitRate = 0.03;
    stat->m_strExpireDate = "20250101";
    stat->m_dStockCost = 9.4;
    stat->m_nSideFlag = '2';
    stat->m_dExchangeRate = 0.5;
    stat->m_dExchangeRate2 = 0.9;
    stat->m_dRealHoldMargin = 11.0;
    stat->m_dRoyalty = 1.5;
    stat->m_dUnderlyingPrice = 3.3;
    stat->m_dOptionMargin = 44.0;
    stat->m_nCoveredVolume = 8;
    stat->m_nSecuAccount = 99;
    stat->m_dCommission = 1.0;
    stat->m_dFrozenMargin = 2.0;
    stat->m_dFrozenCommission = 3.0;
    stat->m_dInterest = 4.0;
    stat->m_dExchangeMargin = 5.0;
    stat->m_dCostPrice = 6.0;
    stat->m_dPledgeAmount = 7.0;
    stat->m_dPreMarketValue = 8.0;

    HashDataMap statics;
    statics[stat->getHashKey(0)] = stat;
    statics[1] = plainRecord("not a statistic");
    HashDataMap details;
    details[2] = detail(info, "SZ", "000001", "old");

    CPositionDetailHelper::translate("20240105", statics, details);
    ASSERT_EQ(1u, details.size());
    const auto d = boost::dynamic_pointer_cast<CPositionDetail>(details.begin()->second);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->getHashKey(0), details.begin()->first);
    EXPECT_EQ(info, d->m_accountInfo);
    EXPECT_EQ("20240105", d->m_strOpenDate);
    EXPECT_EQ("SH", d->m_strExchangeID);
    EXPECT_EQ("SSE", d->m_strExchangeName);
    EXPECT_EQ("A", d->m_strProductID);
    EXPECT_EQ("600000", d->m_strInstrumentID);
    EXPECT_EQ("PF Bank", d->m_strInstrumentName);
    EXPECT_EQ('3', d->m_nHedgeFlag);
    EXPECT_EQ('1', d->m_nDirection);
    EXPECT_EQ(300, d->m_nVolume);
    EXPECT_DOUBLE_EQ(9.5, d->m_dOpenPrice);
    EXPECT_DOUBLE_EQ(12.0, d->m_dMargin);
    EXPECT_DOUBLE_EQ(2850.0, d->m_dOpenCost);
    EXPECT_DOUBLE_EQ(2850.0, d->m_dPositionCost);
    EXPECT_DOUBLE_EQ(9.8, d->m_dSettlementPrice);
    EXPECT_DOUBLE_EQ(60.0, d->m_dFloatProfit);
    EXPECT_DOUBLE_EQ(2940.0, d->m_dMarketValue);
    EXPECT_DOUBLE_EQ(2940.0, d->m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(90.0, d->m_dPositionProfit);
    EXPECT_TRUE(d->m_bIsToday);
    EXPECT_EQ("A123", d->m_strSecuAccount);
    EXPECT_EQ(4, d->m_nFrozenVolume);
    EXPECT_EQ(200, d->m_nCanUseVolume);
    EXPECT_EQ(6, d->m_nOnRoadVolume);
    EXPECT_EQ(250, d->m_nYesterdayVolume);
    EXPECT_DOUBLE_EQ(9.9, d->m_dLastPrice);
    EXPECT_DOUBLE_EQ(0.03, d->m_dProfitRate);
    EXPECT_EQ("20250101", d->m_strExpireDate);
    EXPECT_DOUBLE_EQ(9.4, d->m_dStockCost);
    EXPECT_EQ('2', d->m_nSideFlag);
    EXPECT_DOUBLE_EQ(0.9, d->m_dExchangeRate) << "the second exchange rate";
    EXPECT_DOUBLE_EQ(11.0, d->m_dRealHoldMargin);
    EXPECT_DOUBLE_EQ(1.5, d->m_dRoyalty);
    EXPECT_DOUBLE_EQ(3.3, d->m_dUnderlyingPrice);
    EXPECT_DOUBLE_EQ(44.0, d->m_dOptionMargin);
    EXPECT_EQ(8, d->m_nCoveredVolume);
    EXPECT_EQ(99, d->m_nSecuAccount);
    const std::vector<double> shared = {d->m_dCommission, d->m_dFrozenMargin, d->m_dFrozenCommission, d->m_dInterest,
                                        d->m_dExchangeMargin, d->m_dCostPrice, d->m_dPledgeAmount,
                                        d->m_dPreMarketValue};
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}), shared);
    EXPECT_TRUE(d->m_strTradeID.empty());
    EXPECT_EQ('0', d->m_nPositionType);
}

TEST_F(PositionsTest, TranslateResetsWhatBelongsToASingleOpening)
{
    const auto info = testAccount(2, "t");
    auto target = detail(info, "SZ", "000001", "trade");
    target->m_strProductName = "name";
    target->m_strComTradeID = "comb";
    target->m_orderTag = boost::make_shared<CKpOrderTag>();
    target->m_nLegId = 1;
    target->m_nCloseVolume = 3;
    target->m_dCloseAmount = 4.0;
    target->m_dCloseProfit = 5.0;
    target->m_dLastSettlementPrice = 6.0;
    target->m_nPositionType = '4';
    CPositionDetailHelper::translate(statistic(info, "SH", "600000", '0', false, 1), target, "20240105");
    EXPECT_TRUE(target->m_strProductName.empty());
    EXPECT_TRUE(target->m_strTradeID.empty());
    EXPECT_TRUE(target->m_strComTradeID.empty());
    EXPECT_FALSE(target->m_orderTag);
    EXPECT_EQ(0, target->m_nLegId);
    EXPECT_EQ(0, target->m_nCloseVolume);
    EXPECT_EQ(0.0, target->m_dCloseAmount);
    EXPECT_EQ(0.0, target->m_dCloseProfit);
    EXPECT_EQ(0.0, target->m_dLastSettlementPrice);
    EXPECT_EQ('0', target->m_nPositionType);

    // Empty pointers change nothing and do not crash.
    boost::shared_ptr<CPositionDetail> none;
    CPositionDetailHelper::translate(statistic(info, "SH", "600000", '0', false, 1), none, "20240105");
    CPositionDetailHelper::translate(boost::shared_ptr<CPositionStatics>(), target, "20240108");
    EXPECT_EQ("20240105", target->m_strOpenDate);
}

// The detail is filled in place: an empty one given with a statistic says so, once per statistic.
TEST_F(PositionsTest, TranslateIntoAnEmptyDetailSaysSoOncePerStatistic)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto info = testAccount(2, "empty-detail");
    const auto stat = statistic(info, "SZ", "000777", '0', false, 1);
    for (int i = 0; i < 2; ++i) {
        boost::shared_ptr<CPositionDetail> none;
        CPositionDetailHelper::translate(stat, none, "20240105");
        EXPECT_FALSE(none);
    }
    boost::shared_ptr<CPositionDetail> fresh = boost::make_shared<CPositionDetail>();
    CPositionDetailHelper::translate(boost::shared_ptr<CPositionStatics>(), fresh, "20240105");
    const std::vector<std::string> line{"CPositionDetailHelper::translate : an empty detail pointer for statistic " +
                                        stat->getKey() + ": nothing filled (the detail is filled in place: pass one "
                                        "made with boost::make_shared<CPositionDetail>())"};
    const std::string prefix = "CPositionDetailHelper::translate";
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix));
}

TEST_F(PositionsTest, TranslateWithoutADateTakesTheTradeDateOfTheAccountStore)
{
    CDataCenterScope dataCenter;
    const auto registered = testAccount(2, "reg");
    const auto account = newStore();
    account->setAccountInfo(registered);
    account->setTradeDate("20240109");
    dataCenter->addAccount(registered->getKey(), account);

    HashDataMap statics;
    const auto known = statistic(registered, "SH", "600000", '0', true, 1);
    const auto unknown = statistic(testAccount(2, "nobody"), "SH", "600000", '0', true, 1);
    statics[known->getHashKey(0)] = known;
    statics[unknown->getHashKey(0)] = unknown;
    HashDataMap details;
    CPositionDetailHelper::translate("", statics, details);
    ASSERT_EQ(2u, details.size());
    for (const auto& entry : details) {
        const auto d = boost::dynamic_pointer_cast<CPositionDetail>(entry.second);
        EXPECT_EQ(d->m_accountInfo == registered ? "20240109" : "", d->m_strOpenDate);
    }
    EXPECT_EQ("20240109", CPositionDetailHelper::getTradeDate(registered->getKey()));
    EXPECT_EQ("", CPositionDetailHelper::getTradeDate("no such key"));
}

// A store without a trade date (none set yet) or no store at all leaves the open date empty, said once per
// account; a date passed in says nothing.
TEST_F(PositionsTest, TranslateWithNoTradeDateAnywhereSaysSoOncePerAccount)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    CDataCenterScope dataCenter;
    const auto undated = testAccount(2, "undated");
    const auto account = newStore();
    account->setAccountInfo(undated);
    dataCenter->addAccount(undated->getKey(), account);
    const auto stat = statistic(undated, "SH", "600004", '0', true, 1);
    for (int i = 0; i < 2; ++i) {
        auto target = boost::make_shared<CPositionDetail>();
        CPositionDetailHelper::translate(stat, target, "");
        EXPECT_EQ("", target->m_strOpenDate);
    }
    auto dated = boost::make_shared<CPositionDetail>();
    CPositionDetailHelper::translate(stat, dated, "20240110");
    EXPECT_EQ("20240110", dated->m_strOpenDate);
    const std::vector<std::string> line{"CPositionDetailHelper::translate : statistic " + stat->getKey() +
                                        " is given no trade date and the store of account " + undated->getKey() +
                                        " has none (CAccountData::setTradeDate, or no store registered): the "
                                        "detail's open date is empty"};
    const std::string prefix = "CPositionDetailHelper::translate";
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix));
}

TEST_F(PositionsTest, TwoStatisticsOfOneHoldingKeyGiveOneDetailTheLaterInMapOrderAndSayIt)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto info = testAccount(2, "t");
    // The today flag is part of the statistics key but not of the detail key.
    const auto a = statistic(info, "SH", "600000", '0', true, 10);
    const auto b = statistic(info, "SH", "600000", '0', false, 20);
    HashDataMap statics;
    statics[a->getHashKey(0)] = a;
    statics[b->getHashKey(0)] = b;
    HashDataMap details;
    CPositionDetailHelper::translate("20240105", statics, details);
    ASSERT_EQ(1u, details.size());
    const int64_t later = (a->getHashKey(0) < b->getHashKey(0) ? b : a)->m_nVolume;
    const auto detail = boost::dynamic_pointer_cast<CPositionDetail>(details.begin()->second);
    EXPECT_EQ(later, detail->m_nVolume);

    // Said at INFO for the first meeting of a detail key, at DEBUG after; distinct holdings say nothing.
    const auto other = statistic(info, "SH", "600001", '0', true, 5);
    statics[other->getHashKey(0)] = other;
    CPositionDetailHelper::translate("20240105", statics, details);
    EXPECT_EQ(2u, details.size());
    const auto& replacing = a->getHashKey(0) < b->getHashKey(0) ? b : a;
    const std::string prefix = "CPositionDetailHelper::translate";
    const std::vector<std::string> line{"CPositionDetailHelper::translate : statistic " + replacing->getKey() +
                                        " gives the position detail key " + detail->getKey() +
                                        " of an earlier statistic: the later replaces it (one detail per account, "
                                        "code, direction, hedge flag and trade date)"};
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
