/*
 * Builds sample grids and column angles. The default grid copies the profile points as unrounded
 * rows. Angles come either from the summed table of angles.h (64 columns only) or as independent
 * multiples of 2 pi / C. Summed cos and sin come straight from AngleTrig, the table PositionMap
 * also uses, so both paths see identical values.
 */
#include "geometry/surface_grid.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace korvel {

SurfaceGrid DefaultGrid(std::span<const ProfilePoint> profile) {
  SurfaceGrid grid;
  grid.Rows.reserve(profile.size());
  // Columns and Angles keep their defaults, 64 and Summed.
  for (const ProfilePoint point : profile) grid.Rows.push_back({static_cast<double>(point.X), static_cast<double>(point.Y)});
  return grid;
}

std::vector<double> GridColumnAngles(int columns, ColumnAngles angles) {
  if (angles == ColumnAngles::Summed) {
    // The assert checks only in debug builds; elsewhere another count still returns the 64 summed
    // angles.
    assert(columns == kColumns && "the summed angles are the default map's 64");
    const auto& summed = AngleSequence();
    return {summed.begin(), summed.end()};
  }
  std::vector<double> values(static_cast<size_t>(columns));
  // Each angle on its own, so column k has no running error from the columns before it.
  for (int k = 0; k < columns; ++k) values[static_cast<size_t>(k)] = 2 * std::numbers::pi * k / columns;
  return values;
}

GridTrig GridColumnTrig(int columns, ColumnAngles angles) {
  GridTrig trig;
  if (angles == ColumnAngles::Summed) {
    assert(columns == kColumns && "the summed angles are the default map's 64");
    const ColumnTrig& summed = AngleTrig();
    trig.Cos.assign(summed.Cos.begin(), summed.Cos.end());
    trig.Sin.assign(summed.Sin.begin(), summed.Sin.end());
    return trig;
  }
  const std::vector<double> values = GridColumnAngles(columns, angles);
  trig.Cos.reserve(values.size());
  trig.Sin.reserve(values.size());
  for (const double angle : values) {
    trig.Cos.push_back(std::cos(angle));
    trig.Sin.push_back(std::sin(angle));
  }
  return trig;
}

}  // namespace korvel
