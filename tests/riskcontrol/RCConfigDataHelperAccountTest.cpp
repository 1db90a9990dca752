// The account entry point: its section gating by broker type and the futures and futures-option rules.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "RCAccountRuleTestSupport.h"
#include "RCConfigDataHelperTestPeer.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

using namespace rcaccounttest;
typedef RCConfigDataHelperTestPeer P;

std::set<int> categoriesOf(const RCTypeMap& map, const boost::shared_ptr<CFtConfigAccount>& config)
{
    std::set<int> out;
    for (int category = 0; category < 64; ++category)
        if (!rulesAt(map, config, category).empty()) out.insert(category);
    return out;
}

TEST(RCAccountEntryPointTest, EmptyConfigurationOrAccountGivesEmptyMap)
{
    EXPECT_TRUE(H::genRCTypeFromFtAccountRC(boost::shared_ptr<CFtConfigAccount>(), {}, {}).empty());

    // Full lists do not matter without an account.
    auto config = accountConfig(BROKER_TYPE_FUTURE);
    config->m_speculationCompliance.m_mapSpeculation["IF"] = {"IF2401"};
    config->m_vecProductCompliances.resize(1);
    config->m_vecProductCompliances[0].m_nOpenWarn = 5;
    config->m_vecAssetsRules.resize(2);
    config->m_vecRatProofSettings.resize(1);
    config->m_accountInfo.reset();
    EXPECT_TRUE(rulesOf(config).empty());
}

// On an otherwise empty configuration each broker type shows the placeholders of the sections it runs.
TEST(RCAccountEntryPointTest, SectionsFollowTheBrokerType)
{
    const std::set<int> shared = {10, 12, 36};
    const struct {
        int brokerType;
        std::set<int> categories;
    } cases[] = {
        {1, {7, 14, 16}},
        {5, {7, 14}},  // no money compliance for futures options
        {2, {13, 14, 15, 16, 24}},
        {3, {13, 14, 15, 16, 24}},
        {6, {13, 14, 15, 16}},
        {7, {13, 14, 15, 16}},
        {10, {13, 14, 15, 16}},
        {11, {13, 14, 15, 16}},
        {4, {}},
        {15002, {}},
        {1001, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokerType);
        auto config = accountConfig(c.brokerType);
        const RCTypeMap map = rulesOf(config);
        std::set<int> expected = c.categories;
        expected.insert(shared.begin(), shared.end());
        EXPECT_EQ(categoriesOf(map, config), expected);
        for (int category : expected) EXPECT_TRUE(onlyPlaceholderAt(map, config, category)) << category;
        EXPECT_EQ(map.size(), expected.size());
    }
}

// Sections that make no placeholder: the configured rules show where the broker type runs them.
TEST(RCAccountEntryPointTest, RulesWithoutPlaceholderFollowTheBrokerType)
{
    const struct {
        int brokerType;
        std::set<int> categories;  // beside the placeholders above
        const char* optionRulePrefix;
    } cases[] = {
        {1, {6}, nullptr},
        {5, {6, 5}, "期货期权交易价格限制-"},
        {2, {18, 20, 21}, nullptr},
        {3, {18, 20, 21}, nullptr},
        {6, {18, 5}, "股票期权交易价格限制-"},
        {7, {18, 21}, nullptr},
        {11, {18, 21}, nullptr},
        {10, {18}, nullptr},
        {15002, {21}, nullptr},
        {4, {}, nullptr},
        {1001, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokerType);
        auto config = accountConfig(c.brokerType);
        config->m_speculationCompliance.m_mapSpeculation["IF"] = {};
        config->m_vecParticipationLimits.resize(1);
        config->m_vecOptionPriceLimits.resize(1);
        config->m_vecOptionPriceLimits[0].m_strRuleName = "R";
        config->m_priceMonitor = boost::make_shared<CPriceMonitorConfig>();
        config->m_priceMonitor->m_mapStocks["SH600000"].m_strCode = "600000";
        config->m_positionMonitor = boost::make_shared<CPositionMonitorConfig>();
        config->m_positionMonitor->m_mapItems["600000"].m_nVolumeLimit = 1;
        const RCTypeMap map = rulesOf(config);
        for (int category : {5, 6, 18, 20, 21})
            EXPECT_EQ(namedRulesAt(map, config, category).size(), c.categories.count(category)) << category;
        if (c.optionRulePrefix) {
            EXPECT_EQ(ruleAt(map, config, 5, 0)->m_strRuleName, std::string(c.optionRulePrefix) + "R");
        }
    }
}

