// The row maps of the stock-list table: one row turned into one instrument, per row kind and market tail, for
// the start-up loader and the dated one.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/DataCenter.h"
#include "config/ConfigCollector.h"
#include "market/InstrumentRowReader.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/DateTime.h"
#include "utils/Encoding.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using Check = std::function<void(const CInstrumentDetail&)>;
// The two loaders apply different maps to the same column numbers, so an expectation holds for one
// loader alone. Start-up is the default argument of read, one and run; the dated loader has to be
// passed explicitly.
constexpr EStockListLoader kStartUp = EStockListLoader::eStartUp;
constexpr EStockListLoader kByDate = EStockListLoader::eByDate;

// Gives a YYYYMMDD date at time of day 0 in milliseconds, the unit in which the reader gets its
// calendar.
long long dayMs(int date)
{
    return utils::timeToMilliseconds(date, 0);
}

// Builds the current date as YYYYMMDD text from the clock at the moment the row is put together.
// Column 19 holds an issue date, and a subscription code takes its limit from the row when that
// date is today, so a fixed date would not do.
std::string today()
{
    return std::to_string(utils::secondsToDate(static_cast<long long>(utils::getTime())));
}

// Feeds rows to a CInstrumentRowReader and keeps what comes out in members for the tests to
// inspect. Googletest builds a new fixture for each test, but inside one test the instruments,
// fund plans and Shanghai codes pile up over successive reads, and some tests depend on that.
class InstrumentRowMapsTest : public ::testing::Test {
protected:
    // The configuration is reached through a shared instance that outlives the fixture. Clearing
    // it before and after keeps order limits loaded by one test from changing the volume limits
    // another one expects.
    InstrumentRowMapsTest() { ConfigCollector::instance()->clear(); }
    ~InstrumentRowMapsTest() override { ConfigCollector::instance()->clear(); }

    // Reads the rows as `loader` does for the request's market (and the exchange's trader market name).
    void read(const std::string& market, const std::vector<bson::BSONObj>& rows, EStockListLoader loader = kStartUp,
              const std::string& traderName = std::string())
    {
        // The target tells the reader which maps to use and where results go. The pointers lead
        // into the fixture, so records survive this call, while the counters live in this local
        // object and have to be copied out below.
        CInstrumentRowTarget target;
        target.loader = loader;
        target.market = market;
        target.traderName = traderName.empty() ? market : traderName;
        target.calendar = &m_calendar;
        target.instruments = &m_instruments;
        // Just the start-up loader is given the code set and the fund plan list. For the dated
        // loader both stay at the target's defaults, so its maps must work without them.
        if (loader == kStartUp) {
            target.shanghaiCodes = &m_shanghaiCodes;
            target.fundPlans = &m_plans;
        }
        // The reader has to write its counters to this very object: they are taken from target
        // after the last row, and a reader counting in a copy would leave the numbers below
        // unchanged.
        CInstrumentRowReader reader(target);
        for (const bson::BSONObj& row : rows) {
            reader.readRow(row);
        }
        // These are assigned, not added up, so after several reads in one test they describe the
        // last read, unlike the record lists, which keep growing.
        m_loaded = target.loadedRows;
        m_fixedIncome = target.shanghaiFixedIncomeRows;
        m_added = target.addedShanghaiCodes;
    }
    // The one record a row gives, or empty when it is dropped.
    boost::shared_ptr<CInstrumentDetail> one(const std::string& market, const bson::BSONObj& row,
                                             EStockListLoader loader = kStartUp,
                                             const std::string& traderName = std::string())
    {
        // Without this, a record left by an earlier row would make the size test below count two,
        // and a good row would look dropped. The Shanghai codes are deliberately not reset here,
        // so they collect over a whole table of cases.
        m_instruments.clear();
        read(market, {row}, loader, traderName);
        // A null pointer means the row gave no instrument. An open fund row under the start-up
        // loader would also end here, because its result goes to m_plans.
        return m_instruments.size() == 1 ? m_instruments[0] : boost::shared_ptr<CInstrumentDetail>();
    }

    // One table entry: a single row read for a market, with the checks on its record. Check() in a
    // table is an empty std::function and stands for a row that must be dropped.
    struct Case {
        const char* name;
        std::string market;
        bson::BSONObj row;
        Check check;   // empty: the row is dropped
    };
    // Reads each case on its own through one, so the instruments of one case cannot reach the
    // next. The log capture and the Shanghai codes do carry over, which lets a test check them
    // once after the table.
    void run(const std::vector<Case>& cases, EStockListLoader loader = kStartUp)
    {
        for (const Case& c : cases) {
            // Adds the case name to the failure messages raised inside the lambda, whose line
            // numbers alone would not tell which loop pass failed.
            SCOPED_TRACE(c.name);
            const boost::shared_ptr<CInstrumentDetail> record = one(c.market, c.row, loader);
            if (!c.check) {
                EXPECT_FALSE(record);
                continue;
            }
            // A fatal assertion returns from run, so the remaining cases of this table are
            // skipped, but the calling test carries on with the statements after run. It must come
            // before the dereference in the next line.
            ASSERT_TRUE(record);
            c.check(*record);
        }
    }

    // Declaration order matters for this member and the two below: they are built top down and
    // destroyed bottom up, so the log capture is gone before the log centre guard, and the guard
    // before the trader centre scope.
    test::CTraderCenterScope m_traderCenter;
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
    // Four trade days in ascending order. The expected DayCountFromIPO values are counted against
    // this list, so adding or removing a day changes them.
    std::vector<long long> m_calendar{dayMs(20240102), dayMs(20240103), dayMs(20240104), dayMs(20240105)};
    std::vector<boost::shared_ptr<CInstrumentDetail>> m_instruments;
    std::vector<boost::shared_ptr<COTCFundPlanInfo>> m_plans;
    // Filled by Shanghai stock rows at start-up and consulted again by SHFI rows, which leave out
    // codes already in it. It has to survive between two reads of the same test.
    std::set<std::string> m_shanghaiCodes;
    std::vector<std::string> m_added;
    int m_loaded = 0;
    int m_fixedIncome = 0;
};

