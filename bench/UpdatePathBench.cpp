// Records per second through CAccountData::updateData, on one store from 1 and 4 threads, with 0, 1 and 8
// subscribers, unregistered or registered and initialised (the data-center signal is raised). The baseline files
// the same records into a std::map under a mutex; each update-path run reports its rate against the baseline of
// the same thread count as the counter "vs_map", and each 4-thread run its total rate against the 1-thread run
// of the same arguments as "vs_1_thread" (one store fed from 4 threads against from 1).

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "records/OrderRecords.h"
#include "tradercenter/TraderCenter.h"

namespace {

using namespace qnservice;

// Has to stay a power of two, because the loops pick a record with i++ & (kRecordsPerThread - 1).
// With 1024 the mask is 1023, so index 1023 is followed by 1024 & 1023 = 0 and the set starts
// over.
constexpr int kRecordsPerThread = 1024;
// Number of record sets built per run. A thread takes the set at its own index, so a Threads(n)
// registration above this value would index past the end.
constexpr int kMaxThreads = 4;

// Keeps the stores by account key behind a reader-writer lock. An account that was not added
// yields a null pointer, which is how the unsignalled runs look from here.
class CBenchDataCenter : public IDataCenter {
public:
    boost::shared_ptr<CAccountData> getAccount(const std::string& accountKey) override
    {
        // Shared, so lookups from several feeding threads do not block each other; only addAccount
        // excludes them.
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        const auto it = m_accounts.find(accountKey);
        return it == m_accounts.end() ? boost::shared_ptr<CAccountData>() : it->second;
    }
    void addAccount(const std::string& accountKey, const boost::shared_ptr<CAccountData>& store)
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        m_accounts[accountKey] = store;
    }

private:
    std::shared_mutex m_mutex;
    std::map<std::string, boost::shared_ptr<CAccountData>> m_accounts;
};

boost::shared_ptr<CAccountInfo> benchAccount()
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 2;
    account->m_nPlatformId = 11;
    account->m_strBrokerID = "broker";
    account->m_strAccountID = "8800001";
    return account;
}

// Distinct orders per thread, so threads update different records of the same type.
std::vector<std::vector<boost::shared_ptr<IData>>> makeRecords(const boost::shared_ptr<CAccountInfo>& account)
{
    std::vector<std::vector<boost::shared_ptr<IData>>> records(kMaxThreads);
    for (int t = 0; t < kMaxThreads; ++t) {
        for (int i = 0; i < kRecordsPerThread; ++i) {
            const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
            order->m_accountInfo = account;
            order->m_strExchangeID = "SH";
            order->m_strInstrumentID = "600000";
            // The ids of two threads cannot meet while kRecordsPerThread stays below 1000000:
            // thread 0 ends at 1023, thread 2 starts at 2000000.
            order->m_strOrderSysID = std::to_string(t * 1000000 + i);
            records[t].push_back(order);
        }
    }
    return records;
}

// Shared by the threads of one run; rebuilt by thread 0 before the loop (threads meet at the loop's start).
struct CRun {
    std::vector<std::vector<boost::shared_ptr<IData>>> records;
    boost::shared_ptr<CAccountData> store;
    std::vector<boost::shared_ptr<CAccountData::SubRequest>> handles;
    boost::shared_ptr<CBenchDataCenter> dataCenter;
    // Guards baselineMap, which all threads of a baseline run write to.
    std::mutex baselineMutex;
    std::map<int, std::map<uint64_t, boost::shared_ptr<IData>>> baselineMap;
    // Taken by thread 0 as the last step of its setup, so building the records and the store stays
    // out of the rate.
    std::chrono::steady_clock::time_point start;
};
CRun* g_run = nullptr;
// The library may call a benchmark several times with growing iteration counts; each call
// overwrites the rate, so the last one remains.
std::map<int, double> g_baselineRate;   // records per second, by thread count
std::map<std::pair<int, bool>, double> g_oneThreadRate;  // by (subscribers, signalled)

// Takes the second id of the pair, or the first when the second is -1.
int typeIdOf(const IData& data)
{
    const std::pair<int, int> des = data.getStructDes();
    return des.second != -1 ? des.second : des.first;
}

// Total rate over all threads: iterations() counts one thread's passes, so 1000 iterations on 4
// threads in 0.002 s give 2,000,000 per second. Returns 0 when no time has passed, which the ratio
// code treats as no base.
double finishRate(benchmark::State& state)
{
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_run->start).count();
    return seconds > 0 ? double(state.iterations()) * state.threads() / seconds : 0.0;
}

