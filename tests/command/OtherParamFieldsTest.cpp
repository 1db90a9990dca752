// Extension fields written and read through the shared templates: encodings, absent and wrong-typed fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "command/OtherParamFields.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

// Checks fillOtherParam, which puts one named field into a BSON document, and parserBsonParam,
// which gets it back, for integers, texts and whole records. BSON allows a name to occur more than
// once, and a lookup by name would not reveal that, so countNamed and lastName walk the elements
// themselves to prove that a write leaves one element, at the end. The other tests fix what the
// return value means: a read reports whether the field is present, not whether its type fits, and
// a failed write must leave the document's bytes untouched.
int countNamed(const bson::BSONObj& document, const std::string& key)
{
    int n = 0;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        if (key == it.next().fieldName()) {
            ++n;
        }
    }
    return n;
}

// Keeps overwriting the name until the elements run out, so an empty document gives an empty
// string.
std::string lastName(const bson::BSONObj& document)
{
    std::string name;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        name = it.next().fieldName();
    }
    return name;
}

TEST(OtherParamFieldsTest, WritingReplacesEveryEarlierElementAndPlacesTheFieldLast)
{
    bson::BSONObjBuilder builder;
    // The builder does not reject the repeated name. The write has to remove both elements and
    // append the new one, leaving a, b, fk_2042.
    builder.append("fk_2042", 1).append("a", "x").append("fk_2042", 2).append("b", 3.5);
    bson::BSONObj document = builder.obj();
    ASSERT_TRUE(fillOtherParam(document, "fk_2042", 7));
    EXPECT_EQ(1, countNamed(document, "fk_2042"));
    EXPECT_EQ("fk_2042", lastName(document));
    EXPECT_EQ(bson::kNumberInt, document["fk_2042"].type());
    EXPECT_EQ("x", document["a"].String());
    EXPECT_EQ(3.5, document["b"].Number());

    // The first write adds a field that was absent, the second replaces it; both must end with a
    // single element.
    ASSERT_TRUE(fillOtherParam(document, "fk_2036", 1));
    ASSERT_TRUE(fillOtherParam(document, "fk_2036", 2));
    EXPECT_EQ(1, countNamed(document, "fk_2036"));
    EXPECT_EQ("fk_2036", lastName(document));
    int value = 0;
    EXPECT_TRUE(parserBsonParam(document, "fk_2036", value));
    EXPECT_EQ(2, value);
}

TEST(OtherParamFieldsTest, EachKindRoundTripsWithItsOwnElementType)
{
    bson::BSONObj document;
    ASSERT_TRUE(fillOtherParam(document, "i", -5));
    // 1 << 40 does not fit into 32 bits, so narrowing on the way in or out would show.
    ASSERT_TRUE(fillOtherParam(document, "l", static_cast<long long>(1) << 40));
    ASSERT_TRUE(fillOtherParam(document, "t", static_cast<int64_t>(-3)));
    ASSERT_TRUE(fillOtherParam(document, "s", std::string("\xD6\xD0")));
    EXPECT_EQ(bson::kNumberInt, document["i"].type());
    EXPECT_EQ(bson::kNumberLong, document["l"].type());
    EXPECT_EQ(bson::kNumberLong, document["t"].type());
    EXPECT_EQ(bson::kString, document["s"].type());

    int i = 0;
    long long l = 0;
    int64_t t = 0;
    std::string s;
    EXPECT_TRUE(parserBsonParam(document, "i", i));
    EXPECT_TRUE(parserBsonParam(document, "l", l));
    EXPECT_TRUE(parserBsonParam(document, "t", t));
    EXPECT_TRUE(parserBsonParam(document, "s", s));
    EXPECT_EQ(-5, i);
    EXPECT_EQ(static_cast<long long>(1) << 40, l);
    EXPECT_EQ(-3, t);
    EXPECT_EQ("\xD6\xD0", s);
}

TEST(OtherParamFieldsTest, WrongTypesAndAbsentFields)
{
    bson::BSONObjBuilder builder;
    // big is 2^32 + 1. Read as an int it keeps only the low 32 bits, which gives 1; read as a long
    // long it stays whole.
    builder.append("d", 3.9).append("n", -3.9).append("s", "12").append("big", static_cast<long long>(0x100000001LL));
    builder.append("b", true);
    const bson::BSONObj document = builder.obj();

    struct IntCase {
        const char* key;
        bool found;
        int expected;
    };
    // The start value 42 tells two outcomes apart: a present field that is not a number, the bool
    // included, overwrites it with 0 and returns true, while an absent one returns false and
    // leaves 42. Doubles are cut toward zero, so -3.9 gives -3.
    const IntCase intCases[] = {
        {"d", true, 3}, {"n", true, -3}, {"s", true, 0}, {"big", true, 1}, {"b", true, 0}, {"none", false, 42},
    };
    for (const IntCase& c : intCases) {
        int value = 42;
        EXPECT_EQ(c.found, parserBsonParam(document, c.key, value)) << c.key;
        EXPECT_EQ(c.expected, value) << c.key;
    }

    const IntCase wideCases[] = {{"d", true, 3}, {"s", true, 0}, {"none", false, 42}};
    for (const IntCase& c : wideCases) {
        long long value = 42;
        EXPECT_EQ(c.found, parserBsonParam(document, c.key, value)) << c.key;
        EXPECT_EQ(c.expected, value) << c.key;
    }
    long long big = 0;
    EXPECT_TRUE(parserBsonParam(document, "big", big));
    EXPECT_EQ(0x100000001LL, big);

    // A text field of another type is present but leaves the text as it was.
    std::string text = "keep";
    EXPECT_TRUE(parserBsonParam(document, "d", text));
    EXPECT_EQ("keep", text);
    EXPECT_FALSE(parserBsonParam(document, "none", text));
    EXPECT_EQ("keep", text);
    EXPECT_TRUE(parserBsonParam(document, "s", text));
    EXPECT_EQ("12", text);
}

