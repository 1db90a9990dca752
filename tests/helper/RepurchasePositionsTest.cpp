// Persisted repurchase entries of repo positions and their maturity at a trade date; entries are written,
// the database file reopened, then read and settled.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "../support/Watchdog.h"
#include "../support/PersistFileTest.h"
#include "AllocationFailure.h"
#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using qnservice::test::CLogCapture;
using qnservice::test::testAccount;

// Pledge debts of the same accounts are kept here too, so settling has to select entries by key
// prefix.
const char* const kCollection = "KpLoanRepurchaseImpawnData";

// Fills the fields that maturity may change with values other than zero, so that clearing them is
// visible. The default cost of 20000 over a volume of 200 is 100 a unit, while the open price
// starts at 99, so a recomputed price cannot be mistaken for an untouched one.
boost::shared_ptr<CPositionDetail> repoPosition(const boost::shared_ptr<CAccountInfo>& account,
                                                const std::string& code, const std::string& expireDate,
                                                int64_t volume = 200, double openCost = 20000.0,
                                                const std::string& market = "SH")
{
    const auto position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = account;
    position->m_strExchangeID = market;
    position->m_strInstrumentID = code;
    position->m_strOpenDate = "20240105";
    // Joining code and date gives the positions of one test different trade ids. Positions sharing
    // both need an id of their own.
    position->m_strTradeID = code + expireDate;
    position->m_strExpireDate = expireDate;
    position->m_nVolume = volume;
    position->m_nCanUseVolume = volume;
    position->m_nYesterdayVolume = volume;
    position->m_nOnRoadVolume = 1;
    // Unlike the other volumes this one must survive maturity, so it has a value found nowhere
    // else in the record.
    position->m_nFrozenVolume = 3;
    position->m_dOpenCost = openCost;
    position->m_dOpenPrice = 99.0;
    position->m_dPositionProfit = 12.0;
    position->m_dProfitRate = 0.01;
    position->m_dMarketValue = 20010.0;
    return position;
}

// A one-day (204001) or seven-day (204007) repo deal: the interest is amount x rate x days / 36500, in cents.
boost::shared_ptr<CDealDetail> repoDeal(const boost::shared_ptr<CAccountInfo>& account, const std::string& code,
                                        double amount, double rate, int volume = 100,
                                        const std::string& tradingDay = "20240105")
{
    const auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account;
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = code;
    deal->m_strTradingDay = tradingDay;
    deal->m_strOrderSysID = "O1";
    // The id follows the volume, so two deals on one position are distinct as long as their
    // volumes differ.
    deal->m_strDealID = "D" + std::to_string(volume);
    deal->m_nVolume = volume;
    deal->m_dTradeAmount = amount;
    // The yearly rate in percent travels as the price. 100000 x 2.0 x 1 / 36500 is 5.479, and the
    // tests expect 5.47, so the fraction of a cent is cut off and not rounded.
    deal->m_dPrice = rate;
    return deal;
}

// A repurchase lives in two places: as a position in the account store and as a persisted entry
// carrying the interest. saveRepurchase writes the entry, and repurchaseDataChange empties due
// positions in the store, removes due entries and adds their interest to the pre-balance. The
// tests observe these effects separately.
class RepurchasePositionsTest : public test::CPersistFileTest {
protected:
    void SetUp() override
    {
        test::CPersistFileTest::SetUp();
        TraderCenter::instance()->setDataCenter(m_dataCenter);
        m_account = testAccount(2, "S1", "sub1");  // a sub-account: interest is credited
        // Built after the account, which both the store and its detail refer to.
        m_store = storeOf(m_account);
    }

