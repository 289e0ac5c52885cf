#include "bench/BenchFixtures.h"
#include "host/bitmaps/BitmapWarnings.h"
#include "host/windows/FileDialog.h"

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Names no map of this run has opened yet, so that every open is a first
// open: new bitmap textures, first pushes of filtering and blur, files
// looked up for the first time. None of them exists; no image is decoded.
std::vector<std::string> freshFileNames(int count) {
    static int batch = 0;
    ++batch;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("tile " + std::to_string(batch) + "-" + std::to_string(i) + ".png");
    }
    return names;
}

// The warnings of the missing files counted, not printed.
class QuietWarnings {
  public:
    QuietWarnings() {
        SetBitmapWarningHandler([](const std::string&, const std::string&) {});
    }
    ~QuietWarnings() { SetBitmapWarningHandler(nullptr); }
};

// "Open files" with count names into a new map, through the file dialog:
// one bitmap texture per name made and appended, the update, and the map
// deleted. "per_file" (seconds) should stay flat as the count grows.
template <typename Timer>
void openFirstTime(int count, Timer& timer) {
    const std::vector<std::string> names = freshFileNames(count);
    Quiltra* map = static_cast<Quiltra*>(quiltraDesc.Create(FALSE));
    timer.start();
    PickInNextFileDialog("/textures/floor", names);
    map->OpenFiles(nullptr);
    timer.stop();
    map->DeleteMe();
}

class StateTimer {
  public:
    explicit StateTimer(benchmark::State& s) : state(s) {}
    void start() { state.ResumeTiming(); }
    void stop() { state.PauseTiming(); }

  private:
    benchmark::State& state;
};

void BM_OpenFiles(benchmark::State& state) {
    const QuietWarnings quiet;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        StateTimer timer(state);
        openFirstTime(count, timer);
        state.ResumeTiming();
    }
    state.counters["per_file"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenFiles)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

class ClockTimer {
  public:
    void start() { begun = std::chrono::steady_clock::now(); }
    void stop() { total += std::chrono::steady_clock::now() - begun; }

    std::chrono::steady_clock::time_point begun;
    std::chrono::duration<double> total{0};
};

// First opens of 10,000 names against 1,000 in the same iterations
// (target: ratio at most 12).
void BM_OpenFilesScaling(benchmark::State& state) {
    const QuietWarnings quiet;
    ClockTimer few;
    ClockTimer many;
    for (auto _ : state) {
        const std::chrono::duration<double> before = many.total;
        openFirstTime(1000, few);
        openFirstTime(10000, many);
        state.SetIterationTime((many.total - before).count());
    }
    state.counters["ratio_10000_to_1000"] = many.total.count() / few.total.count();
}
BENCHMARK(BM_OpenFilesScaling)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
