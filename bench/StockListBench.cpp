// The stock list of a date: a daily-compressed stock-market reply of 5,000 rows, each carrying every column the
// stock row reads, loaded by InstrumentHelper::getStockListByDatetime through a request function that returns it.
//
// Baseline in the same run: inflating the same reply, walking every column of every row once and making one
// empty CInstrumentDetail per row (a record costs several times the walk of its row, so it belongs to the
// floor). Both clocks include releasing the records. Counters: rows per second of both and
// library_over_baseline, the share of the baseline's speed the loader reaches. Logging is switched off: the
// measure is the maps, not the log.

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "market/InstrumentHelper.h"
#include "records/MarketRecords.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "zentar/Zentar.h"

namespace {

using namespace qnservice;

constexpr int kRows = 5000;
constexpr int kCalendarDays = 250;

bson::BSONObj stockRow(int n)
{
    bson::BSONObjBuilder row;
    row.append("0", n + 1);   // SZ 000001 ...
    row.append("1", "股票" + std::to_string(n));
    row.append("2", 1000 + n % 500);
    row.append("5", 100);
    row.append("6", 100);
    row.append("7", static_cast<long long>(1000000000LL + n));
    row.append("8", static_cast<long long>(800000000LL + n));
    row.append("14", 1000000);
    row.append("15", 1000000);
    row.append("16", 1000000);
    row.append("17", 1000000);
    row.append("18", 10);
    row.append("19", "20240101");
    row.append("20", 20200101 + (n % 12) * 100);
    row.append("21", 0);
    row.append("22", "20240102");
    row.append("35", n % 3 == 0 ? 1500 : 0);
    row.append("37", 0);
    row.append("46", 46);
    row.append("49", "");
    row.append("50", 1);
    row.append("52", 0);
    row.append("53", 0);
    row.append("57", "1");
    row.append("59", 5.9);
    row.append("69", 4096);
    row.append("70", 0);
    for (int column = 71; column <= 74; ++column) {
        row.append(std::to_string(column), 500000);
    }
    row.append("92", 1.0);
    for (int column = 95; column <= 98; ++column) {
        row.append(std::to_string(column), 100000);
    }
    for (int column = 106; column <= 109; ++column) {
        row.append(std::to_string(column), 1.5);
    }
    row.append("203", 0);
    return row.obj();
}

bson::BSONObj dailyReply(const std::string& market)
{
    bson::BSONObjBuilder table;
    for (int n = 0; n < kRows; ++n) {
        table.append(std::to_string(n), stockRow(n));
    }
    return zentar::zentarDailyCompress(market, table.obj());
}

double walkRow(const bson::BSONObj& row)
{
    double sum = 0.0;
    for (bson::BSONObjIterator it(row); it.more();) {
        const bson::BSONElement column = it.next();
        if (column.type() == bson::kString) {
            sum += column.valuestrsize();
        } else if (column.isNumber()) {
            sum += column.number();
        }
    }
    return sum;
}

void StockListByDate(benchmark::State& state)
{
    qnlog::center().setLogEnabled(false);
    ConfigCollector::instance()->clear();
    const std::string market = "SZ";
    const bson::BSONObj reply = dailyReply(market);
    const QuoteRequestFunction request = [&reply](bson::BSONObj) { return reply; };
    std::vector<long long> calendar;
    for (int day = 0; day < kCalendarDays; ++day) {
        calendar.push_back(utils::timeToMilliseconds(20230101, 0) + day * 86400000LL);
    }
    const long long asOf = calendar.back();

    double librarySeconds = 0.0;
    double baselineSeconds = 0.0;
    std::vector<boost::shared_ptr<CInstrumentDetail>> instruments;
    instruments.reserve(kRows);
    for (auto _ : state) {
        const auto libraryStart = std::chrono::steady_clock::now();
        InstrumentHelper::getStockListByDatetime(request, instruments, asOf, market, calendar);
        const std::size_t loaded = instruments.size();
        instruments.clear();
        const auto libraryEnd = std::chrono::steady_clock::now();
        if (loaded != static_cast<std::size_t>(kRows)) {
            state.SkipWithError("not every row became an instrument");
            break;
        }

        const auto baselineStart = std::chrono::steady_clock::now();
        const bson::BSONObj table = zentar::zentarDailyDecompress(market, request(bson::BSONObj()));
        double sum = 0.0;
        for (bson::BSONObjIterator it(table); it.more();) {
            sum += walkRow(it.next().embeddedObject());
            instruments.push_back(boost::make_shared<CInstrumentDetail>());
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(instruments.data());
        instruments.clear();
        const auto baselineEnd = std::chrono::steady_clock::now();

        const double library = std::chrono::duration<double>(libraryEnd - libraryStart).count();
        librarySeconds += library;
        baselineSeconds += std::chrono::duration<double>(baselineEnd - baselineStart).count();
        state.SetIterationTime(library);
    }
    const double rows = static_cast<double>(kRows) * static_cast<double>(state.iterations());
    const double libraryRate = rows / librarySeconds;
    const double baselineRate = rows / baselineSeconds;
    state.counters["library_rows_per_s"] = libraryRate;
    state.counters["baseline_rows_per_s"] = baselineRate;
    state.counters["library_over_baseline"] = libraryRate / baselineRate;
}
BENCHMARK(StockListByDate)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
