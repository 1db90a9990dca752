// Condition, range and parameter texts, compared whole.
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"
#include "utils/DateTime.h"
#include "utils/StringUtils.h"

namespace qnservice {
namespace {

// Feeds hand-built ranges, time windows, triggers and parameter records to the static text
// builders and compares the complete string, so a changed space or comma fails a case just like a
// changed number. Private builders are reached through Peer, public ones directly through H.
// Several tests walk a local table of cases, with range() and pct() building inputs and expected
// percentages. The hedge-flag logging test also switches the log center singleton, so it depends
// on state that lives outside its own locals.
typedef RCConfigDataHelper H;
typedef RCConfigDataHelperTestPeer Peer;

// A bound is absent when its type is -1, whatever value it carries. The operator types read 0 ">",
// 1 "<", 2 ">=", 3 "<=" and 4 "!=". Kind 0 shows values as percentages, kind 1 as plain numbers:
// (1, 5, 0, 0, -1) with the name 量 reads "5.000000 > 量".
CValueRange range(int kind, double lower, int lowerType, double upper, int upperType)
{
    CValueRange r;
    r.kind = kind;
    r.lowerValue = lower;
    r.lowerType = lowerType;
    r.upperValue = upper;
    r.upperType = upperType;
    return r;
}

// Takes its digits from the production formatter, so the expectations fix the multiplication by
// 100 and the place of the percent sign, not the number of decimals.
std::string pct(double ratio)
{
    return utils::formatDoubleNumber(ratio * 100, 6) + "%";
}

TEST(RCConfigDataHelperTexts, ValueRanges)
{
    // Without nameFirst the lower bound stands before the name as value and operator, and the
    // upper bound after it as operator and value. With nameFirst each part names the quantity
    // itself: "name operator lower", then " ,", then "upper operator name". The operators are not
    // mirrored when the sides change, so 3 stays "<=" in both layouts. A part that drops out in
    // this layout takes the " ," with it.
    struct Case {
        CValueRange range;
        std::string name;
        bool nameFirst;
        std::string expected;
    } cases[] = {
        {range(0, 0.05, 3, 0.1, 3), "值", false, pct(0.05) + " <= 值 <= " + pct(0.1)},
        {range(0, 0.05, 3, 0.1, 3), "值", true, "值 <= " + pct(0.05) + " ," + pct(0.1) + " <= 值"},
        {range(1, 5, 0, 0, -1), "量", false, "5.000000 > 量"},
        {range(1, 5, 0, 0, -1), "量", true, "量 > 5.000000"},
        {range(1, 0, -1, 7.5, 1), "量", true, "7.500000 < 量"},  // no " ," without a lower part
        {range(1, 0, -1, 2, 4), "量", false, "量 != 2.000000"},
        {range(1, 1, 2, 2, 2), "量", false, "1.000000 >= 量 >= 2.000000"},
        // No bounds at all.
        {range(0, 1, -1, 2, -1), "名", false, "名"},
        {range(0, 1, -1, 2, -1), "名", true, ""},
        // An operator outside 0 to 4 writes its value but no operator text, and nothing with nameFirst.
        {range(1, 3, 7, 0, -1), "名", false, "3.000000名"},
        {range(1, 3, 7, 0, -1), "名", true, ""},
        {range(1, 3, 7, 4, 3), "名", true, "4.000000 <= 名"},
        // Points in time for the valid-time parameter, unless the kind asks for ratios.
        {range(1, 1.9, 2, 0, -1), "有效时间", false, utils::d8_secondToDateTimeString(1) + " >= 有效时间"},
        {range(0, 1.9, 2, 0, -1), "有效时间", false, pct(1.9) + " >= 有效时间"},
        {range(1, -1.9, 2, 0, -1), "有效时间", false, utils::d8_secondToDateTimeString(-1) + " >= 有效时间"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, H::valueRangeToString(c.range, c.name, c.nameFirst)) << c.expected;
}

TEST(RCConfigDataHelperTexts, QuarterValueRanges)
{
    // The phrase belongs to each written bound, not to the text as a whole, so a range with both
    // bounds repeats it before the upper value and one without bounds has only the name.
    const std::string p = "上季度最后一交易日单位净值 ";
    EXPECT_EQ(p + "1.000000 >= 净值 <= " + p + "2.000000",
              Peer::quarterValueRangeToString(range(1, 1, 2, 2, 3), std::string("净值")));
    EXPECT_EQ("净值", Peer::quarterValueRangeToString(range(1, 1, -1, 2, -1), std::string("净值")));
    // Operator 9 is outside the table: the value still appears, here as a percentage because of
    // kind 0, and runs straight into the name.
    EXPECT_EQ(p + pct(0.5) + "净值", Peer::quarterValueRangeToString(range(0, 0.5, 9, 0, -1), std::string("净值")));
}

// One row gives the switch and ends of the date window, the same for the time window, then the
// trigger switch and whether the trigger has items. The switches vary independently of the data
// because a filled-in field counts only while its switch is on.
struct CConditionCase {
    bool dateOn;
    std::string startDate, endDate;
    bool timeOn;
    std::string startTime, endTime;
    bool triggerOn;
    bool withItem;
    std::string expected;
    int flagAfter;  // the descriptor's flag starts as 1
};

TEST(RCConfigDataHelperTexts, Conditions)
{
    // This is what the range set in the loop reads as: value 1 with operator 0, followed by the
    // first trigger item's name.
    const std::string trigger = "1.000000 > 净值";
    const CConditionCase cases[] = {
        {false, "", "", false, "", "", false, false, "日期: -, 时间: -, 条件: 无限制", 0},
        // A switch on with both ends empty still limits.
        {true, "", "", false, "", "", false, false, "日期: -, 时间: -, 条件: 无限制", 1},
        {true, "", "20240101", true, "09:30:00", "", false, false,
         "日期: 20240101 以前, 时间: 09:30:00 以后, 条件: 无限制", 1},
        {true, "20240101", "20241231", true, "09:30:00", "15:00:00", false, false,
         "日期: 20240101 至 20241231, 时间: 09:30:00 至 15:00:00, 条件: 无限制", 1},
        // Ends written while the switch is off are not shown.
        {false, "20240101", "20241231", false, "09:30:00", "", false, false, "日期: -, 时间: -, 条件: 无限制", 0},
        {false, "", "", false, "", "", true, true, "日期: -, 时间: -, 条件: " + trigger, 1},
        // A trigger switched on without items is unlimited.
        {false, "", "", false, "", "", true, false, "日期: -, 时间: -, 条件: 无限制", 0},
        {false, "", "", false, "", "", false, true, "日期: -, 时间: -, 条件: 无限制", 0},
    };
    for (const auto& c : cases) {
        CTimeRangeLimit time;
        time.m_bDateLimit = c.dateOn;
        time.m_strStartDate = c.startDate;
        time.m_strEndDate = c.endDate;
        time.m_bTimeLimit = c.timeOn;
        time.m_strStartTime = c.startTime;
        time.m_strEndTime = c.endTime;
        CTriggerCondition condition;
        condition.m_bEnable = c.triggerOn;
        if (c.withItem) {
            // Two items with different names show that the text takes its name from the first; 其他
            // appears in no expected string.
            CTriggerItem first, second;
            first.m_strName = "净值";
            second.m_strName = "其他";
            condition.m_vecItems = {first, second};
        }
        // Set for every row, including those with the trigger off or without items, so 无限制 there
        // shows that the range is ignored rather than missing.
        condition.m_range = range(1, 1, 0, 0, -1);
        auto key = boost::make_shared<CRCTypeKey>();
        // Starting from 1 makes a resulting 0 proof that genCondition cleared the flag for an
        // unlimited rule. Rows expecting 1 hold whether the flag was kept or written again.
        key->m_nLimitFlag = 1;
        EXPECT_EQ(c.expected, Peer::genCondition(time, condition, key)) << c.expected;
        EXPECT_EQ(c.flagAfter, key->m_nLimitFlag) << c.expected;
    }
    // No descriptor: the text alone.
    EXPECT_EQ("日期: -, 时间: -, 条件: 无限制",
              Peer::genCondition(CTimeRangeLimit(), CTriggerCondition(), boost::shared_ptr<CRCTypeKey>()));
}

TEST(RCConfigDataHelperTexts, ConditionTextsAndHedgeKinds)
{
    EXPECT_EQ("无", H::genConditionText(RC_CONDITION_NONE, true));
    EXPECT_EQ("满足", H::genConditionText(RC_CONDITION_MET, true));
    EXPECT_EQ("不满足", H::genConditionText(RC_CONDITION_MET, false));
    // A value without a text of its own gives an empty string, not the text of a neighbouring
    // kind.
    EXPECT_EQ("", H::genConditionText(EKPRCConditionType(2), true));

    // The names of the set bits are joined by "+" in the order 1, 2, 4 after a single leading
    // space, which remains even when no bit has a name. For example 0x106 is 0x100 + 4 + 2: the
    // high bit adds nothing and the rest reads " 套利+套保".
    struct Case {
        int flags;
        const char* text;
    } cases[] = {
        {0, " "}, {1, " 投机"}, {2, " 套利"}, {4, " 套保"}, {5, " 投机+套保"}, {7, " 投机+套利+套保"},
        {0x100, " "}, {0x106, " 套利+套保"}, {8, " "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, Peer::hedgeTypeToString(EKPRCHedgeFlagType(c.flags))) << c.flags;
}

// Flags written as a character ('1', 49) still read their low bits; the bits that name nothing are said once per
// value, DEBUG after; flags of known bits only say nothing.
TEST(RCConfigDataHelperTexts, HedgeFlagsWithUnknownBitsAreSaidOncePerValue)
{
    test::CLogCenterGuard logCenter;
    // The counts below are read right after the calls, so lines must be written synchronously; a
    // queued line could arrive too late to be counted.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture has to reach down to DEBUG, because the repeated report is expected at that
    // level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // The first round yields the INFO line and the second the DEBUG line. 49 is 32 + 16 + 1, so
    // bit 1 gives 投机 while 32 and 16 cause the report.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(" 投机", Peer::hedgeTypeToString(EKPRCHedgeFlagType('1')));
        EXPECT_EQ(" 投机+套利", Peer::hedgeTypeToString(EKPRCHedgeFlagType(3)));
    }
    const std::string line = "RCConfigDataHelper::hedgeTypeToString : hedge flags 49 hold bits outside 1 (投机), 2 "
                             "(套利) and 4 (套保), which name nothing (the flags are bits, not a character: '1' is 49)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_EQ(2u, capture.messages().size()) << "flags 3 say nothing";
}

TEST(RCConfigDataHelperTexts, TradeParams)
{
    // 53218 lies between known ids yet has no name, so the look-up goes by single ids and not by a
    // range.
    struct Case {
        int fieldId;
        const char* name;
    } names[] = {
        {53209, "下单间隔"},   {53210, "撤单间隔"},   {53211, "最大委托次数"}, {53216, "波动区间(百分比)"},
        {53217, "单笔超价(百分比)"}, {53219, "基准量比例"}, {53220, "单笔最小量"}, {53221, "单笔最大量"},
        {53222, "有效时间"},   {53224, "超价启用笔数"}, {53218, ""},           {0, ""},
    };
    for (const auto& c : names) EXPECT_EQ(c.name, Peer::getTradeParamFieldName(c.fieldId)) << c.fieldId;

    CTradeParamsRC params;
    EXPECT_EQ("", Peer::getTradeParamList(params));
    // The warning suffix brings its own leading space and is written even when there is no
    // parameter before it.
    params.m_bOnlyWarn = true;
    EXPECT_EQ(" 只告警不禁止", Peer::getTradeParamList(params));

    CTradeParamItem interval;
    interval.m_nFieldId = 53209;
    interval.m_range = range(1, 3, 2, 0, -1);
    params.m_vecParams = {interval};
    params.m_bOnlyWarn = false;
    EXPECT_EQ("3.000000 >= 下单间隔", Peer::getTradeParamList(params));

    // An unknown field id gives an empty name but keeps its range. The separator between
    // parameters and the space that opens " <= 9.000000" then stand side by side, hence the double
    // space in the expected text.
    CTradeParamItem unknown;
    unknown.m_nFieldId = 1;
    unknown.m_range = range(1, 0, -1, 9, 3);
    params.m_vecParams.push_back(unknown);
    params.m_bOnlyWarn = true;
    EXPECT_EQ("3.000000 >= 下单间隔  <= 9.000000 只告警不禁止", Peer::getTradeParamList(params));
}

TEST(RCConfigDataHelperTexts, InvestLimits)
{
    CInvestLimit limit;
    // The operator is set before the expiry switch to show that it has no effect alone; the text
    // stays empty until m_bExpireLimit is on.
    limit.m_nOperator = 3;
    EXPECT_EQ("", Peer::getinvestParamList(limit));
    limit.m_bExpireLimit = true;
    EXPECT_EQ("到期日 <= 产品到期日", Peer::getinvestParamList(limit));
    limit.m_nOperator = 9;
    EXPECT_EQ("到期日产品到期日", Peer::getinvestParamList(limit));
}

TEST(RCConfigDataHelperTexts, ParticipationLimits)
{
    // Action 0 reads 预警 and action 2 reads 禁止. Levels are written one after another without a
    // separator, so the limit type only changes the unit and the second argument given to the
    // formatter.
    CParticipationLevel warn, forbid;
    warn.m_dValue = 1000;
    warn.m_nAction = 0;
    forbid.m_dValue = 0.25;
    forbid.m_nAction = 2;
    struct Case {
        int type;
        std::string expected;
    } cases[] = {
        {0, utils::formatDoubleNumber(1000, 2) + "股/份/张 预警" + utils::formatDoubleNumber(0.25, 2) + "股/份/张 禁止"},
        {1, utils::formatDoubleNumber(1000, 2) + "股/份/张 预警" + utils::formatDoubleNumber(0.25, 2) + "股/份/张 禁止"},
        {2, utils::formatDoubleNumber(1000, 2) + "远预警" + utils::formatDoubleNumber(0.25, 2) + "远禁止"},
        {3, utils::formatDoubleNumber(1000, 65536) + "预警" + utils::formatDoubleNumber(0.25, 65536) + "禁止"},
        {7, utils::formatDoubleNumber(1000, 65536) + "预警" + utils::formatDoubleNumber(0.25, 65536) + "禁止"},
    };
    for (const auto& c : cases) {
        CParticipationLimit limit;
        limit.m_nLimitType = c.type;
        limit.m_vecLevels = {warn, forbid};
        std::stringstream out;
        // Text already in the stream must survive, since the builder appends to a description that
        // its caller has begun.
        out << "前";
        Peer::genPraticipationDescribe(out, limit);
        EXPECT_EQ("前" + c.expected, out.str()) << c.type;
    }
    // A limit without levels writes nothing, not even a unit.
    std::stringstream empty;
    Peer::genPraticipationDescribe(empty, CParticipationLimit());
    EXPECT_EQ("", empty.str());
}

}  // namespace
}  // namespace qnservice
