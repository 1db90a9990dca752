// Evaluation parameters: defaults, hooks, the adaptor, the own price map and its time index.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include <boost/make_shared.hpp>

#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "command/ExpressionTestSupport.h"
#include "support/FakeExprEvalAdaptor.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"

namespace qnservice {
namespace {

using test::CFakeExprEvalAdaptor;
using test::CTraderCenterScope;
using test::makeQuote;

TEST(ExpressionEvaluateParam, Defaults)
{
    // The scope comes before the parameters because they take their adaptor from the locator
    // behind it when they are constructed.
    CTraderCenterScope scope;
    CExpressionEvaluateParam param;
    EXPECT_EQ(param.getFailValue(), 0.0);
    EXPECT_EQ(param.getKey(), "");
    EXPECT_EQ(param.getExchangeStatus(), -1);
    EXPECT_EQ(param.getTick(), 0.00001);
    EXPECT_EQ(param.getOptions(), 0u);
    EXPECT_TRUE(param.getHighLowFunc().empty());
    EXPECT_FALSE(param.hasHookFunc(CMD_COND_TOKEN_PRICE));
    double value = 0.0;
    EXPECT_FALSE(param.getHookValue(*CExpressionHelper::genConstToken(1), &value));

    CExpressionEvaluateParam given(-1.0, "k", EXCHANGE_STATUS_CONTINUOUS);
    EXPECT_EQ(given.getFailValue(), -1.0);
    EXPECT_EQ(given.getKey(), "k");
    EXPECT_EQ(given.getExchangeStatus(), EXCHANGE_STATUS_CONTINUOUS);
}

// 0x1b is 0x10 + 0x8 + 0x2 + 0x1. Dropping the price map leaves 0x19, so its bit is 0x2; dropping
// cached prices and time tracking leaves 0x8, the price check.
TEST(ExpressionEvaluateParam, OptionSettersChangeOnlyTheirBit)
{
    CTraderCenterScope scope;
    CExpressionEvaluateParam param;
    param.setUseCachedPrice(true);
    param.setUsePriceMap(true);
    param.setPriceCheckFlag(true);
    param.setTrackPriceTime(true);
    EXPECT_EQ(param.getOptions(), 0x1bu);
    param.setUsePriceMap(false);
    EXPECT_EQ(param.getOptions(), 0x19u);
    param.setUseCachedPrice(false);
    param.setTrackPriceTime(false);
    EXPECT_EQ(param.getOptions(), 0x8u);
}

// A hook is found by the token's type. getHookValue passes on what the hook returns, so a hook
// that returns false looks to the caller like no hook at all. The first hook doubles the constant,
// so 4 gives 8.
TEST(ExpressionEvaluateParam, HooksPerTokenType)
{
    CTraderCenterScope scope;
    CExpressionEvaluateParam param;
    int calls = 0;
    param.setHookFunc(CMD_COND_TOKEN_CONST, [&calls](const CCommandConditionToken& token, double* out) {
        ++calls;
        *out = token.m_dValue * 2;
        return true;
    });
    const auto constant = CExpressionHelper::genConstToken(4);
    double value = 0.0;
    EXPECT_TRUE(param.getHookValue(*constant, &value));
    EXPECT_EQ(value, 8.0);
    EXPECT_FALSE(param.getHookValue(*constant, nullptr));
    EXPECT_EQ(calls, 1);  // not called without an out pointer
    EXPECT_FALSE(param.getHookValue(*CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "", ""),
                                    &value));

    param.setHookFunc(CMD_COND_TOKEN_CONST, CExpressionEvaluateParam::HookFunc());
    EXPECT_FALSE(param.getHookValue(*constant, &value));  // an empty function is no hook
    param.setHookFunc(CMD_COND_TOKEN_CONST, [](const CCommandConditionToken&, double*) { return false; });
    EXPECT_FALSE(param.getHookValue(*constant, &value));
    param.eraseHookFunc(CMD_COND_TOKEN_CONST);
    EXPECT_FALSE(param.hasHookFunc(CMD_COND_TOKEN_CONST));
    EXPECT_FALSE(param.getHookValue(*constant, &value));

