// Risk-control rules from rule templates: a host that receives templates (CDralRcTemplate: a rule type number and
// the rule's settings as JSON) and shows each as one readable rule. It describes a remaining-days template, whose
// text is a list of records, a wash-trade template, whose text is one record, and a futures account's black list,
// whose text is a keyed list; then what a host meets at the
// edges: a rule type of no group answers an empty map whatever its text, an empty text of a list group that skips
// empty texts gives the placeholder, and a text that is no JSON raises CJsonParseError only where the rule type
// reads the text. docs/guide/riskcontrol.md, "Risk-control rule catalogue", explains each step.
#include <riskcontrol/RCConfigDataHelper.h>
#include <riskcontrol/RCTemplateReaders.h>
#include <riskcontrol/RCTypeMap.h>
#include <records/RCConfigRecords.h>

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

// As the guide's logging section: UTF-8 character type for the Chinese texts, a console appender at WARN.
void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LayoutPtr layout =
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"));
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(layout));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
}

bool check(bool ok, const std::string& what)
{
    if (!ok) {
        std::cerr << "riskcontrol: " << what << "\n";
    }
    return ok;
}

boost::shared_ptr<CDralRcTemplate> makeTemplate(int id, int ruleType, const std::string& text)
{
    const boost::shared_ptr<CDralRcTemplate> rule = boost::make_shared<CDralRcTemplate>();
    rule->m_nId = id;
    rule->m_nControlLevel = 2;
    rule->m_nRuleType = ruleType;
    rule->m_strRuleText = text;
    rule->m_nStatus = 1;   // only a template in force gives descriptors
    rule->m_bFlag = true;
    return rule;
}

// The descriptors of a result, placeholders (no object name) included.
std::vector<boost::shared_ptr<CRCTypeKey>> descriptorsOf(const RCTypeMap& rules)
{
    std::vector<boost::shared_ptr<CRCTypeKey>> out;
    for (const auto& scope : rules) {
        for (const auto& entry : scope.second) {
            out.push_back(entry.second);
        }
    }
    return out;
}

// Rule type 1110: a list of remaining-days limits (CFutureExpireDays), each element an object of the record's
// fields by name. One template gives one descriptor, that of the first record; the second is not shown.
bool remainingDaysTemplate()
{
    const std::string text = R"([
        {"ruleId": 3, "ruleName": "临近交割", "categoryNames": ["商品期货"],
         "levels": [{"range": {"lowerValue": 0, "lowerType": 1, "upperValue": 5, "upperType": 1, "kind": 1}}]},
        {"ruleId": 4, "ruleName": "second rule, not shown"}
    ])";
    const RCTypeMap rules = RCConfigDataHelper::genRCTypeFromNewRuleRC(
        makeTemplate(501, 1110, text), RCConfigDataHelper::CategoryInfoMap(), RC_SCOPE_ACCOUNT, "host");
    const std::vector<boost::shared_ptr<CRCTypeKey>> keys = descriptorsOf(rules);
    if (!check(rules.size() == 1 && keys.size() == 1 && keys[0], "rule type 1110: not one descriptor")) {
        return false;
    }
    const CRCTypeKey& rule = *keys[0];
    std::cout << "riskcontrol: template 501 (" << rules.begin()->first << ") " << rule.m_strRuleName << ":"
              << rule.m_strDescription << "\n";
    return check(rule.m_nRuleId == 3 && rule.m_strRuleName == "临近交割", "rule type 1110: not the first record")
        && check(rule.m_eStatusType == 37 && rule.m_strObjectKey == "501" && rule.m_strObjectName == "2",
                 "rule type 1110: unexpected category or object")
        && check(rule.m_strCallerText == "host" && rule.m_nTemplateFlag == 1, "rule type 1110: not marked")
        && check(rule.m_strDescription == " [商品期货] 0.000000 <  < 5.000000", "rule type 1110: unexpected text");
}

