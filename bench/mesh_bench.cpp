// The mesh of a 64-point profile and its files, built in memory, and meshes of square grids up to
// 4096 x 4096. mesh_against_three.py runs the OBJ
// case against three.js and reads the profile from this program's context.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cmath>
#include <malloc.h>
#include <string>

#include "formats/mesh_gltf.h"
#include "formats/mesh_obj.h"
#include "formats/mesh_ply.h"
#include "geometry/mesh.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

const std::vector<ProfilePoint> kProfile = TypicalProfile(64);

void BM_SurfaceMesh(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SurfaceMesh(kProfile, {}));
}
BENCHMARK(BM_SurfaceMesh)->Unit(benchmark::kMicrosecond);

// A square grid of n x n: the time should grow with the vertices, n^2, and no faster; the per-vertex
// counter shows whether it does.
void BM_GridMesh(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SurfaceGrid grid;
  grid.Columns = n;
  grid.Angles = ColumnAngles::Multiples;
  for (int i = 0; i < n; ++i)
    grid.Rows.push_back({60 + 40 * std::sin(4.0 * i / n), 250 - 240.0 * i / (n - 1)});
  // Untimed: the first build also pays for its fresh pages (see main).
  benchmark::DoNotOptimize(SurfaceMesh(grid, {MeshPositions::Exact, false}));
  for (auto _ : state) benchmark::DoNotOptimize(SurfaceMesh(grid, {MeshPositions::Exact, false}));
  state.counters["per_vertex"] =
      benchmark::Counter(static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GridMesh)->Arg(64)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_MeshAsObj(benchmark::State& state) {
  for (auto _ : state) {
    const QByteArray obj = ObjBytes(SurfaceMesh(kProfile, {}));
    benchmark::DoNotOptimize(obj.constData());
  }
}
BENCHMARK(BM_MeshAsObj)->Unit(benchmark::kMicrosecond);

void BM_MeshAsPly(benchmark::State& state) {
  for (auto _ : state) {
    const QByteArray ply = PlyBytes(SurfaceMesh(kProfile, {}));
    benchmark::DoNotOptimize(ply.constData());
  }
}
BENCHMARK(BM_MeshAsPly)->Unit(benchmark::kMicrosecond);

void BM_MeshAsGlb(benchmark::State& state) {
  const QByteArray png(4096, 'x');  // the PNG's encoding is Qt's cost, not the mesh's
  for (auto _ : state) benchmark::DoNotOptimize(GlbBytes(SurfaceMesh(kProfile, {}), png));
}
BENCHMARK(BM_MeshAsGlb)->Unit(benchmark::kMicrosecond);

// The profile as three.js takes it: [radius, height] in model space, point 1 first.
std::string ProfileJson() {
  std::string json = "[";
  for (const ProfilePoint& point : kProfile)
    json += (json.size() > 1 ? ",[" : "[") + std::to_string(point.X) + "," + std::to_string(255 - point.Y) + "]";
  return json + "]";
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  // Freed memory stays with the process, so an iteration measures the mesh, not the kernel handing out
  // the same pages afresh: a first touch costs about 10 us a page on a virtual machine, 5.8 s for the
  // 2.2 GB of a 4096 x 4096 mesh, however fast the mesh itself is.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("profile", korvel::bench::ProfileJson());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