// Methods starting with read report success and leave the output alone when the type does not fit;
// those starting with take overwrite it with 0 for a value of the wrong type, and leave it alone
// when the column is missing.
TEST_F(InstrumentRowMapsTest, ColumnsAreFoundInOnePassByTheirCanonicalNames)
{
    bson::BSONObjBuilder builder;
    builder.append("7", 7);
    // "07" is not the canonical spelling of 7, so this 70 must not end up in column 7. With the
    // duplicate "7" below, the read of column 7 has to give 7, not 70 or 77.
    builder.append("07", 70);
    builder.append("7", 77);   // the first element of a name counts
    builder.append("x", 1);
    builder.append("300", 300);
    builder.append("12", "text");
    // This is 2 to the power of 32, plus 1. Read as an int it leaves 1, read as an int64 it stays
    // whole, so the two reads below can be told apart.
    builder.append("13", 4294967297LL);
    builder.append("14", 3.9);
    const bson::BSONObj row = builder.obj();
    CInstrumentRowColumns columns;
    // Loads a row with columns 0 and 1 first and then a row without them, because the reader goes
    // through many rows and a column left from an earlier one would give a record someone else's
    // value.
    columns.load(BSON("0" << 1 << "1" << 2));
    columns.load(row);
    EXPECT_FALSE(columns.has(0));   // the previous row's columns are gone
    EXPECT_FALSE(columns.has(1));
    int value = -1;
    EXPECT_TRUE(columns.readInt(7, value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(columns.readInt(12, value));   // a text leaves a number alone
    EXPECT_EQ(value, 7);
    columns.takeInt(12, value);                  // ... or makes it 0 when any value counts
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(columns.readInt(13, value));
    EXPECT_EQ(value, 1);   // an int64 keeps its low 32 bits
    long long wide = 0;
    EXPECT_TRUE(columns.readInt64(13, wide));
    EXPECT_EQ(wide, 4294967297LL);
    // The double 3.9 is cut, not rounded, when read as an int.
    EXPECT_TRUE(columns.readInt(14, value));
    EXPECT_EQ(value, 3);
    double number = -1.0;
    columns.takeDouble(12, number);
    EXPECT_EQ(number, 0.0);
    // Set back to -1.0 because the text column has just made it 0.0, and a missing column could
    // then not be told from one that counts as 0.
    number = -1.0;
    columns.takeDouble(99, number);   // missing: unchanged
    EXPECT_EQ(number, -1.0);
    std::string text = "kept";
    EXPECT_FALSE(columns.readText(7, text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(columns.readText(12, text));
    EXPECT_EQ(text, "text");
}

// SH and SZ rows carry the code as a number in column 0, which is padded to six digits, so 1
// becomes "000001". Codes outside 0 to 999999 drop the row, while a missing or text code counts as
// 0 and still gives a record.
TEST_F(InstrumentRowMapsTest, StockRowCodesTicksAndPrices)
{
    run({
        {"a double code", "SH", BSON("0" << 600000.0 << "1" << "浦发银行" << "18" << 10), [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.InstrumentID, "600000");
             EXPECT_EQ(r.AltInstrumentID, "600000");
             EXPECT_EQ(r.RawInstrumentID, "600000");
             EXPECT_EQ(r.ExchangeID, "SH");
             EXPECT_EQ(r.InstrumentName, "浦发银行");
             EXPECT_TRUE(r.IsTradable);
             // Column 18 holds the tick in thousandths for stock rows: 10 gives 0.01. Futures rows
             // and WP rows send the tick as it is.
             EXPECT_DOUBLE_EQ(r.PriceTick, 0.01);
             // Marks a Shanghai code read from the stock list at start-up. The Shenzhen case below
             // expects 0, and the SHFI rows of a later test expect 3.
             EXPECT_EQ(r.ListSource, 2);
             EXPECT_EQ(r.VolumeMultiple, 1);   // valued per share, not at 0
         }},
        {"a code above 999999", "SZ", BSON("0" << 1234567), Check()},
        {"a negative code", "SZ", BSON("0" << -1), Check()},
        {"an int64 code keeps its low 32 bits", "SZ", BSON("0" << 4294967297LL), [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.InstrumentID, "000001");
             EXPECT_EQ(r.ListSource, 0);   // Shenzhen codes are not listed for the fixed-income list
         }},
        {"no code", "SZ", BSON("1" << "x"), [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentID, "000000"); }},
        {"a text code counts as 0", "SZ", BSON("0" << "000002"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentID, "000000"); }},
        {"no tick: the code's default", "SZ", BSON("0" << 159901),
         [](const CInstrumentDetail& r) { EXPECT_DOUBLE_EQ(r.PriceTick, 0.001); }},
        {"prices in ticks", "SZ", BSON("0" << 1 << "2" << 1000 << "18" << 10 << "5" << 100 << "6" << 100),
         [](const CInstrumentDetail& r) {
             // Column 2 counts ticks: 1000 times 0.01 is 10.0. The row has no column 3, and the
             // previous settlement price follows the previous close.
             EXPECT_DOUBLE_EQ(r.PreClose, 10.0);
             EXPECT_DOUBLE_EQ(r.PreSettlementPrice, 10.0);
             // Columns 5 and 6 are distances from the previous close, also in ticks: 100 ticks are
             // 1.0, so the limits are 10.0 plus 1.0 and 10.0 minus 1.0.
             EXPECT_DOUBLE_EQ(r.UpStopPrice, 11.0);
             EXPECT_DOUBLE_EQ(r.DownStopPrice, 9.0);
         }},
        {"no limit up", "SZ", BSON("0" << 1 << "2" << 1000 << "18" << 10 << "5" << 0 << "6" << 100),
         [](const CInstrumentDetail& r) {
             // A 0 in column 5 switches off both limits. The upper one becomes 100000 and the
             // lower one 0, although column 6 still says 100.
             EXPECT_DOUBLE_EQ(r.UpStopPrice, 100000.0);
             EXPECT_DOUBLE_EQ(r.DownStopPrice, 0.0);
         }},
        {"a name loses backslashes and quotes", "SZ", BSON("0" << 1 << "1" << "a\\b\"c"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "abc"); }},
    });
    // The set gathers codes over all cases above. The Shenzhen rows add nothing, which leaves the
    // one Shanghai code.
    EXPECT_EQ(m_shanghaiCodes, (std::set<std::string>{"600000"}));
}

