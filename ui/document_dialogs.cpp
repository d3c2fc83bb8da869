#include "ui/document_dialogs.h"

#include <QFileDialog>

#include "formats/profile_file.h"

namespace korvel {
namespace {

QString ProfileFilter() { return QStringLiteral("KORVEL profiles (*.%1)").arg(QString::fromLatin1(kProfileDocumentExtension)); }

}  // namespace

void ReturnFocus(QWidget* window) {
  if (window != nullptr) window->activateWindow();
}

QString AskFileToOpen(QWidget* parent, const QString& directory) {
  const QString filters = QStringLiteral("Profiles and textures (*.%1 *.txt *.bmp *.png);;%2;;Profile text (*.txt);;"
                                         "Texture images (*.bmp *.png);;All files (*)")
                              .arg(QString::fromLatin1(kProfileDocumentExtension), ProfileFilter());
  const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open profile or texture"), directory, filters);
  ReturnFocus(parent);
  return path;
}

QString AskProfileSavePath(QWidget* parent, const QString& suggestedPath) {
  QFileDialog dialog(parent, QStringLiteral("Save profile"), suggestedPath, ProfileFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QString::fromLatin1(kProfileDocumentExtension));
  dialog.selectFile(suggestedPath);
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  ReturnFocus(parent);
  return accepted ? dialog.selectedFiles().first() : QString();
}

}  // namespace korvel
