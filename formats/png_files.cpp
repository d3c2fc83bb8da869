#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "formats/map_encoding.h"
#include "formats/texture_file.h"
#include "formats/texture_writers.h"
#include "geometry/model_space.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

SaveOutcome WritePng(const QImage& image, const QString& path) {
  QString error;
  const QByteArray bytes = PngBytes(image, &error);
  if (bytes.isEmpty()) return SaveFailure(path, error);
  return WriteFileAtomically(bytes, path);
}

}  // namespace

QByteArray PngBytes(const QImage& image, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (writer.write(image)) return bytes;
  *error = writer.errorString();
  return {};
}

SaveOutcome WritePngFile(std::span<const ProfilePoint> points, const QString& path) {
  // RGB32 comes out as 8-bit RGB without alpha.
  return WritePng(TextureImage(PositionMap(points)), path);
}

SaveOutcome WritePng16File(std::span<const ProfilePoint> points, const QString& path) {
  const int height = static_cast<int>(points.size());
  // RGBX64 comes out as 16-bit RGB: the opaque alpha is dropped.
  QImage image(kColumns, height, QImage::Format_RGBX64);
  for (int row = 0; row < height; ++row) {
    const ProfilePoint point = points[static_cast<size_t>(height - 1 - row)];  // row 0 holds the last point
    auto* line = reinterpret_cast<QRgba64*>(image.scanLine(row));
    for (int column = 0; column < kColumns; ++column) {
      const Vec3 exact = ExactModelPoint(point, column);
      line[column] = QRgba64::fromRgba64(Png16Radial(exact.X), Png16Radial(exact.Z), Png16Height(point.Y), 0xffff);
    }
  }
  return WritePng(image, path);
}

}  // namespace korvel
