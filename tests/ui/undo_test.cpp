// Undo and redo in the window: which actions are steps, and what every view shows after going back or forth.

#include <QApplication>
#include <QTest>
#include <vector>

#include "editor_fixture.h"

using korvel::ProfilePoint;
using korvel::test::Editor;
using korvel::test::Profile;
using korvel::test::kRed;
using korvel::test::kYellow;

namespace {

// Every view shows the profile with nothing selected; empty when they do, else what is wrong.
QString UnselectedViewsFault(Editor& editor) {
  // The expected row texts come from the store's own points, so this checks that the views agree
  // with the store; whether the store holds the right profile is left to each caller's QCOMPARE.
  korvel::Form1& form = *editor.form;
  const Profile points = editor.Points();
  const int count = static_cast<int>(points.size());
  QStringList items;
  for (const ProfilePoint& point : points) items.append(QStringLiteral("%1-%2").arg(point.X).arg(point.Y));
  // Selection is 1-based in the store, with 0 for none; the list's row index is 0-based, with -1
  // for none.
  if (editor.Store().SelectedPoint != 0) return QStringLiteral("a point is selected");
  if (editor.ListTexts() != items) return QStringLiteral("list: ") + editor.ListTexts().join(QLatin1Char(' '));
  if (form.List1->SelectedIndex() != -1) return QStringLiteral("the list highlights a row");
  if (!editor.SelectionControlsDisabled()) return QStringLiteral("selection controls enabled");
  // A plain count with no "(Saved !)" suffix, since the saved mark must be gone after undo or
  // redo.
  if (form.Label1->text() != QString::number(count)) return QStringLiteral("label reads ") + form.Label1->text();
  const bool valid = korvel::IsValidTextureSize(count);
  // Red for a valid texture size and black for any other count; the green of a saved texture is
  // never accepted here.
  if (editor.Label1Color() != (valid ? QColor(255, 0, 0) : QColor(0, 0, 0))) return QStringLiteral("label colour");
  if (form.Command4->isEnabled() != valid) return QStringLiteral("Save Texture state");
  // No red pixel at all, because the selection circle is the only red drawn on the profile canvas.
  if (!editor.ProfilePixelsOf(kRed).isEmpty()) return QStringLiteral("a selection circle is left");
  // With nothing selected no circle can cover a point, so each point's own pixel must be yellow.
  for (const ProfilePoint& point : points)
    if (editor.ProfilePixel(point.X, point.Y) != kYellow) return QStringLiteral("a point is not drawn");
  QString why;
  if (!korvel::test::TextureCanvasMatchesCore(editor, &why)) return QStringLiteral("texture: ") + why;
  return {};
}

// A macro rather than a function because QVERIFY2 returns from the function it sits in; the
// do-while makes the expansion a single statement inside a loop or an if.
#define VERIFY_VIEWS(editor)                       \
  do {                                             \
    const QString fault = UnselectedViewsFault(editor); \
    QVERIFY2(fault.isEmpty(), qPrintable(fault));  \
  } while (false)

}  // namespace

// Qt Test runs each private slot as one test, each with a fresh Editor.
class UndoTest : public QObject {
  Q_OBJECT

 private slots:
  // Each kind of edit is one step; actions that leave the points alone are none. Undoing walks back through
  // every state exactly, redoing walks forward again.
  void EveryEditIsOneStepAndUndoWalksBackThroughThem() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    // states[i] is the profile after the i-th step, so states.size() - 1 is the number of undo
    // steps the history must hold.
    std::vector<Profile> states{editor.Points()};
    const auto expectStep = [&](const char* action) {
      // The action must have changed the profile, and the history must have grown by exactly one
      // step.
      QVERIFY2(editor.Points() != states.back(), action);
      states.push_back(editor.Points());
      QCOMPARE(form.Editor().EditHistory().UndoSteps(), states.size() - 1);
    };
    // The profile is unchanged and the history has neither grown nor shrunk.
    const auto expectNoStep = [&](const char* action) {
      QVERIFY2(editor.Points() == states.back(), action);
      QCOMPARE(form.Editor().EditHistory().UndoSteps(), states.size() - 1);
    };

    editor.AddPoints({{10, 20}});
    expectStep("press");
    editor.AddPoints({{30, 40}});
    expectStep("press");
    editor.AddPoints({{50, 60}});
    expectStep("press");
    // Choose takes a 0-based row, so this selects the third point; UP and DOWN below then move it.
    editor.Choose(2);
    expectNoStep("a list choice");
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    expectStep("UP");
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    expectStep("DOWN");
    editor.Choose(0);
    // One single step of the X bar is a finished change at once, unlike a thumb drag.
    form.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    expectStep("a finished change of the X bar");
    form.VScroll1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    expectStep("a finished change of the Y bar");
    // The elevation changes the view only; the profile and the history stay.
    form.VScroll2->setValue(40);
    expectNoStep("the elevation");
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    expectStep("Delete point");
    // Shift inserts the new point after the selection and Ctrl puts it on the axis; each press is
    // still one step.
    editor.Press(70, 80, Qt::LeftButton, Qt::ShiftModifier);
    expectStep("Shift+click");
    editor.Press(90, 100, Qt::LeftButton, Qt::ControlModifier);
    expectStep("Ctrl+click");
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    expectStep("Delete All");
    // Deleting an empty profile changes nothing, so it must not record a step.
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    expectNoStep("Delete All on an empty profile");

