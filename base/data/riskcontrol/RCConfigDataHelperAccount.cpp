// The account entry point: the sections of an account's rules chosen by its broker type, and the futures and
// futures-option sections (speculation, quantity and amounts compliance, option price limits, exchange
// frequencies and money compliance).
#include "riskcontrol/RCConfigDataHelper.h"

#include <algorithm>
#include <initializer_list>
#include <set>

#include "helper/LogOnceKeys.h"
#include "helper/ValueToString.h"
#include "record/AccountKeys.h"
#include "record/FutureMarketCode.h"
#include "records/SubAccountRecords.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The inter-bank account, whose securities carry price monitors too.
const int kInterBankBrokerType = 15002;

// Item codes said at INFO, at most; past them the lines are DEBUG.
constexpr std::size_t kFrequencyCodesSaid = 1024;

int unshownFrequencyCodeLevel(const std::string& objectKey, const std::string& code)
{
    // Never destroyed: a host's static destructor may still describe an account at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(kFrequencyCodesSaid);
    // The separator keeps the two parts apart: without it, object "a1" with code "2" and object
    // "a" with code "12" would both give "a12", and the second would count as already said.
    return said->onceLevel(objectKey + '\x1f' + code, "RCConfigDataHelper::genRCTypeFromFtAccountRC :",
                           "frequency item codes");
}

// The display name of a futures compliance: its first code's, else its second code's, else the first code.
template <class Compliance>
std::string complianceDisplayName(const Compliance& compliance, const RCConfigDataHelper::NameByCode& names)
{
    // The lookup uses find rather than operator[], as names is const here and a missing code must
    // not add an entry.
    auto it = names.find(compliance.m_strCode);
    if (it != names.end()) return it->second;
    it = names.find(compliance.m_strSecondCode);
    if (it != names.end()) return it->second;
    // A code without an entry in names is shown raw, so its rule name still tells which compliance
    // it belongs to.
    return compliance.m_strCode;
}

// Decides whether a product compliance becomes a rule at all: genFtQuantityComplianceRules skips
// an entry for which this is false. Zero means "not set"; any other value counts as a limit, a
// negative one included.
bool hasLimit(const CFtProductCompliance& c)
{
    // A limit field added to CFtProductCompliance must be listed here too, otherwise an entry that
    // sets just that field gets no descriptor.
    const int limits[] = {c.m_nOpenWarn,     c.m_nOpenForbid,     c.m_nCancelWarn,       c.m_nCancelForbid,
                          c.m_nPositionWarn, c.m_nPositionForbid, c.m_nContractOpenWarn, c.m_nContractOpenForbid};
    return std::any_of(std::begin(limits), std::end(limits), [](int limit) { return limit != 0; });
}

// The switches alone decide, not the amounts beside them: a limit with amounts filled in but all
// three switches off counts as not configured.
bool anySwitchOn(const CFtAccountMoneyLimit& limit)
{
    return limit.m_bOrderOpen || limit.m_bOrderOpenRatio || limit.m_bMaxContracts;
}

// Builds the list for the log text: {1, 2} gives "1, 2" and an empty vector gives an empty string.
std::string joinBrokerTypes(const std::vector<int>& types)
{
    // The separator is chosen while text is still unchanged, so the first element gets none.
    std::string text;
    for (const int type : types) text += (text.empty() ? "" : ", ") + std::to_string(type);
    return text;
}

// Settings the sections of this broker type do not read (a stock account's cancel limits filled in on a futures
// account) are dropped without a descriptor, which reads like a rule that is not configured. Said once per account
// and section.
void noteUndescribedSettings(const std::string& objectKey, int brokerType, const char* settings,
                             const std::vector<int>& types, const std::string& ruleName)
{
    // Never destroyed: a host's static destructor may still describe an account at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(kFrequencyCodesSaid);
    // The once-key holds the account and the settings text but not the rule name, so a second lost
    // rule of the same section does not count as new.
    QN_LOG_FMT(said->onceLevel(objectKey + '\x1f' + settings, "RCConfigDataHelper::genRCTypeFromFtAccountRC :",
                               "unread settings"),
               "RCConfigDataHelper::genRCTypeFromFtAccountRC : account [{0}] (broker type {1}) has {2} set, which "
               "only broker types {3} describe (rule \"{4}\"): no descriptor for this account",
               objectKey, brokerType, settings, joinBrokerTypes(types), ruleName);
}

}  // namespace

