// Tokens and operators, infix texts into postfix lists, and their failures.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <clocale>
#include <string>

#include "command/CExpressionHelper.h"
#include "command/CExpressionHelperEx.h"
#include "command/ExpressionTestSupport.h"

namespace qnservice {
namespace {

using test::listText;
using test::priceVars;

// Takes condition texts through the two parsing steps and checks what each gives: parseInfix turns
// characters into a token list, infix2postfix reorders it, and genExpr goes from a text to an
// expression or an error message. The first tests fix properties of single tokens that the later
// ones build on, such as one shared token for an operator id. Because listText recognises
// variables by pointer, a test has to hand the same map to the parser and to listText.
TEST(ExpressionTokens, PrioritiesAndChineseWords)
{
    // Indexed by operator id, and a smaller number binds tighter: 乘以 at 200 goes before 加 at 300,
    // then the comparisons at 400, 等于 at 500, 且 at 600 and 或 at 700. The postfix orders expected
    // further down follow this ranking, such as A,B,C,*,+ for A + B * C.
    const int priorities[] = {INT_MAX, 500, 400, 400, 400, 400, 300, 300, 200, 200, 600, 700, 10000, 100};
    const char* const words[] = {" ", "等于", "大于", "大于等于", "小于", "小于等于", "加",
                                 "减", "乘以", "除以", "且",       "或",   " ",        " "};
    for (int op = 0; op <= 13; ++op) {
        const auto id = static_cast<ECommandConditionOperator>(op);
        EXPECT_EQ(CExpressionHelper::getOperatorPriority(id), priorities[op]) << op;
        EXPECT_STREQ(CExpressionHelper::toStringCN(id), words[op]) << op;
        EXPECT_EQ(CExpressionHelper::toString(id), CCmdCondEnumsDataHelper::commandConditionOpToString(id));
    }
    EXPECT_EQ(CExpressionHelper::getOperatorPriority(static_cast<ECommandConditionOperator>(14)), INT_MAX);
    EXPECT_EQ(CExpressionHelper::getOperatorPriority(static_cast<ECommandConditionOperator>(-3)), INT_MAX);
    EXPECT_STREQ(CExpressionHelper::toStringCN(static_cast<ECommandConditionOperator>(14)), " ");
    EXPECT_EQ(CExpressionHelper::toString(static_cast<ECommandConditionOperator>(14)), "unknown");
}

TEST(ExpressionTokens, FactoriesAndSharedOperatorTokens)
{
    // A null market is stored as an empty string, and what the factory is not given keeps its
    // default: DBL_MAX for the value, 0 for the field id.
    const auto token = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, static_cast<EPriceType>(5), nullptr, "600000");
    EXPECT_EQ(token->m_nTokenType, CMD_COND_TOKEN_PRICE);
    EXPECT_EQ(token->m_nPriceType, 5);
    EXPECT_EQ(token->m_strMarket, "");
    EXPECT_EQ(token->m_strCode, "600000");
    EXPECT_EQ(token->m_dValue, DBL_MAX);
    EXPECT_EQ(token->m_nFieldId, 0);

    const auto constant = CExpressionHelper::genConstToken(2.5);
    EXPECT_EQ(constant->m_nTokenType, CMD_COND_TOKEN_CONST);
    EXPECT_EQ(constant->m_dValue, 2.5);

