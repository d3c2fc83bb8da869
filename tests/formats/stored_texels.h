/*
 * Reads a written map back into per-texel R, G, B doubles through readers independent of the
 * writer: Qt for 8-bit and 16-bit PNG, the test BMP reader, and OpenEXR for float maps. It also
 * reads the JSON sidecar stored next to the map. ReadStored picks the reader from the export
 * format, and the mesh formats give an empty list. The readers check their input with non-fatal
 * gtest expectations, so a test keeps running and its own comparisons show the mismatch.
 */
#pragma once
// Every map format read back by a reader nobody here wrote (Qt, OpenEXR, a hand BMP reader), and the
// sidecar beside it, for tests that decode maps with nothing but the sidecar's numbers.

#include <gtest/gtest.h>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>

#include <QFile>
#include <QImage>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "formats/export_formats.h"
#include "formats/sidecar.h"
#include "tests/formats/bmp_bytes.h"

namespace korvel::testing {

// The stored R, G, B values of every texel, row 0 on top, as the file holds them.
using StoredTexels = std::vector<std::array<double, 3>>;

// expectedDepth picks the channel width. At 64 the full 16-bit values (0 to 65535) are kept; any
// other value keeps 8-bit values (0 to 255). Rows are walked top to bottom and columns left to
// right, matching the StoredTexels order.
inline StoredTexels ReadQtImage(const QString& path, int expectedDepth) {
  const QImage image(path);
  EXPECT_FALSE(image.isNull()) << path.toStdString();
  EXPECT_EQ(image.depth(), expectedDepth) << "Qt decodes 8-bit RGB as 32 bpp and 16-bit RGB as 64 bpp";
  StoredTexels texels;
  for (int row = 0; row < image.height(); ++row)
    for (int column = 0; column < image.width(); ++column) {
      // Qt's 64-bit colour form serves both depths; for a 32 bpp image, red8() gives back the
      // stored 8-bit value.
      const QRgba64 pixel = image.pixelColor(column, row).rgba64();
      if (expectedDepth == 64)
        texels.push_back({double(pixel.red()), double(pixel.green()), double(pixel.blue())});
      else
        texels.push_back({double(pixel.red8()), double(pixel.green8()), double(pixel.blue8())});
    }
  return texels;
}

inline StoredTexels ReadBmpImage(const QString& path) {
  const BmpFile bmp = ReadBmp(path.toStdString());
  EXPECT_TRUE(bmp.Decoded);
  StoredTexels texels;
  for (const Rgb& pixel : bmp.Pixels) texels.push_back({double(pixel.R), double(pixel.G), double(pixel.B)});
  return texels;
}

// Reads the R, G and B channels of the data window into three separate float planes; each channel
// must be 32-bit float.
inline StoredTexels ReadExrImage(const QString& path) {
  Imf::InputFile file(QFile::encodeName(path).constData());
  const Imath::Box2i window = file.header().dataWindow();
  const int width = window.max.x - window.min.x + 1;
  const int height = window.max.y - window.min.y + 1;
  for (const char* name : {"R", "G", "B"}) {
    const Imf::Channel* channel = file.header().channels().findChannel(name);
    EXPECT_TRUE(channel != nullptr && channel->type == Imf::FLOAT) << name << " must be a 32-bit float channel";
  }
  std::array<std::vector<float>, 3> planes;
  Imf::FrameBuffer frame;
  const char* names[] = {"R", "G", "B"};
  for (std::size_t c = 0; c < 3; ++c) {
    // The NaN fill makes any texel the file does not supply stand out instead of reading as 0.
    planes[c].assign(static_cast<std::size_t>(width * height), NAN);
    // OpenEXR addresses texel (x, y) at base + x * xStride + y * yStride in absolute coordinates,
    // so the base is moved back by the window's minimum corner. For example, with min (2, 3) and
    // width 10, texel (2, 3) lands at plane index 0.
    char* origin = reinterpret_cast<char*>(planes[c].data()) -
                   (window.min.x + std::ptrdiff_t(window.min.y) * width) * std::ptrdiff_t(sizeof(float));
    frame.insert(names[c], Imf::Slice(Imf::FLOAT, origin, sizeof(float), sizeof(float) * std::size_t(width)));
  }
  file.setFrameBuffer(frame);
  // One call reads every scanline of the window.
  file.readPixels(window.min.y, window.max.y);
  StoredTexels texels;
  // The planes are interleaved back into one R, G, B triple per texel, row by row.
  for (std::size_t i = 0; i < planes[0].size(); ++i) texels.push_back({planes[0][i], planes[1][i], planes[2][i]});
  return texels;
}

inline StoredTexels ReadStored(ExportFormat format, const QString& path) {
  switch (format) {
    case ExportFormat::Bmp: return ReadBmpImage(path);
    case ExportFormat::Png: return ReadQtImage(path, 32);
    case ExportFormat::Png16: return ReadQtImage(path, 64);
    case ExportFormat::Exr: return ReadExrImage(path);
    case ExportFormat::Obj:
    case ExportFormat::Ply:
    case ExportFormat::Glb: break;  // meshes, read back in mesh_files_test
  }
  // Mesh formats fall out of the switch and give an empty list.
  return {};
}

// A missing sidecar fails the expectation, and parsing the empty text that follows throws
// nlohmann's parse error.
inline nlohmann::json ReadSidecar(const QString& mapPath) {
  QFile file(SidecarPath(mapPath));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no sidecar beside " << mapPath.toStdString();
  return nlohmann::json::parse(file.readAll().toStdString());
}

}  // namespace korvel::testing
