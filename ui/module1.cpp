#include "ui/module1.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <cstdio>
#include <cstdlib>

#include "ui/form1.h"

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

}  // namespace

void RegisterFontSubstitutes() {
  // Liberation Sans has Arial's metrics and is the nearest free face to the dialog font.
  for (const char* family : {"MS Sans Serif", "Arial"}) {
    if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
      QFont::insertSubstitution(QString::fromLatin1(family), QStringLiteral("Liberation Sans"));
  }
}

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

int Main(int argc, char** argv) {
  if (!DisplayAvailable()) {
    std::fputs("korvel: no display found; set DISPLAY to run the editor\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  Module1 module;
  const std::unique_ptr<Form1> form = StartUp(module);
  return QApplication::exec();
}

}  // namespace korvel
