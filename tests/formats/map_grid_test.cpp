// Maps on grids other than the default and their normal maps, read back by readers nobody here wrote and
// decoded with nothing but the sidecar's numbers; and every map reopened into the profile it came from.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/export_formats.h"
#include "formats/profile_file.h"
#include "formats/sidecar.h"
#include "geometry/angles.h"
#include "tests/formats/stored_texels.h"

namespace korvel {
namespace {

using nlohmann::json;
using testing::ReadSidecar;
using testing::ReadStored;
using testing::StoredTexels;

// Seven points: no count the default map can take, so only a grid makes a map of it.
const std::vector<ProfilePoint> kVase{{0, 250}, {40, 248}, {60, 200}, {30, 120}, {35, 60}, {50, 10}, {3, 5}};

// count samples evenly spaced by arc length along the polyline, worked out here on their own.
std::vector<std::array<double, 2>> PolylineSamples(const std::vector<ProfilePoint>& points, int count) {
  // along[i] is the length of the polyline from the first point to point i, so along.back() is its
  // total length.
  std::vector<double> along{0};
  for (size_t i = 1; i < points.size(); ++i)
    along.push_back(along.back() + std::hypot(points[i].X - points[i - 1].X, points[i].Y - points[i - 1].Y));
  std::vector<std::array<double, 2>> samples;
  for (int k = 0; k < count; ++k) {
    // Sample k sits at fraction k / (count - 1) of the total length: the first at 0, the last at
    // the full length.
    const double s = along.back() * k / (count - 1);
    size_t i = 1;
    while (i + 1 < points.size() && along[i] < s) ++i;
    // A zero-length segment between two equal points takes t = 0 instead of dividing by zero.
    const double t = along[i] == along[i - 1] ? 0 : (s - along[i - 1]) / (along[i] - along[i - 1]);
    samples.push_back({points[i - 1].X + t * (points[i].X - points[i - 1].X), points[i - 1].Y + t * (points[i].Y - points[i - 1].Y)});
  }
  return samples;
}

// Maps a sidecar axis name to an index. Any name but "x" or "y" reads the third component.
double Axis(const std::array<double, 3>& xyz, const std::string& axis) { return xyz[axis == "x" ? 0 : axis == "y" ? 1 : 2]; }

// Every texel of the file decoded with the channels' offsets and scales, against want(column, row).
template <typename Want>
void ExpectDecodes(const StoredTexels& stored, const json& channels, int width, Want want) {
  ASSERT_EQ(channels.size(), 3u);
  const std::string order = "RGB";
  for (size_t i = 0; i < stored.size(); ++i) {
    // Texel i is at column i % width and row i / width, so stored runs row by row from the top.
    const std::array<double, 3> exact = want(static_cast<int>(i) % width, static_cast<int>(i) / width);
    for (const json& channel : channels) {
      const size_t c = order.find(channel.at("channel").get<std::string>());
      ASSERT_LT(c, 3u);
      const double decoded = channel.at("offset").get<double>() + channel.at("scale").get<double>() * stored[i][c];
      // The 1e-9 slack allows for floating-point rounding in offset + scale * stored, so a stated
      // precision of 0 can still pass.
      ASSERT_LE(std::abs(decoded - Axis(exact, channel.at("axis"))), channel.at("precision").get<double>() + 1e-9)
          << "texel " << i % static_cast<size_t>(width) << ", " << i / static_cast<size_t>(width) << " " << order[c];
    }
  }
}

// With the sidecar, on grid.
ExportOptions Options(GridOptions grid, bool normals = false) {
  // Sidecar is always on. Grid and Normals come from the arguments, and every other option keeps
  // its default.
  ExportOptions options;
  options.Sidecar = true;
  options.Grid = grid;
  options.Normals = normals;
  return options;
}

// Joins the name and the format's extension inside dir: "map" as a png gives <dir>/map.png.
QString MapPath(const QTemporaryDir& dir, ExportFormat format, const char* name = "map") {
  return QDir(dir.path()).filePath(QLatin1String(name) + QLatin1String(FormatInfo(format).Extension));
}

struct GridCase {
  ExportFormat Format;
  int Rows;
  int Columns;
};

// Each parameter is a format and a rows by columns grid.
class GridMapTest : public ::testing::TestWithParam<GridCase> {};

// Exports kVase on the case's grid. It checks the sidecar's grid, angles and arc-length samples
// against values worked out here, then decodes every texel back to its surface point.
TEST_P(GridMapTest, DecodesToTheExactSurfaceWithTheSidecarsNumbers) {
  const GridCase c = GetParam();
  QTemporaryDir dir;
  const QString path = MapPath(dir, c.Format);
  // {c.Rows, c.Columns} fills GridOptions in that field order.
  const SaveOutcome outcome = ExportProfile(kVase, c.Format, path, Options({c.Rows, c.Columns}));
  ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();

  const json sidecar = ReadSidecar(path);
  ASSERT_EQ(sidecar.at("width"), c.Columns);
  ASSERT_EQ(sidecar.at("height"), c.Rows);
  EXPECT_EQ(sidecar.at("grid").at("rows"), c.Rows);
  EXPECT_EQ(sidecar.at("grid").at("columns"), c.Columns);
  EXPECT_EQ(sidecar.at("rows").at("sampling"), "arc length");
  const std::vector<double> angles = sidecar.at("columns").at("angles");
  ASSERT_EQ(angles.size(), static_cast<size_t>(c.Columns));
  // Each angle must equal 2 pi k / columns computed directly, not built up by repeated sums.
  for (int k = 0; k < c.Columns; ++k) EXPECT_EQ(angles[static_cast<size_t>(k)], 2 * std::numbers::pi * k / c.Columns) << k;
  const std::vector<std::array<double, 2>> samples = sidecar.at("rows").at("samples");
  // The sidecar's samples are checked against PolylineSamples, which resamples kVase by arc length
  // on its own.
  const std::vector<std::array<double, 2>> want = PolylineSamples(kVase, c.Rows);
  ASSERT_EQ(samples.size(), want.size());
  for (size_t r = 0; r < samples.size(); ++r) {
    EXPECT_NEAR(samples[r][0], want[r][0], 1e-9) << r;
    EXPECT_NEAR(samples[r][1], want[r][1], 1e-9) << r;
  }
  // The first and last samples are exactly the profile's end points.
  EXPECT_EQ(samples.front(), (std::array<double, 2>{0, 250}));
  EXPECT_EQ(samples.back(), (std::array<double, 2>{3, 5}));

  const StoredTexels stored = ReadStored(c.Format, path);
  ASSERT_EQ(stored.size(), static_cast<size_t>(c.Rows) * static_cast<size_t>(c.Columns));
  // Row 0 on top holds the last sample.
  ExpectDecodes(stored, sidecar.at("channels"), c.Columns, [&](int column, int row) {
    const std::array<double, 2> s = want[static_cast<size_t>(c.Rows - 1 - row)];
    const double a = 2 * std::numbers::pi * column / c.Columns;
    // Model space puts radius * cos and radius * sin of the angle on x and z, with y = 255 -
    // canvas Y. Sample (40, 248) at column 0 decodes to (40, 7, 0).
    return std::array<double, 3>{s[0] * std::cos(a), 255 - s[1], s[0] * std::sin(a)};
  });
}

std::vector<GridCase> GridCases() {
  std::vector<GridCase> cases;
  for (ExportFormat format : {ExportFormat::Bmp, ExportFormat::Png, ExportFormat::Png16, ExportFormat::Exr})
    for (const auto& [rows, columns] : {std::pair{2, 3}, {4096, 3}, {64, 64}, {33, 250}}) cases.push_back({format, rows, columns});
  return cases;
}

// Names join format, rows and columns: a png16 map of 33 rows by 250 columns becomes png16_33x250.
INSTANTIATE_TEST_SUITE_P(SeveralGrids, GridMapTest, ::testing::ValuesIn(GridCases()), [](const auto& test) {
  const GridCase c = test.param;
  return std::string(FormatInfo(c.Format).Name) + "_" + std::to_string(c.Rows) + "x" + std::to_string(c.Columns);
});

// --columns 64 alone keeps one row per point but puts the columns at exact multiples of 2 pi / 64, not at
// the default's sums of 6.28318 / 64; the two differ by 5.2e-6 radians at most (column 63).
TEST(GridMapTest, SixtyFourColumnsAreExactMultiplesNotTheDefaultsSums) {
  QTemporaryDir dir;
  const QString path = MapPath(dir, ExportFormat::Exr);
  // Rows 0 leaves one row per point, so the sidecar reports "points" sampling and a height of 7.
  ASSERT_TRUE(ExportProfile(kVase, ExportFormat::Exr, path, Options({0, 64})).Ok);
  const json sidecar = ReadSidecar(path);
  EXPECT_EQ(sidecar.at("height"), kVase.size());
  EXPECT_EQ(sidecar.at("rows").at("sampling"), "points");
  const std::vector<double> angles = sidecar.at("columns").at("angles");
  double largest = 0;
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(angles[static_cast<size_t>(k)], 2 * std::numbers::pi * k / 64);
    largest = std::max(largest, std::abs(angles[static_cast<size_t>(k)] - AngleSequence()[static_cast<size_t>(k)]));
  }
  // The default steps by 6.28318 / 64, so at column k the two differ by k * (2 pi - 6.28318) / 64.
  // With 2 pi - 6.28318 ≈ 5.307e-6, k = 63 gives about 5.22e-6.
  EXPECT_NEAR(largest, 63 * (2 * std::numbers::pi - 6.28318) / 64, 1e-12);
  EXPECT_NEAR(largest, 5.2e-6, 0.05e-6);
}

// Straight profiles have one normal along their length, known exactly; a circle's normals point away from
// its centre. Each normal map is decoded with its sidecar's numbers.
TEST(NormalMapTest, MatchesTheAnalyticNormalsOfACylinderAConeAndASphere) {
  std::vector<ProfilePoint> sphere;
  for (int i = 0; i <= 32; ++i) {
    const double t = std::numbers::pi * i / 32;  // from the bottom pole up to the top one
    // Points lie on a circle of radius 100 around canvas (0, 128), rounded to whole pixels. t = 0
    // gives (0, 228), t = pi / 2 gives (100, 128) and t = pi gives (0, 28); canvas Y runs
    // downward.
    sphere.push_back({static_cast<int16_t>(std::lround(100 * std::sin(t))), static_cast<int16_t>(std::lround(128 + 100 * std::cos(t)))});
  }
  struct Case {
    const char* Name;
    std::vector<ProfilePoint> Points;
    std::function<std::array<double, 2>(double X, double Y)> Normal;  // (out from the axis, up) at a canvas point
    GridOptions Grid;
    double Tolerance;  // beyond the map's precision: the sphere is drawn with whole-pixel points, one row each
  };
  // The cone narrows from radius 100 to 20 over 200 pixels of height. Its side is hypot(80, 200) ≈
  // 215.4 long, and the normal (200, 80) / length points out and up.
  const double coneLength = std::hypot(80.0, 200.0);
  const Case cases[] = {
      {"cylinder", {{70, 250}, {70, 10}}, [](double, double) { return std::array<double, 2>{1, 0}; }, {40, 24}, 0},
      {"cone", {{100, 250}, {20, 50}}, [&](double, double) { return std::array<double, 2>{200 / coneLength, 80 / coneLength}; }, {40, 24}, 0},
      {"sphere", sphere,
       [](double X, double Y) {
         // Distance from the circle's centre at canvas (0, 128). 128 - Y is the height above that
         // centre.
         const double length = std::hypot(X, 128 - Y);
         return std::array<double, 2>{X / length, (128 - Y) / length};
       },
       {0, 24},
       0.03},
  };
  for (const Case& c : cases)
    for (ExportFormat format : {ExportFormat::Png, ExportFormat::Png16, ExportFormat::Exr}) {
      SCOPED_TRACE(std::string(c.Name) + " " + FormatInfo(format).Name);
      QTemporaryDir dir;
      const QString path = MapPath(dir, format);
      ASSERT_TRUE(ExportProfile(c.Points, format, path, Options(c.Grid, true)).Ok);
      const json sidecar = ReadSidecar(path);
      const json& normals = sidecar.at("normal_map");
      EXPECT_EQ(normals.at("file"), "map.normal" + std::string(FormatInfo(format).Extension));
      const QString normalPath = QDir(dir.path()).filePath(QString::fromStdString(normals.at("file")));
      const StoredTexels stored = ReadStored(format, normalPath);
      const std::vector<std::array<double, 2>> samples = sidecar.at("rows").at("samples");
      const int rows = static_cast<int>(samples.size());
      // Every case has 24 columns, so the normal map holds rows * 24 texels. Rows come from the
      // sidecar because the sphere keeps one row per point.
      ASSERT_EQ(stored.size(), samples.size() * 24);
      json channels = normals.at("channels");
      // Widens each stated precision by the case's tolerance. The tolerance is 0 for the cylinder
      // and cone, so they must meet the sidecar's figure alone.
      for (json& channel : channels) channel["precision"] = channel.at("precision").get<double>() + c.Tolerance;
      ExpectDecodes(stored, channels, 24, [&](int column, int row) {
        const std::array<double, 2> s = samples[static_cast<size_t>(rows - 1 - row)];
        const std::array<double, 2> n = c.Normal(s[0], s[1]);
        const double a = 2 * std::numbers::pi * column / 24;
        // The (out, up) normal turned to column angle a: out splits onto x and z by cos and sin,
        // up stays on y.
        return std::array<double, 3>{n[0] * std::cos(a), n[1], n[0] * std::sin(a)};
      });
    }
}

// Out is out whichever way the profile was drawn: the reversed profile's normal map has the same texels.
TEST(NormalMapTest, DoesNotDependOnTheDirectionTheProfileWasDrawn) {
  QTemporaryDir dir;
  const std::vector<ProfilePoint> reversed(kVase.rbegin(), kVase.rend());
  const QString up = MapPath(dir, ExportFormat::Exr, "up"), down = MapPath(dir, ExportFormat::Exr, "down");
  // Rows 0 keeps one row per point, so both maps are 7 rows by 16 columns.
  ASSERT_TRUE(ExportProfile(kVase, ExportFormat::Exr, up, Options({0, 16}, true)).Ok);
  ASSERT_TRUE(ExportProfile(reversed, ExportFormat::Exr, down, Options({0, 16}, true)).Ok);
  const StoredTexels a = ReadStored(ExportFormat::Exr, NormalMapPath(up));
  StoredTexels b = ReadStored(ExportFormat::Exr, NormalMapPath(down));
  ASSERT_EQ(a.size(), b.size());
  // The reversed profile's rows run the other way up the map.
  for (size_t row = 0; row < kVase.size(); ++row)
    for (size_t column = 0; column < 16; ++column)
      for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(a[row * 16 + column][c], b[(kVase.size() - 1 - row) * 16 + column][c], 1e-6) << row << ", " << column;
}

// A random profile (seed printed on failure) written in every map format on several grids, each file
// opened again as a user would: the same points and grid come back, with the sidecar or, for the
// 64-column maps, without.
TEST(ReopenTest, EveryMapOfARandomProfileReopensToItsPointsAndGrid) {
  // A fresh seed each run, shown by SCOPED_TRACE on failure so the failing profile can be rebuilt.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<ProfilePoint> profile(16);
  for (ProfilePoint& point : profile)
    point = {static_cast<int16_t>(random() % 128), static_cast<int16_t>(random() % 256)};
  QTemporaryDir dir;
  // The default grid, columns only, rows only, both, and both with the smooth curve.
  const GridOptions grids[] = {{}, {0, 5}, {17, 0}, {40, 96}, {40, 96, ProfileCurve::Smooth}};
  for (ExportFormat format : {ExportFormat::Bmp, ExportFormat::Png, ExportFormat::Png16, ExportFormat::Exr})
    for (const GridOptions& grid : grids) {
      SCOPED_TRACE(std::string(FormatInfo(format).Name) + " " + std::to_string(grid.Rows) + " x " + std::to_string(grid.Columns));
      const QString path = MapPath(dir, format);
      ASSERT_TRUE(ExportProfile(profile, format, path, Options(grid)).Ok);
      const OpenedProfile opened = OpenProfileFile(path);
      ASSERT_TRUE(opened.Ok()) << opened.Message.toStdString();
      // The exact points and the full grid, curve included, must come back.
      EXPECT_EQ(opened.Points, profile);
      EXPECT_EQ(opened.Grid, grid);
      EXPECT_EQ(opened.Kind, ProfileFileKind::TextureImage);

      // With the sidecar removed, only the image is left to reopen.
      ASSERT_TRUE(QFile::remove(SidecarPath(path)));
      const OpenedProfile alone = OpenProfileFile(path);
      // Only a default-grid map reopens from its pixels alone. Any other grid is refused as not a
      // position map.
      if (grid.IsDefault()) {
        ASSERT_TRUE(alone.Ok()) << alone.Message.toStdString();
        EXPECT_EQ(alone.Points, profile);
      } else {
        EXPECT_TRUE(alone.Message.contains(QStringLiteral(": not a position map: "))) << alone.Message.toStdString();
      }
    }
}

// Every edit to the sidecar of a 96-column, 40-row map must make reopening fail, leave no points
// and say what differs.
TEST(ReopenTest, AMapWhoseSidecarWasEditedIsRefused) {
  QTemporaryDir dir;
  struct Edit {
    const char* Name;
    std::function<void(json&)> Change;
    const char* Says;
  };
  const Edit edits[] = {
      {"a point moved", [](json& s) { s["profile"]["points"][2][0] = 41; }, "texel ("},
      {"the grid's rows", [](json& s) { s["grid"]["rows"] = 41; }, "its points and grid make a map of 96 x 41"},
      {"the curve", [](json& s) { s["grid"]["curve"] = "smooth"; }, "texel ("},
      {"the width", [](json& s) { s["width"] = 95; }, "it states 95 x 40, the map is 96 x 40"},
      {"the format", [](json& s) { s["format"] = "bmp"; }, "it describes a \"bmp\" map, the file is "},
      {"a channel's scale", [](json& s) { s["channels"][0]["scale"] = 0.5; }, "channel R does not decode as this map is stored"},
      {"no points", [](json& s) { s["profile"].erase("points"); }, "no \"points\" field"},
      {"a point off the canvas", [](json& s) { s["profile"]["points"][0][1] = 256; }, "\"Y\" is not a whole number from 0 to 255"},
      {"a normal map elsewhere", [](json& s) { s["normal_map"] = {{"file", "../map.normal.png"}}; },
       "the normal map's \"file\" is not a file name beside the map"},
  };
  for (ExportFormat format : {ExportFormat::Png, ExportFormat::Png16, ExportFormat::Exr})
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(FormatInfo(format).Name) + ": " + edit.Name);
      const QString path = MapPath(dir, format);
      ASSERT_TRUE(ExportProfile(kVase, format, path, Options({40, 96})).Ok);
      json sidecar = ReadSidecar(path);
      edit.Change(sidecar);
      // Truncate drops the old sidecar's contents before the edited JSON is written.
      QFile file(SidecarPath(path));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(QByteArray::fromStdString(sidecar.dump()));
      file.close();
      const OpenedProfile opened = OpenProfileFile(path);
      EXPECT_FALSE(opened.Ok());
      EXPECT_TRUE(opened.Points.empty());
      EXPECT_TRUE(opened.Message.contains(QStringLiteral(": sidecar does not match the map: ") + QString::fromUtf8(edit.Says)))
          << opened.Message.toStdString();
    }
}

