// Prices of a leg built from an order setting: price range, super price by type, bid-ask spread, spread limit
// and its check, and the free direction of an operation.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "calc/COrderParamHelper.h"
#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace {

using test::CTraderCenterScope;

// Checks the price side of COrderParamHelper: how an order setting, a leg and a quote become a
// price range, a super price and a spread limit. Quotes are passed straight to the call, while
// price ticks are looked up by the helper, so a test lists an instrument when rounding or ticks
// matter. Two results need telling apart: DBL_MAX stands for unset or unlimited, 0 for an amount
// that cannot be worked out. The last test joins the pieces: fixSuperPrice stores a spread limit
// record in the extra parameters, and the two-argument forms read it back.
constexpr int kBuy = 0;   // opening long
constexpr int kSell = 3;  // a sell of the built-in list

// Only the first level of bid and ask is filled. The limit prices stay as the record constructs
// them, which the range test counts as having no limits; a test that wants them sets them on the
// returned record.
boost::shared_ptr<CPriceData> quote(const std::string& market, const std::string& code, double last, double bid,
                                    double ask)
{
    const auto price = boost::make_shared<CPriceData>();
    price->m_strExchangeID = market;
    price->m_strInstrumentID = code;
    price->m_dLastPrice = last;
    price->m_dBidPrice[0] = bid;
    price->m_dAskPrice[0] = ask;
    return price;
}

// DBL_MAX in the multiple, limit or ratio means not set. The type names the field in use: 0 the
// ratio, 1 the fixed limit, 2 the multiple of the spread.
boost::shared_ptr<CSpreadLimitExtraParam> spreadRecord(int type, double multiple, double limit, double ratio)
{
    const auto spread = boost::make_shared<CSpreadLimitExtraParam>();
    spread->m_nType = type;
    spread->m_dSpreadMultiple = multiple;
    spread->m_dSpreadLimit = limit;
    spread->m_dSpreadLimitRatio = ratio;
    return spread;
}

// Fields other than market and code keep their defaults, so a price found on the leg afterwards
// was put there by the call under test.
CCodeOrderParam leg(const std::string& market, const std::string& code)
{
    CCodeOrderParam param;
    param.m_instrument.m_strExchangeID = market;
    param.m_instrument.m_strInstrumentID = code;
    return param;
}

class OrderParamPricesTest : public ::testing::Test {
protected:
    // Repeated calls add instruments, as SuperPriceByType needs three at once. The tick given here
    // is the one amounts are rounded up to or multiplied by.
    void list(const std::string& market, const std::string& code, double tick)
    {
        const auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->PriceTick = tick;
        m_scope.instCenter()->updateInstruments({instrument});
    }

    // GoogleTest builds a new fixture for each test, so each test enters the scope anew and lists
    // the instruments it needs itself.
    CTraderCenterScope m_scope;
};

// The free form spares its callers a check for -1 but turns an unknown operation such as 9999 into
// a sell. Code that must recognise an unknown operation has to ask DataHelper.
TEST(OrderParamDirectionTest, FreeFormNeverAnswersMinusOne)
{
    EXPECT_EQ('0', getDirectionByOperation(kBuy));
    EXPECT_EQ('1', getDirectionByOperation(kSell));
    // Neither a buy nor a sell: the free form says sell, the data helper has no direction.
    EXPECT_EQ('1', getDirectionByOperation(9999));
    EXPECT_EQ(-1, static_cast<int>(DataHelper::getDirectionByOperation(static_cast<EOperationType>(9999))));
}

