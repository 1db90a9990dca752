// Asset-ratio formulas, their descriptors and the non-standard-asset rule.
#include <climits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "riskcontrol/RCRuleTestRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

typedef RCConfigDataHelperTestPeer Peer;

const int kMarketValueField = 20101;

class RCConfigDataHelperAssets : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TypeManager::instance()->registerEnumItem("qnservice::EKPRcFieldID", kMarketValueField, "市值", 1);
        TypeManager::instance()->registerEnumItem("qnservice::EKPRcFrozenIndexDirection", 1, "买入冻结", 1);
    }

    Peer::CategoryInfoMap categories() const
    {
        return rctest::categoryInfosOf({{1, "主板", 0}, {2, "商品期货", 1}, {3, "债券", 0}});
    }
};

CAssetsIndexItem term(int category, int group, int scopeKind = 0, double coefficient = 1)
{
    CAssetsIndexItem t;
    t.m_nCategoryId = category;
    t.m_nFieldId = kMarketValueField;
    t.m_nGroup = group;
    t.m_nScopeKind = scopeKind;
    t.m_dCoefficient = coefficient;
    return t;
}

TEST_F(RCConfigDataHelperAssets, Formulas)
{
    struct Case {
        const char* what;
        std::vector<CAssetsIndexItem> terms;
        std::vector<CAssetsWeightInfo> weights;
        std::string expected;
    };
    CAssetsIndexItem custom = term(1, 0, 1, 2.5);
    custom.m_nFieldId = 17001;
    custom.m_strCustomFieldName = "自定义持仓";
    CAssetsIndexItem hedged = term(2, 0, 2);
    hedged.m_vecHedgeFlags = {'1', '3', '9', '2'};
    CAssetsIndexItem hedgedPlain = term(1, 0);  // kind 0: hedge flags not shown
    hedgedPlain.m_vecHedgeFlags = {'1'};
    CAssetsIndexItem hedgedMissing = term(77, 0);  // outside the map: fallback name, no hedge text
    hedgedMissing.m_vecHedgeFlags = {'1'};
    const Case cases[] = {
        {"no terms, no weights", {}, {}, "[  ]"},
        {"bare group 0 before bracketed group 3",
         {term(1, 3), term(1, 0), term(3, 3, 3), term(3, 0, 4)},
         {},
         "[ 主板的全部市值 * (1.00) + 债券的单一行业市值 * (1.00) + | 主板的全部市值 * (1.00) + 债券的单一发行方市值 * (1.00) | ]"},
        {"groups ascending whatever the list order",
         {term(1, 5), term(3, 2)},
         {},
         "[ | 债券的全部市值 * (1.00) | + | 主板的全部市值 * (1.00) | ]"},
        {"negative and maximal groups stay bare",
         {term(1, 2147483647), term(3, -1), term(1, 2147483646)},
         {},
         "[ 债券的全部市值 * (1.00) + | 主板的全部市值 * (1.00) | + 主板的全部市值 * (1.00) ]"},
        {"custom field and coefficient", {custom}, {}, "[ 主板的单只自定义持仓 * (2.50) ]"},
        {"hedge text only for a category of kind 1",
         {hedged, hedgedPlain, hedgedMissing},
         {},
         "[ 商品期货的单品种投机套保套利市值 * (1.00) + 主板的全部市值 * (1.00) + 77的全部市值 * (1.00) ]"},
        {"scope words of 5, 6 and outside",
         {term(1, 0, 5), term(1, 0, 6), term(1, 0, 7), term(1, 0, -1)},
         {},
         "[ 主板的单一银行(有托管资格)市值 * (1.00) + 主板的单一银行(无托管资格)市值 * (1.00) + "
         "主板的全部市值 * (1.00) + 主板的全部市值 * (1.00) ]"},
        {"switched-on weights form the base",
         {term(1, 0)},
         {rctest::weightInfo(true, "净资产"), rctest::weightInfo(false, "总负债"), rctest::weightInfo(true, "总资产")},
         "[ 主板的全部市值 * (1.00) ] / [ 净资产 ] [ 总资产 ] "},
        {"no weight on: no base", {term(1, 0)}, {rctest::weightInfo(false, "净资产")}, "[ 主板的全部市值 * (1.00) ]"},
    };
    for (const auto& c : cases) {
        CAssetsRC rule;
        rule.m_vecIndexItems = c.terms;
        rule.m_vecWeights = c.weights;
        EXPECT_EQ(c.expected, RCConfigDataHelper::genAssetsRCDesc(rule, categories())) << c.what;
    }
}

