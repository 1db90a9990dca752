// The securities rules of the account entry point: cancel rate, frequencies, order counts, net buying,
// participation and the enhanced frequencies.
#include <string>

#include <gtest/gtest.h>

#include "RCAccountRuleTestSupport.h"
#include "RCConfigDataHelperTestPeer.h"
#include "RCRuleTestRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

using namespace rcaccounttest;
typedef RCConfigDataHelperTestPeer P;

TEST(RCAccountStockTest, CancelRateRule)
{
    auto config = accountConfig(BROKER_TYPE_STOCK);
    EXPECT_TRUE(onlyPlaceholderAt(rulesOf(config), config, 13));
    // The empty cancel-limit lists of a stock account make placeholders under the cancel-rate rule's own key;
    // the rule must survive them.

    config->m_nExtraValue = 7;
    config->m_stkCompliance.m_bOnlyWarn = true;
    RCTypeMap map = rulesOf(config);
    auto key = ruleAt(map, config, 13, 0);
    EXPECT_EQ(key->m_strRuleName, "证券撤单率限制");
    EXPECT_EQ(key->m_strDescription, " 只告警不禁止 ");
    EXPECT_EQ(key->m_nExtraValue, 7);
    EXPECT_EQ(rulesAt(map, config, 13).size(), 1u);  // no placeholder beside

    config->m_stkCompliance.m_nMinOrderCount = 10;
    config->m_stockCompliance.m_dCancelWarn = 0.3;
    map = rulesOf(config);
    EXPECT_EQ(ruleAt(map, config, 13, 0)->m_strDescription, "委托数 >= 10 个股限制: 撤单率 >=0.3提示告警; 只告警不禁止 ");

    for (int brokerType : {BROKER_TYPE_CREDIT, BROKER_TYPE_NEEQ, BROKER_TYPE_STOCK_OPTION, BROKER_TYPE_SGT}) {
        auto other = accountConfig(brokerType);
        other->m_stockCompliance.m_dInvalidForbid = 0.5;
        map = rulesOf(other);
        ASSERT_EQ(rulesAt(map, other, 13).size(), 1u) << brokerType;
        EXPECT_EQ(ruleAt(map, other, 13, 0)->m_strDescription, " 个股限制: 废单率 >=0.5禁止下单;") << brokerType;
    }
}

TEST(RCAccountStockTest, ConnectFrequencyRulesByMarket)
{
    for (int brokerType : {BROKER_TYPE_HGT, BROKER_TYPE_SGT}) {
        SCOPED_TRACE(brokerType);
        auto config = accountConfig(brokerType);
        EXPECT_TRUE(onlyPlaceholderAt(rulesOf(config), config, 14));

        config->m_freqCompliance.m_vecItems = {freqItem("HGT", 20, 1000, false)};
        RCTypeMap map = rulesOf(config);
        ASSERT_EQ(rulesAt(map, config, 14).size(), 1u);
        const auto hgt = ruleAt(map, config, 14, 4);
        EXPECT_EQ(hgt->m_strRuleName, "证券频率限制-沪港通");
        EXPECT_EQ(hgt->m_strDescription, "最大报单 20笔/1000毫秒;(不考虑撤单)");

        config->m_freqCompliance.m_vecItems.push_back(freqItem("SGT", 30, 2000, true));
        map = rulesOf(config);
        ASSERT_EQ(rulesAt(map, config, 14).size(), 2u);
        EXPECT_EQ(ruleAt(map, config, 14, 3)->m_strRuleName, "证券频率限制-深港通");
        EXPECT_EQ(ruleAt(map, config, 14, 3)->m_strDescription, "最大报单 30笔/2000毫秒;(考虑撤单)");
    }
}

