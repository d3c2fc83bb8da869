// Baking an animation: 120 frames of a 256 x 256 grid, stacked into one EXR with its normal map, against
// OpenEXR alone writing the same pixels from buffers filled before the clock starts. The bake also runs
// once in a child process forked first thing, whose growth in peak resident memory is set against the
// pixel bytes of one frame set (a frame's positions and normals): the frames stream into the encoder, so
// the frame count must not show.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>

#include "exr_floor.h"
#include "formats/animation_texels.h"
#include "formats/export_formats.h"
#include "formats/output_commit.h"
#include "geometry/animation_frames.h"
#include "median_summary.h"
#include "peak_growth.h"
#include "profiles.h"

namespace korvel::bench {
namespace {

constexpr int kSide = 256;
constexpr int kFrames = 120;
constexpr double kFrameSetBytes = 2.0 * kSide * kSide * 3 * sizeof(float);

// A vase breathing: two keyframes two seconds apart, looping over four seconds at 30 fps.
Animation Breathing() {
  std::vector<ProfilePoint> wide = TypicalProfile(64);
  for (ProfilePoint& point : wide) point.X = static_cast<int16_t>(std::min(127, point.X + 20));
  return Animation{{{0, TypicalProfile(64)}, {2, wide}}, {30, true, TimeInterpolation::Linear}};
}

const AnimationGrids& Grids() {
  static const AnimationGrids grids = KeyframeGrids(Breathing(), {kSide, kSide, ProfileCurve::Polyline});
  return grids;
}

// The first keyframe alone: one frame on the same grid.
const AnimationGrids& OneFrame() {
  static const AnimationGrids grids =
      KeyframeGrids(Animation{{Breathing().Keyframes.front()}, {}}, {kSide, kSide, ProfileCurve::Polyline});
  return grids;
}

QString Folder() {
  static QTemporaryDir dir(QString::fromStdString((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "animation_bench_XXXXXX").string()));
  return dir.path();
}

// What `korvel animate --normals` does for the maps: both stacked maps streamed into one output commit.
bool BakeOf(const AnimationGrids& grids) {
  OutputCommit commit;
  const QString path = QDir(Folder()).filePath("bake.exr");
  return StageMapFile(commit, FrameStackTexels(grids, FrameTexelKind::Positions), ExportFormat::Exr, path) &&
         StageMapFile(commit, FrameStackTexels(grids, FrameTexelKind::Normals), ExportFormat::Exr, NormalMapPath(path)) &&
         commit.Commit().Ok;
}

bool Bake() { return BakeOf(Grids()); }

// OpenEXR alone writing one frame set from buffers filled before the fork: its own fixed cost.
double EncoderGrowth() {
  const std::vector<float> positions = FloatPixels(FrameStackTexels(OneFrame(), FrameTexelKind::Positions));
  const std::vector<float> normals = FloatPixels(FrameStackTexels(OneFrame(), FrameTexelKind::Normals));
  return PeakGrowth([&] {
    EncodeExr(positions, kSide, kSide, QDir(Folder()).filePath("floor.exr"));
    EncodeExr(normals, kSide, kSide, QDir(Folder()).filePath("floor.normal.exr"));
    return true;
  });
}

void BM_Bake(benchmark::State& state) {
  for (auto _ : state)
    if (!Bake()) state.SkipWithError("the bake failed");
}

void BM_Floor(benchmark::State& state) {
  const std::vector<float> positions = FloatPixels(FrameStackTexels(Grids(), FrameTexelKind::Positions));
  const std::vector<float> normals = FloatPixels(FrameStackTexels(Grids(), FrameTexelKind::Normals));
  for (auto _ : state) {
    EncodeExr(positions, kSide, kSide * kFrames, QDir(Folder()).filePath("floor.exr"));
    EncodeExr(normals, kSide, kSide * kFrames, QDir(Folder()).filePath("floor.normal.exr"));
  }
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  std::vector<char*> storage;
  if (!InitializeInterleaved(argc, argv, storage)) return 1;
  if (Grids().FrameCount != kFrames) {
    std::fprintf(stderr, "expected %d frames, the animation makes %d\n", kFrames, Grids().FrameCount);
    return 1;
  }
  // Before any benchmark: a child forked later would find freed heap pages already resident.
  Folder();  // made here, not in each forked child, which would leave its own behind
  const double growth = PeakGrowth(Bake);
  const double oneFrame = PeakGrowth([] { return BakeOf(OneFrame()); });
  const double encoder = EncoderGrowth();
  // What the frames add once the code and the encoder's buffers are in: a one-frame bake runs first.
  const double warm = PeakGrowth(Bake, [] { return BakeOf(OneFrame()); });
  benchmark::RegisterBenchmark("BM_Bake", BM_Bake)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
  benchmark::RegisterBenchmark("BM_Floor", BM_Floor)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%d frames of %d x %d, EXR with normals: the bake against the encoder alone (goal: at most 2 times), "
              "peak memory against one frame set's pixel bytes (goal: at most 2.5 times)\n", kFrames, kSide, kSide);
  const auto bake = reporter.medians.find("BM_Bake");
  const auto floor = reporter.medians.find("BM_Floor");
  if (bake != reporter.medians.end() && floor != reporter.medians.end())
    std::printf("  %.0f ms against %.0f ms, %.2fx (CPU %.2fx)\n", bake->second.Wall * 1e3, floor->second.Wall * 1e3,
                bake->second.Wall / floor->second.Wall, bake->second.Cpu / floor->second.Cpu);
  std::printf("  peak memory +%.2f MiB for %.2f MiB of one frame set's pixels, %.2fx (the whole bake holds %.0f MiB of pixels)\n",
              growth / (1 << 20), kFrameSetBytes / (1 << 20), growth / kFrameSetBytes, kFrameSetBytes * kFrames / (1 << 20));
  std::printf("  of which fixed: a bake of one frame grows it +%.2f MiB (%.2fx); after one, the %d-frame bake adds +%.2f MiB (%.2fx)\n",
              oneFrame / (1 << 20), oneFrame / kFrameSetBytes, kFrames, warm / (1 << 20), warm / kFrameSetBytes);
  std::printf("  OpenEXR alone writing one frame set from ready buffers grows it +%.2f MiB (%.2fx)\n", encoder / (1 << 20),
              encoder / kFrameSetBytes);
  return 0;
}