TEST_F(RCConfigDataHelperAssets, DescriptorsWithLevelsAndFlags)
{
    CAssetsRC base;
    base.m_nRuleId = 12;
    base.m_strRuleName = "单票占比";
    base.m_vecIndexItems = {term(1, 0)};
    base.m_vecWeights = {rctest::weightInfo(true, "净资产")};
    const std::string formula = "[ 主板的全部市值 * (1.00) ] / [ 净资产 ] ";

    struct Case {
        const char* what;
        void (*set)(CAssetsRC&);
        std::vector<std::string> details;
        std::string description;
    };
    const Case cases[] = {
        {"no levels: the formula", [](CAssetsRC&) {}, {}, formula},
        {"levels: ratio around the formula, conditions after it",
         [](CAssetsRC& r) {
             CAssetsLevel plain;
             plain.m_ratioRange = rctest::valueRangeOf(0, 0, -1, 0.1, 3);
             plain.m_conditionRange = rctest::valueRangeOf(1, 1, 2, 0, -1);  // switch off: not shown
             CAssetsLevel netValue;
             netValue.m_bCondition = true;
             netValue.m_ratioRange = rctest::valueRangeOf(0, 0, -1, 0.2, 3);
             netValue.m_conditionRange = rctest::valueRangeOf(1, 1, 2, 0, -1);
             CAssetsLevel named;
             named.m_bCondition = true;
             named.m_nFieldId = kMarketValueField;
             named.m_ratioRange = rctest::valueRangeOf(0, 0.05, 2, 0, -1);
             named.m_conditionRange = rctest::valueRangeOf(1, 0, -1, 3, 1);
             CAssetsLevel unsetCondition;
             unsetCondition.m_bCondition = true;
             unsetCondition.m_ratioRange = rctest::valueRangeOf(0, 0, -1, 0.3, 1);
             r.m_vecLevels = {plain, netValue, named, unsetCondition};
         },
         {formula + " <= 10.000000%", formula + " <= 20.000000% ( 1.000000 >= 单位净值 )",
          "5.000000% >= " + formula + " ( 市值 < 3.000000 )", formula + " < 30.000000%"},
         formula + " <= 10.000000%"},
        {"one level and only warn",
         [](CAssetsRC& r) {
             CAssetsLevel level;
             level.m_ratioRange = rctest::valueRangeOf(0, 0, -1, 0.1, 3);
             r.m_vecLevels = {level};
             r.m_bOnlyWarn = true;
         },
         {formula + " <= 10.000000%"},
         formula + " <= 10.000000%" + " 只告警不禁止"},
        {"frozen-index prefix and the trailing flags in order",
         [](CAssetsRC& r) {
             r.m_vecIndexItems[0].m_nFrozenIndexDirection = 1;
             r.m_bWarnMultiple = true;
             r.m_dWarnMultiple = 0.8;
             r.m_bRebalance = true;
             r.m_bAllowAdding = true;
             r.m_bOnlyWarn = true;
         },
         {},
         "风控检查时未完成指令统计:买入冻结 " + formula + " 达到占比的0.8000倍告警 超过比例调仓 允许加仓 只告警不禁止"},
        {"allow adding without rebalancing adds nothing",
         [](CAssetsRC& r) { r.m_bAllowAdding = true; },
         {},
         formula},
    };
    for (const auto& c : cases) {
        CAssetsRC rule = base;
        c.set(rule);
        Peer::RCTypeKeyList out;
        Peer::genRCTypeFromAssetsRC(std::vector<CAssetsRC>{rule}, out, RC_SCOPE_ACCOUNT, "A1", "账号一", categories());
        ASSERT_EQ(1u, out.size()) << c.what;
        EXPECT_EQ(c.details, out[0]->m_vecDetails) << c.what;
        EXPECT_EQ(c.description, out[0]->m_strDescription) << c.what;
        EXPECT_EQ(RC_STATUS_ASSETS, out[0]->m_eStatusType);
        EXPECT_EQ(12, out[0]->m_nRuleId);
        EXPECT_EQ("单票占比", out[0]->m_strRuleName);
        EXPECT_EQ("账号一", out[0]->m_strObjectName);
        EXPECT_EQ("日期: -, 时间: -, 条件: 无限制", out[0]->m_strCondition);
        EXPECT_EQ(0, out[0]->m_nLimitFlag);
    }
}

