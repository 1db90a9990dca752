// Pledge debts deleted when an account's trade date reaches their expiry; written, reopened and removed through
// a database file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "../support/PersistFileTest.h"
#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using qnservice::test::CLogCapture;
using qnservice::test::testAccount;

// Pledge debts and repurchase entries share this collection, so only the form of their keys keeps
// the two families apart.
const char* const kCollection = "KpLoanRepurchaseImpawnData";

// Sets no expiry on the deal. Saving has to derive it from the code and the trading day, so code
// 204001 traded on 20240105 gives a debt due on 20240106. The deal id also goes into the order id,
// which lets one test hold several distinct deals of one day.
boost::shared_ptr<CDealDetail> pledgeDeal(const boost::shared_ptr<CAccountInfo>& account, const std::string& code,
                                          const std::string& tradingDay, const std::string& dealId)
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

// Each case saves debts through DataHelper, calls restart() so that the next step works from the
// file, removes by trade date and looks at two stored traces: the documents, through
// storedDeals(), and the index set, through members(). A removal is complete only when both have
// lost the entry.
class PledgeDebtRemovalTest : public test::CPersistFileTest {
protected:
    void SetUp() override
    {
        test::CPersistFileTest::SetUp();
        TraderCenter::instance()->setDataCenter(m_dataCenter);
    }

    // Key of the account's index set and at the same time the prefix of its document keys. The
    // trailing dash is part of it, so a full entry key is this text followed directly by the deal
    // key.
    static std::string setKey(const boost::shared_ptr<CAccountInfo>& account)
    {
        return std::string("99999999") + KEY_SPLITTER + account->getKey() + KEY_SPLITTER + "pledgedebt-";
    }
    // Returns full entry keys. Reading must succeed even when the last member is gone, because the
    // tests also call this to prove that the set is empty.
    std::set<std::string> members(const boost::shared_ptr<CAccountInfo>& account)
    {
        std::set<std::string> out;
        EXPECT_TRUE(persistence()->readSetStrDatas(setKey(account), out, kCollection));
        return out;
    }
    // Returns the "key" field inside each document, not the key it is stored under, so results
    // compare with getKey() of a deal while members() needs the set prefix in front.
    std::set<std::string> storedDeals(const boost::shared_ptr<CAccountInfo>& account)
    {
        std::set<std::string> out;
        for (const auto& entry : persistence()->readAllData(kCollection, setKey(account) + ".*", setKey(account))) {
            out.insert(entry.second.getStringField("key"));
        }
        return out;
    }
    // Carries the account and no account detail, which is enough here because removing a pledge
    // debt credits nothing.
    boost::shared_ptr<CAccountData> store(const boost::shared_ptr<CAccountInfo>& account)
    {
        const auto created = test::newStore();
        created->setAccountInfo(account);
        return created;
    }

    // Declared ahead of the data center, so it is constructed first and destroyed last of the two.
    test::CTraderCenterScope m_scope;
    boost::shared_ptr<test::CFakeDataCenter> m_dataCenter = boost::make_shared<test::CFakeDataCenter>();
};

// Removal runs at two dates. At 20240106 D1 goes because the comparison includes the expiry day
// itself, and D3 goes because a debt with no date counts as reached. D2 has to wait until
// 20240112.
TEST_F(PledgeDebtRemovalTest, ReachedAndUndatedEntriesGo)
{
    const auto account = testAccount(2, "S1");
    const auto today = pledgeDeal(account, "204001", "20240105", "D1");   // expires 20240106
    const auto later = pledgeDeal(account, "204007", "20240105", "D2");   // expires 20240112
    const auto undated = pledgeDeal(account, "204999", "20240105", "D3");  // no repo code: no date
    for (const auto& deal : {today, later, undated}) {
        ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(deal));
    }
    restart();

    EXPECT_TRUE(DataHelper::removePledgeDebtbyDateChange(store(account), "20240106"));
    // Reopening before the checks shows that the removal reached the file and not just the running
    // service.
    restart();
    EXPECT_EQ((std::set<std::string>{later->getKey()}), storedDeals(account));
    EXPECT_EQ((std::set<std::string>{setKey(account) + later->getKey()}), members(account));

    EXPECT_TRUE(DataHelper::removePledgeDebtbyDateChange(store(account), "20240112"));
    restart();
    EXPECT_TRUE(storedDeals(account).empty());
    EXPECT_TRUE(members(account).empty());
}

