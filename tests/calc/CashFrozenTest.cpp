// Cash and commission that live orders of the cash markets hold back: stocks, repos and typed stocks, the gold
// exchange, Hong Kong connect and stock options.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>

#include "calc/COrderDetailHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;

// A platform in neither of the groups that the commission test sets up, so it shows the ordinary
// rules.
const int kPlatform = 10001;

// The case tables keep offsets as plain integers or characters such as 'C', and the cast happens
// at the call. This lets a row use a value that is neither an open nor a close.
EOffset_Flag_Type offset(int value)
{
    return static_cast<EOffset_Flag_Type>(value);
}

// Price types are written as numbers in the tables for the same reason; several rows differ in
// nothing else.
EBrokerPriceType bpt(int value)
{
    return static_cast<EBrokerPriceType>(value);
}

EEntrustTypes entrust(int value)
{
    return static_cast<EEntrustTypes>(value);
}

// Commission 0.0003 with a minimum of 5, transfer fee 0.00002, no minimum transfer fee, no stamp tax.
boost::shared_ptr<CStkExchangeRateLimit> stockRates()
{
    // Each call makes a new record, so a test can change its copy without touching the rates of
    // other rows.
    const boost::shared_ptr<CStkExchangeRateLimit> rates = boost::make_shared<CStkExchangeRateLimit>();
    rates->m_dCommissionRate = 0.0003;
    rates->m_dMinCommission = 5.0;
    rates->m_dTransFee = 0.00002;
    rates->m_dMinTransFee = 0;
    rates->m_dBidStampTax = 0.0;
    // This factor shows in the type 114 rows of the cash test: 1000 x 10 x 3 = 30000, and 0 when
    // there is no rate record to take it from.
    rates->m_nUnitFactor = 3;
    return rates;
}

// The gold sell rule: 2.0 per batch of 10 units, stamp tax 0.001.
boost::shared_ptr<CStkExchangeRateLimit> goldRates(int batchSize)
{
    // Starts from the stock rates, so the commission of 0.0003 and its minimum of 5 still apply.
    // Two fields change meaning for a gold sell: the transfer fee is an amount per batch, and the
    // minimum transfer fee holds the batch size, not an amount of money.
    const boost::shared_ptr<CStkExchangeRateLimit> rates = stockRates();
    rates->m_dTransFee = 2.0;
    rates->m_dMinTransFee = batchSize;
    rates->m_dBidStampTax = 0.001;
    return rates;
}

// The platform groups live in one shared collector, so they are cleared before each test and again
// after it, and a group set by one test cannot change the commission in another.
class CashFrozenTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigCollector::instance()->clear(); }
    void TearDown() override { ConfigCollector::instance()->clear(); }
};

