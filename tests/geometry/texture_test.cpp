/*
 * Checks the position map that turns a profile into a 64-column colour texture: for a point (X, Y)
 * in column j, red is 128 plus X·cos of column j's angle, rounded; green is 128 plus X·sin of that
 * angle, rounded; and blue is Y. TexturePixel gives one texel, and PositionMap lays out one row
 * per point with the first point at the bottom. The tests pin worked values, the quarter turns,
 * the row order, the valid sizes and the range errors, and they compare every channel with the
 * rule rebuilt here from independently made angles.
 */
#include "geometry/texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "independent_angles.h"
#include "printers.h"

namespace korvel {

namespace {

struct PixelCase {
  ProfilePoint point;
  int column;
  Rgb expected;
};

TEST(TextureTest, WorkedPixelsComeOutExactly) {
  // Column 1 for X 127: cos of 2π/64 is about 0.9952, which gives 126.4, rounded to 126, so red is
  // 254; sin is about 0.0980, which gives 12.4, rounded to 12, so green is 140. Column 63 mirrors
  // it, so green is 128 − 12 = 116.
  const PixelCase cases[] = {
      {{127, 200}, 0, {255, 128, 200}},  {{127, 200}, 1, {254, 140, 200}}, {{127, 200}, 8, {218, 218, 200}},
      {{127, 200}, 16, {128, 255, 200}}, {{127, 200}, 24, {38, 218, 200}}, {{127, 200}, 32, {1, 128, 200}},
      {{127, 200}, 40, {38, 38, 200}},   {{127, 200}, 48, {128, 1, 200}},  {{127, 200}, 56, {218, 38, 200}},
      {{127, 200}, 63, {254, 116, 200}}, {{100, 10}, 0, {228, 128, 10}},   {{100, 10}, 8, {199, 199, 10}},
      {{100, 10}, 32, {28, 128, 10}},    {{100, 10}, 63, {228, 118, 10}},  {{1, 255}, 0, {129, 128, 255}},
      {{1, 255}, 24, {127, 129, 255}},   {{1, 255}, 40, {127, 127, 255}},
  };
  for (const PixelCase& c : cases)
    EXPECT_EQ(TexturePixel(c.point, c.column), c.expected)
        << "point (" << c.point.X << ", " << c.point.Y << ") column " << c.column;
}

TEST(TextureTest, AxisPointIsMidGreyRedGreenWithItsHeightInBlue) {
  const ProfilePoint onAxis[] = {{0, 37}};
  const Texture texture = PositionMap(onAxis);
  ASSERT_EQ(texture.Height, 1);
  // On the axis X is 0, so both the cosine and the sine term vanish in every column.
  for (int j = 0; j < kColumns; ++j) EXPECT_EQ(texture.At(j, 0), (Rgb{128, 128, 37})) << "column " << j;
}

TEST(TextureTest, QuarterTurnColumnsPutTheRadiusOnOneChannel) {
  // Columns 0, 16, 32 and 48 are the quarter turns, where one of cos and sin is 0 and the other is
  // ±1, so X lands whole on one channel and the other channel stays at 128.
  for (int16_t x = 0; x <= 127; ++x) {
    const ProfilePoint p{x, 9};
    const uint8_t plus = static_cast<uint8_t>(128 + x), minus = static_cast<uint8_t>(128 - x);
    EXPECT_EQ(TexturePixel(p, 0), (Rgb{plus, 128, 9})) << "X " << x;
    EXPECT_EQ(TexturePixel(p, 16), (Rgb{128, plus, 9})) << "X " << x;
    EXPECT_EQ(TexturePixel(p, 32), (Rgb{minus, 128, 9})) << "X " << x;
    EXPECT_EQ(TexturePixel(p, 48), (Rgb{128, minus, 9})) << "X " << x;
  }
}

TEST(TextureTest, RowsRunBottomUp) {
  const ProfilePoint one[] = {{10, 20}};
  const Texture single = PositionMap(one);
  EXPECT_EQ(single.Width, 64);
  ASSERT_EQ(single.Height, 1);
  // X 10 plus 128 gives red 138 in column 0.
  EXPECT_EQ(single.At(0, 0), (Rgb{138, 128, 20}));

  const ProfilePoint two[] = {{10, 20}, {30, 40}};
  const Texture pair = PositionMap(two);
  ASSERT_EQ(pair.Height, 2);
  ASSERT_EQ(pair.Pixels.size(), 128u);
  for (int j = 0; j < kColumns; ++j) {
    // Point i goes to row Height − 1 − i, so the first point fills the bottom row.
    EXPECT_EQ(pair.At(j, 1), TexturePixel(two[0], j)) << "point 1 belongs in the bottom row, column " << j;
    EXPECT_EQ(pair.At(j, 0), TexturePixel(two[1], j)) << "point 2 belongs in the top row, column " << j;
  }
  EXPECT_EQ(pair.At(0, 0), (Rgb{158, 128, 40}));
  EXPECT_EQ(pair.At(0, 1), (Rgb{138, 128, 20}));
}

TEST(TextureTest, SizeIsSixtyFourColumnsByPointCount) {
  EXPECT_EQ(PositionMap({}).Height, 0);
  EXPECT_TRUE(PositionMap({}).Pixels.empty());

  std::vector<ProfilePoint> full;
  // 64 points at (2i, 4i) reach at most X 126 and Y 252, so no pixel throws.
  for (int16_t i = 0; i < 64; ++i) full.push_back({static_cast<int16_t>(i * 2), static_cast<int16_t>(i * 4)});
  const Texture texture = PositionMap(full);
  EXPECT_EQ(texture.Width, 64);
  EXPECT_EQ(texture.Height, 64);
  EXPECT_EQ(texture.Pixels.size(), 64u * 64u);
  // Columns run from 0 to 63, so column 64 is past the width.
  EXPECT_THROW(texture.At(64, 0), std::out_of_range);
}

TEST(TextureTest, OnlyPowersOfTwoFromTwoToSixtyFourAreValidSizes) {
  // The range starts at −1 and runs past 128, so negative counts, zero, one, odd counts and the
  // next power, 128, are all checked as invalid.
  for (int count = -1; count <= 130; ++count) {
    const bool expected = count == 2 || count == 4 || count == 8 || count == 16 || count == 32 || count == 64;
    EXPECT_EQ(IsValidTextureSize(count), expected) << "count " << count;
  }
}

// Every channel against the rule computed here with std::cos and std::sin of independently built angles.
TEST(TextureTest, EveryChannelFollowsThePixelRuleOverGeneratedProfiles) {
  const std::vector<double> angles = testing::IndependentAngles();
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> coordinateX(0, 127), coordinateY(0, 255), count(0, 64);
  for (int round = 0; round < 200; ++round) {
    std::vector<ProfilePoint> profile(static_cast<size_t>(count(random)));
    for (ProfilePoint& p : profile)
      p = {static_cast<int16_t>(coordinateX(random)), static_cast<int16_t>(coordinateY(random))};
    const Texture texture = PositionMap(profile);
    ASSERT_EQ(texture.Height, static_cast<int>(profile.size()));
    ASSERT_EQ(texture.Pixels.size(), profile.size() * 64);
    for (size_t i = 0; i < profile.size(); ++i) {
      // This is the same bottom-up rule as in RowsRunBottomUp.
      const int row = static_cast<int>(profile.size() - 1 - i);
      for (int j = 0; j < 64; ++j) {
        const double a = angles[static_cast<size_t>(j)];
        const double x = profile[i].X;
        // With X at most 127 the rounded term lies in −127..127, so 128 plus it stays within
        // 1..255 before the cast.
        const Rgb expected{static_cast<uint8_t>(128 + std::nearbyint(x * std::cos(a))),
                           static_cast<uint8_t>(128 + std::nearbyint(x * std::sin(a))),
                           static_cast<uint8_t>(profile[i].Y)};
        ASSERT_EQ(texture.At(j, row), expected) << "point " << i + 1 << " column " << j;
      }
    }
  }
}

TEST(TextureTest, ValuesOutsideTheCanvasAreErrorsNotWrappedChannels) {
  EXPECT_THROW(TexturePixel({127, 0}, 64), std::out_of_range);
  EXPECT_THROW(TexturePixel({127, 0}, -1), std::out_of_range);
  EXPECT_THROW(TexturePixel({128, 0}, 0), std::out_of_range);  // red would be 256
  EXPECT_THROW(TexturePixel({0, 256}, 0), std::out_of_range);
  EXPECT_THROW(TexturePixel({0, -1}, 0), std::out_of_range);
  // The largest allowed X and Y together still fit: red is 255 and blue is 255.
  EXPECT_EQ(TexturePixel({127, 255}, 0), (Rgb{255, 128, 255}));
}

}  // namespace
}  // namespace korvel
