// Combination positions of futures: which leg carries the pair's margin, leg ids, and the split of a
// combination together with its leg's holding.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CCombinePositionDetailHelper.h"
#include "records/CombinePositionRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/Hash.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CTraderCenterScope;

// Checks how the two legs of a futures combination share one margin, how leg ids are found and how
// a combination is split together with its leg's holding. Fee records live in the shared trader
// center, combination and holding records in the account store, and the helper brings them
// together by key. The carrying leg has its margin fields filled from its fee record while the
// other leg's are cleared. Split copies those fields undivided, so each part needs a refresh
// afterwards. The literals of makeLeg and storeLegHolding must agree, or the helper cannot find a
// leg's holding.
class CombinePositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nBrokerType = 1;
        m_account->m_nPlatformId = 20001;
        m_account->m_strBrokerID = "broker";
        m_account->m_strAccountID = "8800123";
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
    }

    // Fee record with account rates 0.1 by money (long and short) for hedge flag '1', multiple 10 and exchange
    // ratio 0.08.
    boost::shared_ptr<CInstrumentFee> addFee(const std::string& code, bool withRates = true)
    {
        const auto fee = boost::make_shared<CInstrumentFee>();
        fee->m_accountInfo = m_account;
        fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        fee->m_instrumentDetail->ExchangeID = "DCE";
        fee->m_instrumentDetail->InstrumentID = code;
        fee->m_instrumentDetail->VolumeMultiple = 10;
        // The exchange ratio differs from the account rate of 0.1 so that the two margins cannot
        // be confused: 10 contracts at 1000 give 8000 here and 10000 there.
        fee->m_instrumentDetail->LongMarginRatio = 0.08;
        fee->m_instrumentDetail->ShortMarginRatio = 0.08;
        // Without rates the vector stays empty while the exchange ratios above are still set,
        // which lets a test check the two margins separately.
        if (withRates) {
            const auto rates = boost::make_shared<CMarginRateDetail>();
            rates->m_dLongMarginRatioByMoney = 0.1;
            rates->m_dLongMarginRatioByVolume = 0.0;
            rates->m_dShortMarginRatioByMoney = 0.1;
            // Only the short side has a per-contract part, so a short leg costs 2 x volume more
            // than a long leg of the same value.
            rates->m_dShortMarginRatioByVolume = 2.0;
            fee->m_vecMarginRates.push_back(rates);
        }
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), "DCE", code, fee);
        // The registered record itself is returned, so a test can also hand it straight to
        // setMarginRef.
        return fee;
    }

    // Both legs share the combination trade id C77 and are told apart in the store by legId.
    // Rates, multiple and exchange margin keep their defaults until setMarginRef or the test fills
    // them.
    boost::shared_ptr<CCombinePositionDetail> makeLeg(const std::string& code, int legId, int direction, int volume,
                                                      double price, double margin)
    {
        auto leg = boost::make_shared<CCombinePositionDetail>();
        leg->m_accountInfo = m_account;
        leg->m_strExchangeID = "DCE";
        leg->m_strOpenDate = "20240105";
        leg->m_strTradeID = "D" + code;
        leg->m_strComTradeID = "C77";
        leg->m_strInstrumentID = code;
        leg->m_strComInstrumentID = "SP m2405&m2409";
        leg->m_nLegId = legId;
        leg->m_nDirection = direction;
        leg->m_nVolume = volume;
        leg->m_dLegPrice = price;
        leg->m_dMargin = margin;
        return leg;
    }

    // Gives null when nothing is stored under the key. Otherwise it is the very object that was
    // stored, so tests can compare pointers.
    boost::shared_ptr<CCombinePositionDetail> stored(const std::string& comTradeID, int legId)
    {
        return boost::dynamic_pointer_cast<CCombinePositionDetail>(m_store->getData(
            RECORD_COMBINE_POSITION_DETAIL, CCombinePositionDetail::genKey(m_account, "DCE", comTradeID, legId)));
    }

    // The holding of leg m2405 of makeLeg, stored.
    boost::shared_ptr<CPositionDetail> storeLegHolding(int64_t volume)
    {
        auto position = boost::make_shared<CPositionDetail>();
        position->m_accountInfo = m_account;
        position->m_strExchangeID = "DCE";
        position->m_strInstrumentID = "m2405";
        position->m_strOpenDate = "20240105";
        // Trade id and open date repeat what makeLeg("m2405") sets, because genPositionKey builds
        // the holding's key from the combination record.
        position->m_strTradeID = "Dm2405";
        position->m_nVolume = volume;
        // The store keeps this object, not a copy, so a split done through the store shows up in
        // the returned pointer.
        m_store->updateData(position, false);
        return position;
    }

    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(CombinePositionTest, RecordKeyAndCopy)
{
    const auto leg = makeLeg("m2405", 1, '0', 5, 3000.0, 0.0);
    EXPECT_EQ(CCombinePositionDetail::genKey(m_account, "DCE", "C77", 1), leg->getKey());
    // Pins the order of the key parts. Neither the instrument code nor the volume is among them,
    // so a leg keeps its key when its volume changes.
    EXPECT_EQ(m_account->getKey() + KEY_SPLITTER + "DCE" + KEY_SPLITTER + "C77" + KEY_SPLITTER + "1", leg->getKey());
    EXPECT_EQ(utils::hash(leg->getKey()), leg->getHashKey(0));
    EXPECT_NE(CCombinePositionDetail::genKey(m_account, "DCE", "C77", 0), leg->getKey());
    const CCombinePositionDetail copied(*leg);
    EXPECT_EQ(leg->getKey(), copied.getKey());
    EXPECT_EQ(602, CCombinePositionDetail::kClassId);
}

