#include "geometry/mesh_vertices.h"

#include <limits>
#include <map>

namespace korvel {

VertexMesh SingleIndexMesh(const Mesh& mesh) {
  VertexMesh out;
  out.Triangles.reserve(mesh.Triangles.size());
  // In a surface mesh a texture coordinate belongs to one position and normal, so a corner's vertex is
  // found by its texture coordinate alone, in time proportional to the mesh; another pairing on a
  // coordinate already taken goes through a map.
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> byTexCoord(mesh.TexCoords.size(), kNone);
  std::vector<MeshCorner> firstCorner(mesh.TexCoords.size());
  std::map<std::array<uint32_t, 3>, uint32_t> others;
  const auto add = [&](const MeshCorner& corner) {
    out.Vertices.push_back({mesh.Positions[corner.Position], mesh.Normals[corner.Normal], mesh.TexCoords[corner.TexCoord]});
    return static_cast<uint32_t>(out.Vertices.size() - 1);
  };
  for (const MeshTriangle& triangle : mesh.Triangles) {
    std::array<uint32_t, 3> indices{};
    for (size_t k = 0; k < triangle.size(); ++k) {
      const MeshCorner& corner = triangle[k];
      uint32_t& vertex = byTexCoord[corner.TexCoord];
      if (vertex == kNone) {
        vertex = add(corner);
        firstCorner[corner.TexCoord] = corner;
        indices[k] = vertex;
      } else if (firstCorner[corner.TexCoord] == corner) {
        indices[k] = vertex;
      } else {
        const auto [found, added] = others.try_emplace({corner.Position, corner.Normal, corner.TexCoord}, kNone);
        if (added) found->second = add(corner);
        indices[k] = found->second;
      }
    }
    out.Triangles.push_back(indices);
  }
  return out;
}

}  // namespace korvel
