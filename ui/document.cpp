/*
 * Keeps the path of the profile's file and the editor state that file holds, and from them derives
 * the window title and the path a save proposes.
 */
#include "ui/document.h"

#include <QDir>
#include <QFileInfo>

#include "formats/profile_file.h"

namespace korvel {

void Document::SetFile(const QString& path, const EditorState& state) {
  path_ = path;
  stored_ = state;
}

QString Document::WindowTitle(const QString& base, const EditorState& state) const {
  if (!HasFile()) return base;
  return base + QStringLiteral(" - ") + QFileInfo(path_).fileName() + (Modified(state) ? QStringLiteral("*") : QString());
}

QString Document::SuggestedProfilePath(const QString& directory) const {
  const QString extension = QLatin1Char('.') + QString::fromLatin1(kProfileDocumentExtension);
  if (!HasFile()) return QDir(directory).filePath(QStringLiteral("profile") + extension);
  const QFileInfo file(path_);
  // completeBaseName drops only the last suffix, so "/a/cup.v2.txt" proposes "/a/cup.v2" plus the
  // profile extension, in the same directory.
  return file.dir().filePath(file.completeBaseName() + extension);
}

}  // namespace korvel
