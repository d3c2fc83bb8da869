// Frames between keyframes: how many, which rows, and exactness at the keyframes and the loop's seam.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "geometry/animation_frames.h"
#include "geometry/curve_sampling.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

// Four points each, every coordinate different, so a swapped row or keyframe shows.
const Points kClosed{{0, 250}, {40, 200}, {30, 90}, {0, 20}};
const Points kOpen{{5, 240}, {90, 180}, {70, 60}, {10, 10}};
const Points kWide{{20, 255}, {127, 150}, {100, 40}, {60, 0}};
const Points kSix{{0, 250}, {50, 230}, {60, 160}, {30, 120}, {45, 50}, {2, 30}};

Animation Animated(std::vector<Keyframe> keyframes, double fps, bool loop, TimeInterpolation interpolation) {
  return Animation{std::move(keyframes), {fps, loop, interpolation}};
}

std::vector<Keyframe> Keys(const std::vector<double>& times) {
  std::vector<Keyframe> keys;
  for (std::size_t k = 0; k < times.size(); ++k) keys.push_back({times[k], k % 2 == 0 ? kClosed : kOpen});
  return keys;
}

TEST(AnimationFramesTest, FrameCountFromTimesAndFps) {
  struct Case {
    std::vector<double> Times;
    double Fps;
    bool Loop;
    std::optional<int> Expected;
  };
  const Case cases[] = {
      {{0, 1, 2}, 30, false, 61},        // both ends are frames
      {{0, 1, 2}, 30, true, 90},         // the seam adds a third second, its end is frame 0 again
      {{0, 0.1}, 30, false, 4},          // 0.1 * 30 rounds to a hair over 3
      {{0, 0.1, 0.7}, 30, true, 32},     // seam of the mean interval: 1.05 s, 31.5 frames
      {{2, 2.5}, 4, false, 3},           // counted from the first keyframe
      {{0, 1}, 2.5, false, 3},           // the last keyframe between frames: the frame before it ends
      {{0, 1}, 1, true, 2},
      {{0}, 30, false, 1},               // one keyframe: a still
      {{0}, 30, true, 1},
      {{0, 9999}, 1, false, 10000},
      {{0, 10000}, 1, false, std::nullopt},
      {{0, 5000}, 1, true, 10000},
      {{0, 1e300}, 1000, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Times.back() << " s at " << c.Fps << " fps, loop " << c.Loop);
    EXPECT_EQ(FrameCount(Keys(c.Times), {c.Fps, c.Loop, TimeInterpolation::Linear}), c.Expected);
  }
}

TEST(AnimationFramesTest, RowsArePointsForOneCountAndArcLengthSamplesOtherwise) {
  EXPECT_EQ(AnimationGridOptions(Keys({0, 1, 2}), {}), GridOptions{});
  EXPECT_EQ(AnimationGridOptions(Keys({0, 1}), {0, 32, ProfileCurve::Polyline}), (GridOptions{0, 32, ProfileCurve::Polyline}));
  EXPECT_EQ(AnimationGridOptions(Keys({0, 1}), {9, 0, ProfileCurve::Smooth}), (GridOptions{9, 0, ProfileCurve::Smooth}));
  const std::vector<Keyframe> mixed{{0, kClosed}, {1, kSix}, {2, kOpen}};
  EXPECT_EQ(AnimationGridOptions(mixed, {}), (GridOptions{6, 0, ProfileCurve::Polyline}));
  EXPECT_EQ(AnimationGridOptions(mixed, {0, 12, ProfileCurve::Smooth}), (GridOptions{6, 12, ProfileCurve::Smooth}));

  // Mixed counts: every keyframe sampled to six rows by arc length; the halfway frame matches row r of one
  // with row r of the next.
  const AnimationGrids grids = KeyframeGrids(Animated(mixed, 2, false, TimeInterpolation::Linear), {});
  ASSERT_EQ(grids.FrameCount, 5);
  const std::vector<ProfileSample> closed = SampleByArcLength(kClosed, 6, ProfileCurve::Polyline);
  const std::vector<ProfileSample> six = SampleByArcLength(kSix, 6, ProfileCurve::Polyline);
  EXPECT_EQ(grids.Keyframes[0].Rows, closed);
  const SurfaceGrid half = GridAtTime(grids, FrameTime(grids, 1));
  ASSERT_EQ(half.Rows.size(), 6u);
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_DOUBLE_EQ(half.Rows[r].X, (closed[r].X + six[r].X) / 2) << r;
    EXPECT_DOUBLE_EQ(half.Rows[r].Y, (closed[r].Y + six[r].Y) / 2) << r;
  }
  EXPECT_EQ(half.Columns, 64);
  EXPECT_EQ(half.Angles, ColumnAngles::Multiples);
}

