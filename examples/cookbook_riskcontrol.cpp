// Cookbook recipes of the risk-control rule catalogue: rule templates turned into readable rules, what wrong and
// malformed templates answer, one account's rules for a stock and a futures account, an account group's
// wash-trade texts and rule keys read back. Cut into docs/guide/cookbook.md by scripts/cookbook.py; exits non-zero
// when a figure is wrong.
#include <records/AccountInfo.h>
#include <records/RCConfigRecords.h>
#include <records/RCGlobalRecords.h>
#include <records/SubAccountRecords.h>
#include <riskcontrol/RCConfigDataHelper.h>
#include <riskcontrol/RCTemplateReaders.h>
#include <riskcontrol/RCTypeMap.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

// recipe: Set up a host for the risk-control catalogue recipes
// The catalogue needs no service: its entry points are static and keep nothing. The logger "QNStdLogger" at INFO
// shows the one line a template that gives nothing writes. `rules` keeps a result's descriptors with an object
// name: a user interface skips the placeholders (empty object name) the builders file for unconfigured kinds.
// needs: nothing but the package (no service, no data center: the entry points are static) and a UTF-8
// `LC_CTYPE` for the Chinese log text; "QNStdLogger" at INFO to see the lines of templates that give nothing.
// without it: at WARN those INFO lines do not show; in the "C" locale each Chinese character of a line prints
// as '?'; without an appender log4cxx itself warns "No appender could be found" once and drops every line.
// see: HostGuide.md#readable-log-text-the-locale riskcontrol.md#risk-control-rule-texts
void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
    log4cxx::Logger::getLogger("QNStdLogger")->setLevel(log4cxx::Level::getInfo());
}

bool check(bool ok, const std::string& what)
{
    return ok || (std::cerr << "cookbook_riskcontrol: wrong: " << what << "\n", false);
}

std::vector<boost::shared_ptr<CRCTypeKey>> rules(const RCTypeMap& map)
{
    std::vector<boost::shared_ptr<CRCTypeKey>> out;
    for (const auto& scope : map) {
        for (const auto& entry : scope.second) {
            if (entry.second && !entry.second->m_strObjectName.empty()) out.push_back(entry.second);
        }
    }
    return out;
}

boost::shared_ptr<CDralRcTemplate> ruleTemplate(int id, int ruleType, const std::string& text)
{
    const boost::shared_ptr<CDralRcTemplate> rule = boost::make_shared<CDralRcTemplate>();
    rule->m_nId = id;
    rule->m_nControlLevel = 2;  // shown as "2": the stand-in registers no control-level names
    rule->m_nRuleType = ruleType;
    rule->m_strRuleText = text;
    rule->m_nStatus = 1;  // in force; any other status answers an empty map
    return rule;
}
// end recipe

// recipe: Describe a remaining-days rule template in readable text
// Rule type 1110 reads a JSON array of CFutureExpireDays objects (fields by their record names) and describes the
// first. A range's "kind" is its unit: 0, the default, shows bounds as percentages (x 100 and "%"), any other kind
// as plain numbers, so a days rule needs "kind": 1. The descriptor's object key is the template id, its object name
// the control level, and it is filed under "<level>____<template id>____<category 37>".
// needs: a template in force (`m_nStatus` 1, as `ruleTemplate` sets it) of rule type 1110 or 1111, its text a
// JSON array of `CFutureExpireDays`; `"kind": 1` on a range of days.
// without it: another status: an empty map, no line; a rule type outside the table: an empty map and INFO
// "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type <type> gives no descriptors"; no "kind": 5 days
// read "500.000000%", no line.
// see: riskcontrol.md#rule-templates riskcontrol.md#units
std::string remainingDaysText(const std::string& kind)
{
    const std::string text = R"([{"ruleId": 3, "ruleName": "临近交割", "categoryNames": ["商品期货"], "levels": [{"range":
        {"lowerValue": 0, "lowerType": 1, "upperValue": 5, "upperType": 1)" + kind + "}}]}]";
    const RCTypeMap map = RCConfigDataHelper::genRCTypeFromNewRuleRC(
        ruleTemplate(601, 1110, text), RCConfigDataHelper::CategoryInfoMap(), RC_SCOPE_ACCOUNT, "host");
    const auto found = rules(map);
    if (found.size() != 1 || map.begin()->first != "2____601____37") return "not one rule of 2____601____37";
    const CRCTypeKey& rule = *found.front();
    const bool framed = rule.m_nRuleId == 3 && rule.m_strRuleName == "临近交割" && rule.m_eStatusType == 37
        && rule.m_strObjectKey == "601" && rule.m_strObjectName == "2" && rule.m_strCallerText == "host";
    return framed ? rule.m_strDescription : "not rule 3 of template 601";
}