TEST_F(CombinePositionTest, LargerLegCarriesAndBothAreStoredAgain)
{
    addFee("m2405");
    addFee("m2409");
    // Own margins: first 10 x 1000 x 10 x 0.1 = 10000, second 8 x 1000 x 10 x 0.1 + 8 x 2 = 8016.
    auto first = makeLeg("m2405", 0, '0', 10, 1000.0, 0.0);
    // The second leg starts as the former carrier, with a full set of carried figures that must be
    // cleared when the first leg takes over.
    auto second = makeLeg("m2409", 1, '1', 8, 1000.0, 8016.0);
    second->m_dExchangeMargin = 6400.0;
    second->m_dMarginRateByMoney = 0.1;
    second->m_nVolumeMultiple = 10;

    // The second leg passed first: the leg with id 0 is still compared first.
    CCombinePositionDetailHelper::refreshMargin(m_store, second, first);
    // 10000 against 8016: the first leg is larger, so it carries and takes its figures from its
    // fee record.
    EXPECT_DOUBLE_EQ(10000.0, first->m_dMargin);
    EXPECT_DOUBLE_EQ(10 * 1000.0 * 10 * 0.08, first->m_dExchangeMargin);
    EXPECT_DOUBLE_EQ(0.1, first->m_dMarginRateByMoney);
    EXPECT_DOUBLE_EQ(0.0, first->m_dMarginRateByVolume);
    EXPECT_EQ(10, first->m_nVolumeMultiple);
    EXPECT_DOUBLE_EQ(0.0, second->m_dMargin);
    EXPECT_DOUBLE_EQ(0.0, second->m_dExchangeMargin);
    // The rate and multiple go along with the margin. Had 0.1 and 10 stayed, a later refresh would
    // bring back 8 x 1000 x 10 x 0.1 = 8000 on a leg that carries nothing.
    EXPECT_DOUBLE_EQ(0.0, second->m_dMarginRateByMoney);
    EXPECT_EQ(0, second->m_nVolumeMultiple);
    // The stored records are the objects passed in, each under its own leg id although the
    // arguments were swapped.
    EXPECT_EQ(first, stored("C77", 0));
    EXPECT_EQ(second, stored("C77", 1));

    // Run again: the carrier keeps its values, nothing changes.
    bool firstChanged = false;
    bool secondChanged = false;
    CCombinePositionDetailHelper::tryRefreshMargin(first.get(), second.get(), m_store, firstChanged, secondChanged);
    EXPECT_FALSE(firstChanged);
    EXPECT_FALSE(secondChanged);

    // refresh recomputes from the carried rates.
    first->m_nVolume = 4;
    // refresh is given only the leg, so it depends on the rates and multiple left there by the
    // earlier call. With 4 contracts, 10000 becomes 4000.
    CCombinePositionDetailHelper::refresh(*first);
    EXPECT_DOUBLE_EQ(4 * 1000.0 * 10 * 0.1, first->m_dMargin);
}

