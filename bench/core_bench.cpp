// The core's two computations at 2, 16 and 64 points, and the smoothing of a profile.

#include <benchmark/benchmark.h>

#include "geometry/curve_sampling.h"
#include "geometry/projection.h"
#include "geometry/texture.h"
#include "geometry/wireframe.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

void BM_PositionMap(benchmark::State& state) {
  const std::vector<ProfilePoint> profile = TypicalProfile(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(PositionMap(profile));
  state.SetItemsProcessed(state.iterations() * state.range(0) * 64);  // pixels
}
BENCHMARK(BM_PositionMap)->Arg(2)->Arg(16)->Arg(64);

void BM_WireframeSegments(benchmark::State& state) {
  const std::vector<ProfilePoint> profile = TypicalProfile(static_cast<int>(state.range(0)));
  View view;
  view.ViewElevation = ElevationFromSlider(kTypicalElevationDegrees);
  const ProfilePoint center{240, 276};
  for (auto _ : state) benchmark::DoNotOptimize(WireframeSegments(profile, view, center));
  state.SetItemsProcessed(state.iterations() * (65 * state.range(0) + 64 * (state.range(0) - 1)));  // segments
}
BENCHMARK(BM_WireframeSegments)->Arg(2)->Arg(16)->Arg(64);

// The editor's smoothing at its default count, of a typical profile and of the longest curve the canvas
// allows: 64 points zigzagging between the axis and the right edge, each span measured in the most pieces.
void BM_SmoothProfile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<ProfilePoint> profile = TypicalProfile(count);
  if (state.range(1) == 1)
    for (int i = 0; i < count; ++i)
      profile[static_cast<size_t>(i)] = {static_cast<int16_t>(i % 2 == 0 ? 0 : 127),
                                         static_cast<int16_t>(255 * i / (count - 1))};
  for (auto _ : state) benchmark::DoNotOptimize(SmoothProfile(profile, std::nullopt));
}
BENCHMARK(BM_SmoothProfile)
    ->ArgNames({"points", "zigzag"})
    ->Args({8, 0})
    ->Args({64, 0})
    ->Args({64, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvel::bench

BENCHMARK_MAIN();
