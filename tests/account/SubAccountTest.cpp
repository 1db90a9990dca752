// Configured accounts: trading events, the deals they have seen, the rebuild from the store's records and the
// futures position tags. The calculator records what it is asked; persistence runs on an in-memory database.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/SubAccount.h"
#include "calc/COrderDetailHelper.h"
#include "config/ConfigCollector.h"
#include "persist/PersistService.h"
#include "records/AccountRecords.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/DecimalCommaLocale.h"
#include "support/FakeDataCenter.h"
#include "support/FakePrimitive.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "tessor/KeySplitter.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

using namespace std::chrono_literals;

// store() sets this day on each store, and deal() uses it as its default trading day. The replay
// tests need the two to match: a deal dated otherwise, such as 20260102, counts as an earlier
// day's and is not replayed.
const std::string kTradeDate = "20260105";
// Joins the parts of the persistence keys and index keys that the tests rebuild by hand.
const std::string S = KEY_SPLITTER;
// Largest 32-bit int, used in two ways: as the command and task numbers in the map key under which
// a request is found by order reference, and as the value the tag copy gets in those fields when
// the request came from a sub-account.
constexpr int kDetached = 2147483647;

// Opens the protected parts and puts the clock in the test's hands (0: the system clock).
class CTestSubAccount : public SubAccount {
public:
    CTestSubAccount(const boost::shared_ptr<CAccountData>& store, const CFtConfigAccount& config)
        : SubAccount(store, config)
    {
    }
    using SubAccount::fillPositionTag;
    using SubAccount::m_mapDeals;
    using SubAccount::m_mapRepurchaseDeals;

    // In seconds, as utils::timeToSeconds gives them. Set it before calcAccount, which reads the
    // clock when it dates the snapshot.
    long long m_now = 0;

protected:
    long long currentTime() const override { return m_now != 0 ? m_now : SubAccount::currentTime(); }
};

using qnservice::test::CWatchdog;

// Every call here leaves out the argument, so all accounts under test are enabled.
CFtConfigAccount config(bool enable = true)
{
    CFtConfigAccount configuration;
    configuration.m_bEnable = enable;
    return configuration;
}

// Makes a deal without an account: onDeal stamps it, while tests that put a deal straight into the
// store set it themselves. The offset '0' opens and '1' closes. Volume 100, price 1.5 and amount
// 10000 are fixed, and later checks rely on them, for example the price that stays 1.5 and the log
// text "vol 100 amt 10000".
boost::shared_ptr<CDealDetail> deal(const std::string& market, const std::string& code, const std::string& orderId,
                                    const std::string& dealId, int offset = '0',
                                    const std::string& tradingDay = kTradeDate, int direction = '0')
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_strOrderSysID = orderId;
    record->m_strDealID = dealId;
    record->m_nOffsetFlag = offset;
    record->m_strTradingDay = tradingDay;
    record->m_nDirection = direction;
    record->m_nVolume = 100;
    record->m_dPrice = 1.5;
    record->m_dTradeAmount = 10000.0;
    return record;
}

// The request that placed an order. calcAccount copies parts of it to the matching deal: the tag,
// the decimal text as m_dExtraAmount when asked to, and on some platforms the price. A non-empty
// origin marks a sub-account's request.
boost::shared_ptr<COrderInfo> orderInfo(const std::string& market, const std::string& orderId,
                                        const boost::shared_ptr<CKpOrderTag>& tag, const std::string& origin = "",
                                        const std::string& decimalText = "", double price = 0.0)
{
    const boost::shared_ptr<COrderInfo> info = boost::make_shared<COrderInfo>();
    info->m_strExchangeID = market;
    info->m_strOrderSysID = orderId;
    info->m_orderTag = tag;
    info->m_strOrigin = origin;
    info->m_strDecimalText = decimalText;
    info->m_dPrice = price;
    return info;
}

// Tests compare tags by pointer, so two tags with equal numbers still count as different ones.
boost::shared_ptr<CKpOrderTag> tag(int command, int task1 = 0, int task2 = 0, int portfolio = 0)
{
    const boost::shared_ptr<CKpOrderTag> record = boost::make_shared<CKpOrderTag>();
    record->m_nCommandId = command;
    record->m_nTaskNo1 = task1;
    record->m_nTaskNo2 = task2;
    record->m_nPortfolioId = portfolio;
    return record;
}

// The calculator, the configuration and the database are reached through shared instances, so each
// test starts by resetting them. Tests that loop over several cases repeat part of the reset
// themselves.
class SubAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(persist::CPersistService::instance()->openInMemory());
        // Installed before any store or sub-account is built, because building them can already
        // lead to calculator calls; some tests clear the calls after construction for that reason.
        m_center->setCalculator(m_calculator);
        ConfigCollector::instance()->clear();
    }
    void TearDown() override
    {
        // A platform group set by one test would otherwise change the deal prices in the next.
        ConfigCollector::instance()->clear();
        persist::CPersistService::instance()->openInMemory();
    }

    // Broker type 4 stays outside new-calculation mode, 2 (stock) is in it.
    boost::shared_ptr<CAccountData> store(int brokerType, int interval = 3000)
    {
        const boost::shared_ptr<CAccountData> created =
            boost::make_shared<CAccountData>(interval, ACCOUNT_STARTUP_NORMAL);
        // The account name follows from the broker type alone, so two store(2) calls give two
        // stores with the same account key "S2". The persisted-deal test needs this to play two
        // runs of one client; tests that must keep cases apart rename the account or reopen the
        // database.
        created->setAccountInfo(testAccount(brokerType, "S" + std::to_string(brokerType)));
        created->setTradeDate(kTradeDate);
        m_stores.push_back(created);
        return created;
    }

    // The deal as stored, under its key with the store's account.
    static boost::shared_ptr<CDealDetail> stored(const boost::shared_ptr<CAccountData>& store,
                                                 const boost::shared_ptr<CDealDetail>& record)
    {
        // Works on a copy because the key depends on the account, and stamping the caller's record
        // would hide whether onDeal had done so.
        const boost::shared_ptr<CDealDetail> copy = boost::make_shared<CDealDetail>(*record);
        copy->m_accountInfo = store->getAccountInfo();
        return boost::dynamic_pointer_cast<CDealDetail>(store->getData(RECORD_DEAL_DETAIL, copy->getKey()));
    }

    std::vector<CCalculatorCall> dealCalls() const { return m_calculator->calls("onDeal"); }

    // Returns the persisted closing repurchase deals of one account and day, by their full key:
    // date, account key, "deal_repurchase" and the deal's own key, joined by the splitter. Callers
    // flush the persistence service first so that queued writes are counted.
    static std::map<std::string, bson::BSONObj> repurchaseEntries(const std::string& accountKey,
                                                                  const std::string& date = kTradeDate)
    {
        const std::string prefix = date + S + accountKey + S + "deal_repurchase" + S;
        return persist::CPersistService::instance()->readAllData("KpLoanRepurchaseImpawnData", prefix + ".*", prefix);
    }

    // Pledge debts sit in the same table as the repurchase deals, but their key starts with a
    // fixed text where the deals have the trading day, so they are read without a date.
    static std::set<std::string> pledgeDebtKeys(const std::string& accountKey)
    {
        std::set<std::string> members;
        persist::CPersistService::instance()->readSetStrDatas("99999999" + S + accountKey + S + "pledgedebt-",
                                                              members, "KpLoanRepurchaseImpawnData");
        return members;
    }

    // Members are destroyed in reverse order, so the stores go before the data centre and the
    // trader centre they were built under. Keep the two scopes first.
    CTraderCenterScope m_center;
    CDataCenterScope m_dataCenter;
    // Every store lives to the end of the test, so that none is destroyed inside the calculator's lock when its
    // recorded calls are cleared.
    std::vector<boost::shared_ptr<CAccountData>> m_stores;
    boost::shared_ptr<CRecordingCalculator> m_calculator = boost::make_shared<CRecordingCalculator>();
};

