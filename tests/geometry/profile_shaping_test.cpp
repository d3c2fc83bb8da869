// The one rule that combines the grid an input carried with the shaping options given.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "geometry/curve_sampling.h"
#include "geometry/profile_shaping.h"
#include "geometry/resample.h"

namespace korvel {
namespace {

// Five points is not a power of two, so resampling changes the count (to eight, per
// NextValidTextureSize). It is also enough for smoothing, which needs three.
const std::vector<ProfilePoint> kFive{{30, 250}, {70, 200}, {50, 120}, {20, 60}, {40, 5}};

// Unwraps ShapeProfile's result, failing the test with the error text if there is one. The message
// is only read when the check fails, so std::get does not throw on success. An empty ShapedProfile
// is returned so the caller's comparisons fail as well.
ShapedProfile Shaped(const std::vector<ProfilePoint>& points, const GridOptions& carried, const ShapingOptions& options) {
  std::variant<ShapedProfile, std::string> shaped = ShapeProfile(points, carried, options);
  EXPECT_TRUE(std::holds_alternative<ShapedProfile>(shaped)) << std::get<std::string>(shaped);
  return std::holds_alternative<ShapedProfile>(shaped) ? std::get<ShapedProfile>(shaped) : ShapedProfile{};
}

TEST(ProfileShapingTest, OptionsOverrideWhatTheInputCarried) {
  // The grid fields go rows, columns, curve, as the expected grids below show. For example, giving
  // only rows 10 turns this into {10, 128, Smooth}.
  const GridOptions smoothGrid{96, 128, ProfileCurve::Smooth};
  const std::vector<ProfilePoint> resampled = *ResampleToValidCount(kFive);
  const std::vector<ProfilePoint> smooth = *SmoothProfile(kFive, std::nullopt);
  struct Case {
    const char* Name;
    GridOptions Carried;
    ShapingOptions Options;
    std::vector<ProfilePoint> Points;
    // Points and Grid are what ShapeProfile must return for this case.
    GridOptions Grid;
  };
  // A given rows or columns value replaces only that field. --smooth without a count marks the
  // curve smooth and keeps the points whenever rows are known, carried or given. With no rows at
  // all it swaps the points for SmoothProfile's output instead. --smooth N and --resample replace
  // the points, reset rows to 0 and the curve to Polyline, and keep the columns.
  const Case cases[] = {
      {"nothing given keeps the carried grid", smoothGrid, {}, kFive, smoothGrid},
      {"rows and columns one by one", smoothGrid, ShapingOptions{false, false, std::nullopt, std::nullopt, 32}, kFive, {96, 32, ProfileCurve::Smooth}},
      {"rows given keep the carried curve", smoothGrid, ShapingOptions{false, false, std::nullopt, 10, std::nullopt}, kFive, {10, 128, ProfileCurve::Smooth}},
      {"--smooth with carried rows smooths the rows", {40, 0, ProfileCurve::Polyline}, ShapingOptions{false, true, std::nullopt, std::nullopt, std::nullopt}, kFive,
       {40, 0, ProfileCurve::Smooth}},
      {"--smooth with given rows", {}, ShapingOptions{false, true, std::nullopt, 12, std::nullopt}, kFive, {12, 0, ProfileCurve::Smooth}},
      {"--smooth alone replaces the points", {}, ShapingOptions{false, true, std::nullopt, std::nullopt, std::nullopt}, smooth, {}},
      {"--smooth N drops the carried rows and curve", smoothGrid, ShapingOptions{false, true, 7, std::nullopt, std::nullopt},
       *SmoothProfile(kFive, 7), {0, 128, ProfileCurve::Polyline}},
      {"--resample drops the carried rows and curve", smoothGrid, ShapingOptions{true, false, std::nullopt, std::nullopt, std::nullopt}, resampled, {0, 128, ProfileCurve::Polyline}},
      {"--resample then rows given", smoothGrid, ShapingOptions{true, false, std::nullopt, 20, std::nullopt}, resampled, {20, 128, ProfileCurve::Polyline}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case shapes the same five points; only the carried grid and the options change.
    const ShapedProfile shaped = Shaped(kFive, c.Carried, c.Options);
    EXPECT_EQ(shaped.Points, c.Points);
    EXPECT_EQ(shaped.Grid, c.Grid);
  }
}

TEST(ProfileShapingTest, TooFewPointsAndContradictionsAreSaid) {
  const std::vector<ProfilePoint> one{{3, 4}}, two{{3, 4}, {5, 6}};
  // Resampling needs two points and smoothing three. The smoothing refusal comes even when rows
  // are given.
  EXPECT_EQ(std::get<std::string>(ShapeProfile(one, {}, ShapingOptions{true, false, std::nullopt, std::nullopt, std::nullopt})), "a profile of one point cannot be resampled");
  EXPECT_EQ(std::get<std::string>(ShapeProfile(two, {}, ShapingOptions{false, true, std::nullopt, std::nullopt, std::nullopt})), "a profile of fewer than three points cannot be smoothed");
  EXPECT_EQ(std::get<std::string>(ShapeProfile(two, {}, ShapingOptions{false, true, std::nullopt, 9, std::nullopt})),
            "a profile of fewer than three points cannot be smoothed");
  // ShapingConflict looks at the options alone. Resample with smooth conflicts, and a smooth count
  // conflicts with rows but not with columns, where nullopt means no conflict.
  EXPECT_EQ(ShapingConflict(ShapingOptions{true, true, std::nullopt, std::nullopt, std::nullopt}), "--resample and --smooth both replace the points; choose one");
  EXPECT_EQ(ShapingConflict(ShapingOptions{false, true, 8, 9, std::nullopt}),
            "--smooth takes no count with --rows: the rows are sampled along the smooth curve");
  EXPECT_EQ(ShapingConflict(ShapingOptions{false, true, 8, std::nullopt, 9}), std::nullopt);
}

}  // namespace
}  // namespace korvel