    // Gives the store an account detail, because interest is credited to its pre-balance. A store
    // made without one takes no credit. The round 1000 lets the credited amount be read off
    // directly.
    static boost::shared_ptr<CAccountData> storeOf(const boost::shared_ptr<CAccountInfo>& account,
                                                   double preBalance = 1000.0)
    {
        const auto store = test::newStore();
        store->setAccountInfo(account);
        const auto detail = boost::make_shared<CAccountDetail>();
        detail->m_accountInfo = account;
        detail->m_dPreBalance = preBalance;
        store->setData(detail);
        return store;
    }
    static std::string setKey(const boost::shared_ptr<CAccountInfo>& account)
    {
        return "repurchase-" + account->getKey();
    }
    // The part after the set key and dash is the position key, which the document repeats in its
    // "key" element. An entry is removable only when the two agree.
    static std::string entryKey(const boost::shared_ptr<CAccountInfo>& account,
                                const boost::shared_ptr<CPositionDetail>& position)
    {
        return setKey(account) + "-" + position->getKey();
    }
    std::map<std::string, bson::BSONObj> entries(const boost::shared_ptr<CAccountInfo>& account)
    {
        // The pattern includes the dash that ends the set key, so only entries below the set are
        // returned.
        return persistence()->readAllData(kCollection, setKey(account) + "-.*", setKey(account));
    }
    std::set<std::string> members(const boost::shared_ptr<CAccountInfo>& account)
    {
        std::set<std::string> out;
        EXPECT_TRUE(persistence()->readSetStrDatas(setKey(account), out, kCollection));
        return out;
    }
    // Writes an entry document as saveRepurchase would have left it.
    void writeEntry(const boost::shared_ptr<CAccountInfo>& account, const std::string& key,
                    const bson::BSONObj& document)
    {
        // Document and set member are both needed: an entry missing from either would not look
        // like a saved one.
        persistence()->asyncWriteData(kCollection, key, document, false);
        persistence()->asyncWriteSetStrData(setKey(account), key, kCollection);
    }
    // Only for stores that have an account detail, as those from storeOf() do.
    double preBalance(const boost::shared_ptr<CAccountData>& store) { return store->getAccountDetail()->m_dPreBalance; }

