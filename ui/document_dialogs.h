#pragma once
// The file dialogs of the profile documents. Each returns the chosen path, or an empty one when cancelled.

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace korvel {

// Names each listed file's type from its name alone. Qt's own provider reads the first bytes of every file
// whose extension the MIME database does not know, every profile document among them, and that reading was
// most of a file dialog's first opening. Icons come from `icons` where given.
class FileTypesByName : public QFileIconProvider {
 public:
  FileTypesByName() = default;
  explicit FileTypesByName(const QAbstractFileIconProvider* icons) : icons_(icons) {}

  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  const QAbstractFileIconProvider* icons_ = nullptr;
  QMimeDatabase types_;
};

// Gives a file dialog the names above, keeping the icons its own provider built as the dialog was made: a new
// provider would build Qt's standard icons a second time. `types` must outlive the dialog.
void NameTypesByFileName(QFileDialog& dialog, std::optional<FileTypesByName>& types);

// An existing file, with the filters' syntax of QFileDialog.
QString AskExistingFile(QWidget* parent, const QString& title, const QString& directory, const QString& filters);
// Profile documents, plain "X Y" text and texture images.
QString AskFileToOpen(QWidget* parent, const QString& directory);
// Asks before replacing a file; a name without an extension gets ".korvel".
QString AskProfileSavePath(QWidget* parent, const QString& suggestedPath);

// Gives the keyboard back to the window after a dialog: without a window manager nothing else would, and its
// shortcuts would go dead.
void ReturnFocus(QWidget* window);

}  // namespace korvel
