#pragma once
// Risk-control configuration records: the rules of every scope as the risk server configures them, and the rule
// descriptor (CRCTypeKey) the rule catalogue makes of them. Sections of a configuration are added as the rule
// texts come to read them, one line each.

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "records/RiskControlRecords.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Scope of the object a rule belongs to.
enum EKPRCScopeType : int {
    RC_SCOPE_ILLEGAL = -1,
    RC_SCOPE_GLOBAL = 0,
    RC_SCOPE_ACCOUNT_GROUP = 1,
    RC_SCOPE_PRODUCT = 2,
    RC_SCOPE_ACCOUNT = 3,
    RC_SCOPE_PRODUCT_GROUP = 4,
    RC_SCOPE_INSTITUTION = 5,
};

// Category of a rule. Values without a name here (8, 11, 22 ...) are named by the type registry only. No record
// or call writes a rule text of 25, 27 to 30, 33, 38, 39 or 41 to 45 (交易时间控制 is 41): those categories have
// a display name (RCConfigDataHelper::rcStatusTypeToString) and nothing else.
enum EKPRCStatusType : int {
    RC_STATUS_NET_VALUE_STOP_LOSS = 3,
    RC_STATUS_TRADE_LIMIT = 4,
    RC_STATUS_PRICE_LIMIT = 5,
    RC_STATUS_BLACK_WHITE = 6,
    RC_STATUS_COMPLIANCE = 7,
    RC_STATUS_STK_BLACK_WHITE = 9,
    RC_STATUS_RAT_TRADING = 10,
    RC_STATUS_ASSETS = 12,
    RC_STATUS_COMPLIANCE_13 = 13,
    RC_STATUS_COMPLIANCE_14 = 14,
    RC_STATUS_COMPLIANCE_15 = 15,
    RC_STATUS_COMPLIANCE_16 = 16,
    RC_STATUS_FT_BLACK_WHITE = 17,
    RC_STATUS_COMPLIANCE_18 = 18,
    RC_STATUS_TRADE_PARAMS = 19,
    RC_STATUS_POSITION_MONITOR = 20,
    RC_STATUS_PRICE_MONITOR = 21,
    RC_STATUS_LARGE_DECLARATION = 25,
    RC_STATUS_IBANK_BLACK_WHITE = 26,
    RC_STATUS_DENSE_TRADING = 27,
    RC_STATUS_PUMP_AND_DUMP = 28,
    RC_STATUS_PRICE_DEVIATION = 29,
    RC_STATUS_FALSE_DECLARATION = 30,
    RC_STATUS_SELF_TRADE = 33,
    RC_STATUS_NON_STANDARD_ASSETS = 34,
    RC_STATUS_INVEST_LIMIT = 35,
    RC_STATUS_PRICE_VOLUME_LIMIT = 36,
    RC_STATUS_REMAINING_DAYS = 37,
    RC_STATUS_LIMIT_PRICE_KEEPING = 38,
    RC_STATUS_ABNORMAL_FLUCTUATION = 39,
    RC_STATUS_TRADING_TIME = 41,
    RC_STATUS_FREQUENT_CANCEL = 42,
    RC_STATUS_FREQUENT_PUMP_AND_DUMP = 43,
    RC_STATUS_SHORT_TIME_LARGE_DEAL = 44,
    RC_STATUS_RAPID_FALSE_DECLARATION = 45,
};

// Hedge kinds a futures rule covers, one bit each.
enum EKPRCHedgeFlagType : int {
    RC_HEDGE_FLAG_SPECULATION = 1,
    RC_HEDGE_FLAG_ARBITRAGE = 2,
    RC_HEDGE_FLAG_HEDGE = 4,
};

// Whether a rule carries a condition that is met or not met.
enum EKPRCConditionType : int {
    RC_CONDITION_NONE = 0,
    RC_CONDITION_MET = 1,
};

