// Evaluation of expressions: operators and tolerance, flags, every operand kind with a fake adaptor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "command/CExpressionHelperEx.h"
#include "command/ExpressionTestSupport.h"
#include "support/CapturingAppender.h"
#include "support/FakeExprEvalAdaptor.h"
#include "support/TraderCenterScope.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CFakeExprEvalAdaptor;
using test::CTraderCenterScope;
using test::expressionOf;
using test::makeQuote;

// A constant operand. Together with op() it lets a test write a list in postfix order, operands
// before their operator: {c(2), c(3), op(CMD_COND_OP_ADD)} is 2 + 3.
boost::shared_ptr<CCommandConditionToken> c(double value) { return CExpressionHelper::genConstToken(value); }
// Hands out a reference to a token the helper keeps, not a fresh one. A test that needs another
// tolerance or operator id therefore copies the token first, so that the change does not reach
// other expressions.
const boost::shared_ptr<CCommandConditionToken>& op(int id) { return CExpressionHelper::getOperatorToken(id); }

// Fixture with one fake adaptor and one parameter object, which the tests reconfigure as they go.
// googletest builds a new fixture for each TEST_F, so a hook, a tick or a cleared adaptor set in
// one test does not carry over to the next.
class ExpressionEvaluate : public ::testing::Test {
protected:
    // Only SH.600000, the instrument of variable A, gets a quote. Variable B is SH.600001 and
    // stays without one, which makes it the ready-made invalid operand of the tests below.
    ExpressionEvaluate()
    {
        m_param.setAdaptor(&m_adaptor);
        m_adaptor.prices[{"SH", "600000"}] = makeQuote("SH", "600000", 10.5);
    }

    // Runs a postfix list through the whole evaluation: the result comes back, the steps land in
    // m_description and the result bits in flags, if given. exprFlags becomes the flags of the
    // expression itself, a different set of bits from the result flags.
    double evaluate(const CCommandConditionTokenList& tokens, int* flags = nullptr, int64_t exprFlags = 0)
    {
        const auto expression = expressionOf(tokens);
        expression->m_nFlags = exprFlags;
        // Cleared so that a test reads the steps of this evaluation alone. Tests that check
        // whether the description is left as it was call the helper directly instead.
        m_description.clear();
        return CExpressionHelper::evaluateExpression(*expression, m_description, m_param, flags);
    }
    // Reads a single token without an evaluation around it. An invalid operand therefore shows up
    // as DBL_MAX here, not as the failure value -7 that evaluate() returns for it.
    std::string valueText(const boost::shared_ptr<CCommandConditionToken>& token, double* value = nullptr,
                          int64_t flags = 0)
    {
        // A start text that no expected description contains, so a token that failed to write its
        // description would be noticed.
        std::string description = "untouched";
        const double v = CExpressionHelper::getValue(*token, description, flags, m_param);
        if (value != nullptr) {
            *value = v;
        }
        return description;
    }

    // Declared first, so it is constructed before the adaptor and the parameters and destroyed
    // after them.
    CTraderCenterScope m_scope;
    CFakeExprEvalAdaptor m_adaptor;
    // The value returned when an evaluation fails. No valid result expected in these tests is -7,
    // so a failure cannot be taken for a false comparison (0) or a computed number.
    CExpressionEvaluateParam m_param{-7.0};
    // The variables are shared token pointers: an expression built from m_vars['A'] works on the
    // same token the test holds, which is how the tests can read and set its cached value.
    CCommandConditionVarMap m_vars = test::priceVars();
    std::string m_description;
};

TEST_F(ExpressionEvaluate, ComparisonOfAPriceWithItsDescription)
{
    // Starting from -1 proves that the evaluation writes the flags, even when there is nothing to
    // report and they must be 0.
    int flags = -1;
    EXPECT_EQ(evaluate({m_vars['A'], c(1), op(CMD_COND_OP_GREATER)}, &flags), 1.0);
    EXPECT_EQ(flags, 0);
    // One step reads "( left operator right ) = result ,". The brackets of the price hold the
    // instrument and the value read, followed by the note in parentheses, which is empty for a
    // usable price.
    EXPECT_EQ(m_description, "( 最新价[SH.600000 10.5()] > 1 ) = 1 ,");
    // Evaluating stores the price read in the token itself. The cached-price mode reads this same
    // field later instead of asking the adaptor.
    EXPECT_EQ(m_vars['A']->m_dCachedValue, 10.5);

    // No quote: the comparison is invalid, and so is the result.
    EXPECT_EQ(evaluate({m_vars['B'], c(1), op(CMD_COND_OP_GREATER)}, &flags), -7.0);
    // Two bits for two findings: the comparison met an invalid operand, and the final result is
    // invalid too. Later tests write this pair as the number 3.
    EXPECT_EQ(flags, EXPR_RESULT_INVALID | EXPR_RESULT_INVALID_OPERAND);
    // An operand without a quote shows "nan", while the invalid result of the step is printed as
    // nothing at all, leaving two spaces before the comma.
    EXPECT_EQ(m_description, "( 最新价[SH.600001 nan ] > 1 ) =  ,");
    // DBL_MAX is the mark of an invalid value throughout; a failed read overwrites the cached
    // value with it.
    EXPECT_EQ(m_vars['B']->m_dCachedValue, DBL_MAX);
}

TEST_F(ExpressionEvaluate, OperatorsWithTheTickOrTheirOwnTolerance)
{
    struct CCase {
        double l;
        int op;
        double r;
        double expected;
    };
    // Two values closer than the default tolerance count as equal. 5 and 5.000009 differ by
    // 0.000009 and are equal, 5 and 5.00002 differ by 0.00002 and are not. Strict comparisons need
    // a difference beyond it, so 5 > 4.999995 is false. The logical operators use it as well:
    // 0.000001 counts as false, while -2 is true.
    const CCase cases[] = {
        {5, CMD_COND_OP_EQUAL, 5.000009, 1},    {5, CMD_COND_OP_EQUAL, 5.00002, 0},
        {5, CMD_COND_OP_GREATER_EQUAL, 5.000005, 1}, {5, CMD_COND_OP_GREATER, 4.999995, 0},
        {5, CMD_COND_OP_GREATER, 4.9, 1},       {5, CMD_COND_OP_LESS, 5.000005, 0},
        {5, CMD_COND_OP_LESS, 5.1, 1},          {5.000005, CMD_COND_OP_LESS_EQUAL, 5, 1},
        {5.1, CMD_COND_OP_LESS_EQUAL, 5, 0},    {5, CMD_COND_OP_GREATER_EQUAL, 5.1, 0},
        {2, CMD_COND_OP_ADD, 3, 5},             {2, CMD_COND_OP_SUB, 3, -1},
        {2, CMD_COND_OP_MUL, 3, 6},             {3, CMD_COND_OP_DIV, 2, 1.5},
        {1, CMD_COND_OP_AND, 0.000001, 0},      {1, CMD_COND_OP_AND, -2, 1},
        {0, CMD_COND_OP_OR, 0, 0},              {0.000001, CMD_COND_OP_OR, 0, 0},
    };
    for (const CCase& k : cases) {
        int flags = -1;
        EXPECT_EQ(evaluate({c(k.l), c(k.r), op(k.op)}, &flags), k.expected) << k.l << " op " << k.op << " " << k.r;
        // Holds for the whole table because it has no "||" with a true side; such a row would set
        // the invalid-operand bit even with valid numbers, as the next test shows.
        EXPECT_EQ(flags, 0) << k.op;
    }
    // An operator token with a tolerance of its own.
    auto tolerant = boost::make_shared<CCommandConditionToken>(*op(CMD_COND_OP_GREATER));
    // In an operator token m_dValue is the tolerance. With 0.5, 10 is not greater than 9.6
    // (difference 0.4) but is greater than 9.4 (difference 0.6).
    tolerant->m_dValue = 0.5;
    EXPECT_EQ(evaluate({c(10), c(9.6), tolerant}), 0.0);
    EXPECT_EQ(evaluate({c(10), c(9.4), tolerant}), 1.0);
    // The tick is the tolerance of operators that bring none of their own. At 1.0 the difference
    // of 0.5 between 10 and 9.5 is too small for "greater".
    m_param.setTick(1.0);
    EXPECT_EQ(evaluate({c(10), c(9.5), op(CMD_COND_OP_GREATER)}), 0.0);
}