TEST(RCAccountEntryPointTest, DescriptorsCarryTheAccountObjectAndExtraValue)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE, "8800123", "sub7");
    config->m_nExtraValue = 42;
    config->m_speculationCompliance.m_mapSpeculation["IF"] = {"IF2401", "IF2402"};
    config->m_vecProductCompliances.resize(1);
    config->m_vecProductCompliances[0].m_strCode = "rb";
    config->m_vecProductCompliances[0].m_nPositionForbid = 9;
    const RCTypeMap map = rulesOf(config);

    const auto speculation = ruleAt(map, config, 6, -1);
    EXPECT_EQ(speculation->m_strRuleName, "期货投机限制");
    EXPECT_EQ(speculation->m_strDescription, "IF2401, IF2402");
    EXPECT_EQ(speculation->m_nExtraValue, kUnset);  // the speculation list takes no extra value
    EXPECT_EQ(speculation->m_eScopeType, RC_SCOPE_ACCOUNT);
    EXPECT_EQ(speculation->m_strObjectKey, genAccountKey(config->m_accountInfo));
    EXPECT_EQ(speculation->m_strObjectName, "sub7");
    EXPECT_EQ(speculation->m_nLimitFlag, 0);

    const auto quantity = namedRulesAt(map, config, 7);
    ASSERT_EQ(quantity.size(), 1u);
    EXPECT_EQ(quantity[0]->m_nExtraValue, 42);
    EXPECT_EQ(quantity[0]->m_strObjectName, "sub7");

    config->m_nExtraValue = 0;
    EXPECT_EQ(namedRulesAt(rulesOf(config), config, 7)[0]->m_nExtraValue, kUnset);
}

TEST(RCAccountFuturesTest, QuantityComplianceNamesIdsAndPlaceholder)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE);
    CFtProductCompliance b;
    b.m_strCode = "rb";
    b.m_strSecondCode = "rb2405";
    b.m_nHedgeFlags = 1;
    b.m_nOpenWarn = 5;
    config->m_vecProductCompliancesB.push_back(b);
    const H::NameByCode names = {{"rb", "螺纹钢"}};
    const RCTypeMap map = rulesOf(config, {}, names);

    // List A is empty: its placeholder stands beside the list B rule under the same scope object id.
    const auto keys = rulesAt(map, config, 7);
    ASSERT_EQ(keys.size(), 2u);
    const auto rule = namedRulesAt(map, config, 7);
    ASSERT_EQ(rule.size(), 1u);
    EXPECT_EQ(rule[0]->m_nRuleId, H::genComplianceRuleId(b));
    EXPECT_EQ(rule[0]->m_strRuleName, "期货数量合规-螺纹钢");
    EXPECT_EQ(rule[0]->m_strDescription, P::genFtCompliancesDesc(b));

    // The display name: the first code's entry, else the second code's, else the first code.
    const struct {
        H::NameByCode names;
        const char* ruleName;
    } cases[] = {
        {{{"rb", "螺纹钢"}, {"rb2405", "螺纹2405"}}, "期货数量合规-螺纹钢"},
        {{{"rb2405", "螺纹2405"}}, "期货数量合规-螺纹2405"},
        {{{"cu", "铜"}}, "期货数量合规-rb"},
    };
    for (const auto& c : cases) {
        auto only = accountConfig(BROKER_TYPE_FUTURE_OPTION);
        only->m_vecProductCompliances = {b};
        const auto named = namedRulesAt(rulesOf(only, {}, c.names), only, 7);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0]->m_strRuleName, c.ruleName);
    }
}