// The range starts from the quote's limit prices, and an enabled bound then replaces one end: the
// highest for a buy, the lowest for a sell. With limits 9 and 11, a buy bound of 10.5 gives 9 to
// 10.5 and a sell bound of 9.5 gives 9.5 to 11. A bound of 0 counts as not given. Without limits
// the range stays open, except that a calculation price such as 3.0 lifts the lower end to 0.
TEST_F(OrderParamPricesTest, PriceRangeFromLimitsBoundAndSide)
{
    struct Case {
        const char* name;
        bool limits;  // quote with limit prices 11 / 9
        bool enabled;
        double bound;
        int operation;
        double calcPrice;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {"buy, bound 0 takes the limits", true, true, 0.0, kBuy, 10.0, 9.0, 11.0},
        {"buy, bound caps the highest", true, true, 10.5, kBuy, 10.0, 9.0, 10.5},
        {"sell, bound raises the lowest", true, true, 9.5, kSell, 10.0, 9.5, 11.0},
        {"sell, bound 0 takes the limits", true, true, 0.0, kSell, 10.0, 9.0, 11.0},
        {"not enabled, limits", true, false, 10.5, kBuy, 10.0, 9.0, 11.0},
        {"no limits, a price raises -DBL_MAX to 0", false, false, 0.0, kBuy, 3.0, 0.0, DBL_MAX},
        {"no limits, no price keeps -DBL_MAX", false, false, 0.0, kBuy, 0.0, -DBL_MAX, DBL_MAX},
        {"negative bound raised to 0", true, true, -5.0, kBuy, 3.0, 9.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrderSetting setting;
        setting.m_bPriceRangeEnabled = c.enabled;
        setting.m_dPriceRangeBound = c.bound;
        const auto price = quote("SF", "cu2405", 10.0, 9.9, 10.1);
        if (c.limits) {
            price->m_dUpperLimitPrice = 11.0;
            price->m_dLowerLimitPrice = 9.0;
        }
        // A new leg for each row, so that no end of the range is left over from the row before.
        CCodeOrderParam param = leg("SF", "cu2405");
        COrderParamHelper::fixPriceRange(setting, param, c.calcPrice, static_cast<EOperationType>(c.operation),
                                         price);
        // Compared exactly, because the ends are taken over or set and not calculated.
        EXPECT_EQ(c.lowest, param.m_dLowestPrice);
        EXPECT_EQ(c.highest, param.m_dHighestPrice);
    }

    // One limit alone, or no quote at all, is no range.
    COrderSetting setting;
    CCodeOrderParam param = leg("SF", "cu2405");
    const auto half = quote("SF", "cu2405", 10.0, 9.9, 10.1);
    half->m_dUpperLimitPrice = 11.0;
    // The upper limit alone is ignored, so the highest price is DBL_MAX and not 11. The
    // calculation price of 0 matters: a price of 3.0 would lift the lowest price to 0.
    COrderParamHelper::fixPriceRange(setting, param, 0.0, static_cast<EOperationType>(kBuy), half);
    EXPECT_EQ(-DBL_MAX, param.m_dLowestPrice);
    EXPECT_EQ(DBL_MAX, param.m_dHighestPrice);
    COrderParamHelper::fixPriceRange(setting, param, 0.0, static_cast<EOperationType>(kBuy),
                                     boost::shared_ptr<CPriceData>());
    EXPECT_EQ(-DBL_MAX, param.m_dLowestPrice);
    EXPECT_EQ(DBL_MAX, param.m_dHighestPrice);
}

// With both sides there, the spread is ask less bid: 10.02 - 10.00 = 0.02. If one side is missing,
// the last price takes its place. The last price is needed in any case: without it the result is 0
// even though bid and ask are given.
TEST_F(OrderParamPricesTest, SpreadOfTheBestPrices)
{
    struct Case {
        double last, bid, ask, spread;
    };
    const Case cases[] = {
        {10.01, 10.00, 10.02, 0.02},     // both sides
        {10.01, 10.00, 0.0, 0.01},       // no ask: last - bid
        {10.01, 10.00, DBL_MAX, 0.01},   // unset ask
        {10.01, DBL_MAX, 10.03, 0.02},   // no bid: ask - last
        {10.01, 0.000001, 10.03, 0.02},  // a bid within 1e-5 of zero is none
        {10.01, 0.0, 0.0, 0.0},          // neither
        {DBL_MAX, 10.00, 10.02, 0.0},    // no last price
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.last << " " << c.bid << " " << c.ask);
        // Differences of such doubles are not exact, hence the tolerance.
        EXPECT_NEAR(c.spread, COrderParamHelper::getSpreadPrice(quote("SH", "600000", c.last, c.bid, c.ask)), 1e-9);
    }
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadPrice(boost::shared_ptr<CPriceData>()));
}