TEST_F(ExpressionEvaluate, InvalidOperandsAndFlags)
{
    int flags = -1;
    // A true side decides "||", even against an invalid one; the flag is set also for valid sides.
    EXPECT_EQ(evaluate({m_vars['B'], c(1), op(CMD_COND_OP_OR)}, &flags), 1.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID_OPERAND);
    EXPECT_EQ(evaluate({c(1), c(0), op(CMD_COND_OP_OR)}, &flags), 1.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID_OPERAND);
    // With 0 on the valid side nothing decides the "||", so the invalid operand makes the whole
    // result invalid.
    EXPECT_EQ(evaluate({m_vars['B'], c(0), op(CMD_COND_OP_OR)}, &flags), -7.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID | EXPR_RESULT_INVALID_OPERAND);
    // "&&" has no short cut.
    EXPECT_EQ(evaluate({c(0), m_vars['B'], op(CMD_COND_OP_AND)}, &flags), -7.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID | EXPR_RESULT_INVALID_OPERAND);
    // A zero divisor is found invalid by the next operation, or by the final test.
    EXPECT_EQ(evaluate({c(1), c(0), op(CMD_COND_OP_DIV)}, &flags), -7.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID);
    // Here the addition takes the quotient as its left operand and finds it invalid, which adds
    // the second bit.
    EXPECT_EQ(evaluate({c(1), c(0), op(CMD_COND_OP_DIV), c(1), op(CMD_COND_OP_ADD)}, &flags), -7.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID | EXPR_RESULT_INVALID_OPERAND);
    // An operator id outside the table gives the left value.
    auto odd = boost::make_shared<CCommandConditionToken>(*op(CMD_COND_OP_ADD));
    // Changed on a copy, as the token from op() is shared. The step is still described, with
    // "unknown" in place of the operator's sign, and the right value 4 has no effect on the
    // result.
    odd->m_nOperator = 42;
    EXPECT_EQ(evaluate({c(3), c(4), odd}, &flags), 3.0);
    EXPECT_EQ(m_description, "( 3 unknown 4 ) = 3 ,");
}

TEST_F(ExpressionEvaluate, ShapesOfTheList)
{
    int flags = -1;
    // A lone operand is a complete expression: its value is the result and its own text the
    // description, without parentheses, equals sign or comma.
    EXPECT_EQ(evaluate({c(7)}, &flags), 7.0);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(m_description, "7");

    // Two values are left with no operator to join them. Neither of them is returned; the
    // not-reduced bit tells this case from an invalid operand.
    EXPECT_EQ(evaluate({c(1), c(2)}, &flags), -7.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID | EXPR_RESULT_NOT_REDUCED);
    EXPECT_EQ(evaluate({}, &flags), -7.0);
    EXPECT_EQ(flags, 5);

    // Too few operands for an operator: the failure value at once, the description left as it was.
    m_description = "kept";
    // The first addition turns 1 and 2 into 3, which leaves the second with one operand where it
    // needs two.
    const auto shortList = expressionOf({c(1), c(2), op(CMD_COND_OP_ADD), op(CMD_COND_OP_ADD)});
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*shortList, m_description, m_param, &flags), -7.0);
    // The step of the first addition was completed, but its text is not handed out on this early
    // return.
    EXPECT_EQ(m_description, "kept");
    // The flags are 0 although the evaluation failed, so a caller that looks at the flags alone
    // cannot tell this case from success; the failure value is what shows it.
    EXPECT_EQ(flags, 0);
    // The flags pointer is optional on this early return as well.
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*shortList, m_description, m_param, nullptr), -7.0);

    // An empty token pointer ends the list.
    EXPECT_EQ(evaluate({c(2), c(3), op(CMD_COND_OP_MUL), nullptr, op(CMD_COND_OP_ADD)}, &flags), 6.0);
    EXPECT_EQ(flags, 0);

    // Text and orderable tokens have no place in arithmetic: text tokens are invalid operands.
    auto text = CExpressionHelper::genToken(CMD_COND_TOKEN_TEXT, static_cast<EPriceType>(-1), "", "<= 2");
    // No operation ran, so the final test alone reports the text token, with the invalid bit and
    // without the invalid-operand bit. The token adds nothing to the description either.
    EXPECT_EQ(evaluate({text}, &flags), -7.0);
    EXPECT_EQ(flags, EXPR_RESULT_INVALID);
    EXPECT_EQ(m_description, "");
}

