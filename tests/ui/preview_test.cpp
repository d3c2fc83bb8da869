// The shaded preview beside the editor: F3 opens and closes it, it follows every edit, and it changes
// nothing in the editor.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "editor_fixture.h"
#include "preview/cpu_renderer.h"
#include "preview/preview_window.h"
#include "ui/shaded_preview_link.h"

using korvel::OrbitView;
using korvel::PreviewWindow;
using korvel::test::Editor;

namespace {

// The link's window may be null until the preview has first been opened; PreviewOpen checks for
// that.
PreviewWindow* Preview(Editor& editor) { return editor.form->ShadedPreview->Window(); }

// Closed covers both cases: no window yet, and a window that exists but is hidden.
bool PreviewOpen(Editor& editor) { return Preview(editor) != nullptr && Preview(editor)->isVisible(); }

// F3 is sent through the editor's canvas, so the editor window is activated first. If activation
// times out, only a warning is printed and the key is still sent.
void PressF3(Editor& editor) {
  editor.form->activateWindow();
  if (!QTest::qWaitForWindowActive(editor.form.get())) qWarning("editor window did not become active");
  editor.Key(editor.form->Picture2, Qt::Key_F3);
}

// Everything the editor shows and holds, to compare before and after.
struct EditorState {
  std::vector<korvel::ProfilePoint> points;
  int selected = 0;
  QImage texture, profile, wireframe;
  QString count;
  QStringList list;
  bool saveEnabled = false;
  bool operator==(const EditorState&) const = default;
};

EditorState StateOf(Editor& editor) {
  // The values follow the field order: points, selection, texture (Picture1), profile (Picture2),
  // wireframe (Picture3), count label, list rows, and whether the save button is enabled.
  return {editor.Points(),
          editor.module.Profile.SelectedPoint,
          editor.form->Picture1->Image(),
          editor.form->Picture2->Image(),
          editor.form->Picture3->Image(),
          editor.form->Label1->text(),
          editor.ListTexts(),
          editor.form->Command4->isEnabled()};
}

void Wheel(QWidget* widget, int delta) {
  const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
  // A vertical angle delta of 120 is one wheel notch in Qt's units. It is sent straight to the
  // widget's centre, with no scroll phase and no inversion.
  QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class PreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void F3OpensAndClosesThePreviewAndTheTooltipSaysSo() {
    Editor editor;
    QVERIFY(editor.form->Picture3->toolTip().contains(QStringLiteral("F3")));
    QVERIFY(!PreviewOpen(editor));
    PressF3(editor);
    QVERIFY(PreviewOpen(editor));
    QCOMPARE(Preview(editor)->windowTitle(), QStringLiteral("Shaded preview"));
    QVERIFY(Preview(editor)->isWindow());
    // With an empty profile the preview shows its hint rather than a surface.
    QVERIFY(Preview(editor)->ShowsHint());
    PressF3(editor);
    QVERIFY(!PreviewOpen(editor));
    // The same key closes it from the preview itself.
    PressF3(editor);
    Preview(editor)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Preview(editor)));
    QTest::keyClick(Preview(editor), Qt::Key_F3);
    QVERIFY(!PreviewOpen(editor));
  }

  // In the editor, Ctrl+W in the preview closes it too; Esc there keeps the editor's meaning.
  void CtrlWClosesThePreviewEscDoesNot() {
    // Escape in the preview reaches the editor and clears the selection from 2 to 0, while the
    // preview stays open. Ctrl+W then closes only the preview and leaves both points.
    Editor editor;
    editor.AddPoints({{50, 200}, {70, 120}});
    editor.Choose(1);
    QCOMPARE(editor.Store().SelectedPoint, int16_t(2));
    PressF3(editor);
    Preview(editor)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Preview(editor)));
    QTest::keyClick(Preview(editor), Qt::Key_Escape);
    QVERIFY(PreviewOpen(editor));
    QCOMPARE(editor.Store().SelectedPoint, int16_t(0));
    QTest::keyClick(Preview(editor), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!PreviewOpen(editor));
    QVERIFY(editor.form->isVisible());
    QCOMPARE(editor.Points().size(), size_t{2});
  }

  void PreviewFollowsEveryEdit() {
    Editor editor;
    PressF3(editor);
    PreviewWindow* preview = Preview(editor);
    editor.Press(60, 220);
    // One point gives no surface, so the hint stays. The second point makes the first picture, and
    // a third point must change it.
    QVERIFY2(preview->ShowsHint(), "one point is not a surface yet");
    editor.Press(60, 40);
    QVERIFY(!preview->ShowsHint());
    const QImage cylinder = preview->Picture();
    editor.Press(20, 20);
    const QImage narrowed = preview->Picture();
    QVERIFY(narrowed != cylinder);
    // A picture drawn afresh from the editor's texture is the one shown.
    korvel::CpuRenderer reference;
    const korvel::Texture map = korvel::PositionMap(korvel::ProfilePoints(editor.module.Profile));
    // The pixel-exact comparison with a fresh render is made only when the preview uses the CPU
    // renderer.
    if (preview->RendererName() == QStringLiteral("CPU"))
      QCOMPARE(narrowed, reference.Render(map, preview->View(), preview->size()));
    // Deleting everything brings the hint back.
    QTest::mouseClick(editor.form->Command6, Qt::LeftButton);
    QVERIFY(preview->ShowsHint());
  }

  void ClosingThePreviewChangesNothingInTheEditor() {
    Editor editor;
    editor.AddPoints({{50, 200}, {70, 120}, {30, 40}, {40, 20}});
    editor.Choose(1);
    // The state is compared before opening, while the window is exposed, and after closing, so
    // neither opening nor closing touches the editor.
    const EditorState before = StateOf(editor);
    PressF3(editor);
    QVERIFY(QTest::qWaitForWindowExposed(Preview(editor)));
    QVERIFY(StateOf(editor) == before);
    Preview(editor)->close();
    QApplication::processEvents();
    QVERIFY(!PreviewOpen(editor));
    QVERIFY(StateOf(editor) == before);
    // The editor carries on, and the preview opens again on the current profile.
    editor.Press(90, 90);
    QCOMPARE(editor.Points().size(), size_t{5});
    PressF3(editor);
    QVERIFY(PreviewOpen(editor));
    QVERIFY(!Preview(editor)->ShowsHint());
  }

  // This runs on a window with no editor. A drag 40 pixels right and 20 up lowers yaw by 40 and
  // pitch by 20 times the degrees-per-pixel constant. One notch forward moves closer, and two back
  // ends farther away than the start.
  void DragWheelAndResetMoveTheView() {
    PreviewWindow preview;
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const OrbitView start = preview.View();
    QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&preview, QPoint(140, 80));
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, QPoint(140, 80));
    QCOMPARE(preview.View().Yaw, start.Yaw - 40 * PreviewWindow::kDegreesPerPixel);
    QCOMPARE(preview.View().Pitch, start.Pitch - 20 * PreviewWindow::kDegreesPerPixel);
    Wheel(&preview, 120);
    QVERIFY(preview.View().Distance < start.Distance);
    Wheel(&preview, -240);
    QVERIFY(preview.View().Distance > start.Distance);
    for (const Qt::Key key : {Qt::Key_R, Qt::Key_Home}) {
      // ResetView then one notch means each key starts from a view that differs from the start, so
      // the comparison shows the key itself reset it.
      preview.ResetView();
      Wheel(&preview, 120);
      QTest::keyClick(&preview, key);
      QCOMPARE(preview.View(), start);
    }
    Wheel(&preview, 120);
    QTest::mouseDClick(&preview, Qt::LeftButton, {}, QPoint(50, 50));
    QCOMPARE(preview.View(), start);
  }
};

// Builds main() to run all slots of PreviewTest.
QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
