#pragma once
// The map writers: any grid's texels in each map format, written into the device an output commit stages.

#include <QByteArray>
#include <QIODevice>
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

// The BMP, PNG and 16-bit PNG maps, each encoded from one image built row by row, into device; an empty
// string, or why it failed.
QString WriteImageMap(const MapTexels& texels, ExportFormat format, QIODevice& device);

// The EXR map (32-bit float R, G, B, ZIP), streamed into device row by row; an empty string, or why not.
QString WriteExrMap(const MapTexels& texels, QIODevice& device);

}  // namespace korvel