// DayCountFromIPO counts the calendar days from the open date to the last entry, both included.
// Open dates 19700101, 19700104, 19700105 and 19700106 are no real dates here but markers that
// give -1 to -4.
TEST_F(InstrumentRowMapsTest, StockRowOpenDatesCountTradeDays)
{
    run({
        {"open date 0: the whole calendar", "SZ", BSON("0" << 1 << "20" << 0), [](const CInstrumentDetail& r) {
             // No open date means the full calendar of four days. At start-up the 0 is still kept
             // as the text "0"; the dated loader leaves OpenDate empty.
             EXPECT_EQ(r.DayCountFromIPO, 4);
             EXPECT_EQ(r.OpenDate, "0");
         }},
        {"the third-last day", "SZ", BSON("0" << 1 << "20" << 20240103), [](const CInstrumentDetail& r) {
             // 20240103, 20240104 and 20240105 are left, hence 3. An open date before the first
             // entry, such as 20231231 below, counts all four days.
             EXPECT_EQ(r.DayCountFromIPO, 3);
             EXPECT_EQ(r.OpenDate, "20240103");
         }},
        {"the date as text", "SZ", BSON("0" << 1 << "20" << "20240104"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.DayCountFromIPO, 2); }},
        {"a day between trade days", "SZ", BSON("0" << 1 << "20" << 20231231.0),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.DayCountFromIPO, 4); }},
        {"after the last day", "SZ", BSON("0" << 1 << "20" << 20240106), [](const CInstrumentDetail& r) {
             // No calendar day is on or after 20240106, so the count is 0. Negative values stay
             // reserved for the marker dates.
             EXPECT_EQ(r.DayCountFromIPO, 0);
         }},
        {"an IPO code", "SH", BSON("0" << 730001 << "20" << 19700101 << "19" << "20240110" << "16" << 5000),
         [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.DayCountFromIPO, -1);
             EXPECT_EQ(r.IssueDate, "20240110");
             EXPECT_EQ(r.VolumeLimit1, 0);   // not subscribed today: the configured limit (none)
         }},
        {"an IPO loan code", "SH", BSON("0" << 783001 << "20" << 19700104 << "17" << 7000),
         [](const CInstrumentDetail& r) {
             // This kind takes its limit from column 17 without a column 19 in the row. The
             // rationed code below has the same 7000 in column 17 and must still end up with 0.
             EXPECT_EQ(r.DayCountFromIPO, -2);
             EXPECT_EQ(r.VolumeLimit2, 7000);
         }},
        {"a rationed code", "SH", BSON("0" << 700001 << "20" << 19700105 << "17" << 7000),
         [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.DayCountFromIPO, -3);
             EXPECT_EQ(r.VolumeLimit2, 0);
         }},
        {"a distribution code", "SH", BSON("0" << 700002 << "20" << 19700106),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.DayCountFromIPO, -4); }},
    });
    // Each marker date logs one line, in table order. Comparing the full list also proves that the
    // ordinary open dates above log nothing at this level.
    const std::vector<std::string> info = m_log.messagesAt(log4cxx::Level::INFO_INT);
    EXPECT_EQ(info, (std::vector<std::string>{"IPO code: SH730001", "IPO loan code: SH783001",
                                              "rationed code: SH700001", "distribution code: SH700002"}));
}

TEST_F(InstrumentRowMapsTest, StockRowVolumeLimitsFromTheRowOnlyForSubscriptionsOfToday)
{
    // The settings must be in place before the rows are read, since the limit is looked up by
    // market, code and 50 during reading. The 688001 entry is there to be ignored: that stock
    // expects 0 although both this 700 and the row's 11 are present.
    ConfigCollector::instance()->loadFromJson(
        R"({"settings": {"getOrderLimit": {"SH/730001/50": {"volume": 900, "unit": "股"},
                                           "SH/600000/50": {"volume": 800, "unit": "股"},
                                           "SH/688001/50": {"volume": 700, "unit": "股"}}}})");
    run({
        {"subscribed today", "SH", BSON("0" << 730001 << "20" << 19700101 << "19" << today() << "16" << 5000),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.VolumeLimit1, 5000); }},
        {"subscribed another day", "SH", BSON("0" << 730001 << "20" << 19700101 << "19" << "20200101" << "16" << 5000),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.VolumeLimit1, 900); }},
        {"a main-board stock reads its limits", "SH",
         BSON("0" << 600000 << "16" << 11 << "17" << 12 << "14" << 13 << "15" << 14 << "71" << 15 << "74" << 18
                  << "70" << 3 << "95" << 21 << "98" << 24),
         [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.VolumeLimit1, 11);   // the row's limits win over the configured one
             // The columns do not follow the order of the fields: 16 and 17 fill limits 1 and 2,
             // 14 and 15 fill limits 3 and 4, 71 and 74 fill limits 5 and 8. Different values per
             // column make a swapped pair visible.
             EXPECT_EQ(r.VolumeLimit2, 12);
             EXPECT_EQ(r.VolumeLimit3, 13);
             EXPECT_EQ(r.VolumeLimit4, 14);
             EXPECT_EQ(r.VolumeLimit5, 15);
             EXPECT_EQ(r.VolumeLimit8, 18);
             // For this Shanghai stock column 70 lands in GgUnderlyCode. The Shenzhen row of the
             // next test expects the same column in PositionMainContract.
             EXPECT_EQ(r.GgUnderlyCode, 3);
             EXPECT_EQ(r.AfterVolumeLimit1, 21);
             EXPECT_EQ(r.AfterVolumeLimit4, 24);
         }},
        {"a technology-board stock takes no configured limit", "SH", BSON("0" << 688001 << "16" << 11),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.VolumeLimit1, 0); }},
    });
}