TEST_F(ExpressionEvaluate, OperandsWithoutAdaptor)
{
    test::CLogCenterGuard logCenter;
    // With asynchronous logging off, the lines are written during the calls, so the counts taken
    // at the end see all of them.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Opened at DEBUG because a repeated message drops from INFO to that level; a higher threshold
    // would hide the repeats.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    m_param.setAdaptor(nullptr);
    // Walks the enum values from price to orderable volume as plain integers. A token type added
    // inside this range is tested here too and has to report the missing adaptor in the same way.
    for (int type = CMD_COND_TOKEN_PRICE; type <= CMD_COND_TOKEN_ORDERABLE_VOLUME; ++type) {
        auto token = CExpressionHelper::genToken(static_cast<ECommandConditionTokenType>(type), PRICE_TYPE_LATEST,
                                                 "SH", "600000");
        double value = 0.0;
        EXPECT_EQ(valueText(token, &value), CExpressionHelper::toString(*token) + " adaptor is null") << type;
        EXPECT_EQ(value, DBL_MAX);
    }
    double value = 0.0;
    // Constants carry their own value and work without an adaptor.
    EXPECT_EQ(valueText(c(3), &value), "3");
    EXPECT_EQ(value, 3.0);
    // Said for every such token: at INFO once for the process (here, unless an earlier test of the process said
    // it), at DEBUG after.
    const std::string line = "CExpressionHelper::evaluateExpression : no expression adaptor "
                             "(TraderCenter::setExprEvalAdaptor or CExpressionEvaluateParam::setAdaptor): price, "
                             "volume, field, status, highest- and lowest-price and orderable-volume tokens are "
                             "invalid (a setHookFunc hook stands in for it, setHighLowFunc does not)";
    // The range includes both ends, hence the + 1: one message is expected for each turn of the
    // loop.
    const std::size_t tokens = CMD_COND_TOKEN_ORDERABLE_VOLUME - CMD_COND_TOKEN_PRICE + 1;
    const std::size_t info = capture.countAt(log4cxx::Level::INFO_INT, line);
    // Zero is allowed because an earlier test in the same process may have used up the INFO line.
    // The sum below holds in both cases: either one INFO and the rest DEBUG, or all DEBUG.
    EXPECT_LE(info, 1u);
    EXPECT_EQ(tokens, info + capture.countAt(log4cxx::Level::DEBUG_INT, line)) << "a constant says nothing";
}

TEST_F(ExpressionEvaluate, PriceTokens)
{
    auto quote = makeQuote("SH", "600000", 10.5);
    // Index 0 is the best level of each side. Price types count through the book from the far ask
    // to the far bid: type 0 is the fifth ask (15), 4 the first ask (11), 5 the last price, 6 the
    // first bid (10) and 10 the fifth bid (6).
    quote->m_dAskPrice = {{11, 12, 13, 14, 15}};
    quote->m_dBidPrice = {{10, 9, 8, 7, 6}};
    quote->m_dPreClosePrice = 10.1;
    quote->m_dUpperLimitPrice = 11.55;
    quote->m_dLowerLimitPrice = 9.45;
    quote->m_dHighPrice = 10.9;
    quote->m_dLowPrice = 10.2;
    // Types 11 and -1 belong to no field of the quote. They give DBL_MAX with an empty note,
    // unlike a field that is read and refused.
    const std::pair<int, double> prices[] = {{0, 15},  {4, 11},     {5, 10.5},  {6, 10},   {10, 6},
                                             {16, 10.1}, {40, 11.55}, {41, 9.45}, {64, 10.9}, {65, 10.2},
                                             {11, DBL_MAX}, {-1, DBL_MAX}};
    for (const auto& p : prices) {
        std::string note;
        EXPECT_EQ(CExpressionHelper::getPrice(quote, static_cast<EPriceType>(p.first), &note), p.second) << p.first;
        EXPECT_EQ(note, "");
    }
    // A price that is not above zero counts as missing, not as a price of 0. Otherwise a condition
    // such as "last < 5" would hold for an instrument that has not traded.
    quote->m_dLastPrice = 0.0;
    std::string note;
    EXPECT_EQ(CExpressionHelper::getPrice(quote, PRICE_TYPE_LATEST, &note), DBL_MAX);
    EXPECT_EQ(note, "price <= 0 use Nan");
    // The note is optional: a null pointer gives the same value without the explanation.
    EXPECT_EQ(CExpressionHelper::getPrice(quote, PRICE_TYPE_LATEST, nullptr), DBL_MAX);
    EXPECT_EQ(CExpressionHelper::getPrice(boost::shared_ptr<CPriceData>(), PRICE_TYPE_LATEST, &note), DBL_MAX);

    // Through the adaptor: a zero price notes why it is invalid.
    m_adaptor.prices[{"SH", "600000"}] = quote;
    // A refused price prints the digits of DBL_MAX followed by the note in parentheses. This
    // differs from the "nan" of a missing or refused quote, so the text shows which of the two
    // happened.
    EXPECT_EQ(valueText(m_vars['A']), "最新价[SH.600000 1.7976931348623157e+308(price <= 0 use Nan)]");
    // The adaptor refuses the quote, with its reason.
    m_adaptor.priceUsable = false;
    m_adaptor.priceReason = "stale";
    double value = 0.0;
    EXPECT_EQ(valueText(m_vars['A'], &value), "最新价[SH.600000 nan stale]");
    EXPECT_EQ(value, DBL_MAX);
}

TEST_F(ExpressionEvaluate, PriceCheckFlagsCachedPricesAndHooks)
{
    const auto expression = expressionOf({m_vars['A'], c(1), op(CMD_COND_OP_GREATER)});
    // Arbitrary bits of the expression's own flags, used to see whether they reach the adaptor's
    // price check unchanged.
    expression->m_nFlags = 0x30;
    std::string description;
    CExpressionHelper::evaluateExpression(*expression, description, m_param, nullptr);
    m_param.setPriceCheckFlag(true);
    CExpressionHelper::evaluateExpression(*expression, description, m_param, nullptr);
    // The parameters' check flag adds bit 0x08 to what the expression carries: 0x30 becomes 0x38.
    // The expression's own bits are kept in both calls.
    EXPECT_EQ(m_adaptor.checkFlags(), (std::vector<int64_t>{0x30, 0x38}));

    // Bit 0: the cached value, no lookup.
    m_param.setUseCachedPrice(true);
    // Set to differ from the 10.5 of the quote, so the result tells where the price came from: 0.5
    // > 1 is false, 10.5 > 1 would be true.
    m_vars['A']->m_dCachedValue = 0.5;
    const std::size_t asked = m_adaptor.questions().size();
    int flags = -1;
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*expression, description, m_param, &flags), 0.0);
    // The mark [s|0.5] tells a reader of the steps that the value came from the token's cache.
    EXPECT_EQ(description, "( 最新价[SH.600000] [s|0.5] > 1 ) = 0 ,");
    // Comparing with the count from before proves that the adaptor was not asked at all, not
    // merely that its answer was ignored.
    EXPECT_EQ(m_adaptor.questions().size(), asked);
    m_param.setUseCachedPrice(false);

    // A hook wins over everything, also over the missing adaptor, and may decline.
    m_param.setAdaptor(nullptr);
    // The hook is set for one token type. Returning true means that *out holds the value;
    // returning false hands the token back to the normal path.
    m_param.setHookFunc(CMD_COND_TOKEN_PRICE, [](const CCommandConditionToken& token, double* out) {
        if (token.m_strCode != "600000") {
            return false;
        }
        *out = 20.0;
        return true;
    });
    double value = 0.0;
    // Marked [h|20] to show that the hook supplied the value, although there is no adaptor at this
    // point.
    EXPECT_EQ(valueText(m_vars['A'], &value), "最新价[SH.600000] [h|20]");
    EXPECT_EQ(value, 20.0);
    // Declined by the hook for its code, the token goes the normal way and meets the missing
    // adaptor.
    EXPECT_EQ(valueText(m_vars['B']), "最新价[SH.600001] adaptor is null");

    // A hook for constants sees the results of operations too.
    std::vector<double> seen;
    // Records each value as it is popped and declines, so that the arithmetic stays as it is.
    m_param.setHookFunc(CMD_COND_TOKEN_CONST, [&seen](const CCommandConditionToken& token, double*) {
        seen.push_back(token.m_dValue);
        return false;
    });
    EXPECT_EQ(evaluate({c(2), c(3), op(CMD_COND_OP_ADD), c(4), op(CMD_COND_OP_MUL)}), 20.0);
    // The right operand is popped before the left one: 3, 2 for the addition, then 4 and the sum 5
    // for the multiplication, and last the product 20, read as the final result.
    EXPECT_EQ(seen, (std::vector<double>{3, 2, 4, 5, 20}));
}

