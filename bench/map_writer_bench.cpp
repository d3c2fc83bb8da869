// The map writers against their encoders alone: a 4096 x 4096 EXR with its normal map, and a 1024 x 1024
// 16-bit PNG with its normal map, each pair written to files. The floor is the same encoder writing the
// same pixels from buffers filled before the clock starts. Each writer also runs once in a child process
// forked first thing, whose growth in peak resident memory is set against the pixel bytes the pair holds.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "formats/export_formats.h"
#include "formats/normal_texels.h"
#include "formats/texture_writers.h"
#include "exr_floor.h"
#include "median_summary.h"
#include "peak_growth.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

const std::vector<ProfilePoint> kProfile = TypicalProfile(64);

struct Pair {
  const char* Name;
  ExportFormat Format;
  int Side;
  size_t BytesPerTexel;  // as the file's pixels hold them
};
const Pair kExr{"exr", ExportFormat::Exr, 4096, 12};
const Pair kPng16{"png16", ExportFormat::Png16, 1024, 6};

double PixelBytes(const Pair& pair) { return 2.0 * pair.Side * pair.Side * static_cast<double>(pair.BytesPerTexel); }

// Files go beside the program (the build tree), on the disk a user's maps would go to.
QString Folder() {
  static QTemporaryDir dir(QString::fromStdString((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "map_bench_XXXXXX").string()));
  return dir.path();
}

QString PathOf(const Pair& pair, const char* role) {
  return QDir(Folder()).filePath(QStringLiteral("%1_%2%3").arg(QLatin1String(role), QLatin1String(pair.Name), QLatin1String(FormatInfo(pair.Format).Extension)));
}

SaveOutcome WritePair(const Pair& pair) {
  ExportOptions options;
  options.Grid = {pair.Side, pair.Side, ProfileCurve::Polyline};
  options.Normals = true;
  return ExportProfile(kProfile, pair.Format, PathOf(pair, "writer"), options);
}

void BM_Writer(benchmark::State& state, const Pair& pair) {
  for (auto _ : state)
    if (!WritePair(pair).Ok) state.SkipWithError("the writer failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(pair)));
}

void BM_ExrFloor(benchmark::State& state) {
  const SurfaceGrid grid = MapGrid(kProfile, {kExr.Side, kExr.Side, ProfileCurve::Polyline});
  const std::vector<float> positions = FloatPixels(PositionTexels(grid));
  const std::vector<float> normals = FloatPixels(NormalTexels(grid));
  for (auto _ : state) {
    EncodeExr(positions, kExr.Side, kExr.Side, PathOf(kExr, "floor"));
    EncodeExr(normals, kExr.Side, kExr.Side, PathOf(kExr, "floor_normal"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(kExr)));
}

void BM_Png16Floor(benchmark::State& state) {
  const SurfaceGrid grid = MapGrid(kProfile, {kPng16.Side, kPng16.Side, ProfileCurve::Polyline});
  const QImage positions = SixteenBitImage(PositionTexels(grid));
  const QImage normals = SixteenBitImage(NormalTexels(grid));
  for (auto _ : state) {
    QImageWriter(PathOf(kPng16, "floor"), "png").write(positions);
    QImageWriter(PathOf(kPng16, "floor_normal"), "png").write(normals);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * PixelBytes(kPng16)));
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  std::vector<char*> storage;
  if (!InitializeInterleaved(argc, argv, storage)) return 1;
  // Before any benchmark: a child forked later would find freed heap pages already resident.
  Folder();  // made here, not in each forked child, which would leave its own behind
  const double exrGrowth = PeakGrowth([] { return WritePair(kExr).Ok; });
  const double png16Growth = PeakGrowth([] { return WritePair(kPng16).Ok; });
  benchmark::RegisterBenchmark("BM_ExrPairWriter", BM_Writer, kExr)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
  benchmark::RegisterBenchmark("BM_ExrPairFloor", BM_ExrFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
  benchmark::RegisterBenchmark("BM_Png16PairWriter", BM_Writer, kPng16)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
  benchmark::RegisterBenchmark("BM_Png16PairFloor", BM_Png16Floor)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nwriter against the encoder alone (goal: at most 1.5 times), peak memory against the pixel bytes (goal: at most 2.5 times)\n");
  for (const Pair* pair : {&kExr, &kPng16}) {
    const std::string name = pair == &kExr ? "BM_ExrPair" : "BM_Png16Pair";
    const auto writer = reporter.medians.find(name + "Writer");
    const auto floor = reporter.medians.find(name + "Floor");
    const double growth = pair == &kExr ? exrGrowth : png16Growth;
    std::printf("  %-5s %4d x %-4d pair:", pair->Name, pair->Side, pair->Side);
    if (writer != reporter.medians.end() && floor != reporter.medians.end())
      std::printf(" %.0f ms against %.0f ms, %.2fx (CPU %.2fx);", writer->second.Wall * 1e3, floor->second.Wall * 1e3,
                  writer->second.Wall / floor->second.Wall, writer->second.Cpu / floor->second.Cpu);
    std::printf(" peak memory +%.1f MiB for %.1f MiB of pixels, %.2fx\n", growth / (1 << 20), PixelBytes(*pair) / (1 << 20),
                growth / PixelBytes(*pair));
  }
  return 0;
}
