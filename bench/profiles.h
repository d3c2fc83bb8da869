#pragma once
// The profiles every benchmark draws, so the core, the window and the floor do the same work.

#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/numeric.h"
#include "model/profile.h"

namespace korvel::bench {

// A vase as a user would click it: point 1 at the foot, radius swelling and narrowing on the way up.
inline std::vector<ProfilePoint> TypicalProfile(int count) {
  std::vector<ProfilePoint> points;
  for (int i = 0; i < count; ++i) {
    const double t = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    const double radius = 30.0 + 70.0 * std::sin(kHalfTurn * t * 0.85) * (1.0 - 0.4 * t) + 8.0 * std::sin(9.0 * t);
    points.push_back({ToInt16HalfEven(radius), ToInt16HalfEven(245.0 - 230.0 * t)});
  }
  return points;
}
inline constexpr int kTypicalElevationDegrees = 30;

// The widest drawing: radius 127 on every point, seen from straight above.
inline std::vector<ProfilePoint> WideProfile(int count) {
  std::vector<ProfilePoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back({127, ToInt16HalfEven(count > 1 ? 255.0 * i / (count - 1) : 128.0)});
  return points;
}
inline constexpr int kWideElevationDegrees = 90;

}  // namespace korvel::bench
