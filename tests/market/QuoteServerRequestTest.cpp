// Request documents of the quote server field by field, the reply kinds with their corrupt forms, and the
// typed column readers over a table of BSON types.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "market/QuoteServerReply.h"
#include "market/QuoteServerRequest.h"
#include "net/FakeQuoteServer.h"
#include "record/BsonGlue.h"
#include "support/CapturingAppender.h"
#include "utils/Compression.h"
#include "utils/QNLog.h"
#include "zentar/Zentar.h"

namespace qnservice {
namespace {

// One element reduced to what the tests compare. The value is held as text so that one expectation
// table can mix ints, longs, booleans and strings, and the type stands apart from it.
struct CField {
    std::string name;
    int type;
    std::string value;   // the element's value as JSON text
};

std::vector<CField> fieldsOf(const bson::BSONObj& document)
{
    std::vector<CField> fields;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        const bson::BSONElement element = it.next();
        // Passing false leaves the field name out of the text, since the name is compared on its
        // own. Strict mode writes a 64-bit number as { "$numberLong" : "1" } and a 32-bit one as
        // plain 1, which is why the expected values of longs look like small documents.
        fields.push_back({element.fieldName(), element.type(), element.jsonString(bson::Strict, false)});
    }
    return fields;
}

// Compares by position, so the same fields in another order fail. The size check must be an ASSERT
// because the loop indexes both vectors. It leaves this helper alone, not the calling test, and
// prints the whole document when the counts differ.
void expectFields(const bson::BSONObj& document, const std::vector<CField>& expected)
{
    const std::vector<CField> actual = fieldsOf(document);
    ASSERT_EQ(actual.size(), expected.size()) << document.jsonString();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_EQ(actual[i].value, expected[i].value);
    }
}

TEST(QuoteServerRequestTest, CalendarRequestHasItsEightFieldsInOrder)
{
    // The expected numbers are written out instead of taken from the request class, so a changed
    // constant there fails here. Both arguments show up in the result: "SH" as market and 1 as
    // count.
    expectFields(CQuoteServerRequest::calendarRequest("SH", 1),
                 {{"traderDate", bson::kNumberInt, "0"},
                  {"market", bson::kString, "\"SH\""},
                  {"stock", bson::kString, "\"FFFFFF\""},
                  {"metaId", bson::kNumberInt, "2"},
                  {"period", bson::kNumberLong, "{ \"$numberLong\" : \"86400000\" }"},
                  {"startTime", bson::kNumberLong, "{ \"$numberLong\" : \"631123200000\" }"},
                  {"timeTag", bson::kNumberLong, "{ \"$numberLong\" : \"2147483646000\" }"},
                  {"count", bson::kNumberInt, "1"}});
    EXPECT_EQ(CQuoteServerRequest::calendarRequest("IF", 5).getIntField("count"), 5);
}

TEST(QuoteServerRequestTest, TableAndIndustryRequestsKeepTheirOrders)
{
    expectFields(CQuoteServerRequest::tableRequest("SZ", 2027, CQuoteServerRequest::kLatestTimeTagMs),
                 {{"market", bson::kString, "\"SZ\""},
                  {"stock", bson::kString, "\"XXXXXX\""},
                  {"metaId", bson::kNumberInt, "2027"},
                  {"period", bson::kNumberLong, "{ \"$numberLong\" : \"86400000\" }"},
                  {"timeTag", bson::kNumberLong, "{ \"$numberLong\" : \"2147483646000\" }"},
                  {"compress", bson::kBool, "true"}});
    // Fields around the table fields go through the builder form.
    bson::BSONObjBuilder builder;
    // The builder form adds to a document the caller has begun. With platform_id ahead of the six
    // table fields there are seven, and timeTag moves from index 4 to index 5, where its value is
    // checked below.
    builder.append("platform_id", CQuoteServerRequest::kOptionStrategyPlatformId);
    CQuoteServerRequest::appendTableFields(builder, "SHO", 2007, CQuoteServerRequest::kBondTablesTimeTagMs);
    const std::vector<CField> strategy = fieldsOf(builder.obj());
    ASSERT_EQ(strategy.size(), 7u);
    EXPECT_EQ(strategy[0].name, "platform_id");
    EXPECT_EQ(strategy[5].value, "{ \"$numberLong\" : \"2147483632000\" }");

    // Industry requests share most names with table requests but have an order of their own, with
    // timeTag before metaId and market near the end, and they send compress as false. A comparison
    // by name would not notice two swapped fields.
    expectFields(CQuoteServerRequest::industryRequest(1704211200000LL),
                 {{"platform_id", bson::kNumberInt, "10000"},
                  {"timeTag", bson::kNumberLong, "{ \"$numberLong\" : \"1704211200000\" }"},
                  {"metaId", bson::kNumberInt, "2009"},
                  {"compress", bson::kBool, "false"},
                  {"period", bson::kNumberLong, "{ \"$numberLong\" : \"86400000\" }"},
                  {"market", bson::kString, "\"SH\""},
                  {"stock", bson::kString, "\"XXXXXX\""}});
}

