// The securities sections of the account entry point: cancel rate, frequencies, order counts, net buying,
// participation, stock-option price limits and the enhanced frequencies.
#include "riskcontrol/RCConfigDataHelper.h"

#include <sstream>

#include "records/SubAccountRecords.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Not among the named categories: the type registry names it.
const EKPRCStatusType kEnhancedFrequencyStatus = static_cast<EKPRCStatusType>(24);

// Scales a fraction for display, so 0.1 is formatted as 10; callers add the percent sign
// themselves.
std::string percentText(double ratio)
{
    return utils::formatDoubleNumber(ratio * 100, 2);
}

}  // namespace

// Joins the account-wide and per-security cancel-rate texts into one description. A placeholder is
// filed instead when nothing was described, so the section still has an entry for this status.
void RCConfigDataHelper::genStkCancelRateRule(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CFtConfigAccount& config = input.config;
    std::string description = genStkCompliancesDesc(config.m_stkCompliance);
    const std::string perSecurity = genStkCompliancesDesc(config.m_stockCompliance);
    // The label is added only along with a text. Added unconditionally, it would make the
    // description non-empty and keep the placeholder below from being reached.
    if (!perSecurity.empty()) description += " 个股限制:" + perSecurity;
    if (config.m_stkCompliance.m_bOnlyWarn) description += " 只告警不禁止 ";
    if (description.empty()) {
        appendFtAccountPlaceholder(input, RC_STATUS_COMPLIANCE_13, out);
        return;
    }
    boost::shared_ptr<CRCTypeKey> key = newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE_13, 0, "证券撤单率限制");
    key->m_strDescription = description;
    out.push_back(key);
}

// Connect accounts get the fixed market table, and other accounts get the texts generated from
// their own frequency setting. The broker type also picks the title prefix, which separates stock
// options from ordinary securities.
void RCConfigDataHelper::genStkFrequencyRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    if (input.brokerType == BROKER_TYPE_HGT || input.brokerType == BROKER_TYPE_SGT) {
        // Either connect account shows both connect markets.
        static const std::vector<CFrequencyCodeRule> kConnectMarkets = {
            {3, "SGT", "证券频率限制-深港通"},
            {4, "HGT", "证券频率限制-沪港通"},
        };
        // Returns after this call so that the general frequency list is not added on top of the
        // connect markets.
        appendFrequencyCodeRules(input, kConnectMarkets, out);
        return;
    }
    std::vector<std::pair<std::string, std::string>> texts;
    // Fills texts with string pairs, which the next call turns into rules under the given status
    // and title prefix.
    genStkfreqCompliancesDesc(input.config.m_freqCompliance, input.categories, texts);
    appendFrequencyListRules(input, RC_STATUS_COMPLIANCE_14, texts,
                             input.brokerType == BROKER_TYPE_STOCK_OPTION ? "股票期权频率限制-" : "证券频率限制-",
                             out);
}

// Can produce two rules under the same status: one for order counts with -1, one for cancel counts
// with -2. The differing numbers keep the two apart.
void RCConfigDataHelper::genStkOrderCountRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CStkNumericCompliance& setting = input.config.m_numericCompliance;
    const bool option = input.brokerType == BROKER_TYPE_STOCK_OPTION;
    // The daily and per-security limits share one key, and either flag is enough to create it.
    // With limits of 500 and 100 the text reads "日内最大委托次数 500;个股日内最大委托次数 100;".
    if (setting.m_bDailyLimit || setting.m_bStockLimit) {
        boost::shared_ptr<CRCTypeKey> key = newFtAccountRCTypeKey(
            input, RC_STATUS_COMPLIANCE_15, -1, option ? "股票期权最大委托次数限制" : "证券最大委托次数限制");
        if (setting.m_bDailyLimit)
            key->m_strDescription += "日内最大委托次数 " + utils::formatIntNumber(setting.m_nDailyMax) + ";";
        if (setting.m_bStockLimit)
            key->m_strDescription += "个股日内最大委托次数 " + utils::formatIntNumber(setting.m_nStockMax) + ";";
        if (setting.m_bOnlyWarn) key->m_strDescription += " 只告警不禁止 ";
        out.push_back(key);
    }
    // Tested independently of the block above, so an account may have the cancel rule alone or
    // both rules.
    if (setting.m_bDailyCancelLimit) {
        boost::shared_ptr<CRCTypeKey> key = newFtAccountRCTypeKey(
            input, RC_STATUS_COMPLIANCE_15, -2, option ? "股票期权最大委托撤单次数限制" : "证券最大委托撤单次数限制");
        key->m_strDescription = "日内最大委托撤单次数 " + utils::formatIntNumber(setting.m_nDailyCancelMax) + ";";
        out.push_back(key);
    }
    // True exactly when neither block above pushed a key. A new limit flag has to be added here as
    // well as to its own block, or a placeholder would appear beside the real rule.
    if (!setting.m_bDailyLimit && !setting.m_bStockLimit && !setting.m_bDailyCancelLimit)
        appendFtAccountPlaceholder(input, RC_STATUS_COMPLIANCE_15, out);
}

