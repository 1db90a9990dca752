// Wash-trade rules: reverse orders and knock trades, globally, for an account group and as listed settings.
#include "riskcontrol/RCConfigDataHelper.h"

#include <set>
#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "helper/LogOnceKeys.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Given as rule id to the global and account-group entries, whose settings are described without
// reading an id. Listed settings pass their own m_nRuleId instead.
const int kUnnumberedRule = -1;

// These fragments carry a space at both ends, so the two description functions below can append
// any subset of them without handling separators.
const char* const kReverseCheckText = " 反向单交易检查 ";
const char* const kForbidKnockText = " 禁止对敲交易 ";
const char* const kSkipCancelledText = " 不统计已撤(无成交)委托 ";
const char* const kWarnOnlyText = " 反向单只警告不禁止 ";

// A listed setting is a knock rule by its knock list alone and forbids unless warn-only: its two check switches
// are not read. A host that set them (or left both off to mean no check) reads a text it did not ask for, so
// that is said once per object and rule.
[[gnu::cold, gnu::noinline]] void noteUnreadSwitches(const CRatProofSetting& setting, const std::string& objectKey,
                                                     const std::string& text)
{
    // Created on the first call and never deleted, so it stays usable while other static objects
    // are being destroyed at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    // The caller comes here only with an empty knock list and either m_bForbidKnock on or
    // m_bCheckReverse off. If the first is not the case, both switches are off, which is what the
    // second wording says.
    const char* what = setting.m_bForbidKnock
                           ? "sets m_bForbidKnock with an empty m_vecKnockList (a knock rule needs the list)"
                           : "has m_bCheckReverse and m_bForbidKnock off (a listed setting always describes a rule)";
    // The separator keeps object key and rule id apart: without it, key "a1" with rule 2 and key
    // "a" with rule 12 would both become "a12" and share one message.
    QN_LOG_FMT(said->onceLevel(objectKey + '\x1f' + std::to_string(setting.m_nRuleId),
                               "RCConfigDataHelper::genRCTypeTradeKnockLimitPRC :", "wash-trade settings"),
               "RCConfigDataHelper::genRCTypeTradeKnockLimitPRC : wash-trade setting {0} of [{1}] {2}: the two "
               "switches are not read, so it reads \"{3}\"; leave a setting out of the list to describe none",
               setting.m_nRuleId, objectKey, what, text);
}

}  // namespace

// Three switches count when off: a config with all four false reads as reverse check, warn only
// and knock trades forbidden. The text is empty only if m_bNoReverseCheck, m_bReverseForbid and
// m_bAllowKnock are on and m_bSkipCancelled is off.
std::string RCConfigDataHelper::genRatRcDesc(const CRatTradingConfig& config)
{
    std::stringstream text;
    if (!config.m_bNoReverseCheck) text << kReverseCheckText;
    if (!config.m_bReverseForbid) text << kWarnOnlyText;
    if (config.m_bSkipCancelled) text << kSkipCancelledText;
    if (!config.m_bAllowKnock) text << kForbidKnockText;
    return text.str();
}

// Uses the same fragments as genRatRcDesc, but here each switch adds its text when on, so a
// setting with everything off and no exempt categories gives an empty text.
std::string RCConfigDataHelper::genRatRcDescForAccGroup(const CRatProofSetting& setting,
                                                        const CategoryInfoMap& categories)
{
    std::stringstream text;
    if (setting.m_bCheckReverse) text << kReverseCheckText;
    if (setting.m_bWarnOnly) text << kWarnOnlyText;
    if (setting.m_bSkipCancelled) text << kSkipCancelledText;
    if (setting.m_bForbidKnock) text << kForbidKnockText;
    // Collecting into a set sorts the names and merges equal ones, so the text does not depend on
    // the configured order of the ids, and two ids with the same name show it once.
    const auto namesOf = [&categories](const std::vector<int>& ids) {
        std::set<std::string> names;
        for (int id : ids) names.insert(getCategoryName(id, categories));
        return names;
    };
    const std::set<std::string> reverseExempt = namesOf(setting.m_vecReverseExemptCategories);
    const std::set<std::string> knockExempt = namesOf(setting.m_vecKnockExemptCategories);
    // Exemptions are written whether or not the matching check is on, so they alone are enough to
    // make the description non-empty.
    if (!reverseExempt.empty()) text << " 反向豁免分类: [" << boost::algorithm::join(reverseExempt, ",") << "] ";
    if (!knockExempt.empty()) text << " 对敲豁免分类: [" << boost::algorithm::join(knockExempt, ",") << "] ";
    return text.str();
}

