#pragma once
// Reads a texture image file (BMP, PNG or 16-bit PNG) back into the profile it was made from.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "formats/map_reopen.h"
#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

// True when the bytes start like a BMP ("BM") or PNG file.
bool LooksLikeTextureImage(const QByteArray& bytes);

// Either the profile and the grid it was mapped on (Error empty) or why the image is not a texture
// KORVEL can read.
struct TextureImageResult {
  std::vector<ProfilePoint> Points;
  GridOptions Grid;
  QString Error;
  QString NormalMapFile;  // the normal map its sidecar describes, a file name beside the map; empty if none
  bool Ok() const { return Error.isEmpty(); }
};

// Accepts only RGB BMP and PNG images, 8 bits per channel or a 16-bit PNG (no palette, no greyscale, no
// alpha). With a sidecar, the map of its points and grid (map_reopen.h); without, a 64-column map whose
// every pixel is the position map of the profile read from column 0.
TextureImageResult ProfileFromTextureImage(const QByteArray& bytes, const std::optional<QByteArray>& sidecar = std::nullopt);

// Decodes an RGB BMP or PNG (8 bits, or a 16-bit PNG) of any map's size, up to 4096 x 4096, and hands its
// texels to use; or says why the bytes are no such image.
std::optional<QString> ReadImageMap(const QByteArray& bytes, const std::function<void(const StoredMap&)>& use);

// True when the bytes start like an OpenEXR file.
bool LooksLikeExr(const QByteArray& bytes);

// Accepts only a scanline EXR of 32-bit float R, G and B: with a sidecar, the map of its points and grid;
// without, a 64-column map decoded from column 0, as for the other maps. Reads the file row by row.
TextureImageResult ProfileFromExrFile(const QString& path, const std::optional<QByteArray>& sidecar);

// The same for an EXR in memory, which comes without a sidecar; name is what OpenEXR's messages call it.
TextureImageResult ProfileFromExrBytes(const QByteArray& bytes, const QString& name);

// The reopened map as a TextureImageResult.
TextureImageResult FromReopened(ReopenedMap opened);

// The map reopened with its sidecar when there is one, else as a default map.
ReopenedMap ReopenStoredMap(const std::optional<QByteArray>& sidecar, const StoredMap& map);

}  // namespace korvel
