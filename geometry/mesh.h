#pragma once
// The surface of revolution as a triangle mesh on a map's grid (the default map's 64 x N, or any
// SurfaceGrid): the vertex of column j, row r is the surface point texel (j, r) encodes, so a shader
// fetching the map rebuilds the mesh.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/model_space.h"
#include "geometry/surface_grid.h"
#include "model/profile.h"

namespace korvel {

enum class MeshPositions {
  Decoded,  // what the 8-bit map decodes to: x, y and z each rounded as its channel is (ModelPointFromTexel)
  Exact,    // unrounded (GridModelPoint)
};

struct MeshOptions {
  MeshPositions Positions = MeshPositions::Decoded;
  bool Caps = false;  // close an end ring that is off the axis with a flat fan
};

// Texture coordinates of a texel centre of an R x C map, v counted from the top row as the image is
// stored: ((j + 0.5) / C, (r + 0.5) / R). The seam's second side uses u = (C + 0.5) / C, which a
// repeating sampler wraps onto column 0, so the quads from the last column to column 0 do not run
// backwards across the map.
struct TexCoord {
  double U = 0;
  double V = 0;
  friend bool operator==(const TexCoord&, const TexCoord&) = default;
};

// Positions, normals and texture coordinates are indexed separately (as OBJ stores them), so the seam
// shares its positions and a pole is one position.
struct MeshCorner {
  uint32_t Position = 0;
  uint32_t Normal = 0;
  uint32_t TexCoord = 0;
  friend bool operator==(const MeshCorner&, const MeshCorner&) = default;
};
using MeshTriangle = std::array<MeshCorner, 3>;

struct Mesh {
  int Rows = 0;     // map rows, one per profile sample
  int Columns = 0;  // map columns
  std::vector<Vec3> Positions;
  std::vector<Vec3> Normals;  // unit length, pointing out of the surface
  std::vector<TexCoord> TexCoords;
  std::vector<MeshTriangle> Triangles;  // counter-clockwise seen from outside; none of zero area
};

// Quads between consecutive rings, split along one diagonal; a sample on the axis (X = 0) is one pole
// position joined to its neighbours by a fan. Positions at one place are one position (repeated samples,
// rounded positions that coincide), the triangles that collapse are left out, and a flat sliver of
// rounded positions gives way to a split of its neighbour, so a surface closed in shape is closed by
// index. Which side is outside follows the sign of the enclosed volume
// (surface_normals.h), so a profile drawn top to bottom gives the same surface as one drawn bottom to
// top. Only positions, normals and texture coordinates that a triangle uses are kept. Samples must lie
// on the canvas. Empty for fewer than two rows.
Mesh SurfaceMesh(const SurfaceGrid& grid, const MeshOptions& options);

// The default map's mesh: SurfaceMesh(DefaultGrid(profile), options).
Mesh SurfaceMesh(std::span<const ProfilePoint> profile, const MeshOptions& options);

}  // namespace korvel
