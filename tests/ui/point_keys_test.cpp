// Moving the selected point by keys: Ctrl+arrows nudge it (consecutive nudges are one undo step), Enter, F2 or a
// double click on its row types its coordinates.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "editor_fixture.h"
#include "geometry/curve_sampling.h"
#include "ui/point_dialog.h"

using korvel::ProfilePoint;
using korvel::test::CirclePixels;
using korvel::test::Editor;
using korvel::test::Profile;
using korvel::test::kRed;

namespace {

// The four points AddFour adds, in the same order; comparing against this shows that no point
// moved.
const Profile kFour{{10, 20}, {30, 40}, {50, 60}, {70, 80}};

// Each added point counts as one undo step, so after this call Steps is 4; the tests count every
// later change from that base.
void AddFour(Editor& editor) { editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}}); }
// Tests read this count before and after an action to see whether the action recorded a step, and
// how many.
size_t Steps(Editor& editor) { return editor.form->Editor().EditHistory().UndoSteps(); }

// Point `number` selected at `at`, and every view showing it so.
QString SelectedViewsFault(Editor& editor, int number, ProfilePoint at) {
  // Returns an empty string when every view agrees, and otherwise a short label for the first
  // check that failed. `number` is 1-based: point 3 is index 2 of Points() and row 2 of the list.
  // A point at (50, 60) must read "50-60" in its row, and the two bars must hold 50 and 60.
  korvel::Form1& form = *editor.form;
  if (editor.Store().SelectedPoint != number) return QStringLiteral("selected: %1").arg(editor.Store().SelectedPoint);
  if (editor.Points()[static_cast<size_t>(number - 1)] != at) return QStringLiteral("the point is elsewhere");
  if (editor.ListTexts().value(number - 1) != QStringLiteral("%1-%2").arg(at.X).arg(at.Y)) return QStringLiteral("list row");
  if (form.List1->SelectedIndex() != number - 1) return QStringLiteral("list highlight");
  if (form.HScroll1->value() != at.X || form.VScroll1->value() != at.Y) return QStringLiteral("the bars");
  // Circle pixels that fall off the canvas, near an edge, are skipped through valid(), so a point
  // at X 0 or Y 255 can still pass.
  for (const QPoint& pixel : CirclePixels(QPoint(at.X, at.Y)))
    if (form.Picture2->Image().valid(pixel) && editor.ProfilePixel(pixel.x(), pixel.y()) != kRed) return QStringLiteral("circle");
  QString why;
  if (!korvel::test::TextureCanvasMatchesCore(editor, &why)) return QStringLiteral("texture: ") + why;
  return {};
}

// A macro rather than a helper function, because QVERIFY2 returns from the function it is written
// in. Only inside the test slot itself does a failure stop that test. The do/while makes it a
// single statement.
#define VERIFY_SELECTED(editor, number, at)                          \
  do {                                                               \
    const QString fault = SelectedViewsFault(editor, number, at);    \
    QVERIFY2(fault.isEmpty(), qPrintable(fault));                    \
  } while (false)