TEST(RCAccountFuturesTest, QuantityComplianceSkipsUnlimitedAndKeepsTheLaterOfEqualIds)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE);
    CFtProductCompliance unlimited;
    unlimited.m_strCode = "cu";
    CFtProductCompliance negative;
    negative.m_strCode = "al";
    negative.m_nContractOpenForbid = -1;  // a negative limit counts
    CFtProductCompliance first;
    first.m_strCode = "IF";
    first.m_nOpenWarn = 3;
    CFtProductCompliance later = first;
    later.m_nOpenWarn = 0;
    later.m_nCancelForbid = 8;
    config->m_vecProductCompliances = {unlimited, negative, first};
    config->m_vecProductCompliancesC = {later};
    const RCTypeMap map = rulesOf(config);

    const auto rules = namedRulesAt(map, config, 7);
    ASSERT_EQ(rules.size(), 2u);  // no placeholder: list A holds elements
    EXPECT_EQ(rulesAt(map, config, 7).size(), 2u);
    const auto equalIds = ruleAt(map, config, 7, H::genComplianceRuleId(first));
    EXPECT_EQ(equalIds->m_strDescription, P::genFtCompliancesDesc(later));
    EXPECT_EQ(ruleAt(map, config, 7, H::genComplianceRuleId(negative))->m_strRuleName, "期货数量合规-al");
}

TEST(RCAccountFuturesTest, AmountsComplianceHashesCodeHedgeAndDirections)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE);
    CFtAmountsCompliance amounts;
    amounts.m_strCode = "IF";
    amounts.m_strSecondCode = "IF2403";
    amounts.m_nHedgeFlags = 1;
    amounts.m_vecOrderDirections = {0, 1};
    amounts.m_dMoneyWarn = 100;
    CFtAmountsCompliance noDirections = amounts;
    noDirections.m_strCode = "IC";
    noDirections.m_vecOrderDirections.clear();
    config->m_vecAmountsCompliancesB = {amounts, noDirections};
    config->m_speculationMoneyLimit.m_bMaxContracts = true;  // keeps the money placeholder out
    config->m_speculationMoneyLimit.m_nMaxContracts = 20;
    const RCTypeMap map = rulesOf(config, {}, {{"IF2403", "沪深300股指2403"}});

    const auto key = ruleAt(map, config, 16, P::genRuleIdFromString("IF11_0_1"));
    EXPECT_EQ(key->m_strRuleName, "期货额度合规-沪深300股指2403");
    EXPECT_EQ(key->m_strDescription, P::getFtAmountsCompliance(amounts));
    EXPECT_EQ(key->m_nExtraValue, kUnset);
    // The element without directions gives nothing; the speculation money rule stands beside.
    EXPECT_EQ(rulesAt(map, config, 16).size(), 2u);
}

TEST(RCAccountFuturesTest, OptionPriceLimitsOfFuturesOptions)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE_OPTION);
    config->m_nOptionExtraValue = 0;
    config->m_nExtraValue = 9;
    COptionPriceLimitRule plain;
    plain.m_nRuleId = 11;
    plain.m_strRuleName = "无条件";
    COptionPriceLimitRule greek;
    greek.m_nRuleId = 12;
    greek.m_strRuleName = "希腊值";
    greek.m_bOnlyWarn = true;
    greek.m_bGreekLimit = true;
    greek.m_timeRange.m_bDateLimit = true;
    greek.m_timeRange.m_strStartDate = "20260101";
    COptionGreekRange delta;
    delta.m_strName = "Delta";
    delta.m_range.kind = 1;
    delta.m_range.lowerValue = 0.1;
    delta.m_range.lowerType = 1;
    delta.m_range.upperValue = 0.5;
    delta.m_range.upperType = 1;
    COptionGreekRange gamma;
    gamma.m_strName = "Gamma";
    gamma.m_range.kind = 1;
    gamma.m_range.upperValue = 2;
    gamma.m_range.upperType = 3;
    greek.m_vecGreekRanges = {delta, gamma};
    config->m_vecOptionPriceLimits = {plain, greek};
    const RCTypeMap map = rulesOf(config);

    const auto first = ruleAt(map, config, 5, 11);
    EXPECT_EQ(first->m_strRuleName, "期货期权交易价格限制-无条件");
    EXPECT_EQ(first->m_nLimitFlag, 0);
    EXPECT_EQ(first->m_strDescription, "");  // appended all the same
    EXPECT_EQ(first->m_nExtraValue, kUnset);  // the option extra value, 0 unset

    const auto second = ruleAt(map, config, 5, 12);
    EXPECT_EQ(second->m_nLimitFlag, 1);
    EXPECT_EQ(second->m_strCondition, P::genCondition(greek.m_timeRange, greek.m_triggerCondition,
                                                      boost::make_shared<CRCTypeKey>()));
    EXPECT_EQ(second->m_strDescription,
              "只警告不禁止希腊值范围:0.100000 < Delta < 0.500000;Gamma <= 2.000000;");
}

