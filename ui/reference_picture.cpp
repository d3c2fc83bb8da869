/*
 * Reads a reference picture and builds the dimmed layer drawn under the profile. Loading refuses a
 * missing path, a non-file or an unopenable file. It then checks the header against the size
 * limits before decoding, and refusals carry one message naming the file. Tall pictures are scaled
 * down to kKeptHeight, and every result is converted to RGB32. ReferenceUnderlay paints the
 * picture into a black image the canvas's size at its placement, then scales every pixel's
 * channels to two fifths.
 */
#include "ui/reference_picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace korvel {
namespace {

// Example: a picture 3000 wide and 4000 tall is kept at 1536 by 2048.
constexpr int kKeptHeight = 2048;
// Bytes QImageReader may allocate for one picture: a 50-megapixel picture at 4 bytes a pixel fits.
constexpr int kAllocationLimitMiB = 256;

// An empty image with the message, which names the path with the platform's separators.
LoadedPicture Refuse(const QString& path, const QString& reason) {
  return {QImage(), QStringLiteral("Cannot use %1 as a reference picture: %2.").arg(QDir::toNativeSeparators(path), reason)};
}

}  // namespace

std::optional<QString> ReferencePictureHeaderProblem(QImageReader& reader, qint64 fileBytes) {
  reader.setDecideFormatFromContent(true);
  reader.setAllocationLimit(kAllocationLimitMiB);
  if (!reader.canRead()) return QStringLiteral("not a picture (PNG, JPEG or BMP)");
  // Compared lower-case, and both "jpeg" and "jpg" are accepted as JPEG.
  const QByteArray format = reader.format().toLower();
  if (format != "png" && format != "jpeg" && format != "jpg" && format != "bmp")
    return QStringLiteral("a %1 picture; reference pictures are PNG, JPEG or BMP").arg(QString::fromLatin1(format.toUpper()));
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return QStringLiteral("its size cannot be read");
  // The pixel count is computed in 64 bits, since two int sides multiplied can overflow int.
  const qint64 pixels = qint64(size.width()) * size.height();
  if (size.width() > kMaxReferencePictureSide || size.height() > kMaxReferencePictureSide || pixels > kMaxReferencePicturePixels)
    return QStringLiteral("%1 x %2 pixels, more than this editor opens (%3 megapixels, %4 pixels a side)")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxReferencePicturePixels / 1'000'000)
        .arg(kMaxReferencePictureSide);
  // Example: a 100-byte file holds at most 100 × 8256 = 825,600 pixels, so a header claiming 1000
  // x 1000 is refused as damaged.
  if (pixels > fileBytes * kMaxReferencePicturePixelsPerByte)
    return QStringLiteral("%1 x %2 pixels cannot be in a file of %3 bytes; it is damaged").arg(size.width()).arg(size.height()).arg(fileBytes);
  return std::nullopt;
}

LoadedPicture LoadReferencePicture(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return Refuse(path, QStringLiteral("no such file"));
  if (!info.isFile()) return Refuse(path, QStringLiteral("not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Refuse(path, file.errorString());

  QImageReader reader(&file);
  // Photos from cameras are often stored turned, with the turn noted in the file.
  reader.setAutoTransform(true);
  if (const std::optional<QString> problem = ReferencePictureHeaderProblem(reader, file.size())) return Refuse(path, *problem);
  QImage image = reader.read();
  // The read can still fail after a good header; the reader's own error is added.
  if (image.isNull()) return Refuse(path, QStringLiteral("damaged or unreadable (%1)").arg(reader.errorString()));
  if (image.height() > kKeptHeight) image = image.scaledToHeight(kKeptHeight, Qt::SmoothTransformation);
  // RGB32 is the format ReferenceUnderlay's pixel loop and the canvas expect.
  return {image.convertToFormat(QImage::Format_RGB32), QString()};
}

QImage ReferenceUnderlay(const QImage& picture, QSize canvas, const ReferencePlacement& placement) {
  QImage underlay(canvas, QImage::Format_RGB32);
  underlay.fill(Qt::black);
  if (picture.isNull() || canvas.isEmpty()) return underlay;
  const double height = canvas.height() * placement.Scale;
  // The width keeps the picture's proportions.
  const double width = picture.width() * height / picture.height();
  // Example: canvas 128 x 256, picture 1000 x 2000, scale 1, no offsets. The target is 128 x 256
  // at x −64, so the picture's centre line lies on the axis and its left half falls off the
  // canvas.
  const QRectF target(placement.OffsetX - width / 2, placement.OffsetY + (canvas.height() - height) / 2, width, height);
  {
    // The painter is scoped so it has finished before the loop writes the pixels directly.
    QPainter painter(&underlay);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
  }
  // Two fifths of the light: a white wall stays darker than the yellow profile and the red circle.
  for (int y = 0; y < underlay.height(); ++y) {
    // Reading a scan line as QRgb holds because underlay is RGB32. Example: a channel of 255
    // becomes 102.
    auto* line = reinterpret_cast<QRgb*>(underlay.scanLine(y));
    for (int x = 0; x < underlay.width(); ++x)
      line[x] = qRgb(qRed(line[x]) * 2 / 5, qGreen(line[x]) * 2 / 5, qBlue(line[x]) * 2 / 5);
  }
  return underlay;
}

}  // namespace korvel
