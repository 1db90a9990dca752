// The position cost store: keys, entry look-up, the write buffer, persistence across a restart and the
// applied-deal set.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "account/CostData.h"
#include "persist/PersistService.h"
#include "record/BsonGlue.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace test {
namespace {

// Expected keys and field names below are put together with the same splitter the store uses, so
// these tests pin the order of the parts and not the splitter itself.
const std::string S = KEY_SPLITTER;

// A data center that also knows instruments by market and code.
class CInstrumentDataCenter : public CFakeDataCenter {
public:
    // Gives a null pointer when the pair was never added, which lets a test exercise the path
    // where a code has no instrument.
    InstrumentPtr getInstrument(const std::string& market, const std::string& code) override
    {
        const auto it = m_instruments.find(market + "." + code);
        return it == m_instruments.end() ? InstrumentPtr() : it->second;
    }
    void addInstrument(const InstrumentPtr& instrument)
    {
        // The map key must be built exactly as in getInstrument(), market first and then a dot.
        // Adding the same market and code twice replaces the earlier instrument.
        m_instruments[instrument->ExchangeID + "." + instrument->InstrumentID] = instrument;
    }

private:
    std::map<std::string, InstrumentPtr> m_instruments;
};

// Every test works on its own database file, which it can reopen to stand for a restart of the client.
class CostDataTest : public ::testing::Test {
protected:
    // Each % in the pattern becomes a random hex digit, so tests running at the same time do not
    // share a file. If the open fails, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        m_path = (boost::filesystem::temp_directory_path() /
                  boost::filesystem::unique_path("varnel-cost-%%%%-%%%%.db"))
                     .string();
        ASSERT_TRUE(persist::CPersistService::instance()->open(m_path));
    }
    void TearDown() override
    {
        // The persistence service is one shared instance, so it is moved off the file before the
        // file is deleted. Taking an error_code makes a failed removal harmless instead of
        // throwing out of the teardown.
        persist::CPersistService::instance()->openInMemory();
        boost::system::error_code ignored;
        boost::filesystem::remove(m_path, ignored);
    }

    // Lands every queued write, closes the file and opens it again.
    void restart()
    {
        const boost::shared_ptr<persist::CPersistService> persistence = persist::CPersistService::instance();
        // Writes are queued, so they have to land before the switch. Only the service's queue is
        // flushed here: whatever still sits in a CostData buffer is not written, and several tests
        // depend on that.
        ASSERT_TRUE(persistence->flush());
        // A failed assertion in this helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(persistence->openInMemory());
        ASSERT_TRUE(persistence->open(m_path));
    }

    static boost::shared_ptr<CAccountData> storeOf(const boost::shared_ptr<CAccountInfo>& account)
    {
        const boost::shared_ptr<CAccountData> store = newStore();
        store->setAccountInfo(account);
        return store;
    }

    // Builds a loose record and files it nowhere. A test passes it to updateCost() to make it
    // findable and to appendToBuff() to have it written. The side is a character code, so the
    // default '0' is the number 48.
    static boost::shared_ptr<CCostDetail> entry(const std::string& market, const std::string& code, double total,
                                                double single, int volume, int side = '0', int64_t secu = 0)
    {
        const boost::shared_ptr<CCostDetail> e = boost::make_shared<CCostDetail>();
        e->m_strMarket = market;
        e->m_strCode = code;
        e->m_dTotalCost = total;
        e->m_dSingleCost = single;
        e->m_nVolume = volume;
        e->m_nESide = side;
        e->m_nSecuAccount = secu;
        return e;
    }

    // As a member it is constructed before SetUp() and destroyed after TearDown(), so it covers
    // the whole life of a test.
    CTraderCenterScope m_traderCenter;
    // Kept for the whole test because restart() must reopen the very same file.
    std::string m_path;
};

