// Trading-limit descriptors: the frame the five builders share, then each builder's description, compared whole.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "riskcontrol/RCRuleTestRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Runs the trading-limit builders over small record vectors and checks the descriptors they append
// to a caller's list. The frame test calls every builder with two records and with none, through
// function objects in a table, and checks identity, rule, flag and condition fields. The other
// tests pass one record per case and look at the description alone. Object keys, names and the
// category map are passed in by the caller, while the remaining-days test also registers names in
// the TypeManager singleton, which is shared beyond that test.
typedef RCConfigDataHelperTestPeer Peer;

// Only ids 3 and 7 are known here. The remaining-days cases rely on that: 44 must stay outside the
// map to exercise the fallback to the registry.
Peer::CategoryInfoMap categoryInfos()
{
    return rctest::categoryInfosOf({{3, "债券", 0}, {7, "国债", 0}});
}

// `count` records of a builder's class, rule ids 7, 8, ... and names "规则7", "规则8", ...; `fill` sets the rest.
template <class R>
std::vector<R> recordsOf(int count, const std::function<void(R&)>& fill = nullptr)
{
    // A count of 0 gives an empty vector and `fill` is not called, which is how the frame test
    // reaches the placeholder path.
    std::vector<R> records(count);
    for (int i = 0; i < count; ++i) {
        records[i].m_nRuleId = 7 + i;
        records[i].m_strRuleName = "规则" + std::to_string(7 + i);
        // Runs after the id and name are set, so a `fill` that touched those two would break the
        // "7 + i" checks in the frame test. A null function tests false and is skipped.
        if (fill) fill(records[i]);
    }
    return records;
}

