// Ordering of order reports: the common rule on every report type, the rejection-text rule of stock reports, the
// status-only rule, and the junk update.
#include <gtest/gtest.h>

#include <string>

#include "record/OrderResponseHelper.h"
#include "record/StkDataHelper.h"
#include "record/StockOptionDataHelper.h"

namespace qnservice {
namespace {

// How a test builds a report of each type from a status text ("" for none) and a dealt figure, and asks isNewer.
template <class R, bool Fractional>
struct CTextReport {
    typedef R Record;
    static constexpr bool kFractional = Fractional;
    static boost::shared_ptr<R> make(const std::string& status, double dealt)
    {
        boost::shared_ptr<R> r(new R());
        r->m_strEntrustStatus = status;
        set(*r, dealt);
        return r;
    }
    // The trailing return type names the field, so this overload drops out for a record without
    // m_dBusinessAmount and the next one takes over. A record with both fields would make the call
    // in make() ambiguous, and one with neither would not compile.
    template <class T>
    static auto set(T& r, double dealt) -> decltype(r.m_dBusinessAmount, void())
    {
        r.m_dBusinessAmount = dealt;
    }
    template <class T>
    static auto set(T& r, double dealt) -> decltype(r.m_nBusinessAmount, void())
    {
        // The cast drops the fraction, so 99.9999 becomes 99 and 100.0001 becomes 100. A test that
        // uses dealt steps below one therefore has to branch on kFractional.
        r.m_nBusinessAmount = static_cast<int>(dealt);
    }
    static bool isNewer(const boost::shared_ptr<R>& a, const boost::shared_ptr<R>& b)
    {
        return CStkDataHelper::isNewer(a, b);
    }
};

// This record holds its status as a number and its dealt figure in m_nVolumeTraded, so the
// template does not fit it. It has to offer the same names that the typed tests use: Record,
// kFractional, make and isNewer.
struct COrderDetailReport {
    typedef COrderDetail Record;
    static constexpr bool kFractional = false;
    static boost::shared_ptr<COrderDetail> make(const std::string& status, double dealt)
    {
        boost::shared_ptr<COrderDetail> r(new COrderDetail());
        // The number is the character's code, not the digit: "2" is stored as '2', which is 50 in
        // ASCII. Empty text maps to the same value that entrustStatusOfText gives for it.
        r->m_nEntrustStatus = status.empty() ? kNoEntrustStatus : status[0];
        r->m_nVolumeTraded = static_cast<int>(dealt);
        return r;
    }
    static bool isNewer(const boost::shared_ptr<COrderDetail>& a, const boost::shared_ptr<COrderDetail>& b)
    {
        return CStkDataHelper::isNewer(a, b);
    }
};

// The typed tests call TypeParam::isNewer, so the function here hides the inherited one and sends
// these reports through CStockOptionDataHelper, while make() and set() are reused. The choice is
// made at compile time; nothing is virtual.
struct CStockOptionReport : CTextReport<StockOptionQueryOrderResp, false> {
    static bool isNewer(const boost::shared_ptr<StockOptionQueryOrderResp>& a,
                        const boost::shared_ptr<StockOptionQueryOrderResp>& b)
    {
        return CStockOptionDataHelper::isNewer(a, b);
    }
};

template <class T>
class OrderReportRuleTest : public ::testing::Test {};

// The flag is set by hand and has to match the type of the dealt field. With true on an int field,
// 100.0001 would be cut to 100 and SmallestDealtStepDecides would fail. With false on a double
// field the tests could still pass, but the tolerance would go untested.
typedef ::testing::Types<COrderDetailReport, CTextReport<AbroadFutureQueryOrderResp, false>,
                         CTextReport<DigiCoinQueryOrderResp, true>, CTextReport<StockQueryOrderResp, true>,
                         CTextReport<StockPushOrderResp, true>, CTextReport<StockSMTQueryOrderResp, true>,
                         CTextReport<HGTQueryOrderResp, false>, CTextReport<SgtQueryOrderResp, false>,
                         CTextReport<IncomeSwapQueryOrderResp, false>, CTextReport<OtcQueryOrderResp, false>,
                         CTextReport<PbtQueryOrderResp, true>, CStockOptionReport>
    ReportTypes;
TYPED_TEST_SUITE(OrderReportRuleTest, ReportTypes);

// The expected value is the result of isNewer(a, b), that is, whether a may replace b. Some of the
// reasons continue the one in the row above, so a row that is moved may need a new text.
struct CRuleCase {
    const char* statusA;
    double dealtA;
    const char* statusB;
    double dealtB;
    bool newer;
    const char* why;
};

// The groups follow an order of precedence. A final b blocks a; otherwise a final a wins; then a
// missing status is settled, then the dealt amounts, then the live statuses. So '6' with 50
// replaces '2' with 100, because finality comes before the amounts, while '7' with 50 loses to '2'
// with 100, because the amounts come before the status.
const CRuleCase kRuleCases[] = {
    // Final reports.
    {"2", 200, "8", 100, false, "nothing replaces a filled report, however much more is dealt"},
    {"8", 200, "5", 100, false, "nor another final one"},
    {"", 100, "9", 100, false, "nor a report without status"},
    {"6", 50, "2", 100, true, "a cancelled report replaces a live one whatever the dealt amounts"},
    {"6", 200, "2", 100, true, "also when more is dealt"},
    {"5", 0, "", 100, true, "a final report replaces one without status"},
    {"9", 100, "", 100, true, "a rejection too"},
    // Missing statuses.
    {"0", 100, "", 100, true, "a status replaces none"},
    {"0", 0, "", 100, true, "even with less dealt"},
    {"", 100, "", 100, false, "two reports without status"},
    {"", 200, "", 100, false, "more dealt does not help without a status"},
    {"", 100, "2", 100, false, "a report without status replaces nothing"},
    {"", 200, "0", 100, false, "also with more dealt"},
    // Dealt amounts decide before live statuses.
    {"2", 200, "7", 100, true, "more dealt wins over a higher status"},
    {"7", 50, "2", 100, false, "less dealt loses to a lower status"},
    {"4", 50, "2", 100, false, "less dealt loses even when cancel-pending"},
    // Equal dealt amounts.
    {"7", 100, "2", 100, true, "the higher status wins"},
    {"2", 100, "7", 100, false, "the lower status loses"},
    {"2", 100, "1", 100, true, "'2' beats '1'"},
    {"1", 100, "2", 100, false, "'1' loses to '2'"},
    {"7", 100, "3", 100, false, "nothing live replaces a cancel-pending report"},
    {"4", 100, "3", 100, false, "not even the other cancel-pending status"},
    {"3", 100, "4", 100, false, "either way"},
    {"4", 100, "7", 100, true, "a cancel-pending report replaces a live one"},
    {"3", 100, "0", 100, true, "whatever the live status"},
    {"2", 100, "2", 100, false, "an identical report is not newer"},
    {"3", 100, "3", 100, false, "an identical cancel-pending report is not newer"},
};

TYPED_TEST(OrderReportRuleTest, FollowsTheCommonRule)
{
    for (const CRuleCase& c : kRuleCases) {
        // The rows share one expectation, so the trace is what names the failing row.
        SCOPED_TRACE(std::string(c.why) + ": a '" + c.statusA + "' b '" + c.statusB + "'");
        EXPECT_EQ(c.newer, TypeParam::isNewer(TypeParam::make(c.statusA, c.dealtA), TypeParam::make(c.statusB, c.dealtB)));
    }
}

TYPED_TEST(OrderReportRuleTest, ReportIsNeverNewerThanItself)
{
    for (const char* status : {"", "0", "2", "3", "4", "5", "6", "7", "8", "9"}) {
        SCOPED_TRACE(status);
        auto r = TypeParam::make(status, 100);
        EXPECT_FALSE(TypeParam::isNewer(r, r));
        // A separate object with equal contents shows that the result does not rest on both
        // arguments being the same pointer.
        EXPECT_FALSE(TypeParam::isNewer(TypeParam::make(status, 100), r));
    }
}

TYPED_TEST(OrderReportRuleTest, SmallestDealtStepDecides)
{
    if (TypeParam::kFractional) {
        // Doubles within 1e-5 are equal: the statuses decide, and '2' loses to '7'.
        EXPECT_FALSE(TypeParam::isNewer(TypeParam::make("2", 100.000001), TypeParam::make("7", 100)));
        EXPECT_TRUE(TypeParam::isNewer(TypeParam::make("7", 99.999999), TypeParam::make("2", 100)));
        // The gap is now 1e-4, above the tolerance, so the larger dealt amount wins even with the
        // lower status. In the pairs above it was 1e-6 and the status decided.
        EXPECT_TRUE(TypeParam::isNewer(TypeParam::make("2", 100.0001), TypeParam::make("7", 100)));
        EXPECT_FALSE(TypeParam::isNewer(TypeParam::make("7", 99.9999), TypeParam::make("2", 100)));
    } else {
        // For whole-number amounts one unit is the smallest step, and it already outweighs the
        // status.
        EXPECT_TRUE(TypeParam::isNewer(TypeParam::make("2", 101), TypeParam::make("7", 100)));
        EXPECT_FALSE(TypeParam::isNewer(TypeParam::make("7", 99), TypeParam::make("2", 100)));
    }
}

TYPED_TEST(OrderReportRuleTest, EmptyReports)
{
    const boost::shared_ptr<typename TypeParam::Record> none;
    const auto live = TypeParam::make("2", 100);
    EXPECT_FALSE(TypeParam::isNewer(none, live));
    // Without a b there is nothing to compare, so a report that exists wins. A missing a never
    // wins, not even against a missing b.
    EXPECT_TRUE(TypeParam::isNewer(live, none));
    EXPECT_FALSE(TypeParam::isNewer(none, none));
}

TEST(OrderReportStatusTest, StatusTextIsItsFirstByteSigned)
{
    EXPECT_EQ(kNoEntrustStatus, entrustStatusOfText(""));
    EXPECT_EQ('7', entrustStatusOfText("7"));
    EXPECT_EQ('2', entrustStatusOfText("2x"));
    // A high byte is negative on every platform and so never reads as "no status".
    EXPECT_EQ(-1, entrustStatusOfText("\xFF"));
    // 0xE5 is 229, which as a signed byte is 229 - 256 = -27; 0xFF gives -1 in the same way. The
    // two bytes after it do not count.
    EXPECT_EQ(-27, entrustStatusOfText("\xE5\xB7\xB2"));
}

TEST(OrderReportStatusTest, HighByteStatusRanksBelowEveryDigit)
{
    const boost::shared_ptr<StockQueryOrderResp> b = CTextReport<StockQueryOrderResp, true>::make("2", 100);
    const boost::shared_ptr<StockQueryOrderResp> a = CTextReport<StockQueryOrderResp, true>::make("\xE5", 100);
    // The dealt amounts are equal, so the status decides: -27 is below '2', which is 50. Read as
    // unsigned, the byte would be 229 and both results would turn round.
    EXPECT_FALSE(CStkDataHelper::isNewer(a, b));
    EXPECT_TRUE(CStkDataHelper::isNewer(b, a));
}

// ---- Rejection texts of stock reports ---------------------------------------------------------------------------

boost::shared_ptr<StockQueryOrderResp> stockReport(const std::string& status, const std::string& rejectText)
{
    boost::shared_ptr<StockQueryOrderResp> r(new StockQueryOrderResp());
    r->m_strEntrustStatus = status;
    r->m_strRejectText = rejectText;
    // Both reports of a case get the same dealt amount, so it cannot decide the result.
    r->m_dBusinessAmount = 0;
    return r;
}

TEST(StockReportRejectionTest, RejectionWithReasonReplacesOneWithout)
{
    // A rejection is final and so normally stays. The exception needs '9' on both sides, a text in
    // a that is more than blanks, and a text in b that is empty or blank. A reason padded with
    // spaces still counts as one.
    struct {
        const char* statusA;
        const char* textA;
        const char* statusB;
        const char* textB;
        bool newer;
    } const cases[] = {
        {"9", "资金不足", "", "", true},  // b without status: the common rule already says yes
        {"9", "资金不足", "9", "", true},
        {"9", "资金不足", "9", " \t\r\n", true},    // blanks are no reason
        {"9", "  证券不足  ", "9", "   ", true},
        {"9", "资金不足", "9", "证券不足", false},  // both carry one
        {"9", " ", "9", "", false},                // neither does
        {"9", "", "9", "资金不足", false},
        {"9", "资金不足", "6", "", false},          // b is a cancellation, not a rejection
        {"8", "成交", "9", "", false},
        {"9x", "资金不足", "9y", "", true},          // only the first character is the status
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.statusA) + "/" + c.textA + " over " + c.statusB + "/" + c.textB);
        EXPECT_EQ(c.newer, CStkDataHelper::isNewer(stockReport(c.statusA, c.textA), stockReport(c.statusB, c.textB)));
    }
}

