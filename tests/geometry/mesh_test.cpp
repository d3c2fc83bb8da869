#include "geometry/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/angles.h"
#include "geometry/mesh_vertices.h"
#include "geometry/mesh_welding.h"
#include "geometry/surface_grid.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

struct NamedProfile {
  std::string Name;
  std::vector<ProfilePoint> Points;
};

std::vector<ProfilePoint> Reversed(std::vector<ProfilePoint> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

// Point 1 at the foot, as users usually draw; open at both ends.
const std::vector<ProfilePoint> kVase{{40, 250}, {70, 220}, {90, 160}, {85, 120}, {50, 80}, {35, 50}, {45, 20}, {60, 10}};
// Closed by a pole at each end.
const std::vector<ProfilePoint> kEgg{{0, 250}, {50, 235}, {80, 190}, {90, 128}, {80, 80}, {50, 30}, {20, 12}, {0, 5}};
// Outer wall up, rim, inner wall down: the inner wall's outside faces the axis.
const std::vector<ProfilePoint> kCup{{0, 250}, {60, 250}, {70, 100}, {66, 100}, {56, 240}, {0, 240}};
// Radii so small that rounded neighbours coincide.
const std::vector<ProfilePoint> kThin{{1, 200}, {1, 100}, {2, 50}, {1, 20}};
// Repeated points, two poles in a row at each end, a horizontal step.
const std::vector<ProfilePoint> kAwkward{{0, 250}, {0, 240}, {50, 200}, {50, 200}, {50, 100}, {80, 100}, {0, 90}, {0, 80}};

std::vector<NamedProfile> AllProfiles() {
  return {{"vase", kVase}, {"vase drawn downwards", Reversed(kVase)}, {"egg", kEgg}, {"egg drawn downwards", Reversed(kEgg)},
          {"cup", kCup},   {"thin", kThin},                          {"awkward", kAwkward}};
}

Vec3 Minus(Vec3 a, Vec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }
double Dot(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3 FaceNormal(const Mesh& mesh, const MeshTriangle& t) {
  const Vec3 a = mesh.Positions[t[0].Position];
  return Cross(Minus(mesh.Positions[t[1].Position], a), Minus(mesh.Positions[t[2].Position], a));
}
bool OnAxis(Vec3 p) { return p.X == 0 && p.Z == 0; }

// The texel a texture coordinate addresses, the seam's u = 64.5/64 wrapping to column 0.
std::pair<int, int> Texel(TexCoord uv, int rows) {
  return {static_cast<int>(std::floor(uv.U * kColumns)) % kColumns, static_cast<int>(std::floor(uv.V * rows))};
}

// Directed position edges: used at most once each means consistent winding and no doubled faces;
// every one with its reverse means the surface is closed, the seam included.
std::map<std::pair<uint32_t, uint32_t>, int> DirectedEdges(const Mesh& mesh) {
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (const MeshTriangle& t : mesh.Triangles)
    for (size_t k = 0; k < 3; ++k) ++edges[{t[k].Position, t[(k + 1) % 3].Position}];
  return edges;
}
bool IsClosed(const Mesh& mesh) {
  const auto edges = DirectedEdges(mesh);
  return std::all_of(edges.begin(), edges.end(), [&](const auto& edge) {
    return edge.second == 1 && edges.contains({edge.first.second, edge.first.first});
  });
}

// Closed by index needs coinciding corners to share one position.
bool PositionsApart(const Mesh& mesh) {
  std::set<std::tuple<double, double, double>> places;
  for (const Vec3& p : mesh.Positions)
    if (!places.insert({p.X, p.Y, p.Z + 0.0}).second) return false;
  return true;
}

class MeshInvariantTest : public ::testing::TestWithParam<MeshPositions> {};

TEST_P(MeshInvariantTest, EveryCornerIsTheSurfacePointOfItsTexel) {
  for (const NamedProfile& profile : AllProfiles()) {
    const Mesh mesh = SurfaceMesh(profile.Points, {GetParam(), false});
    const Texture texture = PositionMap(profile.Points);
    ASSERT_FALSE(mesh.Triangles.empty()) << profile.Name;
    for (const MeshTriangle& t : mesh.Triangles) {
      for (const MeshCorner& corner : t) {
        const TexCoord uv = mesh.TexCoords[corner.TexCoord];
        const auto [column, row] = Texel(uv, texture.Height);
        // Texel centres exactly.
        EXPECT_EQ(uv.U, (column + 0.5) / kColumns + (uv.U >= 1 ? 1 : 0)) << profile.Name;
        EXPECT_EQ(uv.V, (row + 0.5) / texture.Height) << profile.Name;
        const ProfilePoint point = profile.Points[static_cast<size_t>(texture.Height - 1 - row)];
        const Vec3 expected = GetParam() == MeshPositions::Exact ? ExactModelPoint(point, column)
                                                                 : ModelPointFromTexel(texture.At(column, row));
        EXPECT_EQ(mesh.Positions[corner.Position], expected) << profile.Name << " column " << column << " row " << row;
      }
    }
  }
}

TEST_P(MeshInvariantTest, NoDegenerateTrianglesAndEachEdgeRunsOneWayOnce) {
  for (const bool caps : {false, true}) {
    for (const NamedProfile& profile : AllProfiles()) {
      const Mesh mesh = SurfaceMesh(profile.Points, {GetParam(), caps});
      for (const MeshTriangle& t : mesh.Triangles) {
        EXPECT_TRUE(t[0].Position != t[1].Position && t[1].Position != t[2].Position && t[0].Position != t[2].Position)
            << profile.Name;
        EXPECT_NE(FaceNormal(mesh, t), Vec3{}) << profile.Name;
      }
      for (const auto& [edge, uses] : DirectedEdges(mesh)) EXPECT_EQ(uses, 1) << profile.Name << " caps " << caps;
    }
  }
}

TEST_P(MeshInvariantTest, CappedEveryProfileIsClosedByIndex) {
  for (const NamedProfile& profile : AllProfiles()) {
    const Mesh mesh = SurfaceMesh(profile.Points, {GetParam(), true});
    EXPECT_TRUE(IsClosed(mesh)) << profile.Name;
    EXPECT_TRUE(PositionsApart(mesh)) << profile.Name;
  }
}

TEST_P(MeshInvariantTest, TrianglesNeverRunBackwardsAcrossTheMap) {
  for (const NamedProfile& profile : AllProfiles()) {
    const Mesh mesh = SurfaceMesh(profile.Points, {GetParam(), false});
    bool seamCrossed = false;
    for (const MeshTriangle& t : mesh.Triangles) {
      double lowest = 2;
      double highest = -1;
      for (const MeshCorner& corner : t) {
        if (OnAxis(mesh.Positions[corner.Position])) continue;  // a pole stands for every column
        lowest = std::min(lowest, mesh.TexCoords[corner.TexCoord].U);
        highest = std::max(highest, mesh.TexCoords[corner.TexCoord].U);
      }
      EXPECT_LE(highest - lowest, 1.0 / kColumns + 1e-12) << profile.Name;
      seamCrossed = seamCrossed || highest == 64.5 / kColumns;
    }
    // At radius 1 the rounded columns 63 and 0 coincide, so no triangle spans the seam there.
    if (profile.Name != "thin") {
      EXPECT_TRUE(seamCrossed) << profile.Name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPositionModes, MeshInvariantTest,
                         ::testing::Values(MeshPositions::Decoded, MeshPositions::Exact));

TEST(MeshTest, WindingAgreesWithTheNormals) {
  for (const bool caps : {false, true}) {
    for (const NamedProfile& profile : AllProfiles()) {
      const Mesh mesh = SurfaceMesh(profile.Points, {MeshPositions::Exact, caps});
      for (const MeshTriangle& t : mesh.Triangles) {
        const Vec3 face = FaceNormal(mesh, t);
        for (const MeshCorner& corner : t) {
          const Vec3 normal = mesh.Normals[corner.Normal];
          EXPECT_NEAR(Dot(normal, normal), 1.0, 1e-12);
          EXPECT_GT(Dot(face, normal), 0) << profile.Name << " caps " << caps;
        }
      }
    }
  }
}

TEST(MeshTest, NormalsFaceOutOfTheSolidWhicheverWayTheProfileWasDrawn) {
  struct Case {
    std::string Name;
    std::vector<ProfilePoint> Points;
    ProfilePoint Where;
    bool FacesAxis;
  };
  const std::vector<Case> cases{
      {"vase", kVase, {90, 160}, false},
      {"vase drawn downwards", Reversed(kVase), {90, 160}, false},
      {"egg drawn downwards", Reversed(kEgg), {80, 190}, false},
      {"cup outer wall", kCup, {70, 100}, false},
      {"cup inner wall", kCup, {56, 240}, true},
      {"cup drawn downwards, inner wall", Reversed(kCup), {56, 240}, true},
  };
  for (const Case& c : cases) {
    const Mesh mesh = SurfaceMesh(c.Points, {MeshPositions::Exact, false});
    int checked = 0;
    for (size_t k = 0; k < mesh.Positions.size(); ++k) {
      const Vec3 p = mesh.Positions[k];
      if (p.Y != 255 - c.Where.Y || std::abs(std::hypot(p.X, p.Z) - c.Where.X) > 1e-9) continue;
      const double radial = Dot(mesh.Normals[k], {p.X, 0, p.Z});
      EXPECT_EQ(radial < 0, c.FacesAxis) << c.Name;
      ++checked;
    }
    EXPECT_EQ(checked, kColumns) << c.Name;
  }
}

TEST(MeshTest, AxisPointsAreWeldedIntoOnePoleEach) {
  const int rings = static_cast<int>(kEgg.size());
  for (const MeshPositions mode : {MeshPositions::Decoded, MeshPositions::Exact}) {
    const Mesh mesh = SurfaceMesh(kEgg, {mode, false});
    EXPECT_EQ(mesh.Positions.size(), static_cast<size_t>(kColumns * (rings - 2) + 2));
    EXPECT_EQ(mesh.TexCoords.size(), static_cast<size_t>((kColumns + 1) * (rings - 2) + 2));
    EXPECT_EQ(mesh.Triangles.size(), static_cast<size_t>(2 * kColumns + 2 * kColumns * (rings - 3)));
    std::vector<Vec3> poles;
    std::copy_if(mesh.Positions.begin(), mesh.Positions.end(), std::back_inserter(poles), OnAxis);
    EXPECT_EQ(poles, (std::vector<Vec3>{{0, 5, 0}, {0, 250, 0}}));
    EXPECT_TRUE(IsClosed(mesh)) << "the seam or a pole leaves a crack";
  }
  // A pole's normal runs along the axis, out of the solid.
  const Mesh mesh = SurfaceMesh(kEgg, {});
  EXPECT_EQ(mesh.Normals[0], (Vec3{0, -1, 0}));
}

TEST(MeshTest, AnOpenProfileIsClosedOnlyWithCaps) {
  for (const auto& points : {kVase, Reversed(kVase)}) {
    const Mesh open = SurfaceMesh(points, {});
    const Mesh capped = SurfaceMesh(points, {MeshPositions::Decoded, true});
    EXPECT_FALSE(IsClosed(open));
    EXPECT_TRUE(IsClosed(capped));
    EXPECT_EQ(capped.Triangles.size(), open.Triangles.size() + 2 * kColumns);
    // The caps share the rims' positions and add one centre each, on the axis at the rim's height.
    EXPECT_EQ(capped.Positions.size(), open.Positions.size() + 2);
    std::set<std::pair<double, double>> centres;  // height, normal's Y
    for (const MeshTriangle& t : capped.Triangles)
      for (const MeshCorner& corner : t)
        if (OnAxis(capped.Positions[corner.Position]))
          centres.insert({capped.Positions[corner.Position].Y, capped.Normals[corner.Normal].Y});
    EXPECT_EQ(centres, (std::set<std::pair<double, double>>{{5, -1}, {245, 1}})) << "foot faces down, mouth up";
  }
  // Ends already on the axis need no cap.
  const Mesh egg = SurfaceMesh(kEgg, {});
  const Mesh eggCapped = SurfaceMesh(kEgg, {MeshPositions::Decoded, true});
  EXPECT_EQ(eggCapped.Triangles.size(), egg.Triangles.size());
  EXPECT_EQ(eggCapped.Positions, egg.Positions);
}

TEST(MeshTest, ProfilesWithoutAreaGiveAnEmptyMesh) {
  struct Case {
    std::vector<ProfilePoint> Points;
    bool Caps;
  };
  // One ring twice is no surface, though capped it is a disc seen from both sides.
  const std::vector<Case> cases{{{}, true}, {{{40, 40}}, true}, {{{0, 10}, {0, 200}}, true}, {{{30, 30}, {30, 30}}, false}};
  for (const Case& c : cases) {
    const Mesh mesh = SurfaceMesh(c.Points, {MeshPositions::Decoded, c.Caps});
    EXPECT_TRUE(mesh.Triangles.empty() && mesh.Positions.empty() && mesh.Normals.empty() && mesh.TexCoords.empty())
        << c.Points.size() << " points";
  }
}

TEST(MeshTest, SingleIndexVerticesSplitOnlyWhereACornerDiffers) {
  const Mesh mesh = SurfaceMesh(kEgg, {});
  const VertexMesh vertices = SingleIndexMesh(mesh);
  // The seam column is doubled (two u values), the poles stay single.
  EXPECT_EQ(vertices.Vertices.size(), static_cast<size_t>((kColumns + 1) * (kEgg.size() - 2) + 2));
  ASSERT_EQ(vertices.Triangles.size(), mesh.Triangles.size());
  for (size_t t = 0; t < mesh.Triangles.size(); ++t) {
    for (size_t k = 0; k < 3; ++k) {
      const MeshCorner corner = mesh.Triangles[t][k];
      const MeshVertex& vertex = vertices.Vertices[vertices.Triangles[t][k]];
      EXPECT_EQ(vertex.Position, mesh.Positions[corner.Position]);
      EXPECT_EQ(vertex.Normal, mesh.Normals[corner.Normal]);
      EXPECT_EQ(vertex.Uv, mesh.TexCoords[corner.TexCoord]);
    }
  }
}

// A mesh made some other way may pair one texture coordinate with several positions or normals: each
// pairing is its own vertex, numbered in the order the triangles first use it.
TEST(MeshTest, SingleIndexVerticesOfATextureCoordinateSharedByCornersThatDiffer) {
  Mesh mesh;
  mesh.Positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  mesh.Normals = {{0, 0, 1}, {0, 0, -1}};
  mesh.TexCoords = {{0, 0}, {1, 1}};
  const auto corner = [](uint32_t position, uint32_t normal, uint32_t texCoord) {
    return MeshCorner{position, normal, texCoord};
  };
  mesh.Triangles = {{corner(0, 0, 0), corner(1, 0, 1), corner(2, 0, 1)},
                    {corner(1, 0, 1), corner(3, 1, 1), corner(2, 0, 1)},
                    {corner(3, 1, 1), corner(0, 1, 0), corner(0, 0, 0)}};
  const VertexMesh vertices = SingleIndexMesh(mesh);
  ASSERT_EQ(vertices.Vertices.size(), 5u);
  EXPECT_EQ(vertices.Triangles, (std::vector<std::array<uint32_t, 3>>{{0, 1, 2}, {1, 3, 2}, {3, 4, 0}}));
  EXPECT_EQ(vertices.Vertices[4].Normal, (Vec3{0, 0, -1}));
  EXPECT_EQ(vertices.Vertices[3].Position, (Vec3{1, 1, 0}));
}

// Grids of any size: rows off the pixel grid, columns at exact multiples of the turn.
struct GridCase {
  std::string Name;
  SurfaceGrid Grid;
  int Poles = 0;
};

std::vector<GridCase> GridCases() {
  std::vector<ProfileSample> dense;
  for (int i = 0; i < 64; ++i) dense.push_back({60 + 30 * std::sin(i * 0.1), 250 - 3.7 * i});
  return {
      {"2 x 3", {{{40.25, 200.5}, {70.75, 30.5}}, 3, ColumnAngles::Multiples}, 0},
      {"egg 5 x 7 with poles", {{{0, 250}, {50.5, 230.25}, {80.125, 128}, {40.5, 20.5}, {0, 10.75}}, 7, ColumnAngles::Multiples}, 2},
      {"drawn downwards 4 x 5", {{{30.5, 10.5}, {60.5, 100.5}, {60.5, 180.25}, {0, 240.5}}, 5, ColumnAngles::Multiples}, 1},
      {"64 x 64", {dense, 64, ColumnAngles::Multiples}, 0},
      // Rounded, column 0 of a half-pixel radius steps out a pixel and the next columns step back.
      {"half-pixel radii 4 x 64", {{{1.5, 240.5}, {35.5, 200}, {60.5, 120}, {2.5, 30}}, 64, ColumnAngles::Multiples}, 0},
      {"3 x 4096", {{{20.5, 240}, {90.5, 120}, {35.5, 15}}, 4096, ColumnAngles::Multiples}, 0},
  };
}

// What a channel of the 8-bit map holds for a coordinate, decoded again: 128 + round(x), less 128.
double ChannelDecoded(double value) { return static_cast<int>(128 + std::nearbyint(value)) - 128; }

TEST(GridMeshTest, CornersAreTheGridsSurfacePointsAtTexelCentres) {
  for (const MeshPositions mode : {MeshPositions::Decoded, MeshPositions::Exact}) {
    for (const GridCase& c : GridCases()) {
      SCOPED_TRACE(c.Name + (mode == MeshPositions::Exact ? ", exact" : ", decoded"));
      const SurfaceGrid& grid = c.Grid;
      const int rows = static_cast<int>(grid.Rows.size());
      const int columns = grid.Columns;
      const Mesh mesh = SurfaceMesh(grid, {mode, false});
      EXPECT_EQ(mesh.Rows, rows);
      EXPECT_EQ(mesh.Columns, columns);
      // Rounded, the columns of a dense grid coincide and their triangles have no area.
      if (mode == MeshPositions::Exact) {
        const size_t rings = static_cast<size_t>(rows - c.Poles);
        EXPECT_EQ(mesh.Positions.size(), rings * static_cast<size_t>(columns) + static_cast<size_t>(c.Poles));
        EXPECT_EQ(mesh.TexCoords.size(), rings * static_cast<size_t>(columns + 1) + static_cast<size_t>(c.Poles));
        EXPECT_EQ(mesh.Triangles.size(), static_cast<size_t>(2 * columns * (rows - 1) - columns * c.Poles));
      }
      bool seamCrossed = false;
      for (const MeshTriangle& t : mesh.Triangles) {
        for (const MeshCorner& corner : t) {
          const TexCoord uv = mesh.TexCoords[corner.TexCoord];
          const int column = static_cast<int>(std::floor(uv.U * columns)) % columns;
          const int row = static_cast<int>(std::floor(uv.V * rows));
          EXPECT_EQ(uv.U, (column + 0.5) / columns + (uv.U >= 1 ? 1 : 0));
          EXPECT_EQ(uv.V, (row + 0.5) / rows);
          seamCrossed = seamCrossed || uv.U == (columns + 0.5) / columns;
          const ProfileSample sample = grid.Rows[static_cast<size_t>(rows - 1 - row)];
          const double angle = 2 * std::numbers::pi * column / columns;
          const double x = sample.X * std::cos(angle);
          const double z = sample.X * std::sin(angle);
          const Vec3 position = mesh.Positions[corner.Position];
          if (mode == MeshPositions::Exact) {
            EXPECT_NEAR(position.X, x, 1e-12);
            EXPECT_EQ(position.Y, 255 - sample.Y);
            EXPECT_NEAR(position.Z, z, 1e-12);
          } else {
            EXPECT_EQ(position, (Vec3{ChannelDecoded(x), 255 - ChannelDecoded(sample.Y), ChannelDecoded(z)}))
                << "column " << column << " row " << row;
            EXPECT_FALSE(std::signbit(position.X) && position.X == 0) << "-0 is no channel value";
          }
        }
      }
      // Rounded, 4096 columns near the seam meet in a few positions, so no triangle need span it there.
      if (mode == MeshPositions::Exact || columns <= kColumns) {
        EXPECT_TRUE(seamCrossed);
      }
    }
  }
}

// Rounded, neighbouring columns of a dense grid coincide and flat slivers form: welded and mended.
TEST(GridMeshTest, ClosedWhenCappedAndWoundWithItsOutwardNormals) {
  for (const MeshPositions mode : {MeshPositions::Decoded, MeshPositions::Exact}) {
    for (const GridCase& c : GridCases()) {
      SCOPED_TRACE(c.Name + (mode == MeshPositions::Exact ? ", exact" : ", decoded"));
      const Mesh mesh = SurfaceMesh(c.Grid, {mode, true});
      EXPECT_TRUE(IsClosed(mesh));
      EXPECT_TRUE(PositionsApart(mesh));
      // Where rounding steps a ring out and back, a face may stand edge-on to the smooth normals.
      for (const MeshTriangle& t : mesh.Triangles) {
        const Vec3 face = FaceNormal(mesh, t);
        for (const MeshCorner& corner : t) {
          const double facing = Dot(face, mesh.Normals[corner.Normal]);
          if (mode == MeshPositions::Exact)
            EXPECT_GT(facing, 0);
          else
            EXPECT_GE(facing, -1e-12 * std::sqrt(Dot(face, face)));
        }
      }
    }
  }
}

// Three corners on a line (0, 1, 2): the triangle across its long edge is split at corner 1, so the
// edges 0-1 and 1-2 find their partners; a sliver at an open end is only dropped.
TEST(GridMeshTest, AFlatSliverSplitsItsNeighbour) {
  const std::vector<Vec3> positions{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, -1, 0}, {3, 0, 0}};
  const auto triangle = [](uint32_t a, uint32_t b, uint32_t c) {
    return MeshTriangle{MeshCorner{a, a, a}, MeshCorner{b, b, b}, MeshCorner{c, c, c}};
  };
  std::vector<MeshTriangle> triangles{triangle(0, 2, 3), triangle(1, 0, 4), triangle(2, 1, 4)};
  MendSlivers(triangles, positions, std::vector{triangle(0, 1, 2), triangle(2, 5, 1)});
  EXPECT_EQ(triangles, (std::vector{triangle(0, 1, 3), triangle(1, 0, 4), triangle(2, 1, 4), triangle(1, 2, 3)}));
}

TEST(GridMeshTest, RoundedPositionsHalvesToEven) {
  // 10.5 and 20.5 round down to even, 11.5 and 21.5 up; -0.4 at the half turn decodes to 0, not -0.
  const SurfaceGrid grid{{{10.5, 20.5}, {11.5, 21.5}, {0.4, 30}}, 4, ColumnAngles::Multiples};
  const Mesh mesh = SurfaceMesh(grid, {});
  EXPECT_EQ(mesh.Positions[0], (Vec3{10, 235, 0}));
  EXPECT_EQ(mesh.Positions[4], (Vec3{12, 233, 0}));
  // The last ring rounds onto the axis, one position where its four columns meet.
  ASSERT_EQ(mesh.Positions.size(), 9u);
  EXPECT_EQ(mesh.Positions[8], (Vec3{0, 225, 0}));
}

}  // namespace
}  // namespace korvel
