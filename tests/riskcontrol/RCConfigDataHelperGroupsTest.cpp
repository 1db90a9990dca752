// The product-group and account-group entry points: their placeholders, steps and scope object ids. Texts
// compared whole.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelper.h"
#include "riskcontrol/RCRuleTestRecords.h"
#include "riskcontrol/RCScopeTestLayout.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

// H reaches the entry points under test. The tests fill a group configuration, run it through one
// of them and reduce the resulting map to a layout of scope object id, rule id and object name.
// Layouts are compared whole, then single rules are looked up for their texts.
typedef RCConfigDataHelper H;
const std::string& S = KEY_SPLITTER;
const std::string kGroupName = "组一";

H::CategoryInfoMap categoryInfos()
{
    // Descriptions show these names in place of the ids, so a rule that lists category 2 must read
    // 创业板.
    return rctest::categoryInfosOf({{1, "主板", 0}, {2, "创业板", 0}});
}

CStopLossRC quarterStopLoss()
{
    CStopLossLevel level;
    // These bounds produce the single detail line "0.900000 <= 值" that the product-group test
    // expects.
    level.m_valueRange = rctest::valueRangeOf(1, 0.9, 3, 0, -1);
    level.m_nStopLossType = 6;
    CStopLossRC s;
    s.m_vecLevels = {level};
    return s;
}

CAssetsRC assetsRule(int ruleId, const std::string& name)
{
    CAssetsRC rule;
    rule.m_nRuleId = ruleId;
    rule.m_strRuleName = name;
    return rule;
}

TEST(RCConfigDataHelperGroups, NullConfigurationsGiveEmptyMaps)
{
    // The null is passed as a typed pointer; the valid categories and group name must not lead to
    // any placeholder.
    EXPECT_TRUE(
        H::genRCTypeFromProductGroupRC(boost::shared_ptr<CProductGroupRCConfig>(), categoryInfos(), kGroupName).empty());
    EXPECT_TRUE(
        H::genRCTypeFromAccountGroupRC(boost::shared_ptr<CAccountGroupRCConfig>(), categoryInfos(), kGroupName).empty());
}

TEST(RCConfigDataHelperGroups, ProductGroupPlaceholdersAndRules)
{
    auto c = boost::make_shared<CProductGroupRCConfig>();
    c->m_nGroupId = 7;
    // Scope digit 4 for product groups is directly followed by the group id 7, so category 3 is
    // filed under "47", splitter, "3".
    const auto id = [](int status) { return "47" + S + std::to_string(status); };
    // An empty object name marks a placeholder. Stop loss has three of them, with rule ids 1, 2
    // and 6, while each other category has one with rule id 0.
    const rctest::CRCLayout empty = {
        {id(3), {{1, ""}, {2, ""}, {6, ""}}}, {id(4), {{0, ""}}}, {id(5), {{0, ""}}}, {id(12), {{0, ""}}}};
    EXPECT_EQ(empty, rctest::layoutOf(H::genRCTypeFromProductGroupRC(c, categoryInfos(), kGroupName)));

    // Filling the quarterly setting turns rule 6 into a real rule and must leave placeholders 1
    // and 2 in place.
    c->m_quarterStopLoss = quarterStopLoss();
    c->m_vecAssetsRules = {assetsRule(3, "资产一")};
    COperationRC limit;
    // The rule id of a trade limit is a hash of its name: 'T' is 84 and '1' is 49, so 84 * 31 + 49
    // = 2653, the id expected below. Renaming the limit changes its key.
    limit.m_strName = "T1";
    COperationTypedStockRC entry;
    entry.m_nMarket = 1;
    entry.m_nOperationMask = 1;
    entry.m_vecCategoryIds = {2};
    limit.m_vecOperations = {entry};
    c->m_vecTradeLimits = {limit};
    c->m_nTradeLimitExtra = 7;
    const RCTypeMap map = H::genRCTypeFromProductGroupRC(c, categoryInfos(), kGroupName);
    // Real rules replace the placeholder of their category instead of joining it. Nothing was
    // configured for category 5, so its placeholder remains.
    const rctest::CRCLayout expected = {{id(3), {{1, ""}, {2, ""}, {6, kGroupName}}},
                                        {id(4), {{2653, kGroupName}}},
                                        {id(5), {{0, ""}}},
                                        {id(12), {{3, kGroupName}}}};
    EXPECT_EQ(expected, rctest::layoutOf(map));

    // A group's quarterly setting has only the plain wording.
    const auto quarter = rctest::ruleAt(map, id(3), 6);
    ASSERT_TRUE(quarter);
    EXPECT_EQ(RC_SCOPE_PRODUCT_GROUP, quarter->m_eScopeType);
    EXPECT_EQ("季度净值止损", quarter->m_strRuleName);
    EXPECT_EQ(std::vector<std::string>{"0.900000 <= 值"}, quarter->m_vecDetails);

    const auto trade = rctest::ruleAt(map, id(4), 2653);
    ASSERT_TRUE(trade);
    EXPECT_EQ(RC_SCOPE_PRODUCT_GROUP, trade->m_eScopeType);
    EXPECT_EQ("7", trade->m_strObjectKey);
    EXPECT_EQ("T1", trade->m_strRuleName);
    // The double space before the bracket and the space at the end belong to the text and are
    // compared too.
    EXPECT_EQ("[ 期货: 创业板允许开仓  ] ", trade->m_strDescription);
    EXPECT_EQ(7, trade->m_nExtraValue);
    EXPECT_EQ(0, trade->m_nLimitFlag);
    // Groups carry no custom name.
    for (const auto& scope : map)
        for (const auto& rule : scope.second) EXPECT_EQ("", rule.second->m_strCustomName);
}

