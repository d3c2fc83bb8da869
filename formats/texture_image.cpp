#include "formats/texture_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <optional>

#include "formats/position_map_reader.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
const QString kTextureKind = QStringLiteral("a texture is an 8-bit RGB image or a 16-bit RGB PNG");

unsigned Byte(const QByteArray& bytes, qsizetype at) { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0; }
unsigned Le16(const QByteArray& bytes, qsizetype at) { return Byte(bytes, at) | Byte(bytes, at + 1) << 8; }
unsigned Le32(const QByteArray& bytes, qsizetype at) { return Le16(bytes, at) | Le16(bytes, at + 2) << 16; }

unsigned Be32(const QByteArray& bytes, qsizetype at) {
  return Byte(bytes, at) << 24 | Byte(bytes, at + 1) << 16 | Byte(bytes, at + 2) << 8 | Byte(bytes, at + 3);
}

// Whether the PNG's chunks run on to IEND within the bytes: libpng itself would print "Read Error" on
// standard error before Qt could refuse a cut file.
bool PngComplete(const QByteArray& bytes) {
  for (qsizetype at = 8; at + 12 <= bytes.size();) {
    const qsizetype length = Be32(bytes, at);
    if (bytes.mid(at + 4, 4) == "IEND") return true;
    if (length > bytes.size()) return false;
    at += 12 + length;
  }
  return false;
}

// Deflate packs at most 1032 bytes into one, so a PNG's bytes bound the pixels it can hold: a header
// claiming more is refused before the decoder allocates the picture.
bool PngHoldsItsPixels(const QByteArray& bytes, unsigned depth) {
  const qint64 rowBytes = 1 + qint64{Be32(bytes, 16)} * 3 * depth / 8;
  return qint64{Be32(bytes, 20)} * rowBytes <= bytes.size() * qint64{1032};
}

// What the file header says that a texture cannot be; Qt would otherwise convert it silently, or fill
// the rows of a truncated BMP with black.
std::optional<QString> HeaderProblem(const QByteArray& bytes) {
  if (bytes.startsWith(kPngSignature)) {
    // IHDR, always the first chunk: bit depth at 24, colour type at 25.
    const unsigned depth = Byte(bytes, 24);
    switch (Byte(bytes, 25)) {
      case 0:
      case 4: return QStringLiteral("a greyscale PNG; %1").arg(kTextureKind);
      case 3: return QStringLiteral("a paletted PNG; %1").arg(kTextureKind);
      case 6: return QStringLiteral("a PNG with an alpha channel; %1").arg(kTextureKind);
      case 2:
        if (depth == 8 || depth == 16)
          return PngComplete(bytes) && PngHoldsItsPixels(bytes, depth)
                     ? std::nullopt
                     : std::optional<QString>(QStringLiteral("the PNG file is cut short"));
        return QStringLiteral("a %1-bit PNG; %2").arg(depth).arg(kTextureKind);
      default: return std::nullopt;  // a broken header; the decoder says so
    }
  }
  // BMP: an old 12-byte core header has 16-bit sizes and the bit count at 24; every later header has
  // 32-bit sizes and the bit count at 28.
  const bool core = Le16(bytes, 14) == 12;
  const unsigned bits = Le16(bytes, core ? 24 : 28);
  if (bits <= 8) return QStringLiteral("a paletted BMP; %1").arg(kTextureKind);
  if (bits != 24 && bits != 32) return QStringLiteral("a %1-bit BMP; %2").arg(bits).arg(kTextureKind);
  // Uncompressed rows (bit fields only mask the channels); a negative height stores them top-down.
  if (const unsigned compression = Le32(bytes, 30); !core && compression != 0 && compression != 3)
    return QStringLiteral("a compressed BMP; %1").arg(kTextureKind);
  const qint64 width = core ? Le16(bytes, 18) : static_cast<qint32>(Le32(bytes, 18));
  const qint64 height = core ? Le16(bytes, 20) : static_cast<qint32>(Le32(bytes, 22));
  const qint64 stride = (std::abs(width) * bits / 8 + 3) / 4 * 4;
  if (Le32(bytes, 10) + stride * std::abs(height) > bytes.size()) return QStringLiteral("the BMP file is cut short");
  return std::nullopt;
}

