/*
 * Tests reading a profile back from texture image bytes with ProfileFromTextureImage. Images are
 * built from profiles through PositionMap and TextureImage, then encoded either by the Save
 * Texture path or by Qt's encoders, so round trips cover both writers. The refusal cases feed
 * photos, edited textures, wrong sizes, palettes, greyscale, alpha, hand-built BMPs that Qt never
 * writes, truncated files and plain text. Each case is checked against the exact error message or
 * its start.
 */
#include "formats/texture_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "formats/texture_file.h"
#include "geometry/texture.h"
#include "tests/formats/edge_profile.h"
#include "tests/geometry/printers.h"

namespace korvel {
namespace {

using Points = std::vector<ProfilePoint>;

using testing::EdgeProfile;

QImage TextureOf(const Points& profile) { return TextureImage(PositionMap(profile)); }

// The bytes Save Texture itself writes.
QByteArray SavedBmp(const QImage& image) {
  QTemporaryDir temp;
  // A fixed date gives a predictable name; the temporary folder is removed on return, after the
  // bytes have been read.
  const SaveOutcome outcome = SaveTextureFile(image, QDir(temp.path()), QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3)));
  EXPECT_TRUE(outcome.Ok) << outcome.Message.toStdString();
  QFile file(outcome.Path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

TEST(TextureImageTest, EveryHeightRoundTripsThroughBmpAndPng) {
  // Covers every height from 1 to 64 rows, each through both formats.
  for (int count = 1; count <= 64; ++count) {
    const Points profile = EdgeProfile(count);
    const QImage image = TextureOf(profile);
    for (const QByteArray& bytes : {SavedBmp(image), Encoded(image, "png")}) {
      const TextureImageResult result = ProfileFromTextureImage(bytes);
      ASSERT_TRUE(result.Ok()) << count << ": " << result.Error.toStdString();
      // The points must come back exactly, not just close.
      EXPECT_EQ(result.Points, profile) << count;
    }
  }
}

// Smooth gradients with noise: what a photo looks like to the reader.
QImage PhotoLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A fixed seed gives the same image on every run.
  unsigned noise = 12345;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      noise = noise * 1103515245u + 12345u;
      // grain falls in -4 to 4 and is taken from the upper bits of the running state.
      const int grain = static_cast<int>((noise >> 16) % 9) - 4;
      image.setPixel(column, row, qRgb(std::clamp(90 + row * 2 + grain, 0, 255), std::clamp(140 + column + grain, 0, 255),
                                       std::clamp(200 - row + grain, 0, 255)));
    }
  return image;
}

