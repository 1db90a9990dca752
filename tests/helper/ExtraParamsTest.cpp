// Extra-parameter slots of order parameters, the BSON field test and readers, the JSON text of records and the
// array element loops.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using qnservice::test::CLogCapture;

// Exercises the documents that carry optional records: numbered slots inside an order's extra
// parameters, single record fields, JSON text and arrays of mixed elements. A slot is a field
// named by the decimal value of its type, written by fillExtraParam and found again by
// parserExtraParam or the combination getters, which also want a flag bit. Most tests build a
// document, run one helper and compare the output, including what stays in an output that was
// already filled. Malformed bytes go through the same helpers, with the log captured to see the
// reported failure.
std::vector<std::string> fieldNames(const bson::BSONObj& document)
{
    std::vector<std::string> names;
    // Walks the document in its stored order and keeps repeated names, so a comparison checks both
    // the position of a slot and that it occurs once.
    for (bson::BSONObjIterator it(document); it.more();) {
        names.push_back(it.next().fieldName());
    }
    return names;
}

// The ratio and the multiple are left at their initial DBL_MAX, which several tests rely on as the
// sign of an unset field.
boost::shared_ptr<CSpreadLimitExtraParam> spreadLimit(int type, double limit)
{
    const auto record = boost::make_shared<CSpreadLimitExtraParam>();
    record->m_nType = type;
    record->m_dSpreadLimit = limit;
    return record;
}

// A document that declares its size correctly but whose string element claims far more bytes than it has.
const char kMalformed[] = {12, 0, 0, 0, 2, 'a', 0, '\xff', '\xff', '\xff', 0x7f, 0};

TEST(ExtraParamSlotTest, FillReplacesTheSlotAndPutsItLast)
{
    // The slot name occurs twice here, once with a document and once with a number. Filling has to
    // drop both and append one new slot, so a, 16, b, 16 becomes a, b, 16.
    bson::BSONObj params = BSON("a" << 1 << "16" << BSON("old" << true) << "b" << "x" << "16" << 3);
    ASSERT_TRUE(DataHelper::fillExtraParam(params, KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, spreadLimit(1, 0.05)));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "16"}), fieldNames(params));
    EXPECT_EQ(1, params.getIntField("a"));
    EXPECT_EQ("x", std::string(params.getStringField("b")));

    // Starts empty: the parser makes the record itself and puts it into this pointer.
    boost::shared_ptr<CSpreadLimitExtraParam> read;
    ASSERT_TRUE(parserExtraParam(params, read));
    ASSERT_TRUE(read);
    EXPECT_EQ(1, read->m_nType);
    EXPECT_DOUBLE_EQ(0.05, read->m_dSpreadLimit);
    // Not set by the writer, so it must come back as unset and not as 0.
    EXPECT_EQ(DBL_MAX, read->m_dSpreadLimitRatio);

    // Another type keeps the first slot where it is; an empty record gives an empty document.
    ASSERT_TRUE(DataHelper::fillExtraParam(params, KP_EXTRA_ORDER_PARAM_COMB_EXERCISE, boost::shared_ptr<IData>()));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "16", "32"}), fieldNames(params));
    EXPECT_EQ(bson::kObject, static_cast<int>(params["32"].type()));
    // An empty record still takes up a slot. The slot's presence alone therefore does not say that
    // there is a record to read.
    EXPECT_TRUE(params["32"].embeddedObject().isEmpty());
}

TEST(ExtraParamSlotTest, MalformedDocumentIsLeftAsItWas)
{
    CLogCapture capture(g_QNStdLogger);
    // The object is built straight on the array, so the pointer comparison below shows that it
    // still refers to the same bytes and was not replaced by a half-built document.
    bson::BSONObj params(kMalformed);
    EXPECT_FALSE(DataHelper::fillExtraParam(params, KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, spreadLimit(0, 1.0)));
    EXPECT_EQ(kMalformed, params.objdata());
    EXPECT_TRUE(capture.contains("fillExtraParam type 16 failure."));
}

TEST(ExtraParamSlotTest, PresenceIsTheExactDecimalName)
{
    // The type's value is turned into text and compared as a whole name: 32 matches neither "320"
    // nor "3". The kind of value plays no part, so the text under "64" counts as present, and a
    // "16" inside a sub-document does not.
    const struct {
        bson::BSONObj params;
        EKpExtraOrderParamType type;
        bool present;
    } cases[] = {
        {BSON("32" << bson::BSONObj()), KP_EXTRA_ORDER_PARAM_COMB_EXERCISE, true},
        {BSON("320" << bson::BSONObj()), KP_EXTRA_ORDER_PARAM_COMB_EXERCISE, false},
        {BSON("3" << bson::BSONObj()), KP_EXTRA_ORDER_PARAM_COMB_EXERCISE, false},
        {BSON("64" << "text"), KP_EXTRA_ORDER_PARAM_COMB_STRATEGY, true},
        {BSON("x" << BSON("16" << 1)), KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, false},
        {bson::BSONObj(), KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.present, DataHelper::isExitsExtraType(c.params, c.type)) << c.params.toString();
    }
}

