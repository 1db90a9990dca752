// Compliance rules: numeric compliance descriptors and the texts of futures and stock compliance settings,
// order frequencies and speculation lists.
#include "riskcontrol/RCConfigDataHelper.h"

#include <sstream>

#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Ratios at or below this value count as not configured, so 0, a tiny rounding remainder and
// negative values are all left out of the texts.
const double kRatioUnset = 0.00001;

bool ratioSet(double ratio)
{
    return ratio > kRatioUnset;
}

// " 撤单率 >=0.3提示告警>=0.5禁止下单;" and its like; nothing when neither ratio is set.
void appendRatioPair(std::ostream& out, const char* label, double warn, double forbid)
{
    // Without this return a rule with no ratios would still print its label and a lone semicolon.
    // With only the warning set to 0.3, the cancel section reads " 撤单率 >=0.3提示告警;".
    if (!ratioSet(warn) && !ratioSet(forbid)) return;
    out << label;
    if (ratioSet(warn)) out << ">=" << warn << "提示告警";
    if (ratioSet(forbid)) out << ">=" << forbid << "禁止下单";
    out << ";";
}

// One warning and forbidding section of a futures product compliance.
void appendLevels(std::ostream& out, const char* header, int warn, int forbid, const char* unit, const char* closing)
{
    // A level of 0 or less is off, and with both off the section vanishes together with its header
    // and closing mark. Warning 10 and forbid 20 in the opening section give " 开仓: 10手报警 20手禁止,";
    // with forbid 0 it is " 开仓: 10手报警 ,".
    if (warn <= 0 && forbid <= 0) return;
    out << header;
    if (warn > 0) out << warn << unit << "报警 ";
    if (forbid > 0) out << forbid << unit << "禁止";
    out << closing;
}

// "最大报单 10笔/1000毫秒;(考虑撤单)".
std::string frequencyCore(const CAccountFreqItem& item)
{
    // The note on cancels is printed in both cases, so the reader can tell whether cancelled
    // orders count towards the maximum.
    std::stringstream out;
    out << "最大报单 " << item.m_nMaxOrders << "笔/" << item.m_nInterval << "毫秒;"
        << (item.m_bCountCancels ? "(考虑撤单)" : "(不考虑撤单)");
    return out.str();
}

const char* orderSourceWord(int source)
{
    // The sources are single bits but are matched as whole values, so a combination such as 3
    // gives no word. Callers pass one source at a time and concatenate the words.
    switch (source) {
    case 1: return "普通下单 ";
    case 2: return "文件单 ";
    case 4: return "信号单 ";
    case 8: return "API下单 ";
    case 16: return "预埋单 ";
    default: return "";
    }
}

}  // namespace

// A null category gives an empty name instead of failing, so the frequency texts below can be
// paired with an empty category name.
std::string RCConfigDataHelper::mappedCategoryName(int categoryId, const CategoryInfoMap& categories)
{
    const boost::shared_ptr<CCategoryInfo> category = findValueOrDefault(categories, categoryId);
    return category ? category->m_strName : std::string();
}

