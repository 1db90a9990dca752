// The product entry point: its placeholders, the order of its steps where rules meet under one key, the
// trade-limit descriptors and the portfolio's custom name. Texts compared whole.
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

// Builds small product configurations in memory, passes them through genRCTypeFromProductRC and
// checks the nested map that comes back: scope id, then rule, then descriptor. The helpers
// product, stopLoss, operations and tradeLimit set just the fields a test is about, id writes the
// expected scope id, and the rctest functions read the result. Since a scope keeps one descriptor
// per rule key, the surviving texts show which step wrote last.
typedef RCConfigDataHelper H;
// id() joins with the shared constant instead of a literal, so the expected scope ids follow it if
// it changes.
const std::string& S = KEY_SPLITTER;
const std::string kName = "产品一";
const std::string kUnlimited = "日期: -, 时间: -, 条件: 无限制";
const std::string kPlainLine = "0.900000 <= 值";
const std::string kQuarterLine = "上季度最后一交易日单位净值 0.900000 <= 本季度最后一交易日单位净值";
// The largest 32-bit int. TradeLimitDescriptors expects it in m_nExtraValue as long as the
// configuration's m_nTradeLimitExtra is left alone.
const int kUnsetExtra = 2147483647;

H::CategoryInfoMap categoryInfos()
{
    return rctest::categoryInfosOf({{1, "主板", 0}});
}

boost::shared_ptr<CProductRCConfig> product(int id, const std::string& customName = std::string())
{
    auto c = boost::make_shared<CProductRCConfig>();
    c->m_nProductId = id;
    c->m_strCustomName = customName;
    return c;
}

// The kind is stored in the level. The settings list takes its rule id from there, while the
// single settings are filed under a fixed id whatever the level holds. The range prints a lower
// bound alone, with six decimals: 0.9 reads "0.900000 <= 值".
CStopLossRC stopLoss(int kind, double lower, bool noBuying = false)
{
    CStopLossLevel level;
    level.m_valueRange = rctest::valueRangeOf(1, lower, 3, 0, -1);
    level.m_nStopLossType = kind;
    CStopLossRC s;
    s.m_vecLevels = {level};
    s.m_bNoBuyAfterStopLoss = noBuying;
    return s;
}

COperationTypedStockRC operations(int market, int mask)
{
    COperationTypedStockRC entry;
    entry.m_nMarket = market;
    entry.m_nOperationMask = mask;
    return entry;
}

// A start date switches on m_bDateLimit too, which gives limit flag 1 and a dated condition.
// Without one the time range keeps its defaults and reads as kUnlimited with flag 0.
COperationRC tradeLimit(const std::string& name, std::vector<COperationTypedStockRC> entries,
                        const std::string& startDate = std::string())
{
    COperationRC limit;
    limit.m_strName = name;
    limit.m_vecOperations = std::move(entries);
    if (!startDate.empty()) {
        limit.m_timeRange.m_bDateLimit = true;
        limit.m_timeRange.m_strStartDate = startDate;
    }
    return limit;
}

// The "212" ends with the product number 12, so these ids fit only configurations made by
// product(12). A custom name adds one more part behind the status, which the last test appends
// itself.
std::string id(int status)
{
    return "212" + S + std::to_string(status);
}

// A null pointer gives no placeholders either, whereas an existing but empty configuration gives
// nine scopes.
TEST(RCConfigDataHelperProduct, NullConfigurationGivesTheEmptyMap)
{
    EXPECT_TRUE(H::genRCTypeFromProductRC(boost::shared_ptr<CProductRCConfig>(), categoryInfos(), kName).empty());
}

