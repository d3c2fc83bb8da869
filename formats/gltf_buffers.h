#pragma once
// Building a glTF model's one buffer: views and accessors over bytes appended to it.

#include <tiny_gltf.h>

#include <QByteArray>
#include <cstddef>
#include <optional>

namespace korvel {

inline constexpr int kArrayBuffer = 34962;
inline constexpr int kElementArrayBuffer = 34963;

// Appends raw bytes to buffer 0 as one buffer view, 4-byte aligned as accessors require; target 0: none.
int AddView(tinygltf::Model& model, const void* data, std::size_t size, int target);

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, std::size_t count);

// Adds mesh, named "surface", as the one node of the one scene, the default.
void AddSurfaceScene(tinygltf::Model& model, tinygltf::Mesh mesh);

// The model as glTF binary bytes, or nothing when the library refuses it.
std::optional<QByteArray> GlbOf(tinygltf::Model& model);

}  // namespace korvel
