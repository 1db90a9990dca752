// Position details as records among others: statistics built from details (one each, or merged per
// instrument), the other leg of a combination holding, and the split of a holding into a new stored one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CCombinePositionDetailHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "records/AccountRecords.h"
#include "records/CombinePositionRecords.h"
#include "records/FeeRecords.h"
#include "records/PositionRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/Hash.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using H = CPositionDetailHelper;
using test::CLogCapture;
using test::CTraderCenterScope;

// The tests drive CPositionDetailHelper with hand-built position details and check three jobs.
// posDetail2Static turns details into statistics, either one per detail or netted per instrument;
// splitPosition cuts a holding in two and files the new part; getCombineRefPosition walks from one
// leg of a combination to the holding of the other. The statistics tests need no store.
// PositionSplitTest gives its tests a CAccountData store plus a fee record, because the costs
// after a split depend on the contract multiplier.
boost::shared_ptr<CAccountInfo> futuresAccount()
{
    auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 1;
    account->m_nPlatformId = 20001;
    account->m_strBrokerID = "broker";
    account->m_strAccountID = "8800123";
    return account;
}

// The position cost gets the same value as the open cost, so the merged costs in the table follow
// from one number. Each call makes its own account object, so details of one case share account
// values but not a pointer.
boost::shared_ptr<CPositionDetail> detail(const std::string& code, int direction, int64_t volume, double openCost,
                                          double margin = 0.0)
{
    auto d = boost::make_shared<CPositionDetail>();
    d->m_accountInfo = futuresAccount();
    d->m_strExchangeID = "SHFE";
    d->m_strInstrumentID = code;
    d->m_nDirection = direction;
    d->m_nVolume = volume;
    d->m_dOpenCost = openCost;
    d->m_dPositionCost = openCost;
    d->m_dMargin = margin;
    return d;
}

// Merging nets the details in the order given. The same direction adds volume and cost; the
// opposite direction subtracts volume and scales the cost already held, ignoring the cost of the
// incoming detail. Margins add up regardless of direction.
TEST(PositionToStatics, MergedPerInstrumentByTable)
{
    // The direction is a character code held in an int: '0' is long and '1' is short in these
    // cases.
    struct CStep {
        int direction;
        int64_t volume;
        double cost;
        double margin;
    };
    // In the first case 3000 x 200/300 gives 2000, then 2000 x 100/200 gives 1000, so the short
    // costs 500 and 900 leave no trace. The margin is 100 + 50, as DBL_MAX marks an unset value
    // and must not be added. An opposite detail that uses up the whole volume also sets the
    // direction, which is why the closed out case ends as '1' with volume 0.
    const struct {
        const char* name;
        std::vector<CStep> steps;
        int64_t volume;
        double cost;
        int direction;
        double margin;
    } cases[] = {
        // 300 long at 3000, then 100 short: 200 left at 2000; then 300 short: 100 short at 1000.
        {"direction change", {{'0', 300, 3000.0, 100.0}, {'1', 100, 500.0, 50.0}, {'1', 300, 900.0, DBL_MAX}},
         100, 1000.0, '1', 150.0},
        {"same direction adds the position cost", {{'0', 10, 100.0, 1.0}, {'0', 5, 60.0, 2.0}}, 15, 160.0, '0', 3.0},
        {"closed out", {{'0', 10, 100.0, 0.0}, {'1', 10, 100.0, 0.0}}, 0, 0.0, '1', 0.0},
        // No scaling from an empty start: nothing is divided by zero.
        {"from zero", {{'0', 0, 50.0, 0.0}, {'1', 5, 10.0, 0.0}}, 5, 50.0, '1', 0.0},
        {"magnitudes of the first", {{'1', -20, -200.0, 0.0}}, 20, 200.0, '1', 0.0},
    };
    for (const auto& c : cases) {
        std::vector<boost::shared_ptr<IData> > details;
        for (const CStep& s : c.steps) {
            details.push_back(detail("cu2405", s.direction, s.volume, s.cost, s.margin));
        }
        std::vector<boost::shared_ptr<IData> > statics;
        H::posDetail2Static(details, statics, true);
        // All steps of a case share one exchange and instrument, so more than one record would
        // mean that the grouping broke.
        ASSERT_EQ(1u, statics.size()) << c.name;
        const auto s = boost::dynamic_pointer_cast<CPositionStatics>(statics[0]);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(c.volume, s->m_nVolume) << c.name;
        EXPECT_DOUBLE_EQ(c.cost, s->m_dPositionCost) << c.name;
        EXPECT_EQ(c.direction, s->m_nDirection) << c.name;
        EXPECT_DOUBLE_EQ(c.margin, s->m_dMargin) << c.name;
    }
}