TEST_F(ExpressionEvaluate, VolumeTokens)
{
    struct CCase {
        const char* market;
        const char* code;
        double expected;
    };
    // Twelve units in each quote; the factor depends on market and code together, as 600000 and
    // 204001 share a market but not a lot size. The futures volume is taken as it is.
    const CCase cases[] = {
        {"SH", "600000", 1200},  // stock quotes count board lots of a hundred
        {"SZ", "000001", 1200},
        {"SH", "204001", 120},   // repos and bonds lots of ten
        {"SH", "110030", 120},
        {"SF", "cu2401", 12},
    };
    for (const CCase& k : cases) {
        auto quote = makeQuote(k.market, k.code, 10);
        quote->m_nVolume = 12;
        std::string note;
        EXPECT_EQ(CExpressionHelper::getVolume(quote, PRICE_TYPE_LATEST, &note), k.expected) << k.code;
        EXPECT_EQ(note, "");
    }
    auto quote = makeQuote("SH", "600000", 10);
    // Volumes follow the same level order as prices: the fifth ask is index 4 (5 lots, 500 shares)
    // and the first bid index 0 (6 lots, 600 shares). The fifth bid is left at 0 to get the
    // refusal.
    quote->m_nAskVolume = {{1, 2, 3, 4, 5}};
    quote->m_nBidVolume = {{6, 7, 8, 9, 0}};
    std::string note;
    EXPECT_EQ(CExpressionHelper::getVolume(quote, PRICE_TYPE_ASK5, &note), 500);
    EXPECT_EQ(CExpressionHelper::getVolume(quote, PRICE_TYPE_BID1, &note), 600);
    EXPECT_EQ(note, "");
    EXPECT_EQ(CExpressionHelper::getVolume(quote, PRICE_TYPE_BID5, &note), DBL_MAX);
    EXPECT_EQ(note, "volume <= 0 use nan");
    // Emptied because the note is written on a refusal and otherwise left alone; the text of the
    // fifth bid would still be there after the next call.
    note.clear();
    // Type 16 has a price, the previous close, but no volume goes with it, so it is invalid here
    // without a note.
    EXPECT_EQ(CExpressionHelper::getVolume(quote, static_cast<EPriceType>(16), &note), DBL_MAX);
    EXPECT_EQ(note, "");
    EXPECT_EQ(CExpressionHelper::getVolume(boost::shared_ptr<CPriceData>(), PRICE_TYPE_LATEST, &note), DBL_MAX);

    m_adaptor.prices[{"SH", "600000"}] = quote;
    // The map holds the same quote object through a shared pointer, so this change after the
    // insertion is still seen by the adaptor.
    quote->m_nVolume = 12;
    auto volume = CExpressionHelper::genToken(CMD_COND_TOKEN_VOLUME, PRICE_TYPE_LATEST, "SH", "600000");
    EXPECT_EQ(valueText(volume), "最新量[SH.600000 1200()]");
}