    CExpressionEvaluateParam fresh;
    fresh.eraseHookFunc(CMD_COND_TOKEN_CONST);  // without any hook nothing happens
}

// The parameters take shared ownership of the locator's adaptor when they are constructed, so a
// later replacement in the locator does not reach them.
TEST(ExpressionEvaluateParam, AdaptorOfTheLocatorStaysValidWhenReplaced)
{
    CTraderCenterScope scope;
    auto adaptor = boost::make_shared<CFakeExprEvalAdaptor>();
    adaptor->prices[{"SH", "600000"}] = makeQuote("SH", "600000", 10.5);
    scope->setExprEvalAdaptor(adaptor);
    CExpressionEvaluateParam param;
    EXPECT_EQ(param.getAdaptor(), adaptor.get());

    // The host installs another adaptor and drops the first: the parameters still hold a live one.
    const CFakeExprEvalAdaptor* first = adaptor.get();
    scope->setExprEvalAdaptor(boost::make_shared<CFakeExprEvalAdaptor>());
    // watch does not keep the adaptor alive. Once the locator has the second one and the local
    // pointer is reset, the parameters are the only owner left, and watch shows when they let go.
    boost::weak_ptr<CFakeExprEvalAdaptor> watch = adaptor;
    adaptor.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(param.getAdaptor(), first);
    ASSERT_TRUE(param.getPrice("SH", "600000"));
    EXPECT_EQ(param.getPrice("SH", "600000")->m_dLastPrice, 10.5);

    // A raw adaptor is used, not owned.
    CFakeExprEvalAdaptor own;
    // Setting a raw pointer releases the adaptor held so far, so watch expires. The caller must
    // keep own alive while it is set; it is destroyed before param, and the nullptr below unsets
    // it first.
    param.setAdaptor(&own);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(param.getAdaptor(), &own);
    EXPECT_FALSE(param.getPrice("SH", "600000"));
    param.setAdaptor(nullptr);
    EXPECT_EQ(param.getAdaptor(), nullptr);
    EXPECT_FALSE(param.getPrice("SH", "600000"));
}

TEST(ExpressionEvaluateParam, PriceMapWithoutTimeIndex)
{
    CTraderCenterScope scope;
    CExpressionEvaluateParam param;
    // Without an adaptor a price can only come from the map, so an empty result means the map has
    // no entry.
    param.setAdaptor(nullptr);
    param.setUsePriceMap(true);
    EXPECT_FALSE(param.getPrice("SH", "600000"));
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 10.0, 100));
    param.setPrice("SZ", "000001", makeQuote("SZ", "000001", 5.0, 300));
    ASSERT_TRUE(param.getPrice("SH", "600000"));
    EXPECT_EQ(param.getPrice("SH", "600000")->m_dLastPrice, 10.0);
    EXPECT_FALSE(param.getPrice("SH", "600001"));
    // The stored times 100 and 300 are 200 apart, so a limit of 0 would fail if they were tracked.
    EXPECT_TRUE(param.checkPriceTimeLag(0, nullptr));  // without the time option always true

    param.setPrice("SH", "600000", boost::shared_ptr<CPriceData>());  // an empty price removes the stored one
    EXPECT_FALSE(param.getPrice("SH", "600000"));
    param.erasePrice("SH", "nothing");
    param.erasePrice("XX", "600000");
    param.clearPrice();
    EXPECT_FALSE(param.getPrice("SZ", "000001"));
}