// Replaces the file at path with bytes. The test fails if the file cannot be opened.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Returns the whole file, or an empty array after a failed expectation if it cannot be opened.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// The normal map beside a map reopens with it: it must be the normal map of the sidecar's points on its
// grid within its format's precision. Without it the position map alone still reopens.
TEST(ReopenTest, TheNormalMapBesideAMapIsCheckedAgainstTheProfilesNormals) {
  struct Case {
    const char* Name;
    std::function<void(const QString& normalMap, const QString& otherNormalMap)> Change;
    const char* Says;  // empty: opens
  };
  // The first two cases must open: the untouched normal map, and no normal map at all, where the
  // position map reopens alone.
  const Case cases[] = {
      {"as written", [](const QString&, const QString&) {}, ""},
      {"missing", [](const QString& normals, const QString&) { ASSERT_TRUE(QFile::remove(normals)); }, ""},
      {"of another profile",
       [](const QString& normals, const QString& stale) { WriteBytes(normals, ReadBytes(stale)); },
       "sidecar does not match the map: the normal map map.normal"},
      {"a folder",
       [](const QString& normals, const QString&) { ASSERT_TRUE(QFile::remove(normals) && QDir().mkdir(normals)); },
       "is not a regular file"},
      {"not an image", [](const QString& normals, const QString&) { WriteBytes(normals, "0 0\n1 1\n"); }, "is no normal map: "},
  };
  const GridOptions grids[] = {{40, 96}, {}};
  for (ExportFormat format : {ExportFormat::Bmp, ExportFormat::Png, ExportFormat::Png16, ExportFormat::Exr})
    for (const GridOptions& grid : grids)
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FormatInfo(format).Name) + (grid.IsDefault() ? " default grid: " : " 40 x 96: ") + c.Name);
        QTemporaryDir dir;
        // The default map needs a count of points it can take.
        const std::vector<ProfilePoint> points = grid.IsDefault() ? std::vector<ProfilePoint>(kVase.begin(), kVase.begin() + 4) : kVase;
        // Another profile on the same grid: its normal map is a stale one, of the right size and format.
        std::vector<ProfilePoint> stale = points;
        // Moving point 1 by 5 pixels changes the normals near it, while both files keep the same
        // size and format.
        stale[1].X = 45;
        const QString path = MapPath(dir, format), stalePath = MapPath(dir, format, "stale");
        ASSERT_TRUE(ExportProfile(points, format, path, Options(grid, true)).Ok);
        ASSERT_TRUE(ExportProfile(stale, format, stalePath, Options(grid, true)).Ok);
        // Change receives this map's normal map path and the stale profile's.
        c.Change(NormalMapPath(path), NormalMapPath(stalePath));
        const OpenedProfile opened = OpenProfileFile(path);
        // An empty Says means the map must open with its points and grid.
        if (std::string_view(c.Says).empty()) {
          ASSERT_TRUE(opened.Ok()) << opened.Message.toStdString();
          EXPECT_EQ(opened.Points, points);
          EXPECT_EQ(opened.Grid, grid);
        } else {
          EXPECT_FALSE(opened.Ok());
          EXPECT_TRUE(opened.Points.empty());
          EXPECT_TRUE(opened.Message.contains(QString::fromUtf8(c.Says))) << opened.Message.toStdString();
        }
      }
}