// At a keyframe's time a frame is that keyframe's own still map grid, bit for bit, whatever the rule,
// interpolation or loop; frame times that land on keyframes through rounding included.
TEST(AnimationFramesTest, FramesAtKeyframeTimesAreTheKeyframesExactly) {
  struct Case {
    const char* Name;
    std::vector<Keyframe> Keyframes;
    GridOptions Options;
  };
  const Case cases[] = {
      {"one count, points as rows", {{0, kClosed}, {0.1, kOpen}, {0.7, kWide}, {1.3, kClosed}}, {}},
      {"one count, 17 columns", {{0, kClosed}, {0.1, kOpen}, {0.7, kWide}}, {0, 17, ProfileCurve::Polyline}},
      {"mixed counts", {{0, kSix}, {0.1, kOpen}, {0.7, kWide}, {1.3, kSix}}, {}},
      {"rows along the smooth curve", {{0.5, kSix}, {0.6, kOpen}, {1.2, kClosed}}, {11, 5, ProfileCurve::Smooth}},
      // 0.2 + 3 / 30 is 0.30000000000000004, a hair past the keyframe at 0.3.
      {"frame times rounded past keyframes", {{0.2, kClosed}, {0.3, kWide}, {0.9, kOpen}, {1.7, kWide}}, {}},
  };
  for (const Case& c : cases)
    for (const TimeInterpolation interpolation : {TimeInterpolation::Linear, TimeInterpolation::Smooth})
      for (const bool loop : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.Name << (interpolation == TimeInterpolation::Smooth ? ", smooth" : ", linear")
                                        << (loop ? ", loop" : ""));
        const AnimationGrids grids = KeyframeGrids(Animated(c.Keyframes, 30, loop, interpolation), c.Options);
        const GridOptions options = AnimationGridOptions(c.Keyframes, c.Options);
        int matched = 0;
        for (int f = 0; f < grids.FrameCount; ++f) {
          const double time = FrameTime(grids, f);
          for (const Keyframe& keyframe : c.Keyframes)
            if (std::abs(c.Keyframes.front().Time + time - keyframe.Time) < 1e-12) {
              const SurfaceGrid still = MapGrid(keyframe.Points, options);
              const SurfaceGrid frame = GridAtTime(grids, time);
              EXPECT_EQ(frame.Rows, still.Rows) << "frame " << f;
              EXPECT_EQ(frame.Columns, still.Columns);
              EXPECT_EQ(frame.Angles, still.Angles);
              ++matched;
            }
        }
        EXPECT_EQ(matched, static_cast<int>(c.Keyframes.size())) << "every keyframe is a frame";
      }
}

TEST(AnimationFramesTest, LinearInBetweensMovePointIToPointI) {
  const AnimationGrids grids = KeyframeGrids(Animated({{0, kClosed}, {1, kOpen}}, 4, false, TimeInterpolation::Linear), {});
  ASSERT_EQ(grids.FrameCount, 5);
  const SurfaceGrid quarter = GridAtTime(grids, FrameTime(grids, 1));
  for (std::size_t i = 0; i < kClosed.size(); ++i) {
    EXPECT_EQ(quarter.Rows[i].X, 0.75 * kClosed[i].X + 0.25 * kOpen[i].X) << i;
    EXPECT_EQ(quarter.Rows[i].Y, 0.75 * kClosed[i].Y + 0.25 * kOpen[i].Y) << i;
  }
  // Past the ends the animation holds still.
  EXPECT_EQ(GridAtTime(grids, -3).Rows, grids.Keyframes[0].Rows);
  EXPECT_EQ(GridAtTime(grids, 7).Rows, grids.Keyframes[1].Rows);
}

