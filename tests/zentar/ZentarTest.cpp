// Compressed table replies: both forms round-trip, documents without the marker pass unchanged, and every kind
// of corrupt reply raises the error after one WARN line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CapturingAppender.h"
#include "utils/Compression.h"
#include "utils/LogCenter.h"
#include "zentar/Zentar.h"

namespace {

using qnservice::test::CLogCapture;
using qnservice::test::CLogCenterGuard;

// A small table of two rows, in which rows and columns are both keyed by their index as text.
bson::BSONObj table()
{
    return BSON("0" << BSON("0" << 1 << "1" << "600000") << "1" << BSON("0" << 2 << "1" << "600004"));
}

// Builds a reply by hand, so a test can place arbitrary bytes under a marker field. The market
// field is added only when a market is given.
bson::BSONObj withBinary(const char* field, const std::vector<unsigned char>& bytes, const char* market = nullptr)
{
    bson::BSONObjBuilder builder;
    builder.appendBinData(field, static_cast<int>(bytes.size()), mongo::BinDataGeneral, bytes.data());
    if (market != nullptr) {
        builder.append("market", market);
    }
    return builder.obj();
}

std::vector<unsigned char> deflate(const std::vector<unsigned char>& raw)
{
    std::vector<unsigned char> packed;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(utils::zlibCompress(raw, packed));
    return packed;
}

std::vector<unsigned char> bytesOf(const bson::BSONObj& document)
{
    // objsize() counts the whole document including its length prefix, so the copy is a complete
    // BSON image that no longer depends on the document.
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(document.objdata());
    return std::vector<unsigned char>(begin, begin + document.objsize());
}

TEST(ZentarTest, BothFormsRoundTripAndUnmarkedDocumentsPassUnchanged)
{
    const bson::BSONObj whole = zentar::zentarCompress(table());
    ASSERT_EQ(whole.getField("Z").type(), mongo::BinData);
    EXPECT_EQ(zentar::zentarDecompress(whole).woCompare(table()), 0);

    const bson::BSONObj kline = zentar::zentarCompress(table(), zentar::kKLineMarker);
    // The second marker stores the data under "B" instead of "Z". Decompression is not told which
    // one was used and has to find it in the document.
    EXPECT_TRUE(kline.hasField("B"));
    EXPECT_EQ(zentar::zentarDecompress(kline).woCompare(table()), 0);

    const bson::BSONObj daily = zentar::zentarDailyCompress("SZ", table());
    EXPECT_STREQ(daily.getStringField("market"), "SZ");
    EXPECT_EQ(zentar::zentarDailyDecompress("SZ", daily).woCompare(table()), 0);

    // Documents without a marker come back equal to what went in, even from the daily form, which
    // does not ask them for a market.
    EXPECT_EQ(zentar::zentarDecompress(table()).woCompare(table()), 0);
    EXPECT_EQ(zentar::zentarDailyDecompress("SZ", table()).woCompare(table()), 0);
    EXPECT_TRUE(zentar::zentarDecompress(bson::BSONObj()).isEmpty());
}

TEST(ZentarTest, CorruptRepliesRaiseTheErrorAfterOneWarning)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    const std::vector<unsigned char> packed = deflate(bytesOf(table()));
    // Cutting the stream in the middle leaves a valid beginning without its end.
    const std::vector<unsigned char> half(packed.begin(), packed.begin() + packed.size() / 2);
    std::vector<unsigned char> wrongSize = bytesOf(table());
    // BSON starts with its total length as four little-endian bytes, so raising byte 0 changes the
    // declared size alone.
    wrongSize[0] = static_cast<unsigned char>(wrongSize[0] + 1);   // declares one byte more than it has
    std::vector<unsigned char> badElement = bytesOf(table());
    // Byte 4 follows the length and holds the type of the first element.
    badElement[4] = 0x7f;   // an element type the format does not know
    // Zeros deflate to a small fraction of their size, so the reply itself is short and the limit
    // is passed only on inflating.
    const std::vector<unsigned char> oversized(static_cast<std::size_t>(bson::kMaxDocumentSize) + 1024, 0);

    struct Case {
        const char* name;
        bson::BSONObj reply;
        // Selects the daily function, which is called for "SH" below. That makes the "SZ" reply a
        // mismatch, and the last row fails for its absent market although its data is intact.
        bool daily;
    } cases[] = {
        {"marker is text", BSON("Z" << "not binary"), false},
        {"marker is a number", BSON("Z" << 5 << "market" << "SH"), true},
        {"truncated deflate", withBinary("Z", half), false},
        {"not deflated at all", withBinary("Z", bytesOf(table())), false},
        {"inflates to a wrong size", withBinary("Z", deflate(wrongSize)), false},
        {"inflates to a bad element", withBinary("B", deflate(badElement)), false},
        {"inflates to nothing", withBinary("Z", deflate({})), false},
        {"over 16 MiB", withBinary("Z", deflate(oversized)), false},
        {"daily of another market", zentar::zentarDailyCompress("SZ", table()), true},
        {"daily without its market", withBinary("Z", packed), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each call makes the single expected entry belong to this row.
        capture.appender().clear();
        EXPECT_THROW(c.daily ? zentar::zentarDailyDecompress("SH", c.reply) : zentar::zentarDecompress(c.reply),
                     zentar::CZentarError);
        const std::vector<qnservice::test::CLogEntry> entries = capture.entries();
        // Has to be fatal, since entries[0] is read next.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, log4cxx::Level::WARN_INT);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(entries[0].message.rfind("zentar: ", 0), 0u) << entries[0].message;
    }
}

}  // namespace