// ---- events -------------------------------------------------------------------------------------------------

TEST_F(SubAccountTest, OrdersCompactsAndContractsGoToTheCalculatorWithTheStore)
{
    // Broker type 4 is outside new-calculation mode, so records are handed to the calculator and
    // not just stored.
    const auto account = store(4);
    CTestSubAccount sub(account, config());
    EXPECT_EQ(account, sub.getData());
    EXPECT_EQ(account->getAccountInfo(), sub.getAccountInfo());
    EXPECT_EQ(account->getAccountInfo()->getKey(), sub.getTag());

    const auto order = boost::make_shared<COrderDetail>();
    order->m_strOrderSysID = "O1";
    EXPECT_TRUE(sub.onOrder(order, false));
    const auto compact = boost::make_shared<CStkCompacts>();
    // The two calls swap the flags, so passing on the wrong one would show in both recorded calls.
    sub.onCompact(compact, true, false);
    sub.onCompact(compact, false, true);
    const auto contract = boost::make_shared<CRepurchaseAgreementContractInfo>();
    sub.onContract(contract);

    const auto orders = m_calculator->calls("onOrder");
    ASSERT_EQ(1u, orders.size());
    EXPECT_EQ(account, orders[0].account);
    EXPECT_EQ(order, orders[0].order);
    EXPECT_EQ(account->getAccountInfo(), order->m_accountInfo) << "stamped with the store's account";
    const auto compacts = m_calculator->calls("onCompact");
    ASSERT_EQ(2u, compacts.size());
    EXPECT_EQ(compact, compacts[0].compact);
    EXPECT_TRUE(compacts[0].flag) << "the first flag is passed on";
    EXPECT_FALSE(compacts[1].flag) << "the second one is not";
    const auto contracts = m_calculator->calls("onContract");
    ASSERT_EQ(1u, contracts.size());
    EXPECT_EQ(contract, contracts[0].contract);
    EXPECT_EQ(account, contracts[0].account);
}

TEST_F(SubAccountTest, BrokerRefusalsFeesAndStatusesAreFiledInTheStore)
{
    const auto account = store(4);
    CTestSubAccount sub(account, config());

    const auto orderError = boost::make_shared<COrderError>();
    orderError->m_strOrderRef = "r1";
    // A foreign account is put on the record first, so the later check proves that it is
    // overwritten and not merely filled in when empty.
    orderError->m_accountInfo = testAccount(9, "other");
    EXPECT_TRUE(sub.onOrderError(orderError));
    const auto cancelError = boost::make_shared<CCancelError>();
    cancelError->m_strOrderSysID = "O1";
    EXPECT_EQ(1, sub.onCancelError(cancelError));
    const auto fee = boost::make_shared<CInstrumentFee>();
    // The fee already carries the store's account, so this test says nothing about stamping for
    // fees.
    fee->m_accountInfo = account->getAccountInfo();
    sub.onAccountInstrument(fee);
    const auto status = boost::make_shared<CExchangeStatus>();
    status->ExchangeID = "SF";
    sub.onExchangeStatus(status);

    EXPECT_EQ(account->getAccountInfo(), orderError->m_accountInfo);
    EXPECT_EQ(account->getAccountInfo(), cancelError->m_accountInfo);
    EXPECT_EQ(orderError, account->getData(RECORD_ORDER_ERROR, orderError->getKey()));
    EXPECT_EQ(cancelError, account->getData(RECORD_CANCEL_ERROR, cancelError->getKey()));
    EXPECT_EQ(fee, account->getData(RECORD_INSTRUMENT_FEE, fee->getKey()));
    EXPECT_EQ(status, account->getData(RECORD_EXCHANGE_STATUS, status->getKey()));
    // These four kinds of record go straight to the store; the calculator is not told.
    EXPECT_TRUE(m_calculator->calls().empty());
}

TEST_F(SubAccountTest, RecordsOfAnotherClassOrNoneChangeNothingAndGiveTheFixedAnswers)
{
    const auto account = store(4);
    CTestSubAccount sub(account, config());
    // Two ways for the cast to the expected class to fail: an empty pointer and a record of an
    // unrelated class. Both must give the same fixed answers: true for orders and order errors, 0
    // for deals and 1 for cancel errors.
    for (const boost::shared_ptr<IData>& record :
         {boost::shared_ptr<IData>(), boost::shared_ptr<IData>(plainRecord("x"))}) {
        SCOPED_TRACE(record ? "another class" : "empty");
        EXPECT_TRUE(sub.onOrder(record, true));
        EXPECT_EQ(0, sub.onDeal(record, true));
        EXPECT_TRUE(sub.onOrderError(record));
        EXPECT_EQ(1, sub.onCancelError(record));
        sub.onCompact(record, true, true);
        sub.onContract(record);
    }
    // For these two events only the empty pointer is tried.
    sub.onAccountInstrument(boost::shared_ptr<CInstrumentFee>());
    sub.onExchangeStatus(boost::shared_ptr<CExchangeStatus>());
    EXPECT_TRUE(m_calculator->calls().empty());
    EXPECT_TRUE(sub.m_mapDeals.empty());
    // The unrelated record's own type is in the list too, so it must not be filed even under that.
    for (const int type : std::initializer_list<int>{RECORD_ORDER_DETAIL, RECORD_DEAL_DETAIL, RECORD_STK_COMPACTS,
                                                     RECORD_REPURCHASE_AGREEMENT_CONTRACT, RECORD_ORDER_ERROR,
                                                     RECORD_CANCEL_ERROR, RECORD_INSTRUMENT_FEE, RECORD_EXCHANGE_STATUS,
                                                     kPlainType}) {
        EXPECT_EQ(0, account->getStructDataSize(type)) << "type " << type;
    }
}

