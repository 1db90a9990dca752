// Price-limit descriptors and texts, and the texts of operation-typed trade limits.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "riskcontrol/RCRuleTestRecords.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// Pins the exact texts and descriptors that the risk-control helper makes from price-limit rules
// and from operation-typed trade limits. Table cases fill a fresh record, pass it through the test
// peer and compare the whole returned string, so spaces and commas count as much as words. Price
// limits go from single items to a mixed rule, then to the log line for large deviations and to
// the descriptor list. Trade limits feed bit masks and category ids to the description function,
// with a small category map supplying the names. The log test depends on call order, since its
// second call must log differently from its first.
typedef RCConfigDataHelperTestPeer Peer;

// Holds just ids 1 and 2, so that id 99 in the category test is sure to fall outside the map.
Peer::CategoryInfoMap categoryInfos()
{
    return rctest::categoryInfosOf({{1, "主板", 0}, {2, "创业板", 0}});
}

CSingleStockPriceLimit stockLimit(const char* stock, double lower, int lowerOp, double upper, int upperOp)
{
    CSingleStockPriceLimit limit;
    limit.m_strStock = stock;
    limit.m_dLower = lower;
    limit.m_nLowerOperator = lowerOp;
    limit.m_dUpper = upper;
    limit.m_nUpperOperator = upperOp;
    return limit;
}