// Runs each section that fits the account's broker type and gathers the keys in one list, then
// reports settings that no section of this type describes, drops placeholders that share a key
// with a real rule, and files the rest by the scope object id. The report must come before the
// filing but changes nothing in the result.
RCTypeMap RCConfigDataHelper::genRCTypeFromFtAccountRC(const boost::shared_ptr<CFtConfigAccount>& config,
                                                       const CategoryInfoMap& categories, NameByCode names)
{
    // Broker type, object key, display name and placeholders all come from m_accountInfo, so an
    // account without it yields an empty map rather than a partial one.
    if (!config || !config->m_accountInfo) return RCTypeMap();

    // One signature for all sections lets the table below hold them; a section reads the shared
    // input and may only append to the list.
    typedef void (*Step)(const CFtAccountRuleInput&, RCTypeKeyList&);
    struct CSection {
        Step step;
        std::vector<int> brokerTypes;  // empty: every broker type
        const char* settings;          // what the section reads; null: not probed on other broker types
    };
    // These two vectors must stay above kSections, whose initializer copies them when control
    // first passes through here.
    static const std::vector<int> futures = {BROKER_TYPE_FUTURE, BROKER_TYPE_FUTURE_OPTION};
    static const std::vector<int> securities = {BROKER_TYPE_STOCK, BROKER_TYPE_CREDIT, BROKER_TYPE_STOCK_OPTION,
                                                BROKER_TYPE_HGT,   BROKER_TYPE_NEEQ,   BROKER_TYPE_SGT};
    // The frequency sections read one table under per-kind codes and name items no rule shows: not probed.
    static const CSection kSections[] = {
        {&genFtSpeculationRule, futures, "m_speculationCompliance"},
        {&genFtQuantityComplianceRules, futures, "m_vecProductCompliances"},
        {&genFtAmountsComplianceRules, futures, "m_vecAmountsCompliances"},
        {&genFtOptionPriceLimitRules, {BROKER_TYPE_FUTURE_OPTION}, "m_vecOptionPriceLimits"},
        {&genFtFrequencyRules, futures, nullptr},
        {&genFtMoneyComplianceRules, {BROKER_TYPE_FUTURE}, "the futures money limits (m_speculationMoneyLimit, ...)"},
        {&genStkCancelRateRule, securities, "m_stkCompliance or m_stockCompliance"},
        {&genStkFrequencyRules, securities, nullptr},
        {&genStkOrderCountRules, securities, "m_numericCompliance"},
        {&genStkNetBuyRule, securities, "m_netBuyLimit"},
        {&genStkParticipationRule, securities, "m_vecParticipationLimits"},
        {&genStkOptionPriceLimitRules, {BROKER_TYPE_STOCK_OPTION}, "m_vecOptionPriceLimits"},
        {&genStkEnhancedFrequencyRules, {BROKER_TYPE_STOCK, BROKER_TYPE_CREDIT}, nullptr},
        {&genAccountAssetsRules, {}, nullptr},
        {&genAccountPriceMonitorRule,
         {BROKER_TYPE_STOCK, BROKER_TYPE_CREDIT, BROKER_TYPE_HGT, BROKER_TYPE_SGT, kInterBankBrokerType},
         "m_priceMonitor"},
        {&genAccountPositionMonitorRule, {BROKER_TYPE_STOCK, BROKER_TYPE_CREDIT}, "m_positionMonitor"},
        {&genAccountPriceVolumeRules, {}, nullptr},
        {&genAccountStkLimitLists, {BROKER_TYPE_STOCK, BROKER_TYPE_CREDIT, BROKER_TYPE_NEEQ},
         "m_vecOrderTimesLimits, m_vecReportCancelLimits(B) or m_vecMoneyLimits"},
        {&genAccountWashTradeRules, {}, nullptr},
    };

    // Built once and handed to each section, so that the keys of one account agree on the object
    // key and name.
    const CFtAccountRuleInput input{*config,
                                    categories,
                                    names,
                                    config->m_accountInfo->m_nBrokerType,
                                    accountKeyOf(config->m_accountInfo),
                                    accountDisplayID(config->m_accountInfo)};
    RCTypeKeyList keys;
    for (const CSection& section : kSections) {
        const std::vector<int>& types = section.brokerTypes;
        // For example, BROKER_TYPE_FUTURE_OPTION runs the speculation, quantity, amounts, option
        // price limit and futures frequency sections plus those with an empty list, but not the
        // futures money section, which lists BROKER_TYPE_FUTURE alone.
        if (types.empty() || std::find(types.begin(), types.end(), input.brokerType) != types.end())
            section.step(input, keys);
    }
    // Only when the line can show: describing the sections another broker type reads costs their steps again.
    if (qnlog::isStdLogOn(QN_LOG_INFO)) {
        // Descriptions already given by this account's own sections. Keys with an empty object
        // name are placeholders and describe nothing.
        std::set<std::string> described;
        for (const auto& key : keys)
            if (key && !key->m_strObjectName.empty()) described.insert(key->m_strDescription);
        for (const CSection& section : kSections) {
            const std::vector<int>& types = section.brokerTypes;
            // Three kinds of section are passed over: those not to be probed, those open to all
            // broker types, and those that already ran above.
            if (section.settings == nullptr || types.empty() ||
                std::find(types.begin(), types.end(), input.brokerType) != types.end())
                continue;
            // The probe list is separate from keys and is dropped after each section, so a rule of
            // a foreign section never reaches the result.
            RCTypeKeyList probe;
            section.step(input, probe);
            // A setting another section of this account describes alike (the option price limits) is not lost.
            const auto lost = std::find_if(probe.begin(), probe.end(), [&described](const auto& key) {
                // A section may produce a key even when nothing is set; a placeholder or an empty
                // description is therefore no sign of a lost setting.
                return key && !key->m_strObjectName.empty() && !key->m_strDescription.empty() &&
                       described.count(key->m_strDescription) == 0;
            });
            // One key is enough: the line names the first lost rule of the section, even if
            // several were lost.
            if (lost != probe.end())
                noteUndescribedSettings(input.objectKey, input.brokerType, section.settings, types,
                                        (*lost)->m_strRuleName);
        }
    }
    // A placeholder only marks a category as configurable. The empty lists of cancel limits fall on the key of
    // the cancel-rate rule (rule id 0 of the same category): they must not displace it.
    std::set<std::string> ruleKeys;
    // The keys of real rules are collected in a full pass first, because a placeholder may stand
    // in the list before the rule it would displace.
    for (const auto& key : keys)
        if (key && !key->m_strObjectName.empty()) ruleKeys.insert(key->getKey());
    // A placeholder whose key no real rule has stays, so its category remains marked. The relative
    // order of the remaining keys is kept, and null entries are left in place.
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&ruleKeys](const boost::shared_ptr<CRCTypeKey>& key) {
                                  return key && key->m_strObjectName.empty() && ruleKeys.count(key->getKey()) > 0;
                              }),
               keys.end());
    // The lambda holds config by reference, so it must not be kept beyond this call.
    return fileRCTypeKeys(keys, [&config](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromFtAccountRC(config, key);
    });
}

