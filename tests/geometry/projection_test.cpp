#include "geometry/projection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "geometry/angles.h"
#include "printers.h"

namespace korvel {
namespace {

View AtSlider(int degrees) {
  View view;
  view.ViewElevation = ElevationFromSlider(degrees);
  return view;
}

TEST(ProjectionTest, SliderDegreesGiveTheseElevations) {
  EXPECT_EQ(ElevationFromSlider(0), 0.0);
  EXPECT_EQ(ElevationFromSlider(45), 0.7853975);
  EXPECT_EQ(ElevationFromSlider(90), 1.570795);
  EXPECT_EQ(ElevationFromSlider(180), 3.14159);
  EXPECT_NEAR(ElevationFromSlider(13), 0.2268926111, 1e-10);
}

TEST(ProjectionTest, WorkedProjectionsComeOutExactly) {
  struct Case {
    int slider;
    double x, y, z;
    ProfilePoint expected;
  };
  const Case cases[] = {
      {0, 100, 0, 50, {0, 56}},
      {0, 0, 50, 0, {50, 0}},
      {0, -127, 0, 255, {0, 226}},
      {45, 100, 0, 50, {0, -40}},
      {45, 0, 50, 100, {54, 76}},
      {90, 100, 0, 50, {0, -105}},
      {180, 100, 0, 50, {0, -45}},
      // Exact halves at elevation 0 (ze = 1000) go to the even neighbour.
      {0, 0, 2.5, 0, {2, 0}},
      {0, 0, 3.5, 0, {4, 0}},
      {0, 0, -2.5, 0, {-2, 0}},
      {0, 0, 0, 0.5, {0, 0}},
      {0, 0, 0, 1.5, {0, 2}},
      {0, 0, 0, 2.5, {0, 2}},
      // Near-ties decided by forming the quotient before scaling: (xe / ze) * r is just below
      // (or above) the half that (xe * r) / ze would hit exactly.
      {0, -127, 1.6905, 0, {1, 0}},
      {0, -127, 5.0715, 0, {5, 0}},
      {0, -127, 0, 1.6905, {0, 1}},
      {0, -127, 0, 5.0715, {0, 5}},
  };
  for (const Case& c : cases) {
    const View view = AtSlider(c.slider);
    EXPECT_EQ(ProjectPoint(c.x, c.y, c.z, view), c.expected)
        << "slider " << c.slider << " point (" << c.x << ", " << c.y << ", " << c.z << ")";
    EXPECT_EQ(Projector(view)(c.x, c.y, c.z), c.expected);
  }
}

TEST(ProjectionTest, SliderConversionFloorsAndIsNotAnExactInverse) {
  EXPECT_EQ(SliderFromElevation(0.0), 0);
  EXPECT_EQ(ElevationFromSlider(13) / 3.14159 * 180, 12.999999999999998);
  EXPECT_EQ(SliderFromElevation(ElevationFromSlider(13)), 12);
  EXPECT_EQ(SliderFromElevation(3.14159), 180);
  EXPECT_EQ(SliderFromElevation(-0.001), -1);  // floor, not truncation toward zero
  for (int degrees = 0; degrees <= 180; ++degrees) {
    const int back = SliderFromElevation(ElevationFromSlider(degrees));
    EXPECT_TRUE(back == degrees || back == degrees - 1) << degrees << " came back as " << back;
  }
}

// At elevation 0 and azimuth 0 the projection reduces to X = y / (r - x) * r, Y = z / (r - x) * r.
TEST(ProjectionTest, ElevationZeroMatchesTheReducedFormula) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> radial(-127, 127), height(0, 255);
  const View view;
  for (int n = 0; n < 100000; ++n) {
    const double x = radial(random), y = radial(random), z = height(random);
    const double ze = 1000.0 - x;
    const ProfilePoint expected{static_cast<int16_t>(std::nearbyint(y / ze * 1000.0)),
                                static_cast<int16_t>(std::nearbyint(1000.0 * (z / ze)))};
    ASSERT_EQ(ProjectPoint(x, y, z, view), expected) << "(" << x << ", " << y << ", " << z << ")";
  }
}

// The view's trigonometry computed once must give the same results as computing it on every call.
TEST(ProjectionTest, ProjectorMatchesPerCallProjectionForEveryElevation) {
  const ColumnTrig& trig = AngleTrig();
  for (int degrees = 0; degrees <= 180; ++degrees) {
    const View view = AtSlider(degrees);
    const Projector project(view);
    const double t = view.ViewAzimuth, p = view.ViewElevation, r = view.ViewDistance;
    for (int radius = 0; radius <= 127; radius += 7) {
      for (size_t j = 0; j < trig.Cos.size(); j += 3) {
        const double x = radius * trig.Cos[j], y = radius * trig.Sin[j], z = 3.0 * radius;
        // Written out here in full, with the azimuth terms, left to right.
        const double ze =
            std::cos(p) * std::cos(t) * (-x) - std::cos(p) * std::sin(t) * y - std::sin(p) * z + r;
        const double xe = (-x) * std::sin(t) + std::cos(t) * y;
        const double ye = std::sin(p) * std::cos(t) * (-x) - std::sin(p) * std::sin(t) * y + std::cos(p) * z;
        const ProfilePoint expected{static_cast<int16_t>(std::nearbyint(xe / ze * r)),
                                    static_cast<int16_t>(std::nearbyint(r * (ye / ze)))};
        ASSERT_EQ(project(x, y, z), expected)
            << "slider " << degrees << " radius " << radius << " column " << j;
        ASSERT_EQ(ProjectPoint(x, y, z, view), expected);
      }
    }
  }
}

// Over every elevation the editor allows, points of the revolved canvas stay well inside the screen.
TEST(ProjectionTest, EditorRangesStayWithinKnownBounds) {
  const ColumnTrig& trig = AngleTrig();
  int maxX = 0, maxY = 0;
  for (int degrees = 0; degrees <= 180; ++degrees) {
    const Projector project(AtSlider(degrees));
    for (int radius : {0, 1, 50, 99, 126, 127})
      for (int z : {0, 1, 128, 254, 255})
        for (size_t j = 0; j < trig.Cos.size(); ++j) {
          const ProfilePoint q = project(radius * trig.Cos[j], radius * trig.Sin[j], z);
          maxX = std::max(maxX, std::abs(int{q.X}));
          maxY = std::max(maxY, std::abs(int{q.Y}));
        }
  }
  EXPECT_LE(maxX, 178);
  EXPECT_LE(maxY, 399);
  EXPECT_GE(maxX, 150) << "the corners of the range are really visited";
  EXPECT_GE(maxY, 290) << "the corners of the range are really visited";
}

TEST(ProjectionTest, ArithmeticFaultsAreReportedNotReturned) {
  const View view;
  EXPECT_THROW(ProjectPoint(1000, 0, 0, view), std::domain_error);  // the point lies in the eye's plane
  EXPECT_THROW(ProjectPoint(std::numeric_limits<double>::quiet_NaN(), 0, 0, view), std::domain_error);
  EXPECT_THROW(ProjectPoint(0, std::numeric_limits<double>::infinity(), 0, view), std::domain_error);
  EXPECT_THROW(ProjectPoint(0, 40000, 0, view), std::overflow_error);  // X beyond 16 bits
  EXPECT_THROW(ProjectPoint(0, 0, -40000, view), std::overflow_error);
  EXPECT_EQ(ProjectPoint(0, 32767, 0, view), (ProfilePoint{32767, 0}));
}

}  // namespace
}  // namespace korvel