TEST(ExtraParamSlotTest, ParserLeavesTheOutputWithoutADocument)
{
    // The output holds a record before the calls, so a parser that cleared it on failure would be
    // noticed.
    const auto kept = spreadLimit(7, 1.0);
    boost::shared_ptr<CSpreadLimitExtraParam> out = kept;
    EXPECT_FALSE(parserExtraParam(BSON("160" << bson::BSONObj()), out));  // absent
    EXPECT_EQ(kept, out);
    // True means that the slot exists, not that a record was read. After such a result the output
    // may still hold the caller's earlier record, so a caller that needs to know has to start from
    // an empty pointer.
    EXPECT_TRUE(parserExtraParam(BSON("16" << "not a document"), out));  // present, no record made
    EXPECT_EQ(kept, out);
}

TEST(ExtraParamSlotTest, CombinationParametersNeedTheirBit)
{
    const auto exercise = boost::make_shared<COptionCombExerciseParam>();
    exercise->m_strExchangeID = "SH";
    exercise->m_strFirstCode = "10004001";
    exercise->m_nVolume = 3;
    const auto strategy = boost::make_shared<COptionCombStrategyParam>();
    strategy->m_strStrategyCode = "CNSJC";

    // Both records stay in the parameters for the whole loop and just the flags change, so each
    // difference in the results comes from the bits.
    CCodeOrderParam param;
    ASSERT_TRUE(DataHelper::fillExtraParam(param.m_extraParams, KP_EXTRA_ORDER_PARAM_COMB_EXERCISE, exercise));
    ASSERT_TRUE(DataHelper::fillExtraParam(param.m_extraParams, KP_EXTRA_ORDER_PARAM_COMB_STRATEGY, strategy));

    // The bits are the slot types themselves: 96 is 32 + 64 and opens both slots, while 16 belongs
    // to the spread limit and opens neither.
    const struct {
        int flags;
        bool exercise;
        bool strategy;
    } cases[] = {{0, false, false}, {32, true, false}, {64, false, true}, {96, true, true}, {16, false, false}};
    for (const auto& c : cases) {
        param.m_nExtraParamFlags = c.flags;
        const auto readExercise = DataHelper::getCombExerciseParam(param);
        const auto readStrategy = DataHelper::getCombStrategyParam(param);
        // A shared pointer does not turn into bool by itself in a comparison, hence the cast.
        EXPECT_EQ(c.exercise, static_cast<bool>(readExercise)) << c.flags;
        EXPECT_EQ(c.strategy, static_cast<bool>(readStrategy)) << c.flags;
        if (readExercise) {
            EXPECT_TRUE(readExercise->isEqual(*exercise));
        }
        if (readStrategy) {
            EXPECT_EQ("CNSJC", readStrategy->m_strStrategyCode);
        }
    }
    // The bit without the record, or with a value that is no document.
    CCodeOrderParam bare;
    // Both bits are set but there is no slot, so the getter gives an empty pointer. The next lines
    // put a number where a document belongs, with the same result. Callers have to test the
    // pointer even when the bit is set.
    bare.m_nExtraParamFlags = 96;
    EXPECT_FALSE(DataHelper::getCombExerciseParam(bare));
    bare.m_extraParams = BSON("64" << 5);
    EXPECT_FALSE(DataHelper::getCombStrategyParam(bare));
}

TEST(SafeBsonHasFieldTest, ExactNamesAndMalformedDocuments)
{
    CLogCapture capture(g_QNStdLogger);
    const bson::BSONObj document = BSON("a" << 1 << "sub" << BSON("b" << 2) << "c.d" << 3);
    EXPECT_TRUE(DataHelper::safeBsonHasField(document, "a"));
    EXPECT_TRUE(DataHelper::safeBsonHasField(document, "c.d"));
    EXPECT_FALSE(DataHelper::safeBsonHasField(document, "sub.b"));  // no descent
    EXPECT_FALSE(DataHelper::safeBsonHasField(document, "missing"));
    // The name is three bytes with a zero in the middle. Cut off at the zero it would be "a",
    // which exists, so the full length has to be compared.
    EXPECT_FALSE(DataHelper::safeBsonHasField(document, std::string("a\0b", 3)));
    // A field that is simply missing is an ordinary answer and leaves no trace in the log; just
    // the malformed document below is reported, once and as an error.
    EXPECT_TRUE(capture.messages().empty());

    EXPECT_FALSE(DataHelper::safeBsonHasField(bson::BSONObj(kMalformed), "a"));
    EXPECT_EQ((std::vector<std::string>{"safe parse bson failed key:a"}),
              capture.messagesAt(log4cxx::Level::ERROR_INT));
}

