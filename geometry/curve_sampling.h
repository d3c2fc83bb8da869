#pragma once
// Points evenly spaced along the curve a profile describes: its polyline, or a smooth curve through it.

#include <optional>
#include <span>
#include <vector>

#include "geometry/surface_grid.h"
#include "model/profile.h"

namespace korvel {

enum class ProfileCurve {
  Polyline,  // straight lines between the points
  Smooth,    // a centripetal Catmull-Rom spline through the points: no cusps or loops inside a span
};

// count >= 2 points evenly spaced by arc length along the curve, unrounded; the first and last are the
// profile's ends exactly. A profile of one point (or of one point repeated) gives count copies of it; an
// empty profile gives nothing.
std::vector<ProfileSample> SampleByArcLength(std::span<const ProfilePoint> profile, int count, ProfileCurve curve);

// The smooth curve through the points, sampled by arc length into count points and rounded to whole
// pixels (halves to even), kept on the canvas; both ends stay exactly.
// Without a count, the smallest of 2, 4, 8, 16, 32, 64 that is at least 2n - 1 (at most 64): about two
// samples per span, enough to keep the shape between the points. Nothing for fewer than 3 points or a
// count outside 2..64.
std::optional<std::vector<ProfilePoint>> SmoothProfile(std::span<const ProfilePoint> profile, std::optional<int> count);

}  // namespace korvel
