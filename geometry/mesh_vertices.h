#pragma once
// The mesh for formats whose vertex carries its position, normal and texture coordinate together
// (PLY, glTF): one vertex per distinct corner. The seam's two sides and a cap's rim become separate
// vertices with bit-identical positions, so the surface stays closed.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/mesh.h"

namespace korvel {

struct MeshVertex {
  Vec3 Position;
  Vec3 Normal;
  TexCoord Uv;
};

struct VertexMesh {
  std::vector<MeshVertex> Vertices;                 // in the order the triangles first use them
  std::vector<std::array<uint32_t, 3>> Triangles;  // same order and winding as the mesh's
};

VertexMesh SingleIndexMesh(const Mesh& mesh);

}  // namespace korvel
