// Typed field readers, record writers, element and list readers, field removal and the stock-flag test.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "helper/DataHelper.h"
#include "record/BsonGlue.h"
#include "records/CommandRecords.h"
#include "records/OtcRecords.h"
#include "support/BsonFieldNames.h"
#include "support/CapturingAppender.h"
#include "tessor/TypeManager.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::fieldNames;

// A leg document with the type id, so both the record reader and the order-parameter reader take it.
bson::BSONObj legDocument(const bson::BSONObj& fields)
{
    bson::BSONObjBuilder b;
    // The cast makes the builder write a plain integer instead of depending on how it treats the
    // enum type.
    b.append("_typeId", static_cast<int>(RECORD_CODE_ORDER_PARAM));
    b.appendElements(fields);
    return b.obj();
}

// ---- readBsonField -------------------------------------------------------------------------------------------

TEST(BsonGlueTest, ReadIntConvertsNumbersAndRefusesOtherTypes)
{
    // Shows that wide integers and large doubles are treated differently. This 64-bit value keeps
    // only its low 32 bits and gives 1, while the doubles 1e12 and -1e12 are held at INT_MAX and
    // INT_MIN.
    const long long twoPow32Plus1 = (1LL << 32) + 1;
    const bson::BSONObj doc = BSON("pos" << 3.9 << "neg" << -3.9 << "wide" << twoPow32Plus1 << "int" << 7
                                         << "nan" << std::nan("") << "huge" << 1e12 << "tiny" << -1e12
                                         << "text" << "12" << "flag" << true << "sub" << BSON("x" << 1));
    // A value of -99 means that the output was not touched, which is expected for each row that is
    // not found. NaN is found and gives 0, and fractions are cut towards zero, so -3.9 gives -3.
    struct Case {
        const char* name;
        bool found;
        int value;
    } cases[] = {
        {"pos", true, 3},        {"neg", true, -3},    {"wide", true, 1},  {"int", true, 7},
        {"nan", true, 0},        {"huge", true, INT_MAX}, {"tiny", true, INT_MIN},
        {"text", false, -99},    {"flag", false, -99}, {"sub", false, -99}, {"missing", false, -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int out = -99;
        EXPECT_EQ(readBsonField(doc, c.name, out), c.found);
        EXPECT_EQ(out, c.value);
        // The std::string overload must agree with the const char* one on both the result and the
        // output, so it gets a variable of its own.
        int viaString = -99;
        EXPECT_EQ(readBsonField(doc, std::string(c.name), viaString), c.found);
        EXPECT_EQ(viaString, c.value);
    }
    int out = -99;
    // The cast selects the const char* overload. A null name counts as a missing field and leaves
    // the output alone.
    EXPECT_FALSE(readBsonField(doc, static_cast<const char*>(nullptr), out));
    EXPECT_EQ(out, -99);
}

TEST(BsonGlueTest, ReadDoubleTextAndListTakeOnlyTheirTypes)
{
    // The value 5000000000 does not fit in 32 bits, so reading it as 5e9 shows that the double
    // reader does not go through int.
    const bson::BSONObj doc = BSON("d" << 2.5 << "i" << 4 << "l" << 5000000000LL << "s" << "abc"
                                       << "a" << BSON_ARRAY(1 << "two" << 3.0) << "o" << BSON("k" << 1));
    double d = -1;
    EXPECT_TRUE(readBsonField(doc, "d", d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_TRUE(readBsonField(doc, "i", d));
    EXPECT_DOUBLE_EQ(d, 4.0);
    EXPECT_TRUE(readBsonField(doc, "l", d));
    EXPECT_DOUBLE_EQ(d, 5e9);
    // The successful reads above have changed d, so it is set back to make a write by either
    // failing read visible.
    d = -1;
    EXPECT_FALSE(readBsonField(doc, "s", d));
    EXPECT_FALSE(readBsonField(doc, "missing", d));
    EXPECT_DOUBLE_EQ(d, -1);

    std::string s = "kept";
    EXPECT_FALSE(readBsonField(doc, "d", s));  // a number is no text
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(readBsonField(doc, "s", s));
    EXPECT_EQ(s, "abc");

    // The elements point into the buffer of doc and hold no copy, so doc has to outlive this list.
    std::vector<bson::BSONElement> list;
    EXPECT_FALSE(readBsonField(doc, "o", list));  // a document is no array
    EXPECT_TRUE(list.empty());
    ASSERT_TRUE(readBsonField(doc, "a", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Int(), 1);
    EXPECT_EQ(list[1].String(), "two");
    EXPECT_DOUBLE_EQ(list[2].Double(), 3.0);
}

TEST(BsonGlueTest, DottedNamesDescendOnlyIntoSubDocuments)
{
    // The last field is literally named "a.b" and holds 77. It is a decoy: the dotted lookup must
    // go through the sub-document a and reach the document with c instead.
    const bson::BSONObj doc = BSON("a" << BSON("b" << BSON("c" << 9) << "n" << 1.5) << "x" << 4
                                       << "arr" << BSON_ARRAY(BSON("b" << 1)) << "a.b" << 77);
    int out = -1;
    EXPECT_TRUE(readBsonField(doc, "a.b.c", out));
    EXPECT_EQ(out, 9);
    double d = 0;
    EXPECT_TRUE(readBsonField(doc, "a.n", d));
    EXPECT_DOUBLE_EQ(d, 1.5);

    // Reset once for the four refusals that follow; if any of them wrote, the check after them
    // would no longer see -1.
    out = -1;
    EXPECT_FALSE(readBsonField(doc, "x.b", out));      // the first part is a number
    EXPECT_FALSE(readBsonField(doc, "arr.0.b", out));  // arrays are not descended into
    EXPECT_FALSE(readBsonField(doc, "a.zz", out));
    EXPECT_FALSE(readBsonField(doc, "a.b", out));      // found, but a document
    EXPECT_EQ(out, -1);
    // The lookup itself succeeds and returns the sub-document, so the false from the int reader
    // for the same name is caused by the type and not by the path.
    EXPECT_TRUE(getBsonFieldDotted(doc, "a.b").isABSONObj());
}

// ---- Writers -------------------------------------------------------------------------------------------------

TEST(BsonGlueTest, AppendDataObjectWritesTheRecordOrAnEmptyDocument)
{
    boost::shared_ptr<CCodeOrderParam> leg(new CCodeOrderParam());
    leg->m_dPrice = 12.5;
    leg->m_instrument.m_strInstrumentID = "600000";

    bson::BSONObjBuilder b;
    appendDataObject(b, "leg", leg);
    // A null record still writes its field, as an empty document, so a reader finds the name and,
    // in an array, the following positions do not shift.
    appendDataObject(b, "none", boost::shared_ptr<IData>());
    {
        // The inner block ends the array before the outer builder is used again. While a sub-array
        // is open it writes into the buffer of b, so b must not be appended to or finished.
        bson::BSONArrayBuilder arr(b.subarrayStart("list"));
        appendDataObject(arr, leg);
        appendDataObject(arr, boost::shared_ptr<IData>());
        arr.done();
    }
    const bson::BSONObj doc = b.obj();

    ASSERT_EQ(doc["leg"].type(), bson::kObject);
    // Compares the bytes, so a different field order or number type would fail even if the values
    // were equal.
    EXPECT_TRUE(doc["leg"].embeddedObject().binaryEqual(leg->toBson()));
    ASSERT_EQ(doc["none"].type(), bson::kObject);
    EXPECT_TRUE(doc["none"].embeddedObject().isEmpty());

    ASSERT_EQ(doc["list"].type(), bson::kArray);
    const bson::BSONObj list = doc["list"].embeddedObject();
    EXPECT_EQ(fieldNames(list), (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(list["0"].embeddedObject().binaryEqual(leg->toBson()));
    EXPECT_TRUE(list["1"].embeddedObject().isEmpty());

    // The written record reads back as an equal record.
    const boost::shared_ptr<IData> back = TypeManager::instance()->parse(doc["leg"].embeddedObject().getOwned());
    ASSERT_TRUE(back);
    // Closes the circle: the type manager picks the record class from the document alone, and the
    // result must equal the record that was written.
    EXPECT_TRUE(back->isEqual(*leg));
}

// ---- Element readers -----------------------------------------------------------------------------------------

TEST(BsonGlueTest, SubDocumentReaderKeepsAnOwnedCopy)
{
    bson::BSONObj out = BSON("old" << 1);
    {
        const bson::BSONObj doc = BSON("o" << BSON("k" << "v") << "a" << BSON_ARRAY(1 << 2) << "n" << 5);
        bsonValueFromElement(doc["n"], out);
        EXPECT_TRUE(out.binaryEqual(BSON("old" << 1)));  // a number leaves it
        bsonValueFromElement(doc["a"], out);
        // An array is accepted as a document, since BSON stores it as one with the positions as
        // field names; its two elements become two fields.
        EXPECT_EQ(out.nFields(), 2);
        bsonValueFromElement(doc["o"], out);
    }
    // The source document is gone; the copy stays readable.
    EXPECT_TRUE(out.isOwned());
    EXPECT_EQ(out["k"].String(), "v");
}

// Unlike readBsonField, which refuses a string and leaves the output as it was, this converter
// overwrites it with 0. The numbers convert in the same way: -7.8 gives -7, and 2 to the power of
// 32 plus 5 gives 5.
TEST(BsonGlueTest, IntReaderGivesZeroForOtherTypes)
{
    const bson::BSONObj doc = BSON("d" << -7.8 << "l" << ((1LL << 32) + 5) << "s" << "9");
    int out = 100;
    bsonValueFromElement(doc["d"], out);
    EXPECT_EQ(out, -7);
    bsonValueFromElement(doc["l"], out);
    EXPECT_EQ(out, 5);
    bsonValueFromElement(doc["s"], out);
    EXPECT_EQ(out, 0);
}

TEST(BsonGlueTest, RecordReaderTakesMissingFieldsFromThePreviousRecord)
{
    const bson::BSONObj first = legDocument(BSON("prz" << 10.0 << "opt" << 23));
    // Leaves out "opt", so the operation type read from this document tells whether a base record
    // was used: 23 with one, the default -1 without.
    const bson::BSONObj later = legDocument(BSON("prz" << 11.0));
    const bson::BSONObj doc = BSON("a" << first << "b" << later << "n" << 3);

    boost::shared_ptr<IData> previous;
    // The start of a chain: with the first flag set and no previous record, the document is read
    // on its own, and its result becomes the base for the next read.
    bsonValueFromElement(doc["a"], previous, true, nullptr);
    ASSERT_TRUE(boost::dynamic_pointer_cast<CCodeOrderParam>(previous));

    boost::shared_ptr<IData> chained;
    bsonValueFromElement(doc["b"], chained, false, &previous);
    boost::shared_ptr<CCodeOrderParam> leg = boost::dynamic_pointer_cast<CCodeOrderParam>(chained);
    ASSERT_TRUE(leg);
    EXPECT_DOUBLE_EQ(leg->m_dPrice, 11.0);
    EXPECT_EQ(leg->m_nOperationType, 23);  // from the previous record

    // The first flag, or no previous record, reads the document whole.
    for (bool first : {true, false}) {
        // The first pass sets the flag and offers a usable previous record, which must be ignored.
        // The second clears the flag but points to an empty record pointer, which must count as
        // having no base.
        boost::shared_ptr<IData> whole;
        const boost::shared_ptr<IData> none;
        bsonValueFromElement(doc["b"], whole, first, first ? &previous : &none);
        leg = boost::dynamic_pointer_cast<CCodeOrderParam>(whole);
        ASSERT_TRUE(leg);
        EXPECT_EQ(leg->m_nOperationType, -1);
    }

    // No document: the library's error reaches the caller and the output is untouched.
    boost::shared_ptr<IData> kept = previous;
    // A try block is used instead of a throw macro because the text of the error is checked as
    // well as the fact that one is raised.
    try {
        bsonValueFromElement(doc["n"], kept, true, nullptr);
        ADD_FAILURE() << "no error for a number element";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("expected an object"), std::string::npos) << e.what();
    }
    EXPECT_EQ(kept, previous);
}

TEST(BsonGlueTest, OrderParamReaderReadsOnlyDocuments)
{
    // The document "o" carries no type id. This reader can still take it because the record type
    // is fixed, whereas the reader for IData needs the id.
    const bson::BSONObj doc = BSON("o" << BSON("prz" << 3.5) << "s" << "leg" << "a" << BSON_ARRAY(1));
    boost::shared_ptr<CCodeOrderParam> out(new CCodeOrderParam());
    const boost::shared_ptr<CCodeOrderParam> before = out;
    bsonValueFromElement(doc["s"], out);
    bsonValueFromElement(doc["a"], out);
    EXPECT_EQ(out, before);
    bsonValueFromElement(doc["o"], out);
    ASSERT_TRUE(out);
    // A new record is created instead of filling the old one, so anyone still holding the earlier
    // pointer sees no change.
    EXPECT_NE(out, before);
    EXPECT_DOUBLE_EQ(out->m_dPrice, 3.5);
}

TEST(BsonGlueTest, ConvertersAreOneObjectAcrossThreads)
{
    const void* expectedInt = &bsonValueReaderInstance<int>();
    const void* expectedRecord = &bsonValueReaderInstance<boost::shared_ptr<IData> >();
    const bson::BSONObj doc = BSON("v" << 41.9);
    std::vector<std::thread> threads;
    // One int for each thread, not a vector of bool, whose elements share bytes and could not be
    // written by several threads at once without a race.
    std::vector<int> ok(8, 0);
    for (size_t t = 0; t < ok.size(); ++t) {
        // The index is captured by value because the loop changes it while the thread runs. The
        // rest is captured by reference, which is valid because the threads are joined before
        // those variables go away.
        threads.emplace_back([&, t] {
            bool same = true;
            for (int i = 0; i < 2000; ++i) {
                same = same && &bsonValueReaderInstance<int>() == expectedInt &&
                       &bsonValueReaderInstance<boost::shared_ptr<IData> >() == expectedRecord;
                int out = 0;
                bsonValueFromElement(doc["v"], out);
                same = same && out == 41;
            }
            ok[t] = same ? 1 : 0;
        });
    }
    for (std::thread& t : threads) {
        // All threads must be joined before ok is read, and a std::thread destroyed while still
        // joinable would end the process.
        t.join();
    }
    EXPECT_EQ(ok, std::vector<int>(ok.size(), 1));
}

// ---- List and sub-document readers ---------------------------------------------------------------------------

TEST(BsonGlueTest, ListOfThreeDocumentsChainsEachOnTheOneBefore)
{
    const bson::BSONObj doc =
        BSON("m_params" << BSON_ARRAY(legDocument(BSON("prz" << 10.0 << "opt" << 23 << "num" << 100LL))
                                      << legDocument(BSON("prz" << 11.0))
                                      << legDocument(BSON("opt" << 24))));
    CCodeOrderParamPtrVector legs;
    ASSERT_TRUE(readRecordListFromBsonField(doc, "m_params", legs));
    ASSERT_EQ(legs.size(), 3u);
    for (const auto& leg : legs) {
        ASSERT_TRUE(leg);
    }
    EXPECT_DOUBLE_EQ(legs[0]->m_dPrice, 10.0);
    EXPECT_EQ(legs[0]->m_nOperationType, 23);
    // The second is read with the first as its base, the third with the second.
    EXPECT_DOUBLE_EQ(legs[1]->m_dPrice, 11.0);
    EXPECT_EQ(legs[1]->m_nOperationType, 23);
    EXPECT_EQ(legs[1]->m_nVolume, 100);
    // The third document names only "opt". Its price 11.0 comes from the second leg, and its
    // volume 100 comes from the first leg by way of the second, so values travel through the whole
    // chain.
    EXPECT_DOUBLE_EQ(legs[2]->m_dPrice, 11.0);
    EXPECT_EQ(legs[2]->m_nOperationType, 24);
    EXPECT_EQ(legs[2]->m_nVolume, 100);
}

TEST(BsonGlueTest, ListEntryThatIsNoDocumentLeavesAnEmptyPosition)
{
    const bson::BSONObj doc =
        BSON("m_params" << BSON_ARRAY(legDocument(BSON("opt" << 23)) << 5 << legDocument(BSON("prz" << 2.0))));
    // Stale content of an earlier read must not survive at the empty position.
    CCodeOrderParamPtrVector legs(5, boost::shared_ptr<CCodeOrderParam>(new CCodeOrderParam()));
    ASSERT_TRUE(readRecordListFromBsonField(doc, "m_params", legs));
    // The list shrinks from five entries to three, one for each array element, so positions in the
    // list still match those in the array even where nothing could be read.
    ASSERT_EQ(legs.size(), 3u);
    ASSERT_TRUE(legs[0]);
    EXPECT_FALSE(legs[1]);
    ASSERT_TRUE(legs[2]);
    // Its base position is empty, so the third is read whole.
    EXPECT_EQ(legs[2]->m_nOperationType, -1);
    EXPECT_DOUBLE_EQ(legs[2]->m_dPrice, 2.0);
}

TEST(BsonGlueTest, ListFieldMissingOrNotAnArray)
{
    const boost::shared_ptr<CCodeOrderParam> marker(new CCodeOrderParam());
    const bson::BSONObj doc = BSON("one" << legDocument(BSON("opt" << 1)) << "empty" << bson::BSONArray());
    CCodeOrderParamPtrVector legs(1, marker);
    // False is kept for a field that does not exist; a field of the wrong type gives true, so the
    // result alone does not tell that legs were read.
    EXPECT_FALSE(readRecordListFromBsonField(doc, "missing", legs));
    EXPECT_TRUE(readRecordListFromBsonField(doc, "one", legs));  // present: true, but nothing read
    ASSERT_EQ(legs.size(), 1u);
    EXPECT_EQ(legs[0], marker);
    EXPECT_TRUE(readRecordListFromBsonField(doc, "empty", legs));
    // An empty array does clear the list, in contrast to the non-array field above, which leaves
    // the marker in place.
    EXPECT_TRUE(legs.empty());

    // The list converter reads the same way.
    legs.assign(1, marker);
    // The converter gives no result to check, so the unchanged size is the only sign that the
    // non-array element was ignored.
    bsonValueFromElement(doc["one"], legs);
    EXPECT_EQ(legs.size(), 1u);
}

TEST(BsonGlueTest, ParamSubDocument)
{
    bson::BSONObj out = BSON("old" << true);
    EXPECT_FALSE(getBsonObjectField(BSON("other" << 1), out));
    // True only says that "m_param" exists. The field holds a number here, so the output keeps its
    // old document, and a caller cannot take true as proof of a fresh value.
    EXPECT_TRUE(getBsonObjectField(BSON("m_param" << 3), out));
    EXPECT_TRUE(out.binaryEqual(BSON("old" << true)));
    EXPECT_TRUE(getBsonObjectField(BSON("m_param" << BSON("prz" << 1.0)), out));
    EXPECT_TRUE(out.binaryEqual(BSON("prz" << 1.0)));
}

TEST(BsonGlueTest, NewRecordFromField)
{
    const bson::BSONObj doc = BSON("tocparam" << BSON("bnstype" << 1082 << "tocVolume" << 3.0) << "text" << "x"
                                              << "outer" << BSON("inner" << BSON("bnstype" << 7)));
    boost::shared_ptr<CTransferOfCustodyParam> out;
    // Without a name the reader looks for "tocparam" for this record type; the last case of this
    // test shows that "otcParam" is not accepted in its place.
    EXPECT_TRUE(newRecordFromBsonField(doc, out));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->m_nBusinessType, 1082);
    EXPECT_DOUBLE_EQ(out->m_dVolume, 3.0);

    const boost::shared_ptr<CTransferOfCustodyParam> before = out;
    EXPECT_TRUE(newRecordFromBsonField<CTransferOfCustodyParam>(doc, "text", out));  // present but a string
    EXPECT_EQ(out, before);
    EXPECT_FALSE(newRecordFromBsonField<CTransferOfCustodyParam>(doc, "missing", out));
    EXPECT_EQ(out, before);
    // Dotted names work here too. A successful read sets a new record, while the string field
    // above, though reported as present, left the old pointer.
    EXPECT_TRUE(newRecordFromBsonField<CTransferOfCustodyParam>(doc, "outer.inner", out));
    ASSERT_TRUE(out);
    EXPECT_NE(out, before);
    EXPECT_EQ(out->m_nBusinessType, 7);

    boost::shared_ptr<CTransferOfCustodyParam> none;
    EXPECT_FALSE(newRecordFromBsonField(BSON("otcParam" << BSON("x" << 1)), none));
    EXPECT_FALSE(none);
}

// ---- eraseBsonParam ------------------------------------------------------------------------------------------

TEST(BsonGlueTest, EraseRemovesEveryElementOfTheName)
{
    // The builder does not object to repeated names, which makes it possible to have "dup" twice,
    // once as a number and once as a document. Removal has to take both and must leave "dupe",
    // which only begins the same way.
    bson::BSONObjBuilder b;
    b.append("a", 1);
    b.append("dup", 2);
    b.append("b", "x");
    b.append("dup", BSON("k" << 1));
    b.append("dupe", 3);
    bson::BSONObj doc = b.obj();

    EXPECT_TRUE(DataHelper::eraseBsonParam(doc, "dup"));
    EXPECT_EQ(fieldNames(doc), (std::vector<std::string>{"a", "b", "dupe"}));
    EXPECT_EQ(doc["b"].String(), "x");

    // A copy with its own buffer is needed, since the calls below are given doc itself and may
    // change it.
    const bson::BSONObj before = doc.copy();
    EXPECT_FALSE(DataHelper::eraseBsonParam(doc, std::string("absent")));
    EXPECT_TRUE(doc.binaryEqual(before));
    EXPECT_FALSE(DataHelper::eraseBsonParam(doc, "du"));  // exact names only
    EXPECT_FALSE(DataHelper::eraseBsonParam(doc, ""));
    EXPECT_FALSE(DataHelper::eraseBsonParam(doc, static_cast<const char*>(nullptr)));
    // The name has a zero byte in the middle. Cut there it would be "a", which the document does
    // contain, so false shows that the full three characters were considered.
    EXPECT_FALSE(DataHelper::eraseBsonParam(doc, std::string("a\0b", 3)));
    EXPECT_TRUE(doc.binaryEqual(before));

    EXPECT_TRUE(DataHelper::eraseBsonParam(doc, std::string("dupe")));
    EXPECT_EQ(fieldNames(doc), (std::vector<std::string>{"a", "b"}));
}

TEST(BsonGlueTest, EraseLeavesAMalformedDocumentUntouched)
{
    // {"a": int32 1} whose end marker is missing: the declared length says the document goes on.
    static const char bytes[] = {12, 0, 0, 0, 0x10, 'a', 0, 1, 0, 0, 0, 0x10};
    // This constructor only wraps the bytes and does not copy them, so the array has to outlive
    // doc.
    bson::BSONObj doc(bytes);
    test::CLogCenterGuard centre;
    test::CLogCapture capture(g_QNStdLogger);
    EXPECT_FALSE(DataHelper::eraseBsonParam(doc, "a"));
    // The same buffer address shows that no rebuilt document was put in place after the failure,
    // which is reported only by the false result and the log line checked next.
    EXPECT_EQ(doc.objdata(), bytes);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"eraseBsonParam type a failure."});
}

// ---- Stock flag ----------------------------------------------------------------------------------------------

TEST(BsonGlueTest, StockFlagOnlyForATrueBoolean)
{
    // Nothing is converted here: the number 1 and the text "true" count as no flag, just like a
    // missing field or an empty document.
    EXPECT_TRUE(hasStockFlag(BSON("stockFlag" << true)));
    EXPECT_FALSE(hasStockFlag(BSON("stockFlag" << false)));
    EXPECT_FALSE(hasStockFlag(BSON("stockFlag" << 1)));
    EXPECT_FALSE(hasStockFlag(BSON("stockFlag" << "true")));
    EXPECT_FALSE(hasStockFlag(BSON("other" << true)));
    EXPECT_FALSE(hasStockFlag(bson::BSONObj()));
}

}  // namespace
}  // namespace qnservice
