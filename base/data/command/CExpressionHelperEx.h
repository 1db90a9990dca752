#pragma once
// Condition expressions built from texts: any infix text over a variable map, and the pair price-ratio
// condition with display expressions for its terms.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "command/CExpressionHelper.h"

namespace qnservice {

class CExpressionHelperEx {
public:
    // The expression of an infix text (the grammar of CExpressionHelper::parseInfix: letters of `vars`, numbers,
    // "* / + - < <= > >= == && ||", parentheses), empty on failure with the message in `text`; on success `text`
    // holds the expression's fully parenthesised infix text with the tokens' display names. An empty or blank text
    // is no failure: an expression with no tokens and an empty `text`, no line, which evaluates to the failure
    // value with flags 5; a host that takes conditions from users tests m_tokens.empty() as well as the pointer.
    static boost::shared_ptr<CCommandConditionExpression> genExpr(const std::string& infix,
                                                                  const CCommandConditionVarMap& vars,
                                                                  std::string& text);
    // "(A / a - 1) <= (B / b - 1) * n" (">=" when atMost is false) with A and B the last prices of two
    // instruments, and seven display expressions sharing its tokens: A, a, A/a-1, B, b, B/b-1 and the
    // comparison with the factor as a text. After success `text` holds the last display part's text (B/b-1),
    // not the condition's (that one is logged at INFO); take CExpressionHelper::toString of the result instead.
    // One instrument's move over a fixed base is a plain genExpr text: "A / 69000 > 1.02".
    static boost::shared_ptr<CCommandConditionExpression>
    genPriceRateExpr(const std::string& marketA, const std::string& codeA, const std::string& marketB,
                     const std::string& codeB, double a, double b, double n, bool atMost, std::string& text,
                     std::vector<boost::shared_ptr<CCommandConditionExpression>>& parts);
};

}  // namespace qnservice
