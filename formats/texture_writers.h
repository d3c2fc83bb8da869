#pragma once
// The map writers: any grid's texels in each map format. Each file appears complete or not at all.

#include <QByteArray>
#include <QImage>
#include <QString>

#include "formats/atomic_file.h"
#include "formats/export_formats.h"
#include "formats/map_texels.h"

namespace korvel {

// The image as PNG bytes; empty on failure, with the encoder's reason in error.
QByteArray PngBytes(const QImage& image, QString* error);

// The 8-bit texels as an opaque RGB32 image, row 0 on top.
QImage EightBitImage(const MapTexels& texels);

// The 16-bit texels as an RGBX64 image (16-bit RGB once encoded), row 0 on top.
QImage SixteenBitImage(const MapTexels& texels);

// The BMP, PNG and 16-bit PNG maps, each encoded from one image built row by row.
SaveOutcome WriteImageMapFile(const MapTexels& texels, ExportFormat format, const QString& path);

// The EXR map (32-bit float R, G, B, ZIP), streamed into the file row by row.
SaveOutcome WriteExrMapFile(const MapTexels& texels, const QString& path);

}  // namespace korvel
