#include "preview/cpu_renderer.h"

#include <gtest/gtest.h>

#include <QVector4D>
#include <cmath>
#include <vector>

#include "geometry/texture.h"
#include "preview/lighting.h"

namespace korvel {
namespace {

constexpr QSize kSize(481, 553);
const QRgb kBackground = PixelOf(kBackgroundColour);

QImage Picture(std::vector<ProfilePoint> profile, OrbitView view, QSize size = kSize) {
  CpuRenderer renderer;
  return renderer.Render(PositionMap(profile), view, size);
}

// A wall of the given radius from canvas Y = 235 up to Y = 20, drawn upwards.
std::vector<ProfilePoint> Cylinder(int16_t radius) { return {{radius, 235}, {radius, 128}, {radius, 20}}; }

bool IsSurface(const QImage& image, int x, int y) { return image.pixel(x, y) != kBackground; }

// First and last surface pixel of a picture row, or {-1, -1}.
std::pair<int, int> Span(const QImage& image, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (!IsSurface(image, x, y)) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

int Brightness(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); }

// Focal length in pixels and the eye's distance from the target, for side views
// (pitch 0).
struct SideView {
  float focal;
  float distance;
};
SideView SideViewOf(const OrbitView& view, QSize size) {
  const float halfAngle = kVerticalFieldOfView / 2 * 3.14159265f / 180;
  return {size.height() / 2.0f / std::tan(halfAngle), (CameraFor(view, size).Eye - kOrbitTarget).length()};
}

TEST(CpuRendererTest, CylinderSilhouetteHasItsPerspectiveWidth) {
  struct Case {
    int16_t radius;
    float distance;
  };
  for (const auto [radius, distance] : {Case{30, 1}, Case{60, 1}, Case{127, 1}, Case{60, 0.6f}, Case{30, 2.5f}}) {
    const OrbitView view{0, 0, distance};
    const QImage image = Picture(Cylinder(radius), view);
    const SideView side = SideViewOf(view, kSize);
    // The tangents from the eye to a circle of radius r at distance d.
    const float half = side.focal * radius / std::sqrt(side.distance * side.distance - float(radius * radius));
    const auto [first, last] = Span(image, kSize.height() / 2);
    ASSERT_GE(first, 0) << radius;
    const float centre = kSize.width() / 2.0f;
    EXPECT_NEAR(centre - first, half, 1.5f) << "left, radius " << radius << " distance " << distance;
    EXPECT_NEAR(last + 1 - centre, half, 1.5f) << "right, radius " << radius << " distance " << distance;
  }
}

TEST(CpuRendererTest, ConeOutlineIsTwoStraightLinesMeetingAtTheApex) {
  // Base radius 100 at height 35, apex on the axis at height 225; seen from the
  // side.
  const OrbitView view{0, 0, 1};
  const QImage image = Picture({{100, 220}, {0, 30}}, view);
  const SideView side = SideViewOf(view, kSize);
  const float centre = kSize.width() / 2.0f;
  const float apexY = kSize.height() / 2.0f - side.focal * (225 - 127.5f) / side.distance;
  // Above the far point of the base rim the outline is the slant edges only.
  const float rimTop = kSize.height() / 2.0f - side.focal * (35 - 127.5f) / (side.distance + 100);
  const int bottom = static_cast<int>(rimTop) - 3;
  const auto [firstBottom, lastBottom] = Span(image, bottom);
  const float slope = (lastBottom + 1 - firstBottom) / 2.0f / (bottom + 0.5f - apexY);
  EXPECT_LT(Span(image, static_cast<int>(apexY) - 2).first, 0) << "nothing above the apex";
  for (int y = static_cast<int>(apexY) + 3; y <= bottom; ++y) {
    const auto [first, last] = Span(image, y);
    const float half = slope * (y + 0.5f - apexY);
    ASSERT_GE(first, 0) << "row " << y;
    EXPECT_NEAR(centre - first, half, 1.5f) << "left edge, row " << y;
    EXPECT_NEAR(last + 1 - centre, half, 1.5f) << "right edge, row " << y;
  }
}

TEST(CpuRendererTest, SideFacingTheLightIsBrighter) {
  // The light sits at -X, +Z: seen from +Z or +X it is on the left, from -Z or
  // -X on the right.
  struct Case {
    float yaw;
    bool leftBrighter;
  };
  for (const Case c : {Case{0, true}, Case{90, false}, Case{180, true}, Case{270, false}}) {
    const QImage image = Picture(Cylinder(80), {c.yaw, 0, 1});
    const int y = kSize.height() / 2;
    const auto [first, last] = Span(image, y);
    const int quarter = (last - first) / 4;
    int left = 0, right = 0;
    for (int i = 0; i < quarter; ++i) {
      left += Brightness(image.pixel(first + i, y));
      right += Brightness(image.pixel(last - i, y));
    }
    EXPECT_EQ(left > right, c.leftBrighter) << "yaw " << c.yaw << ": left " << left << ", right " << right;
  }
  // The middle of the front faces +Z: it has exactly the lit colour of that
  // normal.
  const QImage front = Picture(Cylinder(80), {0, 0, 1});
  const QRgb expected = PixelOf(ShadedColour(QVector3D(0, 0, 1), QVector3D(0, 0, 1)));
  const QRgb centre = front.pixel(kSize.width() / 2, kSize.height() / 2);
  EXPECT_NEAR(qRed(centre), qRed(expected), 2);
  EXPECT_NEAR(qGreen(centre), qGreen(expected), 2);
  EXPECT_NEAR(qBlue(centre), qBlue(expected), 2);
}

TEST(CpuRendererTest, FlatDiscHasNoCrackAtTheSeamOrAnyEdge) {
  // One layer only: any pixel a crack lets through shows the background.
  const std::vector<ProfilePoint> disc{{0, 128}, {100, 128}};
  for (const float yaw : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 359.0f}) {
    for (const float pitch : {89.0f, 50.0f, -30.0f}) {
      const QImage image = Picture(disc, {yaw, pitch, 1});
      int covered = 0;
      for (int y = 0; y < image.height(); ++y) {
        const auto [first, last] = Span(image, y);
        if (first < 0) continue;
        for (int x = first; x <= last; ++x) {
          ASSERT_TRUE(IsSurface(image, x, y)) << "crack at " << x << "," << y << " yaw " << yaw << " pitch " << pitch;
          ++covered;
        }
      }
      EXPECT_GT(covered, 3000) << "yaw " << yaw << " pitch " << pitch;
    }
  }
}

TEST(CpuRendererTest, OpenTopShowsTheLitInside) {
  // A cup: floor from the axis out to radius 70, wall up to an open rim; looked
  // into from above.
  const OrbitView view{0, 45, 1};
  const QImage image = Picture({{0, 220}, {70, 220}, {70, 60}}, view);
  const Camera camera = CameraFor(view, kSize);
  // The inside of the far wall, half way up.
  const QVector4D clip = camera.ViewProjection * QVector4D(0, 120, -69, 1);
  const int x = static_cast<int>((clip.x() / clip.w() + 1) / 2 * kSize.width());
  const int y = static_cast<int>((1 - clip.y() / clip.w()) / 2 * kSize.height());
  const QRgb inside = image.pixel(x, y);
  ASSERT_NE(inside, kBackground);
  // Its outward normal faces away from the eye; only the two-sided flip lets
  // the light reach it.
  const int unlit = Brightness(PixelOf(kSurfaceColour * kAmbientColour));
  const int halfLit = Brightness(PixelOf(kSurfaceColour * (kAmbientColour + kKeyLightColour * 0.5f)));
  EXPECT_GT(Brightness(inside), halfLit) << "inside at " << x << "," << y << " is " << Brightness(inside)
                                         << ", ambient alone " << unlit;
}

TEST(CpuRendererTest, FewerThanTwoRowsDrawOnlyTheBackground) {
  for (const std::vector<ProfilePoint>& profile : {std::vector<ProfilePoint>{}, std::vector<ProfilePoint>{{50, 50}}}) {
    const QImage image = Picture(profile, OrbitView{});
    ASSERT_EQ(image.size(), kSize);
    for (int y = 0; y < image.height(); y += 7)
      for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixel(x, y), kBackground);
  }
}

TEST(CpuRendererTest, APictureHandedOutStaysAsItWasAfterTheNextFrame) {
  CpuRenderer renderer;
  const Texture map = PositionMap(Cylinder(60));
  const QImage first = renderer.Render(map, {0, 0, 1}, kSize);
  const QImage kept = first.copy();
  const QImage second = renderer.Render(map, {90, 60, 0.5f}, QSize(200, 100));
  EXPECT_EQ(second.size(), QSize(200, 100));
  EXPECT_EQ(first, kept);
  EXPECT_EQ(renderer.Render(map, {0, 0, 1}, kSize), kept) << "the same frame again draws the same picture";
}

}  // namespace
}  // namespace korvel
