/*
 * Builds the Qt file dialogs for opening and saving profiles. Each dialog gets a FileTypesByName
 * provider that names file types from the extension alone, and after it closes the keyboard
 * returns to the parent. The dialog then yields the first selected path, or an empty string. The
 * provider forwards icon requests to the dialog's own provider when it has one, and otherwise
 * falls back to QFileIconProvider's defaults.
 */
#include "ui/document_dialogs.h"

#include <QFileDialog>

#include "formats/profile_file.h"

namespace korvel {
namespace {

QString ProfileFilter() { return QStringLiteral("KORVEL profiles (*.%1)").arg(QString::fromLatin1(kProfileDocumentExtension)); }

}  // namespace

QIcon FileTypesByName::icon(IconType type) const {
  return icons_ != nullptr ? icons_->icon(type) : QFileIconProvider::icon(type);
}

QIcon FileTypesByName::icon(const QFileInfo& info) const {
  return icons_ != nullptr ? icons_->icon(info) : QFileIconProvider::icon(info);
}

QString FileTypesByName::type(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::type(info);
  // With MatchExtension the database never opens the file; a type with no readable comment is
  // shown by its MIME name instead.
  const QMimeType mime = types_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void NameTypesByFileName(QFileDialog& dialog, std::optional<FileTypesByName>& types) {
  // The optional is filled with the dialog's current provider so its icons are reused. Callers
  // declare it before the dialog, so it is destroyed after the dialog.
  types.emplace(dialog.iconProvider());
  dialog.setIconProvider(&*types);
}

void ReturnFocus(QWidget* window) {
  if (window != nullptr) window->activateWindow();
}

QString AskFileToOpen(QWidget* parent, const QString& directory) {
  const QString filters = QStringLiteral("Profiles and textures (*.%1 *.txt *.bmp *.png);;%2;;Profile text (*.txt);;"
                                         "Texture images (*.bmp *.png);;All files (*)")
                              .arg(QString::fromLatin1(kProfileDocumentExtension), ProfileFilter());
  return AskExistingFile(parent, QStringLiteral("Open profile or texture"), directory, filters);
}

QString AskExistingFile(QWidget* parent, const QString& title, const QString& directory, const QString& filters) {
  std::optional<FileTypesByName> types;
  QFileDialog dialog(parent, title, directory, filters);
  NameTypesByFileName(dialog, types);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // A dialog accepted with no file selected counts as cancelled and gives an empty path.
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  // Focus goes back to the parent whether the dialog was accepted or cancelled.
  ReturnFocus(parent);
  return accepted ? dialog.selectedFiles().first() : QString();
}

QString AskProfileSavePath(QWidget* parent, const QString& suggestedPath) {
  std::optional<FileTypesByName> types;
  QFileDialog dialog(parent, QStringLiteral("Save profile"), suggestedPath, ProfileFilter());
  NameTypesByFileName(dialog, types);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromLatin1(kProfileDocumentExtension));
  // Presets the name field as well as the starting directory, so the suggested file name appears
  // ready to accept.
  dialog.selectFile(suggestedPath);
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  ReturnFocus(parent);
  return accepted ? dialog.selectedFiles().first() : QString();
}

}  // namespace korvel
