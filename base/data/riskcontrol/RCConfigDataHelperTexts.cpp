// Readable texts of rule conditions, value ranges, hedge kinds and trading, investment and participation limits.
#include "riskcontrol/RCConfigDataHelper.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <boost/algorithm/string/join.hpp>
#include <boost/format.hpp>

#include "helper/LogOnceKeys.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Marks a side of a range that has no bound. Operator codes start at 0, so -1 can't be mistaken
// for one of them.
const int kNoBound = -1;
// The trading parameter whose bounds are points in time.
const char kValidTimeName[] = "有效时间";
const char kQuarterNetValue[] = "上季度最后一交易日单位净值 ";
const char kUnlimited[] = "无限制";

// Indexed by the operator code, so the order of the entries is part of the data: 0 gives " > " and
// 4 gives " != ". The spaces belong to the texts because the callers join the pieces without
// adding any.
const char* const kOperatorTexts[] = {" > ", " < ", " >= ", " <= ", " != "};

struct CFieldName {
    int fieldId;
    const char* name;
};

// The entry for 53222 uses the same constant that boundValueText compares names with; a different
// spelling here would print its bounds as plain numbers instead of times.
const CFieldName kTradeParamNames[] = {
    {53209, "下单间隔"},         {53210, "撤单间隔"},         {53211, "最大委托次数"},
    {53216, "波动区间(百分比)"}, {53217, "单笔超价(百分比)"}, {53219, "基准量比例"},
    {53220, "单笔最小量"},       {53221, "单笔最大量"},       {53222, kValidTimeName},
    {53224, "超价启用笔数"},
};

struct CHedgeName {
    int flag;
    const char* name;
};

// The order here is also the order of the names in the joined text, whatever the flag values are.
const CHedgeName kHedgeNames[] = {
    {RC_HEDGE_FLAG_SPECULATION, "投机"}, {RC_HEDGE_FLAG_ARBITRAGE, "套利"}, {RC_HEDGE_FLAG_HEDGE, "套保"}};

// Seconds of a configured value: truncated toward zero, held inside the 64-bit range.
long long toSeconds(double value)
{
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) return 0;
    // 9.2e18 lies a little below 2^63 (about 9.223e18), so whatever passes both checks fits the
    // cast. Values from 9.2e18 upward go to the end of the range.
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<long long>(value);
}

// One side of a condition: a switch and the two ends of a date or time range. Unlimited only when switched off.
std::string rangeEndsText(bool enabled, const std::string& start, const std::string& end, bool& limited)
{
    // This reports the switch, not the text: a range switched on with both ends empty reads "-"
    // and still counts as limited.
    limited = enabled;
    if (!enabled || (start.empty() && end.empty())) return "-";
    if (start.empty()) return end + " 以前";
    if (end.empty()) return start + " 以后";
    return start + " 至 " + end;
}

}  // namespace

std::string RCConfigDataHelper::operatorText(int code)
{
    // Codes come straight from configured data, so both ends are checked before indexing. With
    // five entries, -1 and 5 both give an empty text.
    if (code < 0 || code >= static_cast<int>(sizeof(kOperatorTexts) / sizeof(kOperatorTexts[0]))) return "";
    return kOperatorTexts[code];
}

// The kind is tested before the name, so a range of kind 0 is a percentage even under the
// valid-time name: 0.25 is passed on as 25 and gets a "%". Other kinds print six decimals, 1.5 as
// "1.500000", unless the name marks a point in time.
std::string RCConfigDataHelper::boundValueText(const CValueRange& range, double value, const std::string& name)
{
    if (range.kind == 0) return utils::formatDoubleNumber(value * 100, 6) + "%";
    if (name == kValidTimeName) return utils::d8_secondToDateTimeString(toSeconds(value));
    return (boost::format("%.6f") % value).str();
}

// Operators are printed as stored in both layouts, so their codes must suit the layout chosen.
// With kind 1, lower 2 with code 1, upper 5 with code 3 and name X, the plain layout gives
// "2.000000 < X <= 5.000000".
std::string RCConfigDataHelper::valueRangeToString(const CValueRange& range, const std::string& name, bool nameFirst)
{
    const bool hasLower = range.lowerType != kNoBound;
    const bool hasUpper = range.upperType != kNoBound;
    const std::string lower = hasLower ? boundValueText(range, range.lowerValue, name) : std::string();
    const std::string upper = hasUpper ? boundValueText(range, range.upperValue, name) : std::string();
    const std::string lowerOp = hasLower ? operatorText(range.lowerType) : std::string();
    const std::string upperOp = hasUpper ? operatorText(range.upperType) : std::string();

    // An absent side adds nothing, so a range without bounds leaves just the name.
    if (!nameFirst) return lower + lowerOp + name + upperOp + upper;
    std::string text;
    // The test is on the operator text, not on the bound: in this layout a side with an unknown
    // code is dropped together with its value, while the plain layout above still shows the value.
    if (!lowerOp.empty()) text += name + lowerOp + lower;
    if (!upperOp.empty()) text += (lowerOp.empty() ? "" : " ,") + upper + upperOp + name;
    return text;
}

