#include "geometry/mesh.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "geometry/angles.h"
#include "geometry/surface_grid.h"
#include "geometry/surface_normals.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

Vec3 Normalized(Vec3 v) {
  const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  return {v.X / length, v.Y / length, v.Z / length};
}

Vec3 Minus(Vec3 a, Vec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

Vec3 Cross(Vec3 a, Vec3 b) { return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X}; }

bool HasArea(Vec3 a, Vec3 b, Vec3 c) { return Cross(Minus(b, a), Minus(c, a)) != Vec3{}; }

// Where one ring's elements start; a pole has one position, normal and texture coordinate.
struct Ring {
  bool Pole = false;
  uint32_t FirstPosition = 0;    // normals share the position's index
  uint32_t FirstTexCoord = 0;    // 65 for an off-axis ring: column 64 is the seam's second side
  MeshCorner At(int column) const {
    if (Pole) return {FirstPosition, FirstPosition, FirstTexCoord};
    const uint32_t position = FirstPosition + static_cast<uint32_t>(column % kColumns);
    return {position, position, FirstTexCoord + static_cast<uint32_t>(column)};
  }
};

class Builder {
 public:
  Builder(std::span<const ProfilePoint> profile, const MeshOptions& options)
      : profile_(profile), options_(options) {
    const SurfaceGrid grid = DefaultGrid(profile);
    flipped_ = OutsideOnLeft(grid.Rows);
    normals_ = ProfileNormals(grid.Rows);
    mesh_.Rows = static_cast<int>(profile.size());
  }

  Mesh Build() {
    if (profile_.size() < 2) return {};
    // Sized once: growing these by doubling costs more than building them.
    const size_t rings = profile_.size();
    mesh_.Positions.reserve(rings * kColumns + 2);
    mesh_.Normals.reserve(rings * kColumns + 2);
    mesh_.TexCoords.reserve(rings * (kColumns + 1) + 2);
    mesh_.Triangles.reserve((rings + 1) * 2 * kColumns);
    rings_.reserve(rings);
    for (size_t i = 0; i < profile_.size(); ++i) rings_.push_back(AddRing(i));
    for (size_t i = 0; i + 1 < profile_.size(); ++i) AddBand(rings_[i], rings_[i + 1]);
    if (options_.Caps) {
      AddCap(0, /*first=*/true);
      AddCap(profile_.size() - 1, /*first=*/false);
    }
    return Compacted(std::move(mesh_));
  }

 private:
  double RowV(size_t i) const {
    // Point 1 is the bottom row.
    const size_t row = profile_.size() - 1 - i;
    return (static_cast<double>(row) + 0.5) / static_cast<double>(profile_.size());
  }

  Vec3 Position(ProfilePoint point, int column) const {
    return options_.Positions == MeshPositions::Exact ? ExactModelPoint(point, column)
                                                      : ModelPointFromTexel(TexturePixel(point, column));
  }

  Ring AddRing(size_t i) {
    const ProfilePoint point = profile_[i];
    const PlanarNormal normal = normals_[i];
    Ring ring{point.X == 0, static_cast<uint32_t>(mesh_.Positions.size()),
              static_cast<uint32_t>(mesh_.TexCoords.size())};
    const double v = RowV(i);
    if (ring.Pole) {
      // Every column of an axis row holds the same texel, so column 0's centre stands for all.
      mesh_.Positions.push_back(Position(point, 0));
      mesh_.Normals.push_back({0, normal.H >= 0 ? 1.0 : -1.0, 0});
      mesh_.TexCoords.push_back({0.5 / kColumns, v});
      return ring;
    }
    const ColumnTrig& trig = AngleTrig();
    for (int j = 0; j < kColumns; ++j) {
      const size_t c = static_cast<size_t>(j);
      mesh_.Positions.push_back(Position(point, j));
      mesh_.Normals.push_back(Normalized(TurnedNormal(normal, trig.Cos[c], trig.Sin[c])));
    }
    for (int j = 0; j <= kColumns; ++j) mesh_.TexCoords.push_back({(j + 0.5) / kColumns, v});
    return ring;
  }

