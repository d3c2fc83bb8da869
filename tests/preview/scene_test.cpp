/*
 * Tests the pieces the preview builds from the 8-bit position map. SurfacePosition decodes a texel
 * to a model point with row 0 at the top. SurfaceNormal reads MapNormals and turns a profile-plane
 * normal by the column's angle. SurfaceVertexCount and SurfaceTexel list two triangles per cell of
 * 64 columns, wrapping at the seam. The file also checks that CameraFor frames the canvas volume,
 * that Orbited and Zoomed wrap and clamp, and that ShadedColour and PixelOf light two-sided and
 * clamp channels.
 */
#include <gtest/gtest.h>

#include <QVector4D>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "geometry/angles.h"
#include "geometry/texture.h"
#include "preview/lighting.h"
#include "preview/orbit_camera.h"
#include "preview/surface_mesh.h"

namespace korvel {
namespace {

// PositionMap takes the vector, so brace-listed profiles can be passed through this helper.
Texture MapOf(std::vector<ProfilePoint> profile) { return PositionMap(profile); }

// The normal expected at a column from a unit normal (radial, height) in the
// profile plane.
QVector3D Turned(float radial, float height, int column) {
  // The column's angle comes from AngleSequence, not an even division. Radial scales onto x by cos
  // and onto z by sin, while height passes to y unchanged.
  const double angle = AngleSequence()[static_cast<size_t>(column)];
  return QVector3D(radial * static_cast<float>(std::cos(angle)), height, radial * static_cast<float>(std::sin(angle)));
}

// Normals are worked in float, so each component is matched to 1e-5 rather than exactly.
void ExpectNear(QVector3D actual, QVector3D expected, const char* what) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-5f) << what;
  EXPECT_NEAR(actual.y(), expected.y(), 1e-5f) << what;
  EXPECT_NEAR(actual.z(), expected.z(), 1e-5f) << what;
}

TEST(SurfaceMeshTest, PositionIsTheDecodedTexelWithTheProfileTopAtTheTop) {
  const Texture map = MapOf({{90, 200}, {40, 10}});  // row 0 holds the last point, the top one
  // Heights come out as 255 minus canvas y: y=10 gives 245 and y=200 gives 55.
  EXPECT_EQ(SurfacePosition(map, {0, 0}), QVector3D(40, 245, 0));
  EXPECT_EQ(SurfacePosition(map, {0, 1}), QVector3D(90, 55, 0));
  EXPECT_EQ(SurfacePosition(map, {16, 1}), QVector3D(0, 55, 90));  // a quarter turn on lies on +Z
  // Column 32 is a half turn, so the radius lands on -X.
  EXPECT_EQ(SurfacePosition(map, {32, 0}), QVector3D(-40, 245, 0));
}

// Row indexes the map, where row 0 is the last profile point. Radial and height give the expected
// unit normal before turning.
struct NormalCase {
  const char* name;
  std::vector<ProfilePoint> profile;  // in drawing order
  int row;
  float radial;  // expected normal in the profile plane
  float height;
};

TEST(SurfaceMeshTest, NormalsComeFromTheProfileAndTurnWithTheColumn) {
  const float half = std::sqrt(0.5f);
  const float a = 3.0f / 5.0f, b = 4.0f / 5.0f;
  // 3-4-5 case: the segment from (30,200) to (60,160) spans 30 across and 40 along, so the
  // expected normal has 4/5 radial and 3/5 height. In the corner case, a 100-long and a 10-long
  // segment weigh equally, giving 45 degrees.
  const NormalCase cases[] = {
      {"wall drawn upwards points out", {{60, 200}, {60, 100}, {60, 20}}, 1, 1, 0},
      {"wall drawn downwards points out too", {{60, 20}, {60, 100}, {60, 200}}, 1, 1, 0},
      {"first row uses its one segment", {{60, 200}, {60, 100}, {20, 60}}, 2, 1, 0},
      {"last row uses its one segment", {{60, 200}, {60, 100}, {20, 60}}, 0, half, half},
      {"floor from the axis outwards", {{0, 200}, {50, 200}}, 1, 0, -1},
      {"cone tip on the axis keeps its slice's normal", {{60, 200}, {0, 120}}, 0, b, a},
      {"corner averages unit directions, not lengths", {{0, 200}, {100, 200}, {100, 190}}, 1, half, -half},
      {"slanted segment 3-4-5", {{30, 200}, {60, 160}}, 0, b, -a},
      {"coincident neighbours fall back to straight out", {{50, 100}, {50, 100}, {50, 100}}, 1, 1, 0},
      {"profile doubling back exactly follows the way on", {{50, 200}, {50, 100}, {50, 200}}, 1, -1, 0},
      {"a repeated point counts for nothing", {{60, 200}, {60, 200}, {60, 20}}, 1, 1, 0},
  };
  for (const NormalCase& c : cases) {
    const Texture map = MapOf(c.profile);
    // These columns take in both ends, the quarter turn at 16, and columns off the quarter marks.
    for (const int column : {0, 5, 16, 33, 63}) {
      const QVector3D normal = SurfaceNormal(MapNormals(map), {column, c.row});
      ExpectNear(normal, Turned(c.radial, c.height, column), c.name);
    }
  }
}