// All three accounts hold the same deal, so nothing but the account part of the key can tell their
// debts apart.
TEST_F(PledgeDebtRemovalTest, OtherAccountsAndTheRepurchaseFamilyAreUntouched)
{
    // Account ids with characters that patterns could read as operators.
    const auto first = testAccount(2, "S.1+(");
    // This id is what the first one would match as a pattern: the dot takes the first 1 and "1+"
    // the second.
    const auto second = testAccount(2, "S11(");
    // A plain prefix of both other ids, which would be caught by a lookup that compares only the
    // start of an id.
    const auto prefix = testAccount(2, "S");
    for (const auto& account : {first, second, prefix}) {
        ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(pledgeDeal(account, "204001", "20240105", "D1")));
    }
    const std::string repurchaseSet = "repurchase-" + first->getKey();
    // The date is blank on purpose. A pledge debt without a date is removed, so this entry
    // survives only if removal keeps to the pledge set of the account and does not sweep the
    // collection.
    persistence()->asyncWriteData(kCollection, repurchaseSet + "-P1", BSON("date" << "" << "key" << "P1"), false);
    persistence()->asyncWriteSetStrData(repurchaseSet, repurchaseSet + "-P1", kCollection);
    restart();

    // The date lies after the expiry of all three debts, so the two survivors below are kept by
    // their account and not by their date.
    EXPECT_TRUE(DataHelper::removePledgeDebtbyDateChange(store(first), "20240201"));
    restart();
    EXPECT_TRUE(storedDeals(first).empty());
    EXPECT_EQ(1u, storedDeals(second).size());
    EXPECT_EQ(1u, storedDeals(prefix).size());
    EXPECT_EQ(1u, persistence()->readAllData(kCollection, repurchaseSet + "-.*", repurchaseSet).size());
}

// A due entry can be removed only when its document names its own key. One that does not must
// stay, and it must neither stop the removal of the regular due debt nor cost the set its other
// members.
TEST_F(PledgeDebtRemovalTest, EntryWithoutItsKeyStaysAndTheSetSurvives)
{
    // Capturing starts before the saves, so an error logged while saving would also upset the
    // count at the end.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    const auto account = testAccount(2, "S1");
    const auto kept = pledgeDeal(account, "204007", "20240105", "D2");
    const auto due = pledgeDeal(account, "204001", "20240105", "D1");
    ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(kept));
    ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(due));
    // Due entries whose key is missing, of another type or empty; and an empty document.
    const std::string set = setKey(account);
    // The map is keyed by the full entry key, which serves below as document key, as set member
    // and as the label of a failed check.
    const std::map<std::string, bson::BSONObj> crafted = {
        {set + "X1", BSON("date" << "20240101")},
        {set + "X2", BSON("date" << "20240101" << "key" << 7)},
        {set + "X3", BSON("date" << "20240101" << "key" << "")},
        {set + "X4", bson::BSONObj()},
    };
    for (const auto& entry : crafted) {
        // Written directly, with document and set member as a pair, because a regular save would
        // fill in the key.
        persistence()->asyncWriteData(kCollection, entry.first, entry.second, false);
        persistence()->asyncWriteSetStrData(set, entry.first, kCollection);
    }
    restart();

    EXPECT_TRUE(DataHelper::removePledgeDebtbyDateChange(store(account), "20240106"));
    restart();
    const std::set<std::string> left = members(account);
    EXPECT_EQ(0u, left.count(set + due->getKey()));
    EXPECT_EQ(1u, left.count(set + kept->getKey()));
    for (const auto& entry : crafted) {
        EXPECT_EQ(1u, left.count(entry.first)) << entry.first;
    }
    // Four crafted entries stay but only three errors are expected, so the log does not hold one
    // error for each entry kept.
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::ERROR_INT).size());
}

// Having nothing to work on counts as success: both calls return true. The far date makes the
// saved debt due, so its survival shows that neither call touched storage.
TEST_F(PledgeDebtRemovalTest, StoreWithoutAccountDoesNothing)
{
    const auto account = testAccount(2, "S1");
    ASSERT_TRUE(DataHelper::savePledgeDebtbyDeal(pledgeDeal(account, "204001", "20240105", "D1")));
    EXPECT_TRUE(DataHelper::removePledgeDebtbyDateChange(boost::shared_ptr<CAccountData>(), "20990101"));
    EXPECT_TRUE(DataHelper::removePledgeDebtbyDateChange(test::newStore(), "20990101"));
    restart();
    EXPECT_EQ(1u, storedDeals(account).size());
}

}  // namespace