TEST_F(SubAccountTest, ADealReachesTheCalculatorOnceAndIsOnlyStoredWhenSeenAgain)
{
    // A result other than 0 tells the calculator's answer apart from the 0 that onDeal gives for a
    // deal seen before.
    m_calculator->onDealResult = 7;
    const auto account = store(4);
    CTestSubAccount sub(account, config());
    const auto first = deal("SH", "600000", "O1", "D1");
    EXPECT_EQ(7, sub.onDeal(first, false));
    EXPECT_EQ(account->getAccountInfo(), first->m_accountInfo);
    EXPECT_FALSE(stored(account, first)) << "a new deal is the calculator's to file";

    // The same deal again, as a new object: same key.
    const auto again = deal("SH", "600000", "O1", "D1");
    // The volume is not part of the key, so this still counts as the same deal; it makes the
    // second object differ from the first in content.
    again->m_nVolume = 300;
    EXPECT_EQ(0, sub.onDeal(again, true));
    ASSERT_EQ(1u, dealCalls().size());
    EXPECT_EQ(first, dealCalls()[0].deal);
    // The only recorded call came from onDeal(first, false), yet its flag is true: the caller's
    // flag does not reach the calculator unchanged.
    EXPECT_TRUE(dealCalls()[0].flag);
    // The store takes the newer object while the index keeps the older one, so the two may hold
    // different objects for one deal.
    EXPECT_EQ(again, stored(account, again));
    EXPECT_EQ(1u, sub.m_mapDeals.size());
    EXPECT_EQ(first, sub.m_mapDeals.begin()->second) << "the index keeps the deal it saw first";
}

TEST_F(SubAccountTest, InNewCalculationModeANewDealIsStoredDirectly)
{
    // Would come back from onDeal if the calculator were asked; the 0 below shows that it is not.
    m_calculator->onDealResult = 7;
    const auto account = store(2);
    ASSERT_TRUE(account->isNewCalcMode());
    CTestSubAccount sub(account, config());
    const auto record = deal("SH", "600000", "O1", "D1");
    EXPECT_EQ(0, sub.onDeal(record, false));
    EXPECT_TRUE(dealCalls().empty());
    EXPECT_EQ(record, stored(account, record));
    // The index of seen deals is keyed by getHashKey(0), not by the getKey() under which the store
    // files the deal.
    EXPECT_EQ(1u, sub.m_mapDeals.count(record->getHashKey(0)));
}