TEST_F(CombinePositionTest, CarrierChoiceByTable)
{
    const struct {
        const char* name;
        bool firstFee;
        bool secondFee;
        int firstVolume;
        double firstMargin;   // margin member before
        double secondMargin;  // margin member before
        bool firstCarries;
        // In these rows a flag is true where the leg's margin moves. In "tie" the first leg starts
        // and ends at 0 and stays false, while the second goes from 0 to 10000.
        bool firstChanged;
        bool secondChanged;
    } cases[] = {
        // Equal own margins (10000 each): the second leg carries.
        {"tie", true, true, 10, 0.0, 0.0, false, false, true},
        {"tie, first carried", true, true, 10, 10000.0, 0.0, false, true, true},
        // Without a fee record a leg compares with its margin member.
        {"no fee first, bigger member", false, true, 10, 20000.0, 0.0, true, false, false},
        {"no fee first, smaller member", false, true, 10, 500.0, 0.0, false, true, true},
        {"first larger", true, true, 20, 0.0, 10000.0, true, true, true},
    };
    for (const auto& c : cases) {
        // Fee records of the previous row would otherwise still be found, and the "no fee first"
        // rows depend on m2405 having none.
        m_traderCenter->resetToDefaults();
        if (c.firstFee) addFee("m2405");
        if (c.secondFee) addFee("m2409");
        auto first = makeLeg("m2405", 0, '0', c.firstVolume, 1000.0, c.firstMargin);
        // The second leg is worth 10 x 1000 x 10 x 0.1 = 10000 in each row. Both legs are long, so
        // the per-contract part of the short rate cannot disturb the ties.
        auto second = makeLeg("m2409", 1, '0', 10, 1000.0, c.secondMargin);
        bool firstChanged = false;
        bool secondChanged = false;
        CCombinePositionDetailHelper::tryRefreshMargin(first.get(), second.get(), m_store, firstChanged,
                                                       secondChanged);
        EXPECT_EQ(c.firstChanged, firstChanged) << c.name;
        EXPECT_EQ(c.secondChanged, secondChanged) << c.name;
        EXPECT_EQ(c.firstCarries, first->m_dMargin > 0.0) << c.name;
        // Exactly one leg ends with a margin: the other leg is emptied, so the pair is not charged
        // twice.
        EXPECT_EQ(!c.firstCarries, second->m_dMargin > 0.0) << c.name;
    }

    // A missing leg or store does nothing.
    bool a = false;
    bool b = false;
    // The margin of 5 would drop to 0 if one of the following calls treated this leg as the one
    // that does not carry.
    auto leg = makeLeg("m2405", 0, '0', 1, 1.0, 5.0);
    CCombinePositionDetailHelper::tryRefreshMargin(leg.get(), nullptr, m_store, a, b);
    CCombinePositionDetailHelper::tryRefreshMargin(leg.get(), leg.get(), boost::shared_ptr<CAccountData>(), a, b);
    CCombinePositionDetailHelper::refreshMargin(m_store, leg, boost::shared_ptr<CCombinePositionDetail>());
    EXPECT_FALSE(a || b);
    EXPECT_DOUBLE_EQ(5.0, leg->m_dMargin);
}

TEST_F(CombinePositionTest, MarginRefWithoutRatesOfTheHedgeFlag)
{
    const auto fee = addFee("m2405", false);
    auto leg = makeLeg("m2405", 0, '1', 3, 2000.0, 0.0);
    // A stale rate must be overwritten with 0 even when the account has no rates. If 9.0 stayed, a
    // later refresh would compute a margin from it.
    leg->m_dMarginRateByMoney = 9.0;
    CCombinePositionDetailHelper::setMarginRef(leg.get(), fee, true);
    EXPECT_DOUBLE_EQ(0.0, leg->m_dMargin);                      // the account's rates are missing
    EXPECT_DOUBLE_EQ(3 * 2000.0 * 10 * 0.08, leg->m_dExchangeMargin);  // the exchange ratio is not
    EXPECT_DOUBLE_EQ(0.0, leg->m_dMarginRateByMoney);
    EXPECT_DOUBLE_EQ(0.0, leg->m_dMarginRateByVolume);
    EXPECT_EQ(10, leg->m_nVolumeMultiple);

    // Carrying with no fee record changes nothing.
    leg->m_dMargin = 7.0;
    // A null fee returns before anything is written, so the 7 survives instead of being replaced
    // by 0.
    CCombinePositionDetailHelper::setMarginRef(leg.get(), boost::shared_ptr<CInstrumentFee>(), true);
    EXPECT_DOUBLE_EQ(7.0, leg->m_dMargin);
    // A null leg leaves nothing to check; the call only has to return without dereferencing it.
    CCombinePositionDetailHelper::setMarginRef(nullptr, fee, true);
}

