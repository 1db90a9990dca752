#pragma once
// Variable maps, quotes and a compact text of token lists for the condition-expression suites.

#include <string>

#include <boost/make_shared.hpp>

#include "command/CCmdCondEnumsDataHelper.h"
#include "command/CExpressionHelper.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/Records.h"

namespace qnservice {
namespace test {

// Sets the longest condition text the parser takes for the lifetime of the object.
class CConditionTextLimit {
public:
    explicit CConditionTextLimit(long long bytes)
    {
        ConfigCollector::instance()->setSetting("conditionTextLengthLimit", bytes);
    }
    ~CConditionTextLimit() { ConfigCollector::instance()->removeSetting("conditionTextLengthLimit"); }
    CConditionTextLimit(const CConditionTextLimit&) = delete;
    CConditionTextLimit& operator=(const CConditionTextLimit&) = delete;
};

// A, B and C are last prices of three Shanghai stocks, e a constant.
inline CCommandConditionVarMap priceVars()
{
    CCommandConditionVarMap vars;
    vars['A'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600000");
    vars['B'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600001");
    vars['C'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600002");
    return vars;
}

// Letters for the map's tokens, symbols for operators, the value for other constants; comma separated.
inline std::string listText(const CCommandConditionTokenList& tokens, const CCommandConditionVarMap& vars)
{
    std::string text;
    for (const auto& token : tokens) {
        if (!text.empty()) {
            text += ",";
        }
        char letter = 0;
        for (const auto& var : vars) {
            if (var.second == token) {
                letter = var.first;
            }
        }
        if (letter != 0) {
            text += letter;
        } else if (token->m_nTokenType == CMD_COND_TOKEN_OPERATOR) {
            text += CCmdCondEnumsDataHelper::operatorSymbol(token->m_nOperator);
        } else {
            text += DataHelper::formatPrice(token->m_dValue, 9, 0);
        }
    }
    return text;
}

inline boost::shared_ptr<CPriceData> makeQuote(const std::string& market, const std::string& code, double last,
                                               int updateTime = 0)
{
    boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_strExchangeID = market;
    quote->m_strInstrumentID = code;
    quote->m_dLastPrice = last;
    quote->m_nUpdateTime = updateTime;
    return quote;
}

inline boost::shared_ptr<CCommandConditionExpression> expressionOf(const CCommandConditionTokenList& tokens)
{
    boost::shared_ptr<CCommandConditionExpression> expression = boost::make_shared<CCommandConditionExpression>();
    expression->m_tokens = tokens;
    return expression;
}

}  // namespace test
}  // namespace qnservice