    test::CTraderCenterScope m_scope;
    boost::shared_ptr<test::CFakeDataCenter> m_dataCenter = boost::make_shared<test::CFakeDataCenter>();
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

// A second deal on the same position updates the entry instead of adding one. Interest adds up,
// 5.47 + 20.00 = 25.47, while the volume is that of the last deal, 300 and not 400.
TEST_F(RepurchasePositionsTest, SavesAccumulateInterestAndKeepTheLatestDeal)
{
    const auto position = repoPosition(m_account, "204001", "20240106");
    ASSERT_TRUE(DataHelper::saveRepurchase(position, repoDeal(m_account, "204001", 100000.0, 2.0, 100)));  // 5.47
    // Makes the second save find the earlier interest in the file.
    restart();
    ASSERT_TRUE(DataHelper::saveRepurchase(position, repoDeal(m_account, "204001", 200000.0, 3.65, 300)));  // 20.00
    restart();

    const auto stored = entries(m_account);
    ASSERT_EQ(1u, stored.size());
    const bson::BSONObj& doc = stored.at(entryKey(m_account, position));
    EXPECT_DOUBLE_EQ(25.47, doc.getField("price").Double());
    EXPECT_EQ(300, doc.getIntField("volume"));
    // Pins the type of the element as well as its value, so the stored format cannot drift to
    // another kind of number.
    EXPECT_EQ(bson::kNumberInt, static_cast<int>(doc["volume"].type()));
    EXPECT_EQ("20240106", std::string(doc.getStringField("date")));
    EXPECT_EQ("204001", std::string(doc.getStringField("code")));
    EXPECT_EQ(position->getKey(), std::string(doc.getStringField("key")));
    EXPECT_EQ("SH", std::string(doc.getStringField("market")));
    // The position record first, the six named elements last and in this order.
    std::vector<std::string> names;
    for (bson::BSONObjIterator it(doc); it.more();) {
        names.push_back(it.next().fieldName());
    }
    // Guards the iterator arithmetic below, which steps back six names, and requires at least one
    // field of the position before them.
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ((std::vector<std::string>{"volume", "date", "code", "key", "market", "price"}),
              std::vector<std::string>(names.end() - 6, names.end()));
    CPositionDetail part;
    // The six added elements must not prevent the same document from being read as a position.
    ASSERT_TRUE(part.bsonValueFromObj(doc, true));
    EXPECT_EQ(position->getKey(), part.getKey());
    // Saving twice leaves a single member, since both saves use the same entry key.
    EXPECT_EQ((std::set<std::string>{entryKey(m_account, position)}), members(m_account));
}

TEST_F(RepurchasePositionsTest, EarlierPriceIsAddedOnlyWhenSet)
{
    // An earlier price counts only above 1e-5. Exactly 1e-5 is ignored, 1.5e-5 is added, and
    // DBL_MAX stands for a price never set, so adding it would ruin the sum.
    const struct {
        double stored;
        double expected;
    } cases[] = {{DBL_MAX, 5.47}, {0.0, 5.47}, {1e-5, 5.47}, {1.5e-5, 5.47 + 1.5e-5}, {4.0, 9.47}};
    const auto position = repoPosition(m_account, "204001", "20240106");
    for (const auto& c : cases) {
        // Overwrites the entry left by the previous round, so each case starts from its own price
        // and not from the last total.
        writeEntry(m_account, entryKey(m_account, position), BSON("price" << c.stored));
        restart();
        ASSERT_TRUE(DataHelper::saveRepurchase(position, repoDeal(m_account, "204001", 100000.0, 2.0)));
        restart();
        EXPECT_DOUBLE_EQ(c.expected, entries(m_account).begin()->second.getField("price").Double()) << c.stored;
    }
}

// Missing input is answered with false, but a trading day in the wrong form throws, so a caller
// has to be ready for both.
TEST_F(RepurchasePositionsTest, RefusedSavesWriteNothing)
{
    const auto position = repoPosition(m_account, "204001", "20240106");
    const auto orphan = repoDeal(m_account, "204001", 100000.0, 2.0);
    // The position still has its account, which shows that saving depends on the account of the
    // deal.
    orphan->m_accountInfo.reset();
    EXPECT_FALSE(DataHelper::saveRepurchase(position, orphan));
    EXPECT_FALSE(DataHelper::saveRepurchase(boost::shared_ptr<CPositionDetail>(), repoDeal(m_account, "204001", 1, 1)));
    EXPECT_FALSE(DataHelper::saveRepurchase(position, boost::shared_ptr<CDealDetail>()));
    EXPECT_THROW(DataHelper::saveRepurchase(position, repoDeal(m_account, "204001", 100000.0, 2.0, 100, "2024-01-05")),
                 std::invalid_argument);
    restart();
    // Also covers the call that threw: it must fail before either the document or the set member
    // is written.
    EXPECT_TRUE(entries(m_account).empty());
    EXPECT_TRUE(members(m_account).empty());
}

TEST_F(RepurchasePositionsTest, ReachedPositionsAreEmptiedInTheStore)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    // A position is reached when it has a repo code and its expiry is not after the trade date, or
    // is blank. The open price becomes cost over volume before both are cleared: 20000 / 200 = 100
    // and 10000 / 200 = 50. With no volume to divide by, 100 is used. A blank date on a code that
    // is no repo means nothing.
    const struct {
        const char* name;
        boost::shared_ptr<CPositionDetail> position;
        bool emptied;
        double openPrice;
    } cases[] = {
        {"expires today", repoPosition(m_account, "204001", "20240106", 200, 20000.0), true, 100.0},
        {"half the cost", repoPosition(m_account, "204007", "20240106", 200, 10000.0), true, 50.0},
        {"no volume", repoPosition(m_account, "204002", "20240106", 0, 0.0), true, 100.0},
        {"no expire date", repoPosition(m_account, "204003", "", 100, 10000.0), true, 100.0},
        {"Shenzhen repo", repoPosition(m_account, "131810", "20240105", 100, 10000.0, "SZ"), true, 100.0},
        {"expires tomorrow", repoPosition(m_account, "204014", "20240107"), false, 99.0},
        {"no repo code", repoPosition(m_account, "600000", ""), false, 99.0},
    };
    for (const auto& c : cases) {
        m_store->setData(c.position);
    }
    DataHelper::repurchaseDataChange(m_store, "20240106");
    for (const auto& c : cases) {
        const auto stored = boost::dynamic_pointer_cast<CPositionDetail>(
            m_store->getData(RECORD_POSITION_DETAIL, c.position->getKey()));
        // Compares pointers: the store must still hold the very object that was put in, so
        // positions are emptied in place and other holders of the pointer see the change.
        ASSERT_EQ(c.position, stored) << c.name;
        EXPECT_DOUBLE_EQ(c.openPrice, stored->m_dOpenPrice) << c.name;
        // For rows that are not reached this proves only that the fields were not all cleared. The
        // open price check before it covers the rest of that case.
        EXPECT_EQ(c.emptied, stored->m_nVolume == 0 && stored->m_nCanUseVolume == 0 && stored->m_nOnRoadVolume == 0 &&
                                 stored->m_nYesterdayVolume == 0 && stored->m_dOpenCost == 0.0 &&
                                 stored->m_dPositionProfit == 0.0 && stored->m_dProfitRate == 0.0)
            << c.name;
        EXPECT_EQ(3, stored->m_nFrozenVolume) << c.name;
    }
    // The 20010 equals the market value set by repoPosition, which is not among the fields that
    // maturity clears.
    const std::string line =
        "DataHelper::repurchaseDataChange : " + cases[0].position->getKey() + " 0 20010 0 0";
    EXPECT_TRUE(capture.contains(line)) << line;
    // Nothing persisted, nothing credited.
    EXPECT_DOUBLE_EQ(1000.0, preBalance(m_store));
}