TEST_F(CashFrozenTest, StockFrozenCash)
{
    const boost::shared_ptr<CStkExchangeRateLimit> rates = stockRates();
    // A null pointer of the rates type for the rows without rates; being typed, it selects the
    // same overload as the real record.
    const boost::shared_ptr<CStkExchangeRateLimit> none;
    // All rows are for 1000 units at a price of 10, so an ordinary buy holds 10000. The repo sell
    // and types such as 55 and 61 hold 100 a unit whatever the price, which gives 100000.
    struct {
        const char* label;
        boost::shared_ptr<CStkExchangeRateLimit> rates;
        // 'C' is neither a buy nor a sell. For a repo code such an order is decided by its price
        // type alone: 183 holds 10000 and 50 holds nothing, while the allotment code with type 50
        // is paid in full.
        int offsetFlag;
        int brokerPriceType;
        const char* market;
        const char* code;
        int entrustType;
        // Both 0 and DBL_MAX mean that no rate is given, and types 145 and 146 then count 100 a
        // unit. A real rate scales that amount, as in the type 152 row: 1000 x 100 x 1.5 = 150000.
        double rate;
        double expected;
    } const cases[] = {
        {"ordinary buy", rates, '0', 50, "SH", "600000", '0', 0.0, 10000.0},
        {"financing buy", rates, '0', 50, "SH", "600000", '6', 0.0, 0.0},
        {"ordinary sell", rates, '1', 50, "SH", "600000", '0', 0.0, 0.0},
        {"repo sell lends the money", rates, '1', 50, "SH", "204001", '0', 0.0, 100000.0},
        {"repo buy", rates, '0', 50, "SZ", "131810", '0', 0.0, 0.0},
        {"repo of another offset goes by price type", rates, 'C', 183, "SH", "204001", '0', 0.0, 10000.0},
        {"repo of another offset skips the allotment test", rates, 'C', 50, "SH", "204001", '0', 0.0, 0.0},
        {"Shanghai subscription", rates, '0', 50, "SH", "730001", '0', 0.0, 0.0},
        {"technology-board subscription", rates, '0', 50, "SH", "787001", '0', 0.0, 0.0},
        {"allotment paid", rates, 'C', 50, "SH", "700001", '0', 0.0, 10000.0},
        {"type 55 sell", rates, '1', 55, "SH", "600000", '0', 0.0, 100000.0},
        {"type 55 buy", rates, '0', 55, "SH", "600000", '0', 0.0, 0.0},
        {"type 58", rates, '0', 58, "SH", "600000", '0', 0.0, 0.0},
        {"type 107", rates, '0', 107, "SH", "600000", '0', 0.0, 0.0},
        {"type 160", rates, '0', 160, "SH", "600000", '0', 0.0, 0.0},
        {"type 61", rates, '1', 61, "SH", "600000", '0', 0.0, 100000.0},
        {"type 79 buy", rates, '0', 79, "SH", "600000", '0', 0.0, 1000.0},
        {"type 79 sell", rates, '1', 79, "SH", "600000", '0', 0.0, 0.0},
        {"type 112 buy", rates, '0', 112, "SH", "600000", '0', 0.0, 10.0},
        {"type 114 buy", rates, '0', 114, "SH", "600000", '0', 0.0, 30000.0},
        {"type 114 without rates", none, '0', 114, "SH", "600000", '0', 0.0, 0.0},
        {"type 145 without rate", rates, '0', 145, "SH", "600000", '0', 0.0, 100000.0},
        {"type 146 with an unset rate", rates, '0', 146, "SH", "600000", '0', DBL_MAX, 100000.0},
        {"type 152 with a rate", rates, '1', 152, "SH", "600000", '0', 1.5, 150000.0},
        {"type 183", rates, '1', 183, "SH", "600000", '0', 0.0, 10000.0},
        {"gold sell outside the gold exchange", goldRates(10), '1', 50, "SH", "600000", '0', 0.0, 0.0},
        {"gold sell without rates", none, '1', 50, "SHGE", "Au(T+D)", '0', 0.0, 0.0},
        // max(10 x 5, 3) + 100 batches x 2 + 1000 x 0.001 x 10
        {"gold sell", goldRates(10), '1', 50, "SHGE", "Au(T+D)", '0', 0.0, 50.0 + 200.0 + 10.0},
        // A batch size of 0 or below counts each unit as a batch.
        {"gold sell, batch size 0", goldRates(0), '1', 50, "SHGE", "Au(T+D)", '0', 0.0, 50.0 + 2000.0 + 10.0},
        {"gold sell, batch size -5", goldRates(-5), '1', 50, "SHGE", "Au(T+D)", '0', 0.0, 50.0 + 2000.0 + 10.0},
    };
    // In the gold sell rows the commission part stays at 50 when the batch size changes to 0 or
    // -5, so the ten minimum commissions do not come from the batch size; only the per-batch fee
    // moves, from 100 x 2 to 1000 x 2.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(COrderDetailHelper::calcFrozenMargin(1000, c.rates, 10.0, offset(c.offsetFlag),
                                                              bpt(c.brokerPriceType), c.market, c.code,
                                                              entrust(c.entrustType), c.rate),
                         c.expected)
            << c.label;
    }
}