TEST(RCAccountStockTest, SecuritiesFrequencyRulesNumberedByPair)
{
    const auto categories = rctest::categoryInfosOf({{1, "主板", 0}, {2, "创业板", 0}});
    const struct {
        int brokerType;
        const char* prefix;
    } cases[] = {{BROKER_TYPE_STOCK_OPTION, "股票期权频率限制-"}, {BROKER_TYPE_STOCK, "证券频率限制-"},
                 {BROKER_TYPE_NEEQ, "证券频率限制-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokerType);
        auto config = accountConfig(c.brokerType);
        config->m_freqCompliance.m_vecItems = {freqItem("", 10, 1000, true, 1), freqItem("", 5, 100, false, 2)};
        const RCTypeMap map = rulesOf(config, categories);
        std::vector<std::pair<std::string, std::string>> texts;
        P::genStkfreqCompliancesDesc(config->m_freqCompliance, categories, texts);
        ASSERT_EQ(texts.size(), 2u);
        ASSERT_EQ(rulesAt(map, config, 14).size(), 2u);
        EXPECT_EQ(ruleAt(map, config, 14, 0)->m_strRuleName, std::string(c.prefix) + "主板");
        EXPECT_EQ(ruleAt(map, config, 14, 0)->m_strDescription, texts[0].second);
        EXPECT_EQ(ruleAt(map, config, 14, 1)->m_strRuleName, std::string(c.prefix) + "创业板");
    }
}

TEST(RCAccountStockTest, OrderCountSwitches)
{
    const struct {
        bool daily, stock, warn, cancel;
        int brokerType;
        const char* countText;   // rule -1, nullptr for none
        const char* countName;
        const char* cancelName;  // rule -2, nullptr for none
    } cases[] = {
        {false, false, true, true, BROKER_TYPE_STOCK, nullptr, nullptr, "证券最大委托撤单次数限制"},
        {true, true, true, false, BROKER_TYPE_CREDIT, "日内最大委托次数 100;个股日内最大委托次数 20; 只告警不禁止 ",
         "证券最大委托次数限制", nullptr},
        {false, true, false, true, BROKER_TYPE_STOCK_OPTION, "个股日内最大委托次数 20;", "股票期权最大委托次数限制",
         "股票期权最大委托撤单次数限制"},
    };
    for (const auto& c : cases) {
        auto config = accountConfig(c.brokerType);
        CStkNumericCompliance& setting = config->m_numericCompliance;
        setting.m_bDailyLimit = c.daily;
        setting.m_nDailyMax = 100;
        setting.m_bStockLimit = c.stock;
        setting.m_nStockMax = 20;
        setting.m_bOnlyWarn = c.warn;
        setting.m_bDailyCancelLimit = c.cancel;
        setting.m_nDailyCancelMax = 1234567;
        const RCTypeMap map = rulesOf(config);
        // The order-times list of stock and credit accounts adds its placeholder beside.
        const auto keys = namedRulesAt(map, config, 15);
        EXPECT_EQ(keys.size(), (c.countText ? 1u : 0u) + (c.cancelName ? 1u : 0u));
        if (c.countText) {
            const auto key = ruleAt(map, config, 15, -1);
            EXPECT_EQ(key->m_strRuleName, c.countName);
            EXPECT_EQ(key->m_strDescription, c.countText);
        }
        if (c.cancelName) {
            const auto key = ruleAt(map, config, 15, -2);
            EXPECT_EQ(key->m_strRuleName, c.cancelName);
            EXPECT_EQ(key->m_strDescription, "日内最大委托撤单次数 1234567;");  // no warn text here
        }
    }
    auto none = accountConfig(BROKER_TYPE_STOCK);
    none->m_numericCompliance.m_bOnlyWarn = true;
    EXPECT_TRUE(onlyPlaceholderAt(rulesOf(none), none, 15));
}

TEST(RCAccountStockTest, NetBuySwitches)
{
    auto config = accountConfig(BROKER_TYPE_STOCK);
    config->m_netBuyLimit.m_bNetValueRatio = true;
    config->m_netBuyLimit.m_dNetValueRatio = 0.1;
    EXPECT_TRUE(onlyPlaceholderAt(rulesOf(config), config, 16));

    bool CAccountMoneyLimit::*switches[] = {
        &CAccountMoneyLimit::m_bNetBuy,   &CAccountMoneyLimit::m_bNetBuyDeclared, &CAccountMoneyLimit::m_bNetSellDeclared,
        &CAccountMoneyLimit::m_bStockBuy, &CAccountMoneyLimit::m_bOrderBuy,       &CAccountMoneyLimit::m_bOrderBuyRatio,
        &CAccountMoneyLimit::m_bOrderVolume};
    for (auto on : switches) {
        auto one = accountConfig(BROKER_TYPE_HGT);
        one->m_nExtraValue = 0;
        one->m_netBuyLimit.m_bNetValueRatio = true;
        one->m_netBuyLimit.*on = true;
        const RCTypeMap map = rulesOf(one);
        ASSERT_EQ(rulesAt(map, one, 16).size(), 1u);
        const auto key = ruleAt(map, one, 16, -1);
        EXPECT_EQ(key->m_strRuleName, "证券最大净买入限制");
        EXPECT_EQ(key->m_strDescription, P::genAccountMoneyLimitDesc(one->m_netBuyLimit));
        EXPECT_EQ(key->m_nExtraValue, kUnset);
    }
}

TEST(RCAccountStockTest, ParticipationDescribesEachLimit)
{
    auto config = accountConfig(BROKER_TYPE_STOCK);
    CParticipationLimit single;
    single.m_nLevelSelector = -1;
    single.m_nLimitType = 1;
    single.m_nWindow = 60;
    single.m_dPriceChange = 0.05;
    single.m_dVolumeShare = 0.2;
    single.m_bOnlyWarn = true;
    CParticipationLimit shares = single;
    shares.m_nLimitType = 0;
    shares.m_dCap = 10000;
    shares.m_bOnlyWarn = false;
    CParticipationLimit amount = shares;
    amount.m_nLimitType = 2;
    amount.m_dCap = 500000;
    CParticipationLimit tiers;
    tiers.m_nLevelSelector = 0;
    tiers.m_nLimitType = 1;
    tiers.m_nWindow = 30;
    tiers.m_dPriceChange = 0.1;
    tiers.m_bOnlyWarn = true;  // only the first limit's warning counts
    tiers.m_vecLevels.resize(2);
    tiers.m_vecLevels[0].m_dValue = 1000;
    tiers.m_vecLevels[1].m_dValue = 2000;
    tiers.m_vecLevels[1].m_nAction = 1;
    config->m_vecParticipationLimits = {single, shares, amount, tiers};
    const RCTypeMap map = rulesOf(config);

    const auto key = ruleAt(map, config, 18, -1);
    EXPECT_EQ(key->m_strRuleName, "证券参与度合规");
    EXPECT_EQ(key->m_nLimitFlag, 0);  // the first limit's time range limits nothing
    EXPECT_EQ(key->m_strDescription,
              "只警告不禁止 "
              "任意 60s, 证券涨跌幅超过 5.00% 时, 不超过成交量的 20.00% "
              "任意 60s, 证券涨跌幅超过 5.00% 时, 不超过 10000.00股/份/张 或不超过成交量的 20.00% "
              "任意 60s, 证券涨跌幅超过 5.00% 时, 不超过 500000.00元 "
              "任意 30s, 证券涨跌幅超过 10.00% 时, 委托量 1000.00股/份/张 预警2000.00股/份/张 禁止");

    // The condition comes from the first limit's time range alone.
    config->m_vecParticipationLimits[0].m_timeRange.m_bTimeLimit = true;
    config->m_vecParticipationLimits[0].m_timeRange.m_strStartTime = "09:30:00";
    const auto limited = ruleAt(rulesOf(config), config, 18, -1);
    EXPECT_EQ(limited->m_nLimitFlag, 1);
    EXPECT_EQ(limited->m_strCondition,
              P::genCondition(config->m_vecParticipationLimits[0].m_timeRange, CTriggerCondition(),
                              boost::make_shared<CRCTypeKey>()));
}

TEST(RCAccountStockTest, ParticipationLabelsOfOtherTypesComeFromTheRegistry)
{
    TypeManager::instance()->registerEnumItem("qnservice::EKPCParticipationLimitType", 7, "其他量", 1);
    auto config = accountConfig(BROKER_TYPE_NEEQ);
    CParticipationLimit other;
    other.m_nLevelSelector = 1;
    other.m_nLimitType = 7;
    other.m_nWindow = 5;
    CParticipationLimit unknownSingle = other;
    unknownSingle.m_nLevelSelector = -1;  // a single threshold of another type writes nothing after the window
    config->m_vecParticipationLimits = {other, unknownSingle};
    EXPECT_EQ(ruleAt(rulesOf(config), config, 18, -1)->m_strDescription,
              "任意 5s, 证券涨跌幅超过 0.00% 时, 其他量 任意 5s, 证券涨跌幅超过 0.00% 时, ");

    // A type nobody registered is labelled by its number, kept apart from the first tier's value.
    CParticipationLimit unregistered = other;
    unregistered.m_nLimitType = 3;
    unregistered.m_vecLevels.resize(1);
    unregistered.m_vecLevels[0].m_dValue = 10;
    config->m_vecParticipationLimits = {unregistered};
    EXPECT_EQ(ruleAt(rulesOf(config), config, 18, -1)->m_strDescription,
              "任意 5s, 证券涨跌幅超过 0.00% 时, 3 " + utils::formatDoubleNumber(10, 65536) + "预警");
}

TEST(RCAccountStockTest, EnhancedFrequencyRulesOfStockAndCreditAccounts)
{
    const auto categories = rctest::categoryInfosOf({{3, "科创板", 0}});
    for (int brokerType : {BROKER_TYPE_CREDIT, BROKER_TYPE_STOCK}) {
        auto config = accountConfig(brokerType);
        config->m_nExtraValue = 5;
        config->m_enhancedFreqCompliance.m_vecItems = {freqItem("", 8, 300, true, 3)};
        const RCTypeMap map = rulesOf(config, categories);
        ASSERT_EQ(rulesAt(map, config, 24).size(), 1u);
        const auto key = ruleAt(map, config, 24, 0);
        EXPECT_EQ(key->m_strRuleName,
                  std::string(brokerType == BROKER_TYPE_CREDIT ? "信用增强频率限制-" : "证券增强频率限制-") + "科创板");
        std::vector<std::pair<std::string, std::string>> texts;
        P::genIncreaseFreqCompliancesDesc(config->m_enhancedFreqCompliance, categories, texts);
        EXPECT_EQ(key->m_strDescription, texts.at(0).second);
        EXPECT_EQ(key->m_nExtraValue, 5);
    }
    // A NEEQ account has no enhanced frequency rules and no placeholder of them.
    auto neeq = accountConfig(BROKER_TYPE_NEEQ);
    neeq->m_enhancedFreqCompliance.m_vecItems = {freqItem("", 8, 300, true, 3)};
    EXPECT_TRUE(rulesAt(rulesOf(neeq, categories), neeq, 24).empty());
}

}  // namespace
}  // namespace qnservice
