// Position details from stock-option deals: the three kinds, cost and cost price, locked quantity, the margins
// of a short, a missing option instrument and the deals that make no position.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/TraderCenterScope.h"
#include "calc/CDealDetailHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "record/TradeEnums.h"
#include "records/Records.h"

namespace {

using namespace qnservice;
using H = StockOptionFeeDataHelper;

// Named as a call, so that the real margin of the shorts below follows the call formula. The
// literal is split to end the hex escape before the digit.
const char* const kCallName = "50ETF\xE8\xB4\xAD" "3月3200";

// Holds an account, an option and a fee record that refer to one another by shared pointer. A test
// can therefore change m_account or m_option after construction and the deals and the fee record
// see the change. The option is not listed in the instrument center until addOption is called.
class StockOptionPositionTest : public ::testing::Test {
protected:
    StockOptionPositionTest()
    {
        m_account = boost::make_shared<CAccountInfo>();
        // The broker type matters to the result: a sale makes a short on a stock-option account
        // and a plain long on an account of another type.
        m_account->m_nBrokerType = BROKER_TYPE_STOCK_OPTION;
        m_account->m_nPlatformId = 12345;
        m_account->m_strAccountID = "opt1";

        m_option = boost::make_shared<CInstrumentDetail>();
        m_option->ExchangeID = "SHO";
        m_option->InstrumentID = "10000001";
        m_option->InstrumentName = kCallName;
        m_option->VolumeMultiple = 10000;
        // Set beside VolumeMultiple because the locked quantity of a covered short follows
        // MultipleValue, as the test with large units shows.
        m_option->MultipleValue = 10000;
        m_option->OptionPrice = 3.2;
        m_option->MarginPerContract = 3000.0;
        m_option->UnderlyingMarket = "SH";
        m_option->UnderlyingCode = "510050";

        m_fee = boost::make_shared<CInstrumentFee>();
        // The same object as m_option, not a copy, which is why the exchange margin can be worked
        // out even when the option is not listed.
        m_fee->m_instrumentDetail = m_option;
        m_fee->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();
        // The same commission of 2 per contract is filed under three keys, so the opening deals
        // here find a fee whichever of them applies.
        for (const char* key : {"000", "001", "0D"}) {
            const auto item = boost::make_shared<CStockOptionFeeItem>();
            item->m_dCommission = 2.0;
            m_fee->m_stockOptionFeeRate->m_mapFeeItems[key] = item;
        }
    }

    // Makes an opening deal. The amount is passed in separately from the fixed price of 0.5 and
    // need not agree with it: ten contracts at 0.5 would be 50000, yet the tests pass 5000.
    // Results that follow the amount thus show that it is read from the deal and not recomputed.
    CDealDetail deal(int direction, int volume, double amount) const
    {
        CDealDetail d;
        d.m_accountInfo = m_account;
        d.m_strExchangeID = "SHO";
        d.m_strInstrumentID = "10000001";
        d.m_strTradingDay = "20260105";
        d.m_nDirection = direction;
        d.m_nOffsetFlag = '0';
        d.m_nVolume = volume;
        d.m_dPrice = 0.5;
        d.m_dTradeAmount = amount;
        // An arbitrary value that must come back as the position's attribute.
        d.m_nPositionType = 7;
        return d;
    }