bool remainingDaysTemplate()
{
    const std::string percent = remainingDaysText("");  // no "kind": 0, a ratio
    const std::string days = remainingDaysText(R"(, "kind": 1)");
    std::cout << "riskcontrol: without kind" << percent << ", with kind 1" << days << "\n";
    return check(percent == " [商品期货] 0.000000% <  < 500.000000%", "kind 0: 5 shown as 500%: " + percent)
        && check(days == " [商品期货] 0.000000 <  < 5.000000", "kind 1: 5 days: " + days);
}
// end recipe

// recipe: Tell what a wrong or malformed rule template answers
// A text of the wrong shape (an object where 1110 reads an array, an array where 1100 reads one object) gives only
// the placeholder and the INFO line "... text of the wrong shape (an object), not read ...", once per rule type.
// Text that is no JSON raises CJsonParseError only where the rule type reads it: 1110 a non-empty text, 1150 also
// the empty one; 1003 (no group) and 1110's empty text give nothing, with an INFO line, and raise nothing.
// needs: JSON text of the shape the rule type reads (an array for 1110, one object for 1100 to 1102), and a
// `try` for `CJsonParseError` around the call where templates come from outside.
// without it: the wrong shape: the placeholder only and INFO once per rule type
// "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type 1110: text of the wrong shape (an object), not read";
// text that is no JSON: `CJsonParseError` raised ("Failure parsing JSON string near: ..."), no line.
// see: riskcontrol.md#rule-templates HostGuide.md#log-lines-that-name-a-missing-precondition
int raises(int ruleType, const std::string& text)
{
    try {
        RCConfigDataHelper::genRCTypeFromNewRuleRC(ruleTemplate(602, ruleType, text),
                                                   RCConfigDataHelper::CategoryInfoMap(), RC_SCOPE_ACCOUNT, "");
        return 0;
    } catch (const CJsonParseError& error) {
        std::cout << "riskcontrol: rule type " << ruleType << " raised: " << error.what() << "\n";
        return 1;
    }
}

bool wrongTemplates()
{
    const RCConfigDataHelper::CategoryInfoMap none;
    const RCTypeMap object = RCConfigDataHelper::genRCTypeFromNewRuleRC(
        ruleTemplate(603, 1110, R"({"ruleId": 3})"), none, RC_SCOPE_ACCOUNT, "");
    const RCTypeMap array = RCConfigDataHelper::genRCTypeFromNewRuleRC(
        ruleTemplate(604, 1100, R"([{"ruleId": 8, "intraday": true}])"), none, RC_SCOPE_ACCOUNT, "");
    const bool placeholders = object.size() == 1 && rules(object).empty() && array.size() == 1 && rules(array).empty();
    const std::string cut = R"([{"ruleId": )";
    return check(placeholders, "wrong shapes: one placeholder each, no rule")
        && check(raises(1110, cut) == 1 && raises(1150, "") == 1, "1110 cut text and 1150 empty text raise")
        && check(raises(1003, cut) == 0 && raises(1110, "") == 0, "1003 and 1110's empty text do not raise")
        && check(RCConfigDataHelper::genRCTypeFromNewRuleRC(ruleTemplate(605, 1003, cut), none, RC_SCOPE_ACCOUNT, "")
                     .empty(),
                 "rule type 1003: an empty map");
}
// end recipe

// recipe: Show one account configuration for a stock and for a futures account
// genRCTypeFromFtAccountRC reads only the sections of CFtConfigAccount that the account's broker type gets: the
// money limits m_vecMoneyLimits for broker types 2, 3, 10, the speculation money limit for type 1, wash trades for
// every type. So one record gives different rules, and a section set for another type gives no rule (an INFO line
// names it once per account and setting while INFO is on).
// needs: `config->m_accountInfo`, its broker type one whose sections hold the settings (money limits 2, 3, 10;
// the speculation money limit 1), with platform id and account id for the object key.
// without it: no `m_accountInfo`: an empty map, no line; a section another broker type reads: no descriptor, INFO
// once per account and setting "RCConfigDataHelper::genRCTypeFromFtAccountRC : account [".
// see: riskcontrol.md#risk-control-rule-texts riskcontrol.md#quiet-answers
std::string accountRules(const boost::shared_ptr<CFtConfigAccount>& config, int brokerType)
{
    config->m_accountInfo = boost::make_shared<CAccountInfo>();
    config->m_accountInfo->m_nBrokerType = brokerType;
    config->m_accountInfo->m_nPlatformId = brokerType == 2 ? 10001 : 20001;
    config->m_accountInfo->m_strAccountID = "8001";
    std::string out;
    for (const auto& rule : rules(RCConfigDataHelper::genRCTypeFromFtAccountRC(config, {}, {}))) {
        if (rule->m_strObjectKey != config->getKey()) return "a rule of another object";
        out += rule->m_strRuleName + ":" + rule->m_strDescription + "|";  // in scope-object-id order
    }
    return out;
}