// Common start of most account rules here: an account-scoped key that also carries the account's
// m_nExtraValue. The caller fills in the description and appends the key. Rules that need another
// extra value, or none, call the underlying factories directly.
boost::shared_ptr<CRCTypeKey> RCConfigDataHelper::newFtAccountRCTypeKey(const CFtAccountRuleInput& input,
                                                                        EKPRCStatusType category, int ruleId,
                                                                        const std::string& ruleName)
{
    boost::shared_ptr<CRCTypeKey> key =
        newRCTypeKey(RC_SCOPE_ACCOUNT, category, input.objectKey, input.objectName, ruleId, ruleName);
    key->m_nExtraValue = extraValueOf(input.config.m_nExtraValue);
    return key;
}

// Called by a section that found nothing configured. The key is made from the account info, not
// from input.objectKey and input.objectName, and the steps above recognise it by its empty object
// name.
void RCConfigDataHelper::appendFtAccountPlaceholder(const CFtAccountRuleInput& input, EKPRCStatusType category,
                                                    RCTypeKeyList& out)
{
    out.push_back(genEmptyConfigRcTypeKey(RC_SCOPE_ACCOUNT, category, input.config.m_accountInfo));
}

// Shared by the option price limit sections, which differ in the name prefix. An empty list
// appends nothing, not even a placeholder.
void RCConfigDataHelper::appendOptionPriceLimitRules(const CFtAccountRuleInput& input, const std::string& namePrefix,
                                                     RCTypeKeyList& out)
{
    for (const COptionPriceLimitRule& rule : input.config.m_vecOptionPriceLimits) {
        boost::shared_ptr<CRCTypeKey> key =
            newConditionedRCTypeKey(RC_SCOPE_ACCOUNT, RC_STATUS_PRICE_LIMIT, input.objectKey, input.objectName,
                                    rule.m_nRuleId, namePrefix + rule.m_strRuleName, rule.m_timeRange,
                                    rule.m_triggerCondition);
        // Option rules take m_nOptionExtraValue, not the m_nExtraValue that newFtAccountRCTypeKey
        // would set.
        key->m_nExtraValue = extraValueOf(input.config.m_nOptionExtraValue);
        // Appended with += so that any text the factory already put in the description is kept;
        // the Greek ranges below follow in the same way.
        if (rule.m_bOnlyWarn) key->m_strDescription += "只警告不禁止";
        // The ranges are shown only while the switch is on; ranges stored with the switch off
        // leave no trace in the description. Each range ends with ";".
        if (rule.m_bGreekLimit) {
            key->m_strDescription += "希腊值范围:";
            for (const COptionGreekRange& greek : rule.m_vecGreekRanges)
                key->m_strDescription += valueRangeToString(greek.m_range, greek.m_strName, false) + ";";
        }
        out.push_back(key);
    }
}

