#pragma once
// Opening a file dropped on the window.

#include <QString>
#include <functional>

class QWidget;

namespace korvel {

// The window accepts a drag that carries exactly one local file and hands its path to open on the drop.
void AcceptDroppedFiles(QWidget* window, std::function<void(const QString& path)> open);

}  // namespace korvel
