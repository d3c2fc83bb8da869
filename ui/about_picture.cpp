/*
 * Wraps the about picture's raw 32-bit pixels, which the resource stores uncompressed, in a QImage
 * without copying them. The asserts check that the data's compression and size match the header's
 * width and height.
 */
#include "ui/about_picture.h"

#include <QResource>
#include <cassert>

#include "assets/about_picture.h"

namespace korvel {

QImage AboutPicture() {
  const QResource pixels(QStringLiteral(":/about.rgb32"));
  assert(pixels.compressionAlgorithm() == QResource::NoCompression && "the picture is drawn in place");
  assert(pixels.size() == qint64{kAboutPictureWidth} * kAboutPictureHeight * 4 && "the build stores 32-bit pixels");
  return QImage(pixels.data(), kAboutPictureWidth, kAboutPictureHeight, QImage::Format_RGB32);
}

}  // namespace korvel