TEST(RecordFromBsonFieldTest, MParamIsReadIntoTheGivenRecord)
{
    CCodeOrderParam source;
    source.m_instrument.m_strInstrumentID = "600000";
    source.m_nVolume = 300;
    CCodeOrderParam into;
    into.m_dPrice = 9.5;  // not in the document's way: a whole read resets it
    // The record is read from the sub-document under "m_param". The price set above is not kept:
    // the result equals the source in every compared field.
    EXPECT_TRUE(readRecordFromBsonField(BSON("m_param" << source.toBson()), into));
    EXPECT_TRUE(into.isEqual(source));

    CCodeOrderParam untouched;
    untouched.m_nVolume = 7;
    EXPECT_FALSE(readRecordFromBsonField(BSON("other" << source.toBson()), untouched));
    // As with the slots, a field that is present but no document gives true and leaves the record
    // alone, so the volume of 7 stays.
    EXPECT_TRUE(readRecordFromBsonField(BSON("m_param" << "text"), untouched));
    EXPECT_EQ(7, untouched.m_nVolume);
}

TEST(RecordToJsonTextTest, ReadsBackWithDblMaxAndSubRecords)
{
    // DBL_MAX in the record's own fields.
    const std::string limitText = recordToJsonText(spreadLimit(2, DBL_MAX));
    // Seventeen significant digits are needed here. The sixteen-digit form 1.797693134862316e+308
    // is rounded up past the largest double and would read back as infinity, not as the unset
    // mark.
    EXPECT_NE(std::string::npos, limitText.find("1.7976931348623157e+308")) << limitText;
    EXPECT_EQ(std::string::npos, limitText.find("1.797693134862316e+308")) << limitText;
    // The outermost record is written without its type id, so the reader has to know the class
    // beforehand, as the next lines do by creating it.
    EXPECT_EQ(std::string::npos, limitText.find("_typeId")) << limitText;
    EXPECT_EQ('{', limitText.front());
    EXPECT_EQ('}', limitText.back());
    CSpreadLimitExtraParam back;
    ASSERT_TRUE(back.bsonValueFromObj(bson::fromjson(limitText), true));
    EXPECT_EQ(DBL_MAX, back.m_dSpreadLimit);
    EXPECT_EQ(DBL_MAX, back.m_dSpreadMultiple);
    EXPECT_EQ(2, back.m_nType);

    // A sub-record held as a plain record keeps its type id and reads back as its class.
    const auto command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = 41;
    // This member can hold different record classes, so its text needs the type id to tell the
    // reader which class to create.
    command->m_ibankParam = spreadLimit(1, 0.5);
    const std::string commandText = recordToJsonText(command);
    // Counts the type ids in the text: one for the sub-record and none for the command around it.
    EXPECT_EQ(1u, [&] {
        std::size_t n = 0;
        for (std::size_t at = commandText.find("_typeId"); at != std::string::npos;
             at = commandText.find("_typeId", at + 1)) {
            ++n;
        }
        return n;
    }()) << commandText;
    COrderCommand readCommand;
    ASSERT_TRUE(readCommand.bsonValueFromObj(bson::fromjson(commandText), true));
    EXPECT_TRUE(readCommand.isEqual(*command));
    // Comparing contents is not enough here; the cast shows that the sub-record came back as its
    // concrete class.
    ASSERT_TRUE(boost::dynamic_pointer_cast<CSpreadLimitExtraParam>(readCommand.m_ibankParam));
}

TEST(RecordToJsonTextTest, GbkTextsComeOutAsUtf8AndAnEmptyRecordIsAnEmptyObject)
{
    const auto exercise = boost::make_shared<COptionCombExerciseParam>();
    // Two characters of two bytes each. In the JSON text they take three bytes each, D6 D0
    // becoming E4 B8 AD and B9 FA becoming E5 9B BD.
    exercise->m_strFirstCode = "\xD6\xD0\xB9\xFA";  // 中国 in GBK
    const std::string text = recordToJsonText(exercise);
    EXPECT_NE(std::string::npos, text.find("\xE4\xB8\xAD\xE5\x9B\xBD")) << text;

    EXPECT_EQ("{}", recordToJsonText(boost::shared_ptr<IData>()));
    // Parses the text again to show that the result for an empty pointer is valid JSON and not
    // merely a matching string.
    EXPECT_EQ("{}", bson::fromjson(recordToJsonText(boost::shared_ptr<IData>())).jsonString());
}