// Builds the order count rule of one object. With neither limit enabled it appends only a
// placeholder; otherwise it appends one key whose name and text depend on the scope.
void RCConfigDataHelper::genRCTypeFromNumericCompliance(const CStkNumericCompliance& setting, int extraValue,
                                                        RCTypeKeyList& out, EKPRCScopeType scope,
                                                        const std::string& objectKey, const std::string& objectName,
                                                        EKPBrokerType brokerType)
{
    if (!setting.m_bDailyLimit && !setting.m_bStockLimit) {
        out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_COMPLIANCE_15, objectKey));
        return;
    }
    // The broker type serves as the rule id, so rules for different broker types under one object
    // key stay distinct. The rule name is left empty here and filled in by the scope branches
    // below.
    boost::shared_ptr<CRCTypeKey> key =
        newRCTypeKey(scope, RC_STATUS_COMPLIANCE_15, objectKey, objectName, static_cast<int>(brokerType), "");
    const std::string daily = utils::formatIntNumber(setting.m_nDailyMax);
    if (scope != RC_SCOPE_GLOBAL) {
        key->m_strRuleName = "证券最大委托次数限制";
        // Each enabled limit adds its own sentence, so the text holds one or both. The per-stock
        // maximum is printed only outside the global scope.
        if (setting.m_bDailyLimit) key->m_strDescription += "日内最大委托次数 " + daily + ";";
        if (setting.m_bStockLimit)
            key->m_strDescription += "个股日内最大委托次数 " + utils::formatIntNumber(setting.m_nStockMax) + ";";
    } else {
        // The stock broker type gets a fixed name that covers both securities and credit accounts;
        // other types are named by the registry. The name goes into both the rule name and the
        // description.
        const std::string broker = brokerType == BROKER_TYPE_STOCK
                                       ? std::string("证券/信用账号")
                                       : enumItemName("qnservice::EKPBrokerType", static_cast<int>(brokerType));
        key->m_strRuleName = "所有" + broker + "日内委托次数限制";
        key->m_strDescription = "所有" + broker + "日内委托次数之和 " + daily + ";";
    }
    key->m_nExtraValue = extraValueOf(extraValue);
    out.push_back(key);
}

// Starts with the hedge type, then adds the opening, contract opening, cancel and position
// sections. Sections without levels vanish, so a setting with no levels leaves just the hedge
// text. Cancels are counted in times, the others in lots.
std::string RCConfigDataHelper::genFtCompliancesDesc(const CFtProductCompliance& compliance)
{
    std::stringstream out;
    out << hedgeTypeToString(static_cast<EKPRCHedgeFlagType>(compliance.m_nHedgeFlags));
    appendLevels(out, " 开仓: ", compliance.m_nOpenWarn, compliance.m_nOpenForbid, "手", ",");
    appendLevels(out, " 合约开仓: ", compliance.m_nContractOpenWarn, compliance.m_nContractOpenForbid, "手", ",");
    appendLevels(out, " 撤单: ", compliance.m_nCancelWarn, compliance.m_nCancelForbid, "次", ",");
    appendLevels(out, " 持仓: ", compliance.m_nPositionWarn, compliance.m_nPositionForbid, "手", ";");
    return out.str();
}

// Prints all four thresholds unconditionally, so a 0 appears as a value instead of being left out
// as in genFtCompliancesDesc. Several order directions are listed one after another, in the
// configured order.
std::string RCConfigDataHelper::getFtAmountsCompliance(const CFtAmountsCompliance& compliance)
{
    std::string text = hedgeTypeToString(static_cast<EKPRCHedgeFlagType>(compliance.m_nHedgeFlags)) + " ";
    for (int direction : compliance.m_vecOrderDirections)
        text += enumItemName("qnservice::EKPRcOrderDirection", direction) + " ";
    text += enumItemName("qnservice::EKPRcTotalMode", compliance.m_nTotalMode) + " ";
    text += enumItemName("qnservice::EKPRcCalcMode", compliance.m_nCalcMode) + " ";
    text += utils::formatDoubleNumber(compliance.m_dMoneyWarn, 2) + "万元报警 ";
    text += utils::formatDoubleNumber(compliance.m_dMoneyForbid, 2) + "万元禁止 ";
    // The counts are cast because they share the double formatter with the money amounts.
    text += utils::formatDoubleNumber(static_cast<double>(compliance.m_nCountWarn), 2) + "手报警 ";
    text += utils::formatDoubleNumber(static_cast<double>(compliance.m_nCountForbid), 2) + "手禁止 ";
    return text;
}

