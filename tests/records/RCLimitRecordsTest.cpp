// Limit records of the risk-control rules: their class ids and the round trip of their nested lists and maps.
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "records/RCLimitRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Checks that the limit records can be created by class id and come back unchanged from BSON.
// roundTrip writes a record with toBson, lets TypeManager parse the document and casts the result
// to the record's own class. If parsing fails or yields another class, the pointer is null, so
// each caller asserts on it before reading members. The tests then compare with isEqual, member by
// member, or both.
template <class T>
boost::shared_ptr<T> roundTrip(const T& record)
{
    return boost::dynamic_pointer_cast<T>(TypeManager::instance()->parse(record.toBson()));
}

TEST(RCLimitRecords, EveryClassIsRegisteredUnderItsId)
{
    // The range must stay without gaps: an id between the two constants that has no registered
    // class fails the assertion and ends the loop.
    for (int id = RECORD_RC_ORDER_PRICE_LIMIT_RULE; id <= RECORD_RC_FT_ACCOUNT_MONEY_LIMIT; ++id) {
        auto record = TypeManager::instance()->create(id);
        ASSERT_TRUE(record) << id;
        EXPECT_EQ(id, record->getTypeId());
    }
}

TEST(RCLimitRecords, NestedListsAndMapsTravel)
{
    CTradePriceVolumnLimitInfo rule;
    rule.m_nRuleId = 3;
    rule.m_vecCategoryIds = {3, 7};
    // Only the second item is filled, so an untouched default item has to travel in front of it.
    rule.m_vecIndexItems.resize(2);
    rule.m_vecIndexItems[1].m_strCustomFieldName = "成交额";
    rule.m_vecWeights.resize(1);
    rule.m_vecWeights[0].m_bEnable = true;
    auto level = boost::make_shared<CTradePVLimitLevel>();
    level->m_nFieldId = 19400;
    level->m_ratioRange.upperType = 3;
    rule.m_vecLevels = {level};
    auto parsedRule = roundTrip(rule);
    ASSERT_TRUE(parsedRule);
    EXPECT_TRUE(parsedRule->isEqual(rule));
    ASSERT_EQ(1u, parsedRule->m_vecLevels.size());
    ASSERT_TRUE(parsedRule->m_vecLevels[0]);
    EXPECT_EQ(19400, parsedRule->m_vecLevels[0]->m_nFieldId);

    CAccountFreqCompliance frequencies;
    frequencies.m_vecItems.resize(1);
    frequencies.m_vecItems[0].m_mapFlags = {{1, true}, {16, false}};
    auto parsedFrequencies = roundTrip(frequencies);
    ASSERT_TRUE(parsedFrequencies);
    EXPECT_EQ(frequencies.m_vecItems[0].m_mapFlags, parsedFrequencies->m_vecItems[0].m_mapFlags);

    CFtAccountCompliance speculation;
    // "A" maps to an empty list; the key itself must come back although there is nothing under it.
    speculation.m_mapSpeculation = {{"A", {}}, {"B", {"x", "y"}}};
    auto parsedSpeculation = roundTrip(speculation);
    ASSERT_TRUE(parsedSpeculation);
    EXPECT_EQ(speculation.m_mapSpeculation, parsedSpeculation->m_mapSpeculation);

    CAccountMoneyLimit money;
    EXPECT_EQ(2147483647, money.m_nStockVolume);  // unset until configured
    money.m_nBondVolume = -1;
    auto parsedMoney = roundTrip(money);
    ASSERT_TRUE(parsedMoney);
    EXPECT_TRUE(parsedMoney->isEqual(money));
}

}  // namespace
}  // namespace qnservice