// Answers the next dialog the window opens with what `answer` does to it, once it is shown.
void AnswerNextDialog(const std::function<void(QDialog&)>& answer) {
  // A zero-delay timer fires only once an event loop runs. The modal dialog's own loop is the
  // first one after this call, so the active modal widget is that dialog when the timer fires. The
  // helper must therefore be called before the call that opens the dialog.
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) qFatal("no dialog was opened");
    answer(*dialog);
  });
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, and QFETCH reads them in that slot.
class PointKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Four focus targets times six key combinations gives 24 rows. Point 3 starts at (50, 60). Ctrl
  // moves it 1 and Ctrl+Shift moves it 8, and Up lowers Y. So Ctrl+Shift+Left gives 50 - 8 = 42,
  // and Ctrl+Shift+Down gives 60 + 8 = 68.
  void NudgesMoveByOneOrEightFromAnyControl_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<ProfilePoint>("after");
    // Modifiers and keys are stored as plain int columns and cast back to Qt::KeyboardModifiers
    // when the test uses them.
    const int ctrl = int(Qt::ControlModifier), ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    for (int focus = 0; focus < 4; ++focus) {
      QTest::addRow("Ctrl+Left, focus %d", focus) << focus << int(Qt::Key_Left) << ctrl << ProfilePoint{49, 60};
      QTest::addRow("Ctrl+Right, focus %d", focus) << focus << int(Qt::Key_Right) << ctrl << ProfilePoint{51, 60};
      QTest::addRow("Ctrl+Up, focus %d", focus) << focus << int(Qt::Key_Up) << ctrl << ProfilePoint{50, 59};
      QTest::addRow("Ctrl+Down, focus %d", focus) << focus << int(Qt::Key_Down) << ctrl << ProfilePoint{50, 61};
      QTest::addRow("Ctrl+Shift+Left, focus %d", focus) << focus << int(Qt::Key_Left) << ctrlShift << ProfilePoint{42, 60};
      QTest::addRow("Ctrl+Shift+Down, focus %d", focus) << focus << int(Qt::Key_Down) << ctrlShift << ProfilePoint{50, 68};
    }
  }
  void NudgesMoveByOneOrEightFromAnyControl() {
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(ProfilePoint, after);
    Editor editor;
    AddFour(editor);
    // Choose takes a 0-based row: row 2 selects point number 3, which is checked below.
    editor.Choose(2);
    // Keep the order of this array matched to the focus values 0 to 3 used in the data rows.
    QWidget* controls[] = {editor.form->Picture2, editor.form->List1, editor.form->HScroll1, editor.form->VScroll2};
    editor.Key(controls[focus], key, Qt::KeyboardModifiers(modifiers));
    VERIFY_SELECTED(editor, 3, after);
    QCOMPARE(editor.Points().size(), size_t(4));
    QCOMPARE(editor.form->VScroll2->value(), 0);  // the elevation bar kept its own Ctrl+arrows out
  }

  // The canvas runs from 0 to 127 in X and 0 to 255 in Y. (3, 252) moves left to 0 and then stays
  // there, and moves down to 255 and stays there. (124, 2) goes 125, 126, 127, 127, 127 to the
  // right and 1, 0, 0 upward. The extra presses prove that nudges clamp rather than wrap.
  void NudgesStopAtTheEdges() {
    Editor editor;
    editor.AddPoints({{3, 252}, {124, 2}});
    editor.Choose(0);
    for (int i = 0; i < 2; ++i) editor.Key(editor.form->Picture2, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    for (int i = 0; i < 2; ++i) editor.Key(editor.form->Picture2, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    VERIFY_SELECTED(editor, 1, (ProfilePoint{0, 255}));
    editor.Choose(1);
    for (int i = 0; i < 5; ++i) editor.Key(editor.form->List1, Qt::Key_Right, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) editor.Key(editor.form->List1, Qt::Key_Up, Qt::ControlModifier);
    VERIFY_SELECTED(editor, 2, (ProfilePoint{127, 0}));
  }

  // Consecutive nudges of one point are one step; anything else in between starts a new one.
  void ConsecutiveNudgesOfOnePointAreOneStep() {
    // Trace: point 3 goes from (50, 60) to (52, 68) as one step (steps go from 4 to 5). Point 2
    // goes from (30, 40) to (28, 40) (6). After the elevation bar changes, it goes to (28, 39)
    // (7). The three undos below then walk these steps back one at a time.
    Editor editor;
    AddFour(editor);
    editor.Choose(2);
    // Ctrl is always held; pass Shift in `more` for the 8-pixel nudge.
    const auto nudge = [&](Qt::Key key, Qt::KeyboardModifiers more = {}) {
      editor.Key(editor.form->Picture2, key, Qt::ControlModifier | more);
    };
    nudge(Qt::Key_Right);
    nudge(Qt::Key_Right);
    nudge(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Steps(editor), size_t(5));
    editor.Choose(1);  // another point: a new step
    nudge(Qt::Key_Left);
    nudge(Qt::Key_Left);
    QCOMPARE(Steps(editor), size_t(6));
    editor.form->VScroll2->setValue(30);  // any other action ends the run, even one that is no step itself
    nudge(Qt::Key_Up);
    QCOMPARE(Steps(editor), size_t(7));
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {28, 39}, {52, 68}, {70, 80}}));

    korvel::ProfileEditor& edits = editor.form->Editor();
    edits.Undo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {28, 40}, {52, 68}, {70, 80}}));
    edits.Undo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}, {52, 68}, {70, 80}}));
    // The third undo takes back all three nudges of point 3 at once, restoring (50, 60).
    edits.Undo();
    QCOMPARE(editor.Points(), kFour);
    edits.Redo();
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}, {52, 68}, {70, 80}}));
  }

  // Nudged back to where it started, the run leaves no step at all; at an edge a nudge adds none.
  void NudgesBackAndAgainstAnEdgeLeaveNoStep() {
    // Right then Left brings point 2 back to (30, 40), so the count stays at 2. Point 1 sits at X
    // 0, where Ctrl+Left cannot move it. The Down press then makes a step that holds only the move
    // to (0, 21).
    Editor editor;
    editor.AddPoints({{0, 20}, {30, 40}});
    editor.Choose(1);
    editor.Key(editor.form->Picture2, Qt::Key_Right, Qt::ControlModifier);
    editor.Key(editor.form->Picture2, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Steps(editor), size_t(2));
    editor.Choose(0);
    editor.Key(editor.form->Picture2, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(Steps(editor), size_t(2));
    // ... and the next real nudge does not fold into the press before it.
    editor.Key(editor.form->Picture2, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(Steps(editor), size_t(3));
    editor.form->Editor().Undo();
    QCOMPARE(editor.Points(), (Profile{{0, 20}, {30, 40}}));
  }

  // Without a selection the key changes nothing: the points, the canvas pixels and the step count
  // all stay as they were.
  void NudgesWithoutSelectionDoNothing() {
    Editor editor;
    AddFour(editor);
    const QImage canvas = editor.form->Picture2->Image();
    editor.Key(editor.form->List1, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(editor.Points(), kFour);
    QCOMPARE(editor.form->Picture2->Image(), canvas);
    QCOMPARE(Steps(editor), size_t(4));
  }

  // Enter, F2 or a double click on the row asks for the selected point's coordinates; the answer is one step.
  void TypedCoordinatesAreOneStep_data() {
    QTest::addColumn<QString>("how");
    // "Enter" is the keypad key and "Return" the main one. Each way is sent through a different
    // control below.
    for (const char* how : {"Enter", "Return", "F2", "double click"}) QTest::newRow(how) << QString::fromLatin1(how);
  }
  // Replacing AskCoordinates keeps the real dialog from opening. The lambda records what it was
  // asked and answers (127, 0), the largest X and smallest Y on the canvas.
  void TypedCoordinatesAreOneStep() {
    QFETCH(QString, how);
    Editor editor;
    AddFour(editor);
    editor.Choose(1);
    std::optional<std::pair<int, ProfilePoint>> asked;
    editor.form->Editor().AskCoordinates = [&](int number, ProfilePoint current) -> std::optional<ProfilePoint> {
      asked = {number, current};
      return ProfilePoint{127, 0};
    };
    if (how == QLatin1String("Enter")) editor.Key(editor.form->List1, Qt::Key_Enter);
    if (how == QLatin1String("Return")) editor.Key(editor.form->Picture2, Qt::Key_Return);
    // F2 sent to the Command6 button shows that the shortcut works while a button has focus.
    if (how == QLatin1String("F2")) editor.Key(editor.form->Command6, Qt::Key_F2);
    if (how == QLatin1String("double click")) {
      // Press, release, then the second press as the platform reports it: a double click.
      QWidget* viewport = editor.form->List1->viewport();
      // The centre of row 1 (point 2), in viewport coordinates, which is where the list receives
      // mouse events.
      const QPointF at = editor.form->List1->visualItemRect(editor.form->List1->item(1)).center();
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                      QEvent::MouseButtonRelease}) {
        // The button is held for the two presses, including the double-click event, and released
        // for each release.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
      }
    }
    QVERIFY(asked.has_value());
    // The editor passes the 1-based point number and its position before the edit.
    QCOMPARE(asked->first, 2);
    QCOMPARE(asked->second, (ProfilePoint{30, 40}));
    VERIFY_SELECTED(editor, 2, (ProfilePoint{127, 0}));
    // Four steps from adding the points plus one for the typed position; one Undo returns all four
    // points.
    QCOMPARE(Steps(editor), size_t(5));
    editor.form->Editor().Undo();
    QCOMPARE(editor.Points(), kFour);
  }

  void CancelledOrUnchangedEntryIsNoStep() {
    Editor editor;
    AddFour(editor);
    editor.Choose(2);
    std::optional<ProfilePoint> answer;
    int asked = 0;
    // The lambda returns `answer` by reference at call time. The first F2 therefore gets an empty
    // optional, meaning cancelled, and the second gets the point's own position.
    editor.form->Editor().AskCoordinates = [&](int, ProfilePoint) {
      ++asked;
      return answer;
    };
    editor.Key(editor.form->Picture2, Qt::Key_F2);  // cancelled
    answer = ProfilePoint{50, 60};
    editor.Key(editor.form->Picture2, Qt::Key_F2);  // the same place
    QCOMPARE(asked, 2);
    QCOMPARE(editor.Points(), kFour);
    QCOMPARE(Steps(editor), size_t(4));
    editor.form->Editor().ClearSelection();
    // With nothing selected, F2 must not call AskCoordinates, so the call count stays 2.
    editor.Key(editor.form->Picture2, Qt::Key_F2);  // nothing selected: no question
    QCOMPARE(asked, 2);
  }

  // Ctrl+Shift+R shows exactly the smoothed profile as one step; fewer than three points get a message only.
  void SmoothIsOneStepOrAMessage() {
    Editor editor;
    // Five points, so the count starts at 5. Smoothing adds one step (6), and a single Undo brings
    // back exactly the five.
    editor.AddPoints({{10, 250}, {90, 200}, {40, 120}, {80, 60}, {30, 5}});
    editor.Choose(2);
    editor.Key(editor.form->List1, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    const Profile five{{10, 250}, {90, 200}, {40, 120}, {80, 60}, {30, 5}};
    // The expected result is computed by the same smoothing function the editor uses, so the test
    // checks that the editor applies it unchanged.
    const std::optional<std::vector<ProfilePoint>> smooth = korvel::SmoothProfile(five, std::nullopt);
    QVERIFY(smooth.has_value());
    QCOMPARE(editor.Points(), *smooth);
    QCOMPARE(editor.Points().size(), size_t(16));
    // After smoothing the selection is 0 and the selection controls are disabled.
    QCOMPARE(editor.Store().SelectedPoint, int16_t(0));
    QVERIFY(editor.SelectionControlsDisabled());
    QString why;
    QVERIFY2(korvel::test::TextureCanvasMatchesCore(editor, &why), qPrintable(why));
    QCOMPARE(Steps(editor), size_t(6));
    editor.form->Editor().Undo();
    QCOMPARE(editor.Points(), five);
    QVERIFY(editor.warnings.isEmpty());

    // Two points are too few: one warning, and neither the points nor the step count change.
    Editor few;
    few.AddPoints({{10, 250}, {90, 200}});
    few.Key(few.form->Picture2, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(few.warnings.size(), 1);
    QCOMPARE(few.Points(), (Profile{{10, 250}, {90, 200}}));
    QCOMPARE(Steps(few), size_t(2));
  }

  // The real dialog shows what is typed and applies it only when it lies on the canvas: a value out of range is
  // refused with a message naming the range and Enter does nothing until it is mended; Esc cancels.
  void DialogAppliesOnlyValuesOnTheCanvas_data() {
    // X is accepted from 0 to 127 and Y from 0 to 255. Surrounding spaces are accepted, while a
    // sign, an empty box or a fraction is refused. `refused` is an empty optional, the result of a
    // cancelled dialog.
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<std::optional<ProfilePoint>>("applied");
    QTest::addColumn<QString>("message");
    const std::optional<ProfilePoint> refused;
    QTest::newRow("inside") << "64" << "200" << std::optional(ProfilePoint{64, 200}) << "";
    QTest::newRow("highest") << "127" << "255" << std::optional(ProfilePoint{127, 255}) << "";
    QTest::newRow("zero") << "0" << "0" << std::optional(ProfilePoint{0, 0}) << "";
    QTest::newRow("spaces around") << " 7" << "8 " << std::optional(ProfilePoint{7, 8}) << "";
    QTest::newRow("X 200") << "200" << "20" << refused << "X must be a whole number from 0 to 127";
    QTest::newRow("X 128") << "128" << "20" << refused << "X must be a whole number from 0 to 127";
    QTest::newRow("Y 999") << "20" << "999" << refused << "Y must be a whole number from 0 to 255";
    QTest::newRow("Y 256") << "20" << "256" << refused << "Y must be a whole number from 0 to 255";
    QTest::newRow("X -3") << "-3" << "20" << refused << "X must be a whole number from 0 to 127";
    QTest::newRow("X empty") << "" << "20" << refused << "X must be a whole number from 0 to 127";
    QTest::newRow("Y not a number") << "20" << "1.5" << refused << "Y must be a whole number from 0 to 255";
  }
  // The real dialog is driven inside its own event loop by AnswerNextDialog. The callback types
  // into both boxes, notes the OK button state and any message, then presses Return. If the dialog
  // is still open, the value was refused and Escape closes it, so AskPointCoordinates returns
  // nothing.
  void DialogAppliesOnlyValuesOnTheCanvas() {
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(std::optional<ProfilePoint>, applied);
    QFETCH(QString, message);
    QWidget parent;
    QStringList shown;
    bool stayedOpen = false, okEnabled = true;
    QString shownMessage;
    AnswerNextDialog([&](QDialog& dialog) {
      const QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
      // The test takes the first box found as X and the second as Y.
      if (boxes.size() != 2) qFatal("the dialog has no two boxes");
      for (int i = 0; i < 2; ++i) {
        boxes[i]->setFocus();
        boxes[i]->selectAll();
        // Selecting all and pressing Backspace empties the box, which holds the current
        // coordinate, so the typed text replaces it. For the empty-X row this leaves the box
        // blank.
        QTest::keyClick(boxes[i], Qt::Key_Backspace);
        QTest::keyClicks(boxes[i], i == 0 ? x : y);
        shown << boxes[i]->text();
      }
      // OK must already be disabled for a refused value, before Return is pressed.
      okEnabled = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
      for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QLatin1String("must be"))) shownMessage = label->text();
      QTest::keyClick(boxes[1], Qt::Key_Return);
      stayedOpen = dialog.isVisible();
      if (stayedOpen) QTest::keyClick(boxes[1], Qt::Key_Escape);
    });
    // Point number 3 with current position (10, 20), which the boxes start with.
    const std::optional<ProfilePoint> typed = korvel::AskPointCoordinates(&parent, 3, {10, 20});
    QCOMPARE(shown, (QStringList{x, y}));
    QCOMPARE(typed, applied);
    QCOMPARE(stayedOpen, !applied.has_value());
    QCOMPARE(okEnabled, applied.has_value());
    // Rows that expect no message require that no visible label shows one.
    QVERIFY2(message.isEmpty() ? shownMessage.isEmpty() : shownMessage.contains(message), qPrintable(shownMessage));
  }

  // The message follows the typing: mending the value takes it away and lets Enter apply.
  void MendedValueApplies() {
    // X "200" is refused and the dialog stays open. Backspace leaves "20", the message goes, and
    // Enter applies (20, 20). Y keeps its starting 20 because it was never typed into. The final
    // reject only stops the test from hanging if Enter did not close the dialog.
    QWidget parent;
    QString refusedWith, afterMending;
    AnswerNextDialog([&](QDialog& dialog) {
      // The first box is X; selecting all makes the typed "200" replace its "10".
      QLineEdit* x = dialog.findChildren<QLineEdit*>().first();
      x->selectAll();
      QTest::keyClicks(x, QStringLiteral("200"));
      QTest::keyClick(x, Qt::Key_Enter);
      for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QLatin1String("must be"))) refusedWith = label->text();
      QTest::keyClick(x, Qt::Key_Backspace);  // 20
      for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QLatin1String("must be"))) afterMending = label->text();
      QTest::keyClick(x, Qt::Key_Enter);
      if (dialog.isVisible()) dialog.reject();
    });
    QCOMPARE(korvel::AskPointCoordinates(&parent, 3, {10, 20}), std::optional(ProfilePoint{20, 20}));
    QVERIFY(refusedWith.contains(QLatin1String("0 to 127")));
    QCOMPARE(afterMending, QString());
  }

  // Through the editor: F2 and a refused value change nothing and record nothing; Esc leaves the point.
  void RefusedValueChangesNothingInTheEditor() {
    // AskCoordinates is not replaced here, so F2 opens the real dialog.
    Editor editor;
    AddFour(editor);
    editor.Choose(2);
    AnswerNextDialog([](QDialog& dialog) {
      // The last box is Y. After the refused 999 the dialog is still open, so Escape reaches it
      // and cancels.
      QLineEdit* y = dialog.findChildren<QLineEdit*>().last();
      y->setFocus();
      y->selectAll();
      QTest::keyClicks(y, QStringLiteral("999"));
      QTest::keyClick(y, Qt::Key_Return);  // refused: the dialog stays
      QTest::keyClick(y, Qt::Key_Escape);
    });
    editor.Key(editor.form->Picture2, Qt::Key_F2);
    QCOMPARE(editor.Points(), kFour);
    QCOMPARE(Steps(editor), size_t(4));
    // The window has the keys again once it is active after the dialog.
    editor.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor.form.get()));
    AnswerNextDialog([](QDialog& dialog) {
      QLineEdit* y = dialog.findChildren<QLineEdit*>().last();
      y->setFocus();
      y->selectAll();
      QTest::keyClicks(y, QStringLiteral("99"));
      QTest::keyClick(y, Qt::Key_Return);
    });
    editor.Key(editor.form->Picture2, Qt::Key_F2);
    // Point 3 keeps X 50 and takes the typed Y 99, as one more step (5).
    VERIFY_SELECTED(editor, 3, (ProfilePoint{50, 99}));
    QCOMPARE(Steps(editor), size_t(5));
  }
};

// QTEST_MAIN builds main() to run every private slot. The .moc include is needed because Q_OBJECT
// is declared in this .cpp file.
QTEST_MAIN(PointKeysTest)
#include "point_keys_test.moc"
