#pragma once
// RCConfigDataHelper: the risk-control rule catalogue. Turns the risk-control configuration of every scope into
// rule descriptors (CRCTypeKey) with readable texts, files them in an RCTypeMap and reads their keys back.
//
// Static members only, grouped by topic below; each topic is defined in its own RCConfigDataHelper<Topic>.cpp,
// so a new rule kind is one section appended here and one source file. The tests reach the private members
// through RCConfigDataHelperTestPeer (tests/riskcontrol/).

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"
#include "records/RCConfigRecords.h"
#include "records/RCGlobalRecords.h"
#include "records/RCLimitRecords.h"
#include "records/RCRuleRecords.h"
#include "riskcontrol/RCTypeMap.h"

namespace qnservice {

class CAccountInfo;
class CFtConfigAccount;

class RCConfigDataHelper {
public:
    RCConfigDataHelper() = delete;

    typedef std::vector<boost::shared_ptr<CRCTypeKey>> RCTypeKeyList;
    // Category id (the int a rule holds, e.g. CStkRestrictCategory::m_vecBlackCategories) -> its info; the
    // host builds it: the library links no industry code (InstrumentHelper::getIndustryInfos, text) to an id.
    // m_strName is copied into the UTF-8 texts byte for byte, unconverted: give UTF-8 (GBK loader names need
    // converting first, in place: utils::safeGbk2Utf8(name), which takes a std::string&; else the texts mix
    // encodings). A member type: outside the class write RCConfigDataHelper::CategoryInfoMap (NameByCode too).
    typedef std::map<int, boost::shared_ptr<CCategoryInfo>> CategoryInfoMap;
    typedef std::map<std::string, std::string> NameByCode;
    typedef std::map<int, std::string> NameByCategory;

    // ---- Descriptors, scope object ids and rule keys (RCConfigDataHelperKeys.cpp) --------------------------

