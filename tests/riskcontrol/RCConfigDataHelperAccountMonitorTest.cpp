// The price and position monitors of accounts and the rule lists handed to the builders.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "RCAccountRuleTestSupport.h"
#include "RCConfigDataHelperTestPeer.h"
#include "support/Watchdog.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

using namespace rcaccounttest;
// Runs account configurations through the account entry point and checks the price monitor
// (category 21), the position monitor (category 20) and several rule lists. rulesOf() builds the
// map; rulesAt() reads a whole category, while ruleAt() and namedRulesAt() pass over placeholders.
// Configurations hold their monitors by shared pointer, so a test can edit a monitor and call
// rulesOf() again to see the effect. The last test makes the same calls on eight threads and
// compares the results with maps built on one.
typedef RCConfigDataHelperTestPeer P;

// Drops are fractions and come out as percentages with two decimals: 0.075 is shown as "7.50%".
CPriceMonitorStock watched(const std::string& market, const std::string& code, const std::string& name,
                           double costDrop, double dayDrop)
{
    CPriceMonitorStock stock;
    stock.m_strMarket = market;
    stock.m_strCode = code;
    stock.m_strName = name;
    stock.m_dCostDropStop = costDrop;
    stock.m_dDayDropStop = dayDrop;
    return stock;
}

TEST(RCAccountMonitorTest, PriceMonitorDescriptionAndDetailLines)
{
    auto config = accountConfig(BROKER_TYPE_STOCK);
    // Differs from the monitor's 0 on purpose: the descriptor must show 0, so a zero in the
    // monitor does not fall back to this value.
    config->m_nExtraValue = 9;
    auto monitor = boost::make_shared<CPriceMonitorConfig>();
    monitor->m_nExtraValue = 0;  // kept as it is
    // Both tables are filled in descending key order, so the ascending order expected below cannot
    // come from the order of insertion.
    monitor->m_mapNumberedStocks[2] = watched("SZ", "000002", "万科A", 0.05, 0.03);
    monitor->m_mapNumberedStocks[1] = watched("SH", "600000", "浦发银行", 0.1, 0.075);
    // This market is written in two ways: BANK190210 in the description, INTERBANK190210 in the
    // detail line.
    monitor->m_mapStocks["b"] = watched("BANK", "190210", "19国开10", 0.02, 0.01);
    monitor->m_mapStocks["a"] = watched("SH", "600519", "贵州茅台", 0.08, 0.04);
    monitor->m_bCostDropEnable = true;
    monitor->m_bCostDropWarn = true;
    // The multiple scales the actual drop, not the threshold. By the warning text, 0.8 with a
    // 10.00% stop warns once the actual drop passes 12.5%, since 0.8 times 12.5% is 10%.
    monitor->m_dCostDropWarnMultiple = 0.8;
    monitor->m_bDayDropWarn = true;
    monitor->m_dDayDropWarnMultiple = 1.5;
    config->m_priceMonitor = monitor;
    const RCTypeMap map = rulesOf(config);

    ASSERT_EQ(rulesAt(map, config, 21).size(), 1u);
    const auto key = ruleAt(map, config, 21, -1);
    EXPECT_EQ(key->m_strRuleName, "价位监控");
    EXPECT_EQ(key->m_nExtraValue, 0);
    EXPECT_EQ(key->m_nLimitFlag, 0);  // no date, time or trigger
    // Numbered entries first, by number, labelled by name; then keyed ones by key, labelled by market and code.
    EXPECT_EQ(key->m_strDescription,
              "[浦发银行 成本跌幅止损 10.00% 当日跌幅止损 7.50%] "
              "[万科A 成本跌幅止损 5.00% 当日跌幅止损 3.00%] "
              "[SH600519 成本跌幅止损 8.00% 当日跌幅止损 4.00%] "
              "[BANK190210 成本跌幅止损 2.00% 当日跌幅止损 1.00%] "
              " 启用成本跌幅止损 启用当日跌幅止损"
              " 当实际成本跌幅的 0.80倍大于成本跌幅止损阈值时,给予警告"
              " 当实际当日跌幅的 1.50倍大于当日跌幅止损阈值时,给予警告");
    // One line per entry in the same order as the description: market and code, name, cost drop,
    // day drop. The name is present here for numbered and keyed entries alike.
    const std::vector<std::string> details = {
        "SH600000,浦发银行,10.00%,7.50%",
        "SZ000002,万科A,5.00%,3.00%",
        "SH600519,贵州茅台,8.00%,4.00%",
        "INTERBANK190210,19国开10,2.00%,1.00%",
    };
    EXPECT_EQ(key->m_vecDetails, details);
}

