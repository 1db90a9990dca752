// Price-volume limit descriptors and formulas, and the money-limit texts of securities and futures accounts.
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

// Checks the texts and descriptors of price-volume rules and the money-limit texts of securities
// and futures accounts. The formula test calls the description function directly; the descriptor
// tests then run whole rules through the test peer, where levels wrap that same formula in bounds
// and conditions. Money limits are described by joining one part for each switched-on limit into a
// single string. Table cases start from a fresh or copied record, so none sees another's fields,
// but an enum text must be registered in the shared type manager before the descriptors that show
// it are built.
typedef RCConfigDataHelperTestPeer Peer;

// Knows just ids 3 and 7, so category 44 in the formula cases has no name and is shown as its
// number.
Peer::CategoryInfoMap categoryInfos()
{
    return rctest::categoryInfosOf({{3, "债券", 0}, {7, "国债", 0}});
}

// Returns a shared pointer because a rule's level list holds pointers and may contain null
// entries, which some cases below put in on purpose. The ratio range bounds the formula, and the
// condition range ends up in parentheses behind it.
boost::shared_ptr<CTradePVLimitLevel> level(int fieldId, const CValueRange& condition, const CValueRange& ratio)
{
    auto l = boost::make_shared<CTradePVLimitLevel>();
    l->m_nFieldId = fieldId;
    l->m_conditionRange = condition;
    l->m_ratioRange = ratio;
    return l;
}

// Without a custom name the term shows its field id as a number, as in 单只30001; with one, as for
// 17001, the name 成交额 is shown instead.
CTradePVLimitItem pvTerm(int fieldId, int scopeKind, double coefficient, const char* custom = "")
{
    CTradePVLimitItem t;
    t.m_nFieldId = fieldId;
    t.m_nScopeKind = scopeKind;
    t.m_dCoefficient = coefficient;
    t.m_strCustomFieldName = custom;
    return t;
}

TEST(RCConfigDataHelperPriceVolume, Formulas)
{
    struct Case {
        const char* what;
        std::vector<int> categories;
        std::vector<CTradePVLimitItem> terms;
        std::vector<CAssetsWeightInfo> weights;
        std::string expected;
    };
    // Each term repeats the category prefix and ends in its coefficient with two decimals, and
    // nothing separates one term from the next. Scope kinds 1 to 4 have words of their own, while
    // 0, 5 and 6 read 全部. Weight names follow a slash just when switched on; if none is, the slash
    // and the brackets disappear too.
    const Case cases[] = {
        {"nothing", {}, {}, {}, ""},
        {"terms back to back, each repeating the rule's categories",
         {3, 7},
         {pvTerm(30001, 1, 0.5), pvTerm(17001, 6, 2, "成交额")},
         {},
         "债券,国债的单只30001 * (0.50)债券,国债的全部成交额 * (2.00)"},
        {"scope words 2 to 5, unknown category",
         {44},
         {pvTerm(1, 2, 1), pvTerm(1, 3, 1), pvTerm(1, 4, 1), pvTerm(1, 5, 1)},
         {},
         "44的单品种1 * (1.00)44的单一发行方1 * (1.00)44的单一行业1 * (1.00)44的全部1 * (1.00)"},
        {"switched-on weights only", {3}, {pvTerm(1, 0, 1)}, {rctest::weightInfo(false, "净值"), rctest::weightInfo(true, "总资产")},
         "债券的全部1 * (1.00) / [ 总资产 ] "},
        {"all weights off: no base", {3}, {pvTerm(1, 0, 1)}, {rctest::weightInfo(false, "净值")}, "债券的全部1 * (1.00)"},
    };
    for (const auto& c : cases) {
        CTradePriceVolumnLimitInfo rule;
        rule.m_vecCategoryIds = c.categories;
        rule.m_vecIndexItems = c.terms;
        rule.m_vecWeights = c.weights;
        // This function is called on the helper itself and needs no peer access. The text it
        // returns comes back as the core of the level lines in the next test.
        EXPECT_EQ(c.expected, RCConfigDataHelper::genTradePVLimitDesc(rule, categoryInfos())) << c.what;
    }
}

