// Configuration records of the product, product-group and account-group scopes: their nested rule settings
// and trade limits travel through the record document.
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "records/RCGlobalRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Fills configuration records several levels deep, sends them through toBson and TypeManager's
// parse, and compares the outcome with the source. roundTrip casts the parsed record to the type
// it was given, and a null result means that parsing failed or produced another class; the tests
// assert on it before going on. After isEqual, chosen members are read one at a time, so the loss
// of a nested value would show even if the comparison passed over it.
template <class T>
boost::shared_ptr<T> roundTrip(const T& record)
{
    return boost::dynamic_pointer_cast<T>(TypeManager::instance()->parse(record.toBson()));
}

TEST(RCScopeConfigRecords, ProductSettingsAndTradeLimitsTravel)
{
    CProductRCConfig product;
    product.m_nProductId = 12;
    product.m_strCustomName = "组合A";
    product.m_nTradeLimitExtra = 5;
    COperationRC limit;
    limit.m_strName = "限制一";
    limit.m_timeRange.m_bDateLimit = true;
    limit.m_timeRange.m_strStartDate = "20240101";
    limit.m_triggerCondition.m_bEnable = true;
    COperationTypedStockRC entry;
    entry.m_nMarket = 1;
    entry.m_nOperationMask = 9;
    // The leading 0 is a real entry: the list must come back as {0, 1}, not shortened to its
    // nonzero masks.
    entry.m_vecExtraMasks = {0, 1};
    // Both lists hold their elements by value, so entry must be complete before it goes into
    // limit, and limit before it goes into product. Changes made to either local afterwards would
    // not reach the product.
    limit.m_vecOperations = {entry};
    product.m_vecTradeLimits = {limit};
    product.m_quarterStopLoss.m_vecLevels.resize(1);
    product.m_quarterStopLoss.m_vecLevels[0].m_nStopLossType = 6;
    // Two entries with nothing but defaults; the size check at the end shows that they are not
    // dropped as empty.
    product.m_vecStopLossSet.resize(2);
    product.m_vecRatProofSettings.resize(1);
    product.m_vecRatProofSettings[0].m_bForbidKnock = true;

    const auto parsed = roundTrip(product);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->isEqual(product));
    EXPECT_EQ("组合A", parsed->m_strCustomName);
    ASSERT_EQ(1u, parsed->m_vecTradeLimits.size());
    const COperationRC& parsedLimit = parsed->m_vecTradeLimits[0];
    EXPECT_EQ("限制一", parsedLimit.m_strName);
    EXPECT_EQ("20240101", parsedLimit.m_timeRange.m_strStartDate);
    EXPECT_TRUE(parsedLimit.m_triggerCondition.m_bEnable);
    ASSERT_EQ(1u, parsedLimit.m_vecOperations.size());
    EXPECT_EQ((std::vector<int>{0, 1}), parsedLimit.m_vecOperations[0].m_vecExtraMasks);
    ASSERT_EQ(1u, parsed->m_quarterStopLoss.m_vecLevels.size());
    EXPECT_EQ(6, parsed->m_quarterStopLoss.m_vecLevels[0].m_nStopLossType);
    EXPECT_EQ(2u, parsed->m_vecStopLossSet.size());
}

TEST(RCScopeConfigRecords, GroupSettingsTravel)
{
    CProductGroupRCConfig productGroup;
    productGroup.m_nGroupId = 7;
    productGroup.m_nTradeLimitExtra = 3;
    productGroup.m_vecTradeLimits.resize(1);
    productGroup.m_vecTradeLimits[0].m_strName = "T1";
    productGroup.m_lossStopLoss.m_bNoBuyAfterStopLoss = true;
    const auto parsedProductGroup = roundTrip(productGroup);
    ASSERT_TRUE(parsedProductGroup);
    EXPECT_TRUE(parsedProductGroup->isEqual(productGroup));
    EXPECT_TRUE(parsedProductGroup->m_lossStopLoss.m_bNoBuyAfterStopLoss);

    CAccountGroupRCConfig accountGroup;
    accountGroup.m_nGroupId = 9;
    accountGroup.m_vecAssetsRules.resize(1);
    accountGroup.m_vecAssetsRules[0].m_nRuleId = 4;
    // The descending order would expose a reader that sorts the list or keeps it as a set.
    accountGroup.m_ratProofSetting.m_vecKnockExemptCategories = {2, 1};
    const auto parsedAccountGroup = roundTrip(accountGroup);
    ASSERT_TRUE(parsedAccountGroup);
    EXPECT_TRUE(parsedAccountGroup->isEqual(accountGroup));
    EXPECT_EQ((std::vector<int>{2, 1}), parsedAccountGroup->m_ratProofSetting.m_vecKnockExemptCategories);
}

}  // namespace
}  // namespace qnservice
