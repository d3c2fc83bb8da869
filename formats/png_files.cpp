/*
 * Turns map texels into Qt images and image bytes. EightBitImage and SixteenBitImage copy each
 * texel row into a QImage. PngBytes encodes an image to PNG in memory. WriteImageMap chooses the
 * depth and encoder for an export format and writes to a device; only BMP, PNG and 16-bit PNG are
 * handled as images.
 */
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cassert>
#include <vector>

#include "formats/texture_file.h"
#include "formats/texture_writers.h"

namespace korvel {
namespace {

QString WritePng(const QImage& image, QIODevice& device) {
  // QImage is null when it cannot allocate its pixels, so this is reported before the writer sees
  // it.
  if (image.isNull()) return QStringLiteral("not enough memory for the image");
  QImageWriter writer(&device, "png");
  return writer.write(image) ? QString() : writer.errorString();
}

QString WriteBmp(const QImage& image, QIODevice& device) {
  QString reason;
  const std::optional<QByteArray> bytes = BmpBytes(image, reason);
  // BmpBytes gives nothing on failure and puts the reason in reason.
  if (!bytes) return reason;
  // A short write counts as a failure and carries the device's error text.
  return device.write(*bytes) == bytes->size() ? QString() : device.errorString();
}

}  // namespace

QByteArray PngBytes(const QImage& image, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer writes straight into bytes, so on success the PNG is already there to return.
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (writer.write(image)) return bytes;
  *error = writer.errorString();
  return {};
}

// RGBX64 comes out as 16-bit RGB: the opaque alpha is dropped.
QImage SixteenBitImage(const MapTexels& texels) {
  QImage image(texels.Width(), texels.Height(), QImage::Format_RGBX64);
  // Holds one row as interleaved R, G, B, three values per column, and is refilled for each row.
  std::vector<uint16_t> rgb(3 * static_cast<size_t>(texels.Width()));
  for (int row = 0; row < texels.Height(); ++row) {
    texels.Row(row, rgb);
    // Format_RGBX64 stores each pixel as a QRgba64 and Format_RGB32 as a QRgb, which is why
    // scanLine is cast.
    auto* line = reinterpret_cast<QRgba64*>(image.scanLine(row));
    for (size_t column = 0; column < static_cast<size_t>(texels.Width()); ++column)
      line[column] = QRgba64::fromRgba64(rgb[3 * column], rgb[3 * column + 1], rgb[3 * column + 2], 0xffff);
  }
  return image;
}

// RGB32 comes out as 8-bit RGB without alpha.
QImage EightBitImage(const MapTexels& texels) {
  QImage image(texels.Width(), texels.Height(), QImage::Format_RGB32);
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(texels.Width()));
  for (int row = 0; row < texels.Height(); ++row) {
    texels.Row(row, rgb);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (size_t column = 0; column < static_cast<size_t>(texels.Width()); ++column)
      line[column] = qRgb(rgb[3 * column], rgb[3 * column + 1], rgb[3 * column + 2]);
  }
  return image;
}

QString WriteImageMap(const MapTexels& texels, ExportFormat format, QIODevice& device) {
  switch (format) {
    // BMP and 8-bit PNG share the same 8-bit image; only Png16 takes the 16-bit one.
    case ExportFormat::Bmp: return WriteBmp(EightBitImage(texels), device);
    case ExportFormat::Png: return WritePng(EightBitImage(texels), device);
    case ExportFormat::Png16: return WritePng(SixteenBitImage(texels), device);
    case ExportFormat::Exr:
    case ExportFormat::Obj:
    case ExportFormat::Ply:
    // These formats fall out of the switch to the assert; without assertions the message is
    // returned instead.
    case ExportFormat::Glb: break;
  }
  assert(false && "only the image maps are written as images");
  return QStringLiteral("not an image map format");
}

}  // namespace korvel