// Super price and limit share one rounding rule: up to the next whole tick, with an allowance for
// floating-point excess. A plain ceil would turn the hair above three ticks into a fourth and give
// 0.04 instead of 0.03.
TEST_F(OrderParamPricesTest, SpreadSuperPriceAndLimitGoUpOntoTheTick)
{
    list("SH", "600000", 0.01);
    const auto price = quote("SH", "600000", 10.01, 10.00, 10.02);
    const CCodeOrderParam param = leg("SH", "600000");

    // Spread 0.02 x 1.6 = 0.032 goes up to 0.04. 10.05 - 10.02 is a hair above three ticks in floating point:
    // it stays 0.03.
    const auto hair = quote("SH", "600000", 10.03, 10.02, 10.05);
    EXPECT_NEAR(0.03, COrderParamHelper::getSpreadSuperPrice(hair, param, spreadRecord(2, 1.0, DBL_MAX, DBL_MAX)),
                1e-12);
    EXPECT_NEAR(0.04, COrderParamHelper::getSpreadSuperPrice(price, param, spreadRecord(2, 1.6, DBL_MAX, DBL_MAX)),
                1e-12);
    // Only a spread-multiple record with a multiple gives a super price.
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadSuperPrice(price, param, spreadRecord(0, 1.5, DBL_MAX, DBL_MAX)));
    // An unset multiple must be caught before the multiplication, as 0.02 x DBL_MAX would come out
    // as a huge super price.
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadSuperPrice(price, param, spreadRecord(2, DBL_MAX, DBL_MAX, DBL_MAX)));
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadSuperPrice(price, param, boost::shared_ptr<CSpreadLimitExtraParam>()));

    // Ratio 0.001 of 10.01 is 0.01001: up to 0.02. A fixed limit goes up as well; DBL_MAX stays.
    EXPECT_NEAR(0.02, COrderParamHelper::getSpreadPriceLimit(price, param, spreadRecord(0, DBL_MAX, DBL_MAX, 0.001)),
                1e-12);
    EXPECT_NEAR(0.04, COrderParamHelper::getSpreadPriceLimit(price, param, spreadRecord(1, DBL_MAX, 0.034, DBL_MAX)),
                1e-12);
    // DBL_MAX means no limit and has to skip the rounding, since dividing it by the tick of 0.01
    // overflows.
    EXPECT_EQ(DBL_MAX, COrderParamHelper::getSpreadPriceLimit(price, param, spreadRecord(1, DBL_MAX, DBL_MAX, DBL_MAX)));
    // No quote, no last price or no record: 0.
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadPriceLimit(boost::shared_ptr<CPriceData>(), param,
                                                          spreadRecord(1, DBL_MAX, 0.05, DBL_MAX)));
    // The fixed limit of 0.05 could be worked out without a last price, yet the result is 0: the
    // quote is a condition for both kinds of limit.
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadPriceLimit(quote("SH", "600000", DBL_MAX, 10.0, 10.02), param,
                                                          spreadRecord(1, DBL_MAX, 0.05, DBL_MAX)));
    // A missing record gives 0 here but DBL_MAX in checkSpreadPriceLimit, so the two results
    // cannot be swapped for each other.
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadPriceLimit(price, param, boost::shared_ptr<CSpreadLimitExtraParam>()));

    // An instrument the centre does not list has no tick: no rounding.
    const auto unlisted = quote("SZ", "000001", 10.01, 10.00, 10.02);
    EXPECT_NEAR(0.01001,
                COrderParamHelper::getSpreadPriceLimit(unlisted, param, spreadRecord(0, DBL_MAX, DBL_MAX, 0.001)),
                1e-12);
}