TEST_F(SubAccountTest, RepurchaseClosingDealsArePersistedAndIndexedOpeningOnesLeaveAPledgeDebt)
{
    // The outcome depends on two things: whether the code is a repurchase instrument, and whether
    // the deal opens or closes. A closing repurchase deal is persisted and indexed, an opening one
    // leaves a pledge debt, and a stock deal does neither.
    struct Case {
        const char* name;
        std::string market;
        std::string code;
        int offset;
        bool persisted;
        bool pledgeDebt;
    };
    const Case cases[] = {
        {"Shanghai repo, close", "SH", "204001", '1', true, false},
        {"Shenzhen repo, close", "SZ", "131810", '1', true, false},
        {"Shanghai repo, open", "SH", "204001", '0', false, true},
        {"stock, close", "SH", "600000", '1', false, false},
        {"stock, open", "SZ", "000001", '0', false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto account = store(2);
        // All five cases share one database and broker type, so each gets its own account, R1 to
        // R5. With the default name the entries of earlier cases would be counted again. It is
        // renamed before the sub-account is built on the store.
        account->setAccountInfo(testAccount(2, "R" + std::to_string(++n)));
        const std::string key = account->getAccountInfo()->getKey();
        CTestSubAccount sub(account, config());
        const auto record = deal(c.market, c.code, "O1", "D1", c.offset);
        sub.onDeal(record, false);
        // Reads below go to the database, so pending writes have to be out first.
        ASSERT_TRUE(persist::CPersistService::instance()->flush());

        const auto entries = repurchaseEntries(key);
        EXPECT_EQ(c.persisted ? 1u : 0u, entries.size());
        EXPECT_EQ(c.persisted ? 1u : 0u, sub.m_mapRepurchaseDeals.size());
        if (c.persisted) {
            const std::string expectedKey = kTradeDate + S + key + S + "deal_repurchase" + S + record->getKey();
            ASSERT_EQ(1u, entries.count(expectedKey));
            // Reads the stored object back into a fresh deal, which proves that every field
            // isEqual compares survives the round trip.
            CDealDetail loaded;
            ASSERT_TRUE(loaded.bsonValueFromObj(entries.at(expectedKey)));
            EXPECT_TRUE(loaded.isEqual(*record));
            // The key of m_mapRepurchaseDeals: trading day, market, code and deal id, for example
            // 20260105, SH, 204001, D1. Order id and direction are not in it, so deals that differ
            // only there share one entry.
            const std::string tagText = kTradeDate + S + c.market + S + c.code + S + "D1";
            // operator[] adds an empty pointer if the key is missing, and the comparison then
            // fails.
            EXPECT_EQ(record, sub.m_mapRepurchaseDeals[tagText]);
        }
        const std::set<std::string> debts = pledgeDebtKeys(key);
        EXPECT_EQ(c.pledgeDebt ? 1u : 0u, debts.size());
        for (const std::string& debt : debts) {
            EXPECT_NE(std::string::npos, debt.find("pledgedebt-")) << debt;
        }
    }
}

TEST_F(SubAccountTest, AClosingRepurchaseDealWithTheSameTagReplacesTheIndexedOne)
{
    const auto account = store(2);
    CTestSubAccount sub(account, config());
    // Same trading day, market, code and deal id; the other direction makes it another deal.
    const auto first = deal("SH", "204001", "O1", "D1", '1', kTradeDate, '0');
    const auto second = deal("SH", "204001", "O1", "D1", '1', kTradeDate, '1');
    sub.onDeal(first, false);
    sub.onDeal(second, false);
    ASSERT_EQ(1u, sub.m_mapRepurchaseDeals.size());
    EXPECT_EQ(second, sub.m_mapRepurchaseDeals.begin()->second);
    // The index of seen deals does tell the direction apart, so both deals stay there although the
    // repurchase index holds only the second.
    EXPECT_EQ(2u, sub.m_mapDeals.size());
}

TEST_F(SubAccountTest, APledgeDebtThatCannotBeDatedIsLoggedAndTheDealStillCounts)
{
    CLogCenterGuard logCenter;
    // Messages are written before the logging call returns, so the capture has them when it is
    // checked.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    m_calculator->onDealResult = 3;
    const auto account = store(4);
    CTestSubAccount sub(account, config());
    // An opening deal on a repurchase code, so it takes the pledge debt path, with a trading day
    // that is no valid date, so working out the debt's date fails.
    const auto record = deal("SH", "204001", "O1", "D1", '0', "2026-01-05x");
    // The calculator's answer comes back as usual; the failed debt does not stop the deal from
    // being passed on or indexed.
    EXPECT_EQ(3, sub.onDeal(record, false));
    EXPECT_EQ(1u, dealCalls().size());
    EXPECT_EQ(1u, sub.m_mapDeals.size());
    EXPECT_TRUE(capture.contains("pledge debt of deal")) << "the failure is logged";
    // Seen: a second push is only stored.
    EXPECT_EQ(0, sub.onDeal(record, false));
    EXPECT_EQ(1u, dealCalls().size());
}

TEST_F(SubAccountTest, ReomveDealsForgetsOnlyTheDealsOfThatOrder)
{
    const auto account = store(4);
    CTestSubAccount sub(account, config());
    // The deal ids repeat across the orders: a1 and b1 are both "1" and differ only in the order
    // id, so forgetting by deal id alone would take b1 as well.
    const auto a1 = deal("SH", "600000", "A", "1");
    const auto a2 = deal("SH", "600000", "A", "2");
    const auto b1 = deal("SH", "600000", "B", "1");
    for (const auto& record : {a1, a2, b1}) {
        sub.onDeal(record, false);
        account->updateData(record, false);  // filed as the calculator would
    }
    ASSERT_EQ(3u, dealCalls().size());

    // Clears both places that know the deals: the store's records and the index of seen deals. If
    // one were left, the deal would either still be found or be refused as already seen.
    sub.reomveDeals("A");
    CAccountData::DealVector deals;
    sub.getDeals("A", "SH", deals);
    EXPECT_TRUE(deals.empty());
    EXPECT_FALSE(stored(account, a1));
    EXPECT_TRUE(stored(account, b1));
    ASSERT_EQ(1u, sub.m_mapDeals.size());
    EXPECT_EQ(b1, sub.m_mapDeals.begin()->second);

    // Forgotten deals count as new again; the other order's do not.
    sub.onDeal(deal("SH", "600000", "A", "1"), false);
    sub.onDeal(deal("SH", "600000", "B", "1"), false);
    // Three calls from the first round plus one for A/1, which is new again. B/1 is still indexed
    // and only stored, so it adds none.
    EXPECT_EQ(4u, dealCalls().size());
    EXPECT_EQ("A", dealCalls().back().deal->m_strOrderSysID);
}

TEST_F(SubAccountTest, OrderQueriesAndRemovalsAreTheStore)
{
    // In new-calculation mode onDeal files the deal itself, so the removal below has something to
    // remove without a calculator that files deals.
    const auto account = store(2);
    CTestSubAccount sub(account, config());
    const auto order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account->getAccountInfo();
    order->m_strExchangeID = "SH";
    order->m_strOrderSysID = "O1";
    account->updateData(order, false);
    EXPECT_EQ(order, sub.getOrderById("O1"));
    sub.removeOrder("O1");
    EXPECT_FALSE(sub.getOrderById("O1"));

    const auto record = deal("SH", "600000", "O1", "D1");
    sub.onDeal(record, false);
    ASSERT_TRUE(stored(account, record));
    sub.removeData(record);
    EXPECT_FALSE(stored(account, record));
}

// ---- calcAccount --------------------------------------------------------------------------------------------

TEST_F(SubAccountTest, CalcAccountLinksDealsToTheOrderRequestsThatPlacedThem)
{
    // Both passes must link the same tags; only m_dExtraAmount may depend on the flag.
    for (const bool takeDecimalText : {true, false}) {
        SCOPED_TRACE(takeDecimalText ? "decimal text taken" : "decimal text left");
        m_calculator->clearCalls();
        const auto account = store(4);
        const std::string key = account->getAccountInfo()->getKey();
        // Deals carry an equal account object of their own, so that stamping shows.
        const auto own = testAccount(4, "S4");
        // The four deals cover the ways to a request: by market and order id, by order reference
        // when the id matches nothing, by reference when the deal has no order id, and no match at
        // all.
        const auto byId = deal("SH", "600000", "O1", "D1");
        const auto bySubRef = deal("SH", "600001", "O2", "D2");
        bySubRef->m_strOrderRef = "r2";
        const auto byRefWithoutId = deal("SH", "600002", "", "D4");
        byRefWithoutId->m_strOrderRef = "r4";
        const auto unmatched = deal("SH", "600003", "O3", "D3");
        const auto keptTag = tag(99);
        unmatched->m_orderTag = keptTag;
        // Made first: its configuration run puts the store's account on the deals already stored.
        CTestSubAccount sub(account, config());
        for (const auto& record : {byId, bySubRef, byRefWithoutId, unmatched}) {
            // EXPECT_EQ on shared pointers compares addresses, so this equal but separate account
            // shows which deals were stamped with the store's own object.
            record->m_accountInfo = own;
            account->setData(record);
        }

        const auto firstTag = tag(1);
        // Command 5, tasks 6 and 7, portfolio 9. The deal's copy must keep the 9 and replace the
        // other three.
        const auto subTag = tag(5, 6, 7, 9);
        const auto refTag = tag(4);
        // Requests are looked up in two ways: by the market and order id in the value, and by the
        // map key when that is built from account key and order reference. Keys such as "a" can
        // therefore only be reached through the value.
        std::map<std::string, boost::shared_ptr<COrderInfo>> infos;
        infos["a"] = orderInfo("SH", "O1", firstTag, "", "1.25");
        infos["b"] = orderInfo("SH", "O1", tag(2), "", "9");   // same market and id: the first wins
        infos["c"] = orderInfo("SH", "", tag(3), "", "8");     // no order id: not indexed
        // Market SZ and order id X fit no deal, so only the map key can lead to this request. The
        // origin "sub" makes calcAccount give the deal a changed copy of the tag.
        infos[COrderDetailHelper::key(key, kDetached, kDetached, "r2")] = orderInfo("SZ", "X", subTag, "sub", "2.5");
        // Also found by reference only, but with no origin, so the deal shares this very tag
        // object.
        infos[COrderDetailHelper::key(key, kDetached, kDetached, "r4")] = orderInfo("SZ", "Y", refTag, "", "4");
        // An empty request in the map has to be passed over while the others are indexed.
        infos[""] = boost::shared_ptr<COrderInfo>();

        // The second argument is the map of last settlement prices by instrument, empty here; the
        // third decides whether the decimal text is read into the deals.
        sub.calcAccount(infos, {}, takeDecimalText, false);

        EXPECT_EQ(firstTag, byId->m_orderTag);
        EXPECT_EQ(account->getAccountInfo(), byId->m_accountInfo);
        // 1.25 is the text of request "a". A value of 9 would mean that "b", with the same market
        // and order id, had replaced it.
        EXPECT_DOUBLE_EQ(takeDecimalText ? 1.25 : 0.0, byId->m_dExtraAmount);

        ASSERT_TRUE(bySubRef->m_orderTag);
        EXPECT_NE(subTag, bySubRef->m_orderTag) << "a sub-account's request gives a copy";
        EXPECT_EQ(kDetached, bySubRef->m_orderTag->m_nCommandId);
        EXPECT_EQ(kDetached, bySubRef->m_orderTag->m_nTaskNo1);
        EXPECT_EQ(kDetached, bySubRef->m_orderTag->m_nTaskNo2);
        EXPECT_EQ(9, bySubRef->m_orderTag->m_nPortfolioId);
        EXPECT_EQ(5, subTag->m_nCommandId) << "the request's own tag is unchanged";
        EXPECT_EQ(6, subTag->m_nTaskNo1);
        EXPECT_EQ(7, subTag->m_nTaskNo2);
        EXPECT_DOUBLE_EQ(takeDecimalText ? 2.5 : 0.0, bySubRef->m_dExtraAmount);

        EXPECT_EQ(refTag, byRefWithoutId->m_orderTag);
        EXPECT_DOUBLE_EQ(takeDecimalText ? 4.0 : 0.0, byRefWithoutId->m_dExtraAmount);

        EXPECT_EQ(keptTag, unmatched->m_orderTag);
        EXPECT_EQ(own, unmatched->m_accountInfo) << "a deal without request is left as it is";
        EXPECT_DOUBLE_EQ(0.0, unmatched->m_dExtraAmount);
        EXPECT_TRUE(dealCalls().empty()) << "no repurchase deal, nothing replayed";
    }
}

// A host that sets a decimal-comma locale for its own texts still gets the fraction of the request's text.
TEST_F(SubAccountTest, TheDecimalTextOfARequestIsReadInTheClassicLocale)
{
    const auto account = store(4);
    CTestSubAccount sub(account, config());
    const auto record = deal("SH", "600000", "O1", "D1");
    account->setData(record);
    std::map<std::string, boost::shared_ptr<COrderInfo>> infos;
    infos["a"] = orderInfo("SH", "O1", tag(1), "", "0.2");
    // Set after the request is built and active while calcAccount runs. A parser that follows the
    // process locale would stop at the point in "0.2" and give 0.
    CDecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    sub.calcAccount(infos, {}, true, false);
    EXPECT_DOUBLE_EQ(0.2, record->m_dExtraAmount);
}

TEST_F(SubAccountTest, ConnectAccountDealsTakeTheOperationNameOfTheirOrder)
{
    // Types 7 and 11 copy the operation name from the order with the deal's order id; type 2
    // stands for the accounts that leave it alone.
    for (const int brokerType : {7, 11, 2}) {
        SCOPED_TRACE(brokerType);
        const auto account = store(brokerType);
        const auto order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = account->getAccountInfo();
        order->m_strExchangeID = "HGT";
        order->m_strOrderSysID = "O7";
        order->m_strOperationName = "港股通买入";
        account->updateData(order, false);
        const auto withOrder = deal("HGT", "00700", "O7", "D1");
        const auto withoutOrder = deal("HGT", "00700", "O8", "D2");
        // No order O8 is stored, so the name already on the deal must not be emptied.
        withoutOrder->m_strOperationName = "kept";
        for (const auto& record : {withOrder, withoutOrder}) {
            record->m_accountInfo = account->getAccountInfo();
            account->setData(record);
        }
        CTestSubAccount sub(account, config());
        sub.calcAccount({}, {}, false, false);
        EXPECT_EQ(brokerType == 2 ? "" : "港股通买入", withOrder->m_strOperationName);
        EXPECT_EQ("kept", withoutOrder->m_strOperationName);
    }
}

TEST_F(SubAccountTest, CalcAccountReplaysOnlyTodaysRepurchaseDealsNotSeenBefore)
{
    for (const bool orderPricePlatform : {true, false}) {
        SCOPED_TRACE(orderPricePlatform ? "platform takes the order's price" : "ordinary platform");
        ConfigCollector::instance()->clear();
        if (orderPricePlatform) {
            // With platform 11 in this group, a deal found by order id takes its request's price,
            // so byId goes from 1.5 to 1.8. Without the group it stays at 1.5.
            ConfigCollector::instance()->setPlatformGroup("kdmid", {11});
        }
        m_calculator->clearCalls();
        // Both passes use the same account key, so entries left from the first would be counted in
        // the second.
        persist::CPersistService::instance()->openInMemory();
        const auto account = store(4);
        const std::string key = account->getAccountInfo()->getKey();
        CTestSubAccount sub(account, config());

        const auto seen = deal("SH", "204001", "R5", "D5", '1');
        // Goes through onDeal, so it is indexed and persisted before calcAccount runs. The calls
        // are cleared next, so that whatever is recorded afterwards is a replay.
        sub.onDeal(seen, false);
        m_calculator->clearCalls();

        const auto byId = deal("SH", "204001", "R1", "D1", '1');
        const auto byRef = deal("SH", "204001", "R2", "D2", '1');
        byRef->m_strOrderRef = "r2";
        // Each of the next deals differs in one respect from those that are replayed: this one in
        // its day, the next in not being a repurchase code. The opening deal is replayed like the
        // closing ones.
        const auto yesterday = deal("SH", "204001", "R3", "D3", '1', "20260102");
        const auto stock = deal("SH", "600000", "R4", "D4", '1');
        const auto opening = deal("SZ", "131810", "R6", "D6", '0');
        for (const auto& record : {byId, byRef, yesterday, stock, opening, seen}) {
            record->m_accountInfo = account->getAccountInfo();
            account->setData(record);
        }
        std::map<std::string, boost::shared_ptr<COrderInfo>> infos;
        infos["1"] = orderInfo("SH", "R1", tag(1), "", "", 1.8);
        // Order id Z matches no deal, so the request is found by its reference. Its price of 2.5
        // must not reach the deal even on the platform that takes order prices.
        infos[COrderDetailHelper::key(key, kDetached, kDetached, "r2")] = orderInfo("SH", "Z", tag(2), "", "", 2.5);

        sub.calcAccount(infos, {}, false, false);

        // The order of the replay is not fixed by this test, so the deals are compared as a set.
        std::set<boost::shared_ptr<CDealDetail>> replayed;
        for (const auto& call : dealCalls()) {
            replayed.insert(call.deal);
        }
        EXPECT_EQ((std::set<boost::shared_ptr<CDealDetail>>{byId, byRef, opening}), replayed);
        EXPECT_DOUBLE_EQ(orderPricePlatform ? 1.8 : 1.5, byId->m_dPrice);
        EXPECT_DOUBLE_EQ(1.5, byRef->m_dPrice) << "only a request found by its order id gives its price";
        EXPECT_EQ(0u, sub.m_mapDeals.count(yesterday->getHashKey(0))) << "left out of the seen deals";
        EXPECT_EQ(0u, sub.m_mapDeals.count(stock->getHashKey(0)));
        // The deal seen at the start and the three replayed ones; yesterday's deal and the stock
        // deal stay out.
        EXPECT_EQ(4u, sub.m_mapDeals.size());
        ASSERT_TRUE(persist::CPersistService::instance()->flush());
        EXPECT_EQ(3u, repurchaseEntries(key).size()) << "the seen one and the two replayed closing deals";
        // From the one opening deal, on 131810; closing deals leave none.
        EXPECT_EQ(1u, pledgeDebtKeys(key).size());
    }
}

TEST_F(SubAccountTest, OnlyAStockAccountTakesPersistedRepurchaseDealsAsSeenBeforeReplaying)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    for (const int brokerType : {2, 4}) {
        SCOPED_TRACE(brokerType);
        m_calculator->clearCalls();
        persist::CPersistService::instance()->openInMemory();
        // A first run of the client saw and persisted the deal.
        {
            // Same broker type as the store of the next run and so the same account key, which is
            // how that run can find what this one persisted.
            const auto before = store(brokerType);
            CTestSubAccount sub(before, config());
            sub.onDeal(deal("SH", "204001", "R1", "D1", '1'), false);
        }
        m_calculator->clearCalls();

        // The next run finds it among the broker's deals.
        const auto account = store(brokerType);
        const auto record = deal("SH", "204001", "R1", "D1", '1');
        record->m_accountInfo = account->getAccountInfo();
        // Put into the store directly and not through onDeal, so the new sub-account has not yet
        // seen it.
        account->setData(record);
        CTestSubAccount sub(account, config());
        // Starts after the sub-account is built, so the messages below come from calcAccount and
        // not from the constructor.
        CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
        sub.calcAccount({}, {}, false, false);

        if (brokerType == 2) {
            // Type 2 is in new-calculation mode, where the calculator is not asked about new deals
            // anyway. An empty call list would prove nothing, so the log shows whether the deal
            // was replayed.
            EXPECT_FALSE(capture.contains("save repurchase key=")) << "not replayed";
            EXPECT_TRUE(capture.contains("SubAccount::loadRepurchaseDeal 2 : " + record->getKey() + " vol 100 amt 10000 " +
                                         account->getAccountInfo()->getKey()));
            ASSERT_EQ(1u, sub.m_mapDeals.size());
            // The index is filled from the database, so it holds another object than the one in
            // the store; the equal key is enough to hold back the replay.
            EXPECT_NE(record, sub.m_mapDeals.begin()->second) << "the loaded copy";
        } else {
            EXPECT_EQ(1u, dealCalls().size()) << "other accounts replay it";
            EXPECT_TRUE(capture.contains("save repurchase key="));
        }
    }
}

