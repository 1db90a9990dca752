// Margin, commission and frozen amounts from an instrument's fee record.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "tessor/KeySplitter.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;
using test::CRecordingCalculator;
using test::CTraderCenterScope;

// Left in a result that must not be written.
const double kUntouched = 42.0;

// Broker type is the field the fee cases vary, because the helper picks its formula by it; the
// platform and broker id stay fixed. The account id matters only through the key under which fee
// records are filed.
boost::shared_ptr<CAccountInfo> account(int brokerType, const std::string& accountId = "8800123")
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_nPlatformId = 11;
    info->m_strBrokerID = "broker";
    info->m_strAccountID = accountId;
    return info;
}

// The arguments run long before short, and by money before by volume within each side. A rate by
// money is a fraction of the contract value, a rate by volume an amount per lot. All four are
// plain doubles, so a swapped pair would compile and only show in the expected figures.
boost::shared_ptr<CMarginRateDetail> marginRate(double longMoney, double longVolume, double shortMoney,
                                                double shortVolume)
{
    const boost::shared_ptr<CMarginRateDetail> rate = boost::make_shared<CMarginRateDetail>();
    rate->m_dLongMarginRatioByMoney = longMoney;
    rate->m_dLongMarginRatioByVolume = longVolume;
    rate->m_dShortMarginRatioByMoney = shortMoney;
    rate->m_dShortMarginRatioByVolume = shortVolume;
    return rate;
}

// Every pair set, each to values of its own so the pair a trade takes shows in the result.
boost::shared_ptr<CCommissionRateDetail> distinctCommissionRates()
{
    // At price 1000, volume 1 and multiple 10 the contract value is 10000, so the pairs give 2.0
    // for open, 4.0 for close, 6.0 for close today and 8.0 for exercise. Keep these results apart
    // when changing a rate, or a test could pass with the wrong pair.
    const boost::shared_ptr<CCommissionRateDetail> rates = boost::make_shared<CCommissionRateDetail>();
    rates->m_dOpenRateByMoney = 0.0001;
    rates->m_dOpenRateByVolume = 1.0;
    rates->m_dCloseRateByMoney = 0.0002;
    rates->m_dCloseRateByVolume = 2.0;
    rates->m_dCloseTodayRateByMoney = 0.0003;
    rates->m_dCloseTodayRateByVolume = 3.0;
    rates->m_dExerciseRateByMoney = 0.0004;
    rates->m_dExerciseRateByVolume = 4.0;
    // This pair would give 10000 x 0.009 + 9.0 = 99.0 in the same example, far from the other
    // results, so a commission that read it could not pass for one charged at the close rates.
    rates->m_dCloseYesterdayRateByMoney = 0.009;
    rates->m_dCloseYesterdayRateByVolume = 9.0;
    return rates;
}

// Builds a record that the margin and commission calculations accept as it stands; a test then
// changes or removes the one part it is about. Each call makes new objects, so such a change never
// reaches another record. The exchange's own ratios (LongMarginRatio, ShortMarginRatio) are not
// set here, and the tests that expect a figure from them set them first.
boost::shared_ptr<CInstrumentFee> makeFee(int brokerType, const std::string& market, const std::string& code,
                                          int multiple)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = account(brokerType);
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = market;
    fee->m_instrumentDetail->InstrumentID = code;
    fee->m_instrumentDetail->VolumeMultiple = multiple;
    fee->m_commissionRate = distinctCommissionRates();
    // The slot is the hedge flag less '1': slot 0 serves '1' and slot 1 serves '2'. There is no
    // slot for '3', which the tests use as a flag without rates; adding a third entry here would
    // turn their expected failures into answers.
    fee->m_vecMarginRates = {marginRate(0.1, 5.0, 0.2, 7.0), marginRate(0.05, 1.0, 0.06, 2.0)};
    return fee;
}

class InstrumentFeeHelperTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this scope is constructed before
    // each body and destroyed after it. Tests install their data center or calculator through it.
    CTraderCenterScope m_traderCenter;
};

// ---- Keys ----------------------------------------------------------------------------------------------------

TEST_F(InstrumentFeeHelperTest, KeyIsMarketCodeThenAccount)
{
    const std::string& s = KEY_SPLITTER;
    // The account is the first argument but the last part of the key; the market leads, then the
    // code.
    EXPECT_EQ(CInstrumentFeeHelper::genKey("A1", "SF", "cu2401"), "SF" + s + "cu2401" + s + "A1");
    const boost::shared_ptr<CAccountInfo> info = account(1);
    EXPECT_EQ(CInstrumentFeeHelper::genKey(info, "SF", "cu2401"), "SF" + s + "cu2401" + s + info->getKey());
    // A null account is not an error: its part is empty while the splitter before it stays, so the
    // key keeps its three-part shape.
    EXPECT_EQ(CInstrumentFeeHelper::genKey(boost::shared_ptr<CAccountInfo>(), "SF", "cu2401"),
              "SF" + s + "cu2401" + s);
}

// ---- Margin rates --------------------------------------------------------------------------------------------

TEST_F(InstrumentFeeHelperTest, MarginRateByHedgeFlag)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 5);
    fee->m_vecMarginRates.push_back(boost::shared_ptr<CMarginRateDetail>());  // hedge flag '3' has an empty slot
    // The pointers are compared, so the record's own rate object is handed out. A caller that
    // changes it changes the record.
    EXPECT_EQ(CInstrumentFeeHelper::getMarginRate(fee, '1'), fee->m_vecMarginRates[0]);
    EXPECT_EQ(CInstrumentFeeHelper::getMarginRate(fee, '2'), fee->m_vecMarginRates[1]);
    // Three different reasons give the same null answer: '3' is slot 2, which exists but is empty,
    // '4' is slot 3, past the end, and '0' would be slot -1.
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRate(fee, '3'));
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRate(fee, '4'));
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRate(fee, '0'));
    // Taking '1' (49) from this value in int arithmetic would overflow, so the bounds have to be
    // decided without relying on that subtraction. The next line tries the other end of the range.
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRate(fee, -2147483647));
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRate(fee, 2147483647));
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRate(boost::shared_ptr<CInstrumentFee>(), '1'));
}

TEST_F(InstrumentFeeHelperTest, MarginRateBySideAndKind)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 5);
    // DBL_MAX marks a rate as unset. The getters still answer true for it, so a caller that does
    // its own arithmetic has to test the value; calcMargin does that test itself and refuses.
    fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = DBL_MAX;
    struct {
        int direction;
        int hedgeFlag;
        double byMoney;
        double byVolume;
    } const cases[] = {
        {'0', '1', DBL_MAX, 5.0},  // unset is handed out as it is
        {'1', '1', 0.2, 7.0},
        {'0', '2', 0.05, 1.0},
        {'1', '2', 0.06, 2.0},
        {'9', '2', 0.06, 2.0},  // every direction but '0' is short
    };
    for (const auto& c : cases) {
        // Both outputs start at the sentinel, so a getter that answers true without writing its
        // result is caught as well.
        double byMoney = kUntouched;
        double byVolume = kUntouched;
        EXPECT_TRUE(CInstrumentFeeHelper::getMarginRateByMoney(fee, c.direction, c.hedgeFlag, byMoney));
        EXPECT_TRUE(CInstrumentFeeHelper::getMarginRateByVolume(fee, c.direction, c.hedgeFlag, byVolume));
        EXPECT_EQ(byMoney, c.byMoney) << c.direction << " " << c.hedgeFlag;
        EXPECT_EQ(byVolume, c.byVolume) << c.direction << " " << c.hedgeFlag;
    }
    double rate = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRateByMoney(fee, '0', '0', rate));
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRateByVolume(fee, '0', '3', rate));
    EXPECT_FALSE(CInstrumentFeeHelper::getMarginRateByMoney(boost::shared_ptr<CInstrumentFee>(), '0', '1', rate));
    // The three refused calls above share this variable, so one check at the end covers them: none
    // of them wrote to it.
    EXPECT_EQ(rate, kUntouched);
}

// ---- Margin --------------------------------------------------------------------------------------------------

struct CMarginCase {
    // Printed when a case fails; the loop gives no other hint of which row it was on.
    const char* label;
    int brokerType;
    // Tells the outer-market cases apart: with broker type 1002, "STK" is held at full value while
    // "FUT" goes through the rates. The other rows leave it empty.
    const char* productClass;
    int direction;
    int hedgeFlag;
    double price;
    int volume;
    // The connect rows carry 500 here although their formula has no multiple, so a formula that
    // used it would miss the expected figure by a wide margin.
    int multiple;
    // Written out as the formula in the table, not as a bare number, so a reader can see which
    // rates and factors a row relies on.
    double expected;
};