// Bounds are relative to the quarter's net value, so its label precedes each bound that is
// present. The name is written even when both are absent.
std::string RCConfigDataHelper::quarterValueRangeToString(const CValueRange& range, const std::string& name)
{
    std::string text;
    if (range.lowerType != kNoBound)
        text += kQuarterNetValue + boundValueText(range, range.lowerValue, name) + operatorText(range.lowerType);
    text += name;
    if (range.upperType != kNoBound)
        text += operatorText(range.upperType) + kQuarterNetValue + boundValueText(range, range.upperValue, name);
    return text;
}

// Besides returning the text, this may clear the limit flag of the descriptor. It never sets the
// flag to 1, so a caller that relies on it must do that beforehand.
std::string RCConfigDataHelper::genCondition(const CTimeRangeLimit& timeRange, const CTriggerCondition& trigger,
                                             const boost::shared_ptr<CRCTypeKey>& descriptor)
{
    bool dateLimited = false;
    bool timeLimited = false;
    const std::string date =
        rangeEndsText(timeRange.m_bDateLimit, timeRange.m_strStartDate, timeRange.m_strEndDate, dateLimited);
    const std::string time =
        rangeEndsText(timeRange.m_bTimeLimit, timeRange.m_strStartTime, timeRange.m_strEndTime, timeLimited);
    // The check for items also protects the front() call below; an enabled trigger without items
    // reads as unlimited.
    const bool triggerLimited = trigger.m_bEnable && !trigger.m_vecItems.empty();
    const std::string condition =
        triggerLimited ? valueRangeToString(trigger.m_range, trigger.m_vecItems.front().m_strName, false) : kUnlimited;

    // All three parts must be unlimited before the flag is cleared. A null descriptor is allowed
    // and leaves just the text.
    if (!dateLimited && !timeLimited && !triggerLimited && descriptor) descriptor->m_nLimitFlag = 0;
    return "日期: " + date + ", 时间: " + time + ", 条件: " + condition;
}

// The met argument matters for RC_CONDITION_MET alone; a type outside the two handled ones gives
// an empty text.
std::string RCConfigDataHelper::genConditionText(const EKPRCConditionType& type, bool met)
{
    if (type == RC_CONDITION_NONE) return "无";
    if (type == RC_CONDITION_MET) return met ? "满足" : "不满足";
    return "";
}

// Each flag bit that is set adds its name, so 1 and 4 together read " 投机+套保". Without a known bit
// the result is a single space, not an empty string.
std::string RCConfigDataHelper::hedgeTypeToString(const EKPRCHedgeFlagType& flags)
{
    const int value = static_cast<int>(flags);
    if ((value & ~(RC_HEDGE_FLAG_SPECULATION | RC_HEDGE_FLAG_ARBITRAGE | RC_HEDGE_FLAG_HEDGE)) != 0) {
        // A character written for the flags ('1' is 49) still names a hedge type by its low bits: say it once.
        static CLogOnceKeys* const said = new CLogOnceKeys(256);
        QN_LOG_FMT(said->onceLevel(std::to_string(value), "RCConfigDataHelper :", "hedge flags"),
                   "RCConfigDataHelper::hedgeTypeToString : hedge flags {0} hold bits outside 1 (投机), 2 (套利) and "
                   "4 (套保), which name nothing (the flags are bits, not a character: '1' is 49)",
                   value);
    }
    // For the character '1', 49 is 32 + 16 + 1, so the lowest bit alone matches and the text names
    // 投机.
    const int lowByte = value & 0xFF;
    std::vector<std::string> names;
    for (const auto& hedge : kHedgeNames)
        if (lowByte & hedge.flag) names.push_back(hedge.name);
    return " " + boost::algorithm::join(names, "+");
}

std::string RCConfigDataHelper::getTradeParamFieldName(int fieldId)
{
    for (const auto& entry : kTradeParamNames)
        if (entry.fieldId == fieldId) return entry.name;
    return "";
}

// Items are joined by one space, each in the plain range layout. An id without a known name still
// shows its bounds, and the warn-only note is added even when there are no items.
std::string RCConfigDataHelper::getTradeParamList(const CTradeParamsRC& params)
{
    std::vector<std::string> items;
    for (const auto& item : params.m_vecParams)
        items.push_back(valueRangeToString(item.m_range, getTradeParamFieldName(item.m_nFieldId), false));
    std::string text = boost::algorithm::join(items, " ");
    if (params.m_bOnlyWarn) text += " 只告警不禁止";
    return text;
}

// Operator code 3 gives "到期日 <= 产品到期日". With the limit switched off the text is empty.
std::string RCConfigDataHelper::getinvestParamList(const CInvestLimit& limit)
{
    if (!limit.m_bExpireLimit) return "";
    return "到期日" + operatorText(limit.m_nOperator) + "产品到期日";
}

// Appends to the caller's stream in the stored order of the levels and keeps whatever is already
// there. No levels means nothing is written.
void RCConfigDataHelper::genPraticipationDescribe(std::stringstream& out, const CParticipationLimit& limit)
{
    for (const auto& level : limit.m_vecLevels) {
        if (limit.m_nLimitType < 2) out << utils::formatDoubleNumber(level.m_dValue, 2) << "股/份/张 ";
        else if (limit.m_nLimitType == 2) out << utils::formatDoubleNumber(level.m_dValue, 2) << "远";
        else out << utils::formatDoubleNumber(level.m_dValue, 65536);
        out << (level.m_nAction == 0 ? "预警" : "禁止");
    }
}

}  // namespace qnservice