// Without merge the details are copied field by field. Two of them share an instrument here, to
// show that they are not netted.
TEST(PositionToStatics, OneRecordPerDetailWithoutMerge)
{
    auto first = detail("cu2405", '0', 3, 300.0, 30.0);
    first->m_nFrozenVolume = 2;
    first->m_nCanUseVolume = 1;
    first->m_nYesterdayVolume = 3;
    first->m_dExchangeRate = 0.9;
    first->m_dSettlementPrice = 101.0;
    first->m_dInstrumentValue = 3030.0;
    first->m_dOpenPrice = 100.0;
    first->m_dCommission = 1.5;
    first->m_dPreMarketValue = 8.0;
    first->m_dFloatProfit = 77.0;
    const auto second = detail("cu2405", '0', -4, -400.0);
    // The null entry and the record of another type must be skipped without leaving a gap: four
    // inputs give two statistics.
    const std::vector<boost::shared_ptr<IData> > details = {
        first, boost::shared_ptr<IData>(), boost::make_shared<CAccountDetail>(), second};
    // The output vector starts with one record, so the new ones are expected from index 1 on.
    std::vector<boost::shared_ptr<IData> > statics = {boost::make_shared<CPositionStatics>()};
    H::posDetail2Static(details, statics, false);
    ASSERT_EQ(3u, statics.size());  // appended after what was there
    const auto a = boost::dynamic_pointer_cast<CPositionStatics>(statics[1]);
    const auto b = boost::dynamic_pointer_cast<CPositionStatics>(statics[2]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(3, a->m_nVolume);
    // The detail has a frozen volume of 2, but the unmerged copy leaves it at 0. The merged run
    // further down keeps the 2.
    EXPECT_EQ(0, a->m_nFrozenVolume);
    EXPECT_EQ(1, a->m_nCanUseVolume);
    EXPECT_EQ(1, a->m_nCanUseVolume2);
    EXPECT_EQ(3, a->m_nYesterdayVolume2);
    EXPECT_DOUBLE_EQ(0.9, a->m_dExchangeRate2);
    EXPECT_DOUBLE_EQ(101.0, a->m_dReferencePrice);
    EXPECT_DOUBLE_EQ(3030.0, a->m_dMarketValue);
    EXPECT_DOUBLE_EQ(100.0, a->m_dAvgPrice);
    EXPECT_DOUBLE_EQ(1.5, a->m_dCommission);
    EXPECT_DOUBLE_EQ(8.0, a->m_dPreMarketValue);
    EXPECT_DOUBLE_EQ(0.0, a->m_dFloatProfit);  // not carried
    EXPECT_TRUE(a->m_bIsToday);
    EXPECT_EQ(-4, b->m_nVolume);  // signs kept without merge
    EXPECT_DOUBLE_EQ(-400.0, b->m_dPositionCost);

    // With merge the frozen volume is kept and groups come in the order of their keys.
    std::vector<boost::shared_ptr<IData> > merged;
    // The same detail goes through the merging path, between two other instruments, so three
    // groups come out.
    H::posDetail2Static({detail("zn2405", '0', 1, 1.0), first, detail("al2405", '1', 1, 1.0)}, merged, true);
    ASSERT_EQ(3u, merged.size());
    std::vector<uint64_t> keys;
    for (const auto& record : merged) {
        const auto s = boost::dynamic_pointer_cast<CPositionStatics>(record);
        // The group key is the hash of exchange and instrument joined without a separator. The
        // order of the output is therefore that of the hash numbers, not of the instrument names.
        keys.push_back(utils::hash(s->m_strExchangeID + s->m_strInstrumentID));
        if (s->m_strInstrumentID == "cu2405") {
            EXPECT_EQ(2, s->m_nFrozenVolume);
        }
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// Fixture with one futures account, its store and the fee record that splitPosition needs to
// revalue both parts.
class PositionSplitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = futuresAccount();
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        // Multiple 10, so the open cost shows the revaluation: 10 x open price x volume.
        auto fee = boost::make_shared<CInstrumentFee>();
        fee->m_accountInfo = m_account;
        fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        fee->m_instrumentDetail->ExchangeID = "DCE";
        fee->m_instrumentDetail->InstrumentID = "m2405";
        fee->m_instrumentDetail->VolumeMultiple = 10;
        // The fee is filed under the account key, exchange and instrument of holding(), so these
        // must stay in step. With price 100 and multiplier 10, each lot costs 1000.
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DCE", "m2405", fee);
    }

    // Makes a holding without storing it. The open cost is left unset, so a cost seen after a
    // split was worked out by the split.
    boost::shared_ptr<CPositionDetail> holding(const std::string& tradeId, int64_t volume)
    {
        auto p = boost::make_shared<CPositionDetail>();
        p->m_accountInfo = m_account;
        p->m_strExchangeID = "DCE";
        p->m_strInstrumentID = "m2405";
        p->m_strOpenDate = "20240105";
        p->m_strTradeID = tradeId;
        p->m_nVolume = volume;
        p->m_dOpenPrice = 100.0;
        p->m_bIsToday = true;
        return p;
    }

    // Looks a holding up by its full key. The flags, the empty string and the zero stand for
    // fields that holding() leaves alone, so they have to match the defaults of a new
    // CPositionDetail.
    boost::shared_ptr<CPositionDetail> storedHolding(const std::string& tradeId)
    {
        return boost::dynamic_pointer_cast<CPositionDetail>(m_store->getData(
            RECORD_POSITION_DETAIL,
            CPositionDetail::genKey(m_account, "DCE", "m2405", '1', '0', "20240105", tradeId, "", '0', 0)));
    }

    // Declared first, so it is built before the account and store and destroyed after them.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

// Splitting 10 lots to 4 keeps 4 in the original and moves 6 to a new record. The new trade id is
// the old one plus the first free suffix, found by looking in the store.
TEST_F(PositionSplitTest, NewHoldingTakesTheNextFreeTradeIdAndIsPublished)
{
    const auto original = holding("T1", 10);
    // Closing figures are set on the original so that the zeros expected on the new part prove a
    // reset, not just an untouched default.
    original->m_nCloseVolume = 2;
    original->m_dCloseAmount = 2000.0;
    m_store->updateData(original, false);
    m_store->updateData(holding("T1_0", 1), false);  // taken

    std::vector<boost::shared_ptr<IData> > published;
    // Subscribing after the two updates keeps them out of the list, so the single entry expected
    // later comes from the split.
    const auto subscription = m_store->subscribe(RECORD_POSITION_DETAIL, "",
                                                 [&](const boost::shared_ptr<IData>& r) { published.push_back(r); });
    boost::shared_ptr<CPositionDetail> rest;
    {
        CLogCapture capture(g_QNStdLogger);
        rest = H::splitPosition(m_store, original, 4);
        EXPECT_TRUE(capture.contains("[combine] position T1 split position: 10 to 4"));
    }
    ASSERT_TRUE(rest);
    EXPECT_EQ(4, original->m_nVolume);
    // 4 lots x 100 x 10 is 4000, and the other 6 lots give 6000.
    EXPECT_DOUBLE_EQ(4000.0, original->m_dOpenCost);
    EXPECT_EQ(6, rest->m_nVolume);
    EXPECT_EQ("T1_1", rest->m_strTradeID);
    EXPECT_DOUBLE_EQ(6000.0, rest->m_dOpenCost);
    EXPECT_EQ(0, rest->m_nCloseVolume);
    EXPECT_DOUBLE_EQ(0.0, rest->m_dCloseAmount);
    EXPECT_DOUBLE_EQ(0.0, rest->m_dCloseProfit);
    EXPECT_EQ(rest, storedHolding("T1_1"));
    ASSERT_EQ(1u, published.size());
    EXPECT_EQ(rest, published[0]);
    EXPECT_EQ(original, storedHolding("T1"));  // changed in place, not stored again

    // The next split of the same holding moves on to T1_2.
    const auto next = H::splitPosition(m_store, original, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ("T1_2", next->m_strTradeID);
}

TEST_F(PositionSplitTest, NothingIsSplitOutsideTheHoldingsVolume)
{
    // Keeping all 10 lots would leave an empty second part, 11 is more than the holding has, and
    // -1 is no volume. All are refused and the holding stays unchanged.
    for (const int volume : {10, 11, -1}) {
        const auto original = holding("T1", 10);
        EXPECT_FALSE(H::splitPosition(m_store, original, volume)) << volume;
        EXPECT_EQ(10, original->m_nVolume) << volume;
    }
    EXPECT_FALSE(H::splitPosition(boost::shared_ptr<CAccountData>(), holding("T1", 10), 4));
    EXPECT_FALSE(H::splitPosition(m_store, boost::shared_ptr<CPositionDetail>(), 4));
    // The originals were not stored either, so a record here could only come from a refused split.
    EXPECT_EQ(0, m_store->getStructDataSize(RECORD_POSITION_DETAIL));
}

TEST_F(PositionSplitTest, SplitsOnEitherLoginStatus)
{
    // After the close (login status 6) a futures holding is valued at the settlement price; without a price
    // record both end with the base values.
    for (const int status : {6, 2}) {
        // The detail gets its own account object, so changing the login status does not touch
        // m_account.
        auto accountDetail = boost::make_shared<CAccountDetail>();
        accountDetail->m_accountInfo = futuresAccount();
        accountDetail->m_accountInfo->m_nLoginStatus = status;
        m_store->setData(accountDetail);
        // The status is part of the trade id, so the second pass does not meet the record stored
        // by the first. Of 5 lots 2 stay, and the other 3 are worth 3 x 100 x 10 = 3000.
        const auto rest = H::splitPosition(m_store, holding("S" + std::to_string(status), 5), 2);
        ASSERT_TRUE(rest) << status;
        EXPECT_DOUBLE_EQ(3000.0, rest->m_dOpenCost) << status;
    }
}

// The lookup takes two steps: the combination trade id and the other leg's number find a
// combination record, whose instrument, direction, open date and trade id then find the holding.
// The test adds these records one at a time, and the result stays null until both exist.
TEST_F(PositionSplitTest, CombinationLegFindsTheOtherLegsHolding)
{
    auto first = holding("D1", 5);
    // Type '4' marks a holding as part of a combination. Without it the lookup returns null, as
    // checked at the end.
    first->m_nPositionType = '4';
    first->m_strComTradeID = "C9";
    first->m_nLegId = 0;
    // This key names the holding's own leg, 0, whereas the lookup below asks for leg 1.
    EXPECT_EQ(CCombinePositionDetail::genKey(m_account, "DCE", "C9", 0), H::getCombinePositionKey(*first));
    EXPECT_FALSE(H::getCombineRefPosition(*first, m_store));  // no combination record yet

    auto otherLeg = boost::make_shared<CCombinePositionDetail>();
    otherLeg->m_accountInfo = m_account;
    otherLeg->m_strExchangeID = "DCE";
    otherLeg->m_strComTradeID = "C9";
    otherLeg->m_nLegId = 1;
    otherLeg->m_strInstrumentID = "m2409";
    otherLeg->m_nDirection = '1';
    otherLeg->m_strOpenDate = "20240105";
    otherLeg->m_strTradeID = "D2";
    m_store->updateData(otherLeg, false);
    EXPECT_FALSE(H::getCombineRefPosition(*first, m_store));  // nor its holding

    auto second = holding("D2", 5);
    second->m_strInstrumentID = "m2409";
    second->m_nDirection = '1';
    second->m_nPositionType = '4';
    second->m_strComTradeID = "C9";
    second->m_nLegId = 1;
    m_store->updateData(second, false);
    EXPECT_EQ(second, H::getCombineRefPosition(*first, m_store));
    // The second leg looks for leg 0, which has no combination record.
    EXPECT_FALSE(H::getCombineRefPosition(*second, m_store));

    // Both records are still stored, so the position type alone makes this lookup fail. Type '4'
    // is then put back so that the last check depends only on the null store.
    first->m_nPositionType = '0';
    EXPECT_FALSE(H::getCombineRefPosition(*first, m_store));
    first->m_nPositionType = '4';
    EXPECT_FALSE(H::getCombineRefPosition(*first, boost::shared_ptr<CAccountData>()));
}

}  // namespace
}  // namespace qnservice