// Only the date has a default. An empty key or suffix still keeps its splitter, so three empty
// arguments give "99999999" followed by two splitters.
TEST(BuildSplitKeyTest, DatePartDefaultsAndOtherPartsStayAsGiven)
{
    struct Case {
        std::string key, date, suffix, expected;
    } const cases[] = {
        {"acc", "", "newcost", "99999999" + S + "acc" + S + "newcost"},
        {"acc", "20260105", "deal_repurchase", "20260105" + S + "acc" + S + "deal_repurchase"},
        {"acc", "", "", "99999999" + S + "acc" + S},
        {"", "20260105", "x", "20260105" + S + S + "x"},
        {"", "", "", "99999999" + S + S},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, buildSplitKey(c.key, c.date, c.suffix)) << c.key << "|" << c.date << "|" << c.suffix;
    }
}

TEST(GetBsonStringFieldTest, PresenceAndTypeDecideTheAnswerAndTheOutput)
{
    // Here "a.b" is one literal field name with a dot in it, while "obj" really nests a "date".
    // Together they show that a name is matched whole and never walked as a path.
    const bson::BSONObj document = bson::fromjson(
        R"({"date": "20260105", "empty": "", "num": 5, "obj": {"date": "x"}, "nul": null, "a.b": "dotted"})");
    struct Case {
        std::string name;
        bool found;
        std::string out;   // "keep" stands for the untouched output
    } const cases[] = {
        {"date", true, "20260105"},
        {"empty", true, ""},
        {"num", true, "keep"},      // present, not a string: output untouched
        {"obj", true, "keep"},
        {"nul", true, "keep"},
        {"missing", false, "keep"},
        {"obj.date", false, "keep"},  // names are not dotted paths
        {"a.b", true, "dotted"},
    };
    for (const Case& c : cases) {
        // Reset for each case to a value no field holds, so an output left alone can be told from
        // one set to an empty string.
        std::string out = "keep";
        EXPECT_EQ(c.found, getBsonStringField(document, c.name, out)) << c.name;
        EXPECT_EQ(c.out, out) << c.name;
    }
    std::string out = "keep";
    EXPECT_FALSE(getBsonStringField(bson::BSONObj(), "date", out));
    EXPECT_EQ("keep", out);
}

TEST_F(CostDataTest, KeysFollowTheAccountKey)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    CostData cost;
    // The date part is the "99999999" default, so the hash key does not change from day to day;
    // the trading date is stored inside the hash instead.
    EXPECT_EQ("99999999" + S + account->getKey() + S + "newcost", cost.getKey(account));
    // The id set's key is the cost key with "ids" added directly, without a splitter in between.
    EXPECT_EQ(cost.getKey(account) + "ids", cost.getTradeIdKey(account));
    // The side is written as a decimal number, not as its character: '0' appears in the key as 48.
    EXPECT_EQ("SH" + S + "600000" + S + "48" + S + "7", CCostDetail::genKey("SH", "600000", '0', 7));
}

TEST_F(CostDataTest, LookupReturnsStoredEntryOrAnUnstoredZeroedOne)
{
    CostData cost;
    // A miss never returns null. The caller gets a new record already carrying the market, code,
    // side and securities account it asked for.
    const boost::shared_ptr<CCostDetail> fresh = cost.getCostDetail("SH", "600000", 5, SIDE_FLAG_OBLIGATION);
    ASSERT_TRUE(fresh);
    EXPECT_EQ("SH", fresh->m_strMarket);
    EXPECT_EQ("600000", fresh->m_strCode);
    EXPECT_EQ(0.0, fresh->m_dTotalCost);
    EXPECT_EQ(0.0, fresh->m_dSingleCost);
    EXPECT_EQ(0, fresh->m_nVolume);
    EXPECT_EQ('1', fresh->m_nESide);
    EXPECT_EQ(5, fresh->m_nSecuAccount);
    // The look-up did not file the record it handed out, so the caller has to pass it to
    // updateCost() for it to be kept.
    EXPECT_TRUE(cost.getData()->empty());

    cost.updateCost(fresh);
    // A null entry is ignored, so the size checked next is still 1.
    cost.updateCost(boost::shared_ptr<CCostDetail>());
    ASSERT_EQ(1u, cost.getData()->size());
    // This compares pointers: the store hands back the same object, so a change made through one
    // holder is seen by the others.
    EXPECT_EQ(fresh, cost.getCostDetail("SH", "600000", 5, SIDE_FLAG_OBLIGATION));
    // Side flag and securities account are part of the key.
    EXPECT_NE(fresh, cost.getCostDetail("SH", "600000", 5, SIDE_FLAG_RIGHT));
    EXPECT_NE(fresh, cost.getCostDetail("SH", "600000", 6, SIDE_FLAG_OBLIGATION));
    EXPECT_NE(fresh, cost.getCostDetail("SZ", "600000", 5, SIDE_FLAG_OBLIGATION));
}

