// Account view of a portfolio: the product net value.
#include <gtest/gtest.h>

#include <string>

#include "account/AssetUnitHelper.h"

namespace qnservice {
namespace {

boost::shared_ptr<CAccountData> viewStore()
{
    boost::shared_ptr<CAccountData> store(new CAccountData());
    boost::shared_ptr<CAccountInfo> account(new CAccountInfo());
    account->m_nBrokerType = 2;
    account->m_strAccountID = "unit";
    store->setAccountInfo(account);
    return store;
}

TEST(AssetUnitNetValueTest, ProductIdJoinsTheTwoNumbersAndAmountsAreCopied)
{
    const boost::shared_ptr<CAccountData> store = viewStore();
    boost::shared_ptr<CPortfolio> portfolio(new CPortfolio());
    portfolio->m_nProductMainId = 12;
    portfolio->m_nProductSubId = 34;
    portfolio->m_dTotalAsset = 100.0;
    portfolio->m_dNetAsset = 90.0;
    portfolio->m_dNetValue = 1.05;
    CAssetUnitHelper::updateAssetUnitNetValue(store, portfolio);

    const boost::shared_ptr<CProductNetValue> value =
        boost::dynamic_pointer_cast<CProductNetValue>(store->getData(RECORD_PRODUCT_NET_VALUE, "12000034"));
    ASSERT_TRUE(value);
    EXPECT_EQ(12000034, value->m_nProductId);
    EXPECT_DOUBLE_EQ(100.0, value->m_dTotalAsset);
    EXPECT_DOUBLE_EQ(90.0, value->m_dNetAsset);
    EXPECT_DOUBLE_EQ(1.05, value->m_dNetValue);
}

TEST(AssetUnitNetValueTest, LargeNumbersWrapToThirtyTwoBitsAndEmptyInputsPushNothing)
{
    const boost::shared_ptr<CAccountData> store = viewStore();
    boost::shared_ptr<CPortfolio> portfolio(new CPortfolio());
    portfolio->m_nProductMainId = 5000;  // 5e9 does not fit 32 bits
    portfolio->m_nProductSubId = 7;
    CAssetUnitHelper::updateAssetUnitNetValue(store, portfolio);
    const int expected = static_cast<int>(static_cast<uint32_t>(5000000007LL));
    EXPECT_TRUE(store->getData(RECORD_PRODUCT_NET_VALUE, std::to_string(expected)));

    CAssetUnitHelper::updateAssetUnitNetValue(boost::shared_ptr<CAccountData>(), portfolio);
    const boost::shared_ptr<CAccountData> other = viewStore();
    CAssetUnitHelper::updateAssetUnitNetValue(other, boost::shared_ptr<CPortfolio>());
    EXPECT_FALSE(other->getData(RECORD_PRODUCT_NET_VALUE, "0"));
}

}  // namespace
}  // namespace qnservice