TEST_F(InstrumentRowMapsTest, StockRowInterestVolumesExpiryAndFlags)
{
    run({
        {"interest in thousandths", "SH", BSON("0" << 110001 << "35" << 1500), [](const CInstrumentDetail& r) {
             // Column 35 is in thousandths, so 1500 gives 1.5.
             EXPECT_DOUBLE_EQ(r.AmountInterest, 1.5);
             EXPECT_DOUBLE_EQ(r.NominalValue, 100.0);   // a bond without column 92
         }},
        {"interest not sent", "SH", BSON("0" << 110001 << "35" << 2147483647 << "92" << 50.0),
         [](const CInstrumentDetail& r) {
             // 2147483647, the largest 32-bit int, marks interest that was not sent. It must
             // become 0 rather than an amount of about 2.1 million. Negative values also end as 0.
             EXPECT_DOUBLE_EQ(r.AmountInterest, 0.0);
             EXPECT_DOUBLE_EQ(r.NominalValue, 50.0);
         }},
        {"negative interest", "SH", BSON("0" << 110001 << "35" << -3),
         [](const CInstrumentDetail& r) { EXPECT_DOUBLE_EQ(r.AmountInterest, 0.0); }},
        {"volumes", "SZ", BSON("0" << 1 << "8" << 5000000000LL << "7" << 7.9), [](const CInstrumentDetail& r) {
             // 5000000000 does not fit in 32 bits, so this column must be read as a 64-bit
             // integer. The 7.9 in column 7 is cut to 7 for the same reason: volumes are whole
             // numbers here.
             EXPECT_DOUBLE_EQ(r.FloatVolumn, 5000000000.0);
             EXPECT_DOUBLE_EQ(r.TotalVolumn, 7.0);
             EXPECT_DOUBLE_EQ(r.NominalValue, 0.0);   // no bond: unchanged
         }},
        {"an expiry date as a number", "SZ", BSON("0" << 1 << "21" << 20251231 << "22" << "20240101"),
         [](const CInstrumentDetail& r) {
             // Column 21 may be a number or a text. Blanks around a text are removed, and a
             // missing date or "0" becomes "99999999", which sorts after real dates.
             EXPECT_EQ(r.ExpireDate, "20251231");
             EXPECT_EQ(r.ExtraDate1, "20240101");
         }},
        {"an expiry date as text with blanks", "SZ", BSON("0" << 1 << "21" << " 20251231 "),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.ExpireDate, "20251231"); }},
        {"no expiry date", "SZ", BSON("0" << 1), [](const CInstrumentDetail& r) { EXPECT_EQ(r.ExpireDate, "99999999"); }},
        {"expiry date \"0\"", "SZ", BSON("0" << 1 << "21" << "0"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.ExpireDate, "99999999"); }},
        {"a convertible's flags in place of a date", "SH", BSON("0" << 113001 << "21" << "1100010"),
         [](const CInstrumentDetail& r) {
             // Seven characters are no date, yet they are kept as sent. The two flags below come
             // from single characters of this text, with positions counted from 0.
             EXPECT_EQ(r.ExpireDate, "1100010");
             EXPECT_TRUE(r.TypedFlagA);   // index 6 is '0'
             EXPECT_TRUE(r.TypedFlagB);   // index 5 is not '0'
         }},
        {"suspended", "SZ", BSON("0" << 1 << "37" << 4 << "50" << 6 << "59" << 5.9 << "52" << 1 << "53" << 2),
         [](const CInstrumentDetail& r) {
             // Column 37 is reduced to its sign: 4 gives 1 here, and -2 in the next case gives -1.
             EXPECT_EQ(r.SuspendedType, 1);
             EXPECT_EQ(r.ExtraInt5, 6);
             EXPECT_DOUBLE_EQ(r.ExtraValue6, 5.9);
             EXPECT_EQ(r.RepoValue1, 1);
             EXPECT_EQ(r.RepoValue2, 2);
         }},
        {"resumption pending", "SZ", BSON("0" << 1 << "37" << -2), [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.SuspendedType, -1);
         }},
        {"a Shenzhen corporate bond's trade kind", "SZ", BSON("0" << 112001 << "57" << "2"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.TradeKind, 1); }},
        {"another code's trade kind", "SZ", BSON("0" << 1 << "57" << "2"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.TradeKind, 0); }},
        {"Shenzhen type flags", "SZ", BSON("0" << 1 << "69" << 0x12345 << "70" << 9 << "49" << "000002"),
         [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.TypeFlags, 0x12345);
             // The high part equals the full value shifted right by 12 bits: 0x12345 becomes 0x12.
             EXPECT_EQ(r.TypeFlagsHigh, 0x12);
             EXPECT_EQ(r.PositionMainContract, 9);
             EXPECT_EQ(r.UnderlyingCode, "000002");
         }},
        {"extra values", "SZ", BSON("0" << 1 << "106" << 1.5 << "109" << 4.5), [](const CInstrumentDetail& r) {
             // Columns 106 and 109 fill ExtraValue2 and ExtraValue5. Leaving out the columns
             // between them shows that a missing one keeps its field at 0 and does not shift the
             // others.
             EXPECT_DOUBLE_EQ(r.ExtraValue2, 1.5);
             EXPECT_DOUBLE_EQ(r.ExtraValue3, 0.0);
             EXPECT_DOUBLE_EQ(r.ExtraValue5, 4.5);
         }},
        {"a REIT subscription's phase", "SH", BSON("0" << 509001 << "203" << 3),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.PhaseCode, 3); }},
        {"another code's phase", "SH", BSON("0" << 600000 << "203" << 3),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.PhaseCode, 0); }},
    });
}

// The marks come from column 70: U when bit 1 is clear, W when bit 4 is set, D when bit 0 is set.
// So 17 gives UWD, 18 gives W, and a missing column counts as 0 and gives U. They are appended
// after a dash, which is why a name that already has one stays as it is.
TEST_F(InstrumentRowMapsTest, TechnologyBoardNamesCarryTheirMarks)
{
    run({
        {"bits 0 and 4", "SH", BSON("0" << 688001 << "1" << "科创" << "70" << 17),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "科创-UWD"); }},
        {"bit 1 clears U", "SH", BSON("0" << 688001 << "1" << "科创" << "70" << 18),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "科创-W"); }},
        {"a name with a dash is left alone", "SH", BSON("0" << 688001 << "1" << "科创-A" << "70" << 17),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "科创-A"); }},
        {"a subscription code", "SH", BSON("0" << 787001 << "1" << "科申" << "20" << 19700101),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "科申-U"); }},
        {"a main-board stock", "SH", BSON("0" << 600000 << "1" << "浦发" << "70" << 17),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "浦发"); }},
    });
}