TEST(OtherParamFieldsTest, DottedKeysDescendAndEmptyKeysWriteNothing)
{
    bson::BSONObj document = BSON("sub" << BSON("x" << 4));
    int value = 0;
    EXPECT_TRUE(parserBsonParam(document, "sub.x", value));
    EXPECT_EQ(4, value);

    // copy() takes its own memory, so the later byte comparison does not compare the document with
    // itself.
    const bson::BSONObj before = document.copy();
    EXPECT_FALSE(fillOtherParam(document, "", 1));
    // The cast gives the null key the type of a C string; like the empty key it is refused.
    EXPECT_FALSE(fillOtherParam(document, static_cast<const char*>(nullptr), 1));
    EXPECT_TRUE(before.binaryEqual(document));
}

TEST(OtherParamFieldsTest, AFailedWriteLeavesTheDocumentAsItWas)
{
    // A document whose length fields lie cannot be rebuilt: the write fails and the bytes stay as they were.
    const bson::BSONObj good = BSON("fk_2003" << 1 << "a" << 2);
    std::string raw(good.objdata(), good.objsize());
    // Only the last byte changes, so objsize() still reports the full length and the bytes can be
    // compared afterwards.
    raw[raw.size() - 1] = 0x7f;  // the terminating byte is no longer 0
    // The document is a view of raw's memory and not a copy, so raw must stay alive and unmodified
    // as long as broken is used.
    bson::BSONObj broken(raw.data());
    const std::string before(broken.objdata(), broken.objsize());
    // The field already exists, so a write that removed the old element before failing would be
    // noticed.
    EXPECT_FALSE(fillOtherParam(broken, "fk_2003", 3));
    EXPECT_FALSE(fillOtherParam(broken, "fk_2003", std::string("x")));
    EXPECT_EQ(before, std::string(broken.objdata(), broken.objsize()));
}

// A record field: its own elements as an embedded document, read back only from one.
TEST(OtherParamFieldsTest, RecordFieldsWriteOnceAndReadOnlyFromADocument)
{
    CRateTransferParam first;
    first.m_nOperationType = 3;
    CRateTransferParam second;
    second.m_nOperationType = 9;
    // The nested account makes the round trip cover a record held through a pointer as well as
    // plain numbers.
    second.m_accountInfo = boost::make_shared<CAccountInfo>();
    second.m_accountInfo->m_strAccountID = "a1";

    // The field starts as a text, so the first write also has to change its element type.
    bson::BSONObj document = BSON("fk_2006" << "old" << "x" << 1);
    ASSERT_TRUE(fillOtherParam(document, "fk_2006", first));
    ASSERT_TRUE(fillOtherParam(document, "fk_2006", second));
    EXPECT_EQ(1, countNamed(document, "fk_2006"));
    EXPECT_EQ("fk_2006", lastName(document));
    ASSERT_EQ(bson::kObject, document["fk_2006"].type());
    bson::BSONObjBuilder expected;
    // The expected content comes from the record's own appendElements, which ties the embedded
    // document to that layout; woCompare gives 0 for equal documents.
    second.appendElements(expected);
    EXPECT_EQ(0, document["fk_2006"].embeddedObject().woCompare(expected.obj()));

    CRateTransferParam back;
    EXPECT_TRUE(parserBsonParam(document, "fk_2006", back));
    EXPECT_TRUE(back.isEqual(second));

    // A field of the wrong type returns true but leaves the record as it was, whereas an int would
    // be set to 0. An array does not count as a document, and fk_20066 makes sure the whole name
    // is compared, not just its beginning.
    const struct {
        bson::BSONObj document;
        bool present;
    } others[] = {
        {BSON("fk_2006" << "a record"), true},
        {BSON("fk_2006" << 4), true},
        {BSON("fk_2006" << BSON_ARRAY(BSON("opt" << 1))), true},
        {BSON("fk_20066" << BSON("opt" << 1)), false},
        {bson::BSONObj(), false},
    };
    for (const auto& c : others) {
        CRateTransferParam kept = first;
        EXPECT_EQ(c.present, parserBsonParam(c.document, "fk_2006", kept)) << c.document.toString();
        EXPECT_TRUE(kept.isEqual(first)) << c.document.toString();
    }
}

TEST(OtherParamFieldsTest, AFailedRecordWriteIsLoggedAndLeavesTheDocument)
{
    // The capture has to exist before the write, or the message would be missed.
    test::CLogCapture capture(g_QNStdLogger);
    const bson::BSONObj good = BSON("a" << 2);
    std::string raw(good.objdata(), good.objsize());
    raw[raw.size() - 1] = 0x7f;
    bson::BSONObj broken(raw.data());
    CRateTransferParam record;
    EXPECT_FALSE(fillOtherParam(broken, "cmdCondParam", record));
    // Compares addresses, not content: after the failure the document must still refer to the same
    // buffer and not to a rebuilt one.
    EXPECT_EQ(raw.data(), broken.objdata());
    EXPECT_TRUE(capture.contains("fillOtherParam type cmdCondParam failure."));
}

}  // namespace
}  // namespace qnservice
