/*
 * Reads EXR position maps, from a path or from bytes in memory, and reopens them into a profile.
 * Each entry point wraps its reader call in a lambda and hands it to Reopen. Reopen runs the
 * lambda, and the reader passes its StoredMap to ReopenStoredMap inside that callback. The outcome
 * then goes through FromReopened. Only the path version takes a sidecar.
 */
#include <QFile>

#include "formats/exr_map.h"
#include "formats/texture_image.h"

namespace korvel {
namespace {

// The map read hands over, reopened.
template <typename Read>
TextureImageResult Reopen(Read read, const std::optional<QByteArray>& sidecar) {
  ReopenedMap opened;
  // The reopen runs inside the callback, where the reader hands over the map and its rows can be
  // read.
  const std::optional<std::string> failure = read([&](const StoredMap& map) { opened = ReopenStoredMap(sidecar, map); });
  // A reader failure becomes the result's message, in the third field, with every other field left
  // empty.
  if (failure) return {{}, {}, QString::fromStdString(*failure), {}};
  return FromReopened(std::move(opened));
}

}  // namespace

// Compares the first four bytes with a fixed signature; a shorter array gives false.
bool LooksLikeExr(const QByteArray& bytes) { return bytes.startsWith(QByteArrayLiteral("\x76\x2f\x31\x01")); }

TextureImageResult ProfileFromExrFile(const QString& path, const std::optional<QByteArray>& sidecar) {
  // The path in the file system's 8-bit encoding, kept in name so that constData stays valid for
  // the whole read.
  const QByteArray name = QFile::encodeName(path);
  return Reopen([&](const auto& use) { return ReadExrMapFile(name.constData(), use); }, sidecar);
}

TextureImageResult ProfileFromExrBytes(const QByteArray& bytes, const QString& name) {
  const QByteArray local = name.toLocal8Bit();
  // The bytes are viewed as a span, not copied. In-memory bytes have no sidecar, so none is
  // passed.
  return Reopen([&](const auto& use) { return ReadExrMapBytes(std::span(bytes.constData(), static_cast<size_t>(bytes.size())), local.constData(), use); },
                std::nullopt);
}

}  // namespace korvel