// The general formula is volume x price x multiple x rate by money, plus volume x rate by volume:
// 2 x 3500 x 10 x 0.1 + 2 x 5 = 7010. The connect types 7 and 11 drop the multiple, so 100 shares
// at 10 give 100 + 500 = 600. Outer stock applies no rate at all: 2 x 100 x 1.5 = 300. The last
// row has price 0, which is accepted and leaves the part by volume alone.
TEST_F(InstrumentFeeHelperTest, MarginFormulasByBrokerType)
{
    // Rates of makeFee: hedge '1' long 0.1 + 5.0, short 0.2 + 7.0; hedge '2' long 0.05 + 1.0, short 0.06 + 2.0.
    const CMarginCase cases[] = {
        {"futures long", 1, "", '0', '1', 3500.0, 2, 10, 2 * 3500.0 * 10 * 0.1 + 2 * 5.0},
        {"futures short", 1, "", '1', '1', 3500.0, 2, 10, 2 * 3500.0 * 10 * 0.2 + 2 * 7.0},
        {"futures speculation rates", 1, "", '1', '2', 100.0, 3, 300, 3 * 100.0 * 300 * 0.06 + 3 * 2.0},
        {"gold uses the general formula", 4, "", '0', '1', 400.0, 1, 1000, 400.0 * 1000 * 0.1 + 5.0},
        {"Shanghai connect has no multiple", 7, "", '0', '1', 10.0, 100, 500, 100 * 10.0 * 0.1 + 100 * 5.0},
        {"Shenzhen connect has no multiple", 11, "", '1', '1', 10.0, 100, 500, 100 * 10.0 * 0.2 + 100 * 7.0},
        {"outer stock is held in full", 1002, "STK", '0', '1', 1.5, 100, 2, 2 * 100 * 1.5},
        {"outer futures product", 1002, "FUT", '0', '1', 1.5, 100, 2, 100 * 1.5 * 2 * 0.1 + 100 * 5.0},
        {"not rounded", 1, "", '0', '2', 0.0, 1, 1, 1.0},
    };
    for (const CMarginCase& c : cases) {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(c.brokerType, "SF", "cu2405", c.multiple);
        // Has to be set before the call, since for broker type 1002 it decides the formula.
        fee->m_instrumentDetail->ProductClass = c.productClass;
        double margin = kUntouched;
        ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(fee, c.direction, c.hedgeFlag, c.price, c.volume, margin))
            << c.label;
        EXPECT_DOUBLE_EQ(margin, c.expected) << c.label;
    }
    // A margin of 1.125 stays 1.125.
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 1);
    // 1.125 is exact in binary, so the strict comparison below is fair. Rounded to cents, as a
    // commission is, it would become 1.13; a margin keeps its fractions.
    fee->m_vecMarginRates[0] = marginRate(0.0, 1.125, 0.0, 1.125);
    double margin = 0.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(fee, '0', '1', 10.0, 1, margin));
    EXPECT_EQ(margin, 1.125);
}

TEST_F(InstrumentFeeHelperTest, MarginFailsWithoutUsableRates)
{
    // Each record below differs from a working one in a single part, so a refusal can be put down
    // to that part. The two unset rates sit on different sides and in different halves of the
    // pair, so both halves are shown to be required.
    const boost::shared_ptr<CInstrumentFee> unsetLong = makeFee(1, "SF", "cu2405", 10);
    unsetLong->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = DBL_MAX;
    const boost::shared_ptr<CInstrumentFee> unsetShortVolume = makeFee(1, "SF", "cu2405", 10);
    unsetShortVolume->m_vecMarginRates[0]->m_dShortMarginRatioByVolume = DBL_MAX;
    // The formula for outer stock takes price, volume and multiple only, yet the pair of the side
    // asked is checked before the formula is chosen or its result is given out.
    const boost::shared_ptr<CInstrumentFee> outerStockUnset = makeFee(1002, "SF", "AAPL", 1);
    outerStockUnset->m_instrumentDetail->ProductClass = "STK";
    outerStockUnset->m_vecMarginRates[0]->m_dLongMarginRatioByVolume = DBL_MAX;  // unused, but must be set
    const boost::shared_ptr<CInstrumentFee> noInstrument = makeFee(1, "SF", "cu2405", 10);
    noInstrument->m_instrumentDetail.reset();
    const boost::shared_ptr<CInstrumentFee> noAccount = makeFee(1, "SF", "cu2405", 10);
    noAccount->m_accountInfo.reset();

    const struct {
        const char* label;
        boost::shared_ptr<CInstrumentFee> fee;
        int direction;
        int hedgeFlag;
    } cases[] = {
        {"no fee record", boost::shared_ptr<CInstrumentFee>(), '0', '1'},
        {"hedge flag 0", makeFee(1, "SF", "cu2405", 10), '0', '0'},
        {"hedge flag beyond the rates", makeFee(1, "SF", "cu2405", 10), '0', '3'},
        {"unset long rate by money for a buy", unsetLong, '0', '1'},
        {"unset short rate by volume for a sell", unsetShortVolume, '1', '1'},
        {"outer stock with an unset rate", outerStockUnset, '0', '1'},
        {"no instrument", noInstrument, '0', '1'},
        {"no account", noAccount, '0', '1'},
    };
    for (const auto& c : cases) {
        // Reset for every case, so a value written by one row cannot be blamed on the next. A
        // refused margin must leave the caller's variable alone.
        double margin = kUntouched;
        EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(c.fee, c.direction, c.hedgeFlag, 100.0, 1, margin)) << c.label;
        EXPECT_EQ(margin, kUntouched) << c.label;
    }
    // The short side of the record with an unset long rate is still usable.
    double margin = 0.0;
    // Only the pair of the side asked is checked: a sell reads 0.2 and 7.0, and the DBL_MAX on the
    // long side is never met.
    EXPECT_TRUE(CInstrumentFeeHelper::calcMargin(unsetLong, '1', '1', 100.0, 1, margin));
}

TEST_F(InstrumentFeeHelperTest, MarginLogLine)
{
    CLogCenterGuard logCenter;
    // With asynchronous logging off, the line has reached the capture by the time the call
    // returns; otherwise the check could run before the line arrives. The capture is declared
    // after the guard and so is destroyed before it.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    double margin = 0.0;
    // 2 x 3500 x 10 x 0.1 + 2 x 5 = 7010, the amount the line shows as "fee". The expected text is
    // compared as spelled, nVloume included, so a change of wording in the helper has to be made
    // here too.
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(makeFee(1, "SF", "cu2405", 10), '0', '1', 3500.0, 2, margin));
    EXPECT_TRUE(capture.contains("CInstrumentFeeHelper::calcMargin : fee = 7010.000000, dPrice = 3500.000000, "
                                 "nVloume = 2, volumeMultiple = 10, dByMoney = 0.100000"));
}

// ---- Exchange margin -----------------------------------------------------------------------------------------

TEST_F(InstrumentFeeHelperTest, ExchangeMarginByRatio)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 5);
    fee->m_instrumentDetail->LongMarginRatio = 0.08;
    fee->m_instrumentDetail->ShortMarginRatio = 0.1;
    // Clearing the vector makes any use of the account's rates fail. The exchange margin is by
    // money alone, from the instrument's ratio: 3 x 70000 x 5 x 0.08 = 84000, with no part per
    // lot.
    fee->m_vecMarginRates.clear();  // the account's rates play no part
    double margin = kUntouched;
    ASSERT_TRUE(CInstrumentFeeHelper::calcExchMargin(fee, '0', '1', 70000.0, 3, margin));
    EXPECT_DOUBLE_EQ(margin, 3 * 70000.0 * 5 * 0.08);
    // Hedge flag '7' has no rates and still gets an answer, so this call does not depend on the
    // hedge flag. The result must move from 84000 to 105000, which shows that it was written again
    // although the variable was not reset.
    ASSERT_TRUE(CInstrumentFeeHelper::calcExchMargin(fee, '1', '7', 70000.0, 3, margin));
    EXPECT_DOUBLE_EQ(margin, 3 * 70000.0 * 5 * 0.1);

    // The long ratio is still set, so the refusal comes from the short side that is asked for.
    fee->m_instrumentDetail->ShortMarginRatio = DBL_MAX;
    margin = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcExchMargin(fee, '1', '1', 70000.0, 3, margin));
    // Comes after the ratio checks because the ratios live on the instrument; without it neither
    // ratio nor multiple can be read. The sentinel check at the end covers all three refusals.
    fee->m_instrumentDetail.reset();
    EXPECT_FALSE(CInstrumentFeeHelper::calcExchMargin(fee, '0', '1', 70000.0, 3, margin));
    EXPECT_FALSE(CInstrumentFeeHelper::calcExchMargin(boost::shared_ptr<CInstrumentFee>(), '0', '1', 1.0, 1, margin));
    EXPECT_EQ(margin, kUntouched);
}

TEST_F(InstrumentFeeHelperTest, ExchangeMarginRefusesUnusablePricesAndRatios)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both inputs and result need a check. NaN compares false with every number, so a test written
    // as "price above a limit" would let it through. In the last row each input is finite, but
    // 1000000 x 1e305 x 5 x 0.08 is 4e310, past the largest double of about 1.8e308.
    const struct {
        const char* label;
        double price;
        double ratio;
        int volume;
    } cases[] = {
        {"unset price", DBL_MAX, 0.08, 3},
        {"infinite price", inf, 0.08, 3},
        {"negative infinite price", -inf, 0.08, 3},
        {"NaN price", nan, 0.08, 3},
        {"NaN ratio", 70000.0, nan, 3},
        {"infinite ratio", 70000.0, inf, 3},
        {"result beyond double", 1e305, 0.08, 1000000},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 5);
        fee->m_instrumentDetail->LongMarginRatio = c.ratio;
        double margin = kUntouched;
        EXPECT_FALSE(CInstrumentFeeHelper::calcExchMargin(fee, '0', '1', c.price, c.volume, margin)) << c.label;
        EXPECT_EQ(kUntouched, margin) << c.label;
    }

    // A position whose open price was never set has no exchange margin either.
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 5);
    fee->m_instrumentDetail->LongMarginRatio = 0.08;
    // The position helper takes direction, volume and price from the position and the multiple and
    // ratio from the fee record. An open price that was never set therefore has to be refused on
    // this path too, rather than turned into a huge margin.
    CPositionDetail position;
    position.m_nDirection = '0';
    position.m_nVolume = 3;
    position.m_dOpenPrice = DBL_MAX;
    double margin = kUntouched;
    // The result is the second argument here, between the position and the fee record, unlike in
    // the fee helper where it comes last.
    EXPECT_FALSE(CPositionDetailHelper::calcExchMargin(position, margin, fee));
    EXPECT_EQ(kUntouched, margin);
    // Only the price changes between the refused call and this one: 3 x 70000 x 5 x 0.08 = 84000.
    position.m_dOpenPrice = 70000.0;
    ASSERT_TRUE(CPositionDetailHelper::calcExchMargin(position, margin, fee));
    EXPECT_DOUBLE_EQ(3 * 70000.0 * 5 * 0.08, margin);
}

