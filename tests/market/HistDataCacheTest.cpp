/*
 * Exercises the cache of historical volume data: JSON text, files and compressed records go in,
 * and stocks, volume sums, target rates and the file itself come out. Tests build their input with
 * small helpers, load it through the one shared cache instance and query it by market and code.
 * The instance is released before and after each test, because loads add to what it already holds.
 * Failure cases check the exact error text and whether the earlier content survived. The last two
 * tests run loads and queries on several threads under a watchdog, so that a deadlock ends the
 * run.
 */
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/ConfigCollector.h"
#include "market/HistDataCache.h"
#include "records/HistDataRecords.h"
#include "support/CapturingAppender.h"
#include "support/DecimalCommaLocale.h"
#include "support/Watchdog.h"
#include "utils/Compression.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// Two Shanghai stocks and a Hong Kong one, as the history files carry them.
const char* const kHistory = R"({
  // comments are allowed
  "600000": {"Exchange": "Shanghai", "EnableFlag": "1", "Summary": "1.5, 2, 3, 4, 5.5, 6.5, 7.5",
             "09:30-09:31": "1200,0.015", "09:31-09:32": "2400,0.03"},
  "600001": {"Exchange": "Shanghai", "Summary": "1,2,3,4,5,6,7,8,9"},
  "00700": {"Exchange": "HongKong", "10:00-10:01": "5,0.5"},
  "skipped": 12,
  "": {"Exchange": "Shanghai"}
})";

// Works the digest out independently of the cache, as two lower-case hex digits per byte, the form
// m_strMd5 has.
std::string md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string text;
    // Two digits and the terminating zero that snprintf writes.
    char hex[3];
    for (unsigned int k = 0; k < length; ++k) {
        std::snprintf(hex, sizeof hex, "%02x", digest[k]);
        text += hex;
    }
    return text;
}

// Type 1 is zlib and any other value takes LZMA, so callers pass 1 or 3, the two types the cache
// unpacks.
std::string compressed(int type, const std::string& text)
{
    const std::vector<unsigned char> in(text.begin(), text.end());
    std::vector<unsigned char> out;
    const bool ok = type == 1 ? utils::zlibCompress(in, out) : utils::LzmaComp(in, out);
    // ASSERT_TRUE returns without a value and does not compile in a function that returns a
    // string.
    EXPECT_TRUE(ok);
    return std::string(out.begin(), out.end());
}

// Puts the bytes into m_strContent; records that carry them in m_objBinary are built by withBinary
// in the failure test. Type 0 marks plain text.
boost::shared_ptr<CFileInfo> fileInfo(const std::string& content, int type = 0)
{
    boost::shared_ptr<CFileInfo> info = boost::make_shared<CFileInfo>();
    info->m_strContent = content;
    info->m_nCompressType = type;
    return info;
}

// The cache is a process-wide singleton, so it is released on both sides of a test; otherwise the
// counts would include stocks of the test before.
class HistDataCacheTest : public ::testing::Test {
protected:
    void SetUp() override { HistDataCache::release(); }
    void TearDown() override
    {
        HistDataCache::release();
        for (const std::string& path : m_files) {
            std::remove(path.c_str());
        }
    }

    // Asks for the instance on each use, because several tests release it midway and a reference
    // kept across that would be stale.
    HistDataCache& cache() { return *HistDataCache::instance(); }

    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's files. TearDown deletes what is listed in m_files.
    std::string writeFile(const std::string& name, const std::string& content)
    {
        const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_" + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        m_files.push_back(path);
        return path;
    }

    boost::shared_ptr<CHistStockData> stock(const std::string& market, const std::string& code)
    {
        return cache().getHistStockDataPtr(market, code);
    }

    std::vector<std::string> m_files;
};

// `count` Shanghai stocks from the code `first` on, each with two periods of 100.
std::string shanghaiStocks(int first, int count)
{
    // The codes count up from `first`, so ranges that do not overlap give distinct stocks. The
    // whole span from 09:30 to 09:32 sums to 200, the figure the thread test looks for.
    std::string text = "{";
    for (int k = 0; k < count; ++k) {
        text += (k ? ",\"" : "\"") + std::to_string(first + k) +
                "\": {\"Exchange\": \"Shanghai\", \"09:30-09:31\": \"100,0.5\", \"09:31-09:32\": \"100,0.5\"}";
    }
    return text + "}";
}

