// The first use of each part of the editor that is built only when asked for: from the key press to the
// first frame of the window it opens (or, for a grab, to the repainted views). Each is measured in a new
// process, since a first use happens once per run, and the table gives the median of several processes.
// Run it under a display (make bench uses Xvfb).
//
// Usage: korvel_first_use_bench            every feature, each in new processes, as a table
//        korvel_first_use_bench FEATURE    one feature; prints its milliseconds

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "profiles.h"
#include "ui/form1.h"
#include "ui/list_box.h"
#include "ui/module1.h"

namespace korvel::bench {
namespace {

constexpr double kGoalMs = 50.0;
constexpr int kRuns = 5;  // processes per feature: one first use is as noisy as one start-up

struct Feature {
  const char* Name;
  const char* What;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  bool OpensWindow;
  void (*Act)(Form1&) = nullptr;  // instead of the key
  bool Floor = false;             // not a budget: what the toolkit alone takes, for comparison
};

void StartToWork(Form1& form) { QTest::mouseClick(form.Command8, Qt::LeftButton); }

// Qt's file dialog made as the editor's are, but bare, where theirs open: the floor under them.
void BareFileDialog(Form1& form) {
  QFileDialog dialog(&form, QStringLiteral("Open"), QDir::currentPath(), QStringLiteral("All files (*)"));
  dialog.exec();
}
const Feature kFeatures[] = {
    {"shaded-preview", "shaded preview window (F3)", Qt::Key_F3, Qt::NoModifier, true},
    {"key-list", "list of keys (F1)", Qt::Key_F1, Qt::NoModifier, true},
    {"export-dialog", "export dialog (Ctrl+E)", Qt::Key_E, Qt::ControlModifier, true},
    {"open-dialog", "open file dialog (Ctrl+O)", Qt::Key_O, Qt::ControlModifier, true},
    {"save-dialog", "save profile dialog (Ctrl+Shift+S)", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"reference-picture", "reference picture dialog (Ctrl+B)", Qt::Key_B, Qt::ControlModifier, true},
    {"coordinates-dialog", "coordinates dialog (Enter)", Qt::Key_Return, Qt::NoModifier, true},
    {"grab", "grab mode (G), views repainted", Qt::Key_G, Qt::NoModifier, false},
    {"animation-strip", "animation strip (K, the first keyframe)", Qt::Key_K, Qt::NoModifier, true},
    {"start-to-work", "editor, about panel gone (Start to work)", Qt::Key_unknown, Qt::NoModifier, false, StartToWork},
    {"qt-file-dialog", "Qt's file dialog alone", Qt::Key_unknown, Qt::NoModifier, true, BareFileDialog, true},
};

// Notes when a window other than the editor's has handled its first exposure, which paints it, then closes it
// so that a modal loop returns.
class FirstExposure : public QObject {
 public:
  FirstExposure(QWindow* editor, const QElapsedTimer& clock) : editor_(editor), clock_(clock) {}
  std::optional<double> Milliseconds;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window != nullptr && window != editor_ && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, window, [this, window] {
        Milliseconds = clock_.nsecsElapsed() / 1e6;
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        window->close();
      });
    }
    return false;
  }

 private:
  QWindow* editor_;
  const QElapsedTimer& clock_;
  bool seen_ = false;
};

void WaitUntilExposed(QWidget& window) {
  while (!(window.windowHandle() && window.windowHandle()->isExposed()))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

int MeasureOne(int argc, char** argv, const Feature& feature) {
  return RunWindowed(argc, argv, "benchmark", [&] {
    Module1 module;
    const std::unique_ptr<Form1> form = StartUp(module);
    WaitUntilExposed(*form);
    // A profile with its 32nd point selected, the about panel dismissed: every key has something to act on.
    for (ProfilePoint p : TypicalProfile(64)) AddPoint(module.Profile, p.X, p.Y);
    if (feature.Act != StartToWork) form->Command8->click();
    form->PowerDraw();
    form->List1->setCurrentRow(31);
    form->activateWindow();
    (void)QTest::qWaitForWindowActive(form.get());
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    FirstExposure exposure(form->windowHandle(), clock);
    qApp->installEventFilter(&exposure);
    clock.start();
    if (feature.Act != nullptr) {
      feature.Act(*form);
    } else {
      QTest::keyClick(form.get(), feature.Key, feature.Modifiers);
    }
    if (feature.OpensWindow) {
      while (!exposure.Milliseconds && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    } else {
      QCoreApplication::processEvents();
    }
    const double ms = feature.OpensWindow ? exposure.Milliseconds.value_or(-1) : clock.nsecsElapsed() / 1e6;
    std::printf("%.2f\n", ms);
    return ms < 0 ? 1 : 0;
  });
}

// The feature's milliseconds in a new process, or the reason it could not be measured.
std::variant<double, QString> MeasureInProcess(const char* self, const Feature& feature) {
  QProcess run;
  run.start(QString::fromLocal8Bit(self), {QString::fromLatin1(feature.Name)});
  run.waitForFinished(60000);
  bool ok = false;
  const double ms = QString::fromLatin1(run.readAllStandardOutput()).trimmed().toDouble(&ok);
  if (!ok || run.exitCode() != 0) return QString::fromLocal8Bit(run.readAllStandardError());
  return ms;
}

int MeasureAll(const char* self) {
  std::printf("First use of what the editor builds when asked (medians of %d new processes each), goal <= %.0f ms:\n",
              kRuns, kGoalMs);
  int missed = 0;
  for (const Feature& feature : kFeatures) {
    std::vector<double> runs;
    QString failure;
    for (int i = 0; i < kRuns && failure.isEmpty(); ++i) {
      const auto measured = MeasureInProcess(self, feature);
      if (const double* ms = std::get_if<double>(&measured)) runs.push_back(*ms);
      else failure = std::get<QString>(measured);
    }
    if (!failure.isEmpty()) {
      std::printf("  %-40s not measured: %s\n", feature.What, qPrintable(failure));
      ++missed;
      continue;
    }
    std::nth_element(runs.begin(), runs.begin() + kRuns / 2, runs.end());
    const double ms = runs[kRuns / 2];
    std::printf("  %-40s %7.1f ms   %s\n", feature.What, ms, feature.Floor ? "floor" : ms <= kGoalMs ? "met" : "MISSED");
    if (!feature.Floor && ms > kGoalMs) ++missed;
  }
  return missed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  if (argc < 2) return MeasureAll(argv[0]);
  for (const Feature& feature : kFeatures)
    if (std::strcmp(argv[1], feature.Name) == 0) return MeasureOne(argc, argv, feature);
  std::fprintf(stderr, "korvel_first_use_bench: no feature named %s\n", argv[1]);
  return 2;
}
