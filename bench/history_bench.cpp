// The undo history: the heap it takes for 1,000 and for its full 10,000 steps of 64-point profiles, and the
// cost of recording one step (the comparison and the copy every edit pays).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "ui/history.h"

namespace korvel::bench {
namespace {

// A different 64-point profile for every step.
ProfileSnapshot Step(size_t step) {
  ProfileSnapshot profile;
  profile.PointCount = kMaxPoints;
  for (int i = 0; i < kMaxPoints; ++i)
    profile.Points[static_cast<size_t>(i)] = {static_cast<int16_t>((step + static_cast<size_t>(i)) % 128),
                                              static_cast<int16_t>(i * 4)};
  return profile;
}

void HistoryHeap(benchmark::State& state) {
  const auto steps = static_cast<size_t>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks;
    auto history = std::make_unique<History>(ProfileSnapshot{});
    for (size_t step = 1; step <= steps; ++step) history->Record(Step(step));
    bytes = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(history.get());
  }
  state.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
  state.counters["bytes_per_step"] = static_cast<double>(bytes) / static_cast<double>(steps);
}
BENCHMARK(HistoryHeap)->Arg(1000)->Arg(History::kDefaultLimit)->Unit(benchmark::kMillisecond);

// At the limit, so every record also drops the oldest step.
void RecordOneStep(benchmark::State& state) {
  History history(ProfileSnapshot{});
  for (size_t step = 1; step <= History::kDefaultLimit; ++step) history.Record(Step(step));
  size_t step = History::kDefaultLimit;
  for (auto _ : state) benchmark::DoNotOptimize(history.Record(Step(++step)));
}
BENCHMARK(RecordOneStep);

}  // namespace
}  // namespace korvel::bench

BENCHMARK_MAIN();