    for (int op = 1; op <= 13; ++op) {
        const auto& shared = CExpressionHelper::getOperatorToken(op);
        ASSERT_TRUE(shared);
        EXPECT_EQ(shared->m_nTokenType, CMD_COND_TOKEN_OPERATOR);
        EXPECT_EQ(shared->m_nOperator, op);
        EXPECT_EQ(shared->m_dValue, DBL_MAX);  // compares with the evaluation's tick
        // The same object comes back each time, so changing a token obtained here would change it
        // for every expression that holds it.
        EXPECT_EQ(shared.get(), CExpressionHelper::getOperatorToken(op).get());
    }
    EXPECT_FALSE(CExpressionHelper::getOperatorToken(0));
    EXPECT_FALSE(CExpressionHelper::getOperatorToken(14));
}

TEST(ExpressionTokens, CanonicalTexts)
{
    auto token = [](int type, int priceType = 5) {
        return CExpressionHelper::genToken(static_cast<ECommandConditionTokenType>(type),
                                           static_cast<EPriceType>(priceType), "SH", "600000");
    };
    // On a constant m_nFieldId picks the text format: 0 gives the plain number, 3 a percentage
    // (0.125 becomes 12.50%), 4 the name of an exchange status and 1 a time.
    auto constant = [](double value, int format) {
        auto c = CExpressionHelper::genConstToken(value);
        c->m_nFieldId = format;
        return c;
    };
    auto orderable = token(12);
    orderable->m_nFieldId = 3;
    orderable->m_strParam = "p";
    auto field = token(7);
    field->m_nFieldId = 54809;
    auto text = token(13);
    text->m_strCode = "<= 2";
    auto op = CExpressionHelper::getOperatorToken(CMD_COND_OP_GREATER_EQUAL);

    // Times count seconds from 1970 and are shown at UTC+8, so 0.0 reads 08:00 and -0.25 falls a
    // quarter of a second before it. A status number is rounded: 49.6 gives the same name as 50. A
    // number its format cannot show gives an empty text, not an error.
    const std::pair<boost::shared_ptr<CCommandConditionToken>, std::string> cases[] = {
        {op, ">="},
        {constant(10.5, 0), "10.5"},
        {constant(DBL_MAX, 0), ""},
        {constant(0.125, 3), "12.50%"},
        {constant(50, 4), "连续交易"},
        {constant(49.6, 4), "连续交易"},
        {constant(0.0, 4), CCmdCondEnumsDataHelper::exchangeStatusToString(static_cast<EExchangeStatus>(0))},
        {constant(DBL_MAX, 4), ""},   // no status has that number
        {constant(-1e300, 4), ""},
        {constant(0.0, 1), "1970-01-01 08:00:00.000"},
        {constant(1.5, 1), "1970-01-01 08:00:01.500"},
        {constant(-0.25, 1), "1970-01-01 07:59:59.750"},
        {constant(DBL_MAX, 1), ""},
        {constant(1e15, 1), ""},      // past the year 9999
        {token(3), "时间"},
        {token(4), "最新价[SH.600000]"},
        {token(4, 0), "卖⑤价[SH.600000]"},
        {token(5), "最新量[SH.600000]"},
        {token(5, 11), "未知量[SH.600000]"},
        {token(6), "流通盘[SH.600000]"},
        {field, "fieldid[SH.600000 54809]"},
        {token(8), "市场状态[SH.600000]"},
        {token(9), "市场状态[SH.600000]"},
        {token(10), "最高价[SH.600000]"},
        {token(11), "最低价[SH.600000]"},
        {orderable, "可下单量[SH 600000 3 p]"},
        {text, "<= 2"},
        {token(0), "未知"},
        {token(14), "未知"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CExpressionHelper::toString(*c.first), c.second)
            << "type " << c.first->m_nTokenType << " field " << c.first->m_nFieldId;
    }
}

struct CPostfixCase {
    const char* text;
    const char* postfix;
};

TEST(ExpressionParse, PostfixOfTexts)
{
    // A minus at the start or after an opening parenthesis becomes a subtraction from a new 0, so
    // -A+2 is (0-A)+2. Operators of equal priority group from the left: A - B - C gives A,B,-,C,-.
    // Empty text passes both steps with no tokens.
    const CPostfixCase cases[] = {
        {"A>1&&B<2||C==3", "A,1,>,B,2,<,&&,C,3,==,||"},
        {"-A+2", "0,A,-,2,+"},
        {"(-A)*2", "0,A,-,2,*"},
        {"A - B - C", "A,B,-,C,-"},
        {"A / B * C", "A,B,/,C,*"},
        {"A + B * C", "A,B,C,*,+"},
        {"(A + B) * C", "A,B,+,C,*"},
        {"A >= B == C <= 1", "A,B,>=,C,1,<=,=="},
        {"A || B && C", "A,B,C,&&,||"},
        {" \tA\t<= 1.25 ", "A,1.25,<="},
        {"(A / 2 - 1) <= (B / 3 - 1) * 4", "A,2,/,1,-,B,3,/,1,-,4,*,<="},
        {"5.", "5"},
        {"", ""},
    };
    const CCommandConditionVarMap vars = priceVars();
    for (const CPostfixCase& c : cases) {
        CCommandConditionTokenList infix;
        CCommandConditionTokenList postfix;
        std::string error;
        ASSERT_TRUE(CExpressionHelper::parseInfix(c.text, infix, vars, error)) << c.text << ": " << error;
        ASSERT_TRUE(CExpressionHelper::infix2postfix(infix, postfix, error)) << c.text << ": " << error;
        EXPECT_EQ(listText(postfix, vars), c.postfix) << c.text;
    }
}

TEST(ExpressionParse, TokensAreSharedNotCopied)
{
    const CCommandConditionVarMap vars = priceVars();
    std::string text;
    const auto first = CExpressionHelperEx::genExpr("A > 1 && A < 2", vars, text);
    const auto second = CExpressionHelperEx::genExpr("A * 2", vars, text);
    ASSERT_TRUE(first && second);
    // Pointers are compared here, not contents. The first text has the postfix order
    // A,1,>,A,2,<,&&, which puts the variable at 0 and 3, the constants at 1 and 4 and > at 2.
    EXPECT_EQ(first->m_tokens[0], vars.at('A'));
    EXPECT_EQ(first->m_tokens[3], vars.at('A'));
    EXPECT_EQ(second->m_tokens[0], vars.at('A'));
    EXPECT_EQ(first->m_tokens[2], CExpressionHelper::getOperatorToken(CMD_COND_OP_GREATER));
    EXPECT_EQ(second->m_tokens[2], CExpressionHelper::getOperatorToken(CMD_COND_OP_MUL));
    EXPECT_NE(first->m_tokens[1], first->m_tokens[4]);  // every number is a new constant
}

struct CErrorCase {
    const char* name;
    std::string text;
    std::string error;
    bool parses;  // the failure comes from the postfix step
};

TEST(ExpressionParse, Failures)
{
    // The message quotes the & and the character after it, which at the end of the text is the
    // terminating zero. It is appended as a char because a string built from a literal would be
    // cut there.
    const std::string zeroMessage = std::string("[&") + '\0' + "] format error";
    // A minus counts as a sign just at the start or after an opening parenthesis, so A<-5
    // tokenises but fails in the postfix step. Digits and points are read as one run, which makes
    // 1.2.3 a single bad number, while 1e5 is a number followed by an unknown variable e. Of a
    // multi-byte character the first byte alone is quoted.
    const CErrorCase cases[] = {
        {"unary star", "A*-B", "error format", true},
        {"minus after a comparison", "A<-5", "error format", true},
        {"two operands", "A B", "error token after 最新价[SH.600000]", true},
        {"constant before parenthesis", "2(3)", "error token after 2", true},
        {"open parenthesis", "(A+1", "error format", true},
        {"close parenthesis", "A+1)", "error format", true},
        {"operator at the end", "A+", "error format", true},
        {"operator at the start", "*A", "error format", true},
        {"operator after parenthesis", "(>A)", "error format", true},
        {"single equals", "A=1", "[=1] format error", false},
        {"single bar", "A|B", "[|B] format error", false},
        {"single ampersand at the end", "A&", zeroMessage, false},
        {"missing letter", "A+Z", "[Z] not in var dict", false},
        {"exponent letter", "1e5", "[e] not in var dict", false},
        {"leading point", ".5", "unsuportted char [.]", false},
        {"two points", "1.2.3", "parse constand failed [1.2.3]", false},
        {"line break", "A\n>1", "unsuportted char [\n]", false},
        {"other ascii", "A%2", "unsuportted char [%]", false},
        {"multi-byte", "A>\xE4\xB8\x80", "unsuportted char [\xE4]", false},
        {"embedded zero", std::string("A\0B", 3), std::string("unsuportted char [") + '\0' + "]", false},
    };
    const CCommandConditionVarMap vars = priceVars();
    for (const CErrorCase& c : cases) {
        CCommandConditionTokenList infix;
        CCommandConditionTokenList postfix;
        std::string error;
        // The steps run separately to show where the failure arises; genExpr below must then
        // report the same message through its text argument.
        const bool parsed = CExpressionHelper::parseInfix(c.text, infix, vars, error);
        EXPECT_EQ(parsed, c.parses) << c.name;
        if (parsed) {
            EXPECT_FALSE(CExpressionHelper::infix2postfix(infix, postfix, error)) << c.name;
        }
        EXPECT_EQ(error, c.error) << c.name;
        std::string text = "before";
        EXPECT_FALSE(CExpressionHelperEx::genExpr(c.text, vars, text)) << c.name;
        EXPECT_EQ(text, c.error) << c.name;
    }
}

TEST(ExpressionParse, FailureKeepsTokensBeforeIt)
{
    const CCommandConditionVarMap vars = priceVars();
    // The C put in beforehand has to disappear, since a parse starts with a cleared list. The
    // tokens read before # stay, so a false result does not mean an empty list.
    CCommandConditionTokenList infix{vars.at('C')};
    std::string error;
    EXPECT_FALSE(CExpressionHelper::parseInfix("A + 1 # 2", infix, vars, error));
    EXPECT_EQ(listText(infix, vars), "A,+,1");
}

TEST(ExpressionParse, NumbersIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite what the returned pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // A locale with a decimal comma, when the machine has one; the classic reading must hold either way.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const CCommandConditionVarMap vars = priceVars();
    CCommandConditionTokenList infix;
    std::string error;
    const bool parsed = CExpressionHelper::parseInfix("2.5", infix, vars, error);
    // Restored before the first assertion: a failing ASSERT leaves the test at once, and later
    // tests would run under the changed locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(parsed) << error << (comma ? " (decimal comma locale)" : "");
    ASSERT_EQ(infix.size(), 1u);
    EXPECT_EQ(infix[0]->m_dValue, 2.5);
}

TEST(ExpressionParse, NumbersOutOfRangeReadAsStrtodReadsThem)
{
    const CCommandConditionVarMap vars = priceVars();
    CCommandConditionTokenList infix;
    std::string error;
    // This is 1e400, above the largest double of about 1.8e308, and it is accepted as infinity
    // rather than refused.
    ASSERT_TRUE(CExpressionHelper::parseInfix("1" + std::string(400, '0'), infix, vars, error)) << error;
    EXPECT_TRUE(std::isinf(infix.at(0)->m_dValue));
    // Here the value is 1e-401, below the smallest positive double, so it becomes 0. Index 0 is
    // the new number because a parse replaces what the list held.
    ASSERT_TRUE(CExpressionHelper::parseInfix("0." + std::string(400, '0') + "1", infix, vars, error)) << error;
    EXPECT_EQ(infix.at(0)->m_dValue, 0.0);
}

TEST(ExpressionParse, HostBuiltListsWithOddTokens)
{
    const CCommandConditionVarMap vars = priceVars();
    std::string error;

    CCommandConditionTokenList postfix{vars.at('C')};
    EXPECT_TRUE(CExpressionHelper::infix2postfix({}, postfix, error));
    EXPECT_EQ(listText(postfix, vars), "C");  // an empty input leaves the output as it was

    // An empty pointer ends the input: what follows it is not looked at.
    const CCommandConditionTokenList withHole{vars.at('A'), CExpressionHelper::getOperatorToken(CMD_COND_OP_ADD),
                                              CExpressionHelper::genConstToken(1), nullptr,
                                              CExpressionHelper::getOperatorToken(CMD_COND_OP_MUL)};
    ASSERT_TRUE(CExpressionHelper::infix2postfix(withHole, postfix, error));
    EXPECT_EQ(listText(postfix, vars), "A,1,+");
    // A list with one empty pointer is not an empty list: the conversion succeeds with no tokens
    // and clears the output.
    ASSERT_TRUE(CExpressionHelper::infix2postfix({nullptr}, postfix, error));
    EXPECT_TRUE(postfix.empty());

    auto operatorToken = [](int op) {
        auto token = boost::make_shared<CCommandConditionToken>();
        token->m_nTokenType = CMD_COND_TOKEN_OPERATOR;
        token->m_nOperator = op;
        return token;
    };
    auto typed = [](int type) {
        auto token = boost::make_shared<CCommandConditionToken>();
        token->m_nTokenType = type;
        return token;
    };
    // The first two lists have an unusable operator id after a good operand. The others hold one
    // token whose type is not accepted as an operand, including 12 and 13, which toString can
    // print.
    const CCommandConditionTokenList odd[] = {
        {vars.at('A'), operatorToken(0), vars.at('B')},
        {vars.at('A'), operatorToken(14), vars.at('B')},
        {typed(0)},
        {typed(12)},
        {typed(13)},
        {typed(-5)},
    };
    for (const auto& list : odd) {
        error.clear();
        CCommandConditionTokenList out{vars.at('C')};
        EXPECT_FALSE(CExpressionHelper::infix2postfix(list, out, error));
        // With three tokens, A has been accepted when the failure comes, so the message names it;
        // a single refused token has nothing before it and gets the general message.
        EXPECT_EQ(error, list.size() == 3 ? "error token after 最新价[SH.600000]" : "error format");
        EXPECT_EQ(listText(out, vars), "C");  // a failure leaves the output as it was
    }
}

TEST(ExpressionParse, EmptyTextGivesAnEmptyExpression)
{
    std::string text = "before";
    const auto expression = CExpressionHelperEx::genExpr("", priceVars(), text);
    // Empty text is a success: the pointer is set and the token list is empty, whereas a failure
    // gives an empty pointer.
    ASSERT_TRUE(expression);
    EXPECT_TRUE(expression->m_tokens.empty());
    EXPECT_EQ(text, "");
}

TEST(ExpressionParse, TextsOverTheLengthLimitAreRefusedBeforeTokenising)
{
    const CCommandConditionVarMap vars = priceVars();
    const auto refusal = [](std::size_t size, std::size_t limit) {
        return "text too long [" + std::to_string(size) + "], limit [" + std::to_string(limit) + "]";
    };
    // The default limit of 64 KiB; the character that would fail first lies inside the text.
    const std::size_t defaultLimit = 64 * 1024;
    CCommandConditionTokenList infix{vars.at('C')};
    std::string error;
    // A text of exactly the limit passes: one digit and 65535 blanks.
    EXPECT_TRUE(CExpressionHelper::parseInfix("1" + std::string(defaultLimit - 1, ' '), infix, vars, error));
    EXPECT_EQ(listText(infix, vars), "1");
    // One byte more is refused. Tokenising would have complained about the %, so the length
    // message proves that the size is checked first.
    EXPECT_FALSE(CExpressionHelper::parseInfix("%" + std::string(defaultLimit, ' '), infix, vars, error));
    EXPECT_EQ(error, refusal(defaultLimit + 1, defaultLimit));
    EXPECT_TRUE(infix.empty());

    // Zero and negative settings do not switch the limit off; they fall back to the default.
    const struct {
        long long setting;
        std::size_t limit;
    } limits[] = {{11, 11}, {1, 1}, {0, defaultLimit}, {-5, defaultLimit}};
    for (const auto& l : limits) {
        test::CConditionTextLimit scope(l.setting);
        const std::string fits = "A" + std::string(l.limit - 1, ' ');
        const std::string over = fits + " ";
        std::string text;
        EXPECT_TRUE(CExpressionHelperEx::genExpr(fits, vars, text)) << l.setting;
        EXPECT_FALSE(CExpressionHelperEx::genExpr(over, vars, text)) << l.setting;
        EXPECT_EQ(text, refusal(over.size(), l.limit)) << l.setting;
    }
}

TEST(ExpressionParse, DeepNestingAndLongChainsInLinearTime)
{
    // The texts below are 200003 and 200001 bytes long, so the default limit of 65536 would refuse
    // both.
    const test::CConditionTextLimit limit(1 << 20);
    const CCommandConditionVarMap vars = priceVars();
    const int depth = 100000;
    const std::string nested = std::string(depth, '(') + "A" + std::string(depth, ')') + ">1";
    std::string chain = "A";
    for (int i = 0; i < depth; ++i) {
        chain += "+1";
    }
    std::string text;
    const auto deep = CExpressionHelperEx::genExpr(nested, vars, text);
    ASSERT_TRUE(deep) << text.substr(0, 100);
    // Parentheses steer the order but leave no token, so the 100000 pairs around A vanish, and the
    // pair shown comes from the comparison.
    EXPECT_EQ(text, "(最新价[SH.600000] > 1)");
    const auto longChain = CExpressionHelperEx::genExpr(chain, vars, text);
    ASSERT_TRUE(longChain);
    EXPECT_EQ(longChain->m_tokens.size(), 2u * depth + 1);
    // Additions group from the left, so every + puts one more parenthesis at the front. With the
    // four bytes of " + 1" and the closing parenthesis, each step adds the six bytes counted
    // below.
    EXPECT_EQ(text.compare(0, depth, std::string(depth, '(')), 0);
    EXPECT_EQ(text.size(), std::string("最新价[SH.600000]").size() + static_cast<std::size_t>(depth) * 6);
}

}  // namespace
}  // namespace qnservice
