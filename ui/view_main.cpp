#include "ui/view_main.h"

#include <QApplication>

#include "preview/preview_window.h"
#include "preview/viewed_surface.h"
#include "ui/module1.h"

namespace korvel {

int ViewMain(int argc, char** argv, const std::vector<ProfilePoint>& points, const GridOptions& grid,
             const QString& name) {
  return RunWindowed(argc, argv, "preview", [&] {
    PreviewWindow window;
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + name);
    window.SetSurface(ViewedSurfaceOf(points, grid));
    window.show();
    return QApplication::exec();
  });
}

}  // namespace korvel
