// Rule descriptors: their frame, scope object ids, rule ids, rule keys and the scope and category texts.
#include "riskcontrol/RCConfigDataHelper.h"

#include <cstdint>
#include <cstdlib>
#include <exception>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/make_shared.hpp>
#include <boost/regex.hpp>

#include "helper/ValueToString.h"
#include "records/SubAccountRecords.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The trader type the catalogue asks the type registry's names for.
const int kRegistryTraderType = 1;
// Returned for a code kind other than 0 and 1, so all such compliances share one rule id. It is
// also the upper end of the range of genRuleIdFromString, so it is not reserved for this case.
const int kUnhashedComplianceRuleId = 2147483647;

// The value is a plain int so that one lookup serves both the scope and the category enum.
struct CValueText {
    int value;
    const char* text;
};

const CValueText kScopeTexts[] = {
    {RC_SCOPE_ILLEGAL, "非法值"}, {RC_SCOPE_GLOBAL, "全局"},     {RC_SCOPE_ACCOUNT_GROUP, "账号组"},
    {RC_SCOPE_PRODUCT, "产品"},   {RC_SCOPE_ACCOUNT, "账号"},    {RC_SCOPE_PRODUCT_GROUP, "产品组"},
    {RC_SCOPE_INSTITUTION, "机构"},
};

// Several categories share a text: 6, 9, 17 and 26 read the same. A text therefore can't be turned
// back into its category. A category without a row takes its name from the type registry.
const CValueText kStatusTexts[] = {
    {3, "净值止损"},         {4, "交易限制"},        {5, "价格限制"},           {6, "黑白名单"},
    {9, "黑白名单"},         {17, "黑白名单"},       {26, "黑白名单"},          {7, "合规限制"},
    {13, "合规限制"},        {14, "合规限制"},       {15, "合规限制"},          {16, "合规限制"},
    {18, "合规限制"},        {10, "反向对敲"},       {12, "资产比例"},          {19, "交易参数"},
    {20, "仓位监控"},        {21, "价位监控"},       {25, "大额申报合规"},      {27, "密集交易合规"},
    {28, "拉抬打压合规"},    {29, "价格偏离度合规"}, {30, "虚假申报合规"},      {33, "自买自卖"},
    {34, "非标资产投资限制"}, {35, "投资限制"},      {36, "交易量价额限制"},    {37, "剩余天数控制"},
    {38, "维持涨跌幅限制价格限制"}, {39, "严重异常交易波动监控"}, {41, "交易时间控制"}, {42, "频繁瞬时撤单"},
    {43, "频繁拉抬打压"},    {44, "短时间大额成交"}, {45, "急速虚假申报"},
};

// The array size is deduced, so a new row needs no count changed elsewhere. The first match wins,
// and null means that there is no row, which lets the caller choose its own fallback.
template <size_t N>
const char* findText(const CValueText (&table)[N], int value)
{
    for (const auto& entry : table)
        if (entry.value == value) return entry.text;
    return nullptr;
}

// atoi as the C library gives it, without its undefined overflow: the value of strtol cut to 32 bits.
int leadingInt(const std::string& text)
{
    // Parsing stops at the first character that is no digit: "12x" gives 12, while "abc" and an
    // empty text give 0. The caller can't tell such a 0 from a written one.
    return static_cast<int>(static_cast<uint32_t>(static_cast<unsigned long>(std::strtol(text.c_str(), nullptr, 10))));
}

// The text of the scope digit and object part: digit + object + S + category.
std::string scopeObjectId(int scopeDigit, const std::string& object, const boost::shared_ptr<CRCTypeKey>& key)
{
    // No splitter stands between the digit and the object: scope 2 with object "15" starts as
    // "215". Scope values must stay at one digit, or scope 21 with object "5" would start the same
    // way. The key is dereferenced here, so callers test it first.
    return valueToString(scopeDigit) + object + KEY_SPLITTER + valueToString(static_cast<int>(key->m_eStatusType));
}

// One body for the four account config classes, which need nothing in common but an m_accountInfo
// that accountKeyOf accepts. A null config or key gives an empty id.
template <class Config>
std::string accountScopeObjectId(const boost::shared_ptr<Config>& config, const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!config || !key) return std::string();
    return scopeObjectId(RC_SCOPE_ACCOUNT, accountKeyOf(config->m_accountInfo), key);
}

