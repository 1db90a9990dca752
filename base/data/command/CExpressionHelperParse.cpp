// Infix texts into token lists, and the shunting-yard reordering into postfix order.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <vector>

#include <fmt/format.h>

#include "command/CExpressionHelper.h"
#include "config/ConfigCollector.h"

namespace qnservice {

namespace {

// Plain ASCII ranges keep the result independent of the locale; bytes of multi-byte characters
// match neither this nor isDigit.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isOperator(const CCommandConditionToken& token, int op)
{
    return token.m_nTokenType == CMD_COND_TOKEN_OPERATOR && token.m_nOperator == op;
}

// Accepts null so callers can pass a missing neighbour directly. The range test depends on the
// enumerator order: if the left parenthesis fell between CMD_COND_OP_EQUAL and CMD_COND_OP_OR,
// infix2postfix would refuse "A * (B + C)".
bool isBinaryOperator(const CCommandConditionToken* token)
{
    return token != nullptr && token->m_nTokenType == CMD_COND_TOKEN_OPERATOR &&
           token->m_nOperator >= CMD_COND_OP_EQUAL && token->m_nOperator <= CMD_COND_OP_OR;
}

// Also a range over enumerator order; a token type placed outside it, other than an operator,
// makes infix2postfix fail with "error format".
bool isOperand(const CCommandConditionToken& token)
{
    return token.m_nTokenType >= CMD_COND_TOKEN_CONST && token.m_nTokenType <= CMD_COND_TOKEN_LOWEST_PRICE;
}

void appendOperator(CCommandConditionTokenList& tokens, int op)
{
    tokens.push_back(CExpressionHelper::getOperatorToken(op));
}

// The longest condition text parsed: the setting when it is positive, else the default.
std::size_t textLengthLimit()
{
    // The limit counts bytes, not characters; zero or a negative setting does not switch it off
    // but selects the default.
    const long long limit =
        ConfigCollector::instance()->getInt("conditionTextLengthLimit", "*", CExpressionHelper::kDefaultTextLengthLimit);
    return limit > 0 ? static_cast<std::size_t>(limit) : CExpressionHelper::kDefaultTextLengthLimit;
}

}  // namespace

// Splits the text into tokens in one pass without judging their order: "A B" succeeds here and is
// refused by infix2postfix. On failure the tokens read so far stay in the list, and on success
// error is left untouched.
bool CExpressionHelper::parseInfix(const std::string& text, CCommandConditionTokenList& tokens,
                                   const CCommandConditionVarMap& vars, std::string& error)
{
    tokens.clear();
    // Every byte may become a token of its own: a text from outside is bounded before it costs any.
    const std::size_t limit = textLengthLimit();
    if (text.size() > limit) {
        error = fmt::format("text too long [{}], limit [{}]", text.size(), limit);
        return false;
    }
    // The text's own terminating zero stands behind the last byte, so looking one byte ahead is always safe.
    const char* const s = text.c_str();
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = s[i];
        if (isLetter(c)) {
            // One letter is one variable, so "AB" becomes two tokens rather than a longer name.
            const auto it = vars.find(c);
            if (it == vars.end()) {
                error = fmt::format("[{}] not in var dict", c);
                return false;
            }
            // Stores the map's shared pointer, so a letter used twice puts the same token object
            // in the list twice; changing that token later affects each expression that holds it.
            tokens.push_back(it->second);
            ++i;
            continue;
        }
        switch (c) {
        case '(': appendOperator(tokens, CMD_COND_OP_LEFT_PAREN); ++i; continue;
        case ')': appendOperator(tokens, CMD_COND_OP_RIGHT_PAREN); ++i; continue;
        case '*': appendOperator(tokens, CMD_COND_OP_MUL); ++i; continue;
        case '+': appendOperator(tokens, CMD_COND_OP_ADD); ++i; continue;
        case '-': appendOperator(tokens, CMD_COND_OP_SUB); ++i; continue;
        case '/': appendOperator(tokens, CMD_COND_OP_DIV); ++i; continue;
        case '=':
        case '&':
        case '|':
            // These operators exist only doubled. "A = B" stops here with "[= ] format error",
            // since the byte after the sign is a blank.
            if (s[i + 1] != c) {
                error = fmt::format("[{}{}] format error", c, s[i + 1]);
                return false;
            }
            appendOperator(tokens, c == '=' ? CMD_COND_OP_EQUAL : c == '&' ? CMD_COND_OP_AND : CMD_COND_OP_OR);
            i += 2;
            continue;
        case '<':
        case '>':
            // The two-byte form is tried first; otherwise "<=" would become "<" and leave a lone
            // "=" to fail on the next turn.
            if (s[i + 1] == '=') {
                appendOperator(tokens, c == '<' ? CMD_COND_OP_LESS_EQUAL : CMD_COND_OP_GREATER_EQUAL);
                i += 2;
            } else {
                appendOperator(tokens, c == '<' ? CMD_COND_OP_LESS : CMD_COND_OP_GREATER);
                ++i;
            }
            continue;
        // Only blanks and tabs separate tokens; a line break ends in the unsupported-character
        // error.
        case ' ':
        case '\t':
            ++i;
            continue;
        default:
            break;
        }
        if (isDigit(c)) {
            std::size_t end = i;
            // Takes digits and dots greedily and leaves validation to the conversion. "1.2.3" is
            // collected whole and refused because the conversion stops at the second dot. There is
            // no exponent form: in "1e5" the "e" is looked up as a variable. A number has to start
            // with a digit, so ".5" is refused.
            while (end < size && (isDigit(s[end]) || s[end] == '.')) {
                ++end;
            }
            // from_chars reads like strtod in the classic locale, whatever the process's locale says.
            double value = 0.0;
            const std::from_chars_result read = std::from_chars(s + i, s + end, value);
            if (read.ec == std::errc::result_out_of_range && read.ptr == s + end) {
                // As strtod: too large reads as infinity, too small as zero.
                bool large = false;
                // A nonzero digit before the dot means the value was too large; with only zeros
                // there it was too small. The conversion leaves value unset in both cases, so it
                // is chosen here.
                for (const char* p = s + i; p != s + end && *p != '.'; ++p) {
                    large = large || *p != '0';
                }
                value = large ? HUGE_VAL : 0.0;
            } else if (read.ec != std::errc() || read.ptr != s + end) {
                error = fmt::format("parse constand failed [{}]", std::string(s + i, end - i));
                return false;
            }
            tokens.push_back(genConstToken(value));
            i = end;
            continue;
        }
        error = fmt::format("unsuportted char [{}]", c);
        return false;
    }
    return true;
}