// The shorter forms take the record out of the leg's extra parameters and then give what the forms
// with a record argument give.
TEST_F(OrderParamPricesTest, TwoArgumentFormsReadTheLegsSpreadRecord)
{
    list("SH", "600000", 0.01);
    const auto price = quote("SH", "600000", 10.01, 10.00, 10.02);
    CCodeOrderParam param = leg("SH", "600000");
    // Absent: 0.
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadSuperPrice(price, param));
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadPriceLimit(price, param));

    // One record serves both calls below: the super price uses the multiple, 0.02 x 2.0 = 0.04,
    // and the limit form uses the 0.05.
    ASSERT_TRUE(DataHelper::fillExtraParam(param.m_extraParams, KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT,
                                           spreadRecord(2, 2.0, 0.05, DBL_MAX)));
    EXPECT_NEAR(0.04, COrderParamHelper::getSpreadSuperPrice(price, param), 1e-12);
    // The limit form does not look at the type.
    EXPECT_NEAR(0.05, COrderParamHelper::getSpreadPriceLimit(price, param), 1e-12);

    // A field "16" that holds no document counts as absent.
    param.m_extraParams = BSON("16" << "not a record");
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadSuperPrice(price, param));
    EXPECT_EQ(0.0, COrderParamHelper::getSpreadPriceLimit(price, param));
}