// ---- Commission ----------------------------------------------------------------------------------------------

TEST_F(InstrumentFeeHelperTest, CommissionPairByOffsetFlag)
{
    // Price 1000, volume 1, multiple 10: the open pair gives 10000 x 0.0001 + 1.0 = 2.0, and so on.
    const struct {
        int brokerType;
        // Flags '1', '2', '4', '5' and '6' all take the close pair, 10000 x 0.0002 + 2.0 = 4.0.
        // Only '3' takes the close-today pair, 6.0. 'D' takes the exercise pair, 8.0, and only for
        // broker type 5; types 1 and 4 refuse it. No row expects 99.0, the figure of the
        // close-yesterday pair.
        int offsetFlag;
        bool ok;
        // Not read when ok is false: the check then expects the sentinel, so the 0.0 in those rows
        // does not mean that zero is written.
        double expected;
    } cases[] = {
        {1, '0', true, 2.0},  {1, '1', true, 4.0},  {1, '2', true, 4.0},  {1, '4', true, 4.0},
        {1, '5', true, 4.0},  {1, '6', true, 4.0},  {1, '3', true, 6.0},  {1, 'D', false, 0.0},
        {5, 'D', true, 8.0},  {5, '0', true, 2.0},  {4, 'D', false, 0.0}, {1, '7', false, 0.0},
        {1, 'Q', false, 0.0}, {1, 0, false, 0.0},   {5, '7', false, 0.0},
    };
    for (const auto& c : cases) {
        double commission = kUntouched;
        EXPECT_EQ(CInstrumentFeeHelper::calcCommission(makeFee(c.brokerType, "SF", "cu2405", 10), '0', c.offsetFlag,
                                                       '1', 1000.0, 1, commission),
                  c.ok)
            << c.brokerType << " " << c.offsetFlag;
        EXPECT_DOUBLE_EQ(commission, c.ok ? c.expected : kUntouched) << c.brokerType << " " << c.offsetFlag;
    }
}

// An exercise priced on a futures account answers false as for a flag without rates, though the record carries
// exercise rates: named once per instrument and broker type, with the call that prices it there.
TEST_F(InstrumentFeeHelperTest, AnExerciseOffAFuturesOptionAccountIsSaidOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // DEBUG is captured as well as INFO, because only the first occurrence is said at INFO and
    // each repeat drops to DEBUG.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // What has been said is remembered for the whole process, not per test. The instrument code
    // therefore has to stay unique to this test; if another test asked for the same exercise
    // first, the INFO count below would be 0.
    const auto fee = makeFee(1, "DFO", "m2977-C-3000", 10);
    double commission = kUntouched;
    // Two equal calls are the smallest run that shows the rule: the first gives the INFO line, the
    // second the DEBUG line. Both are refused, so a repeat is quieter but not treated differently.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(fee, '0', 'D', '1', 1000.0, 1, commission));
    }
    EXPECT_EQ(kUntouched, commission);
    const std::string line = "CInstrumentFeeHelper::calcCommission : offset 'D' (exercise) of [DFO.m2977-C-3000] is "
                             "priced on futures-option accounts (broker type 5) only, and the fee record's "
                             "m_accountInfo is of broker type 1: false (calcExecFtOptionCommission prices it on any "
                             "account)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // The very record refused above is priced here, because this call does not look at the broker
    // type. The next call takes the other way, a record whose account is of type 5.
    EXPECT_TRUE(CInstrumentFeeHelper::calcExecFtOptionCommission(fee, '0', 'D', '1', 1000.0, 1, commission));
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(makeFee(5, "DFO", "m2977-C-3000", 10), '0', 'D', '1', 1000.0, 1,
                                                     commission));
    // Asked after the two priced calls, so it also shows that a successful exercise adds no INFO
    // line of this kind.
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "CInstrumentFeeHelper::calcCommission : offset 'D'")
                      .size());
}

// An offset flag passed as a small integer (0 for '0') has no rates: false, the output untouched, and a line that
// names the character codes, once per instrument and flag.
TEST_F(InstrumentFeeHelperTest, AnOffsetFlagWithoutRatesIsSaidOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto fee = makeFee(1, "SF", "cu2977", 5);  // this test's own code
    double commission = kUntouched;
    for (int i = 0; i < 2; ++i) {
        // Direction, offset and hedge flag are all given as small numbers. Only the offset flag
        // matters to a commission, so it alone decides the refusal and is the one the expected
        // line names.
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(fee, 0, 0, 1, 75000.0, 3, commission));
    }
    EXPECT_EQ(kUntouched, commission);
    const std::string line = "CInstrumentFeeHelper::calcCommission : offset flag 0 of [SF.cu2977] has no rates: false "
                             "(the flags are character codes, '0' (48) open, '1' (49) close, '3' (51) close today, "
                             "'4' (52) close yesterday, 'D' exercise: pass '0', not 0)";
    // The first of the two calls speaks at INFO and the second at DEBUG, with the same text.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // The same record and amounts with the character '0' succeed, so the refusal came from the
    // flag. The check after it shows that the working call added no further line.
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '0', '0', '1', 75000.0, 3, commission));
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, "CInstrumentFeeHelper::calcCommission : offset flag")
                      .size());
}

TEST_F(InstrumentFeeHelperTest, CommissionFormulasByBrokerType)
{
    const struct {
        const char* label;
        int brokerType;
        const char* productClass;
        double price;
        int volume;
        // The connect rows carry a multiple of 100 that must not be used: 1000 x 10 x 0.0002 +
        // 1000 x 0.001 = 3.0, where the multiple would give 201.0. Outer stock does use it, to
        // turn lots into units: 500 x 2 counts as 1000 units.
        int multiple;
        double byMoney;
        double byVolume;
        // The outer stock results do not come from the record's rates, which are 0 in those rows.
        // They fit 0.005 a unit, at most 0.5% of the value, and at least 1.0. 1000 units at 150
        // give 5.0; at 0.5 the value is 500 and the cap gives 2.5. 100 units at 0.5 would be
        // capped at 0.25, and the minimum lifts that to 1.0, so the minimum has the last word.
        double expected;
    } cases[] = {
        {"futures", 1, "", 3500.0, 2, 10, 0.0001, 1.5, 10.0},
        {"Shanghai connect per share", 7, "", 10.0, 1000, 100, 0.0002, 0.001, 1000 * 10.0 * 0.0002 + 1000 * 0.001},
        {"Shenzhen connect per share", 11, "", 25.0, 200, 100, 0.0003, 0.0, 200 * 25.0 * 0.0003},
        {"outer stock minimum", 1002, "STK", 0.5, 100, 1, 0.0, 0.0, 1.0},
        {"outer stock per share", 1002, "STK", 150.0, 1000, 1, 0.0, 0.0, 5.0},
        {"outer stock capped by the value", 1002, "STK", 0.5, 1000, 1, 0.0, 0.0, 2.5},
        {"outer stock counts units", 1002, "STK", 150.0, 500, 2, 0.0, 0.0, 5.0},
        {"outer non-stock product", 1002, "FUT", 100.0, 1, 10, 0.001, 2.0, 3.0},
        {"gold", 4, "", 400.0, 1, 1000, 0.0001, 0.0, 40.0},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(c.brokerType, "SF", "x", c.multiple);
        fee->m_instrumentDetail->ProductClass = c.productClass;
        // Only the open pair is replaced, because the loop asks with offset flag '0'. The pair
        // must be set even for outer stock, whose formula makes no use of it.
        fee->m_commissionRate->m_dOpenRateByMoney = c.byMoney;
        fee->m_commissionRate->m_dOpenRateByVolume = c.byVolume;
        double commission = kUntouched;
        ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '0', '0', '1', c.price, c.volume, commission))
            << c.label;
        EXPECT_DOUBLE_EQ(commission, c.expected) << c.label;
    }
}

TEST_F(InstrumentFeeHelperTest, CommissionRoundsToCents)
{
    // By volume only, one contract at price 1: the commission is the rate itself before rounding.
    const std::vector<std::pair<double, double>> cases = {
        {1.125, 1.13}, {2.3449, 2.34}, {1.005, 1.0}, {0.004, 0.0}, {0.005, 0.01}, {7.0, 7.0}, {123.456, 123.46}};
    // An exact half goes up: 1.125 becomes 1.13. Whether a decimal is a half depends on its
    // double: 1.005 is stored slightly below and gives 1.0, while 0.005 is stored slightly above
    // and gives 0.01. A tolerance added to the rounding would change the 1.005 row.
    for (const auto& c : cases) {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 1);
        // With the part by money at 0, one lot at multiple 1 costs exactly the rate by volume, so
        // the table's left column is the amount that goes into the rounding.
        fee->m_commissionRate->m_dCloseRateByMoney = 0.0;
        fee->m_commissionRate->m_dCloseRateByVolume = c.first;
        double commission = kUntouched;
        ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '1', '1', '1', 1.0, 1, commission));
        // Strict equality holds because the rounded result has to be the double nearest to the
        // two-decimal figure, the same one the literal in the table gives.
        EXPECT_EQ(commission, c.second) << c.first;
    }
}

