/*
 * Checks how a profile of drawn points is resampled at even arc-length steps, both along its
 * straight segments and along a centripetal Catmull-Rom curve through it, and how SmoothProfile
 * rounds such samples back to whole pixels. ReferenceSpline builds its own dense copy of the
 * curve, so smooth samples are checked against the textbook construction rather than the code
 * under test. ToSegment and ToPolyline measure how far a sample lies from a line, and Cross looks
 * for a curve that loops over itself. The SmoothProfile tests cover the default and requested
 * counts, the inputs it refuses, closeness to the drawn points, straight lines, random profiles
 * and the clamp at the axis.
 */
#include "geometry/curve_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <vector>

#include "printers.h"

namespace korvel {

// Declared in korvel, beside ProfileSample, so gtest finds it by argument-dependent lookup and
// failure messages print samples as (x, y).
inline void PrintTo(const ProfileSample& s, std::ostream* os) { *os << "(" << s.X << ", " << s.Y << ")"; }

namespace {

using Points = std::vector<ProfilePoint>;
using Samples = std::vector<ProfileSample>;

ProfileSample AsSample(ProfilePoint p) { return {double(p.X), double(p.Y)}; }

double Distance(ProfileSample a, ProfileSample b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

ProfileSample Lerp(ProfileSample a, ProfileSample b, double t) { return {a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)}; }

// Distance from p to the segment a-b, and how far along it (0..1) the nearest point is.
std::pair<double, double> ToSegment(ProfileSample p, ProfileSample a, ProfileSample b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double lengthSquared = dx * dx + dy * dy;
  // A zero-length segment gives t = 0, so the distance is to a. The clamp keeps the nearest point
  // on the segment: for p (2, 5) on a (0, 0) to b (0, 3), the raw 15 / 9 becomes 1, giving the
  // point (0, 3) at distance 2.83.
  const double t = lengthSquared == 0 ? 0 : std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / lengthSquared, 0.0, 1.0);
  return {Distance(p, Lerp(a, b, t)), t};
}

double ToPolyline(ProfileSample p, const Samples& line) {
  // With fewer than two samples there is no segment, and the result stays INFINITY.
  double nearest = INFINITY;
  for (std::size_t i = 1; i < line.size(); ++i) nearest = std::min(nearest, ToSegment(p, line[i - 1], line[i]).first);
  return nearest;
}

Samples AsSamples(const Points& points) {
  Samples samples;
  for (const ProfilePoint p : points) samples.push_back(AsSample(p));
  return samples;
}

// The centripetal Catmull-Rom spline through the points with ends reflected, evaluated the textbook way
// (Barry and Goldman's pyramid of blends) at many parameters, with its arc length at each.
struct DenseCurve {
  Samples Points;
  std::vector<double> Along;
};

// Only consecutive repeats are dropped. A repeat would give a zero chord, two equal knot
// parameters and a division by zero in the blends.
DenseCurve ReferenceSpline(const Points& profile) {
  Samples knots;
  for (const ProfilePoint p : profile)
    if (knots.empty() || !(AsSample(p) == knots.back())) knots.push_back(AsSample(p));
  DenseCurve curve{{knots.front()}, {0.0}};
  // A profile of one distinct point is a curve of that point alone, with length 0.
  if (knots.size() < 2) return curve;
  // The ends are reflected: Lerp with -1 puts the extra knot as far beyond the end as its
  // neighbour lies inside. For example, knots (0, 0) and (10, 0) give (-10, 0).
  const ProfileSample before = Lerp(knots[0], knots[1], -1.0);
  const ProfileSample after = Lerp(knots.back(), knots[knots.size() - 2], -1.0);
  knots.insert(knots.begin(), before);
  knots.push_back(after);
  constexpr int kSteps = 2000;
  // Each span runs from knots[i] to knots[i + 1]. The added knots at both ends serve only as the
  // outer controls p0 and p3 and are never reached themselves.
  for (std::size_t i = 1; i + 2 < knots.size(); ++i) {
    const ProfileSample p0 = knots[i - 1], p1 = knots[i], p2 = knots[i + 1], p3 = knots[i + 2];
    const double t0 = 0;
    // Centripetal parameterisation: each knot step is the square root of the chord length.
    const double t1 = t0 + std::sqrt(Distance(p0, p1));
    const double t2 = t1 + std::sqrt(Distance(p1, p2));
    const double t3 = t2 + std::sqrt(Distance(p2, p3));
    // s starts at 1 because the span's start is already the last point pushed, either the first
    // knot or the previous span's end.
    for (int s = 1; s <= kSteps; ++s) {
      const double t = t1 + (t2 - t1) * s / kSteps;
      const ProfileSample a1 = Lerp(p0, p1, (t - t0) / (t1 - t0));
      const ProfileSample a2 = Lerp(p1, p2, (t - t1) / (t2 - t1));
      const ProfileSample a3 = Lerp(p2, p3, (t - t2) / (t3 - t2));
      const ProfileSample b1 = Lerp(a1, a2, (t - t0) / (t2 - t0));
      const ProfileSample b2 = Lerp(a2, a3, (t - t1) / (t3 - t1));
      const ProfileSample point = Lerp(b1, b2, (t - t1) / (t2 - t1));
      // The arc length is the running sum of chords between dense points; with 2000 per span this
      // stands in for the true length.
      curve.Along.push_back(curve.Along.back() + Distance(curve.Points.back(), point));
      curve.Points.push_back(point);
    }
  }
  return curve;
}

struct CurveCase {
  const char* Name;
  Points Profile;
};

// Profiles that do not come back near themselves, so a sample's nearest reference point is its own.
const CurveCase kCurves[] = {
    {"vase of eight clicks", {{30, 250}, {55, 225}, {70, 180}, {52, 130}, {28, 95}, {24, 60}, {38, 25}, {45, 5}}},
    {"short span between long ones", {{10, 250}, {110, 240}, {112, 236}, {20, 10}}},
    {"collinear then turning", {{20, 240}, {20, 160}, {20, 80}, {120, 70}}},
    {"sharp zigzag", {{0, 250}, {120, 200}, {5, 150}, {125, 100}, {0, 50}}},
    {"repeated points", {{40, 250}, {40, 250}, {90, 150}, {90, 150}, {90, 150}, {20, 20}, {20, 20}}},
    {"two points", {{3, 250}, {100, 17}}},
};

TEST(CurveSamplingTest, SmoothSamplesLieOnTheCentripetalSplineEvenlySpacedByArcLength) {
  for (const CurveCase& c : kCurves) {
    const DenseCurve reference = ReferenceSpline(c.Profile);
    for (const int count : {5, 16, 64, 300}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", " << count << " samples");
      const Samples samples = SampleByArcLength(c.Profile, count, ProfileCurve::Smooth);
      ASSERT_EQ(samples.size(), std::size_t(count));
      EXPECT_EQ(samples.front(), AsSample(c.Profile.front()));
      EXPECT_EQ(samples.back(), AsSample(c.Profile.back()));
      // Where along the reference curve each sample is; samples only move forward.
      const double step = reference.Along.back() / (count - 1);
      // The search resumes at the segment where the last sample was found, so a sample must lie at
      // or after its predecessor. The profiles in kCurves do not loop back, so the nearest segment
      // found this way is the right one.
      std::size_t from = 1;
      double previousAlong = 0;
      // Sample 0 was already checked to be exactly the first point, at arc length 0.
      for (int k = 1; k < count; ++k) {
        const ProfileSample p = samples[std::size_t(k)];
        double nearest = INFINITY, along = 0;
        for (std::size_t i = from; i < reference.Points.size(); ++i) {
          const auto [distance, t] = ToSegment(p, reference.Points[i - 1], reference.Points[i]);
          if (distance < nearest) {
            nearest = distance;
            along = reference.Along[i - 1] + t * (reference.Along[i] - reference.Along[i - 1]);
            from = i;
          }
        }
        // 1e-3 pixels allows for the reference being a polyline of dense points rather than the
        // exact curve.
        ASSERT_LE(nearest, 1e-3) << "sample " << k << " off the curve: " << testing::PrintToString(p);
        // Evenly spaced to a fiftieth of a pixel.
        ASSERT_NEAR(along - previousAlong, step, 0.02) << "sample " << k;
        previousAlong = along;
      }
    }
  }
}

