/*
 * Checks WireframeSegments, which turns a profile into screen line segments. Each point becomes a
 * ring at 64 angles, consecutive rings are joined by meridians, and every end point is the centre
 * plus the projection of that point's surface point under the view. Segments come in a fixed order
 * that the index helpers below follow: the first ring takes 65 segments, and each later ring
 * interleaves its ring segment and its meridian at each angle, then closes, for 129. The tests pin
 * worked offsets, that order, the counts, degenerate profiles, 16-bit overflow, and a randomized
 * comparison with ProjectPoint.
 */
#include "geometry/wireframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "independent_angles.h"
#include "printers.h"

namespace korvel {
namespace {

constexpr ProfilePoint kCenter{160, 120};  // X and Y differ, so a swapped sum shows

// Subtracting the centre lets the expected values be written as offsets that do not depend on
// kCenter.
ProfilePoint Offset(ProfilePoint screen) {
  return {static_cast<int16_t>(screen.X - kCenter.X), static_cast<int16_t>(screen.Y - kCenter.Y)};
}

Segment Offsets(const Segment& s) { return {Offset(s.From), Offset(s.To)}; }

// For example, 2 points give 65·2 + 64 = 194, the same as 65 + 129; 64 points give 8192.
size_t ExpectedCount(size_t points) { return points == 0 ? 0 : 65 * points + 64 * (points - 1); }

// Position of ring i's (0-based) segment at angle j, its meridian, and its closing segment.
size_t RingStart(size_t i) { return i == 0 ? 0 : 65 + (i - 1) * 129; }
// In ring 0, angle j sits at place j; in later rings each angle takes two places, ring segment
// then meridian, so ring 1 angle 3 sits at 65 + 6 = 71.
size_t RingSegment(size_t i, size_t j) { return RingStart(i) + (i == 0 ? j : 2 * j); }
// This only holds for rings 1 and up, because in ring 0 RingSegment + 1 is the next ring segment;
// every call here passes i ≥ 1.
size_t Meridian(size_t i, size_t j) { return RingSegment(i, j) + 1; }
// The closing segment follows the 64 angles: at place 64 in ring 0, and 128 places after the start
// of any later ring.
size_t Closing(size_t i) { return RingStart(i) + (i == 0 ? 64 : 128); }

class TwoPointProfile : public ::testing::Test {
 protected:
  // profile_ is declared before segments_, so it is initialized first and segments_ can be built
  // from it; gtest builds a fresh fixture for each test.
  const ProfilePoint profile_[2] = {{100, 50}, {50, 100}};
  const std::vector<Segment> segments_ = WireframeSegments(profile_, View{}, kCenter);
};

// 194 is 65 for the first ring plus 129 for the second.
TEST_F(TwoPointProfile, HasTwoRingsAndOneBandOfMeridians) { EXPECT_EQ(segments_.size(), 194u); }

TEST_F(TwoPointProfile, RingOffsetsMatchTheWorkedTable) {
  struct Case {
    size_t ring, j;
    ProfilePoint offset;
  };
  // At the quarter turns the offset is the point's radius and height, (100, 50) at j 16 and (−100,
  // 50) at j 48; at j 0 and j 32 the default view shows only as a shift of the height, to 56 and
  // 45.
  const Case cases[] = {
      {0, 0, {0, 56}},     {0, 1, {11, 56}},   {0, 2, {22, 55}},    {0, 16, {100, 50}}, {0, 32, {0, 45}},
      {0, 48, {-100, 50}}, {0, 63, {-11, 56}}, {1, 0, {0, 105}},    {1, 1, {5, 105}},   {1, 2, {10, 105}},
      {1, 16, {50, 100}},  {1, 32, {0, 95}},   {1, 48, {-50, 100}}, {1, 63, {-5, 105}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Offset(segments_.at(RingSegment(c.ring, c.j)).To), c.offset)
        << "ring " << c.ring + 1 << " j " << c.j;
}

TEST_F(TwoPointProfile, SegmentsComeInDrawingOrder) {
  // Segment 0 runs from angle 0 to itself, so each ring's first segment has zero length.
  const Segment expectedFirst[] = {{{0, 56}, {0, 56}}, {{0, 56}, {11, 56}}, {{11, 56}, {22, 55}}};
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(Offsets(segments_[k]), expectedFirst[k]) << "segment " << k;
  EXPECT_EQ(Offsets(segments_[64]), (Segment{{0, 56}, {-11, 56}})) << "ring 1 closes";

  const Segment expectedRing2[] = {
      {{0, 105}, {0, 105}}, {{0, 56}, {0, 105}}, {{0, 105}, {5, 105}}, {{11, 56}, {5, 105}}};
  for (size_t k = 0; k < 4; ++k)
    EXPECT_EQ(Offsets(segments_[65 + k]), expectedRing2[k]) << "segment " << 65 + k;
  EXPECT_EQ(Offsets(segments_[193]), (Segment{{0, 105}, {-5, 105}})) << "ring 2 closes";
  // Absolute coordinates: the centre really is added.
  EXPECT_EQ(segments_[1], (Segment{{160, 176}, {171, 176}}));
}

TEST(WireframeTest, SliderNinetyRingLooksFromAbove) {
  const ProfilePoint profile[] = {{100, 50}};
  View view;
  view.ViewElevation = ElevationFromSlider(90);
  const std::vector<Segment> segments = WireframeSegments(profile, view, kCenter);
  // Seen from above, angle 0 ends straight up the screen, and the quarter turns go round clockwise
  // at 105 pixels from the centre.
  EXPECT_EQ(Offset(segments[0].To), (ProfilePoint{0, -105}));
  EXPECT_EQ(Offset(segments[16].To), (ProfilePoint{105, 0}));
  EXPECT_EQ(Offset(segments[32].To), (ProfilePoint{0, 105}));
  EXPECT_EQ(Offset(segments[48].To), (ProfilePoint{-105, 0}));
}

TEST(WireframeTest, SegmentCountIsSixtyFiveFirstRingThenOneHundredTwentyNinePerRing) {
  EXPECT_TRUE(WireframeSegments({}, View{}, kCenter).empty());
  std::vector<ProfilePoint> profile;
  // Points (2n − 1, 4n − 1) stay within X 127 and Y 255 up to n 64, and the count is checked for
  // each prefix.
  for (int16_t n = 1; n <= 64; ++n) {
    profile.push_back({static_cast<int16_t>(n * 2 - 1), static_cast<int16_t>(n * 4 - 1)});
    EXPECT_EQ(WireframeSegments(profile, View{}, kCenter).size(), ExpectedCount(profile.size()))
        << n << " points";
  }
  EXPECT_EQ(ExpectedCount(64), 8192u);
}

TEST(WireframeTest, OnePointIsAClosedRingWithNoMeridians) {
  const ProfilePoint profile[] = {{40, 30}};
  const std::vector<Segment> segments = WireframeSegments(profile, View{}, kCenter);
  ASSERT_EQ(segments.size(), 65u);
  // The closing segment runs from angle 0 to angle 63, which joins the last ring segment's end
  // back to the start.
  EXPECT_EQ(segments[0].From, segments[0].To);
  for (size_t j = 1; j < 64; ++j)
    EXPECT_EQ(segments[j].From, segments[j - 1].To) << "ring is connected at " << j;
  EXPECT_EQ(segments[64].From, segments[0].To);
  EXPECT_EQ(segments[64].To, segments[63].To);
}

TEST(WireframeTest, AxisPointCollapsesToTheConeTip) {
  const ProfilePoint profile[] = {{60, 20}, {0, 80}};
  const std::vector<Segment> segments = WireframeSegments(profile, View{}, kCenter);
  // X is 0, so every angle of ring 1 projects to one point, which under the default view is just
  // the height offset.
  const ProfilePoint apex = segments[RingSegment(1, 0)].To;
  EXPECT_EQ(Offset(apex), (ProfilePoint{0, 80}));
  for (size_t j = 0; j < 64; ++j) {
    EXPECT_EQ(segments[RingSegment(1, j)], (Segment{apex, apex})) << "ring segment " << j;
    EXPECT_EQ(segments[Meridian(1, j)].To, apex) << "meridian " << j;
    EXPECT_EQ(segments[Meridian(1, j)].From, segments[RingSegment(0, j)].To) << "meridian " << j;
  }
  EXPECT_EQ(segments[Closing(1)], (Segment{apex, apex}));
}

TEST(WireframeTest, EqualConsecutivePointsGiveZeroLengthMeridians) {
  const ProfilePoint profile[] = {{70, 90}, {70, 90}};
  const std::vector<Segment> segments = WireframeSegments(profile, View{}, kCenter);
  for (size_t j = 0; j < 64; ++j) {
    EXPECT_EQ(segments[Meridian(1, j)].From, segments[Meridian(1, j)].To) << "meridian " << j;
    EXPECT_EQ(segments[RingSegment(1, j)], segments[RingSegment(0, j)]) << "ring segment " << j;
  }
}

TEST(WireframeTest, ScreenSumsBeyondSixteenBitsAreErrors) {
  const ProfilePoint profile[] = {{100, 50}};
  int16_t maxX = 0, maxY = 0, minX = 0;
  // A zero centre gives the ring's own extremes; the asserts require them to lie on both sides of
  // zero, so the shifted centres below stay in the 16-bit range.
  for (const Segment& s : WireframeSegments(profile, View{}, ProfilePoint{})) {
    maxX = std::max({maxX, s.From.X, s.To.X});
    maxY = std::max({maxY, s.From.Y, s.To.Y});
    minX = std::min({minX, s.From.X, s.To.X});
  }
  ASSERT_GT(maxX, 0);
  ASSERT_GT(maxY, 0);
  ASSERT_LT(minX, 0);
  const int16_t top = 32767, bottom = -32768;
  // A centre X of top − maxX puts the largest X exactly at 32767, which still fits, while one more
  // must overflow the 16-bit sum and throw; the same holds in Y, and below −32768 on the left.
  EXPECT_NO_THROW(WireframeSegments(
      profile, View{}, ProfilePoint{static_cast<int16_t>(top - maxX), static_cast<int16_t>(top - maxY)}));
  EXPECT_THROW(WireframeSegments(profile, View{}, ProfilePoint{static_cast<int16_t>(top - maxX + 1), 0}),
               std::overflow_error);
  EXPECT_THROW(WireframeSegments(profile, View{}, ProfilePoint{0, static_cast<int16_t>(top - maxY + 1)}),
               std::overflow_error);
  EXPECT_NO_THROW(WireframeSegments(profile, View{}, ProfilePoint{static_cast<int16_t>(bottom - minX), 0}));
  EXPECT_THROW(WireframeSegments(profile, View{}, ProfilePoint{static_cast<int16_t>(bottom - minX - 1), 0}),
               std::overflow_error);
}

// Every end point is the centre plus the projection of the right surface point, with the surface point
// built here from independently generated angles and std::cos / std::sin.
TEST(WireframeTest, EveryEndIsTheCentrePlusAProjectedSurfacePoint) {
  const std::vector<double> angles = testing::IndependentAngles();
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> coordinateX(0, 127), coordinateY(0, 255), count(0, 64), slider(0, 180),
      centre(0, 400);
  for (int round = 0; round < 150; ++round) {
    std::vector<ProfilePoint> profile(static_cast<size_t>(count(random)));
    for (ProfilePoint& p : profile)
      p = {static_cast<int16_t>(coordinateX(random)), static_cast<int16_t>(coordinateY(random))};
    View view;
    view.ViewElevation = ElevationFromSlider(slider(random));
    const ProfilePoint center{static_cast<int16_t>(centre(random)), static_cast<int16_t>(centre(random))};
    const std::vector<Segment> segments = WireframeSegments(profile, view, center);
    ASSERT_EQ(segments.size(), ExpectedCount(profile.size()));

    // screen(i, j) builds ring i's surface point at angle j with std::cos and std::sin, projects
    // it and adds the centre, which is what each segment end must equal.
    auto screen = [&](size_t i, size_t j) {
      const double x = profile[i].X;
      const ProfilePoint q =
          ProjectPoint(x * std::cos(angles[j]), x * std::sin(angles[j]), profile[i].Y, view);
      return ProfilePoint{static_cast<int16_t>(center.X + q.X), static_cast<int16_t>(center.Y + q.Y)};
    };
    for (size_t i = 0; i < profile.size(); ++i) {
      for (size_t j = 0; j < 64; ++j) {
        // Angle 0's ring segment starts and ends at the same point; each later one runs from the
        // previous angle.
        const Segment ring{screen(i, j == 0 ? 0 : j - 1), screen(i, j)};
        ASSERT_EQ(segments[RingSegment(i, j)], ring) << "round " << round << " ring " << i + 1 << " j " << j;
        if (i > 0) {
          const Segment meridian{screen(i - 1, j), screen(i, j)};
          ASSERT_EQ(segments[Meridian(i, j)], meridian)
              << "round " << round << " ring " << i + 1 << " j " << j;
        }
      }
      // The closing segment runs from angle 0 to angle 63.
      ASSERT_EQ(segments[Closing(i)], (Segment{screen(i, 0), screen(i, 63)})) << "ring " << i + 1;
    }
  }
}

}  // namespace
}  // namespace korvel