// A host that fills a new entry without naming its side writes a long holding's, which the long side's lookup finds.
TEST_F(CostDataTest, AnEntryWithoutItsSideIsTheLongSides)
{
    CostData cost;
    const boost::shared_ptr<CCostDetail> e = boost::make_shared<CCostDetail>();
    e->m_strMarket = "SH";
    e->m_strCode = "600000";
    e->m_dTotalCost = 1000.0;
    // Side and securities account are left at the record's defaults, and updateCost() files the
    // entry by what the record holds.
    cost.updateCost(e);
    // A miss would return a fresh record with a total of 0, so reading 1000 proves the entry was
    // found.
    EXPECT_EQ(1000.0, cost.getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT)->m_dTotalCost);
}

TEST_F(CostDataTest, BeijingCodeFindsTheEntryStoredUnderTheOldCode)
{
    const boost::shared_ptr<CInstrumentDataCenter> dataCenter = boost::make_shared<CInstrumentDataCenter>();
    // CostData is not handed a data center, so the instrument has to be reachable through the
    // trader center before the look-up runs.
    TraderCenter::instance()->setDataCenter(dataCenter);
    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "BJ";
    instrument->InstrumentID = "920001";
    // The old code travels in ProductID: asking for BJ 920001 leads through this instrument to the
    // entry stored under 430001.
    instrument->ProductID = "430001";
    dataCenter->addInstrument(instrument);

    CostData cost;
    const boost::shared_ptr<CCostDetail> old = entry("BJ", "430001", 500, 5, 100);
    cost.updateCost(old);
    EXPECT_EQ(old, cost.getCostDetail("BJ", "920001", 0, SIDE_FLAG_RIGHT));
    // Only Beijing codes are mapped.
    const boost::shared_ptr<CCostDetail> sh = entry("SH", "430001", 500, 5, 100);
    cost.updateCost(sh);
    // The 500 stored under SH 430001 must not show up here; 0 means the look-up returned a fresh
    // record.
    EXPECT_EQ(0.0, cost.getCostDetail("SH", "920001", 0, SIDE_FLAG_RIGHT)->m_dTotalCost);
    // A Beijing code without an instrument gets a fresh entry.
    EXPECT_NE(old, cost.getCostDetail("BJ", "920002", 0, SIDE_FLAG_RIGHT));
}