TEST_F(SubAccountTest, CalcAccountRecalculatesWhileNotInitialisedThenMarksTheStoreAndDatesTheDetail)
{
    struct Case {
        int brokerType;
        bool recalculates;
    };
    for (const Case& c : {Case{4, true}, Case{1001, true}, Case{13, false}, Case{2, false}}) {
        SCOPED_TRACE(c.brokerType);
        m_calculator->clearCalls();
        const auto account = store(c.brokerType);
        const auto detail = boost::make_shared<CAccountDetail>();
        detail->m_accountInfo = account->getAccountInfo();
        // An older day than the store's trade date, so the check at the end shows that calcAccount
        // moves it to 20260105.
        detail->m_strTradingDay = "20260102";
        account->setData(detail);
        // The store starts out initialised, so a false seen by the probe can only mean that
        // calcAccount took the mark away before recalculating.
        account->setInitialized(true, false);
        CTestSubAccount sub(account, config());
        m_calculator->clearCalls();

        std::vector<bool> initialisedDuringRecalc;
        // Notes the store's state at the moment of the recalculation; after calcAccount has
        // returned the mark is back and the difference could no longer be seen.
        class CProbe : public CRecordingCalculator {
        public:
            std::vector<bool>* seen = nullptr;
            void recalcAccount(const boost::shared_ptr<CAccountData>& store, bool full) override
            {
                seen->push_back(store->initialized());
                CRecordingCalculator::recalcAccount(store, full);
            }
        };
        const auto probe = boost::make_shared<CProbe>();
        probe->seen = &initialisedDuringRecalc;
        // Installed after the sub-account is built, so the probe counts only what calcAccount asks
        // for.
        m_center->setCalculator(probe);

        // The settlement price is given by instrument only, and the store must then return 3.5 for
        // IF2601 on market SF.
        sub.calcAccount({}, {{"IF2601", 3.5}}, false, false);
        // The probe points to a vector local to this pass, so it must not stay installed when the
        // pass ends.
        m_center->setCalculator(m_calculator);

        EXPECT_EQ(c.recalculates ? 1u : 0u, probe->count("recalcAccount"));
        for (const bool initialised : initialisedDuringRecalc) {
            EXPECT_FALSE(initialised);
        }
        if (c.recalculates) {
            EXPECT_TRUE(probe->calls("recalcAccount")[0].flag);
        }
        EXPECT_TRUE(account->initialized());
        EXPECT_EQ(kTradeDate, detail->m_strTradingDay);
        EXPECT_DOUBLE_EQ(3.5, account->getLastSettlement("SF", "IF2601"));
    }
}

