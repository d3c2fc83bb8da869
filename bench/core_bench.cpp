// The core's two computations at 2, 16 and 64 points.

#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace korvel::bench

BENCHMARK_MAIN();