    // Walks back from the last state: after each undo the profile is the one before, with nothing
    // selected and every view redrawn for it.
    for (size_t i = states.size() - 1; i > 0; --i) {
      form.Editor().Undo();
      QCOMPARE(editor.Points(), states[i - 1]);
      VERIFY_VIEWS(editor);
    }
    // One undo beyond the first state has nothing to go to and leaves the empty start.
    form.Editor().Undo();
    QCOMPARE(editor.Points(), states.front());
    for (size_t i = 1; i < states.size(); ++i) {
      form.Editor().Redo();
      QCOMPARE(editor.Points(), states[i]);
      VERIFY_VIEWS(editor);
    }
    // Redo past the last state changes nothing.
    form.Editor().Redo();
    QCOMPARE(editor.Points(), states.back());
    // No message was shown at any point of the walk.
    QCOMPARE(editor.warnings, QStringList());
  }

  // The 64 presses fill the profile; a plain press and a Shift press are then both refused with a
  // beep.
  void RefusedSixtyFifthPointAddsNoStep() {
    Editor editor;
    // Each press lands on its own pixel, from (0, 255) to (63, 192), so every one adds a point.
    for (int i = 0; i < 64; ++i) editor.Press(i, 255 - i);
    const size_t steps = editor.form->Editor().EditHistory().UndoSteps();
    editor.Press(100, 100);
    editor.Press(100, 100, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(editor.beeps, 2);
    QCOMPARE(editor.form->Editor().EditHistory().UndoSteps(), steps);
    // One undo then removes the 64th point, not a refused one, leaving 63.
    editor.form->Editor().Undo();
    QCOMPARE(editor.Store().PointCount, int16_t(63));
  }

  // Going back with a point selected and the texture just saved: nothing stays selected, the label and the
  // button follow the restored count, the list catches up with the points.
  void UndoClearsTheSelectionAndTheSavedMark() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    // Puts the saved mark on the label by hand, so the undo has to replace it.
    form.Label1->setText(QStringLiteral("4 (Saved !)"));
    editor.Choose(1);
    // A plain press appends and drops the selection, so the next Choose selects again before the
    // undo.
    editor.Press(90, 100);  // added while selected
    editor.Choose(2);
    QVERIFY(editor.SelectionControlsEnabled());
    // Undo removes the fifth point, the last step, and must also clear the selection made after
    // it.
    form.Editor().Undo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}, {50, 60}, {70, 80}}));
    VERIFY_VIEWS(editor);
    // Each point from AddPoints is its own step, so a second undo takes the fourth away.
    form.Editor().Undo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}, {50, 60}}));
    VERIFY_VIEWS(editor);
    QCOMPARE(form.Label1->text(), QStringLiteral("3"));
    // Three points are no valid texture size, so Save Texture goes off with the count.
    QVERIFY(!form.Command4->isEnabled());
  }

  void NewEditAfterUndoDropsTheRedoSteps() {
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}});
    // Two undos leave only the first point, with two redo steps ahead.
    editor.form->Editor().Undo();
    editor.form->Editor().Undo();
    QVERIFY(editor.form->Editor().EditHistory().CanRedo());
    // A new edit after undo drops both redo steps.
    editor.Press(5, 5);
    QVERIFY(!editor.form->Editor().EditHistory().CanRedo());
    // Nothing is left to redo, so the profile stays as the press made it.
    editor.form->Editor().Redo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {5, 5}}));
    editor.form->Editor().Undo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}}));
    VERIFY_VIEWS(editor);
  }

  // Resampling is one step; a valid count is left alone and a single point cannot be resampled.
  void ResampleIsOneUndoableStep() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.Press(40, 10);
    // A single point cannot be resampled: one beep and no change.
    form.Editor().ResampleToValidSize();
    QCOMPARE(editor.beeps, 1);
    const Profile five{{40, 10}, {60, 50}, {20, 90}, {90, 160}, {30, 250}};
    for (size_t i = 1; i < five.size(); ++i) editor.Press(five[i].X, five[i].Y);
    // Resampling with a point selected must still end with nothing selected, as VERIFY_VIEWS
    // checks.
    editor.Choose(2);
    editor.Key(form.List1, Qt::Key_R, Qt::ControlModifier);
    const Profile resampled = editor.Points();
    // Five is no valid size; the result has eight points and keeps both end points.
    QCOMPARE(resampled.size(), size_t(8));
    QCOMPARE(resampled.front(), five.front());
    QCOMPARE(resampled.back(), five.back());
    VERIFY_VIEWS(editor);
    QVERIFY(form.Command4->isEnabled());
    const size_t steps = form.Editor().EditHistory().UndoSteps();
    // Eight is already valid, so a second resample changes nothing and records no step.
    form.Editor().ResampleToValidSize();
    QCOMPARE(editor.Points(), resampled);
    QCOMPARE(form.Editor().EditHistory().UndoSteps(), steps);
    // One undo brings back the five points exactly.
    form.Editor().Undo();
    QCOMPARE(editor.Points(), five);
    VERIFY_VIEWS(editor);
  }

  void NothingToUndoOrRedoChangesNothing() {
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}});
    editor.Choose(1);
    // With no step ahead, Redo must not touch the selection either.
    editor.form->Editor().Redo();
    QCOMPARE(editor.Store().SelectedPoint, int16_t(2));  // no step to go to: the selection stays too
    QVERIFY(editor.SelectionControlsEnabled());
  }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(UndoTest)
#include "undo_test.moc"
