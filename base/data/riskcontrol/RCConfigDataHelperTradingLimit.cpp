// Trading-limit rules: trade parameters, investment limits, cancel-ratio and order-count limits and
// remaining-days limits.
#include "riskcontrol/RCConfigDataHelper.h"

#include <algorithm>
#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Remaining-days rules carry no extra value of their own.
const int kExpireDaysExtraValue = 2147483647;

// Level 0 warns and any other value forbids. The trailing space separates the word from the next
// part when several levels are written in a row.
const char* levelWord(int level)
{
    return level == 0 ? "预警 " : "禁止 ";
}

// The comparison is part of the text, so the caller appends the threshold directly. Kinds 1 and 2
// concern the same ratio and differ in direction only.
const char* ratioKindText(int kind)
{
    switch (kind) {
    case 0: return "撤单比 大于等于";
    case 1: return "废单比 大于等于";
    case 2: return "废单比 小于等于";
    default: return "";
    }
}

// The header of a count limit by count kind and statistics scope; nullptr for a pair outside the table.
const char* countHeader(int kind, int scope)
{
    // Rows follow the count kind and columns the statistics scope: kind 1 with scope 0 gives "汇总
    // 撤单次数限制".
    static const char* const s_headers[3][2] = {
        {"汇总 委托次数限制", "单券 委托次数限制"},
        {"汇总 撤单次数限制", "单券 撤单次数限制"},
        {"汇总 委托和撤单次数限制", "单券 委托和撤单次数限制"},
    };
    // Callers have to test the result before streaming it, since writing a null character pointer
    // to a stream is undefined.
    if (kind < 0 || kind > 2 || scope < 0 || scope > 1) return nullptr;
    return s_headers[kind][scope];
}

const char* const kControlValueLabels[] = {"控制值一 ", "控制值二 ", "控制值三 "};

}  // namespace

// Shared path of the rule generators below: each passes its records and a describe callback that
// fills in the fields special to its rule type. The template is defined in this source file, so a
// use from another one would find no body to instantiate.
template <class R, class Describe>
void RCConfigDataHelper::appendRecordRules(const std::vector<R>& configs, RCTypeKeyList& out, EKPRCScopeType scope,
                                           EKPRCStatusType category, const std::string& objectKey,
                                           const std::string& objectName, const Describe& describe)
{
    // Without records the category still gets one entry, a placeholder, and describe is not
    // called.
    if (configs.empty()) {
        out.push_back(newPlaceholderRCTypeKey(scope, category, objectKey));
        return;
    }
    for (const R& config : configs) {
        boost::shared_ptr<CRCTypeKey> key =
            newRCTypeKey(scope, category, objectKey, objectName, config.m_nRuleId, config.m_strRuleName);
        // The callback gets the key by const reference: it can change the fields of the key but
        // not swap the key for another, so the object pushed next is the one described.
        describe(config, key);
        out.push_back(key);
    }
}

void RCConfigDataHelper::genRCTypeFromTradeparamRC(const std::vector<CTradeParamsRC>& configs, RCTypeKeyList& out,
                                                   EKPRCScopeType scope, const std::string& objectKey,
                                                   const std::string& objectName, const CategoryInfoMap&)
{
    appendRecordRules(configs, out, scope, RC_STATUS_TRADE_PARAMS, objectKey, objectName,
                      [](const CTradeParamsRC& config, const boost::shared_ptr<CRCTypeKey>& key) {
                          // Trade parameters have no date, time or trigger part, so nothing later
                          // clears this flag.
                          key->m_nLimitFlag = 1;
                          key->m_strDescription = getTradeParamList(config);
                      });
}

void RCConfigDataHelper::genRCTypeFromInvestLimitRC(const std::vector<CInvestLimit>& configs, RCTypeKeyList& out,
                                                    EKPRCScopeType scope, const std::string& objectKey,
                                                    const std::string& objectName, const CategoryInfoMap&)
{
    appendRecordRules(configs, out, scope, RC_STATUS_INVEST_LIMIT, objectKey, objectName,
                      [](const CInvestLimit& config, const boost::shared_ptr<CRCTypeKey>& key) {
                          // Limited unless date, time and trigger all leave the rule unlimited.
                          key->m_nLimitFlag = 1;
                          // Must stay after the flag is set to 1, because genCondition can only
                          // clear it; in the reverse order an unlimited rule would end up marked
                          // as limited.
                          key->m_strCondition = genCondition(config.m_timeRange, config.m_triggerCondition, key);
                          // This is empty when the expiry limit is off, yet the rule is still
                          // listed with its condition.
                          key->m_strDescription = getinvestParamList(config);
                      });
}

void RCConfigDataHelper::genRCTypeTradeReportCancelPRC(const std::vector<CReportCancelLimit>& configs,
                                                       RCTypeKeyList& out, EKPRCScopeType scope,
                                                       const std::string& objectKey, const std::string& objectName,
                                                       const CategoryInfoMap&)
{
    appendRecordRules(configs, out, scope, RC_STATUS_COMPLIANCE_13, objectKey, objectName,
                      [](const CReportCancelLimit& config, const boost::shared_ptr<CRCTypeKey>& key) {
                          // The limit flag is not touched here, so it keeps the value newRCTypeKey
                          // gave it.
                          key->m_strDescription = genReportCancelDesc(config);
                      });
}

