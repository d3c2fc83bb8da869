#include "geometry/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "geometry/mesh_welding.h"
#include "geometry/surface_normals.h"

namespace korvel {
namespace {

constexpr uint32_t kUnused = std::numeric_limits<uint32_t>::max();

// What a channel of the 8-bit map decodes a coordinate to, round half to even, without a library call:
// adding and taking away 1.5 * 2^52 leaves the nearest integer under the default rounding mode, and
// turns the -0 of a small negative value into the 0 a channel holds. Exact for |value| < 2^51.
double Decoded(double value) {
  constexpr double kShift = 6755399441055744.0;
  return value + kShift - kShift;
}

// Exact: zero only when the three points lie on one line, or two of them coincide.
bool HasArea(const Vec3& a, const Vec3& b, const Vec3& c) {
  const double ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
  const double vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
  return uy * vz - uz * vy != 0 || uz * vx - ux * vz != 0 || ux * vy - uy * vx != 0;
}

// Where one ring's elements start; a pole has one position, normal and texture coordinate.
struct Ring {
  bool Pole = false;
  uint32_t FirstPosition = 0;  // normals share the position's index
  uint32_t FirstTexCoord = 0;  // C + 1 for an off-axis ring: column C is the seam's second side
  double Height = 0;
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
    LayOutRings();
    AddRings();
    Weld();
    // At most two triangles per cell of every band, and a fan per cap: sized once, trimmed at the end.
    mesh_.Triangles.resize((rows_.size() + 1) * 2 * columns_);
    next_ = mesh_.Triangles.data();
    for (size_t i = 0; i + 1 < rings_.size(); ++i) AddBand(rings_[i], rings_[i + 1]);
    if (options_.Caps) {
      AddCap(0, /*first=*/true);
      AddCap(rings_.size() - 1, /*first=*/false);
    }
    mesh_.Triangles.resize(static_cast<size_t>(next_ - mesh_.Triangles.data()));
    if (!welded_.empty()) DropFolds(mesh_.Triangles);
    MendSlivers(mesh_.Triangles, mesh_.Positions, slivers_);
    if (dropped_) Compact();
    return std::move(mesh_);
  }

 private:
  double RowV(size_t i) const {
    // The first sample is the bottom row.
    const size_t row = rows_.size() - 1 - i;
    return (static_cast<double>(row) + 0.5) / static_cast<double>(rows_.size());
  }

  void LayOutRings() {
    rings_.resize(rows_.size());
    uint32_t positions = 0;
    uint32_t texCoords = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
      Ring& ring = rings_[i];
      ring.Pole = rows_[i].X == 0;
      ring.FirstPosition = positions;
      ring.FirstTexCoord = texCoords;
      positions += ring.Pole ? 1 : columns_;
      texCoords += ring.Pole ? 1 : columns_ + 1;
    }
    // Sized once and written in place: a push_back per element costs more than building it.
    const uint32_t caps = options_.Caps ? 2 : 0;
    mesh_.Positions.resize(positions + caps);
    mesh_.Normals.resize(positions + caps);
    mesh_.TexCoords.resize(texCoords + caps);
  }

  void AddRings() {
    const std::vector<PlanarNormal> normals = ProfileNormals(rows_);
    std::vector<double> u(columns_ + 1);
    for (uint32_t j = 0; j <= columns_; ++j) u[j] = (static_cast<double>(j) + 0.5) / columns_;
    const bool decoded = options_.Positions == MeshPositions::Decoded;
    const double* cosines = trig_.Cos.data();
    const double* sines = trig_.Sin.data();
    for (size_t i = 0; i < rows_.size(); ++i) {
      Ring& ring = rings_[i];
      const ProfileSample sample = rows_[i];
      const PlanarNormal normal = normals[i];
      const double v = RowV(i);
      Vec3* position = mesh_.Positions.data() + ring.FirstPosition;
      Vec3* turned = mesh_.Normals.data() + ring.FirstPosition;
      TexCoord* uv = mesh_.TexCoords.data() + ring.FirstTexCoord;
      ring.Height = kHeightTop - (decoded ? Decoded(sample.Y) : sample.Y);
      if (ring.Pole) {
        // Every column of an axis row holds the same texel, so column 0's centre stands for all.
        const double x = sample.X * cosines[0];
        const double z = sample.X * sines[0];
        *position = decoded ? Vec3{Decoded(x), ring.Height, Decoded(z)} : Vec3{x, ring.Height, z};
        *turned = {0, normal.H >= 0 ? 1.0 : -1.0, 0};
        *uv = {u[0], v};
        continue;
      }
      for (uint32_t j = 0; j < columns_; ++j) {
        const double x = sample.X * cosines[j];
        const double z = sample.X * sines[j];
        position[j] = decoded ? Vec3{Decoded(x), ring.Height, Decoded(z)} : Vec3{x, ring.Height, z};
        const Vec3 n = TurnedNormal(normal, cosines[j], sines[j]);
        const double length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
        turned[j] = {n.X / length, n.Y / length, n.Z / length};
      }
      for (uint32_t j = 0; j <= columns_; ++j) uv[j] = {u[j], v};
    }
  }

  // Positions at one place become the first of them; normals keep their own index.
  void Weld() {
    std::vector<RingPositions> rings(rings_.size());
    for (size_t i = 0; i < rings_.size(); ++i)
      rings[i] = {rings_[i].FirstPosition, rings_[i].Pole ? 1 : columns_, rings_[i].Height, rows_[i].X};
    double minChord = 2;
    for (uint32_t j = 0; j < columns_; ++j) {
      const uint32_t k = (j + 1) % columns_;
      minChord = std::min(minChord, std::hypot(trig_.Cos[k] - trig_.Cos[j], trig_.Sin[k] - trig_.Sin[j]));
    }
    const size_t ringPositions = mesh_.Positions.size() - (options_.Caps ? 2 : 0);
    welded_ = CoincidentPositions(std::span(mesh_.Positions).first(ringPositions), rings, minChord,
                                  options_.Positions == MeshPositions::Decoded);
    if (!welded_.empty()) dropped_ = true;
  }

