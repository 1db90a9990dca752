// Configured accounts in the persistence service: snapshots of the store's record lists and the repurchase deals
// of the trade date. Every test works on its own database file and reopens it to stand for a restart.

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/SubAccount.h"
#include "persist/PersistService.h"
#include "records/AccountRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/PersistFileTest.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "tessor/KeySplitter.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

const std::string kTradeDate = "20260105";
const std::string S = KEY_SPLITTER;
const char* const kRepurchase = "KpLoanRepurchaseImpawnData";
// Type ids of the lists that saveDetails writes. The snapshot test fills two of them, 543 with the
// account detail and 544 with deals; the others stay empty and must still get a size entry. A type
// added to the snapshot goes unchecked until it is listed here.
const int kSnapshotTypes[] = {543, 542, 544, 545, 547, 16715, 13902, 13901, 602, 7227, 13907, 20822, 850, 13912,
                              13914, 16842};

class CTestSubAccount : public SubAccount {
public:
    using SubAccount::SubAccount;
    using SubAccount::loadRepurchaseDeal;
    using SubAccount::m_mapDeals;
    using SubAccount::m_mapRepurchaseDeals;
    using SubAccount::saveRepurchaseDeal;
};

// A derived account that keys its repurchase entries and its bare entry by a tag of its own.
class CTaggedSubAccount : public CTestSubAccount {
public:
    using CTestSubAccount::CTestSubAccount;
    // Returning something other than the store's key makes it visible which entries are keyed by
    // the tag and which by the store.
    std::string getTag() const override { return "desk7"; }
};

// The default code 204001 is one that saveRepurchaseDeal accepts, while tests pass 600000 for a
// deal it must ignore. The deal id also forms the order id, so "D1" gives order "OD1". The account
// is shared and not copied, so what a test puts on it is reachable from the deal.
boost::shared_ptr<CDealDetail> repoDeal(const boost::shared_ptr<CAccountInfo>& account, const std::string& dealId,
                                        int direction = '0', const std::string& code = "204001")
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = code;
    record->m_strOrderSysID = "O" + dealId;
    record->m_strDealID = dealId;
    record->m_strTradingDay = kTradeDate;
    record->m_nOffsetFlag = '1';
    record->m_nDirection = direction;
    record->m_nVolume = 100;
    record->m_dPrice = 1.5;
    record->m_dTradeAmount = 10000.0;
    return record;
}

class SubAccountPersistTest : public CPersistFileTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called explicitly for the
        // database file to be prepared.
        CPersistFileTest::SetUp();
        m_center->setCalculator(m_calculator);
    }

    // Each call gives a new store for the same account P1, and therefore the same key. That is how
    // a test plays the time after a restart: an empty store that finds the entries its predecessor
    // wrote.
    static boost::shared_ptr<CAccountData> store(const std::string& tradeDate = kTradeDate)
    {
        const boost::shared_ptr<CAccountData> created = newStore();
        created->setAccountInfo(testAccount(2, "P1"));
        created->setTradeDate(tradeDate);
        return created;
    }

    // The deal's own key follows directly after this prefix. For the default date and tag T the
    // parts are 20260105, T and deal_repurchase, each closed by the separator.
    static std::string prefix(const std::string& date, const std::string& tag)
    {
        return date + S + tag + S + "deal_repurchase" + S;
    }

    // The prefix is handed over twice, as a pattern ending in ".*" and bare. The bare form is also
    // the name of the set in which keys are listed, as the test with handwritten entries shows.
    static std::map<std::string, bson::BSONObj> entries(const std::string& date, const std::string& tag)
    {
        return persistence()->readAllData(kRepurchase, prefix(date, tag) + ".*", prefix(date, tag));
    }

    CTraderCenterScope m_center;
    CDataCenterScope m_dataCenter;
    boost::shared_ptr<CRecordingCalculator> m_calculator = boost::make_shared<CRecordingCalculator>();
};