// The check goes by the record's type. Two ratio rows carry a fixed limit that would give the
// opposite answer: 0.5 would let the spread of 0.02 pass where 10.01 x 0.001 = 0.01001 refuses it,
// and 0.0 would refuse it where 10.01 x 0.003 = 0.03003 lets it pass. Rounded up to a tick of
// 0.01, the limit 0.01001 would become 0.02 and the spread would pass.
TEST_F(OrderParamPricesTest, SpreadCheckAgainstItsLimit)
{
    const auto price = quote("SH", "600000", 10.01, 10.00, 10.02);
    const auto wide = quote("SH", "600000", 10.01, 10.00, 10.03);
    const CCodeOrderParam param = leg("SH", "600000");
    struct Case {
        const char* name;
        boost::shared_ptr<CPriceData> price;
        boost::shared_ptr<CSpreadLimitExtraParam> spread;
        // Without a record, or with a ratio but no quote, the answer is true and the limit comes
        // out as DBL_MAX: with nothing to compare, the spread passes.
        bool within;
        double spreadOut;
        double limitOut;
    };
    const std::vector<Case> cases = {
        {"fixed limit met exactly", price, spreadRecord(1, DBL_MAX, 0.02, DBL_MAX), true, 0.02, 0.02},
        {"fixed limit passed", wide, spreadRecord(1, DBL_MAX, 0.02, DBL_MAX), false, 0.03, 0.02},
        {"ratio of the last price, not rounded", price, spreadRecord(0, DBL_MAX, 0.5, 0.001), false, 0.02, 0.01001},
        {"ratio that holds", price, spreadRecord(0, DBL_MAX, 0.0, 0.003), true, 0.02, 0.03003},
        {"no limit", wide, spreadRecord(2, DBL_MAX, DBL_MAX, DBL_MAX), true, 0.03, DBL_MAX},
        {"no record", wide, boost::shared_ptr<CSpreadLimitExtraParam>(), true, 0.03, DBL_MAX},
        {"ratio without a quote", boost::shared_ptr<CPriceData>(), spreadRecord(0, DBL_MAX, 0.0, 0.001), true, 0.0,
         DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, a value no row expects, so an output the call leaves unwritten is
        // noticed.
        double spreadOut = -1.0;
        double limitOut = -1.0;
        EXPECT_EQ(c.within, COrderParamHelper::checkSpreadPriceLimit(c.price, param, c.spread, spreadOut, limitOut));
        EXPECT_NEAR(c.spreadOut, spreadOut, 1e-9);
        if (c.limitOut == DBL_MAX) {
            EXPECT_EQ(DBL_MAX, limitOut);
        } else {
            EXPECT_NEAR(c.limitOut, limitOut, 1e-9);
        }
    }
}

// Shows that on a connect market the step is asked for by price and not read from the listed
// instrument. It answers 0.05 whatever the price and keeps only the last question.
class CStepDataCenter : public test::CFakeDataCenter {
public:
    using test::CFakeDataCenter::getPriceDiff;
    // Overriding one overload hides the others of the same name, so the using declaration above
    // keeps them callable on this class.
    double getPriceDiff(const std::string& market, const std::string& code, double price) override
    {
        // std::to_string writes six decimals, so a price of 10 is kept as 10.000000 and the
        // expected text has to be built the same way.
        asked = market + "/" + code + "/" + std::to_string(price);
        return 0.05;
    }
    std::string asked;
};

// The type decides which field of the setting counts. Types 0 and 2 use the ratio, on the
// calculation price or on the quote's spread: 10.0 x 0.01 = 0.1 and 0.02 x 2.0 = 0.04. Type 3
// counts ticks with the amount, 2 x 0.2 = 0.4, and types 1 and 7 take the amount as it is. If the
// field in use is unset, the super price is DBL_MAX.
TEST_F(OrderParamPricesTest, SuperPriceByType)
{
    list("SF", "cu2405", 0.2);
    list("BANK", "200001", 0.0001);
    list("SH", "600000", 0.01);
    const auto dataCenter = boost::make_shared<CStepDataCenter>();
    // Has to be in place before the loop, as the HGT row takes its step from it: 2 x 0.05 = 0.1.
    // That instrument is not listed, unlike the other ones priced in ticks.
    TraderCenter::instance()->setDataCenter(dataCenter);
    struct Case {
        const char* name;
        const char* market;
        const char* code;
        int type;
        double amount;
        double ratio;
        double superPrice;
    };
    const Case cases[] = {
        {"ratio of the price", "SH", "600000", 0, 1.0, 0.01, 0.1},
        {"ratio unset", "SH", "600000", 0, 1.0, DBL_MAX, DBL_MAX},
        {"spread multiple", "SH", "600000", 2, 1.0, 2.0, 0.04},
        {"spread multiple unset", "SH", "600000", 2, 1.0, DBL_MAX, DBL_MAX},
        {"ticks of a futures instrument", "SF", "cu2405", 3, 2.0, 0.0, 0.4},
        {"ticks of an inter-bank bond", "BANK", "200001", 3, 3.0, 0.0, 0.0003},
        {"ticks on a stock market", "SH", "600000", 3, 2.0, 0.0, 0.0},
        {"ticks of an unlisted instrument", "SF", "al2405", 3, 2.0, 0.0, 0.0},
        {"ticks on a connect market", "HGT", "00700", 3, 2.0, 0.0, 0.1},
        {"ticks unset", "SF", "cu2405", 3, DBL_MAX, 0.0, DBL_MAX},
        {"absolute amount", "SH", "600000", 1, 0.05, 0.0, 0.05},
        {"absolute amount of another type", "SH", "600000", 7, 0.07, 0.0, 0.07},
        {"absolute amount unset", "SH", "600000", 1, DBL_MAX, 0.0, DBL_MAX},
    };
    // Two rows in ticks give 0 for different reasons: 600000 is listed at 0.01 but its market
    // rules ticks out, while al2405 is a futures code without a listing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrderSetting setting;
        setting.m_nSuperPriceType = c.type;
        setting.m_dSuperPriceValue = c.amount;
        setting.m_dSuperPriceRatio = c.ratio;
        setting.m_nSuperPriceCompanion = 4;
        CCodeOrderParam param = leg(c.market, c.code);
        COrderParamHelper::fixSuperPrice(setting, param, 10.0, quote(c.market, c.code, 10.01, 10.00, 10.02));
        // DBL_MAX has to come back unchanged, so its tolerance is 0; calculated amounts get 1e-12.
        EXPECT_NEAR(c.superPrice, param.m_dSuperPrice, c.superPrice == DBL_MAX ? 0.0 : 1e-12);
        EXPECT_EQ(4, param.m_nSuperPriceCompanion);
        // The leg also keeps the type, amount and ratio it was priced with, even where the super
        // price comes out as 0 or DBL_MAX.
        ASSERT_TRUE(param.m_superPriceSetting);
        EXPECT_EQ(c.type, param.m_superPriceSetting->m_nSuperPriceType);
        EXPECT_EQ(c.amount, param.m_superPriceSetting->m_dSuperPriceValue);
        EXPECT_EQ(c.ratio, param.m_superPriceSetting->m_dSuperPriceRatio);
        // These settings ask for no extra parameter, so the call must not add any.
        EXPECT_EQ(0, param.m_nExtraParamFlags);
        EXPECT_TRUE(param.m_extraParams.isEmpty());
    }
    // The rows after the HGT one have not asked again, or this text would differ. The price in it
    // is the calculation price 10.0, not the last price 10.01.
    EXPECT_EQ("HGT/00700/" + std::to_string(10.0), dataCenter->asked);

    // Without a calculation price there is no super price, and the companion is left alone.
    COrderSetting setting;
    setting.m_nSuperPriceType = 1;
    setting.m_dSuperPriceValue = 0.05;
    setting.m_nSuperPriceCompanion = 4;
    CCodeOrderParam param = leg("SH", "600000");
    // 9 differs from the setting's 4, so a companion copied without a calculation price would
    // show. The setting itself is attached to the leg all the same.
    param.m_nSuperPriceCompanion = 9;
    COrderParamHelper::fixSuperPrice(setting, param, DBL_MAX, quote("SH", "600000", 10.01, 10.00, 10.02));
    EXPECT_EQ(DBL_MAX, param.m_dSuperPrice);
    EXPECT_EQ(9, param.m_nSuperPriceCompanion);
    ASSERT_TRUE(param.m_superPriceSetting);
    EXPECT_EQ(0.05, param.m_superPriceSetting->m_dSuperPriceValue);
}