void RCConfigDataHelper::genRCTypeTradeNumericCompliancePRC(const std::vector<COrderTimesLimit>& configs,
                                                            RCTypeKeyList& out, EKPRCScopeType scope,
                                                            const std::string& objectKey,
                                                            const std::string& objectName, const CategoryInfoMap&)
{
    appendRecordRules(configs, out, scope, RC_STATUS_COMPLIANCE_15, objectKey, objectName,
                      [](const COrderTimesLimit& config, const boost::shared_ptr<CRCTypeKey>& key) {
                          key->m_strDescription = genOrderTimesDesc(config);
                      });
}

// The callback holds the categories by reference. That is valid because appendRecordRules runs it
// before returning and does not keep it.
void RCConfigDataHelper::genRCTypeExpireDayRC(const std::vector<CFutureExpireDays>& configs, RCTypeKeyList& out,
                                              EKPRCScopeType scope, const std::string& objectKey,
                                              const std::string& objectName, const CategoryInfoMap& categories)
{
    appendRecordRules(configs, out, scope, RC_STATUS_REMAINING_DAYS, objectKey, objectName,
                      [&categories](const CFutureExpireDays& config, const boost::shared_ptr<CRCTypeKey>& key) {
                          key->m_nExtraValue = kExpireDaysExtraValue;
                          key->m_strDescription = genExpireDaysDesc(config, categories);
                      });
}

// For a minimum of 100 orders, scope 1 and ratio kind 0 the text starts "当委托次数大于等于100时:单券 撤单比
// 大于等于", followed by the threshold and its level word.
std::string RCConfigDataHelper::genReportCancelDesc(const CReportCancelLimit& limit)
{
    std::stringstream out;
    out << "当委托次数大于等于" << limit.m_nMinOrderCount << "时:";
    // Scopes other than 1 add no word, whereas genOrderTimesDesc names the total scope explicitly
    // through its header.
    if (limit.m_nStatisticsScope == 1) out << "单券 ";
    out << ratioKindText(limit.m_nRatioKind);
    // Only the first threshold is shown, as a whole percentage, and only with its level.
    if (!limit.m_vecThresholds.empty() && !limit.m_vecLevels.empty())
        out << utils::formatDoubleNumber(limit.m_vecThresholds.front(), utils::FORMAT_PERCENT) << " "
            << levelWord(limit.m_vecLevels.front());
    return out.str();
}

// Kind 1, scope 0, control values 400 and 500 and levels 0 and 1 give "汇总 撤单次数限制:控制值一 400 预警 控制值二
// 500 禁止 ".
std::string RCConfigDataHelper::genOrderTimesDesc(const COrderTimesLimit& limit)
{
    std::stringstream out;
    // For a pair outside the table both header and colon are left out, but the control values
    // below are still listed.
    if (const char* header = countHeader(limit.m_nCountKind, limit.m_nStatisticsScope)) out << header << ":";
    // Values and levels run in parallel: the shorter list bounds the parts, three at most.
    const size_t parts = std::min({limit.m_vecControlValues.size(), limit.m_vecLevels.size(),
                                   sizeof kControlValueLabels / sizeof kControlValueLabels[0]});
    // Three values with a single level give one part; the bound keeps all three index accesses
    // within range.
    for (size_t i = 0; i < parts; ++i)
        out << kControlValueLabels[i] << limit.m_vecControlValues[i] << " " << levelWord(limit.m_vecLevels[i]);
    return out.str();
}

// The text is built from the category list, the day range of the first level and an optional note
// on closing orders. The categories map is consulted only when the rule brings no names of its
// own.
std::string RCConfigDataHelper::genExpireDaysDesc(const CFutureExpireDays& rule, const CategoryInfoMap& categories)
{
    // Zero and negative ids mean that no field is chosen. The name then stays empty and the range
    // below shows its bounds and operators alone.
    const std::string fieldName = rule.m_nConditionFieldId > 0
                                      ? enumItemName("qnservice::EKpCategoryConditionFieldID", rule.m_nConditionFieldId)
                                      : std::string();
    // Names given with the rule stand instead of the names of its ids.
    const std::string categoryText = rule.m_vecCategoryNames.empty()
                                         ? categoryNamesText(rule.m_vecCategoryIds, categories)
                                         : boost::algorithm::join(rule.m_vecCategoryNames, ",");
    // The brackets are written even around an empty category text.
    std::string text = " [" + categoryText + "] ";
    // Further levels are not shown. The check is needed because front() on an empty vector is
    // undefined; without levels the range is simply left out.
    if (!rule.m_vecLevels.empty()) text += valueRangeToString(rule.m_vecLevels.front().m_range, fieldName, false);
    if (rule.m_bIgnoreClosing) text += " 忽略平仓";
    return text;
}

}  // namespace qnservice