// The placeholder's object name is empty; the other texts start empty, the numbers unset.
class CRCTypeKey : public IData {
    VARNEL_RECORD(CRCTypeKey, RECORD_RC_TYPE_KEY,
        (3322001, EKPRCScopeType, m_eScopeType, "scopeType", RC_SCOPE_ILLEGAL)
        (3322002, EKPRCStatusType, m_eStatusType, "statusType", EKPRCStatusType(0))
        (3322003, std::string, m_strObjectKey, "objectKey", {})
        (3322004, std::string, m_strObjectName, "objectName", {})
        (3322005, int, m_nRuleId, "ruleId", 0)
        (3322006, std::string, m_strRuleName, "ruleName", {})
        (3322007, std::string, m_strDescription, "description", {})
        (3322008, int, m_nLimitFlag, "limitFlag", 0)            // 1 while a date, time or trigger limits the rule,
                                                                 // and on every trade-parameter rule
        (3322009, std::string, m_strCondition, "condition", {})  // rules with a time range: always the text,
                                                                 // "日期: -, 时间: -, 条件: 无限制" when unlimited
        (3322010, std::vector<std::string>, m_vecDetails, "details", {})
        (3322011, int, m_nExtraValue, "extraValue", 2147483647)
        (3322012, std::string, m_strCustomName, "customName", {})
        (3322013, std::string, m_strCallerText, "callerText", {})   // template rules: the caller's text
        (3322014, int, m_nTemplateFlag, "templateFlag", 0))        // template rules: the template's flag, 0 or 1

public:
    // Scope, category, object key and rule id joined by KEY_SPLITTER, numbers in decimal.
    std::string getKey() const override
    {
        return joinKeyParts({std::to_string(static_cast<int>(m_eScopeType)),
                             std::to_string(static_cast<int>(m_eStatusType)), m_strObjectKey,
                             std::to_string(m_nRuleId)});
    }
};

// A stock category as the category lists name it.
class CCategoryInfo : public IData {
    VARNEL_RECORD(CCategoryInfo, RECORD_RC_CATEGORY_INFO,
        (3322101, int, m_nCategoryId, "categoryId", 0)
        (3322102, std::string, m_strName, "name", {})
        (3322103, int, m_nKind, "kind", 0))  // 1: futures categories, whose hedge kinds are shown
};

typedef std::map<int, int> CRCRepoTypeByCategory;       // category id to repo type
typedef std::map<std::string, int> CRCRepoTypeByCode;   // code to repo type

// Black and white lists of stock categories.
class CStkRestrictCategory : public IData {
    VARNEL_RECORD(CStkRestrictCategory, RECORD_RC_STK_RESTRICT_CATEGORY,
        (3322201, std::vector<int>, m_vecWhiteCategories, "whiteCategories", {})
        (3322202, std::vector<int>, m_vecBlackCategories, "blackCategories", {})
        (3322203, CRCRepoTypeByCategory, m_mapPledgeWhiteCategories, "pledgeWhiteCategories", {})
        (3322204, CRCRepoTypeByCategory, m_mapPledgeBlackCategories, "pledgeBlackCategories", {})
        (3322205, std::vector<int>, m_vecLendingWhiteCategories, "lendingWhiteCategories", {})
        (3322206, std::vector<int>, m_vecLendingBlackCategories, "lendingBlackCategories", {}))
};

// Black and white lists of codes (securities or counterparties). The rule texts print each code as filed here
// (file "SH.600519" to show it so); nothing resolves a code on both lists.
class CStkRestrictList : public IData {
    VARNEL_RECORD(CStkRestrictList, RECORD_RC_STK_RESTRICT_LIST,
        (3322301, std::vector<std::string>, m_vecWhiteCodes, "whiteCodes", {})
        (3322302, std::vector<std::string>, m_vecBlackCodes, "blackCodes", {})
        (3322303, CRCRepoTypeByCode, m_mapPledgeWhiteCodes, "pledgeWhiteCodes", {})
        (3322304, CRCRepoTypeByCode, m_mapPledgeBlackCodes, "pledgeBlackCodes", {})
        (3322305, std::vector<std::string>, m_vecLendingWhiteCodes, "lendingWhiteCodes", {})
        (3322306, std::vector<std::string>, m_vecLendingBlackCodes, "lendingBlackCodes", {}))
};

// When a rule applies: a date range and a time range, each behind its own switch.
class CTimeRangeLimit : public IData {
    VARNEL_RECORD(CTimeRangeLimit, RECORD_RC_TIME_RANGE_LIMIT,
        (3322401, bool, m_bDateLimit, "dateLimit", false)
        (3322402, std::string, m_strStartDate, "startDate", {})
        (3322403, std::string, m_strEndDate, "endDate", {})
        (3322404, bool, m_bTimeLimit, "timeLimit", false)
        (3322405, std::string, m_strStartTime, "startTime", {})
        (3322406, std::string, m_strEndTime, "endTime", {}))
};

// One value a trigger watches, by its display name, the only field: {"name": "单位净值"}.
class CTriggerItem : public IData {
    VARNEL_RECORD(CTriggerItem, RECORD_RC_TRIGGER_ITEM,
        (3322501, std::string, m_strName, "name", {}))
};

