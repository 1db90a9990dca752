// The price refresh loop of an account store.
//
// RefreshTick: one tick for an account of 10,000 positions over 2,000 instruments whose every buffered price
// moved since the last tick: all 2,000 prices are compared with the applied ones and handed to the calculator
// in one batch. The prices are pushed while the clock is paused; the time per iteration is the tick.
//
// BufferPushedPrices: 100,000 pushed prices from 4 threads (25,000 each, over the same 2,000 instruments) into
// one store's buffer; items per second is pushed prices per second.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/TraderCenter.h"

namespace {

using namespace qnservice;

constexpr int kInstruments = 2000;
constexpr int kPositionsPerInstrument = 5;
constexpr int kPushThreads = 4;
constexpr int kPushesPerThread = 25000;

// Opens the quote callback; the store is never initialised, so no timer interferes with the measured ticks.
class CBenchStore : public CAccountData {
public:
    CBenchStore() : CAccountData(1000, ACCOUNT_STARTUP_NORMAL) {}
    using CAccountData::updatePrice;
};

// Takes the batch and counts it, like a calculator that defers its work.
class CCountingCalculator : public ICalculator {
public:
    std::atomic<std::size_t> m_nApplied{0};

    void recalcAccount(const boost::shared_ptr<CAccountData>&, bool) override {}
    void applyPrice(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<CPriceData>&) override
    {
        ++m_nApplied;
    }
    void applyPrices(const boost::shared_ptr<CAccountData>&, const PriceMap& prices) override
    {
        m_nApplied += prices.size();
    }
    void calcPositionStatics(const boost::shared_ptr<CAccountData>&, const std::string&, const std::string&, bool,
                             int) override
    {
    }
    int64_t getCanOrderVolume(CalcParameter&) override { return CALC_UNLIMITED_VOLUME; }
    int64_t getCanOrderVolumeWithOrders(CalcParameter&) override { return CALC_UNLIMITED_VOLUME; }
    int64_t getSingleOpVolume(CalcParameter&) override { return CALC_UNLIMITED_VOLUME; }
    int64_t getOptionCombStrategyCanOrderVolume(const boost::shared_ptr<CAccountData>&, int, int,
                                                const boost::shared_ptr<COptionCombStrategyParam>&,
                                                const std::string&, std::string&) override
    {
        return CALC_UNLIMITED_VOLUME;
    }
    int onDeal(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<CDealDetail>&, bool) override
    {
        return 0;
    }
    void onCompact(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<CStkCompacts>&, bool) override {}
    void onContract(const boost::shared_ptr<CAccountData>&,
                    const boost::shared_ptr<CRepurchaseAgreementContractInfo>&) override
    {
    }
    void onOrder(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<COrderDetail>&) override {}
    boost::shared_ptr<IInstrumentCalculator> getInstrumentCalculator() override
    {
        return boost::shared_ptr<IInstrumentCalculator>();
    }
    int getSecondLegDirection(int direction) override { return direction; }
    double calcDealCommission(const boost::shared_ptr<CDealDetail>&) override { return 0.0; }
    void splitOperations(OperationVolumes&, const boost::shared_ptr<CAccountData>&, const std::string&,
                         const std::string&, const std::vector<int>&, int, double, int64_t) override
    {
    }
    void splitSingleOperation(OperationVolumes&, const boost::shared_ptr<CAccountData>&, const std::string&,
                              const std::string&, int, int, double, int64_t) override
    {
    }
    std::string calcOtcSettleText(const std::string& source, int, int) override { return source; }
};

std::string codeOf(int instrument)
{
    return std::to_string(600000 + instrument);
}

boost::shared_ptr<CPriceData> priceOf(int instrument, double last)
{
    const boost::shared_ptr<CPriceData> price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = 11;
    price->m_strExchangeID = "SH";
    price->m_strInstrumentID = codeOf(instrument);
    price->m_dLastPrice = last;
    price->m_dSettlementPrice = last;
    return price;
}

boost::shared_ptr<CBenchStore> benchStore()
{
    const boost::shared_ptr<CBenchStore> store = boost::make_shared<CBenchStore>();
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 4;  // outside new-calculation mode: the store buffers and ticks itself
    account->m_nPlatformId = 11;
    account->m_strBrokerID = "broker";
    account->m_strAccountID = "8800001";
    store->setAccountInfo(account);
    for (int instrument = 0; instrument < kInstruments; ++instrument) {
        for (int lot = 0; lot < kPositionsPerInstrument; ++lot) {
            const boost::shared_ptr<CPositionDetail> position = boost::make_shared<CPositionDetail>();
            position->m_accountInfo = account;
            position->m_strExchangeID = "SH";
            position->m_strInstrumentID = codeOf(instrument);
            position->m_strTradeID = std::to_string(lot);
            position->m_nVolume = 100;
            store->setData(position);
        }
    }
    return store;
}

void RefreshTick(benchmark::State& state)
{
    const boost::shared_ptr<CCountingCalculator> calculator = boost::make_shared<CCountingCalculator>();
    TraderCenter::instance()->setCalculator(calculator);
    const boost::shared_ptr<CBenchStore> store = benchStore();
    // Two full sets of prices, alternated so that every price of a tick moved against the applied one.
    std::vector<std::vector<boost::shared_ptr<IData>>> rounds(2);
    for (int round = 0; round < 2; ++round) {
        for (int instrument = 0; instrument < kInstruments; ++instrument) {
            rounds[round].push_back(priceOf(instrument, 10.0 + round + instrument * 0.01));
        }
    }
    store->getStructDataSize(RECORD_POSITION_DETAIL);
    std::size_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const boost::shared_ptr<IData>& price : rounds[round % 2]) {
            store->updatePrice(price);
        }
        ++round;
        state.ResumeTiming();
        store->updatePrice();
    }
    if (calculator->m_nApplied != static_cast<std::size_t>(state.iterations()) * kInstruments) {
        state.SkipWithError("a tick did not apply every moved price");
    }
    state.counters["positions"] = store->getStructDataSize(RECORD_POSITION_DETAIL);
    state.counters["prices_per_tick"] = kInstruments;
    TraderCenter::instance()->setCalculator(boost::shared_ptr<ICalculator>());
}
BENCHMARK(RefreshTick)->Unit(benchmark::kMicrosecond);

void BufferPushedPrices(benchmark::State& state)
{
    const boost::shared_ptr<CBenchStore> store = benchStore();
    // Each thread walks the instruments with its own rising prices, so most pushes replace the buffered copy.
    std::vector<std::vector<boost::shared_ptr<IData>>> pushes(kPushThreads);
    for (int thread = 0; thread < kPushThreads; ++thread) {
        for (int push = 0; push < kPushesPerThread; ++push) {
            pushes[thread].push_back(priceOf(push % kInstruments, 10.0 + thread * 0.001 + push));
        }
    }
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kPushThreads; ++thread) {
            threads.emplace_back([&store, &pushes, thread] {
                for (const boost::shared_ptr<IData>& price : pushes[thread]) {
                    store->updatePrice(price);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPushThreads * kPushesPerThread);
    state.counters["threads"] = kPushThreads;
}
BENCHMARK(BufferPushedPrices)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
