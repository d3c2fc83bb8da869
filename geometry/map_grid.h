#pragma once
// The grid a map of given rows and columns samples: the one place that turns the map options into rows
// and angles, for the textures, the meshes and the readers that check a map.

#include <span>

#include "geometry/curve_sampling.h"
#include "geometry/surface_grid.h"
#include "model/profile.h"

namespace korvel {

// 0 rows or columns: the default's. Both 0 is the default map (one row per point, the 64 summed angles).
// Rows alone: that many rows by arc length and 64 columns at exact multiples. Columns alone: one row per
// point and that many columns at exact multiples. Curve: the curve the rows are sampled along.
struct GridOptions {
  int Rows = 0;
  int Columns = 0;
  ProfileCurve Curve = ProfileCurve::Polyline;
  bool IsDefault() const { return Rows == 0 && Columns == 0; }
  friend bool operator==(const GridOptions&, const GridOptions&) = default;
};

// Rows 0 or 2..4096, columns 0 or 3..4096.
bool IsValidGridOptions(const GridOptions& options);

// The sample moved onto the canvas (X 0 to 127, Y 0 to 255) if it is off it.
ProfileSample HeldOnCanvas(ProfileSample sample);

// The grid a map of these options samples. Rows keep both ends of the profile; a smooth curve that
// swings past the canvas is held on it, so every row stays a point the canvas could hold.
SurfaceGrid MapGrid(std::span<const ProfilePoint> profile, const GridOptions& options);

}  // namespace korvel