// Two rows named "a" and "b", each with the columns "0" and "1". The row names are not numbers, so
// reading the rows must not depend on their names.
bson::BSONObj sampleTable()
{
    return BSON("a" << BSON("0" << 1 << "1" << "600000") << "b" << BSON("0" << 2 << "1" << "600004"));
}

TEST(QuoteServerReplyTest, EachKindOpensItsFormAndPassesPlainTables)
{
    const bson::BSONObj table = sampleTable();
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(table.objdata());
    std::vector<unsigned char> packed;
    // Packs the raw bytes of the complete document, its length header included, because the reader
    // has to rebuild the document from the inflated bytes alone. The pointer looks into the buffer
    // of table, which therefore has to stay alive up to here.
    ASSERT_TRUE(utils::zlibCompress(std::vector<unsigned char>(begin, begin + table.objsize()), packed));
    bson::BSONObjBuilder zlib;
    zlib.appendBinData("Z", static_cast<int>(packed.size()), mongo::BinDataGeneral, packed.data());

    EXPECT_EQ(CQuoteServerReply::wholeTable(zentar::zentarCompress(table)).woCompare(table), 0);
    EXPECT_EQ(CQuoteServerReply::dailyTable("SZ", zentar::zentarDailyCompress("SZ", table)).woCompare(table), 0);
    EXPECT_EQ(CQuoteServerReply::zlibTable(zlib.obj()).woCompare(table), 0);
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // three lambdas have three different types and the braced list has no common element type to
    // deduce.
    for (const auto& open : {+[](const bson::BSONObj& r) { return CQuoteServerReply::wholeTable(r); },
                             +[](const bson::BSONObj& r) { return CQuoteServerReply::dailyTable("SZ", r); },
                             +[](const bson::BSONObj& r) { return CQuoteServerReply::zlibTable(r); }}) {
        EXPECT_EQ(open(table).woCompare(table), 0);   // no marker: the table itself
    }

    const std::vector<bson::BSONObj> rows = CQuoteServerReply::tableRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_STREQ(rows[1].getStringField("1"), "600004");
    // An empty document is a table without rows and gives an empty vector, not an error.
    EXPECT_TRUE(CQuoteServerReply::tableRows(bson::BSONObj()).empty());
}

