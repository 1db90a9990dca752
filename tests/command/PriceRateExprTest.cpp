// Pair price-ratio conditions and their display parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "command/CExpressionHelperEx.h"
#include "command/ExpressionTestSupport.h"
#include "support/CapturingAppender.h"
#include "support/DecimalCommaLocale.h"
#include "support/FakeExprEvalAdaptor.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CFakeExprEvalAdaptor;
using test::makeQuote;

// Checks the condition (A / a - 1) <= (B / b - 1) * n, or its >= form, that genPriceRateExpr
// builds for two instruments, along with the seven parts used to display it. build fills m_text
// and m_parts anew on each call, and postfix flattens an expression's tokens into a short string
// for comparison. The tests look at token order, flags and shared tokens, at the texts under a
// decimal-comma locale, and at evaluation against quotes from a fake adaptor, including a zero
// base price and cached prices.
class PriceRateExpr : public ::testing::Test {
protected:
    boost::shared_ptr<CCommandConditionExpression> build(bool atMost, double a = 10.0, double b = 20.0,
                                                         double n = 1.5)
    {
        return CExpressionHelperEx::genPriceRateExpr("SH", "600000", "SZ", "000001", a, b, n, atMost, m_text,
                                                     m_parts);
    }
    // Operators by symbol, tokens as A, B (prices) or their constant values.
    static std::string postfix(const CCommandConditionExpression& expression)
    {
        std::string text;
        for (const auto& token : expression.m_tokens) {
            if (!text.empty()) {
                text += ",";
            }
            // The two prices are told apart by market alone, which is enough because build uses SH
            // for one and SZ for the other.
            if (token->m_nTokenType == CMD_COND_TOKEN_PRICE) {
                text += token->m_strMarket == "SH" ? "A" : "B";
            } else {
                text += CExpressionHelper::toString(*token);
            }
        }
        return text;
    }

    // Members are built in this order and destroyed in reverse, so the log capture ends before the
    // centre and the scope do.
    test::CTraderCenterScope m_scope;
    test::CLogCenterGuard m_centre;
    test::CLogCapture m_capture{g_QNStdLogger, log4cxx::Level::getDebug()};
    std::string m_text;
    std::vector<boost::shared_ptr<CCommandConditionExpression>> m_parts;
};

TEST_F(PriceRateExpr, ConditionAndDisplayParts)
{
    const auto condition = build(true);
    ASSERT_TRUE(condition);
    // Operands come before their operator. The positions matter below: A is token 0, its base 10
    // is token 1, B is token 5 and its base 20 is token 6.
    EXPECT_EQ(postfix(*condition), "A,10,/,1,-,B,20,/,1,-,1.5,*,<=");
    EXPECT_EQ(condition->m_nFlags, 0);
    EXPECT_TRUE(m_capture.contains(
        "[exprhelper] parse result: [(A / a - 1) <= (B / b - 1) * n] [(((最新价[SH.600000] / 10) - 1) <= "
        "(((最新价[SZ.000001] / 20) - 1) * 1.5))]"));
    EXPECT_EQ(m_text, "((最新价[SZ.000001] / 20) - 1)");  // the last part built

    ASSERT_EQ(m_parts.size(), 7u);
    const char* const texts[] = {"A", "10", "A,10,/,1,-", "B", "20", "B,20,/,1,-"};
    const int64_t flags[] = {0x30, 0x20, 0x60, 0x30, 0x20, 0x60, 0x10};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(m_parts[i]->m_nFlags, flags[i]) << i;
        // The seventh part holds a text token instead of an expression, so it is checked
        // separately.
        if (i < 6) {
            EXPECT_EQ(postfix(*m_parts[i]), texts[i]) << i;
        }
    }
    ASSERT_EQ(m_parts[6]->m_tokens.size(), 1u);
    const auto& factor = *m_parts[6]->m_tokens[0];
    EXPECT_EQ(factor.m_nTokenType, CMD_COND_TOKEN_TEXT);
    EXPECT_EQ(factor.m_nPriceType, -1);
    EXPECT_EQ(factor.m_strMarket, "");
    // The comparison sign and the factor share one text, with the factor fixed at three decimals.
    EXPECT_EQ(factor.m_strCode, "<= 1.500");

    // One token object per letter, shared by the condition and the parts.
    EXPECT_EQ(m_parts[0]->m_tokens[0], condition->m_tokens[0]);
    EXPECT_EQ(m_parts[2]->m_tokens[0], condition->m_tokens[0]);
    EXPECT_EQ(m_parts[1]->m_tokens[0], condition->m_tokens[1]);
    EXPECT_EQ(m_parts[3]->m_tokens[0], condition->m_tokens[5]);
    EXPECT_EQ(m_parts[5]->m_tokens[1], condition->m_tokens[6]);
}