TEST_F(CombinePositionTest, MarginRefOfALegWithoutAPrice)
{
    const auto fee = addFee("m2405");
    // DBL_MAX marks a price that is not set. Used as a number, 3 x DBL_MAX x 10 x 0.1 would
    // overflow to infinity, so both margins must be set to 0 instead.
    auto leg = makeLeg("m2405", 0, '0', 3, DBL_MAX, 0.0);
    CCombinePositionDetailHelper::setMarginRef(leg.get(), fee, true);
    EXPECT_EQ(0.0, leg->m_dMargin);
    EXPECT_EQ(0.0, leg->m_dExchangeMargin);
    EXPECT_DOUBLE_EQ(0.1, leg->m_dMarginRateByMoney);   // the rates do not depend on the price
    EXPECT_EQ(10, leg->m_nVolumeMultiple);
}

TEST_F(CombinePositionTest, LegIds)
{
    // The position relative to "&" decides: a code after it is leg 1, a code before it leg 0. An
    // absent code gives 0 as well, so a result of 0 does not prove that the code belongs to the
    // combination.
    const struct {
        const char* combination;
        const char* leg;
        int expected;
    } cases[] = {
        {"SP m2405&m2409", "m2409", 1},
        {"SP m2405&m2409", "m2405", 0},
        {"SP m2405&m2409", "c2405", 0},  // not found
        {"SP m2405", "m2405", 1},        // no "&": any leg found is the second
        {"", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, CCombinePositionDetailHelper::getLegId(c.combination, c.leg))
            << c.combination << " / " << c.leg;
    }
    EXPECT_EQ(1, CCombinePositionDetailHelper::getRefLegId(0));
    EXPECT_EQ(0, CCombinePositionDetailHelper::getRefLegId(1));
    // An id outside the pair is not reported as an error; it is answered with 0, the same as id 1.
    EXPECT_EQ(0, CCombinePositionDetailHelper::getRefLegId(7));
}

TEST_F(CombinePositionTest, RefPositionAndHsLegId)
{
    const auto first = makeLeg("m2405", 0, '0', 5, 1.0, 0.0);
    // The partner is looked up in the store under the same combination trade id with the other leg
    // id, and it has not been stored yet.
    EXPECT_FALSE(CCombinePositionDetailHelper::getRefPosition(*first, m_store));
    const auto second = makeLeg("m2409", 1, '1', 5, 1.0, 0.0);
    m_store->updateData(second, false);
    EXPECT_EQ(second, CCombinePositionDetailHelper::getRefPosition(*first, m_store));
    // The first leg was never stored, so the lookup from the second leg finds nothing even though
    // the test holds the object.
    EXPECT_FALSE(CCombinePositionDetailHelper::getRefPosition(*second, m_store));
    EXPECT_FALSE(CCombinePositionDetailHelper::getRefPosition(*first, boost::shared_ptr<CAccountData>()));

    // Hundsun counters: the first deal of a combination is its leg 0, a deal of the other code its leg 1.
    auto deal1 = makeLeg("m2405", 5, '0', 5, 1.0, 0.0);
    EXPECT_EQ(0, CCombinePositionDetailHelper::getHsLegId(m_store, deal1));
    // The id is also written into the deal. The 5 it arrived with is replaced, so the updateData
    // below stores it under leg 0.
    EXPECT_EQ(0, deal1->m_nLegId);
    m_store->updateData(deal1, false);
    auto again = makeLeg("m2405", 1, '0', 5, 1.0, 0.0);
    // The code equals that of the stored leg 0, so the deal gets 0 although it arrived with 1.
    EXPECT_EQ(0, CCombinePositionDetailHelper::getHsLegId(m_store, again));
    auto deal2 = makeLeg("m2409", 1, '1', 5, 1.0, 0.0);
    // m2409 differs from the m2405 stored as leg 0, which makes this deal the second leg.
    EXPECT_EQ(1, CCombinePositionDetailHelper::getHsLegId(m_store, deal2));
    EXPECT_EQ(0, CCombinePositionDetailHelper::getHsLegId(boost::shared_ptr<CAccountData>(), deal2));
    // With no store or no deal to compare, the answer falls back to 0.
    EXPECT_EQ(0, CCombinePositionDetailHelper::getHsLegId(m_store, boost::shared_ptr<CCombinePositionDetail>()));
}

