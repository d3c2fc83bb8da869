#pragma once
// The position-map writers beyond the editor's BMP. Points are in profile order; each file appears
// complete or not at all.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <span>

#include "formats/atomic_file.h"
#include "model/profile.h"

namespace korvel {

// The image as PNG bytes; empty on failure, with the encoder's reason in error.
QByteArray PngBytes(const QImage& image, QString* error);

// The 8-bit map, the same pixels as the BMP, as a lossless PNG.
SaveOutcome WritePngFile(std::span<const ProfilePoint> points, const QString& path);

// The unrounded coordinates in 16-bit channels (map_encoding.h says how).
SaveOutcome WritePng16File(std::span<const ProfilePoint> points, const QString& path);

// The unrounded model-space x, y, z in 32-bit float channels R, G, B.
SaveOutcome WriteExrFile(std::span<const ProfilePoint> points, const QString& path);

}  // namespace korvel
