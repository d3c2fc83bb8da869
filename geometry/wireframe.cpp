#include "geometry/wireframe.h"

#include <array>

#include "geometry/angles.h"
#include "geometry/numeric.h"

namespace korvel {

std::vector<Segment> WireframeSegments(std::span<const ProfilePoint> profile, const View& view,
                                       ProfilePoint center) {
  std::vector<Segment> segments;
  if (profile.empty()) return segments;
  const size_t n = profile.size();
  segments.reserve(65 * n + 64 * (n - 1));

  const Projector project(view);
  const auto& angles = AngleSequence();
  const ColumnTrig& trig = AngleTrig();

  auto add = [&](ProfilePoint from, ProfilePoint to) { segments.push_back(Segment{from, to}); };

  // Entry j: the previous ring's point at angle j. Entries 64 and 65 are never used.
  std::array<ProfilePoint, 66> ringPoints{};
  for (size_t i = 0; i < n; ++i) {
    const double radius = profile[i].X;
    const double height = profile[i].Y;
    ProfilePoint current, previous, first;
    for (size_t j = 0; j < angles.size(); ++j) {
      // Every projected point ends some segment, so adding the centre once per point fails where adding it
      // per segment end would.
      const ProfilePoint offset = project(radius * trig.Cos[j], radius * trig.Sin[j], height);
      current = ProfilePoint{AddInt16(center.X, offset.X), AddInt16(center.Y, offset.Y)};
      if (angles[j] == 0.0) {
        previous = current;
        first = current;
      }
      add(previous, current);  // zero length at angle 0
      previous = current;
      if (i != 0) add(ringPoints[j], current);
      ringPoints[j] = current;
    }
    add(first, current);
  }
  return segments;
}

}  // namespace korvel