TEST_F(SubAccountTest, TheSnapshotDateFollowsTheCalendarForBrokerTypes14And15)
{
    // For types 14 and 15 the snapshot date comes from the clock: 15:00:00 on 2026-01-07 still
    // gives 20260107, and one second later gives 20260108. Types 4 and 2 keep the store's trade
    // date at any time tried.
    struct Case {
        int brokerType;
        int time;  // China time of day on 2026-01-07
        std::string date;
    };
    const Case cases[] = {
        {14, 150001, "20260108"}, {14, 150000, "20260107"}, {15, 235959, "20260108"},
        {15, 90000, "20260107"},  {14, 0, "20260107"},      {4, 150001, kTradeDate},
        {2, 235959, kTradeDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.brokerType << " at " << c.time);
        // Several cases share a broker type and so a key; a snapshot left from an earlier case
        // could otherwise be read in place of this one's.
        persist::CPersistService::instance()->openInMemory();
        const auto account = store(c.brokerType);
        const auto detail = boost::make_shared<CAccountDetail>();
        detail->m_accountInfo = account->getAccountInfo();
        account->setData(detail);
        CTestSubAccount sub(account, config());
        sub.m_now = utils::timeToSeconds(20260107, c.time);
        sub.calcAccount({}, {}, false, false);

        // The snapshot's key ends in the account key with "0" added directly, without a splitter.
        const bson::BSONObj chunk = persist::CPersistService::instance()->readData(
            "KpTradeData", "details" + S + "543" + S + account->getAccountInfo()->getKey() + "0");
        EXPECT_EQ(c.date, chunk.getStringField("tradeDate"));
    }
}

