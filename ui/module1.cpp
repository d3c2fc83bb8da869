#include "ui/module1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QtPlugin>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ui/form1.h"
#include "ui/window_fonts.h"

// Qt's PNG icons are decoded at the size they are drawn (ui/lazy_png_icons.h).
Q_IMPORT_PLUGIN(LazyPngIconPlugin)

namespace korvel {
namespace {

bool DisplayAvailable() {
  // An explicit platform (offscreen, wayland, ...) is the user's choice; otherwise X or Wayland must be there.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// While the toolkit opens the display its complaints are held back; if it gives up, one line says so.
QtMessageHandler defaultMessages = nullptr;
const char* windowKind = "editor";

void OpeningDisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "korvel: cannot open the display; set DISPLAY to a running X server to run the %s\n",
                 windowKind);
    std::_Exit(1);
  }
  if (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
  defaultMessages(type, context, message);
}

}  // namespace

std::unique_ptr<Form1> StartUp(Module1& module) {
  RegisterFontSubstitutes();
  module.ViewValues.ViewDistance = 1000;
  auto form = std::make_unique<Form1>(module);  // creates the controls and runs Form_Load
  Form1* window = form.get();
  module.Profile.Redraw = [window] { window->PowerDraw(); };
  module.Profile.Beep = [] { QApplication::beep(); };
  form->show();
  form->Label8->setText(QStringLiteral("Version: ") + QString::fromLatin1(kVersion));
  return form;
}

int Main(int argc, char** argv) { return Main(argc, argv, QString()); }

int Main(int argc, char** argv, const QString& documentPath) {
  return RunWindowed(argc, argv, "editor", [&] {
    Module1 module;
    const std::unique_ptr<Form1> form = StartUp(module);
    if (!documentPath.isEmpty()) {
      form->Frame2->hide();
      form->Editor().OpenFile(documentPath);
    }
    return QApplication::exec();
  });
}

int RunWindowed(int argc, char** argv, const char* kind, const std::function<int()>& run) {
  if (!DisplayAvailable()) {
    std::fprintf(stderr, "korvel: no display found; set DISPLAY to run the %s\n", kind);
    return 1;
  }
  // Canvases are real screen pixels and the layout follows the screen's twips, so the toolkit must not
  // scale the window on its own.
  if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  windowKind = kind;
  defaultMessages = qInstallMessageHandler(OpeningDisplayMessages);
  std::optional<FontconfigWarmUp> fonts(std::in_place);
  QApplication app(argc, argv);
  fonts.reset();
  qInstallMessageHandler(defaultMessages);
  return run();
}

}  // namespace korvel