TEST_F(SubAccountPersistTest, SaveDetailsWritesTheSixteenListsOfAnInitialisedStoreInChunks)
{
    const auto account = store();
    const auto info = account->getAccountInfo();
    const std::string key = info->getKey();
    // The number is chosen to overrun one chunk: 4500 deals are split into 4000 and 500, so the
    // list needs two chunks and the second is only partly filled.
    constexpr int kDeals = 4500;
    for (int i = 0; i < kDeals; ++i) {
        account->setData(repoDeal(info, std::to_string(i), '0', "600000"));
    }
    const auto detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = info;
    detail->m_dBalance = 123.5;
    account->setData(detail);
    CTestSubAccount sub(account, CFtConfigAccount());

    {
        CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
        sub.saveDetails(kTradeDate);
        sub.saveDetails(kTradeDate);
        const std::string line = "SubAccount::saveDetails : store " + key + " is not initialised: no snapshot "
                                 "written for " + kTradeDate + " (setInitialized first)";
        // At INFO once per store, DEBUG after (another test of this program may have said it first).
        EXPECT_EQ(2u,
                  capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
        // Whatever ran earlier in the process, the second of the two calls has to be at DEBUG, so
        // one such line is certain while the first call's level is not.
        EXPECT_GE(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
    }
    restart();
    for (const int type : kSnapshotTypes) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(persistence()->readData("KpTradeData", "details" + S + std::to_string(type) + S + key + S + "size")
                        .isEmpty())
            << "not initialised: nothing written";
    }

    account->setCloseInitiaized(true);
    sub.saveDetails(kTradeDate);
    restart();
    for (const int type : kSnapshotTypes) {
        SCOPED_TRACE(type);
        // The two kinds of key are built differently: the size entry has a separator before
        // "size", while a chunk number is appended to the account key directly.
        const std::string base = "details" + S + std::to_string(type) + S + key;
        const bson::BSONObj size = persistence()->readData("KpTradeData", base + S + "size");
        ASSERT_TRUE(size.hasField("size")) << "every list is written, an empty one too";
        // The size is the number of chunks, not of records. The 4500 deals give 2, the single
        // account detail gives 1, and an empty list gives 0 with no chunk to read.
        EXPECT_EQ(type == 544 ? 2 : (type == 543 ? 1 : 0), size.getIntField("size"));
    }
    const std::string deals = "details" + S + "544" + S + key;
    const bson::BSONObj first = persistence()->readData("KpTradeData", deals + "0");
    const bson::BSONObj second = persistence()->readData("KpTradeData", deals + "1");
    EXPECT_EQ(kTradeDate, first.getStringField("tradeDate"));
    std::vector<bson::BSONElement> firstDetails = first["details"].Array();
    std::vector<bson::BSONElement> secondDetails = second["details"].Array();
    EXPECT_EQ(4000u, firstDetails.size());
    ASSERT_EQ(500u, secondDetails.size());
    // The last record of the second chunk is compared with the last one in the store. A split that
    // lost, repeated or reordered records at the 4000 boundary would be likely to show here or in
    // the two sizes above.
    const std::vector<boost::shared_ptr<IData>> inStore = account->getVector(544);
    CDealDetail reread;
    ASSERT_TRUE(reread.bsonValueFromObj(secondDetails.back().Obj()));
    EXPECT_TRUE(reread.isEqual(*inStore.back())) << "records in store order";

    CAccountDetail rereadDetail;
    const bson::BSONObj details = persistence()->readData("KpTradeData", "details" + S + "543" + S + key + "0");
    ASSERT_TRUE(rereadDetail.bsonValueFromObj(details["details"].Array().front().Obj()));
    EXPECT_DOUBLE_EQ(123.5, rereadDetail.m_dBalance);
}

TEST_F(SubAccountPersistTest, LoginTextsReachNoByteOfTheDatabaseFile)
{
    const std::string secret = "pw-4711-secret";
    const auto account = store();
    const boost::shared_ptr<CAccountInfo> info = account->getAccountInfo();
    // The secret is put in both fields of the account that the two deals and the order share. If
    // writing any of them took the login texts along, the bytes would turn up in the file.
    info->m_vecLoginTexts = {secret, "otp-" + secret};
    info->m_strLoginText = secret;
    const auto repo = repoDeal(info, "D1");
    account->setData(repo);
    account->setData(repoDeal(info, "D2", '0', "600000"));
    const auto order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = info;
    order->m_strOrderSysID = "O1";
    account->setData(order);
    account->setCloseInitiaized(true);
    {
        CTestSubAccount sub(account, CFtConfigAccount());
        sub.saveDetails(kTradeDate);
        sub.saveRepurchaseDeal(repo);
    }
    restart();
    const std::string bytes = fileBytes();
    // A BSON string ends with a zero byte, so this looks for the deal id as the end of a stored
    // string. These two positive checks come first because the search for the secret would also
    // succeed on a file to which nothing had been written.
    ASSERT_NE(std::string::npos, bytes.find(repo->m_strDealID + std::string(1, '\0'))) << "the deal was stored";
    EXPECT_NE(std::string::npos, bytes.find("O1")) << "the order snapshot was stored";
    // One search covers both login texts, since "otp-" plus the secret contains the secret itself.
    // The field name is looked for separately, so an empty login field would be noticed too.
    EXPECT_EQ(std::string::npos, bytes.find(secret));
    EXPECT_EQ(std::string::npos, bytes.find("loginText"));

    const auto reloaded = store();
    CTestSubAccount sub(reloaded, CFtConfigAccount());
    sub.loadRepurchaseDeal();
    ASSERT_EQ(1u, sub.m_mapRepurchaseDeals.size()) << "a stored deal without its login texts still loads";
}

TEST_F(SubAccountPersistTest, RemoveDropsExactlyTheTwoEntriesOfTheAccount)
{
    const auto account = store();
    const std::string key = account->getKey();
    const bson::BSONObj document = BSON("x" << 1);
    // The third key is a chunk of the deal list. It survives the removal, so a caller that relies
    // on remove to clear an account still has its snapshot chunks in the database.
    const std::vector<std::string> keys = {"details" + S + key, key, "details" + S + "544" + S + key + "0"};
    for (const std::string& entry : keys) {
        persistence()->asyncWriteData("KpTradeData", entry, document, false);
    }
    CTestSubAccount sub(account, CFtConfigAccount());
    sub.remove();
    restart();
    EXPECT_TRUE(persistence()->readData("KpTradeData", keys[0]).isEmpty());
    EXPECT_TRUE(persistence()->readData("KpTradeData", keys[1]).isEmpty());
    EXPECT_FALSE(persistence()->readData("KpTradeData", keys[2]).isEmpty()) << "chunks are not named";
}

TEST_F(SubAccountPersistTest, RepurchaseDealsOfTheTradeDateComeBackAfterARestart)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(true);
    const auto before = store();
    const std::string key = before->getKey();
    const auto saved = repoDeal(before->getAccountInfo(), "D1");
    {
        CTestSubAccount sub(before, CFtConfigAccount());
        CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
        // Three saves leave one entry: the second deal has a code that is not accepted, and the
        // null deal must be ignored without being dereferenced.
        sub.saveRepurchaseDeal(saved);
        sub.saveRepurchaseDeal(repoDeal(before->getAccountInfo(), "D2", '0', "600000"));  // no repo code
        sub.saveRepurchaseDeal(boost::shared_ptr<CDealDetail>());
        // The line about saving goes through the asynchronous path, so it may still be queued when
        // save returns. Without the flush the check below would depend on timing.
        utils::CSingletonT<utils::CLogCenter>::instance()->flush();
        EXPECT_TRUE(capture.contains("save repurchase key=" + prefix(kTradeDate, key) + saved->getKey() +
                                     ", vol=100, price=1.5"));
    }
    restart();
    const auto stored = entries(kTradeDate, key);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(prefix(kTradeDate, key) + saved->getKey(), stored.begin()->first);

    const auto account = store();
    CTestSubAccount sub(account, CFtConfigAccount());
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    sub.loadRepurchaseDeal();
    ASSERT_EQ(1u, sub.m_mapDeals.size());
    const auto loaded = sub.m_mapDeals.begin()->second;
    // One loaded object is filed in two maps under different keys: m_mapDeals uses the hash key,
    // m_mapRepurchaseDeals a tag of date, exchange, code and deal id. The last check compares
    // pointers, so a change made through one map is seen through the other.
    EXPECT_EQ(saved->getHashKey(0), sub.m_mapDeals.begin()->first);
    EXPECT_TRUE(loaded->isEqual(*saved));
    ASSERT_EQ(1u, sub.m_mapRepurchaseDeals.size());
    EXPECT_EQ(kTradeDate + S + "SH" + S + "204001" + S + "D1", sub.m_mapRepurchaseDeals.begin()->first);
    EXPECT_EQ(loaded, sub.m_mapRepurchaseDeals.begin()->second);
    // Written on this thread although logging is asynchronous.
    std::ostringstream expected;
    // The address goes through a stream as a pointer here, not as the decimal number in the
    // updateConfig line. Default stream formatting also prints the amount 10000.0 as 10000.
    expected << "[" << static_cast<const void*>(static_cast<SubAccount*>(&sub))
             << "] [qnservice::SubAccount::loadRepurchaseDeal] SubAccount::loadRepurchaseDeal 2 : " << saved->getKey()
             << " vol 100 amt 10000 " << key;
    const auto messages = capture.messages();
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), expected.str()));

    // Another trade date starts afresh.
    CTestSubAccount nextDay(store("20260106"), CFtConfigAccount());
    nextDay.loadRepurchaseDeal();
    EXPECT_TRUE(nextDay.m_mapDeals.empty());
}

