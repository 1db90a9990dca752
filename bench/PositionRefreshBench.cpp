// Valuation of positions from prices: 2,000 holdings on 2,000 instruments, each refreshed with a new price
// record, fee record and settings per iteration, for stock holdings (broker type 2) and futures holdings (broker
// type 1, with a registered store holding exchange statuses and the trade days of "SF" and "IF"). The position
// details go through CPositionDetailHelper::refresh, the statistics records of the same instruments through
// CPositionStaticsHelper::refreshByPrice.
//
// The baseline runs in the same iteration over the same holdings and prices: it looks each instrument up once
// through the data center, takes its tick and, for futures, both trade days and the store's exchange status, then
// puts the price on the tick and computes value and profit. Counters: ns per holding of the refresh and of the
// baseline, holdings per second, and refresh_vs_baseline, the ratio of the two times. DEBUG is off, as in
// production, so disabled log lines cost only their level test.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/CPositionStaticsHelper.h"
#include "record/NumberHelper.h"
#include "records/Records.h"
#include "tradercenter/MemoryInstrumentCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/LogCenter.h"

namespace {

using namespace qnservice;

// Each vector in CBench that is indexed by holding has this length, and index i means the same
// instrument in all of them.
constexpr int kHoldings = 2000;
// Two prepared sets of prices, fees and settings take turns, so consecutive refreshes of one
// holding never get the same price record or the same last price.
constexpr int kRounds = 2;

// The parameters in which the stock and futures runs differ. Code that needs to tell them apart
// tests brokerType == 1; anything else takes the stock branch.
struct CKind {
    int brokerType;
    const char* market;
    int multiple;
    double tick;
};

const CKind kStock = {2, "SH", 1, 0.01};
const CKind kFutures = {1, "SF", 5, 10.0};

// Gives each index its own code within a kind: i = 5 yields "cu10005" for futures and "600005" for
// stock. Instruments and prices are matched to holdings by these codes, so they must stay
// distinct.
std::string codeOf(const CKind& kind, int i)
{
    return kind.brokerType == 1 ? "cu" + std::to_string(10000 + i) : std::to_string(600000 + i);
}

// What the bare loop writes, so the compiler keeps its arithmetic.
struct CBareValue {
    // The price is written on each pass; value and profit are written only when the market counts
    // as open, and otherwise keep their earlier numbers.
    double lastPrice = 0.0;
    double value = 0.0;
    double profit = 0.0;
};

// The whole state of one run. Prices and fees are indexed first by round and then by holding,
// settings by round alone. The details, statistics and bare results lie side by side, so one
// set-up serves both kinds of refresh.
struct CBench {
    boost::shared_ptr<DataCenter> dataCenter;
    boost::shared_ptr<CAccountData> store;
    boost::shared_ptr<CAccountInfo> account;
    std::vector<CPositionDetail> holdings;
    std::vector<CPositionStatics> statics;
    std::vector<CBareValue> bare;
    std::vector<std::vector<boost::shared_ptr<CPriceData>>> prices;
    std::vector<std::vector<boost::shared_ptr<CInstrumentFee>>> fees;
    std::vector<boost::shared_ptr<CCalcInfo>> settings;
};

// Builds everything the timed loop reads, so that no record is created on the clock. It expects a
// freshly constructed CBench, because most vectors are filled by push_back and a second call would
// append to them.
void setUp(CBench& b, const CKind& kind)
{
    TraderCenter::instance()->resetToDefaults();
    log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());
    // Set separately from the root because a log4cxx logger with a level of its own does not
    // follow the root's level.
    g_QNStdLogger->setLevel(log4cxx::Level::getWarn());

    b.dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(b.dataCenter);
    b.account = boost::make_shared<CAccountInfo>();
    b.account->m_nBrokerType = kind.brokerType;
    b.account->m_nPlatformId = 11;
    b.account->m_strBrokerID = "broker";
    b.account->m_strAccountID = "8800001";
    b.store = boost::make_shared<CAccountData>(2147483647, ACCOUNT_STARTUP_NORMAL);
    b.store->setAccountInfo(b.account);
    // The key is asked for only after the broker, platform and account fields have been filled in
    // above.
    b.dataCenter->addAccount(b.account->getKey(), b.store);

