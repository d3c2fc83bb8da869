// One frame of a grab at 64 points: a pointer move over the profile canvas moves the grabbed point, the
// redraw repaints every view and the open shaded preview draws its picture on the CPU. Printed against
// PowerDraw alone and against 8 ms, about half a 60 Hz frame.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <memory>
#include <vector>

#include "editor_frame_main.h"
#include "preview/preview_window.h"
#include "profiles.h"
#include "ui/canvas.h"
#include "ui/form1.h"
#include "ui/list_box.h"
#include "ui/module1.h"
#include "ui/shaded_preview_link.h"

namespace korvel::bench {
namespace {

constexpr int kPoints = 64;
constexpr int kGrabbedRow = 31;

// The real window with the typical profile, the about panel dismissed and point 32 selected.
struct Editor {
  Editor() {
    form = StartUp(module);
    for (ProfilePoint p : TypicalProfile(kPoints)) AddPoint(module.Profile, p.X, p.Y);
    form->VScroll2->setValue(kTypicalElevationDegrees);
    form->Command8->click();
    form->List1->setCurrentRow(kGrabbedRow);
    QCoreApplication::processEvents();
  }
  Module1 module;
  std::unique_ptr<Form1> form;
};

// From the pointer's move to every view painted, the shaded preview's picture included.
void GrabMoveFrame(benchmark::State& state) {
  Editor editor;
  Form1& form = *editor.form;
  form.ShadedPreview->Toggle();
  PreviewWindow* preview = form.ShadedPreview->Window();
  if (preview->RendererName() != QStringLiteral("CPU")) {
    state.SkipWithError("the shaded preview does not draw on the CPU here");
    return;
  }
  // The editor takes the focus back from the preview before the grab, as a user's click would.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();  // the preview's own activation comes first
  for (int i = 0; i < 100 && QApplication::activeWindow() != &form; ++i) {
    form.activateWindow();
    QCoreApplication::processEvents();
  }
  const ProfilePoint grabbed = Slot(editor.module.Profile, kGrabbedRow + 1);
  QCursor::setPos(form.Picture2->mapToGlobal(QPoint(grabbed.X, grabbed.Y)));
  form.Editor().StartGrab();
  if (!form.Editor().Grab().Active()) {
    state.SkipWithError("G started no grab");
    return;
  }
  const auto moveTo = [&](int step) {
    // Back and forth over 16 pixels, so every frame moves the point.
    const int out = step < 8 ? step : 16 - step;
    const QPointF at(grabbed.X + out * 2, grabbed.Y + out);
    QMouseEvent move(QEvent::MouseMove, at, form.Picture2->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Picture2, &move);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(preview->Picture().constBits());
  };
  moveTo(0);  // the first move after the preview opened is not a frame of the grab
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 16;
    moveTo(step);
  }
  if (!form.Editor().Grab().Active()) state.SkipWithError("the grab ended during the frames");
  else if (Slot(editor.module.Profile, kGrabbedRow + 1) == grabbed && step != 0)
    state.SkipWithError("the grabbed point did not follow the pointer");
}

}  // namespace
}  // namespace korvel::bench

int main(int argc, char** argv) {
  using namespace korvel::bench;
  return EditorFrameMain<Editor>(argc, argv, "Grab move", "GrabMoveFrame", GrabMoveFrame);
}
