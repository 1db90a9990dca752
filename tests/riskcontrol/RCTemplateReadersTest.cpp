/*
 * Exercises parseRcRecordFromJson in its three forms: a list of records, a map from int keys to
 * records, and a pointer to a single record. Texts are largely made by writing a record out with
 * json() and splicing it into an array by hand, then read back and compared by field or with
 * isEqual. Other cases pin down repeated, oversized and trailing keys, shapes that do not fit the
 * output, and unreadable or too deeply nested text, which raises CJsonParseError with code 10340.
 * Two further tests let eight threads start reading at the same moment, one of them in a new
 * process.
 */
#include <atomic>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "records/RCLimitRecords.h"
#include "records/RCRuleRecords.h"
#include "riskcontrol/RCTemplateReaders.h"
#include "support/Watchdog.h"

using namespace qnservice;

namespace {

// The daily flag is switched on so that a record that was read can be told from a default one,
// where it is off and the maximum is 0.
CStkNumericCompliance numeric(int dailyMax, int stockMax)
{
    CStkNumericCompliance r;
    r.m_bDailyLimit = true;
    r.m_nDailyMax = dailyMax;
    r.m_nStockMax = stockMax;
    return r;
}

// Goes through the record's own writer, so the tests need not spell out field names and also check
// that writer and reader agree.
std::string json(const IData& r) { return r.toBson().jsonString(); }

}  // namespace

TEST(RCTemplateReaders, ListReadsEachOverThePreviousAndKeepsDefaultsForNonObjects)
{
    // The third object omits "stockMax": it comes from the record before it.
    const std::string third = "{ \"dailyMax\" : 7 }";
    // The line break, tab and blanks between elements must be skipped, and the final 5 still
    // counts as an element, which makes four records.
    const std::string text = "[" + json(numeric(1, 2)) + ",\r\n\t" + json(numeric(3, 4)) + "," + third + ", 5]";
    std::vector<CStkNumericCompliance> out;
    parseRcRecordFromJson(text, out);
    ASSERT_EQ(4u, out.size());
    EXPECT_EQ(1, out[0].m_nDailyMax);
    EXPECT_EQ(4, out[1].m_nStockMax);
    EXPECT_EQ(7, out[2].m_nDailyMax);
    EXPECT_EQ(4, out[2].m_nStockMax);
    EXPECT_TRUE(out[2].m_bDailyLimit);
    EXPECT_EQ(0, out[3].m_nDailyMax) << "a number among objects leaves a default record";
    // The flag was on in the record before, so a false here shows that an element that is no
    // object starts afresh and inherits nothing.
    EXPECT_FALSE(out[3].m_bDailyLimit);

    std::vector<CStkNumericCompliance> empty;
    parseRcRecordFromJson("[]", empty);
    EXPECT_TRUE(empty.empty());
}

TEST(RCTemplateReaders, StopLossRemainingDaysAndProofSettingForms)
{
    CStopLossRC stopLoss;
    // Two levels with different fields filled, so that isEqual would notice a level that was lost,
    // swapped or only partly read.
    stopLoss.m_vecLevels.resize(2);
    stopLoss.m_vecLevels[0].m_nStopLossType = 3;
    stopLoss.m_vecLevels[1].m_vecCategoryIds = {1, 2};
    stopLoss.m_bNoBuyAfterStopLoss = true;
    std::vector<CStopLossRC> stopLosses;
    parseRcRecordFromJson("[" + json(stopLoss) + ", { \"noBuyAfterStopLoss\" : false }]", stopLosses);
    ASSERT_EQ(2u, stopLosses.size());
    EXPECT_TRUE(stopLosses[0].isEqual(stopLoss));
    EXPECT_FALSE(stopLosses[1].m_bNoBuyAfterStopLoss);
    EXPECT_EQ(2u, stopLosses[1].m_vecLevels.size()) << "taken from the record before";

    CFutureExpireDays expire;
    expire.m_vecCategoryNames = {"主板"};
    expire.m_vecLevels.resize(1);
    std::vector<CFutureExpireDays> expires;
    parseRcRecordFromJson("[" + json(expire) + "]", expires);
    ASSERT_EQ(1u, expires.size());
    EXPECT_TRUE(expires[0].isEqual(expire));

    CRatProofSetting proof;
    proof.m_vecKnockList = {1};
    proof.m_nRuleId = 7;
    boost::shared_ptr<CRatProofSetting> one;
    parseRcRecordFromJson(json(proof), one);
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->isEqual(proof));
    boost::shared_ptr<CRatProofSetting> none;
    // For the pointer form an empty array means no record: the pointer stays null and nothing is
    // raised.
    parseRcRecordFromJson("[]", none);
    EXPECT_FALSE(none);
}