TEST(RCConfigDataHelperOrderLimit, PriceLimitTexts)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must capture nothing; a setter
        // that needs outside data would not compile here.
        void (*set)(COrderPriceLimitRule&);
        std::string expected;
    };
    // The spaces around each text are part of the expectation and differ by item: the market-price
    // text has one on both sides, the only-warn text just a leading one and the single-order price
    // none. Joined items therefore show two spaces, one or none between them.
    const Case cases[] = {
        {"nothing set", [](COrderPriceLimitRule&) {}, ""},
        {"market price", [](COrderPriceLimitRule& r) { r.m_bNoMarketPrice = true; }, " 禁止市价 "},
        {"limit-up", [](COrderPriceLimitRule& r) { r.m_bNoLimitUpPrice = true; }, " 禁止涨停价 "},
        {"limit-down", [](COrderPriceLimitRule& r) { r.m_bNoLimitDownPrice = true; }, " 禁止跌停价 "},
        {"daily average buy", [](COrderPriceLimitRule& r) { r.m_bDailyAverageBuy = true; }, " 禁止买入不超过日均价 "},
        {"daily average sell", [](COrderPriceLimitRule& r) { r.m_bDailyAverageSell = true; },
         " 禁止卖出不低于日均价 "},
        {"current deviation",
         [](COrderPriceLimitRule& r) {
             r.m_bCurrentDeviation = true;
             // The rule holds a fraction and the text a percentage with six decimals: 0.05 * 100
             // gives 5.000000%.
             r.m_dCurrentDeviation = 0.05;
         },
         " 禁止当前价偏离5.000000% "},
        {"current deviation, active orders only",
         [](COrderPriceLimitRule& r) {
             r.m_bCurrentDeviation = true;
             r.m_dCurrentDeviation = 0.05;
             // The active-only wording follows the deviation's closing space, hence the gap before
             // the comma. Each of the two deviations has its own flag for it, so setting this one
             // says nothing about the previous close.
             r.m_bCurrentDeviationActiveOnly = true;
         },
         " 禁止当前价偏离5.000000% ,只限制主动成交报单"},
        {"previous-close deviation, active orders only",
         [](COrderPriceLimitRule& r) {
             r.m_bPreCloseDeviation = true;
             r.m_dPreCloseDeviation = 0.1;
             r.m_bPreCloseDeviationActiveOnly = true;
         },
         " 禁止昨收盘偏离10.000000% ,只限制主动成交报单"},
        {"maximum volume with its four flags",
         [](COrderPriceLimitRule& r) {
             r.m_bMaxVolume = true;
             r.m_nMaxVolume = 1000;
             // Each flag adds its own phrase led by a comma, in the fixed order buy, sell, block
             // trades, fixed income. The first two name what is restricted, whereas the last two
             // name exemptions, so setting those narrows the rule.
             r.m_bMaxVolumeBuy = r.m_bMaxVolumeSell = r.m_bMaxVolumeNoBlock = r.m_bMaxVolumeNoFixedIncome = true;
         },
         " 单笔最大委托数量1000,限制买入,限制卖出,不限制大宗交易,不限制固收现券交易"},
        {"maximum amount, not scaled",
         [](COrderPriceLimitRule& r) {
             r.m_bMaxAmount = true;
             // An amount is printed with six decimals, so 50000.5 becomes 50000.500000, while the
             // integer volume in the case before has none.
             r.m_dMaxAmount = 50000.5;
             r.m_bMaxAmountSell = r.m_bMaxAmountNoFixedIncome = true;
         },
         " 单笔最大委托金额50000.500000,限制卖出,不限制固收现券交易"},
        {"single-stock limits: bounds by operator, comma between entries",
         [](COrderPriceLimitRule& r) {
             r.m_bSingleStockLimit = true;
             // The first entry prints 11 as the buy cap and 9.5 as the sell floor, upper bound
             // first. The second has the operators the other way round, 3 on the lower and 2 on
             // the upper bound, so neither bound is printed but the stock code still is.
             r.m_vecSingleStockLimits = {stockLimit("600000.SH", 9.5, 2, 11, 3), stockLimit("000001.SZ", 1, 3, 2, 2)};
         },
         " 单股价格限制: 600000.SH  买入上限11.000000 卖出下限9.500000, 000001.SZ "},
        {"China bond full", [](COrderPriceLimitRule& r) { r.m_bCbFullDeviation = true; r.m_dCbFullDeviation = 0.02; },
         " 禁止中债估值前一日全价偏离2.000000% "},
        {"China bond net", [](COrderPriceLimitRule& r) { r.m_bCbNetDeviation = true; r.m_dCbNetDeviation = 0.02; },
         " 禁止中债估值前一日净价偏离2.000000% "},
        {"China securities full",
         [](COrderPriceLimitRule& r) { r.m_bCsFullDeviation = true; r.m_dCsFullDeviation = 0.02; },
         " 禁止中证估值前一日全价偏离2.000000% "},
        {"China securities net",
         [](COrderPriceLimitRule& r) { r.m_bCsNetDeviation = true; r.m_dCsNetDeviation = 0.02; },
         " 禁止中证估值前一日净价偏离2.000000% "},
        {"clearing house full",
         [](COrderPriceLimitRule& r) { r.m_bShchFullDeviation = true; r.m_dShchFullDeviation = 0.02; },
         " 禁止上清所估值前一日全价偏离2.000000% "},
        {"clearing house net",
         [](COrderPriceLimitRule& r) { r.m_bShchNetDeviation = true; r.m_dShchNetDeviation = 0.02; },
         " 禁止上清所估值前一日净价偏离2.000000% "},
        {"inter-bank rate floor", [](COrderPriceLimitRule& r) { r.m_bIBankRateFloor = true; },
         " 禁止银行间逆回购利率及拆出利率低于保障利率 "},
        {"only warn", [](COrderPriceLimitRule& r) { r.m_bOnlyWarn = true; }, " 只告警不禁止"},
        {"single-order price",
         [](COrderPriceLimitRule& r) {
             r.m_bOrderPrice = true;
             // Operator 2 is written as ≥; the mixed case further down uses 3, which is written as
             // ≤.
             r.m_nOrderPriceOperator = 2;
             r.m_dOrderPrice = 10.5;
             r.m_bOrderPriceBuy = r.m_bOrderPriceSell = true;
         },
         "限制单笔委托价≥10.500000, 限制买入, 限制卖出"},
        {"single-order price, operator outside the table",
         [](COrderPriceLimitRule& r) {
             r.m_bOrderPrice = true;
             // An operator that has no sign drops the sign alone: the price is still printed right
             // after the label.
             r.m_nOrderPriceOperator = 4;
             r.m_dOrderPrice = 10.5;
         },
         "限制单笔委托价10.500000"},
        {"a mixed rule keeps the item order",
         [](COrderPriceLimitRule& r) {
             // The fields are deliberately set in another order than they are printed. The text
             // must still run limit-down, volume, only-warn and then single-order price, which
             // comes after the warning.
             r.m_bOrderPrice = true;
             r.m_nOrderPriceOperator = 3;
             r.m_dOrderPrice = 1;
             r.m_bOnlyWarn = true;
             r.m_bNoLimitDownPrice = true;
             r.m_bMaxVolume = true;
             r.m_nMaxVolume = 5;
         },
         " 禁止跌停价  单笔最大委托数量5 只告警不禁止限制单笔委托价≤1.000000"},
    };
    for (const auto& c : cases) {
        // A new rule for each case keeps the flags of one setter out of the next text.
        COrderPriceLimitRule rule;
        c.set(rule);
        EXPECT_EQ(c.expected, Peer::genPriceLimitDesc(rule)) << c.what;
    }
}