// Decodes the image into the texels use reads: a map of any grid (anyGrid) or only a default map. The size
// is checked in the header first, so a header claiming a huge picture costs nothing.
std::optional<QString> DecodeMapImage(const QByteArray& bytes, bool anyGrid,
                                      const std::function<void(const StoredMap&)>& use) {
  if (!LooksLikeTextureImage(bytes)) return QStringLiteral("not a BMP or PNG image");
  QByteArray data = bytes;  // QBuffer wants a mutable array; the copy is shared, not duplicated
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  const bool bmp = bytes.startsWith("BM");
  QImageReader reader(&buffer, bmp ? "bmp" : "png");
  const QSize size = reader.size();
  if (!size.isValid()) return QStringLiteral("the image cannot be read: %1").arg(reader.errorString());
  const int width = size.width(), height = size.height();
  if (const std::optional<std::string> problem = anyGrid ? MapSizeProblem(width, height) : PositionMapSizeProblem(width, height))
    return QString::fromStdString(*problem);
  if (const std::optional<QString> problem = HeaderProblem(bytes)) return problem;
  // A transparency chunk or an alpha mask only shows in the decoded format.
  const QImage::Format format = reader.imageFormat();
  if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA64)
    return QStringLiteral("an image with an alpha channel; %1").arg(kTextureKind);
  const bool sixteen = format == QImage::Format_RGBX64;
  if (format != QImage::Format_RGB32 && !sixteen) return QStringLiteral("not an RGB image; %1").arg(kTextureKind);

  reader.setAllocationLimit(0);  // the size is checked above; the largest map exceeds Qt's default limit
  const QImage image = reader.read();
  if (image.isNull()) return QStringLiteral("the image cannot be read: %1").arg(reader.errorString());
  if (image.format() != format || image.size() != size) return QStringLiteral("not an RGB image; %1").arg(kTextureKind);

  use(StoredMap{bmp ? "bmp" : sixteen ? "png16" : "png", sixteen ? MapSampleType::Uint16 : MapSampleType::Uint8,
                image.width(), image.height(), [&image, sixteen](int row, std::vector<double>& rgb) {
                  for (int column = 0; column < image.width(); ++column) {
                    const size_t at = 3 * static_cast<size_t>(column);
                    if (sixteen) {
                      const QRgba64 pixel = reinterpret_cast<const QRgba64*>(image.constScanLine(row))[column];
                      rgb[at] = pixel.red(), rgb[at + 1] = pixel.green(), rgb[at + 2] = pixel.blue();
                    } else {
                      const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(row))[column];
                      rgb[at] = qRed(pixel), rgb[at + 1] = qGreen(pixel), rgb[at + 2] = qBlue(pixel);
                    }
                  }
                }});
  return std::nullopt;
}

// A default 8-bit map, read by the exact reader of its pixels.
TextureImageResult FromEightBitMap(const StoredMap& map) {
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(map.Width) * static_cast<std::size_t>(map.Height));
  std::vector<double> rgb(3 * static_cast<size_t>(map.Width));
  for (int row = 0; row < map.Height; ++row) {
    map.ReadRow(row, rgb);
    for (size_t at = 0; at < rgb.size(); at += 3)
      pixels.push_back(Rgb{static_cast<uint8_t>(rgb[at]), static_cast<uint8_t>(rgb[at + 1]), static_cast<uint8_t>(rgb[at + 2])});
  }
  PositionMapResult profile = ProfileFromPositionMap(map.Width, map.Height, pixels);
  if (!profile.Ok()) return {{}, {}, QString::fromStdString(*profile.Error), {}};
  return {std::move(profile.Points), {}, QString(), {}};
}

}  // namespace

bool LooksLikeTextureImage(const QByteArray& bytes) { return bytes.startsWith("BM") || bytes.startsWith(kPngSignature); }

TextureImageResult FromReopened(ReopenedMap opened) {
  if (!opened.Ok()) return {{}, {}, QString::fromStdString(*opened.Error), {}};
  return {std::move(opened.Points), opened.Grid, QString(), QString::fromStdString(opened.NormalMapFile)};
}

ReopenedMap ReopenStoredMap(const std::optional<QByteArray>& sidecar, const StoredMap& map) {
  if (!sidecar) return ReopenDefaultMap(map);
  return ReopenWithSidecar(std::string_view(sidecar->constData(), static_cast<size_t>(sidecar->size())), map);
}

std::optional<QString> ReadImageMap(const QByteArray& bytes, const std::function<void(const StoredMap&)>& use) {
  return DecodeMapImage(bytes, true, use);
}

TextureImageResult ProfileFromTextureImage(const QByteArray& bytes, const std::optional<QByteArray>& sidecar) {
  TextureImageResult result;
  const std::optional<QString> failure =
      DecodeMapImage(bytes, sidecar.has_value(), [&](const StoredMap& map) {
        // The 8-bit default map has its own exact reader.
        result = sidecar || map.Samples != MapSampleType::Uint8 ? FromReopened(ReopenStoredMap(sidecar, map)) : FromEightBitMap(map);
      });
  if (failure) return {{}, {}, *failure, {}};
  return result;
}

}  // namespace korvel
