// libFuzzer target for the reference picture's header check: any bytes are refused with a reason, or
// pass as a PNG, JPEG or BMP whose size is within the editor's limits and could be stored in those bytes,
// so what the decoder is then asked to allocate is bounded by the file.
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstddef>
#include <cstdint>

#include "fuzz/properties.h"
#include "ui/reference_picture.h"

using korvel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const std::optional<QString> problem = korvel::ReferencePictureHeaderProblem(reader, static_cast<qint64>(size));
  if (problem) {
    Check(!problem->isEmpty(), "a refusal says why");
    return 0;
  }
  const QByteArray format = reader.format().toLower();
  Check(format == "png" || format == "jpeg" || format == "jpg" || format == "bmp", "only PNG, JPEG and BMP pass");
  const QSize picture = reader.size();
  Check(picture.isValid() && !picture.isEmpty(), "a picture that passes has a size");
  const qint64 pixels = qint64{picture.width()} * picture.height();
  Check(picture.width() <= korvel::kMaxReferencePictureSide && picture.height() <= korvel::kMaxReferencePictureSide &&
            pixels <= korvel::kMaxReferencePicturePixels,
        "within the editor's limits");
  Check(pixels <= static_cast<qint64>(size) * korvel::kMaxReferencePicturePixelsPerByte, "no more pixels than the bytes can hold");
  return 0;
}