TEST_F(PriceRateExpr, TextsIgnoreTheProcessLocale)
{
    // All three numbers have a fraction, so a comma in place of the point would show up in the
    // texts.
    const auto classic = build(true, 10.5, 20.25, 1.25);
    ASSERT_TRUE(classic);
    const std::string classicText = CExpressionHelper::toString(*classic);
    std::string text;
    std::string factor;
    {
        test::CDecimalCommaLocale comma;
        ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
        const auto condition = build(true, 10.5, 20.25, 1.25);
        ASSERT_TRUE(condition);
        // Still seven after a second build: the parts are replaced, not added to the earlier ones.
        ASSERT_EQ(m_parts.size(), 7u);
        text = CExpressionHelper::toString(*condition);
        factor = m_parts[6]->m_tokens.at(0)->m_strCode;
    }
    EXPECT_EQ(factor, "<= 1.250");
    EXPECT_EQ(text, classicText);
    EXPECT_EQ(text, "(((最新价[SH.600000] / 10.5) - 1) <= (((最新价[SZ.000001] / 20.25) - 1) * 1.25))");
}

TEST_F(PriceRateExpr, AtLeastAndZeroBase)
{
    const auto condition = build(false, 0.0);
    ASSERT_TRUE(condition);
    EXPECT_EQ(condition->m_tokens.back(), CExpressionHelper::getOperatorToken(CMD_COND_OP_GREATER_EQUAL));
    EXPECT_EQ(m_parts[6]->m_tokens[0]->m_strCode, ">= 1.500");

    CFakeExprEvalAdaptor adaptor;
    adaptor.prices[{"SH", "600000"}] = makeQuote("SH", "600000", 11.0);
    adaptor.prices[{"SZ", "000001"}] = makeQuote("SZ", "000001", 21.0);
    // The number given here is what evaluateExpression returns when there is no valid result, and
    // -1.0 cannot be confused with the 0.0 or 1.0 of a comparison.
    CExpressionEvaluateParam param(-1.0);
    param.setAdaptor(&adaptor);
    std::string description;
    int flags = 0;
    // A base price of 0 divides by zero: the result is invalid.
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*condition, description, param, &flags), -1.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID | EXPR_RESULT_INVALID_OPERAND);
}

TEST_F(PriceRateExpr, EvaluationAndPartsThatSeeTheCachedPrice)
{
    const auto condition = build(true);
    ASSERT_TRUE(condition);
    CFakeExprEvalAdaptor adaptor;
    adaptor.prices[{"SH", "600000"}] = makeQuote("SH", "600000", 11.0);  // +10%
    adaptor.prices[{"SZ", "000001"}] = makeQuote("SZ", "000001", 22.0);  // +10%, times 1.5
    CExpressionEvaluateParam param(-1.0);
    param.setAdaptor(&adaptor);
    std::string description;
    // Starts at a value other than 0, so the check below proves that the evaluation resets the
    // flags.
    int flags = -1;
    // 11 / 10 - 1 is 0.1 and (22 / 20 - 1) * 1.5 is 0.15, so the condition holds and gives 1.0.
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*condition, description, param, &flags), 1.0);
    EXPECT_EQ(flags, 0);
    // A tolerance is needed because 11 / 10 - 1 is not exactly 0.1 in binary.
    EXPECT_NEAR(CExpressionHelper::evaluateExpression(*m_parts[2], description, param, &flags), 0.1, 1e-12);

    // With cached prices, the part shows A's price as the condition obtained it, whatever the quote says now.
    adaptor.prices[{"SH", "600000"}] = makeQuote("SH", "600000", 12.0);
    // Relies on the condition having been evaluated at 11 before the quote moved to 12; that
    // evaluation left the price in the token the part shares.
    param.setUseCachedPrice(true);
    EXPECT_NEAR(CExpressionHelper::evaluateExpression(*m_parts[2], description, param, &flags), 0.1, 1e-12);
    // Position 2 means that only two bytes come before the price's name, and the value shown is
    // the cached 11.
    EXPECT_EQ(description.find("最新价[SH.600000] [s|11]"), 2u) << description;
    param.setUseCachedPrice(false);
    EXPECT_NEAR(CExpressionHelper::evaluateExpression(*m_parts[2], description, param, &flags), 0.2, 1e-12);
    // With the current quote, A's side is 12 / 10 - 1 = 0.2, which exceeds 0.15, so the condition
    // no longer holds.
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*condition, description, param, &flags), 0.0);
}

}  // namespace
}  // namespace qnservice
