// Repo holding days and expiry dates, and the pledge debts of opening repo deals with their expiry reminders.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "persist/PersistService.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

const char* const kCollection = "KpLoanRepurchaseImpawnData";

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
    EXPECT_EQ("", DataHelper::getRepurchaseExpireDate(boost::shared_ptr<CDealDetail>(), 0));
}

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
    std::string getStockTradeDay() override { return m_tradeDay; }
    std::string m_tradeDay = "20240105";
};

class PledgeDebtTest : public ::testing::Test {
protected:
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
    void TearDown() override { persist::CPersistService::instance()->openInMemory(); }

    std::string setKey() const
    {
        return std::string("99999999") + KEY_SPLITTER + m_account->getKey() + KEY_SPLITTER + "pledgedebt-";
    }
    std::map<std::string, bson::BSONObj> entries() const
    {
        return persist::CPersistService::instance()->readAllData(kCollection, setKey() + ".*", setKey());
    }
    std::size_t reminders()
    {
        CAccountData::Lock lock(m_store);
        const auto it = m_store->getDatas().find(RECORD_PLEDGE_EXPIRE_REMIND);
        return it == m_store->getDatas().end() ? 0 : it->second.size();
    }

    test::CTraderCenterScope m_scope;
    boost::shared_ptr<CTradeDayDataCenter> m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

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
    EXPECT_EQ(bson::kNumberInt, static_cast<int>(doc["volume"].type()));

    std::set<std::string> members;
    ASSERT_TRUE(persist::CPersistService::instance()->readSetStrDatas(setKey(), members, kCollection));
    EXPECT_EQ((std::set<std::string>{setKey() + first->getKey(), setKey() + second->getKey()}), members);
}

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
        m_dataCenter->m_tradeDay = "20240110";
        EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal("204001", c.tradingDay, "D1", m_account)));
        ASSERT_TRUE(persist::CPersistService::instance()->flush());
        EXPECT_EQ(1u, entries().size()) << c.tradingDay;
        EXPECT_EQ(c.reminded ? 1u : 0u, reminders()) << c.tradingDay;
    }
    const auto deal = repoDeal("204001", "20240109", "D7", m_account);
    ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(deal));
    const auto remind = boost::dynamic_pointer_cast<CPledgeExpireRemind>(
        m_store->getData(RECORD_PLEDGE_EXPIRE_REMIND, deal->getKey()));
    ASSERT_TRUE(remind);
    EXPECT_EQ("204001", remind->m_strInstrumentID);
    EXPECT_EQ("SH", remind->m_strExchangeID);
    EXPECT_EQ(100, remind->m_nVolume);
    EXPECT_EQ("20240110", remind->m_strExpireDate);
}

TEST_F(PledgeDebtTest, WithoutAStoreTheEntryIsStillWritten)
{
    m_dataCenter->removeAccount(m_account->getKey());
    EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal("204001", "20240105", "D1", m_account)));
    ASSERT_TRUE(persist::CPersistService::instance()->flush());
    EXPECT_EQ(1u, entries().size());
    EXPECT_EQ(0u, reminders());
}

TEST_F(PledgeDebtTest, CodeOutsideTheRepoTableGetsNoReminder)
{
    // An empty expiry would otherwise compare equal to an unknown trade day.
    m_dataCenter->m_tradeDay = "";
    EXPECT_TRUE(DataHelper::savePledgeDebtbyDeal(repoDeal("204999", "20240105", "D1", m_account)));
    ASSERT_TRUE(persist::CPersistService::instance()->flush());
    ASSERT_EQ(1u, entries().size());
    EXPECT_EQ("", std::string(entries().begin()->second.getStringField("date")));
    EXPECT_EQ(0u, reminders());
}

}  // namespace