// Ticks are counted on the leg's own instrument, not the quote's: a leg whose m_instrument is unset or unlisted
// gets no super price, and says so once per instrument.
TEST_F(OrderParamPricesTest, SuperPriceInTicksOfAnUnlistedLegIsSaidOnce)
{
    test::CLogCenterGuard logCenter;
    // With asynchronous logging a line might not have reached the capture yet when it is counted.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    list("SF", "rb2410", 1.0);
    COrderSetting setting;
    setting.m_nSuperPriceType = 3;
    setting.m_dSuperPriceValue = 3.0;
    // Works on a copy, so a super price from one call cannot be seen by the next. The quote is for
    // the listed rb2410 each time: if ticks were read from the quote, every call would give 3 x
    // 1.0 = 3.
    const auto ticksOf = [&](const CCodeOrderParam& fresh) {
        CCodeOrderParam param = fresh;
        COrderParamHelper::fixSuperPrice(setting, param, 3500.0, quote("SF", "rb2410", 3500.0, 3499.0, 3501.0));
        return param.m_dSuperPrice;
    };
    const std::string line = "COrderParamHelper::fixSuperPrice : the leg's instrument [.] (m_instrument) is not in "
                             "the instrument centre: a super price in ticks is 0";
    EXPECT_EQ(0.0, ticksOf(CCodeOrderParam()));
    EXPECT_EQ(0.0, ticksOf(CCodeOrderParam()));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    // The repeat is not dropped but logged at debug level, so the same line is found once at each
    // level.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    EXPECT_EQ(3.0, ticksOf(leg("SF", "rb2410")));
    // Another code counts as another instrument and gets an info line of its own.
    EXPECT_EQ(0.0, ticksOf(leg("SF", "rb2499")));
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderParamHelper::fixSuperPrice : the leg's "
                                                               "instrument [SF.rb2499]").size());
    // A listed stock has no ticks for this type by rule: said once too, with what to give instead.
    list("SH", "600001", 0.01);
    EXPECT_EQ(0.0, ticksOf(leg("SH", "600001")));
    EXPECT_EQ(0.0, ticksOf(leg("SH", "600001")));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "COrderParamHelper::fixSuperPrice : a super price in ticks (type 3) of [SH.600001] "
                                  "is 0: ticks count only on the connect markets and for futures, foreign futures "
                                  "and inter-bank stock instruments; give the amount instead (type 1, ticks x "
                                  "DataHelper::getPriceTick)"));
    // One info line each for the leg without an instrument, rb2499 and 600001; rb2410 was priced
    // and adds none.
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::INFO_INT, "COrderParamHelper::fixSuperPrice").size());
}