TEST(RCConfigDataHelperPriceVolume, PriceRestrictionAgainstRatioForm)
{
    // The direction prefix comes from the registered text of the enum value, so 2 has to be known
    // before the case without levels is described. The test does not undo the registration.
    TypeManager::instance()->registerEnumItem("qnservice::EKPRcFrozenIndexDirection", 2, "卖出冻结", 1);
    // Shared starting point: the cases change levels, flags or a term's direction, while the id,
    // name, date limit and extra value set here must come out the same in every descriptor.
    CTradePriceVolumnLimitInfo base;
    base.m_nRuleId = 36;
    base.m_strRuleName = "量价";
    base.m_vecCategoryIds = {3, 7};
    base.m_vecIndexItems = {pvTerm(30001, 1, 0.5)};
    base.m_vecWeights = {rctest::weightInfo(true, "总成交")};
    base.m_nExtraValue = 4;
    base.m_timeRange.m_bDateLimit = true;
    base.m_timeRange.m_strEndDate = "20241231";
    // Ends in a space of its own, so a bound placed behind it is preceded by two spaces, and a
    // level without bound or condition yields exactly this string.
    const std::string formula = "债券,国债的单只30001 * (0.50) / [ 总成交 ] ";

    struct Case {
        const char* what;
        void (*set)(CTradePriceVolumnLimitInfo&);
        std::vector<std::string> details;
        std::string description;
    };
    // The field id of the first level picks the form. With 19400 there, the description lists the
    // restrictions and no detail lines are written. Otherwise each non-null level writes one
    // detail line, and the description equals the first line written. With no levels the
    // description is the formula alone, here behind the direction text.
    const Case cases[] = {
        {"first level 19400, limit market price only",
         [](CTradePriceVolumnLimitInfo& r) {
             r.m_vecLevels = {level(19400, CValueRange(), CValueRange())};
             r.m_bLimitMarketPrice = true;
         },
         {},
         "[债券,国债] 限制市价"},
        {"first level 19400, all three restrictions",
         [](CTradePriceVolumnLimitInfo& r) {
             // The null second level must do no harm in the restriction form, which writes no line
             // for any level.
             r.m_vecLevels = {level(19400, CValueRange(), CValueRange()), nullptr};
             r.m_bLimitMarketPrice = r.m_bLimitUpPrice = r.m_bLimitDownPrice = true;
         },
         {},
         "[债券,国债] 限制市价 限制涨停价  限制跌停价"},
        {"19400 on the second level only: ratio form",
         [](CTradePriceVolumnLimitInfo& r) {
             // The second level has neither bound nor condition, so its line is the bare formula.
             // The market-price flag leaves no trace in the ratio form.
             r.m_vecLevels = {level(0, CValueRange(), rctest::valueRangeOf(0, 0, -1, 0.1, 3)), level(19400, CValueRange(), CValueRange())};
             r.m_bLimitMarketPrice = true;
         },
         {formula + " <= 10.000000%", formula},
         formula + " <= 10.000000%"},
        {"no levels: the formula, prefixed by the first term's direction",
         [](CTradePriceVolumnLimitInfo& r) { r.m_vecIndexItems[0].m_nFrozenIndexDirection = 2; },
         {},
         "风控检查时未完成指令统计:卖出冻结 " + formula},
        {"conditions: field name, net value, none when both operators are unset",
         [](CTradePriceVolumnLimitInfo& r) {
             // Operators 0 to 3 are written >, <, >= and <=, and -1 leaves that side out. A lower
             // bound stands before its subject and an upper bound after it, so 100 with operator 0
             // reads "100.000000 > 30001". Ratios are turned into percentages, 0.1 into
             // 10.000000%, but condition values stay as given.
             r.m_vecLevels = {level(30001, rctest::valueRangeOf(1, 100, 0, 0, -1), rctest::valueRangeOf(0, 0, -1, 0.1, 3)),
                              level(0, rctest::valueRangeOf(1, 0, -1, 1.5, 3), rctest::valueRangeOf(0, 0.2, 2, 0, -1)),
                              level(30001, CValueRange(), rctest::valueRangeOf(0, 0, -1, 0.3, 1))};
         },
         {formula + " <= 10.000000% ( 100.000000 > 30001 )", "20.000000% >= " + formula + " ( 单位净值 <= 1.500000 )",
          formula + " < 30.000000%"},
         formula + " <= 10.000000% ( 100.000000 > 30001 )"},
        {"a null level writes no line, a null first level takes the ratio form",
         [](CTradePriceVolumnLimitInfo& r) {
             // Skipping the null level must hold for the description as well, which here comes
             // from the second level.
             r.m_vecLevels = {nullptr, level(0, CValueRange(), rctest::valueRangeOf(0, 0, -1, 0.1, 3))};
         },
         {formula + " <= 10.000000%"},
         formula + " <= 10.000000%"},
    };
    for (const auto& c : cases) {
        // Working on a copy keeps the levels and flags of one case out of the next.
        CTradePriceVolumnLimitInfo rule = base;
        c.set(rule);
        Peer::RCTypeKeyList out;
        Peer::genRCTypeTradePriceVolumnLimitsRC(std::vector<CTradePriceVolumnLimitInfo>{rule}, out, RC_SCOPE_PRODUCT, "P", "产品", categoryInfos());
        // A wrong size has to end the test here, because out[0] is dereferenced next.
        ASSERT_EQ(1u, out.size()) << c.what;
        const CRCTypeKey& key = *out[0];
        EXPECT_EQ(c.details, key.m_vecDetails) << c.what;
        EXPECT_EQ(c.description, key.m_strDescription) << c.what;
        EXPECT_EQ(RC_STATUS_PRICE_VOLUME_LIMIT, key.m_eStatusType) << c.what;
        EXPECT_EQ(36, key.m_nRuleId);
        EXPECT_EQ("量价", key.m_strRuleName);
        EXPECT_EQ("产品", key.m_strObjectName);
        // With just an end date the range reads "以前", and the date limit alone is enough to raise
        // the flag checked below to 1.
        EXPECT_EQ("日期: 20241231 以前, 时间: -, 条件: 无限制", key.m_strCondition) << c.what;
        EXPECT_EQ(1, key.m_nLimitFlag) << c.what;
        EXPECT_EQ(4, key.m_nExtraValue) << c.what;
    }
}

