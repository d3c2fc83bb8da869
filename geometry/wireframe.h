#pragma once
// The wireframe preview as a list of segments in drawing order.

#include <span>
#include <vector>

#include "geometry/projection.h"
#include "model/profile.h"

namespace korvel {

// End points in preview-canvas pixels (centre already added).
struct Segment {
  ProfilePoint From;
  ProfilePoint To;
  friend bool operator==(const Segment&, const Segment&) = default;
};

// Per ring: a zero-length first segment, 63 ring segments, the closing segment; from the second
// ring on each ring segment is followed by its meridian. 65*N + 64*(N-1) segments for N > 0.
std::vector<Segment> WireframeSegments(std::span<const ProfilePoint> profile, const View& view,
                                       ProfilePoint center);

}  // namespace korvel