TEST_F(ExpressionEvaluate, ReferenceFieldsStatusesAndVolumes)
{
    auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->FloatVolumn = 1.5e9;
    m_adaptor.instrumentData[{"SH", "600000"}] = instrument;
    // Two separate answers of the adaptor: exchangeStatus is the current status itself, statusOf
    // says whether the instrument is in the status the parameters ask about. Each feeds a
    // different token type below.
    m_adaptor.exchangeStatus[{"SH", "600000"}] = EXCHANGE_STATUS_CONTINUOUS;
    m_adaptor.statusOf[{"SH", "600000"}] = true;
    m_adaptor.orderableVolume = 300;
    m_adaptor.orderableNote = "cash";
    // Own parameters instead of the fixture's, because the status and the key "grp" that
    // param-status tokens use are given at construction.
    CExpressionEvaluateParam param(0.0, "grp", EXCHANGE_STATUS_OPEN_AUCTION);
    param.setAdaptor(&m_adaptor);

    auto token = [](int type, const char* code = "600000") {
        return CExpressionHelper::genToken(static_cast<ECommandConditionTokenType>(type), PRICE_TYPE_LATEST, "SH",
                                           code);
    };
    auto field = [&](int id, const char* code = "600000") {
        auto t = token(CMD_COND_TOKEN_FIELD, code);
        // genToken takes no field id, so it is set afterwards. The price type stays at the latest
        // price and has no influence on a field token.
        t->m_nFieldId = id;
        return t;
    };
    auto orderable = token(CMD_COND_TOKEN_ORDERABLE_VOLUME);
    // For an orderable-volume token the field id and the text parameter are extra arguments; both
    // appear in its description before the answer and the adaptor's note.
    orderable->m_nFieldId = 2;
    orderable->m_strParam = "acct";

    struct CCase {
        boost::shared_ptr<CCommandConditionToken> token;
        double value;
        std::string description;
    };
    // Field ids from 54800 are looked up in the quote, those from 55000 in the instrument record,
    // and 56000 in neither. An unanswered status is -1, a valid number, while unanswered fields
    // and shares are DBL_MAX. The highest price is invalid because no high/low hook is set yet.
    const CCase cases[] = {
        {token(CMD_COND_TOKEN_FLOAT_SHARES), 1.5e9, "流通盘[SH.600000 1500000000]"},
        {token(CMD_COND_TOKEN_FLOAT_SHARES, "600001"), DBL_MAX, "流通盘[SH.600001 nan]"},
        {field(54809), 10.5, "fieldid[SH.600000 54809 10.5]"},        // the quote's last price
        {field(54806), 0, "fieldid[SH.600000 54806 0]"},              // an int32 field
        {field(54802), DBL_MAX, "fieldid[SH.600000 54802 nan]"},      // a text field
        {field(54809, "600001"), DBL_MAX, "fieldid[SH.600001 54809 nan]"},
        {field(55038), 1.5e9, "fieldid[SH.600000 55038 1500000000]"},
        {field(55099), DBL_MAX, "fieldid[SH.600000 55099 nan]"},
        {field(56000), DBL_MAX, "fieldid[SH.600000 56000 nan]"},
        {token(CMD_COND_TOKEN_EXCHANGE_STATUS), EXCHANGE_STATUS_CONTINUOUS, "exs[SH.600000 50]"},
        {token(CMD_COND_TOKEN_EXCHANGE_STATUS, "600001"), -1, "exs[SH.600001 -1]"},
        {token(CMD_COND_TOKEN_PARAM_STATUS), EXCHANGE_STATUS_OPEN_AUCTION, "exstg[SH 600000 51]"},
        {token(CMD_COND_TOKEN_PARAM_STATUS, "600001"), -1, "exstg[SH 600001 -1]"},
        {token(CMD_COND_TOKEN_HIGHEST_PRICE), DBL_MAX, "最高价[SH 600000 1.7976931348623157e+308]"},
        {orderable, 300, "可下单量[SH 600000 2 acct 300 cash]"},
    };
    for (const CCase& k : cases) {
        std::string description;
        EXPECT_EQ(CExpressionHelper::getValue(*k.token, description, 0, param), k.value) << k.description;
        EXPECT_EQ(description, k.description);
    }
    const auto questions = m_adaptor.questions();
    ASSERT_FALSE(questions.empty());
    bool askedWithKey = false;
    for (const auto& q : questions) {
        askedWithKey = askedWithKey || (q.operation == "isExchangeStatusOf" && q.text == "grp");
    }
    // The key is not visible in any description, so the adaptor's record of questions is the one
    // place that shows it was passed on.
    EXPECT_TRUE(askedWithKey);

    // One hook serves both token types and has to tell them apart by the type of the token it
    // receives.
    param.setHighLowFunc([](const CCommandConditionToken& t) {
        return t.m_nTokenType == CMD_COND_TOKEN_HIGHEST_PRICE ? 11.0 : 9.0;
    });
    std::string description;
    EXPECT_EQ(CExpressionHelper::getValue(*token(CMD_COND_TOKEN_LOWEST_PRICE), description, 0, param), 9.0);
    EXPECT_EQ(description, "最低价[SH 600000 9]");

    // Time: now, described as a date-time text.
    auto now = token(CMD_COND_TOKEN_TIME);
    // Taken before the call, it is a lower bound for the token's time; the exact value cannot be
    // known in advance.
    const double before = utils::getTime();
    const double value = CExpressionHelper::getValue(*now, description, 0, param);
    EXPECT_GE(value, before);
    // Seven bytes, not characters: two Chinese characters of three bytes each in UTF-8 and the
    // bracket.
    EXPECT_EQ(description.substr(0, 7), "时间[");
    // The text changes with the clock, so its length is compared with that of a sample in the same
    // format.
    EXPECT_EQ(description.size(), std::string("时间[2026-01-01 00:00:00.000]").size());

    // Tokens that have no value leave the description alone.
    description = "kept";
    EXPECT_EQ(CExpressionHelper::getValue(*op(CMD_COND_OP_ADD), description, 0, param), DBL_MAX);
    EXPECT_EQ(description, "kept");
}

// The highest and lowest tokens read the parameters' hook, not the adaptor's quote: without the hook each is
// invalid, said at INFO once for the process (unless an earlier test of the process said it), DEBUG after.
TEST_F(ExpressionEvaluate, AHighOrLowTokenWithoutItsHookIsInvalidAndSaid)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    CExpressionEvaluateParam param(0.0);
    // The adaptor is present on purpose: the missing hook alone must make these tokens invalid.
    param.setAdaptor(&m_adaptor);
    // The log prints DBL_MAX with six digits, 1.79769e+308, whereas the descriptions print it in
    // full.
    const std::string line = "CExpressionHelper::evaluateExpression : a highest- or lowest-price token reads the "
                             "parameters' high/low hook (CExpressionEvaluateParam::setHighLowFunc), and none is set: "
                             "its value is 1.79769e+308 and the result invalid (a quote's day high is a price token "
                             "of price type 64, its low 65)";
    for (int type : {CMD_COND_TOKEN_HIGHEST_PRICE, CMD_COND_TOKEN_LOWEST_PRICE}) {
        std::string description;
        const auto token = CExpressionHelper::genToken(static_cast<ECommandConditionTokenType>(type),
                                                       PRICE_TYPE_LATEST, "SH", "600000");
        EXPECT_EQ(DBL_MAX, CExpressionHelper::getValue(*token, description, 0, param));
    }
    const std::size_t info = capture.countAt(log4cxx::Level::INFO_INT, line);
    EXPECT_LE(info, 1u);
    // Two tokens make two messages, and both share one INFO line: the message does not tell the
    // highest price from the lowest.
    EXPECT_EQ(2u, info + capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // With the hook, its answer and no line.
    param.setHighLowFunc([](const CCommandConditionToken&) { return 10.0; });
    std::string description;
    EXPECT_EQ(10.0, CExpressionHelper::getValue(*CExpressionHelper::genToken(CMD_COND_TOKEN_HIGHEST_PRICE,
                                                                             PRICE_TYPE_LATEST, "SH", "600000"),
                                                description, 0, param));
    // Still the two from before, so the call with the hook added none.
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// A price type that reads no quote field (60, the previous settlement) makes the token invalid whatever the quote
// holds; the flag bits alone would not say why, so the log names the type once, and the field token reads it.
TEST_F(ExpressionEvaluate, APriceTypeWithoutAQuoteFieldIsInvalidAndSaidOncePerType)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    auto quote = makeQuote("SF", "rb2610", 3600.0);
    // The quote does hold a previous settlement. The token is invalid because of its price type,
    // not because the data is missing.
    quote->m_dPreSettlementPrice = 3580.0;
    m_adaptor.prices[{"SF", "rb2610"}] = quote;
    // Pairs the INFO count with the DEBUG count, so one comparison checks both that the line was
    // said and that its repeat was lowered.
    const auto said = [&capture](const std::string& line) {
        return std::make_pair(capture.countAt(log4cxx::Level::INFO_INT, line),
                              capture.countAt(log4cxx::Level::DEBUG_INT, line));
    };
    const std::string priceLine = "CExpressionHelper::getPrice : price type 60 reads no quote field (a price token "
                                  "reads 0 to 10 the book and last price, 16 the previous close, 40 and 41 the "
                                  "limits, 64 the high, 65 the low): the token is invalid; read the field with a "
                                  "field token (CMD_COND_TOKEN_FIELD and its m_nFieldId)";
    const std::string volumeLine = "CExpressionHelper::getVolume : price type 60 reads no quote field (a volume "
                                   "token reads 0 to 10, the book levels and 5 the day's volume): the token is "
                                   "invalid; read the field with a field token (CMD_COND_TOKEN_FIELD and its "
                                   "m_nFieldId)";
    const auto preSettlement = static_cast<EPriceType>(60);
    // The first round has to produce the INFO lines and the second the DEBUG ones.
    for (int round = 0; round < 2; ++round) {
        for (auto tokenType : {CMD_COND_TOKEN_PRICE, CMD_COND_TOKEN_VOLUME}) {
            const auto a = CExpressionHelper::genToken(tokenType, preSettlement, "SF", "rb2610");
            int flags = 0;
            EXPECT_EQ(-7.0, evaluate({a, c(3000), op(CMD_COND_OP_GREATER)}, &flags)) << tokenType;
            EXPECT_EQ(3, flags) << tokenType;
        }
    }
    // Price and volume tokens keep separate records of the types already named; with a shared one
    // the volume line would not reach INFO. The INFO count is exact here, so tests running earlier
    // in the process must not use type 60.
    EXPECT_EQ(said(priceLine), std::make_pair(std::size_t{1}, std::size_t{1}));
    EXPECT_EQ(said(volumeLine), std::make_pair(std::size_t{1}, std::size_t{1}));

    // The types that read a field, an empty quote and the field token say nothing.
    auto field = CExpressionHelper::genToken(CMD_COND_TOKEN_FIELD, static_cast<EPriceType>(-1), "SF", "rb2610");
    // The way out that the log line suggests: the same quote, read by field id instead of price
    // type, gives a valid operand above 3000.
    field->m_nFieldId = 54812;
    int flags = -1;
    EXPECT_EQ(1.0, evaluate({field, c(3000), op(CMD_COND_OP_GREATER)}, &flags));
    EXPECT_EQ(0, flags);
    EXPECT_EQ(3600.0, CExpressionHelper::getPrice(quote, PRICE_TYPE_LATEST, nullptr));
    // Without a quote the price type is not the cause to report, so even type 60 stays silent
    // here.
    EXPECT_EQ(DBL_MAX, CExpressionHelper::getPrice(boost::shared_ptr<CPriceData>(), preSettlement, nullptr));
    EXPECT_EQ(DBL_MAX, CExpressionHelper::getVolume(boost::shared_ptr<CPriceData>(), preSettlement, nullptr));
    const auto messages = capture.messages();
    // Two lines each for price and volume tokens from the rounds above. A fifth would mean that
    // one of the silent reads just made had logged something.
    EXPECT_EQ(4, std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
                  return message.find("reads no quote field") != std::string::npos;
              }));
}