// A deviation written as a percentage (10 for 10 %) is shown as 1000 %, as given: said once per deviation, DEBUG
// after; a fraction, 1 included, says nothing.
TEST(RCConfigDataHelperOrderLimit, ADeviationAboveOneIsSaidOncePerDeviation)
{
    test::CLogCenterGuard logCenter;
    // Lines delivered later by asynchronous logging could be missed by the counts below, so
    // logging is made synchronous before anything is captured.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture must reach down to DEBUG, because the repeat of the message is expected at that
    // level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    COrderPriceLimitRule rule;
    rule.m_bPreCloseDeviation = true;
    rule.m_dPreCloseDeviation = 10;
    rule.m_bCurrentDeviation = true;
    // Exactly 1 is the boundary: it shows as 100% and logs nothing, while the 10 above it shows as
    // 1000% and is reported.
    rule.m_dCurrentDeviation = 1;
    // Both passes must return the same text; just the log level changes. The helper thus remembers
    // the report between calls, and no other case in this file has a deviation above 1 that could
    // use up the INFO line first.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(" 禁止当前价偏离100.000000%  禁止昨收盘偏离1000.000000% ", Peer::genPriceLimitDesc(rule));
    }
    const std::string line = "RCConfigDataHelper::genPriceLimitDesc : deviation \"禁止昨收盘偏离\" is 10, shown as "
                             "1000%: the deviations are fractions (0.1 for 10 %)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // One INFO and one DEBUG line make up the total, which proves that the deviation of exactly 1
    // logged nothing at all.
    EXPECT_EQ(2u, capture.messages().size());
}

TEST(RCConfigDataHelperOrderLimit, PriceLimitDescriptors)
{
    // An empty rule list still yields one placeholder descriptor. It carries the status, scope and
    // object key, but its object name stays empty although 产品一 is passed in.
    Peer::RCTypeKeyList out;
    Peer::genRCTypeFromOrderLimitRC(std::vector<COrderPriceLimitRule>(), out, RC_SCOPE_PRODUCT, "P1", "产品一",
                                    categoryInfos());
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(RC_STATUS_PRICE_LIMIT, out[0]->m_eStatusType);
    EXPECT_EQ(RC_SCOPE_PRODUCT, out[0]->m_eScopeType);
    EXPECT_EQ("P1", out[0]->m_strObjectKey);
    EXPECT_EQ("", out[0]->m_strObjectName);
    EXPECT_EQ("", out[0]->m_strDescription);

    std::vector<COrderPriceLimitRule> rules(2);
    rules[0].m_nRuleId = 7;
    rules[0].m_strRuleName = "first";
    rules[0].m_bNoMarketPrice = true;
    rules[1].m_nRuleId = 8;
    rules[1].m_strRuleName = "second";
    // A date limit with just a start date reads "20240101 以后" and raises the limit flag to 1. The
    // first rule keeps its default range, for contrast.
    rules[1].m_timeRange.m_bDateLimit = true;
    rules[1].m_timeRange.m_strStartDate = "20240101";
    // Emptied so that the size check and the indexes below concern just the descriptors of the
    // next call.
    out.clear();
    Peer::genRCTypeFromOrderLimitRC(rules, out, RC_SCOPE_GLOBAL, "G", "全局", categoryInfos());
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(7, out[0]->m_nRuleId);
    EXPECT_EQ("first", out[0]->m_strRuleName);
    EXPECT_EQ("全局", out[0]->m_strObjectName);
    EXPECT_EQ(" 禁止市价 ", out[0]->m_strDescription);
    EXPECT_EQ("日期: -, 时间: -, 条件: 无限制", out[0]->m_strCondition);
    EXPECT_EQ(0, out[0]->m_nLimitFlag);  // nothing limits when it applies
    EXPECT_EQ(8, out[1]->m_nRuleId);
    EXPECT_EQ("", out[1]->m_strDescription);  // a rule with nothing set still yields its descriptor
    EXPECT_EQ("日期: 20240101 以后, 时间: -, 条件: 无限制", out[1]->m_strCondition);
    EXPECT_EQ(1, out[1]->m_nLimitFlag);
}