TEST_F(CostDataTest, EntriesDatesAndIdsSurviveARestart)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    {
        CostData cost;
        ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
        const boost::shared_ptr<CCostDetail> a = entry("SH", "600000", 1650, 11, 150);
        const boost::shared_ptr<CCostDetail> b = entry("SZ", "000001", 300.5, 3.005, 100, '2', -42);
        for (const auto& e : {a, b}) {
            // Both calls are needed: updateCost() makes the entry findable in memory, and
            // appendToBuff() marks it for the next flush.
            cost.updateCost(e);
            cost.appendToBuff(e);
        }
        // Adjacent literals join into one string, so the id is "SHT1", a market followed by a deal
        // number.
        cost.addID("SH" "T1");
        cost.addID("SZ" "T2");
        ASSERT_TRUE(cost.flushBuff(true));
    }
    restart();

    CostData cost;
    ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
    EXPECT_EQ("20260105", cost.getDate(false));
    EXPECT_EQ("20260105", cost.getDate(true));   // the forced flush stored the current date
    ASSERT_EQ(2u, cost.getData()->size());
    const boost::shared_ptr<CCostDetail> a = cost.getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT);
    EXPECT_DOUBLE_EQ(1650, a->m_dTotalCost);
    EXPECT_DOUBLE_EQ(11, a->m_dSingleCost);
    EXPECT_EQ(150, a->m_nVolume);
    // The second entry uses a non-default side and a negative account, so the round trip covers
    // both of those fields as well.
    const boost::shared_ptr<CCostDetail> b = cost.getCostDetail("SZ", "000001", -42, SIDE_FLAG_COVERED_OBLIGATION);
    EXPECT_DOUBLE_EQ(300.5, b->m_dTotalCost);
    EXPECT_EQ(100, b->m_nVolume);
    EXPECT_EQ('2', b->m_nESide);
    EXPECT_EQ(-42, b->m_nSecuAccount);
    EXPECT_EQ((std::set<std::string>{"SHT1", "SZT2"}), cost.getIDs());
    EXPECT_TRUE(cost.isCalclated("SHT1"));
    // An id that was never added must be reported as not applied, otherwise its deal would be
    // skipped.
    EXPECT_FALSE(cost.isCalclated("SHT3"));
}

// A hand adjustment is buffered, not written: only flushBuff makes it survive a restart. Its total is the
// statistic's volume times the price, whatever the item's cost and quantity say.
TEST_F(CostDataTest, HandAdjustmentPersistsOnlyAfterFlushBuff)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    COpenPriceAdjustItem item;
    item.m_strMarket = "SH";
    item.m_strCode = "600000";
    item.m_dPrice = 10.5;
    // Chosen to disagree with the expected result: 1500 shares at 10.5 give 15750, while this cost
    // is 15000 and the quantity below is 1.
    item.m_dCost = 15000;
    item.m_nNum = 1;
    const auto adjustedStore = [&]() {
        const boost::shared_ptr<CAccountData> store = storeOf(account);
        store->initCostData("20260105");
        const boost::shared_ptr<CPositionStatics> statics = boost::make_shared<CPositionStatics>();
        statics->m_accountInfo = account;
        statics->m_strExchangeID = "SH";
        statics->m_strInstrumentID = "600000";
        statics->m_bIsToday = true;
        statics->m_nVolume = 1500;
        // The statistic must be in the store before the adjustment, because the volume of 1500 is
        // taken from it.
        store->setData(statics);
        EXPECT_TRUE(store->getCostData()->fixSingleCost(store, item));
        const boost::shared_ptr<CCostDetail> e = store->getCostData()->getCostDetail("SH", "600000", 0,
                                                                                     SIDE_FLAG_RIGHT);
        EXPECT_DOUBLE_EQ(15750, e->m_dTotalCost);
        // The adjustment also writes the new total back into the position statistic, not just into
        // the cost entry.
        EXPECT_DOUBLE_EQ(15750, statics->m_dTotalCost);
        return store;
    };
    // Returns a copy of the map. Its shared pointers keep the entries alive after the local
    // CostData is gone.
    const auto reloadedEntries = [&]() {
        restart();
        CostData cost;
        EXPECT_TRUE(cost.initCostData(storeOf(account), "20260105"));
        return *cost.getData();
    };

    // The returned store is dropped without a flush, so its buffered adjustment never reaches the
    // file.
    adjustedStore();
    EXPECT_TRUE(reloadedEntries().empty());

    // The temporary store lives until the end of this statement, long enough for its flush to
    // queue the write that restart() then lands.
    adjustedStore()->getCostData()->flushBuff(false);
    const CostData::CostMap entries = reloadedEntries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_DOUBLE_EQ(15750, entries.begin()->second->m_dTotalCost);
    EXPECT_DOUBLE_EQ(10.5, entries.begin()->second->m_dSingleCost);
    EXPECT_EQ(1500, entries.begin()->second->m_nVolume);
}