    std::vector<boost::shared_ptr<CInstrumentDetail>> instruments;
    for (int i = 0; i < kHoldings; ++i) {
        const auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = kind.market;
        instrument->InstrumentID = codeOf(kind, i);
        instrument->ProductID = kind.brokerType == 1 ? "cu" : "";
        instrument->VolumeMultiple = kind.multiple;
        instrument->PriceTick = kind.tick;
        instrument->DayCountFromIPO = 100;
        instrument->NightTrading = true;
        instruments.push_back(instrument);

        CPositionDetail holding;
        holding.m_accountInfo = b.account;
        holding.m_strExchangeID = kind.market;
        holding.m_strInstrumentID = instrument->InstrumentID;
        holding.m_strTradeID = std::to_string(i);
        holding.m_nVolume = 100 + i;
        // Futures open prices rise by 1 per index while their tick is 10, so most of them lie off
        // the tick; stock prices rise by exactly one tick of 0.01.
        holding.m_dOpenPrice = kind.brokerType == 1 ? 60000.0 + i : 10.0 + i * 0.01;
        holding.m_dLastSettlementPrice = holding.m_dOpenPrice;
        // Cost includes the contract multiple: futures holding 5 has 60005 * 105 * 5 = 31,502,625,
        // stock holding 5 has 10.05 * 105 * 1 = 1055.25.
        holding.m_dOpenCost = holding.m_dOpenPrice * holding.m_nVolume * kind.multiple;
        // Even indexes are today's positions and odd ones are older, so both cases occur equally
        // often in each pass.
        holding.m_bIsToday = (i % 2) == 0;
        b.holdings.push_back(holding);

        // The statistics record repeats the volume, prices and cost of the detail with the same
        // index, which lets the one baseline serve as the yardstick for both refreshes.
        CPositionStatics record;
        record.m_accountInfo = b.account;
        record.m_strExchangeID = kind.market;
        record.m_strInstrumentID = instrument->InstrumentID;
        record.m_nVolume = holding.m_nVolume;
        record.m_dAvgPrice = holding.m_dOpenPrice;
        record.m_dOpenPrice = holding.m_dOpenPrice;
        record.m_dPositionCost = holding.m_dOpenCost;
        record.m_dReferencePrice = holding.m_dOpenPrice;
        record.m_dMargin = holding.m_dOpenCost * 0.1;
        record.m_bIsToday = holding.m_bIsToday;
        b.statics.push_back(record);
    }
    // bareValuation dereferences the instrument it looks up, so each holding's instrument has to
    // be registered before the first pass.
    TraderCenter::instance()->getInstCenter()->updateInstruments(instruments);
    b.bare.resize(kHoldings);

    if (kind.brokerType == 1) {
        std::vector<boost::shared_ptr<CExchangeDetail>> exchanges;
        // Both markets get the same trade day, so the baseline's comparison of the two days comes
        // out equal.
        for (const char* market : {"SF", "IF"}) {
            const auto exchange = boost::make_shared<CExchangeDetail>();
            exchange->m_strExchangeID = market;
            exchange->m_strTradeDay = "20240105";
            exchanges.push_back(exchange);
        }
        b.dataCenter->setExchanges(exchanges);
        // The holdings are all on "SF"; the other statuses only give the store more than one
        // entry. '2' differs from the '6' that bareValuation treats as closed, so its arithmetic
        // runs for each futures holding.
        for (const char* market : {"SF", "IF", "DF", "ZF"}) {
            const auto status = boost::make_shared<CExchangeStatus>();
            status->ExchangeID = market;
            status->Status = '2';
            b.store->updateData(status, false);
        }
    }

