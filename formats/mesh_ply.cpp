/*
 * Builds a binary little-endian PLY from a mesh. SingleIndexMesh first merges each distinct corner
 * into one vertex. A text header then records the vertex and face counts and the property layout,
 * and the body is written in place after it. The header's property lines and the two loops below
 * must change together.
 */
#include "formats/mesh_ply.h"

#include <QtEndian>

#include "geometry/mesh_vertices.h"

namespace korvel {

QByteArray PlyBytes(const Mesh& mesh) {
  const VertexMesh vertices = SingleIndexMesh(mesh);
  const QByteArray columns = QByteArray::number(mesh.Columns);
  QByteArray bytes = "ply\n"
                     "format binary_little_endian 1.0\n"
                     "comment Surface of revolution on a " + columns + "-column position map: Y up, units of profile-canvas pixels\n"
                     "comment s t sit on texel centres; the seam's far side has s = " + columns + ".5/" + columns +
                     ", which a repeating sampler wraps to column 0\n";
  bytes += "element vertex " + QByteArray::number(vertices.Vertices.size()) +
           "\n"
           "property float x\nproperty float y\nproperty float z\n"
           "property float nx\nproperty float ny\nproperty float nz\n"
           "property float s\nproperty float t\n"
           "element face " +
           QByteArray::number(vertices.Triangles.size()) +
           "\n"
           "property list uchar uint vertex_indices\n"
           "end_header\n";
  // Sized once and written in place: an append per number costs more than the number.
  const qsizetype header = bytes.size();
  // Each vertex takes 32 bytes (eight 4-byte floats) and each face 13 (a count byte and three
  // 4-byte indices). So 1,000 vertices and 1,900 faces add 32,000 + 24,700 bytes, exactly what the
  // loops fill.
  bytes.resize(header + static_cast<qsizetype>(vertices.Vertices.size() * 32 + vertices.Triangles.size() * 13));
  char* at = bytes.data() + header;
  for (const MeshVertex& vertex : vertices.Vertices) {
    // The order here must match the header's x y z nx ny nz s t; each double is narrowed to float.
    for (const double value : {vertex.Position.X, vertex.Position.Y, vertex.Position.Z, vertex.Normal.X, vertex.Normal.Y,
                               vertex.Normal.Z, vertex.Uv.U, 1 - vertex.Uv.V}) {
      qToLittleEndian(static_cast<float>(value), at);
      at += 4;
    }
  }
  // Each face begins with the uchar count 3 that the header's list property declares.
  for (const auto& triangle : vertices.Triangles) {
    *at++ = char{3};
    for (const uint32_t index : triangle) {
      qToLittleEndian(index, at);
      at += 4;
    }
  }
  return bytes;
}

}  // namespace korvel
