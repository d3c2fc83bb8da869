// Every position-map format read back by an independent reader and decoded with nothing but the numbers
// its sidecar states.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "formats/export_formats.h"
#include "formats/sidecar.h"
#include "geometry/angles.h"
#include "geometry/model_space.h"
#include "geometry/texture.h"
#include "tests/formats/stored_texels.h"

namespace korvel {
namespace {

using testing::ReadQtImage;
using testing::ReadSidecar;
using testing::ReadStored;
using testing::StoredTexels;
using Json = nlohmann::json;

// Picks the component of point named by a sidecar channel's "axis". Any name other than "x" or "y"
// is expected to be "z"; a mismatch fails the test but still returns Z.
double Coordinate(const Vec3& point, const std::string& axis) {
  if (axis == "x") return point.X;
  if (axis == "y") return point.Y;
  EXPECT_EQ(axis, "z");
  return point.Z;
}

// Asymmetric on purpose: no two rows alike, the canvas corners, and radii whose 16-bit value lands next
// to an 8-bit rounding boundary (72, 78 and 104 come within 1/512 of a half at several columns).
const std::vector<ProfilePoint> kProfile{{0, 0},   {127, 255}, {72, 13},  {78, 200},
                                         {104, 1}, {1, 254},   {33, 128}, {127, 0}};

// Parameterised over export formats. Each instance gets its own temporary directory, which is
// removed with the fixture.
class ExportDecodeTest : public ::testing::TestWithParam<ExportFormat> {
 protected:
  QTemporaryDir dir_;
};

// Exports kProfile and checks the sidecar's fixed fields. It then decodes each stored texel as
// offset + scale * stored value for each channel and compares the result with ExactModelPoint for
// that row's point and column.
TEST_P(ExportDecodeTest, TheSidecarsNumbersGiveBackEverySurfacePoint) {
  const ExportFormat format = GetParam();
  const QString path = QDir(dir_.path()).filePath(QStringLiteral("map") + QLatin1String(FormatInfo(format).Extension));
  const SaveOutcome outcome = ExportProfile(kProfile, format, path, ExportOptions{.Sidecar = true, .Mesh = {}});
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();

  const Json sidecar = ReadSidecar(path);
  EXPECT_EQ(sidecar.at("format"), FormatInfo(format).Name);
  EXPECT_EQ(sidecar.at("file"), "map" + std::string(FormatInfo(format).Extension));
  EXPECT_EQ(sidecar.at("units"), "profile canvas pixels");
  EXPECT_EQ(sidecar.at("model_space").at("up"), "+y");
  EXPECT_EQ(sidecar.at("color_space"), "linear");
  const int width = sidecar.at("width");
  const int height = sidecar.at("height");
  ASSERT_EQ(width, 64);
  // One row per profile point. Width 64 is the column count.
  ASSERT_EQ(height, static_cast<int>(kProfile.size()));
  const std::vector<double> angles = sidecar.at("columns").at("angles");
  // Compared exactly as doubles, so the sidecar must carry the AngleSequence values without any
  // rounding.
  EXPECT_EQ(angles, std::vector<double>(AngleSequence().begin(), AngleSequence().end()));
  const std::vector<std::array<int, 2>> points = sidecar.at("profile").at("points");
  ASSERT_EQ(points.size(), kProfile.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(points[i], (std::array<int, 2>{kProfile[i].X, kProfile[i].Y}));

  const StoredTexels stored = ReadStored(format, path);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(width * height));
  const Json& channels = sidecar.at("channels");
  ASSERT_EQ(channels.size(), 3u);
  const std::string order = "RGB";
  for (int row = 0; row < height; ++row) {
    // Row 0 on top holds the last point.
    const ProfilePoint point = kProfile[static_cast<std::size_t>(height - 1 - row)];
    for (int column = 0; column < width; ++column) {
      const Vec3 exact = ExactModelPoint(point, column);
      for (const Json& channel : channels) {
        // The channel's name picks the stored component by its position in "RGB": "G" gives 1. An
        // unknown name gives npos and fails the next assertion.
        const std::size_t index = order.find(channel.at("channel").get<std::string>());
        ASSERT_LT(index, 3u);
        const double decoded =
            channel.at("offset").get<double>() + channel.at("scale").get<double>() * stored[std::size_t(row * width + column)][index];
        const double precision = channel.at("precision");
        const double want = Coordinate(exact, channel.at("axis"));
        // A precision of 0 demands an exact decode, as the precision test below requires for every
        // height channel.
        if (precision == 0)
          EXPECT_EQ(decoded, want) << "column " << column << " row " << row;
        else
          EXPECT_LE(std::abs(decoded - want), precision) << "column " << column << " row " << row;
      }
    }
  }
}

// Each instance is named after its format's Name.
INSTANTIATE_TEST_SUITE_P(EveryMap, ExportDecodeTest,
                         ::testing::Values(ExportFormat::Bmp, ExportFormat::Png, ExportFormat::Png16, ExportFormat::Exr),
                         [](const auto& param) { return std::string(FormatInfo(param.param).Name); });

// What each sidecar promises: 8-bit exact heights and half a step across, png16 256 times finer, the
// float map finer still.
TEST(SidecarTest, StatesThePrecisionOfEachMap) {
  QTemporaryDir dir;
  struct Case {
    ExportFormat Format;
    double Radial;
    double Height;
  };
  // 0x1p-18 is 2 to the power -18, about 3.8e-6 canvas pixels.
  const Case cases[] = {{ExportFormat::Bmp, 0.5, 0}, {ExportFormat::Png, 0.5, 0}, {ExportFormat::Png16, 0.5 / 256, 0},
                        {ExportFormat::Exr, 0x1p-18, 0}};
  for (const Case& c : cases) {
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(FormatInfo(c.Format).Name));
    ASSERT_TRUE(ExportProfile(kProfile, c.Format, path, ExportOptions{.Sidecar = true, .Mesh = {}}).Ok);
    const Json sidecar = ReadSidecar(path);
    for (const Json& channel : sidecar.at("channels")) {
      SCOPED_TRACE(FormatInfo(c.Format).Name + (" " + channel.at("channel").get<std::string>()));
      // Channels on the "y" axis are heights. Every other axis is radial.
      EXPECT_EQ(channel.at("precision"), channel.at("axis") == "y" ? c.Height : c.Radial);
    }
  }
}

// The 16-bit map holds the 8-bit one: (stored + 128) / 256 rounded down, for every radius at every angle.
TEST(Png16Test, EveryEightBitValueIsRecoverable) {
  QTemporaryDir dir;
  // Two passes, X from 0 to 63 and then from 64 to 127, cover every radius on the canvas. Y steps
  // of 4 keep all 64 rows apart.
  for (int16_t first : {0, 64}) {
    std::vector<ProfilePoint> profile;
    for (int16_t i = 0; i < 64; ++i) profile.push_back({static_cast<int16_t>(first + i), static_cast<int16_t>(i * 4 + 1)});
    const QString path = QDir(dir.path()).filePath(QStringLiteral("all.png"));
    ASSERT_TRUE(ExportProfile(profile, ExportFormat::Png16, path, {}).Ok);
    const StoredTexels stored = ReadQtImage(path, 64);
    const Texture eightBit = PositionMap(profile);
    ASSERT_EQ(stored.size(), eightBit.Pixels.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
      const Rgb want = eightBit.Pixels[i];
      // Rounds the 16-bit value to the nearest 8-bit one: a stored 32896 gives (32896 + 128) / 256
      // = 129.
      const auto recovered = [&](std::size_t channel) { return (static_cast<int>(stored[i][channel]) + 128) / 256; };
      ASSERT_EQ((Rgb{uint8_t(recovered(0)), uint8_t(recovered(1)), uint8_t(recovered(2))}), want) << "texel " << i;
    }
  }
}

// Each refusal must leave nothing behind: afterwards the directory holds only the folder made
// here.
TEST(ExportProfileTest, RefusesCountsAndUnwritablePathsWithoutWriting) {
  QTemporaryDir dir;
  // A directory named like a png, so the path exists but cannot be written as a file.
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("taken.png"));
  ASSERT_TRUE(QDir().mkdir(folder));
  const std::vector<ProfilePoint> one{{1, 2}};
  struct Case {
    std::vector<ProfilePoint> Points;
    QString Path;
    QString Reason;
  };
  // Fewer than two points is refused with a stated reason. The folder case has an empty Reason, so
  // endsWith passes for any message and only the "Cannot save <path>: " prefix is checked.
  const Case cases[] = {
      {one, QDir(dir.path()).filePath(QStringLiteral("one.exr")), QStringLiteral("a map needs at least 2 points")},
      {{}, QDir(dir.path()).filePath(QStringLiteral("none.png")), QStringLiteral("a map needs at least 2 points")},
      {kProfile, folder, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path.toStdString());
    const SaveOutcome outcome = ExportProfile(c.Points, ExportFormat::Png16, c.Path, ExportOptions{.Sidecar = true, .Mesh = {}});
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Message.startsWith(QStringLiteral("Cannot save ") + c.Path + QStringLiteral(": ")))
        << outcome.Message.toStdString();
    EXPECT_TRUE(outcome.Message.endsWith(c.Reason));
  }
  // Only the pre-made folder remains, so no refusal left a map, a sidecar or any other file.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("taken.png")});
}

TEST(ExportFormatsTest, ExtensionsNameFormatsWhateverTheirCase) {
  struct Case {
    const char* Path;
    std::optional<ExportFormat> Format;
  };
  // Upper or mixed case still names a format, and a dot in a folder name is ignored. An extension
  // followed by another one, a bare name and a trailing dot give no format.
  const Case cases[] = {{"a.bmp", ExportFormat::Bmp}, {"dir.x/a.PNG", ExportFormat::Png}, {"a.Exr", ExportFormat::Exr},
                        {"a.png.tif", std::nullopt}, {"png", std::nullopt},                   {"a.", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ExportFormatOfPath(QString::fromLatin1(c.Path)), c.Format) << c.Path;
}

}  // namespace
}  // namespace korvel