// One texel nudged past its precision, or the sidecar's account of the normal map changed: each refused
// with what differs, naming the normal map.
TEST(ReopenTest, AnEditedNormalMapOrItsDescriptionIsRefused) {
  QTemporaryDir dir;
  const QString path = MapPath(dir, ExportFormat::Png16);
  ASSERT_TRUE(ExportProfile(kVase, ExportFormat::Png16, path, Options({40, 96}, true)).Ok);
  // The exported sidecar and normal map are kept as bytes so every edit starts from them.
  const QByteArray sidecar = ReadBytes(SidecarPath(path));
  const QByteArray normals = ReadBytes(NormalMapPath(path));
  struct Edit {
    const char* Name;
    std::function<void(QImage&)> Texel;
    std::function<void(json&)> Sidecar;
    const char* Says;
  };
  const auto nudge = [](int steps) {
    return [steps](QImage& image) {
      QRgba64 pixel = image.pixelColor(17, 30).rgba64();
      // Moves green away from the nearer end of the 16-bit range so it cannot wrap: below 32768 it
      // goes up, otherwise down.
      pixel.setGreen(static_cast<quint16>(pixel.green() + (pixel.green() < 32768 ? steps : -steps)));
      image.setPixelColor(17, 30, QColor::fromRgba64(pixel));
    };
  };
  // Texel-only edits leave the sidecar as it is.
  const auto same = [](json&) {};
  const Edit edits[] = {
      {"green two steps off", nudge(2), same, "the normal map map.normal.png: texel (17, 30) G = "},
      {"the normal map's height", nullptr, [](json& s) { s["normal_map"]["height"] = 39; },
       "the normal map map.normal.png: it states 96 x 39, the map is 96 x 40"},
      {"the normal map's format", nullptr, [](json& s) { s["normal_map"]["format"] = "png"; },
       "the normal map map.normal.png: it describes a \"png\" map, the file is png16"},
      {"a channel's precision", nullptr, [](json& s) { s["normal_map"]["channels"][2]["precision"] = 0.5; },
       "the normal map map.normal.png: channel B does not decode as this map is stored"},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.Name);
    // The normal map and sidecar are restored before each edit, so the edits never pile up.
    WriteBytes(NormalMapPath(path), normals);
    json described = json::parse(sidecar.toStdString());
    edit.Sidecar(described);
    WriteBytes(SidecarPath(path), QByteArray::fromStdString(described.dump()));
    if (edit.Texel) {
      QImage image(NormalMapPath(path));
      // The png16 normal map loads as 64-bit RGBX, so the nudge works in 16-bit steps.
      ASSERT_EQ(image.format(), QImage::Format_RGBX64);
      edit.Texel(image);
      ASSERT_TRUE(image.save(NormalMapPath(path), "png"));
    }
    const OpenedProfile opened = OpenProfileFile(path);
    EXPECT_FALSE(opened.Ok());
    EXPECT_TRUE(opened.Message.contains(QStringLiteral(": sidecar does not match the map: ") + QString::fromUtf8(edit.Says)))
        << opened.Message.toStdString();
  }
}

