/*
 * Checks the normal map file that a sidecar names against the profile's normals. It resolves the
 * file beside the map and returns nothing when the file is absent. It refuses non-files,
 * unreadable files and oversized files, then decodes the file as EXR or as an image depending on
 * its leading bytes. The reader hands the decoded map to check, which stores NormalMapProblem's
 * verdict in mismatch. A decode failure is reported ahead of any mismatch.
 */
#include "formats/normal_map_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <string_view>

#include "formats/exr_map.h"
#include "formats/export_formats.h"
#include "formats/profile_file.h"
#include "formats/texture_image.h"

namespace korvel {

std::optional<QString> NormalMapFileProblem(const QString& mapPath, const QByteArray& sidecar, const QString& normalMapFile,
                                            std::span<const ProfilePoint> points, const GridOptions& grid) {
  const QString path = PathBeside(mapPath, normalMapFile);
  const QFileInfo info(path);
  if (!info.exists()) return std::nullopt;
  const QString prefix = QStringLiteral("sidecar does not match the map: the normal map %1 ").arg(QDir::toNativeSeparators(path));
  if (!info.isFile()) return prefix + QStringLiteral("is not a regular file");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return prefix + QStringLiteral("cannot be read: ") + file.errorString();

  std::optional<std::string> mismatch;
  const auto check = [&](const StoredMap& normals) {
    mismatch = NormalMapProblem(std::string_view(sidecar.constData(), static_cast<size_t>(sidecar.size())), points, grid, normals);
  };
  std::optional<QString> failure;
  // peek does not consume, so the image branch still reads the file from its first byte.
  if (LooksLikeExr(file.peek(4))) {
    // The limit is tested while the file is still open; shifting by 20 gives the figure in MiB for
    // the message.
    if (file.size() > kMaxExrMapBytes) return prefix + QStringLiteral("is larger than %1 MiB").arg(kMaxExrMapBytes >> 20);
    file.close();  // OpenEXR reads the file row by row itself
    if (std::optional<std::string> problem = ReadExrMapFile(QFile::encodeName(path).constData(), check))
      failure = QString::fromStdString(*problem);
  } else {
    // A file starting "BM" is held to the BMP limit, and anything else to the PNG limit.
    const qint64 limit = file.peek(2) == "BM" ? kMaxBmpMapBytes : kMaxPngMapBytes;
    if (file.size() > limit) return prefix + QStringLiteral("is larger than %1 MiB").arg(limit >> 20);
    const QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) return prefix + QStringLiteral("cannot be read: ") + file.errorString();
    failure = ReadImageMap(bytes, check);
  }
  // The readers word their failures for position maps, so that leading phrase is stripped to fit
  // this prefix.
  if (failure) return prefix + QStringLiteral("is no normal map: ") + failure->remove(QRegularExpression(QStringLiteral("^not a position map: ")));
  // mismatch is set only if decoding reached check, and it is returned without the prefix.
  if (mismatch) return QString::fromStdString(*mismatch);
  return std::nullopt;
}

}  // namespace korvel