// A price token of a type that reads a quote field the quote leaves unset (or at 0) is invalid with "nan" in the
// steps only: said once per instrument and price type, DEBUG after; a price read says nothing.
TEST_F(ExpressionEvaluate, APriceTokenOfAnUnsetQuoteFieldIsSaidOncePerInstrumentAndType)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // An instrument that no other test here uses, because the INFO line is said once per
    // instrument and the exact counts below need it to appear in this test.
    m_adaptor.prices[{"SH", "600019"}] = makeQuote("SH", "600019", 7.5);  // no limits set
    const auto upper = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_UPPER_LIMIT, "SH", "600019");
    const auto last = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600019");
    for (int round = 0; round < 2; ++round) {
        int flags = 0;
        // The last price is valid at 7.5; the unset upper limit on the right alone makes the
        // comparison invalid.
        EXPECT_EQ(-7.0, evaluate({last, upper, op(CMD_COND_OP_GREATER_EQUAL)}, &flags));
        EXPECT_EQ(3, flags);
    }
    const std::string line = "CExpressionHelper::evaluateExpression : price token of price type 40 of [SH.600019] is "
                             "invalid (flags 3): the quote leaves its price unset (1.79769e+308) or not above 0";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // The trailing space ends the number, so the search matches type 5 and not a longer number
    // starting with 5.
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "CExpressionHelper::evaluateExpression : price token "
                                                             "of price type 5 ")
                    .empty());
}

// A field token's "nan" has several causes; the description alone does not say which, so the log names it once
// per instrument and field, DEBUG after. A field that reads a value says nothing.
TEST_F(ExpressionEvaluate, AnInvalidFieldTokenSaysWhyOncePerInstrumentAndField)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    auto quote = makeQuote("SF", "ru2611", 15000.0);  // m_dSettlementPrice left unset
    m_adaptor.prices[{"SF", "ru2611"}] = quote;
    m_adaptor.instrumentData[{"SF", "ru2611"}] = boost::make_shared<CInstrumentDetail>();
    // The market is fixed to SF; the stock case at the end of the test overwrites market and code
    // afterwards.
    const auto field = [](const char* code, int id) {
        auto t = CExpressionHelper::genToken(CMD_COND_TOKEN_FIELD, static_cast<EPriceType>(-1), "SF", code);
        t->m_nFieldId = id;
        return t;
    };
    const std::string head = "CExpressionHelper::evaluateExpression : field token ";
    struct CCase {
        const char* code;
        int fieldId;
        std::string line;
    };
    // One row per cause: a field left unset, no quote, a text field, an id outside both ranges,
    // and no instrument record. Field 54810 appears for two instruments and must be reported for
    // each, so neither the field nor the instrument alone may decide what was already said.
    const CCase cases[] = {
        {"ru2611", 54810, head + "54810 of [SF.ru2611] is invalid (flags 3): its field settlementPrice is unset "
                                 "(1.79769e+308, the record's default: the source did not fill it)"},
        {"ru2612", 54810, head + "54810 of [SF.ru2612] is invalid (flags 3): no quote of it from the expression "
                                 "adaptor (its getPriceData answered empty)"},
        {"ru2611", 54802, head + "54802 of [SF.ru2611] is invalid (flags 3): its field " +
                              quote->getFieldDes(54802)->m_strName + " is not a number"},
        {"ru2611", 56000, head + "56000 of [SF.ru2611] is invalid (flags 3): its id is neither a quote field "
                                 "(54800 to 54899, CPriceData) nor an instrument field (55000 to 55099)"},
        {"ru2612", 55038, head + "55038 of [SF.ru2612] is invalid (flags 3): no instrument record of it (the "
                                 "adaptor's getInstrumentData answered empty)"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const CCase& k : cases) {
            int flags = 0;
            // All causes look the same to the caller, -7 and flags 3, which is why the test has to
            // compare the log lines.
            EXPECT_EQ(-7.0, evaluate({field(k.code, k.fieldId), c(1), op(CMD_COND_OP_GREATER)}, &flags)) << k.line;
            EXPECT_EQ(3, flags) << k.line;
        }
    }
    for (const CCase& k : cases) {
        // INFO comes from the first round and DEBUG from the second.
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, k.line)) << k.line;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, k.line)) << k.line;
    }

    // A refused quote names the adaptor's reason; a field read says nothing.
    m_adaptor.priceUsable = false;
    m_adaptor.priceReason = "stale";
    int flags = 0;
    // Field 54809 of this instrument was not read before in this test, so its first failure is
    // still due at INFO.
    evaluate({field("ru2611", 54809), c(1), op(CMD_COND_OP_GREATER)}, &flags);
    EXPECT_EQ(3, flags);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  head + "54809 of [SF.ru2611] is invalid (flags 3): the adaptor's checkPriceData "
                                         "refused the quote (stale)"));
    m_adaptor.priceUsable = true;
    // Drops the lines collected so far; the checks that follow then count new ones only.
    capture.appender().clear();
    EXPECT_EQ(1.0, evaluate({field("ru2611", 54809), c(1), op(CMD_COND_OP_GREATER)}, &flags));
    EXPECT_EQ(0, flags);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, head).empty());
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::DEBUG_INT, head).empty());

    // Open interest defaults to 0, a valid operand: on a stock market, which never carries it, that is said; the
    // value stays as read. A futures quote's 0 is a figure and says nothing.
    m_adaptor.prices[{"SZ", "000858"}] = makeQuote("SZ", "000858", 120.0);
    // Built for the futures contract and then turned into a stock token, as the helper above knows
    // one market.
    auto openInterest = field("ru2611", 54827);
    openInterest->m_strMarket = "SZ";
    openInterest->m_strCode = "000858";
    // 0 > 100000 is false and the flags are clean: the log line is a hint and does not make the
    // operand invalid.
    EXPECT_EQ(0.0, evaluate({openInterest, c(100000), op(CMD_COND_OP_GREATER)}, &flags));
    EXPECT_EQ(0, flags);
    EXPECT_EQ(0.0, evaluate({field("ru2611", 54827), c(100000), op(CMD_COND_OP_GREATER)}, &flags));
    const auto lines = capture.messagesAt(log4cxx::Level::INFO_INT, head);
    // One line for the two reads shows that the futures token stayed silent. The test stops here
    // if the count differs, as the next line reads the first element.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(lines[0], head + "54827 of [SZ.000858] reads openInterest, which a quote of a stock market does not "
                               "carry: its 0 is the record's default, a valid operand, not a figure of the market");
}

