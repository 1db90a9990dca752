// Entry point of rule templates: the template's JSON settings read by its rule type and described by the builder
// of that rule family; each builder call keeps its first descriptor.
#include "riskcontrol/RCConfigDataHelper.h"

#include <algorithm>
#include <functional>
#include <string>

#include <boost/pointer_cast.hpp>

#include "helper/LogOnceKeys.h"
#include "helper/ValueToString.h"
#include "riskcontrol/RCTemplateReaders.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const int kTemplateInForce = 1;
// The rule name of the account black/white lists of a template, whatever the account's class.
const char* const kTemplateListRuleName = "期货";

// What every builder call of a template is given, and where its first descriptor goes.
struct CTemplateCall {
    const std::string& text;
    bool read;  // whether the group reads this text
    EKPRCScopeType scope;
    std::string objectKey;
    std::string objectName;
    const RCConfigDataHelper::CategoryInfoMap& categories;
    std::function<void(const RCConfigDataHelper::RCTypeKeyList&)> keepFirst;
};

template <class R>
using ListBuilder = void (*)(const std::vector<R>&, RCConfigDataHelper::RCTypeKeyList&, EKPRCScopeType,
                             const std::string&, const std::string&, const RCConfigDataHelper::CategoryInfoMap&);

// What a group's describe step answers for a text it did not read.
constexpr int kTextNotRead = -1;

// A group whose text holds a list of one record class, described by one builder call. Answers the element type
// of the text, or kTextNotRead.
template <class R>
int describeTemplateList(const CTemplateCall& call, ListBuilder<R> builder)
{
    std::vector<R> records;
    const int type = call.read ? readRcTemplateText(call.text, records) : kTextNotRead;
    RCConfigDataHelper::RCTypeKeyList working;
    builder(records, working, call.scope, call.objectKey, call.objectName, call.categories);
    call.keepFirst(working);
    return type;
}

// Rule types said at INFO, at most; past them the lines are DEBUG.
constexpr std::size_t kRuleTypesSaid = 1024;

int ruleTypeOnceLevel(char cause, int ruleType)
{
    // Never destroyed: a host's static destructor may still describe a template at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(kRuleTypesSaid);
    return said->onceLevel(std::string(1, cause) + std::to_string(ruleType),
                           "RCConfigDataHelper::genRCTypeFromNewRuleRC :", "rule types");
}

// A warn-only switch the rule type's records do not have ("onlyWarn" in an expiry-days list) is dropped by the
// reader: the text then reads as a forbidding rule. Said once per rule type and key.
void noteUnreadWarnOnly(const CDralRcTemplate& rcTemplate, const std::string& groupKey)
{
    for (const char* key : {"onlyWarn", "warnOnly"}) {
        if (key == groupKey || rcTemplate.m_strRuleText.find(std::string("\"") + key + "\"") == std::string::npos) {
            continue;
        }
        const std::string reads = groupKey.empty() ? std::string("its records have no warn-only switch")
                                                   : "its records take the warn-only switch as \"" + groupKey + "\"";
        QN_LOG_FMT(ruleTypeOnceLevel(key[0] == 'o' ? 'o' : 'w', rcTemplate.m_nRuleType),
                   "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type {0}: {1}, so \"{2}\" in template {3} is "
                   "not read: its text reads as a rule that forbids",
                   rcTemplate.m_nRuleType, reads, key, rcTemplate.m_nId);
    }
}

const char* jsonTypeName(int type)
{
    switch (type) {
    case bson::kObject:
        return "an object";
    case bson::kArray:
        return "an array";
    case bson::kString:
        return "a text";
    case bson::kBool:
        return "true or false";
    case bson::kNull:
        return "null";
    case bson::kNumberDouble:
    case bson::kNumberInt:
    case bson::kNumberLong:
        return "a number";
    default:
        return "another value";
    }
}

// The lists of an account record of a template, by the record's class; false for a record of another class.
struct CAccountLists {
    const CStkRestrictCategory* categories = nullptr;
    const CStkRestrictList* list = nullptr;
    bool noSellLimit = false;
};

template <class R>
bool accountListsOf(const boost::shared_ptr<IData>& record, const CStkRestrictList R::*list, CAccountLists& out)
{
    const boost::shared_ptr<R> typed = boost::dynamic_pointer_cast<R>(record);
    if (!typed) return false;
    out.categories = &typed->m_categories;
    out.list = &((*typed).*list);
    out.noSellLimit = typed->m_bNoSellLimit;
    return true;
}

bool templateAccountLists(const boost::shared_ptr<IData>& record, CAccountLists& out)
{
    if (!record) return false;
    switch (record->getBaseId()) {
    case RECORD_STK_CONFIG_ACCOUNT:
        return accountListsOf(record, &CStkConfigAccount::m_codeList, out);
    case RECORD_FUTURE_CONFIG_ACCOUNT:
        return accountListsOf(record, &CFutureConfigAccount::m_codeList, out);
    case RECORD_IBANK_RC_CONFIG_ACCOUNT:
        return accountListsOf(record, &CIBankRCConfigAccount::m_tradeList, out);
    default:
        return false;
    }
}

}  // namespace

