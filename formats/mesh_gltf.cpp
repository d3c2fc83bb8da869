#include "formats/mesh_gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

#include "geometry/mesh_vertices.h"

namespace korvel {
namespace {

constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Appends raw bytes as one buffer view, 4-byte aligned as accessors require.
int AddView(tinygltf::Model& model, const void* data, size_t size, int target) {
  std::vector<unsigned char>& buffer = model.buffers[0].data;
  buffer.resize((buffer.size() + 3) / 4 * 4, 0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = size;
  view.target = target;
  const auto* bytes = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), bytes, bytes + size);
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

std::optional<QByteArray> GlbBytes(const Mesh& mesh, const QByteArray& texturePng) {
  const VertexMesh vertices = SingleIndexMesh(mesh);
  std::vector<float> positions;
  std::vector<float> normals;
  std::vector<float> uvs;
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
  for (const auto& triangle : vertices.Triangles) indices.insert(indices.end(), triangle.begin(), triangle.end());

  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "KORVEL";
  model.buffers.resize(1);
  const size_t count = vertices.Vertices.size();
  const int position = AddAccessor(model, AddView(model, positions.data(), positions.size() * sizeof(float), kArrayBuffer),
                                   TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  model.accessors[static_cast<size_t>(position)].minValues = low;
  model.accessors[static_cast<size_t>(position)].maxValues = high;
  const int normal = AddAccessor(model, AddView(model, normals.data(), normals.size() * sizeof(float), kArrayBuffer),
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, count);
  const int uv = AddAccessor(model, AddView(model, uvs.data(), uvs.size() * sizeof(float), kArrayBuffer),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, count);
  const int index = AddAccessor(model, AddView(model, indices.data(), indices.size() * sizeof(uint32_t), kElementArrayBuffer),
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());

  // The map is linear data, which a base colour texture (sRGB in glTF) would misread, so nothing binds
  // it: it rides along as the image named kPositionMapImage, for a reader to find by that name.
  tinygltf::Image image;
  image.name = kPositionMapImage;
  image.mimeType = "image/png";
  image.bufferView = AddView(model, texturePng.constData(), static_cast<size_t>(texturePng.size()), 0);
  model.images.push_back(image);
  tinygltf::Material material;
  material.name = "surface";
  material.pbrMetallicRoughness.metallicFactor = 0;
  material.pbrMetallicRoughness.roughnessFactor = 1;
  model.materials.push_back(material);

  tinygltf::Primitive primitive;
  primitive.attributes = {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}};
  primitive.indices = index;
  primitive.material = 0;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh gltfMesh;
  gltfMesh.name = "surface";
  gltfMesh.primitives.push_back(primitive);
  model.meshes.push_back(gltfMesh);
  tinygltf::Node node;
  node.mesh = 0;
  node.name = "surface";
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  std::ostringstream stream;
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, stream, /*prettyPrint=*/false, /*writeBinary=*/true)) return std::nullopt;
  const std::string bytes = stream.str();
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace korvel
