#pragma once
// A profile sampled onto a map of any grid: rows of unrounded profile points, columns of angles. The
// default map (64 columns, one row per point) is the grid whose rows are the points themselves and whose
// angles are the summed sequence of angles.h.

#include <span>
#include <vector>

#include "geometry/angles.h"
#include "geometry/model_space.h"
#include "model/profile.h"

namespace korvel {

// A point in the profile's plane in canvas pixels, not rounded: X from the axis, Y downwards.
struct ProfileSample {
  double X = 0;
  double Y = 0;
  friend bool operator==(const ProfileSample&, const ProfileSample&) = default;
};

enum class ColumnAngles {
  Summed,     // the default map's 64 angles, a_(j+1) = a_j + 6.28318 / 64 by repeated addition
  Multiples,  // column k of C at 2 pi k / C, each an exact multiple
};

inline constexpr int kMinGridRows = 2;
inline constexpr int kMaxGridRows = 4096;
inline constexpr int kMinGridColumns = 3;
inline constexpr int kMaxGridColumns = 4096;

struct SurfaceGrid {
  std::vector<ProfileSample> Rows;  // profile order: Rows[0] is the bottom row of the map
  int Columns = kColumns;
  ColumnAngles Angles = ColumnAngles::Summed;  // Summed only with 64 columns
};

// The default map's grid: one row per point, the 64 summed angles.
SurfaceGrid DefaultGrid(std::span<const ProfilePoint> profile);

// The angle of every column, radians.
std::vector<double> GridColumnAngles(int columns, ColumnAngles angles);

struct GridTrig {
  std::vector<double> Cos;
  std::vector<double> Sin;
};
// cos and sin of every column's angle; the Summed ones are angles.h's own values.
GridTrig GridColumnTrig(int columns, ColumnAngles angles);

// The exact model-space point of a sample turned through an angle: (X cos a, 255 - Y, X sin a).
inline Vec3 GridModelPoint(ProfileSample sample, double cosAngle, double sinAngle) {
  return {sample.X * cosAngle, kHeightTop - sample.Y, sample.X * sinAngle};
}

}  // namespace korvel