// General rows carry a text code in column 0 and are dropped unless column 33 repeats it. SF and
// IFO rows also need a nonzero column 25, whereas SHO rows are listed without it. What the other
// columns mean then depends on the market.
TEST_F(InstrumentRowMapsTest, GeneralRowsAndTheirMarketTails)
{
    // Must be set before the table runs, because the HGT row writes its price steps there while it
    // is read, and the last check of this test looks them up.
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    m_traderCenter->setDataCenter(dataCenter);
    run({
        {"column 33 missing", "SHFE", BSON("0" << "cu2405"), Check()},
        {"column 33 differs", "BANK", BSON("0" << "a" << "33" << "b"), Check()},
        {"a futures row without column 25", "SF", BSON("0" << "cu2405" << "33" << "cu2405"), Check()},
        {"a futures row", "SF",
         BSON("0" << "cu2405" << "33" << "cu2405" << "1" << "沪铜2405" << "25" << 1 << "11" << "cu" << "4" << 5
                  << "34" << 1 << "49" << "CU" << "10" << "cu" << "12" << 2024 << "13" << 5 << "9" << 5 << "18"
                  << 10.0 << "2" << 70000.0 << "3" << 69000.0 << "31" << 1 << "30" << 1 << "58" << 4),
         [](const CInstrumentDetail& r) {
             // The product name is the instrument name without its trailing digits. A name made of
             // digits alone, as in the next case, is kept whole, since cutting it would leave
             // nothing.
             EXPECT_EQ(r.ProductName, "沪铜");
             EXPECT_EQ(r.ContractCode, "cu");
             EXPECT_DOUBLE_EQ(r.NominalValue, 5.0);
             EXPECT_TRUE(r.ExtraFlag);
             EXPECT_EQ(r.UnderlyingCode, "CU");
             EXPECT_EQ(r.ProductID, "cu");
             EXPECT_EQ(r.ContractYear, 2024);
             EXPECT_EQ(r.VolumeMultiple, 5);
             EXPECT_DOUBLE_EQ(r.MultipleValue, 5.0);
             // Unlike in stock rows, tick and prices are taken as sent: 10.0 stays 10.0, and
             // 70000.0 is a price, not a number of ticks.
             EXPECT_DOUBLE_EQ(r.PriceTick, 10.0);
             EXPECT_DOUBLE_EQ(r.PreClose, 70000.0);
             EXPECT_DOUBLE_EQ(r.PreSettlementPrice, 69000.0);
             EXPECT_TRUE(r.IsTradable);
             EXPECT_TRUE(r.IsRecent);
             EXPECT_EQ(r.MainContract, 1);
             EXPECT_EQ(r.PositionMainContract, 4);
         }},
        {"a futures name of digits only", "SF", BSON("0" << "x" << "33" << "x" << "1" << "2405" << "25" << 1),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.ProductName, "2405"); }},
        {"a futures option", "SF",
         BSON("0" << "m2405-C-3000" << "33" << "m2405-C-3000" << "25" << 1 << "11" << "m2405-C-3000" << "49"
                  << "m2405.DF" << "40" << 3000.0 << "47" << 4.7),
         [](const CInstrumentDetail& r) {
             // Column 49 holds code and market joined by a dot, and "m2405.DF" is split into the
             // two. The plain futures row above has "CU" there, which becomes the code alone.
             EXPECT_EQ(r.UnderlyingCode, "m2405");
             EXPECT_EQ(r.UnderlyingMarket, "DF");
             EXPECT_DOUBLE_EQ(r.OptionPrice, 3000.0);
             EXPECT_DOUBLE_EQ(r.ExtraValue4, 4.7);
         }},
        {"a futures option market's row without column 25", "IFO", BSON("0" << "a" << "33" << "a"), Check()},
        {"a stock option of SHO", "SHO",
         BSON("0" << "10000001" << "33" << "10000001" << "10" << "50ETF(510050)" << "42" << "20240626" << "40"
                  << 2.5 << "43" << 1 << "41" << "20240101" << "14" << 10 << "17" << 40 << "25" << 0),
         [](const CInstrumentDetail& r) {
             // The row names no underlying market; it follows from the option's own market, SHO to
             // SH and SZO to SZ.
             EXPECT_EQ(r.UnderlyingMarket, "SH");
             // Column 10 gives both parts: "50ETF(510050)" is split at the brackets into name and
             // code.
             EXPECT_EQ(r.UnderlyingName, "50ETF");
             EXPECT_EQ(r.UnderlyingCode, "510050");
             EXPECT_EQ(r.ExpireDate, "20240626");
             EXPECT_DOUBLE_EQ(r.OptionPrice, 2.5);
             EXPECT_EQ(r.TypeFlags, 1);
             EXPECT_EQ(r.ExtraDate2, "20240101");
             // In SHO rows column 14 fills limit 5 and column 17 limit 8, while in stock rows the
             // same columns fill limits 3 and 2.
             EXPECT_EQ(r.VolumeLimit5, 10);
             EXPECT_EQ(r.VolumeLimit8, 40);
             EXPECT_FALSE(r.IsTradable);   // still listed: only futures drop untraded rows
         }},
        {"a stock option of SZO", "SZO",
         BSON("0" << "90000001" << "33" << "90000001" << "71" << 9.5 << "14" << 3 << "15" << 4),
         [](const CInstrumentDetail& r) {
             EXPECT_EQ(r.UnderlyingMarket, "SZ");
             // Column 71 wins over the 3 in column 14, and its 9.5 becomes 10 instead of being cut
             // to 9.
             EXPECT_EQ(r.VolumeLimit5, 10);
             EXPECT_EQ(r.VolumeLimit6, 4);
         }},
        {"a virtual connect code", "HGT",
         BSON("0" << "PRICE1" << "33" << "PRICE1" << "1" << "a|b|c|d|e|f|0.25|0.001|x|0.5|0.005|y" << "69" << 3
                  << "70" << 4 << "51" << 5 << "43" << 100 << "8" << 8.0 << "7" << 7.0 << "114" << 11),
         [](const CInstrumentDetail& r) {
             // Column 1 is not a name here but a list of parts separated by bars, so the record is
             // named after its code. Counted from 0, parts 6 and 7 and parts 9 and 10 are price
             // and step: 0.25 with 0.001, and 0.5 with 0.005.
             EXPECT_EQ(r.InstrumentName, "PRICE1");
             EXPECT_EQ(r.TypeFlags, 3);
             EXPECT_EQ(r.PositionMainContract, 4);
             EXPECT_EQ(r.GgUnderlyCode, 5);
             // Column 43 is the volume multiple in this market; the SHO row above expects the same
             // column in TypeFlags.
             EXPECT_EQ(r.VolumeMultiple, 100);
             EXPECT_DOUBLE_EQ(r.FloatVolumn, 8.0);
             EXPECT_EQ(r.ClassCode, 11);
         }},
        {"a NEEQ row", "NEEQ",
         BSON("0" << "430001" << "33" << "430001" << "38" << 3 << "8" << 8 << "7" << "x" << "57" << "S" << "83" << "F"
                  << "56" << 2500000.0 << "185" << "old" << "21" << "20250101"),
         [](const CInstrumentDetail& r) {
             // The row does carry 20250101 in column 21, but it is not used for this market.
             EXPECT_EQ(r.ExpireDate, "99999999");
             EXPECT_EQ(r.ExtraInt3, 3);
             EXPECT_DOUBLE_EQ(r.FloatVolumn, 8.0);
             // A text in a volume column counts as 0 and does not drop the row.
             EXPECT_DOUBLE_EQ(r.TotalVolumn, 0.0);
             // The letter in column 57 becomes a number: "S" gives 3, and "B" in the Beijing case
             // below gives 2.
             EXPECT_EQ(r.TradeKind, 3);
             EXPECT_EQ(r.TypeFlags, 1);
             // Column 56 is in millionths: 2500000 gives 2.5. Stock rows take their interest from
             // column 35 in thousandths.
             EXPECT_DOUBLE_EQ(r.AmountInterest, 2.5);
             EXPECT_EQ(r.ProductName, "old");
         }},
        {"a Beijing row reads as NEEQ", "BJ", BSON("0" << "830001" << "33" << "830001" << "57" << "B" << "69" << 6),
         [](const CInstrumentDetail& r) {
             // The Beijing market shares the NEEQ map, but the record must keep its own exchange.
             EXPECT_EQ(r.ExchangeID, "BJ");
             EXPECT_EQ(r.TradeKind, 2);
             EXPECT_EQ(r.TypeFlags, 6);
             EXPECT_EQ(r.ExpireDate, "99999999");
         }},
        {"an inter-bank row", "BANK", BSON("0" << "b1" << "33" << "b1" << "8" << 8 << "7" << 7LL),
         [](const CInstrumentDetail& r) {
             EXPECT_DOUBLE_EQ(r.FloatVolumn, 8.0);
             EXPECT_DOUBLE_EQ(r.TotalVolumn, 7.0);
         }},
        {"a class as quoted text", "BANK", BSON("0" << "b1" << "33" << "b1" << "11" << "12"),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.ClassCode, 12); }},
        {"a class as a double", "BANK", BSON("0" << "b1" << "33" << "b1" << "11" << 7.9),
         [](const CInstrumentDetail& r) { EXPECT_EQ(r.ClassCode, 7); }},
    });
    // The price steps of the virtual code reached the data center.
    EXPECT_EQ(dataCenter->getMapPriceDiff(1), (IDataCenter::PriceDiffTable{{0.25, 0.001}, {0.5, 0.005}}));
}

