// Net-value stop-loss rules: one descriptor per stop-loss kind, its level lines and its description.
#include "riskcontrol/RCConfigDataHelper.h"

#include <boost/make_shared.hpp>

#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Builds net-value stop-loss descriptors from CStopLossRC settings. The functions for a single
// setting differ in the kind number, rule name and quarterly flag they pass to appendStopLossRule,
// which creates the descriptor, lets fillStopLossRatas complete it and appends it.
// genRCSetStopLossRC takes a list instead and reads the kind from each setting's first level. The
// kind number serves as rule id on both routes, so changing one of these constants changes the ids
// of the descriptors.
const int kStopLossUnitNetValue = 1;
const int kStopLossNetValueFall = 2;
const int kStopLossIntradayRetrace = 3;
const int kStopLossHistoryRetrace = 4;
// Kind 5 has no constant here, and listRuleName gives it an empty name.
const int kStopLossQuarterNetValue = 6;

// Shared by the single rules and the settings list, so that a kind reads the same on both routes.
const char* const kUnitNetValueName = "单位净值止损";
const char* const kNetValueFallName = "单位净值跌幅止损";
const char* const kIntradayRetraceName = "日内最大回撤止损";
const char* const kQuarterNetValueName = "季度净值止损";

std::string intText(int value)
{
    return utils::formatIntNumber(value, 0);
}

// The rule name the settings list gives a kind; its kind 4 name is shorter than the single rule's.
std::string listRuleName(int kind)
{
    switch (kind) {
    case kStopLossUnitNetValue: return kUnitNetValueName;
    case kStopLossNetValueFall: return kNetValueFallName;
    case kStopLossIntradayRetrace: return kIntradayRetraceName;
    case kStopLossHistoryRetrace: return "历史最高净值止损";
    case kStopLossQuarterNetValue: return kQuarterNetValueName;
    // An unknown kind is not dropped: its descriptor is still built, with an empty rule name.
    default: return std::string();
    }
}

}  // namespace

std::string RCConfigDataHelper::stopLossLevelLine(const CStopLossLevel& level, const CategoryInfoMap& categories,
                                                  bool quarterly)
{
    // The quarterly wording names the unit net value of the quarter's last trading day; the plain
    // wording uses a short general label.
    std::string line = quarterly ? quarterValueRangeToString(level.m_valueRange, "本季度最后一交易日单位净值")
                                 : valueRangeToString(level.m_valueRange, "值", false);
    // The switch decides, not the id list: ids of a level with the switch off are not shown.
    if (level.m_bShowCategories) {
        line += ", 分类:";
        for (int id : level.m_vecCategoryIds) line += " " + getCategoryName(id, categories);
    }
    // An interval of 0 or less means no repeat text; 60 adds ",每60秒报警提示".
    if (level.m_nAlarmInterval > 0) line += ",每" + intText(level.m_nAlarmInterval) + "秒报警提示";
    // The quarterly wording has no delay part. In the plain one, 1 day and 30 seconds give
    // ",止损指令延迟1天30秒发出".
    if (!quarterly && level.m_nDelayDays > 0) {
        line += ",止损指令延迟" + intText(level.m_nDelayDays) + "天" + intText(level.m_nDelaySeconds) + "秒发出";
    }
    return line;
}

void RCConfigDataHelper::fillStopLossRatas(const CStopLossRC& config, const boost::shared_ptr<CRCTypeKey>& key,
                                           EKPRCScopeType scope, const std::string& objectKey,
                                           const std::string& objectName, const CategoryInfoMap& categories,
                                           bool quarterly)
{
    // Rule id and rule name are not touched here; callers set them on the key themselves.
    key->m_eScopeType = scope;
    key->m_eStatusType = RC_STATUS_NET_VALUE_STOP_LOSS;
    key->m_strObjectKey = objectKey;
    key->m_strObjectName = objectName;
    key->m_nLimitFlag = 1;
    // genCondition is given the key too, so the scope and object fields are filled before the
    // call.
    key->m_strCondition = genCondition(config.m_timeRange, config.m_triggerCondition, key);
    // Lines are appended to whatever the key already holds, so the reserved size counts both.
    key->m_vecDetails.reserve(key->m_vecDetails.size() + config.m_vecLevels.size());
    for (const CStopLossLevel& level : config.m_vecLevels)
        key->m_vecDetails.push_back(stopLossLevelLine(level, categories, quarterly));
    // The no-buy note overwrites the description and must come before the next step, which appends
    // the first level line to it. The quarterly wording leaves the note out.
    if (!quarterly && config.m_bNoBuyAfterStopLoss) key->m_strDescription = "止损后禁止买入/开仓 ";
    if (!key->m_vecDetails.empty()) key->m_strDescription += key->m_vecDetails.front();
}

void RCConfigDataHelper::genRCTypeFromStopLossRatas(const CStopLossRC& config, boost::shared_ptr<CRCTypeKey>& key,
                                                    EKPRCScopeType scope, const std::string& objectKey,
                                                    const std::string& objectName, const CategoryInfoMap& categories)
{
    // The key must point to an existing descriptor: it is filled in place, not created or
    // replaced.
    fillStopLossRatas(config, key, scope, objectKey, objectName, categories, false);
}

