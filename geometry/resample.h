#pragma once
// Resampling a profile to a point count that can be saved as a texture.

#include <optional>
#include <span>
#include <vector>

#include "model/profile.h"

namespace korvel {

// The smallest of 2, 4, 8, 16, 32, 64 not below pointCount; nothing for more than 64.
std::optional<int> NextValidTextureSize(int pointCount);

// The polyline through the points, sampled at equal arc-length steps into NextValidTextureSize points.
// The first and last points are kept; the others are rounded to whole pixels (halves to even), so they
// stay within the points' bounding box. A profile of a valid count comes back unchanged; a polyline of
// zero length gives copies of its one point. Nothing for fewer than 2 or more than 64 points.
std::optional<std::vector<ProfilePoint>> ResampleToValidCount(std::span<const ProfilePoint> profile);

}  // namespace korvel
