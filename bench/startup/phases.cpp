// Where the editor's start-up goes: times each step of it in-process, next to the same steps of an
// empty window, with the page faults each step took (on a virtual machine a fault can cost more than a
// thousand instructions). A diagnostic for measure.py's figure, not a goal of its own.

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/resource.h>

#include "ui/form1.h"
#include "ui/module1.h"
#include "ui/window_fonts.h"

namespace {

QElapsedTimer clock_;
double last_ = 0;
long lastFaults_ = 0;

// The process's minor page faults so far, every thread's.
long Faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void Mark(const char* step) {
  const double now = clock_.nsecsElapsed() / 1e6;
  const long faults = Faults();
  std::printf("  %-46s %7.1f ms  (+%.1f)  page faults %5ld (+%ld)\n", step, now, now - last_, faults, faults - lastFaults_);
  last_ = now;
  lastFaults_ = faults;
}

// Until the window system has shown the window and the first paint has been delivered.
void WaitForFirstFrame(QWidget& window) {
  while (!(window.windowHandle() && window.windowHandle()->isExposed())) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  clock_.start();
  const bool editor = argc > 1 && std::strcmp(argv[1], "--empty") != 0;
  std::printf("%s, from main():\n", editor ? "editor" : "empty window");
  std::optional<korvel::FontconfigWarmUp> fonts;
  if (editor) fonts.emplace();
  QApplication app(argc, argv);
  fonts.reset();
  Mark("QApplication (the editor's fontconfig read beside it)");
  if (!editor) {
    QWidget window;
    window.setFixedSize(868, 569);
    window.show();
    Mark("show");
    WaitForFirstFrame(window);
    Mark("first frame");
    return 0;
  }
  QFontDatabase::families();
  Mark("font database (fontconfig's list)");
  korvel::Module1 module;
  const std::unique_ptr<korvel::Form1> form = korvel::StartUp(module);
  Mark("StartUp: controls, Form_Load, show");
  WaitForFirstFrame(*form);
  Mark("first frame (polish, layout, paint)");
  return 0;
}
