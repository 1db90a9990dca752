// Infix and Chinese texts of expressions, with the patterns of the Chinese text.
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "command/CExpressionHelper.h"
#include "command/CExpressionHelperEx.h"
#include "command/ExpressionTestSupport.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::expressionOf;

// Builds expressions by hand as postfix token lists and checks the infix text of toString and the
// Chinese text of toStringCN against fixed strings. An operator takes its two operands from the
// tokens before it, so the order within a list decides the result. In the Chinese text, a tag in
// m_nFieldId or a highest or lowest price at the front of a group can turn several tokens into one
// phrase. The fixture captures the log, because malformed lists show up as a shortened text and a
// log line.
boost::shared_ptr<CCommandConditionToken> c(double value, int priceType = -1)
{
    auto token = CExpressionHelper::genConstToken(value);
    token->m_nPriceType = priceType;
    return token;
}
const boost::shared_ptr<CCommandConditionToken>& op(int id) { return CExpressionHelper::getOperatorToken(id); }

// The tag on the first token of a group selects its phrase, for example 6 for a pull-back or
// rebound, 7 for crossing up and 9 for limit up; 0 leaves the token untagged.
boost::shared_ptr<CCommandConditionToken> tagged(int type, int tag, int priceType = PRICE_TYPE_LATEST)
{
    auto token = CExpressionHelper::genToken(static_cast<ECommandConditionTokenType>(type),
                                             static_cast<EPriceType>(priceType), "SH", "600000");
    token->m_nFieldId = tag;
    return token;
}

// Works on a copy, since op returns the shared token. The instrument differs from that of variable
// A, so a text with SZ.000001 for a comparison of A has taken it from the operator.
boost::shared_ptr<CCommandConditionToken> taggedOp(int id, int tag)
{
    auto token = boost::make_shared<CCommandConditionToken>(*op(id));
    token->m_nFieldId = tag;
    token->m_strMarket = "SZ";
    token->m_strCode = "000001";
    return token;
}

class ExpressionText : public ::testing::Test {
protected:
    std::string cn(const CCommandConditionTokenList& tokens, bool brief = false)
    {
        return CExpressionHelper::toStringCN(*expressionOf(tokens), brief);
    }
    std::string infix(const CCommandConditionTokenList& tokens)
    {
        return CExpressionHelper::toString(*expressionOf(tokens));
    }

    CCommandConditionVarMap m_vars = test::priceVars();
    test::CLogCenterGuard m_centre;
    test::CLogCapture m_capture{g_QNStdLogger, log4cxx::Level::getDebug()};
};

TEST_F(ExpressionText, InfixTexts)
{
    EXPECT_EQ(infix({m_vars['A'], c(1), op(CMD_COND_OP_GREATER), m_vars['B'], c(2), op(CMD_COND_OP_LESS),
                     op(CMD_COND_OP_AND)}),
              "((最新价[SH.600000] > 1) && (最新价[SH.600001] < 2))");
    // Operands left over are joined from the top of the stack down, so the last one comes first.
    EXPECT_EQ(infix({c(1), c(2)}), "2 1");
    EXPECT_EQ(infix({}), "");
    EXPECT_EQ(infix({c(3)}), "3");
    // Checked before the next list, which does log this message; leftover operands alone must not.
    EXPECT_FALSE(m_capture.contains("[cmdcond] [exps] stack size < 2"));
    // Too few operands: what is stacked so far, top first.
    EXPECT_EQ(infix({c(1), c(2), op(CMD_COND_OP_ADD), c(4), op(CMD_COND_OP_MUL), op(CMD_COND_OP_SUB), c(9)}),
              "((1 + 2) * 4)");
    EXPECT_TRUE(m_capture.contains("[cmdcond] [exps] stack size < 2"));
    // An empty pointer ends the list.
    EXPECT_EQ(infix({c(1), c(2), op(CMD_COND_OP_ADD), nullptr, op(CMD_COND_OP_ADD)}), "(1 + 2)");

    std::string text;
    ASSERT_TRUE(CExpressionHelperEx::genExpr("A - B - C", m_vars, text));
    EXPECT_EQ(text, "((最新价[SH.600000] - 最新价[SH.600001]) - 最新价[SH.600002])");
}

