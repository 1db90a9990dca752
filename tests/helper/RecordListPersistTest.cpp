// Record lists kept in the list storage of the persistence service, and the account-detail snapshots of frozen
// products; every case writes, reopens the database file and reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/PersistFileTest.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "tessor/TypeManager.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using qnservice::test::CLogCapture;
using qnservice::test::testAccount;

// Records of a class the type manager knows, numbered by their type field.
boost::shared_ptr<IData> numbered(int number)
{
    // The number is the identity that versions() reads back. The limit follows from it, so records
    // with different numbers differ in both fields.
    const auto record = boost::make_shared<CSpreadLimitExtraParam>();
    record->m_nType = number;
    record->m_dSpreadLimit = number * 0.5;
    return record;
}

// Numbered from 0 without gaps, so a lost, doubled or swapped record shows up in versions().
std::vector<boost::shared_ptr<IData> > plainRecords(int count)
{
    std::vector<boost::shared_ptr<IData> > records;
    for (int i = 0; i < count; ++i) {
        records.push_back(numbered(i));
    }
    return records;
}

// Turns records into their numbers so that a whole list compares in one check. Both a null pointer
// and a record of another class give -1, which plainRecords() never produces.
std::vector<int> versions(const std::vector<boost::shared_ptr<IData> >& records)
{
    std::vector<int> out;
    for (const boost::shared_ptr<IData>& record : records) {
        const auto plain = boost::dynamic_pointer_cast<CSpreadLimitExtraParam>(record);
        out.push_back(plain ? plain->m_nType : -1);
    }
    return out;
}

// Looks at a list from two sides: storedEntries() and entrySizes() show how records were packed
// into entries, while readRedisList shows the flat sequence a caller gets back.
class RecordListTest : public test::CPersistFileTest {
protected:
    std::vector<bson::BSONObj> storedEntries(const std::string& key)
    {
        std::vector<bson::BSONObj> entries;
        // The range from 0 to -1 asks for the whole list, from the first entry to the last.
        EXPECT_TRUE(persistence()->readListDatas(key, entries, 0, -1, ""));
        return entries;
    }
    static std::vector<int> entrySizes(const std::vector<bson::BSONObj>& entries)
    {
        std::vector<int> sizes;
        for (const bson::BSONObj& entry : entries) {
            // A BSON array is an embedded object with one field per element, so the field count is
            // the number of records packed into the entry. An entry whose "data" is not an array
            // or object must not be passed in.
            sizes.push_back(entry["data"].embeddedObject().nFields());
        }
        return sizes;
    }
};

TEST_F(RecordListTest, EntriesOfTheGivenSizeReadBackInOrder)
{
    // Ten records at four per entry make 4, 4 and 2. Sizes of 0 and -5 act as one record per
    // entry, the largest int puts everything in a single entry without overflowing, and no records
    // make no entries.
    const struct {
        int records;
        int perEntry;
        std::vector<int> sizes;
    } cases[] = {
        {10, 4, {4, 4, 2}}, {4, 4, {4}}, {3, 0, {1, 1, 1}}, {2, -5, {1, 1}}, {3, 2147483647, {3}}, {0, 4, {}},
    };
    for (const auto& c : cases) {
        // A key for each case keeps the entries of one case out of the checks of the next.
        const std::string key = "list-" + std::to_string(c.records) + "-" + std::to_string(c.perEntry);
        EXPECT_TRUE(DataHelper::asyncWriteRedisList(c.perEntry, key, plainRecords(c.records)));
        restart();
        // The packing is checked apart from the contents, because reading flattens the entries and
        // would hide a wrong split.
        EXPECT_EQ(c.sizes, entrySizes(storedEntries(key))) << key;

        std::vector<boost::shared_ptr<IData> > out;
        EXPECT_TRUE(DataHelper::readRedisList(key, out));
        std::vector<int> expected;
        for (int i = 0; i < c.records; ++i) {
            expected.push_back(i);
        }
        EXPECT_EQ(expected, versions(out)) << key;
    }
}

