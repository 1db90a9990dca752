// Entry point of rule templates: the template's JSON settings read by its rule type and described by the builder
// of that rule family; each builder call keeps its first descriptor.
#include "riskcontrol/RCConfigDataHelper.h"

#include <algorithm>
#include <functional>

#include <boost/pointer_cast.hpp>

#include "helper/ValueToString.h"
#include "riskcontrol/RCTemplateReaders.h"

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

// A group whose text holds a list of one record class, described by one builder call.
template <class R>
void describeTemplateList(const CTemplateCall& call, ListBuilder<R> builder)
{
    std::vector<R> records;
    if (call.read) parseRcRecordFromJson(call.text, records);
    RCConfigDataHelper::RCTypeKeyList working;
    builder(records, working, call.scope, call.objectKey, call.objectName, call.categories);
    call.keepFirst(working);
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
    struct CTemplateGroup {
        std::vector<int> ruleTypes;
        bool readEmptyText;
        void (*describe)(const CTemplateCall&);
    };
    static const CTemplateGroup groups[] = {
        {{1000, 1001, 1002}, true,
         [](const CTemplateCall& call) {
             // A keyed list of account records, visited in key order; one builder call per account.
             std::map<int, boost::shared_ptr<IData>> records;
             parseRcRecordFromJson(call.text, records);
             for (const auto& entry : records) {
                 CAccountLists lists;
                 if (!templateAccountLists(entry.second, lists)) continue;
                 RCTypeKeyList working;
                 genRCTypeFromFtBlackWhiteRC(*lists.categories, *lists.list, working, call.scope, call.objectKey,
                                             call.objectName, call.categories, lists.noSellLimit,
                                             kTemplateListRuleName);
                 call.keepFirst(working);
             }
         }},
        {{1010, 1011, 1012, 1020, 1021, 1022, 1023, 1030, 1031, 1032, 1033, 1040, 1050, 1160, 1161}, false,
         [](const CTemplateCall& call) { describeTemplateList<CAssetsRC>(call, &genRCTypeFromAssetsRC); }},
        {{1060, 1061, 1062, 1070, 1071, 1072, 1073, 1080, 1081, 1082, 1162}, true,
         [](const CTemplateCall& call) {
             describeTemplateList<CTradePriceVolumnLimitInfo>(call, &genRCTypeTradePriceVolumnLimitsRC);
         }},
        {{1100, 1101, 1102}, true,
         [](const CTemplateCall& call) {
             // One wash-trade setting, described as a list of it; a text without one gives the placeholder.
             boost::shared_ptr<CRatProofSetting> setting;
             parseRcRecordFromJson(call.text, setting);
             std::vector<CRatProofSetting> settings;
             if (setting) settings.push_back(*setting);
             RCTypeKeyList working;
             genRCTypeTradeKnockLimitPRC(settings, working, call.scope, call.objectKey, call.objectName,
                                         call.categories);
             call.keepFirst(working);
         }},
        {{1110, 1111}, false,
         [](const CTemplateCall& call) { describeTemplateList<CFutureExpireDays>(call, &genRCTypeExpireDayRC); }},
        {{1150}, true, [](const CTemplateCall& call) { describeTemplateList<CStopLossRC>(call, &genRCSetStopLossRC); }},
    };

    const CTemplateGroup* group = nullptr;
    for (const CTemplateGroup& candidate : groups) {
        if (std::find(candidate.ruleTypes.begin(), candidate.ruleTypes.end(), rcTemplate->m_nRuleType) !=
            candidate.ruleTypes.end()) {
            group = &candidate;
            break;
        }
    }
    if (!group) return RCTypeMap();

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
    group->describe(call);
    return fileRCTypeKeys(keys, [&rcTemplate](const boost::shared_ptr<CRCTypeKey>& key) {
        return getScopeObjectIdFromNewRc(rcTemplate, key);
    });
}

}  // namespace qnservice
