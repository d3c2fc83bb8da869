/*
 * Turns a Texture into an opaque RGB32 QImage and encodes it as BMP bytes in memory. The bytes are
 * then written atomically, either to a given path or under a clock-derived name in a folder.
 * SaveTextureFile hands FreeTextureFileName to WriteNewFileAtomically as a name generator, so the
 * name can be worked out again if another program takes it first.
 */
#include "formats/texture_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <optional>

namespace korvel {
namespace {

// Built from the numbers, never from a locale-aware format.
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Counts a dangling symlink as taken as well as an existing entry.
bool NameTaken(const QDir& dir, const QString& name) {
  const QFileInfo info(dir.filePath(name));
  // A dangling symlink does not "exist", but writing through it would still land somewhere.
  return info.exists() || info.isSymLink();
}


}  // namespace

// Encodes into a memory buffer so the whole file exists before anything touches the disk.
std::optional<QByteArray> BmpBytes(const QImage& image, QString& reason) {
  if (image.isNull()) {
    reason = QStringLiteral("the image is empty");
    return std::nullopt;
  }
  // Qt writes RGB32 as 24 bits per pixel, BI_RGB, bottom-up; other formats could come out indexed or with alpha.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(rgb)) {
    reason = writer.errorString();
    return std::nullopt;
  }
  return bytes;
}

// Each field is zero-padded to two digits, the year to four, in day-month-year then
// hour-minute-second order.
QString TextureFileName(const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  return QStringLiteral("MyWork_%1-%2-%3_%4-%5-%6.bmp")
      .arg(TwoDigits(date.day()), TwoDigits(date.month()), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')),
           TwoDigits(time.hour()), TwoDigits(time.minute()), TwoDigits(time.second()));
}

QString FreeTextureFileName(const QDir& dir, const QDateTime& now) {
  const QString name = TextureFileName(now);
  if (!NameTaken(dir, name)) return name;
  const QString stem = name.chopped(4);  // without ".bmp"
  // Counting starts at 2 and stops at the first free name: if the plain name and "_2" are taken,
  // "_3" is returned.
  for (int counter = 2;; ++counter) {
    const QString numbered = QStringLiteral("%1_%2.bmp").arg(stem).arg(counter);
    if (!NameTaken(dir, numbered)) return numbered;
  }
}

QImage TextureImage(const Texture& texture) {
  QImage image(texture.Width, texture.Height, QImage::Format_RGB32);
  for (int row = 0; row < texture.Height; ++row) {
    // The image is Format_RGB32, so each scan line is an array of QRgb values.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int column = 0; column < texture.Width; ++column) {
      const Rgb pixel = texture.At(column, row);
      line[column] = qRgb(pixel.R, pixel.G, pixel.B);
    }
  }
  return image;
}

SaveOutcome WriteBmpFile(const QImage& image, const QString& path) {
  QString reason;
  const std::optional<QByteArray> bytes = BmpBytes(image, reason);
  if (!bytes) return SaveFailure(path, reason);
  return WriteFileAtomically(*bytes, path);
}

SaveOutcome SaveTextureFile(const QImage& canvasImage, const QDir& dir, const QDateTime& now,
                            const std::function<void(const QString& path)>& beforeCommit) {
  QString reason;
  const std::optional<QByteArray> bytes = BmpBytes(canvasImage, reason);
  // The failure names the path the file would have been given.
  if (!bytes) return SaveFailure(dir.filePath(FreeTextureFileName(dir, now)), reason);
  // The lambda works out the free name again on every call, so a name taken in the meantime is
  // skipped.
  return WriteNewFileAtomically(*bytes, dir, [&] { return FreeTextureFileName(dir, now); }, beforeCommit);
}

}  // namespace korvel