TEST(RCTemplateReaders, StringsKeepBlanksForLineBreaksAndTabs)
{
    std::vector<CAssetsRC> out;
    // The text holds real control characters, not escape sequences. Each becomes one blank: CR and
    // LF give two between a and b, the tab gives one before c.
    parseRcRecordFromJson("[{ \"ruleName\" : \"a\r\nb\tc\" }]", out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("a  b c", out[0].m_strRuleName);
}

TEST(RCTemplateReaders, OtherFormsOfTheLargestDoubleReadAsIt)
{
    // The first two values lie above about 1.79769313486231581e308, from where rounding to nearest
    // gives infinity, yet they must read as the largest double. The third writes the usual 17
    // digits out as a 309-digit integer, the fourth uses an exponent.
    const std::string forms[] = {"1.797693134862316e+308", "17976931348623161" + std::string(292, '0'),
                                 "17976931348623157" + std::string(292, '0'), "1.7976931348623157e+308"};
    for (const std::string& form : forms) {
        std::vector<CAssetsRC> out;
        parseRcRecordFromJson("[{ \"warnMultipleValue\" : " + form + " }]", out);
        ASSERT_EQ(1u, out.size()) << form.size();
        EXPECT_EQ(std::numeric_limits<double>::max(), out[0].m_dWarnMultiple) << form.size();
    }
}

TEST(RCTemplateReaders, KeyedKeepsFirstOfRepeatedKeysAndIgnoresTrailingKey)
{
    // Keys and records alternate. The pairs are 1 with 10, 2.9 with 20 and 1 again with 30; the 9
    // at the end has no record after it.
    const std::string text = "[1," + json(numeric(10, 1)) + ", 2.9, " + json(numeric(20, 2)) + ", 1, " +
                             json(numeric(30, 3)) + ", 9]";
    std::map<int, boost::shared_ptr<IData> > out;
    parseRcRecordFromJson(text, out);
    ASSERT_EQ(2u, out.size());
    // at() throws on a missing key, where operator[] would quietly add a null entry.
    const auto at = [&](int key) { return boost::dynamic_pointer_cast<CStkNumericCompliance>(out.at(key)); };
    ASSERT_TRUE(at(1));
    EXPECT_EQ(10, at(1)->m_nDailyMax) << "a repeated key keeps its first record";
    ASSERT_TRUE(at(2));
    EXPECT_EQ(20, at(2)->m_nDailyMax) << "a double key is truncated";
    EXPECT_EQ(0u, out.count(9)) << "a trailing key is ignored";
}

TEST(RCTemplateReaders, KeyedKeysBeyond32BitsSaturate)
{
    // 2^32 + 1 must not wrap to key 1, nor -(2^32 + 1) to -1; a double beyond the range stops at the same end.
    const std::string text = "[1," + json(numeric(10, 1)) + ", 4294967297, " + json(numeric(20, 2)) +
                             ", -4294967297, " + json(numeric(30, 3)) + ", 1e300, " + json(numeric(40, 4)) +
                             ", \"7\", " + json(numeric(50, 5)) + "]";
    std::map<int, boost::shared_ptr<IData> > out;
    parseRcRecordFromJson(text, out);
    const auto dailyMax = [&](int key) {
        auto r = boost::dynamic_pointer_cast<CStkNumericCompliance>(out.at(key));
        // The fallback of -1 marks a record of another type and cannot be mistaken for one of the
        // values 10 to 50.
        return r ? r->m_nDailyMax : -1;
    };
    // Five pairs leave four keys: 4294967297 takes INT_MAX first, and 1e300 stops at the same key.
    // The quoted "7" is not converted to 7.
    ASSERT_EQ(4u, out.size());
    EXPECT_EQ(10, dailyMax(1));
    EXPECT_EQ(20, dailyMax(INT_MAX)) << "the double key repeats the saturated one and is dropped";
    EXPECT_EQ(30, dailyMax(INT_MIN));
    EXPECT_EQ(50, dailyMax(0)) << "a key that is no number reads 0";
}

TEST(RCTemplateReaders, KeyedRecordThatIsNoDocumentRaises)
{
    std::map<int, boost::shared_ptr<IData> > out;
    // The 5 stands where the record of key 1 belongs. The list form turns such a number into a
    // default record, but here it is an error.
    EXPECT_ANY_THROW(parseRcRecordFromJson("[1, 5]", out));
}

TEST(RCTemplateReaders, SingleReadsAnObjectOnlyAndWrongShapesLeaveOutputAsGiven)
{
    boost::shared_ptr<CStkNumericCompliance> one;
    parseRcRecordFromJson(json(numeric(5, 6)), one);
    ASSERT_TRUE(one);
    EXPECT_EQ(6, one->m_nStockMax);

    boost::shared_ptr<CStkNumericCompliance> none;
    // An array is refused by the pointer form even when it holds exactly one fitting record.
    parseRcRecordFromJson("[" + json(numeric(5, 6)) + "]", none);
    EXPECT_FALSE(none);

    // Starting with two elements shows that an object neither clears the list nor adds to it.
    std::vector<CStkNumericCompliance> list(2);
    parseRcRecordFromJson("{ \"a\" : 1 }", list);
    EXPECT_EQ(2u, list.size());
}

TEST(RCTemplateReaders, TextThatIsNoJsonRaisesCode10340)
{
    // Three ways to fail: no text at all, an array cut off after a comma, and an object with a
    // broken field.
    for (const std::string& text : {std::string(), std::string("[1,"), std::string("{ nope")}) {
        std::vector<CAssetsRC> out;
        try {
            parseRcRecordFromJson(text, out);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const CJsonParseError& e) {
            EXPECT_EQ(10340, e.code());
            // Position 0 means that the message begins with this phrase; finding it further on, or
            // not at all, fails.
            EXPECT_EQ(0u, std::string(e.what()).find("Failure parsing JSON string near: ")) << e.what();
        }
    }
}

TEST(RCTemplateReaders, TextNestedTooDeepRaisesInsteadOfOverflowingTheStack)
{
    // A depth of 3 gives [[[]]].
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::vector<CAssetsRC> out;
    parseRcRecordFromJson(nested(100), out);
    // The outermost array has a single element, itself an array, so one default record comes out
    // whatever the depth.
    EXPECT_EQ(1u, out.size()) << "as deep as BSON allows still reads";
    // 101 is the first depth refused, and 200000 is deep enough that a reader recursing once per
    // bracket could run out of stack.
    for (std::size_t depth : {std::size_t(101), std::size_t(200000)}) {
        try {
            parseRcRecordFromJson(nested(depth), out);
            ADD_FAILURE() << "no error at depth " << depth;
        } catch (const CJsonParseError& e) {
            EXPECT_EQ(10340, e.code());
        }
    }
    // Brackets inside strings, of either quote, do not nest.
    const std::string brackets(300, '[');
    std::vector<CAssetsRC> named;
    // With 300 brackets, a depth count that looked inside strings would pass the limit of 100. The
    // first string also ends in an escaped quote, which must not be taken for its end, and the
    // second is in single quotes.
    parseRcRecordFromJson("[{ \"ruleName\" : \"" + brackets + "\\\"\" }, { 'ruleName' : '" + brackets + "' }]",
                          named);
    ASSERT_EQ(2u, named.size());
    EXPECT_EQ(brackets + "\"", named[0].m_strRuleName);
    EXPECT_EQ(brackets, named[1].m_strRuleName);
}

TEST(RCTemplateReaders, FirstCallsFromManyThreadsAtOnce)
{
    const std::string text = "[" + json(numeric(1, 2)) + "," + json(numeric(3, 4)) + "]";
    std::atomic<int> ready{0};
    std::atomic<int> good{0};
    const int n = 8;
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
        threads.emplace_back([&] {
            // Each thread reports in and then spins until all eight have done so, which makes the
            // first calls overlap as far as possible.
            ++ready;
            while (ready.load() < n) std::this_thread::yield();
            std::vector<CStkNumericCompliance> out;
            parseRcRecordFromJson(text, out);
            // The threads only add to a counter, and the one assertion follows after they are
            // joined. Comparing the two addresses checks that repeated calls hand out the same
            // reader.
            if (out.size() == 2 && out[1].m_nStockMax == 4 && &getRecordElementReader() == &getRecordElementReader())
                ++good;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(n, good.load());
}

namespace {

// Runs in a process of its own, so the readers' objects are still unmade when the threads start.
void readEveryFormFromManyThreadsAndExit()
{
    // Set up before any thread starts, because a deadlock among the first calls would leave the
    // joins below waiting for good.
    test::CWatchdog watchdog(std::chrono::seconds(60));
    const std::string list = "[" + json(numeric(1, 2)) + "," + json(numeric(3, 4)) + "]";
    const std::string keyed = "[5," + json(numeric(1, 2)) + ", 6, " + json(numeric(3, 4)) + "]";
    const std::string single = json(numeric(5, 6));
    const int n = 8;
    std::atomic<int> ready{0};
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
        threads.emplace_back([&] {
            ++ready;
            while (ready.load() < n) std::this_thread::yield();
            std::vector<CStkNumericCompliance> fromList;
            parseRcRecordFromJson(list, fromList);
            std::map<int, boost::shared_ptr<IData> > fromKeyed;
            parseRcRecordFromJson(keyed, fromKeyed);
            boost::shared_ptr<CStkNumericCompliance> fromSingle;
            parseRcRecordFromJson(single, fromSingle);
            const auto sixth = fromKeyed.count(6) ? boost::dynamic_pointer_cast<CStkNumericCompliance>(fromKeyed[6])
                                                  : boost::shared_ptr<CStkNumericCompliance>();
            // Sizes are tested before indexing and pointers before use, so a wrong result leaves
            // the count short instead of crashing the thread.
            if (fromList.size() == 2 && fromList[1].m_nStockMax == 4 && sixth && sixth->m_nStockMax == 4 &&
                fromSingle && fromSingle->m_nStockMax == 6)
                ++good;
        });
    }
    for (auto& t : threads) t.join();
    // The exit status is all that the parent process learns, so it is 0 only if all eight threads
    // read all three forms correctly. The function has to exit by itself, as EXPECT_EXIT fails
    // when its statement returns.
    std::exit(good.load() == n ? 0 : 1);
}

}  // namespace

TEST(RCTemplateReadersDeathTest, FirstCallsOfAFreshProcessFromManyThreadsAtOnce)
{
    // "threadsafe" runs the statement in a newly started copy of this program, where nothing has used the
    // readers yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readEveryFormFromManyThreadsAndExit(), ::testing::ExitedWithCode(0), "");
}