// Writing and reading are not symmetric: a write discards what the key held before, while a read
// adds to whatever the caller's vector already contains.
TEST_F(RecordListTest, RewritingReplacesTheWholeListAndReadingAppends)
{
    DataHelper::asyncWriteRedisList(2, "k", plainRecords(5));
    DataHelper::asyncWriteRedisList(2, "other", plainRecords(1));
    restart();
    // Starts with records 0 and 1, so the result must be these two followed by the five that were
    // stored.
    std::vector<boost::shared_ptr<IData> > out = plainRecords(2);
    DataHelper::readRedisList("k", out);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1, 2, 3, 4}), versions(out));

    // An empty list is written too.
    DataHelper::asyncWriteRedisList(2, "k", {});
    restart();
    EXPECT_TRUE(storedEntries("k").empty());
    out.clear();
    DataHelper::readRedisList("k", out);
    // A key that does not exist reads like an empty list and adds nothing.
    DataHelper::readRedisList("never written", out);
    EXPECT_TRUE(out.empty());
    // Rewriting "k" twice must leave the list under the other key alone.
    DataHelper::readRedisList("other", out);
    EXPECT_EQ(1u, out.size());
}

// A null record is stored as an empty document instead of being dropped, so the records after it
// keep their index.
TEST_F(RecordListTest, EmptyRecordsKeepTheirPlace)
{
    CLogCapture capture(g_QNStdLogger);  // the empty documents are logged as naming no record
    std::vector<boost::shared_ptr<IData> > records = plainRecords(3);
    // The order becomes 0, null, 1, 2. With two per entry the null sits second in the first entry,
    // so its place must hold inside an entry and across the split.
    records.insert(records.begin() + 1, boost::shared_ptr<IData>());
    DataHelper::asyncWriteRedisList(2, "k", records);
    restart();
    std::vector<boost::shared_ptr<IData> > out;
    DataHelper::readRedisList("k", out);
    EXPECT_EQ((std::vector<int>{0, -1, 1, 2}), versions(out));
    // Needed beside the check above, since versions() also gives -1 for a record of a wrong class.
    EXPECT_FALSE(out[1]);
}

// Damage costs only the part it touches. An entry without an array under "data" is passed over
// whole, while inside a mixed array the one record document is still read.
TEST_F(RecordListTest, MalformedEntriesAreSkipped)
{
    CLogCapture capture(g_QNStdLogger);
    // Stored last and numbered 1, after the mixed entry that holds 2. The expected order of 2 then
    // 1 shows that reading carries on past bad entries and keeps the stored order.
    const bson::BSONObj good = BSON("data" << BSON_ARRAY(numbered(1)->toBson()));
    const std::vector<bson::BSONObj> entries = {
        BSON("other" << 1),
        BSON("data" << "not an array"),
        BSON("data" << BSON_ARRAY(5 << "x" << numbered(2)->toBson() << BSON_ARRAY(1))),
        good,
    };
    // Goes straight to the persistence service, because asyncWriteRedisList puts only records into
    // an entry.
    ASSERT_TRUE(persistence()->asyncWriteListDatas("k", entries, false, ""));
    restart();
    std::vector<boost::shared_ptr<IData> > out;
    // Skipped entries do not make the read fail, so the result alone does not tell a caller that
    // something was left out.
    EXPECT_TRUE(DataHelper::readRedisList("k", out));
    EXPECT_EQ((std::vector<int>{2, 1}), versions(out));
}

