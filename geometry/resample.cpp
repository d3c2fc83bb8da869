/*
 * Finds the power-of-two point counts a texture can hold and resamples a polyline profile to the
 * next one by arc length, rounding half to even.
 */
#include "geometry/resample.h"

#include <cstddef>

#include "geometry/curve_sampling.h"
#include "geometry/numeric.h"
#include "geometry/texture.h"

namespace korvel {

std::optional<int> NextValidTextureSize(int pointCount) {
  // The size doubles from 2, so 5 points give 8 and 1 point gives 2.
  for (int size = 2; size <= kMaxPoints; size *= 2)
    if (size >= pointCount) return size;
  return std::nullopt;
}

std::optional<std::vector<ProfilePoint>> ResampleToValidCount(std::span<const ProfilePoint> profile) {
  const int count = static_cast<int>(profile.size());
  const std::optional<int> target = NextValidTextureSize(count);
  // Fewer than 2 points, or more than the largest size, give nothing.
  if (count < 2 || !target) return std::nullopt;
  // A valid count is copied unchanged, with no resampling rounding.
  if (IsValidTextureSize(count)) return std::vector<ProfilePoint>(profile.begin(), profile.end());

  std::vector<ProfilePoint> points;
  points.reserve(static_cast<std::size_t>(*target));
  // The ends come back exact, so rounding keeps them.
  for (const ProfileSample sample : SampleByArcLength(profile, *target, ProfileCurve::Polyline))
    points.push_back({ToInt16HalfEven(sample.X), ToInt16HalfEven(sample.Y)});
  return points;
}

}  // namespace korvel