TEST_F(HistDataCacheTest, StocksOfTheHistoryText)
{
    cache().loadFromString(kHistory);
    const boost::shared_ptr<CHistStockData> a = stock("SH", "600000");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->m_strEnableFlag, "1");
    // Seven numbers, blanks removed.
    EXPECT_DOUBLE_EQ(a->m_dSummary0, 1.5);
    EXPECT_EQ(a->m_nSummary1, 2);
    EXPECT_EQ(a->m_nSummary3, 4);
    EXPECT_DOUBLE_EQ(a->m_dSummary6, 7.5);
    // The text has seven numbers, so the eighth field keeps its 0.0.
    EXPECT_DOUBLE_EQ(a->m_dSummary7, 0.0);
    ASSERT_EQ(a->m_vecVolData.size(), 2u);
    // Times are kept as HHMMSS: "09:30" loses its colon, reads as 930 and is multiplied by 100,
    // giving 93000.
    EXPECT_EQ(a->m_vecVolData[0]->m_nStartTime, 930 * 100);
    EXPECT_EQ(a->m_vecVolData[0]->m_nEndTime, 931 * 100);
    EXPECT_EQ(a->m_vecVolData[0]->m_nPeriodVolume, 1200);
    EXPECT_DOUBLE_EQ(a->m_vecVolData[0]->m_dRatio, 0.015);
    // Nine numbers fill eight fields.
    const boost::shared_ptr<CHistStockData> b = stock("SH", "600001");
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->m_dSummary7, 8.0);
    // A Hong Kong stock is filed under both connect markets, and counted twice.
    EXPECT_EQ(stock("SGT", "00700"), stock("HGT", "00700"));
    ASSERT_TRUE(stock("SGT", "00700"));
    // Two Shanghai stocks and the Hong Kong one under two markets make 4. "skipped" is no object
    // and the last member has an empty code, so neither is filed.
    EXPECT_EQ(cache().getHistStockCount(), 4);
    std::vector<boost::shared_ptr<CHistStockData>> listed;
    cache().getData(listed, 0, "SGT", "");
    // Listing by "SGT" gives two entries, while "HGT" gives none below, although a look-up by code
    // finds the stock under both.
    EXPECT_EQ(listed.size(), 2u);
    listed.clear();
    cache().getData(listed, 0, "HGT", "");
    EXPECT_TRUE(listed.empty());
    cache().getData(listed, 0, "SH", "600001");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], b);
    cache().getData(listed, 0, "", "");
    EXPECT_EQ(listed.size(), 5u);   // appended, not replaced
    // An empty market stands for all markets when the code is empty too. With a code it does not:
    // 600000 is filed under "SH", so this throws.
    EXPECT_THROW(cache().getData(listed, 0, "", "600000"), std::runtime_error);
}

// A host in a decimal-comma locale reads the same history.
TEST_F(HistDataCacheTest, NumbersAreReadInTheClassicLocale)
{
    test::CDecimalCommaLocale comma;
    // Without the locale the numbers would be read as usual and the test would pass without
    // proving its point, so a missing locale is a failure.
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    cache().loadFromString(kHistory);
    const boost::shared_ptr<CHistStockData> a = stock("SH", "600000");
    ASSERT_TRUE(a);
    EXPECT_DOUBLE_EQ(a->m_dSummary0, 1.5);
    EXPECT_DOUBLE_EQ(a->m_dSummary6, 7.5);
    ASSERT_EQ(a->m_vecVolData.size(), 2u);
    // With a decimal comma in force, a locale-bound reader would stop at the point and give 0 for
    // "0.03".
    EXPECT_DOUBLE_EQ(a->m_vecVolData[1]->m_dRatio, 0.03);
}

