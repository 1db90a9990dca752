// Price-volume limits (formula or price restriction) and the money limits of securities and futures accounts.
#include "riskcontrol/RCConfigDataHelper.h"

#include <sstream>

#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Turns price-volume limits and account money limits into display text, and wraps that text in
// CRCTypeKey descriptors appended to the caller's list. Both list functions answer empty input
// with one placeholder, otherwise with one descriptor per record in input order. A price-volume
// rule takes one of two paths: a price restriction shows its categories and restriction switches,
// while any other rule builds a formula text that then heads each of its level lines. Money limits
// are written part by part, in one overload for securities accounts and one for futures accounts.
const int kCustomFieldId = 17001;
// The first level's field that turns a price-volume limit into a price restriction.
const int kPriceRestrictionFieldId = 19400;
// The largest 32-bit int; volumeSet reads it, like -1, as no volume entered.
const int kVolumeUnset = 2147483647;

// A kind outside 1 to 4, zero and negatives included, reads as "全部", so the formula text has a
// scope word in every case.
const char* pvScopeWord(int kind)
{
    switch (kind) {
    case 1: return "单只";
    case 2: return "单品种";
    case 3: return "单一发行方";
    case 4: return "单一行业";
    default: return "全部";
    }
}

// Zero counts as set: a volume of 0 is printed as a real limit, and just the two markers are left
// out.
bool volumeSet(int volume)
{
    return volume != kVolumeUnset && volume != -1;
}

std::string amountText(double value)
{
    return utils::formatDoubleNumber(value, 2);
}

bool isPriceRestriction(const CTradePriceVolumnLimitInfo& rule)
{
    // The order of tests matters: front() needs a non-empty list, and the level pointer may be
    // null. Only the first level decides, so a rule whose first level is null is described as a
    // formula.
    return !rule.m_vecLevels.empty() && rule.m_vecLevels.front() &&
           rule.m_vecLevels.front()->m_nFieldId == kPriceRestrictionFieldId;
}

// One part of the money-limit text: label, amount, unit, its exemptions and ";".
void appendMoneyPart(std::ostream& out, const char* label, const std::string& value, const char* unit,
                     bool noBlock, bool noFixedIncome)
{
    out << label << value << unit;
    if (noBlock) out << ",不限制大宗交易";
    if (noFixedIncome) out << ",不限制固收现券交易";
    out << ";";
}

}  // namespace

std::string RCConfigDataHelper::categoryNamesText(const std::vector<int>& categoryIds,
                                                  const CategoryInfoMap& categories)
{
    std::string text;
    // The comma goes before each name but the first, so three ids give "A,B,C" and an empty list
    // gives an empty text.
    for (size_t i = 0; i < categoryIds.size(); ++i) text += (i > 0 ? "," : "") + getCategoryName(categoryIds[i], categories);
    return text;
}

std::string RCConfigDataHelper::genTradePVLimitDesc(const CTradePriceVolumnLimitInfo& rule,
                                                    const CategoryInfoMap& categories)
{
    const std::string categoryText = categoryNamesText(rule.m_vecCategoryIds, categories);

    std::string text;
    for (const auto& term : rule.m_vecIndexItems) {
        // A custom field brings its own name in the term; other fields are named by looking up
        // their id in the enum.
        const std::string field = term.m_nFieldId == kCustomFieldId
                                      ? term.m_strCustomFieldName
                                      : enumItemName("qnservice::EKPRcFieldID", term.m_nFieldId);
        // The category names are repeated in each term. A term of kind 2 reads as the categories,
        // "的单品种", the field name, then " * " and the coefficient in brackets.
        text += categoryText + "的" + pvScopeWord(term.m_nScopeKind) + field + " * " + "(" +
                utils::formatDoubleNumber(term.m_dCoefficient, 2) + ")";
    }
    return text + weightBaseText(rule.m_vecWeights);
}

void RCConfigDataHelper::genRCTypeTradePriceVolumnLimitsRC(const std::vector<CTradePriceVolumnLimitInfo>& rules,
                                                           RCTypeKeyList& out, EKPRCScopeType scope,
                                                           const std::string& objectKey,
                                                           const std::string& objectName,
                                                           const CategoryInfoMap& categories)
{
    if (rules.empty()) {
        out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_PRICE_VOLUME_LIMIT, objectKey));
        return;
    }
    for (const auto& rule : rules) {
        boost::shared_ptr<CRCTypeKey> key =
            newConditionedRCTypeKey(scope, RC_STATUS_PRICE_VOLUME_LIMIT, objectKey, objectName, rule.m_nRuleId,
                                    rule.m_strRuleName, rule.m_timeRange, rule.m_triggerCondition);
        key->m_nExtraValue = extraValueOf(rule.m_nExtraValue);

        // This path fills the description alone: the detail lines stay empty and the level ranges
        // are not shown. The price switches are independent, so one rule can list several of them.
        if (isPriceRestriction(rule)) {
            std::string text = "[" + categoryNamesText(rule.m_vecCategoryIds, categories) + "]";
            if (rule.m_bLimitMarketPrice) text += " 限制市价";
            if (rule.m_bLimitUpPrice) text += " 限制涨停价 ";
            if (rule.m_bLimitDownPrice) text += " 限制跌停价";
            key->m_strDescription = text;
        } else {
            // The formula is handed to levelLine for each level, so each detail line can be read
            // without the others.
            std::string text = genTradePVLimitDesc(rule, categories);
            // A null level record has nothing to show: it writes no line.
            for (const auto& level : rule.m_vecLevels)
                if (level)
                    key->m_vecDetails.push_back(
                        levelLine(text, level->m_nFieldId, true, level->m_conditionRange, level->m_ratioRange));
            // The first detail line already holds the formula and so replaces it. A rule without
            // usable levels keeps the bare formula as its description.
            if (!key->m_vecDetails.empty()) text = key->m_vecDetails.front();
            // Added after the detail lines are stored, so the prefix appears in the description
            // but not in the details. The first term's direction speaks for the whole rule, and
            // the check keeps front() off an empty list.
            if (!rule.m_vecIndexItems.empty())
                text = frozenIndexPrefixed(rule.m_vecIndexItems.front().m_nFrozenIndexDirection, text);
            key->m_strDescription = text;
        }
        out.push_back(key);
    }
}

