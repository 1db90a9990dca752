// Repo holding days and expiry dates, and the pledge debts of opening repo deals with their expiry reminders.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "config/ConfigCollector.h"
#include "persist/PersistService.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// Both entries() and the key set check read this collection, so the text has to match the one
// savePledgeDebtbyDeal writes to.
const char* const kCollection = "KpLoanRepurchaseImpawnData";

// Builds the deal that the tests hand to the helpers. The id goes into both the order number and
// the deal number, so D1 and D2 end up as separate entries. The default account is evaluated on
// each call; the pledge tests pass m_account instead, because the stored keys contain the
// account's key. Amount and rate keep their defaults here, and the interest tests fill them in.
boost::shared_ptr<CDealDetail> repoDeal(const std::string& code, const std::string& tradingDay,
                                        const std::string& dealId = "D1",
                                        const boost::shared_ptr<CAccountInfo>& account = testAccount(2, "S1"))
{
    const auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = account;
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = code;
    deal->m_strTradingDay = tradingDay;
    deal->m_strOrderSysID = "O" + dealId;
    deal->m_strDealID = dealId;
    deal->m_nVolume = 100;
    return deal;
}

// The days cannot be read off the code in general. 204091 gives 91, its last three digits, but
// 131809 gives 4 and 131806 gives 182. A code without a holding period gives -1, as do the empty
// code and a null instrument, so callers have to test for -1 before adding days to a date.
TEST(RepurchaseExpiryTest, HoldingDaysByCode)
{
    const struct {
        const char* code;
        int days;
    } cases[] = {{"204001", 1}, {"131810", 1}, {"131800", 3}, {"131809", 4}, {"204091", 91},
                 {"131806", 182}, {"204000", -1}, {"600000", -1}, {"", -1}};
    for (const auto& c : cases) {
        const auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->InstrumentID = c.code;
        EXPECT_EQ(c.days, DataHelper::getRepurchaseExpireDays(instrument)) << c.code;
    }
    EXPECT_EQ(-1, DataHelper::getRepurchaseExpireDays(boost::shared_ptr<CInstrumentDetail>()));
}

// The expiry is the trading day plus the holding days plus the extra days, counted in calendar
// days with no skipping of weekends. 20240105 is a Friday: one day gives Saturday 20240106, and
// two extra days give 20240108. The other rows cross a year end (20231228 + 7 = 20240104) and
// start from a leap day (20240229 + 182 = 20240829). A code with no holding days yields an empty
// text, not a date.
TEST(RepurchaseExpiryTest, ExpiryDateRollsOverCalendarDays)
{
    const struct {
        const char* code;
        const char* tradingDay;
        int extraDays;
        const char* expected;
    } cases[] = {
        {"204001", "20240105", 0, "20240106"}, {"204001", "20240105", 2, "20240108"},
        {"204007", "20231228", 0, "20240104"}, {"131806", "20240229", 0, "20240829"},
        {"600000", "20240105", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::getRepurchaseExpireDate(repoDeal(c.code, c.tradingDay), c.extraDays))
            << c.code << " " << c.tradingDay;
    }
    // A null deal gives the same empty text as an unknown code, so a caller cannot tell the two
    // apart.
    EXPECT_EQ("", DataHelper::getRepurchaseExpireDate(boost::shared_ptr<CDealDetail>(), 0));
}

// The whole text has to be a number. This is stricter than a bare std::stoi, which would skip the
// leading blank and stop quietly at the x or at the first dash, reading 2024-01-05 as 2024. Text
// that is no number and a number too large to hold are told apart by the exception type, and
// callers must expect both.
TEST(RepurchaseExpiryTest, NonNumericTradeDateIsAnError)
{
    for (const char* day : {"", "2024-01-05", "20240105x", " 20240105", "-"}) {
        EXPECT_THROW(DataHelper::getRepurchaseExpireDate(repoDeal("204001", day), 0), std::invalid_argument) << day;
    }
    EXPECT_THROW(DataHelper::getRepurchaseExpireDate(repoDeal("204001", "99999999999"), 0), std::out_of_range);
}

// A data center with a stock trade day of the test's choosing.
class CTradeDayDataCenter : public test::CFakeDataCenter {
public:
    // Reads the member at each call, so a test can move the trade day after the data center has
    // been registered.
    std::string getStockTradeDay() override { return m_tradeDay; }
    std::string m_tradeDay = "20240105";
};

