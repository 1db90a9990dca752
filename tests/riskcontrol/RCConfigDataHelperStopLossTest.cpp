// Stop-loss descriptors: the kinds of the single-rule and list builders, the level lines and the placeholders,
// texts compared whole.
#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "riskcontrol/RCRuleTestRecords.h"

namespace qnservice {
namespace {

// Calls the stop-loss builders directly through the test peer, without a product configuration
// around them. level and settingWith make the input, while bound, STOP_LOSS_BUILDER and
// listBuilder bring builders of different shape to one signature, so that a table can run them
// alike. The builders append descriptors to the caller's list. The two fill functions, which write
// detail lines and description into an existing descriptor, are also tested on their own with new
// descriptors.
typedef RCConfigDataHelperTestPeer Peer;

const std::string kObjectKey = "p1";
const std::string kObjectName = "产品一";
const std::string kUnlimited = "日期: -, 时间: -, 条件: 无限制";
const std::string kNoBuying = "止损后禁止买入/开仓 ";

// Two categories, so that the level lines can show that names follow the order of the ids in the
// level and not that of this map.
Peer::CategoryInfoMap categoryInfos()
{
    return rctest::categoryInfosOf({{1, "主板", 0}, {2, "创业板", 0}});
}

// Categories, alarm and delay keep their defaults, which add nothing to the line; the plain texts
// expected throughout depend on that.
CStopLossLevel level(int kind, double lower = 0.9)
{
    CStopLossLevel l;
    l.m_valueRange = rctest::valueRangeOf(1, lower, 3, 0, -1);  // "0.900000 <= 值"
    l.m_nStopLossType = kind;
    return l;
}

CStopLossRC settingWith(std::vector<CStopLossLevel> levels)
{
    CStopLossRC s;
    s.m_vecLevels = std::move(levels);
    return s;
}

// The common form of the case tables: one setting in, descriptors appended to the list.
typedef std::function<void(const CStopLossRC&, Peer::RCTypeKeyList&)> Builder;

// Fixes the four arguments that are the same for each case. f is copied into the lambda because
// the Builder outlives this call inside the case table.
template <class F>
Builder bound(F f)
{
    return [f](const CStopLossRC& c, Peer::RCTypeKeyList& out) {
        f(c, out, RC_SCOPE_PRODUCT, kObjectKey, kObjectName, categoryInfos());
    };
}

// A member name cannot be handed to a function template, hence a macro. The lambda makes an
// ordinary call, so no function pointer type has to be spelled out and the arguments convert as
// usual.
#define STOP_LOSS_BUILDER(member)                                                                              \
    bound([](const CStopLossRC& c, Peer::RCTypeKeyList& out, EKPRCScopeType s, const std::string& k,            \
             const std::string& n, const Peer::CategoryInfoMap& m) { Peer::member(c, out, s, k, n, m); })

// This builder takes a vector, so the setting is wrapped in a list of one.
Builder listBuilder()
{
    return [](const CStopLossRC& c, Peer::RCTypeKeyList& out) {
        Peer::genRCSetStopLossRC(std::vector<CStopLossRC>{c}, out, RC_SCOPE_PRODUCT, kObjectKey, kObjectName,
                                 categoryInfos());
    };
}

TEST(RCConfigDataHelperStopLoss, KindsOfTheSingleAndListBuilders)
{
    // The two quarter builders agree in rule id 6 and rule name and differ in this line alone.
    // When both are filed under one key, the later one therefore decides the wording.
    const std::string plainLine = "0.900000 <= 值";
    const std::string quarterLine = "上季度最后一交易日单位净值 0.900000 <= 本季度最后一交易日单位净值";
    struct Case {
        const char* what;
        Builder build;
        int levelKind;  // the single-rule builders do not read it
        int ruleId;
        std::string ruleName;
        std::string line;
    };
    // Kind 9 is none of the expected rule ids: a single-rule builder that took its id from the
    // level would answer 9 and fail. In the list the kind becomes the rule id, and kinds 0 and 5
    // still give a descriptor with a full line, only without a rule name.
    const Case cases[] = {
        {"unit net value", STOP_LOSS_BUILDER(genRCTypeFromStoplossRC), 9, 1, "单位净值止损", plainLine},
        {"net value fall", STOP_LOSS_BUILDER(genRCTypeFromLossStoplossRC), 9, 2, "单位净值跌幅止损", plainLine},
        {"intraday retrace", STOP_LOSS_BUILDER(genRCTypeFromRetraceStoplossRC), 9, 3, "日内最大回撤止损", plainLine},
        {"history retrace", STOP_LOSS_BUILDER(genRCTypeFromHistoryRetraceStoplossRC), 9, 4, "历史最高净值回撤止损",
         plainLine},
        {"value quarter", STOP_LOSS_BUILDER(genRCTypeFromValueQuarterStoplossRC), 9, 6, "季度净值止损", plainLine},
        {"quarter", STOP_LOSS_BUILDER(genRCTypeFromQuarterStoplossRC), 9, 6, "季度净值止损", quarterLine},
        {"list kind 1", listBuilder(), 1, 1, "单位净值止损", plainLine},
        {"list kind 2", listBuilder(), 2, 2, "单位净值跌幅止损", plainLine},
        {"list kind 3", listBuilder(), 3, 3, "日内最大回撤止损", plainLine},
        {"list kind 4, the shorter name", listBuilder(), 4, 4, "历史最高净值止损", plainLine},
        {"list kind 5, no name", listBuilder(), 5, 5, "", plainLine},
        {"list kind 6, plain levels", listBuilder(), 6, 6, "季度净值止损", plainLine},
        {"list kind 0, no name", listBuilder(), 0, 0, "", plainLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Peer::RCTypeKeyList out;
        c.build(settingWith({level(c.levelKind)}), out);
        ASSERT_EQ(1u, out.size());
        const CRCTypeKey& key = *out[0];
        EXPECT_EQ(RC_SCOPE_PRODUCT, key.m_eScopeType);
        EXPECT_EQ(RC_STATUS_NET_VALUE_STOP_LOSS, key.m_eStatusType);
        EXPECT_EQ(kObjectKey, key.m_strObjectKey);
        EXPECT_EQ(kObjectName, key.m_strObjectName);
        EXPECT_EQ(c.ruleId, key.m_nRuleId);
        EXPECT_EQ(c.ruleName, key.m_strRuleName);
        // No time range was set, hence flag 0 and the unlimited condition.
        EXPECT_EQ(0, key.m_nLimitFlag);
        EXPECT_EQ(kUnlimited, key.m_strCondition);
        EXPECT_EQ(std::vector<std::string>{c.line}, key.m_vecDetails);
        // With one level and no buying note the description equals the single detail line; the
        // description test below covers the cases where they part.
        EXPECT_EQ(c.line, key.m_strDescription);
    }
}

// Sets the optional pieces together, which shows their order in a line: categories, alarm, delay.
// Both fills are run on it, because the quarterly one has to leave out a delay that is really set.
void everyPiece(CStopLossLevel& l)
{
    l.m_bShowCategories = true;
    l.m_vecCategoryIds = {1, 2};
    l.m_nAlarmInterval = 60;
    l.m_nDelayDays = 1;
    l.m_nDelaySeconds = 30;
}

TEST(RCConfigDataHelperStopLoss, LevelLinePieces)
{
    const std::string range = "0.900000 <= 值";
    const std::string quarter = "上季度最后一交易日单位净值 0.900000 <= 本季度最后一交易日单位净值";
    struct Case {
        const char* what;
        void (*set)(CStopLossLevel&);
        bool quarterly;
        std::string expected;
    };
    // m_bShowCategories alone decides on the category part. Each name brings its own leading
    // space, so without ids the part ends at the colon, and ids {2, 1} print 创业板 before 主板. An
    // alarm interval is printed only above 0.
    const Case cases[] = {
        {"range only", [](CStopLossLevel&) {}, false, range},
        {"categories with ids",
         [](CStopLossLevel& l) {
             l.m_bShowCategories = true;
             l.m_vecCategoryIds = {2, 1};
         },
         false, range + ", 分类: 创业板 主板"},
        {"categories without ids", [](CStopLossLevel& l) { l.m_bShowCategories = true; }, false, range + ", 分类:"},
        {"ids not shown", [](CStopLossLevel& l) { l.m_vecCategoryIds = {1}; }, false, range},
        {"alarm", [](CStopLossLevel& l) { l.m_nAlarmInterval = 30; }, false, range + ",每30秒报警提示"},
        {"alarm 0", [](CStopLossLevel& l) { l.m_nAlarmInterval = 0; }, false, range},
        {"alarm negative", [](CStopLossLevel& l) { l.m_nAlarmInterval = -5; }, false, range},
        {"delay of seconds only",
         [](CStopLossLevel& l) {
             // The days decide whether a delay is printed at all. 0 days with 45 seconds print
             // nothing, while 2 days with the seconds left alone print both numbers, 2天0秒.
             l.m_nDelayDays = 0;
             l.m_nDelaySeconds = 45;
         },
         false, range},
        {"delay of days, 0 seconds", [](CStopLossLevel& l) { l.m_nDelayDays = 2; }, false,
         range + ",止损指令延迟2天0秒发出"},
        {"every piece", everyPiece, false, range + ", 分类: 主板 创业板,每60秒报警提示,止损指令延迟1天30秒发出"},
        {"every piece, quarterly: no delay", everyPiece, true, quarter + ", 分类: 主板 创业板,每60秒报警提示"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStopLossLevel l = level(1);
        c.set(l);
        // The fills write into a descriptor the caller provides. A new one per case means that no
        // line of an earlier case can be in the vector compared below.
        boost::shared_ptr<CRCTypeKey> key = boost::make_shared<CRCTypeKey>();
        if (c.quarterly) {
            Peer::genRCTypeFromQuarterStopLossRatas(settingWith({l}), key, RC_SCOPE_PRODUCT, kObjectKey, kObjectName,
                                                    categoryInfos());
        } else {
            Peer::genRCTypeFromStopLossRatas(settingWith({l}), key, RC_SCOPE_PRODUCT, kObjectKey, kObjectName,
                                             categoryInfos());
        }
        EXPECT_EQ(std::vector<std::string>{c.expected}, key->m_vecDetails);
    }
}

TEST(RCConfigDataHelperStopLoss, DescriptionIsTheBuyingNoteAndTheFirstLine)
{
    // Two levels with different bounds: both become detail lines, but the description takes only
    // the 0.9 line. A single level could not show that.
    CStopLossRC s = settingWith({level(1, 0.9), level(1, 0.8)});
    s.m_bNoBuyAfterStopLoss = true;
    boost::shared_ptr<CRCTypeKey> plain = boost::make_shared<CRCTypeKey>();
    Peer::genRCTypeFromStopLossRatas(s, plain, RC_SCOPE_PRODUCT, kObjectKey, kObjectName, categoryInfos());
    EXPECT_EQ(std::vector<std::string>({"0.900000 <= 值", "0.800000 <= 值"}), plain->m_vecDetails);
    EXPECT_EQ(kNoBuying + "0.900000 <= 值", plain->m_strDescription);

    // The quarterly fill has no buying note.
    boost::shared_ptr<CRCTypeKey> quarterly = boost::make_shared<CRCTypeKey>();
    Peer::genRCTypeFromQuarterStopLossRatas(s, quarterly, RC_SCOPE_PRODUCT, kObjectKey, kObjectName, categoryInfos());
    ASSERT_EQ(2u, quarterly->m_vecDetails.size());
    EXPECT_EQ(quarterly->m_vecDetails[0], quarterly->m_strDescription);
    // m_bNoBuyAfterStopLoss is still true here. Without levels there is no first line to take, and
    // the description stays empty without the note.
    s.m_vecLevels.clear();
    quarterly = boost::make_shared<CRCTypeKey>();
    Peer::genRCTypeFromQuarterStopLossRatas(s, quarterly, RC_SCOPE_PRODUCT, kObjectKey, kObjectName, categoryInfos());
    EXPECT_EQ("", quarterly->m_strDescription);
}

TEST(RCConfigDataHelperStopLoss, PlaceholderAgainstFullDescriptor)
{
    struct Case {
        const char* what;
        bool withLevel;
        bool dateLimit;
        bool noBuying;
        std::string objectName;
        int limitFlag;
        std::string description;
    };
    // The object name tells a full descriptor from a placeholder. A level or a date limit is
    // enough for a full one; the buying note is not: it is written into the description, but the
    // name stays empty. Rule id and rule name are present in each case.
    const Case cases[] = {
        {"nothing set", false, false, false, "", 0, ""},
        {"only the buying note", false, false, true, "", 0, kNoBuying},
        {"limited dates", false, true, false, kObjectName, 1, ""},
        {"a level", true, false, false, kObjectName, 0, "0.900000 <= 值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStopLossRC s = c.withLevel ? settingWith({level(1)}) : CStopLossRC();
        s.m_timeRange.m_bDateLimit = c.dateLimit;
        s.m_bNoBuyAfterStopLoss = c.noBuying;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeFromRetraceStoplossRC(s, out, RC_SCOPE_PRODUCT_GROUP, kObjectKey, kObjectName,
                                             categoryInfos());
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(3, out[0]->m_nRuleId);
        EXPECT_EQ("日内最大回撤止损", out[0]->m_strRuleName);
        EXPECT_EQ(c.objectName, out[0]->m_strObjectName);
        EXPECT_EQ(c.limitFlag, out[0]->m_nLimitFlag);
        EXPECT_EQ(c.description, out[0]->m_strDescription);
        // Detail lines come from levels alone, so the date limit gives a named descriptor without
        // any.
        EXPECT_EQ(c.withLevel ? 1u : 0u, out[0]->m_vecDetails.size());
    }
}

TEST(RCConfigDataHelperStopLoss, ListBuilderSkipsSettingsWithoutLevelsAndAppends)
{
    Peer::RCTypeKeyList out = {boost::make_shared<CRCTypeKey>()};
    // Comparing shared pointers compares addresses, so the check below wants the very same object
    // still in front, not an equal copy.
    const boost::shared_ptr<CRCTypeKey> earlier = out[0];
    Peer::genRCSetStopLossRC(std::vector<CStopLossRC>{settingWith({level(2)}), CStopLossRC(), settingWith({level(4)})},
                             out, RC_SCOPE_PRODUCT, kObjectKey, kObjectName, categoryInfos());
    // One descriptor from before plus those of kinds 2 and 4. The setting in the middle has no
    // levels and leaves no placeholder behind.
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(earlier, out[0]);
    EXPECT_EQ(2, out[1]->m_nRuleId);
    EXPECT_EQ(4, out[2]->m_nRuleId);

    // An empty list, in contrast, does give a placeholder, so that the status still appears in the
    // result.
    out.clear();
    Peer::genRCSetStopLossRC(std::vector<CStopLossRC>(), out, RC_SCOPE_PRODUCT, kObjectKey, kObjectName,
                             categoryInfos());
    ASSERT_EQ(1u, out.size());
    // A default descriptor as the yardstick: the placeholder fills in scope, status and object key
    // and leaves the fields below at their defaults, whatever those are.
    const CRCTypeKey fresh;
    EXPECT_EQ(RC_SCOPE_PRODUCT, out[0]->m_eScopeType);
    EXPECT_EQ(RC_STATUS_NET_VALUE_STOP_LOSS, out[0]->m_eStatusType);
    EXPECT_EQ(kObjectKey, out[0]->m_strObjectKey);
    EXPECT_EQ("", out[0]->m_strObjectName);
    EXPECT_EQ(fresh.m_nRuleId, out[0]->m_nRuleId);
    EXPECT_EQ(fresh.m_strRuleName, out[0]->m_strRuleName);
    EXPECT_EQ(fresh.m_strCondition, out[0]->m_strCondition);
    EXPECT_EQ(fresh.m_strDescription, out[0]->m_strDescription);
}

}  // namespace
}  // namespace qnservice