TEST_F(InstrumentFeeHelperTest, CommissionIgnoresDirectionAndHedgeFlag)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 10);
    double reference = 0.0;
    // The price and volume are chosen so that the amount needs rounding: 7 x 512.3 x 10 x 0.0003 +
    // 7 x 3.0 = 31.7583, which becomes 31.76.
    ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '0', '3', '1', 512.3, 7, reference));
    for (int direction : {'0', '1', 'x'}) {
        // Hedge flags '0' and '9' have no slot among the margin rates. That they are accepted
        // shows that a commission never looks for margin rates, and the 'x' direction shows that
        // it does not check the side either.
        for (int hedgeFlag : {'0', '1', '2', '9'}) {
            double commission = kUntouched;
            ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, direction, '3', hedgeFlag, 512.3, 7, commission));
            EXPECT_EQ(commission, reference);
        }
    }
}

TEST_F(InstrumentFeeHelperTest, CommissionLeavesTheResultWhenARateIsUnset)
{
    // The parameter is a plain function pointer, so the lambdas passed in must not capture
    // anything. Each call starts from a new complete record, which keeps the rows independent of
    // one another.
    const auto withRates = [](void (*change)(CCommissionRateDetail&)) {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 10);
        change(*fee->m_commissionRate);
        return fee;
    };
    const boost::shared_ptr<CInstrumentFee> outerStock =
        withRates([](CCommissionRateDetail& r) { r.m_dOpenRateByMoney = DBL_MAX; });
    // The change of broker type and product class sends this record to the outer-stock formula,
    // which computes without the record's rates. It is refused all the same, because the open pair
    // is checked for every formula.
    outerStock->m_accountInfo->m_nBrokerType = 1002;
    outerStock->m_instrumentDetail->ProductClass = "STK";
    const boost::shared_ptr<CInstrumentFee> noRates = makeFee(1, "SF", "cu2405", 10);
    noRates->m_commissionRate.reset();
    const boost::shared_ptr<CInstrumentFee> noInstrument = makeFee(1, "SF", "cu2405", 10);
    noInstrument->m_instrumentDetail.reset();
    const boost::shared_ptr<CInstrumentFee> noAccount = makeFee(1, "SF", "cu2405", 10);
    noAccount->m_accountInfo.reset();

    const struct {
        const char* label;
        boost::shared_ptr<CInstrumentFee> fee;
        // The flag selects the pair that must be set. The "close by volume" row uses '4', so it
        // also depends on close yesterday being charged at the close pair.
        int offsetFlag;
    } cases[] = {
        {"open by money", withRates([](CCommissionRateDetail& r) { r.m_dOpenRateByMoney = DBL_MAX; }), '0'},
        {"open by volume", withRates([](CCommissionRateDetail& r) { r.m_dOpenRateByVolume = DBL_MAX; }), '0'},
        {"close by volume", withRates([](CCommissionRateDetail& r) { r.m_dCloseRateByVolume = DBL_MAX; }), '4'},
        {"close today by money", withRates([](CCommissionRateDetail& r) { r.m_dCloseTodayRateByMoney = DBL_MAX; }),
         '3'},
        {"outer stock still needs its rates", outerStock, '0'},
        {"no commission rates", noRates, '0'},
        {"no fee record", boost::shared_ptr<CInstrumentFee>(), '0'},
        {"no instrument", noInstrument, '0'},
        {"no account", noAccount, '0'},
    };
    for (const auto& c : cases) {
        double commission = kUntouched;
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(c.fee, '0', c.offsetFlag, '1', 100.0, 1, commission))
            << c.label;
        EXPECT_EQ(commission, kUntouched) << c.label;
    }
    // An unset pair of another kind of trade does not matter.
    double commission = 0.0;
    // The close pair has an unset rate, but an opening trade reads only the open pair: 100 x 10 x
    // 0.0001 + 1.0 = 1.1. A record may therefore be filled in part and still serve the trades
    // whose rates it has.
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(
        withRates([](CCommissionRateDetail& r) { r.m_dCloseRateByMoney = DBL_MAX; }), '0', '0', '1', 100.0, 1,
        commission));
}

TEST_F(InstrumentFeeHelperTest, NonFiniteOrUnsetPricesAndRatesGiveNeitherCommissionNorMargin)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 10);
    // Broker type 7 goes through the formula without a multiple, so the price has to be refused on
    // that path as well as on the general one.
    const boost::shared_ptr<CInstrumentFee> connect = makeFee(7, "HGT", "00700", 1);
    const boost::shared_ptr<CInstrumentFee> nanRates = makeFee(1, "SF", "cu2405", 10);
    // NaN is put into both the commission and the margin rates because the loop runs both
    // calculations on every record.
    nanRates->m_commissionRate->m_dOpenRateByMoney = nan;
    nanRates->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = nan;
    // The row with volume 0 shows why the price needs its own check: DBL_MAX x 0 is 0, an ordinary
    // number, so a check of the result alone would let the unset price pass. The last row is the
    // reverse: price, volume and rates are finite, but 1e305 x 1000000 overflows to infinity,
    // which only a check of the result can catch.
    const struct {
        const char* label;
        boost::shared_ptr<CInstrumentFee> fee;
        double price;
        int volume;
    } cases[] = {
        {"NaN price", fee, nan, 1},
        {"infinite price", fee, inf, 1},
        {"negative infinite price", fee, -inf, 1},
        {"unset price", fee, DBL_MAX, 1},
        {"unset price, no volume", fee, DBL_MAX, 0},
        {"NaN price, connect formula", connect, nan, 100},
        {"NaN rates", nanRates, 100.0, 1},
        {"result beyond double", fee, 1e305, 1000000},
    };
    for (const auto& c : cases) {
        double commission = kUntouched;
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(c.fee, '0', '0', '1', c.price, c.volume, commission))
            << c.label;
        EXPECT_EQ(kUntouched, commission) << c.label;
        // A variable of its own, so the margin check does not depend on what the commission call
        // did.
        double margin = kUntouched;
        EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(c.fee, '0', '1', c.price, c.volume, margin)) << c.label;
        EXPECT_EQ(kUntouched, margin) << c.label;
    }
}

TEST_F(InstrumentFeeHelperTest, CommissionBeyondTheRoundingRangeIsComputedNotClamped)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 10);
    const double byMoney = fee->m_commissionRate->m_dOpenRateByMoney;
    const double byVolume = fee->m_commissionRate->m_dOpenRateByVolume;
    const double price = 1e15;
    const int volume = 1000000;
    // 1000000 x 1e15 x 10 x 0.0001 is about 1e18, so the amount in cents is about 1e20, while a
    // signed 64-bit integer ends near 9.2e18. Converting a double beyond that range to an integer
    // is undefined in C++, so such an amount has to bypass an integer rounding step and come back
    // as computed. At this size neighbouring doubles lie 128 apart, so there are no cents left to
    // round.
    const double expected = static_cast<double>(volume) * price * 10 * byMoney + volume * byVolume;
    // Guards the test itself: if a rate in makeFee became much smaller, the amount would fall back
    // into the normal range and the check below would no longer test the large case.
    ASSERT_GT(expected * 100.0, 9.3e18) << "the case must lie beyond the 64-bit cents";
    double commission = 0.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '0', '0', '1', price, volume, commission));
    EXPECT_DOUBLE_EQ(expected, commission);
}

TEST_F(InstrumentFeeHelperTest, CommissionLogLine)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 10);
    // Makes the sum a round figure for the log line: 2 x 3500 x 10 x 0.0001 + 2 x 1.5 = 7 + 3 =
    // 10. The expected text shows the rate by money but not the one by volume.
    fee->m_commissionRate->m_dOpenRateByVolume = 1.5;
    double commission = 0.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '0', '0', '1', 3500.0, 2, commission));
    EXPECT_TRUE(capture.contains("CInstrumentFeeHelper::calcCommission : fee = 10.000000, dPrice = 3500.000000, "
                                 "nVloume = 2, volumeMultiple = 10, dByMoney = 0.000100"));
}