void BM_BaselineMap(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        delete g_run;
        g_run = new CRun();
        g_run->records = makeRecords(benchAccount());
        g_run->start = std::chrono::steady_clock::now();
    }
    const std::vector<boost::shared_ptr<IData>>* mine = nullptr;
    size_t i = 0;
    for (auto _ : state) {
        // Looked up inside the loop because g_run is only certain to be rebuilt once the threads
        // have met at its start; before that, another thread could read the previous run's
        // pointer.
        if (mine == nullptr) {
            mine = &g_run->records[state.thread_index()];
        }
        const boost::shared_ptr<IData>& record = (*mine)[i++ & (kRecordsPerThread - 1)];
        const int typeId = typeIdOf(*record);
        const uint64_t hashKey = record->getHashKey(0);
        // Taken after the type id and hash are computed, so only the filing itself is serialised.
        std::lock_guard<std::mutex> lock(g_run->baselineMutex);
        // After a thread's first 1024 passes its keys all exist, and the assignment replaces
        // entries instead of adding them.
        g_run->baselineMap[typeId][hashKey] = record;
    }
    // Each thread reports its own count and the library adds them up.
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        g_baselineRate[state.threads()] = finishRate(state);
    }
}

void BM_UpdatePath(benchmark::State& state)
{
    const int subscribers = int(state.range(0));
    const bool signalled = state.range(1) != 0;
    if (state.thread_index() == 0) {
        delete g_run;
        g_run = new CRun();
        const boost::shared_ptr<CAccountInfo> account = benchAccount();
        g_run->records = makeRecords(account);
        g_run->store = boost::make_shared<CAccountData>(2147483647, ACCOUNT_STARTUP_NORMAL);
        g_run->store->setAccountInfo(account);
        for (int s = 0; s < subscribers; ++s) {
            g_run->handles.push_back(g_run->store->subscribe(
                RECORD_ORDER_DETAIL, "", [](const boost::shared_ptr<IData>& record) { benchmark::DoNotOptimize(record.get()); }));
        }
        g_run->dataCenter = boost::make_shared<CBenchDataCenter>();
        // Connected in every run, signalled or not, so the two variants differ only in the
        // registration and initialisation below.
        g_run->dataCenter->onDataUpdate.connect(
            [](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData> record, utils::QNError) {
                benchmark::DoNotOptimize(record.get());
            });
        TraderCenter::instance()->setDataCenter(g_run->dataCenter);
        if (signalled) {
            g_run->dataCenter->addAccount(account->getKey(), g_run->store);
            g_run->store->setCloseInitiaized(true);
        }
        g_run->start = std::chrono::steady_clock::now();
    }
    const std::vector<boost::shared_ptr<IData>>* mine = nullptr;
    size_t i = 0;
    for (auto _ : state) {
        if (mine == nullptr) {
            mine = &g_run->records[state.thread_index()];
        }
        g_run->store->updateData((*mine)[i++ & (kRecordsPerThread - 1)], false);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        const double rate = finishRate(state);
        // Uses find, so a run whose baseline was filtered out simply carries no vs_map counter.
        const auto baseline = g_baselineRate.find(state.threads());
        if (baseline != g_baselineRate.end() && baseline->second > 0) {
            state.counters["vs_map"] = rate / baseline->second;
        }
        const std::pair<int, bool> args(subscribers, signalled);
        // The 1-thread run stores the base for its arguments. If it did not run, operator[] below
        // inserts 0 and vs_1_thread is left out.
        if (state.threads() == 1) {
            g_oneThreadRate[args] = rate;
        } else if (g_oneThreadRate[args] > 0) {
            state.counters["vs_1_thread"] = rate / g_oneThreadRate[args];
        }
        state.SetLabel(std::to_string(subscribers) + (subscribers == 1 ? " subscriber, " : " subscribers, ") +
                       (signalled ? "registered and initialised" : "not registered"));
    }
}

// The baselines first, so every update-path run finds its ratio base.
BENCHMARK(BM_BaselineMap)->Threads(1)->Threads(4)->UseRealTime();
// Six argument pairs at two thread counts make twelve runs. The thread counts must match those of
// the baseline for vs_map to appear, and 1 has to come before 4 for vs_1_thread.
BENCHMARK(BM_UpdatePath)
    ->ArgNames({"subs", "signal"})
    ->ArgsProduct({{0, 1, 8}, {0, 1}})
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