TEST_F(HistDataCacheTest, MembersOfAStock)
{
    // Each row is the object of one stock, the market it should be filed under, and the first
    // period expected from it; `points` is the number of periods.
    struct Case {
        const char* stockObject;
        const char* market;
        int points;
        double summary0;
        int start;
        int end;
        int volume;
        double ratio;
    };
    // In "9:3:0-x" the colons drop out, 930 * 100 gives the start, and "x" gives an end of 0. In
    // "99999999999-1" the start stops at INT_MAX instead of overflowing when multiplied, and the
    // end is 1 * 100. Volumes are clamped to the int range at both ends, and 1e400 becomes
    // infinity. A name with a dash counts as a period even when it is "-" alone, but its value
    // must be text: the bare number 1200 adds none. Exchange names are case-sensitive, so
    // "shanghai" lands in the empty market.
    for (const Case& c : std::vector<Case>{
             {R"({"Summary": "1,2,3,4,5,6"})", "", 0, 0.0, 0, 0, 0, 0.0},   // six numbers: nothing
             {R"({"Summary": 1.5, "Other": "x", "Exchange": "Tokyo"})", "", 0, 0.0, 0, 0, 0, 0.0},
             {R"({"Exchange": "ShenZhen", "09:30-09:31": "1200"})", "SZ", 1, 0.0, 93000, 93100, 0, 0.0},
             {R"({"Exchange": "shanghai", "09:30-09:31": 1200})", "", 0, 0.0, 0, 0, 0, 0.0},
             // Odd separators and numbers beyond the int range.
             {R"({"9:3:0-x": "99999999999,1e400"})", "", 1, 0.0, 930 * 100, 0, INT_MAX, HUGE_VAL},
             {R"({"-": ",,"})", "", 1, 0.0, 0, 0, 0, 0.0},
             {R"({"99999999999-1": "-99999999999,-0.5"})", "", 1, 0.0, INT_MAX, 100, INT_MIN, -0.5},
             {R"({"Summary": "x,2,,4,5,6,7"})", "", 0, 0.0, 0, 0, 0, 0.0},
         }) {
        SCOPED_TRACE(c.stockObject);
        // Loads add up, so without the release the C1 of an earlier row could still be found.
        HistDataCache::release();
        cache().loadFromString(std::string("{\"C1\": ") + c.stockObject + "}");
        const boost::shared_ptr<CHistStockData> s = stock(c.market, "C1");
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(s->m_dSummary0, c.summary0);
        ASSERT_EQ(static_cast<int>(s->m_vecVolData.size()), c.points);
        if (c.points > 0) {
            EXPECT_EQ(s->m_vecVolData[0]->m_nStartTime, c.start);
            EXPECT_EQ(s->m_vecVolData[0]->m_nEndTime, c.end);
            EXPECT_EQ(s->m_vecVolData[0]->m_nPeriodVolume, c.volume);
            // EXPECT_DOUBLE_EQ treats the largest finite doubles as equal to infinity; the plain
            // comparison insists on HUGE_VAL itself.
            EXPECT_EQ(s->m_vecVolData[0]->m_dRatio, c.ratio);
        }
    }
}

// A stock whose "Exchange" is misspelt or missing is filed under the empty market, where "SZ" misses it with an
// error naming only the code: the load counts them and names the first (member names come in sorted order).
TEST_F(HistDataCacheTest, StocksWithoutAKnownExchangeAreCountedInOneLine)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    cache().loadFromString(R"({"000001": {"Exchange": "Shenzhen", "09:30-10:00": "100,0.5"},
                               "000002": {"09:30-10:00": "100,0.5"},
                               "600000": {"Exchange": "Shanghai", "09:30-10:00": "100,0.5"}})");
    // The two are 000001, whose "Shenzhen" has a small z, and 000002, which has no exchange.
    // 000001 sorts first and is the one named.
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT,
                              "[HDT] [2] stocks have no \"Exchange\" of \"Shanghai\", \"ShenZhen\" or \"HongKong\": "
                              "filed under the empty market, so a look-up by \"SH\", \"SZ\" or \"SGT\" misses them, "
                              "first: stock [000001] Exchange [Shenzhen]"),
              1u);
    EXPECT_TRUE(stock("", "000001"));
    EXPECT_FALSE(stock("SZ", "000001"));
    EXPECT_TRUE(stock("SH", "600000"));
    // Drops the lines of the first load; the check below would otherwise find the old one.
    capture.appender().clear();
    cache().loadFromString(R"({"600000": {"Exchange": "Shanghai", "09:30-10:00": "100,0.5"}})");
    EXPECT_FALSE(capture.contains("Exchange\" of"));
}