TEST_F(InstrumentRowMapsTest, CounterRowsFillTheirOwnFields)
{
    const boost::shared_ptr<CInstrumentDetail> record =
        one("SOTC",
            BSON("0" << "S1" << "33" << "S1" << "78" << 1 << "75" << 2 << "77" << 4 << "87" << "otc" << "86" << 8.6
                     << "85" << 8.5 << "79" << 5 << "25" << 6 << "84" << 8.4 << "7" << 0.7 << "88" << 7 << "89" << 8
                     << "21" << "20250101"));
    // The reader creates a derived record for this market but hands it out through the base
    // pointer. The type id checked at the end is the same as for a plain instrument, so the cast
    // is what proves the derived type.
    const boost::shared_ptr<CSOTCInstrumentDetail> otc = boost::dynamic_pointer_cast<CSOTCInstrumentDetail>(record);
    ASSERT_TRUE(otc);
    EXPECT_EQ(otc->OtcInt1, 1);
    EXPECT_EQ(otc->OtcInt2, 2);
    // No column of this row feeds OtcInt3 or OtcClass, so these are their defaults: 0 for the one,
    // -1 for the other.
    EXPECT_EQ(otc->OtcInt3, 0);
    EXPECT_EQ(otc->OtcInt4, 4);
    EXPECT_EQ(otc->OtcClass, -1);
    EXPECT_EQ(otc->OtcText, "otc");
    EXPECT_DOUBLE_EQ(otc->OtcValue1, 8.6);
    EXPECT_DOUBLE_EQ(otc->OtcValue2, 8.5);
    EXPECT_EQ(otc->OtcInt5, 5);
    EXPECT_EQ(otc->OtcInt6, 6);
    EXPECT_DOUBLE_EQ(otc->OtcValue3, 8.4);
    // Column 7 keeps its fraction here, whereas stock rows cut it to a whole number.
    EXPECT_DOUBLE_EQ(otc->OtcValue4, 0.7);
    EXPECT_EQ(otc->OtcInt7, 7);
    EXPECT_EQ(otc->OtcInt8, 8);
    EXPECT_EQ(otc->OtcDate, 20250101);   // from the text when the number is missing
    EXPECT_TRUE(otc->IsTradable);
    EXPECT_EQ(otc->getTypeId(), RECORD_INSTRUMENT_DETAIL);
}

