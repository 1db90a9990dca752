// Filing, reading and removing records in the account store, and its small per-account values.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/AccountStoreTestRecords.h"
#include "support/FakeDataCenter.h"
#include "account/CAccountData.h"
#include "account/PortfolioHelper.h"
#include "records/AccountRecords.h"
#include "records/OrderRecords.h"
#include "support/CapturingAppender.h"
#include "utils/Hash.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace test {
namespace {

TEST(CAccountDataStoreTest, NewStoreHoldsOnlyTheDefaultCalcInfo)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    EXPECT_EQ(1, store->getStructDataSize(RECORD_CALC_INFO));
    EXPECT_TRUE(boost::dynamic_pointer_cast<CCalcInfo>(store->getData(RECORD_CALC_INFO, std::string())));
    EXPECT_FALSE(store->initialized());
    EXPECT_TRUE(store->getKey().empty());
    EXPECT_FALSE(store->getAccountInfo());
    EXPECT_DOUBLE_EQ(1.0, store->getReconversionRate());
    EXPECT_FALSE(store->getCostData());
    EXPECT_FALSE(store->isNewCalcMode());
}

TEST(CAccountDataStoreTest, FilesARecordUnderTheSecondTypeNumberUnlessItIsMinusOne)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<IData> plain = plainRecord("a");   // (39901, -1)
    const boost::shared_ptr<IData> filed = filedRecord("b");   // (39902, 39903)
    store->setData(plain);
    store->setData(filed);

    EXPECT_EQ(plain, store->getData(kPlainType, plain->getHashKey(0)));
    EXPECT_EQ(filed, store->getData(kFiledType, filed->getHashKey(0)));
    EXPECT_EQ(0, store->getStructDataSize(39902));

    // The update path files the same way.
    const boost::shared_ptr<IData> filed2 = filedRecord("c");
    store->updateData(filed2, false);
    EXPECT_EQ(filed2, store->getData(kFiledType, "c"));
    EXPECT_EQ(2, store->getStructDataSize(kFiledType));
}

TEST(CAccountDataStoreTest, ARecordOfTheSameIdentityReplacesTheStoredOne)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setData(plainRecord("k", 1));
    const boost::shared_ptr<CPlainTestRecord> newer = plainRecord("k", 2);
    store->setData(newer);
    EXPECT_EQ(1, store->getStructDataSize(kPlainType));
    EXPECT_EQ(newer, store->getData(kPlainType, "k"));

    store->updateData(plainRecord("k", 3), false);
    EXPECT_EQ(1, store->getStructDataSize(kPlainType));
    EXPECT_EQ(3, boost::dynamic_pointer_cast<CPlainTestRecord>(store->getData(kPlainType, "k"))->m_nVersion);
}

TEST(CAccountDataStoreTest, ReadsOfAnAbsentTypeCreateNothingWhileTheMapReferenceCreatesAnEmptyMap)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const int absent = 4242;
    EXPECT_FALSE(store->getData(absent, uint64_t(7)));
    EXPECT_FALSE(store->getData(absent, std::string("x")));
    EXPECT_EQ(0, store->getStructDataSize(absent));
    EXPECT_TRUE(store->getVector(absent).empty());
    EXPECT_TRUE(store->getDeque(absent).empty());
    EXPECT_TRUE(store->getList(absent).empty());
    EXPECT_TRUE(store->getMapData(absent).empty());
    {
        CAccountData::Lock lock(store);
        EXPECT_EQ(0u, store->getDatas().count(absent));
    }

    CAccountData::Lock lock(store);
    HashDataMap& created = store->getMapDataRef(absent);
    EXPECT_TRUE(created.empty());
    ASSERT_EQ(1u, store->getDatas().count(absent));
    EXPECT_EQ(&created, &store->getDatas().at(absent));
    EXPECT_EQ(0, store->getStructDataSize(absent));
}

TEST(CAccountDataStoreTest, TextKeyLookupHashesTheKey)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<IData> record = plainRecord("SH|600000");
    store->setData(record);
    EXPECT_EQ(record, store->getData(kPlainType, std::string("SH|600000")));
    EXPECT_EQ(record, store->getData(kPlainType, utils::hash("SH|600000")));
    EXPECT_FALSE(store->getData(kPlainType, std::string("SH|600001")));
}

