// One frame of the shaded preview at 64 points and 481 x 553 pixels, through each render path, with
// the ratio of the two and the share of a 60 Hz frame each takes; and the same for a dense map, a
// 1024 x 1024 grid of the smooth vase, with what reducing it for drawing costs once.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geometry/map_grid.h"
#include "geometry/texture.h"
#include "preview/cpu_renderer.h"
#include "preview/gpu_renderer.h"
#include "median_summary.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

constexpr int kPoints = 64;
constexpr QSize kPictureSize(481, 553);
constexpr GridOptions kDenseGrid{1024, 1024, ProfileCurve::Smooth};
constexpr double kFrameAt60Hz = 1.0 / 60;

// Each frame turns the view a little, as a drag does, so nothing can be reused from the last one but
// what the window keeps while it shows one surface (the map, or the reduced grid).
template <typename Surface>
void Frame(benchmark::State& state, SurfaceRenderer& renderer, const Surface& surface) {
  OrbitView view;
  for (auto _ : state) {
    view = Orbited(view, 1, 0);
    const QImage picture = renderer.Render(surface, view, kPictureSize);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

const Texture& TypicalMap() {
  static const Texture map = PositionMap(TypicalProfile(kPoints));
  return map;
}

const SurfaceGrid& DenseGrid() {
  static const SurfaceGrid grid = MapGrid(TypicalProfile(kPoints), kDenseGrid);
  return grid;
}

const DrawGrid& DenseDrawGrid() {
  static const DrawGrid grid = SurfaceDrawGrid(DenseGrid());
  return grid;
}

void CpuFrame(benchmark::State& state) {
  CpuRenderer renderer;
  Frame(state, renderer, TypicalMap());
}

void DenseCpuFrame(benchmark::State& state) {
  CpuRenderer renderer;
  Frame(state, renderer, DenseDrawGrid());
}

// Once a map is shown: its grid reduced to what is drawn.
void DenseReduction(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SurfaceDrawGrid(DenseGrid()).Positions.data());
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  std::vector<char*> args;
  if (!InitializeInterleaved(argc, argv, args)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  const auto timed = [](benchmark::internal::Benchmark* frame) {
    frame->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(9)->ReportAggregatesOnly(true);
  };
  timed(benchmark::RegisterBenchmark("CpuFrame", CpuFrame));
  timed(benchmark::RegisterBenchmark("DenseCpuFrame", DenseCpuFrame));
  timed(benchmark::RegisterBenchmark("DenseReduction", DenseReduction));
  const std::unique_ptr<korvel::GpuRenderer> gpuRenderer = korvel::GpuRenderer::Create();
  if (gpuRenderer) {
    timed(benchmark::RegisterBenchmark(
        "GpuFrame", [&gpuRenderer](benchmark::State& state) { Frame(state, *gpuRenderer, TypicalMap()); }));
    timed(benchmark::RegisterBenchmark(
        "DenseGpuFrame", [&gpuRenderer](benchmark::State& state) { Frame(state, *gpuRenderer, DenseDrawGrid()); }));
  } else
    std::printf("No GPU frame: no OpenGL context can be made on the \"%s\" platform here (make bench runs this under Xvfb)\n",
                qPrintable(QGuiApplication::platformName()));

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto summary = [&reporter](const char* title, const char* cpuName, const char* gpuName) {
    std::printf("\n%s, one frame at %d x %d pixels (medians of this run):\n", title, kPictureSize.width(),
                kPictureSize.height());
    const auto cpu = reporter.medians.find(cpuName);
    const auto gpu = reporter.medians.find(gpuName);
    for (const auto& found : {cpu, gpu}) {
      if (found == reporter.medians.end()) continue;
      const auto& [name, median] = *found;
      std::printf("  %-14s %7.2f ms wall = %3.0f%% of a 60 Hz frame (%.2f ms CPU time of this thread)\n", name.c_str(),
                  median.Wall * 1e3, median.Wall / kFrameAt60Hz * 100, median.Cpu * 1e3);
    }
    if (cpu != reporter.medians.end() && gpu != reporter.medians.end())
      std::printf("  GPU / CPU      %7.2fx (wall)\n", gpu->second.Wall / cpu->second.Wall);
    else
      std::printf("  GPU / CPU      not measured: no GPU frame in this run\n");
  };
  summary("Shaded preview at 64 points", "CpuFrame", "GpuFrame");
  summary("Shaded preview of a 1024 x 1024 map, drawn on 256 x 256", "DenseCpuFrame", "DenseGpuFrame");
  if (const auto reduction = reporter.medians.find("DenseReduction"); reduction != reporter.medians.end())
    std::printf("  reducing the 1024 x 1024 grid once it is shown: %.2f ms wall\n", reduction->second.Wall * 1e3);
  benchmark::Shutdown();
  return 0;
}
