/*
 * Turns a mesh into GLB bytes. SingleIndexMesh gives vertices and triangles that share a single
 * index. The vertex attributes are packed into float arrays and the triangles into 32-bit indices.
 * Each array is appended to the one buffer through AddView and typed by AddAccessor. The position
 * map PNG rides along as an image bound to nothing, a plain material is added, and AddSurfaceScene
 * places the primitive in the default scene before GlbOf serialises it.
 */
#include "formats/mesh_gltf.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "formats/gltf_buffers.h"
#include "geometry/mesh_vertices.h"

namespace korvel {

std::optional<QByteArray> GlbBytes(const Mesh& mesh, const QByteArray& texturePng) {
  const VertexMesh vertices = SingleIndexMesh(mesh);
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> uvs;
  // POSITION's min and max are gathered from the float values actually written, so they bound the
  // stored data exactly.
  std::vector<double> low(3, std::numeric_limits<double>::infinity());
  std::vector<double> high(3, -std::numeric_limits<double>::infinity());
  for (const MeshVertex& vertex : vertices.Vertices) {
    const float p[3] = {static_cast<float>(vertex.Position.X), static_cast<float>(vertex.Position.Y),
                        static_cast<float>(vertex.Position.Z)};
    for (size_t k = 0; k < 3; ++k) {
      positions.push_back(p[k]);
      low[k] = std::min(low[k], static_cast<double>(p[k]));
      high[k] = std::max(high[k], static_cast<double>(p[k]));
    }
    normals.insert(normals.end(), {static_cast<float>(vertex.Normal.X), static_cast<float>(vertex.Normal.Y),
                                   static_cast<float>(vertex.Normal.Z)});
    // glTF counts v from the image's top row, as the mesh does.
    uvs.insert(uvs.end(), {static_cast<float>(vertex.Uv.U), static_cast<float>(vertex.Uv.V)});
  }
  std::vector<uint32_t> indices;
  // Three indices per triangle, in order.
  for (const auto& triangle : vertices.Triangles) indices.insert(indices.end(), triangle.begin(), triangle.end());

  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "KORVEL";
  // AddView writes into buffers[0], so that buffer must exist before the first view is added.
  model.buffers.resize(1);
  // Positions, normals and uvs each hold one element per vertex, so all three share this count.
  const size_t count = vertices.Vertices.size();
  const int position = AddAccessor(model, AddView(model, positions.data(), positions.size() * sizeof(float), kArrayBuffer),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  model.accessors[static_cast<size_t>(position)].minValues = low;
  model.accessors[static_cast<size_t>(position)].maxValues = high;
  const int normal = AddAccessor(model, AddView(model, normals.data(), normals.size() * sizeof(float), kArrayBuffer),
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  const int uv = AddAccessor(model, AddView(model, uvs.data(), uvs.size() * sizeof(float), kArrayBuffer),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, count);
  // The index count is the number of indices, three per triangle, not the vertex count.
  const int index = AddAccessor(model, AddView(model, indices.data(), indices.size() * sizeof(uint32_t), kElementArrayBuffer),
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());

  // The map is linear data, which a base colour texture (sRGB in glTF) would misread, so nothing binds
  // it: it rides along as the image named kPositionMapImage, for a reader to find by that name.
  tinygltf::Image image;
  image.name = kPositionMapImage;
  image.mimeType = "image/png";
  // Target 0, since an image's view is not vertex or index data; its bytes are padded to 4 like
  // the others.
  image.bufferView = AddView(model, texturePng.constData(), static_cast<size_t>(texturePng.size()), 0);
  model.images.push_back(image);
  tinygltf::Material material;
  material.name = "surface";
  // Metallic 0 and roughness 1 make a fully rough, non-metal surface.
  material.pbrMetallicRoughness.metallicFactor = 0;
  material.pbrMetallicRoughness.roughnessFactor = 1;
  model.materials.push_back(material);

  tinygltf::Primitive primitive;
  primitive.attributes = {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}};
  primitive.indices = index;
  // Material 0 is the one pushed just above.
  primitive.material = 0;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh gltfMesh;
  gltfMesh.primitives.push_back(primitive);
  AddSurfaceScene(model, std::move(gltfMesh));

  // Nothing when the writer refuses the model.
  return GlbOf(model);
}

}  // namespace korvel