// A producer's typo files a 0 that looks like a quiet period; the load names how many and the first, and keeps
// the figures the file gives.
TEST_F(HistDataCacheTest, PeriodsWithoutTheirNumbersAreCountedInOneLine)
{
    // The three periods are "abc" in A, and in B the name "x-y" and the bare number 300. The ".5"
    // in A is a number, "Summary" is no period, and the blank and fraction in C are accepted, so C
    // adds nothing to either count.
    const std::string counted = "[HDT] [3] periods of [2] stocks are no \"HH:MM-HH:MM\": \"volume,ratio\" text of "
                                "numbers: filed with 0 where a number is missing (a value that is no text: skipped), "
                                "first: stock [A] period [09:30-10:00]";
    {
        // The inner block ends this capture before the next one begins, so the second load is
        // judged by its own lines.
        test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
        cache().loadFromString(R"({"A": {"09:30-10:00": "abc,0.1", "10:00-10:30": "20000,.5"},
                                   "B": {"x-y": "100,0.2", "10:00-10:30": 300, "Summary": "x"},
                                   "C": {"09:30-10:00": "30000.67, 0.5", "Exchange": "Tokyo"}})");
        EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, counted), 1u);
        const boost::shared_ptr<CHistStockData> a = stock("", "A");
        ASSERT_TRUE(a);
        ASSERT_EQ(a->m_vecVolData.size(), 2u);
        EXPECT_EQ(a->m_vecVolData[0]->m_nPeriodVolume, 0);
        // The volume that cannot be read becomes 0, but the ratio beside it is kept.
        EXPECT_DOUBLE_EQ(a->m_vecVolData[0]->m_dRatio, 0.1);
        EXPECT_EQ(a->m_vecVolData[1]->m_nPeriodVolume, 20000);
        const boost::shared_ptr<CHistStockData> b = stock("", "B");
        ASSERT_TRUE(b);
        // The value 300 is no text and leaves no period; "x-y" stays, with a start of 0.
        ASSERT_EQ(b->m_vecVolData.size(), 1u);
        EXPECT_EQ(b->m_vecVolData[0]->m_nStartTime, 0);
    }
    // Numbers as atoi and atof read them, fractions and blanks included, are not counted.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    cache().loadFromString(R"({"C": {"09:30-10:00": "30000.67, 0.5", "10:00-10:30": "+5,-.25"}})");
    // Shows that lines of this load are captured at all, so that the absence checked next means
    // something.
    EXPECT_TRUE(capture.contains("[HDT] load data of stocks SUCC"));
    EXPECT_FALSE(capture.contains("periods of"));
}

TEST_F(HistDataCacheTest, PortionOfAPeriod)
{
    // The portion of a period that has passed at time t. At or after the end it is 1, and this is
    // decided before the start is looked at: {50, 50, 50} meets both conditions and gives 1, so an
    // empty period causes no division by zero. At or before the start it is 0, also for {20, 50,
    // 30}, where the end lies before the start. In between it is linear: 25 of 100 gives 0.25.
    struct Case {
        int t, start, end;
        double portion;
    };
    for (const Case& c : std::vector<Case>{{100, 0, 100, 1.0}, {150, 0, 100, 1.0}, {50, 50, 50, 1.0},
                                          {0, 0, 100, 0.0}, {-5, 0, 100, 0.0}, {20, 50, 30, 0.0},
                                          {25, 0, 100, 0.25}}) {
        EXPECT_DOUBLE_EQ(HistDataCache::getRatio(c.t, c.start, c.end), c.portion) << c.t;
    }
    // HHMMSS to seconds since midnight: 9 * 3600 + 30 * 60 = 34200. The latest time of a day gives
    // 86399.
    EXPECT_EQ(HistDataCache::toDaySecond(93000), 9 * 3600 + 30 * 60);
    EXPECT_EQ(HistDataCache::toDaySecond(235959), 86399);
}

TEST_F(HistDataCacheTest, TargetRateAndExpectedVolume)
{
    cache().loadFromString(R"({"A": {"Exchange": "Shanghai", "09:30-09:31": "3,0.25", "09:31-09:32": "9,0.75",
                                      "10:00-10:01": "4000000000,0.5"},
                                "B": {"Exchange": "Shanghai", "09:30-09:31": "2000000000,0.5",
                                      "09:31-09:32": "2000000000,0.5"}})");
    const int s930 = 9 * 3600 + 30 * 60;
    // The span is empty, so there is no volume to divide by; the answer is 0, not NaN.
    EXPECT_DOUBLE_EQ(cache().getTargetRate("SH", "A", s930, s930, s930 + 30), 0.0);
    // Half of the first period of two: 0.125 of 1.0.
    EXPECT_DOUBLE_EQ(cache().getTargetRate("SH", "A", s930, s930 + 120, s930 + 30), 0.125);
    // Half of a volume of 3 at the end, nothing at the start: 1.5 truncated.
    EXPECT_DOUBLE_EQ(cache().getAPV("SH", "A", s930, s930 + 30), 1.0);
    // Both periods lie wholly within the span: 3 + 9 = 12.
    EXPECT_DOUBLE_EQ(cache().getAPV("SH", "A", s930, s930 + 120), 12.0);
    // Sums beyond 32 bits.
    EXPECT_DOUBLE_EQ(cache().getAPV("SH", "B", s930, s930 + 120), 4000000000.0);
    // The third period's 4000000000 does not fit an int and was stored as 2147483647 by the load,
    // so the sum is 12 plus that.
    EXPECT_DOUBLE_EQ(cache().getAPV("SH", "A", s930, 11 * 3600), 12.0 + INT_MAX);   // clamped period volume

    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list. One query has a known code in the wrong
    // market, the other an unknown code.
    for (auto query : {+[](HistDataCache& c) { c.getTargetRate("SZ", "A", 0, 1, 0); },
                       +[](HistDataCache& c) { c.getAPV("SH", "Z", 0, 1); }}) {
        try {
            query(cache());
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("history volume data of stock ["), std::string::npos) << e.what();
        }
    }
    try {
        cache().getAPV("SH", "Z", 0, 1);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "get APV Failed, error: history volume data of stock [Z] not found");
    }
}