void RCConfigDataHelper::genRCTypeFromRatRCForGlobal(const CRatTradingConfig& config, EKPRCScopeType scope,
                                                     const std::string& objectKey, const std::string& ruleName,
                                                     RCTypeKeyList& out)
{
    boost::shared_ptr<CRCTypeKey> key =
        newRCTypeKey(scope, RC_STATUS_RAT_TRADING, objectKey, "全局", kUnnumberedRule, ruleName);
    // Has to come before the object name is settled, since an empty description is what turns the
    // entry into a placeholder.
    key->m_strDescription = genRatRcDesc(config);
    // A market whose settings name no check stays listed, as a placeholder without object name.
    if (key->m_strDescription.empty()) key->m_strObjectName.clear();
    out.push_back(key);
}

void RCConfigDataHelper::genRCTypeFromRatRCForAccountGroup(const CRatProofSetting& setting, RCTypeKeyList& out,
                                                           EKPRCScopeType scope, const std::string& objectKey,
                                                           const std::string& ruleName,
                                                           const CategoryInfoMap& categories)
{
    boost::shared_ptr<CRCTypeKey> key =
        newRCTypeKey(scope, RC_STATUS_RAT_TRADING, objectKey, "账号组", kUnnumberedRule, ruleName);
    key->m_strDescription = genRatRcDescForAccGroup(setting, categories);
    appendDescribed(key, out);
}

// The knock list decides the kind of rule: filled means a knock rule, empty a reverse one. An
// intraday setting with an empty list, not warn-only and with cancelled orders skipped, reads
// "日内反向 禁止 不统计已撤(无成交)委托".
void RCConfigDataHelper::genRCTypeTradeKnockLimitPRC(const std::vector<CRatProofSetting>& settings,
                                                     RCTypeKeyList& out, EKPRCScopeType scope,
                                                     const std::string& objectKey, const std::string& objectName,
                                                     const CategoryInfoMap& /*categories*/)
{
    for (const CRatProofSetting& setting : settings) {
        boost::shared_ptr<CRCTypeKey> key =
            newRCTypeKey(scope, RC_STATUS_RAT_TRADING, objectKey, objectName, setting.m_nRuleId, "反向对敲");
        std::stringstream text;
        if (!setting.m_vecKnockList.empty()) {
            text << (setting.m_bIntraday ? "日内对敲 " : "挂单对敲 ") << (setting.m_bWarnOnly ? "预警 " : "禁止 ");
        } else {
            text << (setting.m_bIntraday ? "日内反向 " : "挂单反向 ") << (setting.m_bWarnOnly ? "预警 " : "禁止 ");
            // The note on cancelled orders belongs to reverse rules; for a knock rule the switch
            // leaves no trace in the text.
            if (setting.m_bSkipCancelled) text << "不统计已撤(无成交)委托";
        }
        key->m_strDescription = text.str();
        // With an empty list, a setting that has only m_bCheckReverse on agrees with its text and
        // is not reported. With a filled list the switches are not examined at all.
        const bool unread = setting.m_vecKnockList.empty() && (setting.m_bForbidKnock || !setting.m_bCheckReverse);
        // The hint affects code layout only: it marks the report as the rare path and does not
        // change when it runs.
        if (__builtin_expect(unread, 0)) {
            // Called after the description is stored, because the message quotes the finished
            // text.
            noteUnreadSwitches(setting, objectKey, key->m_strDescription);
        }
        out.push_back(key);
    }
    // An empty list still yields one entry for the category, the same rule appendRecordRules
    // follows for the other limits.
    if (settings.empty()) out.push_back(newPlaceholderRCTypeKey(scope, RC_STATUS_RAT_TRADING, objectKey));
}

}  // namespace qnservice