TEST(RCConfigDataHelperTradingLimit, FrameOfTheFiveBuilders)
{
    // The rows share one set of checks, so a builder with several outcomes takes several rows: the
    // investment limit appears three times because its flag and condition depend on the record.
    struct Case {
        const char* what;
        // Runs the builder over `count` records into `out`.
        std::function<void(int count, Peer::RCTypeKeyList& out)> run;
        EKPRCStatusType category;
        const char* categoryText;
        int limitFlag;
        std::string condition;
        // INT_MAX in every row; the remaining-days row spells the same number out as 2147483647.
        int extraValue;
    };
    const Case cases[] = {
        {"trade parameters: limited, no condition, whatever the record holds",
         [](int count, Peer::RCTypeKeyList& out) {
             // The record class is named explicitly because it cannot be deduced from a lambda
             // passed as std::function. The only-warn switch shows up in the description, yet the
             // flag stays 1 and the condition stays empty.
             Peer::genRCTypeFromTradeparamRC(recordsOf<CTradeParamsRC>(count, [](CTradeParamsRC& r) {
                                                 r.m_bOnlyWarn = true;
                                             }),
                                             out, RC_SCOPE_PRODUCT, "P1", "产品一", categoryInfos());
         },
         RC_STATUS_TRADE_PARAMS, "交易参数", 1, "", INT_MAX},
        {"investment limit with a date range: limited",
         [](int count, Peer::RCTypeKeyList& out) {
             Peer::genRCTypeFromInvestLimitRC(recordsOf<CInvestLimit>(count, [](CInvestLimit& r) {
                                                  r.m_timeRange.m_bDateLimit = true;
                                                  // With the start date left empty, the window is open
                                                  // at the front and reads "20241231 以前".
                                                  r.m_timeRange.m_strEndDate = "20241231";
                                              }),
                                              out, RC_SCOPE_PRODUCT, "P1", "产品一", categoryInfos());
         },
         RC_STATUS_INVEST_LIMIT, "投资限制", 1, "日期: 20241231 以前, 时间: -, 条件: 无限制", INT_MAX},
        {"investment limit with a trigger: limited",
         [](int count, Peer::RCTypeKeyList& out) {
             Peer::genRCTypeFromInvestLimitRC(recordsOf<CInvestLimit>(count, [](CInvestLimit& r) {
                                                  r.m_triggerCondition.m_bEnable = true;
                                                  // The trigger needs at least one item: switched on
                                                  // without items it counts as unlimited, and the flag
                                                  // would come out as 0.
                                                  r.m_triggerCondition.m_vecItems.resize(1);
                                                  r.m_triggerCondition.m_vecItems[0].m_strName = "净值";
                                                  r.m_triggerCondition.m_range = rctest::valueRangeOf(1, 1, 0, 0, -1);
                                              }),
                                              out, RC_SCOPE_PRODUCT, "P1", "产品一", categoryInfos());
         },
         RC_STATUS_INVEST_LIMIT, "投资限制", 1, "日期: -, 时间: -, 条件: 1.000000 > 净值", INT_MAX},
        {"investment limit unlimited in date, time and trigger: not limited",
         [](int count, Peer::RCTypeKeyList& out) {
             // No `fill`, so date, time and trigger keep their defaults. The condition text is
             // still written in full, unlike the empty one of the trade parameters, and the flag
             // is 0.
             Peer::genRCTypeFromInvestLimitRC(recordsOf<CInvestLimit>(count), out, RC_SCOPE_PRODUCT, "P1", "产品一",
                                              categoryInfos());
         },
         RC_STATUS_INVEST_LIMIT, "投资限制", 0, "日期: -, 时间: -, 条件: 无限制", INT_MAX},
        {"cancel-ratio limit",
         [](int count, Peer::RCTypeKeyList& out) {
             // This builder and the next two leave the condition empty and the flag at 0, even
             // though their descriptions state a limit.
             Peer::genRCTypeTradeReportCancelPRC(recordsOf<CReportCancelLimit>(count), out, RC_SCOPE_PRODUCT, "P1",
                                                 "产品一", categoryInfos());
         },
         RC_STATUS_COMPLIANCE_13, "合规限制", 0, "", INT_MAX},
        {"order-count limit",
         [](int count, Peer::RCTypeKeyList& out) {
             Peer::genRCTypeTradeNumericCompliancePRC(recordsOf<COrderTimesLimit>(count), out, RC_SCOPE_PRODUCT,
                                                      "P1", "产品一", categoryInfos());
         },
         RC_STATUS_COMPLIANCE_15, "合规限制", 0, "", INT_MAX},
        {"remaining-days limit",
         [](int count, Peer::RCTypeKeyList& out) {
             Peer::genRCTypeExpireDayRC(recordsOf<CFutureExpireDays>(count), out, RC_SCOPE_PRODUCT, "P1", "产品一",
                                        categoryInfos());
         },
         RC_STATUS_REMAINING_DAYS, "剩余天数控制", 0, "", 2147483647},
    };
    for (const auto& c : cases) {
        // What the output held before stays in front, untouched.
        const boost::shared_ptr<CRCTypeKey> earlier = boost::make_shared<CRCTypeKey>();
        Peer::RCTypeKeyList out{earlier};
        c.run(2, out);
        // Must stop the test on a wrong size, because the lines below index up to out[2].
        ASSERT_EQ(3u, out.size()) << c.what;
        // Compares the pointers, so an equal copy put in place of the earlier descriptor would
        // fail as well.
        EXPECT_EQ(earlier, out[0]) << c.what;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(out[1 + i]) << c.what;
            const CRCTypeKey& key = *out[1 + i];
            EXPECT_EQ(RC_SCOPE_PRODUCT, key.m_eScopeType) << c.what;
            // Needed besides the text below: RC_STATUS_COMPLIANCE_13 and RC_STATUS_COMPLIANCE_15
            // both read 合规限制, so the text cannot tell a swapped category.
            EXPECT_EQ(c.category, key.m_eStatusType) << c.what;
            EXPECT_EQ(c.categoryText, RCConfigDataHelper::rcStatusTypeToString(key.m_eStatusType)) << c.what;
            EXPECT_EQ("P1", key.m_strObjectKey) << c.what;
            EXPECT_EQ("产品一", key.m_strObjectName) << c.what;
            // Ties position to record: the first record gives rule 7 at out[1], the second rule 8
            // at out[2], so the input order is kept.
            EXPECT_EQ(7 + i, key.m_nRuleId) << c.what;
            EXPECT_EQ("规则" + std::to_string(7 + i), key.m_strRuleName) << c.what;
            EXPECT_EQ(c.limitFlag, key.m_nLimitFlag) << c.what;
            EXPECT_EQ(c.condition, key.m_strCondition) << c.what;
            EXPECT_EQ(c.extraValue, key.m_nExtraValue) << c.what;
            EXPECT_TRUE(key.m_vecDetails.empty()) << c.what;
        }

        // No record: one placeholder, everything else as a new descriptor has it.
        out = {earlier};
        c.run(0, out);
        ASSERT_EQ(2u, out.size()) << c.what;
        EXPECT_EQ(earlier, out[0]) << c.what;
        ASSERT_TRUE(out[1]) << c.what;
        // Only scope, category and object key are set, the rest keeps the constructor's values.
        // The object name passed to the builder is left out here on purpose of the comparison, and
        // so are rule id and rule name.
        CRCTypeKey expected;
        expected.m_eScopeType = RC_SCOPE_PRODUCT;
        expected.m_eStatusType = c.category;
        expected.m_strObjectKey = "P1";
        EXPECT_TRUE(expected.isEqual(*out[1])) << c.what << ": " << out[1]->toBsonWithBson().jsonString();
    }
}

