// Unpacking a troop block as a load does, against a plain copy of the same block in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "data/troop_records.h"
#include "shell/run_length.h"

namespace {

constexpr std::size_t kRecordSize = kTroopRecordSize;
constexpr std::size_t kRecords = kLargestTroopBlock; // the largest country block: about 240 KB

// Troop-like records: a third unused (all zero); the rest with a few varying fields (unit type,
// place, strength, fuel, ammunition, experience) among long zero stretches.
std::vector<std::uint8_t> troopBlock() {
    std::mt19937 rng(2040);
    std::vector<std::uint8_t> block(kRecords * kRecordSize, 0);
    for (std::size_t r = 0; r < kRecords; ++r) {
        if (rng() % 3 == 0) continue;
        std::uint8_t* rec = block.data() + r * kRecordSize;
        rec[0] = 1;                                      // in use
        rec[2] = static_cast<std::uint8_t>(rng() % 690); // unit type, low byte
        rec[3] = static_cast<std::uint8_t>(rng() % 3);   // unit type, high byte
        rec[4] = 4;                                      // stationed at a base
        rec[6] = static_cast<std::uint8_t>(rng() % 225); // base
        for (std::size_t f = 10; f < 30; f += 2)
            rec[f] = static_cast<std::uint8_t>(rng() % 100); // strength, fuel, ammunition
        rec[40] = static_cast<std::uint8_t>(rng() % 151);    // experience
        for (std::size_t f = 60; f < 68; ++f)
            rec[f] = 0xFF; // unused targets
        rec[90] = static_cast<std::uint8_t>(r);
        rec[91] = static_cast<std::uint8_t>(r >> 8);
    }
    return block;
}

struct PackedTroops {
    std::vector<std::uint8_t> block = troopBlock();
    std::vector<std::uint8_t> packed;
    PackedTroops() {
        packed.resize(block.size());
        packed.resize(static_cast<std::size_t>(
            packRunLength(packed.data(), block.data(), kRunLengthBytes, static_cast<int>(block.size()))));
    }
};

const PackedTroops& troops() {
    static const PackedTroops t;
    return t;
}

void BM_UnpackTroopBlock(benchmark::State& state) {
    const auto& t = troops();
    std::vector<std::uint8_t> out(t.block.size());
    for (auto _ : state) {
        int n = unpackRunLengthLimited(out.data(), t.packed.data(), kRunLengthBytes,
                                       static_cast<int>(t.packed.size()), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.block.size()));
    state.counters["packed_ratio"] =
        static_cast<double>(t.packed.size()) / static_cast<double>(t.block.size());
}
BENCHMARK(BM_UnpackTroopBlock);

void BM_MemcpyTroopBlock(benchmark::State& state) {
    const auto& t = troops();
    std::vector<std::uint8_t> out(t.block.size());
    for (auto _ : state) {
        std::memcpy(out.data(), t.block.data(), t.block.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.block.size()));
}
BENCHMARK(BM_MemcpyTroopBlock);

void BM_PackTroopBlock(benchmark::State& state) {
    const auto& t = troops();
    std::vector<std::uint8_t> out(t.block.size());
    for (auto _ : state) {
        int n = packRunLength(out.data(), t.block.data(), kRunLengthBytes, static_cast<int>(t.block.size()));
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.block.size()));
}
BENCHMARK(BM_PackTroopBlock);

} // namespace
