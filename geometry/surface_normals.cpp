#include "geometry/surface_normals.h"

#include <cmath>
#include <cstddef>

namespace korvel {
namespace {

// A direction in the profile's plane, not necessarily unit.
struct Planar {
  double R = 0;
  double H = 0;
};

Planar PlanarPoint(ProfileSample sample) { return {sample.X, kHeightTop - sample.Y}; }

Planar UnitFromTo(ProfileSample from, ProfileSample to) {
  const Planar a = PlanarPoint(from);
  const Planar b = PlanarPoint(to);
  const Planar v{b.R - a.R, b.H - a.H};
  const double length = std::hypot(v.R, v.H);
  return length > 0 ? Planar{v.R / length, v.H / length} : Planar{};
}

bool IsZero(Planar v) { return v.R == 0 && v.H == 0; }

}  // namespace

bool OutsideOnLeft(std::span<const ProfileSample> rows) {
  // Three times the enclosed volume over pi: each segment a cone frustum, r^2 dh summed. Negative when the
  // right-hand side of the drawing faces the axis. Exact for whole-pixel profiles.
  double volume = 0;
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const double r0 = rows[i].X;
    const double r1 = rows[i + 1].X;
    volume += (r0 * r0 + r0 * r1 + r1 * r1) * (rows[i].Y - rows[i + 1].Y);
  }
  return volume < 0;
}

std::vector<PlanarNormal> ProfileNormals(std::span<const ProfileSample> rows) {
  const double sign = OutsideOnLeft(rows) ? -1 : 1;
  std::vector<PlanarNormal> normals(rows.size());
  // The nearest distinct sample before the current one; repeated samples share it.
  size_t before = 0;
  bool hasBefore = false;
  size_t after = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i - 1] != rows[i]) {
      before = i - 1;
      hasBefore = true;
    }
    if (after <= i) {
      after = i + 1;
      while (after < rows.size() && rows[after] == rows[i]) ++after;
    }
    const Planar in = hasBefore ? UnitFromTo(rows[before], rows[i]) : Planar{};
    const Planar out = after < rows.size() ? UnitFromTo(rows[i], rows[after]) : Planar{};
    const Planar sum{in.R + out.R, in.H + out.H};
    const double length = std::hypot(sum.R, sum.H);
    Planar tangent = length > 0 ? Planar{sum.R / length, sum.H / length} : Planar{};
    // A profile that turns straight back has no averaged direction; the way on decides.
    if (IsZero(tangent)) tangent = !IsZero(out) ? out : in;
    if (IsZero(tangent)) tangent = {0, 1};
    normals[i] = {sign * tangent.H, -sign * tangent.R};
  }
  return normals;
}

}  // namespace korvel