// Splits by the splitter as a regular expression; false for fewer than four parts, outputs then untouched.
bool decodeRuleKey(const std::string& ruleKey, const std::string& splitter, int& scope, int& category,
                   std::string& objectKey, int& ruleId)
{
    // Because the splitter is compiled as a pattern, a character with a special meaning in regular
    // expressions acts with that meaning. An invalid pattern throws here, before any output is
    // written, and decodeRuleKeyBy catches it.
    const boost::regex pattern(splitter);
    std::vector<std::string> parts;
    // The -1 asks for the text between the matches instead of the matches. A splitter at the very
    // end adds no empty last part, so with "_" the key "3_6_a_" has three parts and is refused
    // below.
    for (boost::sregex_token_iterator it(ruleKey.begin(), ruleKey.end(), pattern, -1), end; it != end; ++it)
        parts.push_back(*it);
    // Four is the least a full key can have: scope, category, one object part and rule id. The
    // test also guards the fixed indexes used below.
    if (parts.size() < 4) return false;
    scope = leadingInt(parts[0]);
    category = leadingInt(parts[1]);
    ruleId = leadingInt(parts.back());
    std::string object = parts[2];
    // The object key may itself contain the splitter, so whatever lies between the category and
    // the last part is joined again. With "_" the key "3_6_a_b_77" gives scope 3, category 6,
    // object "a_b" and rule id 77.
    for (size_t i = 3; i + 1 < parts.size(); ++i) object += splitter + parts[i];
    objectKey = object;
    return true;
}

}  // namespace

// The config has no name because it is not used: a null one works here, unlike in the product,
// group and account versions.
std::string RCConfigDataHelper::getScopeObjectIdFromGlobalRC(const boost::shared_ptr<CGlobalRCConfig>&,
                                                             const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!key) return std::string();
    return scopeObjectId(RC_SCOPE_GLOBAL, "-1", key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromProductRC(const boost::shared_ptr<CProductRCConfig>& config,
                                                              const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!config || !key) return std::string();
    std::string id = scopeObjectId(RC_SCOPE_PRODUCT, valueToString(config->m_nProductId), key);
    // The custom name is added after the category, so the same product gives different ids with
    // and without one. An empty name adds no splitter either, which keeps the plain id unchanged.
    if (!config->m_strCustomName.empty()) id += KEY_SPLITTER + config->m_strCustomName;
    return id;
}