TEST(RCAccountMonitorTest, PriceMonitorConditionAndAbsentEntries)
{
    auto config = accountConfig(15002);
    auto monitor = boost::make_shared<CPriceMonitorConfig>();
    monitor->m_bCostDropEnable = true;
    monitor->m_bCostDropWarn = true;
    config->m_priceMonitor = monitor;
    // No entry in either table: no rule and no placeholder, whatever the flags say.
    EXPECT_TRUE(rulesAt(rulesOf(config), config, 21).empty());

    // The configuration already holds this monitor, so the edits reach the next rulesOf() call
    // without assigning it again.
    monitor->m_bCostDropEnable = false;
    monitor->m_bCostDropWarn = false;
    monitor->m_nExtraValue = 4;
    // A date limit alone raises the limit flag to 1; the test above sets none and expects 0.
    monitor->m_timeRange.m_bDateLimit = true;
    monitor->m_timeRange.m_strEndDate = "20261231";
    // Zero thresholds do not remove an entry; they are printed as 0.00%.
    monitor->m_mapStocks["k"] = watched("SH", "600000", "浦发银行", 0, 0);
    const auto key = ruleAt(rulesOf(config), config, 21, -1);
    EXPECT_EQ(key->m_strDescription, "[SH600000 成本跌幅止损 0.00% 当日跌幅止损 0.00%] ");
    EXPECT_EQ(key->m_nExtraValue, 4);
    EXPECT_EQ(key->m_nLimitFlag, 1);
    // The expected text comes from genCondition() itself, so this checks that the monitor's own
    // time range and trigger are used, not how the condition is worded.
    EXPECT_EQ(key->m_strCondition,
              P::genCondition(monitor->m_timeRange, monitor->m_triggerCondition, boost::make_shared<CRCTypeKey>()));
}

TEST(RCAccountMonitorTest, PositionMonitorDescription)
{
    // Gives limit type 2 its text before any rule is built; the description below shows "不超过" for
    // it.
    TypeManager::instance()->registerEnumItem("qnservice::EKPRcLimitTypeEx", 2, "不超过", 1);
    auto config = accountConfig(BROKER_TYPE_CREDIT);
    auto monitor = boost::make_shared<CPositionMonitorConfig>();
    monitor->m_nLimitType = 2;
    monitor->m_nExtraValue = 0;
    monitor->m_mapItems["600519"].m_nVolumeLimit = 1000;
    monitor->m_mapItems["600519"].m_nLockLimit = 200;
    // The lock limit is left unset and is expected as 0, and the negative volume is printed as it
    // stands. This code is added last but listed first, as items follow key order.
    monitor->m_mapItems["000001"].m_nVolumeLimit = -5;
    config->m_positionMonitor = monitor;
    const RCTypeMap map = rulesOf(config);

    ASSERT_EQ(rulesAt(map, config, 20).size(), 1u);
    const auto key = ruleAt(map, config, 20, -1);
    EXPECT_EQ(key->m_strRuleName, "仓位监控");
    EXPECT_EQ(key->m_nExtraValue, 0);
    EXPECT_TRUE(key->m_vecDetails.empty());
    EXPECT_EQ(key->m_strDescription,
              "[000001 量 不超过 -5]  [000001 锁 不超过 0]"
              "[600519 量 不超过 1000]  [600519 锁 不超过 200]");

    // An empty item table and a missing monitor must give the same result: no rule and no
    // placeholder.
    monitor->m_mapItems.clear();
    EXPECT_TRUE(rulesAt(rulesOf(config), config, 20).empty());
    config->m_positionMonitor.reset();
    EXPECT_TRUE(rulesAt(rulesOf(config), config, 20).empty());
}

TEST(RCAccountMonitorTest, BuilderListsUseTheAccountObject)
{
    auto config = accountConfig(BROKER_TYPE_STOCK, "8800123", "sub9");
    CAssetsRC assets;
    assets.m_nRuleId = 31;
    assets.m_strRuleName = "资产";
    config->m_vecAssetsRules = {assets};
    CRatProofSetting wash;
    wash.m_nRuleId = 32;
    config->m_vecRatProofSettings = {wash};
    const RCTypeMap map = rulesOf(config);
    // Each pair is a category and a rule id: the assets rule 31 lies in category 12, rule 32 in
    // category 10.
    for (const auto& rule : {std::make_pair(12, 31), std::make_pair(10, 32)}) {
        const auto key = ruleAt(map, config, rule.first, rule.second);
        EXPECT_EQ(key->m_eScopeType, RC_SCOPE_ACCOUNT);
        EXPECT_EQ(key->m_strObjectKey, genAccountKey(config->m_accountInfo));
        EXPECT_EQ(key->m_strObjectName, "sub9");
    }
    // No rule was given for this category, yet it is not absent as an empty monitor would be: it
    // holds the account's placeholder.
    EXPECT_TRUE(onlyPlaceholderAt(map, config, 36));
}