// An instrument the adaptor has no quote of, or missing from the parameters' own price map, is named once per
// instrument and source; an instrument with a quote says nothing.
TEST_F(ExpressionEvaluate, AnInstrumentWithoutAQuoteIsSaidOncePerInstrumentAndSource)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    m_adaptor.prices[{"SH", "600970"}] = makeQuote("SH", "600970", 10.5);
    const auto quoted = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600970");
    const auto missing = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600971");
    const auto missingVolume = CExpressionHelper::genToken(CMD_COND_TOKEN_VOLUME, PRICE_TYPE_LATEST, "SH", "600971");
    // Each round evaluates two tokens of the missing instrument, so two rounds make four failures.
    for (int round = 0; round < 2; ++round) {
        int flags = 0;
        EXPECT_EQ(1.0, evaluate({quoted, c(10), op(CMD_COND_OP_GREATER)}, &flags));
        EXPECT_EQ(0, flags);
        EXPECT_EQ(-7.0, evaluate({missing, c(10), op(CMD_COND_OP_GREATER)}, &flags));
        EXPECT_EQ(3, flags);
        EXPECT_EQ(-7.0, evaluate({missingVolume, c(10), op(CMD_COND_OP_GREATER)}, &flags));
        EXPECT_EQ(3, flags);
    }
    const std::string adaptorLine = "CExpressionHelper::evaluateExpression : no quote of [SH.600971] from the "
                                    "expression adaptor (its getPriceData answered empty): its price and volume "
                                    "tokens are invalid (flags 3)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, adaptorLine));
    // Price and volume tokens share one record per instrument: of the four failures the first is
    // at INFO and the other three are at DEBUG.
    EXPECT_EQ(3u, capture.countAt(log4cxx::Level::DEBUG_INT, adaptorLine));
    // The four lines counted above are all there is, so the quoted instrument added none.
    EXPECT_EQ(4u, capture.messages().size());

    // The price map is a source of its own: the quoted instrument is missing there.
    m_param.setUsePriceMap(true);
    int flags = 0;
    EXPECT_EQ(-7.0, evaluate({quoted, c(10), op(CMD_COND_OP_GREATER)}, &flags));
    EXPECT_EQ(3, flags);
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "CExpressionHelper::evaluateExpression : no quote of [SH.600970] in the parameters' "
                                  "price map (setPrice, as EXPR_EVAL_PRICE_MAP is set): its price and volume tokens "
                                  "are invalid (flags 3)"));
}

// The number texts of the steps, as hosts log and show them: results and constants with nine decimals at most and
// trailing zeros cut, nothing for unset, non-finite and too large values; prices in their shortest form.
TEST_F(ExpressionEvaluate, NumberTextsOfTheSteps)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    struct CCase {
        double value;
        const char* text;
    };
    // Signs vanish for values that count as zero, such as -1e-16, but -4e-10 is rounded later and
    // keeps its minus. At the upper end 9.99e35 is still written out in full and 1e36 is not
    // written at all.
    const CCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1e-16, "0"},
        {-1e-16, "0"},
        {5e-324, "0"},
        {1e-15, "0"},
        {-4e-10, "-0"},  // rounds to zero, keeps its sign
        {1.5e-9, "0.000000001"},  // just below the half,
        {1e-5, "0.00001"},
        {0.000123456789, "0.000123457"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333"},
        {-2.0 / 3.0, "-0.666666667"},
        {10.5, "10.5"},
        {-10.5, "-10.5"},
        {12.0, "12"},
        {-1234.5678, "-1234.5678"},
        {1.0000000005, "1.000000001"},
        {224999.123456789, "224999.123456789"},
        {225000.123456789, "225000.123456789"},
        {123456789.123, "123456789.122999996"},  // nine decimals show the double,
        {-98765432.1, "-98765432.099999994"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012345680"},
        {9.99e35, "998999999999999954276567040607125504"},
        {1e36, ""},
        {-1e36, ""},
        {1e300, ""},
        {DBL_MAX, ""},
        {-DBL_MAX, ""},
        {kNaN, ""},
        {kInf, ""},
        {-kInf, ""},
    };
    for (const CCase& k : cases) {
        // Multiplying by 1 leaves the value as it is, so one evaluation shows the same number as
        // an operand and as a result.
        evaluate({c(k.value), c(1), op(CMD_COND_OP_MUL)});
        const std::string text = k.text;
        EXPECT_EQ(m_description, "( " + text + " * 1 ) = " + text + " ,") << k.value;
    }

    // last is the quote's price, text its form inside the price brackets and twice the form of the
    // doubled result.
    struct CPriceCase {
        double last;
        const char* text;
        const char* twice;
    };
    // The two forms differ for the same kind of number: 0.1 + 0.2 shows all its digits as a price,
    // while its double is cut to nine decimals and reads 0.6. A price of DBL_MAX prints its
    // digits, but the product is invalid and prints nothing.
    const CPriceCase prices[] = {
        {10.5, "10.5", "21"},
        {12.0, "12", "24"},
        {0.00002, "2e-05", "0.00004"},
        {0.1 + 0.2, "0.30000000000000004", "0.6"},
        {123456.789, "123456.789", "246913.578"},
        {1e15, "1000000000000000", "2000000000000000"},
        {1e16, "1e+16", "20000000000000000"},
        {1e20, "1e+20", "200000000000000000000"},
        {DBL_MAX, "1.7976931348623157e+308", ""},
    };
    for (const CPriceCase& k : prices) {
        // Each case replaces the quote, so the evaluation reads the new price through the
        // unchanged variable A.
        m_adaptor.prices[{"SH", "600000"}] = makeQuote("SH", "600000", k.last);
        evaluate({m_vars['A'], c(2), op(CMD_COND_OP_MUL)});
        EXPECT_EQ(m_description,
                  std::string("( 最新价[SH.600000 ") + k.text + "()] * 2 ) = " + k.twice + " ,")
            << k.last;
    }
    // At or below 0.00001 a price is refused: the unset value, with the note.
    m_adaptor.prices[{"SH", "600000"}] = makeQuote("SH", "600000", 0.00001);
    evaluate({m_vars['A'], c(2), op(CMD_COND_OP_MUL)});
    EXPECT_EQ(m_description, "( 最新价[SH.600000 1.7976931348623157e+308(price <= 0 use Nan)] * 2 ) =  ,");
}