TEST_F(RecordListTest, SecretsAreNotStored)
{
    const auto detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = testAccount(2, "S1");
    // A distinctive text, so that searching the whole stored document finds it under whatever
    // field name it might be written.
    detail->m_accountInfo->m_strLoginText = "secret-password";
    DataHelper::asyncWriteRedisList(1, "k", {detail});
    restart();
    EXPECT_EQ(std::string::npos, storedEntries("k").at(0).toString().find("secret-password"));
    std::vector<boost::shared_ptr<IData> > out;
    DataHelper::readRedisList("k", out);
    const auto read = boost::dynamic_pointer_cast<CAccountDetail>(out.at(0));
    ASSERT_TRUE(read && read->m_accountInfo);
    // Leaving out the login text must not cost the account its identity: the key is the same after
    // reading.
    EXPECT_EQ(detail->m_accountInfo->getKey(), read->m_accountInfo->getKey());
}

// Saving, loading and removal meet at one key per account in the KpTradeData collection. A frozen
// product is read from there, and without a snapshot the loader answers with an empty record
// chosen by broker type.
class FrozenDetailTest : public test::CPersistFileTest {
protected:
    // The prefix is written out here so that the tests can plant and inspect documents without
    // going through DataHelper. It must stay equal to the prefix DataHelper uses.
    static std::string key(const boost::shared_ptr<CAccountInfo>& account)
    {
        return "saveAccountDetail____" + account->getKey();
    }
};

// Both snapshots belong to one account and therefore one key, so the second must replace the first
// as a whole: the base field and the credit field both show the later values.
TEST_F(FrozenDetailTest, LaterSnapshotReplacesTheEarlier)
{
    const auto account = testAccount(3, "C1");
    const auto first = boost::make_shared<CCreditAccountDetail>();
    first->m_accountInfo = account;
    first->m_dAvailable = 100.0;
    first->m_dFinMaxQuota = 5.0;
    DataHelper::saveAccountDetail(first);
    const auto second = boost::make_shared<CCreditAccountDetail>();
    second->m_accountInfo = account;
    second->m_dAvailable = 250.0;
    second->m_dFinMaxQuota = 7.0;
    DataHelper::saveAccountDetail(second);
    restart();

    const bson::BSONObj stored = persistence()->readData("KpTradeData", key(account));
    // The record sits one level down, under a single "accountDetail" element. Collecting the field
    // names proves that nothing else was stored beside it.
    EXPECT_EQ((std::vector<std::string>{"accountDetail"}), [&] {
        std::vector<std::string> names;
        for (bson::BSONObjIterator it(stored); it.more();) {
            names.push_back(it.next().fieldName());
        }
        return names;
    }());
    const auto loaded = DataHelper::loadAccountDetailWhenFrozen(account);
    // The cast checks the class as well: a plain account detail would have lost the credit quota.
    const auto credit = boost::dynamic_pointer_cast<CCreditAccountDetail>(loaded);
    ASSERT_TRUE(credit);
    EXPECT_DOUBLE_EQ(250.0, credit->m_dAvailable);
    EXPECT_DOUBLE_EQ(7.0, credit->m_dFinMaxQuota);
    ASSERT_TRUE(credit->m_accountInfo);
    EXPECT_EQ(account->getKey(), credit->m_accountInfo->getKey());
}

TEST_F(FrozenDetailTest, WithoutSnapshotTheBrokerTypeClassComesBackEmpty)
{
    // Broker type 3 selects the credit class, 1 and 5 the FT class, and 2 and 6 the plain one.
    const struct {
        int brokerType;
        int classId;
    } cases[] = {{3, RECORD_CREDIT_ACCOUNT_DETAIL}, {1, RECORD_FT_ACCOUNT_DETAIL}, {5, RECORD_FT_ACCOUNT_DETAIL},
                 {2, RECORD_ACCOUNT_DETAIL}, {6, RECORD_ACCOUNT_DETAIL}};
    for (const auto& c : cases) {
        const auto loaded = DataHelper::loadAccountDetailWhenFrozen(testAccount(c.brokerType, "A"));
        ASSERT_TRUE(loaded) << c.brokerType;
        EXPECT_EQ(c.classId, loaded->getStructDes().first) << c.brokerType;
        // Comparing with a freshly created record shows that every field taking part in isEqual
        // still has its default. Callers can tell a missing snapshot only by its unset values, not
        // by a null result.
        EXPECT_TRUE(loaded->isEqual(*TypeManager::instance()->create(c.classId))) << c.brokerType;
    }
    // Without an account there is no broker type to choose a class by, so here the result is null.
    EXPECT_FALSE(DataHelper::loadAccountDetailWhenFrozen(boost::shared_ptr<CAccountInfo>()));
}

