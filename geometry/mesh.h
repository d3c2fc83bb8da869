#pragma once
// The surface of revolution as a triangle mesh on the texture's own 64 x N grid: the vertex of column j,
// row r is the surface point texel (j, r) encodes, so a shader fetching the map rebuilds the mesh.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/model_space.h"
#include "model/profile.h"

namespace korvel {

enum class MeshPositions {
  Decoded,  // what the 8-bit map decodes to (ModelPointFromTexel)
  Exact,    // unrounded (ExactModelPoint)
};

struct MeshOptions {
  MeshPositions Positions = MeshPositions::Decoded;
  bool Caps = false;  // close an end ring that is off the axis with a flat fan
};

// Texture coordinates of a texel centre, v counted from the top row as the image is stored:
// ((j + 0.5) / 64, (r + 0.5) / N). The seam's second side uses u = 64.5 / 64, which a repeating sampler
// wraps onto column 0, so the quads from column 63 to column 0 do not run backwards across the map.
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
  int Rows = 0;  // texture rows, one per profile point
  std::vector<Vec3> Positions;
  std::vector<Vec3> Normals;  // unit length, pointing out of the surface
  std::vector<TexCoord> TexCoords;
  std::vector<MeshTriangle> Triangles;  // counter-clockwise seen from outside; none of zero area
};

// Quads between consecutive rings, split along one diagonal; a point on the axis (X = 0) is one pole
// position joined to its neighbours by a fan; triangles of zero area (repeated points, rounded
// positions that coincide) are left out. Which side is outside follows the sign of the enclosed volume,
// so a profile drawn top to bottom gives the same surface as one drawn bottom to top. Only positions,
// normals and texture coordinates that a triangle uses are kept. Points must lie on the canvas.
Mesh SurfaceMesh(std::span<const ProfilePoint> profile, const MeshOptions& options);

}  // namespace korvel