// The host sets the expiry when it books a repo holding; one it forgot is emptied at any date, and the log says why.
TEST_F(RepurchasePositionsTest, AnUndatedHoldingIsNamedOnceAtInfoThenAtDebug)
{
    // Debug level is needed because the second mention is logged below info.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Lines are said once per holding for the whole process: a holding no other test (or repeat) has named.
    static int run = 0;
    const auto undated = repoPosition(m_account, "204182", "", 100, 10000.0);
    // The counter gives the holding a new trade id on each run, so repeating the test in one
    // process still gets the first mention at info.
    undated->m_strTradeID += "-once-" + std::to_string(++run);
    const auto dated = repoPosition(m_account, "204001", "20240106", 200, 20000.0);
    m_store->setData(undated);
    m_store->setData(dated);
    DataHelper::repurchaseDataChange(m_store, "20240102");
    // The holding is already empty by now and is still reported, with the new date, at the lower
    // level.
    DataHelper::repurchaseDataChange(m_store, "20240103");
    const std::string prefix = "DataHelper::repurchaseDataChange : " + undated->getKey() + " has no expire date";
    // Comparing whole lists requires exactly one line at this level, so a repeat at info would
    // fail as well.
    EXPECT_EQ(std::vector<std::string>{prefix + " (m_strExpireDate): emptied at trade date 20240102 as reached"},
              capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    EXPECT_EQ(std::vector<std::string>{prefix + " (m_strExpireDate): emptied at trade date 20240103 as reached"},
              capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix));
    EXPECT_EQ(0, undated->m_nVolume);
    // Its expiry of 20240106 is later than both trade dates, so it keeps its volume and gets no
    // line about a missing date.
    EXPECT_EQ(200, dated->m_nVolume);
    EXPECT_FALSE(capture.contains(dated->getKey() + " has no expire date"));
}

TEST_F(RepurchasePositionsTest, ReachedEntriesAreCreditedOnceAndRemoved)
{
    const auto today = repoPosition(m_account, "204001", "20240106");
    const auto later = repoPosition(m_account, "204007", "20240112");
    const auto undated = repoPosition(m_account, "204999", "");
    ASSERT_TRUE(DataHelper::saveRepurchase(today, repoDeal(m_account, "204001", 100000.0, 2.0)));   // 5.47, 0106
    ASSERT_TRUE(DataHelper::saveRepurchase(later, repoDeal(m_account, "204007", 100000.0, 3.65)));  // 70.00, 0112
    ASSERT_TRUE(DataHelper::saveRepurchase(undated, repoDeal(m_account, "204999", 100000.0, 2.0)));  // 0, no date
    // Entries of another account and a pledge debt of this one, in the same collection.
    const auto other = testAccount(2, "S1+(", "sub1");
    // The id starts with that of the account being settled and holds pattern characters. Its entry
    // is due as well, so only a correct account match keeps it.
    ASSERT_TRUE(DataHelper::saveRepurchase(repoPosition(other, "204001", "20240106"),
                                           repoDeal(other, "204001", 100000.0, 2.0)));
    // This debt would be due at the same date, so its survival shows that settling leaves the
    // other key family alone.
    ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal(m_account, "204001", 100000.0, 2.0)));
    restart();

    DataHelper::repurchaseDataChange(m_store, "20240106");
    restart();
    EXPECT_DOUBLE_EQ(1005.47, preBalance(m_store));
    EXPECT_EQ((std::set<std::string>{entryKey(m_account, later)}), members(m_account));
    EXPECT_EQ(1u, entries(m_account).size());
    EXPECT_EQ(1u, entries(other).size());
    const std::string pledgeSet = std::string("99999999") + KEY_SPLITTER + m_account->getKey() + KEY_SPLITTER +
                                  "pledgedebt-";
    EXPECT_EQ(1u, persistence()->readAllData(kCollection, pledgeSet + ".*", pledgeSet).size());

    // Once removed, an entry is never credited again.
    DataHelper::repurchaseDataChange(m_store, "20240106");
    // Settling the same date twice must be harmless, because the removed entry is what prevents a
    // second credit.
    EXPECT_DOUBLE_EQ(1005.47, preBalance(m_store));
    DataHelper::repurchaseDataChange(m_store, "20240112");
    restart();
    EXPECT_DOUBLE_EQ(1075.47, preBalance(m_store));
    EXPECT_TRUE(entries(m_account).empty());
}