// A night span past midnight ends before it starts within the day: the answer is what the sum gives, and that is
// said once per stock; the two parts asked apart add up, and say nothing.
TEST_F(HistDataCacheTest, ASpanThatEndsBeforeItStartsSaysSoOncePerStock)
{
    test::CLogCenterGuard logCenter;
    // Written synchronously, the lines are in the capture by the time the checks read it.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    cache().loadFromString(R"({"nightrb": {"00:00-01:00": "3000,0.25", "21:00-23:00": "9000,0.75"}})");
    const int s2100 = 21 * 3600;
    const int s0100 = 3600;
    // Asked apart, the evening gives 9000 and the time after midnight 3000. Neither span runs
    // backwards, so these calls leave no line in the comparison below.
    EXPECT_DOUBLE_EQ(cache().getAPV("", "nightrb", s2100, 23 * 3600) + cache().getAPV("", "nightrb", 0, s0100),
                     12000.0);
    const double across = cache().getAPV("", "nightrb", s2100, s0100);
    // The second query gives the same answer; the comparison below, which expects a single line,
    // shows that it is not reported again.
    EXPECT_DOUBLE_EQ(across, cache().getAPV("", "nightrb", s2100, s0100));
    // The seconds in the text are 21 * 3600 = 75600 and 3600. The answer is formatted from the
    // value returned, so the test does not fix what a backward span should sum to.
    const std::vector<std::string> line{
        "HistDataCache::getAPV : [] [nightrb] asked from second 75600 to second 3600 of the day, which ends before "
        "it starts (a span past midnight?): " + fmt::format("{}", across) + " answered; each span lies within one "
        "day, so ask the part before midnight and the part after apart and add them"};
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::INFO_INT, "HistDataCache::getAPV"));
    EXPECT_EQ(line, capture.messagesAt(log4cxx::Level::DEBUG_INT, "HistDataCache::getAPV"));
}

TEST_F(HistDataCacheTest, MissingStock)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    // Starts from a record and not from null, so that a look-up which clears or replaces the
    // pointer on a miss would show.
    boost::shared_ptr<CHistStockData> out = boost::make_shared<CHistStockData>();
    const boost::shared_ptr<CHistStockData> before = out;
    cache().getHistStockData(out, "SH", "600000");
    EXPECT_EQ(out, before);
    // This form has no pointer to leave alone and answers a miss with null.
    EXPECT_FALSE(cache().getHistStockDataPtr("SH", "600000"));
    EXPECT_TRUE(capture.contains("Can't find hist stock data for [SH] [600000]"));
}

TEST_F(HistDataCacheTest, FileLoadedAndHandedOnCompressed)
{
    const std::string path = writeFile("history.json", kHistory);
    cache().load(path);
    EXPECT_EQ(cache().getHistStockCount(), 4);

    const boost::shared_ptr<CFileInfo> plain = cache().getFile(0);
    // The record carries the bare file name, without the directory.
    EXPECT_EQ(plain->m_strFileName, path.substr(path.find_last_of('/') + 1));
    EXPECT_EQ(plain->m_strMd5, md5Hex(kHistory));
    EXPECT_EQ(plain->m_strContent, kHistory);
    EXPECT_TRUE(plain->m_objBinary.isEmpty());

    // For both packed types the bytes move from m_strContent into the binary field "content",
    // while the MD5 remains that of the unpacked text.
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        const boost::shared_ptr<CFileInfo> packed = cache().getFile(type);
        EXPECT_TRUE(packed->m_strContent.empty());
        EXPECT_EQ(packed->m_nCompressType, type);
        EXPECT_EQ(packed->m_strMd5, plain->m_strMd5);
        ASSERT_EQ(packed->m_objBinary.getField("content").type(), bson::kBinData);

        // After the release, the four stocks counted below can come from the packed record alone.
        HistDataCache::release();
        cache().load(packed);
        EXPECT_EQ(cache().getHistStockCount(), 4);
        ASSERT_TRUE(stock("SH", "600000"));
        EXPECT_EQ(stock("SH", "600000")->m_vecVolData.size(), 2u);
        // The record was decompressed in place and is the cache's file now.
        EXPECT_EQ(packed->m_nCompressType, 0);
        EXPECT_EQ(cache().getFile(0)->m_strContent, kHistory);
    }

    // Any other type keeps the text as it is.
    HistDataCache::release();
    // Type 2 is neither of the two the cache unpacks, so the content goes to the parser unchanged
    // and the type number is kept.
    cache().load(fileInfo(kHistory, 2));
    EXPECT_EQ(cache().getHistStockCount(), 4);
    EXPECT_EQ(cache().getFile(2)->m_nCompressType, 2);
}

