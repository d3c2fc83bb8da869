#pragma once
// Wavefront OBJ: positions, texture coordinates and normals indexed separately, so the seam's two sides
// and every pole share one position.

#include <QByteArray>

#include "geometry/mesh.h"

namespace korvel {

// Numbers in fixed point with up to 7 decimals; v of "vt" counted from the bottom row, as OBJ readers expect.
QByteArray ObjBytes(const Mesh& mesh);

}  // namespace korvel