// Entries are removed when due even if nobody is credited. A main account gets no interest, and a
// sub-account whose store has no detail has nowhere to put it.
TEST_F(RepurchasePositionsTest, MainAccountsAndStoresWithoutDetailGetNoCredit)
{
    const auto main = testAccount(2, "M1");
    const auto mainStore = storeOf(main);
    // Has a sub-account id, so the missing account detail is the only reason it gets no credit.
    const auto bare = testAccount(2, "B1", "sub9");
    const auto bareStore = test::newStore();
    bareStore->setAccountInfo(bare);
    for (const auto& account : {main, bare}) {
        ASSERT_TRUE(DataHelper::saveRepurchase(repoPosition(account, "204001", "20240106"),
                                               repoDeal(account, "204001", 100000.0, 2.0)));
    }
    restart();
    DataHelper::repurchaseDataChange(mainStore, "20240106");
    DataHelper::repurchaseDataChange(bareStore, "20240106");
    restart();
    EXPECT_DOUBLE_EQ(1000.0, preBalance(mainStore));
    // Maturity must not create an account detail just to hold the interest.
    EXPECT_FALSE(bareStore->getAccountDetail());
    EXPECT_TRUE(entries(main).empty());
    EXPECT_TRUE(entries(bare).empty());

    // Without a store or its account nothing happens.
    DataHelper::repurchaseDataChange(boost::shared_ptr<CAccountData>(), "20240106");
    DataHelper::repurchaseDataChange(test::newStore(), "20240106");
}

TEST_F(RepurchasePositionsTest, EntriesThatCannotBeRemovedStayUncredited)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    const std::string set = setKey(m_account);
    // Each row fails for its own reason to name the entry it is stored under. Three carry a price
    // of 9.0, so a wrong credit would show in the balance. P3 has a valid key text, but it points
    // at P9, and removing by it would miss this entry.
    const struct {
        const char* name;
        std::string key;
        bson::BSONObj document;
    } kept[] = {
        {"no key", set + "-P1", BSON("date" << "20240101" << "price" << 9.0)},
        {"key of another type", set + "-P2", BSON("date" << "20240101" << "price" << 9.0 << "key" << 2)},
        {"key naming another entry", set + "-P3", BSON("date" << "20240101" << "price" << 9.0 << "key" << "P9")},
        {"empty document", set + "-P4", bson::BSONObj()},
    };
    for (const auto& c : kept) {
        writeEntry(m_account, c.key, c.document);
    }
    // Readable apart from its price: removed with no interest.
    writeEntry(m_account, set + "-P5", BSON("date" << 20240101 << "price" << "9" << "key" << "P5"));
    restart();

    // The second round shows that the entries left behind are not credited on a later attempt
    // either.
    for (int call = 0; call < 2; ++call) {
        DataHelper::repurchaseDataChange(m_store, "20240106");
        restart();
    }
    EXPECT_DOUBLE_EQ(1000.0, preBalance(m_store));
    std::set<std::string> expected;
    for (const auto& c : kept) {
        expected.insert(c.key);
    }
    // P5 is absent from the expected set: it names its own key, so it was removed although its
    // price could not be read.
    EXPECT_EQ(expected, members(m_account));
    EXPECT_TRUE(capture.contains("persist_ipawn_test : repurchaseDataChange error 2 bson parse price error"));
    EXPECT_TRUE(capture.contains("persist_ipawn_test : repurchaseDataChange error 2 bson parse date error"));
    EXPECT_TRUE(capture.contains("persist_ipawn_test : repurchaseDataChange error 2 bson parse key error"));
}