TEST(RCAccountFuturesTest, ExchangeFrequencyRules)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE);
    config->m_nExtraValue = 3;
    config->m_freqCompliance.m_vecItems = {freqItem("SHFE", 10, 1000, true), freqItem("GFEX", 5, 500, false),
                                           freqItem("XXX", 1, 1, true)};
    CAccountFreqItem off = freqItem("DCE", 1, 1, true);
    off.m_bOn = false;
    config->m_freqCompliance.m_vecItems.push_back(off);
    const RCTypeMap map = rulesOf(config);

    const auto rules = rulesAt(map, config, 14);
    ASSERT_EQ(rules.size(), 2u);
    const auto shfe = ruleAt(map, config, 14, 0);
    EXPECT_EQ(shfe->m_strRuleName, "期货频率限制-上海期货交易所");
    EXPECT_EQ(shfe->m_strDescription, "最大报单 10笔/1000毫秒;(考虑撤单)");
    EXPECT_EQ(shfe->m_nExtraValue, 3);
    const auto gfex = ruleAt(map, config, 14, 5);
    EXPECT_EQ(gfex->m_strRuleName, "期货频率限制-广州期货交易所");
    EXPECT_EQ(gfex->m_strDescription, "最大报单 5笔/500毫秒;(不考虑撤单)");

    // Texts only under a code no exchange rule shows: no rule and no placeholder.
    auto connectOnly = accountConfig(BROKER_TYPE_FUTURE);
    connectOnly->m_freqCompliance.m_vecItems = {freqItem("SGT", 10, 1000, true)};
    EXPECT_TRUE(rulesAt(rulesOf(connectOnly), connectOnly, 14).empty());
}

// An item may name its exchange by market code ("SF" for SHFE); one under a code no rule reads is said at INFO
// once per account and code. The account id is this test's own: the memory of what was said lasts for the process.
// Settings only other broker types describe are dropped without a descriptor: said once per account and section.
TEST(RCAccountEntryPointTest, SettingsAnotherBrokerTypeDescribesAreSaidOncePerAccountAndSection)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string head = "RCConfigDataHelper::genRCTypeFromFtAccountRC : account [";
    const struct {
        int brokerType;
        const char* id;
        void (*fill)(CFtConfigAccount&);
        std::string tail;  // after the account key; empty: nothing said
    } cases[] = {
        {BROKER_TYPE_FUTURE, "8809001",
         [](CFtConfigAccount& c) { c.m_numericCompliance.m_bDailyCancelLimit = true; },
         "] (broker type 1) has m_numericCompliance set, which only broker types 2, 3, 6, 7, 10, 11 describe (rule "
         "\"证券最大委托撤单次数限制\"): no descriptor for this account"},
        {BROKER_TYPE_STOCK, "8809002",
         [](CFtConfigAccount& c) {
             c.m_vecProductCompliances.resize(1);
             c.m_vecProductCompliances[0].m_strCode = "cu2412";
             c.m_vecProductCompliances[0].m_nPositionForbid = 10;
         },
         "] (broker type 2) has m_vecProductCompliances set, which only broker types 1, 5 describe (rule "
         "\"期货数量合规-cu2412\"): no descriptor for this account"},
        // The same setting described by a section of this broker type is not lost.
        {BROKER_TYPE_STOCK_OPTION, "8809003",
         [](CFtConfigAccount& c) {
             c.m_vecOptionPriceLimits.resize(1);
             c.m_vecOptionPriceLimits[0].m_strRuleName = "R";
             c.m_vecOptionPriceLimits[0].m_bOnlyWarn = true;
         },
         ""},
        {BROKER_TYPE_FUTURE, "8809004", [](CFtConfigAccount&) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto config = accountConfig(c.brokerType, c.id);
        c.fill(*config);
        const std::string prefix = head + genAccountKey(config->m_accountInfo);
        rulesOf(config);
        rulesOf(config);
        if (c.tail.empty()) {
            EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, prefix).empty());
            continue;
        }
        EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT, prefix), std::vector<std::string>{prefix + c.tail});
        EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, prefix + c.tail), 1u);
    }
}