// Two kinds of damage end differently. A snapshot that is no document counts as absent and gives
// an empty record, while a document with a field of the wrong type fails the read and gives null.
TEST_F(FrozenDetailTest, UnreadableSnapshots)
{
    CLogCapture capture(g_QNStdLogger);
    // Broker type 1 makes CFtAccountDetail the class to expect for the empty record.
    const auto account = testAccount(1, "F1");
    // Not a document: the empty record of the class.
    persistence()->asyncWriteData("KpTradeData", key(account), BSON("accountDetail" << "text"), false);
    restart();
    const auto fromText = DataHelper::loadAccountDetailWhenFrozen(account);
    ASSERT_TRUE(boost::dynamic_pointer_cast<CFtAccountDetail>(fromText));
    EXPECT_TRUE(fromText->isEqual(CFtAccountDetail()));

    // A document whose fields do not fit their types is a failed read.
    persistence()->asyncWriteData("KpTradeData", key(account), BSON("accountDetail" << BSON("available" << "x")),
                                  false);
    restart();
    EXPECT_FALSE(DataHelper::loadAccountDetailWhenFrozen(account));
    // Exactly one error in the whole test, so the text snapshot before it was replaced by an empty
    // record without an error.
    EXPECT_EQ((std::vector<std::string>{"pget Product Frozen Storage from redis failed!"}),
              capture.messagesAt(log4cxx::Level::ERROR_INT));
}

TEST_F(FrozenDetailTest, DetailWithoutAccountIsNotSavedAndRemovalAlwaysLogs)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    // A detail without an account has no key to be stored under. This call and the next one with
    // null must simply return.
    DataHelper::saveAccountDetail(boost::make_shared<CAccountDetail>());
    DataHelper::saveAccountDetail(boost::shared_ptr<CAccountDetail>());
    const auto account = testAccount(2, "S1");
    const auto other = testAccount(2, "S2");
    for (const auto& owner : {account, other}) {
        const auto detail = boost::make_shared<CAccountDetail>();
        detail->m_accountInfo = owner;
        detail->m_dBalance = 1.0;
        DataHelper::saveAccountDetail(detail);
    }
    restart();

    DataHelper::removeStoredAccountDetailWhenRelease(account);
    DataHelper::removeStoredAccountDetailWhenRelease(account);  // nothing stored any more: still logged
    // The null account logs no removal, which is why three calls give a count of two.
    DataHelper::removeStoredAccountDetailWhenRelease(boost::shared_ptr<CAccountInfo>());
    restart();
    std::size_t removals = 0;
    for (const std::string& message : capture.messagesAt(log4cxx::Level::INFO_INT)) {
        if (message.find("detail data removed when release") != std::string::npos) {
            // Checked for each removal message, so a line naming another key would fail here even
            // if the count were right.
            EXPECT_EQ(key(account) + " detail data removed when release", message);
            ++removals;
        }
    }
    EXPECT_EQ(2u, removals);
    EXPECT_TRUE(persistence()->readData("KpTradeData", key(account)).isEmpty());
    EXPECT_EQ(1.0, DataHelper::loadAccountDetailWhenFrozen(other)->m_dBalance);
    // DBL_MAX is the unset value of the balance: after removal the account gets a fresh record,
    // while the other account still reads its stored 1.0.
    EXPECT_EQ(DBL_MAX, DataHelper::loadAccountDetailWhenFrozen(account)->m_dBalance);
}

}  // namespace