// Removal comes before the credit, and the credit depends on it. In the other order a failed
// removal would pay the interest now and again at the next maturity.
TEST_F(RepurchasePositionsTest, AFailedRemovalIsLoggedOnceAndNotCredited)
{
    // A key long enough that only the removal's own texts reach the failing size: memory runs out inside the
    // removal and nowhere before it.
    const std::string key(4096, 'k');
    const std::string stored = setKey(m_account) + "-" + key;
    writeEntry(m_account, stored, BSON("date" << "20240101" << "price" << 9.0 << "key" << key));
    restart();

    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    {
        // Lives only in this block, so the checks and the second maturity run with normal memory.
        // The size is tied to the stored key because the removal has to build texts longer than
        // that key.
        test::CAllocationFailure failure(stored.size() + 50);
        DataHelper::repurchaseDataChange(m_store, "20240106");
        // Without this the test could pass without any failure having taken place.
        ASSERT_TRUE(failure.happened());
    }
    // Equality, not a search: the failed removal must produce this one message and no further
    // error.
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{"persist_ipawn_test : repurchaseDataChange error 2 delete from persist error"});
    EXPECT_DOUBLE_EQ(1000.0, preBalance(m_store));
    EXPECT_EQ((std::set<std::string>{stored}), members(m_account));

    // The next maturity removes and credits it.
    DataHelper::repurchaseDataChange(m_store, "20240106");
    // The entry survived intact, so its full 9.0 is credited now, once.
    EXPECT_DOUBLE_EQ(1009.0, preBalance(m_store));
    EXPECT_TRUE(members(m_account).empty());
}

// Maturity changes positions and the pre-balance while another thread works on the same store. No
// credit may be lost, and the positions being pushed must not be emptied.
TEST_F(RepurchasePositionsTest, MaturityWhileAnotherThreadUpdatesTheStore)
{
    const int kEntries = 40;
    for (int i = 0; i < kEntries; ++i) {
        const auto position = repoPosition(m_account, "204001", "20240106");
        // Code and expiry are the same for all forty, so without separate ids they would fall on
        // one key and one entry.
        position->m_strTradeID = "T" + std::to_string(i);
        m_store->setData(position);
        ASSERT_TRUE(DataHelper::saveRepurchase(position, repoDeal(m_account, "204001", 100000.0, 2.0)));
    }
    restart();

    // The other thread keeps pushing positions and reading the account detail until maturity is done.
    std::atomic<bool> done{false};
    std::atomic<int> pushes{0};
    std::thread updater([&] {
        int n = 0;
        while (!done.load()) {
            const auto stock = repoPosition(m_account, "600000", "");
            // Cycles through fifty ids, so the updater both adds positions and replaces existing
            // ones while the store stays bounded.
            stock->m_strTradeID = "S" + std::to_string(n++ % 50);
            m_store->updateData(stock, false);
            {
                // Held across fetching the detail and reading its balance, since maturity may be
                // changing that balance at the time.
                CAccountData::Lock lock(m_store);
                const auto detail = m_store->getAccountDetail();
                // Interest is only ever added, so no moment of the maturity may show less than the
                // starting balance.
                EXPECT_GE(detail->m_dPreBalance, 1000.0);
            }
            ++pushes;
        }
    });
    // Set up before the waiting loop, so it also covers the case that the updater never gets
    // going.
    test::CWatchdog watchdog(std::chrono::seconds(60));
    // Let the updater run before maturity starts, so that the two overlap.
    while (pushes.load() <= 10) {
        std::this_thread::yield();
    }
    DataHelper::repurchaseDataChange(m_store, "20240106");
    done = true;
    // Joined before the checks, which read the store without taking its lock.
    updater.join();

    // Forty credits of 5.47 make 218.80. The tolerance allows for the rounding that repeated
    // addition of doubles builds up.
    EXPECT_NEAR(1000.0 + kEntries * 5.47, preBalance(m_store), 1e-6);
    restart();
    EXPECT_TRUE(entries(m_account).empty());
    for (const auto& record : m_store->getVector(RECORD_POSITION_DETAIL)) {
        const auto position = boost::dynamic_pointer_cast<CPositionDetail>(record);
        // Repo positions are emptied, while the pushed ones have no repo code and keep the default
        // volume of 200.
        EXPECT_EQ(position->m_strInstrumentID == "204001" ? 0 : 200, position->m_nVolume);
    }
}

}  // namespace