TEST_F(CostDataTest, AppliedDealsOfAnotherDayAreNotLoaded)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    {
        CostData cost;
        ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
        // The id is stored together with the date 20260105, and that date decides below whether it
        // is loaded.
        cost.addID("SHT1");
        cost.flushBuff(false);
    }
    restart();
    CostData cost;
    // Initialisation still succeeds when the stored date differs; only the ids are left out.
    ASSERT_TRUE(cost.initCostData(storeOf(account), "20260106"));
    EXPECT_TRUE(cost.getIDs().empty());
    EXPECT_EQ("", cost.getDate(true));   // never force-flushed
    // The next flush writes the new day with the (empty) set, so the old ids are gone for good.
    cost.flushBuff(false);
    restart();
    CostData again;
    ASSERT_TRUE(again.initCostData(storeOf(account), "20260106"));
    EXPECT_TRUE(again.getIDs().empty());
}

TEST_F(CostDataTest, InitialisesOnceAndOnlyMainAccountsLoad)
{
    const boost::shared_ptr<CAccountInfo> main = testAccount(2, "A1");
    {
        CostData cost;
        ASSERT_TRUE(cost.initCostData(storeOf(main), "20260105"));
        const boost::shared_ptr<CCostDetail> e = entry("SH", "600000", 10, 1, 10);
        cost.updateCost(e);
        cost.appendToBuff(e);
        cost.flushBuff(false);
    }
    restart();

    CostData cost;
    ASSERT_TRUE(cost.initCostData(storeOf(main), "20260105"));
    EXPECT_EQ(1u, cost.getData()->size());
    // A second initialisation neither reloads nor moves the date.
    const boost::shared_ptr<CCostDetail> e = entry("SH", "600001", 10, 1, 10);
    cost.updateCost(e);
    cost.appendToBuff(e);
    cost.flushBuff(false);
    restart();
    // False here means the object was already initialised. The new date is ignored and both
    // entries in memory stay as they were.
    EXPECT_FALSE(cost.initCostData(storeOf(main), "20260106"));
    EXPECT_EQ("20260105", cost.getDate(false));
    EXPECT_EQ(2u, cost.getData()->size());

    // The sub-account's cost hash would sit under its own key; it is not read at all.
    const boost::shared_ptr<CAccountInfo> sub = testAccount(2, "A1", "S1");
    CostData subCost;
    // The return value does not tell whether costs were loaded: a sub-account initialises
    // successfully, yet loadCost() refuses it.
    EXPECT_TRUE(subCost.initCostData(storeOf(sub), "20260105"));
    EXPECT_FALSE(subCost.loadCost());
    EXPECT_TRUE(subCost.getData()->empty());

    CostData noAccount;
    // Without an earlier initCostData() there is no account to build a key from, so the load
    // reports failure.
    EXPECT_FALSE(noAccount.loadCost());
}

