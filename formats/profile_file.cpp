/*
 * Opens a profile from a file path or from bytes, and saves one as a text document. Opening looks
 * at the first bytes to tell EXR, other texture images and text apart, and the kind found picks a
 * size limit. For maps it reads a sidecar beside the file, then hands the map to the EXR or
 * texture decoders and the text to ParseProfileDocument. Every refusal reads "Cannot open PATH:
 * reason", and WithoutSidecar may add a hint about a missing sidecar. Saving refuses an empty
 * profile or animation and writes the document text atomically.
 */
#include "formats/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <string>
#include <string_view>

#include "formats/normal_map_file.h"
#include "formats/profile_document.h"
#include "formats/sidecar.h"
#include "formats/texture_image.h"

namespace korvel {
namespace {

// A refusal carries no points and the Document kind; only Message matters to the caller.
OpenedProfile Refuse(const QString& path, const QString& reason) {
  return OpenedProfile{{}, ProfileFileKind::Document, QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), reason), std::nullopt};
}

struct Signature {
  QByteArray Start;
  const char* Name;
};

// Pictures a user might mistake for a texture; they have NUL bytes too, but a name helps more.
QString OtherImageKind(const QByteArray& bytes) {
  // Matched against the start of the file only; BMP, PNG and EXR are detected elsewhere, before
  // this point.
  const Signature signatures[] = {{QByteArrayLiteral("\xFF\xD8\xFF"), "a JPEG image"},
                                  {QByteArrayLiteral("GIF8"), "a GIF image"},
                                  {QByteArrayLiteral("II*\0"), "a TIFF image"},
                                  {QByteArrayLiteral("MM\0*"), "a TIFF image"}};
  for (const Signature& s : signatures)
    if (bytes.startsWith(s.Start)) return QString::fromLatin1(s.Name);
  return QString();
}

QString TooLarge(qint64 limit, bool map) {
  // The limit is shown in whole MiB, rounded down; for example, 8388608 bytes shows as 8.
  return QStringLiteral("larger than %1 MiB, too large for a %2").arg(limit >> 20).arg(map ? QStringLiteral("map") : QStringLiteral("profile"));
}

// The sidecar beside a map, when there is one: read into sidecar, or why it cannot be.
std::optional<QString> ReadSidecar(const QString& mapPath, std::optional<QByteArray>& sidecar) {
  const QString path = SidecarPath(mapPath);
  const QFileInfo info(path);
  // A missing sidecar is not an error; sidecar stays empty and the map is read without one.
  if (!info.exists()) return std::nullopt;
  const QString prefix = QStringLiteral("sidecar does not match the map: %1 ").arg(QDir::toNativeSeparators(path));
  if (!info.isFile()) return prefix + QStringLiteral("is not a regular file");
  if (info.size() > kMaxSidecarBytes) return prefix + QStringLiteral("is larger than %1 MiB").arg(kMaxSidecarBytes >> 20);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return prefix + QStringLiteral("cannot be read: ") + file.errorString();
  // The size was checked above, and reading one byte more than the limit still caps memory if the
  // file grew since then.
  sidecar = file.read(kMaxSidecarBytes + 1);
  if (file.error() != QFileDevice::NoError) return prefix + QStringLiteral("cannot be read: ") + file.errorString();
  return std::nullopt;
}

// A map reopened; with a sidecar, the normal map it describes is checked too when it is there.
OpenedProfile FromMap(const QString& path, TextureImageResult map, const std::optional<QByteArray>& sidecar) {
  if (!map.Ok()) return Refuse(path, map.Error);
  // The normal map is checked only when there is a sidecar and the map names a normal map file.
  if (sidecar && !map.NormalMapFile.isEmpty()) {
    if (const std::optional<QString> problem = NormalMapFileProblem(path, *sidecar, map.NormalMapFile, map.Points, map.Grid))
      return Refuse(path, *problem);
  }
  return OpenedProfile{std::move(map.Points), ProfileFileKind::TextureImage, QString(), std::nullopt, map.Grid};
}

// A map of any grid but the default reopens only with its sidecar: a refusal says that it is missing.
OpenedProfile WithoutSidecar(OpenedProfile opened, const QString& path, const std::optional<QByteArray>& sidecar) {
  // A position-map refusal is recognised by its message text, and the hint is added only when no
  // sidecar was found.
  if (sidecar || !opened.Message.contains(QStringLiteral(": not a position map: "))) return opened;
  opened.Message += QStringLiteral("; a map of another grid reopens only with its sidecar %1, which is missing")
                        .arg(QDir::toNativeSeparators(SidecarPath(path)));
  return opened;
}