bool stockAndFuturesAccount()
{
    const boost::shared_ptr<CFtConfigAccount> config = boost::make_shared<CFtConfigAccount>();
    CAccountMoneyLimit money;  // stock: net buy at most 1,000,000 yuan a day
    money.m_nRuleId = 4;
    money.m_strRuleName = "净买入";
    money.m_bNetBuy = true;
    money.m_dNetBuy = 1000000;
    config->m_vecMoneyLimits.push_back(money);
    config->m_speculationMoneyLimit.m_bMaxContracts = true;  // futures: 20 lots an order
    config->m_speculationMoneyLimit.m_nMaxContracts = 20;
    CRatProofSetting washTrade;
    washTrade.m_nRuleId = 6;
    washTrade.m_bIntraday = true;
    config->m_vecRatProofSettings.push_back(washTrade);
    const std::string stock = accountRules(config, BROKER_TYPE_STOCK);
    const std::string futures = accountRules(config, BROKER_TYPE_FUTURE);
    std::cout << "riskcontrol: stock " << stock << "\nriskcontrol: futures " << futures << "\n";
    return check(stock == "反向对敲:日内反向 禁止 |净买入:日内最大净买入 1000000.00元;|", "stock account: " + stock)
        && check(futures == "反向对敲:日内反向 禁止 |期货金额合规-投机:单笔指令最大量20手;|", "futures account: " + futures);
}
// end recipe

// recipe: Show an account group's wash-trade texts
// Only the account group's text names the exempt categories (an account's or a template's lists the checks
// alone); a category the category infos lack shows its id in decimal, and the names are sorted by their bytes.
// The rule is named by the group, its object name is "账号组"; a setting with an empty text (no check on,
// no exempt list, no warn-only or skip-cancelled flag) gives no descriptor at all.
// The group's asset rules (category 12) are the other way round: object name the group name, rule id and rule
// name the CAssetsRC's own (m_nRuleId, m_strRuleName).
// needs: the category infos naming every exempt category (`CCategoryInfo::m_strName`, UTF-8), and a switch of
// `m_ratProofSetting` on (`m_bCheckReverse`, `m_bForbidKnock`, ...) or an exempt list filled.
// without it: a category the infos lack shows the name registered under "qnservice::EKPRcCategoryID", else its
// id ("7"); a setting with no switch and no list: no descriptor at all, not a placeholder; no line. Beside the
// wash-trade rule the group answers an asset-rule placeholder (category 12, empty object name and text) while it
// holds no asset rule: rules() skips it.
// see: riskcontrol.md#what-the-entry-points-need
bool accountGroupWashTrades()
{
    const boost::shared_ptr<CAccountGroupRCConfig> group = boost::make_shared<CAccountGroupRCConfig>();
    group->m_nGroupId = 12;
    group->m_ratProofSetting.m_bCheckReverse = true;
    group->m_ratProofSetting.m_bForbidKnock = true;
    group->m_ratProofSetting.m_vecReverseExemptCategories = {5, 7};
    group->m_ratProofSetting.m_vecKnockExemptCategories = {5};
    RCConfigDataHelper::CategoryInfoMap categories;
    categories[5] = boost::make_shared<CCategoryInfo>();
    categories[5]->m_nCategoryId = 5;
    categories[5]->m_strName = "主板A股";
    const auto found = rules(RCConfigDataHelper::genRCTypeFromAccountGroupRC(group, categories, "量化组"));
    group->m_ratProofSetting = CRatProofSetting();  // no check switched on
    const auto none = rules(RCConfigDataHelper::genRCTypeFromAccountGroupRC(group, categories, "量化组"));
    if (!check(found.size() == 1 && none.empty(), "one wash-trade rule, none without checks")) return false;
    const CRCTypeKey& rule = *found.front();
    std::cout << "riskcontrol: " << rule.m_strRuleName << ":" << rule.m_strDescription << "\n";
    return check(rule.m_strObjectName == "账号组" && rule.m_strRuleName == "量化组" && rule.m_nRuleId == -1
                     && rule.m_eStatusType == 10,
                 "group rule frame")
        && check(rule.m_strDescription == " 反向单交易检查  禁止对敲交易  反向豁免分类: [7,主板A股]  对敲豁免分类: [主板A股] ",
                 "group text: " + rule.m_strDescription);
}
// end recipe