  // Keeps a triangle only if it has area; a pole's fan arrives here as quads with one corner repeated.
  void AddTriangle(MeshCorner a, MeshCorner b, MeshCorner c) {
    if (flipped_) std::swap(b, c);
    const auto& p = mesh_.Positions;
    if (a.Position == b.Position || b.Position == c.Position || a.Position == c.Position) return;
    if (!HasArea(p[a.Position], p[b.Position], p[c.Position])) return;
    mesh_.Triangles.push_back({a, b, c});
  }

  // Ring a is the earlier point, b the next; the angle grows from +X towards +Z.
  void AddBand(const Ring& a, const Ring& b) {
    for (int j = 0; j < kColumns; ++j) {
      AddTriangle(a.At(j), b.At(j), b.At(j + 1));
      AddTriangle(a.At(j), b.At(j + 1), a.At(j + 1));
    }
  }

  void AddCap(size_t i, bool first) {
    const Ring& ring = rings_[i];
    if (ring.Pole) return;
    const ProfilePoint point = profile_[i];
    // The fan runs against the band beside it, so every edge of the rim is used once each way.
    const double facing = (first ? -1.0 : 1.0) * (flipped_ ? -1.0 : 1.0);
    const uint32_t normal = static_cast<uint32_t>(mesh_.Normals.size());
    mesh_.Normals.push_back({0, facing, 0});
    const MeshCorner centre{static_cast<uint32_t>(mesh_.Positions.size()), normal,
                            static_cast<uint32_t>(mesh_.TexCoords.size())};
    mesh_.Positions.push_back({0, kHeightTop - point.Y, 0});
    // The centre is not a texel; it takes the row's v and column 0's u, like a pole.
    mesh_.TexCoords.push_back({0.5 / kColumns, RowV(i)});
    for (int j = 0; j < kColumns; ++j) {
      MeshCorner here = ring.At(j);
      MeshCorner next = ring.At(j + 1);
      here.Normal = normal;
      next.Normal = normal;
      if (first)
        AddTriangle(centre, here, next);
      else
        AddTriangle(centre, next, here);
    }
  }

  // Drops what no triangle uses and renumbers, keeping the order.
  static Mesh Compacted(Mesh mesh) {
    std::vector<uint32_t> positions(mesh.Positions.size(), kUnused);
    std::vector<uint32_t> normals(mesh.Normals.size(), kUnused);
    std::vector<uint32_t> texCoords(mesh.TexCoords.size(), kUnused);
    for (const MeshTriangle& triangle : mesh.Triangles) {
      for (const MeshCorner& corner : triangle) {
        positions[corner.Position] = 0;
        normals[corner.Normal] = 0;
        texCoords[corner.TexCoord] = 0;
      }
    }
    const auto keep = [](auto& values, std::vector<uint32_t>& index) {
      uint32_t next = 0;
      for (size_t k = 0; k < values.size(); ++k) {
        if (index[k] == kUnused) continue;
        values[next] = values[k];
        index[k] = next++;
      }
      values.resize(next);
    };
    keep(mesh.Positions, positions);
    keep(mesh.Normals, normals);
    keep(mesh.TexCoords, texCoords);
    for (MeshTriangle& triangle : mesh.Triangles) {
      for (MeshCorner& corner : triangle) {
        corner.Position = positions[corner.Position];
        corner.Normal = normals[corner.Normal];
        corner.TexCoord = texCoords[corner.TexCoord];
      }
    }
    return mesh;
  }

  std::span<const ProfilePoint> profile_;
  MeshOptions options_;
  bool flipped_ = false;
  std::vector<PlanarNormal> normals_;
  Mesh mesh_;
  std::vector<Ring> rings_;
};

}  // namespace

Mesh SurfaceMesh(std::span<const ProfilePoint> profile, const MeshOptions& options) {
  return Builder(profile, options).Build();
}

}  // namespace korvel