// A template that describes one rule: its category, rule name and text are as expected.
bool oneRule(int id, int ruleType, const std::string& text, int category, const std::string& ruleName,
             const std::string& description)
{
    const std::vector<boost::shared_ptr<CRCTypeKey>> keys = descriptorsOf(RCConfigDataHelper::genRCTypeFromNewRuleRC(
        makeTemplate(id, ruleType, text), RCConfigDataHelper::CategoryInfoMap(), RC_SCOPE_ACCOUNT, "host"));
    if (!check(keys.size() == 1 && keys[0], "rule type " + std::to_string(ruleType) + ": not one descriptor")) {
        return false;
    }
    std::cout << "riskcontrol: template " << id << " " << keys[0]->m_strRuleName << ":" << keys[0]->m_strDescription
              << "\n";
    return check(keys[0]->m_eStatusType == category && keys[0]->m_strRuleName == ruleName
                     && keys[0]->m_strDescription == description,
                 "rule type " + std::to_string(ruleType) + ": unexpected rule");
}

// Rule type 1100: one wash-trade setting (CRatProofSetting), an object rather than a list. Rule type 1000: a keyed
// list, key and record in turn, each record naming its class by "_typeId" (23458, a futures account's lists,
// CFutureConfigAccount). Records of one keyed list share one rule key: a later one replaces the one before it, so
// a host sends one account record per template.
bool oneRecordTemplates()
{
    return oneRule(502, 1100, R"({"ruleId": 8, "checkReverse": true, "intraday": true})", 10, "反向对敲",
                   "日内反向 禁止 ")
        && oneRule(507, 1000, R"([1, {"_typeId": 23458, "codeList": {"blackCodes": ["cu2405", "ag2406"]}}])", 17,
                   "期货", "黑名单: [ag2406,cu2405] ");
}

// What a host meets at the edges of the table of rule types.
bool edges()
{
    const RCConfigDataHelper::CategoryInfoMap none;
    // 1003 lies inside 1000 to 1162 but in no group: an empty map, and its text is not even parsed.
    const bool ungrouped =
        RCConfigDataHelper::genRCTypeFromNewRuleRC(makeTemplate(503, 1003, "not json"), none, RC_SCOPE_ACCOUNT, "")
            .empty();
    // A template not in force: an empty map.
    const boost::shared_ptr<CDralRcTemplate> idle = makeTemplate(504, 1110, "[]");
    idle->m_nStatus = 0;
    const bool notInForce = RCConfigDataHelper::genRCTypeFromNewRuleRC(idle, none, RC_SCOPE_ACCOUNT, "").empty();
    // 1110 skips an empty text: the builder's placeholder, with no object name, which a user interface skips.
    const std::vector<boost::shared_ptr<CRCTypeKey>> empty = descriptorsOf(
        RCConfigDataHelper::genRCTypeFromNewRuleRC(makeTemplate(505, 1110, ""), none, RC_SCOPE_ACCOUNT, ""));
    const bool placeholder = empty.size() == 1 && empty[0] && empty[0]->m_strObjectName.empty();
    // 1150 reads even an empty text, and an empty text is no JSON: both raise.
    int raised = 0;
    for (const char* text : {"", "[{\"levels\": "}) {
        try {
            RCConfigDataHelper::genRCTypeFromNewRuleRC(makeTemplate(506, 1150, text), none, RC_SCOPE_ACCOUNT, "");
        } catch (const CJsonParseError& error) {
            ++raised;
            std::cout << "riskcontrol: rule type 1150, text \"" << text << "\": " << error.what() << "\n";
        }
    }
    return check(ungrouped, "rule type 1003 gave descriptors") && check(notInForce, "status 0 gave descriptors")
        && check(placeholder, "rule type 1110 with no text: no placeholder")
        && check(raised == 2, "rule type 1150: a text that is no JSON did not raise");
}

}  // namespace

int main()
{
    configureLogging();
    const bool ok = remainingDaysTemplate() && oneRecordTemplates() && edges();
    return ok ? 0 : 1;
}