TEST_F(InstrumentFeeHelperTest, AnUnsetRateIsNamedWhenItFailsTheCalculation)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Rates by money only, the by-volume ones left as the records default them.
    const boost::shared_ptr<CInstrumentFee> byMoneyOnly = makeFee(1, "SF", "cu2405", 10);
    byMoneyOnly->m_vecMarginRates = {marginRate(0.1, DBL_MAX, 0.2, DBL_MAX)};
    // A new rate record has its rates at DBL_MAX, so everything not assigned below counts as
    // unset. Each pair a case asks for then has exactly one unset half: open lacks the rate by
    // volume, close today the rate by money. The expected line can only name that half.
    byMoneyOnly->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    byMoneyOnly->m_commissionRate->m_dOpenRateByMoney = 0.0001;
    byMoneyOnly->m_commissionRate->m_dCloseTodayRateByVolume = 3.0;
    const boost::shared_ptr<CInstrumentFee> nanRate = makeFee(1, "SF", "cu2405", 10);
    // NaN is reported with the same word as DBL_MAX; the value in brackets tells the two apart.
    nanRate->m_commissionRate->m_dCloseRateByMoney = std::numeric_limits<double>::quiet_NaN();
    const boost::shared_ptr<CInstrumentFee> noShortRatio = makeFee(1, "SF", "cu2405", 10);
    noShortRatio->m_instrumentDetail->LongMarginRatio = 0.08;
    noShortRatio->m_instrumentDetail->ShortMarginRatio = DBL_MAX;
    const boost::shared_ptr<CInstrumentFee> option = makeFee(5, "DF", "m2405-C-3000", 10);
    // Broken in the half by volume only, so the line must name that rate and not the exercise rate
    // by money, which is still set.
    option->m_commissionRate->m_dExerciseRateByVolume = DBL_MAX;

    double out = kUntouched;
    const struct {
        const char* line;
        // The lambdas hold references to the records and to the shared result above, so the table
        // must not outlive this function. The calculation is deferred so that each one runs inside
        // its own capture.
        std::function<bool()> calculate;
    } cases[] = {
        {"CInstrumentFeeHelper::calcMargin : m_dLongMarginRatioByVolume unset (1.79769e+308), instrumentID = cu2405",
         [&] { return CInstrumentFeeHelper::calcMargin(byMoneyOnly, '0', '1', 3500.0, 1, out); }},
        {"CInstrumentFeeHelper::calcMargin : m_dShortMarginRatioByVolume unset (1.79769e+308), instrumentID = cu2405",
         [&] { return CInstrumentFeeHelper::calcMargin(byMoneyOnly, '1', '1', 3500.0, 1, out); }},
        {"CInstrumentFeeHelper::calcCommission : m_dOpenRateByVolume unset (1.79769e+308), instrumentID = cu2405",
         [&] { return CInstrumentFeeHelper::calcCommission(byMoneyOnly, '0', '0', '1', 3500.0, 1, out); }},
        {"CInstrumentFeeHelper::calcCommission : m_dCloseTodayRateByMoney unset (1.79769e+308), instrumentID = "
         "cu2405",
         [&] { return CInstrumentFeeHelper::calcCommission(byMoneyOnly, '0', '3', '1', 3500.0, 1, out); }},
        {"CInstrumentFeeHelper::calcCommission : m_dCloseRateByMoney unset (nan), instrumentID = cu2405",
         [&] { return CInstrumentFeeHelper::calcCommission(nanRate, '1', '1', '1', 3500.0, 1, out); }},
        {"CInstrumentFeeHelper::calcExchMargin : ShortMarginRatio unset (1.79769e+308), instrumentID = cu2405",
         [&] { return CInstrumentFeeHelper::calcExchMargin(noShortRatio, '1', '1', 3500.0, 1, out); }},
        {"CInstrumentFeeHelper::calcExecFtOptionCommission : m_dExerciseRateByVolume unset (1.79769e+308), "
         "instrumentID = m2405-C-3000",
         [&] { return CInstrumentFeeHelper::calcExecFtOptionCommission(option, '0', 'D', '1', 35.5, 1, out); }},
    };
    // Each is said at INFO the first time in the process, at DEBUG after; other tests of this binary may have said
    // these already, so both levels are read here and the once rule is shown below with a code of its own.
    for (const auto& c : cases) {
        // A new capture for every case, so the list checked below holds only what that one
        // calculation logged.
        CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
        EXPECT_FALSE(c.calculate()) << c.line;
        std::vector<std::string> said = capture.messagesAt(log4cxx::Level::INFO_INT);
        // Joins the two levels into one list. The order between them does not matter, because
        // exactly one line is expected from either.
        for (const std::string& line : capture.messagesAt(log4cxx::Level::DEBUG_INT)) {
            said.push_back(line);
        }
        // The whole list is compared, not just searched: a refused calculation must log this line
        // and no other. A second message added to one of these paths would fail here.
        EXPECT_EQ(said, std::vector<std::string>{c.line});
    }
    EXPECT_EQ(out, kUntouched);

    // cu2977 also appears in the test of the offset flag, but under another message, and the two
    // are remembered separately. No other test may ask for this unset close-today rate with the
    // same code.
    const boost::shared_ptr<CInstrumentFee> own = makeFee(1, "SF", "cu2977", 10);
    own->m_commissionRate->m_dCloseTodayRateByMoney = DBL_MAX;
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(own, '0', '3', '1', 3500.0, 1, out));
    }
    const std::string line =
        "CInstrumentFeeHelper::calcCommission : m_dCloseTodayRateByMoney unset (1.79769e+308), instrumentID = cu2977";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// A multiple of 0 (the record default) still answers true, with the part by volume alone: each call says so once
// per instrument, and a set multiple or a connect (no multiple in its formula) says nothing. The codes are this
// test's own: what was said lasts for the process.
TEST_F(InstrumentFeeHelperTest, AMultipleOfZeroAnswersThePartByVolumeAndIsSaidOncePerCall)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Broker type 4 goes through the general formula, where a multiple of 0 removes the part by
    // money but not the part by volume.
    const boost::shared_ptr<CInstrumentFee> gold = makeFee(4, "SGE", "Au(T+D)-m0", 0);
    // Set so that the exchange margin passes its ratio check and the 0 further down comes from the
    // multiple alone.
    gold->m_instrumentDetail->LongMarginRatio = 0.08;
    const std::string tail = " : instrument SGE.Au(T+D)-m0 has VolumeMultiple 0 (the record default): the part by "
                             "money is 0; set the contract multiple on the instrument";
    double out = kUntouched;
    for (int i = 0; i < 2; ++i) {
        // 2 x 400 x 0 x 0.0001 + 2 x 1.0 = 2.0. The answer is true although the part by money has
        // vanished, so the return value does not tell a caller that the multiple was never set;
        // only the log line does.
        ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(gold, '0', '0', '1', 400.0, 2, out));
        EXPECT_DOUBLE_EQ(2.0, out) << "2 lots x 1.0 by volume";
        ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(gold, '0', '1', 400.0, 2, out));
        EXPECT_DOUBLE_EQ(10.0, out) << "2 lots x 5.0 by volume";
        // The exchange margin has no part by volume, so with a multiple of 0 nothing is left: the
        // answer is true and 0.
        ASSERT_TRUE(CInstrumentFeeHelper::calcExchMargin(gold, '0', '1', 400.0, 2, out));
        EXPECT_DOUBLE_EQ(0.0, out);
    }
    // The three calls each keep their own record of what was said. Had they shared one, only the
    // first to run would have spoken at INFO for this instrument.
    for (const char* call : {"calcCommission", "calcMargin", "calcExchMargin"}) {
        const std::string line = std::string("CInstrumentFeeHelper::") + call + tail;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << line;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << line;
    }
    // A futures option's premium is all by money: 0 and true.
    const boost::shared_ptr<CInstrumentFee> option = makeFee(1, "DFO", "m2987-C-3000", 0);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(CInstrumentFeeHelper::calcRoyalty(option, '0', '0', 85.0, 2, out));
        EXPECT_DOUBLE_EQ(0.0, out);
    }
    const std::string premiumLine = "CInstrumentFeeHelper::calcRoyalty : instrument DFO.m2987-C-3000 has "
                                    "VolumeMultiple 0 (the record default): the part by money is 0; set the contract "
                                    "multiple on the instrument";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, premiumLine));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, premiumLine));
    // Needed before the quiet cases: the lines captured so far contain the very phrase that the
    // last check must not find.
    capture.appender().clear();

    // A connect instrument also has a multiple of 0 here, but its formula never reads it: 100 x 40
    // x 0.0001 + 100 x 1.0 = 100.4, with nothing to warn about.
    const boost::shared_ptr<CInstrumentFee> connect = makeFee(7, "HGT", "00988", 0);
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(connect, '0', '0', '1', 40.0, 100, out));
    const boost::shared_ptr<CInstrumentFee> listed = makeFee(1, "SF", "cu2988", 5);
    EXPECT_TRUE(CInstrumentFeeHelper::calcMargin(listed, '0', '1', 70000.0, 1, out));
    EXPECT_FALSE(capture.contains("has VolumeMultiple 0"));
}

