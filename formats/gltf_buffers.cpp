/*
 * Assembles a glTF model around a single buffer. AddView appends bytes to buffer 0 and records a
 * view over them. AddAccessor gives a view a component type, element type and count.
 * AddSurfaceScene wraps a mesh into a node and a default scene, and GlbOf serialises the model.
 * The caller must create buffers[0] before the first AddView, then use the returned indices to
 * link accessors, images and primitives.
 */
#include "formats/gltf_buffers.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

int AddView(tinygltf::Model& model, const void* data, std::size_t size, int target) {
  std::vector<unsigned char>& buffer = model.buffers[0].data;
  // Pads with zeros to a multiple of 4 before the new view starts: a 10-byte buffer grows to 12,
  // so this view's byteOffset is 12.
  buffer.resize((buffer.size() + 3) / 4 * 4, 0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = size;
  view.target = target;
  const auto* bytes = static_cast<const unsigned char*>(data);
  buffer.insert(buffer.end(), bytes, bytes + size);
  model.bufferViews.push_back(view);
  // The index of the view just pushed, which the caller passes to AddAccessor or to an image.
  return static_cast<int>(model.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, std::size_t count) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

void AddSurfaceScene(tinygltf::Model& model, tinygltf::Mesh mesh) {
  mesh.name = "surface";
  model.meshes.push_back(std::move(mesh));
  tinygltf::Node node;
  node.mesh = static_cast<int>(model.meshes.size() - 1);
  node.name = "surface";
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(static_cast<int>(model.nodes.size() - 1));
  model.scenes.push_back(scene);
  // Each call appends one mesh, one node and one scene, and makes that scene the default.
  model.defaultScene = static_cast<int>(model.scenes.size() - 1);
}

std::optional<QByteArray> GlbOf(tinygltf::Model& model) {
  std::ostringstream stream;
  tinygltf::TinyGLTF writer;
  // writeBinary selects GLB output; any refusal by the writer becomes nullopt.
  if (!writer.WriteGltfSceneToStream(&model, stream, /*prettyPrint=*/false, /*writeBinary=*/true)) return std::nullopt;
  const std::string bytes = stream.str();
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace korvel