TEST(CAccountDataStoreTest, RemoveDataErasesByIdentityNotByObject)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setData(plainRecord("a"));
    store->setData(plainRecord("b"));

    store->removeData(plainRecord("a"));           // another object of the same identity
    store->removeData(plainRecord("never"));        // nothing stored under it
    store->removeData(filedRecord("b"));            // same key text, other type
    store->removeData(boost::shared_ptr<IData>());  // ignored

    EXPECT_FALSE(store->getData(kPlainType, "a"));
    EXPECT_TRUE(store->getData(kPlainType, "b"));
    EXPECT_EQ(1, store->getStructDataSize(kPlainType));
}

TEST(CAccountDataStoreTest, RemoveMetaDataDropsTheTypeAndLogsEvenWhenItWasAbsent)
{
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());

    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<CAccountInfo> account = testAccount(2, "8800001");
    store->setAccountInfo(account);
    store->setData(plainRecord("a"));
    store->setData(filedRecord("b"));

    store->removeMetaData(kPlainType);
    store->removeMetaData(5150);

    EXPECT_EQ(0, store->getStructDataSize(kPlainType));
    EXPECT_EQ(1, store->getStructDataSize(kFiledType));
    CAccountData::Lock lock(store);
    EXPECT_EQ(0u, store->getDatas().count(kPlainType));

    const std::vector<CLogEntry> entries = capture.entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("[AccountData][account|" + account->getKey() + "] remove meta:39901", entries[0].message);
    EXPECT_EQ("[AccountData][account|" + account->getKey() + "] remove meta:5150", entries[1].message);
    EXPECT_EQ(log4cxx::Level::INFO_INT, entries[0].level);
}

TEST(CAccountDataStoreTest, UpdateCompactsFilesEveryRecordUnderTheGivenType)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<IData> plain = plainRecord("p");
    const boost::shared_ptr<IData> filed = filedRecord("f");
    const boost::shared_ptr<IData> plainAgain = plainRecord("p", 2);
    store->updateCompacts(7, {plain, boost::shared_ptr<IData>(), filed, plainAgain});

    EXPECT_EQ(2, store->getStructDataSize(7));
    EXPECT_EQ(plainAgain, store->getData(7, "p"));
    EXPECT_EQ(filed, store->getData(7, "f"));
    EXPECT_EQ(0, store->getStructDataSize(kPlainType));
    EXPECT_EQ(0, store->getStructDataSize(kFiledType));
}

TEST(CAccountDataStoreTest, CopiesListTheRecordsInHashKeyOrder)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    std::vector<boost::shared_ptr<IData>> expected;
    for (const char* key : {"delta", "alpha", "charlie", "bravo", "echo"}) {
        const boost::shared_ptr<IData> record = plainRecord(key);
        store->setData(record);
        expected.push_back(record);
    }
    std::sort(expected.begin(), expected.end(), [](const boost::shared_ptr<IData>& a, const boost::shared_ptr<IData>& b) {
        return a->getHashKey(0) < b->getHashKey(0);
    });

    EXPECT_EQ(expected, store->getVector(kPlainType));
    const std::deque<boost::shared_ptr<IData>> deque = store->getDeque(kPlainType);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), deque.begin(), deque.end()));
    const std::list<boost::shared_ptr<IData>> list = store->getList(kPlainType);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), list.begin(), list.end()));

    // Copies: changing the store afterwards leaves them alone.
    std::vector<boost::shared_ptr<IData>> copy = store->getVector(kPlainType);
    store->removeMetaData(kPlainType);
    EXPECT_EQ(expected, copy);
}

TEST(CAccountDataStoreTest, GetMapDataIntoAnOutMapReplacesItsContents)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    const boost::shared_ptr<IData> record = plainRecord("a");
    store->setData(record);

    HashDataMap out;
    out[1] = plainRecord("stale");
    store->getMapData(kPlainType, out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(record, out.at(record->getHashKey(0)));

    out[2] = plainRecord("stale");
    store->getMapData(4243, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0, store->getStructDataSize(4243));

    // Handing the store's own map in changes nothing.
    CAccountData::Lock lock(store);
    store->getMapData(kPlainType, store->getMapDataRef(kPlainType));
    EXPECT_EQ(1, store->getStructDataSize(kPlainType));
}

