/*
 * Checks how SurfaceDrawGrid reduces a SurfaceGrid to the mesh the preview draws. DrawnRows
 * chooses which sample rows survive, and every drawn position and normal is compared with
 * GridModelPoint and TurnedNormal, computed straight from the grid's rows and column trig. Drawn
 * row order is reversed, so drawn row 0 holds the last sample. Small grids are checked exactly,
 * dense ones at strided rows and columns, and a width that does not divide evenly is checked only
 * by each vertex's angle.
 */
#include "preview/draw_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/map_grid.h"
#include "geometry/surface_normals.h"

namespace korvel {
namespace {

// The tests compare with ASSERT_EQ, so the expected doubles must narrow to float just as the drawn
// vertices did.
QVector3D ToQt(Vec3 v) { return QVector3D(static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Z)); }

// Rows whose radii and heights all differ, so a flipped or shifted row order cannot pass.
SurfaceGrid Grid(int rows, int columns) {
  SurfaceGrid grid;
  // Row i has radius 40 + 30 sin(0.05 i) + 0.001 i and height 250 - 0.06 i; row 10 is about
  // {54.39, 249.4}. The sine alone repeats every 2π/0.05 ≈ 126 rows, and the small linear term
  // keeps those radii apart.
  for (int i = 0; i < rows; ++i) grid.Rows.push_back({40 + 30 * std::sin(0.05 * i) + 0.001 * i, 250 - 0.06 * i});
  grid.Columns = columns;
  // Tests that rebuild the expected trig pass ColumnAngles::Multiples to GridColumnTrig to match
  // this setting.
  grid.Angles = ColumnAngles::Multiples;
  return grid;
}

TEST(DrawGridTest, DrawnRowsKeepBothEndsAndSpreadEvenly) {
  // Up to 256 rows, every index is kept in order.
  for (const int rows : {2, 3, 255, 256}) {
    std::vector<int> all(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(DrawnRows(rows), all) << rows << " rows are drawn whole";
  }
  // Above the limit, exactly kMaxDrawRows rows are kept, always including the first and last
  // sample.
  for (const int rows : {257, 500, 1024, 4095, 4096}) {
    const std::vector<int> kept = DrawnRows(rows);
    ASSERT_EQ(kept.size(), size_t{kMaxDrawRows}) << rows;
    EXPECT_EQ(kept.front(), 0) << rows;
    EXPECT_EQ(kept.back(), rows - 1) << rows;
    // Drawn row i must sit within half a row of i·(rows-1)/(kMaxDrawRows-1). The kept rows
    // therefore round an even spacing, with no drift toward one end.
    const double step = static_cast<double>(rows - 1) / (kMaxDrawRows - 1);
    for (size_t i = 0; i < kept.size(); ++i)
      EXPECT_LE(std::abs(kept[i] - static_cast<double>(i) * step), 0.5) << rows << " rows, drawn row " << i;
  }
}

// A grid within the limits is drawn whole: every vertex the exact point of its sample and angle, every
// normal the grid's own, row 0 on top holding the last sample.
TEST(DrawGridTest, SmallGridIsDrawnExactly) {
  struct Case {
    int rows;
    int columns;
  };
  // 256 x 256 is the largest grid these cases expect to be drawn whole.
  for (const auto [rows, columns] : {Case{2, 3}, Case{7, 5}, Case{256, 256}}) {
    const SurfaceGrid grid = Grid(rows, columns);
    const DrawGrid drawn = SurfaceDrawGrid(grid);
    ASSERT_EQ(drawn.Rows, rows);
    ASSERT_EQ(drawn.Columns, columns);
    const GridTrig trig = GridColumnTrig(columns, ColumnAngles::Multiples);
    const std::vector<PlanarNormal> normals = ProfileNormals(grid.Rows);
    for (int row = 0; row < rows; ++row) {
      // Drawn row r holds sample rows-1-r; with 7 rows, drawn row 0 is sample 6.
      const auto sample = static_cast<size_t>(rows - 1 - row);
      for (int column = 0; column < columns; ++column) {
        const auto j = static_cast<size_t>(column);
        ASSERT_EQ(drawn.Positions[drawn.IndexOf(column, row)], ToQt(GridModelPoint(grid.Rows[sample], trig.Cos[j], trig.Sin[j])))
            << rows << " x " << columns << " at " << column << "," << row;
        ASSERT_EQ(drawn.Normals[drawn.IndexOf(column, row)], ToQt(TurnedNormal(normals[sample], trig.Cos[j], trig.Sin[j])))
            << rows << " x " << columns << " at " << column << "," << row;
      }
    }
  }
}

TEST(DrawGridTest, DefaultGridKeepsTheSummedAngles) {
  // The point {90, 200} comes out at height 55, the same as SurfacePosition gives for the 8-bit
  // map in the scene tests.
  const SurfaceGrid grid = DefaultGrid(std::vector<ProfilePoint>{{90, 200}, {40, 10}});
  const DrawGrid drawn = SurfaceDrawGrid(grid);
  ASSERT_EQ(drawn.Columns, kColumns);
  // The expected cosines and sines come from AngleTrig, not GridColumnTrig, so evenly spaced
  // angles would fail here.
  const ColumnTrig& trig = AngleTrig();
  for (int column = 0; column < kColumns; ++column) {
    const auto j = static_cast<size_t>(column);
    EXPECT_EQ(drawn.Positions[drawn.IndexOf(column, 1)], ToQt(Vec3{90 * trig.Cos[j], 55, 90 * trig.Sin[j]})) << column;
  }
}

// A dense grid is drawn on its own kept rows and, where 256 divides its columns, on its own angles: every
// drawn vertex is a vertex of the full grid.
TEST(DrawGridTest, DenseGridIsDrawnOnItsOwnRowsAndAngles) {
  // Each width divides by kMaxDrawColumns, so drawn column c is full-grid column c·stride.
  for (const int columns : {512, 1024, 4096}) {
    const SurfaceGrid grid = Grid(1000, columns);
    const DrawGrid drawn = SurfaceDrawGrid(grid);
    ASSERT_EQ(drawn.Rows, kMaxDrawRows);
    ASSERT_EQ(drawn.Columns, kMaxDrawColumns);
    const GridTrig trig = GridColumnTrig(columns, ColumnAngles::Multiples);
    const std::vector<int> kept = DrawnRows(1000);
    const int stride = columns / kMaxDrawColumns;
    // Every 15th row and 7th column keep the check short while still crossing the whole grid.
    for (int row = 0; row < drawn.Rows; row += 15) {
      // Drawn row r maps back through the kept list reversed: kept[drawn.Rows-1-r] is the sample
      // index.
      const ProfileSample sample = grid.Rows[static_cast<size_t>(kept[static_cast<size_t>(drawn.Rows - 1 - row)])];
      for (int column = 0; column < drawn.Columns; column += 7) {
        const auto j = static_cast<size_t>(column * stride);
        ASSERT_EQ(drawn.Positions[drawn.IndexOf(column, row)], ToQt(GridModelPoint(sample, trig.Cos[j], trig.Sin[j])))
            << columns << " columns, drawn " << column << "," << row;
      }
    }
    // The top and bottom rows are the grid's last and first samples.
    EXPECT_EQ(drawn.Positions[drawn.IndexOf(0, 0)], ToQt(GridModelPoint(grid.Rows.back(), 1, 0)));
    // Column 0 sits at angle 0 (cos 1, sin 0), and the bottom drawn row is sample 0.
    EXPECT_EQ(drawn.Positions[drawn.IndexOf(0, drawn.Rows - 1)], ToQt(GridModelPoint(grid.Rows.front(), 1, 0)));
  }
}

TEST(DrawGridTest, WideGridOfOtherColumnsIsDrawnAtEvenAnglesOfTheSameSurface) {
  // 1000 columns is not a multiple of the drawn width, so only the angle of each vertex is
  // checked, not which grid column it came from.
  const DrawGrid drawn = SurfaceDrawGrid(Grid(3, 1000));
  ASSERT_EQ(drawn.Columns, kMaxDrawColumns);
  for (int column = 0; column < drawn.Columns; ++column) {
    const QVector3D p = drawn.Positions[drawn.IndexOf(column, 0)];
    const double angle = 2 * std::numbers::pi * column / kMaxDrawColumns;
    // std::remainder folds the angle into [-π, π] to match atan2; for example, 3π/2 becomes -π/2.
    EXPECT_NEAR(std::atan2(p.z(), p.x()), std::remainder(angle, 2 * std::numbers::pi), 1e-6) << column;
  }
}

}  // namespace
}  // namespace korvel