TEST_F(CostDataTest, LoadSkipsShortFieldNamesAndDefaultsMissingValues)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    // Used only to build the two keys, which needs the account but no initialisation.
    CostData probe;
    const std::string key = probe.getKey(account);
    // Names and values are matched by position. "nosplitter" is too short to name an entry and
    // "deal" holds the dates, so two of the four fields become entries.
    const std::vector<std::string> names = {"nosplitter", "SH" + S + "600000" + S + "48" + S + "0",
                                            "SZ" + S + "000001" + S + "anything", "deal"};
    const std::vector<bson::BSONObj> values = {
        bson::fromjson(R"({"singleCost": 1.0, "totalCost": 1.0, "volume": 1})"),
        bson::fromjson(R"({"singleCost": 2.5, "totalCost": "bad", "volume": 4})"),
        // The side flag and account come from the values, not from the name.
        bson::BSONObjBuilder().append("singleCost", 3.0).append("totalCost", 30.0).append("eside", 49)
            .append("nSecuAccount", 9LL).obj(),
        bson::fromjson(R"({"date": "20260105", "saveDate": "20260104"})"),
    };
    // Written past CostData to get malformed fields into the hash. The write is only queued;
    // restart() lands it before anything is read.
    persist::CPersistService::instance()->asyncWriteHashDatas(key, names, values, false, "KpTradeData", false);
    persist::CPersistService::instance()->asyncWriteSetStrDatas(probe.getTradeIdKey(account), {"SHT9"},
                                                                "KpTradeData");
    restart();

    CostData cost;
    ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
    EXPECT_EQ(2u, cost.getData()->size());
    // Without "eside" the side is 0 (not '0'): the entry is filed under that side, whatever its field name says.
    const boost::shared_ptr<CCostDetail> sh = cost.getCostDetail("SH", "600000", 0, static_cast<ESideFlag>(0));
    EXPECT_DOUBLE_EQ(2.5, sh->m_dSingleCost);
    EXPECT_DOUBLE_EQ(0.0, sh->m_dTotalCost);   // mistyped: the record's default
    EXPECT_EQ(4, sh->m_nVolume);
    const boost::shared_ptr<CCostDetail> sz = cost.getCostDetail("SZ", "000001", 9, SIDE_FLAG_OBLIGATION);
    EXPECT_DOUBLE_EQ(30.0, sz->m_dTotalCost);
    EXPECT_EQ(2147483647, sz->m_nVolume);   // missing: unset
    EXPECT_EQ("20260104", cost.getDate(true));
    // The ids are accepted because the date in the "deal" field equals the date given to
    // initCostData().
    EXPECT_EQ((std::set<std::string>{"SHT9"}), cost.getIDs());
}

TEST_F(CostDataTest, FlushWritesOnlyTheBufferedEntriesAndClearBuffDropsThem)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    CostData cost;
    ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
    const boost::shared_ptr<CCostDetail> a = entry("SH", "600000", 100, 1, 100);
    cost.updateCost(a);
    cost.appendToBuff(a);
    // This flush also empties the buffer, which is why the later change to 999 stays out of the
    // file.
    cost.flushBuff(false);
    // Changed after the flush, not buffered again: the second flush writes only the dates and the set.
    a->m_dTotalCost = 999;
    cost.flushBuff(false);
    const boost::shared_ptr<CCostDetail> dropped = entry("SH", "600001", 5, 5, 1);
    cost.updateCost(dropped);
    cost.appendToBuff(dropped);
    // Forgets the pending write of 600001, so the flush that follows has no entry to store.
    cost.clearBuff();
    cost.flushBuff(false);
    restart();

    std::map<std::string, bson::BSONObj> fields;
    // Reads the raw hash instead of going through a new CostData, so the stored field names and
    // BSON types can be checked directly.
    ASSERT_TRUE(persist::CPersistService::instance()->readHashDatas(cost.getKey(account), fields, "KpTradeData",
                                                                     true));
    // One field is the 600000 entry and the other is "deal"; a third would mean the dropped entry
    // had been written.
    ASSERT_EQ(2u, fields.size());
    const std::string name = "SH" + S + "600000" + S + "48" + S + "0";
    ASSERT_EQ(1u, fields.count(name));
    EXPECT_DOUBLE_EQ(100, fields[name].getField("totalCost").Double());
    // Volume is stored as a 32-bit integer and the securities account as a 64-bit one. Changing
    // either type would change the stored format.
    EXPECT_EQ(bson::kNumberInt, fields[name].getField("volume").type());
    EXPECT_EQ(bson::kNumberLong, fields[name].getField("nSecuAccount").type());
    EXPECT_EQ("20260105", fields["deal"].getField("date").String());
    // The field is present but empty, because only a forced flush records a save date.
    EXPECT_EQ("", fields["deal"].getField("saveDate").String());
}