TEST_F(HistDataCacheTest, FailedLoadsAndTheirTexts)
{
    bson::BSONObjBuilder noContent;
    noContent.append("other", 1);
    bson::BSONObjBuilder textContent;
    textContent.append("content", "{}");
    bson::BSONObjBuilder emptyContent;
    // A binary field of length zero passes the check of the field's type and fails one step later,
    // with a text of its own.
    emptyContent.appendBinData("content", 0, bson::BinDataGeneral, "");
    const std::string zlib = compressed(1, kHistory);
    const std::string lzma = compressed(3, kHistory);
    // Input nested 100000 levels deep has to end in the ordinary parse error and must not exhaust
    // the stack.
    std::string deep(100000, '[');

    struct Case {
        boost::shared_ptr<CFileInfo> info;
        std::string error;
    };
    // Leaves m_strContent empty, so that the load turns to the binary object.
    auto withBinary = [](const bson::BSONObj& binary, int type = 0) {
        boost::shared_ptr<CFileInfo> info = fileInfo("", type);
        info->m_objBinary = binary;
        return info;
    };
    const std::vector<Case> cases{
        {boost::shared_ptr<CFileInfo>(), "load from file info Failed, file info is null"},
        {fileInfo(""), "load from file info Failed, binary data is empty"},
        {withBinary(bson::BSONObj()), "load from file info Failed, binary data is empty"},
        {withBinary(noContent.obj()), "load from file info Failed, parse binary data error"},
        {withBinary(textContent.obj()), "load from file info Failed, parse binary data error"},
        {withBinary(emptyContent.obj()), "load from file info Failed, file content after parse binary data is empty"},
        {fileInfo("garbage", 1), "decompress file by type [1] Failed, file_size [7] "},
        {fileInfo(zlib.substr(0, zlib.size() / 2), 1),
         "decompress file by type [1] Failed, file_size [" + std::to_string(zlib.size() / 2) + "] "},
        {fileInfo("garbage", 3), "decompress file by type [3] Failed, file_size [7] "},
        {fileInfo(lzma.substr(0, lzma.size() - 8), 3),
         "decompress file by type [3] Failed, file_size [" + std::to_string(lzma.size() - 8) + "] "},
        {fileInfo("{\"A\": "), "parse json string Failed, error: please check the source data"},
        {fileInfo(deep), "parse json string Failed, error: please check the source data"},
        {fileInfo(std::string("\0{}", 3)), "parse json string Failed, error: please check the source data"},
        {fileInfo("[1, 2, 3]"), "parse json string Failed, error: please check the source data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Fills the cache by both ways of loading before each failure. The count of 2 shows that
        // the second load added to the first.
        cache().loadFromString(R"({"A": {"Exchange": "Shanghai"}})");
        cache().load(fileInfo(R"({"B": {}})"));
        ASSERT_EQ(cache().getHistStockCount(), 2);
        try {
            cache().load(c.info);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        // A failed load empties the cache, also of what earlier loads brought.
        EXPECT_EQ(cache().getHistStockCount(), 0);
        // The file kept by the earlier load is dropped along with the stocks.
        EXPECT_THROW(cache().getFile(0), std::runtime_error);
    }

    // A root that is no object is refused by the JSON library; text after a zero byte is not read.
    EXPECT_THROW(cache().load(fileInfo("[1, 2]")), std::exception);
    // The explicit length of 17 takes in the zero byte: 9 bytes of JSON, the zero and 7 of
    // "garbage". The count of 1 shows that the part before the zero was loaded.
    cache().load(fileInfo(std::string("{\"A\": {}}\0garbage", 17)));
    EXPECT_EQ(cache().getHistStockCount(), 1);
    // A JSON null adds nothing and is no error; the stock from the line before stays.
    cache().load(fileInfo("null"));
    EXPECT_EQ(cache().getHistStockCount(), 1);
}

TEST_F(HistDataCacheTest, FailuresBeforeLoadingLeaveTheCache)
{
    cache().loadFromString(R"({"A": {}})");
    const std::string empty = writeFile("empty.json", "");
    struct Case {
        std::string path;
        std::string error;
    };
    // These fail before any content reaches the cache, so the stock stays, unlike in the failures
    // of loading a record. A file that does not exist gets the same text as an empty one.
    for (const Case& c : std::vector<Case>{
             {"", "load json file Failed, error: file is not given"},
             {empty, "create file info Failed, file of [" + empty + "] is empty"},
             {"/no/such/dir/h.json", "create file info Failed, file of [/no/such/dir/h.json] is empty"},
         }) {
        try {
            cache().load(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        EXPECT_EQ(cache().getHistStockCount(), 1);
    }
    // JSON whose top level is not an object fails with the promised runtime_error, the cache as it was.
    for (const std::string text : {"[1, 2, 3]", "\"text\"", "7"}) {
        try {
            cache().loadFromString(text);
            ADD_FAILURE() << "no exception for " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "parse json string Failed, error: please check the source data") << text;
        }
        EXPECT_EQ(cache().getHistStockCount(), 1) << text;
    }
    // null is the one root besides an object that is accepted.
    EXPECT_NO_THROW(cache().loadFromString("null"));
    try {
        // A stock is loaded, but it came through loadFromString, which keeps no file to hand on,
        // so getFile still reports the cache as not initialised.
        cache().getFile(1);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "[HDT] history data cache is not init");
    }

    // init logs instead of throwing.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    EXPECT_NO_THROW(cache().init("/no/such/dir/h.json"));
    EXPECT_TRUE(capture.contains("[HDT] history data cache init FAILED, error: create file info Failed"));
}

TEST_F(HistDataCacheTest, FilesThatAreNotRegularOrTooLargeAreRefused)
{
    cache().loadFromString(R"({"A": {}})");
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang here.
    const std::string fifo = ::testing::TempDir() + std::to_string(::getpid()) + "_history.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    m_files.push_back(fifo);
    const std::string directory = ::testing::TempDir();
    // The bound comes from the settings: nine bytes hold {"B": {}} exactly.
    const std::string fits = writeFile("fits.json", R"({"B": {}})");
    // One blank more than the file that fits: ten bytes against the limit of nine.
    const std::string over = writeFile("over.json", R"({"B": {} })");
    // Ties the setting to a scope, so it is removed however the test ends and later tests see the
    // default again.
    struct CSizeLimit {
        CSizeLimit() { ConfigCollector::instance()->setSetting("histDataFileSizeLimit", 9); }
        ~CSizeLimit() { ConfigCollector::instance()->removeSetting("histDataFileSizeLimit"); }
    };
    // The optional allows the limit to be lifted in the middle of the test, before the last load.
    std::optional<CSizeLimit> limit;
    limit.emplace();
    // /dev/zero has no end, so a read without a bound would not return. All four are reported as
    // empty, the same text as for a missing file.
    for (const std::string& path : {std::string("/dev/zero"), fifo, directory, over}) {
        try {
            cache().load(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), "create file info Failed, file of [" + path + "] is empty");
        }
        EXPECT_EQ(cache().getHistStockCount(), 1) << path;
    }
    EXPECT_NO_THROW(cache().load(fits));
    // B has no exchange and is therefore filed under the empty market.
    EXPECT_TRUE(stock("", "B"));
    limit.reset();
    EXPECT_NO_THROW(cache().load(over));   // the default bound is far larger
}

TEST_F(HistDataCacheTest, QueriesWhileLoadsRun)
{
    // Generous: under the thread sanitizer on a loaded machine each load of the 300 stocks takes seconds.
    test::CWatchdog watchdog(std::chrono::seconds(280));
    const std::string path = writeFile("big.json", shanghaiStocks(600000, 300));
    cache().load(path);
    // Taken before the threads start; it is only copied from then on.
    const boost::shared_ptr<CFileInfo> packed = cache().getFile(1);

    std::atomic<bool> done{false};
    // The loads start once the querier has asked once, so that its questions overlap them however the threads
    // are scheduled.
    std::atomic<bool> asked{false};
    // Both loading threads hold here until the querier has completed one round.
    const auto waitForTheQuerier = [&] {
        while (!asked.load()) {
            std::this_thread::yield();
        }
    };
    std::thread loader([&] {
        waitForTheQuerier();
        // Odd rounds reload the file; even rounds pass an empty path and throw, so failing loads
        // are mixed in with good ones.
        for (int round = 0; round < 10; ++round) {
            try {
                cache().load(round % 2 ? path : std::string());   // no path: fails before touching the cache
            } catch (const std::runtime_error&) {
                // An exception in an odd round would mean that a real load failed.
                EXPECT_EQ(round % 2, 0);
            }
        }
        done.store(true);
    });
    std::thread fileLoader([&] {
        waitForTheQuerier();
        for (int round = 0; round < 10; ++round) {
            // load unpacks the record in place, so each round needs its own copy; a second load of
            // the same one would find it already unpacked.
            boost::shared_ptr<CFileInfo> info = boost::make_shared<CFileInfo>(*packed);
            cache().load(info);
        }
    });
    std::atomic<long> answered{0};
    std::thread querier([&] {
        const int s930 = 9 * 3600 + 30 * 60;
        // The second condition guarantees at least one full round, on which the waiting threads
        // depend.
        while (!done.load() || !asked.load()) {
            std::vector<boost::shared_ptr<CHistStockData>> out;
            cache().getData(out, 0, "SH", "");
            try {
                // 100 + 100 over both periods. Any other answer, or a throw, is passed over here;
                // the test asks below that the right one came at least once.
                if (cache().getAPV("SH", "600042", s930, s930 + 120) == 200.0) {
                    ++answered;
                }
            } catch (const std::runtime_error&) {
            }
            cache().getHistStockCount();
            try {
                cache().getFile(3);
            } catch (const std::runtime_error&) {
            }
            // Set at the end of the round, after each kind of query has been made once.
            asked.store(true);
        }
    });
    loader.join();
    fileLoader.join();
    querier.join();
    // All loads bring the same 300 codes, so repeating them replaces stocks and does not raise the
    // count.
    EXPECT_EQ(cache().getHistStockCount(), 300);
    EXPECT_GT(answered.load(), 0);
}

// A querier that hands the file on compressed in a loop, against two reloads: both get in while it goes on, and
// every file handed on is wholly one of the files loaded.
TEST_F(HistDataCacheTest, LoadsGetInWhileAQuerierLoops)
{
    test::CWatchdog watchdog(std::chrono::seconds(280));
    std::map<std::string, std::string> md5ByName;   // of the files loaded
    std::vector<std::string> paths;
    // The ranges do not overlap, so the stocks of the three files add up to 900 in the end.
    for (int first : {600000, 700000, 800000}) {
        const std::string text = shanghaiStocks(first, 300);
        paths.push_back(writeFile(std::to_string(first) + ".json", text));
        md5ByName[paths.back().substr(paths.back().find_last_of('/') + 1)] = md5Hex(text);
    }
    // Loaded before the querier starts, so that getFile finds a file from its first call on.
    cache().load(paths[0]);

    std::atomic<bool> stop{false};
    std::atomic<bool> started{false};
    std::atomic<int> mixed{0};
    std::thread querier([&] {
        while (!stop.load()) {
            const boost::shared_ptr<CFileInfo> file = cache().getFile(3);
            const auto found = md5ByName.find(file->m_strFileName);
            // A name from one file with the MD5 of another, or a name not loaded at all, would
            // mean that a reload was seen halfway.
            if (found == md5ByName.end() || found->second != file->m_strMd5) {
                ++mixed;
            }
            started.store(true);
        }
    });

    std::mutex mutex;
    std::condition_variable cond;
    int loaded = 0;
    std::vector<std::thread> loaders;
    for (std::size_t k = 1; k < paths.size(); ++k) {
        // k is captured by value, because the loop variable changes while the thread may still be
        // starting.
        loaders.emplace_back([&, k] {
            // Only once the querier is answering.
            while (!started.load() && !stop.load()) {
                std::this_thread::yield();
            }
            // The load runs outside the mutex, which guards the counter alone, so the two loads do
            // not wait for each other here.
            cache().load(paths[k]);
            std::lock_guard<std::mutex> lock(mutex);
            ++loaded;
            cond.notify_all();
        });
    }
    bool inTime = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a notification that came before the wait began, and wake-ups
        // without one. It returns false if fewer than two loads finished within 120 seconds.
        inTime = cond.wait_for(lock, std::chrono::seconds(120), [&] { return loaded == 2; });
    }
    stop.store(true);   // lets a load still waiting in
    querier.join();
    for (std::thread& loader : loaders) {
        loader.join();
    }
    // Checked after the joins, so a failure leaves no thread running on the test's locals.
    EXPECT_TRUE(inTime) << "the loads waited behind the querier";
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(cache().getHistStockCount(), 900);
}

}  // namespace
}  // namespace qnservice