TEST(RCAccountFuturesTest, ExchangeFrequencyRulesReadMarketCodesAndSayItemsTheyDoNotShow)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    auto config = accountConfig(BROKER_TYPE_FUTURE, "8800977");
    config->m_freqCompliance.m_vecItems = {freqItem("SF", 10, 1000, true), freqItem("DF", 7, 700, true),
                                           freqItem("DCE", 8, 800, false), freqItem("ZF", 3, 300, true),
                                           freqItem("XXX", 1, 1, true), freqItem("SFO", 2, 2, true)};
    const std::string head = "RCConfigDataHelper::genRCTypeFromFtAccountRC : the frequency item under [";
    const std::string tail = "] of [" + genAccountKey(config->m_accountInfo)
        + "] shows in no rule (the rules read the codes SHFE or SF, CZCE or ZF, DCE or DF, CFFEX or IF, INE, GFEX "
          "or GF; an item under the exchange name and one under its market code: the name's is shown)";
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const RCTypeMap map = rulesOf(config);
        ASSERT_EQ(rulesAt(map, config, 14).size(), 3u);
        EXPECT_EQ(ruleAt(map, config, 14, 0)->m_strDescription, "最大报单 10笔/1000毫秒;(考虑撤单)");
        EXPECT_EQ(ruleAt(map, config, 14, 1)->m_strDescription, "最大报单 3笔/300毫秒;(考虑撤单)");
        EXPECT_EQ(ruleAt(map, config, 14, 2)->m_strDescription, "最大报单 8笔/800毫秒;(不考虑撤单)");
        const int level = call == 0 ? log4cxx::Level::INFO_INT : log4cxx::Level::DEBUG_INT;
        for (const char* code : {"DF", "XXX", "SFO"})
            EXPECT_EQ(capture.countAt(level, head + code + tail), 1u) << code;
        EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT, head).size(), 3u);
    }
}

TEST(RCAccountFuturesTest, MoneyComplianceRulesPerHedgeKind)
{
    auto config = accountConfig(BROKER_TYPE_FUTURE);
    config->m_arbitrageMoneyLimit.m_bOrderOpenRatio = true;
    config->m_arbitrageMoneyLimit.m_dOrderOpenRatio = 0.25;
    config->m_hedgeMoneyLimit.m_bOrderOpen = true;
    config->m_hedgeMoneyLimit.m_dOrderOpen = 1000000;
    const RCTypeMap map = rulesOf(config);

    ASSERT_EQ(rulesAt(map, config, 16).size(), 2u);  // no placeholder beside
    const auto arbitrage = ruleAt(map, config, 16, 1);
    EXPECT_EQ(arbitrage->m_strRuleName, "期货金额合规-套利");
    EXPECT_EQ(arbitrage->m_strDescription, P::genAccountMoneyLimitDesc(config->m_arbitrageMoneyLimit));
    EXPECT_EQ(ruleAt(map, config, 16, 2)->m_strRuleName, "期货金额合规-套保");

    // A futures-option account runs no money compliance.
    auto option = accountConfig(BROKER_TYPE_FUTURE_OPTION);
    option->m_arbitrageMoneyLimit = config->m_arbitrageMoneyLimit;
    EXPECT_TRUE(rulesAt(rulesOf(option), option, 16).empty());
}

}  // namespace
}  // namespace qnservice
