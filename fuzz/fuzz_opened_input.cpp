// libFuzzer target for what a user pipes into a command ("-"): the bytes read as a profile document,
// profile text, or a BMP, PNG or EXR map without its sidecar, each known by its first bytes. Either a
// profile of 1 to 64 points on the canvas, or one message that names the input and gives no points.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "formats/profile_file.h"
#include "fuzz/properties.h"

using korvel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const korvel::OpenedProfile opened = korvel::OpenProfileBytes(bytes, QStringLiteral("piped"));
  if (!opened.Ok()) {
    Check(opened.Points.empty(), "a refusal gives no points");
    Check(opened.Message.contains(QStringLiteral("piped")), "a refusal names the input");
    return 0;
  }
  Check(!opened.Points.empty() && opened.Points.size() <= 64, "1 to 64 points");
  for (const korvel::ProfilePoint& p : opened.Points) Check(p.X >= 0 && p.X <= 127 && p.Y >= 0 && p.Y <= 255, "on the canvas");
  return 0;
}
