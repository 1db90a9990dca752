// Margin-trading contracts (closed test and bail per case and platform) and the translation of the broker's
// credit detail to and from the account detail.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "calc/COrderDetailHelper.h"
#include "helper/DataHelper.h"
#include "record/AccountKeys.h"
#include "records/Records.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// Checks how the bail of a margin contract is worked out from its price, remaining volume, extra
// amounts and commission, and how credit amounts travel between the broker's record and the
// account detail. In the bail tests a fee is filed in the fee center under the account's key,
// calcCompactBail gets a store and a contract, and the result is read from the contract itself.
// The translation tests fill a source with distinct amounts, translate it forward and often back,
// and compare field by field. DBL_MAX stands for an unset amount throughout. Both fixtures work on
// shared center objects, so each holds a CTraderCenterScope.
class CompactBailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = testAccount(3, "C1");
        m_store = test::newStore();
        m_store->setAccountInfo(m_account);
    }

    // Buys at 0.1% with a minimum of 5: 10 on the remaining 1000 at 10.
    void installFee()
    {
        // The fee is filed under the key made from the account as it is at this moment. A test
        // that changes the account afterwards has to call this again.
        const auto fee = boost::make_shared<CInstrumentFee>();
        fee->m_stkExchangeRateLimit = boost::make_shared<CStkExchangeRateLimit>();
        fee->m_stkExchangeRateLimit->m_dCommissionRate = 0.001;
        fee->m_stkExchangeRateLimit->m_dMinCommission = 5.0;
        m_scope.feeCenter()->setInstrumentFee(genAccountKey(m_account), "SH", "600000", fee);
    }

    static boost::shared_ptr<CStkCompacts> compact(int type, int status)
    {
        // The remaining volume is 1300 - 200 - 100 = 1000, so the contract is worth 10000 at the
        // opening price and 12000 at the current one. The two extra amounts and the extra volume
        // all differ, so a formula that picks the wrong one gives another bail.
        const auto c = boost::make_shared<CStkCompacts>();
        c->m_strExchangeID = "SH";
        c->m_strInstrumentID = "600000";
        c->m_nCompactType = type;
        c->m_nCompactStatus = status;
        c->m_dBailRatio = 0.5;
        c->m_dBusinessPrice = 10.0;
        c->m_dLastPrice = 12.0;
        c->m_nCompactVolume = 1300;
        c->m_nRepaidVolume = 200;
        c->m_nRealRepaidVolume = 100;  // 1000 remain
        c->m_dExtraAmount1 = 40.0;
        c->m_dExtraAmount2 = 60.0;
        c->m_nExtraVolume = 30;
        c->m_dPlatformAmount1 = 7.0;
        c->m_dPlatformAmount2 = 3.0;
        // A starting value that none of the formulas gives here, so a contract the calculation
        // leaves alone can be told from a calculated one.
        c->m_dCompactBail = -1.0;
        // Flags, types and statuses are character codes held in integers: '0' is 48, not 0.
        c->m_nOffsetFlag = '0';
        return c;
    }

    // Declared first, so it is built before the account and the store and destroyed after them.
    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(CompactBailTest, BailPerCase)
{
    installFee();
    // Works out the commission directly, with the same volume, price and flags as the contracts
    // below: 1000 * 10 * 0.001 = 10, which is above the minimum of 5, so the rate decides and not
    // the minimum.
    const double c = COrderDetailHelper::calcFrozenCommission(
        1000, m_scope.feeCenter()->getInstrumentFee(m_account, "SH", "600000")->m_stkExchangeRateLimit, 10.0,
        EOffset_Flag_Type('0'), EBrokerPriceType(0), "SH", "600000", m_account->m_nPlatformId, EEntrustTypes('0'));
    // The expected bails below have this 10 written into them, so the test stops here if the
    // commission differs.
    ASSERT_DOUBLE_EQ(10.0, c);
    struct Case {
        int type;
        int status;
        double lastPrice;
        double bail;
    };
    // Worked out, the first row is 5005 + 30 = 5035, the second 6005 + 180 = 6185, the rows
    // without a current price 5005 + 150 = 5155 and the status 5 rows 6005 + 20 = 6025. The
    // commission stays 10 even where the contract is valued at 12, because it is taken on the
    // opening price; 0.1% of 12000 would be 12.
    const Case cases[] = {
        {'0', '0', 12.0, (10000 + 10) * 0.5 + 60 * 0.5},           // financing: opening price, extra amount 2
        {'1', '0', 12.0, (12000 + 10) * 0.5 + 30 * 12.0 * 0.5},    // lending: current price, extra volume
        {'1', '0', DBL_MAX, (10000 + 10) * 0.5 + 30 * 10.0 * 0.5}, // no current price: the opening price
        {'1', '0', 0.0, (10000 + 10) * 0.5 + 30 * 10.0 * 0.5},
        {'1', '5', 12.0, (12000 + 10) * 0.5 + 40 * 0.5},           // status 5 first, whatever the type
        {'2', '5', 12.0, (12000 + 10) * 0.5 + 40 * 0.5},
        {'2', '0', 12.0, -1.0},                                    // unknown type: unchanged
    };
    for (const Case& k : cases) {
        // Each row gets a fresh contract whose bail starts at -1, so no row can pass on the result
        // of the one before.
        const auto contract = compact(k.type, k.status);
        contract->m_dLastPrice = k.lastPrice;
        calcCompactBail(m_store, contract);
        // The casts print the codes as characters; as integers they would appear as 48, 49 and so
        // on.
        EXPECT_DOUBLE_EQ(k.bail, contract->m_dCompactBail) << char(k.type) << char(k.status) << k.lastPrice;
    }
}

