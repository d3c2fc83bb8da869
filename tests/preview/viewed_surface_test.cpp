// What `korvel view` shows of a file: the default map as the editor's preview does, any other grid as its
// exact surface, for maps written and reopened through the real files.

#include "preview/viewed_surface.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <variant>
#include <vector>

#include "formats/export_formats.h"
#include "formats/profile_file.h"

namespace korvel {
namespace {

// Every export in this file writes this eight-point profile.
const std::vector<ProfilePoint> kVase{{30, 240}, {62, 221}, {75, 180}, {52, 122}, {28, 91}, {33, 60}, {50, 31}, {44, 20}};

TEST(ViewedSurfaceTest, DefaultGridShowsTheEightBitMap) {
  // Default GridOptions must give the Texture, byte for byte the PositionMap of the profile.
  const ViewedSurface shown = ViewedSurfaceOf(kVase, {});
  ASSERT_TRUE(std::holds_alternative<Texture>(shown));
  EXPECT_EQ(std::get<Texture>(shown).Pixels, PositionMap(kVase).Pixels);
}

TEST(ViewedSurfaceTest, ReopenedMapShowsTheGridItWasMadeOn) {
  struct Case {
    const char* file;
    ExportFormat format;
    GridOptions grid;
  };
  // The cases cover EXR, 16-bit PNG and BMP; rows.bmp asks for 0 columns yet still expects a
  // SurfaceGrid back.
  const std::vector<Case> cases{
      {"dense.exr", ExportFormat::Exr, {512, 512, ProfileCurve::Smooth}},
      {"dense.png", ExportFormat::Png16, {300, 96, ProfileCurve::Polyline}},
      {"rows.bmp", ExportFormat::Bmp, {100, 0, ProfileCurve::Polyline}},
      {"default.exr", ExportFormat::Exr, {}},
      {"default.bmp", ExportFormat::Bmp, {}},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case& c : cases) {
    const QString path = dir.filePath(c.file);
    ExportOptions options;
    // The checks below need opened.Grid to match c.grid after the round trip through the files.
    options.Sidecar = true;
    options.Grid = c.grid;
    ASSERT_TRUE(ExportProfile(kVase, c.format, path, options).Ok) << c.file;
    const OpenedProfile opened = OpenProfileFile(path);
    ASSERT_TRUE(opened.Ok()) << c.file << ": " << opened.Message.toStdString();
    const ViewedSurface shown = ViewedSurfaceOf(opened.Points, opened.Grid);
    // A default grid reopens as the 8-bit map whatever format it was written in.
    if (c.grid.IsDefault()) {
      ASSERT_TRUE(std::holds_alternative<Texture>(shown)) << c.file;
      EXPECT_EQ(std::get<Texture>(shown).Pixels, PositionMap(kVase).Pixels) << c.file;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<SurfaceGrid>(shown)) << c.file;
    const SurfaceGrid& grid = std::get<SurfaceGrid>(shown);
    // The expected grid is rebuilt from the original points, so the rows must survive the file
    // exactly.
    const SurfaceGrid made = MapGrid(kVase, c.grid);
    EXPECT_EQ(grid.Rows, made.Rows) << c.file;
    EXPECT_EQ(grid.Columns, made.Columns) << c.file;
    EXPECT_EQ(grid.Angles, ColumnAngles::Multiples) << c.file;
    // The row count must be the one requested; for example, dense.png must give 300.
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(c.grid.Rows)) << c.file;
  }
}

}  // namespace
}  // namespace korvel
