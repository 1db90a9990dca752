// Asset-ratio rules, their formulas and threshold lines, and the non-standard-asset rule.
#include "riskcontrol/RCConfigDataHelper.h"

#include <climits>
#include <map>

#include <boost/algorithm/string/join.hpp>

#include "tessor/TypeManager.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// enumItemName passes this trader type to the registry for each lookup, so the texts do not depend
// on the trader type of the account or product being described.
const int kRegistryTraderType = 1;
// A term with this field id carries its own name in m_strCustomFieldName; the other ids are named
// through the registry.
const int kCustomFieldId = 17001;
const int kFuturesCategoryKind = 1;

const char* scopeKindWord(int kind)
{
    // Entry 0 doubles as the fallback: kinds 0, 7 and -1 all read "全部". The bounds test below must
    // change together with this table, because s_words[kind] is a plain array access.
    static const char* const s_words[] = {"全部",       "单只",     "单品种", "单一发行方",
                                          "单一行业", "单一银行(有托管资格)", "单一银行(无托管资格)"};
    if (kind < 1 || kind > 6) return s_words[0];
    return s_words[kind];
}

// Gives hedge words only for a term whose category is present, non-null and of the futures kind;
// otherwise the result is empty and the term reads as if it had no flags. The words follow the
// order of the flags and are not deduplicated.
std::string hedgeText(const CAssetsIndexItem& term, const RCConfigDataHelper::CategoryInfoMap& categories)
{
    auto it = categories.find(term.m_nCategoryId);
    if (it == categories.end() || !it->second || it->second->m_nKind != kFuturesCategoryKind) return "";
    std::string text;
    for (int flag : term.m_vecHedgeFlags) {
        // The flags are character codes held in ints, so '1' is matched here and the number 1 is
        // not. Flags '1' and '3' give "投机套保"; an unknown flag adds nothing.
        if (flag == '1') text += "投机";
        else if (flag == '2') text += "套利";
        else if (flag == '3') text += "套保";
    }
    return text;
}

}  // namespace

std::string RCConfigDataHelper::enumItemName(const char* enumName, int value)
{
    return TypeManager::instance()->getEnumItemName(enumName, value, kRegistryTraderType);
}

// Builds the denominator of a ratio formula from the enabled weights. Two enabled weights A and B
// give " / [ A ] [ B ] ". With none enabled the slash is dropped too, so the formula ends after
// its numerator.
std::string RCConfigDataHelper::weightBaseText(const std::vector<CAssetsWeightInfo>& weights)
{
    std::string base;
    for (const auto& weight : weights)
        if (weight.m_bEnable) base += "[ " + weight.m_strText + " ] ";
    return base.empty() ? base : " / " + base;
}

// Writes one threshold line: the ratio range is printed with the whole formula in the place of a
// name, then the condition range follows in parentheses. The parentheses appear only when the
// condition has a text.
std::string RCConfigDataHelper::levelLine(const std::string& formula, int fieldId, bool hasCondition,
                                          const CValueRange& conditionRange, const CValueRange& ratioRange)
{
    std::string condition;
    if (hasCondition) {
        std::string name;
        // A type of -1 at both ends means the range has no bound to name, so the name stays empty.
        // With a bound, a field id of 0 or less stands for the unit net value.
        if (conditionRange.lowerType != -1 || conditionRange.upperType != -1)
            name = fieldId > 0 ? enumItemName("qnservice::EKPRcFieldID", fieldId) : "单位净值";
        condition = valueRangeToString(conditionRange, name, false);
    }
    std::string line = valueRangeToString(ratioRange, formula, false);
    if (!condition.empty()) line += " ( " + condition + " )";
    return line;
}

// Direction 0 leaves the text untouched; other directions put the counting mode of unfinished
// instructions in front of it.
std::string RCConfigDataHelper::frozenIndexPrefixed(int direction, const std::string& text)
{
    if (direction == 0) return text;
    return "风控检查时未完成指令统计:" + enumItemName("qnservice::EKPRcFrozenIndexDirection", direction) + " " + text;
}

// Turns an extra value of 0 into INT_MAX, so a key without one compares as the largest; other
// values, negative ones included, pass through. The numeric compliance rule uses the same mapping.
int RCConfigDataHelper::extraValueOf(int extraValue)
{
    return extraValue == 0 ? INT_MAX : extraValue;
}

// Adds the limit flag and the condition text to a plain key. genCondition is handed the key
// itself, so the key has to be created before the condition can be made.
boost::shared_ptr<CRCTypeKey> RCConfigDataHelper::newConditionedRCTypeKey(
    EKPRCScopeType scope, EKPRCStatusType category, const std::string& objectKey, const std::string& objectName,
    int ruleId, const std::string& ruleName, const CTimeRangeLimit& timeRange, const CTriggerCondition& trigger)
{
    boost::shared_ptr<CRCTypeKey> key = newRCTypeKey(scope, category, objectKey, objectName, ruleId, ruleName);
    key->m_nLimitFlag = 1;
    key->m_strCondition = genCondition(timeRange, trigger, key);
    return key;
}