// What triggers a rule: the value range over the first item. In a rule's JSON text:
// "triggerCondition": {"enable": true, "items": [{"name": "单位净值"}],
//                      "range": {"lowerValue": 0.9, "lowerType": 3, "upperType": -1, "kind": 1}}
// gives the condition text "条件: 0.900000 <= 单位净值"; off, or without items, "条件: 无限制".
class CTriggerCondition : public IData {
    VARNEL_RECORD(CTriggerCondition, RECORD_RC_TRIGGER_CONDITION,
        (3322601, bool, m_bEnable, "enable", false)
        (3322602, std::vector<CTriggerItem>, m_vecItems, "items", {})
        (3322603, CValueRange, m_range, "range", {}))
};

// One limited trading parameter; the field id names it.
class CTradeParamItem : public IData {
    VARNEL_RECORD(CTradeParamItem, RECORD_RC_TRADE_PARAM_ITEM,
        (3322701, CValueRange, m_range, "range", {})
        (3322702, int, m_nFieldId, "fieldId", 0))
};

class CTradeParamsRC : public IData {
    VARNEL_RECORD(CTradeParamsRC, RECORD_RC_TRADE_PARAMS,
        (3322801, std::vector<CTradeParamItem>, m_vecParams, "params", {})
        (3322802, bool, m_bOnlyWarn, "onlyWarn", false)
        (3322803, int, m_nRuleId, "ruleId", 0)
        (3322804, std::string, m_strRuleName, "ruleName", {}))
};

// An investment limit: the expiry compared with the product's expiry by an operator code.
class CInvestLimit : public IData {
    VARNEL_RECORD(CInvestLimit, RECORD_RC_INVEST_LIMIT,
        (3322901, bool, m_bExpireLimit, "expireLimit", false)
        (3322902, int, m_nOperator, "operator", -1)
        (3322903, int, m_nRuleId, "ruleId", 0)
        (3322904, std::string, m_strRuleName, "ruleName", {})
        (3322905, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3322906, CTriggerCondition, m_triggerCondition, "triggerCondition", {}))
};

// One level of a participation limit; action 0 warns, any other forbids.
class CParticipationLevel : public IData {
    VARNEL_RECORD(CParticipationLevel, RECORD_RC_PARTICIPATION_LEVEL,
        (3323001, double, m_dValue, "value", 0.0)
        (3323002, int, m_nAction, "action", 0))
};

class CParticipationLimit : public IData {
    VARNEL_RECORD(CParticipationLimit, RECORD_RC_PARTICIPATION_LIMIT,
        (3323101, int, m_nLimitType, "limitType", 0)  // EKPCParticipationLimitType: the host's numbers
        (3323102, std::vector<CParticipationLevel>, m_vecLevels, "levels", {})
        (3323103, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3323104, int, m_nWindow, "window", 0)                     // seconds
        (3323105, double, m_dPriceChange, "priceChange", 0.0)      // ratio
        (3323106, double, m_dVolumeShare, "volumeShare", 0.0)      // ratio
        (3323107, bool, m_bOnlyWarn, "onlyWarn", false)
        (3323108, double, m_dCap, "cap", 0.0)                      // shares for limit type 0, yuan for type 2
        (3323109, int, m_nLevelSelector, "levelSelector", -1))     // -1: a single threshold, no levels
};

// Configurations of the scopes: in records/RCGlobalRecords.h, as they hold rule settings of every family.
class CGlobalRCConfig;
class CProductRCConfig;
class CProductGroupRCConfig;
class CAccountGroupRCConfig;

// A rule template.
class CDralRcTemplate : public IData {
    VARNEL_RECORD(CDralRcTemplate, RECORD_RC_TEMPLATE,
        (3323601, int, m_nId, "id", 0)
        // EKpRcControlLevelType: the risk server's numbers, no values or action (warn, forbid) known here; its
        // registered display name, else the number in decimal, is the descriptor's object name.
        (3323602, int, m_nControlLevel, "controlLevel", 0)
        (3323603, std::string, m_strRuleText, "ruleText", {})  // JSON settings, read by the rule type
        (3323604, bool, m_bFlag, "flag", false)
        (3323605, int, m_nStatus, "status", 0)  // 1: in force
        (3323606, int, m_nRuleType, "ruleType", 0))
};

// An operation rule: in records/RCLimitRecords.h, beside the operation restrictions it holds.
class COperationRC;

