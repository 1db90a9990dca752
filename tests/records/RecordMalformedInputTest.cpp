// Documents that are broken, mistyped, unknown or hostile give no record and leave records as they were.

#include <random>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "RecordFill.h"
#include "records/Records.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

TypeManager* types()
{
    return TypeManager::instance();
}

std::string bytesOf(const bson::BSONObj& document)
{
    return std::string(document.objdata(), static_cast<size_t>(document.objsize()));
}

boost::shared_ptr<IData> filledPosition()
{
    const boost::shared_ptr<IData> record = types()->create(RECORD_POSITION_DETAIL);
    test::fillRecord(*record, 5, 0);
    return record;
}

TEST(RecordMalformedInput, EveryTruncationOfADocumentIsRefused)
{
    const std::string bytes = bytesOf(filledPosition()->toBson());
    ASSERT_TRUE(types()->parse(bytes.data(), bytes.size()));
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(types()->parse(bytes.data(), length)) << length;
    }
    EXPECT_FALSE(types()->parse(nullptr, bytes.size()));
}

TEST(RecordMalformedInput, DeclaredSizeBeyondTheBytesIsRefused)
{
    std::string bytes = bytesOf(filledPosition()->toBson());
    const int32_t larger = static_cast<int32_t>(bytes.size() + 64);
    bytes.replace(0, 4, reinterpret_cast<const char*>(&larger), 4);
    EXPECT_FALSE(types()->parse(bytes.data(), bytes.size()));
}