TEST_F(CashFrozenTest, StockFrozenCommission)
{
    // Platform 20002 has its commission worked out in groups of 100 units, each with its own
    // minimum. For 1000 units at 10, each group's 0.3 is raised to 5, so the row expects 10 x 5 +
    // 0.2 = 50.2.
    ConfigCollector::instance()->setPlatformGroup("splitfrozenpts", {20002});
    // Platform 20003 takes no commission for a financing buy. The same order on the ordinary
    // platform costs the usual 5.2.
    ConfigCollector::instance()->setPlatformGroup("needcalculatoravailablebycomssion", {20003});
    const boost::shared_ptr<CStkExchangeRateLimit> rates = stockRates();
    const boost::shared_ptr<CStkExchangeRateLimit> repo = stockRates();
    // A repo unit counts as 100, so 10 units make 1000 of money and a commission of 0.01, which
    // the minimum raises to 0.1. No transfer fee comes on top.
    repo->m_dCommissionRate = 0.00001;
    repo->m_dMinCommission = 0.1;
    // The ordinary buy of 5.2 is 1000 x 10 x 0.0003 = 3, raised to the minimum of 5, plus a
    // transfer fee of 10000 x 0.00002 = 0.2. The type 55 sell is charged on 100 a unit: 100000 x
    // 0.0003 = 30, with no transfer fee.
    struct {
        const char* label;
        boost::shared_ptr<CStkExchangeRateLimit> rates;
        // The volume varies here because an order for nothing must cost nothing, not the minimum
        // commission.
        int volume;
        int offsetFlag;
        int brokerPriceType;
        const char* market;
        const char* code;
        int platform;
        int entrustType;
        double expected;
    } const cases[] = {
        {"buy", rates, 1000, '0', 50, "SH", "600000", kPlatform, '0', 5.2},
        {"buy split in groups of 100", rates, 1000, '0', 50, "SH", "600000", 20002, '0', 50.2},
        {"sell", rates, 1000, '1', 50, "SH", "600000", kPlatform, '0', 0.0},
        {"no rates", boost::shared_ptr<CStkExchangeRateLimit>(), 1000, '0', 50, "SH", "600000", kPlatform, '0', 0.0},
        {"no volume", rates, 0, '0', 50, "SH", "600000", kPlatform, '0', 0.0},
        {"type 62", rates, 1000, '0', 62, "SH", "600000", kPlatform, '0', 0.0},
        {"type 118", rates, 1000, '0', 118, "SH", "600000", kPlatform, '0', 0.0},
        {"type 150", rates, 1000, '0', 150, "SH", "600000", kPlatform, '0', 0.0},
        {"repo sell", repo, 10, '1', 50, "SH", "204001", kPlatform, '0', 0.1},
        {"repo buy", repo, 10, '0', 50, "SH", "204001", kPlatform, '0', 0.0},
        {"REIT subscription", rates, 1000, '0', 50, "SH", "509001", kPlatform, '0', 0.0},
        {"financing on a platform that frees it", rates, 1000, '0', 50, "SH", "600000", 20003, '6', 0.0},
        {"financing elsewhere", rates, 1000, '0', 50, "SH", "600000", kPlatform, '6', 5.2},
        {"type 55 sell", rates, 1000, '1', 55, "SH", "600000", kPlatform, '0', 30.0},
        {"type 55 buy", rates, 1000, '0', 55, "SH", "600000", kPlatform, '0', 0.0},
        {"type 79", rates, 1000, '0', 79, "SH", "600000", kPlatform, '0', 0.0},
        {"gold exchange sell", goldRates(10), 1000, '1', 50, "SHGE", "Au(T+D)", kPlatform, '0', 260.0},
        {"gold exchange sell, batch size 0", goldRates(0), 1000, '1', 50, "SHGE", "Au(T+D)", kPlatform, '0',
         2060.0},
    };
    // The gold exchange sells give the same 260 and 2060 as in the cash test, so for these orders
    // the cash and the commission calculation return the same amount.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(COrderDetailHelper::calcFrozenCommission(c.volume, c.rates, 10.0, offset(c.offsetFlag),
                                                                  bpt(c.brokerPriceType), c.market, c.code,
                                                                  c.platform, entrust(c.entrustType)),
                         c.expected)
            << c.label;
    }
}