// recipe: Decode a risk-control rule key into its parts
// A descriptor's key is "scope____category____object key____rule id"; an account's object key holds "____" itself,
// and decodeCRCTypeKey gives it back whole. A key of fewer than four parts answers false with the outputs as they
// were: test the answer before reading them.
// needs: a key as `CRCTypeKey::getKey()` writes it: scope, category, object key and rule id joined by "____";
// nothing else.
// without it: fewer than four parts: false, the outputs untouched, no line; parts that are no numbers: true, read
// as 0, no line; ERROR "decodeCRCTypeKey error" only should splitting the key throw.
// see: riskcontrol.md#what-the-entry-points-need
bool decodeRuleKey()
{
    CRCTypeKey rule;
    rule.m_eScopeType = RC_SCOPE_ACCOUNT;
    rule.m_eStatusType = static_cast<EKPRCStatusType>(16);
    rule.m_strObjectKey = "1____20001________0____8001";  // the object key, taken back whole
    rule.m_nRuleId = 4;
    int scope = -9;
    int category = -9;
    int ruleId = -9;
    std::string objectKey = "unset";
    const bool shortKey = RCConfigDataHelper::decodeCRCTypeKey("3____16____501", scope, category, objectKey, ruleId);
    const bool untouched = !shortKey && scope == -9 && objectKey == "unset";
    const bool decoded = RCConfigDataHelper::decodeCRCTypeKey(rule.getKey(), scope, category, objectKey, ruleId);
    std::cout << "riskcontrol: " << rule.getKey() << " -> object " << objectKey << "\n";
    return check(untouched, "three parts: false, outputs untouched")
        && check(decoded && scope == 3 && category == 16 && objectKey == rule.m_strObjectKey && ruleId == 4,
                 "key decoded into scope 3, category 16, the account key, rule 4");
}
// end recipe

// recipe: Describe a holding-ratio rule from its template
// Rule type 1010 (every number of the asset group reads alike) is a JSON array of CAssetsRC objects; the first is
// described, the fields below are all it reads. A term is its category's name, "的", the scope word of
// "scopeKind" (0 "全部", 1 "单只", 2 "单品种", 3 "单一发行方", 4 "单一行业", 5 "单一银行(有托管资格)", 6
// "单一银行(无托管资格)", any other kind "全部"), the hedge names, the field ("fieldId" 17001 takes
// "customFieldName") and " * (coefficient)"; the enabled weights are the base. Hedge names are written only for a
// futures category (CCategoryInfo::m_nKind 1 in the category infos): each of "hedgeFlags" '1' (49) "投机", '2'
// (50) "套利", '3' (51) "套保", in list order, glued with no separator: "股指期货的全部投机套保持仓保证金 * (1.00)".
// Other categories, and one the infos lack, show none whatever "hedgeFlags" holds.
// Each level is a ratio range written around the formula: a lower bound before it, type 1 "10.000000% < [...]" (the
// ratio above 10 %), type 0 "10.000000% > [...]", the opposite; an upper bound after it, type 3 "[...]  <=
// 30.000000%" (two blanks before the operator; type 1 " < ", 0 " > ", 2 " >= ", 4 " != "; how each reads:
// riskcontrol.md#units). Whether a range is what the rule allows or what it flags is the risk server's reading:
// no field or text of the library says. m_vecDetails
// holds one line per level, the description the first level's. A level's "fieldId" is read only with "condition" true:
// it names the field of the level's conditionRange (0: "单位净值", another id its name registered under
// "qnservice::EKPRcFieldID").
// A level carries no action: whether it warns or forbids shows in no text; only the rule's "onlyWarn" adds
// " 只告警不禁止", for the whole rule.
// needs: a template in force (`m_nStatus` 1) of an asset rule type (1010 ...), its text a JSON array of
// `CAssetsRC`; the category infos naming each term's `"categoryId"` (`m_nKind` 1 for the hedge names).
// without it: a category the infos lack reads as its id ("5的单只持仓市值 * (1.00)"), no hedge names; an empty
// text: the placeholder only, INFO "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type 1010: empty text".
// see: riskcontrol.md#rule-templates riskcontrol.md#units
std::string holdingRatioTemplate(int firstLowerType, bool onlyWarn)
{
    return R"([{"ruleId": 7, "ruleName": "单一证券持仓比例", "extraValue": 0,
        "timeRange": {"dateLimit": false, "startDate": "", "endDate": "", "timeLimit": false, "startTime": "", "endTime": ""},
        "triggerCondition": {"enable": false, "items": [], "range": {"lowerType": -1, "upperType": -1}},
        "indexItems": [{"categoryId": 5, "fieldId": 17001, "customFieldName": "持仓市值", "scopeKind": 1,
                        "coefficient": 1.0, "group": 0, "hedgeFlags": [], "frozenIndexDirection": 0}],
        "weights": [{"enable": true, "text": "净资产"}],
        "levels": [
            {"fieldId": 0, "condition": false,
             "ratioRange": {"lowerValue": 0.10, "lowerType": )" + std::to_string(firstLowerType) + R"(, "upperValue": 0, "upperType": -1, "kind": 0}},
            {"fieldId": 0, "condition": true,
             "conditionRange": {"lowerValue": 1.0, "lowerType": 3, "upperValue": 0, "upperType": -1, "kind": 1},
             "ratioRange": {"lowerValue": 0.20, "lowerType": 1, "upperValue": 0, "upperType": -1, "kind": 0}}],
        "warnMultiple": false, "warnMultipleValue": 0, "rebalance": false, "allowAdding": false,
        "onlyWarn": )" + (onlyWarn ? "true" : "false") + "}]";
}