// A direction given as a number rather than a flag character keeps its figure (the short rates) and says why, and a
// hedge flag given as a number names why no rates were found. The number 0 may have been said by another test of this
// binary, so both levels are read for it; the once rule is shown with a value of this test's own.
TEST_F(InstrumentFeeHelperTest, ADirectionOrHedgeFlagThatIsNoFlagCharacterIsSaid)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Hedge '1' rates of makeFee: long 0.1 + 5.0, short 0.2 + 7.0 a lot.
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "IF", "IC2966", 10);
    fee->m_instrumentDetail->LongMarginRatio = 0.12;
    fee->m_instrumentDetail->ShortMarginRatio = 0.14;
    // Adds the counts of both levels, so the check holds whether this test or an earlier one was
    // the first to make the remark. It shows that the line was said once, not at which level.
    const auto said = [&capture](const std::string& line) {
        return capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line);
    };
    double margin = kUntouched;
    // The number 0 is not the character '0' (48), so it counts as short: 2 x (100 x 10 x 0.2 + 7)
    // = 414. The long rates would have given 210. The call still answers true, so only the log
    // line tells the caller that a buy was priced as a sell.
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(fee, 0, '1', 100.0, 2, margin));
    EXPECT_DOUBLE_EQ(2 * (100.0 * 10 * 0.2 + 7.0), margin) << "the short side's figure, as before";
    EXPECT_EQ(1u, said("CInstrumentFeeHelper::calcMargin : direction 0 is neither '0' (48, long) nor '1' (49, "
                       "short): priced at the short rates"));
    double rate = kUntouched;
    // The number 1 ends at the short rates, the same place '1' leads to, so the figure shows
    // nothing unusual. The remark is made all the same, under the name of the getter that was
    // called and not of a shared routine.
    ASSERT_TRUE(CInstrumentFeeHelper::getMarginRateByMoney(fee, 1, '1', rate));
    EXPECT_DOUBLE_EQ(0.2, rate);
    EXPECT_EQ(1u, said("CInstrumentFeeHelper::getMarginRateByMoney : direction 1 is neither '0' (48, long) nor '1' "
                       "(49, short): priced at the short rates"));

    // Direction 7 is used with this call nowhere else, so the INFO and DEBUG counts can be checked
    // separately here.
    const std::string own = "CInstrumentFeeHelper::calcExchMargin : direction 7 is neither '0' (48, long) nor '1' "
                            "(49, short): priced at the short rates";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(CInstrumentFeeHelper::calcExchMargin(fee, 7, '1', 100.0, 2, margin));
        // The short ratio gives 280, the long one would give 240.
        EXPECT_DOUBLE_EQ(2 * 100.0 * 10 * 0.14, margin);
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, own));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, own));

    // A hedge flag given as a number finds no rates: false as before, and the cause is named.
    margin = kUntouched;
    // Unlike a direction, a hedge flag has no fallback: the number 1 matches no slot, so the call
    // fails and leaves the sentinel. The direction is a valid one, so the hedge flag is the only
    // cause.
    EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(fee, ENTRUST_BUY, 1, 100.0, 2, margin));
    EXPECT_EQ(kUntouched, margin);
    EXPECT_EQ(1u, said("CInstrumentFeeHelper::calcMargin : hedge flag 1 is a number, not a flag character ('1' (49) "
                       "speculation, '2' arbitrage, '3' hedging): no margin rates read"));

    capture.appender().clear();
    // Both constants are cast to int so that the braced list has a single element type. They must
    // pass without a remark, which means that they are the flag characters themselves and not
    // small numbers.
    for (const int direction : {static_cast<int>(ENTRUST_BUY), static_cast<int>(ENTRUST_SELL)}) {
        EXPECT_TRUE(CInstrumentFeeHelper::calcMargin(fee, direction, '1', 100.0, 2, margin));
        EXPECT_TRUE(CInstrumentFeeHelper::calcExchMargin(fee, direction, '1', 100.0, 2, margin));
    }
    EXPECT_FALSE(capture.contains("is neither '0'"));
    EXPECT_FALSE(capture.contains("is a number, not a flag character"));
}

TEST_F(InstrumentFeeHelperTest, AFeeRecordWithoutThePartACallReadsIsNamedOncePerCallAndInstrument)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // A stock fee record asked for a futures commission, a record without the margin rates of the hedge flag
    // asked, and one built without its account.
    const boost::shared_ptr<CInstrumentFee> stock = makeFee(1, "SZ", "159988", 1);
    // The calculation cannot choose a pair of rates without this part; the record still has its
    // instrument, so the line can name the market and code.
    stock->m_commissionRate.reset();
    // The record is complete as built. It fails only because it is asked for hedge flag '3', slot
    // 2 of a vector with two slots.
    const boost::shared_ptr<CInstrumentFee> noHedge = makeFee(1, "SF", "rb2988", 10);
    const boost::shared_ptr<CInstrumentFee> noAccount = makeFee(1, "SF", "rb2989", 10);
    noAccount->m_accountInfo.reset();
    double out = kUntouched;
    // Every failing call runs twice, so that each expected line is seen once at INFO and once at
    // DEBUG.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(stock, '1', '1', '1', 2.5, 5000, out));
        EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(noHedge, '0', '3', 3500.0, 1, out));
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(noAccount, '0', '0', '1', 3500.0, 1, out));
        // The same record and the same cause as the line before, but another calculation: it has
        // its own first time and so speaks at INFO as well.
        EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(noAccount, '0', '1', 3500.0, 1, out));
    }
    EXPECT_EQ(kUntouched, out);
    // The list holds character pointers; each is turned into a string of its own, which the
    // comparison and the failure output then use.
    for (const std::string line :
         {"CInstrumentFeeHelper::calcCommission : the fee record of [SZ.159988] has no commission rates "
          "(m_commissionRate empty): false (file it on the record)",
          "CInstrumentFeeHelper::calcMargin : the fee record of [SF.rb2988] has no margin rates of that hedge flag "
          "(m_vecMarginRates, hedge flag '1' first): false (file it on the record)",
          "CInstrumentFeeHelper::calcCommission : the fee record of [SF.rb2989] has no account (m_accountInfo "
          "empty): false (file it on the record)",
          "CInstrumentFeeHelper::calcMargin : the fee record of [SF.rb2989] has no account (m_accountInfo "
          "empty): false (file it on the record)"}) {
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << line;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << line;
    }
    // Each hedge flag without its rates is said on its own, whichever the host asks first.
    const boost::shared_ptr<CInstrumentFee> speculationOnly = makeFee(1, "SF", "rb2987", 10);
    // Leaves slot 0 alone, so hedge flag '1' still has rates while '2' and '3' have none.
    speculationOnly->m_vecMarginRates.resize(1);
    EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(speculationOnly, '0', '3', 3500.0, 1, out));
    EXPECT_FALSE(CInstrumentFeeHelper::calcMargin(speculationOnly, '0', '2', 3500.0, 1, out));
    // The text does not mention the flag, yet it appears twice at INFO: the flag is part of what
    // is remembered. If it were not, the second flag would have gone to DEBUG and the count would
    // be 1.
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "CInstrumentFeeHelper::calcMargin : the fee record of [SF.rb2987] has no margin "
                                  "rates of that hedge flag (m_vecMarginRates, hedge flag '1' first): false (file it "
                                  "on the record)"));
    // A record with every part says none of it.
    capture.appender().clear();
    // The record refused for hedge flag '3' is priced for '1', which shows that the earlier line
    // was about the flag asked and not about the record as a whole.
    EXPECT_TRUE(CInstrumentFeeHelper::calcMargin(noHedge, '0', '1', 3500.0, 1, out));
    EXPECT_FALSE(capture.contains("has no "));
}

TEST_F(InstrumentFeeHelperTest, CloseYesterdayRatesThatNoFlagReadsAreSaidOncePerInstrument)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // makeFee gives this record a close-yesterday pair that differs from its close pair, and that
    // difference is what triggers the remark. The code also serves another test, under a different
    // message, so the two do not disturb each other.
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "rb2987", 10);
    double out = kUntouched;
    for (int i = 0; i < 2; ++i) {
        // The close pair gives 14 + 4 = 18, where the close-yesterday pair would give 630 + 18 =
        // 648. The call succeeds and the remark is only information about rates that have no
        // effect.
        ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(fee, '1', '4', '1', 3500.0, 2, out));
        EXPECT_DOUBLE_EQ(2 * 3500.0 * 10 * 0.0002 + 2 * 2.0, out) << "the close rates, not 0.009 and 9";
    }
    const std::string line = "CInstrumentFeeHelper::calcCommission : offset '4' (close yesterday) of [SF.rb2987] is "
                             "charged at the close rates (m_dCloseRateByMoney, m_dCloseRateByVolume); the record's "
                             "close-yesterday rates (m_dCloseYesterdayRateByMoney 0.009, "
                             "m_dCloseYesterdayRateByVolume 9) are read by no flag";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // Unset or equal to the close rates, or another flag: nothing to say.
    capture.appender().clear();
    // Three quiet cases follow, each with a code not yet used for this remark, so silence cannot
    // be mistaken for a repeat at DEBUG. Here both rates are unset, so nothing was filed that
    // could be ignored.
    const boost::shared_ptr<CInstrumentFee> unset = makeFee(1, "SF", "rb2988", 10);
    unset->m_commissionRate->m_dCloseYesterdayRateByMoney = DBL_MAX;
    unset->m_commissionRate->m_dCloseYesterdayRateByVolume = DBL_MAX;
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(unset, '1', '4', '1', 3500.0, 2, out));
    const boost::shared_ptr<CInstrumentFee> same = makeFee(1, "SF", "rb2989", 10);
    // Equal to the close pair: the charge would be the same whichever pair were read, so there is
    // nothing to point out.
    same->m_commissionRate->m_dCloseYesterdayRateByMoney = 0.0002;
    same->m_commissionRate->m_dCloseYesterdayRateByVolume = 2.0;
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(same, '1', '4', '1', 3500.0, 2, out));
    // The pairs differ here, but flag '1' is an ordinary close. The remark belongs to flag '4'
    // alone.
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(makeFee(1, "SF", "rb2990", 10), '1', '1', '1', 3500.0, 2, out));
    EXPECT_FALSE(capture.contains("close yesterday"));
}

// ---- Commission by account and code ----------------------------------------------------------------------------