    // Kept out of the constructor so that one test can leave the option unlisted.
    void addOption() { m_scope.instCenter()->updateInstruments({m_option}); }

    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CInstrumentDetail> m_option;
    boost::shared_ptr<CInstrumentFee> m_fee;
};

TEST_F(StockOptionPositionTest, BuyOpenIsALongWithItsCostPrice)
{
    addOption();
    CPositionDetail position;
    // Checks the assumption behind the costs below, so that a wrong fee key fails here and not as
    // a wrong cost.
    ASSERT_TRUE(H::getUnitFee(m_fee, OFFSET_FLAG_OPEN, ENTRUST_BUY, 0) == 2.0);
    ASSERT_TRUE(CDealDetailHelper::toPositionDetail_StockOption(deal('0', 10, 5000.0), &position, m_fee,
                                                                "20260106", boost::shared_ptr<CCalcInfo>(),
                                                                boost::shared_ptr<CAccountData>()));
    EXPECT_EQ(SIDE_FLAG_RIGHT, position.m_nSideFlag);
    // The amount plus the fee: 5000 + 10 x 2.
    EXPECT_DOUBLE_EQ(5020.0, position.m_dOpenCost);
    EXPECT_DOUBLE_EQ(5020.0, position.m_dPositionCost);
    // The cost spread over the underlying units: 5020 / (10 x 10000) = 0.0502.
    EXPECT_DOUBLE_EQ(0.0502, position.m_dCostPrice);
    EXPECT_EQ(10, position.m_nVolume);
    EXPECT_EQ(10, position.m_nOpenVolume);
    EXPECT_EQ(10, position.m_nLongVolume);
    EXPECT_EQ("20260105", position.m_strOpenDate);  // the earlier of the two dates
    EXPECT_EQ("20260106", position.m_strTradeDate);
    EXPECT_EQ(7, position.m_nAttribute);
    EXPECT_DOUBLE_EQ(5000.0, position.m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(0.0, position.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(0.0, position.m_dRealHoldMargin);
}

TEST_F(StockOptionPositionTest, SellOpenIsAShortWithMarginsOrACoveredShortWithALock)
{
    addOption();
    CPositionDetail shortPosition;
    ASSERT_TRUE(CDealDetailHelper::toPositionDetail_StockOption(deal('1', 4, 2000.0), &shortPosition, m_fee,
                                                                "20260105", boost::shared_ptr<CCalcInfo>(),
                                                                boost::shared_ptr<CAccountData>()));
    EXPECT_EQ(SIDE_FLAG_OBLIGATION, shortPosition.m_nSideFlag);
    // A sale brings in its amount, so the cost is the fee less the proceeds: 4 x 2 - 2000 = -1992.
    EXPECT_DOUBLE_EQ(8.0 - 2000.0, shortPosition.m_dOpenCost);
    // The exchange margin is 4 x 3000 x 1.2 = 14400.
    EXPECT_DOUBLE_EQ(H::calcMargin(4, m_fee), shortPosition.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(H::calcRealMargin(m_fee, 4, 0.5, shortPosition.m_dUnderlyingPrice),
                     shortPosition.m_dRealHoldMargin);
    // The comparison above would also hold if both sides were 0, so the margin is checked to be
    // positive as well.
    EXPECT_GT(shortPosition.m_dRealHoldMargin, 0.0);
    EXPECT_EQ(0, shortPosition.m_nLongVolume);
    EXPECT_EQ(0, shortPosition.m_nLockedUnderlyingVolume);

    CDealDetail covered = deal('1', 4, 2000.0);
    // This flag is the one difference from the sale above. It turns the margined short into a
    // covered one, which locks the underlying and takes neither margin.
    covered.m_nCoveredFlag = '1';
    CPositionDetail coveredPosition;
    ASSERT_TRUE(CDealDetailHelper::toPositionDetail_StockOption(covered, &coveredPosition, m_fee, "20260105",
                                                                boost::shared_ptr<CCalcInfo>(),
                                                                boost::shared_ptr<CAccountData>()));
    EXPECT_EQ(SIDE_FLAG_COVERED_OBLIGATION, coveredPosition.m_nSideFlag);
    // 4 contracts x 10000 units each.
    EXPECT_EQ(40000, coveredPosition.m_nLockedUnderlyingVolume);
    EXPECT_DOUBLE_EQ(0.0, coveredPosition.m_dOptionMargin);
    EXPECT_DOUBLE_EQ(0.0, coveredPosition.m_dRealHoldMargin);

    // A sale on an account of another kind is a plain long holding.
    m_account->m_nBrokerType = BROKER_TYPE_FUTURE_OPTION;
    CPositionDetail other;
    // The sale is the same as the first one; the deal shares m_account, so the new broker type is
    // what changes the outcome.
    ASSERT_TRUE(CDealDetailHelper::toPositionDetail_StockOption(deal('1', 4, 2000.0), &other, m_fee, "20260105",
                                                                boost::shared_ptr<CCalcInfo>(),
                                                                boost::shared_ptr<CAccountData>()));
    EXPECT_EQ(SIDE_FLAG_RIGHT, other.m_nSideFlag);
    EXPECT_EQ(4, other.m_nLongVolume);
}

// The option is deliberately not listed. The real margin and the underlying price need the listed
// instrument, while the exchange margin gets by with the one inside the fee record, so only the
// latter is filled.
TEST_F(StockOptionPositionTest, ShortWithoutTheOptionInstrumentKeepsNoRealMargin)
{
    CPositionDetail position;
    // A marker that shows whether the field was written.
    position.m_dUnderlyingPrice = -1.0;
    ASSERT_TRUE(CDealDetailHelper::toPositionDetail_StockOption(deal('1', 4, 2000.0), &position, m_fee,
                                                                "20260105", boost::shared_ptr<CCalcInfo>(),
                                                                boost::shared_ptr<CAccountData>()));
    EXPECT_EQ(SIDE_FLAG_OBLIGATION, position.m_nSideFlag);
    EXPECT_DOUBLE_EQ(-1.0, position.m_dUnderlyingPrice);  // not written
    EXPECT_DOUBLE_EQ(0.0, position.m_dRealHoldMargin);
    EXPECT_DOUBLE_EQ(H::calcMargin(4, m_fee), position.m_dOptionMargin);
}

TEST_F(StockOptionPositionTest, DealsThatMakeNoPositionWriteNothing)
{
    addOption();
    CDealDetail empty = deal('0', 0, 0.0);
    CDealDetail noAccount = deal('0', 10, 5000.0);
    // Resets the pointer in this deal only; the fixture's account lives on.
    noAccount.m_accountInfo.reset();
    for (const CDealDetail* d : {&empty, &noAccount}) {
        CPositionDetail position;
        // A refused deal must leave the target as it was, so a value that no deal carries is put
        // in first.
        position.m_strInstrumentID = "untouched";
        EXPECT_FALSE(CDealDetailHelper::toPositionDetail_StockOption(*d, &position, m_fee, "20260105",
                                                                     boost::shared_ptr<CCalcInfo>(),
                                                                     boost::shared_ptr<CAccountData>()));
        EXPECT_EQ("untouched", position.m_strInstrumentID);
    }
}

TEST_F(StockOptionPositionTest, LargeUnitsTimesVolumesDoNotWrap)
{
    addOption();
    // Changed through the shared pointer, so the fee record has the large unit too.
    m_option->MultipleValue = 2000000000.0;
    // 2000000000 still fits an int; it is the product with the unit that needs 64 bits.
    CDealDetail covered = deal('1', 2000000000, 1.0);
    covered.m_nCoveredFlag = '1';
    CPositionDetail position;
    ASSERT_TRUE(CDealDetailHelper::toPositionDetail_StockOption(covered, &position, m_fee, "20260105",
                                                                boost::shared_ptr<CCalcInfo>(),
                                                                boost::shared_ptr<CAccountData>()));
    // The first factor is widened before multiplying. The product, 4e18, is below the 64-bit limit
    // of about 9.22e18, but would wrap in 32 bits.
    EXPECT_EQ(int64_t(2000000000) * 2000000000, position.m_nLockedUnderlyingVolume);
    // Divided by 4e18 the cost price is tiny, so a tolerance like 1e-6 would accept a plain 0;
    // hence 1e-25.
    EXPECT_NEAR(position.m_dOpenCost / (4e18), position.m_dCostPrice, 1e-25);
}

}  // namespace
