#pragma once
// glTF 2.0 binary (.glb): one mesh with POSITION, NORMAL and TEXCOORD_0 (one vertex per distinct corner,
// geometry/mesh_vertices.h) and the position map itself embedded as a PNG image named kPositionMapImage.
// No material or texture refers to the image: glTF reads a base colour as sRGB, and the map is linear
// data, so it is left for a reader to fetch by name (nearest texel, u repeating across the seam).

#include <QByteArray>
#include <optional>

#include "geometry/mesh.h"

namespace korvel {

inline constexpr char kPositionMapImage[] = "position map";

// texturePng: the 8-bit map as PNG bytes. Nothing when the library refuses the model.
std::optional<QByteArray> GlbBytes(const Mesh& mesh, const QByteArray& texturePng);

}  // namespace korvel