TEST_F(CompactBailTest, PlatformAmountsReplaceTheCommissionOfFinancing)
{
    installFee();
    for (int platform : {10227, 11227}) {
        m_account->m_nPlatformId = platform;
        // Files the fee again now that the platform has changed, because the key is made from the
        // account and the lending half of the loop still needs the commission.
        installFee();
        const auto contract = compact('0', '0');
        calcCompactBail(m_store, contract);
        EXPECT_DOUBLE_EQ((10000 + 7 + 3) * 0.5 + 60 * 0.5, contract->m_dCompactBail) << platform;
        // Lending on those platforms still pays the commission.
        const auto lending = compact('1', '0');
        calcCompactBail(m_store, lending);
        EXPECT_DOUBLE_EQ((12000 + 10) * 0.5 + 30 * 12.0 * 0.5, lending->m_dCompactBail) << platform;
    }
}

TEST_F(CompactBailTest, NoFeeRecordMeansNoCommission)
{
    // No fee was installed in this test, so the commission counts as 0 and the bail is 5000 + 30 =
    // 5030. A missing fee does not stop the calculation.
    const auto contract = compact('0', '0');
    calcCompactBail(m_store, contract);
    EXPECT_DOUBLE_EQ(10000 * 0.5 + 60 * 0.5, contract->m_dCompactBail);

    // A fee record without stock rates, and a store without account info.
    m_scope.feeCenter()->setInstrumentFee(genAccountKey(m_account), "SH", "600000",
                                          boost::make_shared<CInstrumentFee>());
    // The contract already holds 5030 from the first call. Getting 5030 again shows that the bail
    // is replaced and not added to.
    calcCompactBail(m_store, contract);
    EXPECT_DOUBLE_EQ(10000 * 0.5 + 60 * 0.5, contract->m_dCompactBail);
    // Without account info there is no account to look a fee up for, yet the bail is still set:
    // 6000 + 180 = 6180 for this lending contract.
    const auto bare = test::newStore();
    const auto other = compact('1', '0');
    calcCompactBail(bare, other);
    EXPECT_DOUBLE_EQ(12000 * 0.5 + 30 * 12.0 * 0.5, other->m_dCompactBail);

    // With either argument empty the call does nothing; the bail of 6180 from before must still be
    // there afterwards.
    calcCompactBail(boost::shared_ptr<CAccountData>(), other);
    calcCompactBail(m_store, boost::shared_ptr<CStkCompacts>());
    EXPECT_DOUBLE_EQ(12000 * 0.5 + 30 * 12.0 * 0.5, other->m_dCompactBail);
}