// A futures quantity compliance over one code, any code the risk configuration names (a product "rb" or a
// contract "rb2410" alike). RCConfigDataHelper::genRCTypeFromFtAccountRC makes of it the rule "期货数量合规-<name>"
// (category 7; <name> the name table's entry for m_strCode, else for m_strSecondCode, else m_strCode) when any of
// the eight levels is not 0, with the rule's m_strDescription (built privately, no public call gives it alone):
// " 投机 持仓: 100手禁止;" for hedge flags 1 and a position forbid of 100.
//   m_nCodeKind      0: the rule id hashes m_strCode, 1: m_strSecondCode, any other: rule id 2147483647 (shared);
//                    the hash: Java's string hash (h = h * 31 + signed byte, kept to 31 bits) of the kind, the
//                    code and m_nHedgeFlags in decimal (kind 0, "rb", flags 1: "0rb1", rule id 1542609);
//                    equal kind, code and hedge flags give one rule id, the later element alone is kept
//   m_nHedgeFlags    bits of EKPRCHedgeFlagType: 1 speculation "投机", 2 arbitrage "套利", 4 hedging "套保",
//                    joined by "+" (3: " 投机+套利"); other bits name nothing (a character '1' is 49, read as
//                    1: said at INFO once per value)
//   levels           each a warning and a forbidding level, above 0 when set; a set level reads "<n>手报警 " /
//                    "<n>手禁止" in lots (cancels: "<n>次报警 " / "<n>次禁止" in counts), in the sections
//                    " 开仓: " (open), " 合约开仓: " (contract open), " 撤单: " (cancels), " 持仓: " (position),
//                    each closed by "," (the position section by ";")
class CFtProductCompliance : public IData {
    VARNEL_RECORD(CFtProductCompliance, RECORD_RC_FT_PRODUCT_COMPLIANCE,
        (3323801, std::string, m_strCode, "code", {})
        (3323802, int, m_nHedgeFlags, "hedgeFlags", 0)  // EKPRCHedgeFlagType bits
        (3323803, std::string, m_strSecondCode, "secondCode", {})
        (3323804, int, m_nCodeKind, "codeKind", 0)
        // Warning and forbidding levels; 0 or less is unset.
        (3323805, int, m_nOpenWarn, "openWarn", 0)
        (3323806, int, m_nOpenForbid, "openForbid", 0)
        (3323807, int, m_nCancelWarn, "cancelWarn", 0)
        (3323808, int, m_nCancelForbid, "cancelForbid", 0)
        (3323809, int, m_nPositionWarn, "positionWarn", 0)
        (3323810, int, m_nPositionForbid, "positionForbid", 0)
        (3323811, int, m_nContractOpenWarn, "contractOpenWarn", 0)
        (3323812, int, m_nContractOpenForbid, "contractOpenForbid", 0))
};

// Risk-control configuration of a securities account.
class CStkConfigAccount : public IData {
    VARNEL_RECORD(CStkConfigAccount, RECORD_STK_CONFIG_ACCOUNT,
        (2340401, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2340402, CStkRestrictCategory, m_categories, "categories", {})
        (2340403, CStkRestrictList, m_codeList, "codeList", {})
        (2340404, bool, m_bNoSellLimit, "noSellLimit", false)
        (2340405, int, m_nListFlag, "listFlag", 0))

public:
    std::string getKey() const override { return accountKeyOf(m_accountInfo); }
};

// Risk-control configuration of a futures account.
class CFutureConfigAccount : public IData {
    VARNEL_RECORD(CFutureConfigAccount, RECORD_FUTURE_CONFIG_ACCOUNT,
        (2345801, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2345802, CStkRestrictCategory, m_categories, "categories", {})
        (2345803, CStkRestrictList, m_codeList, "codeList", {})
        (2345804, bool, m_bNoSellLimit, "noSellLimit", false)
        (2345805, int, m_nListFlag, "listFlag", 0))

public:
    std::string getKey() const override { return accountKeyOf(m_accountInfo); }
};

// Risk-control configuration of an inter-bank account. Options bit 0: puts (resale) are not limited.
class CIBankRCConfigAccount : public IData {
    VARNEL_RECORD(CIBankRCConfigAccount, RECORD_IBANK_RC_CONFIG_ACCOUNT,
        (2351301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2351302, CStkRestrictCategory, m_categories, "categories", {})
        (2351303, CStkRestrictList, m_tradeList, "tradeList", {})
        (2351304, CStkRestrictList, m_counterpartyList, "counterpartyList", {})
        (2351305, CStkRestrictList, m_secondCounterpartyList, "secondCounterpartyList", {})
        (2351306, bool, m_bNoSellLimit, "noSellLimit", false)
        (2351307, int, m_nOptions, "options", 0)
        (2351308, int, m_nListFlag, "listFlag", 0))

public:
    std::string getKey() const override { return accountKeyOf(m_accountInfo); }
};

}  // namespace qnservice