TEST(RCConfigDataHelperOrderLimit, EveryMarketRowWithAllBits)
{
    struct Row {
        int market;
        const char* header;
        const char* names;
    };
    // Each operation name carries its own trailing space and the loop adds another before the
    // bracket, so two spaces precede it. The names stand in the order in which the helper prints
    // them, which makes the order part of the check.
    const Row rows[] = {
        {0, "证券: ", "买入 卖出 转股 回售 配股 配债 融资买入 融券卖出 质押入库 质押出库 基金申购 基金赎回 基金分拆 基金合并 买券还券 直接还券 卖券还款 直接还款 担保品转入 担保品转出 盘后定价买入 盘后定价卖出 场外基金认购 场外基金申购 场外基金赎回 场外基金转换 场外基金分红方式变更 基金认购 非约定出借申报 约定出借申报 出借申报同意展期 提前了结 互报确认买入 互报确认卖出 "},
        {1, "期货: ", "开仓 平仓 "},
        {3, "个股期权: ", "买开 卖开 买平 卖平 备兑开 备兑平 单独行权 组合行权 组合构建 组合解除 锁定 "},
        {4, "北证/股转: ", "定价买入 定价卖出 做市转让-限价买入 做市转让-限价卖出 确认买入 确认卖出 互报确认买入 互报确认卖出 买入 卖出 两网及退市-限价买入 两网及退市-限价卖出 集合竞价买入 集合竞价卖出 盘后协议买入 盘后协议卖出 北交所买入 北交所卖出 询价申报 申购申报 大宗交易买入 大宗交易卖出 "},
        {5, "期货期权: ", "开多 平空 平多 开空 行权 "},
        {7, "沪港通: ", "买入 卖出 "},
        {9, "外盘期货: ", "买入 卖出 "},
        {11, "深港通: ", "买入 卖出 "},
        {12, "IB外盘: ", "买入 卖出 "},
        {14, "贵金属: ", "开仓 平仓 "},
        {16, "大宗交易: ", "意向买 意向卖 确定买 确定卖 定价买 定价卖 盘后买 盘后卖 "},
        {17, "固收业务: ", "报价回购买入 报价回购终止续做 报价回购提前购回 报价回购购回预约 报价回购取消预约 现券买 现券卖 成交申报正回购 成交申报逆回购 到期确认 提前购回正回购 提前购回逆回购 正回购续作 逆回购续作 意向申报正回购 意向申报逆回购 质押券变更 "},
        {18, "银行间: ", "买入 卖出 质押式融资回购 质押式融券回购 买断式融资回购 买断式融券回购 债券分销 同业拆入 同业拆出 债券回售 债券借贷融入 债券借贷融出 质押券置换 "},
        {19, "场外交易: ", "基金认购 基金申购 基金赎回 基金转换 基金分红方式变更 现货 资管计划认购 资管计划申购 资管计划赎回 "},
        {20, "转托管: ", "债券转托管 基金转托管 "},
        {21, "其他交易: ", "协议存款 非协议存款 存单支取 固定利率换浮动利率 浮动利率换固定利率 "},
        {22, "债券投标: ", "债券投标 "},
        {23, "转融通: ", "非约定申报 约定出借申报 出借申报同意展期 提前了结 "},
        {24, "网下申购: ", "公开发行新股申购 非公开发行新股申购 "},
    };
    for (const auto& row : rows) {
        COperationTypedStockRC entry;
        entry.m_nMarket = row.market;
        // In two's complement -1 has every bit set, so all operations known for the market are
        // printed, and bits without a name must add nothing.
        entry.m_nOperationMask = -1;
        // A mask missing from the list is not read, so the list is made longer than the highest
        // index the decision cases rely on, which is 2.
        entry.m_vecExtraMasks.assign(5, -1);
        EXPECT_EQ(std::string("[ ") + row.header + "允许" + row.names + " ] ",
                  Peer::genOrderLimitRCDesc(std::vector<COperationTypedStockRC>{entry}, categoryInfos()))
            << "market " << row.market;
    }
}

// Leaving out extraMasks gives an empty list, which is not the same as a list of zeros: an absent
// mask can hand the decision to operationMask, while a zero one can refuse the trade.
COperationTypedStockRC entryOf(int market, int operationMask, std::vector<int> extraMasks = {})
{
    COperationTypedStockRC entry;
    entry.m_nMarket = market;
    entry.m_nOperationMask = operationMask;
    entry.m_vecExtraMasks = extraMasks;
    return entry;
}

