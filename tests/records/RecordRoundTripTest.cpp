// Every registered record class, through its field table only: BSON both ways, copy, keys and identity.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordFill.h"
#include "records/Records.h"
#include "tessor/TypeManager.h"
#include "utils/Hash.h"

namespace qnservice {
namespace {

using test::fillRecord;
using test::isScalar;

class RecordClassTest : public ::testing::TestWithParam<int> {
protected:
    boost::shared_ptr<IData> filled() const
    {
        boost::shared_ptr<IData> record = TypeManager::instance()->create(GetParam());
        fillRecord(*record, 3, 0);
        return record;
    }
};

std::string className(const ::testing::TestParamInfo<int>& info)
{
    return TypeManager::instance()->getTable(info.param)->className();
}

INSTANTIATE_TEST_SUITE_P(AllRegistered, RecordClassTest, ::testing::ValuesIn(TypeManager::instance()->getClassIds()),
                         className);

TEST_P(RecordClassTest, FillerChangesEveryField)
{
    // Guards the round-trip checks below against passing on defaults.
    const boost::shared_ptr<IData> base = TypeManager::instance()->create(GetParam());
    const boost::shared_ptr<IData> record = filled();
    for (const auto& field : record->getRecordTable().fields()) {
        const CFieldDes& des = field->des();
        SCOPED_TRACE(des.m_strName);
        if (isScalar(des.m_eType)) {
            EXPECT_NE(base->getString(des.m_nFieldId), record->getString(des.m_nFieldId));
        } else {
            EXPECT_FALSE(test::fieldElement(*base, des.m_strName).binaryEqual(test::fieldElement(*record, des.m_strName)));
        }
    }
    EXPECT_FALSE(base->isEqual(*record));
}

TEST_P(RecordClassTest, RoundTripsThroughBson)
{
    const boost::shared_ptr<IData> record = filled();
    const bson::BSONObj document = record->toBson();
    EXPECT_EQ(GetParam(), document["_typeId"].numberInt());

    const boost::shared_ptr<IData> parsed = TypeManager::instance()->parse(document);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(&record->getRecordTable(), &parsed->getRecordTable());
    EXPECT_TRUE(parsed->isEqual(*record));
    EXPECT_TRUE(parsed->toBson().binaryEqual(document));

    // The same from raw bytes.
    const boost::shared_ptr<IData> fromBytes = TypeManager::instance()->parse(document.objdata(), document.objsize());
    ASSERT_TRUE(fromBytes);
    EXPECT_TRUE(fromBytes->isEqual(*record));

    // Filling an existing record gives the same.
    const boost::shared_ptr<IData> refilled = TypeManager::instance()->create(GetParam());
    ASSERT_TRUE(refilled->bsonValueFromObj(document));
    EXPECT_TRUE(refilled->isEqual(*record));
}

TEST_P(RecordClassTest, CopyIsEqualAndKeepsTheKey)
{
    const boost::shared_ptr<IData> record = filled();
    const boost::shared_ptr<IData> copy = record->copy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), record.get());
    EXPECT_TRUE(copy->isEqual(*record));
    EXPECT_EQ(record->getKey(), copy->getKey());
    EXPECT_EQ(record->getStructDes(), copy->getStructDes());
}

TEST_P(RecordClassTest, HashKeyIsHashOfKey)
{
    for (const boost::shared_ptr<IData>& record : {TypeManager::instance()->create(GetParam()), filled()}) {
        EXPECT_EQ(utils::hash(record->getKey()), record->getHashKey(0));
    }
}

TEST_P(RecordClassTest, TypeIdFollowsTheTypePair)
{
    const boost::shared_ptr<IData> record = TypeManager::instance()->create(GetParam());
    const std::pair<int, int> des = record->getStructDes();
    EXPECT_EQ(GetParam(), des.first);
    EXPECT_EQ(des.second == -1 ? des.first : des.second, record->getTypeId());
}

TEST_P(RecordClassTest, FieldIdsAreClassIdTimesHundredPlusOrdinal)
{
    // Parent fields carry the parent's class id.
    std::set<int> ids;
    const CRecordTable* table = TypeManager::instance()->getTable(GetParam());
    for (const auto& field : table->fields()) {
        const int id = field->des().m_nFieldId;
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_NE(nullptr, TypeManager::instance()->getTable(id / 100)) << id;
        EXPECT_GE(id % 100, 1) << id;
    }
}

TEST_P(RecordClassTest, TopLevelNamesLeaveRoomForEntryElements)
{
    // Persisted repurchase entries append these six elements after a position's own and look them up by name.
    static const std::set<std::string> reserved = {"volume", "date", "code", "key", "market", "price"};
    const boost::shared_ptr<IData> record = TypeManager::instance()->create(GetParam());
    if (record->getBaseId() != RECORD_POSITION_DETAIL && record->getBaseId() != RECORD_POSITION_STATICS) return;
    for (const auto& field : record->getRecordTable().fields()) {
        EXPECT_EQ(0u, reserved.count(field->des().m_strName)) << field->des().m_strName;
    }
}

TEST_P(RecordClassTest, LogTextNamesTheClass)
{
    const std::string text = filled()->toString();
    const std::string name = TypeManager::instance()->getTable(GetParam())->className();
    EXPECT_EQ(0u, text.find(name + "{"));
}

}  // namespace
}  // namespace qnservice
