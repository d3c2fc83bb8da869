// The window's keys, whichever control has the focus, and the modifier clicks on the profile canvas.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "editor_fixture.h"

using korvel::ProfilePoint;
using korvel::test::CirclePixels;
using korvel::test::Editor;
using korvel::test::Profile;
using korvel::test::kRed;

namespace {

// Four points in left-to-right, top-to-bottom order; each test adds them in this order, so they
// become points 1 to 4 and the profile reads back as this list.
const Profile kFour{{10, 20}, {30, 40}, {50, 60}, {70, 80}};

// Each press on the canvas adds one point at the end and one undo step, which is why later tests
// expect four undo steps after this alone.
void AddFour(Editor& editor) {
  for (const ProfilePoint& point : kFour) editor.Press(point.X, point.Y);
}

// True only if every pixel of the selection circle around the point is red on the profile canvas;
// a single pixel of another colour fails it.
bool CircleOn(Editor& editor, ProfilePoint point) {
  for (const QPoint& pixel : CirclePixels(QPoint(point.X, point.Y)))
    if (editor.ProfilePixel(pixel.x(), pixel.y()) != kRed) return false;
  return true;
}

// Names a control of the window for the data rows.
QWidget* Control(korvel::Form1& form, const QString& name) {
  // Any name not matched below falls through to Command6, which is how the "button" rows reach a
  // button.
  if (name == QLatin1String("canvas")) return form.Picture2;
  if (name == QLatin1String("list")) return form.List1;
  if (name == QLatin1String("x bar")) return form.HScroll1;
  if (name == QLatin1String("elevation")) return form.VScroll2;
  return form.Command6;
}

}  // namespace

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Every key with point 3 of 4 selected, typed into each kind of control.
  void KeysActOnTheSelectionWhateverHasTheFocus_data() {
    // The selected column counts points from 1, and 0 means no selection. The list's index is one
    // less, so no selection is index -1.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Profile>("after");
    QTest::addColumn<int>("selected");
    // With point 3 selected: deleting drops (50, 60); Alt+Up swaps it with point 2 and the
    // selection follows to 2; Alt+Down swaps it with point 4 and the selection follows to 4; Esc
    // leaves the profile and clears the selection.
    const Profile deleted{{10, 20}, {30, 40}, {70, 80}};
    const Profile up{{10, 20}, {50, 60}, {30, 40}, {70, 80}};
    const Profile down{{10, 20}, {30, 40}, {70, 80}, {50, 60}};
    for (const char* focus : {"canvas", "list", "x bar", "elevation", "button"}) {
      // Names the row "key, focus" and fills the focus column first, so each row's remaining
      // values follow in column order.
      const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", name, focus) << QString::fromLatin1(focus); };
      row("Delete") << int(Qt::Key_Delete) << 0 << deleted << 0;
      row("Backspace") << int(Qt::Key_Backspace) << 0 << deleted << 0;
      row("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << up << 2;
      row("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << down << 4;
      row("Esc") << int(Qt::Key_Escape) << 0 << kFour << 0;
    }
  }
  void KeysActOnTheSelectionWhateverHasTheFocus() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(Profile, after);
    QFETCH(int, selected);
    Editor editor;
    AddFour(editor);
    // Choose takes the list's index from 0, so 2 selects point 3.
    editor.Choose(2);
    editor.Key(Control(*editor.form, focus), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(editor.Points(), after);
    QCOMPARE(int(editor.Store().SelectedPoint), selected);
    QCOMPARE(editor.form->List1->SelectedIndex(), selected - 1);
    QCOMPARE(editor.SelectionControlsEnabled(), selected != 0);
    QCOMPARE(editor.SelectionControlsDisabled(), selected == 0);
    // The circle must sit on the point now selected, which after Alt+Up or Alt+Down is the moved
    // point at its new place.
    if (selected != 0) QVERIFY(CircleOn(editor, after[static_cast<size_t>(selected - 1)]));
    if (selected == 0) QVERIFY(editor.ProfilePixelsOf(kRed).isEmpty());
  }

  void UndoAndRedoKeysWorkWhateverHasTheFocus() {
    Editor editor;
    AddFour(editor);
    // Each pass undoes the last added point, redoes it with Ctrl+Y, then undoes again and redoes
    // with Ctrl+Shift+Z, so every pass begins and ends with all four points.
    for (QWidget* focus : {static_cast<QWidget*>(editor.form->Picture2), static_cast<QWidget*>(editor.form->List1),
                           static_cast<QWidget*>(editor.form->VScroll2)}) {
      editor.Key(focus, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(editor.Points(), Profile(kFour.begin(), kFour.end() - 1));
      editor.Key(focus, Qt::Key_Y, Qt::ControlModifier);
      QCOMPARE(editor.Points(), kFour);
      editor.Key(focus, Qt::Key_Z, Qt::ControlModifier);
      editor.Key(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(editor.Points(), kFour);
    }
  }

  // Without a selection the point keys do nothing, as their disabled buttons would.
  void PointKeysWithoutSelectionChangeNothing() {
    Editor editor;
    AddFour(editor);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Delete, Qt::NoModifier},
                                         std::pair{Qt::Key_Backspace, Qt::NoModifier},
                                         std::pair{Qt::Key_Up, Qt::AltModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}})
      editor.Key(editor.form->Picture2, key, modifiers);
    QCOMPARE(editor.Points(), kFour);
    // Still four steps, one per press: no key without a selection added an undo step.
    QCOMPARE(editor.form->Editor().EditHistory().UndoSteps(), size_t(4));
  }

  // The list's and the bars' own arrow keys still move the choice and the point.
  void ControlsKeepTheirOwnArrowKeys() {
    Editor editor;
    AddFour(editor);
    // Choosing index 1 selects point 2, so Down in the list moves the selection to point 3.
    editor.Choose(1);
    editor.Key(editor.form->List1, Qt::Key_Down);
    QCOMPARE(editor.Store().SelectedPoint, int16_t(3));
    // Which way an arrow moves a bar is the toolkit's; that the point follows the bar is ours.
    editor.Key(editor.form->HScroll1, Qt::Key_Right);
    editor.Key(editor.form->VScroll1, Qt::Key_Down);
    // The point is read back from the bars' values, not from fixed numbers, since only the
    // direction of the step is left to the toolkit.
    const ProfilePoint moved{static_cast<int16_t>(editor.form->HScroll1->value()),
                             static_cast<int16_t>(editor.form->VScroll1->value())};
    QVERIFY(moved.X != 50 && moved.Y != 60);
    QCOMPARE(editor.Points()[2], moved);
    QVERIFY(CircleOn(editor, moved));
    // Four presses plus one step for each bar move.
    QCOMPARE(editor.form->Editor().EditHistory().UndoSteps(), size_t(6));
  }

  void CtrlSSavesOnlyWhatSaveTextureCouldSave() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The save is written to the working directory, so it is pointed at an empty temporary folder
    // to count the files made.
    QDir::setCurrent(dir.path());
    Editor editor;
    // Three points are too few to save, so the first Ctrl+S must make no file.
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}});
    editor.Key(editor.form->List1, Qt::Key_S, Qt::ControlModifier);
    const QStringList none = QDir(dir.path()).entryList(QDir::Files);
    editor.Press(70, 80);
    editor.Key(editor.form->List1, Qt::Key_S, Qt::ControlModifier);
    const QStringList one = QDir(dir.path()).entryList(QDir::Files);
    // The old directory is restored before any check, so a failing comparison cannot leave the
    // working directory changed.
    QDir::setCurrent(previous);
    QCOMPARE(none, QStringList());
    QCOMPARE(one.size(), 1);
    QCOMPARE(editor.form->Label1->text(), QStringLiteral("4 (Saved !)"));
    QCOMPARE(editor.warnings, QStringList());
  }

  // The about panel covers the editor: keys that edit what it hides do nothing.
  void EditingKeysRestWhileTheAboutPanelIsShown() {
    Editor editor;
    AddFour(editor);
    editor.Choose(0);
    // Command7 shows the about panel, and the keys below go to Command8 while it is shown.
    QTest::mouseClick(editor.form->Command7, Qt::LeftButton);
    editor.Key(editor.form->Command8, Qt::Key_Delete);
    editor.Key(editor.form->Command8, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.Points(), kFour);
    // Point 1 is still selected: Delete removed nothing and Ctrl+Z undid nothing.
    QCOMPARE(editor.Store().SelectedPoint, int16_t(1));
  }

  // Shift+click inserts after the selection and selects the new point, so clicks go in order; Ctrl+click lands on
  // the axis; both together insert on the axis.
  void ModifierClicksInsertAndPlaceOnTheAxis() {
    Editor editor;
    AddFour(editor);
    // Point 2 is selected, so (90, 100) goes in as point 3 and is selected; the right-button
    // Shift+click then puts (91, 101) after it as point 4.
    editor.Choose(1);
    editor.Press(90, 100, Qt::LeftButton, Qt::ShiftModifier);
    editor.Press(91, 101, Qt::RightButton, Qt::ShiftModifier);
    const Profile inserted{{10, 20}, {30, 40}, {90, 100}, {91, 101}, {50, 60}, {70, 80}};
    QCOMPARE(editor.Points(), inserted);
    QCOMPARE(editor.Store().SelectedPoint, int16_t(4));
    QCOMPARE(editor.form->List1->SelectedIndex(), 3);
    QCOMPARE(editor.ListTexts().at(3), QStringLiteral("91-101"));
    QVERIFY(editor.SelectionControlsEnabled());
    QCOMPARE(editor.form->HScroll1->value(), 91);
    QCOMPARE(editor.form->VScroll1->value(), 101);
    QVERIFY(CircleOn(editor, {91, 101}));

    // Both modifiers: inserted after point 4 with X set to 0, and the new point 5 is selected.
    editor.Press(60, 200, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.Points()[4], (ProfilePoint{0, 200}));
    QCOMPARE(editor.Store().SelectedPoint, int16_t(5));

    // Ctrl alone appends on the axis at the end and leaves nothing selected, which the next press
    // relies on.
    editor.Press(60, 210, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(editor.Points().back(), (ProfilePoint{0, 210}));
    QCOMPARE(editor.Store().SelectedPoint, int16_t(0));
    QVERIFY(editor.SelectionControlsDisabled());

    editor.Press(60, 220, Qt::LeftButton, Qt::ShiftModifier);  // nothing selected: at the end
    QCOMPARE(editor.Points().back(), (ProfilePoint{60, 220}));
    QCOMPARE(int(editor.Store().SelectedPoint), int(editor.Points().size()));
    QCOMPARE(editor.beeps, 0);
  }

  void ShiftClickOnAFullProfileOnlyBeeps() {
    Editor editor;
    // Sixty-four presses fill the profile; the Shift+click below must then beep once and change
    // neither the points, the count nor the selection of point 6.
    for (int i = 0; i < 64; ++i) editor.Press(i, 255 - i);
    editor.Choose(5);
    const auto before = editor.Store().Points;
    editor.Press(100, 100, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(editor.beeps, 1);
    QVERIFY(editor.Store().Points == before);
    QCOMPARE(editor.Store().PointCount, int16_t(64));
    QCOMPARE(editor.Store().SelectedPoint, int16_t(6));
  }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
