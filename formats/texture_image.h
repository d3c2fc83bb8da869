#pragma once
// Reads a texture image file (BMP or PNG) back into the profile it was made from.

#include <QByteArray>
#include <QString>
#include <vector>

#include "model/profile.h"

namespace korvel {

// True when the bytes start like a BMP ("BM") or PNG file.
bool LooksLikeTextureImage(const QByteArray& bytes);

// Either the profile (Error empty) or why the image is not a texture KORVEL can read.
struct TextureImageResult {
  std::vector<ProfilePoint> Points;
  QString Error;
  bool Ok() const { return Error.isEmpty(); }
};

// Accepts only 8-bit RGB BMP and PNG images (no palette, no greyscale, no alpha, no 16 bits per channel)
// whose every pixel is the position map of the profile read from column 0.
TextureImageResult ProfileFromTextureImage(const QByteArray& bytes);

}  // namespace korvel