// The check compares the newest and the oldest tracked time and fails only when the difference
// exceeds the limit: 105 - 100 = 5 passes at 5 and fails at 4. The message stays empty on success,
// and its pointer may be null.
TEST(ExpressionEvaluateParam, TimeIndexAndLagMessage)
{
    CTraderCenterScope scope;
    CExpressionEvaluateParam param;
    param.setUsePriceMap(true);
    param.setTrackPriceTime(true);
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 10.0, 100));
    std::string message;
    EXPECT_TRUE(param.checkPriceTimeLag(0, &message));  // one time only
    param.setPrice("SZ", "000001", makeQuote("SZ", "000001", 5.0, 105));
    param.setPrice("SZ", "000002", makeQuote("SZ", "000002", 5.0, 105));
    EXPECT_TRUE(param.checkPriceTimeLag(5, &message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(param.checkPriceTimeLag(4, &message));
    EXPECT_EQ(message, "maxtime[105(SZ.000001)] - time[100(SH.600000)] > 4");
    EXPECT_FALSE(param.checkPriceTimeLag(4, nullptr));

    // The same time again leaves the index; a new time moves the key and drops the emptied time.
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 10.1, 100));
    EXPECT_FALSE(param.checkPriceTimeLag(4, nullptr));
    // If time 100 stayed in the index, the difference would still be 5 and the limit of 2 would
    // fail.
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 10.2, 103));
    EXPECT_TRUE(param.checkPriceTimeLag(2, nullptr));
    EXPECT_FALSE(param.checkPriceTimeLag(1, &message));
    EXPECT_EQ(message, "maxtime[105(SZ.000001)] - time[103(SH.600000)] > 1");

    param.erasePrice("SH", "600000");
    EXPECT_TRUE(param.checkPriceTimeLag(0, nullptr));
    // 90 against 105 would fail a limit of 0, so the pass after clearPrice shows that the index is
    // emptied too.
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 10.0, 90));
    param.clearPrice();
    EXPECT_TRUE(param.checkPriceTimeLag(0, nullptr));
}

// INT_MAX - INT_MIN is 4294967295, which would wrap to -1 in 32 bits and pass as within the limit,
// so the difference needs a wider type. The price map option is not set here, yet setPrice still
// feeds the index.
TEST(ExpressionEvaluateParam, LagOfFarApartTimesDoesNotOverflow)
{
    CTraderCenterScope scope;
    CExpressionEvaluateParam param;
    param.setTrackPriceTime(true);
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 10.0, INT_MIN));
    param.setPrice("SH", "600001", makeQuote("SH", "600001", 10.0, INT_MAX));
    std::string message;
    EXPECT_FALSE(param.checkPriceTimeLag(INT_MAX, &message));
    EXPECT_EQ(message, "maxtime[2147483647(SH.600001)] - time[-2147483648(SH.600000)] > 2147483647");
}

TEST(ExpressionEvaluateParam, PricesFedWhileAnotherThreadEvaluates)
{
    CTraderCenterScope scope;
    CFakeExprEvalAdaptor adaptor;
    CExpressionEvaluateParam param;
    param.setAdaptor(&adaptor);
    param.setUsePriceMap(true);
    param.setTrackPriceTime(true);
    param.setPrice("SH", "600000", makeQuote("SH", "600000", 1.0, 1));

    const CCommandConditionVarMap vars = test::priceVars();
    // The tokens are in postfix order, operands before the operator. Token A is shared with vars,
    // which is why its cached value can be read below.
    const auto expression = test::expressionOf(
        {vars.at('A'), CExpressionHelper::genConstToken(0), CExpressionHelper::getOperatorToken(CMD_COND_OP_GREATER)});

    const int rounds = 2000;
    std::atomic<int> written{0};
    test::CWatchdog watchdog(std::chrono::seconds(60));
    std::thread feeder([&] {
        for (int i = 1; i <= rounds; ++i) {
            param.setPrice("SH", "600000", makeQuote("SH", "600000", i, i));
            // Every third round adds and removes a second code, so the map and the time index
            // change shape while the other thread reads.
            if (i % 3 == 0) {
                param.setPrice("SZ", "000001", makeQuote("SZ", "000001", i, i));
                param.erasePrice("SZ", "000001");
            }
            std::string message;
            param.checkPriceTimeLag(1000, &message);
            // Set after the price is stored, so a reader that sees the value of rounds here can
            // count on the last price.
            written = i;
        }
    });
    // Evaluate until the feeder is done, and at least until one evaluation has seen its last price.
    bool sawLast = false;
    int evaluations = 0;
    while (!sawLast) {
        // Read before evaluating, so the evaluation that ends the loop starts after the feeder's
        // last write.
        const bool finished = written.load() == rounds;
        std::string description;
        int flags = -1;
        // EXPECT is used and not ASSERT, because returning early would destroy a joinable thread,
        // which calls std::terminate.
        EXPECT_EQ(CExpressionHelper::evaluateExpression(*expression, description, param, &flags), 1.0);
        EXPECT_EQ(flags, 0);
        sawLast = finished && vars.at('A')->m_dCachedValue == rounds;
        ++evaluations;
    }
    feeder.join();
    EXPECT_GT(evaluations, 0);
}

}  // namespace
}  // namespace qnservice
