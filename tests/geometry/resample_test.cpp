/*
 * Checks ResampleToValidCount and NextValidTextureSize. ResampleToValidCount turns a profile
 * polyline into a power-of-two count of points, from two to sixty-four, spaced by equal arc length
 * and rounded to whole pixels. NextValidTextureSize chooses that count. Worked cases pin exact
 * outputs, valid counts pass through unchanged, and too few or too many points give no result.
 * Random profiles check the kept ends, the count, the canvas bounds and closeness to the polyline.
 */
#include "geometry/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "printers.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

struct ResampleCase {
  const char* Name;
  Points Profile;
  Points Expected;
};

TEST(ResampleTest, SamplesThePolylineAtEqualArcLengths) {
  // In "there and back", length 20 puts samples at 0, 6.67, 13.33 and 20. The middle two sit at
  // height 6.67, once going up and once coming down, so both round to 7. In "canvas edges", length
  // 382 spaces samples 127.33 apart. The third, at 254.67, is 127.67 up the right edge and rounds
  // to 128.
  const ResampleCase cases[] = {
      // Length 6: samples at 0, 2, 4, 6, the third one round the corner.
      {"corner", {{0, 0}, {0, 3}, {3, 3}}, {{0, 0}, {0, 2}, {1, 3}, {3, 3}}},
      // Spaced by length, not by index: the short first steps do not pull samples down.
      {"uneven spacing", {{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 70}},
       {{10, 0}, {10, 10}, {10, 20}, {10, 30}, {10, 40}, {10, 50}, {10, 60}, {10, 70}}},
      // Length 10 along 3-4-5 diagonals: (2, 2.67) and (4, 5.33) round to the nearest pixel.
      {"diagonal", {{0, 0}, {3, 4}, {6, 8}}, {{0, 0}, {2, 3}, {4, 5}, {6, 8}}},
      {"there and back", {{0, 0}, {0, 10}, {0, 0}}, {{0, 0}, {0, 7}, {0, 7}, {0, 0}}},
      {"repeated point inside", {{0, 0}, {0, 0}, {0, 9}}, {{0, 0}, {0, 3}, {0, 6}, {0, 9}}},
      {"zero length", {{5, 9}, {5, 9}, {5, 9}}, {{5, 9}, {5, 9}, {5, 9}, {5, 9}}},
      {"canvas edges", {{0, 0}, {127, 0}, {127, 255}}, {{0, 0}, {127, 0}, {127, 128}, {127, 255}}},
      {"thirty-three to sixty-four", Points(33, ProfilePoint{127, 255}), Points(64, ProfilePoint{127, 255})},
  };
  for (const ResampleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto result = ResampleToValidCount(c.Profile);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.Expected);
  }
}

TEST(ResampleTest, LeavesValidCountsUnchanged) {
  // A count that is already a power of two comes back unchanged, even though these points are
  // unevenly spaced.
  for (int count : {2, 4, 8, 16, 32, 64}) {
    Points profile;
    for (int i = 0; i < count; ++i) profile.push_back({static_cast<int16_t>((i * 53) % 128), static_cast<int16_t>((i * 91) % 256)});
    const auto result = ResampleToValidCount(profile);
    ASSERT_TRUE(result.has_value()) << count;
    EXPECT_EQ(*result, profile) << count;
  }
}

TEST(ResampleTest, RefusesFewerThanTwoAndMoreThanSixtyFourPoints) {
  // Zero or one point has no length to sample, and 65 is beyond the largest size of 64.
  EXPECT_FALSE(ResampleToValidCount(Points{}).has_value());
  EXPECT_FALSE(ResampleToValidCount(Points{{3, 4}}).has_value());
  EXPECT_FALSE(ResampleToValidCount(Points(65, ProfilePoint{1, 1})).has_value());
}

TEST(ResampleTest, NextValidTextureSize) {
  // Zero and one still map to 2, the smallest size; 65 has no valid size.
  const std::pair<int, std::optional<int>> cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 4}, {5, 8}, {9, 16},
                                                      {17, 32}, {32, 32}, {33, 64}, {64, 64}, {65, std::nullopt}};
  for (const auto& [count, expected] : cases) EXPECT_EQ(NextValidTextureSize(count), expected) << count;
}

// Distance from p to the segment a-b.
double SegmentDistance(ProfilePoint p, ProfilePoint a, ProfilePoint b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double lengthSquared = dx * dx + dy * dy;
  // The parameter t places p's projection along a-b, clamped to the segment's ends. A zero-length
  // segment uses a itself.
  const double t = lengthSquared == 0 ? 0 : std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / lengthSquared, 0.0, 1.0);
  return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

TEST(ResampleTest, RandomProfilesKeepEndsCountAndStayOnThePolyline) {
  std::mt19937 random(20261213);
  for (int trial = 0; trial < 2000; ++trial) {
    // The count cycles through 2 to 64, so every size the resampler accepts is tried, valid or
    // not.
    const int count = 2 + trial % 63;
    // Some profiles crowd a few pixels, so repeated points and zero-length stretches come up.
    const int spanX = trial % 3 == 0 ? 3 : 128, spanY = trial % 3 == 0 ? 3 : 256;
    Points profile;
    for (int i = 0; i < count; ++i)
      profile.push_back({static_cast<int16_t>(random() % static_cast<unsigned>(spanX)),
                         static_cast<int16_t>(random() % static_cast<unsigned>(spanY))});
    const auto result = ResampleToValidCount(profile);
    ASSERT_TRUE(result.has_value());
    // Counts that are powers of two keep their size; any other count rises to the next power of
    // two.
    ASSERT_EQ(static_cast<int>(result->size()), *NextValidTextureSize(count));
    EXPECT_EQ(result->front(), profile.front());
    EXPECT_EQ(result->back(), profile.back());
    for (const ProfilePoint& p : *result) {
      // Samples lie on the polyline, which stays in the span's whole-pixel box, and rounding
      // cannot leave that box.
      ASSERT_TRUE(p.X >= 0 && p.X < spanX && p.Y >= 0 && p.Y < spanY) << "trial " << trial;
      double nearest = INFINITY;
      // The smallest distance to any input segment, since a sample may fall on any of them.
      for (std::size_t i = 1; i < profile.size(); ++i) nearest = std::min(nearest, SegmentDistance(p, profile[i - 1], profile[i]));
      // Rounding moves a sample at most half a pixel in each direction.
      ASSERT_LE(nearest, std::sqrt(0.5) + 1e-9) << "trial " << trial;
    }
  }
}

}  // namespace
}  // namespace korvel
