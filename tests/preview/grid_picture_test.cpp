// The CPU path's picture of a dense grid against the default map's picture of the same profile.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/map_grid.h"
#include "geometry/texture.h"
#include "preview/cpu_renderer.h"
#include "preview/draw_grid.h"
#include "preview/lighting.h"

namespace korvel {
namespace {

constexpr QSize kSize(481, 553);

bool IsSurface(const QImage& image, int x, int y) { return image.pixel(x, y) != PixelOf(kBackgroundColour); }

int CoveredPixels(const QImage& image) {
  int covered = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) covered += IsSurface(image, x, y);
  return covered;
}

// The first pixel one picture covers and the other leaves bare with no covered pixel within `reach`, or
// {-1, -1}: the silhouettes lie within `reach` pixels of each other.
QPoint FarFromTheOtherSilhouette(const QImage& a, const QImage& b, int reach) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const bool inA = IsSurface(a, x, y);
      if (inA == IsSurface(b, x, y)) continue;
      const QImage& other = inA ? b : a;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy)
        for (int dx = -reach; dx <= reach && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < a.width() && ny < a.height() && IsSurface(other, nx, ny);
        }
      if (!near) return {x, y};
    }
  }
  return {-1, -1};
}

// Along the polyline the dense grid is the default map's surface without its rounding (half a canvas
// pixel across) and with 1024 columns for 64: the outlines agree to within two pixels from every side.
// A surface drawn upside down, on part of the turn, shifted or scaled would not.
TEST(GridPictureTest, DenseGridHasTheDefaultMapsSilhouette) {
  struct Case {
    const char* name;
    std::vector<ProfilePoint> profile;
  };
  const std::vector<Case> cases{
      {"vase", {{30, 240}, {62, 221}, {75, 180}, {52, 122}, {28, 91}, {33, 60}, {50, 31}}},
      {"cone to a tip on the axis", {{90, 220}, {0, 30}}},
      {"open bowl", {{0, 200}, {40, 195}, {70, 170}, {92, 118}}},
  };
  CpuRenderer renderer;
  for (const Case& c : cases) {
    const DrawGrid dense = SurfaceDrawGrid(MapGrid(c.profile, {1024, 1024, ProfileCurve::Polyline}));
    const Texture map = PositionMap(c.profile);
    for (const OrbitView view : {OrbitView{0, 0, 1}, OrbitView{140, 25, 0.9f}, OrbitView{30, 75, 1.2f}, OrbitView{200, -35, 0.7f}}) {
      const QImage expected = renderer.Render(map, view, kSize).copy();
      const QImage actual = renderer.Render(dense, view, kSize);
      ASSERT_GT(CoveredPixels(expected), kSize.width() * kSize.height() / 50) << c.name;
      const QPoint far = FarFromTheOtherSilhouette(expected, actual, 2);
      EXPECT_EQ(far, QPoint(-1, -1)) << c.name << ", yaw " << view.Yaw << " pitch " << view.Pitch;
    }
  }
}

// The smooth curve through the points bulges past the polyline between them: a dense smooth grid is not
// the default map's surface, and the comparison above must see that.
TEST(GridPictureTest, SmoothGridLeavesThePolylinesSilhouette) {
  const std::vector<ProfilePoint> zigzag{{20, 240}, {100, 200}, {20, 160}, {100, 120}, {20, 80}, {100, 40}};
  CpuRenderer renderer;
  const OrbitView side{0, 0, 1};
  const QImage polyline = renderer.Render(PositionMap(zigzag), side, kSize).copy();
  const QImage smooth = renderer.Render(SurfaceDrawGrid(MapGrid(zigzag, {1024, 1024, ProfileCurve::Smooth})), side, kSize);
  EXPECT_NE(FarFromTheOtherSilhouette(polyline, smooth, 2), QPoint(-1, -1));
}

}  // namespace
}  // namespace korvel
