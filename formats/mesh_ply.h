#pragma once
// PLY, binary little endian: float x y z, nx ny nz, s t per vertex and uint triangles, one vertex per
// distinct corner (geometry/mesh_vertices.h).

#include <QByteArray>

#include "geometry/mesh.h"

namespace korvel {

// t counted from the bottom row, as PLY readers expect.
QByteArray PlyBytes(const Mesh& mesh);

}  // namespace korvel