TEST(QuoteServerReplyTest, FakeServerFormsOpenWithTheirKinds)
{
    using net::CFakeQuoteServer;
    CFakeQuoteServer server;
    const bson::BSONObj table = sampleTable();
    // Each case stores its table under its own metaId, so the shared server cannot answer one case
    // with the table of another. The opener is a function pointer, to which the captureless
    // lambdas convert.
    struct Case {
        CFakeQuoteServer::EForm form;
        int metaId;
        const char* marker;
        bson::BSONObj (*open)(const bson::BSONObj&);
    } cases[] = {
        {CFakeQuoteServer::FORM_PLAIN, 1, nullptr, [](const bson::BSONObj& r) { return r; }},
        {CFakeQuoteServer::FORM_WHOLE, 2, "Z", [](const bson::BSONObj& r) { return CQuoteServerReply::wholeTable(r); }},
        {CFakeQuoteServer::FORM_DAILY, 3, "Z",
         [](const bson::BSONObj& r) { return CQuoteServerReply::dailyTable("SH", r); }},
        {CFakeQuoteServer::FORM_ZLIB, 4, "Z", [](const bson::BSONObj& r) { return CQuoteServerReply::zlibTable(r); }},
        {CFakeQuoteServer::FORM_KLINE, 5, "B", [](const bson::BSONObj& r) { return zentar::zentarDecompress(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metaId);
        server.setTable("requestByDaily", c.metaId, "SH", table, c.form);
        const bson::BSONObj reply = server.dailyRequestFunction()(CQuoteServerRequest::tableRequest("SH", c.metaId, 0));
        // A null marker means that the reply must not carry "Z"; otherwise the named field must be
        // there. The k-line form is the one case marked by "B", so checking "Z" alone would not do
        // for it.
        EXPECT_EQ(c.marker == nullptr ? !reply.hasField("Z") : reply.hasField(c.marker), true);
        EXPECT_EQ(c.open(reply).woCompare(table), 0);
    }
}

TEST(QuoteServerReplyTest, CorruptRepliesAndRowsRaiseErrors)
{
    // These bytes fail at the zlib header: the low half of the first byte, 'n' or 0x6e, is 14,
    // while deflate needs 8 there.
    const std::vector<unsigned char> garbage = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    bson::BSONObjBuilder notZlib;
    notZlib.appendBinData("Z", static_cast<int>(garbage.size()), mongo::BinDataGeneral, garbage.data());
    std::vector<unsigned char> notBson;
    // Compressing the same eight bytes gives a sound zlib stream with unsound contents, so the
    // failure moves from inflating to reading the document. Taken as a little-endian length, "not
    // " declares 544501614 bytes where there are 8.
    ASSERT_TRUE(utils::zlibCompress(garbage, notBson));
    bson::BSONObjBuilder inflatesToJunk;
    inflatesToJunk.appendBinData("Z", static_cast<int>(notBson.size()), mongo::BinDataGeneral, notBson.data());

    EXPECT_THROW(CQuoteServerReply::zlibTable(BSON("Z" << "text")), std::runtime_error);
    EXPECT_THROW(CQuoteServerReply::zlibTable(notZlib.obj()), std::runtime_error);
    EXPECT_THROW(CQuoteServerReply::zlibTable(inflatesToJunk.obj()), std::runtime_error);
    EXPECT_THROW(CQuoteServerReply::wholeTable(BSON("Z" << 1)), zentar::CZentarError);
    // The daily form is tied to its market: a table packed for "SZ" and opened as "SH" raises an
    // error instead of returning wrong rows.
    EXPECT_THROW(CQuoteServerReply::dailyTable("SH", zentar::zentarDailyCompress("SZ", sampleTable())),
                 zentar::CZentarError);
    // One element that is no row makes the whole call throw, even though row "a" before it is
    // good.
    EXPECT_THROW(CQuoteServerReply::tableRows(BSON("a" << BSON("0" << 1) << "b" << 5)), std::runtime_error);
}

TEST(QuoteServerReplyTest, ZlibBombsStopInflatingAtTheDocumentLimit)
{
    // 40 MiB that deflate to some 40 KiB; cut at three quarters the stream still inflates well past 16 MiB
    // before it breaks off, so only an inflater that stops at the limit names the limit.
    std::vector<unsigned char> packed;
    ASSERT_TRUE(utils::zlibCompress(std::vector<unsigned char>(40u << 20, 0), packed));
    ASSERT_LT(packed.size(), 1u << 20);
    const std::vector<unsigned char> cut(packed.begin(), packed.begin() + packed.size() * 3 / 4);
    std::vector<unsigned char> inflated;
    // Proves that the cut stream does fail in an inflater without a limit. Otherwise the second
    // bomb would test nothing that the first does not.
    ASSERT_FALSE(utils::zlibDecompress(cut, inflated));

    const std::string refusal = "zlib reply: \"Z\" inflates past the BSON limit of 16777216 bytes";
    const std::vector<unsigned char>* const bombs[] = {&packed, &cut};
    for (const std::vector<unsigned char>* bomb : bombs) {
        SCOPED_TRACE(bomb == &packed ? "whole" : "cut");
        bson::BSONObjBuilder builder;
        builder.appendBinData("Z", static_cast<int>(bomb->size()), mongo::BinDataGeneral, bomb->data());
        const bson::BSONObj reply = builder.obj();
        // Built anew for each bomb, so the comparison below sees the lines of one reply alone.
        test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
        try {
            CQuoteServerReply::zlibTable(reply);
            // ADD_FAILURE records a failure without throwing, so the handler below does not
            // swallow it. The try block is spelled out because EXPECT_THROW would not give access
            // to the message.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), refusal);
        }
        // The error is logged exactly once and in the words of the exception. The check stands
        // ahead of the zlibBytes call, so it covers what zlibTable wrote and nothing more.
        EXPECT_EQ(capture.messages(), std::vector<std::string>{refusal});
        std::vector<unsigned char> bytes{1, 2, 3};
        EXPECT_THROW(CQuoteServerReply::zlibBytes(reply, bytes), std::runtime_error);
        // A refused reply leaves the output vector as the caller passed it, with no partly
        // inflated bytes in it.
        EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3}));
    }
}