boost::shared_ptr<CRCTypeKey> holdingRatioRule(int id, int firstLowerType, bool onlyWarn)
{
    RCConfigDataHelper::CategoryInfoMap categories;  // without it the term reads "5的单只..."
    categories[5] = boost::make_shared<CCategoryInfo>();
    categories[5]->m_nCategoryId = 5;
    categories[5]->m_strName = "主板A股";
    const RCTypeMap map = RCConfigDataHelper::genRCTypeFromNewRuleRC(
        ruleTemplate(id, 1010, holdingRatioTemplate(firstLowerType, onlyWarn)), categories, RC_SCOPE_ACCOUNT, "host");
    const auto found = rules(map);
    const bool filed = found.size() == 1 && map.begin()->first == "2____" + std::to_string(id) + "____12";
    return filed ? found.front() : boost::shared_ptr<CRCTypeKey>();
}

bool holdingRatioRules()
{
    const std::string formula = "[ 主板A股的单只持仓市值 * (1.00) ] / [ 净资产 ] ";
    const auto above = holdingRatioRule(701, 1, false);
    const auto below = holdingRatioRule(702, 0, false);
    const auto warnOnly = holdingRatioRule(703, 1, true);
    if (!check(above && below && warnOnly, "one rule of category 12 per template")) return false;
    std::cout << "riskcontrol: type 1:" << above->m_strDescription << "\nriskcontrol: type 0:" << below->m_strDescription
              << "\nriskcontrol: onlyWarn:" << warnOnly->m_strDescription << "\n";
    return check(above->m_nRuleId == 7 && above->m_strRuleName == "单一证券持仓比例", "rule 7 and its name")
        && check(above->m_strDescription == "10.000000% < " + formula, "lower type 1: " + above->m_strDescription)
        && check(above->m_vecDetails.size() == 2
                     && above->m_vecDetails[1] == "20.000000% < " + formula + " ( 1.000000 <= 单位净值 )",
                 "the second level with its condition on field 0")
        && check(below->m_strDescription == "10.000000% > " + formula, "lower type 0: " + below->m_strDescription)
        && check(warnOnly->m_strDescription == "10.000000% < " + formula + " 只告警不禁止",
                 "onlyWarn: " + warnOnly->m_strDescription);
}
// end recipe

}  // namespace

int main()
{
    configureLogging();
    const bool ok = remainingDaysTemplate() && wrongTemplates() && stockAndFuturesAccount()
        && accountGroupWashTrades() && decodeRuleKey() && holdingRatioRules();
    return ok ? 0 : 1;
}