TEST(RCConfigDataHelperTradingLimit, TradeParameterAndInvestmentDescriptions)
{
    // An upper bound alone puts the name first ("最大委托次数 <= 100.000000"), a lower bound alone puts
    // it last ("2.000000 < 下单间隔"). Using one of each shows that the parameters are joined by one
    // space whichever side the name is on.
    CTradeParamItem orders;
    orders.m_nFieldId = 53211;
    orders.m_range = rctest::valueRangeOf(1, 0, -1, 100, 3);
    CTradeParamItem interval;
    interval.m_nFieldId = 53209;
    interval.m_range = rctest::valueRangeOf(1, 2, 1, 0, -1);

    struct TradeCase {
        std::vector<CTradeParamItem> params;
        bool onlyWarn;
        std::string expected;
    } tradeCases[] = {
        {{}, false, ""},
        {{orders}, false, "最大委托次数 <= 100.000000"},
        {{orders, interval}, true, "最大委托次数 <= 100.000000 2.000000 < 下单间隔 只告警不禁止"},
    };
    for (const auto& c : tradeCases) {
        // Rule id and name stay at their defaults, since this test reads nothing but the
        // description.
        CTradeParamsRC record;
        record.m_vecParams = c.params;
        record.m_bOnlyWarn = c.onlyWarn;
        Peer::RCTypeKeyList out;
        // The vector type is spelled out because the peer's forwarding template cannot deduce an
        // argument from a bare braced list.
        Peer::genRCTypeFromTradeparamRC(std::vector<CTradeParamsRC>{record}, out, RC_SCOPE_PRODUCT, "P", "产品",
                                        categoryInfos());
        // A record whose description is empty still yields its own descriptor.
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(c.expected, out[0]->m_strDescription);
    }

    // The operator counts only with the expiry switch on: 3 gives an empty text in the first row
    // and "<=" in the second.
    struct InvestCase {
        bool expireLimit;
        int op;
        std::string expected;
    } investCases[] = {
        {false, 3, ""},
        {true, 3, "到期日 <= 产品到期日"},
        {true, 0, "到期日 > 产品到期日"},
        {true, 9, "到期日产品到期日"},  // an operator outside the table writes no operator text
    };
    for (const auto& c : investCases) {
        CInvestLimit record;
        record.m_bExpireLimit = c.expireLimit;
        record.m_nOperator = c.op;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeFromInvestLimitRC(std::vector<CInvestLimit>{record}, out, RC_SCOPE_PRODUCT, "P", "产品",
                                         categoryInfos());
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(c.expected, out[0]->m_strDescription);
    }
}