    b.prices.resize(kRounds);
    b.fees.resize(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        const auto calc = boost::make_shared<CCalcInfo>();
        // Character arithmetic: round 0 stores '1' and round 1 stores '2', so the settings change
        // along with the prices.
        calc->m_nMarginPriceType = '1' + round;
        b.settings.push_back(calc);
        for (int i = 0; i < kHoldings; ++i) {
            const CPositionDetail& holding = b.holdings[i];
            const auto price = boost::make_shared<CPriceData>();
            price->m_nPlatformId = kind.brokerType == 1 ? 20001 : 10000;
            price->m_strExchangeID = kind.market;
            price->m_strInstrumentID = holding.m_strInstrumentID;
            // The last price is 1.23% above the open price in round 0 and 2.46% in round 1.
            // Futures holding 0 gets 60738 and then 61476, neither a multiple of its tick of 10,
            // so putting the price on the tick has work to do.
            price->m_dLastPrice = holding.m_dOpenPrice * (1.0 + 0.0123 * (round + 1));
            price->m_dPreSettlementPrice = holding.m_dOpenPrice;
            price->m_dBidPrice[0] = price->m_dLastPrice;
            price->m_dAskPrice[0] = price->m_dLastPrice;
            b.prices[round].push_back(price);

            const auto fee = boost::make_shared<CInstrumentFee>();
            fee->m_instrumentDetail = instruments[i];
            fee->m_accountInfo = b.account;
            const auto rates = boost::make_shared<CMarginRateDetail>();
            // The money ratio is 0.10 in round 0 and 0.11 in round 1, so the fee record changes in
            // content too, not just in address.
            rates->m_dLongMarginRatioByMoney = rates->m_dShortMarginRatioByMoney = 0.1 + 0.01 * round;
            rates->m_dLongMarginRatioByVolume = rates->m_dShortMarginRatioByVolume = 0.0;
            // The three entries point to one shared record; changing the rates through one of them
            // would change all three.
            fee->m_vecMarginRates = {rates, rates, rates};
            b.fees[round].push_back(fee);
        }
    }
}

// The bare loop: one instrument look-up, its tick, the futures market state, the arithmetic.
void bareValuation(CBench& b, const CKind& kind, int round)
{
    IDataCenter& dataCenter = *b.dataCenter;
    for (int i = 0; i < kHoldings; ++i) {
        const CPositionDetail& holding = b.holdings[i];
        const CPriceData& price = *b.prices[round][i];
        const boost::shared_ptr<CInstrumentDetail> instrument =
            dataCenter.getInstrument(holding.m_strExchangeID, holding.m_strInstrumentID);
        const double tick = instrument->PriceTick;
        bool open = true;
        if (kind.brokerType == 1) {
            // Both days are asked for again for each holding rather than once before the loop, so
            // the baseline's figure per holding contains these look-ups.
            const bool sameDay = dataCenter.getMarketTradeDay("SF") == dataCenter.getMarketTradeDay("IF");
            const boost::shared_ptr<CExchangeStatus> status =
                b.store->getExchangeStatus(holding.m_strExchangeID, holding.m_strInstrumentID);
            // Night trading makes up for differing trade days, but a status of '6' closes the
            // market in either case. A missing status counts as open.
            open = (sameDay || instrument->NightTrading) && !(status && status->Status == '6');
        }
        CBareValue& out = b.bare[i];
        out.lastPrice = roundToStep(price.m_dLastPrice, tick);
        const double multiple = instrument->VolumeMultiple;
        if (open) {
            // With 100 units opened at 60000, a price of 60740 and a multiple of 5, value is 100 *
            // 60740 * 5 = 30,370,000 and profit is 740 * 100 * 5 = 370,000.
            out.value = holding.m_nVolume * out.lastPrice * multiple;
            out.profit = (out.lastPrice - holding.m_dOpenPrice) * holding.m_nVolume * multiple;
        }
    }
    benchmark::DoNotOptimize(b.bare.data());
}