TEST(CAccountDataStoreTest, SetDatasReplacesEveryType)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setData(plainRecord("old"));
    TypeDataMap datas;
    const boost::shared_ptr<IData> fresh = filedRecord("new");
    datas[kFiledType][fresh->getHashKey(0)] = fresh;
    store->setDatas(datas);

    EXPECT_EQ(0, store->getStructDataSize(kPlainType));
    EXPECT_EQ(0, store->getStructDataSize(RECORD_CALC_INFO));
    EXPECT_EQ(fresh, store->getData(kFiledType, "new"));

    CAccountData::Lock lock(store);
    store->setDatas(store->getDatas());   // its own map: unchanged
    EXPECT_EQ(1, store->getStructDataSize(kFiledType));
}

TEST(CAccountDataStoreTest, ReconversionRateTakesOnlyPositiveFiniteRates)
{
    const struct {
        double rate;
        double expected;
    } cases[] = {
        {0.0, 1.0},
        {-1.0, 1.0},
        {std::numeric_limits<double>::quiet_NaN(), 1.0},
        {std::numeric_limits<double>::infinity(), 1.0},
        {0.85, 0.85},
        {1e-9, 1e-9},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CAccountData> store = newStore();
        store->setReconversionRate(c.rate);
        EXPECT_DOUBLE_EQ(c.expected, store->getReconversionRate()) << "rate " << c.rate;
    }

    const boost::shared_ptr<CAccountData> store = newStore();
    store->setReconversionRate(0.9);
    store->setReconversionRate(0.0);
    store->setReconversionRate(-3.0);
    EXPECT_DOUBLE_EQ(0.9, store->getReconversionRate());
}

boost::shared_ptr<CRepurchaseAgreementContractInfo> contract(const std::string& market, const std::string& id, int side)
{
    const boost::shared_ptr<CRepurchaseAgreementContractInfo> info =
        boost::make_shared<CRepurchaseAgreementContractInfo>();
    info->m_strExchangeID = market;
    info->m_strContractID = id;
    info->m_nSide = side;
    return info;
}

TEST(CAccountDataStoreTest, AgreeRepurchaseContractMatchesMarketContractTextAndSide)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    EXPECT_FALSE(store->getAgreeRepurchaseContract("SH", "C1", '0'));
    EXPECT_EQ(1u, [&] { CAccountData::Lock lock(store); return store->getDatas().count(805); }());

    const auto shOpen = contract("SH", "HT-2024-0001", '1');
    const auto shClose = contract("SH", "HT-2024-0002", '2');
    const auto szOpen = contract("SZ", "HT-2024-0003", '1');
    for (const auto& c : {shOpen, shClose, szOpen}) {
        store->setData(c);
    }
    // A record of another class under the contract type is passed over.
    store->updateCompacts(805, {plainRecord("HT-2024-0001")});

    const struct {
        const char* market;
        const char* contract;
        int offset;
        boost::shared_ptr<CRepurchaseAgreementContractInfo> expected;
    } cases[] = {
        {"SH", "0001", '0', shOpen},          // open offset wants side '1'
        {"SH", "0002", '1', shClose},         // any other offset wants side '2'
        {"SH", "0002", '3', shClose},
        {"SH", "0001", '1', {}},              // side differs
        {"SZ", "0003", '0', szOpen},
        {"SZ", "0001", '0', {}},              // market differs
        {"SH", "HT-2024-0001", '0', shOpen},  // whole id
        {"SH", "", '0', {}},                  // empty contract text matches nothing
        {"SH", "9999", '0', {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, store->getAgreeRepurchaseContract(c.market, c.contract, c.offset))
            << c.market << " " << c.contract << " " << char(c.offset);
    }
}

TEST(CAccountDataStoreTest, RequestIdsAreDistinctAndConsecutiveAcrossThreads)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<int>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                ids[t].push_back(store->getRequestId());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<int> all;
    for (const auto& part : ids) {
        EXPECT_TRUE(std::is_sorted(part.begin(), part.end()));
        all.insert(part.begin(), part.end());
    }
    ASSERT_EQ(size_t(kThreads * kPerThread), all.size());
    EXPECT_EQ(1, *all.begin());
    EXPECT_EQ(kThreads * kPerThread, *all.rbegin());
    EXPECT_EQ(kThreads * kPerThread + 1, store->getRequestId());
}

