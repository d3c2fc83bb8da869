#pragma once
// The smooth outward normal of a surface of revolution, the one definition that meshes, normal maps and
// the previews share. "Out" is decided once for the whole profile, by the sign of the volume it encloses
// with the axis, so a profile drawn top to bottom gets the same normals as the one drawn bottom to top;
// docs/position-map.md says which way that is where the profile crosses the axis or doubles back.

#include <span>
#include <vector>

#include "geometry/model_space.h"
#include "geometry/surface_grid.h"

namespace korvel {

// A unit direction in the profile's plane: R away from the axis, H up (model y).
struct PlanarNormal {
  double R = 0;
  double H = 0;
  friend bool operator==(const PlanarNormal&, const PlanarNormal&) = default;
};

// Whether the outside of the surface lies to the left of the direction the profile was drawn in (seen
// with the axis on the left and y up); to the right otherwise, and when the profile encloses nothing.
bool OutsideOnLeft(std::span<const ProfileSample> rows);

// The outward normal of every row: the tangent there (the sum of the unit directions from the nearest
// distinct sample before and to the nearest distinct sample after) turned a quarter towards the outside.
// Where the profile turns straight back the way on decides; where no sample differs, straight out.
std::vector<PlanarNormal> ProfileNormals(std::span<const ProfileSample> rows);

// A row's normal turned about the axis to an angle: (n.R cos a, n.H, n.R sin a).
inline Vec3 TurnedNormal(PlanarNormal n, double cosAngle, double sinAngle) {
  return {n.R * cosAngle, n.H, n.R * sinAngle};
}

}  // namespace korvel