// The seam runs from the last keyframe to the first over the mean interval, and the frame after the last
// is frame 0 again.
TEST(AnimationFramesTest, TheLoopSeamBlendsTheLastKeyframeIntoTheFirst) {
  for (const TimeInterpolation interpolation : {TimeInterpolation::Linear, TimeInterpolation::Smooth}) {
    const AnimationGrids grids =
        KeyframeGrids(Animated({{0, kClosed}, {1, kOpen}, {2, kWide}}, 4, true, interpolation), {});
    ASSERT_EQ(grids.FrameCount, 12);
    EXPECT_EQ(GridAtTime(grids, 3).Rows, grids.Keyframes[0].Rows);   // the seam's end
    EXPECT_EQ(GridAtTime(grids, -1).Rows, grids.Keyframes[2].Rows);  // a period earlier
    EXPECT_EQ(GridAtTime(grids, 7.5).Rows, GridAtTime(grids, 1.5).Rows);
    const SurfaceGrid seam = GridAtTime(grids, FrameTime(grids, 10));  // 2.5 s, halfway through the seam
    if (interpolation == TimeInterpolation::Linear) {
      for (std::size_t i = 0; i < kClosed.size(); ++i)
        EXPECT_EQ(seam.Rows[i].Y, 0.5 * kWide[i].Y + 0.5 * kClosed[i].Y) << i;
    }
    // Continuous across the seam: the last frame is one step from frame 0, as frame 1 is.
    const SurfaceGrid last = GridAtTime(grids, FrameTime(grids, 11));
    const SurfaceGrid nearEnd = GridAtTime(grids, 3 - 1e-7);
    for (std::size_t i = 0; i < kClosed.size(); ++i) {
      EXPECT_NEAR(nearEnd.Rows[i].Y, kClosed[i].Y, 1e-4) << i;
      EXPECT_GT(std::abs(last.Rows[i].Y - kClosed[i].Y) + std::abs(last.Rows[i].X - kClosed[i].X), 0) << i;
    }
  }
}

// Evenly spaced keyframes make the textbook uniform Catmull-Rom spline; weights always sum to 1.
TEST(AnimationFramesTest, SmoothIsCatmullRomInTime) {
  const std::vector<Keyframe> keys{{0, kClosed}, {0.5, kOpen}, {1, kWide}, {1.5, kClosed}};
  const AnimationGrids grids = KeyframeGrids(Animated(keys, 30, false, TimeInterpolation::Smooth), {});
  for (const double u : {0.1, 0.25, 0.5, 0.9}) {
    const SurfaceGrid frame = GridAtTime(grids, 0.5 + 0.5 * u);  // the middle span, from kOpen to kWide
    for (std::size_t i = 0; i < kClosed.size(); ++i) {
      const double p0 = kClosed[i].Y, p1 = kOpen[i].Y, p2 = kWide[i].Y, p3 = kClosed[i].Y;
      const double expected = 0.5 * (2 * p1 + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                                     (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
      EXPECT_NEAR(frame.Rows[i].Y, std::clamp(expected, 0.0, 255.0), 1e-9) << "u " << u << " row " << i;
    }
  }
  // Two keyframes without a loop: the one-sided tangents make it a straight line.
  const AnimationGrids two = KeyframeGrids(Animated({{0, kClosed}, {1, kOpen}}, 30, false, TimeInterpolation::Smooth), {});
  EXPECT_NEAR(GridAtTime(two, 0.3).Rows[1].X, 0.7 * kClosed[1].X + 0.3 * kOpen[1].X, 1e-12);
  for (const bool loop : {false, true}) {
    const AnimationGrids uneven =
        KeyframeGrids(Animated({{0, kClosed}, {0.1, kOpen}, {0.75, kWide}, {2, kSix}}, 30, loop, TimeInterpolation::Smooth), {});
    for (double t = -0.5; t < 3.5; t += 0.037) {
      double sum = 0;
      for (const KeyframeWeight& w : KeyframeWeights(uneven, t)) sum += w.Weight;
      EXPECT_NEAR(sum, 1, 1e-12) << t;
    }
  }
}

TEST(AnimationFramesTest, SmoothOvershootIsHeldOnTheCanvas) {
  // A swing to the canvas' right edge and back: the spline overshoots past X 127 and below X 0.
  const Points left{{0, 200}, {0, 100}};
  const Points right{{127, 200}, {127, 100}};
  const AnimationGrids grids = KeyframeGrids(
      Animated({{0, left}, {1, left}, {2, right}, {3, right}}, 30, false, TimeInterpolation::Smooth), {});
  double lowest = 0;
  for (const KeyframeWeight& w : KeyframeWeights(grids, 0.5)) lowest += w.Weight * (w.Keyframe < 2 ? 0 : 127);
  EXPECT_LT(lowest, 0) << "the spline itself dips below the axis";
  for (double t = 0; t <= 3; t += 0.05)
    for (const ProfileSample& row : GridAtTime(grids, t).Rows) {
      EXPECT_GE(row.X, 0) << t;
      EXPECT_LE(row.X, 127) << t;
    }
}

}  // namespace
}  // namespace korvel