TEST_F(RCConfigDataHelperAssets, ExtraValuesPlaceholderAndAppending)
{
    std::vector<CAssetsRC> rules(2);
    rules[0].m_nExtraValue = 0;
    rules[1].m_nExtraValue = 5;
    rules[1].m_timeRange.m_bTimeLimit = true;
    rules[1].m_timeRange.m_strEndTime = "14:30:00";
    Peer::RCTypeKeyList out(1);  // what the vector holds stays first
    Peer::genRCTypeFromAssetsRC(rules, out, RC_SCOPE_PRODUCT, "P", "产品", categories());
    ASSERT_EQ(3u, out.size());
    EXPECT_FALSE(out[0]);
    EXPECT_EQ(INT_MAX, out[1]->m_nExtraValue);
    EXPECT_EQ(5, out[2]->m_nExtraValue);
    EXPECT_EQ(1, out[2]->m_nLimitFlag);

    out.clear();
    Peer::genRCTypeFromAssetsRC(std::vector<CAssetsRC>{}, out, RC_SCOPE_PRODUCT, "P", "产品", categories());
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(RC_STATUS_ASSETS, out[0]->m_eStatusType);
    EXPECT_EQ("P", out[0]->m_strObjectKey);
    EXPECT_EQ("", out[0]->m_strObjectName);
    EXPECT_TRUE(out[0]->m_vecDetails.empty());
}

TEST_F(RCConfigDataHelperAssets, NonStandardAssets)
{
    struct Case {
        bool equity;
        bool debt;
        const char* objectName;
        std::string description;
    };
    const Case cases[] = {
        {false, false, "", ""},
        {true, false, "产品", "未上市股权及收/受益权能投资,且到期日不得晚于封闭式产品的到期日;"},
        {false, true, "产品", "非标准化债权类资产能投资,且到期日不得晚于封闭式产品的到期日或开放式产品的最近一次开放日;"},
        {true, true, "产品",
         "未上市股权及收/受益权能投资,且到期日不得晚于封闭式产品的到期日;"
         "非标准化债权类资产能投资,且到期日不得晚于封闭式产品的到期日或开放式产品的最近一次开放日;"},
    };
    for (const auto& c : cases) {
        CNonStandAssetsRC settings;
        settings.m_bUnlistedEquity = c.equity;
        settings.m_bNonStandardDebt = c.debt;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeNonStandAssetsRC(settings, out, RC_SCOPE_PRODUCT, "P", "产品", categories());
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(RC_STATUS_NON_STANDARD_ASSETS, out[0]->m_eStatusType);
        EXPECT_EQ(-1, out[0]->m_nRuleId);
        EXPECT_EQ("非标资产投资限制", out[0]->m_strRuleName);
        EXPECT_EQ(c.objectName, out[0]->m_strObjectName);
        EXPECT_EQ(c.description, out[0]->m_strDescription);
        EXPECT_EQ(c.description, Peer::genNonStandAssetsDesc(settings));
        EXPECT_EQ(0, out[0]->m_nLimitFlag);
        EXPECT_EQ("", out[0]->m_strCondition);
    }
}

}  // namespace
}  // namespace qnservice