class InstrumentFeeHelperAccountTest : public InstrumentFeeHelperTest {
protected:
    void SetUp() override
    {
        // The same account object goes into the store and, through addFee, into the fee records.
        // The look-up by store depends on this: it takes the account's key from the store and
        // finds the records filed under that key.
        m_account = account(1);
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        m_calculator = boost::make_shared<CRecordingCalculator>();
        // Stands in for the rule that gives a spread's second leg its side: a bought first leg
        // makes a sold second one, and the reverse. The recording calculator also keeps each call,
        // so the tests can check whether and with what it was asked.
        m_calculator->secondLegDirection = [](int direction) { return direction == '0' ? '1' : '0'; };
        // Has to be installed before a spread is priced. Without a calculator the second leg has
        // no direction and the commission fails after the first leg.
        m_traderCenter->setCalculator(m_calculator);
    }

    // A fee record of the account with open rates by volume only, so each leg's part is recognisable.
    boost::shared_ptr<CInstrumentFee> addFee(const std::string& code, double byVolume, double upStopPrice)
    {
        const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "DF", code, 10);
        // Replaces the account that makeFee created, so the record and the key it is filed under
        // belong to the same account.
        fee->m_accountInfo = m_account;
        // Both open rates are set, 0.001 by money and the given one by volume. The contract code,
        // the limit price and the rate by volume tell the legs apart.
        fee->m_commissionRate->m_dOpenRateByMoney = 0.001;
        fee->m_commissionRate->m_dOpenRateByVolume = byVolume;
        // The price at which a spread's leg is charged. For a single contract it plays no part,
        // because the caller's price is used.
        fee->m_instrumentDetail->UpStopPrice = upStopPrice;
        // Account key, market and code together identify the record. A look-up with another
        // spelling of the market or with a shorter code does not find it.
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DF", code, fee);
        return fee;
    }

    // Kept in a member so that tests can build the expected log lines from its key.
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CRecordingCalculator> m_calculator;
};

TEST_F(InstrumentFeeHelperAccountTest, SingleCodeUsesItsFeeRecord)
{
    addFee("m2405", 1.5, 4000.0);
    double commission = kUntouched;
    // 2 x 3000 x 10 x 0.001 + 2 x 1.5 = 63, from the price passed in; the limit of 4000 on the
    // record would have given 83.
    ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "m2405", '0', '0', '1', 3000.0, 2, commission));
    EXPECT_DOUBLE_EQ(commission, 2 * 3000.0 * 10 * 0.001 + 2 * 1.5);
    // A single contract has no second leg, so the calculator must not be asked.
    EXPECT_EQ(m_calculator->count("getSecondLegDirection"), 0u);

    commission = kUntouched;
    // An unfiled code, then a filed code under another market, then no store: each leaves the
    // commission untouched, which the one check at the end confirms.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "y2405", '0', '0', '1', 3000.0, 2, commission));
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "SF", "m2405", '0', '0', '1', 3000.0, 2, commission));
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(boost::shared_ptr<CAccountData>(), "DF", "m2405", '0', '0', '1',
                                                      3000.0, 2, commission));
    EXPECT_EQ(commission, kUntouched);
}

// Asked by the exchange name while the record is filed under the market code, the look-up finds nothing, as it
// must; the miss says which spelling holds it, once per account, market and code. A code filed under neither
// spelling says nothing. The code is this test's own.
TEST_F(InstrumentFeeHelperAccountTest, AFeeRecordAskedByTheOtherSpellingIsSaidOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    addFee("m2988", 1.5, 4000.0);
    double commission = kUntouched;
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DCE", "m2988", '0', '0', '1', 3000.0, 2,
                                                          commission));
    }
    // A direct look-up goes through the same search as the commission, so its miss counts as the
    // third of the same kind. That is why one INFO and two DEBUG lines are expected below.
    EXPECT_FALSE(CInstrumentFeeHelper::getAccountFee(m_store, "DCE", "m2988"));
    EXPECT_EQ(commission, kUntouched);
    const std::string line = "CInstrumentFeeHelper : no fee record of account " + m_account->getKey() +
                             " for [DCE.m2988], while [DF.m2988] is filed: ask by the market the fee records carry";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // y2988 is filed under no market, so there is no other spelling to suggest and the miss stays
    // silent. The call after it succeeds with the market the record carries.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DCE", "y2988", '0', '0', '1', 3000.0, 2, commission));
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "m2988", '0', '0', '1', 3000.0, 2, commission));
    EXPECT_FALSE(capture.contains("y2988"));

    // An option's record filed under the option market, asked by the exchange's code or name (the premium's store
    // forms read the same look-up): false and 0 as before, and the line names the option market.
    const boost::shared_ptr<CInstrumentFee> option = makeFee(1, "DFO", "m2988-C-3000", 10);
    CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DFO", "m2988-C-3000", option);
    double royalty = kUntouched;
    // The market that was asked is part of what is remembered, so each of the two spellings gets
    // its own INFO line for the same record.
    for (const char* market : {"DF", "DCE"}) {
        EXPECT_FALSE(CInstrumentFeeHelper::calcRoyalty(m_store, market, "m2988-C-3000", '0', '0', 52.0, 3, royalty))
            << market;
        const std::string said = "CInstrumentFeeHelper : no fee record of account " + m_account->getKey() + " for [" +
                                 market + ".m2988-C-3000], while [DFO.m2988-C-3000] is filed: ask by the market the "
                                 "fee records carry";
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, said)) << market;
    }
    // Asked with the market it is filed under, the same record is found, so the two misses came
    // from the spelling alone.
    EXPECT_TRUE(CInstrumentFeeHelper::getAccountFee(m_store, "DFO", "m2988-C-3000"));

    // The other way round: an option's record filed under the futures code, asked by the option market.
    const boost::shared_ptr<CInstrumentFee> misfiled = makeFee(1, "DF", "m2988-P-3000", 10);
    CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DF", "m2988-P-3000", misfiled);
    // The search fails before the offset flag is looked at, so this account of type 1 gets the
    // line about the filing and not the one about exercise.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DFO", "m2988-P-3000", '0', 'D', '1', 3000.0, 2,
                                                      commission));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "CInstrumentFeeHelper : no fee record of account " + m_account->getKey() +
                                      " for [DFO.m2988-P-3000], while [DF.m2988-P-3000] is filed: ask by the market "
                                      "the fee records carry"));
}

// A record filed under the product code ("j" for j2988) is found by no contract of it: false and untouched as
// before, and the miss names the product's record, once per account, market and code. A code whose product has no
// record, and a code that is a product code itself, say nothing.
TEST_F(InstrumentFeeHelperAccountTest, AFeeRecordFiledUnderTheProductCodeIsSaidOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Filed under "j" just as a contract would be; nothing in the record marks it as meant for a
    // whole product.
    addFee("j", 1.5, 4000.0);
    double commission = kUntouched;
    for (int i = 0; i < 2; ++i) {
        // The record for "j" is named in the log but not used as a substitute: prices and rates of
        // a product record never reach a contract of it.
        EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "j2988", '0', '0', '1', 3000.0, 2,
                                                          commission));
    }
    EXPECT_EQ(commission, kUntouched);
    const std::string line = "CInstrumentFeeHelper : no fee record of account " + m_account->getKey() +
                             " for [DF.j2988], while one is filed for the product code [DF.j]: fee records are "
                             "found by contract code only; file one per contract";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    capture.appender().clear();
    // The product code is the whole run of letters. jm2988 belongs to "jm", for which nothing is
    // filed, and sharing its first letter with "j" is not enough for the remark.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "jm2988", '0', '0', '1', 3000.0, 2, commission));
    // "j" is asked by its own filed code and is found like any other, so no remark is due.
    EXPECT_TRUE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "j", '0', '0', '1', 3000.0, 2, commission));
    EXPECT_FALSE(capture.contains("product code"));
}

TEST_F(InstrumentFeeHelperAccountTest, ArbitrageSumsTheLegsAtTheirUpperLimits)
{
    addFee("m2405", 1.0, 3000.0);
    addFee("m2409", 2.0, 3100.0);
    double commission = kUntouched;
    // The spread's own price of 12.0 takes no part in the result. Each leg is charged at its upper
    // limit: 3 x 3000 x 10 x 0.001 + 3 = 93 and 3 x 3100 x 10 x 0.001 + 6 = 99, together 192.
    ASSERT_TRUE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "SP m2405&m2409", '0', '0', '1', 12.0, 3,
                                                     commission));
    const double first = 3 * 3000.0 * 10 * 0.001 + 3 * 1.0;
    const double second = 3 * 3100.0 * 10 * 0.001 + 3 * 2.0;
    EXPECT_DOUBLE_EQ(commission, first + second);
    const std::vector<test::CCalculatorCall> calls = m_calculator->calls("getSecondLegDirection");
    // Stops the test before the first element is read if no call was recorded. The calculator must
    // be asked once, with the direction given for the first leg.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].number, '0');
}