TEST(CAccountDataStoreTest, LockIsRecursiveForItsThreadAndExcludesOthers)
{
    const boost::shared_ptr<CAccountData> store = newStore();
    std::atomic<bool> written{false};
    std::thread writer;
    {
        CAccountData::Lock outer(store);
        CAccountData::Lock inner(store);
        store->setData(plainRecord("mine"));   // the owner may call in
        writer = std::thread([&] {
            store->setData(plainRecord("theirs"));
            written = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(written.load());
        EXPECT_EQ(1, store->getStructDataSize(kPlainType));
    }
    writer.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(2, store->getStructDataSize(kPlainType));

    CAccountData::Lock none{boost::shared_ptr<CAccountData>()};   // an empty store locks nothing
}

TEST(CAccountDataStoreTest, LockKeepsTheStoreAlive)
{
    boost::shared_ptr<CAccountData> store = newStore();
    boost::weak_ptr<CAccountData> weak = store;
    {
        CAccountData::Lock lock(store);
        store.reset();
        EXPECT_FALSE(weak.expired());
    }
    EXPECT_TRUE(weak.expired());
}

TEST(CAccountDataStoreTest, AccountInfoGivesKeyAndNewCalculationFlag)
{
    const struct {
        int brokerType;
        bool newCalc;
    } cases[] = {{1, true}, {2, true}, {3, true}, {8, true}, {12, true}, {17, true},
                 {4, false}, {13, false}, {1001, false}, {1002, false}};
    for (const auto& c : cases) {
        const boost::shared_ptr<CAccountData> store = newStore();
        const boost::shared_ptr<CAccountInfo> account = testAccount(c.brokerType, "A1");
        store->setAccountInfo(account);
        EXPECT_EQ(account, store->getAccountInfo());
        EXPECT_EQ(account->getKey(), store->getKey());
        EXPECT_EQ(c.newCalc, store->isNewCalcMode()) << "broker type " << c.brokerType;
        EXPECT_TRUE(store->isCalcPositionStat() || !c.newCalc);
    }

    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(boost::shared_ptr<CAccountInfo>());
    EXPECT_TRUE(store->getKey().empty());
}

TEST(CAccountDataStoreTest, LocalStatisticsOutsideNewCalculationNeedModeTwoAndAStockLikeBroker)
{
    const struct {
        int mode;
        int brokerType;
        bool calc;
    } cases[] = {
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1001, true},
        {ACCOUNT_STARTUP_NORMAL, 1001, false},
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 4, false},
        {ACCOUNT_STARTUP_LOCAL_ACCOUNT, 1002, false},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CAccountData> store = newStore(c.mode);
        store->setAccountInfo(testAccount(c.brokerType, "A1"));
        EXPECT_EQ(c.calc, store->isCalcPositionStat()) << "mode " << c.mode << " broker " << c.brokerType;
    }
    EXPECT_FALSE(newStore(ACCOUNT_STARTUP_LOCAL_ACCOUNT)->isCalcPositionStat());   // no account
}

TEST(CAccountDataStoreTest, MainAccountOfASubAccountIsTheRegisteredMainStore)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountData> mainStore = newStore();
    const boost::shared_ptr<CAccountInfo> mainAccount = testAccount(2, "A1");
    mainStore->setAccountInfo(mainAccount);
    const boost::shared_ptr<CAccountData> subStore = newStore();
    const boost::shared_ptr<CAccountInfo> subAccount = testAccount(2, "A1", "P7");
    subStore->setAccountInfo(subAccount);

    EXPECT_FALSE(subStore->getMainAccount());   // main account not registered
    dataCenter->addAccount(CPortfolioHelper::getAccountMainKey(subAccount), mainStore);
    EXPECT_EQ(mainStore, subStore->getMainAccount());
    EXPECT_FALSE(mainStore->getMainAccount());   // a main account has none
    EXPECT_FALSE(newStore()->getMainAccount());  // nor a store without account
}

}  // namespace
}  // namespace test
}  // namespace qnservice
