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

  // Offsets are kept; the centre is added per segment, end before start, Y before X.
  auto add = [&](ProfilePoint from, ProfilePoint to) {
    Segment segment;
    segment.To.Y = AddInt16(center.Y, to.Y);
    segment.To.X = AddInt16(center.X, to.X);
    segment.From.Y = AddInt16(center.Y, from.Y);
    segment.From.X = AddInt16(center.X, from.X);
    segments.push_back(segment);
  };

  // Entry j: the previous ring's offset at angle j. Entries 64 and 65 are never used.
  std::array<ProfilePoint, 66> ringPoints{};
  for (size_t i = 0; i < n; ++i) {
    const double radius = profile[i].X;
    const double height = profile[i].Y;
    ProfilePoint current, previous, first;
    for (size_t j = 0; j < angles.size(); ++j) {
      current = project(radius * trig.Cos[j], radius * trig.Sin[j], height);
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