// True when segments a-b and c-d cross at a point inside both.
bool Cross(ProfileSample a, ProfileSample b, ProfileSample c, ProfileSample d) {
  // The sign of this cross product tells which side of the line through p and q the point r lies
  // on.
  const auto side = [](ProfileSample p, ProfileSample q, ProfileSample r) {
    return (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
  };
  // The strict < 0 means segments that only touch at an end, or lie on one line, do not count as
  // crossing.
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

TEST(CurveSamplingTest, SmoothCurveNeverCrossesItself) {
  const CurveCase cases[] = {
      {"collinear then turning", {{20, 240}, {20, 160}, {20, 80}, {120, 70}}},
      {"collinear then turning back", {{60, 250}, {60, 200}, {60, 150}, {0, 148}}},
      {"short span between long ones", {{10, 250}, {110, 240}, {112, 236}, {20, 10}}},
      {"tight hairpin", {{10, 250}, {120, 130}, {121, 125}, {10, 5}}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Samples line = SampleByArcLength(c.Profile, 400, ProfileCurve::Smooth);
    // j starts at i + 2 so that neighbouring segments, which always share a point, are skipped.
    for (std::size_t i = 1; i < line.size(); ++i)
      for (std::size_t j = i + 2; j < line.size(); ++j)
        ASSERT_FALSE(Cross(line[i - 1], line[i], line[j - 1], line[j])) << "segments " << i << " and " << j << " cross";
  }
}

TEST(CurveSamplingTest, PolylineSamplesAreOnTheSegmentsAtEqualLengths) {
  struct PolylineCase {
    const char* Name;
    Points Profile;
    int Count;
    Samples Expected;
  };
  // "unrounded" has a length of 6 over 4 steps, so the samples fall at 1.5, off the pixel grid.
  // "repeated point inside" shows that a zero-length segment adds no length.
  const PolylineCase cases[] = {
      {"corner", {{0, 0}, {0, 3}, {3, 3}}, 7, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}},
      {"unrounded", {{0, 0}, {0, 3}, {3, 3}}, 5, {{0, 0}, {0, 1.5}, {0, 3}, {1.5, 3}, {3, 3}}},
      {"repeated point inside", {{0, 0}, {0, 0}, {0, 9}}, 4, {{0, 0}, {0, 3}, {0, 6}, {0, 9}}},
      {"one point", {{5, 9}}, 3, {{5, 9}, {5, 9}, {5, 9}}},
      {"zero length", {{5, 9}, {5, 9}}, 3, {{5, 9}, {5, 9}, {5, 9}}},
      {"many more samples than points", {{0, 0}, {0, 100}}, 101, {}},
  };
  for (const PolylineCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Samples samples = SampleByArcLength(c.Profile, c.Count, ProfileCurve::Polyline);
    // An empty Expected means the check uses a formula instead: 101 samples along a line of length
    // 100 are 1 apart, so sample k has Y = k.
    if (!c.Expected.empty()) {
      EXPECT_EQ(samples, c.Expected);
      continue;
    }
    ASSERT_EQ(samples.size(), std::size_t(c.Count));
    for (int k = 0; k < c.Count; ++k) EXPECT_NEAR(samples[std::size_t(k)].Y, k, 1e-12);
  }
  // An empty profile gives no samples, whatever count is asked.
  EXPECT_TRUE(SampleByArcLength(Points{}, 4, ProfileCurve::Smooth).empty());
}

TEST(CurveSamplingTest, SmoothOfOnePointRepeatedStaysOnIt) {
  for (const ProfileCurve curve : {ProfileCurve::Polyline, ProfileCurve::Smooth})
    EXPECT_EQ(SampleByArcLength(Points(4, ProfilePoint{7, 70}), 3, curve), Samples(3, ProfileSample{7, 70}));
}

TEST(SmoothProfileTest, CountIsTheSmallestValidSizeOfTwoPerSpanOrTheOneAsked) {
  // Pairs of point count and expected size: the smallest power of two at least 2n - 1 (two samples
  // per span plus the end), capped at 64. For 5 points, 9 rounds up to 16; for 33 points, 65 is
  // capped to 64.
  const std::pair<int, int> defaults[] = {{3, 8}, {4, 8}, {5, 16}, {8, 16}, {9, 32}, {16, 32}, {17, 64}, {33, 64}, {64, 64}};
  for (const auto& [pointCount, expected] : defaults) {
    Points profile;
    // X steps by 37 modulo 90 so the profile is not straight, and Y falls by 3 per point.
    for (int i = 0; i < pointCount; ++i) profile.push_back({int16_t(20 + (i * 37) % 90), int16_t(250 - 3 * i)});
    const auto smooth = SmoothProfile(profile, std::nullopt);
    ASSERT_TRUE(smooth.has_value()) << pointCount;
    EXPECT_EQ(int(smooth->size()), expected) << pointCount << " points";
  }
  const Points& vase = kCurves[0].Profile;
  // A count that is asked for replaces the default, down to 2.
  for (const int asked : {2, 3, 5, 64}) {
    const auto smooth = SmoothProfile(vase, asked);
    ASSERT_TRUE(smooth.has_value()) << asked;
    EXPECT_EQ(int(smooth->size()), asked);
  }
}

TEST(SmoothProfileTest, RefusesFewerThanThreePointsAndCountsOutsideTwoToSixtyFour) {
  EXPECT_FALSE(SmoothProfile(Points{}, std::nullopt));
  EXPECT_FALSE(SmoothProfile(Points{{1, 2}}, std::nullopt));
  EXPECT_FALSE(SmoothProfile(Points{{1, 2}, {50, 60}}, std::nullopt));
  EXPECT_FALSE(SmoothProfile(Points{{1, 2}, {50, 60}}, 8));
  const Points three = {{1, 2}, {50, 60}, {9, 200}};
  for (const int count : {-1, 0, 1, 65}) EXPECT_FALSE(SmoothProfile(three, count)) << count;
}

TEST(SmoothProfileTest, TheRoundedCurvePassesWithinOneAndAHalfPixelsOfEveryDrawnPoint) {
  // Two samples per span keep gentle outlines; a sharp corner between long spans needs more samples, as
  // evenly spaced ones need not land on it.
  struct DrawnCase {
    const char* Name;
    Points Profile;
    std::optional<int> Count;
  };
  const DrawnCase cases[] = {
      {kCurves[0].Name, kCurves[0].Profile, std::nullopt},
      {"bowl", {{0, 240}, {60, 235}, {100, 200}, {120, 150}, {125, 120}}, std::nullopt},
      {"cup", {{0, 250}, {40, 245}, {55, 200}, {60, 120}, {70, 60}, {74, 10}}, std::nullopt},
      {"bottle with a shoulder", {{40, 255}, {60, 240}, {62, 160}, {50, 120}, {20, 90}, {18, 40}, {22, 0}}, 64},
  };
  for (const DrawnCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto smooth = SmoothProfile(c.Profile, c.Count);
    ASSERT_TRUE(smooth.has_value());
    EXPECT_EQ(smooth->front(), c.Profile.front());
    EXPECT_EQ(smooth->back(), c.Profile.back());
    // SmoothProfile gives whole-pixel points; these are turned into samples to measure distance
    // along the polyline through them.
    const Samples drawn = AsSamples(*smooth);
    for (const ProfilePoint p : c.Profile) EXPECT_LE(ToPolyline(AsSample(p), drawn), 1.5) << testing::PrintToString(p);
    // And the other way: each rounded point is its sample moved at most half a pixel in each direction.
    const DenseCurve reference = ReferenceSpline(c.Profile);
    // sqrt(0.5) is the distance a point moves when rounding shifts it half a pixel in both X and
    // Y.
    for (const ProfilePoint p : *smooth) EXPECT_LE(ToPolyline(AsSample(p), reference.Points), std::sqrt(0.5) + 1e-3);
  }
}

TEST(SmoothProfileTest, AStraightProfileStaysStraight) {
  const CurveCase cases[] = {
      {"vertical, uneven steps", {{10, 0}, {10, 3}, {10, 50}, {10, 51}, {10, 200}}},
      {"diagonal", {{0, 255}, {30, 195}, {35, 185}, {90, 75}, {127, 1}}},
      {"horizontal", {{0, 100}, {64, 100}, {127, 100}}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto smooth = SmoothProfile(c.Profile, 32);
    ASSERT_TRUE(smooth.has_value());
    const ProfileSample from = AsSample(c.Profile.front()), to = AsSample(c.Profile.back());
    double previous = -1;
    for (const ProfilePoint p : *smooth) {
      // t measures progress from the first point to the last, so a value that never falls means
      // the rounded points keep their order along the line.
      const auto [distance, t] = ToSegment(AsSample(p), from, to);
      EXPECT_LE(distance, std::sqrt(0.5) + 1e-9) << testing::PrintToString(p);
      EXPECT_GE(t, previous) << "went back along the line at " << testing::PrintToString(p);
      previous = t;
    }
  }
}

TEST(SmoothProfileTest, RandomProfilesKeepEndsAndCountAndStayOnTheCanvas) {
  // A fixed seed makes every run draw the same profiles.
  std::mt19937 random(20261213);
  for (int trial = 0; trial < 1000; ++trial) {
    // Point counts cycle through 3 to 64.
    const int count = 3 + trial % 62;
    // Some profiles crowd a few pixels at a canvas corner, so repeats and swings past the edges come up.
    const bool crowded = trial % 3 == 0;
    Points profile;
    for (int i = 0; i < count; ++i)
      profile.push_back({int16_t(crowded ? random() % 3 : random() % 128), int16_t(crowded ? 253 + random() % 3 : random() % 256)});
    const auto smooth = SmoothProfile(profile, std::nullopt);
    ASSERT_TRUE(smooth.has_value());
    // Matches the default size rule: bit_ceil of 2n - 1, capped at 64.
    ASSERT_EQ(smooth->size(), std::size_t(std::min(64, int(std::bit_ceil(unsigned(2 * count - 1))))));
    EXPECT_EQ(smooth->front(), profile.front());
    EXPECT_EQ(smooth->back(), profile.back());
    for (const ProfilePoint p : *smooth) ASSERT_TRUE(p.X >= 0 && p.X <= 127 && p.Y >= 0 && p.Y <= 255) << "trial " << trial;
  }
}

TEST(SmoothProfileTest, ASwingPastTheAxisStopsAtIt) {
  // Leaving the axis to the right bends the span before it to the left of the axis.
  const Points profile = {{0, 250}, {0, 120}, {110, 100}};
  const Samples curve = SampleByArcLength(profile, 64, ProfileCurve::Smooth);
  // The unrounded smooth samples reach past X = -1, so the curve itself crosses the axis.
  ASSERT_LT(std::min_element(curve.begin(), curve.end(), [](auto a, auto b) { return a.X < b.X; })->X, -1);
  const auto smooth = SmoothProfile(profile, 64);
  ASSERT_TRUE(smooth.has_value());
  // Once rounded by SmoothProfile, the same curve is held at X = 0.
  for (const ProfilePoint p : *smooth) EXPECT_GE(p.X, 0);
}

}  // namespace
}  // namespace korvel