// Gives savePledgeDebtbyDeal the two places it writes to: the in-memory database, where the entry
// and the key set go, and the account store, where the reminder goes. The helper receives nothing
// but the deal, so it has to find the store through the data center set on TraderCenter, under the
// key of the deal's account.
class PledgeDebtTest : public ::testing::Test {
protected:
    // Replaces the database, the data center, the account and the store, which is why the reminder
    // test can call it again by hand to start a case from nothing. A trade day set earlier is lost
    // with the old data center and falls back to 20240105.
    void SetUp() override
    {
        ASSERT_TRUE(persist::CPersistService::instance()->openInMemory());
        m_dataCenter = boost::make_shared<CTradeDayDataCenter>();
        TraderCenter::instance()->setDataCenter(m_dataCenter);
        m_account = testAccount(2, "S1");
        m_store = test::newStore();
        m_store->setAccountInfo(m_account);
        m_dataCenter->addAccount(m_account->getKey(), m_store);
    }
    // The persist service is one instance for the whole process, so opening a new in-memory
    // database keeps these entries out of later tests.
    void TearDown() override { persist::CPersistService::instance()->openInMemory(); }

    // Serves twice: as it stands it names the set that lists the entry keys, and followed by a
    // deal's key it is the key of that deal's entry.
    std::string setKey() const
    {
        return std::string("99999999") + KEY_SPLITTER + m_account->getKey() + KEY_SPLITTER + "pledgedebt-";
    }
    // Reads back the entries of this account, mapped by their full key. Saves have to be flushed
    // first, so the tests call flush() before they look.
    std::map<std::string, bson::BSONObj> entries() const
    {
        return persist::CPersistService::instance()->readAllData(kCollection, setKey() + ".*", setKey());
    }
    // Counts reminders in the store that the fixture holds, even after the data center has dropped
    // it. It uses find and not operator[], so that counting does not itself create an empty group
    // for the type.
    std::size_t reminders()
    {
        CAccountData::Lock lock(m_store);
        const auto it = m_store->getDatas().find(RECORD_PLEDGE_EXPIRE_REMIND);
        return it == m_store->getDatas().end() ? 0 : it->second.size();
    }

    // Declared first, so it is constructed before the pointers below and destroyed after them.
    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CTradeDayDataCenter> m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

// Saves two deals of one account and checks what readers depend on: the fields of one entry, their
// order and type, and the set naming both entries. The expiry in "date" is 20240105 plus one day,
// while "today" keeps the start day.
TEST_F(PledgeDebtTest, EntryDocumentAndKeySet)
{
    const auto first = repoDeal("204001", "20240105", "D1", m_account);
    const auto second = repoDeal("204007", "20240105", "D2", m_account);
    EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(first));
    EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(second));
    ASSERT_TRUE(persist::CPersistService::instance()->flush());

    const auto stored = entries();
    ASSERT_EQ(2u, stored.size());
    const bson::BSONObj doc = stored.at(setKey() + first->getKey());
    EXPECT_EQ(100, doc.getIntField("volume"));
    EXPECT_EQ("20240106", std::string(doc.getStringField("date")));
    EXPECT_EQ("204001", std::string(doc.getStringField("code")));
    EXPECT_EQ(first->getKey(), std::string(doc.getStringField("key")));
    EXPECT_EQ("SH", std::string(doc.getStringField("market")));
    EXPECT_EQ("20240105", std::string(doc.getStringField("today")));
    // The fields in the order readers expect.
    std::vector<std::string> names;
    for (bson::BSONObjIterator it(doc); it.more();) {
        names.push_back(it.next().fieldName());
    }
    EXPECT_EQ((std::vector<std::string>{"volume", "date", "code", "key", "market", "today"}), names);
    // Pins the stored type as well as the value: a volume of 100 written as a double or as a
    // 64-bit integer would fail here.
    EXPECT_EQ(bson::kNumberInt, static_cast<int>(doc["volume"].type()));

    std::set<std::string> members;
    ASSERT_TRUE(persist::CPersistService::instance()->readSetStrDatas(setKey(), members, kCollection));
    // The members are full entry keys, prefix included, so a reader can load an entry from a
    // member without building its key.
    EXPECT_EQ((std::set<std::string>{setKey() + first->getKey(), setKey() + second->getKey()}), members);
}