TEST(RCAccountMonitorTest, SecondCancelListPrecedesTheFirst)
{
    auto config = accountConfig(BROKER_TYPE_NEEQ);
    CReportCancelLimit first;
    first.m_nRuleId = 5;
    first.m_strRuleName = "列表甲";
    // A copy, so both limits keep rule id 5 and differ in name only. The name that survives tells
    // which list was filed last.
    CReportCancelLimit second = first;
    second.m_strRuleName = "列表乙";
    config->m_vecReportCancelLimits = {first};
    config->m_vecReportCancelLimitsB = {second};
    COrderTimesLimit times;
    times.m_nRuleId = 6;
    config->m_vecOrderTimesLimits = {times};
    CAccountMoneyLimit money;
    money.m_nRuleId = 8;
    config->m_vecMoneyLimits = {money};
    const RCTypeMap map = rulesOf(config);

    // Equal keys: the list filed later, the first list, stays.
    EXPECT_EQ(ruleAt(map, config, 13, 5)->m_strRuleName, "列表甲");
    EXPECT_EQ(ruleAt(map, config, 15, 6)->m_strObjectName, "8800123");
    EXPECT_EQ(ruleAt(map, config, 16, 8)->m_strObjectName, "8800123");

    // Other securities accounts do not show these lists.
    auto option = accountConfig(BROKER_TYPE_STOCK_OPTION);
    option->m_vecReportCancelLimits = {first};
    option->m_vecMoneyLimits = {money};
    const RCTypeMap optionMap = rulesOf(option);
    // namedRulesAt() leaves placeholders out, so this says only that no real rule is shown.
    EXPECT_TRUE(namedRulesAt(optionMap, option, 13).empty());
    EXPECT_TRUE(namedRulesAt(optionMap, option, 16).empty());
}

// The entry point keeps no state: calls on many threads at once, the first ones included, give equal maps.
TEST(RCAccountMonitorTest, CallsOnManyThreadsGiveEqualMaps)
{
    std::vector<boost::shared_ptr<CFtConfigAccount>> configs;
    for (int brokerType : {1, 2, 3, 5, 6, 7, 10, 11, 15002}) {
        auto config = accountConfig(brokerType);
        config->m_priceMonitor = boost::make_shared<CPriceMonitorConfig>();
        config->m_priceMonitor->m_mapStocks["a"] = watched("SH", "600000", "浦发银行", 0.1, 0.05);
        config->m_vecParticipationLimits.resize(1);
        config->m_freqCompliance.m_vecItems = {freqItem("SHFE", 10, 1000, true), freqItem("HGT", 1, 10, false)};
        configs.push_back(config);
    }
    const int threadCount = 8;
    // Sized before the threads start. Each thread then writes to its own element only, so no lock
    // is needed and no element moves.
    std::vector<std::vector<RCTypeMap>> results(threadCount);
    std::vector<std::thread> threads;
    {
        // Lives until the end of this block, so its 60 seconds cover starting and joining the
        // threads but not the comparison.
        test::CWatchdog watchdog(std::chrono::seconds(60));
        for (int t = 0; t < threadCount; ++t) {
            // The thread number is captured by value because the loop goes on changing t; the rest
            // is captured by reference and outlives the joined threads.
            threads.emplace_back([&, t] {
                for (int round = 0; round < 20; ++round) {
                    // Keeps the maps of the last round only, one per configuration, which is the
                    // size checked below.
                    results[t].clear();
                    for (const auto& config : configs) results[t].push_back(rulesOf(config));
                }
            });
        }
        // The results may be read only after the joins, and a thread still joinable when the
        // vector is destroyed would end the program.
        for (auto& thread : threads) thread.join();
    }
    for (const auto& maps : results) {
        ASSERT_EQ(maps.size(), configs.size());
        for (size_t i = 0; i < configs.size(); ++i) {
            // Built on the main thread after the others are done, so the test itself makes no
            // earlier call that could prepare anything for them.
            const RCTypeMap expected = rulesOf(configs[i]);
            ASSERT_EQ(maps[i].size(), expected.size());
            for (const auto& scope : expected) {
                const auto found = maps[i].find(scope.first);
                ASSERT_NE(found, maps[i].end());
                // With equal sizes, finding each expected key is enough to show that both maps
                // have the same keys; no search in the other direction is needed.
                ASSERT_EQ(found->second.size(), scope.second.size());
                for (const auto& rule : scope.second) {
                    const auto other = found->second.find(rule.first);
                    ASSERT_NE(other, found->second.end());
                    EXPECT_TRUE(other->second->isEqual(*rule.second)) << rule.first;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qnservice