TEST_F(SubAccountPersistTest, WithoutATradeDateTheEntriesLieUnder99999999)
{
    const auto account = store("");
    ASSERT_EQ("", account->getTradeDate());
    CTestSubAccount sub(account, CFtConfigAccount());
    // The deal itself carries trading day 20260105, yet its entry lies under 99999999: the date in
    // the key comes from the store and not from the deal. Loading has to apply the same
    // substitute, or the deal could be saved but never found again.
    sub.saveRepurchaseDeal(repoDeal(account->getAccountInfo(), "D1"));
    restart();
    const auto stored = entries("99999999", account->getKey());
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(0u, stored.begin()->first.find("99999999" + S + account->getKey() + S + "deal_repurchase" + S));
    sub.loadRepurchaseDeal();
    EXPECT_EQ(1u, sub.m_mapDeals.size());
}

TEST_F(SubAccountPersistTest, EmptyAndUnreadableEntriesAreSkippedAndTheLaterOfOneTagWins)
{
    const auto account = store();
    const std::string pre = prefix(kTradeDate, account->getKey());
    const auto first = repoDeal(account->getAccountInfo(), "D1", '0');
    // The direction is part of the deal's key but not of its tag, so both deals are stored and
    // then compete for one place. The later key is written first on purpose: volume 300 can win
    // only if the order of the keys decides, not the order of writing.
    const auto second = repoDeal(account->getAccountInfo(), "D1", '1');  // same tag, later key
    second->m_nVolume = 300;
    CTestSubAccount writer(account, CFtConfigAccount());
    writer.saveRepurchaseDeal(second);
    writer.saveRepurchaseDeal(first);
    const std::vector<std::pair<std::string, bson::BSONObj>> odd = {
        {pre + "0-empty", bson::BSONObj()},
        {pre + "1-unreadable", BSON("dealVolume" << "many")},
    };
    // The entries bypass saveRepurchaseDeal, so their keys are added to the set by hand as well.
    // The count of four after the restart makes sure that loading really meets them; otherwise
    // skipping them would prove nothing. The unreadable one has text where the volume should be a
    // number.
    for (const auto& entry : odd) {
        persistence()->asyncWriteData(kRepurchase, entry.first, entry.second, false);
        persistence()->asyncWriteSetStrData(pre, entry.first, kRepurchase);
    }
    restart();
    ASSERT_EQ(4u, entries(kTradeDate, account->getKey()).size());

    CTestSubAccount sub(account, CFtConfigAccount());
    sub.loadRepurchaseDeal();
    // Two deals remain here because their hash keys differ, while the map by tag below keeps a
    // single one.
    EXPECT_EQ(2u, sub.m_mapDeals.size());
    ASSERT_EQ(1u, sub.m_mapRepurchaseDeals.size());
    EXPECT_EQ(300, sub.m_mapRepurchaseDeals.begin()->second->m_nVolume);
    EXPECT_EQ('1', sub.m_mapRepurchaseDeals.begin()->second->m_nDirection);
}

