#include "geometry/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "geometry/numeric.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

double Distance(ProfilePoint a, ProfilePoint b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

int16_t Between(int16_t from, int16_t to, double t) { return ToInt16HalfEven(from + t * (to - from)); }

}  // namespace

std::optional<int> NextValidTextureSize(int pointCount) {
  for (int size = 2; size <= kMaxPoints; size *= 2)
    if (size >= pointCount) return size;
  return std::nullopt;
}

std::optional<std::vector<ProfilePoint>> ResampleToValidCount(std::span<const ProfilePoint> profile) {
  const int count = static_cast<int>(profile.size());
  const std::optional<int> target = NextValidTextureSize(count);
  if (count < 2 || !target) return std::nullopt;
  if (IsValidTextureSize(count)) return std::vector<ProfilePoint>(profile.begin(), profile.end());

  // Arc length at each input point.
  std::vector<double> along(profile.size(), 0.0);
  for (std::size_t i = 1; i < profile.size(); ++i) along[i] = along[i - 1] + Distance(profile[i - 1], profile[i]);
  const double total = along.back();

  std::vector<ProfilePoint> samples;
  samples.reserve(static_cast<std::size_t>(*target));
  samples.push_back(profile.front());
  std::size_t segment = 1;  // the segment ending at point `segment`; samples only move forward
  for (int k = 1; k < *target - 1; ++k) {
    const double distance = total * k / (*target - 1);
    while (segment + 1 < profile.size() && along[segment] < distance) ++segment;
    const double length = along[segment] - along[segment - 1];
    // A zero-length polyline (or segment) has nowhere to go but its start.
    const double t = length > 0 ? std::clamp((distance - along[segment - 1]) / length, 0.0, 1.0) : 0.0;
    const ProfilePoint from = profile[segment - 1];
    const ProfilePoint to = profile[segment];
    samples.push_back({Between(from.X, to.X, t), Between(from.Y, to.Y, t)});
  }
  samples.push_back(profile.back());
  return samples;
}

}  // namespace korvel
