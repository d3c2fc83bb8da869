#pragma once
// The file dialogs of the profile documents. Each returns the chosen path, or an empty one when cancelled.

#include <QString>

class QWidget;

namespace korvel {

// Profile documents, plain "X Y" text and texture images.
QString AskFileToOpen(QWidget* parent, const QString& directory);
// Asks before replacing a file; a name without an extension gets ".korvel".
QString AskProfileSavePath(QWidget* parent, const QString& suggestedPath);

}  // namespace korvel