TEST_F(SubAccountTest, FuturesPositionsTakeTheTagOfTheDealThatOpenedThem)
{
    const auto account = store(1);
    const auto info = account->getAccountInfo();
    // Stores a position on IF2601 in the direction '0'. A deal opens it when market, code,
    // direction and trade id agree and its offset is '0'; deal() gives the last two flags by
    // default.
    const auto position = [&](const std::string& tradeId, int64_t volume, const boost::shared_ptr<CKpOrderTag>& t) {
        const auto record = boost::make_shared<CPositionDetail>();
        record->m_accountInfo = info;
        record->m_strExchangeID = "SF";
        record->m_strInstrumentID = "IF2601";
        record->m_nDirection = '0';
        record->m_strTradeID = tradeId;
        record->m_nVolume = volume;
        record->m_orderTag = t;
        account->setData(record);
        return record;
    };
    int serial = 0;
    const auto opening = [&](const std::string& dealId, const boost::shared_ptr<CKpOrderTag>& t) {
        // An order id of its own, so that deals of one trade id are filed apart.
        const auto record = deal("SF", "IF2601", "O" + std::to_string(++serial), dealId);
        record->m_accountInfo = info;
        record->m_orderTag = t;
        account->setData(record);
        return record;
    };

    const auto oldTag = tag(100);
    const auto matched = position("T1", 10, oldTag);
    const auto dealTag = tag(1);
    opening("T1", dealTag);
    // A position with no volume keeps its tag although the deal T2 fits it.
    const auto empty = position("T2", 0, oldTag);
    opening("T2", tag(2));
    // A position that has no tag is not given one, even with a fitting deal.
    const auto untagged = position("T3", 10, boost::shared_ptr<CKpOrderTag>());
    opening("T3", tag(3));
    // One field off each time.
    const auto mismatched = position("T4", 10, oldTag);
    // Fits in every field but has no tag, so it must not clear the position's.
    opening("T4", boost::shared_ptr<CKpOrderTag>());
    // The field is changed after the deal was filed. The store holds the same object, so the
    // matching sees the new value, while the deal stays under the key it was filed with.
    opening("T4", tag(41))->m_nOffsetFlag = '1';
    opening("T4", tag(42))->m_nDirection = '1';
    opening("T4", tag(43))->m_strExchangeID = "DF";
    opening("T4", tag(44))->m_strInstrumentID = "IF2602";
    // Two that match: the first in hash-key order wins.
    const auto twice = position("T5", 10, oldTag);
    const auto t5a = opening("T5", tag(51));
    // The copy keeps each field that is matched; the new order id files it as a second deal, and
    // the new tag shows which of the two was taken.
    const auto t5b = boost::make_shared<CDealDetail>(*t5a);
    t5b->m_strOrderSysID = "other";
    t5b->m_orderTag = tag(52);
    account->setData(t5b);
    // Which of the two keys sorts first depends on their text, so the expected winner is worked
    // out from the keys and not written down.
    const auto firstT5 = t5a->getHashKey(0) < t5b->getHashKey(0) ? t5a : t5b;

    CTestSubAccount sub(account, config());
    sub.calcAccount({}, {}, false, false);

    EXPECT_EQ(dealTag, matched->m_orderTag);
    EXPECT_EQ(oldTag, empty->m_orderTag);
    EXPECT_FALSE(untagged->m_orderTag);
    EXPECT_EQ(oldTag, mismatched->m_orderTag);
    EXPECT_EQ(firstT5->m_orderTag, twice->m_orderTag);

    // Other broker types keep their positions' tags.
    const auto stockStore = store(2);
    const auto stockPosition = boost::make_shared<CPositionDetail>(*matched);
    stockPosition->m_accountInfo = stockStore->getAccountInfo();
    // The copied position brought along the tag that matched has just received, so it is set back;
    // otherwise the check after calcAccount could not tell whether the tag was kept.
    stockPosition->m_orderTag = oldTag;
    stockStore->setData(stockPosition);
    const auto stockDeal = deal("SF", "IF2601", "OT1", "T1");
    stockDeal->m_accountInfo = stockStore->getAccountInfo();
    stockDeal->m_orderTag = dealTag;
    stockStore->setData(stockDeal);
    CTestSubAccount stockSub(stockStore, config());
    stockSub.calcAccount({}, {}, false, false);
    EXPECT_EQ(oldTag, stockPosition->m_orderTag);
    // The limit to certain broker types lies in calcAccount's path and not in this method, so a
    // new caller has to decide for itself which accounts may use it.
    stockSub.fillPositionTag();
    EXPECT_EQ(dealTag, stockPosition->m_orderTag) << "called directly it matches whatever the store holds";
}