// Without an account there is no key to file the entry under, so the call reports false, as it
// does for a null deal. The flush before the checks makes sure that a queued write would show up.
TEST_F(PledgeDebtTest, EmptyDealOrAccountWritesNothing)
{
    EXPECT_FALSE(DataHelper::savePledgeDebtbyDeal(boost::shared_ptr<CDealDetail>()));
    const auto orphan = repoDeal("204001", "20240105", "D1", m_account);
    orphan->m_accountInfo.reset();
    EXPECT_FALSE(DataHelper::savePledgeDebtbyDeal(orphan));
    ASSERT_TRUE(persist::CPersistService::instance()->flush());
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(0u, reminders());
}

// A reminder is made when the expiry lies from 0 to 7 calendar days after the stock trade day,
// both ends included. With trade day 20240110, the deal of 20240116 expires on 20240117, seven
// days on, and is reminded; the deal of 20240117 expires on 20240118 and is not. The window
// affects the reminder alone: each case still returns true and writes its entry.
TEST_F(PledgeDebtTest, ReminderOnlyWithinAWeekOfTheStockTradeDay)
{
    // One-day repos traded so that they expire around the stock trade day 20240110.
    const struct {
        const char* tradingDay;  // expiry = the next day
        bool reminded;
    } cases[] = {
        {"20240108", false},  // expired before the trade day
        {"20240109", true},   // expires on the trade day
        {"20240116", true},   // exactly seven days after it
        {"20240117", false},  // eight days after it
    };
    for (const auto& c : cases) {
        SetUp();  // a fresh store and database per case
        // Has to follow SetUp(), which has just made a new data center with the default day.
        m_dataCenter->m_tradeDay = "20240110";
        EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal("204001", c.tradingDay, "D1", m_account)));
        ASSERT_TRUE(persist::CPersistService::instance()->flush());
        EXPECT_EQ(1u, entries().size()) << c.tradingDay;
        EXPECT_EQ(c.reminded ? 1u : 0u, reminders()) << c.tradingDay;
    }
    // The last case left a store without reminders and the trade day at 20240110, so this deal,
    // expiring that same day, adds the one examined below.
    const auto deal = repoDeal("204001", "20240109", "D7", m_account);
    ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(deal));
    // The reminder is filed under the deal's own key, without the prefix used in the database. The
    // cast gives null both for a missing record and for one of another class, so the assertion
    // covers the two.
    const auto remind = boost::dynamic_pointer_cast<CPledgeExpireRemind>(
        m_store->getData(RECORD_PLEDGE_EXPIRE_REMIND, deal->getKey()));
    ASSERT_TRUE(remind);
    EXPECT_EQ("204001", remind->m_strInstrumentID);
    EXPECT_EQ("SH", remind->m_strExchangeID);
    EXPECT_EQ(100, remind->m_nVolume);
    EXPECT_EQ("20240110", remind->m_strExpireDate);
}

// The entry and the reminder are independent: with no store to be found the reminder is skipped,
// yet the call succeeds. m_store still points to the detached store, so the count of 0 also shows
// that nothing reached it.
TEST_F(PledgeDebtTest, WithoutAStoreTheEntryIsStillWritten)
{
    m_dataCenter->removeAccount(m_account->getKey());
    EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal("204001", "20240105", "D1", m_account)));
    ASSERT_TRUE(persist::CPersistService::instance()->flush());
    EXPECT_EQ(1u, entries().size());
    EXPECT_EQ(0u, reminders());
}

// The entry is written and the call returns true even though no expiry can be worked out; the date
// is then stored as an empty text, which readers must be ready for.
TEST_F(PledgeDebtTest, CodeOutsideTheRepoTableGetsNoReminder)
{
    // An empty expiry would otherwise compare equal to an unknown trade day.
    m_dataCenter->m_tradeDay = "";
    EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal("204999", "20240105", "D1", m_account)));
    ASSERT_TRUE(persist::CPersistService::instance()->flush());
    ASSERT_EQ(1u, entries().size());
    // The map returned by entries() lives until the end of this statement, so the text is copied
    // into a std::string within it.
    EXPECT_EQ("", std::string(entries().begin()->second.getStringField("date")));
    EXPECT_EQ(0u, reminders());
}