  MeshCorner At(const Ring& ring, uint32_t column) const {
    if (ring.Pole) return {Welded(ring.FirstPosition), ring.FirstPosition, ring.FirstTexCoord};
    const uint32_t position = ring.FirstPosition + (column == columns_ ? 0 : column);
    return {Welded(position), position, ring.FirstTexCoord + column};
  }
  uint32_t Welded(uint32_t position) const { return welded_.empty() ? position : welded_[position]; }

  MeshTriangle Oriented(MeshCorner a, MeshCorner b, MeshCorner c) const {
    if (flipped_) std::swap(b, c);
    return {a, b, c};
  }
  void Emit(MeshCorner a, MeshCorner b, MeshCorner c) { *next_++ = Oriented(a, b, c); }
  // Three distinct corners on a line: the neighbour across its long edge is split instead.
  void SetAsideSliver(MeshCorner a, MeshCorner b, MeshCorner c) {
    slivers_.push_back(Oriented(a, b, c));
    dropped_ = true;
  }

  // Keeps a triangle only if it has area; one whose corners are apart but on a line is a sliver.
  void AddTriangle(MeshCorner a, MeshCorner b, MeshCorner c) {
    const Vec3* p = mesh_.Positions.data();
    if (a.Position == b.Position || b.Position == c.Position || a.Position == c.Position) {
      dropped_ = true;
      return;
    }
    if (!HasArea(p[a.Position], p[b.Position], p[c.Position])) {
      SetAsideSliver(a, b, c);
      return;
    }
    Emit(a, b, c);
  }

  // Ring a is the earlier sample, b the next; the angle grows from +X towards +Z. Beside a pole a quad
  // is one triangle, the fan's; between two poles there is nothing.
  void AddBand(const Ring& a, const Ring& b) {
    if (a.Pole && b.Pole) {
      dropped_ = true;
      return;
    }
    if (!a.Pole && !b.Pole && welded_.empty()) {
      // The common case, without the checks a pole or welding needs: the four corners of a cell are apart.
      const Vec3* p = mesh_.Positions.data();
      for (uint32_t j = 0; j < columns_; ++j) {
        const uint32_t k = j + 1;
        const uint32_t pa = a.FirstPosition + j, pb = b.FirstPosition + j;
        const uint32_t pa1 = k == columns_ ? a.FirstPosition : pa + 1;
        const uint32_t pb1 = k == columns_ ? b.FirstPosition : pb + 1;
        const MeshCorner a0{pa, pa, a.FirstTexCoord + j}, b0{pb, pb, b.FirstTexCoord + j};
        const MeshCorner a1{pa1, pa1, a.FirstTexCoord + k}, b1{pb1, pb1, b.FirstTexCoord + k};
        if (HasArea(p[pa], p[pb], p[pb1]))
          Emit(a0, b0, b1);
        else
          SetAsideSliver(a0, b0, b1);
        if (HasArea(p[pa], p[pb1], p[pa1]))
          Emit(a0, b1, a1);
        else
          SetAsideSliver(a0, b1, a1);
      }
      return;
    }
    for (uint32_t j = 0; j < columns_; ++j) {
      if (!b.Pole) AddTriangle(At(a, j), At(b, j), At(b, j + 1));
      if (!a.Pole) AddTriangle(At(a, j), At(b, j + 1), At(a, j + 1));
    }
  }

  void AddCap(size_t i, bool first) {
    const Ring& ring = rings_[i];
    if (ring.Pole) {
      dropped_ = true;  // the centre laid out for it stays unused
      return;
    }
    // The fan runs against the band beside it, so every edge of the rim is used once each way.
    const double facing = (first ? -1.0 : 1.0) * (flipped_ ? -1.0 : 1.0);
    // The centres were laid out last, the first end's before the last end's.
    const uint32_t centreIndex = static_cast<uint32_t>(mesh_.Positions.size() - (first ? 2 : 1));
    mesh_.Normals[centreIndex] = {0, facing, 0};
    mesh_.Positions[centreIndex] = {0, ring.Height, 0};
    const uint32_t centreTexCoord = static_cast<uint32_t>(mesh_.TexCoords.size() - (first ? 2 : 1));
    // The centre is not a texel; it takes the row's v and column 0's u, like a pole.
    mesh_.TexCoords[centreTexCoord] = {0.5 / columns_, RowV(i)};
    const MeshCorner centre{centreIndex, centreIndex, centreTexCoord};
    for (uint32_t j = 0; j < columns_; ++j) {
      MeshCorner here = At(ring, j);
      MeshCorner next = At(ring, j + 1);
      here.Normal = centreIndex;
      next.Normal = centreIndex;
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
  std::vector<uint32_t> welded_;  // each position's first at its place; empty when all are apart
  std::vector<MeshTriangle> slivers_;
  Mesh mesh_;
  std::vector<Ring> rings_;
  MeshTriangle* next_ = nullptr;
};

}  // namespace

Mesh SurfaceMesh(const SurfaceGrid& grid, const MeshOptions& options) { return Builder(grid, options).Build(); }

Mesh SurfaceMesh(std::span<const ProfilePoint> profile, const MeshOptions& options) {
  return SurfaceMesh(DefaultGrid(profile), options);
}

}  // namespace korvel
