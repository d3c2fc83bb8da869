/*
 * Turns map options into a sampling grid: MapGrid starts from the profile's default grid and
 * returns it unchanged when no option is set. Otherwise it resamples rows by arc length along the
 * chosen curve, holds every row on the canvas, and switches to evenly spaced column angles.
 */
#include "geometry/map_grid.h"

#include <algorithm>

namespace korvel {
namespace {

constexpr double kCanvasRight = 127;   // the largest X a profile point can have
constexpr double kCanvasBottom = 255;  // the largest Y

}  // namespace

ProfileSample HeldOnCanvas(ProfileSample sample) {
  return {std::clamp(sample.X, 0.0, kCanvasRight), std::clamp(sample.Y, 0.0, kCanvasBottom)};
}

bool IsValidGridOptions(const GridOptions& options) {
  // A count of 0 stands for the default's, so it passes without a range check.
  const bool rows = options.Rows == 0 || (options.Rows >= kMinGridRows && options.Rows <= kMaxGridRows);
  const bool columns = options.Columns == 0 || (options.Columns >= kMinGridColumns && options.Columns <= kMaxGridColumns);
  return rows && columns;
}

SurfaceGrid MapGrid(std::span<const ProfilePoint> profile, const GridOptions& options) {
  SurfaceGrid grid = DefaultGrid(profile);
  if (options.IsDefault()) return grid;
  if (options.Rows != 0) grid.Rows = SampleByArcLength(profile, options.Rows, options.Curve);
  // This also runs over the default rows when only columns are set.
  for (ProfileSample& sample : grid.Rows) sample = HeldOnCanvas(sample);
  grid.Columns = options.Columns != 0 ? options.Columns : kColumns;
  grid.Angles = ColumnAngles::Multiples;
  return grid;
}

}  // namespace korvel
