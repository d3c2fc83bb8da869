#pragma once
// glTF 2.0 binary (.glb): one mesh with POSITION, NORMAL and TEXCOORD_0 (one vertex per distinct corner,
// geometry/mesh_vertices.h) and the position map itself embedded as a PNG, as the material's base colour
// texture sampled nearest-texel with u repeating.

#include <QByteArray>
#include <optional>

#include "geometry/mesh.h"

namespace korvel {

// texturePng: the 8-bit map as PNG bytes. Nothing when the library refuses the model.
std::optional<QByteArray> GlbBytes(const Mesh& mesh, const QByteArray& texturePng);

}  // namespace korvel