TEST(RCConfigDataHelperPriceVolume, DescriptorListsAndPlaceholders)
{
    std::vector<CTradePriceVolumnLimitInfo> rules(2);
    rules[0].m_nRuleId = 1;
    rules[1].m_nRuleId = 2;
    // Set on the second rule alone: the first leaves its extra value untouched and its descriptor
    // shows INT_MAX, while a value that was set, even a negative one, arrives unchanged.
    rules[1].m_nExtraValue = -3;
    Peer::RCTypeKeyList out;
    Peer::genRCTypeTradePriceVolumnLimitsRC(rules, out, RC_SCOPE_GLOBAL, "G", "全局", categoryInfos());
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(1, out[0]->m_nRuleId);
    EXPECT_EQ(INT_MAX, out[0]->m_nExtraValue);
    EXPECT_EQ(0, out[0]->m_nLimitFlag);  // nothing limits when it applies
    EXPECT_EQ(2, out[1]->m_nRuleId);
    EXPECT_EQ(-3, out[1]->m_nExtraValue);

    out.clear();
    Peer::genRCTypeTradePriceVolumnLimitsRC(std::vector<CTradePriceVolumnLimitInfo>{}, out, RC_SCOPE_GLOBAL, "G", "全局", categoryInfos());
    // As no rule exists, a single placeholder stands in for the list, with the status and object
    // key but without the object name passed in.
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(RC_STATUS_PRICE_VOLUME_LIMIT, out[0]->m_eStatusType);
    EXPECT_EQ("G", out[0]->m_strObjectKey);
    EXPECT_EQ("", out[0]->m_strObjectName);

    std::vector<CAccountMoneyLimit> limits(2);
    limits[0].m_nRuleId = 11;
    limits[0].m_strRuleName = "资金一";
    // The text of this switch has a space on both sides and, unlike the other money-limit parts,
    // no closing semicolon.
    limits[0].m_bOnlyWarn = true;
    limits[1].m_nRuleId = 12;
    limits[1].m_strRuleName = "资金二";
    out.clear();
    Peer::genRCTypeTradeMoneyLimitPRC(limits, out, RC_SCOPE_ACCOUNT, "A", "账号", categoryInfos());
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(RC_STATUS_COMPLIANCE_16, out[0]->m_eStatusType);
    EXPECT_EQ(11, out[0]->m_nRuleId);
    EXPECT_EQ("资金一", out[0]->m_strRuleName);
    EXPECT_EQ("账号", out[0]->m_strObjectName);
    EXPECT_EQ(" 只告警不禁止 ", out[0]->m_strDescription);
    // Money limits come out with flag 0 and an empty condition, not with the dashes that a
    // price-volume rule shows for unset dates.
    EXPECT_EQ(0, out[0]->m_nLimitFlag);
    EXPECT_EQ("", out[0]->m_strCondition);
    EXPECT_EQ(12, out[1]->m_nRuleId);
    EXPECT_EQ("", out[1]->m_strDescription);

    out.clear();
    Peer::genRCTypeTradeMoneyLimitPRC(std::vector<CAccountMoneyLimit>{}, out, RC_SCOPE_ACCOUNT, "A", "账号", categoryInfos());
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(RC_STATUS_COMPLIANCE_16, out[0]->m_eStatusType);
    EXPECT_EQ("", out[0]->m_strObjectName);
}