TEST_F(ExpressionText, ChineseComparisonsAndJunctions)
{
    const CCommandConditionTokenList above{m_vars['A'], c(10), op(CMD_COND_OP_GREATER)};
    EXPECT_EQ(cn(above), "最新价[SH.600000] > 10");
    EXPECT_EQ(cn(above, true), "> 10");
    const CCommandConditionTokenList both{m_vars['A'], c(10), op(CMD_COND_OP_GREATER), m_vars['B'], c(5),
                                          op(CMD_COND_OP_LESS), op(CMD_COND_OP_AND)};
    EXPECT_EQ(cn(both), "最新价[SH.600000] > 10 且 最新价[SH.600001] < 5");
    // Once a junction holds another junction, both get parentheses; the single one above has none,
    // and the comparisons stay bare in either case.
    EXPECT_EQ(cn({m_vars['A'], c(10), op(CMD_COND_OP_GREATER), m_vars['B'], c(5), op(CMD_COND_OP_LESS),
                  op(CMD_COND_OP_AND), m_vars['C'], c(1), op(CMD_COND_OP_EQUAL), op(CMD_COND_OP_OR)}),
              "((最新价[SH.600000] > 10 且 最新价[SH.600001] < 5) 或 最新价[SH.600002] == 1)");
    EXPECT_EQ(cn({m_vars['A'], c(2), op(CMD_COND_OP_MUL), c(10), op(CMD_COND_OP_GREATER)}),
              "(最新价[SH.600000] * 2) > 10");
    // Just the name is dropped; the operator and its blanks stay, which gives ( * 2).
    EXPECT_EQ(cn({m_vars['A'], c(2), op(CMD_COND_OP_MUL), c(10), op(CMD_COND_OP_GREATER)}, true), "( * 2) > 10");
    EXPECT_EQ(cn({}), "");
}

TEST_F(ExpressionText, ChineseTaggedComparisons)
{
    // Daily rise: the operator's instrument, the symbol and the rise as a percentage of the constant minus 1.
    auto rise = c(1.05);
    rise->m_nFieldId = CMD_COND_CONST_DAILY_RISE;
    EXPECT_EQ(cn({m_vars['A'], rise, taggedOp(CMD_COND_OP_GREATER_EQUAL, CMD_COND_TAG_DAILY_RISE)}),
              "日涨幅[SZ.000001] >= 5.00%");
    // Entering an exchange status.
    auto status = c(EXCHANGE_STATUS_CONTINUOUS);
    status->m_nFieldId = CMD_COND_CONST_EXCHANGE_STATUS;
    auto exs = CExpressionHelper::genToken(CMD_COND_TOKEN_EXCHANGE_STATUS, PRICE_TYPE_LATEST, "SZ", "000001");
    EXPECT_EQ(cn({exs, status, taggedOp(CMD_COND_OP_EQUAL, CMD_COND_TAG_ENTER_STATUS)}), "[SZ.000001]进入[连续交易]时");
}

