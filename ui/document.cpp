#include "ui/document.h"

#include <QDir>
#include <QFileInfo>

#include "formats/profile_file.h"

namespace korvel {

void Document::SetFile(const QString& path, const ProfileSnapshot& profile) {
  path_ = path;
  stored_ = profile;
}

QString Document::WindowTitle(const QString& base, const ProfileSnapshot& profile) const {
  if (!HasFile()) return base;
  return base + QStringLiteral(" - ") + QFileInfo(path_).fileName() + (Modified(profile) ? QStringLiteral("*") : QString());
}

QString Document::SuggestedProfilePath(const QString& directory) const {
  const QString extension = QLatin1Char('.') + QString::fromLatin1(kProfileDocumentExtension);
  if (!HasFile()) return QDir(directory).filePath(QStringLiteral("profile") + extension);
  const QFileInfo file(path_);
  return file.dir().filePath(file.completeBaseName() + extension);
}

}  // namespace korvel