void RCConfigDataHelper::genRCTypeFromQuarterStopLossRatas(const CStopLossRC& config,
                                                           boost::shared_ptr<CRCTypeKey>& key, EKPRCScopeType scope,
                                                           const std::string& objectKey,
                                                           const std::string& objectName,
                                                           const CategoryInfoMap& categories)
{
    // Same filling with the quarterly flag on, which changes the range label and drops the delay
    // and the no-buy note.
    fillStopLossRatas(config, key, scope, objectKey, objectName, categories, true);
}

void RCConfigDataHelper::appendStopLossRule(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                            const std::string& objectKey, const std::string& objectName,
                                            const CategoryInfoMap& categories, int ruleId,
                                            const std::string& ruleName, bool quarterly)
{
    // A new descriptor for each call, since the list keeps the pointer and a reused object would
    // change entries already appended.
    boost::shared_ptr<CRCTypeKey> key = boost::make_shared<CRCTypeKey>();
    key->m_strRuleName = ruleName;
    key->m_nRuleId = ruleId;
    fillStopLossRatas(config, key, scope, objectKey, objectName, categories, quarterly);
    // A kind without any setting stays listed, as a placeholder without object name.
    if (key->m_nLimitFlag == 0 && key->m_vecDetails.empty()) key->m_strObjectName.clear();
    out.push_back(key);
}

void RCConfigDataHelper::genRCTypeFromStoplossRC(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                                 const std::string& objectKey, const std::string& objectName,
                                                 const CategoryInfoMap& categories)
{
    // Exactly one descriptor is appended per call, even for a setting without levels; the other
    // single-setting functions share this.
    appendStopLossRule(config, out, scope, objectKey, objectName, categories, kStopLossUnitNetValue,
                       kUnitNetValueName, false);
}

void RCConfigDataHelper::genRCTypeFromLossStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                     EKPRCScopeType scope, const std::string& objectKey,
                                                     const std::string& objectName, const CategoryInfoMap& categories)
{
    appendStopLossRule(config, out, scope, objectKey, objectName, categories, kStopLossNetValueFall,
                       kNetValueFallName, false);
}

void RCConfigDataHelper::genRCTypeFromRetraceStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                        EKPRCScopeType scope, const std::string& objectKey,
                                                        const std::string& objectName,
                                                        const CategoryInfoMap& categories)
{
    appendStopLossRule(config, out, scope, objectKey, objectName, categories, kStopLossIntradayRetrace,
                       kIntradayRetraceName, false);
}

void RCConfigDataHelper::genRCTypeFromHistoryRetraceStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                               EKPRCScopeType scope, const std::string& objectKey,
                                                               const std::string& objectName,
                                                               const CategoryInfoMap& categories)
{
    // Passes its own literal for kind 4 because the settings list uses a different name for that
    // kind.
    appendStopLossRule(config, out, scope, objectKey, objectName, categories, kStopLossHistoryRetrace,
                       "历史最高净值回撤止损", false);
}

void RCConfigDataHelper::genRCTypeFromValueQuarterStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                             EKPRCScopeType scope, const std::string& objectKey,
                                                             const std::string& objectName,
                                                             const CategoryInfoMap& categories)
{
    // The quarterly setting in plain wording: the flag is false, so delay and no-buy note are
    // kept.
    appendStopLossRule(config, out, scope, objectKey, objectName, categories, kStopLossQuarterNetValue,
                       kQuarterNetValueName, false);
}

void RCConfigDataHelper::genRCTypeFromQuarterStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                        EKPRCScopeType scope, const std::string& objectKey,
                                                        const std::string& objectName,
                                                        const CategoryInfoMap& categories)
{
    // Same rule id and name as genRCTypeFromValueQuarterStoplossRC; only the texts differ, so a
    // caller that runs both must mind their order.
    appendStopLossRule(config, out, scope, objectKey, objectName, categories, kStopLossQuarterNetValue,
                       kQuarterNetValueName, true);
}

void RCConfigDataHelper::genRCSetStopLossRC(const std::vector<CStopLossRC>& configs, RCTypeKeyList& out,
                                            EKPRCScopeType scope, const std::string& objectKey,
                                            const std::string& objectName, const CategoryInfoMap& categories)
{
    for (const CStopLossRC& config : configs) {
        // The kind is read from the first level, so a setting without levels has no kind and is
        // skipped; front() on an empty list would be undefined.
        if (config.m_vecLevels.empty()) continue;
        boost::shared_ptr<CRCTypeKey> key = boost::make_shared<CRCTypeKey>();
        // The first level's kind stands for the whole setting; the kinds of later levels are not
        // looked at.
        const int kind = config.m_vecLevels.front().m_nStopLossType;
        key->m_nRuleId = kind;
        key->m_strRuleName = listRuleName(kind);
        genRCTypeFromStopLossRatas(config, key, scope, objectKey, objectName, categories);
        if (key->m_nLimitFlag != 0 || !key->m_vecDetails.empty()) out.push_back(key);
    }
    // The placeholder depends on the list itself being empty, not on how many descriptors were
    // appended.
    if (configs.empty()) out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_NET_VALUE_STOP_LOSS, objectKey));
}

}  // namespace qnservice