// Matches the account's frequency texts, keyed by code, against a fixed table of rules. Each table
// row makes one key, with or without a text, and passes it to appendDescribed; texts that matched
// no row are logged at the end.
void RCConfigDataHelper::appendFrequencyCodeRules(const CFtAccountRuleInput& input,
                                                  const std::vector<CFrequencyCodeRule>& rules, RCTypeKeyList& out)
{
    std::map<std::string, std::string> texts;
    genStkfreqCompliancesDesc(input.config.m_freqCompliance, texts);
    // Texts under codes no rule shows still count as configured: no placeholder then.
    if (texts.empty()) {
        appendFtAccountPlaceholder(input, RC_STATUS_COMPLIANCE_14, out);
        return;
    }
    std::set<std::string> shown;
    std::string codes;
    for (const CFrequencyCodeRule& rule : rules) {
        boost::shared_ptr<CRCTypeKey> key =
            newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE_14, rule.ruleId, rule.ruleName);
        // A futures item may name its exchange by the market code: "SF" is the same exchange as "SHFE".
        auto text = texts.find(rule.code);
        // For a code with no separate market code the result equals the input, and the second
        // lookup is skipped.
        const std::string marketCode = toFutureMarketCode(rule.code);
        const bool spelledTwice = marketCode != rule.code;
        // The exchange name wins. With items under both "SHFE" and "SF", the first is shown and
        // "SF" is left for the log below; with "SF" alone, the fallback finds it.
        if (text == texts.end() && spelledTwice) text = texts.find(marketCode);
        if (text != texts.end()) {
            key->m_strDescription = text->second;
            // Records the code under which the text was found, not rule.code: for a text found
            // through "SF", inserting "SHFE" would make the loop below report an item that is in
            // fact shown.
            shown.insert(text->first);
        }
        appendDescribed(key, out);
        // Collects the codes for the log line, for example "SHFE or SF" for a row with two
        // spellings, separated by commas.
        codes += std::string(codes.empty() ? "" : ", ") + rule.code;
        if (spelledTwice) codes += " or " + marketCode;
    }
    // An item under a code no rule reads would otherwise vanish without a trace.
    for (const auto& text : texts) {
        if (shown.count(text.first) != 0) continue;
        QN_LOG_FMT(unshownFrequencyCodeLevel(input.objectKey, text.first),
                   "RCConfigDataHelper::genRCTypeFromFtAccountRC : the frequency item under [{0}] of [{1}] shows in "
                   "no rule (the rules read the codes {2}; an item under the exchange name and one under its market "
                   "code: the name's is shown)",
                   text.first, input.objectKey, codes);
    }
}

// For sections whose items come as a list of name and description pairs instead of fixed codes.
void RCConfigDataHelper::appendFrequencyListRules(const CFtAccountRuleInput& input, EKPRCStatusType category,
                                                  const std::vector<std::pair<std::string, std::string>>& texts,
                                                  const std::string& namePrefix, RCTypeKeyList& out)
{
    if (texts.empty()) {
        appendFtAccountPlaceholder(input, category, out);
        return;
    }
    // The position is the rule id: three texts get 0, 1 and 2. Removing or reordering an item
    // therefore moves the ids of those after it.
    for (size_t i = 0; i < texts.size(); ++i) {
        boost::shared_ptr<CRCTypeKey> key =
            newFtAccountRCTypeKey(input, category, static_cast<int>(i), namePrefix + texts[i].first);
        key->m_strDescription = texts[i].second;
        appendDescribed(key, out);
    }
}

void RCConfigDataHelper::genFtSpeculationRule(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    // The speculation list carries no extra value of the account.
    boost::shared_ptr<CRCTypeKey> key =
        newRCTypeKey(RC_SCOPE_ACCOUNT, RC_STATUS_BLACK_WHITE, input.objectKey, input.objectName, -1, "期货投机限制");
    // The description is set before appendDescribed is called, as that step receives the finished
    // key.
    key->m_strDescription = genFtSpeculationDesc(input.config.m_speculationCompliance);
    appendDescribed(key, out);
}

