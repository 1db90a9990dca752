// The road of a pushed record, DataCenter::updateData, against its floor, and its scaling over accounts.
//
// Floor: the same orders filed into a std::map of type id -> (hash of key -> record) under one mutex, the key
// built and hashed per record: what filing alone costs.
//
// DataCenterUpdate/threads:N: N accounts, each a registered, initialised store with one subscriber of every
// order, fed by its own thread through DataCenter::updateData, 1,024 distinct orders per account cycled. The
// argument `slot` connects one slot to the data center's record signal (1) or none (0); `named` gives the orders
// their instrument name, as a counter's order reports carry it (1), or leaves it empty (0), so that every order
// also asks the instrument centre (which holds nothing here) for the name.
//
// Counters: "vs_floor" (one account on one thread, records per second against the floor) and "vs_one_account"
// (N accounts on N threads, total records per second against one account on one thread of the same arguments).
// Ratios are taken against the runs made earlier in the same process, so run the whole program.
//
// SlotVsNoSlot: one account on one thread, fed in alternate passes through a data center with one slot on its
// record signal and through one without (each installed for its pass, each with its own store); the counter
// "slot_vs_no_slot" is records per second with the slot over records per second without.
//
// RoundRobin/stores:N: one thread feeds N registered, initialised stores in turn, one record of each before the
// next of the first, as a broker connection does for the accounts behind it; 64 orders per store, one
// subscriber of every order per store, nobody on the record signal. Its floor: a std::map of account key ->
// store, each store a std::map of type id -> (hash of key -> record), all under one mutex, the record's key
// built and hashed per record. Library and floor feed alternate passes in one run, so that both see the same
// load of the machine; "vs_floor" is the library's records per second over the floor's.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "account/DataCenter.h"
#include "records/OrderRecords.h"
#include "tradercenter/TraderCenter.h"

namespace {

using namespace qnservice;

constexpr int kRecordsPerAccount = 1024;
constexpr int kMaxAccounts = 8;

boost::shared_ptr<CAccountInfo> benchAccount(int index)
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 2;
    account->m_nPlatformId = 11;
    account->m_strBrokerID = "broker";
    account->m_strAccountID = std::to_string(8800001 + index);
    return account;
}

std::vector<boost::shared_ptr<IData>> makeOrders(const boost::shared_ptr<CAccountInfo>& account, bool named)
{
    std::vector<boost::shared_ptr<IData>> orders;
    for (int i = 0; i < kRecordsPerAccount; ++i) {
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = account;
        order->m_strExchangeID = "SH";
        order->m_strInstrumentID = "600000";
        order->m_strOrderSysID = std::to_string(100000 + i);
        if (named) {
            order->m_strInstrumentName = "PFYH";
        }
        orders.push_back(order);
    }
    return orders;
}

int typeIdOf(const IData& data)
{
    const std::pair<int, int> des = data.getStructDes();
    return des.second != -1 ? des.second : des.first;
}

struct CAccountRun {
    std::string key;
    std::vector<boost::shared_ptr<IData>> orders;
    boost::shared_ptr<CAccountData> store;
    boost::shared_ptr<CAccountData::SubRequest> handle;
};

// Shared by the threads of one run; built by thread 0 before the loop (threads meet at the loop's start).
struct CRun {
    boost::shared_ptr<DataCenter> dataCenter;
    std::vector<CAccountRun> accounts;
    std::chrono::steady_clock::time_point start;
    // The floor's table.
    std::mutex floorMutex;
    std::map<int, std::map<uint64_t, boost::shared_ptr<IData>>> floorMap;
};
CRun* g_run = nullptr;
double g_floorRate = 0;
std::map<std::pair<bool, bool>, double> g_oneAccountRate;  // by (slot, named)

double finishRate(benchmark::State& state)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_run->start).count();
    return seconds > 0 ? double(state.iterations()) * state.threads() / seconds : 0.0;
}

void BM_Floor(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        delete g_run;
        g_run = new CRun();
        g_run->accounts.resize(1);
        g_run->accounts[0].orders = makeOrders(benchAccount(0), true);
        g_run->start = std::chrono::steady_clock::now();
    }
    const std::vector<boost::shared_ptr<IData>>* orders = nullptr;
    size_t i = 0;
    for (auto _ : state) {
        if (orders == nullptr) {
            orders = &g_run->accounts[0].orders;
        }
        const boost::shared_ptr<IData>& record = (*orders)[i++ & (kRecordsPerAccount - 1)];
        const int typeId = typeIdOf(*record);
        const uint64_t hashKey = record->getHashKey(0);
        std::lock_guard<std::mutex> lock(g_run->floorMutex);
        g_run->floorMap[typeId][hashKey] = record;
    }
    state.SetItemsProcessed(state.iterations());
    g_floorRate = finishRate(state);
}

