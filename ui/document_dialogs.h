#pragma once
// The file dialogs of the profile documents. Each returns the chosen path, or an empty one when cancelled.

#include <QString>

class QWidget;

namespace korvel {

// Profile documents, plain "X Y" text and texture images.
QString AskFileToOpen(QWidget* parent, const QString& directory);
// Asks before replacing a file; a name without an extension gets ".korvel".
QString AskProfileSavePath(QWidget* parent, const QString& suggestedPath);

// Gives the keyboard back to the window after a dialog: without a window manager nothing else would, and its
// shortcuts would go dead.
void ReturnFocus(QWidget* window);

}  // namespace korvel