void RCConfigDataHelper::genFtQuantityComplianceRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CFtConfigAccount& config = input.config;
    // The three lists are walked as one sequence, in this order. Taking their addresses avoids
    // copying the vectors into the braced list, and requires all three to have the same type.
    for (const auto* list : {&config.m_vecProductCompliances, &config.m_vecProductCompliancesB,
                             &config.m_vecProductCompliancesC}) {
        for (const CFtProductCompliance& compliance : *list) {
            // An entry with all limits at zero would show as a rule that restricts nothing.
            if (!hasLimit(compliance)) continue;
            boost::shared_ptr<CRCTypeKey> key =
                newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE, genComplianceRuleId(compliance),
                                      "期货数量合规-" + complianceDisplayName(compliance, input.names));
            key->m_strDescription = genFtCompliancesDesc(compliance);
            out.push_back(key);
        }
    }
    if (config.m_vecProductCompliances.empty()) appendFtAccountPlaceholder(input, RC_STATUS_COMPLIANCE, out);
}

// Makes one rule for each compliance that names at least one order direction. It adds no
// placeholder, although the futures money section files under the same category and does.
void RCConfigDataHelper::genFtAmountsComplianceRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CFtConfigAccount& config = input.config;
    for (const auto* list : {&config.m_vecAmountsCompliances, &config.m_vecAmountsCompliancesB,
                             &config.m_vecAmountsCompliancesC}) {
        for (const CFtAmountsCompliance& compliance : *list) {
            if (compliance.m_vecOrderDirections.empty()) continue;
            // The id is derived from the code, the hedge flags and the directions, so entries for
            // one code that differ in these have different texts. Code "rb" with flags 1 and
            // directions 0 and 1 gives "rb11_0_1"; directions in the order 1, 0 give "rb11_1_0",
            // so their order counts.
            std::string idText = compliance.m_strCode + "1" + valueToString(compliance.m_nHedgeFlags);
            for (int direction : compliance.m_vecOrderDirections) idText += "_" + valueToString(direction);
            boost::shared_ptr<CRCTypeKey> key =
                newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE_16, genRuleIdFromString(idText),
                                      "期货额度合规-" + complianceDisplayName(compliance, input.names));
            key->m_strDescription = getFtAmountsCompliance(compliance);
            out.push_back(key);
        }
    }
}

void RCConfigDataHelper::genFtOptionPriceLimitRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    appendOptionPriceLimitRules(input, "期货期权交易价格限制-", out);
}

void RCConfigDataHelper::genFtFrequencyRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    // The first number is the rule id within the category, so existing rows should keep theirs. An
    // exchange without a row here gets no rule: its item ends up in the log line of
    // appendFrequencyCodeRules.
    static const std::vector<CFrequencyCodeRule> kExchanges = {
        {0, "SHFE", "期货频率限制-上海期货交易所"},  {1, "CZCE", "期货频率限制-郑州商品交易所"},
        {2, "DCE", "期货频率限制-大连商品交易所"},   {3, "CFFEX", "期货频率限制-中国金融期货交易所"},
        {4, "INE", "期货频率限制-上海国际能源交易中心"}, {5, "GFEX", "期货频率限制-广州期货交易所"},
    };
    appendFrequencyCodeRules(input, kExchanges, out);
}

void RCConfigDataHelper::genFtMoneyComplianceRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CFtConfigAccount& config = input.config;
    // The rows refer to the limits inside config without copying them; the array lives only for
    // this call. The ids 0 to 2 are fixed per kind, so switching one kind off does not renumber
    // the others.
    const struct {
        int ruleId;
        const CFtAccountMoneyLimit& limit;
        const char* ruleName;
    } kinds[] = {
        {0, config.m_speculationMoneyLimit, "期货金额合规-投机"},
        {1, config.m_arbitrageMoneyLimit, "期货金额合规-套利"},
        {2, config.m_hedgeMoneyLimit, "期货金额合规-套保"},
    };
    bool any = false;
    for (const auto& kind : kinds) {
        if (!anySwitchOn(kind.limit)) continue;
        any = true;
        boost::shared_ptr<CRCTypeKey> key =
            newFtAccountRCTypeKey(input, RC_STATUS_COMPLIANCE_16, kind.ruleId, kind.ruleName);
        key->m_strDescription = genAccountMoneyLimitDesc(kind.limit);
        out.push_back(key);
    }
    // Added only when all three kinds are off; a single switch in any of them is enough to leave
    // it out.
    if (!any) appendFtAccountPlaceholder(input, RC_STATUS_COMPLIANCE_16, out);
}

}  // namespace qnservice