TEST(RCConfigDataHelperPriceVolume, MoneyLimitTexts)
{
    struct Case {
        const char* what;
        void (*set)(CAccountMoneyLimit&);
        std::string expected;
    };
    // Amounts are printed with two decimals and 元, ratios as percentages with two decimals.
    // Exemptions follow their own part behind commas, before the semicolon that closes it.
    const Case cases[] = {
        {"nothing", [](CAccountMoneyLimit&) {}, ""},
        {"net buying with both exemptions",
         [](CAccountMoneyLimit& l) {
             l.m_bNetBuy = l.m_bNetBuyNoBlock = l.m_bNetBuyNoFixedIncome = true;
             l.m_dNetBuy = 1000000;
         },
         "日内最大净买入 1000000.00元,不限制大宗交易,不限制固收现券交易;"},
        {"net buying declared",
         [](CAccountMoneyLimit& l) {
             l.m_bNetBuyDeclared = l.m_bNetBuyDeclaredNoBlock = true;
             l.m_dNetBuyDeclared = 5.5;
         },
         "日内最大净买入申报 5.50元,不限制大宗交易;"},
        {"net selling declared",
         [](CAccountMoneyLimit& l) {
             // Every part has exemption flags of its own; just the fixed-income one is set here,
             // so block trades must not be mentioned.
             l.m_bNetSellDeclared = l.m_bNetSellDeclaredNoFixedIncome = true;
             l.m_dNetSellDeclared = 7;
         },
         "日内最大净卖出申报 7.00元,不限制固收现券交易;"},
        {"one buy order",
         [](CAccountMoneyLimit& l) {
             l.m_bOrderBuy = l.m_bOrderBuyNoBlock = true;
             l.m_dOrderBuy = 100;
         },
         "单笔指令最大买入申报100.00元,不限制大宗交易;"},
        {"share of available funds",
         [](CAccountMoneyLimit& l) {
             l.m_bOrderBuyRatio = true;
             // 0.25 is a share of the available funds and is shown as 25.00%.
             l.m_dOrderBuyRatio = 0.25;
         },
         "单笔指令买入申报金额最多占可用资金25.00%;"},
        {"volumes, unset ones skipped",
         [](CAccountMoneyLimit& l) {
             l.m_bOrderVolume = true;
             l.m_nStockVolume = 100;
             l.m_nBondVolume = 10;
             // A volume of -1 counts as unset and is skipped. The stock and bond entries each end
             // in a space, which is why one remains before the semicolon, whereas the fund entry
             // has none.
             l.m_nFundVolume = -1;
         },
         "单笔指令最大量100.00(股票:股) 10.00(债券:张) ;"},
        {"volumes, fund only",
         [](CAccountMoneyLimit& l) {
             l.m_bOrderVolume = true;
             // The stock volume is left at its default and is skipped just like the bond's -1.
             // With all three unset, as in the next case, the label and semicolon are still
             // written.
             l.m_nBondVolume = -1;
             l.m_nFundVolume = 3;
         },
         "单笔指令最大量3.00(基金:份);"},
        {"volumes all unset", [](CAccountMoneyLimit& l) { l.m_bOrderVolume = true; }, "单笔指令最大量;"},
        {"share of the net value",
         [](CAccountMoneyLimit& l) {
             l.m_bNetValueRatio = l.m_bNetValueRatioNoBlock = true;
             l.m_dNetValueRatio = 0.3;
         },
         "日内最大净买入申报最多占产品净值30.00%,不限制大宗交易;"},
        {"one stock per day",
         [](CAccountMoneyLimit& l) {
             l.m_bStockBuy = true;
             l.m_dStockBuy = 20000;
         },
         "限制单股当日最大买入金额20000.00元;"},
        {"only warn", [](CAccountMoneyLimit& l) { l.m_bOnlyWarn = true; }, " 只告警不禁止 "},
        {"parts in order",
         [](CAccountMoneyLimit& l) {
             // The switches are set in reverse on purpose: the text must still run net buying,
             // single stock, then the warning.
             l.m_bOnlyWarn = true;
             l.m_bStockBuy = true;
             l.m_dStockBuy = 1;
             l.m_bNetBuy = true;
             l.m_dNetBuy = 2;
             l.m_bNetBuyNoBlock = true;  // an exemption without its part's switch shows nothing
             l.m_bOrderBuyRatioNoBlock = true;
         },
         "日内最大净买入 2.00元,不限制大宗交易;限制单股当日最大买入金额1.00元; 只告警不禁止 "},
    };
    for (const auto& c : cases) {
        CAccountMoneyLimit limit;
        c.set(limit);
        EXPECT_EQ(c.expected, Peer::genAccountMoneyLimitDesc(limit)) << c.what;
    }

    // Futures accounts have three independent parts, so the rows try none, each one alone and all
    // together.
    struct FtCase {
        bool open, ratio, contracts;
        std::string expected;
    };
    const FtCase ftCases[] = {
        {false, false, false, ""},
        {true, false, false, "单笔指令最大开仓申报50000.00元;"},
        {false, true, false, "单笔指令开仓申报金额最多占可用资金12.50%;"},
        {false, false, true, "单笔指令最大量30手;"},
        {true, true, true, "单笔指令最大开仓申报50000.00元;单笔指令开仓申报金额最多占可用资金12.50%;单笔指令最大量30手;"},
    };
    for (const auto& c : ftCases) {
        CFtAccountMoneyLimit limit;
        limit.m_bOrderOpen = c.open;
        // The values are filled in for every row, even with the switches off, which shows that the
        // switch and not a non-zero value brings a part into the text.
        limit.m_dOrderOpen = 50000;
        limit.m_bOrderOpenRatio = c.ratio;
        // Shown as 12.50%, whereas the contract count below is printed as a whole number, 30手.
        limit.m_dOrderOpenRatio = 0.125;
        limit.m_bMaxContracts = c.contracts;
        limit.m_nMaxContracts = 30;
        // The argument type selects the futures overload of the function used for securities
        // accounts above.
        EXPECT_EQ(c.expected, Peer::genAccountMoneyLimitDesc(limit));
    }
}

}  // namespace
}  // namespace qnservice