TEST(RCConfigDataHelperTradingLimit, RatioLimitDescriptions)
{
    // The text is built in order: order count, "单券 " for scope 1, ratio name with its comparison,
    // then the first threshold as a percentage and its level. Kinds 0 and 1 compare with 大于等于,
    // kind 2 with 小于等于. For example kind 2, scope 1, threshold 0.05 and level -4 give "单券 废单比
    // 小于等于5% 禁止 ", as level 0 alone means 预警.
    struct Case {
        const char* what;
        int kind;
        int minOrders;
        int scope;
        // Threshold and level are read as a pair, so an empty vector on either side drops the
        // whole part. An unknown kind loses its name and comparison but still shows the pair.
        std::vector<double> thresholds;
        std::vector<int> levels;
        std::string expected;
    } cases[] = {
        {"cancel ratio per security, forbidding", 0, 100, 1, {0.6}, {1},
         "当委托次数大于等于100时:单券 撤单比 大于等于60% 禁止 "},
        {"invalid-order ratio at or above, warning; later thresholds not shown", 1, 20, 0, {0.25, 0.5}, {0, 1},
         "当委托次数大于等于20时:废单比 大于等于25% 预警 "},
        {"invalid-order ratio at or below, any level but 0 forbids", 2, 0, 1, {0.05}, {-4},
         "当委托次数大于等于0时:单券 废单比 小于等于5% 禁止 "},
        {"thresholds without levels stop after the kind", 0, 100, 1, {0.6}, {}, "当委托次数大于等于100时:单券 撤单比 大于等于"},
        {"levels without thresholds stop after the kind", 1, 100, 0, {}, {1}, "当委托次数大于等于100时:废单比 大于等于"},
        {"unknown kind, scope 0: the count only", 5, 300, 0, {0.6}, {1}, "当委托次数大于等于300时:60% 禁止 "},
        {"unknown kind, no threshold", 5, 300, 0, {}, {}, "当委托次数大于等于300时:"},
        {"a scope other than 1 names no scope", 0, -1, 2, {}, {}, "当委托次数大于等于-1时:撤单比 大于等于"},
    };
    for (const auto& c : cases) {
        CReportCancelLimit record;
        record.m_nRatioKind = c.kind;
        record.m_nMinOrderCount = c.minOrders;
        record.m_nStatisticsScope = c.scope;
        record.m_vecThresholds = c.thresholds;
        record.m_vecLevels = c.levels;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeTradeReportCancelPRC(std::vector<CReportCancelLimit>{record}, out, RC_SCOPE_ACCOUNT, "A",
                                            "账号", categoryInfos());
        ASSERT_EQ(1u, out.size()) << c.what;
        EXPECT_EQ(c.expected, out[0]->m_strDescription) << c.what;
    }
}

TEST(RCConfigDataHelperTradingLimit, CountLimitDescriptions)
{
    // The header needs both a known kind (0 to 2) and a known scope (0 or 1); if either is unknown
    // it is dropped whole, while the control values are still written. The number of parts is the
    // smallest of the value count, the level count and 3, so values {5, 10, 15} with levels {0, 1}
    // end after 控制值二.
    struct Case {
        const char* what;
        int kind;
        int scope;
        // Values are shown as they are, without a sign check: -5 appears as "控制值一 -5".
        std::vector<int> values;
        std::vector<int> levels;
        std::string expected;
    } cases[] = {
        {"orders summed", 0, 0, {5, 10}, {0, 1}, "汇总 委托次数限制:控制值一 5 预警 控制值二 10 禁止 "},
        {"orders per security", 0, 1, {5}, {2}, "单券 委托次数限制:控制值一 5 禁止 "},
        {"cancels summed", 1, 0, {}, {}, "汇总 撤单次数限制:"},
        {"cancels per security", 1, 1, {3}, {0}, "单券 撤单次数限制:控制值一 3 预警 "},
        {"orders and cancels summed", 2, 0, {1}, {1}, "汇总 委托和撤单次数限制:控制值一 1 禁止 "},
        {"orders and cancels per security, a fourth value never shown", 2, 1, {1, 2, 3, 4}, {0, 0, 1, 1},
         "单券 委托和撤单次数限制:控制值一 1 预警 控制值二 2 预警 控制值三 3 禁止 "},
        {"three values, two levels: two parts", 0, 0, {5, 10, 15}, {0, 1},
         "汇总 委托次数限制:控制值一 5 预警 控制值二 10 禁止 "},
        {"one value, three levels: one part", 0, 0, {-5}, {0, 1, 1}, "汇总 委托次数限制:控制值一 -5 预警 "},
        {"unknown kind: no header", 3, 0, {5}, {0}, "控制值一 5 预警 "},
        {"unknown scope: no header", 0, 2, {5}, {1}, "控制值一 5 禁止 "},
        {"negative kind, nothing to show", -1, 1, {}, {}, ""},
    };
    for (const auto& c : cases) {
        COrderTimesLimit record;
        record.m_nCountKind = c.kind;
        record.m_nStatisticsScope = c.scope;
        record.m_vecControlValues = c.values;
        record.m_vecLevels = c.levels;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeTradeNumericCompliancePRC(std::vector<COrderTimesLimit>{record}, out, RC_SCOPE_ACCOUNT, "A",
                                                 "账号", categoryInfos());
        ASSERT_EQ(1u, out.size()) << c.what;
        EXPECT_EQ(c.expected, out[0]->m_strDescription) << c.what;
    }
}

