// Narrowing lists and maps of records with chains of predicates.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/RecordFilter.h"
#include "records/AccountInfo.h"

namespace qnservice {
namespace {

// Runs VectorFilter and MapFilter over small sets of CAccountInfo records that differ by account
// id, and checks that they narrow the caller's container in place. Each test passes CRejectItem
// predicates to filter() and then compares the ids left in the container. Most tests also compare
// the ids each predicate was asked about, which is how order and early stopping become visible.
// The predicates are shared pointers, so a test keeps its own handle and can read m_asked after
// the filter has run.
typedef boost::shared_ptr<IData> Record;

Record record(const std::string& id)
{
    boost::shared_ptr<CAccountInfo> account(new CAccountInfo());
    account->m_strAccountID = id;
    return account;
}

// An empty record becomes the text "<empty>", so a test can list or reject it like an ordinary id.
// The cast result is dereferenced unchecked, so a non-empty record has to be a CAccountInfo.
std::string idOf(const Record& r)
{
    return r ? boost::dynamic_pointer_cast<CAccountInfo>(r)->m_strAccountID : std::string("<empty>");
}

// Rejects the records of the given ids and remembers every record it was asked about.
class CRejectItem : public IFilterItem {
public:
    explicit CRejectItem(std::set<std::string> rejected) : m_rejected(std::move(rejected)) {}

    bool accept(boost::shared_ptr<IData> r) override
    {
        // Logged before the verdict, so rejected records show up too. The log is not reset between
        // filter() calls that reuse the item.
        m_asked.push_back(idOf(r));
        return m_rejected.count(idOf(r)) == 0;
    }
    std::string getName() const override { return "reject"; }

    std::vector<std::string> m_asked;

private:
    std::set<std::string> m_rejected;
};

std::vector<std::string> ids(const std::vector<Record>& records)
{
    std::vector<std::string> out;
    for (const Record& r : records) {
        out.push_back(idOf(r));
    }
    return out;
}

std::vector<Record> oneToFour()
{
    return {record("1"), record("2"), record("3"), record("4")};
}

TEST(VectorFilter, KeepsWhatEveryItemAcceptsAndStopsAtTheFirstRejection)
{
    std::vector<Record> records = oneToFour();
    // Shared pointers compare by address, so this second handle lets the later check tell the
    // original record from a copy with the same id.
    const Record first = records[0];
    auto a = boost::make_shared<CRejectItem>(std::set<std::string>{"2"});
    auto b = boost::make_shared<CRejectItem>(std::set<std::string>{"3"});

    VectorFilter(records).filter({a, b});

    EXPECT_EQ((std::vector<std::string>{"1", "4"}), ids(records));
    EXPECT_EQ(first, records[0]);  // the same records, not copies
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), a->m_asked);
    EXPECT_EQ((std::vector<std::string>{"1", "3", "4"}), b->m_asked);  // never asked about 2
}

TEST(VectorFilter, NoItemsOrOnlyEmptyItemsKeepEverything)
{
    std::vector<Record> records = oneToFour();
    const Record* buffer = records.data();
    VectorFilter(records).filter({});
    EXPECT_EQ(buffer, records.data());  // untouched, not rebuilt
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), ids(records));

    VectorFilter(records).filter({IFilterItemPtr(), IFilterItemPtr()});
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), ids(records));

    // An empty item between real ones is skipped, the others still apply.
    auto b = boost::make_shared<CRejectItem>(std::set<std::string>{"3"});
    VectorFilter(records).filter({IFilterItemPtr(), b});
    EXPECT_EQ((std::vector<std::string>{"1", "2", "4"}), ids(records));
}

TEST(VectorFilter, ChainedCallsApplyEachListInTurnAndKeepTheOrder)
{
    // Deliberately unsorted: {odd} leaves 5, 1, 3 and {noFive} then leaves 1, 3. That final list
    // would also pass if the filter sorted, so the order noFive was asked in is the real proof.
    std::vector<Record> records = {record("5"), record("1"), record("4"), record("2"), record("3")};
    auto odd = boost::make_shared<CRejectItem>(std::set<std::string>{"2", "4"});
    auto noFive = boost::make_shared<CRejectItem>(std::set<std::string>{"5"});

    VectorFilter filter(records);
    VectorFilter& same = filter.filter({odd}).filter({noFive});

    EXPECT_EQ(&filter, &same);
    EXPECT_EQ((std::vector<std::string>{"1", "3"}), ids(records));
    // The second list sees only what the first kept.
    EXPECT_EQ((std::vector<std::string>{"5", "1", "3"}), noFive->m_asked);
}

TEST(VectorFilter, EmptyRecordsAreHandedToTheItems)
{
    // A null record is not dropped by the filter itself, so a predicate must cope with a null
    // pointer. Here it survives keepAll and goes only when "<empty>" is rejected.
    std::vector<Record> records = {record("1"), Record(), record("2")};
    auto keepAll = boost::make_shared<CRejectItem>(std::set<std::string>{});
    VectorFilter(records).filter({keepAll});
    EXPECT_EQ((std::vector<std::string>{"1", "<empty>", "2"}), keepAll->m_asked);
    EXPECT_EQ(3u, records.size());

    auto noEmpty = boost::make_shared<CRejectItem>(std::set<std::string>{"<empty>"});
    VectorFilter(records).filter({noEmpty});
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), ids(records));
}

TEST(MapFilter, FiltersInKeyOrderAndKeepsTheKeys)
{
    // Keys that are not the records' own ids: the entries keep their keys.
    std::map<std::string, Record> records = {
        {"d", record("4")}, {"a", record("1")}, {"c", record("3")}, {"b", record("2")}};
    auto a = boost::make_shared<CRejectItem>(std::set<std::string>{"2"});
    auto b = boost::make_shared<CRejectItem>(std::set<std::string>{"3"});

    MapFilter filter(records);
    // Keys a, b, c, d hold ids 1, 2, 3, 4, so the asked lists follow key order, not insertion
    // order. Item a drops key b, the null item is passed over, and b drops key c.
    MapFilter& same = filter.filter({a, IFilterItemPtr(), b});

    EXPECT_EQ(&filter, &same);
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("1", idOf(records.at("a")));
    EXPECT_EQ("4", idOf(records.at("d")));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), a->m_asked);
    EXPECT_EQ((std::vector<std::string>{"1", "3", "4"}), b->m_asked);

    // The empty list leaves both entries, then rejecting id 4 removes the entry under key d.
    filter.filter({}).filter({boost::make_shared<CRejectItem>(std::set<std::string>{"4"})});
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("1", idOf(records.at("a")));
}

}  // namespace
}  // namespace qnservice
