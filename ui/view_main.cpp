#include "ui/view_main.h"

#include <QApplication>
#include <QShortcut>

#include "preview/preview_window.h"
#include "ui/module1.h"

namespace korvel {

void SetUpViewer(PreviewWindow& window, const ViewedSurface& surface, const QString& name) {
  window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + name);
  window.SetSurface(surface);
  // Ctrl+W is the window's own; alone on the screen, the viewer also closes as a picture viewer does.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Q)}) {
    auto* shortcut = new QShortcut(keys, &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
  }
}

int ViewMain(int argc, char** argv, const std::vector<ProfilePoint>& points, const GridOptions& grid,
             const QString& name) {
  return RunWindowed(argc, argv, "preview", [&] {
    PreviewWindow window;
    SetUpViewer(window, ViewedSurfaceOf(points, grid), name);
    window.show();
    return QApplication::exec();
  });
}

}  // namespace korvel