TEST_F(CashFrozenTest, HongKongConnect)
{
    const boost::shared_ptr<CCustomHGTExchangeRateLimit> rates = boost::make_shared<CCustomHGTExchangeRateLimit>();
    rates->m_dCommissionRate = 0.001;
    rates->m_dMinCommission = 50.0;
    rates->m_dBidStampTax = 0.0013;
    rates->m_dBidRate1 = 0.00005;
    rates->m_dBidRate2 = 0.00002;
    rates->m_dTransactionLevy = 0.000027;
    const boost::shared_ptr<CCustomHGTExchangeRateLimit> none;
    // Converts the order's price into account money: 1000 x 20 x 0.9 = 18000.
    const double xr = 0.9;
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcFrozenMargin(1000, rates, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT",
                                                          "00700", ENTRUST_TYPE_ORDINARY, xr),
                     18000.0);
    // A financing buy holds no cash on this connect market. The Shenzhen connect test below
    // expects the opposite, so the two overloads must not be merged without keeping that
    // difference.
    EXPECT_EQ(COrderDetailHelper::calcFrozenMargin(1000, rates, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT", "00700",
                                                   ENTRUST_TYPE_FINANCING, xr),
              0.0);
    EXPECT_EQ(COrderDetailHelper::calcFrozenMargin(1000, rates, 20.0, OFFSET_FLAG_CLOSE, bpt(50), "HGT", "00700",
                                                   ENTRUST_TYPE_ORDINARY, xr),
              0.0);
    // Without rates this overload holds no cash either, even though the amount itself needs none
    // of them.
    EXPECT_EQ(COrderDetailHelper::calcFrozenMargin(1000, none, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT", "00700",
                                                   ENTRUST_TYPE_ORDINARY, xr),
              0.0);

    // The rates on 18000 of account money, the commission at its minimum of 50.
    const double expected = (0.0013 + 0.00005 + 0.00002) * 18000.0 + 50.0 + 20.0 * 0.000027 * xr * 1000;
    // The commission by rate would be 18000 x 0.001 = 18, so the minimum applies, and it is taken
    // as 50 without being converted at 0.9. The total is 24.66 + 50 + 0.486 = 75.146.
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcFrozenCommission(1000, rates, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT",
                                                              "00700", xr),
                     expected);
    // With the minimum lowered in the same record, the 18 by rate wins and only the commission
    // part of the total changes.
    rates->m_dMinCommission = 1.0;
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcFrozenCommission(1000, rates, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT",
                                                              "00700", xr),
                     expected - 50.0 + 18.0);
    EXPECT_EQ(COrderDetailHelper::calcFrozenCommission(1000, rates, 20.0, OFFSET_FLAG_CLOSE, bpt(50), "HGT", "00700",
                                                       xr),
              0.0);
    // An order for nothing is not charged the minimum commission.
    EXPECT_EQ(COrderDetailHelper::calcFrozenCommission(0, rates, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT", "00700", xr),
              0.0);
    EXPECT_EQ(COrderDetailHelper::calcFrozenCommission(1000, none, 20.0, OFFSET_FLAG_OPEN, bpt(50), "HGT", "00700",
                                                       xr),
              0.0);
}