void BM_DataCenterUpdate(benchmark::State& state)
{
    const bool slot = state.range(0) != 0;
    const bool named = state.range(1) != 0;
    const std::pair<bool, bool> args(slot, named);
    if (state.thread_index() == 0) {
        delete g_run;
        g_run = new CRun();
        g_run->dataCenter = boost::make_shared<DataCenter>();
        TraderCenter::instance()->setDataCenter(g_run->dataCenter);
        if (slot) {
            g_run->dataCenter->onDataUpdate.connect(
                [](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData> record, utils::QNError) {
                    benchmark::DoNotOptimize(record.get());
                });
        }
        g_run->accounts.resize(state.threads());
        for (int a = 0; a < state.threads(); ++a) {
            CAccountRun& run = g_run->accounts[a];
            const boost::shared_ptr<CAccountInfo> account = benchAccount(a);
            run.key = account->getKey();
            run.orders = makeOrders(account, named);
            run.store = boost::make_shared<CAccountData>(2147483647, ACCOUNT_STARTUP_NORMAL);
            run.store->setAccountInfo(account);
            run.handle = run.store->subscribe(RECORD_ORDER_DETAIL, "", [](const boost::shared_ptr<IData>& record) {
                benchmark::DoNotOptimize(record.get());
            });
            g_run->dataCenter->addAccount(run.key, run.store);
            run.store->setCloseInitiaized(true);
        }
        g_run->start = std::chrono::steady_clock::now();
    }
    const CAccountRun* mine = nullptr;
    DataCenter* dataCenter = nullptr;
    size_t i = 0;
    for (auto _ : state) {
        if (mine == nullptr) {
            mine = &g_run->accounts[state.thread_index()];
            dataCenter = g_run->dataCenter.get();
        }
        dataCenter->updateData(mine->key, mine->orders[i++ & (kRecordsPerAccount - 1)]);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        const double rate = finishRate(state);
        if (state.threads() == 1) {
            g_oneAccountRate[args] = rate;
            if (g_floorRate > 0) {
                state.counters["vs_floor"] = rate / g_floorRate;
            }
        } else if (g_oneAccountRate[args] > 0) {
            state.counters["vs_one_account"] = rate / g_oneAccountRate[args];
        }
        state.SetLabel(std::to_string(state.threads()) + (state.threads() == 1 ? " account" : " accounts") +
                       (slot ? ", one slot on the record signal" : ", nobody on the record signal") +
                       (named ? "" : ", orders without instrument name"));
        // The stores go before the next run builds its own; the locator lets the data center go.
        TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    }
}