OpenedProfile FromDocument(const QString& path, const QByteArray& bytes) {
  // Known image signatures are tested before the NUL test, so a JPEG gets a named refusal rather
  // than "binary file".
  if (const QString kind = OtherImageKind(bytes); !kind.isEmpty())
    return Refuse(path, kind + QStringLiteral("; textures are read from BMP, PNG and EXR files"));
  if (bytes.contains('\0')) return Refuse(path, QStringLiteral("a binary file, not a profile"));

  ProfileTextResult document = ParseProfileDocument(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!document.Ok()) {
    const QString reason = QString::fromStdString(document.Error->Message);
    if (document.Error->Line == 0) return Refuse(path, reason);
    return Refuse(path, QStringLiteral("line %1: %2").arg(document.Error->Line).arg(reason));
  }
  return OpenedProfile{std::move(document.Points), ProfileFileKind::Document, QString(), std::move(document.Reference),
                       document.Grid, std::move(document.Animated)};
}

}  // namespace

OpenedProfile OpenProfileFile(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return Refuse(path, QStringLiteral("it is a folder"));
  // A pipe or a device could block or never end.
  if (info.exists() && !info.isFile()) return Refuse(path, QStringLiteral("not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Refuse(path, file.errorString());
  // peek leaves the bytes unread, so the full read below still starts at the beginning.
  const QByteArray start = file.peek(8);
  const bool exr = LooksLikeExr(start);
  const bool image = LooksLikeTextureImage(start);
  // EXR gets its own limit, text gets the profile limit, and among the other images a "BM" start
  // means BMP and anything else is taken as PNG.
  const qint64 limit = exr ? kMaxExrMapBytes : !image ? kMaxProfileFileBytes : start.startsWith("BM") ? kMaxBmpMapBytes : kMaxPngMapBytes;
  if (file.size() > limit) return Refuse(path, TooLarge(limit, exr || image));
  std::optional<QByteArray> sidecar;
  if (exr || image) {
    if (const std::optional<QString> problem = ReadSidecar(path, sidecar)) return Refuse(path, *problem);
  }
  if (exr) {
    file.close();  // OpenEXR reads the file row by row itself
    return WithoutSidecar(FromMap(path, ProfileFromExrFile(path, sidecar), sidecar), path, sidecar);
  }
  // Reading limit + 1 bytes detects a file that grew past the limit after the size check.
  const QByteArray bytes = file.read(limit + 1);
  if (file.error() != QFileDevice::NoError) return Refuse(path, file.errorString());
  if (bytes.size() > limit) return Refuse(path, TooLarge(limit, image));
  if (image) return WithoutSidecar(FromMap(path, ProfileFromTextureImage(bytes, sidecar), sidecar), path, sidecar);
  return FromDocument(path, bytes);
}

// Bytes already in memory get no size limit and no sidecar, so a map of a non-default grid cannot
// be described here.
OpenedProfile OpenProfileBytes(const QByteArray& bytes, const QString& name) {
  if (LooksLikeExr(bytes)) return FromMap(name, ProfileFromExrBytes(bytes, name), std::nullopt);
  if (LooksLikeTextureImage(bytes)) return FromMap(name, ProfileFromTextureImage(bytes), std::nullopt);
  return FromDocument(name, bytes);
}

SaveOutcome SaveProfileDocument(std::span<const ProfilePoint> points, const QString& path,
                                const ReferencePictureLine* reference, const GridOptions& grid) {
  // An empty list is refused before writing, because the parser would reject the resulting file as
  // having no points.
  if (points.empty()) return SaveFailure(path, QStringLiteral("the profile has no points"));
  const std::string text = ProfileDocumentText(points, reference, grid);
  return WriteFileAtomically(QByteArray(text.data(), static_cast<qsizetype>(text.size())), path);
}

SaveOutcome SaveAnimatedDocument(const Animation& animation, const QString& path, const ReferencePictureLine* reference,
                                 const GridOptions& grid) {
  // One keyframe is still accepted and is saved as a format 1 still by AnimatedDocumentText.
  if (animation.Keyframes.empty()) return SaveFailure(path, QStringLiteral("the animation has no keyframes"));
  const std::string text = AnimatedDocumentText(animation, reference, grid);
  return WriteFileAtomically(QByteArray(text.data(), static_cast<qsizetype>(text.size())), path);
}

}  // namespace korvel