TEST(ArrayElementLoopTest, ObjectListKeepsPositions)
{
    const bson::BSONObj document =
        BSON("list" << BSON_ARRAY(BSON("a" << 1) << 5 << BSON_ARRAY(1 << 2)) << "scalar" << 3);
    // Starts with five stale documents so that the result of three shows the list being resized
    // and its old contents replaced.
    std::vector<bson::BSONObj> out(5, BSON("stale" << 1));
    readBsonObjectListElements(document["list"], out);
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(1, out[0].getIntField("a"));
    // The number 5 is no document but still takes its place as an empty one, so an index in the
    // list is the index in the array.
    EXPECT_TRUE(out[1].isEmpty());
    // An array is stored as a document with the fields "0" and "1", so it is accepted as an
    // element with two fields.
    EXPECT_EQ(2, out[2].nFields());

    readBsonObjectListElements(document["scalar"], out);  // no array: untouched
    EXPECT_EQ(3u, out.size());
    // The copies own their bytes.
    std::vector<bson::BSONObj> owned;
    {
        // The source document is gone when the block ends. Elements that merely pointed into it
        // would be read after its bytes were released.
        const bson::BSONObj temporary = BSON("l" << BSON_ARRAY(BSON("x" << "y")));
        readBsonObjectListElements(temporary["l"], owned);
    }
    ASSERT_EQ(1u, owned.size());
    EXPECT_EQ("y", std::string(owned[0].getStringField("x")));
}

TEST(ArrayElementLoopTest, HedgeFuturesPairs)
{
    // The array alternates keys and volumes. In the fourth row A takes 1; 7 is no text, so A stays
    // the current key and its 4 is refused because the first volume of a key is kept; then B takes
    // 6. Fractions are cut toward zero, so -3.7 becomes -3, and a key without a volume after it
    // adds nothing.
    const struct {
        const char* name;
        bson::BSONObj document;
        std::map<std::string, long long> expected;
    } cases[] = {
        {"first value kept", BSON("l" << BSON_ARRAY("IF2401" << 2 << "IF2401" << 5)), {{"IF2401", 2}}},
        {"double truncated", BSON("l" << BSON_ARRAY("IC2403" << 2.9 << "IH2406" << -3.7)),
         {{"IC2403", 2}, {"IH2406", -3}}},
        {"64-bit volume", BSON("l" << BSON_ARRAY("IM" << 5000000000LL)), {{"IM", 5000000000LL}}},
        {"key that is no text keeps the last",
         BSON("l" << BSON_ARRAY("A" << 1 << 7 << 4 << "B" << 6)), {{"A", 1}, {"B", 6}}},
        {"no key before", BSON("l" << BSON_ARRAY(9 << 3)), {{"", 3}}},
        {"value that is no number", BSON("l" << BSON_ARRAY("C" << "x")), {{"C", 0}}},
        {"dangling key", BSON("l" << BSON_ARRAY("D")), {}},
        {"no array", BSON("l" << "IF2401"), {}},
    };
    for (const auto& c : cases) {
        // A fresh map for each row, because a volume already stored under a key is not replaced.
        std::map<std::string, long long> out;
        readHedgeFuturesListElements(c.document["l"], out);
        EXPECT_EQ(c.expected, out) << c.name;
    }
}

TEST(ArrayElementLoopTest, DataRecordsChainOnThePreviousRecord)
{
    CLogCapture capture(g_QNStdLogger);  // the document that names no record is logged
    const auto first = spreadLimit(1, 0.25);
    first->m_dSpreadMultiple = 3.0;
    // The second document names only its type and one field: the rest comes from the record before it.
    const bson::BSONObj document =
        BSON("data" << BSON_ARRAY(first->toBson() << "not a document"
                                                  << BSON("_typeId" << RECORD_SPREAD_LIMIT_EXTRA_PARAM << "type" << 2)
                                                  << bson::BSONObj()));
    // The text element is skipped and takes no place, unlike in the object list: four elements
    // give three records, and an index here need not be the index in the array.
    std::vector<boost::shared_ptr<IData> > out(2);
    readDataRecordListElements(document["data"], out);
    ASSERT_EQ(3u, out.size());
    const auto second = boost::dynamic_pointer_cast<CSpreadLimitExtraParam>(out[1]);
    ASSERT_TRUE(second);
    // The type comes from the second document itself, while the multiple of 3 and the limit of
    // 0.25 are inherited from the record read before it.
    EXPECT_EQ(2, second->m_nType);
    EXPECT_DOUBLE_EQ(3.0, second->m_dSpreadMultiple);
    EXPECT_DOUBLE_EQ(0.25, second->m_dSpreadLimit);
    // Building the second record must not write into the first: that one still equals its source,
    // with type 1.
    EXPECT_TRUE(out[0]->isEqual(*first));
    // The empty document has no type id, so no class can be chosen. It leaves an empty pointer in
    // the list, which callers have to test for.
    EXPECT_FALSE(out[2]);  // a document that names no record
}

}  // namespace
