#pragma once
// Price conditions of conditional commands: one token (an operand or an operator) and an expression, the
// tokens in postfix order; the condition record of a conditional command and the hedge parameters of a
// conditional-hedge command.

#include <cfloat>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// The value is DBL_MAX by default, so that operator tokens compare with the evaluation's tick unless they
// carry a tolerance of their own. The field id doubles as display format on constants and as pattern tag on
// prices and comparisons.
class CCommandConditionToken : public IData {
    VARNEL_RECORD(CCommandConditionToken, RECORD_COMMAND_CONDITION_TOKEN,
        (3230001, int, m_nTokenType, "tokenType", 0)    // ECommandConditionTokenType
        (3230002, int, m_nPriceType, "priceType", -1)   // EPriceType
        (3230003, int, m_nOperator, "operator", 0)      // ECommandConditionOperator
        (3230004, std::string, m_strMarket, "market", {})
        (3230005, std::string, m_strCode, "code", {})   // the text itself on text tokens
        (3230006, double, m_dValue, "value", DBL_MAX)
        (3230007, int, m_nFieldId, "fieldId", 0)
        (3230008, std::string, m_strParam, "param", {})
        (3230009, double, m_dCachedValue, "cachedValue", DBL_MAX))  // the value the last evaluation obtained
};

typedef std::vector<boost::shared_ptr<CCommandConditionToken>> CCommandConditionTokenList;

class CCommandConditionExpression : public IData {
    VARNEL_RECORD(CCommandConditionExpression, RECORD_COMMAND_CONDITION_EXPRESSION,
        (3230101, CCommandConditionTokenList, m_tokens, "tokens", {})  // postfix order
        (3230102, int64_t, m_nFlags, "flags", 0))  // handed to the adaptor's price check
};

// The condition of a conditional command, kept as the embedded document "cmdCondParam" of the command's
// parameter document. Condition-type word: bits 0, 5 and 6 stop-loss kinds, bit 1 stop profit, bits 14 to 19
// the condition type; other bits are carried.
class CCommandConditionParam : public IData {
    VARNEL_RECORD(CCommandConditionParam, RECORD_COMMAND_CONDITION_PARAM,
        (3354001, int, m_nStatus, "status", -1)         // ECommandConditionStatus
        (3354002, int64_t, m_nCondType, "condType", 0))  // condition-type word
};

// Per hedge group id, the account keys of the commands that belong to the group.
typedef std::map<int, std::vector<std::string>> CCondHedgeGroupKeys;

// The hedge parameters of a conditional-hedge command, kept as extension field fk_2006 of the command's
// parameter document. Flag word: bit 0 the condition counts as always true, bit 1 as never true, bits 2 to 9
// the hedge type, bits 15 to 17 the hedge group type; other bits are carried. 2147483647 marks an unset number
// per round (one round covers any volume) and an unset precision.
class CCondHedgeParam : public IData {
    VARNEL_RECORD(CCondHedgeParam, RECORD_COND_HEDGE_PARAM,
        (3365001, int, m_nFlags, "flags", 0)
        (3365002, CCondHedgeGroupKeys, m_groupMemberKeys, "groupKeys", {})
        (3365003, int, m_nMode, "mode", 0)
        (3365004, std::string, m_strActiveKey, "activeKey", {})  // leg key whose volume counts the rounds
        (3365005, boost::shared_ptr<CCommandConditionExpression>, m_expression, "expr", {})
        (3365006, double, m_dValue, "value", DBL_MAX)          // right-hand side of the comparison
        (3365007, double, m_dTolerance, "tolerance", DBL_MAX)  // DBL_MAX: none
        (3365008, int, m_nOperator, "operator", 0)             // ECommandConditionOperator
        (3365009, int, m_nNumPerRound, "numPerRound", 2147483647)
        (3365010, double, m_dSecondValue, "secondValue", 0.0)
        (3365011, bson::BSONObj, m_params, "params", {})       // fk_2012, fk_2013, "str_expr", "str_strategy"
        (3365012, int, m_nPrecision, "precision", 2147483647))  // decimals of price comparisons
};

}  // namespace qnservice
