#include "geometry/surface_normals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace korvel {
namespace {

std::vector<ProfileSample> Reversed(std::vector<ProfileSample> rows) {
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// Every case is checked as drawn and drawn the other way: the outward normals must be the same.
struct AnalyticCase {
  std::string Name;
  std::vector<ProfileSample> Rows;
  std::vector<PlanarNormal> Expected;  // per row; rows past the end of Expected are not checked
  size_t FirstChecked = 0;
};

AnalyticCase Cylinder() {
  AnalyticCase c{"cylinder", {}, {}, 0};
  for (int i = 0; i < 9; ++i) {
    c.Rows.push_back({60.5, 240.0 - 25.25 * i});
    c.Expected.push_back({1, 0});
  }
  return c;
}

// Tip at the top on the axis, base of radius 100 two hundred pixels below: the side's outward normal is
// (2, 1) / sqrt(5) everywhere, the tip included (it has one segment, along the side).
AnalyticCase Cone() {
  AnalyticCase c{"cone", {}, {}, 0};
  for (int i = 0; i <= 10; ++i) {
    c.Rows.push_back({10.0 * i, 40.0 + 20.0 * i});
    c.Expected.push_back({2 / std::sqrt(5.0), 1 / std::sqrt(5.0)});
  }
  return c;
}

// Evenly spaced samples of a circle about (0, 128): the chords either side of a sample are mirror
// images about its radius, so the normal is the radius's direction; the two poles have one chord
// each and are left out.
AnalyticCase Sphere() {
  AnalyticCase c{"sphere", {}, {}, 1};
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = std::numbers::pi * i / kSteps;  // from the bottom pole up
    c.Rows.push_back({100 * std::sin(t), 128 + 100 * std::cos(t)});
    c.Expected.push_back({std::sin(t), -std::cos(t)});
  }
  c.Expected.pop_back();
  return c;
}

TEST(SurfaceNormalsTest, MatchAnalyticNormalsDrawnEitherWay) {
  for (const AnalyticCase& c : {Cylinder(), Cone(), Sphere()}) {
    const std::vector<PlanarNormal> up = ProfileNormals(c.Rows);
    std::vector<PlanarNormal> down = ProfileNormals(Reversed(c.Rows));
    std::reverse(down.begin(), down.end());
    ASSERT_EQ(up.size(), c.Rows.size()) << c.Name;
    ASSERT_EQ(down.size(), c.Rows.size()) << c.Name;
    for (size_t i = c.FirstChecked; i < c.Expected.size(); ++i) {
      EXPECT_NEAR(up[i].R, c.Expected[i].R, 1e-12) << c.Name << " row " << i;
      EXPECT_NEAR(up[i].H, c.Expected[i].H, 1e-12) << c.Name << " row " << i;
      EXPECT_NEAR(down[i].R, c.Expected[i].R, 1e-12) << c.Name << " drawn the other way, row " << i;
      EXPECT_NEAR(down[i].H, c.Expected[i].H, 1e-12) << c.Name << " drawn the other way, row " << i;
    }
  }
}

TEST(SurfaceNormalsTest, TurnedNormalRotatesAboutTheHeightAxis) {
  const Vec3 n = TurnedNormal({0.6, 0.8}, std::cos(1.0), std::sin(1.0));
  EXPECT_DOUBLE_EQ(n.X, 0.6 * std::cos(1.0));
  EXPECT_DOUBLE_EQ(n.Y, 0.8);
  EXPECT_DOUBLE_EQ(n.Z, 0.6 * std::sin(1.0));
}

struct ShapeCase {
  const char* Name;
  std::vector<ProfileSample> Rows;
  size_t Row;
  PlanarNormal Expected;
};

TEST(SurfaceNormalsTest, OutIsDecidedOnceForTheWholeProfile) {
  const double half = std::sqrt(0.5);
  const double slant = std::hypot(60.0, 100.0);
  const ShapeCase cases[] = {
      // Outer wall up, rim, inner wall down: the inner wall's outside faces the axis.
      {"cup's outer wall", {{0, 250}, {60, 250}, {60, 100}, {50, 100}, {50, 240}, {0, 240}}, 2, {half, half}},
      {"cup's inner wall faces the axis", {{0, 250}, {60, 250}, {60, 100}, {50, 100}, {50, 240}, {0, 240}}, 4, {-half, half}},
      {"cup's floor inside faces up", {{0, 250}, {60, 250}, {60, 100}, {50, 100}, {50, 240}, {0, 240}}, 5, {0, 1}},
      {"cup's base faces down", {{0, 250}, {60, 250}, {60, 100}, {50, 100}, {50, 240}, {0, 240}}, 0, {0, -1}},
      // Two cones tip to tip: the profile crosses the axis; on it the tangent points down the axis and the
      // normal straight out, as a cylinder's would.
      {"above the crossing faces out and down", {{60, 20}, {0, 120}, {60, 220}}, 0, {100 / slant, -60 / slant}},
      {"at the crossing", {{60, 20}, {0, 120}, {60, 220}}, 1, {1, 0}},
      {"below the crossing faces out and up", {{60, 20}, {0, 120}, {60, 220}}, 2, {100 / slant, 60 / slant}},
      // A lid folded straight back over itself: the way on decides the turning point.
      {"turning straight back takes the way on", {{0, 250}, {60, 250}, {60, 100}, {30, 100}, {50, 100}}, 3, {0, -1}},
      {"repeated samples count once", {{60, 200}, {60, 200}, {60, 150}, {60, 150}, {60, 20}}, 3, {1, 0}},
      {"no distinct sample: straight out", {{50, 100}, {50, 100}}, 1, {1, 0}},
  };
  for (const ShapeCase& c : cases) {
    const std::vector<PlanarNormal> normals = ProfileNormals(c.Rows);
    EXPECT_NEAR(normals.at(c.Row).R, c.Expected.R, 1e-12) << c.Name;
    EXPECT_NEAR(normals.at(c.Row).H, c.Expected.H, 1e-12) << c.Name;
    std::vector<PlanarNormal> reversed = ProfileNormals(Reversed(c.Rows));
    std::reverse(reversed.begin(), reversed.end());
    if (std::string(c.Name).starts_with("turning")) continue;  // the way on is another segment drawn backwards
    EXPECT_NEAR(reversed.at(c.Row).R, c.Expected.R, 1e-12) << c.Name << " drawn the other way";
    EXPECT_NEAR(reversed.at(c.Row).H, c.Expected.H, 1e-12) << c.Name << " drawn the other way";
  }
}

TEST(SurfaceNormalsTest, OutsideSideFollowsTheEnclosedVolume) {
  const std::vector<ProfileSample> up{{40, 250}, {70, 160}, {30, 20}};
  EXPECT_FALSE(OutsideOnLeft(up));
  EXPECT_TRUE(OutsideOnLeft(Reversed(up)));
  EXPECT_FALSE(OutsideOnLeft(std::vector<ProfileSample>{{0, 100}, {50, 100}}));  // encloses nothing
  EXPECT_TRUE(ProfileNormals({}).empty());
}

}  // namespace
}  // namespace korvel