// Despite its name, getRepurchasePrice returns the interest: amount x rate x days / 36500, with
// the rate in percent, cut down to whole cents. For 204007 that is 100000 x 2 x 7 / 36500 =
// 38.356, so 38.35. An amount that is not finite or is too large to convert gives 0, as do a code
// without holding days and a null deal.
TEST(RepurchaseInterestTest, InterestCutToCents)
{
    const struct {
        const char* code;
        double amount;
        double rate;
        double expected;
    } cases[] = {
        {"204001", 100000, 2.0, 5.47},   // 5.4794... cut, not rounded
        {"131810", 100000, 2.0, 5.47},
        {"204007", 100000, 2.0, 38.35},  // 38.356...
        {"131806", 365000, 1.0, 1820.0},
        {"204001", 365, 1.0, 0.01},      // exactly one cent survives the cut thanks to the 1e-5 allowance
        {"600000", 100000, 2.0, 0.0},
        {"204001", DBL_MAX, 2.0, 0.0},   // unset amount: no overflowing conversion
        {"204001", 1e30, 2.0, 0.0},
        {"204001", std::numeric_limits<double>::quiet_NaN(), 2.0, 0.0},
        {"204001", std::numeric_limits<double>::infinity(), 2.0, 0.0},
    };
    for (const auto& c : cases) {
        const auto deal = repoDeal(c.code, "20240105");
        deal->m_dTradeAmount = c.amount;
        deal->m_dPrice = c.rate;
        // The tolerance is far below a cent, so a result rounded up to 5.48 instead of cut to 5.47
        // fails.
        EXPECT_NEAR(c.expected, DataHelper::getRepurchasePrice(deal), 1e-9) << c.code << " " << c.amount;
    }
    EXPECT_EQ(0.0, DataHelper::getRepurchasePrice(boost::shared_ptr<CDealDetail>()));
}

// A repo deal filled with its volume but not its amount earns 0: said once per instrument, naming the field. A deal
// with its amount, or one of no repo code, says nothing. The code is this test's own: the keys last for the process.
TEST(RepurchaseInterestTest, ADealWithoutItsAmountIsSaidOncePerInstrument)
{
    // Has to exist before the first call, and listens down to debug level because the repeated
    // message is logged there.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto deal = repoDeal("204014", "20240105", "D14");
    deal->m_dPrice = 2.0;
    EXPECT_EQ(0.0, DataHelper::getRepurchasePrice(deal));
    EXPECT_EQ(0.0, DataHelper::getRepurchasePrice(deal));
    const std::string line = "DataHelper::getRepurchasePrice : deal D14 of [SH.204014] has volume 100 and "
                             "m_dTradeAmount 0: the interest is m_dTradeAmount x rate x 14 days / 36500, so it is 0 "
                             "(fill m_dTradeAmount, the lent amount in yuan)";
    // The two calls above give one line at info and one at debug: the first report for an
    // instrument is raised to info, and a repeat keeps the same text but drops to debug.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    deal->m_dTradeAmount = 100000.0;
    EXPECT_NEAR(76.71, DataHelper::getRepurchasePrice(deal), 1e-9);  // 100000 x 2 x 14 / 36500 = 76.712...
    const auto stock = repoDeal("600000", "20240105", "D15");
    EXPECT_EQ(0.0, DataHelper::getRepurchasePrice(stock));
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "DataHelper::getRepurchasePrice : deal D15").empty());
    // Still one line, so neither the deal with its amount nor the stock deal added to it.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// The configuration is shared by the whole process. It is cleared before each test so that groups
// left by others cannot change the answers, and after it so that these groups do not leak.
class RepoPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigCollector::instance()->clear(); }
    void TearDown() override { ConfigCollector::instance()->clear(); }
};

// Market and code alone decide. The third argument is tried with 0, 1 and a negative number to
// show that callers cannot influence the answer through it.
TEST_F(RepoPlatformTest, PositionKindIgnoresItsThirdArgument)
{
    const struct {
        const char* market;
        const char* code;
        bool expected;
    } cases[] = {{"SH", "204001", true}, {"SZ", "131810", true}, {"SH", "888880", true},
                 {"SZ", "131990", true}, {"SH", "600000", false}, {"SZ", "000001", false}};
    for (const auto& c : cases) {
        for (int any : {0, 1, -7}) {
            EXPECT_EQ(c.expected, DataHelper::isIpwanPos(c.market, c.code, any)) << c.market << c.code << " " << any;
        }
    }
}

