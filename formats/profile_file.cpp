#include "formats/profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>

#include "formats/profile_document.h"
#include "formats/texture_image.h"

namespace korvel {
namespace {

OpenedProfile Refuse(const QString& path, const QString& reason) {
  return OpenedProfile{{}, ProfileFileKind::Document, QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), reason), std::nullopt};
}

struct Signature {
  QByteArray Start;
  const char* Name;
};

// Pictures a user might mistake for a texture; they have NUL bytes too, but a name helps more.
QString OtherImageKind(const QByteArray& bytes) {
  const Signature signatures[] = {{QByteArrayLiteral("\xFF\xD8\xFF"), "a JPEG image"},
                                  {QByteArrayLiteral("GIF8"), "a GIF image"},
                                  {QByteArrayLiteral("II*\0"), "a TIFF image"},
                                  {QByteArrayLiteral("MM\0*"), "a TIFF image"}};
  for (const Signature& s : signatures)
    if (bytes.startsWith(s.Start)) return QString::fromLatin1(s.Name);
  return QString();
}

}  // namespace

OpenedProfile OpenProfileFile(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return Refuse(path, QStringLiteral("it is a folder"));
  // A pipe or a device could block or never end.
  if (info.exists() && !info.isFile()) return Refuse(path, QStringLiteral("not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Refuse(path, file.errorString());
  const QByteArray bytes = file.read(kMaxProfileFileBytes + 1);
  if (file.error() != QFileDevice::NoError) return Refuse(path, file.errorString());
  if (bytes.size() > kMaxProfileFileBytes) return Refuse(path, QStringLiteral("larger than 1 MiB, too large for a profile"));

  if (LooksLikeTextureImage(bytes)) {
    TextureImageResult texture = ProfileFromTextureImage(bytes);
    if (!texture.Ok()) return Refuse(path, texture.Error);
    return OpenedProfile{std::move(texture.Points), ProfileFileKind::TextureImage, QString(), std::nullopt};
  }
  if (const QString kind = OtherImageKind(bytes); !kind.isEmpty())
    return Refuse(path, kind + QStringLiteral("; textures are read from BMP and PNG files"));
  if (bytes.contains('\0')) return Refuse(path, QStringLiteral("a binary file, not a profile"));

  ProfileTextResult document = ParseProfileDocument(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!document.Ok()) {
    const QString reason = QString::fromStdString(document.Error->Message);
    if (document.Error->Line == 0) return Refuse(path, reason);
    return Refuse(path, QStringLiteral("line %1: %2").arg(document.Error->Line).arg(reason));
  }
  return OpenedProfile{std::move(document.Points), ProfileFileKind::Document, QString(), std::move(document.Reference)};
}

SaveOutcome SaveProfileDocument(std::span<const ProfilePoint> points, const QString& path,
                                const ReferencePictureLine* reference) {
  if (points.empty()) return SaveFailure(path, QStringLiteral("the profile has no points"));
  const std::string text = ProfileDocumentText(points, reference);
  return WriteFileAtomically(QByteArray(text.data(), static_cast<qsizetype>(text.size())), path);
}

}  // namespace korvel