TEST(CompactClosed, ClosedStatuses)
{
    // An empty pointer counts as not closed, so a caller that must tell a missing contract from an
    // open one has to test the pointer itself.
    EXPECT_FALSE(isClosedCompact(boost::shared_ptr<CStkCompacts>()));
    for (int status : {'0', '1', '2', '5', '6'}) {
        const auto c = boost::make_shared<CStkCompacts>();
        c->m_nCompactStatus = status;
        EXPECT_FALSE(isClosedCompact(c)) << char(status);
    }
    // Of the statuses tried, just these two close a contract. Status 5, which has its own bail
    // formula, is still open.
    for (int status : {'3', '4'}) {
        const auto c = boost::make_shared<CStkCompacts>();
        c->m_nCompactStatus = status;
        EXPECT_TRUE(isClosedCompact(c)) << char(status);
    }
}

// Gives a fixed trading day, so that the day the translation stamps on its target can be compared
// with a known text.
class CTradeDayDataCenter : public test::CFakeDataCenter {
public:
    std::string getStockTradeDay() override { return "20240105"; }
};

class CreditTranslationTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so this data center goes in once the scope
    // exists. Without it the trading day in the forward test would not be the expected one.
    void SetUp() override { TraderCenter::instance()->setDataCenter(boost::make_shared<CTradeDayDataCenter>()); }

    // Every amount of the broker's record a distinct number.
    static boost::shared_ptr<CCreditDetail> source()
    {
        const auto s = boost::make_shared<CCreditDetail>();
        s->m_accountInfo = testAccount(3, "C1");
        // The amounts run 1.25, 2.5, 3.75 and so on. Each is distinct, so two swapped members show
        // up, and each is exact in binary, so the tests can compare with EXPECT_EQ.
        double next = 1.0;
        for (double* amount :
             {&s->m_dBalance, &s->m_dAvailable, &s->m_dAssureAsset, &s->m_dInstrumentValue, &s->m_dFund,
              &s->m_dFetchBalance, &s->m_dCommission, &s->m_dPositionProfit, &s->m_dFinMaxQuota,
              &s->m_dFinEnableQuota, &s->m_dFinUsedQuota, &s->m_dFinCompactBalance, &s->m_dFinCompactFare,
              &s->m_dFinCompactInterest, &s->m_dFinEnbuyBalance, &s->m_dFinEnrepaidBalance, &s->m_dFinUsedBail,
              &s->m_dFinMarketValue, &s->m_dFinIncome, &s->m_dSloMaxQuota, &s->m_dSloEnableQuota,
              &s->m_dSloUsedQuota, &s->m_dSloCompactBalance, &s->m_dSloCompactFare, &s->m_dSloCompactInterest,
              &s->m_dSloEnrepaidBalance, &s->m_dSloUsedBail, &s->m_dSloMarketValue, &s->m_dSloSellBalance,
              &s->m_dSloIncome, &s->m_dAssureEnbuyBalance, &s->m_dEnableBailBalance, &s->m_dFinDebt,
              &s->m_dSloDebt, &s->m_dTotalAsset, &s->m_dTotalDebt, &s->m_dPerAssurescaleValue,
              &s->m_dUsedBailBalance, &s->m_dCashAsset, &s->m_dOtherFare, &s->m_dTransferAsset}) {
            *amount = next * 1.25;
            next += 1.0;
        }
        // Overwrites the two totals from the loop with values that binary floating point cannot
        // hold exactly, so that the subtraction and later addition really round.
        s->m_dTotalAsset = 1000.1;
        s->m_dTotalDebt = 300.7;
        return s;
    }

    test::CTraderCenterScope m_scope;
};