// A platform needs the check when it is in the hundsun group and in none of spx, kdmid, kcxp and
// guosen. Platform 2 is in both hundsun and spx, so the exclusion wins; 6 is in spx alone and 7 in
// no group, and both give false.
TEST_F(RepoPlatformTest, RepurchaseCheckOnlyForPlainHundsun)
{
    const auto config = ConfigCollector::instance();
    config->setPlatformGroup("hundsun", {1, 2, 3, 4, 5});
    config->setPlatformGroup("spx", {2, 6});
    config->setPlatformGroup("kdmid", {3});
    config->setPlatformGroup("kcxp", {4});
    config->setPlatformGroup("guosen", {5});
    const struct {
        int platformId;
        bool expected;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}, {7, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::isNeedCheckRepurchasePos(c.platformId)) << c.platformId;
    }
    // These ids are in none of the groups set above, so this answer does not come from the guosen
    // group.
    for (int id : {10008, 11008}) EXPECT_TRUE(DataHelper::isNeedCalcAssetGuosen(id)) << id;
    for (int id : {10007, 11009, 0}) EXPECT_FALSE(DataHelper::isNeedCalcAssetGuosen(id)) << id;
}

// A lookup has no record at hand and builds the key from its parts, so the static function must
// give exactly what the record gives for itself. The exchange is part of the key: the same code in
// SZ is another record.
TEST_F(RepoPlatformTest, SubjectKeyIsTheStoredRecordsHashKey)
{
    const auto account = testAccount(3, "C1");
    const auto subject = boost::make_shared<CStkSubjects>();
    subject->m_accountInfo = account;
    subject->m_strExchangeID = "SH";
    subject->m_strInstrumentID = "511990";
    EXPECT_EQ(subject->getHashKey(0), CStkSubjects::genHashKey(account->m_nPlatformId, account->m_strBrokerID,
                                                               "SH", "511990", account->m_strAccountID, 0));
    EXPECT_NE(subject->getHashKey(0), CStkSubjects::genHashKey(account->m_nPlatformId, account->m_strBrokerID,
                                                               "SZ", "511990", account->m_strAccountID, 0));
}

// Follows the order of the decision: no store or no account gives false, then a configured member
// gives true, and otherwise the subject record's flag decides. The record is found by account,
// exchange and code.
TEST_F(RepoPlatformTest, MonetaryFundUsesShortSaleBalanceByConfigurationOrSubjectRecord)
{
    const auto account = testAccount(3, "C1");
    const auto store = test::newStore();
    EXPECT_FALSE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SH", "511990"));  // no account yet
    EXPECT_FALSE(DataHelper::isMonetaryFundUseSloBalanceFirst(boost::shared_ptr<CAccountData>(), "SH", "511990"));
    store->setAccountInfo(account);
    EXPECT_FALSE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SH", "511990"));

    // Configuration answers without a record.
    ConfigCollector::instance()->addGroupMember("isMonetaryFundUseSloBalanceFirst",
                                                std::to_string(account->m_nPlatformId) + "/SH/511990");
    EXPECT_TRUE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SH", "511990"));
    // Removes the configured answer, so that from here on the record alone decides.
    ConfigCollector::instance()->clear();

    const auto subject = boost::make_shared<CStkSubjects>();
    subject->m_accountInfo = account;
    subject->m_strExchangeID = "SH";
    subject->m_strInstrumentID = "511990";
    subject->m_nSloBalanceFirst = '0';
    store->setData(subject);
    EXPECT_FALSE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SH", "511990"));
    // The flag is a character, '1' and not the number 1. The record is changed without storing it
    // again, which works because the store holds this same object.
    subject->m_nSloBalanceFirst = '1';
    EXPECT_TRUE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SH", "511990"));
    EXPECT_FALSE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SZ", "511990"));

    // A record of another class under the key counts as none.
    {
        // Puts the object straight into the map, under the key where the lookup expects a
        // CStkSubjects. The block ends the lock before the helper is called.
        CAccountData::Lock lock(store);
        store->getMapDataRef(RECORD_STK_SUBJECTS)[subject->getHashKey(0)] = boost::make_shared<CCreditSubjects>();
    }
    EXPECT_FALSE(DataHelper::isMonetaryFundUseSloBalanceFirst(store, "SH", "511990"));
}

}  // namespace