void RCConfigDataHelper::genStkNetBuyRule(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CAccountMoneyLimit& limit = input.config.m_netBuyLimit;
    // The share of the product's net value alone makes no rule of the account.
    const bool any = limit.m_bNetBuy || limit.m_bNetBuyDeclared || limit.m_bNetSellDeclared || limit.m_bStockBuy ||
                     limit.m_bOrderBuy || limit.m_bOrderBuyRatio || limit.m_bOrderVolume;
    // Without a qualifying flag the placeholder takes the rule's place and the description is
    // never generated.
    if (!any) {
        appendFtAccountPlaceholder(input, RC_STATUS_COMPLIANCE_16, out);
        return;
    }
    boost::shared_ptr<CRCTypeKey> key = newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE_16, -1, "证券最大净买入限制");
    // The describer receives the whole setting, not the flags tested above, so it decides for
    // itself which parts to write.
    key->m_strDescription = genAccountMoneyLimitDesc(limit);
    out.push_back(key);
}

// Folds all participation limits of the account into one key, written one after another into a
// single stream.
void RCConfigDataHelper::genStkParticipationRule(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const std::vector<CParticipationLimit>& limits = input.config.m_vecParticipationLimits;
    // Unlike the cancel-rate and net-buy sections, an empty list adds no placeholder. This return
    // also guards the front() calls below, which need at least one element.
    if (limits.empty()) return;
    boost::shared_ptr<CRCTypeKey> key = newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE_18, -1, "证券参与度合规");
    key->m_nLimitFlag = 1;
    std::stringstream text;
    // The first limit's time range and warning stand for the whole rule.
    key->m_strCondition = genCondition(limits.front().m_timeRange, CTriggerCondition(), key);
    if (limits.front().m_bOnlyWarn) text << "只警告不禁止 ";
    for (const CParticipationLimit& limit : limits) {
        // Each limit opens with its condition. A window of 60 and a price change of 0.05 give "任意
        // 60s, 证券涨跌幅超过 5.00% 时, ", and the cap follows.
        text << "任意 " << limit.m_nWindow << "s, " << "证券涨跌幅超过 " << percentText(limit.m_dPriceChange)
             << "% 时, ";
        // A selector of -1 means a flat cap, written here in full; other values take the tiered
        // form further down.
        if (limit.m_nLevelSelector == -1) {
            // For a flat cap the type selects which fields are used: 0 shows the quantity cap and
            // the volume share, 1 the share alone, 2 the cap as an amount in yuan. A share of 0.1
            // is shown as 10 percent.
            switch (limit.m_nLimitType) {
            case 0:
                text << "不超过 " << utils::formatDoubleNumber(limit.m_dCap, 2) << "股/份/张 " << "或不超过成交量的 "
                     << percentText(limit.m_dVolumeShare) << "% ";
                break;
            case 1: text << "不超过成交量的 " << percentText(limit.m_dVolumeShare) << "% "; break;
            case 2: text << "不超过 " << utils::formatDoubleNumber(limit.m_dCap, 2) << "元 "; break;
            default: break;
            }
            // Moves on to the next limit, since a flat cap has no tiers to describe.
            continue;
        }
        // The same type field reads differently here: it names the measure the tiers apply to,
        // where 0 is traded volume, 1 order volume and 2 traded amount.
        switch (limit.m_nLimitType) {
        case 0: text << "成交量 "; break;
        case 1: text << "委托量 "; break;
        case 2: text << "成交金额 "; break;
        // The label is spaced as the built-in ones: an unregistered type's number would otherwise run into the
        // first tier's value ("3" and "10%" read as "310%").
        default: text << enumItemName("qnservice::EKPCParticipationLimitType", limit.m_nLimitType) << " "; break;
        }
        // Appends the tier values to the same stream, directly after the label, so the label must
        // be written first.
        genPraticipationDescribe(text, limit);
    }
    key->m_strDescription = text.str();
    out.push_back(key);
}

// Supplies just the title prefix; the shared option helper builds the rules from the input.
void RCConfigDataHelper::genStkOptionPriceLimitRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    appendOptionPriceLimitRules(input, "股票期权交易价格限制-", out);
}

// Works like the general frequency branch but reads the enhanced setting and files under its own
// status. Credit accounts get a different title prefix, and connect accounts are not singled out
// here.
void RCConfigDataHelper::genStkEnhancedFrequencyRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    std::vector<std::pair<std::string, std::string>> texts;
    genIncreaseFreqCompliancesDesc(input.config.m_enhancedFreqCompliance, input.categories, texts);
    appendFrequencyListRules(input, kEnhancedFrequencyStatus, texts,
                             input.brokerType == BROKER_TYPE_CREDIT ? "信用增强频率限制-" : "证券增强频率限制-", out);
}

}  // namespace qnservice