// Hand-made BMPs Qt does not write: 16 bits (5-5-5), which Qt would silently widen to 8 bits per
// channel, or 32 bits with an alpha mask in a version 4 header.
QByteArray RawBmp(const QImage& image, int bits) {
  QByteArray bytes;
  auto put = [&bytes](unsigned value, int size) {
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const unsigned infoSize = bits == 32 ? 108 : 40;
  // The row's bytes are rounded up to a multiple of 4; 64 pixels at 16 bits give 128 bytes, which
  // is already aligned.
  const int stride = (image.width() * bits / 8 + 3) / 4 * 4;
  // File header: magic, total size, reserved, and the pixel offset, which is 14 plus the info
  // header size.
  put('B' | 'M' << 8, 2), put(static_cast<unsigned>(14 + infoSize + stride * image.height()), 4), put(0, 4), put(14 + infoSize, 4);
  put(infoSize, 4), put(static_cast<unsigned>(image.width()), 4), put(static_cast<unsigned>(image.height()), 4), put(1, 2);
  put(static_cast<unsigned>(bits), 2), put(bits == 32 ? 3 : 0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
  if (bits == 32) {
    put(0x00FF0000, 4), put(0x0000FF00, 4), put(0x000000FF, 4), put(0xFF000000, 4);  // R, G, B, A masks
    put(0x73524742, 4);                                                            // "sRGB"
    for (int i = 0; i < 12; ++i) put(0, 4);                                         // end points, gamma
  }
  // Rows are written bottom-up, as the positive height in the header says.
  for (int row = image.height() - 1; row >= 0; --row) {
    for (int column = 0; column < image.width(); ++column) {
      const QRgb c = image.pixel(column, row);
      // 32-bit texels store the QRgb word as it is, with alpha in the top byte to match the A
      // mask. 16-bit texels keep the top 5 bits of each channel.
      if (bits == 32) put(c, 4);
      else put(static_cast<unsigned>((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3), 2);
    }
    for (int pad = image.width() * bits / 8; pad < stride; ++pad) bytes.append('\0');
  }
  return bytes;
}

struct RefusalCase {
  const char* Name;
  QByteArray Bytes;
  QString Expected;  // the whole message, or its start when it ends in "..."
};

TEST(TextureImageTest, RefusesWhatIsNotAnEightBitRgbPositionMap) {
  const Points profile = EdgeProfile(8);
  const QImage texture = TextureOf(profile);
  // The suffix shared by every format refusal.
  const QString kind = QStringLiteral("; a texture is an 8-bit RGB image or a 16-bit RGB PNG");

  QImage oneOff = texture;
  const QRgb was = oneOff.pixel(20, 5);
  // Green is one higher at (20, 5), the only changed pixel.
  oneOff.setPixel(20, 5, qRgb(qRed(was), qGreen(was) + 1, qBlue(was)));
  // One column wider than a texture, with the extra column black.
  QImage wide(65, 8, QImage::Format_RGB32);
  wide.fill(Qt::black);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 64; ++column) wide.setPixel(column, row, texture.pixel(column, row));
  QImage translucent = texture.convertToFormat(QImage::Format_ARGB32);
  translucent.setPixel(3, 3, qRgba(10, 20, 30, 200));
  QByteArray tall = SavedBmp(texture);
  // Offset 22 is where the header keeps the height: after 14 bytes of file header, then 4 bytes of
  // size and 4 of width.
  tall[22] = '\xA0', tall[23] = '\x86', tall[24] = '\x01';  // height 100000 in the header
  const QByteArray saved = SavedBmp(texture);
  const QByteArray png = Encoded(texture, "png");

  const RefusalCase cases[] = {
      {"photo", Encoded(PhotoLike(64, 48), "png"), QStringLiteral("not a position map: pixel (0, 0) is ...")},
      {"photo of a usual size", Encoded(PhotoLike(640, 480), "bmp"), QStringLiteral("not a position map: 640 pixels wide, expected 64")},
      {"one channel off by one", Encoded(oneOff, "png"),
       QStringLiteral("not a position map: pixel (20, 5) is %1, %2, %3, expected %1, %4, %3")
           .arg(qRed(was)).arg(qGreen(was) + 1).arg(qBlue(was)).arg(qGreen(was))},
      {"65 columns", SavedBmp(wide), QStringLiteral("not a position map: 65 pixels wide, expected 64")},
      {"65 rows", Encoded(TextureOf(Points(65, ProfilePoint{3, 4})), "png"), QStringLiteral("not a position map: 65 rows, expected 1 to 64")},
      {"header claiming 100000 rows", tall, QStringLiteral("not a position map: 100000 rows, expected 1 to 64")},
      {"16-bit PNG", Encoded(texture.convertToFormat(QImage::Format_RGBX64), "png"), QStringLiteral("not a position map: texel (...")},
      {"paletted PNG", Encoded(texture.convertToFormat(QImage::Format_Indexed8), "png"), QStringLiteral("a paletted PNG") + kind},
      {"paletted BMP", Encoded(texture.convertToFormat(QImage::Format_Indexed8), "bmp"), QStringLiteral("a paletted BMP") + kind},
      {"greyscale PNG", Encoded(texture.convertToFormat(QImage::Format_Grayscale8), "png"), QStringLiteral("a greyscale PNG") + kind},
      {"PNG with alpha", Encoded(translucent, "png"), QStringLiteral("a PNG with an alpha channel") + kind},
      {"16-bit BMP", RawBmp(texture, 16), QStringLiteral("a 16-bit BMP") + kind},
      {"BMP with alpha", RawBmp(translucent, 32), QStringLiteral("an image with an alpha channel") + kind},
      {"cut short", saved.left(saved.size() / 2), QStringLiteral("the BMP file is cut short")},
      {"PNG cut short", png.left(png.size() / 2), QStringLiteral("the PNG file is cut short")},
      {"text", QByteArrayLiteral("0 0\n1 1\n"), QStringLiteral("not a BMP or PNG image")},
  };
  // Every refusal must also return no points.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TextureImageResult result = ProfileFromTextureImage(c.Bytes);
    ASSERT_FALSE(result.Ok());
    EXPECT_TRUE(result.Points.empty());
    // A trailing "..." asks only for the start of the message.
    if (c.Expected.endsWith(QStringLiteral("...")))
      EXPECT_TRUE(result.Error.startsWith(c.Expected.chopped(3))) << result.Error.toStdString();
    else
      EXPECT_EQ(result.Error.toStdString(), c.Expected.toStdString());
  }
}

}  // namespace
}  // namespace korvel