// One refresh of every position of the round.
void refreshDetails(CBench& b, int round)
{
    // The same records are refreshed again on each iteration without being reset, so a pass starts
    // from what the previous one left in them.
    for (int i = 0; i < kHoldings; ++i) {
        CPositionDetailHelper::refresh(b.holdings[i], b.prices[round][i], b.fees[round][i], b.settings[round], false);
    }
    benchmark::DoNotOptimize(b.holdings.data());
}

void refreshStatics(CBench& b, int round)
{
    // Static, so that the string argument is constructed on the first call only and not once per
    // holding or per pass.
    static const std::string kUnused;
    for (int i = 0; i < kHoldings; ++i) {
        CPositionStaticsHelper::refreshByPrice(b.statics[i], b.prices[round][i], b.fees[round][i], b.settings[round],
                                               kUnused, false);
    }
    benchmark::DoNotOptimize(b.statics.data());
}

// Runs one kind of holding through the refresh passed in. The set-up lies before the loop and is
// not timed; the refresh and the baseline are clocked separately within each iteration, so slow
// changes in machine load touch both.
void refreshRun(benchmark::State& state, const CKind& kind, void (*refresh)(CBench&, int))
{
    CBench b;
    setUp(b, kind);
    double refreshSeconds = 0.0;
    double bareSeconds = 0.0;
    int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        refresh(b, round);
        // One reading ends the refresh and starts the baseline, so no untimed work falls between
        // them.
        const auto middle = std::chrono::steady_clock::now();
        bareValuation(b, kind, round);
        const auto end = std::chrono::steady_clock::now();
        const double refreshed = std::chrono::duration<double>(middle - start).count();
        refreshSeconds += refreshed;
        bareSeconds += std::chrono::duration<double>(end - middle).count();
        // Only the refresh is reported as the iteration's time; the baseline's time reaches the
        // output through the counters alone.
        state.SetIterationTime(refreshed);
        // Alternates 0, 1, 0, 1, and must stay below kRounds because it indexes prices, fees and
        // settings directly.
        round = (round + 1) % kRounds;
    }
    const double holdings = static_cast<double>(state.iterations()) * kHoldings;
    state.SetItemsProcessed(static_cast<int64_t>(holdings));
    // The divisions below need at least one iteration and a measurable baseline time; otherwise
    // the counters are left out.
    if (holdings > 0 && bareSeconds > 0) {
        // Seconds to nanoseconds per holding: 3 iterations make 6000 holdings, so 0.0012 s in
        // total gives 200 ns.
        state.counters["refresh_ns_per_holding"] = refreshSeconds * 1e9 / holdings;
        state.counters["baseline_ns_per_holding"] = bareSeconds * 1e9 / holdings;
        state.counters["holdings_per_s"] = holdings / refreshSeconds;
        // Above 1 the refresh takes longer than the baseline; 2.0 means twice the time for the
        // same holdings.
        state.counters["refresh_vs_baseline"] = refreshSeconds / bareSeconds;
    }
    // TraderCenter is shared by the whole process and was given this run's data center, so it is
    // reset before b goes out of scope and the next run begins.
    TraderCenter::instance()->resetToDefaults();
}

void StockHoldings(benchmark::State& state)
{
    refreshRun(state, kStock, refreshDetails);
}
// UseManualTime is what makes the library use the SetIterationTime value; without it the
// baseline's share of the loop would count as well.
BENCHMARK(StockHoldings)->UseManualTime()->Unit(benchmark::kMicrosecond);

void FuturesHoldings(benchmark::State& state)
{
    refreshRun(state, kFutures, refreshDetails);
}
BENCHMARK(FuturesHoldings)->UseManualTime()->Unit(benchmark::kMicrosecond);

void StockStatistics(benchmark::State& state)
{
    refreshRun(state, kStock, refreshStatics);
}
BENCHMARK(StockStatistics)->UseManualTime()->Unit(benchmark::kMicrosecond);

void FuturesStatistics(benchmark::State& state)
{
    refreshRun(state, kFutures, refreshStatics);
}
BENCHMARK(FuturesStatistics)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs the four registered benchmarks in one process; they share TraderCenter
// and the log levels, hence the reset around each run.
BENCHMARK_MAIN();