TEST_F(CostDataTest, ClearIdsEmptiesTheSetInMemoryOnly)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    CostData cost;
    ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
    cost.addID("SHT1");
    cost.flushBuff(false);
    // No flushBuff() follows, and restart() flushes only the persistence queue, so the emptied set
    // never replaces the stored one.
    EXPECT_TRUE(cost.clearIDs());
    EXPECT_FALSE(cost.isCalclated("SHT1"));
    restart();
    // The same object loads again, so the id can only have come back from the file.
    EXPECT_TRUE(cost.loadIDs());
    EXPECT_TRUE(cost.isCalclated("SHT1"));
}

TEST_F(CostDataTest, ConcurrentUseKeepsEveryEntryAndId)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "A1");
    CostData cost;
    ASSERT_TRUE(cost.initCostData(storeOf(account), "20260105"));
    constexpr int kThreads = 4;
    // Must not exceed 1000: thread t uses codes from t * 1000 upwards, so thread 3 covers 3000 to
    // 3199. Overlapping codes would make the counts below fall short of 4 * 200 = 800.
    constexpr int kPerThread = 200;
    std::atomic<bool> stop(false);
    // Flushes continually while the workers add, so buffer, map, id set and dates are read and
    // written at the same time.
    std::thread flusher([&] {
        while (!stop) {
            cost.flushBuff(false);
            cost.getDate(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&cost, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string code = std::to_string(t * 1000 + i);
                // The code is new, so this returns a fresh record that no other thread can see
                // until updateCost() files it. That is why the volume is set first.
                const boost::shared_ptr<CCostDetail> e = cost.getCostDetail("SH", code, 0, SIDE_FLAG_RIGHT);
                e->m_nVolume = i;
                cost.updateCost(e);
                cost.appendToBuff(e);
                cost.addID("SH" + code);
                // The answer is not needed; the call is here to read the id set while other
                // threads are adding to it.
                cost.isCalclated("SH" + code);
                // Every call sets the same date, so the result does not depend on thread order.
                // Alternating the flag exercises both forms of the call.
                cost.setDate("20260105", i % 2 == 0);
            }
        });
    }
    for (std::thread& w : workers) w.join();
    // Set only after the workers have joined, so flushing overlaps their whole run.
    stop = true;
    flusher.join();
    // Picks up entries and ids added after the flusher's last round; without it the reloaded
    // counts could be too low.
    cost.flushBuff(false);
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), cost.getData()->size());
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), cost.getIDs().size());
    restart();

    // Counting again from the file shows that no entry or id was lost between being buffered and
    // being flushed, which the counts in memory cannot show.
    CostData reloaded;
    ASSERT_TRUE(reloaded.initCostData(storeOf(account), "20260105"));
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), reloaded.getData()->size());
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kPerThread), reloaded.getIDs().size());
}

TEST_F(CostDataTest, StoreCreatesItsCostDataOnceAndMovesItToNewDates)
{
    const boost::shared_ptr<CAccountData> store = storeOf(testAccount(2, "A1"));
    // The pointer stays null until initCostData() is called on the store, so code using it must
    // expect that.
    EXPECT_FALSE(store->getCostData());
    store->initCostData("20260105");
    const boost::shared_ptr<CostData> cost = store->getCostData();
    ASSERT_TRUE(cost);
    EXPECT_EQ("20260105", cost->getDate(false));
    // Unlike a second CostData::initCostData(), which leaves the date alone, the store's own call
    // moves the existing object to the new day.
    store->initCostData("20260106");
    // Same pointer as before, so anyone who already holds the cost data keeps working with the
    // live object.
    EXPECT_EQ(cost, store->getCostData());
    EXPECT_EQ("20260106", cost->getDate(false));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