TEST_F(ExpressionText, ChinesePatterns)
{
    struct CCase {
        const char* name;
        CCommandConditionTokenList tokens;
        bool brief;
        std::string text;
    };
    // These tokens carry tag 0: in a breakout or breakdown the type of the first token, highest or
    // lowest price, selects the phrase instead of a tag.
    auto highest = tagged(CMD_COND_TOKEN_HIGHEST_PRICE, 0);
    auto lowest = tagged(CMD_COND_TOKEN_LOWEST_PRICE, 0);
    auto last = tagged(CMD_COND_TOKEN_PRICE, 0);
    auto spread = c(0, 3);
    // For price type 3 the tick count is read from m_nOperator, so the text shows 4 and not the
    // value 0.
    spread->m_nOperator = 4;
    // The price type of the last constant decides how a pull-back is measured: 0 is a ratio, shown
    // as its distance from 1 (0.98 gives 2.00%), 3 a count of ticks and 5 a plain amount. A
    // crossing takes price and level from its second comparison, so constants 10 and 10.5 give
    // 10.5. Brief drops the name of the latest price but keeps that of the bid price.
    const CCase cases[] = {
        {"pull-back with a highest price", {tagged(CMD_COND_TOKEN_PRICE, 6), highest, op(CMD_COND_OP_DIV), c(0.98, 0),
                                            op(CMD_COND_OP_LESS_EQUAL)}, false, "最新价[SH.600000]回撤 2.00%"},
        {"rebound", {tagged(CMD_COND_TOKEN_LOWEST_PRICE, 6), last, op(CMD_COND_OP_DIV), c(1.03, 0),
                     op(CMD_COND_OP_GREATER_EQUAL)}, false, "最新价[SH.600000]反弹 3.00%"},
        {"pull-back by ticks", {tagged(CMD_COND_TOKEN_PRICE, 6), highest, op(CMD_COND_OP_SUB), spread,
                                op(CMD_COND_OP_LESS_EQUAL)}, false, "最新价[SH.600000]回撤 4价差"},
        {"pull-back by an amount", {tagged(CMD_COND_TOKEN_PRICE, 6), highest, op(CMD_COND_OP_SUB), c(0.5, 5),
                                    op(CMD_COND_OP_LESS_EQUAL)}, false, "最新价[SH.600000]回撤 0.5"},
        {"cross up", {tagged(CMD_COND_TOKEN_PRICE, 7), c(10), op(CMD_COND_OP_LESS), tagged(CMD_COND_TOKEN_PRICE, 0),
                      c(10.5), op(CMD_COND_OP_GREATER_EQUAL), op(CMD_COND_OP_AND)}, false,
         "最新价[SH.600000]上穿10.5"},
        {"cross up brief", {tagged(CMD_COND_TOKEN_PRICE, 7), c(10), op(CMD_COND_OP_LESS),
                            tagged(CMD_COND_TOKEN_PRICE, 0), c(10.5), op(CMD_COND_OP_GREATER_EQUAL),
                            op(CMD_COND_OP_AND)}, true, "上穿10.5"},
        {"cross down brief of a bid price", {tagged(CMD_COND_TOKEN_PRICE, 8), c(10), op(CMD_COND_OP_GREATER),
                                             tagged(CMD_COND_TOKEN_PRICE, 0, PRICE_TYPE_BID1), c(9.5),
                                             op(CMD_COND_OP_LESS_EQUAL), op(CMD_COND_OP_AND)}, true,
         "买①价[SH.600000]下穿9.5"},
        {"limit up", {tagged(CMD_COND_TOKEN_PRICE, 9), c(11), op(CMD_COND_OP_GREATER_EQUAL)}, false,
         "涨停[SH.600000]"},
        {"limit down", {tagged(CMD_COND_TOKEN_PRICE, 10), c(9), op(CMD_COND_OP_LESS_EQUAL)}, false,
         "跌停[SH.600000]"},
        {"limit-up opened", {tagged(CMD_COND_TOKEN_PRICE, 11), c(11), op(CMD_COND_OP_LESS), last, c(11),
                             op(CMD_COND_OP_LESS), op(CMD_COND_OP_AND)}, false, "涨停开[SH.600000]"},
        {"limit-down opened", {tagged(CMD_COND_TOKEN_PRICE, 12), c(9), op(CMD_COND_OP_GREATER), last, c(9),
                               op(CMD_COND_OP_GREATER), op(CMD_COND_OP_AND)}, false, "跌停开[SH.600000]"},
        {"breakout upwards", {highest, c(12), op(CMD_COND_OP_GREATER_EQUAL), last, highest, op(CMD_COND_OP_DIV),
                              c(0.99, 0), op(CMD_COND_OP_LESS_EQUAL), op(CMD_COND_OP_AND)}, false,
         "最新价[SH.600000]向上突破 12 回撤 1.00%"},
        {"breakdown", {lowest, c(8), op(CMD_COND_OP_LESS_EQUAL), last, lowest, op(CMD_COND_OP_DIV), c(1.02, 0),
                       op(CMD_COND_OP_GREATER_EQUAL), op(CMD_COND_OP_AND)}, false,
         "最新价[SH.600000]向下跌破 8 反弹 2.00%"},
        {"two patterns joined", {tagged(CMD_COND_TOKEN_PRICE, 9), c(11), op(CMD_COND_OP_GREATER_EQUAL),
                                 tagged(CMD_COND_TOKEN_PRICE, 10), c(9), op(CMD_COND_OP_LESS_EQUAL),
                                 op(CMD_COND_OP_OR)}, false, "涨停[SH.600000] 或 跌停[SH.600000]"},
    };
    for (const CCase& k : cases) {
        EXPECT_EQ(cn(k.tokens, k.brief), k.text) << k.name;
    }
}

TEST_F(ExpressionText, ChineseShortListsAndStops)
{
    // The limit-up phrase needs three tokens and finds two, so the result is empty.
    EXPECT_EQ(cn({tagged(CMD_COND_TOKEN_PRICE, 9), c(11)}), "");
    EXPECT_TRUE(m_capture.contains("[cmdcond] [exps] token size error"));
    // The highest price starts a phrase that cannot be completed, and the 1 already stacked is
    // lost as well.
    EXPECT_EQ(cn({c(1), tagged(CMD_COND_TOKEN_HIGHEST_PRICE, 0), c(2)}), "");
    // Too few operands end the rendering differently: what is stacked so far is kept, and the 2
    // after the + is not reached.
    EXPECT_EQ(cn({c(1), op(CMD_COND_OP_ADD), c(2)}), "1");
    EXPECT_TRUE(m_capture.contains("[cmdcond] [exps] stack size < 2"));
    EXPECT_EQ(cn({c(1), c(2)}), "2 1");
}

TEST_F(ExpressionText, DeepNestingRendersInLinearTime)
{
    const test::CConditionTextLimit limit(1 << 20);
    std::string chain = "A";
    for (int i = 0; i < 100000; ++i) {
        // && binds tighter than ||, so this becomes a chain of || over && pairs, nested from the
        // left about 50000 levels deep.
        chain += i % 2 == 0 ? "&&B" : "||C";
    }
    std::string text;
    const auto expression = CExpressionHelperEx::genExpr(chain, m_vars, text);
    ASSERT_TRUE(expression);
    const std::string chinese = CExpressionHelper::toStringCN(*expression, false);
    EXPECT_EQ(chinese.compare(0, 5, "(((((" ), 0);
    // Each of the 100001 operands is a latest price whose name takes 20 bytes in UTF-8, nine for
    // the three Chinese characters and 11 for the bracketed code; brief leaves out exactly these.
    EXPECT_EQ(CExpressionHelper::toStringCN(*expression, true).size(), chinese.size() - 100001 * 20);
}

}  // namespace
}  // namespace qnservice