// A calculator that, as the real one, takes the store's lock to revalue positions at a pushed price.
class CLockingCalculator : public CRecordingCalculator {
public:
    // Reports its arrival before it asks for the store's lock, so a test can wait until the
    // callback is about to block. The call is recorded only once the lock is held, so the recorded
    // count can lag behind m_entered.
    void applyPrice(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<CPriceData>& price) override
    {
        {
            // The block releases m_mutex before the store's lock is taken. Held any longer, it
            // would block waitEntered, whose caller holds the store, and the test itself would
            // deadlock.
            std::lock_guard<std::mutex> guard(m_mutex);
            ++m_entered;
        }
        m_cond.notify_all();
        CAccountData::Lock lock(account);
        CRecordingCalculator::applyPrice(account, price);
    }
    // Runs the hook on the thread of calcAccount, while that still holds the store.
    void recalcAccount(const boost::shared_ptr<CAccountData>& account, bool full) override
    {
        CRecordingCalculator::recalcAccount(account, full);
        if (duringRecalc) {
            duringRecalc();
        }
    }
    // Returns false after 60 seconds. The condition is checked before waiting, so a callback that
    // arrived earlier is not missed.
    bool waitEntered(int count)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        return m_cond.wait_for(guard, 60s, [&] { return m_entered >= count; });
    }

    std::function<void()> duringRecalc;

private:
    std::mutex m_mutex;
    std::condition_variable m_cond;
    // Counts arrivals over the calculator's whole life and is not reset, so a second waiting point
    // has to ask for a higher number.
    int m_entered = 0;
};

TEST_F(SubAccountTest, APriceCallbackWaitingForTheStoreDuringCalcAccountDoesNotDeadlockIt)
{
    const auto primitive = boost::make_shared<CFakePrimitive>();
    m_center->setPrimitive(primitive);
    const auto calculator = boost::make_shared<CLockingCalculator>();
    m_center->setCalculator(calculator);

    // A gold account applies each pushed price at once (interval 0) and is subscribed to its holding.
    const auto account = store(4, 0);
    const auto position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = account->getAccountInfo();
    position->m_strExchangeID = "SHGE";
    position->m_strInstrumentID = "Au9999";
    position->m_nVolume = 10;
    // The holding must be in the store before it is marked initialised, since that step is
    // expected to leave the store with one subscription for it.
    account->setData(position);
    account->setInitialized(true, false);
    ASSERT_EQ(1u, primitive->getSubscriptionCount(11, "SHGE", "Au9999"));
    const auto price = [](double last) {
        const auto record = boost::make_shared<CPriceData>();
        record->m_nPlatformId = 11;
        record->m_strExchangeID = "SHGE";
        record->m_strInstrumentID = "Au9999";
        record->m_dLastPrice = last;
        return record;
    };

    CTestSubAccount sub(account, config());
    // A deadlock would otherwise leave the test hanging without a result.
    CWatchdog watchdog(300s);
    // While calcAccount holds the store, a price arrives and its callback blocks on the store's lock; the
    // rebuild then drops that very subscription.
    std::thread pusher;
    bool pushed = false;
    calculator->duringRecalc = [&] {
        // The hook acts once. A second run would assign to a thread that is still joinable, which
        // ends the process.
        if (pushed) {
            return;
        }
        pushed = true;
        pusher = std::thread([&] { primitive->pushPrice(price(400.0)); });
        // Holds calcAccount back until the callback is on its way to the store's lock; without it
        // the rebuild could finish before the price arrives and the conflict would never occur.
        ASSERT_TRUE(calculator->waitEntered(1));
    };
    sub.calcAccount({}, {}, false, false);
    // The callback can finish only after calcAccount has released the store, so the join comes
    // after it and before the count is read.
    pusher.join();
    EXPECT_EQ(1u, calculator->count("applyPrice"));
    EXPECT_TRUE(account->initialized());
    EXPECT_EQ(1u, primitive->getSubscriptionCount(11, "SHGE", "Au9999")) << "subscribed anew";

    // And with prices streaming in on two threads throughout.
    calculator->duringRecalc = nullptr;
    std::atomic<bool> stop{false};
    std::vector<std::thread> streams;
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop variable changes and then goes out of scope
        // while the threads run.
        streams.emplace_back([&, t] {
            for (int i = 0; !stop; ++i) {
                primitive->pushPrice(price(400.0 + t + i % 50));
            }
        });
    }
    for (int run = 0; run < 30; ++run) {
        // The last flag alternates, so both of its values meet the streaming prices.
        sub.calcAccount({}, {}, false, run % 2 == 0);
    }
    // The streams may not have been scheduled at all yet on a busy machine: they run on until a price is applied.
    EXPECT_TRUE(calculator->waitEntered(2)) << "no streamed price reached the calculator";
    stop = true;
    for (std::thread& stream : streams) {
        stream.join();
    }
    // Comes after the joins, when no stream can call back into the store any more.
    account->setInitialized(false, false);
    // waitEntered counts arrivals and this counts recorded calls. After the joins each callback
    // has run to its end, so the streamed price is recorded beside the first one.
    EXPECT_TRUE(calculator->count("applyPrice") > 1u);
}

}  // namespace
}  // namespace test
}  // namespace qnservice