TEST_F(InstrumentFeeHelperAccountTest, ArbitrageLegFailures)
{
    addFee("m2405", 1.0, 3000.0);
    addFee("m2409", 2.0, 3100.0);
    // 90 + 3 = 93, the amount left in the result when the first leg succeeds and the second does
    // not.
    const double first = 3 * 3000.0 * 10 * 0.001 + 3 * 1.0;
    // Legs whose open rate by volume is unset.
    addFee("y2405", DBL_MAX, 3000.0);
    addFee("y2409", DBL_MAX, 3000.0);

    double commission = kUntouched;
    // The first leg is priced before the second leg's direction is asked for, so its failure ends
    // the calculation with 0 written and the calculator never called.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "SP y2405&m2409", '0', '0', '1', 0.0, 3,
                                                      commission));
    EXPECT_EQ(commission, 0.0) << "first leg failed: written as 0";
    EXPECT_EQ(m_calculator->count("getSecondLegDirection"), 0u);

    commission = kUntouched;
    // The return is false but the result holds 93, a real partial amount. A caller must go by the
    // return value; the number alone does not show that a leg is absent from it.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "SP m2405&y2409", '0', '0', '1', 0.0, 3,
                                                      commission));
    EXPECT_DOUBLE_EQ(commission, first) << "second leg failed: the first leg's commission";

    commission = kUntouched;
    // The first leg could be priced, yet nothing is written: the records of both legs are looked
    // up before any amount is computed. The order of the legs makes no difference, as the next
    // call shows.
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "SP m2405&c2409", '0', '0', '1', 0.0, 3,
                                                      commission));
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "SP c2405&m2409", '0', '0', '1', 0.0, 3,
                                                      commission));
    EXPECT_EQ(commission, kUntouched) << "a leg without fee record leaves the commission";

    // Without a calculator the second leg's direction is unknown.
    m_traderCenter->setCalculator(boost::shared_ptr<ICalculator>());
    commission = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcCommission(m_store, "DF", "SP m2405&m2409", '0', '0', '1', 0.0, 3,
                                                      commission));
    EXPECT_DOUBLE_EQ(commission, first);
}

// ---- Frozen amount -------------------------------------------------------------------------------------------

TEST_F(InstrumentFeeHelperTest, FrozenIsCommissionPlusMargin)
{
    const boost::shared_ptr<CInstrumentFee> fee = makeFee(1, "SF", "cu2405", 10);
    fee->m_commissionRate->m_dOpenRateByVolume = 1.5;
    double frozen = kUntouched;
    // The commission is 2 x 3500 x 10 x 0.0001 + 2 x 1.5 = 10 and the margin is 7010, so 7020 is
    // frozen.
    ASSERT_TRUE(CInstrumentFeeHelper::calcFrozen(fee, '0', '0', '1', 3500.0, 2, frozen));
    EXPECT_DOUBLE_EQ(frozen, 10.0 + 2 * 3500.0 * 10 * 0.1 + 2 * 5.0);

    // The margin fails: the commission alone is written.
    fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = DBL_MAX;
    frozen = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcFrozen(fee, '0', '0', '1', 3500.0, 2, frozen));
    EXPECT_DOUBLE_EQ(frozen, 10.0);

    // The commission fails: the margin is not computed and 0 is written.
    fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = 0.1;
    frozen = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcFrozen(fee, '0', '7', '1', 3500.0, 2, frozen));
    EXPECT_EQ(frozen, 0.0);

    frozen = kUntouched;
    // With no fee record the result is not even set to 0. A false return can thus come with the
    // old value, with 0 or with the commission alone, and none of them is a usable frozen amount.
    EXPECT_FALSE(CInstrumentFeeHelper::calcFrozen(boost::shared_ptr<CInstrumentFee>(), '0', '0', '1', 1.0, 1, frozen));
    EXPECT_EQ(frozen, kUntouched);
}

TEST_F(InstrumentFeeHelperTest, FrozenOfABoughtFuturesOptionAddsThePremium)
{
    // No data center: the code's form tells a futures option.
    const boost::shared_ptr<CInstrumentFee> option = makeFee(5, "DF", "m2405-C-3000", 10);
    option->m_commissionRate->m_dOpenRateByMoney = 0.0;
    option->m_commissionRate->m_dOpenRateByVolume = 2.0;
    double frozen = kUntouched;
    ASSERT_TRUE(CInstrumentFeeHelper::calcFrozen(option, '0', '0', '1', 35.5, 2, frozen));
    // The commission is 2 x 2.0 = 4 and the premium 2 x 35.5 x 10 = 710. The margin adds nothing,
    // since a bought option holds none.
    EXPECT_DOUBLE_EQ(frozen, 4.0 + 710.0);

    // On a futures account a bought option freezes no premium, and holds no margin.
    option->m_accountInfo->m_nBrokerType = 1;
    frozen = kUntouched;
    ASSERT_TRUE(CInstrumentFeeHelper::calcFrozen(option, '0', '0', '1', 35.5, 2, frozen));
    EXPECT_DOUBLE_EQ(frozen, 4.0);

    // The commission fails: nothing further is computed.
    option->m_accountInfo->m_nBrokerType = 5;
    frozen = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcFrozen(option, '0', '7', '1', 35.5, 2, frozen));
    EXPECT_EQ(frozen, 0.0);
}

// ---- Futures options -----------------------------------------------------------------------------------------

TEST_F(InstrumentFeeHelperTest, PremiumOfAFuturesOption)
{
    const boost::shared_ptr<CInstrumentFee> option = makeFee(5, "DF", "m2405-C-3000", 10);
    double royalty = kUntouched;
    // The premium is volume x price x multiple, 2 x 35.5 x 10 = 710, signed by the direction:
    // negative for a sell ('1'), positive for a buy ('0').
    ASSERT_TRUE(CInstrumentFeeHelper::calcRoyalty(option, '1', '1', 35.5, 2, royalty));
    EXPECT_DOUBLE_EQ(royalty, -710.0);
    ASSERT_TRUE(CInstrumentFeeHelper::calcRoyalty(option, '0', '1', 35.5, 2, royalty));
    EXPECT_DOUBLE_EQ(royalty, 710.0);

    royalty = kUntouched;
    // m2405 is a future, not an option. A refused premium is written as 0, and so is one without a
    // fee record below, whereas commission and margin leave the caller's value untouched.
    EXPECT_FALSE(CInstrumentFeeHelper::calcRoyalty(makeFee(1, "DF", "m2405", 10), '0', '1', 35.5, 2, royalty));
    EXPECT_EQ(royalty, 0.0);
    royalty = kUntouched;
    EXPECT_FALSE(CInstrumentFeeHelper::calcRoyalty(boost::shared_ptr<CInstrumentFee>(), '0', '1', 35.5, 2, royalty));
    EXPECT_EQ(royalty, 0.0);
}

TEST_F(InstrumentFeeHelperTest, BoughtOptionHoldsNoMargin)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CInstrumentFee> option = makeFee(5, "DF", "m2405-C-3000", 10);
    // The value passed in matters here: the log line for a bought option shows what the variable
    // held before it is set to 0, and the check below looks for this 1234.
    double margin = 1234.0;
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(option, '0', '1', 35.5, 2, margin));
    EXPECT_EQ(margin, 0.0);
    EXPECT_TRUE(capture.contains("THOST_FTDC_D_Buy margin for m2405-C-3000 is 1234"));

    // Starts from the mark for an unset value, so the 0 must have been written by the call. The
    // exchange margin of a bought option is 0 just like the account's.
    margin = DBL_MAX;
    ASSERT_TRUE(CInstrumentFeeHelper::calcExchMargin(option, '0', '1', 35.5, 2, margin));
    EXPECT_EQ(margin, 0.0);
}

// The data center's instrument list decides before the form of the code.
using test::CInstrumentListDataCenter;

TEST_F(InstrumentFeeHelperTest, FuturesOptionByTheInstrumentList)
{
    const boost::shared_ptr<CInstrumentListDataCenter> dataCenter = boost::make_shared<CInstrumentListDataCenter>();
    const auto listed = [&](const std::string& market, const std::string& code) {
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        // Filed by market and code as a pair, so listing a code for one market says nothing about
        // the same code in another.
        dataCenter->instruments[std::make_pair(market, code)] = instrument;
    };
    listed("DFO", "plainname");        // an option market lists it
    listed("SH", "m2405-C-3000");      // a stock market: not an option whatever the code looks like
    // The list is consulted from here on. It was filled beforehand, but the data center is held by
    // pointer, so later additions would count too.
    m_traderCenter->setDataCenter(dataCenter);

    double royalty = 0.0;
    // Nothing in the name looks like an option, so the answer can only come from the listing under
    // an option market. The next call is the reverse: the code has the form of an option, but the
    // stock market that lists it overrules the form.
    EXPECT_TRUE(CInstrumentFeeHelper::calcRoyalty(makeFee(5, "DFO", "plainname", 10), '0', '1', 1.0, 1, royalty));
    EXPECT_FALSE(CInstrumentFeeHelper::calcRoyalty(makeFee(5, "SH", "m2405-C-3000", 10), '0', '1', 1.0, 1, royalty));
    // Unlisted: by the code.
    EXPECT_TRUE(CInstrumentFeeHelper::calcRoyalty(makeFee(5, "DF", "m2405-C-3000", 10), '0', '1', 1.0, 1, royalty));
    // No market: never an option.
    EXPECT_FALSE(CInstrumentFeeHelper::calcRoyalty(makeFee(5, "", "m2405-C-3000", 10), '0', '1', 1.0, 1, royalty));

    // The listed non-option takes the account's margin rates.
    double margin = 0.0;
    // A buy of a real option would give 0. Here the listing makes it an ordinary instrument, so
    // the long rates apply: 10 x 10 x 0.1 + 5 = 15.
    ASSERT_TRUE(CInstrumentFeeHelper::calcMargin(makeFee(5, "SH", "m2405-C-3000", 10), '0', '1', 10.0, 1, margin));
    EXPECT_DOUBLE_EQ(margin, 10.0 * 10 * 0.1 + 5.0);
}

}  // namespace
}  // namespace qnservice
