#include "geometry/mesh.h"

#include <cstddef>
#include <limits>

#include "geometry/numeric.h"
#include "geometry/surface_normals.h"

namespace korvel {
namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

Vec3 Normalized(Vec3 v) {
  const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  return {v.X / length, v.Y / length, v.Z / length};
}

// Exact: zero only when the three points lie on one line, or two of them coincide.
bool HasArea(const Vec3& a, const Vec3& b, const Vec3& c) {
  const double ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
  const double vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
  return uy * vz - uz * vy != 0 || uz * vx - ux * vz != 0 || ux * vy - uy * vx != 0;
}

// What the 8-bit map decodes a coordinate to: the channel 128 + round(x) less 128. Adding 0 turns the
// -0 that rounding a small negative value gives into the 0 the channel decodes to.
double Decoded(double value) { return RoundHalfEven(value) + 0.0; }

// Where one ring's elements start; a pole has one position, normal and texture coordinate.
struct Ring {
  bool Pole = false;
  uint32_t FirstPosition = 0;  // normals share the position's index
  uint32_t FirstTexCoord = 0;  // C + 1 for an off-axis ring: column C is the seam's second side
  uint32_t Columns = 0;
  MeshCorner At(uint32_t column) const {
    if (Pole) return {FirstPosition, FirstPosition, FirstTexCoord};
    const uint32_t position = FirstPosition + (column == Columns ? 0 : column);
    return {position, position, FirstTexCoord + column};
  }
};

class Builder {
 public:
  Builder(const SurfaceGrid& grid, const MeshOptions& options)
      : rows_(grid.Rows),
        columns_(static_cast<uint32_t>(grid.Columns)),
        options_(options),
        flipped_(OutsideOnLeft(grid.Rows)),
        trig_(GridColumnTrig(grid.Columns, grid.Angles)) {}

  Mesh Build() {
    if (rows_.size() < 2) return {};
    mesh_.Rows = static_cast<int>(rows_.size());
    mesh_.Columns = static_cast<int>(columns_);
    // Sized once: growing these by doubling costs more than building them.
    const size_t rings = rows_.size();
    mesh_.Positions.reserve(rings * columns_ + 2);
    mesh_.Normals.reserve(rings * columns_ + 2);
    mesh_.TexCoords.reserve(rings * (columns_ + 1) + 2);
    mesh_.Triangles.reserve((rings + 1) * 2 * columns_);
    rings_.reserve(rings);
    const std::vector<PlanarNormal> normals = ProfileNormals(rows_);
    for (size_t i = 0; i < rings; ++i) rings_.push_back(AddRing(i, normals[i]));
    for (size_t i = 0; i + 1 < rings; ++i) AddBand(rings_[i], rings_[i + 1]);
    if (options_.Caps) {
      AddCap(0, /*first=*/true);
      AddCap(rings - 1, /*first=*/false);
    }
    if (dropped_) Compact();
    return std::move(mesh_);
  }

 private:
  double RowV(size_t i) const {
    // The first sample is the bottom row.
    const size_t row = rows_.size() - 1 - i;
    return (static_cast<double>(row) + 0.5) / static_cast<double>(rows_.size());
  }

  Ring AddRing(size_t i, PlanarNormal normal) {
    const ProfileSample sample = rows_[i];
    Ring ring{sample.X == 0, static_cast<uint32_t>(mesh_.Positions.size()),
              static_cast<uint32_t>(mesh_.TexCoords.size()), columns_};
    const double v = RowV(i);
    const bool decoded = options_.Positions == MeshPositions::Decoded;
    const double y = kHeightTop - (decoded ? Decoded(sample.Y) : sample.Y);
    if (ring.Pole) {
      // Every column of an axis row holds the same texel, so column 0's centre stands for all.
      mesh_.Positions.push_back(decoded ? Vec3{Decoded(sample.X * trig_.Cos[0]), y, Decoded(sample.X * trig_.Sin[0])}
                                        : GridModelPoint(sample, trig_.Cos[0], trig_.Sin[0]));
      mesh_.Normals.push_back({0, normal.H >= 0 ? 1.0 : -1.0, 0});
      mesh_.TexCoords.push_back({0.5 / columns_, v});
      return ring;
    }
    for (size_t j = 0; j < columns_; ++j) {
      const double x = sample.X * trig_.Cos[j];
      const double z = sample.X * trig_.Sin[j];
      mesh_.Positions.push_back(decoded ? Vec3{Decoded(x), y, Decoded(z)} : Vec3{x, y, z});
      mesh_.Normals.push_back(Normalized(TurnedNormal(normal, trig_.Cos[j], trig_.Sin[j])));
    }
    for (size_t j = 0; j <= columns_; ++j) mesh_.TexCoords.push_back({(static_cast<double>(j) + 0.5) / columns_, v});
    return ring;
  }

