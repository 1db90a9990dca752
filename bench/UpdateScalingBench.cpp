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

}  // namespace

BENCHMARK_MAIN();
