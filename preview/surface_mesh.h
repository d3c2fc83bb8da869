#pragma once
// The surface a position map describes, built the same way by every render path
// (and by the vertex shader, texel for texel): one vertex per texel, a smooth
// normal from the profile, two triangles per grid cell, the last column joined
// back to the first.

#include <QVector3D>
#include <vector>

#include "geometry/surface_normals.h"
#include "geometry/texture.h"

namespace korvel {

// A texel of the map: column 0..63 (0..C-1 on a grid), row 0 on top (the last profile point).
struct Texel {
  int Column = 0;
  int Row = 0;
  friend bool operator==(const Texel&, const Texel&) = default;
};

// The vertex of a texel: the texel decoded into model space, exactly as
// ModelPointFromTexel does.
QVector3D SurfacePosition(const Texture& map, Texel texel);

// The outward normal of every row of the map (surface_normals.h), indexed by map row (row 0 on top),
// from the profile points that column 0 holds exactly: the other columns are rounded and would give a
// mottled surface.
std::vector<PlanarNormal> MapNormals(const Texture& map);

// The unit normal at a texel: its row's normal turned about the height axis by the column's angle. On the
// axis (radius 0) the 64 vertices coincide but keep the normals of their columns, so a closed end with a
// flat tangent is lit as one disc and a cone's tip as the tip of each slice.
QVector3D SurfaceNormal(const std::vector<PlanarNormal>& normals, Texel texel);

// The triangle list of a grid of `columns` x `rows` vertices: 2 triangles per
// cell, `columns` cells per row band, rows - 1 bands; none when rows < 2. Draw
// vertex k (0 <= k < GridVertexCount) reads GridTexel(k, columns).
int GridVertexCount(int columns, int rows);

// Cell q = k / 6 is column c = q % C of band b = q / C (rows b and b + 1);
// with c1 = (c + 1) % C, corner k % 6 of the cell is, in this order:
//   triangle 1: (c, b), (c, b + 1), (c1, b + 1)
//   triangle 2: (c, b), (c1, b + 1), (c1, b)
// so every cell is split along its diagonal from (c, b) to (c1, b + 1), and the
// cell of the last column uses the vertices of column 0: the seam shares its
// edge exactly and leaves no crack. Lighting is two-sided and nothing is
// culled, so the winding does not matter.
Texel GridTexel(int vertex, int columns);

// The same for an 8-bit map, 64 columns wide.
int SurfaceVertexCount(int rows);
Texel SurfaceTexel(int vertex);

}  // namespace korvel