template <class Feed>
double timed(const Feed& feed)
{
    const auto start = std::chrono::steady_clock::now();
    feed();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr int kRoundRobinOrders = 64;
// Records of one timed pass at least, so that a pass over few stores is not timed in fragments.
constexpr size_t kRoundRobinMinPass = 16384;

void BM_RoundRobin(benchmark::State& state)
{
    const int storeCount = static_cast<int>(state.range(0));
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    std::vector<std::string> keys;
    std::vector<std::vector<boost::shared_ptr<IData>>> orders;
    std::vector<boost::shared_ptr<CAccountData::SubRequest>> handles;
    typedef std::map<int, std::map<uint64_t, boost::shared_ptr<IData>>> FloorStore;
    std::mutex floorMutex;
    std::map<std::string, FloorStore> floorStores;
    for (int s = 0; s < storeCount; ++s) {
        const boost::shared_ptr<CAccountInfo> account = benchAccount(s);
        keys.push_back(account->getKey());
        std::vector<boost::shared_ptr<IData>> all = makeOrders(account, true);
        all.resize(kRoundRobinOrders);
        orders.push_back(all);
        const boost::shared_ptr<CAccountData> store =
            boost::make_shared<CAccountData>(2147483647, ACCOUNT_STARTUP_NORMAL);
        store->setAccountInfo(account);
        handles.push_back(store->subscribe(RECORD_ORDER_DETAIL, "", [](const boost::shared_ptr<IData>& record) {
            benchmark::DoNotOptimize(record.get());
        }));
        dataCenter->addAccount(keys.back(), store);
        store->setCloseInitiaized(true);
        floorStores[keys.back()];
    }
    const size_t perRound = size_t(storeCount) * kRoundRobinOrders;
    const size_t pass = perRound * std::max<size_t>(1, kRoundRobinMinPass / perRound);

    const auto feedLibrary = [&]() {
        for (size_t r = 0; r < pass; ++r) {
            const size_t s = r % storeCount;
            dataCenter->updateData(keys[s], orders[s][(r / storeCount) % kRoundRobinOrders]);
        }
    };
    const auto feedFloor = [&]() {
        for (size_t r = 0; r < pass; ++r) {
            const size_t s = r % storeCount;
            const boost::shared_ptr<IData>& record = orders[s][(r / storeCount) % kRoundRobinOrders];
            const int typeId = typeIdOf(*record);
            const uint64_t hashKey = record->getHashKey(0);
            std::lock_guard<std::mutex> lock(floorMutex);
            const auto store = floorStores.find(keys[s]);
            if (store != floorStores.end()) {
                store->second[typeId][hashKey] = record;
            }
        }
    };
    // Both fill their tables once before anything is timed.
    feedLibrary();
    feedFloor();
    double librarySeconds = 0;
    double floorSeconds = 0;
    bool libraryFirst = true;
    for (auto _ : state) {
        double library = 0;
        if (libraryFirst) {
            library = timed(feedLibrary);
            floorSeconds += timed(feedFloor);
        } else {
            floorSeconds += timed(feedFloor);
            library = timed(feedLibrary);
        }
        libraryFirst = !libraryFirst;
        librarySeconds += library;
        state.SetIterationTime(library);
    }
    const double records = double(state.iterations()) * double(pass);
    state.SetItemsProcessed(int64_t(records));
    if (librarySeconds > 0 && records > 0) {
        state.counters["vs_floor"] = floorSeconds / librarySeconds;
        state.counters["ns_per_record"] = librarySeconds * 1e9 / records;
        state.counters["floor_ns_per_record"] = floorSeconds * 1e9 / records;
    }
    state.SetLabel(std::to_string(storeCount) + " stores fed in turn by one thread");
    handles.clear();
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
}

void BM_SlotVsNoSlot(benchmark::State& state)
{
    const bool named = state.range(0) != 0;
    const boost::shared_ptr<CAccountInfo> account = benchAccount(0);
    const std::string key = account->getKey();
    const std::vector<boost::shared_ptr<IData>> orders = makeOrders(account, named);
    struct CSide {
        boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
        boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>(2147483647, ACCOUNT_STARTUP_NORMAL);
        boost::shared_ptr<CAccountData::SubRequest> handle;
        double seconds = 0;
    };
    CSide withSlot;
    CSide without;
    withSlot.dataCenter->onDataUpdate.connect(
        [](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData> record, utils::QNError) {
            benchmark::DoNotOptimize(record.get());
        });
    for (CSide* side : {&withSlot, &without}) {
        side->store->setAccountInfo(account);
        side->handle = side->store->subscribe(RECORD_ORDER_DETAIL, "", [](const boost::shared_ptr<IData>& record) {
            benchmark::DoNotOptimize(record.get());
        });
        side->dataCenter->addAccount(key, side->store);
        side->store->setCloseInitiaized(true);
    }
    const auto feed = [&](CSide& side) {
        TraderCenter::instance()->setDataCenter(side.dataCenter);
        DataCenter* const dataCenter = side.dataCenter.get();
        for (size_t i = 0; i < kRoundRobinMinPass; ++i) {
            dataCenter->updateData(key, orders[i & (kRecordsPerAccount - 1)]);
        }
    };
    feed(withSlot);
    feed(without);
    bool slotFirst = true;
    for (auto _ : state) {
        double slotSeconds = 0;
        if (slotFirst) {
            slotSeconds = timed([&] { feed(withSlot); });
            without.seconds += timed([&] { feed(without); });
        } else {
            without.seconds += timed([&] { feed(without); });
            slotSeconds = timed([&] { feed(withSlot); });
        }
        withSlot.seconds += slotSeconds;
        state.SetIterationTime(slotSeconds);
        slotFirst = !slotFirst;
    }
    const double records = double(state.iterations()) * double(kRoundRobinMinPass);
    state.SetItemsProcessed(int64_t(records));
    if (withSlot.seconds > 0 && records > 0) {
        state.counters["slot_vs_no_slot"] = without.seconds / withSlot.seconds;
        state.counters["ns_per_record"] = withSlot.seconds * 1e9 / records;
        state.counters["no_slot_ns_per_record"] = without.seconds * 1e9 / records;
    }
    state.SetLabel(std::string("1 account, one slot on the record signal against none") +
                   (named ? "" : ", orders without instrument name"));
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
}

// The floor first, then one account before more, so every run finds its ratio base.
BENCHMARK(BM_Floor)->Threads(1)->UseRealTime();
BENCHMARK(BM_DataCenterUpdate)
    ->ArgNames({"slot", "named"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime();
BENCHMARK(BM_RoundRobin)->ArgName("stores")->Arg(10)->Arg(100)->Arg(1000)->UseManualTime();
BENCHMARK(BM_SlotVsNoSlot)->ArgName("named")->Arg(1)->Arg(0)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