// With the spread limit flag set, fixSuperPrice also turns the setting's limit into a record on
// the leg. For the ratio type the limit is worked out right then from the last price: 10.01 x
// 0.001 = 0.01001, up to 0.02. The ratio is stored for type 0 only; types 1 and 2 store DBL_MAX
// there although the setting holds a ratio.
TEST_F(OrderParamPricesTest, SpreadLimitRecordGoesIntoTheExtraParameters)
{
    list("SH", "600000", 0.01);
    const auto price = quote("SH", "600000", 10.01, 10.00, 10.02);
    struct Case {
        const char* name;
        int type;
        double fixed;
        double ratio;
        double limit;
        double ratioOut;
    };
    const Case cases[] = {
        {"ratio of the last price", 0, 0.5, 0.001, 0.02, 0.001},
        {"ratio unset", 0, 0.5, DBL_MAX, DBL_MAX, DBL_MAX},
        {"no limit", 2, 0.5, 0.001, DBL_MAX, DBL_MAX},
        {"fixed", 1, 0.05, 0.001, 0.05, DBL_MAX},
        {"fixed unset", 1, DBL_MAX, 0.001, DBL_MAX, DBL_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrderSetting setting;
        setting.m_nExtraParamFlags = KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT;
        setting.m_nSpreadLimitType = c.type;
        setting.m_dSpreadLimit = c.fixed;
        setting.m_dSpreadLimitRatio = c.ratio;
        CCodeOrderParam param = leg("SH", "600000");
        // The leg starts with an unrelated field and a number under 16. The first has to survive
        // and the second has to give way to the record, so the call must merge into the object and
        // not replace it.
        param.m_extraParams = BSON("keep" << 1 << "16" << 2);
        COrderParamHelper::fixSuperPrice(setting, param, 10.0, price);

        EXPECT_EQ(KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, param.m_nExtraParamFlags);
        EXPECT_EQ(1, param.m_extraParams["keep"].numberInt());
        boost::shared_ptr<CSpreadLimitExtraParam> stored;
        ASSERT_TRUE(parserExtraParam(param.m_extraParams, stored));
        ASSERT_TRUE(stored);
        EXPECT_EQ(c.type, stored->m_nType);
        EXPECT_NEAR(c.limit, stored->m_dSpreadLimit, c.limit == DBL_MAX ? 0.0 : 1e-12);
        EXPECT_EQ(c.ratioOut, stored->m_dSpreadLimitRatio);
        // The stored record is the one the two-argument forms read.
        if (c.type == 1 && c.limit != DBL_MAX) {
            // 0.05 is already a whole number of ticks, so the rounding done on reading does not
            // move it.
            EXPECT_NEAR(0.05, COrderParamHelper::getSpreadPriceLimit(price, param), 1e-12);
        }
    }
}

}  // namespace
}  // namespace qnservice