TEST(SurfaceMeshTest, NormalIgnoresTheRoundingOfOtherColumns) {
  // Columns away from 0 hold rounded points; the normal of a cylinder is still
  // exactly radial there.
  const Texture map = MapOf({{37, 230}, {37, 120}, {37, 15}});
  // A straight wall gives the same radial normal in every column, whatever rounding the stored
  // points carry.
  for (int column = 0; column < kColumns; ++column)
    ExpectNear(SurfaceNormal(MapNormals(map), {column, 1}), Turned(1, 0, column), "cylinder");
}

TEST(SurfaceMeshTest, TrianglesCoverEveryCellOnceAndCloseTheSeam) {
  // 0 and 1 rows make no band, so no triangles.
  for (const int rows : {0, 1, 2, 3, 64}) {
    const int count = SurfaceVertexCount(rows);
    // Six vertices per cell, 64 cells per band and rows-1 bands; 3 rows give 768.
    ASSERT_EQ(count, rows < 2 ? 0 : 6 * 64 * (rows - 1)) << rows;
    // Every undirected edge: inner edges belong to two triangles, the top and
    // bottom rims to one.
    std::map<std::pair<int, int>, int> edges;
    // Packs a texel into one key, row·64 + column.
    const auto id = [](Texel t) { return t.Row * 64 + t.Column; };
    for (int k = 0; k < count; k += 3) {
      const Texel corner[3] = {SurfaceTexel(k), SurfaceTexel(k + 1), SurfaceTexel(k + 2)};
      for (int i = 0; i < 3; ++i) {
        const Texel from = corner[i], to = corner[(i + 1) % 3];
        ASSERT_TRUE(from.Column >= 0 && from.Column < 64 && from.Row >= 0 && from.Row < rows) << k;
        ASSERT_NE(id(from), id(to)) << "degenerate triangle at vertex " << k;
        // minmax makes each edge undirected, so both triangles sharing it add to the same count.
        ++edges[std::minmax(id(from), id(to))];
      }
    }
    for (const auto& [edge, uses] : edges) {
      const int rowA = edge.first / 64, rowB = edge.second / 64;
      // Only edges lying along row 0 or the last row are rims. Vertical, diagonal and
      // seam-wrapping edges span two rows and must be shared.
      const bool rim = rowA == rowB && (rowA == 0 || rowA == rows - 1);
      EXPECT_EQ(uses, rim ? 1 : 2) << "edge " << edge.first << "-" << edge.second << " of " << rows << " rows";
    }
    // Per row there are 64 horizontal edges, and per band 64 vertical plus 64 diagonal; 3 rows
    // give 192 + 256 = 448.
    const size_t expectedEdges = rows < 2 ? 0 : static_cast<size_t>(64 * rows + 64 * (rows - 1) * 2);
    EXPECT_EQ(edges.size(), expectedEdges) << rows;
  }
}

TEST(SurfaceMeshTest, CellsSplitAlongTheStatedDiagonal) {
  // Texel is {column, row}; the first cell splits along its (0,0)-(1,1) diagonal.
  const Texel first[6] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(SurfaceTexel(k), first[k]) << k;
  // The last cell of the second band wraps to column 0.
  const int seam = 6 * (64 + 63);
  const Texel wrapped[6] = {{63, 1}, {63, 2}, {0, 2}, {63, 1}, {0, 2}, {0, 1}};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(SurfaceTexel(seam + k), wrapped[k]) << k;
}

// Where a model point lands in normalised device coordinates.
QVector3D Ndc(const Camera& camera, QVector3D point) {
  // The perspective divide turns clip coordinates into NDC, where everything visible lies within
  // ±1.
  const QVector4D clip = camera.ViewProjection * QVector4D(point, 1);
  return clip.toVector3D() / clip.w();
}

