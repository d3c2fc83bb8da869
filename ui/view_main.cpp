#include "ui/view_main.h"

#include <QApplication>

#include "geometry/texture.h"
#include "preview/preview_window.h"
#include "ui/module1.h"

namespace korvel {

int ViewMain(int argc, char** argv, const std::vector<ProfilePoint>& points, const QString& name) {
  return RunWindowed(argc, argv, "preview", [&] {
    PreviewWindow window;
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + name);
    window.SetMap(PositionMap(points));
    window.show();
    return QApplication::exec();
  });
}

}  // namespace korvel