  // Keeps a triangle only if it has area.
  void AddTriangle(MeshCorner a, MeshCorner b, MeshCorner c) {
    if (flipped_) std::swap(b, c);
    const Vec3* p = mesh_.Positions.data();
    if (a.Position == b.Position || b.Position == c.Position || a.Position == c.Position ||
        !HasArea(p[a.Position], p[b.Position], p[c.Position])) {
      dropped_ = true;
      return;
    }
    mesh_.Triangles.push_back({a, b, c});
  }

  // Ring a is the earlier sample, b the next; the angle grows from +X towards +Z. Beside a pole a quad
  // is one triangle, the fan's; between two poles there is nothing.
  void AddBand(const Ring& a, const Ring& b) {
    if (a.Pole && b.Pole) {
      dropped_ = true;
      return;
    }
    for (uint32_t j = 0; j < columns_; ++j) {
      if (!b.Pole) AddTriangle(a.At(j), b.At(j), b.At(j + 1));
      if (!a.Pole) AddTriangle(a.At(j), b.At(j + 1), a.At(j + 1));
    }
  }

  void AddCap(size_t i, bool first) {
    const Ring& ring = rings_[i];
    if (ring.Pole) return;
    // The fan runs against the band beside it, so every edge of the rim is used once each way.
    const double facing = (first ? -1.0 : 1.0) * (flipped_ ? -1.0 : 1.0);
    const uint32_t normal = static_cast<uint32_t>(mesh_.Normals.size());
    mesh_.Normals.push_back({0, facing, 0});
    const MeshCorner centre{static_cast<uint32_t>(mesh_.Positions.size()), normal,
                            static_cast<uint32_t>(mesh_.TexCoords.size())};
    // The rim's own height, as its positions have it.
    mesh_.Positions.push_back({0, mesh_.Positions[ring.FirstPosition].Y, 0});
    // The centre is not a texel; it takes the row's v and column 0's u, like a pole.
    mesh_.TexCoords.push_back({0.5 / columns_, RowV(i)});
    for (uint32_t j = 0; j < columns_; ++j) {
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
  void Compact() {
    std::vector<uint32_t> positions(mesh_.Positions.size(), kUnused);
    std::vector<uint32_t> normals(mesh_.Normals.size(), kUnused);
    std::vector<uint32_t> texCoords(mesh_.TexCoords.size(), kUnused);
    for (const MeshTriangle& triangle : mesh_.Triangles) {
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
    keep(mesh_.Positions, positions);
    keep(mesh_.Normals, normals);
    keep(mesh_.TexCoords, texCoords);
    for (MeshTriangle& triangle : mesh_.Triangles) {
      for (MeshCorner& corner : triangle) {
        corner.Position = positions[corner.Position];
        corner.Normal = normals[corner.Normal];
        corner.TexCoord = texCoords[corner.TexCoord];
      }
    }
  }

  std::span<const ProfileSample> rows_;
  uint32_t columns_ = 0;
  MeshOptions options_;
  bool flipped_ = false;
  GridTrig trig_;
  bool dropped_ = false;  // something may be left unused
  Mesh mesh_;
  std::vector<Ring> rings_;
};

}  // namespace

Mesh SurfaceMesh(const SurfaceGrid& grid, const MeshOptions& options) { return Builder(grid, options).Build(); }

Mesh SurfaceMesh(std::span<const ProfilePoint> profile, const MeshOptions& options) {
  return SurfaceMesh(DefaultGrid(profile), options);
}

}  // namespace korvel