// The order of the two reads is the point: the first puts 110001 into the set of Shanghai codes,
// and the second must then skip that code and keep 240001.
TEST_F(InstrumentRowMapsTest, ShanghaiFixedIncomeRowsLeaveOutTheStockListsCodes)
{
    read("SH", {BSON("0" << 110001)});
    // Removes the stock record but not the code set, so that the size check below counts the
    // fixed-income rows alone.
    m_instruments.clear();
    read("SHFI", {BSON("0" << "110001" << "33" << "110001"),
                  BSON("0" << "240001" << "33" << "240001" << "35" << 2500 << "8" << 8 << "92" << 0 << "69" << 1
                           << "58" << 3 << "70" << (1 << 24 | 0x10) << "106" << 1.5 << "5" << 0.0 << "25" << 0)});
    ASSERT_EQ(m_instruments.size(), 1u);
    // The second read got two rows, and the skipped one is not counted.
    EXPECT_EQ(m_fixedIncome, 1);
    const CInstrumentDetail& r = *m_instruments[0];
    EXPECT_EQ(r.InstrumentID, "240001");
    // Column 25 is 0 in this row, yet the bond counts as tradable; the flag does not decide it in
    // this market.
    EXPECT_TRUE(r.IsTradable);
    EXPECT_DOUBLE_EQ(r.UpStopPrice, 100000.0);
    EXPECT_DOUBLE_EQ(r.AmountInterest, 2.5);
    EXPECT_DOUBLE_EQ(r.FloatVolumn, 8.0);
    EXPECT_EQ(r.ExpireDate, "99999999");
    // A 0 in column 92 is treated like a missing one and gives the default of 100.
    EXPECT_DOUBLE_EQ(r.NominalValue, 100.0);
    EXPECT_EQ(r.TypeFlags, 1);
    // The flags of "70" (bit 24: the bond bears interest) replace what the common columns gave.
    EXPECT_EQ(r.PositionMainContract, 1 << 24 | 0x10);
    EXPECT_DOUBLE_EQ(r.ExtraValue2, 1.5);
    EXPECT_EQ(r.ListSource, 3);
}

// At start-up WP rows have a map of their own: they need no column 33, and their prices, tick and
// exchange come straight from the row.
TEST_F(InstrumentRowMapsTest, ForeignFutureRows)
{
    std::string gbkName = "原油";
    // Converts the expected name in place. The row holds UTF-8, and this map stores the name in
    // GBK, so comparing with the plain literal would fail.
    utils::safeUtf82Gbk(gbkName);
    const boost::shared_ptr<CInstrumentDetail> record = one(
        "WP", BSON("0" << "CL2405" << "1" << "原油" << "2" << 80.5 << "3" << 80.0 << "5" << 90.0 << "6" << 70.0
                       << "25" << 1 << "9" << 1000 << "129" << 1000.0 << "18" << 0.01 << "10" << "CL" << "21"
                       << 20240520LL << "23" << 0LL << "22" << "20240101" << "45" << "NYMEX" << "120" << "CL2405R"
                       << "38" << 7 << "127" << "CL" << "134" << 3 << "133" << 1.33 << "136" << 2));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->InstrumentID, "CL2405");
    EXPECT_EQ(record->InstrumentName, gbkName);
    EXPECT_DOUBLE_EQ(record->PreClose, 80.5);
    EXPECT_DOUBLE_EQ(record->PreSettlementPrice, 80.0);
    EXPECT_EQ(record->MainContract, 1);
    EXPECT_DOUBLE_EQ(record->PriceTick, 0.01);   // not in thousandths here
    EXPECT_EQ(record->ExpireDate, "20240520");
    EXPECT_EQ(record->ExtraDate2, "");           // 0 is no date
    // The exchange comes from column 45 and replaces the requested market WP.
    EXPECT_EQ(record->ExchangeID, "NYMEX");
    // Column 120 fills this field as well as RawInstrumentID below, so OpenDate holds a code and
    // not a date for these rows.
    EXPECT_EQ(record->OpenDate, "CL2405R");
    EXPECT_EQ(record->RawInstrumentID, "CL2405R");
    EXPECT_EQ(record->ExtraText1, "7");
    EXPECT_EQ(record->ContractCode, "CL");
    EXPECT_EQ(record->AfterVolumeLimit1, 3);
    EXPECT_EQ(record->AfterVolumeLimit2, 2);
    EXPECT_DOUBLE_EQ(record->ExtraValue5, 1.33);
    // The number in column 38 is stored as text, so a missing column gives "0" and not an empty
    // string.
    EXPECT_EQ(one("WP", BSON("0" << "X"))->ExtraText1, "0");
}

TEST_F(InstrumentRowMapsTest, OpenFundRowsBecomeFundPlans)
{
    // Two input columns and the two results expected from them. Column 76 turns 1, 2 and 3 into
    // the flags 1, 0 and -1; column 78 turns 1, 2 and 3 into the kinds 1, 4 and 5. The last entry
    // shows the fallbacks, -1 and 3.
    struct Plan {
        int column76;
        int column78;
        int flag;
        int kind;
    } plans[] = {{1, 1, 1, 1}, {2, 2, 0, 4}, {3, 3, -1, 5}, {0, 9, -1, 3}};
    std::vector<bson::BSONObj> rows;
    for (const Plan& plan : plans) {
        rows.push_back(BSON("0" << "000001" << "32" << "F1" << "1" << "fund" << "84" << 1.5 << "76" << plan.column76
                                << "24" << 24 << "90" << "text" << "85" << 2.5 << "78" << plan.column78));
    }
    read("OF", rows);
    // Fund rows leave the instrument list empty but are still counted as loaded rows.
    EXPECT_TRUE(m_instruments.empty());
    EXPECT_EQ(m_loaded, 4);
    // Has to stop the test on a wrong size, because the loop indexes m_plans up to 3.
    ASSERT_EQ(m_plans.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const COTCFundPlanInfo& p = *m_plans[i];
        // The plan is filed under OTC although the rows were requested for market OF.
        EXPECT_EQ(p.ExchangeID, "OTC");
        EXPECT_EQ(p.InstrumentID, "000001");
        EXPECT_EQ(p.AltInstrumentID, "F1");
        EXPECT_DOUBLE_EQ(p.FundValue1, 1.5);
        EXPECT_DOUBLE_EQ(p.FundValue2, 2.5);
        EXPECT_EQ(p.FundInt1, 24);
        EXPECT_EQ(p.FundText, "text");
        EXPECT_EQ(p.FundFlags, std::vector<int>{plans[i].flag});
        EXPECT_EQ(p.FundKind, plans[i].kind);
    }
}

