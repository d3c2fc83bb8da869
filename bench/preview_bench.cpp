// One frame of the shaded preview at 64 points and 481 x 553 pixels, through each render path, with
// the ratio of the two and the share of a 60 Hz frame each takes.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geometry/texture.h"
#include "preview/cpu_renderer.h"
#include "preview/gpu_renderer.h"
#include "median_summary.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

constexpr int kPoints = 64;
constexpr QSize kPictureSize(481, 553);
constexpr double kFrameAt60Hz = 1.0 / 60;

// Each frame turns the view a little, as a drag does, so nothing can be reused from the last one.
void Frame(benchmark::State& state, SurfaceRenderer& renderer) {
  const Texture map = PositionMap(TypicalProfile(kPoints));
  OrbitView view;
  for (auto _ : state) {
    view = Orbited(view, 1, 0);
    const QImage picture = renderer.Render(map, view, kPictureSize);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void CpuFrame(benchmark::State& state) {
  CpuRenderer renderer;
  Frame(state, renderer);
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
  const std::unique_ptr<korvel::GpuRenderer> gpuRenderer = korvel::GpuRenderer::Create();
  if (gpuRenderer)
    timed(benchmark::RegisterBenchmark("GpuFrame", [&gpuRenderer](benchmark::State& state) { Frame(state, *gpuRenderer); }));
  else
    std::printf("No GPU frame: no OpenGL context can be made on the \"%s\" platform here (make bench runs this under Xvfb)\n",
                qPrintable(QGuiApplication::platformName()));

  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nShaded preview, one frame at 64 points and %d x %d pixels (medians of this run):\n",
              kPictureSize.width(), kPictureSize.height());
  const auto cpu = reporter.medians.find("CpuFrame");
  const auto gpu = reporter.medians.find("GpuFrame");
  for (const auto& [name, median] : reporter.medians)
    std::printf("  %-10s %7.2f ms wall = %3.0f%% of a 60 Hz frame (%.2f ms CPU time of this thread)\n", name.c_str(),
                median.Wall * 1e3, median.Wall / kFrameAt60Hz * 100, median.Cpu * 1e3);
  if (cpu != reporter.medians.end() && gpu != reporter.medians.end())
    std::printf("  GPU / CPU  %7.2fx (wall)\n", gpu->second.Wall / cpu->second.Wall);
  else
    std::printf("  GPU / CPU  not measured: no GPU frame in this run\n");
  benchmark::Shutdown();
  return 0;
}
