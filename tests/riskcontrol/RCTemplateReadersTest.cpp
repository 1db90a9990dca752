#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "records/RCLimitRecords.h"
#include "riskcontrol/RCTemplateReaders.h"

using namespace qnservice;

namespace {

CStkNumericCompliance numeric(int dailyMax, int stockMax)
{
    CStkNumericCompliance r;
    r.m_bDailyLimit = true;
    r.m_nDailyMax = dailyMax;
    r.m_nStockMax = stockMax;
    return r;
}

std::string json(const IData& r) { return r.toBson().jsonString(); }

}  // namespace

TEST(RCTemplateReaders, ListReadsEachOverThePreviousAndKeepsDefaultsForNonObjects)
{
    // The third object omits "stockMax": it comes from the record before it.
    const std::string third = "{ \"dailyMax\" : 7 }";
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
    EXPECT_FALSE(out[3].m_bDailyLimit);

    std::vector<CStkNumericCompliance> empty;
    parseRcRecordFromJson("[]", empty);
    EXPECT_TRUE(empty.empty());
}

TEST(RCTemplateReaders, StringsKeepBlanksForLineBreaksAndTabs)
{
    std::vector<CAssetsRC> out;
    parseRcRecordFromJson("[{ \"ruleName\" : \"a\r\nb\tc\" }]", out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ("a  b c", out[0].m_strRuleName);
}

TEST(RCTemplateReaders, OtherFormsOfTheLargestDoubleReadAsIt)
{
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
    const std::string text = "[1," + json(numeric(10, 1)) + ", 2.9, " + json(numeric(20, 2)) + ", 1, " +
                             json(numeric(30, 3)) + ", 4294967297, " + json(numeric(40, 4)) + ", 9]";
    std::map<int, boost::shared_ptr<IData> > out;
    parseRcRecordFromJson(text, out);
    // 4294967297 keeps its low 32 bits, as the typed reader reads it: key 1 again, dropped.
    ASSERT_EQ(2u, out.size());
    const auto at = [&](int key) { return boost::dynamic_pointer_cast<CStkNumericCompliance>(out.at(key)); };
    ASSERT_TRUE(at(1));
    EXPECT_EQ(10, at(1)->m_nDailyMax) << "a repeated key keeps its first record";
    ASSERT_TRUE(at(2));
    EXPECT_EQ(20, at(2)->m_nDailyMax) << "a double key is truncated";
    EXPECT_EQ(0u, out.count(9)) << "a trailing key is ignored";
}

TEST(RCTemplateReaders, KeyedRecordThatIsNoDocumentRaises)
{
    std::map<int, boost::shared_ptr<IData> > out;
    EXPECT_ANY_THROW(parseRcRecordFromJson("[1, 5]", out));
}

TEST(RCTemplateReaders, SingleReadsAnObjectOnlyAndWrongShapesLeaveOutputAsGiven)
{
    boost::shared_ptr<CStkNumericCompliance> one;
    parseRcRecordFromJson(json(numeric(5, 6)), one);
    ASSERT_TRUE(one);
    EXPECT_EQ(6, one->m_nStockMax);

    boost::shared_ptr<CStkNumericCompliance> none;
    parseRcRecordFromJson("[" + json(numeric(5, 6)) + "]", none);
    EXPECT_FALSE(none);

    std::vector<CStkNumericCompliance> list(2);
    parseRcRecordFromJson("{ \"a\" : 1 }", list);
    EXPECT_EQ(2u, list.size());
}

TEST(RCTemplateReaders, TextThatIsNoJsonRaisesCode10340)
{
    for (const std::string& text : {std::string(), std::string("[1,"), std::string("{ nope")}) {
        std::vector<CAssetsRC> out;
        try {
            parseRcRecordFromJson(text, out);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const CJsonParseError& e) {
            EXPECT_EQ(10340, e.code());
            EXPECT_EQ(0u, std::string(e.what()).find("Failure parsing JSON string near: ")) << e.what();
        }
    }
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
            ++ready;
            while (ready.load() < n) std::this_thread::yield();
            std::vector<CStkNumericCompliance> out;
            parseRcRecordFromJson(text, out);
            if (out.size() == 2 && out[1].m_nStockMax == 4 && &getRecordElementReader() == &getRecordElementReader())
                ++good;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(n, good.load());
}