// An empty id for a null config is not an error to fileRCTypeKeys, which would file the
// descriptors under an empty outer key; callers should test the config before they build rules.
std::string RCConfigDataHelper::getScopeObjectIdFromProductGroupRC(
    const boost::shared_ptr<CProductGroupRCConfig>& config, const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!config || !key) return std::string();
    return scopeObjectId(RC_SCOPE_PRODUCT_GROUP, valueToString(config->m_nGroupId), key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromAccountGroupRC(
    const boost::shared_ptr<CAccountGroupRCConfig>& config, const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!config || !key) return std::string();
    return scopeObjectId(RC_SCOPE_ACCOUNT_GROUP, valueToString(config->m_nGroupId), key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromFtAccountRC(const boost::shared_ptr<CFtConfigAccount>& config,
                                                                const boost::shared_ptr<CRCTypeKey>& key)
{
    return accountScopeObjectId(config, key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromFutureAccountRC(
    const boost::shared_ptr<CFutureConfigAccount>& config, const boost::shared_ptr<CRCTypeKey>& key)
{
    return accountScopeObjectId(config, key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromStkAccountRC(const boost::shared_ptr<CStkConfigAccount>& config,
                                                                 const boost::shared_ptr<CRCTypeKey>& key)
{
    return accountScopeObjectId(config, key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromIBankAccountRC(
    const boost::shared_ptr<CIBankRCConfigAccount>& config, const boost::shared_ptr<CRCTypeKey>& key)
{
    return accountScopeObjectId(config, key);
}

// There is no config here: the object part comes from the descriptor, name first and key second.
// Both must be filled in before the id is made, and a changed name leads to a different id.
std::string RCConfigDataHelper::getScopeObjectIdFromInstitutionRC(const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!key) return std::string();
    return scopeObjectId(RC_SCOPE_INSTITUTION, key->m_strObjectName + KEY_SPLITTER + key->m_strObjectKey, key);
}

std::string RCConfigDataHelper::getScopeObjectIdFromNewRc(const boost::shared_ptr<CDralRcTemplate>& rcTemplate,
                                                          const boost::shared_ptr<CRCTypeKey>& key)
{
    if (!rcTemplate || !key) return std::string();
    // Unlike in the other scopes, a splitter follows the leading number, so a control level of
    // more than one digit can't run into the template id.
    return valueToString(rcTemplate->m_nControlLevel) + KEY_SPLITTER + valueToString(rcTemplate->m_nId) +
           KEY_SPLITTER + valueToString(static_cast<int>(key->m_eStatusType));
}

// Starts from a placeholder and fills in the rest except the description, which is left to the
// caller. An empty objectName would leave a descriptor that fileRCTypeKeys takes for a placeholder
// when it is told to drop them.
boost::shared_ptr<CRCTypeKey> RCConfigDataHelper::newRCTypeKey(EKPRCScopeType scope, EKPRCStatusType category,
                                                               const std::string& objectKey,
                                                               const std::string& objectName, int ruleId,
                                                               const std::string& ruleName)
{
    boost::shared_ptr<CRCTypeKey> key = newPlaceholderRCTypeKey(scope, category, objectKey);
    key->m_strObjectName = objectName;
    key->m_nRuleId = ruleId;
    key->m_strRuleName = ruleName;
    key->m_nLimitFlag = 0;
    key->m_strCondition.clear();
    return key;
}

// The empty object name is what marks a placeholder; fileRCTypeKeys looks at nothing else. The
// rule id and rule name keep the values that construction gives them.
boost::shared_ptr<CRCTypeKey> RCConfigDataHelper::newPlaceholderRCTypeKey(EKPRCScopeType scope,
                                                                          EKPRCStatusType category,
                                                                          const std::string& objectKey)
{
    boost::shared_ptr<CRCTypeKey> key = boost::make_shared<CRCTypeKey>();
    key->m_eScopeType = scope;
    key->m_eStatusType = category;
    key->m_strObjectKey = objectKey;
    key->m_strObjectName.clear();
    return key;
}

// Leaves out a descriptor without a text, so the description has to be written before this call.
void RCConfigDataHelper::appendDescribed(const boost::shared_ptr<CRCTypeKey>& key, RCTypeKeyList& out)
{
    if (key && !key->m_strDescription.empty()) out.push_back(key);
}

// Builds a map of two levels, the scope object id outside and the descriptor's own key inside.
// Both texts are computed once, here, so changing a category or object key afterwards does not
// move the descriptor. The map and the list share the same objects.
RCTypeMap RCConfigDataHelper::fileRCTypeKeys(
    const RCTypeKeyList& keys, const std::function<std::string(const boost::shared_ptr<CRCTypeKey>&)>& scopeObjectId,
    bool dropPlaceholders)
{
    RCTypeMap result;
    for (const auto& key : keys) {
        // The null test comes first because the callback and getKey() are called on what passes.
        if (!key || (dropPlaceholders && key->m_strObjectName.empty())) continue;
        // A second descriptor with the same two keys replaces the first, so for duplicates the
        // order of the list decides: the last one stays.
        result[scopeObjectId(key)][key->getKey()] = key;
    }
    return result;
}

boost::shared_ptr<CRCTypeKey> RCConfigDataHelper::genEmptyConfigRcTypeKey(EKPRCScopeType scope,
                                                                          EKPRCStatusType category,
                                                                          boost::shared_ptr<CAccountInfo> account)
{
    return newPlaceholderRCTypeKey(scope, category, accountKeyOf(account));
}

int RCConfigDataHelper::genRuleIdFromString(const std::string& text)
{
    // Java's string hash over signed bytes, in unsigned arithmetic so that it wraps without overflow.
    uint32_t h = 0;
    for (char c : text) {
        if (c == '\0') break;
        // The cast to signed char makes a byte above 127 negative whatever the platform's plain
        // char is, so ids agree between platforms: byte 229 is added as -27. For "ab" the loop
        // gives 97 * 31 + 98 = 3105.
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    }
    // Clearing the top bit keeps the id from 0 to 2147483647. An empty text gives 0, and different
    // texts can share an id.
    return static_cast<int>(h & 0x7FFFFFFFu);
}

int RCConfigDataHelper::genOperationRcRuleId(const COperationRC& rule)
{
    // The id rests on the name alone: renaming a rule changes its id, and two rules with one name
    // share it.
    return genRuleIdFromString(rule.m_strName);
}

int RCConfigDataHelper::genComplianceRuleId(const CFtProductCompliance& compliance)
{
    const std::string* code = nullptr;
    if (compliance.m_nCodeKind == 0) code = &compliance.m_strCode;
    else if (compliance.m_nCodeKind == 1) code = &compliance.m_strSecondCode;
    else return kUnhashedComplianceRuleId;
    // The kind decides which code is hashed and is part of the text too, so equal codes of
    // different kinds hash different texts. Kind 0, code "AB" and flags 3 give "0AB3", hashed to
    // 1494530.
    return genRuleIdFromString(valueToString(compliance.m_nCodeKind) + *code + valueToString(compliance.m_nHedgeFlags));
}

std::string RCConfigDataHelper::rcStatusTypeToString(EKPRCStatusType category)
{
    // The table goes before the registry, so a text here overrides the registry's name for the
    // same category.
    if (const char* text = findText(kStatusTexts, category)) return text;
    return TypeManager::instance()->getEnumItemName("qnservice::EKPRCStatusType", category, kRegistryTraderType);
}

std::string RCConfigDataHelper::rcScopeTypeToString(EKPRCScopeType scope)
{
    const char* text = findText(kScopeTexts, scope);
    return text ? text : "";
}

std::string RCConfigDataHelper::getCategoryName(int categoryId, const CategoryInfoMap& categories)
{
    // The caller's categories take precedence. An id that is absent or maps to a null entry falls
    // through to the registry name.
    const boost::shared_ptr<CCategoryInfo> category = findValueOrDefault(categories, categoryId);
    if (category) return category->m_strName;
    return TypeManager::instance()->getEnumItemName("qnservice::EKPRcCategoryID", categoryId, kRegistryTraderType);
}

// Changes the descriptors in place, so everyone who shares them sees the new name. The map's keys
// are left as they are, even where an outer key was built with another custom name; an empty name
// clears the old one.
void RCConfigDataHelper::replaceRcTypeKeyByPortfolioCustomName(RCTypeMap& map, const std::string& customName)
{
    for (auto& scope : map)
        for (auto& rule : scope.second)
            if (rule.second) rule.second->m_strCustomName = customName;
}

bool RCConfigDataHelper::decodeCRCTypeKey(const std::string& ruleKey, int& scope, int& category,
                                          std::string& objectKey, int& ruleId)
{
    return decodeRuleKeyBy(KEY_SPLITTER, ruleKey, scope, category, objectKey, ruleId);
}

bool RCConfigDataHelper::decodeRuleKeyBy(const std::string& splitter, const std::string& ruleKey, int& scope,
                                         int& category, std::string& objectKey, int& ruleId)
{
    // Turns an exception, such as the one Boost throws for a bad pattern, into false with a log
    // entry. A key with too few parts also returns false but logs nothing.
    try {
        return decodeRuleKey(ruleKey, splitter, scope, category, objectKey, ruleId);
    } catch (...) {
        QN_LOG_FMT(QN_LOG_ERROR, "decodeCRCTypeKey error");
        return false;
    }
}

EKPRCScopeType RCConfigDataHelper::decodeCRCTypeKeyScopeType(const std::string& ruleKey)
{
    std::vector<std::string> parts;
    // Reads the first part alone, so a shortened key works here although decodeCRCTypeKey would
    // refuse it. The split is by characters, not by a pattern. An empty key gives one empty part
    // and hence the scope value 0.
    boost::split(parts, ruleKey, boost::is_any_of(KEY_SPLITTER));
    if (parts.empty()) return RC_SCOPE_ILLEGAL;
    // The number is cast without a range check, so a value that has no enumerator reaches the
    // caller as it is.
    return static_cast<EKPRCScopeType>(leadingInt(parts.front()));
}

}  // namespace qnservice
