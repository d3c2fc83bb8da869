// Baked animations read back by readers nobody here wrote (Qt, OpenEXR), and by KORVEL's own map readers:
// every frame decodes, with the sidecar's numbers alone, to within its stated precision of the exact
// in-between surface.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "formats/animation_export.h"
#include "formats/exr_map.h"
#include "formats/normal_texels.h"
#include "formats/output_commit.h"
#include "formats/profile_file.h"
#include "formats/texture_image.h"
#include "geometry/animation_frames.h"
#include "tests/formats/stored_texels.h"

namespace korvel {
namespace {

using Json = nlohmann::json;
using Points = std::vector<ProfilePoint>;

const Points kClosed{{0, 250}, {40, 200}, {30, 90}, {0, 20}};
const Points kOpen{{5, 240}, {90, 180}, {70, 60}, {10, 10}};
const Points kSix{{0, 250}, {50, 230}, {60, 160}, {30, 120}, {45, 50}, {2, 30}};

// The map as KORVEL's own readers (those that reopen a map) hand its stored values over.
testing::StoredTexels ReadWithOwnReader(ExportFormat format, const QString& path) {
  testing::StoredTexels texels;
  const auto collect = [&texels](const StoredMap& map) {
    std::vector<double> rgb(3 * static_cast<std::size_t>(map.Width));
    for (int row = 0; row < map.Height; ++row) {
      map.ReadRow(row, rgb);
      for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) texels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
    }
  };
  if (format == ExportFormat::Exr) {
    const std::optional<std::string> problem = ReadExrMapFile(QFile::encodeName(path).constData(), collect);
    EXPECT_FALSE(problem.has_value()) << *problem;
  } else {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<QString> problem = ReadImageMap(file.readAll(), collect);
    EXPECT_FALSE(problem.has_value()) << problem->toStdString();
  }
  return texels;
}

// How far beyond its channel's stated precision the farthest texel of frame f decodes from the exact
// in-between (at most 0 when every texel is within it), decoding with the sidecar's numbers alone.
double WorstExcess(const Json& map, const testing::StoredTexels& stored, int frame, const SurfaceGrid& exact,
                   bool normals, const std::vector<double>& angles) {
  const int width = map["width"];
  const int perFrame = map["frames"]["rows_per_frame"];
  const NormalTexels normalTexels(exact);
  double worst = 0;
  for (int r = 0; r < perFrame; ++r)
    for (int c = 0; c < width; ++c) {
      // Row 0 of a frame holds its last sample.
      const ProfileSample& sample = exact.Rows[static_cast<std::size_t>(perFrame - 1 - r)];
      const double a = angles[static_cast<std::size_t>(c)];
      const Vec3 expected = normals ? normalTexels.Exact(r, c)
                                    : Vec3{sample.X * std::cos(a), 255 - sample.Y, sample.X * std::sin(a)};
      const std::array<double, 3>& texel = stored[static_cast<std::size_t>((frame * perFrame + r) * width + c)];
      const Json& channels = normals ? map["normal_map"]["channels"] : map["channels"];
      for (std::size_t k = 0; k < 3; ++k) {
        const Json& channel = channels[k];
        const double value = channel["offset"].get<double>() + channel["scale"].get<double>() * texel[k];
        const std::string axis = channel["axis"];
        const double want = axis == "x" ? expected.X : axis == "y" ? expected.Y : expected.Z;
        // Angles from the sidecar are rounded to doubles; allow that on top of the stated precision.
        worst = std::max(worst, std::abs(value - want) - channel["precision"].get<double>() - 1e-9);
      }
    }
  return worst;
}

struct Case {
  const char* Name;
  Animation Keyframes;
  GridOptions Grid;
  ExportFormat Format;
};

class AnimationExportTest : public ::testing::TestWithParam<Case> {
 protected:
  QTemporaryDir dir_;
};

TEST_P(AnimationExportTest, EveryFrameDecodesToTheExactInBetween) {
  const Case& c = GetParam();
  const QString mapPath = QDir(dir_.path()).filePath(c.Format == ExportFormat::Exr ? "anim.exr" : "anim.png");
  OutputCommit commit;
  ASSERT_TRUE(StageAnimation(commit, c.Keyframes, c.Grid, c.Format, mapPath, true)) << commit.Failure().Message.toStdString();
  ASSERT_TRUE(commit.Commit().Ok);

  const Json sidecar = testing::ReadSidecar(mapPath);
  const Json& frames = sidecar["frames"];
  const int count = frames["count"];
  const int perFrame = frames["rows_per_frame"];
  const double fps = frames["fps"];
  EXPECT_EQ(count, *FrameCount(c.Keyframes.Keyframes, c.Keyframes.Settings));
  EXPECT_EQ(sidecar["height"], count * perFrame);
  EXPECT_EQ(sidecar["normal_map"]["height"], count * perFrame);
  EXPECT_EQ(frames["loop"], c.Keyframes.Settings.Loop);
  const std::vector<double> angles = sidecar["columns"]["angles"];
  const testing::StoredTexels positions = testing::ReadStored(c.Format, mapPath);
  const testing::StoredTexels normals = testing::ReadStored(c.Format, NormalMapPath(mapPath));
  ASSERT_EQ(positions.size(), static_cast<std::size_t>(count * perFrame) * angles.size());
  EXPECT_EQ(ReadWithOwnReader(c.Format, mapPath), positions);
  EXPECT_EQ(ReadWithOwnReader(c.Format, NormalMapPath(mapPath)), normals);

  const AnimationGrids grids = KeyframeGrids(c.Keyframes, c.Grid);
  ASSERT_EQ(static_cast<int>(grids.Keyframes.front().Rows.size()), perFrame);
  for (int f = 0; f < count; ++f) {
    const SurfaceGrid exact = GridAtTime(grids, f / fps);
    EXPECT_LE(WorstExcess(sidecar, positions, f, exact, false, angles), 0) << "positions of frame " << f;
    EXPECT_LE(WorstExcess(sidecar, normals, f, exact, true, angles), 0) << "normals of frame " << f;
  }
  // The check can fail: frame 1 is not frame 2's surface, nor its first keyframe's.
  EXPECT_GT(WorstExcess(sidecar, positions, 1, GridAtTime(grids, 2 / fps), false, angles), 0);
  EXPECT_GT(WorstExcess(sidecar, positions, 1, grids.Keyframes.front(), false, angles), 0);
  // The stacked map is no one profile's map, and opening it says so.
  EXPECT_TRUE(OpenProfileFile(mapPath).Message.contains("it describes an animation's frames"))
      << OpenProfileFile(mapPath).Message.toStdString();
}

const Case kCases[] = {
    {"linear_points_as_rows", {{{0, kClosed}, {0.5, kOpen}, {1, kClosed}}, {10, false, TimeInterpolation::Linear}}, {}, ExportFormat::Exr},
    {"smooth_loop_mixed_counts", {{{0, kSix}, {0.3, kOpen}, {0.9, kClosed}}, {20, true, TimeInterpolation::Smooth}}, {0, 24, ProfileCurve::Polyline}, ExportFormat::Exr},
    {"png16_rows_along_the_smooth_curve", {{{0, kClosed}, {0.4, kSix}}, {10, true, TimeInterpolation::Linear}}, {9, 16, ProfileCurve::Smooth}, ExportFormat::Png16},
    {"png16_points_as_rows", {{{1, kOpen}, {1.5, kClosed}, {2, kOpen}}, {8, false, TimeInterpolation::Smooth}}, {}, ExportFormat::Png16},
};
INSTANTIATE_TEST_SUITE_P(Animations, AnimationExportTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(AnimationHeightTest, TooTallAMapIsRefusedBeforeAnythingIsWritten) {
  QTemporaryDir dir;
  const QString mapPath = QDir(dir.path()).filePath("tall.exr");
  // 64-point keyframes 10 s apart at 30 fps: 301 frames of 64 rows, 19264 rows.
  Points many;
  for (int i = 0; i < 64; ++i) many.push_back({static_cast<int16_t>(i), static_cast<int16_t>(4 * i)});
  const Animation tall{{{0, many}, {10, many}}, {30, false, TimeInterpolation::Linear}};
  OutputCommit commit;
  EXPECT_FALSE(StageAnimation(commit, tall, {}, ExportFormat::Exr, mapPath, true));
  EXPECT_TRUE(commit.Failure().Message.contains("301 frames of 64 rows make a map 19264 rows tall, more than the 16384"));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_EQ(AnimationHeightProblem(256, 64), std::nullopt);
  EXPECT_NE(AnimationHeightProblem(257, 64), std::nullopt);
}

}  // namespace
}  // namespace korvel