TEST_F(CreditTranslationTest, ForwardIntoACreditAccountDetail)
{
    const auto src = source();
    const auto target = boost::make_shared<CCreditAccountDetail>();
    // These three values are put in before the translation so that the end of the test can tell a
    // member left alone from one overwritten with 0 or with the source's amount.
    target->m_dPreBalance = 77.0;
    target->m_dFinUsedQuota = 78.0;
    target->m_dFrozenCash = 79.0;
    DataHelper::creditTranslate(target, src);

    EXPECT_EQ(src->m_accountInfo, target->m_accountInfo);
    EXPECT_EQ("20240105", target->m_strTradingDay);
    EXPECT_EQ(src->m_dBalance, target->m_dBalance);
    EXPECT_EQ(src->m_dAvailable, target->m_dAvailable);
    EXPECT_EQ(src->m_dAssureAsset, target->m_dAssureAsset);
    // One source amount feeds two target members: the assure asset is also the entrust asset.
    EXPECT_EQ(src->m_dAssureAsset, target->m_dEntrustAsset);
    EXPECT_EQ(src->m_dInstrumentValue, target->m_dInstrumentValue);
    EXPECT_EQ(src->m_dFund, target->m_dFund);
    EXPECT_EQ(src->m_dFetchBalance, target->m_dFetchBalance);
    EXPECT_EQ(src->m_dCommission, target->m_dCommission);
    EXPECT_EQ(src->m_dPositionProfit, target->m_dPositionProfit);
    EXPECT_EQ(src->m_dFinMaxQuota, target->m_dFinMaxQuota);
    EXPECT_EQ(src->m_dSloMarketValue, target->m_dSloMarketValue);
    EXPECT_EQ(src->m_dEnableBailBalance, target->m_dEnableBailBalance);
    EXPECT_EQ(src->m_dSloDebt, target->m_dSloDebt);
    EXPECT_EQ(src->m_dTransferAsset, target->m_dTransferAsset);
    EXPECT_EQ(src->m_dTotalDebt, target->m_dTotalDebt);
    // The net asset is derived, total asset minus total debt, about 699.4. The forward direction
    // hands over the debt as well, which is what lets the reverse rebuild the total asset.
    EXPECT_DOUBLE_EQ(1000.1 - 300.7, target->m_dNetAsset);
    // The source holds 23.75 as its financing income, the 19th amount of the list, but the target
    // shows 0: the incomes are not carried over.
    EXPECT_EQ(0.0, target->m_dFinIncome);
    EXPECT_EQ(0.0, target->m_dSloIncome);
    // Members the translation does not write.
    EXPECT_EQ(77.0, target->m_dPreBalance);
    EXPECT_EQ(78.0, target->m_dFinUsedQuota);
    EXPECT_EQ(79.0, target->m_dFrozenCash);
    // The source has 18.75 here, so this 0 shows that the amount was not taken across.
    EXPECT_EQ(0.0, target->m_dFinEnbuyBalance);
}

TEST_F(CreditTranslationTest, UnsetAmounts)
{
    const auto src = source();
    src->m_dInstrumentValue = DBL_MAX;
    src->m_dFund = DBL_MAX;
    src->m_dPositionProfit = DBL_MAX;
    src->m_dBalance = DBL_MAX;
    src->m_dTotalAsset = DBL_MAX;
    src->m_dTotalDebt = DBL_MAX;
    const auto target = boost::make_shared<CCreditAccountDetail>();
    DataHelper::creditTranslate(target, src);
    // The instrument value, the fund and the position profit turn from unset into 0, while the
    // balance below passes through as DBL_MAX. A reader of the detail therefore still has to test
    // the balance for DBL_MAX.
    EXPECT_EQ(0.0, target->m_dInstrumentValue);
    EXPECT_EQ(0.0, target->m_dFund);
    EXPECT_EQ(0.0, target->m_dPositionProfit);
    EXPECT_EQ(DBL_MAX, target->m_dBalance);  // not guarded
    // Unset operands leave the net asset unset rather than a made-up 0.
    EXPECT_EQ(DBL_MAX, target->m_dNetAsset);

    // The reverse copies unset amounts back as they are.
    const auto back = boost::make_shared<CCreditDetail>();
    DataHelper::creditDetailTranslate(back, target);
    EXPECT_EQ(DBL_MAX, back->m_dBalance);
    // The total asset is rebuilt as net asset plus debt. Both are DBL_MAX here and their sum would
    // overflow to infinity, so the unset value has to come through without the addition.
    EXPECT_EQ(DBL_MAX, back->m_dTotalAsset);
    EXPECT_EQ(DBL_MAX, back->m_dTotalDebt);
}