TEST_F(CombinePositionTest, SplitKeepsVolumeAndStoresTheRestUnderAFreeTradeId)
{
    addFee("m2405");
    auto combination = makeLeg("m2405", 0, '0', 5, 1000.0, 0.0);
    combination->m_strComTradeID = "x";
    m_store->updateData(makeLeg("m2405", 0, '0', 1, 1000.0, 0.0), false);  // C77, unrelated
    auto taken = makeLeg("m2405", 0, '0', 1, 1000.0, 0.0);
    // Occupies the first suffix, so the split has to try the next one and put its rest under x_1.
    // Overwriting x_0 would lose an unrelated record.
    taken->m_strComTradeID = "x_0";
    m_store->updateData(taken, false);

    auto position = storeLegHolding(5);
    position->m_strComTradeID = "x";
    position->m_nPositionType = '4';
    // Makes sure first that the holding is reachable through the combination's key; otherwise
    // split would log an error and leave the holding whole.
    ASSERT_EQ(position, m_store->getData(RECORD_POSITION_DETAIL, CCombinePositionDetailHelper::genPositionKey(*combination)));

    {
        CLogCapture capture(g_QNStdLogger);
        // The last argument is the volume that stays, not the part split off: 5 becomes 3 and the
        // rest is 5 - 3 = 2.
        CCombinePositionDetailHelper::split(combination, m_store, 3);
        // Holding and combination both had 5 before the split, so no mismatch is logged.
        EXPECT_TRUE(capture.messagesAt(log4cxx::Level::ERROR_INT).empty());
    }
    EXPECT_EQ(3, combination->m_nVolume);
    EXPECT_EQ("x", combination->m_strComTradeID);
    const auto rest = stored("x_1", 0);
    ASSERT_TRUE(rest);
    EXPECT_EQ(2, rest->m_nVolume);
    EXPECT_EQ(1, stored("x_0", 0)->m_nVolume);  // the taken one is untouched
    // The leg's holding is split at 3 too.
    EXPECT_EQ(3, position->m_nVolume);
    // The rest of the holding gets a trade id of its own with the first free suffix. That
    // numbering is separate from the combination's, hence Dm2405_0 next to x_1.
    const auto restPosition = boost::dynamic_pointer_cast<CPositionDetail>(m_store->getData(
        RECORD_POSITION_DETAIL,
        CPositionDetail::genKey(m_account, "DCE", "m2405", '1', '0', "20240105", "Dm2405_0", "", '0', 0)));
    ASSERT_TRUE(restPosition);
    EXPECT_EQ(2, restPosition->m_nVolume);

    // Keeping the whole volume (or more) changes nothing.
    CCombinePositionDetailHelper::split(combination, m_store, 3);
    // Keeping 4 of 3 would leave a rest of -1, so the call must stop before it creates a record.
    CCombinePositionDetailHelper::split(combination, m_store, 4);
    EXPECT_EQ(3, combination->m_nVolume);
    // x_2 is the next free id, where a wrongly created rest would have landed.
    EXPECT_FALSE(stored("x_2", 0));
}