TEST(RecordMalformedInput, FieldsOfTheWrongTypeAreRefused)
{
    const std::vector<std::pair<const char*, bson::BSONObj>> cases = {
        {"text for a volume", BSON("_typeId" << 542 << "volumeTotal"
                                             << "100")},
        {"number for a text", BSON("_typeId" << 542 << "instrumentID" << 600000)},
        {"text for an account", BSON("_typeId" << 543 << "accountInfo"
                                               << "8001")},
        {"account of another class", BSON("_typeId" << 543 << "accountInfo" << BSON("_typeId" << 548))},
        {"tag with a text type id", BSON("_typeId" << 542 << "orderTag"
                                                   << BSON("_typeId"
                                                           << "30004"))},
        {"sub-record of an unknown class", BSON("_typeId" << 544 << "orderTag" << BSON("_typeId" << 99999))},
        {"leg of another class", BSON("_typeId" << 535 << "orderParams" << BSON_ARRAY(BSON("_typeId" << 548)))},
        {"legs not an array", BSON("_typeId" << 535 << "orderParams" << BSON("0" << BSON("_typeId" << 532)))},
        {"six book levels", BSON("_typeId" << 548 << "bidPrice" << BSON_ARRAY(1 << 2 << 3 << 4 << 5 << 6))},
        {"text book level", BSON("_typeId" << 548 << "askVolume" << BSON_ARRAY("a"))},
        {"number for a document", BSON("_typeId" << 535 << "cmdParams" << 5)},
        {"text list holding a number", BSON("_typeId" << 30001 << "loginTexts" << BSON_ARRAY("a" << 1))},
        {"map item of another class",
         BSON("_typeId" << 30015 << "feeItems" << BSON("000" << BSON("_typeId" << 30011)))},
        {"array for a number", BSON("_typeId" << 30001 << "brokerType" << BSON_ARRAY(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(types()->parse(c.second));
    }
}

TEST(RecordMalformedInput, AFailedFillLeavesTheRecordAsItWas)
{
    CDealDetail deal;
    deal.m_strInstrumentID = "600000";
    deal.m_nVolume = 300;
    const bson::BSONObj before = deal.toBson();
    // The first field fits, the second does not: nothing of the document is taken.
    EXPECT_FALSE(deal.bsonValueFromObj(BSON("instrumentID"
                                            << "000001"
                                            << "dealVolume"
                                            << "many")));
    EXPECT_TRUE(deal.toBson().binaryEqual(before));
}

TEST(RecordMalformedInput, TypeIdMissingUnknownOrNotANumber)
{
    const std::vector<std::pair<const char*, bson::BSONObj>> cases = {
        {"missing", BSON("instrumentID"
                         << "600000")},
        {"empty document", bson::BSONObj()},
        {"unknown", BSON("_typeId" << 99999)},
        {"negative", BSON("_typeId" << -1)},
        {"text", BSON("_typeId"
                      << "542")},
        {"bool", BSON("_typeId" << true)},
        {"document", BSON("_typeId" << BSON("id" << 542))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(types()->parse(c.second));
        const std::string bytes = bytesOf(c.second);
        EXPECT_FALSE(types()->parse(bytes.data(), bytes.size()));
    }
}

TEST(RecordMalformedInput, RandomBytesNeverCrash)
{
    std::mt19937 random(20240611);
    const std::string valid = bytesOf(filledPosition()->toBson());
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        if (round % 3 == 0) {
            // A valid document with a few bytes flipped: gets past the size checks and into the element walk.
            bytes = valid;
            for (int i = 0; i < 4; ++i) {
                bytes[4 + random() % (bytes.size() - 4)] = static_cast<char>(random());
            }
        } else {
            const size_t length = random() % 200;
            for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(random()));
            if (round % 3 == 1 && length >= 5) {
                const int32_t declared = static_cast<int32_t>(length);
                bytes.replace(0, 4, reinterpret_cast<const char*>(&declared), 4);
                bytes.back() = '\0';
            }
        }
        const boost::shared_ptr<IData> record = types()->parse(bytes.data(), bytes.size());
        if (record) {
            ++parsed;
            (void)record->toBson();
            (void)record->toString();
        }
    }
    SUCCEED() << parsed << " of the buffers still formed a record";
}

// A task whose record list holds a task whose record list holds ..., `depth` tasks in all.
bson::BSONObj nestedTasks(int depth)
{
    bson::BSONObj inner = BSON("_typeId" << 541 << "taskSeq" << depth);
    for (int level = depth - 1; level >= 1; --level) {
        inner = BSON("_typeId" << 541 << "taskSeq" << level << "records" << BSON_ARRAY(inner));
    }
    return inner;
}

int depthOf(const boost::shared_ptr<IData>& record)
{
    int depth = 0;
    boost::shared_ptr<CTaskDetail> task = boost::dynamic_pointer_cast<CTaskDetail>(record);
    while (task) {
        ++depth;
        task = task->m_vecRecords.empty() ? boost::shared_ptr<CTaskDetail>()
                                          : boost::dynamic_pointer_cast<CTaskDetail>(task->m_vecRecords[0]);
    }
    return depth;
}

TEST(RecordMalformedInput, SubRecordsNestedTooDeepAreRefused)
{
    const boost::shared_ptr<IData> sensible = types()->parse(nestedTasks(8));
    ASSERT_TRUE(sensible);
    EXPECT_EQ(8, depthOf(sensible));
    EXPECT_TRUE(types()->parse(nestedTasks(detail::kMaxRecordDepth + 1)));

    EXPECT_FALSE(types()->parse(nestedTasks(detail::kMaxRecordDepth + 2)));
    const std::string bytes = bytesOf(nestedTasks(500));
    EXPECT_FALSE(types()->parse(bytes.data(), bytes.size()));

    // A refused document leaves nothing behind: the next one parses normally.
    EXPECT_TRUE(types()->parse(nestedTasks(3)));
}

bson::BSONObj nestedDocument(int depth)
{
    bson::BSONObj inner = BSON("leaf" << 1);
    for (int level = 1; level < depth; ++level) inner = BSON("a" << inner);
    return inner;
}

TEST(RecordMalformedInput, ParameterDocumentsNestedTooDeepAreRefused)
{
    const bson::BSONObj ok = BSON("_typeId" << 535 << "cmdParams" << nestedDocument(10));
    const boost::shared_ptr<COrderCommand> command = boost::dynamic_pointer_cast<COrderCommand>(types()->parse(ok));
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->toString().empty());

    EXPECT_FALSE(types()->parse(BSON("_typeId" << 535 << "cmdParams" << nestedDocument(1000))));
}

}  // namespace
}  // namespace qnservice