    // Scope object ids: the scope digit and the object part glued (no splitter between them), then KEY_SPLITTER
    // and the category: product 501, category 5 gives "2501____5"; a product's custom name is appended after
    // another KEY_SPLITTER ("2501____5____组合A"). Global rules take the object part "-1" whatever they belong to
    // ("0-1____12" for a single product's global asset rule too: the product is in the rule key only). A null
    // descriptor, or a null configuration where one is read, gives the empty text.
    static std::string getScopeObjectIdFromGlobalRC(const boost::shared_ptr<CGlobalRCConfig>& config,
                                                    const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of a product rule: "2", the product id, KEY_SPLITTER and the category, then KEY_SPLITTER
    // and the custom name when the product has one; empty for a null configuration or descriptor.
    static std::string getScopeObjectIdFromProductRC(const boost::shared_ptr<CProductRCConfig>& config,
                                                     const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of a product-group rule: "4", the group id, KEY_SPLITTER and the category; empty for a
    // null configuration or descriptor.
    static std::string getScopeObjectIdFromProductGroupRC(const boost::shared_ptr<CProductGroupRCConfig>& config,
                                                          const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of an account-group rule: "1", the group id, KEY_SPLITTER and the category; empty for a
    // null configuration or descriptor.
    static std::string getScopeObjectIdFromAccountGroupRC(const boost::shared_ptr<CAccountGroupRCConfig>& config,
                                                          const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of an account rule: "3", the key of the configuration's account (empty without one),
    // KEY_SPLITTER and the category; empty for a null configuration or descriptor.
    static std::string getScopeObjectIdFromFtAccountRC(const boost::shared_ptr<CFtConfigAccount>& config,
                                                       const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of a futures account's list rule: "3", the account key (empty without an account),
    // KEY_SPLITTER and the category; empty for a null configuration or descriptor.
    static std::string getScopeObjectIdFromFutureAccountRC(const boost::shared_ptr<CFutureConfigAccount>& config,
                                                           const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of a securities account's list rule: "3", the account key (empty without an account),
    // KEY_SPLITTER and the category; empty for a null configuration or descriptor.
    static std::string getScopeObjectIdFromStkAccountRC(const boost::shared_ptr<CStkConfigAccount>& config,
                                                        const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of an inter-bank account rule: "3", the account key (empty without an account),
    // KEY_SPLITTER and the category; empty for a null configuration or descriptor.
    static std::string getScopeObjectIdFromIBankAccountRC(const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                          const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of an institution rule, read from the descriptor alone: "5", its object name,
    // KEY_SPLITTER, its object key, KEY_SPLITTER and the category; empty for a null descriptor.
    static std::string getScopeObjectIdFromInstitutionRC(const boost::shared_ptr<CRCTypeKey>& key);
    // The scope object id of a rule template's descriptor: the template's control level, its id and the category,
    // joined by KEY_SPLITTER (no scope digit: "2____601____37"); empty for a null template or descriptor. One
    // template described at institution, product and account scope gets the same id each time: only the
    // descriptor's m_eScopeType and its rule key differ.
    static std::string getScopeObjectIdFromNewRc(const boost::shared_ptr<CDralRcTemplate>& rcTemplate,
                                                 const boost::shared_ptr<CRCTypeKey>& key);

    // A placeholder descriptor of an account: scope, category and the account's key (empty for no account).
    static boost::shared_ptr<CRCTypeKey> genEmptyConfigRcTypeKey(EKPRCScopeType scope, EKPRCStatusType category,
                                                                 boost::shared_ptr<CAccountInfo> account);

    // The rule id of a trading limit: the non-negative 31-bit string hash of its name (h = h x 31 + byte, over the
    // bytes as signed chars, in 32-bit arithmetic, then the low 31 bits; for ASCII, Java's String.hashCode &
    // 0x7FFFFFFF).
    static int genOperationRcRuleId(const COperationRC& rule);
    // The rule id of a product compliance: the same hash as genOperationRcRuleId over the decimal code kind, the
    // code (first code for kind 0, second for kind 1) and the decimal hedge flags, glued ("0" "cu" "1" hashes
    // "0cu1"); 2147483647 for any other code kind.
    static int genComplianceRuleId(const CFtProductCompliance& compliance);

    // The display name of a rule category ("黑白名单", "合规限制", 41 "交易时间控制", ...); for a category the
    // table lacks, the type registry's name of the enum item, and the library registers none: 24 (enhanced
    // frequency limits) and any unknown category answer the number as text ("24").
    static std::string rcStatusTypeToString(EKPRCStatusType category);
    // The display name of a scope: -1 "非法值", 0 "全局", 1 "账号组", 2 "产品", 3 "账号", 4 "产品组", 5 "机构";
    // empty for a value outside the enum.
    static std::string rcScopeTypeToString(EKPRCScopeType scope);

    // Sets m_strCustomName of every descriptor in the map (null entries are skipped). Despite the name no key
    // changes: the map's scope object ids and the descriptors' rule keys stay as they were. The scope object id
    // that carries a product's custom name is getScopeObjectIdFromProductRC's.
    static void replaceRcTypeKeyByPortfolioCustomName(RCTypeMap& map, const std::string& customName);

    // Reads a rule key back: scope, category, object key (which may hold KEY_SPLITTER) and rule id. False, outputs
    // untouched, for a key of fewer than four parts. Scope, category and rule id are atoi of their parts, so parts
    // that are no numbers read 0 and the answer is still true, no line ("x____y____z____w": 0, 0, "z", 0).
    static bool decodeCRCTypeKey(const std::string& ruleKey, int& scope, int& category, std::string& objectKey,
                                 int& ruleId);
    // The scope of a rule key: atoi of the text before the first character of KEY_SPLITTER (each of its characters
    // splits here), so leading blanks and a sign are taken (" 3" gives 3, "-1" -1); 0 for the empty text or a key
    // that starts with no number.
    static EKPRCScopeType decodeCRCTypeKeyScopeType(const std::string& ruleKey);

private:
    friend class RCConfigDataHelperTestPeer;

    static int genRuleIdFromString(const std::string& text);
    static std::string getCategoryName(int categoryId, const CategoryInfoMap& categories);
    // decodeCRCTypeKey with the splitter given: a splitter that is no valid pattern is logged and gives false.
    static bool decodeRuleKeyBy(const std::string& splitter, const std::string& ruleKey, int& scope, int& category,
                                std::string& objectKey, int& ruleId);

    // The frame of every builder: a new descriptor with its common fields (no condition, limit flag 0), and a
    // placeholder (scope, category and object key only).
    static boost::shared_ptr<CRCTypeKey> newRCTypeKey(EKPRCScopeType scope, EKPRCStatusType category,
                                                      const std::string& objectKey, const std::string& objectName,
                                                      int ruleId, const std::string& ruleName);
    static boost::shared_ptr<CRCTypeKey> newPlaceholderRCTypeKey(EKPRCScopeType scope, EKPRCStatusType category,
                                                                 const std::string& objectKey);
    // Appends the descriptor when its description is not empty.
    static void appendDescribed(const boost::shared_ptr<CRCTypeKey>& key, RCTypeKeyList& out);
    // Files the descriptors of an entry point: null ones skipped, a later equal key replacing an earlier one;
    // with dropPlaceholders also those without an object name.
    static RCTypeMap fileRCTypeKeys(
        const RCTypeKeyList& keys,
        const std::function<std::string(const boost::shared_ptr<CRCTypeKey>&)>& scopeObjectId,
        bool dropPlaceholders = false);

    // ---- Shared conversions and look-ups (header only) -----------------------------------------------------

    // The mapped pointer, or the fallback when the key is absent.
    template <class T>
    static boost::shared_ptr<T> findValueOrDefault(const std::map<int, boost::shared_ptr<T>>& map, int key,
                                                   const boost::shared_ptr<T>& fallback = boost::shared_ptr<T>())
    {
        auto it = map.find(key);
        return it == map.end() ? fallback : it->second;
    }

public:
    // ---- Condition, range and parameter texts (RCConfigDataHelperTexts.cpp) --------------------------------

    // The bounds of a range around a name; with nameFirst the name leads each bound. Kind 0 (a missing "kind"
    // too) shows each bound x 100 with "%" whatever the name measures (1000000 reads "100000000.000000%").
    // Any other kind writes each bound with six decimals ("1704067200.000000 <= Delta"), except under the name
    // "有效时间", whose bounds are read as seconds since the epoch and written "YYYY-MM-DD HH:MM:SS" in China time
    // (UTC+8) whatever TZ says: 1704067200 gives "2024-01-01 08:00:00". The name decides, not the kind.
    static std::string valueRangeToString(const CValueRange& range, const std::string& name, bool nameFirst);
    // The display text of a condition type: "无" for RC_CONDITION_NONE, "满足" or "不满足" (by `met`) for
    // RC_CONDITION_MET, empty for any other type.
    static std::string genConditionText(const EKPRCConditionType& type, bool met);

private:
    static std::string quarterValueRangeToString(const CValueRange& range, const std::string& name);
    // "日期: <d>, 时间: <t>, 条件: <c>"; each range "<start> 至 <end>", "<start> 以后" or "<end> 以前" with one end,
    // "-" when off or without ends ("日期: 20240101 至 20241231, 时间: 09:30:00 至 14:57:00, 条件: 无限制"); resets
    // the descriptor's limit flag when nothing limits the rule.
    static std::string genCondition(const CTimeRangeLimit& timeRange, const CTriggerCondition& trigger,
                                    const boost::shared_ptr<CRCTypeKey>& descriptor);
    static std::string hedgeTypeToString(const EKPRCHedgeFlagType& flags);
    static std::string getTradeParamFieldName(int fieldId);
    static std::string getTradeParamList(const CTradeParamsRC& params);
    static std::string getinvestParamList(const CInvestLimit& limit);
    static void genPraticipationDescribe(std::stringstream& out, const CParticipationLimit& limit);

    // The text of an operator code, empty for a code outside 0 to 4.
    static std::string operatorText(int code);
    // The text of one bound's value: a percentage for kind 0, a date and time for "有效时间", else six decimals.
    static std::string boundValueText(const CValueRange& range, double value, const std::string& name);

    // ---- Black and white lists (RCConfigDataHelperBlackWhite.cpp) ------------------------------------------

    static void genRCTypeFromBlackWhiteRC(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                          RCTypeKeyList& out, EKPRCScopeType scope, const std::string& objectKey,
                                          const std::string& objectName, const CategoryInfoMap& categories,
                                          bool noSellLimit, const std::string& ruleName,
                                          const EKpTraderType& traderType);
    static void genRCTypeFromBlackWhiteRCForGlobal(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                                   bool noSellLimit, const std::string& objectKey,
                                                   const std::string& ruleName, RCTypeKeyList& out,
                                                   const CategoryInfoMap& categories);
    static void genRCTypeFromFtBlackWhiteRC(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                            RCTypeKeyList& out, EKPRCScopeType scope, const std::string& objectKey,
                                            const std::string& objectName, const CategoryInfoMap& categories,
                                            bool noSellLimit, const std::string& ruleName);
    static void genRCTypeFromBankBlackWhiteRC(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                              RCTypeKeyList& out, EKPRCScopeType scope, const std::string& objectKey,
                                              const std::string& objectName, bool noSellLimit,
                                              const NameByCode& codeNames, const NameByCategory& categoryNames);
    static void genRCTypeFromIBankBlackWhiteRC(const CStkRestrictCategory& category, const CStkRestrictList& tradeList,
                                               const CStkRestrictList& counterparties, RCTypeKeyList& out,
                                               EKPRCScopeType scope, const std::string& objectKey,
                                               const std::string& objectName, const CategoryInfoMap& categories,
                                               bool noSellLimit, int options,
                                               const CStkRestrictList& secondCounterparties,
                                               const NameByCode& secondCounterpartyNames,
                                               const NameByCode& counterpartyNames);
    // "黑名单: [...] " and the other lists: category names and codes, once each, in byte order; a code exactly as
    // filed ("600519" stays "600519"). A code or category on both the black and the white list is in both texts:
    // no precedence, no line. Pledged entries carry their repo type's prefix: 0 "质押式_", 1 "买断式_", others none.
    static std::string genBlackWhiteDesc(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                         const CategoryInfoMap& categories, int kind);
    // The same for the inter-bank lists, "BANK" in a code shown as "INTERBANK"; their repo types are numbered apart:
    // 1 "质押式_", 2 "买断式_", 3 both, others none, said at INFO once per value.
    static std::string genIBankBlackWhiteDesc(const CStkRestrictCategory& category, const CStkRestrictList& tradeList,
                                              const CStkRestrictList& counterparties,
                                              const CategoryInfoMap& categories, const NameByCode& counterpartyNames,
                                              const CStkRestrictList& secondCounterparties,
                                              const NameByCode& secondCounterpartyNames, int kind);
    static std::string genBankBlackWhiteDesc(const CStkRestrictCategory& category, const CStkRestrictList& list,
                                             const NameByCode& codeNames, const NameByCategory& categoryNames);
    // One list descriptor: the common frame, the description given, appended only when that is not empty.
    static void appendListRule(RCTypeKeyList& out, EKPRCScopeType scope, EKPRCStatusType category,
                               const std::string& objectKey, const std::string& objectName, int ruleId,
                               const std::string& ruleName, const std::string& description);

public:
    // ---- Inter-bank and bank entry points (RCConfigDataHelperBank.cpp) -------------------------------------
    // Inter-bank: category 26, rules -1, -2, -3; an account files under "3" + account key + "____26", an
    // institution under "5" + id + "____" + id + "____26". Bank institution: category 9, rule -1 "银行", object
    // key the config's account key (empty without one), filed under "5" + id + "____" + account key + "____9".
    // Inter-bank rule -3 merges both black lists (m_counterpartyList, m_secondCounterpartyList) into one "黑名单"
    // bracket and both white lists into one "白名单" bracket, each sorted by bytes and without repeats.

    // The black/white list descriptors of an inter-bank account, under the account's key and display id; a
    // null configuration gives the empty map.
    static RCTypeMap genRCTypeFromIBankAccountRC(const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                 const CategoryInfoMap& categories,
                                                 const NameByCode& counterpartyNames,
                                                 const NameByCode& secondCounterpartyNames);
    // The same lists filed under an institution: institutionId is both object key and name; a null
    // configuration gives the empty map.
    static RCTypeMap genRCTypeFromIBankInstitutionRC(const std::string& institutionId,
                                                     const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                                     const CategoryInfoMap& categories,
                                                     const NameByCode& counterpartyNames,
                                                     const NameByCode& secondCounterpartyNames);
    // The bank black/white list of an institution named institutionId, keyed by the configuration's account;
    // a null configuration gives the empty map.
    static RCTypeMap genRCTypeFromBankInstitutionRC(const std::string& institutionId,
                                                    const boost::shared_ptr<CStkConfigAccount>& config,
                                                    const NameByCode& codeNames, const NameByCategory& categoryNames);

private:
    // Private from here to the next "public:": the builders and texts below serve the scope entry points above
    // and cannot be called by a host; their output reaches it only through those entry points.

    // The list descriptors of an inter-bank configuration (none for a null one), under the given object.
    static RCTypeKeyList genIBankListRules(const boost::shared_ptr<CIBankRCConfigAccount>& config,
                                           EKPRCScopeType scope, const std::string& objectKey,
                                           const std::string& objectName, const CategoryInfoMap& categories,
                                           const NameByCode& counterpartyNames,
                                           const NameByCode& secondCounterpartyNames);

    // ---- Order-limit rules (RCConfigDataHelperOrderLimit.cpp; private, not callable) ----------------------

    // One price-limit descriptor per rule (category 5), a placeholder for none; the categories are not read.
    static void genRCTypeFromOrderLimitRC(const std::vector<COrderPriceLimitRule>& rules, RCTypeKeyList& out,
                                          EKPRCScopeType scope, const std::string& objectKey,
                                          const std::string& objectName, const CategoryInfoMap& categories);
    // Each switched-on item with its own blanks; a deviation is " <name><ratio x 100, six decimals>% ", so current
    // 0.05 and previous close 0.1 give " 禁止当前价偏离5.000000%  禁止昨收盘偏离10.000000% ". A deviation above 1
    // (10 meant as 10 %) is shown as given, 1000 %, and said at INFO once per deviation.
    static std::string genPriceLimitDesc(const COrderPriceLimitRule& rule);
    // "[ 市场: 类别允许操作 ] " per entry; the empty list gives the empty text. The market header and the names of
    // the operation bits per m_nMarket, and the "不允许交易" of an empty mask: riskcontrol.md "Trading-limit rules".
    static std::string genOrderLimitRCDesc(const std::vector<COperationTypedStockRC>& entries,
                                           const CategoryInfoMap& categories);

    // ---- Trading-limit rules (RCConfigDataHelperTradingLimit.cpp) ------------------------------------------

    // One descriptor per record, a placeholder for none; only the remaining-days rules read the categories.
    static void genRCTypeFromTradeparamRC(const std::vector<CTradeParamsRC>& configs, RCTypeKeyList& out,
                                          EKPRCScopeType scope, const std::string& objectKey,
                                          const std::string& objectName, const CategoryInfoMap& categories);
    static void genRCTypeFromInvestLimitRC(const std::vector<CInvestLimit>& configs, RCTypeKeyList& out,
                                           EKPRCScopeType scope, const std::string& objectKey,
                                           const std::string& objectName, const CategoryInfoMap& categories);
    static void genRCTypeTradeReportCancelPRC(const std::vector<CReportCancelLimit>& configs, RCTypeKeyList& out,
                                              EKPRCScopeType scope, const std::string& objectKey,
                                              const std::string& objectName, const CategoryInfoMap& categories);
    static void genRCTypeTradeNumericCompliancePRC(const std::vector<COrderTimesLimit>& configs,
                                                   RCTypeKeyList& out, EKPRCScopeType scope,
                                                   const std::string& objectKey, const std::string& objectName,
                                                   const CategoryInfoMap& categories);
    static void genRCTypeExpireDayRC(const std::vector<CFutureExpireDays>& configs, RCTypeKeyList& out,
                                     EKPRCScopeType scope, const std::string& objectKey,
                                     const std::string& objectName, const CategoryInfoMap& categories);
    static std::string genReportCancelDesc(const CReportCancelLimit& limit);
    // "<scope> <kind>:" then per control value "控制值一 <value> 预警 " (level 0) or "... 禁止 " (any other), three
    // at most. Scope 0 "汇总", 1 "单券"; kind 0 "委托次数限制", 1 "撤单次数限制", 2 "委托和撤单次数限制"
    // ("汇总 撤单次数限制:控制值一 20 禁止 "). Another kind or scope gives no header and no ":".
    static std::string genOrderTimesDesc(const COrderTimesLimit& limit);
    static std::string genExpireDaysDesc(const CFutureExpireDays& rule, const CategoryInfoMap& categories);
    // The frame of a record list: one descriptor per record (rule id and name from it, the rest from
    // `describe(record, descriptor)`), or the placeholder for an empty list. Instantiated in the topic file.
    template <class R, class Describe>
    static void appendRecordRules(const std::vector<R>& configs, RCTypeKeyList& out, EKPRCScopeType scope,
                                  EKPRCStatusType category, const std::string& objectKey,
                                  const std::string& objectName, const Describe& describe);

public:
    // ---- Asset-ratio and non-standard-asset rules (RCConfigDataHelperAssets.cpp) ---------------------------

    // The ratio's formula: "[ " + the groups + " ]" over the switched-on base entries. Terms of one m_nGroup are
    // joined by " + "; groups, in ascending m_nGroup, by " + " too, a group numbered 1 or more between "| " and
    // " |" (group 0 and negative numbers bare): "[ A * (1.00) + B * (0.50) ]", "[ A * (1.00) + | B * (1.00) + C *
    // (1.00) | ]". A term is category name,
    // "的", scope word (m_nScopeKind 1 "单只", 2 "单品种", 3 "单一发行方", 4 "单一行业", 5 "单一银行(有托管资格)",
    // 6 "单一银行(无托管资格)", 0 and any other "全部"), hedge names, field, " * (coefficient)". Hedge names only for
    // a category whose CCategoryInfo::m_nKind is 1 (futures): m_vecHedgeFlags '1' "投机", '2' "套利", '3' "套保",
    // in list order, glued: "股指期货的全部投机套保持仓保证金 * (1.00)".
    static std::string genAssetsRCDesc(const CAssetsRC& rule, const CategoryInfoMap& categories);

private:
    static void genRCTypeFromAssetsRC(const std::vector<CAssetsRC>& rules, RCTypeKeyList& out, EKPRCScopeType scope,
                                      const std::string& objectKey, const std::string& objectName,
                                      const CategoryInfoMap& categories);
    static void genRCTypeNonStandAssetsRC(const CNonStandAssetsRC& settings, RCTypeKeyList& out,
                                          EKPRCScopeType scope, const std::string& objectKey,
                                          const std::string& objectName, const CategoryInfoMap& categories);
    static std::string genNonStandAssetsDesc(const CNonStandAssetsRC& settings);

    // Shared by the asset-ratio and price-volume formulas. "qnservice::EKPRcFieldID" and the other enum names
    // here are no C++ enums of this library: they name the display texts the host registers with
    // TypeManager::registerEnumItem (the field ids are those of the host's risk-control configuration; only
    // 17001, a custom field, and 19400, a price restriction, mean something here). An id without a registered
    // text shows in decimal.
    static std::string enumItemName(const char* enumName, int value);
    // " / " and the switched-on base entries, or the empty text when none is on.
    static std::string weightBaseText(const std::vector<CAssetsWeightInfo>& weights);
    // One threshold line: the ratio range around the formula, the condition range (when there is one) after it.
    static std::string levelLine(const std::string& formula, int fieldId, bool hasCondition,
                                 const CValueRange& conditionRange, const CValueRange& ratioRange);
    // The frozen-index note before a description, for a first term with a direction.
    static std::string frozenIndexPrefixed(int direction, const std::string& text);
    // 0 is stored as "no extra value".
    static int extraValueOf(int extraValue);
    // The frame of a rule that applies by date, time and trigger: limited unless its condition limits nothing.
    static boost::shared_ptr<CRCTypeKey> newConditionedRCTypeKey(EKPRCScopeType scope, EKPRCStatusType category,
                                                                 const std::string& objectKey,
                                                                 const std::string& objectName, int ruleId,
                                                                 const std::string& ruleName,
                                                                 const CTimeRangeLimit& timeRange,
                                                                 const CTriggerCondition& trigger);
    // The names of the categories joined by ",".
    static std::string categoryNamesText(const std::vector<int>& categoryIds, const CategoryInfoMap& categories);
    // The name of a category of the map, the empty text for one it does not hold.
    static std::string mappedCategoryName(int categoryId, const CategoryInfoMap& categories);

    // ---- Compliance rules (RCConfigDataHelperCompliance.cpp) -----------------------------------------------

    static void genRCTypeFromNumericCompliance(const CStkNumericCompliance& setting, int extraValue,
                                               RCTypeKeyList& out, EKPRCScopeType scope,
                                               const std::string& objectKey, const std::string& objectName,
                                               EKPBrokerType brokerType);
    static std::string genFtCompliancesDesc(const CFtProductCompliance& compliance);
    static std::string getFtAmountsCompliance(const CFtAmountsCompliance& compliance);
    static std::string genStkCompliancesDesc(const CStkProductCompliance& compliance);
    static std::string genFtSpeculationDesc(const CFtAccountCompliance& compliance);
    static void genStkfreqCompliancesDesc(const CAccountFreqCompliance& compliance,
                                          std::map<std::string, std::string>& texts);
    static void genStkfreqCompliancesDesc(const CAccountFreqCompliance& compliance,
                                          const CategoryInfoMap& categories,
                                          std::vector<std::pair<std::string, std::string>>& texts);
    static void genIncreaseFreqCompliancesDesc(const CAccountFreqCompliance& compliance,
                                               const CategoryInfoMap& categories,
                                               std::vector<std::pair<std::string, std::string>>& texts);

public:
    // ---- Price-volume and money limit rules (RCConfigDataHelperPriceVolume.cpp) ----------------------------

    // The weighted terms of the rule's categories over the switched-on base entries. Each term reads "<the
    // names of the rule's m_vecCategoryIds, joined by ','>的<scope word><field> * (<coefficient>)": the subject
    // before "的" is the rule's category list (JSON "categoryIds"), not the term's, so a rule without category
    // ids gives a text beginning with "的". A category missing from `categories` is named by its
    // "qnservice::EKPRcCategoryID" item name. The field is the custom field name for field id 17001, else the
    // "qnservice::EKPRcFieldID" item name of the id. Unlike genAssetsRCDesc's, the terms have no brackets and
    // are glued with no separator; then " / " and "[ <text> ] " per switched-on base entry, when any is on:
    // "主板A股的全部委托数量 * (1.00) / [ 净资产 ] [ 负债 ] " (bases 净资产 on, 总资产 off, 负债 on).
    static std::string genTradePVLimitDesc(const CTradePriceVolumnLimitInfo& rule, const CategoryInfoMap& categories);

private:
    static void genRCTypeTradePriceVolumnLimitsRC(const std::vector<CTradePriceVolumnLimitInfo>& rules,
                                                  RCTypeKeyList& out, EKPRCScopeType scope,
                                                  const std::string& objectKey, const std::string& objectName,
                                                  const CategoryInfoMap& categories);
    static void genRCTypeTradeMoneyLimitPRC(const std::vector<CAccountMoneyLimit>& limits, RCTypeKeyList& out,
                                            EKPRCScopeType scope, const std::string& objectKey,
                                            const std::string& objectName, const CategoryInfoMap& categories);
    static std::string genAccountMoneyLimitDesc(const CAccountMoneyLimit& limit);
    static std::string genAccountMoneyLimitDesc(const CFtAccountMoneyLimit& limit);

    // ---- Stop-loss rules (RCConfigDataHelperStopLoss.cpp) --------------------------------------------------

    // One descriptor of category 3 each, named by its stop-loss kind; without a setting it has no object name.
    static void genRCTypeFromStoplossRC(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                        const std::string& objectKey, const std::string& objectName,
                                        const CategoryInfoMap& categories);
    static void genRCTypeFromLossStoplossRC(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                            const std::string& objectKey, const std::string& objectName,
                                            const CategoryInfoMap& categories);
    static void genRCTypeFromRetraceStoplossRC(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                               const std::string& objectKey, const std::string& objectName,
                                               const CategoryInfoMap& categories);
    static void genRCTypeFromHistoryRetraceStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                      EKPRCScopeType scope, const std::string& objectKey,
                                                      const std::string& objectName,
                                                      const CategoryInfoMap& categories);
    static void genRCTypeFromValueQuarterStoplossRC(const CStopLossRC& config, RCTypeKeyList& out,
                                                    EKPRCScopeType scope, const std::string& objectKey,
                                                    const std::string& objectName, const CategoryInfoMap& categories);
    static void genRCTypeFromQuarterStoplossRC(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                               const std::string& objectKey, const std::string& objectName,
                                               const CategoryInfoMap& categories);
    // One descriptor per setting with levels, its kind taken from the first level; a placeholder for none.
    static void genRCSetStopLossRC(const std::vector<CStopLossRC>& configs, RCTypeKeyList& out, EKPRCScopeType scope,
                                   const std::string& objectKey, const std::string& objectName,
                                   const CategoryInfoMap& categories);
    // Fill an existing descriptor: frame, condition, one detail line per level and the description.
    static void genRCTypeFromStopLossRatas(const CStopLossRC& config, boost::shared_ptr<CRCTypeKey>& key,
                                           EKPRCScopeType scope, const std::string& objectKey,
                                           const std::string& objectName, const CategoryInfoMap& categories);
    static void genRCTypeFromQuarterStopLossRatas(const CStopLossRC& config, boost::shared_ptr<CRCTypeKey>& key,
                                                  EKPRCScopeType scope, const std::string& objectKey,
                                                  const std::string& objectName,
                                                  const CategoryInfoMap& categories);
    // The body of both fills; the quarterly one has its own range text, no delay and no buying note.
    static void fillStopLossRatas(const CStopLossRC& config, const boost::shared_ptr<CRCTypeKey>& key,
                                  EKPRCScopeType scope, const std::string& objectKey, const std::string& objectName,
                                  const CategoryInfoMap& categories, bool quarterly);
    static std::string stopLossLevelLine(const CStopLossLevel& level, const CategoryInfoMap& categories,
                                         bool quarterly);
    // A single-rule builder of the given kind.
    static void appendStopLossRule(const CStopLossRC& config, RCTypeKeyList& out, EKPRCScopeType scope,
                                   const std::string& objectKey, const std::string& objectName,
                                   const CategoryInfoMap& categories, int ruleId, const std::string& ruleName,
                                   bool quarterly);

    // ---- Wash-trade and knock rules (RCConfigDataHelperWashTrade.cpp) --------------------------------------

    static void genRCTypeFromRatRCForGlobal(const CRatTradingConfig& config, EKPRCScopeType scope,
                                            const std::string& objectKey, const std::string& ruleName,
                                            RCTypeKeyList& out);
    static void genRCTypeFromRatRCForAccountGroup(const CRatProofSetting& setting, RCTypeKeyList& out,
                                                  EKPRCScopeType scope, const std::string& objectKey,
                                                  const std::string& ruleName, const CategoryInfoMap& categories);
    // One descriptor of category 10 per setting: "日内" / "挂单" by m_bIntraday, "对敲 " with a knock list, else
    // "反向 ", then "预警 " with m_bWarnOnly, else "禁止 ". m_bCheckReverse and m_bForbidKnock are not read: answers
    // "挂单反向 禁止 " for a setting with every check off, the text of a forbidding rule (said at INFO once per
    // object and rule, as is m_bForbidKnock without a knock list). A placeholder for none.
    static void genRCTypeTradeKnockLimitPRC(const std::vector<CRatProofSetting>& settings, RCTypeKeyList& out,
                                            EKPRCScopeType scope, const std::string& objectKey,
                                            const std::string& objectName, const CategoryInfoMap& categories);
    static std::string genRatRcDesc(const CRatTradingConfig& config);
    static std::string genRatRcDescForAccGroup(const CRatProofSetting& setting, const CategoryInfoMap& categories);

public:
    // ---- Global entry points (RCConfigDataHelperGlobal.cpp) ------------------------------------------------
    // Every global descriptor is filed under "0-1", KEY_SPLITTER and its category. A null configuration gives
    // the empty map.

    // One global stock black/white list: the trade list's rule named listName + "-交易黑白名单" (rule id -1,
    // category 9), the pledge list's listName + "-质押券黑白名单" (rule id -2, category 26), object key "-1",
    // object name "全局". listName is not part of the scope id or rule key: the lists of two calls ("SH", "SZ")
    // share "0-1____9" and "0____9____-1____-1", so a host merging the maps keeps one; keep them apart.
    static RCTypeMap genRCTypeFromGlobalBlackWhiteRC(const CStkRestrictCategory& category,
                                                     const CStkRestrictList& list, const CategoryInfoMap& categories,
                                                     bool noSellLimit, const std::string& listName);
    // The global inter-bank lists: trade list, counterparty list (secondList) and second counterparty list
    // (thirdList); firstNames names the codes of secondList, secondNames those of thirdList.
    static RCTypeMap genRCTypeFromGlobalIBankBlackWhiteRC(const CStkRestrictCategory& category,
                                                          const CStkRestrictList& list,
                                                          const CStkRestrictList& secondList,
                                                          const CategoryInfoMap& categories, bool noSellLimit,
                                                          int resaleFlags, const NameByCode& firstNames,
                                                          const CStkRestrictList& thirdList,
                                                          const NameByCode& secondNames);
    // The bank list shows names only: a code that codeNames lacks, or a category id that categoryNames lacks, is
    // left out of the text (name every listed entry to show the whole list).
    static RCTypeMap genRCTypeFromGlobalBankBlackWhiteRC(const CStkRestrictCategory& category,
                                                         const CStkRestrictList& list, bool noSellLimit,
                                                         const NameByCode& codeNames,
                                                         const NameByCategory& categoryNames);
    // The black/white lists of the markets; the inter-bank ones filed as category 9 under object "32768". The
    // two name maps are read only for the inter-bank counterparty rule: firstNames keyed by each code of
    // m_ibankSecondList, secondNames by each code of m_ibankThirdList, exactly as listed (a code the map lacks
    // shows an empty name). The other markets show their codes as listed; no code-to-name map is used for them,
    // the bank market's (object "262145") included.
    static RCTypeMap genRCTypeFromGlobalBwRC(const boost::shared_ptr<CGlobalRCConfig>& config,
                                             const CategoryInfoMap& categories, const NameByCode& firstNames,
                                             const NameByCode& secondNames);
    // One wash-trade descriptor per market of the first eight, object key the market's trader type in decimal,
    // rule id -1, rule name the market's text: m_ftRatConfig 2 "期货", m_stkRatConfig 1 "证券", m_neeqRatConfig 256
    // "北证/股转", m_shHkRatConfig 128 "沪港通", m_szHkRatConfig 16384 "深港通", m_ftOptionRatConfig 1024 "期货期权",
    // m_stkOptionRatConfig 32 "股票期权", m_outerFtRatConfig 64 "外盘期货" (key "0____10____<trader type>____-1").
    static RCTypeMap genRCTypeFromGlobalRatRC(const boost::shared_ptr<CGlobalRCConfig>& config);
    // Order price limits, asset rules, price/volume limits and the rules set for single products
    // (m_vecProductRules, object name "全局单个产品", object key the entry's object id), by the entry's rule type:
    //   200, 202, 203, 204, 210, 213, 217, 221, 225, 229   its CAssetsRC records, as asset rules (category 12)
    //   309                                                 its CTradePriceVolumnLimitInfo records (category 36)
    //   any other                                           nothing, no placeholder, no line
    // Records of another class are skipped; a listed entry without any gives a placeholder. Order price limits
    // file under "0-1____5", rule key "0____5____-1____<rule id>".
    static RCTypeMap genRCTypeFromGlobalRC(const boost::shared_ptr<CGlobalRCConfig>& config,
                                           const CategoryInfoMap& categories);
    // The order-count compliance of the broker types that have a limit on (m_bDailyLimit or m_bStockLimit); no
    // placeholders. The text shows m_nDailyMax only ("所有期货日内委托次数之和 500;"): m_nStockMax, m_bOnlyWarn and
    // the daily cancel limit (m_bDailyCancelLimit, m_nDailyCancelMax) are not described.
    static RCTypeMap genRCTypeFromGlobalCompliance(const boost::shared_ptr<CGlobalRCConfig>& config);

private:
    static RCTypeMap fileGlobalRCTypeKeys(const RCTypeKeyList& keys, const boost::shared_ptr<CGlobalRCConfig>& config,
                                          bool dropPlaceholders = false);

public:
    // ---- Product, product-group and account-group entry points (RCConfigDataHelperProduct.cpp,
    // RCConfigDataHelperProductGroup.cpp, RCConfigDataHelperAccountGroup.cpp) ------------------------------
    // The object is keyed by the configuration's id in decimal and, for most rules, named by the name given.
    // An account group's wash-trade rule is the exception: object name "账号组", the given name as its rule name,
    // rule id -1. A null configuration gives the empty map.

    // Every descriptor carries the product's custom name, which also ends its scope object id when not empty.
    // The five single stop-loss members (m_stopLoss, m_lossStopLoss, m_retraceStopLoss, m_historyRetraceStopLoss,
    // m_quarterStopLoss) always give one descriptor each in category 3, rule ids 1, 2, 3, 4 and 6; one that is not
    // set is a placeholder (empty object name and text). A record of m_vecStopLossSet comes later and replaces
    // the one of its kind under the same rule key, no line; the names differ for kind 4: the member's
    // "历史最高净值回撤止损", the set record's "历史最高净值止损".
    static RCTypeMap genRCTypeFromProductRC(const boost::shared_ptr<CProductRCConfig>& config,
                                            const CategoryInfoMap& categories, const std::string& productName);
    // The rules of a product group (stop-loss, loss stop-loss, quarter stop-loss, assets, order price and trade
    // limits), object key the group id and object name `groupName`; empty for a null configuration.
    static RCTypeMap genRCTypeFromProductGroupRC(const boost::shared_ptr<CProductGroupRCConfig>& config,
                                                 const CategoryInfoMap& categories, const std::string& groupName);
    // The rules of an account group: its asset rules (object name `groupName`, rule id and name the CAssetsRC's
    // own) and its wash-trade rule (object name "账号组", rule name `groupName`, rule id -1); object key the group
    // id; empty for a null configuration.
    // The wash-trade text: " 反向单交易检查 " (m_bCheckReverse), " 反向单只警告不禁止 " (m_bWarnOnly), " 不统计已撤(无成交)委托 ",
    // " 禁止对敲交易 " (m_bForbidKnock), then the exempt categories. Warn only reads " 反向单交易检查  反向单只警告不禁止 ":
    // tell it by "只警告不禁止" or m_bWarnOnly, never by "反向单交易检查". m_vecKnockList is not read: a knock list set
    // on a group leaves no trace in the text.
    static RCTypeMap genRCTypeFromAccountGroupRC(const boost::shared_ptr<CAccountGroupRCConfig>& config,
                                                 const CategoryInfoMap& categories, const std::string& groupName);

private:
    // One trade-limit descriptor per limit (category 4), its id hashed from its name and carrying the shared
    // extra value; a placeholder for none.
    static void genRCTypeFromTradeLimits(const std::vector<COperationRC>& limits, int extraValue,
                                         RCTypeKeyList& out, EKPRCScopeType scope, const std::string& objectKey,
                                         const std::string& objectName, const CategoryInfoMap& categories);

public:
    // ---- Rule templates (RCConfigDataHelperTemplate.cpp) ---------------------------------------------------

    // The first descriptor of each builder call over the template's settings, marked with the caller's text
    // and the template's flag, filed under getScopeObjectIdFromNewRc (control level, template id and category),
    // which holds no scope: maps of one template at several scopes share that id, so merge them by rule key, not
    // by scope object id. `scope` sets only the descriptors' m_eScopeType and with it the first part of their rule
    // key, the inner map key (getKey(): "2____12____501____3" at scope 2, "5____12____501____3" at scope 5); the
    // texts, object key, object name and outer key are the same at every scope. Levels carry
    // no warn or forbid action; the whole rule is warn only by its records' switch: "onlyWarn" of the CAssetsRC
    // rules, "warnOnly" of the CRatProofSetting ones; the other groups have none. A key of either spelling that the
    // group's records do not read is said at INFO once per rule type and key as not read. Nothing for a null
    // template, one not in force (status other than 1) or a rule type of no group (the text is then not read).
    // The groups, and the JSON each reads:
    //   1000-1002: a keyed list [key, record, ...], each record naming its class by "_typeId" (23404, 23458 or
    //     23513; others are skipped); its records share one rule key, so the last one described is filed;
    //   1010-1012, 1020-1023, 1030-1033, 1040, 1050, 1160, 1161: a list of CAssetsRC;
    //   1060-1062, 1070-1073, 1080-1082, 1162: a list of CTradePriceVolumnLimitInfo;
    //   1100-1102: one CRatProofSetting (an object);
    //   1110, 1111: a list of CFutureExpireDays;
    //   1150: a list of CStopLossRC.
    // No group holds order or cancel counts: those live only in an account configuration
    // (CFtConfigAccount::m_vecOrderTimesLimits, m_numericCompliance), described by genRCTypeFromFtAccountRC.
    // The list groups 1010... and 1110... do not read an empty text (their placeholder); the others read every
    // text. A text that is read and is no JSON (the empty text included) raises CJsonParseError; a record of a
    // keyed list that is no object raises the BSON library's exception (a std::exception). A value of another
    // shape, or a record whose fields do not fit their types, gives the placeholder or default records.
    // A template names no product and no record links one to a template. To apply it at a product, read the text
    // with parseRcRecordFromJson (a free function of riskcontrol/RCTemplateReaders.h, returning nothing) into
    // the CProductRCConfig member of its group (1010...: m_vecAssetsRules,
    // 1060...: m_vecPriceVolumeLimits, 1100...: m_vecRatProofSettings, 1110/1111: m_vecExpireDays, 1150:
    // m_vecStopLossSet; 1000-1002 belong to account configurations) and call genRCTypeFromProductRC.
    static RCTypeMap genRCTypeFromNewRuleRC(const boost::shared_ptr<CDralRcTemplate>& rcTemplate,
                                            const CategoryInfoMap& categories, EKPRCScopeType scope,
                                            const std::string& callerText);

public:
    // ---- Futures and securities account and institution lists (RCConfigDataHelperAccountLists.cpp) ----------
    // A null configuration gives the empty map. The account entry points file a record without an account
    // under an empty object key and name; the institution ones do not read the account.

    // The futures black/white list of an account, its rule named "期货": as genRCTypeFromFutureInstitutionRC at
    // account scope, object key the account's key (rule key "3____17____<account key>____-1").
    static RCTypeMap genRCTypeFromFutureAccountRC(const boost::shared_ptr<CFutureConfigAccount>& config,
                                                  const CategoryInfoMap& categories);
    // Up to two rules, each only when its list gives a text: rule id -1 (stock black and white list) named
    // marketText + "-交易黑白名单" and rule id -2 (pledged-bond list) named marketText + "-质押券黑白名单";
    // the object name is the account's display id followed by nameSuffix (empty without an account, suffix and
    // all).
    static RCTypeMap genRCTypeFromStkAccountRC(const boost::shared_ptr<CStkConfigAccount>& config,
                                               const CategoryInfoMap& categories, const std::string& marketText,
                                               const std::string& nameSuffix);
    // The stock black/white and pledged-bond list rules of an institution, as genRCTypeFromStkAccountRC but at
    // institution scope: object key `institutionKey`, object name `institution`; empty for a null configuration.
    // Each rule only when its list gives a text: with empty pledged lists rule -1 alone ("...____9").
    // The trader type changes only rule -1's name: TRADER_TYPE_OFFLINE_IPO names it marketText alone, any other
    // value marketText + "-交易黑白名单". A plain stock institution passes EKpTraderType(1), as the account
    // entry point does. Filed under "5" +
    // institution + "____" + institutionKey + "____" + category ("5东方机构一部____INST01____26"); the texts do not
    // carry the institution's name, only m_strObjectName does.
    static RCTypeMap genRCTypeFromStkInstitutionRC(const std::string& institution,
                                                   const boost::shared_ptr<CStkConfigAccount>& config,
                                                   const CategoryInfoMap& categories, const std::string& marketText,
                                                   const std::string& institutionKey,
                                                   const EKpTraderType& traderType);
    // The futures black/white list of an institution, at institution scope with `institution` as object key and
    // name and its rule named `marketText`; empty for a null configuration. One descriptor: category 17
    // (RC_STATUS_FT_BLACK_WHITE), rule id -1, rule key "5____17____<institution>____-1", filed under "5" +
    // institution + "____" + institution + "____17" ("5期货机构____期货机构____17"). Its text is the stock trade
    // list's form over the codes of m_codeList and the categories, each list sorted: "黑名单: [ag2406,cu2405]
    // 白名单: [IF2406] ", led by "不限制卖出/平仓 " with m_bNoSellLimit; no descriptor when the lists give no text.
    static RCTypeMap genRCTypeFromFutureInstitutionRC(const std::string& institution,
                                                      const boost::shared_ptr<CFutureConfigAccount>& config,
                                                      const CategoryInfoMap& categories,
                                                      const std::string& marketText);

public:
    // ---- Account rules (RCConfigDataHelperAccount.cpp, RCConfigDataHelperAccountStock.cpp and
    //      RCConfigDataHelperAccountMonitor.cpp) ------------------------------------------------------------
    // The account-scope rules of one account, the sections chosen by its broker type. A null configuration or
    // one without an account gives the empty map. The name table maps futures codes to their display names.

    // Every account-scope rule of the account whose sections apply to its broker type; a field of a section the
    // type does not read is dropped (a cancel-ratio limit, m_vecReportCancelLimits, is read for broker types 2, 3
    // and 10 only: on a futures account it gives no descriptor; riskcontrol.md lists the sections by type). While
    // INFO is on such a setting is said once per account and setting ("... account [<key>] (broker type <n>) has
    // <setting> set, which only broker types <types> describe (rule "<name>"): no descriptor for this account"),
    // the frequency tables aside. Most sections file an
    // empty-name placeholder of their category when they hold nothing (a futures account with nothing configured
    // gets, among others, 7 and 12 as well as 16; a securities account 10, 13, 14, 15, 24, 36, ...): skip empty
    // object names rather than a list of categories. 24, the enhanced frequency limits of broker types 2 and 3,
    // has no EKPRCStatusType name. An order-frequency item under a key no rule of the type reads (futures: an
    // exchange name "SHFE" or its market code "SF"; the connect types: "SGT", "HGT") shows in no rule and is said
    // at INFO once per account and key, DEBUG after ("... the frequency item under [<key>] of [<account key>] shows
    // in no rule ...").
    static RCTypeMap genRCTypeFromFtAccountRC(const boost::shared_ptr<CFtConfigAccount>& config,
                                              const CategoryInfoMap& categories, NameByCode names);

private:
    // What every section of an account reads: the record and its account's key, display id and broker type.
    struct CFtAccountRuleInput {
        const CFtConfigAccount& config;
        const CategoryInfoMap& categories;
        const NameByCode& names;
        int brokerType;
        std::string objectKey;
        std::string objectName;
    };
    // A rule shown per code of a frequency table.
    struct CFrequencyCodeRule {
        int ruleId;
        const char* code;
        const char* ruleName;
    };

    // The frame of an account descriptor: the account's object and its extra value; and its placeholder.
    static boost::shared_ptr<CRCTypeKey> newFtAccountRCTypeKey(const CFtAccountRuleInput& input,
                                                               EKPRCStatusType category, int ruleId,
                                                               const std::string& ruleName);
    static void appendFtAccountPlaceholder(const CFtAccountRuleInput& input, EKPRCStatusType category,
                                           RCTypeKeyList& out);
    // One descriptor per option price limit, named by the prefix and the rule's name.
    static void appendOptionPriceLimitRules(const CFtAccountRuleInput& input, const std::string& namePrefix,
                                            RCTypeKeyList& out);
    // The rules of the given codes from the table form of the frequency texts; a placeholder for no text.
    static void appendFrequencyCodeRules(const CFtAccountRuleInput& input,
                                         const std::vector<CFrequencyCodeRule>& rules, RCTypeKeyList& out);
    // One rule per (label, text) pair, numbered from 0 and named by the prefix and the label; a placeholder
    // for no pair.
    static void appendFrequencyListRules(const CFtAccountRuleInput& input, EKPRCStatusType category,
                                         const std::vector<std::pair<std::string, std::string>>& texts,
                                         const std::string& namePrefix, RCTypeKeyList& out);

    // The sections of the account entry point, in the order they run.
    static void genFtSpeculationRule(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genFtQuantityComplianceRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genFtAmountsComplianceRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genFtOptionPriceLimitRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genFtFrequencyRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genFtMoneyComplianceRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkCancelRateRule(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkFrequencyRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkOrderCountRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkNetBuyRule(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkParticipationRule(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkOptionPriceLimitRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genStkEnhancedFrequencyRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genAccountAssetsRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genAccountPriceMonitorRule(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genAccountPositionMonitorRule(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genAccountPriceVolumeRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genAccountStkLimitLists(const CFtAccountRuleInput& input, RCTypeKeyList& out);
    static void genAccountWashTradeRules(const CFtAccountRuleInput& input, RCTypeKeyList& out);
};

}  // namespace qnservice
