#include "geometry/mesh_vertices.h"

#include <map>

namespace korvel {

VertexMesh SingleIndexMesh(const Mesh& mesh) {
  VertexMesh out;
  out.Triangles.reserve(mesh.Triangles.size());
  std::map<std::array<uint32_t, 3>, uint32_t> seen;
  for (const MeshTriangle& triangle : mesh.Triangles) {
    std::array<uint32_t, 3> indices{};
    for (size_t k = 0; k < triangle.size(); ++k) {
      const MeshCorner& corner = triangle[k];
      const auto [found, added] =
          seen.try_emplace({corner.Position, corner.Normal, corner.TexCoord}, static_cast<uint32_t>(out.Vertices.size()));
      if (added)
        out.Vertices.push_back({mesh.Positions[corner.Position], mesh.Normals[corner.Normal], mesh.TexCoords[corner.TexCoord]});
      indices[k] = found->second;
    }
    out.Triangles.push_back(indices);
  }
  return out;
}

}  // namespace korvel