TEST(StockReportRejectionTest, AppliesToTheDerivedForms)
{
    boost::shared_ptr<StockPushOrderResp> a(new StockPushOrderResp());
    boost::shared_ptr<StockPushOrderResp> b(new StockPushOrderResp());
    // With '9' on both sides the reject text alone makes the difference: the first call is true
    // through the rejection rule, and the second is false because a final b that has its reason
    // stands.
    a->m_strEntrustStatus = b->m_strEntrustStatus = "9";
    a->m_strRejectText = "超过涨跌停限制";
    EXPECT_TRUE(CStkDataHelper::isNewer(a, b));
    EXPECT_FALSE(CStkDataHelper::isNewer(b, a));
}

// ---- Reports without a dealt amount -----------------------------------------------------------------------------

boost::shared_ptr<OSBQueryOsbOrderResp> osbReport(const std::string& status)
{
    boost::shared_ptr<OSBQueryOsbOrderResp> r(new OSBQueryOsbOrderResp());
    r->m_strEntrustStatus = status;
    return r;
}

TEST(OsbReportRuleTest, AnyChangeOfStatusIsNewer)
{
    // Without an amount, a is newer if its status is not empty, b is not final and the first
    // characters differ. This is no ordering: '7' is newer than '2' and '2' is newer than '7', so
    // reports cannot be sorted by it. Unlike in the common rule, the cancel-pending '3' and '4'
    // replace each other.
    struct {
        const char* a;
        const char* b;
        bool newer;
    } const cases[] = {
        {"7", "2", true},  {"2", "7", true},  // no ordering by status code
        {"2", "2", false}, {"", "", false},
        {"0", "", true},   {"", "2", false},   // an empty status is never newer
        {"4", "3", true},  {"3", "4", true},
        {"2", "8", false}, {"6", "9", false},  // nothing replaces a final report
        {"6", "2", true},  {"8", "", true},
        {"2x", "2y", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a '") + c.a + "' b '" + c.b + "'");
        EXPECT_EQ(c.newer, CStkDataHelper::isNewer(osbReport(c.a), osbReport(c.b)));
    }
    EXPECT_FALSE(CStkDataHelper::isNewer(boost::shared_ptr<OSBQueryOsbOrderResp>(), osbReport("2")));
    EXPECT_TRUE(CStkDataHelper::isNewer(osbReport("2"), boost::shared_ptr<OSBQueryOsbOrderResp>()));
}

// ---- Junk updates -----------------------------------------------------------------------------------------------

TEST(JunkOrderUpdateTest, RejectionAfterCancellationIsJunk)
{
    // The one junk pair is '9' in a with '6' in b, again judged by the first character. The
    // direction matters: '6' arriving on '9' is not junk, nor is '9' on another final status such
    // as '5'.
    struct {
        const char* a;
        const char* b;
        bool junk;
    } const cases[] = {
        {"9", "6", true}, {"9x", "6y", true},
        {"6", "9", false}, {"9", "9", false}, {"6", "6", false}, {"9", "5", false},
        {"9", "", false},  {"", "6", false},  {"8", "6", false}, {"2", "6", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a '") + c.a + "' b '" + c.b + "'");
        // Here a carries a rejection text and b does not, so the true rows show that having a
        // reason does not keep the update from being junk.
        EXPECT_EQ(c.junk, CStkDataHelper::isjunkOrderUpdate(stockReport(c.a, "x"), stockReport(c.b, "")));
    }
    EXPECT_FALSE(CStkDataHelper::isjunkOrderUpdate(boost::shared_ptr<StockQueryOrderResp>(), stockReport("6", "")));
    EXPECT_FALSE(CStkDataHelper::isjunkOrderUpdate(stockReport("9", ""), boost::shared_ptr<StockQueryOrderResp>()));
}

}  // namespace
}  // namespace qnservice
