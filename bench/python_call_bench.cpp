// The C++ side of python_bench.py: the calls korvel.position_map makes for a 64-point profile (shape
// the input, build its grid, fill every texel's exact point), into a fresh buffer as the module's array
// is. The profile goes out in the context, so the Python side maps the same points.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>
#include <vector>

#include "cli/profile_input.h"
#include "formats/map_texels.h"
#include "geometry/map_grid.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

const std::vector<ProfilePoint> kProfile = TypicalProfile(64);

void BM_PositionMap(benchmark::State& state) {
  for (auto _ : state) {
    const auto shaped = ShapeInput(kProfile, {}, ProfileFileKind::Document, {}, {});
    const ShapedInput& input = std::get<ShapedInput>(shaped);
    const SurfaceGrid grid = MapGrid(input.Points, input.Grid);
    std::vector<double> values(grid.Rows.size() * static_cast<size_t>(grid.Columns) * 3);
    ExactValues(PositionTexels(grid), values);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_PositionMap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  std::string points;
  for (const korvel::ProfilePoint& p : korvel::bench::kProfile) points += std::to_string(p.X) + " " + std::to_string(p.Y) + ";";
  benchmark::AddCustomContext("profile", points);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