RCTypeMap RCConfigDataHelper::genRCTypeFromNewRuleRC(const boost::shared_ptr<CDralRcTemplate>& rcTemplate,
                                                     const CategoryInfoMap& categories, EKPRCScopeType scope,
                                                     const std::string& callerText)
{
    if (!rcTemplate || rcTemplate->m_nStatus != kTemplateInForce) return RCTypeMap();

    // The rule families of templates: their rule types, whether an empty text is read, and how the text is read
    // and described.
    // The describe step answers the element type of the text, or kTextNotRead; `type` and `shape` are the type
    // the group reads and its words for the lines below.
    struct CTemplateGroup {
        std::vector<int> ruleTypes;
        bool readEmptyText;
        int (*describe)(const CTemplateCall&);
        int type;
        const char* shape;
        // The key of the records' warn-only switch, "" for records with none, nullptr where not checked.
        const char* warnOnlyKey;
    };
    static const CTemplateGroup groups[] = {
        {{1000, 1001, 1002}, true,
         [](const CTemplateCall& call) {
             // A keyed list of account records, visited in key order; one builder call per account.
             std::map<int, boost::shared_ptr<IData>> records;
             const int type = readRcTemplateText(call.text, records);
             for (const auto& entry : records) {
                 CAccountLists lists;
                 if (!templateAccountLists(entry.second, lists)) continue;
                 RCTypeKeyList working;
                 genRCTypeFromFtBlackWhiteRC(*lists.categories, *lists.list, working, call.scope, call.objectKey,
                                             call.objectName, call.categories, lists.noSellLimit,
                                             kTemplateListRuleName);
                 call.keepFirst(working);
             }
             return type;
         },
         bson::kArray, "an array of alternating integer keys and account records", nullptr},
        {{1010, 1011, 1012, 1020, 1021, 1022, 1023, 1030, 1031, 1032, 1033, 1040, 1050, 1160, 1161}, false,
         [](const CTemplateCall& call) { return describeTemplateList<CAssetsRC>(call, &genRCTypeFromAssetsRC); },
         bson::kArray, "an array of CAssetsRC objects", "onlyWarn"},
        {{1060, 1061, 1062, 1070, 1071, 1072, 1073, 1080, 1081, 1082, 1162}, true,
         [](const CTemplateCall& call) {
             return describeTemplateList<CTradePriceVolumnLimitInfo>(call, &genRCTypeTradePriceVolumnLimitsRC);
         },
         bson::kArray, "an array of CTradePriceVolumnLimitInfo objects", ""},
        {{1100, 1101, 1102}, true,
         [](const CTemplateCall& call) {
             // One wash-trade setting, described as a list of it; a text without one gives the placeholder.
             boost::shared_ptr<CRatProofSetting> setting;
             const int type = readRcTemplateText(call.text, setting);
             std::vector<CRatProofSetting> settings;
             if (setting) settings.push_back(*setting);
             RCTypeKeyList working;
             genRCTypeTradeKnockLimitPRC(settings, working, call.scope, call.objectKey, call.objectName,
                                         call.categories);
             call.keepFirst(working);
             return type;
         },
         bson::kObject, "one CRatProofSetting object", "warnOnly"},
        {{1110, 1111}, false,
         [](const CTemplateCall& call) {
             return describeTemplateList<CFutureExpireDays>(call, &genRCTypeExpireDayRC);
         },
         bson::kArray, "an array of CFutureExpireDays objects", ""},
        {{1150}, true,
         [](const CTemplateCall& call) { return describeTemplateList<CStopLossRC>(call, &genRCSetStopLossRC); },
         bson::kArray, "an array of CStopLossRC objects", ""},
    };

    const CTemplateGroup* group = nullptr;
    for (const CTemplateGroup& candidate : groups) {
        if (std::find(candidate.ruleTypes.begin(), candidate.ruleTypes.end(), rcTemplate->m_nRuleType) !=
            candidate.ruleTypes.end()) {
            group = &candidate;
            break;
        }
    }
    if (!group) {
        QN_LOG_FMT(ruleTypeOnceLevel('u', rcTemplate->m_nRuleType),
                   "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type {0} gives no descriptors (unknown rule "
                   "type), template {1} answered an empty map",
                   rcTemplate->m_nRuleType, rcTemplate->m_nId);
        return RCTypeMap();
    }

    if (group->warnOnlyKey) {
        noteUnreadWarnOnly(*rcTemplate, group->warnOnlyKey);
    }

    RCTypeKeyList keys;
    const int templateFlag = rcTemplate->m_bFlag ? 1 : 0;
    const CTemplateCall call{rcTemplate->m_strRuleText,
                             group->readEmptyText || !rcTemplate->m_strRuleText.empty(),
                             scope,
                             valueToString(rcTemplate->m_nId),
                             enumItemName("qnservice::EKpRcControlLevelType", rcTemplate->m_nControlLevel),
                             categories,
                             [&](const RCTypeKeyList& working) {
                                 if (working.empty() || !working.front()) return;
                                 const boost::shared_ptr<CRCTypeKey>& first = working.front();
                                 first->m_strCallerText = callerText;
                                 first->m_nTemplateFlag = templateFlag;
                                 keys.push_back(first);
                             }};
    const int type = group->describe(call);
    if (type != group->type) {
        // Group A answers nothing without records; the list groups answer their placeholder.
        const char* const answer = keys.empty() ? "an empty map" : "the placeholder descriptor only";
        if (type == kTextNotRead) {
            QN_LOG_FMT(ruleTypeOnceLevel('e', rcTemplate->m_nRuleType),
                       "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type {0}: empty text, not read (the group "
                       "reads {1}), template {2} answered {3}",
                       rcTemplate->m_nRuleType, group->shape, rcTemplate->m_nId, answer);
        } else {
            QN_LOG_FMT(ruleTypeOnceLevel('s', rcTemplate->m_nRuleType),
                       "RCConfigDataHelper::genRCTypeFromNewRuleRC : rule type {0}: text of the wrong shape ({1}), "
                       "not read (the group reads {2}), template {3} answered {4}",
                       rcTemplate->m_nRuleType, jsonTypeName(type), group->shape, rcTemplate->m_nId, answer);
        }
    }
    return fileRCTypeKeys(keys, [&rcTemplate](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromNewRc(rcTemplate, key);
    });
}

}  // namespace qnservice
