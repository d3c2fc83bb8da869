/*
 * Checks that the default surface grid, built from profile points with summed column angles, gives
 * the same model points the default texture is made from. It also checks that the Multiples angle
 * mode gives column k of n exactly 2*pi*k/n.
 */
#include "geometry/surface_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace korvel {
namespace {

TEST(SurfaceGridTest, DefaultGridIsThePointsWithTheSummedAngles) {
  const ProfilePoint points[] = {{10, 200}, {0, 40}, {127, 0}};
  const SurfaceGrid grid = DefaultGrid(points);
  ASSERT_EQ(grid.Rows.size(), 3u);
  EXPECT_EQ(grid.Rows[0], (ProfileSample{10, 200}));
  EXPECT_EQ(grid.Rows[2], (ProfileSample{127, 0}));
  EXPECT_EQ(grid.Columns, 64);
  // Cos and Sin are taken from the grid's own angles, not from a shared table, so the test covers
  // the grid path end to end.
  const GridTrig trig = GridColumnTrig(grid.Columns, grid.Angles);
  for (int j = 0; j < 64; ++j) {
    // The same doubles the default map's texels are made from.
    const Vec3 point = GridModelPoint(grid.Rows[2], trig.Cos[size_t(j)], trig.Sin[size_t(j)]);
    // The comparison is exact, so grid points must match ExactModelPoint bit for bit.
    EXPECT_EQ(point, ExactModelPoint(points[2], j)) << "column " << j;
  }
}

TEST(SurfaceGridTest, MultiplesAreExactFractionsOfAFullTurn) {
  for (const int columns : {3, 4, 64, 4096}) {
    const std::vector<double> angles = GridColumnAngles(columns, ColumnAngles::Multiples);
    ASSERT_EQ(angles.size(), size_t(columns));
    EXPECT_EQ(angles[0], 0.0);
    for (int k = 0; k < columns; ++k)
      EXPECT_EQ(angles[size_t(k)], 2 * std::numbers::pi * k / columns) << columns << " columns, column " << k;
    EXPECT_LT(angles.back(), 2 * std::numbers::pi);
  }
  // A quarter turn of 64 multiples is pi / 2 to the last bit, unlike the summed a_16.
  EXPECT_EQ(GridColumnAngles(64, ColumnAngles::Multiples)[16], std::numbers::pi / 2);
  // Summing the step sixteen times builds up rounding, so the summed quarter turn misses pi / 2.
  EXPECT_NE(GridColumnAngles(64, ColumnAngles::Summed)[16], std::numbers::pi / 2);
}

}  // namespace
}  // namespace korvel