TEST(ReopenTest, RefusesBrokenMapsWithTheirReason) {
  QTemporaryDir dir;
  // Writes bytes to a new file in dir and returns its path.
  const auto write = [&](const char* name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  };
  const QString exr = MapPath(dir, ExportFormat::Exr, "good");
  // A valid 9 x 9 EXR map supplies the bytes for the cut and not-JSON cases.
  ASSERT_TRUE(ExportProfile(kVase, ExportFormat::Exr, exr, Options({9, 9})).Ok);
  QFile good(exr);
  ASSERT_TRUE(good.open(QIODevice::ReadOnly));
  const QByteArray bytes = good.readAll();
  // Dropping the last 20 bytes leaves the EXR incomplete while its copied sidecar is intact, so
  // the refusal comes from reading the image.
  const QString cut = write("cut.exr", bytes.left(bytes.size() - 20));
  QFile::copy(SidecarPath(exr), SidecarPath(cut));
  const QString notJson = write("not-json.exr", bytes);
  // The map's bytes are good, but its sidecar is an unfinished JSON object.
  write("not-json.exr.json", "{\"format\": ");
  struct Case {
    QString Path;
    const char* Says;
  };
  const Case cases[] = {
      {write("magic.exr", QByteArrayLiteral("\x76\x2f\x31\x01 and nothing else")), "the EXR cannot be read: "},
      {cut, "the EXR cannot be read: "},
      {notJson, "sidecar does not match the map: it is not JSON"},
      {write("junk.png", QByteArrayLiteral("\x89PNG\r\n\x1a\n")), "the image cannot be read: "},
  };
  for (const Case& c : cases) {
    const OpenedProfile opened = OpenProfileFile(c.Path);
    EXPECT_FALSE(opened.Ok()) << c.Path.toStdString();
    EXPECT_TRUE(opened.Message.contains(QString::fromUtf8(c.Says))) << opened.Message.toStdString();
  }
}

}  // namespace
}  // namespace korvel
