#pragma once
// Price conditions of conditional commands: one token (an operand or an operator) and an expression, the
// tokens in postfix order.

#include <cfloat>
#include <cstdint>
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

}  // namespace qnservice