TEST(QuoteServerReplyTest, ColumnReadersTakeOnlyTheirTypes)
{
    // This is 2147483653, five above 2^31, so it fits a long long but not an int. Read as an int
    // it keeps its low 32 bits and becomes -2147483643, the value expected in row "l".
    const long long big = (1LL << 31) + 5;
    const bson::BSONObj row = BSON("d" << 3.9 << "n" << -3.9 << "i" << 7 << "l" << big << "s" << "12" << "b"
                                       << true << "o" << BSON("x" << 1) << "nan" << std::nan("") << "huge"
                                       << 1e300);
    // For a column that a reader refuses, the expected value is the starting value set in the
    // loop, so the same comparison proves that the output was left alone. Doubles are cut toward
    // zero (3.9 gives 3, -3.9 gives -3), NaN gives 0, and 1e300 stops at the largest value of the
    // target type.
    struct Case {
        const char* column;
        bool asInt;
        int intValue;
        bool asLong;
        long long longValue;
        bool asDouble;
        bool asText;
    } cases[] = {
        {"d", true, 3, true, 3, true, false},
        {"n", true, -3, true, -3, true, false},
        {"i", true, 7, true, 7, true, false},
        {"l", true, static_cast<int>(static_cast<unsigned>(big)), true, big, true, false},
        {"s", false, -1, false, -1, false, true},
        {"b", false, -1, false, -1, false, false},
        {"o", false, -1, false, -1, false, false},
        {"nan", true, 0, true, 0, true, false},
        {"huge", true, INT_MAX, true, LLONG_MAX, true, false},
        {"missing", false, -1, false, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // These starting values must match the -1 and "keep" that the table expects for refused
        // reads. For the double the result of the call is checked, but not the number read.
        int i = -1;
        long long l = -1;
        double d = -1.0;
        std::string s = "keep";
        EXPECT_EQ(readBsonField(row, c.column, i), c.asInt);
        EXPECT_EQ(i, c.intValue);
        EXPECT_EQ(readBsonField(row, c.column, l), c.asLong);
        EXPECT_EQ(l, c.longValue);
        EXPECT_EQ(readBsonField(row, c.column, d), c.asDouble);
        EXPECT_EQ(readBsonField(row, c.column, s), c.asText);
        EXPECT_EQ(s, c.asText ? "12" : "keep");
    }
    long long dotted = 0;
    // A dotted name reaches into a nested document, here field "b" of "a".
    EXPECT_TRUE(readBsonField(BSON("a" << BSON("b" << big)), std::string("a.b"), dotted));
    EXPECT_EQ(dotted, big);
    // A null column name counts as a column that cannot be read and returns false.
    EXPECT_FALSE(readBsonField(row, static_cast<const char*>(nullptr), dotted));
}

}  // namespace
}  // namespace qnservice