TEST(RCConfigDataHelperProduct, EmptyConfigurationGivesThePlaceholdersOfEveryStep)
{
    const RCTypeMap map = H::genRCTypeFromProductRC(product(12), categoryInfos(), kName);
    // The single stop-loss kinds stay listed without a name; the settings list adds its own placeholder (0).
    const rctest::CRCLayout expected = {
        {id(3), {{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {6, ""}}},
        {id(4), {{0, ""}}},  {id(5), {{0, ""}}},  {id(10), {{0, ""}}}, {id(12), {{0, ""}}},
        {id(19), {{0, ""}}}, {id(35), {{0, ""}}}, {id(36), {{0, ""}}}, {id(37), {{0, ""}}},
    };
    // The layout pairs each rule id with the object name. A placeholder has none, so any kName in
    // the result would mean that a step took an unset setting for a real one.
    EXPECT_EQ(expected, rctest::layoutOf(map));

    // The layout does not show rule names, so they are checked apart: the single stop-loss kinds
    // carry theirs even as placeholders. Nothing is filed under 5 here.
    const struct {
        int ruleId;
        const char* ruleName;
    } stopLossNames[] = {{1, "单位净值止损"}, {2, "单位净值跌幅止损"}, {3, "日内最大回撤止损"},
                         {4, "历史最高净值回撤止损"}, {6, "季度净值止损"}};
    for (const auto& n : stopLossNames) {
        const auto key = rctest::ruleAt(map, id(3), n.ruleId);
        ASSERT_TRUE(key);
        EXPECT_EQ(n.ruleName, key->m_strRuleName);
        EXPECT_EQ(RC_SCOPE_PRODUCT, key->m_eScopeType);
        EXPECT_EQ("12", key->m_strObjectKey);
        EXPECT_EQ("", key->m_strCustomName);
    }
    const auto tradePlaceholder = rctest::ruleAt(map, id(4), 0);
    ASSERT_TRUE(tradePlaceholder);
    EXPECT_EQ(RC_STATUS_TRADE_LIMIT, tradePlaceholder->m_eStatusType);
    EXPECT_EQ("12", tradePlaceholder->m_strObjectKey);
    EXPECT_EQ("", tradePlaceholder->m_strRuleName);
}

TEST(RCConfigDataHelperProduct, QuarterSettingIsFiledInItsQuarterlyWording)
{
    // Steps 5 and 10 read the same setting under one key: the quarterly one, written later, is kept. It has no
    // buying note, which the plain wording would put first.
    auto c = product(12);
    c->m_quarterStopLoss = stopLoss(6, 0.9, true);
    const RCTypeMap map = H::genRCTypeFromProductRC(c, categoryInfos(), kName);
    const auto key = rctest::ruleAt(map, id(3), 6);
    ASSERT_TRUE(key);
    EXPECT_EQ(kName, key->m_strObjectName);
    EXPECT_EQ("季度净值止损", key->m_strRuleName);
    EXPECT_EQ(std::vector<std::string>{kQuarterLine}, key->m_vecDetails);
    EXPECT_EQ(kQuarterLine, key->m_strDescription);
    EXPECT_EQ(0, key->m_nLimitFlag);
    EXPECT_EQ(kUnlimited, key->m_strCondition);
    // Six, as for an empty configuration (0, 1, 2, 3, 4, 6): the rule takes the place of its
    // placeholder under 6 and adds no seventh entry.
    EXPECT_EQ(6u, map.at(id(3)).size());
}

TEST(RCConfigDataHelperProduct, LaterStepsReplaceEarlierRulesOfEqualKey)
{
    // Each case gives the rule to look up and the texts of the step that should win. The setters
    // are lambdas without captures, which convert to the plain function pointer; one that captures
    // a local would not compile here.
    struct Case {
        const char* what;
        void (*set)(CProductRCConfig&);
        int ruleId;
        std::string line;
        std::string description;
    };
    const Case cases[] = {
        {"unit net value from its setting", [](CProductRCConfig& c) { c.m_stopLoss = stopLoss(1, 0.9, true); }, 1,
         kPlainLine, "止损后禁止买入/开仓 " + kPlainLine},
        {"the settings list after the unit net value",
         [](CProductRCConfig& c) {
             // The two settings differ in bound and in buying note, so the result shows a whole
             // replacement and no merge: the 0.8 line stands, and the note of the 0.9 setting is
             // gone with it.
             c.m_stopLoss = stopLoss(1, 0.9, true);
             c.m_vecStopLossSet = {stopLoss(1, 0.8)};
         },
         1, "0.800000 <= 值", "0.800000 <= 值"},
        {"the settings list after both quarter steps",
         [](CProductRCConfig& c) {
             // Rule 6 is written by the plain quarter step, by the quarterly one and then by the
             // list. The list words its levels plainly, so the quarterly text gives way as well.
             c.m_quarterStopLoss = stopLoss(6, 0.9);
             c.m_vecStopLossSet = {stopLoss(6, 0.7)};
         },
         6, "0.700000 <= 值", "0.700000 <= 值"},
        {"history retrace from its setting, unmet by the list",
         [](CProductRCConfig& c) {
             // The list holds kind 3 and is filed under rule 3, so rule 4 keeps what its own
             // setting wrote.
             c.m_historyRetraceStopLoss = stopLoss(4, 0.9);
             c.m_vecStopLossSet = {stopLoss(3, 0.5)};
         },
         4, kPlainLine, kPlainLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = product(12);
        c.set(*config);
        const RCTypeMap map = H::genRCTypeFromProductRC(config, categoryInfos(), kName);
        const auto key = rctest::ruleAt(map, id(3), c.ruleId);
        ASSERT_TRUE(key);
        EXPECT_EQ(kName, key->m_strObjectName);
        EXPECT_EQ(std::vector<std::string>{c.line}, key->m_vecDetails);
        EXPECT_EQ(c.description, key->m_strDescription);
    }
}

TEST(RCConfigDataHelperProduct, TradeLimitDescriptors)
{
    auto c = product(12);
    // Mask 9 is 8 + 1, two bits, and its text names two operations. Mask 0 permits none and reads
    // 不允许交易.
    c->m_vecTradeLimits = {
        tradeLimit("T1", {operations(0, 9)}),
        tradeLimit("限制一", {operations(0, 1)}),
        // The same name again: the same rule id and key, so this later one is the one filed.
        tradeLimit("限制一", {operations(1, 1), operations(0, 0)}, "20240101"),
    };
    const RCTypeMap map = H::genRCTypeFromProductRC(c, categoryInfos(), kName);
    // These two limits differ in operations and dates but not in name, and still get one id. It is
    // asked of the function because, unlike "T1", the name is not short enough to work out by
    // hand.
    const int sameNameId = H::genOperationRcRuleId(c->m_vecTradeLimits[1]);
    EXPECT_EQ(sameNameId, H::genOperationRcRuleId(c->m_vecTradeLimits[2]));
    // "T1": 'T' * 31 + '1'.
    EXPECT_EQ((std::map<int, std::string>{{2653, kName}, {sameNameId, kName}}), rctest::layoutOf(map).at(id(4)));

    const auto unlimited = rctest::ruleAt(map, id(4), 2653);
    ASSERT_TRUE(unlimited);
    EXPECT_EQ(RC_SCOPE_PRODUCT, unlimited->m_eScopeType);
    EXPECT_EQ("12", unlimited->m_strObjectKey);
    EXPECT_EQ("T1", unlimited->m_strRuleName);
    // The flag follows the time range, not the operations: this limit narrows what may be done and
    // still has 0, while the later one has a start date and gets 1.
    EXPECT_EQ(0, unlimited->m_nLimitFlag);
    EXPECT_EQ(kUnlimited, unlimited->m_strCondition);
    EXPECT_EQ("[ 证券: 允许买入 卖出  ] ", unlimited->m_strDescription);
    EXPECT_EQ(kUnsetExtra, unlimited->m_nExtraValue);

    const auto later = rctest::ruleAt(map, id(4), sameNameId);
    ASSERT_TRUE(later);
    EXPECT_EQ("限制一", later->m_strRuleName);
    EXPECT_EQ(1, later->m_nLimitFlag);
    EXPECT_EQ("日期: 20240101 以后, 时间: -, 条件: 无限制", later->m_strCondition);
    // The blocks stand in the order of m_vecOperations, here market 1 before market 0, and each
    // ends with a space, the last one included.
    EXPECT_EQ("[ 期货: 允许开仓  ] [ 证券: 不允许交易 ] ", later->m_strDescription);

    // The extra value belongs to the configuration, not to a single limit: rule 2653 receives it
    // in the second map although its limit was not touched.
    c->m_nTradeLimitExtra = 5;
    const auto withExtra = rctest::ruleAt(H::genRCTypeFromProductRC(c, categoryInfos(), kName), id(4), 2653);
    ASSERT_TRUE(withExtra);
    EXPECT_EQ(5, withExtra->m_nExtraValue);
}

TEST(RCConfigDataHelperProduct, CustomNameEndsEveryIdAndNamesEveryDescriptor)
{
    auto c = product(12, "A");
    c->m_stopLoss = stopLoss(1, 0.9);
    c->m_vecTradeLimits = {tradeLimit("T1", {})};
    const RCTypeMap map = H::genRCTypeFromProductRC(c, categoryInfos(), kName);
    ASSERT_EQ(9u, map.size());
    size_t descriptors = 0;
    for (const auto& scope : map) {
        const std::string suffix = S + "A";
        EXPECT_EQ(0, scope.first.compare(0, 3, "212")) << scope.first;
        EXPECT_EQ(suffix, scope.first.substr(scope.first.size() - suffix.size())) << scope.first;
        for (const auto& rule : scope.second) {
            EXPECT_EQ("A", rule.second->m_strCustomName) << rule.first;
            // Rebuilding the id from the descriptor's own status checks the middle part, which the
            // two comparisons above leave out, and shows that each descriptor lies in the scope of
            // its status.
            EXPECT_EQ(scope.first, "212" + S + std::to_string(rule.second->m_eStatusType) + suffix);
            ++descriptors;
        }
    }
    // Six stop-loss rules plus one descriptor in each of the other eight scopes. The net value
    // setting fills the entry of rule 1, so the count equals that of an empty configuration.
    EXPECT_EQ(14u, descriptors);
}

}  // namespace
}  // namespace qnservice