// The caller chooses the minimum commission and so decides which branch is tested: 50 is above the
// 18 by rate on 18000, and 1 is below it. The sell-side rates are large on purpose, as any one of
// them slipping into a sum would add 0.5 x 18000 = 9000.
boost::shared_ptr<CCustomSgtExchangeRateLimit> shenzhenConnectRates(double minCommission)
{
    const auto rates = boost::make_shared<CCustomSgtExchangeRateLimit>();
    rates->m_dCommissionRate = 0.001;
    rates->m_dMinCommission = minCommission;
    rates->m_dBidStampTax = 0.0013;
    rates->m_dBidRate1 = 0.00005;
    rates->m_dBidRate2 = 0.00002;
    rates->m_dTransactionLevy = 0.000027;
    // Sell-side items that an order never freezes.
    rates->m_dAskStampTax = 0.5;
    rates->m_dAskRate1 = 0.5;
    rates->m_dAskRate2 = 0.5;
    return rates;
}

// Unlike the other connect overload, a financing buy holds cash here, and so does a buy without
// rates. Fees and commission still need the rates, so without them the commission is 0.
TEST_F(CashFrozenTest, ShenzhenConnectOrders)
{
    const double xr = 0.9;
    // 1000 at 20 is 18000 of account money: fees (0.0013 + 0.00005 + 0.00002) x 18000, levy 0.000027 x 18000.
    const double feesAndLevy = 0.00137 * 18000.0 + 0.000027 * 18000.0;
    const boost::shared_ptr<CCustomSgtExchangeRateLimit> none;
    const struct {
        const char* label;
        boost::shared_ptr<CCustomSgtExchangeRateLimit> rates;
        int volume;
        int offsetFlag;
        int entrustType;
        // Each row checks the cash and the commission of the same order. The commission call takes
        // no entrust type, so the financing row expects the same commission as the ordinary one.
        double margin;
        double commission;
    } cases[] = {
        {"buy, minimum commission as it stands", shenzhenConnectRates(50.0), 1000, '0', ENTRUST_TYPE_ORDINARY,
         18000.0, 50.0 + feesAndLevy},
        {"buy, commission by amount", shenzhenConnectRates(1.0), 1000, '0', ENTRUST_TYPE_ORDINARY, 18000.0,
         18.0 + feesAndLevy},
        {"buy, financing entrust freezes cash too", shenzhenConnectRates(1.0), 1000, '0', ENTRUST_TYPE_FINANCING,
         18000.0, 18.0 + feesAndLevy},
        {"buy without rates freezes cash only", none, 1000, '0', ENTRUST_TYPE_ORDINARY, 18000.0, 0.0},
        {"buy of nothing", shenzhenConnectRates(50.0), 0, '0', ENTRUST_TYPE_ORDINARY, 0.0, 0.0},
        {"sell", shenzhenConnectRates(50.0), 1000, '1', ENTRUST_TYPE_ORDINARY, 0.0, 0.0},
        {"other offset", shenzhenConnectRates(50.0), 1000, '3', ENTRUST_TYPE_ORDINARY, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        // This local hides the helper function of the same name, so the cast is written out here.
        const auto offset = static_cast<EOffset_Flag_Type>(c.offsetFlag);
        // The comparison allows a tiny difference, because the expected value groups the fees and
        // the levy in its own way and rounding may differ in the last digits.
        EXPECT_NEAR(c.margin,
                    COrderDetailHelper::calcFrozenMargin(c.volume, c.rates, 20.0, offset, bpt(50), "SGT", "00700",
                                                         entrust(c.entrustType), xr),
                    1e-9)
            << c.label;
        EXPECT_NEAR(c.commission,
                    COrderDetailHelper::calcFrozenCommission(c.volume, c.rates, 20.0, offset, bpt(50), "SGT",
                                                             "00700", xr),
                    1e-9)
            << c.label;
    }
}

// A connect order priced with a rate nobody found (DBL_MAX, as getDealRate leaves it) or a broken one freezes
// nothing rather than an infinite amount.
TEST_F(CashFrozenTest, ConnectOrdersWithoutUsableRateFreezeNothing)
{
    // The minimum commission of 50 matters here: it does not depend on the rate, so the expected 0
    // shows that a bad rate stops the whole calculation and not just the parts multiplied by it.
    const auto hgt = boost::make_shared<CCustomHGTExchangeRateLimit>();
    hgt->m_dCommissionRate = 0.001;
    hgt->m_dMinCommission = 50.0;
    const auto sgt = shenzhenConnectRates(50.0);
    const auto open = static_cast<EOffset_Flag_Type>('0');
    // DBL_MAX is finite but overflows to infinity once multiplied by 2000 x 50. NaN compares false
    // with everything, so a check against an upper bound would not catch it unless it is written
    // to reject whatever fails the comparison.
    for (const double rate : {DBL_MAX, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(0.0, COrderDetailHelper::calcFrozenMargin(2000, hgt, 50.0, open, bpt(50), "HGT", "00700",
                                                             ENTRUST_TYPE_ORDINARY, rate))
            << rate;
        EXPECT_EQ(0.0, COrderDetailHelper::calcFrozenCommission(2000, hgt, 50.0, open, bpt(50), "HGT", "00700", rate))
            << rate;
        EXPECT_EQ(0.0, COrderDetailHelper::calcFrozenMargin(2000, sgt, 50.0, open, bpt(50), "SGT", "00700",
                                                             ENTRUST_TYPE_ORDINARY, rate))
            << rate;
        EXPECT_EQ(0.0, COrderDetailHelper::calcFrozenCommission(2000, sgt, 50.0, open, bpt(50), "SGT", "00700", rate))
            << rate;
    }
    // A real rate still converts: 2000 x 50 HKD at 0.9.
    EXPECT_DOUBLE_EQ(90000.0, COrderDetailHelper::calcFrozenMargin(2000, hgt, 50.0, open, bpt(50), "HGT", "00700",
                                                                   ENTRUST_TYPE_ORDINARY, 0.9));
}

// A gold contract: multiple 1000, contract unit 10; hedge flag '1' long 0.1, short 0.1.
boost::shared_ptr<CInstrumentFee> goldFee()
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SHGE";
    fee->m_instrumentDetail->InstrumentID = "Au(T+D)";
    // The fee carries two different sizes. The ordinary gold margin multiplies by this 1000, while
    // the calculation for types 113 and 114 uses the contract unit of 10.
    fee->m_instrumentDetail->VolumeMultiple = 1000;
    const boost::shared_ptr<CMarginRateDetail> rates = boost::make_shared<CMarginRateDetail>();
    rates->m_dLongMarginRatioByMoney = 0.1;
    rates->m_dShortMarginRatioByMoney = 0.1;
    // There is only one margin rate entry, so an order with another hedge flag finds no rate. The
    // gold test uses this with flag '0'.
    fee->m_vecMarginRates = {rates};
    fee->m_goldContractUnit = boost::make_shared<CGoldContractUnit>();
    fee->m_goldContractUnit->m_nContractUnit = 10;
    return fee;
}

// The order of the steps matters: one fee record is changed as the test goes on, and each block
// relies on the ratios the previous one left. A check that is moved may get its 0 for another
// reason than the one it is meant to show.
TEST_F(CashFrozenTest, GoldOrders)
{
    const boost::shared_ptr<CInstrumentFee> fee = goldFee();
    // The ordinary gold margin is 2 x 400 x 0.1 x 1000 = 80000, and only an opening order holds
    // it.
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcGoldFrozenMargin(2, 400.0, OFFSET_FLAG_OPEN, "SHGE", fee),
                     2 * 400.0 * 0.1 * 1000);
    EXPECT_EQ(COrderDetailHelper::calcGoldFrozenMargin(2, 400.0, OFFSET_FLAG_CLOSE, "SHGE", fee), 0.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldFrozenMargin(2, 400.0, OFFSET_FLAG_OPEN, "SHGE",
                                                       boost::shared_ptr<CInstrumentFee>()),
              0.0);

    const EHedge_Flag_Type speculation = HEDGE_FLAG_SPECULATION;
    // With the contract unit the order is worth 2 x 40 x 10 = 800. Type 113 holds 760 of that, and
    // type 114 holds 800 x 1.1 x 1.05 = 924.
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(113),
                                                                    speculation),
                     760.0);
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(114),
                                                                    speculation),
                     2 * 40.0 * 10 * 1.1 * 1.05);
    // Any other price type, here 50, holds nothing in this calculation, and neither does a closing
    // order.
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(50), speculation),
              0.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_CLOSE, fee, bpt(113), speculation),
              0.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(113),
                                                             static_cast<EHedge_Flag_Type>('0')),
              0.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN,
                                                             boost::shared_ptr<CInstrumentFee>(), bpt(113),
                                                             speculation),
              0.0);

    // Unset rates freeze nothing rather than an unbounded amount.
    fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = DBL_MAX;
    fee->m_vecMarginRates[0]->m_dShortMarginRatioByMoney = DBL_MAX;
    EXPECT_EQ(COrderDetailHelper::calcGoldFrozenMargin(2, 400.0, OFFSET_FLAG_OPEN, "SHGE", fee), 0.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(113), speculation),
              0.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(114), speculation),
              0.0);

    // Each type tests only the rate it uses.
    fee->m_vecMarginRates[0]->m_dShortMarginRatioByMoney = 0.1;
    // With the long ratio still unset, type 113 gives 0 and type 114 gives its full amount, so 113
    // depends on the long ratio and 114 on the short one. The next block swaps the two to show the
    // reverse.
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(113), speculation),
              0.0);
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(114),
                                                                    speculation),
                     2 * 40.0 * 10 * 1.1 * 1.05);
    fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = 0.1;
    fee->m_vecMarginRates[0]->m_dShortMarginRatioByMoney = DBL_MAX;
    EXPECT_DOUBLE_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(113),
                                                                    speculation),
                     760.0);
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(114), speculation),
              0.0);

    // The long ratio is valid again at this point, so the 0 for type 113 comes from the lack of a
    // contract unit alone.
    fee->m_goldContractUnit.reset();
    EXPECT_EQ(COrderDetailHelper::calcGoldDelMidFrozenMargin(2, 40.0, OFFSET_FLAG_OPEN, fee, bpt(113), speculation),
              0.0);
}