TEST(RCConfigDataHelperGroups, AccountGroupAssetsAndWashTrade)
{
    auto c = boost::make_shared<CAccountGroupRCConfig>();
    c->m_nGroupId = 9;
    // Scope digit 1 for account groups followed by group id 9, then the category: 12 for asset
    // rules, 10 for wash trade.
    const std::string assetsId = "19" + S + "12";
    const std::string washId = "19" + S + "10";

    // A wash-trade setting that describes nothing gives no descriptor, not even a placeholder.
    EXPECT_EQ((rctest::CRCLayout{{assetsId, {{0, ""}}}}),
              rctest::layoutOf(H::genRCTypeFromAccountGroupRC(c, categoryInfos(), kGroupName)));

    c->m_vecAssetsRules = {assetsRule(3, "资产一"), assetsRule(4, "资产二")};
    c->m_ratProofSetting.m_bForbidKnock = true;
    // The exempt category is shown by name, so its id must be in the category map passed to the
    // entry point.
    c->m_ratProofSetting.m_vecKnockExemptCategories = {2};
    const RCTypeMap map = H::genRCTypeFromAccountGroupRC(c, categoryInfos(), kGroupName);
    // The wash-trade rule swaps its names: the object name is the fixed word 账号组 and the group's
    // own name becomes the rule name. Asset rules carry the group name as object name and keep
    // their own rule name.
    EXPECT_EQ((rctest::CRCLayout{{assetsId, {{3, kGroupName}, {4, kGroupName}}}, {washId, {{-1, "账号组"}}}}),
              rctest::layoutOf(map));

    const auto wash = rctest::ruleAt(map, washId, -1);
    ASSERT_TRUE(wash);
    EXPECT_EQ(RC_SCOPE_ACCOUNT_GROUP, wash->m_eScopeType);
    EXPECT_EQ("9", wash->m_strObjectKey);
    EXPECT_EQ(kGroupName, wash->m_strRuleName);
    EXPECT_EQ(0, wash->m_nLimitFlag);
    EXPECT_EQ(" 禁止对敲交易  对敲豁免分类: [创业板] ", wash->m_strDescription);
    const auto assets = rctest::ruleAt(map, assetsId, 4);
    ASSERT_TRUE(assets);
    EXPECT_EQ("资产二", assets->m_strRuleName);
    EXPECT_EQ(RC_SCOPE_ACCOUNT_GROUP, assets->m_eScopeType);
}

TEST(RCConfigDataHelperGroups, ThreadsOnSharedConfigurationsGetEqualMaps)
{
    auto product = boost::make_shared<CProductRCConfig>();
    product->m_nProductId = 12;
    product->m_strCustomName = "A";
    product->m_quarterStopLoss = quarterStopLoss();
    // Two trade limits, of which just the second is named here, so the runs cover more than one
    // rule in that category.
    product->m_vecTradeLimits.resize(2);
    product->m_vecTradeLimits[1].m_strName = "T1";
    auto productGroup = boost::make_shared<CProductGroupRCConfig>();
    productGroup->m_vecAssetsRules = {assetsRule(3, "资产一")};
    auto accountGroup = boost::make_shared<CAccountGroupRCConfig>();
    accountGroup->m_ratProofSetting.m_bCheckReverse = true;
    const H::CategoryInfoMap categories = categoryInfos();
    // One run covers three entry points on the same shared objects. Everything is captured by
    // reference, so the configurations must stay unchanged and alive until all threads are done.
    const auto runAll = [&] {
        return std::vector<RCTypeMap>{H::genRCTypeFromProductRC(product, categories, "产品一"),
                                      H::genRCTypeFromProductGroupRC(productGroup, categories, kGroupName),
                                      H::genRCTypeFromAccountGroupRC(accountGroup, categories, kGroupName)};
    };
    rctest::expectSameMapsOnThreads(runAll);
}

}  // namespace
}  // namespace qnservice