TEST_F(SubAccountPersistTest, ADerivedTagKeysTheRepurchaseEntriesAndTheBareRemovalButNotTheSnapshots)
{
    const auto account = store();
    const std::string key = account->getKey();
    account->setCloseInitiaized(true);
    CTaggedSubAccount sub(account, CFtConfigAccount());
    sub.saveRepurchaseDeal(repoDeal(account->getAccountInfo(), "D1"));
    sub.saveDetails(kTradeDate);
    // Bare entries are planted under both the derived tag and the store's key. remove must take
    // the first and leave the second, which shows that it asks getTag for the bare entry. The
    // snapshot's size entry, by contrast, is found under the store's key.
    persistence()->asyncWriteData("KpTradeData", "desk7", BSON("x" << 1), false);
    persistence()->asyncWriteData("KpTradeData", key, BSON("x" << 1), false);
    sub.remove();
    restart();
    EXPECT_EQ(1u, entries(kTradeDate, "desk7").size());
    EXPECT_TRUE(entries(kTradeDate, key).empty());
    EXPECT_TRUE(persistence()->readData("KpTradeData", "details" + S + "543" + S + key + S + "size").hasField("size"));
    EXPECT_TRUE(persistence()->readData("KpTradeData", "desk7").isEmpty());
    EXPECT_FALSE(persistence()->readData("KpTradeData", key).isEmpty());
    sub.loadRepurchaseDeal();
    EXPECT_EQ(1u, sub.m_mapDeals.size());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