// Many cases repeat columns from the start-up tests and expect the field to stay at its default,
// so a column added to the dated maps by mistake shows up here.
TEST_F(InstrumentRowMapsTest, TheDatedLoaderReadsTheReducedMaps)
{
    run(
        {
            {"a stock row", "SH",
             BSON("0" << 600000 << "20" << 0 << "46" << 46 << "52" << 1 << "69" << 3 << "92" << 5.0 << "70" << 17),
             [](const CInstrumentDetail& r) {
                 EXPECT_EQ(r.DayCountFromIPO, 4);
                 EXPECT_EQ(r.OpenDate, "");
                 EXPECT_EQ(r.VolumeMultiple, 1);
                 // The same code gets 2 at start-up. Here no code set is handed over, and the mark
                 // stays 0.
                 EXPECT_EQ(r.ListSource, 0);
                 EXPECT_EQ(r.ExtraInt4, 46);
                 // Columns 52, 69 and 92 are present in the row but have no effect on this and the
                 // two fields below.
                 EXPECT_EQ(r.RepoValue1, 0);
                 EXPECT_EQ(r.TypeFlags, 0);
                 EXPECT_DOUBLE_EQ(r.NominalValue, 0.0);
             }},
            {"no technology-board marks", "SH", BSON("0" << 688001 << "1" << "科创" << "70" << 17),
             [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "科创"); }},
            {"a futures row", "SHFE",
             BSON("0" << "cu2405" << "33" << "cu2405" << "1" << "沪铜2405" << "25" << 1 << "34" << 1 << "58" << 4
                      << "21" << 20240515 << "59" << 5.9),
             [](const CInstrumentDetail& r) {
                 // The name still ends in digits, but this loader does not derive a product name
                 // from it. Columns 34, 58 and 59 are ignored as well.
                 EXPECT_EQ(r.ProductName, "");
                 EXPECT_FALSE(r.ExtraFlag);
                 EXPECT_EQ(r.PositionMainContract, 0);
                 EXPECT_EQ(r.ExpireDate, "20240515");   // from the number
                 EXPECT_DOUBLE_EQ(r.ExtraValue6, 0.0);
             }},
            {"a class as text counts 0", "BANK", BSON("0" << "b" << "33" << "b" << "11" << "12"),
             [](const CInstrumentDetail& r) { EXPECT_EQ(r.ClassCode, 0); }},
            {"a Beijing row reads as NEEQ", "BJ", BSON("0" << "830001" << "33" << "830001" << "57" << "S" << "83" << "F"),
             [](const CInstrumentDetail& r) {
                 // At start-up "S" gives 3 and "F" sets TypeFlags to 1; here both letters are
                 // ignored. The fixed expiry date of the NEEQ map still applies.
                 EXPECT_EQ(r.TradeKind, 0);
                 EXPECT_EQ(r.TypeFlags, 0);
                 EXPECT_EQ(r.ExpireDate, "99999999");
             }},
            {"a WP row", "WP", BSON("0" << "CL2405" << "33" << "CL2405" << "12" << 24),
             [](const CInstrumentDetail& r) { EXPECT_EQ(r.ProductID, "CL"); }},
            {"a YSWP row", "YSWP", BSON("0" << "FE" << "33" << "FE" << "1" << "新加坡交易所 铁矿石"),
             [](const CInstrumentDetail& r) { EXPECT_EQ(r.InstrumentName, "铁矿石"); }},
            {"an inter-bank row has no tail", "BANK", BSON("0" << "b" << "33" << "b" << "8" << 8),
             [](const CInstrumentDetail& r) { EXPECT_DOUBLE_EQ(r.FloatVolumn, 0.0); }},
            {"an open fund is a general row", "OF", BSON("0" << "000001" << "33" << "000001"),
             [](const CInstrumentDetail& r) {
                 // The start-up loader would turn this row into a fund plan. The dated one has no
                 // plan list and gives a plain instrument that keeps the market OF.
                 EXPECT_EQ(r.ExchangeID, "OF");
                 EXPECT_EQ(r.getTypeId(), RECORD_INSTRUMENT_DETAIL);
             }},
        },
        kByDate);
    EXPECT_TRUE(m_shanghaiCodes.empty());
    // The whole table must log exactly one error, and the WP row that carries column 12 is still
    // expected to give a record.
    EXPECT_EQ(m_log.messagesAt(log4cxx::Level::ERROR_INT),
              (std::vector<std::string>{"[getStockListByDatetime] Year from kpquoter is error."}));
}

TEST_F(InstrumentRowMapsTest, AccruedInterestWritesItsDebugRecords)
{
    // Enables the two debug areas for this test. It has to exist before the rows are read, as the
    // records are written during reading.
    test::CLogCenterGuard areas{QN_DBG_AREA_AMOUNT_INTEREST, QN_DBG_AREA_AMOUNT_INTEREST_INVALID};
    test::CLogCapture debugFile(QN_DBG_LOGGER_NAME);
    // Four cases of column 35: a real amount, the not-sent marker, 0 and no column. The comparison
    // below is exact, so the last two must write nothing.
    read("SH", {BSON("0" << 110001 << "35" << 1500), BSON("0" << 110002 << "35" << 2147483647),
                BSON("0" << 110003 << "35" << 0), BSON("0" << 110004)});
    // The records show the value as sent, 1500 and not 1.5. A real amount and the not-sent marker
    // are told apart by their ids, 105 and 107.
    EXPECT_EQ(debugFile.messages(),
              (std::vector<std::string>{
                  "[dbg_id=105] META_FIELD_STOCK_LIST_AMOUNT_INTEREST : exchange = SH, code 110001 1500",
                  "[dbg_id=107] META_FIELD_STOCK_LIST_AMOUNT_INTEREST : exchange = SH, code 110002 2147483647"}));
}

}  // namespace
}  // namespace qnservice
