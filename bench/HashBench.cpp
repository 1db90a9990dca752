// Throughput of utils::hash (the record-key hash) against two baselines on the same inputs:
//   ByteTable - the classic one-table-lookup-per-byte CRC-64, written here;
//   IsaL      - ISA-L's crc64_jones_refl (carry-less-multiply folding), turned into the same CRC.
// Sizes: 8 to 256 bytes (record keys are 16 to 64) and 64 KiB.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <isa-l/crc64.h>

#include "utils/Hash.h"

namespace {

using ByteTable = std::array<uint64_t, 256>;

ByteTable makeByteTable()
{
    ByteTable table{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ utils::kCrc64JonesReflected : crc >> 1;
        }
        table[i] = crc;
    }
    return table;
}

const ByteTable kByteTable = makeByteTable();

uint64_t byteTableCrc(uint64_t crc, const unsigned char* p, std::size_t length)
{
    while (length--) {
        crc = kByteTable[(crc ^ *p++) & 0xff] ^ (crc >> 8);
    }
    return crc;
}

// A few different buffers of each size, cycled, so that no run hashes one cached constant.
std::vector<std::string> makeInputs(std::size_t size)
{
    std::mt19937_64 random(size);
    std::vector<std::string> inputs(8);
    for (std::string& input : inputs) {
        input.resize(size);
        for (char& c : input) {
            c = static_cast<char>(random());
        }
    }
    return inputs;
}

template <typename Hasher>
void runHash(benchmark::State& state, Hasher hasher)
{
    const std::vector<std::string> inputs = makeInputs(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& input = inputs[next++ & 7];
        benchmark::DoNotOptimize(hasher(input));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_UtilsHash(benchmark::State& state)
{
    runHash(state, [](const std::string& s) { return utils::hash(s); });
}

void BM_ByteTable(benchmark::State& state)
{
    runHash(state, [](const std::string& s) {
        return byteTableCrc(0, reinterpret_cast<const unsigned char*>(s.data()), s.size());
    });
}

void BM_IsaL(benchmark::State& state)
{
    runHash(state, [](const std::string& s) {
        return ~crc64_jones_refl(~uint64_t{0}, reinterpret_cast<const unsigned char*>(s.data()), s.size());
    });
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t size : {8, 16, 32, 64, 128, 256, 64 * 1024}) {
        b->Arg(size);
    }
}

}  // namespace

BENCHMARK(BM_UtilsHash)->Apply(sizes);
BENCHMARK(BM_ByteTable)->Apply(sizes);
BENCHMARK(BM_IsaL)->Apply(sizes);

BENCHMARK_MAIN();
