/*
 * Builds condition expressions by chaining three steps of CExpressionHelper: text to tokens,
 * tokens to postfix order, and the finished expression back to readable text. The pair price-ratio
 * builder runs that chain once for the condition and once for each of six display terms, over a
 * single variable map. Because the map holds shared pointers, the condition and its terms refer to
 * the same price and constant tokens. A failure in either builder yields a null pointer.
 */
#include "command/CExpressionHelperEx.h"

#include <fmt/format.h>

#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Flag bits of the price-ratio expressions, read by the adaptor's price check.
const int64_t kRatePriceTerm = 0x10;
const int64_t kRatePart = 0x20;
// Set on the two relative moves, A/a-1 and B/b-1, and on none of the other parts.
const int64_t kRateMove = 0x40;

}  // namespace

boost::shared_ptr<CCommandConditionExpression> CExpressionHelperEx::genExpr(const std::string& infix,
                                                                            const CCommandConditionVarMap& vars,
                                                                            std::string& text)
{
    CCommandConditionTokenList tokens;
    if (!CExpressionHelper::parseInfix(infix, tokens, vars, text)) {
        return boost::shared_ptr<CCommandConditionExpression>();
    }
    CCommandConditionTokenList postfix;
    if (!CExpressionHelper::infix2postfix(tokens, postfix, text)) {
        return boost::shared_ptr<CCommandConditionExpression>();
    }
    boost::shared_ptr<CCommandConditionExpression> expression(new CCommandConditionExpression);
    expression->m_tokens.swap(postfix);
    // Replaces whatever the caller had in text, so a text reused across several calls holds only
    // the last result.
    text = CExpressionHelper::toString(*expression);
    return expression;
}

boost::shared_ptr<CCommandConditionExpression>
CExpressionHelperEx::genPriceRateExpr(const std::string& marketA, const std::string& codeA,
                                      const std::string& marketB, const std::string& codeB, double a, double b,
                                      double n, bool atMost, std::string& text,
                                      std::vector<boost::shared_ptr<CCommandConditionExpression>>& parts)
{
    CCommandConditionVarMap vars;
    // Variable names are single case-sensitive letters: 'A' is the live price and 'a' its fixed
    // base.
    vars['A'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, marketA.c_str(), codeA.c_str());
    vars['B'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, marketB.c_str(), codeB.c_str());
    vars['a'] = CExpressionHelper::genConstToken(a);
    vars['b'] = CExpressionHelper::genConstToken(b);
    vars['n'] = CExpressionHelper::genConstToken(n);

    // With a=100, A=103, b=50, B=51 and n=2, the left side is 0.03 and the right side 0.02 * 2 =
    // 0.04, so the "<=" form holds.
    const std::string formula = atMost ? "(A / a - 1) <= (B / b - 1) * n" : "(A / a - 1) >= (B / b - 1) * n";
    boost::shared_ptr<CCommandConditionExpression> condition = genExpr(formula, vars, text);
    if (!condition) {
        QN_LOG_FMT(QN_LOG_ERROR, "[exprhelper] parse error:[{}] {}", formula, text);
        return condition;
    }
    QN_LOG_FMT(QN_LOG_INFO, "[exprhelper] parse result: [{}] [{}]", formula, text);

    struct CPart {
        const char* infix;
        int64_t flags;
    };
    static const CPart kParts[] = {
        {"A", kRatePriceTerm | kRatePart}, {"a", kRatePart}, {"A/a-1", kRatePart | kRateMove},
        {"B", kRatePriceTerm | kRatePart}, {"b", kRatePart}, {"B/b-1", kRatePart | kRateMove},
    };
    // Parts gather here first, so a failure midway leaves the caller's vector as it was.
    std::vector<boost::shared_ptr<CCommandConditionExpression>> built;
    for (const CPart& part : kParts) {
        boost::shared_ptr<CCommandConditionExpression> expression = genExpr(part.infix, vars, text);
        if (!expression) {
            QN_LOG_FMT(QN_LOG_ERROR, "[exprhelper] parse error:[{}] {}", part.infix, text);
            return boost::shared_ptr<CCommandConditionExpression>();
        }
        expression->m_nFlags |= part.flags;
        built.push_back(expression);
    }
    // A comparison without a left operand cannot come from genExpr, so this part is one hand-made
    // text token, "<= " or ">= " followed by the formatted n.
    boost::shared_ptr<CCommandConditionToken> comparison =
        CExpressionHelper::genToken(CMD_COND_TOKEN_TEXT, static_cast<EPriceType>(-1), "", "");
    comparison->m_strCode = fmt::format(atMost ? "<= {}" : ">= {}", utils::formatDoubleNumber(n, 3));
    boost::shared_ptr<CCommandConditionExpression> factor(new CCommandConditionExpression);
    factor->m_tokens.push_back(comparison);
    factor->m_nFlags |= kRatePriceTerm;
    built.push_back(factor);

    // Earlier contents of the caller's vector are replaced, not appended to.
    parts.swap(built);
    return condition;
}

}  // namespace qnservice
