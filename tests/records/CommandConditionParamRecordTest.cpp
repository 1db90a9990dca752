// The condition record of conditional commands: class id, BSON names and a round trip through the type table.
#include <cstdint>

#include <boost/pointer_cast.hpp>
#include <gtest/gtest.h>

#include "records/CommandConditionRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

TEST(CommandConditionParamRecord, RoundTripsThroughTheTypeTable)
{
    CCommandConditionParam param;
    EXPECT_EQ(33540, param.getTypeId());
    param.m_nStatus = 600;
    param.m_nCondType = (int64_t(1) << 45) | (int64_t(7) << 14);
    const bson::BSONObj document = param.toBson();
    EXPECT_EQ(600, document["status"].numberInt());
    EXPECT_EQ(param.m_nCondType, document["condType"].numberLong());
    EXPECT_EQ(param.m_nCondType, param.getLong(3354002));

    auto parsed = boost::dynamic_pointer_cast<CCommandConditionParam>(TypeManager::instance()->parse(document));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isEqual(param));
}

}  // namespace
}  // namespace qnservice