TEST(RCConfigDataHelperTradingLimit, RemainingDaysDescriptions)
{
    TypeManager::instance()->registerEnumItem("qnservice::EKpCategoryConditionFieldID", 5, "剩余天数", 1);
    // Registered so that the case with field -2 proves something: if negative ids were looked up,
    // 负编号 would appear after ">=".
    TypeManager::instance()->registerEnumItem("qnservice::EKpCategoryConditionFieldID", -2, "负编号", 1);
    // The two ranges put the missing name in different places: atMost30 writes its value before
    // the name, under5 writes operator and value after it.
    const CValueRange atMost30 = rctest::valueRangeOf(1, 30, 2, 0, -1);
    const CValueRange under5 = rctest::valueRangeOf(1, 0, -1, 5, 1);

    // The text is a space, the bracketed names joined by commas, another space, the range and, if
    // closing is ignored, " 忽略平仓". Without a range the last two spaces meet, as in " [债券,国债]
    // 忽略平仓". Given names replace the ids entirely, so ids {3, 44} with names {甲, 乙} show neither
    // 债券 nor 44.
    struct Case {
        const char* what;
        std::vector<int> ids;
        std::vector<std::string> names;
        int fieldId;
        std::vector<CValueRange> levels;
        bool ignoreClosing;
        std::string expected;
    } cases[] = {
        {"ids looked up, no field, no level, closing ignored", {3, 7}, {}, 0, {}, true, " [债券,国债]  忽略平仓"},
        {"names given: the ids are not looked up", {3, 44}, {"甲", "乙"}, 0, {}, false, " [甲,乙] "},
        {"nothing at all", {}, {}, 0, {}, false, " [] "},
        {"an id outside the map takes the registry's name", {44}, {}, 0, {}, false, " [44] "},
        {"the field's name, only the first level read", {3}, {}, 5, {atMost30, under5}, true,
         " [债券] 30.000000 >= 剩余天数 忽略平仓"},
        {"an unset field leaves the range without a name", {7}, {}, 0, {under5}, false, " [国债]  < 5.000000"},
        {"a negative field id is not looked up", {7}, {}, -2, {atMost30}, false, " [国债] 30.000000 >= "},
    };
    for (const auto& c : cases) {
        CFutureExpireDays record;
        record.m_vecCategoryIds = c.ids;
        record.m_vecCategoryNames = c.names;
        record.m_nConditionFieldId = c.fieldId;
        // Every level of the case goes into the record, so the row with two levels really offers
        // under5 to the builder, and its absence from the expected text shows that reading stops
        // at the first.
        for (const auto& range : c.levels) {
            CFutureExpireDaysLevel level;
            level.m_range = range;
            record.m_vecLevels.push_back(level);
        }
        record.m_bIgnoreClosing = c.ignoreClosing;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeExpireDayRC(std::vector<CFutureExpireDays>{record}, out, RC_SCOPE_PRODUCT, "P", "产品",
                                   categoryInfos());
        ASSERT_EQ(1u, out.size()) << c.what;
        EXPECT_EQ(c.expected, out[0]->m_strDescription) << c.what;
    }
}

}  // namespace
}  // namespace qnservice