void RCConfigDataHelper::genRCTypeTradeMoneyLimitPRC(const std::vector<CAccountMoneyLimit>& limits,
                                                     RCTypeKeyList& out, EKPRCScopeType scope,
                                                     const std::string& objectKey, const std::string& objectName,
                                                     const CategoryInfoMap&)
{
    if (limits.empty()) {
        out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_COMPLIANCE_16, objectKey));
        return;
    }
    for (const auto& limit : limits) {
        // Money limits are created without the time range and trigger condition that price-volume
        // rules pass along.
        boost::shared_ptr<CRCTypeKey> key = newRCTypeKey(scope, RC_STATUS_COMPLIANCE_16, objectKey, objectName,
                                                         limit.m_nRuleId, limit.m_strRuleName);
        key->m_strDescription = genAccountMoneyLimitDesc(limit);
        out.push_back(key);
    }
}

std::string RCConfigDataHelper::genAccountMoneyLimitDesc(const CAccountMoneyLimit& limit)
{
    // Each part is written only when its own switch is on, whatever its amount holds; with all
    // switches off the text is empty.
    std::stringstream out;
    if (limit.m_bNetBuy)
        appendMoneyPart(out, "日内最大净买入 ", amountText(limit.m_dNetBuy), "元", limit.m_bNetBuyNoBlock,
                        limit.m_bNetBuyNoFixedIncome);
    if (limit.m_bNetBuyDeclared)
        appendMoneyPart(out, "日内最大净买入申报 ", amountText(limit.m_dNetBuyDeclared), "元",
                        limit.m_bNetBuyDeclaredNoBlock, limit.m_bNetBuyDeclaredNoFixedIncome);
    if (limit.m_bNetSellDeclared)
        appendMoneyPart(out, "日内最大净卖出申报 ", amountText(limit.m_dNetSellDeclared), "元",
                        limit.m_bNetSellDeclaredNoBlock, limit.m_bNetSellDeclaredNoFixedIncome);
    // The per-order parts have no fixed-income exemption, hence the constant false as last
    // argument.
    if (limit.m_bOrderBuy)
        appendMoneyPart(out, "单笔指令最大买入申报", amountText(limit.m_dOrderBuy), "元", limit.m_bOrderBuyNoBlock,
                        false);
    // Ratios are stored as fractions and shown as percent: 0.25 is multiplied by 100 and printed
    // as 25 with "%".
    if (limit.m_bOrderBuyRatio)
        appendMoneyPart(out, "单笔指令买入申报金额最多占可用资金", amountText(limit.m_dOrderBuyRatio * 100), "%",
                        limit.m_bOrderBuyRatioNoBlock, false);
    // One switch covers three volumes with different units, shares, bonds and fund units, so each
    // is tested with volumeSet and carries its unit in brackets.
    if (limit.m_bOrderVolume) {
        out << "单笔指令最大量";
        if (volumeSet(limit.m_nStockVolume)) out << amountText(limit.m_nStockVolume) << "(股票:股) ";
        if (volumeSet(limit.m_nBondVolume)) out << amountText(limit.m_nBondVolume) << "(债券:张) ";
        if (volumeSet(limit.m_nFundVolume)) out << amountText(limit.m_nFundVolume) << "(基金:份)";
        out << ";";
    }
    if (limit.m_bNetValueRatio)
        appendMoneyPart(out, "日内最大净买入申报最多占产品净值", amountText(limit.m_dNetValueRatio * 100), "%",
                        limit.m_bNetValueRatioNoBlock, false);
    if (limit.m_bStockBuy) out << "限制单股当日最大买入金额" << amountText(limit.m_dStockBuy) << "元;";
    // Comes last because it qualifies the whole text, not a single part.
    if (limit.m_bOnlyWarn) out << " 只告警不禁止 ";
    return out.str();
}

std::string RCConfigDataHelper::genAccountMoneyLimitDesc(const CFtAccountMoneyLimit& limit)
{
    std::string text;
    if (limit.m_bOrderOpen) text += "单笔指令最大开仓申报" + amountText(limit.m_dOrderOpen) + "元;";
    // Stored as a fraction as well: 0.3 is shown as 30 percent of the available funds.
    if (limit.m_bOrderOpenRatio)
        text += "单笔指令开仓申报金额最多占可用资金" + amountText(limit.m_dOrderOpenRatio * 100) + "%;";
    // Contracts are counted in whole lots, so this uses the integer format, not the amount format.
    // The switch alone decides; there is no marker value for an unset count.
    if (limit.m_bMaxContracts) text += "单笔指令最大量" + utils::formatIntNumber(limit.m_nMaxContracts) + "手;";
    return text;
}

}  // namespace qnservice