// Shunting-yard: operands go straight to the result while operators wait on a stack until one that
// binds no tighter arrives, so "A - B - C" becomes A B - C -. The stack holds pointers to elements
// of infix, which must not change meanwhile. The result is swapped out only at the end, so a
// failure leaves postfix as it was; so does an empty infix, which is why callers should pass an
// empty list.
bool CExpressionHelper::infix2postfix(const CCommandConditionTokenList& infix, CCommandConditionTokenList& postfix,
                                      std::string& error)
{
    if (infix.empty()) {
        return true;
    }
    // An empty token pointer ends the input.
    std::size_t count = 0;
    while (count < infix.size() && infix[count]) {
        ++count;
    }
    CCommandConditionTokenList result;
    result.reserve(count);
    std::vector<const boost::shared_ptr<CCommandConditionToken>*> stack;
    for (std::size_t i = 0; i < count; ++i) {
        const CCommandConditionToken& token = *infix[i];
        const CCommandConditionToken* previous = i > 0 ? infix[i - 1].get() : nullptr;
        const CCommandConditionToken* next = i + 1 < count ? infix[i + 1].get() : nullptr;
        if (isOperand(token)) {
            // An operand may be last, or be followed by a binary operator or a closing
            // parenthesis; this refuses "A B" and "A (B)".
            if (next != nullptr && !isBinaryOperator(next) && !isOperator(*next, CMD_COND_OP_RIGHT_PAREN)) {
                error = "error token after " + toString(token);
                return false;
            }
            result.push_back(infix[i]);
            continue;
        }
        if (token.m_nTokenType != CMD_COND_TOKEN_OPERATOR) {
            error = "error format";
            return false;
        }
        // Moves the operators of the group to the result, back to its opening parenthesis. Neither
        // parenthesis is output, since postfix order already expresses the grouping. "A)" fails
        // because no opening one is found.
        if (token.m_nOperator == CMD_COND_OP_RIGHT_PAREN) {
            bool opened = false;
            while (!stack.empty()) {
                // The reference is to the pointer inside infix, not to the stack slot, so it stays
                // valid after the pop.
                const boost::shared_ptr<CCommandConditionToken>& top = *stack.back();
                stack.pop_back();
                if (isOperator(*top, CMD_COND_OP_LEFT_PAREN)) {
                    opened = true;
                    break;
                }
                result.push_back(top);
            }
            if (!opened) {
                error = "error format";
                return false;
            }
            continue;
        }
        if (token.m_nOperator == CMD_COND_OP_LEFT_PAREN) {
            stack.push_back(&infix[i]);
            continue;
        }
        if (!isBinaryOperator(&token)) {
            error = "error format";
            return false;
        }
        // Two operators in a row are refused, including a sign after an operator: "A > -1" fails,
        // while "A > (-1)" passes and yields A 0 1 - >.
        if (next == nullptr || isBinaryOperator(next)) {
            error = "error format";
            return false;
        }
        // Only a minus may open the text or a parenthesised group.
        if (previous == nullptr || isOperator(*previous, CMD_COND_OP_LEFT_PAREN)) {
            if (token.m_nOperator != CMD_COND_OP_SUB) {
                error = "error format";
                return false;
            }
            result.push_back(genConstToken(0));  // a unary minus subtracts from zero
        }
        const int priority = getOperatorPriority(static_cast<ECommandConditionOperator>(token.m_nOperator));
        // A smaller priority number binds tighter. Equality pops too, which groups equal operators
        // from the left. An opening parenthesis needs a larger number than the binary operators,
        // or it would be popped into the result here.
        while (!stack.empty() &&
               getOperatorPriority(static_cast<ECommandConditionOperator>((*stack.back())->m_nOperator)) <=
                   priority) {
            result.push_back(*stack.back());
            stack.pop_back();
        }
        stack.push_back(&infix[i]);
    }
    // The remaining operators leave innermost first; a parenthesis still here was never closed, as
    // in "(A".
    while (!stack.empty()) {
        const boost::shared_ptr<CCommandConditionToken>& top = *stack.back();
        stack.pop_back();
        if (isOperator(*top, CMD_COND_OP_LEFT_PAREN)) {
            error = "error format";
            return false;
        }
        result.push_back(top);
    }
    postfix.swap(result);
    return true;
}

}  // namespace qnservice
