#include "bench/BenchFixtures.h"
#include "shading/SharedFactorTables.h"

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and mapped ones
}

// Memory and update time of count maps with the spans a user starts from
// (gamma 0.2, hue 15 degrees, saturation 10 %), all equal or every map's
// three spans its own. "tables_bytes" is what the factor tables of all of
// them hold, "per_map_bytes" the heap each map takes beyond that (the map,
// its parameter block and its share of nothing else; no sub-maps),
// "update_us" one map's first update, tables included.
void BM_FactorTableMemory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool different = state.range(1) != 0;
    double tablesBytes = 0.0;
    double perMapBytes = 0.0;
    std::chrono::duration<double> updating{0};
    // The first map of the process also sets up what every map shares.
    static_cast<Quiltra*>(quiltraDesc.Create(FALSE))->DeleteMe();
    for (auto _ : state) {
        const std::size_t heapBefore = heapInUse();
        const std::size_t tablesBefore = SharedFactorTableBytes();
        std::vector<Quiltra*> maps;
        for (int i = 0; i < count; ++i) {
            Quiltra* map = static_cast<Quiltra*>(quiltraDesc.Create(FALSE));
            IParamBlock2* block = map->GetParamBlock(0);
            const float step = different ? static_cast<float>(i) : 0.0f;
            block->SetValue(rnd_gamma, 0, 0.2f + step * 0.0001f);
            block->SetValue(rnd_hue, 0, 15.0f + step * 0.01f);
            block->SetValue(rnd_sat, 0, 10.0f + step * 0.01f);
            const auto start = std::chrono::steady_clock::now();
            Interval valid = FOREVER;
            map->Update(0, valid);
            updating += std::chrono::steady_clock::now() - start;
            maps.push_back(map);
        }
        const double tables = static_cast<double>(SharedFactorTableBytes() - tablesBefore);
        tablesBytes = tables;
        perMapBytes = (static_cast<double>(heapInUse() - heapBefore) - tables) / count;
        for (Quiltra* map : maps) {
            map->DeleteMe();
        }
    }
    state.counters["maps"] = count;
    state.counters["tables_bytes"] = tablesBytes;
    state.counters["tables_per_map_bytes"] = tablesBytes / count;
    state.counters["per_map_bytes"] = perMapBytes;
    state.counters["update_us"] =
        updating.count() * 1e6 / (static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_FactorTableMemory)
    ->ArgsProduct({{1, 100, 1000}, {0, 1}})
    ->ArgNames({"maps", "different"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
