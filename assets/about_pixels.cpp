// Decodes the about picture once, at build time, into the 32-bit pixels the window draws: the editor then
// shows the very pixels the JPEG decoder gives, with no codec and no decoding on start-up.
//
// Usage: korvel_about_pixels INPUT.jpg OUTPUT.rgb32

#include <QFile>
#include <QImage>
#include <cstdio>

#include "assets/about_picture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: korvel_about_pixels INPUT.jpg OUTPUT.rgb32\n");
    return 2;
  }
  const QImage picture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
  if (picture.width() != korvel::kAboutPictureWidth || picture.height() != korvel::kAboutPictureHeight) {
    std::fprintf(stderr, "korvel_about_pixels: %s is not a %d x %d picture\n", argv[1], korvel::kAboutPictureWidth,
                 korvel::kAboutPictureHeight);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  const qint64 size = picture.sizeInBytes();
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      out.write(reinterpret_cast<const char*>(picture.constBits()), size) != size || !out.flush()) {
    std::fprintf(stderr, "korvel_about_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