TEST_F(CreditTranslationTest, PlainAccountDetailTakesOnlyTheAccountAmounts)
{
    const auto src = source();
    // A plain account detail has no place for the credit amounts, so the same call fills just the
    // account part.
    const auto target = boost::make_shared<CAccountDetail>();
    DataHelper::creditTranslate(target, src);
    EXPECT_EQ(src->m_dBalance, target->m_dBalance);
    EXPECT_EQ(src->m_dAssureAsset, target->m_dEntrustAsset);

    // The reverse from a plain detail leaves the credit amounts of the target alone.
    const auto back = boost::make_shared<CCreditDetail>();
    DataHelper::creditDetailTranslate(back, target);
    EXPECT_EQ(src->m_dBalance, back->m_dBalance);
    // DBL_MAX is what a new CCreditDetail starts with, so these two checks show that the reverse
    // wrote nothing there, not even a 0.
    EXPECT_EQ(DBL_MAX, back->m_dFinMaxQuota);
    EXPECT_EQ(DBL_MAX, back->m_dTotalAsset);

    // Empty records change nothing.
    DataHelper::creditTranslate(target, boost::shared_ptr<CCreditDetail>());
    DataHelper::creditTranslate(boost::shared_ptr<CAccountDetail>(), src);
    DataHelper::creditDetailTranslate(back, boost::shared_ptr<CAccountDetail>());
    DataHelper::creditDetailTranslate(boost::shared_ptr<CCreditDetail>(), target);
    EXPECT_EQ(src->m_dBalance, back->m_dBalance);
}

TEST_F(CreditTranslationTest, RoundTrip)
{
    const auto src = source();
    src->m_dFund = DBL_MAX;  // guarded: comes back as 0
    const auto detail = boost::make_shared<CCreditAccountDetail>();
    DataHelper::creditTranslate(detail, src);
    const auto back = boost::make_shared<CCreditDetail>();
    DataHelper::creditDetailTranslate(back, detail);

    // The assure asset comes back from itself, not from the entrust asset.
    detail->m_dEntrustAsset = -5.0;
    DataHelper::creditDetailTranslate(back, detail);

    // The expected record is a copy, so the source stays as it was for the account check at the
    // end. The cast is needed because copy() does not return the concrete class.
    const auto expected = boost::dynamic_pointer_cast<CCreditDetail>(src->copy());
    expected->m_dFund = 0.0;
    // Never read forward, so never written back: the target's own values stay.
    for (double CCreditDetail::*untouched :
         {&CCreditDetail::m_dFinUsedQuota, &CCreditDetail::m_dFinEnbuyBalance, &CCreditDetail::m_dFinEnrepaidBalance,
          &CCreditDetail::m_dFinUsedBail, &CCreditDetail::m_dFinMarketValue, &CCreditDetail::m_dFinIncome,
          &CCreditDetail::m_dSloUsedQuota, &CCreditDetail::m_dSloEnrepaidBalance, &CCreditDetail::m_dSloUsedBail,
          &CCreditDetail::m_dSloIncome}) {
        expected.get()->*untouched = DBL_MAX;
    }
    // The sum is spelled out the way the translation computes it, because (a - b) + b need not
    // give back exactly a in floating point. Comparing with 1000.1 could fail on the last bit.
    expected->m_dTotalAsset = (1000.1 - 300.7) + 300.7;
    EXPECT_TRUE(expected->isEqual(*back)) << expected->toString() << "\n" << back->toString();
    EXPECT_EQ((1000.1 - 300.7) + 300.7, back->m_dTotalAsset);
    EXPECT_EQ(src->m_accountInfo, back->m_accountInfo);
}

}  // namespace