std::string RCConfigDataHelper::genAssetsRCDesc(const CAssetsRC& rule, const CategoryInfoMap& categories)
{
    // The map prints groups in ascending group number, whatever their order in the rule, while
    // terms keep their order inside a group. Term A in group 0 with B and C in group 1 gives "[ A
    // + | B + C | ]", followed by the weights.
    std::map<int, std::vector<std::string>> groups;
    for (const auto& term : rule.m_vecIndexItems) {
        const std::string field = term.m_nFieldId == kCustomFieldId
                                      ? term.m_strCustomFieldName
                                      : enumItemName("qnservice::EKPRcFieldID", term.m_nFieldId);
        groups[term.m_nGroup].push_back(getCategoryName(term.m_nCategoryId, categories) + "的" +
                                        scopeKindWord(term.m_nScopeKind) + hedgeText(term, categories) + field +
                                        " * " + "(" + utils::formatDoubleNumber(term.m_dCoefficient, 2) + ")");
    }
    std::vector<std::string> parts;
    for (const auto& group : groups) {
        const std::string joined = boost::algorithm::join(group.second, " + ");
        // Bars mark the groups numbered from 1 to INT_MAX - 1. Group 0, negative groups and
        // INT_MAX itself are joined bare, the last of these at the end of the formula.
        const bool bracketed = group.first >= 1 && group.first <= INT_MAX - 1;
        parts.push_back(bracketed ? "| " + joined + " |" : joined);
    }
    return "[ " + boost::algorithm::join(parts, " + ") + " ]" + weightBaseText(rule.m_vecWeights);
}

// Appends one key per rule to out, or a single placeholder when there are no rules, so the object
// still has an entry for this status.
void RCConfigDataHelper::genRCTypeFromAssetsRC(const std::vector<CAssetsRC>& rules, RCTypeKeyList& out,
                                               EKPRCScopeType scope, const std::string& objectKey,
                                               const std::string& objectName, const CategoryInfoMap& categories)
{
    if (rules.empty()) {
        out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_ASSETS, objectKey));
        return;
    }
    for (const auto& rule : rules) {
        boost::shared_ptr<CRCTypeKey> key =
            newConditionedRCTypeKey(scope, RC_STATUS_ASSETS, objectKey, objectName, rule.m_nRuleId,
                                    rule.m_strRuleName, rule.m_timeRange, rule.m_triggerCondition);
        key->m_nExtraValue = extraValueOf(rule.m_nExtraValue);

        // The text starts as the bare formula because each level line below embeds it. It may only
        // be replaced or extended after that loop, or the additions would appear in each detail
        // line.
        std::string text = genAssetsRCDesc(rule, categories);
        key->m_vecDetails.reserve(rule.m_vecLevels.size());
        for (const auto& level : rule.m_vecLevels)
            key->m_vecDetails.push_back(
                levelLine(text, level.m_nFieldId, level.m_bCondition, level.m_conditionRange, level.m_ratioRange));
        // The description is based on the first level alone; the further levels are found only in
        // m_vecDetails. A rule without levels keeps the bare formula.
        if (!key->m_vecDetails.empty()) text = key->m_vecDetails.front();
        // The first term's direction speaks for the whole rule. The emptiness test must stay,
        // since front() on an empty vector is undefined.
        if (!rule.m_vecIndexItems.empty())
            text = frozenIndexPrefixed(rule.m_vecIndexItems.front().m_nFrozenIndexDirection, text);
        if (rule.m_bWarnMultiple) text += " 达到占比的" + utils::formatDoubleNumber(rule.m_dWarnMultiple, 4) + "倍告警";
        if (rule.m_bRebalance) {
            // The note on adding positions belongs to rebalancing and is printed only together
            // with it.
            text += " 超过比例调仓";
            if (rule.m_bAllowAdding) text += " 允许加仓";
        }
        if (rule.m_bOnlyWarn) text += " 只告警不禁止";
        key->m_strDescription = text;
        out.push_back(key);
    }
}

// Always appends exactly one key, unlike the asset rules, which use a placeholder. When neither
// investment kind is enabled, that key has an empty object name and an empty description.
void RCConfigDataHelper::genRCTypeNonStandAssetsRC(const CNonStandAssetsRC& settings, RCTypeKeyList& out,
                                                   EKPRCScopeType scope, const std::string& objectKey,
                                                   const std::string& objectName, const CategoryInfoMap&)
{
    const bool any = settings.m_bUnlistedEquity || settings.m_bNonStandardDebt;
    boost::shared_ptr<CRCTypeKey> key = newRCTypeKey(scope, RC_STATUS_NON_STANDARD_ASSETS, objectKey,
                                                     any ? objectName : std::string(), -1, "非标资产投资限制");
    key->m_strDescription = genNonStandAssetsDesc(settings);
    out.push_back(key);
}

std::string RCConfigDataHelper::genNonStandAssetsDesc(const CNonStandAssetsRC& settings)
{
    // The two sentences are independent, so both may appear, with unlisted equity first.
    std::string text;
    if (settings.m_bUnlistedEquity) text += "未上市股权及收/受益权能投资,且到期日不得晚于封闭式产品的到期日;";
    if (settings.m_bNonStandardDebt)
        text += "非标准化债权类资产能投资,且到期日不得晚于封闭式产品的到期日或开放式产品的最近一次开放日;";
    return text;
}

}  // namespace qnservice