// A stock option of multiple 10000 and exercise price 3.0.
boost::shared_ptr<CInstrumentFee> optionFee()
{
    // For an option the price field of the contract holds the exercise price. There are no margin
    // rates and no contract unit, because the option sums use only the multiple and that price.
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SHO";
    fee->m_instrumentDetail->InstrumentID = "10004001";
    fee->m_instrumentDetail->VolumeMultiple = 10000;
    fee->m_instrumentDetail->OptionPrice = 3.0;
    return fee;
}

TEST_F(CashFrozenTest, StockOptionOrders)
{
    const boost::shared_ptr<CInstrumentFee> fee = optionFee();
    struct {
        const char* label;
        int operation;
        // Whether an option is a call is read from its name, by the character for a call or by the
        // letter C in a coded name. An exercised put holds no cash, as its owner delivers the
        // stock and receives the money.
        const char* name;
        // With no special operation, direction and offset together decide. A buy with offset '0'
        // or '3' pays the premium, 2 x 0.05 x 10000 = 1000; a buy with offset '1' and a sell that
        // opens pay nothing.
        int direction;
        int offsetFlag;
        double expected;
    } const cases[] = {
        {"exercise of a call", 59, "50ETF购3月3000", '0', 'D', 2 * 10000 * 3.0},
        {"exercise of a call named with C", 59, "510050C2403M03000", '0', 'D', 2 * 10000 * 3.0},
        {"exercise of a put", 59, "50ETF沽3月3000", '0', 'D', 0.0},
        {"lock", 60, "50ETF购3月3000", '0', '0', 0.0},
        {"type 61", 61, "50ETF购3月3000", '0', '0', 0.0},
        {"type 65", 65, "50ETF购3月3000", '0', '0', 0.0},
        {"buy to open pays the premium", 0, "50ETF购3月3000", '0', '0', 2 * 0.05 * 10000},
        {"buy to close of a writer pays it too", 0, "50ETF购3月3000", '0', '3', 2 * 0.05 * 10000},
        {"buy that closes", 0, "50ETF购3月3000", '0', '1', 0.0},
        {"sell that opens", 0, "50ETF购3月3000", '1', '0', 0.0},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_nOperationType = c.operation;
        order->m_strInstrumentName = c.name;
        order->m_nDirection = c.direction;
        order->m_nOffsetFlag = c.offsetFlag;
        // The limit price is set for every row but must not influence the exercise rows, which
        // hold 2 x 10000 x 3 = 60000 at the exercise price.
        order->m_dLimitPrice = 0.05;
        EXPECT_DOUBLE_EQ(COrderDetailHelper::calcFrozenMargin_StockOption(2, order, fee), c.expected) << c.label;
    }
    EXPECT_EQ(COrderDetailHelper::calcFrozenMargin_StockOption(2, boost::shared_ptr<COrderDetail>(), fee), 0.0);
}