// Masks are read bit by bit: 9 sets bits 0 and 3 and names two operations, and 6 for market 24
// sets bits 1 and 2 and names both subscriptions. The markets 6, -3 and 25 share the unknown
// header, follow operationMask and name no operation even with all bits set.
TEST(RCConfigDataHelperOrderLimit, AllowDecisionsAndExtraMasks)
{
    struct Case {
        COperationTypedStockRC entry;
        std::string expected;
    };
    // The deciding mask depends on the market: extra mask 0 for 17, extra mask 1 for 19, 20 and
    // 21, extra mask 2 for 22 and 24. For 17, 19 and 22 the cases also show that operationMask
    // decides when that mask is absent, and then no operation is named. So market 19 with
    // operationMask 1 is allowed for {0} but refused for {0, 0}, and {0, 1 << 5} allows 现货
    // although operationMask is 0.
    const Case cases[] = {
        {entryOf(0, 9), "[ 证券: 允许买入 卖出  ] "},
        {entryOf(0, 0, {0, 1}), "[ 证券: 不允许交易场外基金认购  ] "},
        {entryOf(0, 1, {0}), "[ 证券: 允许买入  ] "},  // extra mask 1 absent: not read
        {entryOf(17, 0), "[ 固收业务: 不允许交易 ] "},
        {entryOf(17, 1), "[ 固收业务: 允许 ] "},
        {entryOf(17, 1, {0}), "[ 固收业务: 不允许交易 ] "},
        {entryOf(17, 0, {1 << 12}), "[ 固收业务: 允许现券买  ] "},
        {entryOf(19, 0, {1 << 5}), "[ 场外交易: 不允许交易 ] "},
        {entryOf(19, 1, {0}), "[ 场外交易: 允许 ] "},
        {entryOf(19, 1, {0, 0}), "[ 场外交易: 不允许交易 ] "},
        {entryOf(19, 0, {0, 1 << 5}), "[ 场外交易: 允许现货  ] "},
        {entryOf(20, 0, {0, 1 << 18}), "[ 转托管: 允许基金转托管  ] "},
        {entryOf(21, 1, {0, 0}), "[ 其他交易: 不允许交易 ] "},
        {entryOf(21, 0, {0, 1 << 24}), "[ 其他交易: 允许协议存款  ] "},
        {entryOf(22, 1, {0, 0}), "[ 债券投标: 允许 ] "},
        {entryOf(22, 1, {0, 0, 0}), "[ 债券投标: 不允许交易 ] "},
        {entryOf(22, 0, {0, 0, 1}), "[ 债券投标: 允许债券投标  ] "},
        {entryOf(24, 0, {0, 0}), "[ 网下申购: 不允许交易 ] "},
        {entryOf(24, 0, {0, 0, 6}), "[ 网下申购: 允许公开发行新股申购 非公开发行新股申购  ] "},
        {entryOf(6, -1, {-1, -1}), "[ 未知类型: 允许 ] "},
        {entryOf(-3, 0), "[ 未知类型: 不允许交易 ] "},
        {entryOf(25, 1), "[ 未知类型: 允许 ] "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Peer::genOrderLimitRCDesc(std::vector<COperationTypedStockRC>{c.entry}, categoryInfos())) << c.expected;
}

TEST(RCConfigDataHelperOrderLimit, CategoryTextsAndLists)
{
    EXPECT_EQ("", Peer::genOrderLimitRCDesc(std::vector<COperationTypedStockRC>{}, categoryInfos()));

    COperationTypedStockRC negated = entryOf(1, 1);
    // Ids and negations pair up by position: id 1 with 0 reads 主板, id 2 with 1 reads 非创业板. They
    // are joined by 且 and stand between the market header and the decision.
    negated.m_vecCategoryIds = {1, 2};
    negated.m_vecCategoryNegations = {0, 1};
    EXPECT_EQ("[ 期货: 主板且非创业板允许开仓  ] ", Peer::genOrderLimitRCDesc(std::vector<COperationTypedStockRC>{negated}, categoryInfos()));

    // Fewer negations than ids: the rest are not negated; a category outside the map reads as the registry's text.
    COperationTypedStockRC shortNegations = entryOf(6, 0);
    // The ids are out of order on purpose: the text keeps them as given, without sorting.
    shortNegations.m_vecCategoryIds = {2, 99, 1};
    shortNegations.m_vecCategoryNegations = {1};
    EXPECT_EQ("[ 未知类型: 非创业板且99且主板不允许交易 ] ",
              Peer::genOrderLimitRCDesc(std::vector<COperationTypedStockRC>{shortNegations}, categoryInfos()));

    // Entries follow each other without separator.
    EXPECT_EQ("[ 期货: 主板且非创业板允许开仓  ] [ 固收业务: 允许 ] ",
              Peer::genOrderLimitRCDesc(std::vector<COperationTypedStockRC>{negated, entryOf(17, 1)}, categoryInfos()));
}

}  // namespace
}  // namespace qnservice