TEST(OrbitCameraTest, EveryViewDistanceOneFramesTheWholeCanvasVolume) {
  for (const QSize size : {QSize(481, 553), QSize(800, 300), QSize(200, 700)}) {
    // Pitches of ±89 test the steepest views.
    for (const OrbitView view : {OrbitView{}, OrbitView{0, 0, 1}, OrbitView{200, -89, 1}, OrbitView{90, 89, 1}}) {
      const Camera camera = CameraFor(view, size);
      float reach = 0;  // how close to the picture's edge the volume comes
      for (int column = 0; column < 64; column += 4) {
        for (const float y : {0.0f, 255.0f}) {
          // Points on a radius-127 cylinder at heights 0 and 255 bound the canvas volume; every
          // 4th column is sampled.
          const QVector3D ndc = Ndc(camera, Turned(127, 0, column) + QVector3D(0, y, 0));
          ASSERT_LE(std::abs(ndc.x()), 1.0f) << size.width() << "x" << size.height() << " yaw " << view.Yaw;
          ASSERT_LE(std::abs(ndc.y()), 1.0f);
          ASSERT_GT(ndc.z(), -1.0f);
          ASSERT_LT(ndc.z(), 1.0f);
          reach = std::max({reach, std::abs(ndc.x()), std::abs(ndc.y())});
        }
      }
      // Without this, a camera too far away would pass the bounds checks with a tiny picture.
      EXPECT_GT(reach, 0.6f) << "the volume should fill much of the picture";
    }
  }
}

TEST(OrbitCameraTest, DragAndWheelStayInRange) {
  const OrbitView start{350, 80, 1};
  // Yaw 350+20 wraps to 10; pitch 80+30 clamps to kMaxPitch.
  const OrbitView turned = Orbited(start, 20, 30);
  EXPECT_FLOAT_EQ(turned.Yaw, 10);
  EXPECT_FLOAT_EQ(turned.Pitch, kMaxPitch);
  // 350-365 = -15 wraps to 345.
  EXPECT_FLOAT_EQ(Orbited(start, -360 - 5, -300).Yaw, 345);
  EXPECT_FLOAT_EQ(Orbited(start, 0, -300).Pitch, -kMaxPitch);
  // The wheel factor divides the distance: 1/2 gives 0.5.
  EXPECT_FLOAT_EQ(Zoomed(start, 2).Distance, 0.5f);
  EXPECT_FLOAT_EQ(Zoomed(start, 100).Distance, kMinDistance);
  EXPECT_FLOAT_EQ(Zoomed(start, 0.01f).Distance, kMaxDistance);
  // A zero factor leaves the view unchanged.
  EXPECT_EQ(Zoomed(start, 0), start);
  // The nearest view still keeps all of the volume in front of the near plane.
  const Camera near = CameraFor(Zoomed(start, 100), QSize(481, 553));
  // Even at kMinDistance, the eye stays farther than kFrameRadius from the target.
  EXPECT_GT((near.Eye - kOrbitTarget).length(), kFrameRadius);
}

TEST(LightingTest, TwoSidedAndFacingTheKeyLightIsBrightest) {
  const QVector3D toEye(0, 0, 1);
  // A normal facing away from the eye is lit as its flip; its length does not matter.
  EXPECT_EQ(ShadedColour(QVector3D(0.3f, 0.2f, -0.9f), toEye), ShadedColour(QVector3D(-0.6f, -0.4f, 1.8f), toEye));
  ExpectNear(ShadedColour(kTowardKeyLight, kTowardKeyLight), kSurfaceColour * (kAmbientColour + kKeyLightColour),
             "facing the key light");
  ExpectNear(ShadedColour(kTowardFillLight, kTowardFillLight), kSurfaceColour * (kAmbientColour + kFillLightColour),
             "facing the fill light");
  // Turned from both lights (and towards the eye, so not flipped): ambient only.
  ExpectNear(ShadedColour(QVector3D(0.48f, -0.64f, 0.60f), toEye), kSurfaceColour * kAmbientColour, "in shadow");
  ExpectNear(ShadedColour(QVector3D(), toEye), kSurfaceColour * kAmbientColour, "no normal left");
  const QVector3D brightest = kSurfaceColour * (kAmbientColour + kKeyLightColour);
  EXPECT_LE(std::max({brightest.x(), brightest.y(), brightest.z()}), 1.0f) << "full light must not clip";
  // Channels scale by 255, round and clamp: 0.5 gives 127.5, which rounds to 128, and 1.2 clamps
  // to 255.
  EXPECT_EQ(PixelOf(QVector3D(0, 0.5f, 1.2f)), qRgb(0, 128, 255));
  // -1 clamps to 0, 1/255 gives 1, and 0.998 gives 254.49, which rounds to 254.
  EXPECT_EQ(PixelOf(QVector3D(-1, 1 / 255.0f, 0.998f)), qRgb(0, 1, 254));
}

}  // namespace
}  // namespace korvel