TEST_F(CashFrozenTest, StockOptionExerciseAmountAndPremium)
{
    // The guard is declared before the capture, so it is destroyed after it.
    CLogCenterGuard logCenter;
    // With asynchronous logging a message might be written only after the check that looks for it.
    // Switching it off makes each text available as soon as the calculation returns.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger);
    const boost::shared_ptr<CInstrumentFee> fee = optionFee();
    // Three contracts come to 3 x 10000 x 3 = 90000 to exercise, and to 3 x 0.0123 x 10000 = 369
    // in premium.
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcExec(3, fee), 3 * 10000 * 3.0);
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcPremium(0.0123, 3, fee), 3 * 0.0123 * 10000);

    // A missing contract gives 0 and a log entry. The texts checked in this test all differ, so a
    // message from an earlier step cannot satisfy a later check.
    EXPECT_EQ(StockOptionFeeDataHelper::calcExec(3, boost::shared_ptr<CInstrumentFee>()), 0.0);
    EXPECT_TRUE(capture.contains("calc amount of stock option execsize error, contract info not found"));
    fee->m_instrumentDetail->VolumeMultiple = 0;
    EXPECT_EQ(StockOptionFeeDataHelper::calcExec(3, fee), 0.0);
    EXPECT_TRUE(capture.contains(
        "calc amount of stock option execsize error, contract multiplier is zero, contract: SHO-10004001"));
    // The multiple is restored first, so the next 0 can come only from the price.
    fee->m_instrumentDetail->VolumeMultiple = 10000;
    // An exercise price this small counts as zero. Taken at face value it would give 3 x 10000 x
    // 0.000001 = 0.03.
    fee->m_instrumentDetail->OptionPrice = 0.000001;
    EXPECT_EQ(StockOptionFeeDataHelper::calcExec(3, fee), 0.0);

    // Without the contract the premium takes the standard multiple.
    EXPECT_DOUBLE_EQ(StockOptionFeeDataHelper::calcPremium(0.5, 2, boost::shared_ptr<CInstrumentFee>()), 10000.0);
    // The premium differs from the exercise amount here: it falls back to a multiple of 10000,
    // giving 0.5 x 2 x 10000 = 10000, and still logs that the fee record was missing.
    EXPECT_TRUE(capture.contains("instrument fee is null in calc premium of stock option"));
}

}  // namespace
}  // namespace qnservice