// Whole descriptions: results stand in for their operations when popped, left operand first.
TEST_F(ExpressionEvaluate, DescriptionsOfWholeExpressions)
{
    m_adaptor.prices[{"SH", "600001"}] = makeQuote("SH", "600001", 0.3);
    m_adaptor.prices[{"SH", "600002"}] = makeQuote("SH", "600002", 1.0 / 3.0);
    // The copy shares the token objects with m_vars, but the names added here stay out of the
    // fixture's map.
    CCommandConditionVarMap vars = m_vars;
    vars['a'] = c(10.0);
    vars['b'] = c(0.25);
    vars['n'] = c(1.5);
    vars['D'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600003");  // no quote
    struct CCase {
        const char* text;
        double value;
        int flags;
        const char* description;
    };
    // In the third case 0.0000000004 has no digit within nine decimals: the step reads ( 0 - 0 ) =
    // -0, although the evaluation goes on with the full value. In the fourth the division by zero
    // passes through the comparison as an empty text until the true right side decides the "||".
    const CCase cases[] = {
        {"A * 2 + B / 4 - C * 3", 20.075, 0,
         "( 最新价[SH.600000 10.5()] * 2 ) = 21 , ( 最新价[SH.600001 0.3()] / 4 ) = 0.075 , ( 21 + 0.075 ) = 21.075 "
         ", ( 最新价[SH.600002 0.3333333333333333()] * 3 ) = 1 , ( 21.075 - 1 ) = 20.075 ,"},
        {"(A / a - 1) <= (B / b - 1) * n", 1.0, 0,
         "( 最新价[SH.600000 10.5()] / 10 ) = 1.05 , ( 1.05 - 1 ) = 0.05 , ( 最新价[SH.600001 0.3()] / 0.25 ) = 1.2 "
         ", ( 1.2 - 1 ) = 0.2 , ( 0.2 * 1.5 ) = 0.3 , ( 0.05 <= 0.3 ) = 1 ,"},
        {"A - 10.5 - 0.0000000004 < 1", 1.0, 0,
         "( 最新价[SH.600000 10.5()] - 10.5 ) = 0 , ( 0 - 0 ) = -0 , ( -0 < 1 ) = 1 ,"},
        {"A / 0 > 1 || C > 0.3", 1.0, EXPR_RESULT_INVALID_OPERAND,
         "( 最新价[SH.600000 10.5()] / 0 ) =  , (  > 1 ) =  , ( 最新价[SH.600002 0.3333333333333333()] > 0.3 ) = 1 , "
         "(  || 1 ) = 1 ,"},
        {"A > 1 && D > 1", -7.0, EXPR_RESULT_INVALID | EXPR_RESULT_INVALID_OPERAND,
         "( 最新价[SH.600000 10.5()] > 1 ) = 1 , ( 最新价[SH.600003 nan ] > 1 ) =  , ( 1 &&  ) =  ,"},
        {"A", 10.5, 0, "最新价[SH.600000 10.5()]"},
    };
    for (const CCase& k : cases) {
        std::string message;
        // These expressions start from infix text, so the expected steps also fix the order that
        // the parser gives the operations, with precedence and parentheses applied.
        const auto expression = CExpressionHelperEx::genExpr(k.text, vars, message);
        ASSERT_TRUE(expression) << k.text << ": " << message;
        int flags = -1;
        EXPECT_EQ(CExpressionHelper::evaluateExpression(*expression, m_description, m_param, &flags), k.value)
            << k.text;
        EXPECT_EQ(flags, k.flags) << k.text;
        EXPECT_EQ(m_description, k.description) << k.text;
    }

    // A hook for constants answers for results as well: its value and mark replace their texts when popped.
    m_param.setHookFunc(CMD_COND_TOKEN_CONST, [](const CCommandConditionToken& token, double* out) {
        if (token.m_dValue != 21.0) {
            return false;
        }
        *out = 100.0;
        return true;
    });
    const auto expression = expressionOf({m_vars['A'], c(2), op(CMD_COND_OP_MUL), c(1), op(CMD_COND_OP_SUB)});
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*expression, m_description, m_param, nullptr), 99.0);
    // The first step still ends in 21, since its text was written before the hook was asked. When
    // the subtraction pops that result the hook gives 100, hence "21 [h|100]" and 100 - 1 = 99.
    EXPECT_EQ(m_description, "( 最新价[SH.600000 10.5()] * 2 ) = 21 , ( 21 [h|100] - 1 ) = 99 ,");
}

TEST_F(ExpressionEvaluate, LongChainsEvaluateIteratively)
{
    // The chain is 200001 characters long, one digit and 100000 times "+1"; the limit of 1048576
    // set here leaves room for it.
    const test::CConditionTextLimit limit(1 << 20);
    std::string text;
    std::string chain = "1";
    // Builds a sum of 100001 ones. Parsing or evaluating it with one nested call per operation
    // would go 100000 calls deep and could exhaust the stack.
    for (int i = 0; i < 100000; ++i) {
        chain += "+1";
    }
    const auto expression = CExpressionHelperEx::genExpr(chain, m_vars, text);
    ASSERT_TRUE(expression);
    int flags = -1;
    // Sums of whole numbers of this size are exact in a double, so equality without a tolerance is
    // right here.
    EXPECT_EQ(CExpressionHelper::evaluateExpression(*expression, m_description, m_param, &flags), 100001.0);
    EXPECT_EQ(flags, 0);
}

}  // namespace
}  // namespace qnservice