// Joins the minimum order count and the ratio sections that are set; the leading space of each
// label is what separates them. Ratios are streamed as stored, so 0.3 is shown as 0.3 and not as
// 30 percent.
std::string RCConfigDataHelper::genStkCompliancesDesc(const CStkProductCompliance& compliance)
{
    std::stringstream out;
    if (compliance.m_nMinOrderCount > 0) out << "委托数 >= " << compliance.m_nMinOrderCount;
    appendRatioPair(out, " 撤单率 ", compliance.m_dCancelWarn, compliance.m_dCancelForbid);
    appendRatioPair(out, " 废单率 ", compliance.m_dInvalidWarn, compliance.m_dInvalidForbid);
    // The deal ratio works the other way round: a low value triggers the warning, hence "<=". It
    // has no forbidding level here.
    if (ratioSet(compliance.m_dDealWarn)) out << " 成交比 " << "<=" << compliance.m_dDealWarn << "提示告警" << ";";
    return out.str();
}

// A map entry without values is printed as its key; an entry with values prints the values and not
// the key. Entries {a: none, b: x and y} give "a, x, y".
std::string RCConfigDataHelper::genFtSpeculationDesc(const CFtAccountCompliance& compliance)
{
    std::string text;
    for (const auto& entry : compliance.m_mapSpeculation) {
        if (entry.second.empty()) {
            text += entry.first;
        } else {
            for (size_t i = 0; i < entry.second.size(); ++i) text += (i > 0 ? ", " : "") + entry.second[i];
        }
        text += ", ";
    }
    // Removes the separator left after the last entry. The size test covers an empty map, where
    // size() - 2 would wrap around and erase would throw.
    if (text.size() >= 2) text.erase(text.size() - 2);
    return text;
}

// Writes each enabled item under its own key. A later item with the same key replaces the earlier
// text, and entries already in the map are otherwise kept.
void RCConfigDataHelper::genStkfreqCompliancesDesc(const CAccountFreqCompliance& compliance,
                                                   std::map<std::string, std::string>& texts)
{
    for (const auto& item : compliance.m_vecItems)
        if (item.m_bOn) texts[item.m_strKey] = frequencyCore(item);
}

// Pairs each enabled item with its category name. Unlike the map overload it appends, so several
// items of one category all stay, in configuration order.
void RCConfigDataHelper::genStkfreqCompliancesDesc(const CAccountFreqCompliance& compliance,
                                                   const CategoryInfoMap& categories,
                                                   std::vector<std::pair<std::string, std::string>>& texts)
{
    for (const auto& item : compliance.m_vecItems) {
        if (!item.m_bOn) continue;
        std::string text = enumItemName("qnservice::EKPAssetsIndexScope", item.m_nScope) + " ";
        // Only operations switched on are named, in ascending order of their ids if the flags are
        // held in an ordered map; an item with none goes straight from scope to frequency.
        for (const auto& flag : item.m_mapFlags)
            if (flag.second) text += enumItemName("qnservice::EOperationType", flag.first) + " ";
        texts.emplace_back(mappedCategoryName(item.m_nCategoryId, categories), text + frequencyCore(item));
    }
}

// Same shape as the overload above, but the scope stands in brackets and the flags are order
// sources. A source that orderSourceWord does not know adds nothing, so the text then shows only
// the scope and the frequency.
void RCConfigDataHelper::genIncreaseFreqCompliancesDesc(const CAccountFreqCompliance& compliance,
                                                        const CategoryInfoMap& categories,
                                                        std::vector<std::pair<std::string, std::string>>& texts)
{
    for (const auto& item : compliance.m_vecItems) {
        if (!item.m_bOn) continue;
        std::string text = "[" + enumItemName("qnservice::EKPAssetsIndexScope", item.m_nScope) + "]" + " ";
        for (const auto& flag : item.m_mapFlags)
            if (flag.second) text += orderSourceWord(flag.first);
        texts.emplace_back(mappedCategoryName(item.m_nCategoryId, categories), text + frequencyCore(item));
    }
}

}  // namespace qnservice