// Both parts of a split carrier hold the pair's whole margin until the host divides it: refresh per part for the
// margin, setMarginRef for the exchange margin. The stored record is the old one until the host stores it.
TEST_F(CombinePositionTest, SplitCopiesTheCarriedMarginUntilEachPartIsRefreshed)
{
    const auto fee = addFee("m2405");
    auto carrier = makeLeg("m2405", 0, '0', 10, 1000.0, 0.0);
    CCombinePositionDetailHelper::setMarginRef(carrier.get(), fee, true);
    ASSERT_DOUBLE_EQ(10 * 1000.0 * 10 * 0.1, carrier->m_dMargin);
    m_store->updateData(carrier, false);
    // The holding matches the carrier's 10 contracts, so split finds it and sees equal volumes.
    storeLegHolding(10);

    // Splitting a copy leaves the stored carrier as it was, which makes it visible what split
    // itself writes to the store.
    auto kept = boost::make_shared<CCombinePositionDetail>(*carrier);
    CCombinePositionDetailHelper::split(kept, m_store, 4);
    const auto rest = stored("C77_0", 0);
    ASSERT_TRUE(rest);
    ASSERT_EQ(6, rest->m_nVolume);
    // 4 and 6 contracts each still show the margin of 10, so adding up the parts at this point
    // would give 20000 instead of 10000.
    for (const auto& part : {kept, rest}) {
        EXPECT_DOUBLE_EQ(10000.0, part->m_dMargin);
        EXPECT_DOUBLE_EQ(8000.0, part->m_dExchangeMargin);
        EXPECT_DOUBLE_EQ(0.1, part->m_dMarginRateByMoney);
        EXPECT_EQ(10, part->m_nVolumeMultiple);
    }
    // Split stores only the rest. The reduced record under C77 has to be stored by the caller.
    EXPECT_EQ(10, stored("C77", 0)->m_nVolume);

    // The carrier keeps its figures in refreshMargin, so only refresh divides the margin.
    const auto other = makeLeg("m2409", 1, '1', 10, 1.0, 0.0);
    // The other leg has no fee record and a margin of 0, so the kept part wins. As it already
    // carries, it is not recomputed and stays at 10000, not 4000.
    CCombinePositionDetailHelper::refreshMargin(m_store, kept, other);
    EXPECT_DOUBLE_EQ(10000.0, kept->m_dMargin);
    CCombinePositionDetailHelper::refresh(*kept);
    CCombinePositionDetailHelper::refresh(*rest);
    EXPECT_DOUBLE_EQ(4000.0, kept->m_dMargin);
    EXPECT_DOUBLE_EQ(6000.0, rest->m_dMargin);
    // refresh touches the margin only; the exchange margin is still that of 10 contracts.
    EXPECT_DOUBLE_EQ(8000.0, rest->m_dExchangeMargin);
    // Works from the fee record again, so both figures now follow the 6 contracts: 6000 and 4800.
    CCombinePositionDetailHelper::setMarginRef(rest.get(), fee, true);
    EXPECT_DOUBLE_EQ(6000.0, rest->m_dMargin);
    EXPECT_DOUBLE_EQ(6 * 1000.0 * 10 * 0.08, rest->m_dExchangeMargin);
    // The kept part has the same key as the old carrier, trade id C77 and leg 0, so it takes that
    // record's place.
    m_store->updateData(kept, false);
    EXPECT_EQ(4, stored("C77", 0)->m_nVolume);
    EXPECT_DOUBLE_EQ(4000.0, stored("C77", 0)->m_dMargin);
}

TEST_F(CombinePositionTest, SplitLogsAMissingOrUnequalHolding)
{
    auto combination = makeLeg("m2405", 0, '0', 5, 1000.0, 0.0);
    {
        CLogCapture capture(g_QNStdLogger);
        // No holding is stored yet. Split logs that but still divides the combination: 5 becomes
        // 2, and C77_0 takes the other 3.
        CCombinePositionDetailHelper::split(combination, m_store, 2);
        const auto errors = capture.messagesAt(log4cxx::Level::ERROR_INT);
        ASSERT_EQ(1u, errors.size());
        // The volume in the message is already the reduced one, 2, not the 5 before the split.
        EXPECT_EQ("[combine] can not find combine ref position, combine(C77, SP m2405&m2409, 2)", errors[0]);
    }
    EXPECT_EQ(2, combination->m_nVolume);
    ASSERT_TRUE(stored("C77_0", 0));

    // 4 contracts against the 2 left in the combination sets up the unequal case.
    auto position = storeLegHolding(4);
    {
        CLogCapture capture(g_QNStdLogger);
        CCombinePositionDetailHelper::split(combination, m_store, 1);
        const auto errors = capture.messagesAt(log4cxx::Level::ERROR_INT);
        ASSERT_EQ(1u, errors.size());
        // The message mixes two moments: 1 is the combination after its split, 4 the holding
        // before its own.
        EXPECT_EQ("[combine] position and combine volume is not equal, combine(C77, SP m2405&m2409, 1), "
                  "position(Dm2405, 4)",
                  errors[0]);
    }
    // The holding is cut to the kept volume, not by the amount taken off the combination: 4
    // becomes 1, not 3.
    EXPECT_EQ(1, position->m_nVolume);  // split all the same
    // The first split already took C77_0, so this rest moves on to the next suffix.
    EXPECT_TRUE(stored("C77_1", 0));
}

}  // namespace
}  // namespace qnservice
