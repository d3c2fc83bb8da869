// Grabbing a point with G: the point follows the pointer over the canvas, and ends confirmed as one step or
// cancelled exactly where it began.

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <vector>

#include "editor_fixture.h"
#include "preview/cpu_renderer.h"
#include "preview/preview_window.h"
#include "ui/shaded_preview_link.h"

using korvel::GrabMode;
using korvel::ProfilePoint;
using korvel::test::CirclePixels;
using korvel::test::Editor;
using korvel::test::Profile;
using korvel::test::kRed;
using korvel::test::kYellow;

namespace {

const Profile kFour{{10, 20}, {30, 40}, {50, 60}, {70, 80}};

// The pointer over the canvas, as the window's own mouse moves report it.
void PointerTo(Editor& editor, QPointF onCanvas) {
  QWidget* canvas = editor.form->Picture2;
  QCursor::setPos(canvas->mapToGlobal(onCanvas.toPoint()));
  QMouseEvent move(QEvent::MouseMove, onCanvas, canvas->mapToGlobal(onCanvas), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(canvas, &move);
}

// The pointer at a place of the canvas's coordinates, as the control under it reports the move (the window
// itself where no control is).
void PointerOverWindowTo(Editor& editor, QPoint onCanvas) {
  const QPoint global = editor.form->Picture2->mapToGlobal(onCanvas);
  QWidget* under = editor.form->childAt(editor.form->mapFromGlobal(global));
  if (under == nullptr) under = editor.form.get();
  QCursor::setPos(global);
  const QPointF local = under->mapFromGlobal(QPointF(global));
  QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(under, &move);
}

// A right click on a control as the platform delivers it: through the window, which also sends the control
// its context menu event. Returns whether a popup menu opened meanwhile (it is closed at once).
bool RightClickThroughTheWindow(Editor& editor, QWidget* control) {
  bool popup = false;
  QTimer closer;
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [&popup] {
    if (QWidget* menu = QApplication::activePopupWidget()) {
      popup = true;
      menu->close();
    }
  });
  closer.start();
  QWindow* window = editor.form->windowHandle();
  const QPoint at = control->mapTo(editor.form.get(), control->rect().center());
  QTest::mousePress(window, Qt::RightButton, {}, at);
  QTest::mouseRelease(window, Qt::RightButton, {}, at);
  QCoreApplication::processEvents();
  return popup;
}

// Four points, point 3 (50, 60) chosen in the list, and G pressed with the pointer on it.
void GrabThird(Editor& editor) {
  editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
  editor.Choose(2);
  QCursor::setPos(editor.form->Picture2->mapToGlobal(QPoint(50, 60)));
  editor.Key(editor.form->Picture2, Qt::Key_G);
}

const GrabMode& Grab(Editor& editor) { return editor.form->Editor().Grab(); }
size_t Steps(Editor& editor) { return editor.form->Editor().EditHistory().UndoSteps(); }

bool CircleOn(Editor& editor, ProfilePoint point) {
  for (const QPoint& pixel : CirclePixels(QPoint(point.X, point.Y)))
    if (editor.form->Picture2->Image().valid(pixel) && editor.ProfilePixel(pixel.x(), pixel.y()) != kRed) return false;
  return true;
}

// Every view shows point 3 at `at`, selected: list row, bars, circle, texture.
QString SelectedViewsFault(Editor& editor, ProfilePoint at) {
  korvel::Form1& form = *editor.form;
  if (editor.Store().SelectedPoint != 3) return QStringLiteral("point 3 is not selected");
  if (editor.Points()[2] != at) return QStringLiteral("point 3 is not where expected");
  if (editor.ListTexts().value(2) != QStringLiteral("%1-%2").arg(at.X).arg(at.Y)) return QStringLiteral("list row 3");
  if (form.List1->SelectedIndex() != 2) return QStringLiteral("the list highlights another row");
  if (form.HScroll1->value() != at.X || form.VScroll1->value() != at.Y) return QStringLiteral("the bars");
  if (!editor.SelectionControlsEnabled()) return QStringLiteral("selection controls disabled");
  if (!CircleOn(editor, at)) return QStringLiteral("no circle on the point");
  QString why;
  if (!korvel::test::TextureCanvasMatchesCore(editor, &why)) return QStringLiteral("texture: ") + why;
  return {};
}

#define VERIFY_SELECTED_VIEWS(editor, at)                      \
  do {                                                          \
    const QString fault = SelectedViewsFault(editor, at);       \
    QVERIFY2(fault.isEmpty(), qPrintable(fault));               \
  } while (false)

struct Views {
  std::array<ProfilePoint, korvel::kSlotCount> points;
  int16_t count, selected;
  QStringList list;
  int row;
  QImage texture, profile, wireframe;
  int x, y;
  QString title;
  bool operator==(const Views&) const = default;
};

Views ViewsOf(Editor& editor) {
  korvel::Form1& form = *editor.form;
  return {editor.Store().Points, editor.Store().PointCount, editor.Store().SelectedPoint, editor.ListTexts(),
          form.List1->SelectedIndex(), form.Picture1->Image(), form.Picture2->Image(), form.Picture3->Image(),
          form.HScroll1->value(), form.VScroll1->value(), form.windowTitle()};
}

}  // namespace

class GrabTest : public QObject {
  Q_OBJECT

 private slots:
  void FollowsThePointerAndEveryViewFollows() {
    Editor editor;
    GrabThird(editor);
    QVERIFY(Grab(editor).Active());
    QVERIFY(editor.form->windowTitle().contains(QStringLiteral("Grab")));
    QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
             Qt::SizeAllCursor);
    PointerTo(editor, {61.4, 53.6});  // whole pixels: 11 right, 6 up
    VERIFY_SELECTED_VIEWS(editor, (ProfilePoint{61, 54}));
    PointerTo(editor, {40, 100});
    VERIFY_SELECTED_VIEWS(editor, (ProfilePoint{40, 100}));
    QCOMPARE(editor.Points().size(), size_t(4));
    QCOMPARE(Steps(editor), size_t(4));  // nothing is recorded while the point moves
  }

  // The point keeps its distance to the pointer from where the grab began.
  void MovesByThePointersWayNotToThePointer() {
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    editor.Choose(2);
    QCursor::setPos(editor.form->Picture2->mapToGlobal(QPoint(100, 200)));
    editor.Key(editor.form->List1, Qt::Key_G);
    PointerTo(editor, {103, 195});
    QCOMPARE(editor.Points()[2], (ProfilePoint{53, 55}));
  }

  void ConfirmIsOneStepKeepsTheSelectionAndAddsNoPoint_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"Enter", "Return", "left click on the canvas", "left click on a button"}) QTest::newRow(how) << QString::fromLatin1(how);
  }
  void ConfirmIsOneStepKeepsTheSelectionAndAddsNoPoint() {
    QFETCH(QString, how);
    Editor editor;
    GrabThird(editor);
    PointerTo(editor, {20, 200});
    const ProfilePoint moved{20, 200};
    if (how == QLatin1String("Enter")) editor.Key(editor.form->Picture2, Qt::Key_Enter);
    if (how == QLatin1String("Return")) editor.Key(editor.form->List1, Qt::Key_Return);
    if (how == QLatin1String("left click on the canvas")) editor.Press(20, 200);
    if (how == QLatin1String("left click on a button")) QTest::mouseClick(editor.form->Command6, Qt::LeftButton);
    QVERIFY(!Grab(editor).Active());
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}, {20, 200}, {70, 80}}));
    VERIFY_SELECTED_VIEWS(editor, moved);
    QCOMPARE(Steps(editor), size_t(5));
    QCOMPARE(editor.form->windowTitle(), QStringLiteral("KORVEL 1.0.2"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(editor.warnings.isEmpty());
    editor.form->Editor().Undo();
    QCOMPARE(editor.Points(), kFour);
    editor.form->Editor().Redo();
    QCOMPARE(editor.Points()[2], moved);
  }

  // However it ends without confirming, the point, the views and the history are as before the grab.
  void CancelRestoresExactly_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"Esc", "right click", "pointer leaves the window", "window deactivated"})
      QTest::newRow(how) << QString::fromLatin1(how);
  }
  void CancelRestoresExactly() {
    QFETCH(QString, how);
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    editor.Choose(2);
    const Views before = ViewsOf(editor);
    QCursor::setPos(editor.form->Picture2->mapToGlobal(QPoint(50, 60)));
    editor.Key(editor.form->Picture2, Qt::Key_G);
    PointerTo(editor, {90, 10});
    editor.Key(editor.form->Picture2, Qt::Key_X);
    editor.Key(editor.form->Picture2, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(editor.Points()[2], (ProfilePoint{82, 60}));
    if (how == QLatin1String("Esc")) editor.Key(editor.form->VScroll2, Qt::Key_Escape);
    if (how == QLatin1String("right click")) editor.Press(90, 10, Qt::RightButton);
    if (how == QLatin1String("pointer leaves the window")) {
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(editor.form.get(), &leave);
    }
    if (how == QLatin1String("window deactivated")) {
      QEvent deactivate(QEvent::WindowDeactivate);
      QCoreApplication::sendEvent(editor.form.get(), &deactivate);
    }
    QVERIFY(!Grab(editor).Active());
    QVERIFY(ViewsOf(editor) == before);
    QCOMPARE(Steps(editor), size_t(4));
    QVERIFY(!editor.form->Editor().EditHistory().CanRedo());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Escape ended the grab only: the selection it would otherwise clear stays.
    QCOMPARE(editor.Store().SelectedPoint, int16_t(3));
  }

  // Moving into a control is not leaving the window: the grab goes on.
  void EnteringAControlKeepsTheGrab() {
    Editor editor;
    GrabThird(editor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(editor.form->Picture2, &leave);
    QVERIFY(Grab(editor).Active());
  }

  void AxisLocksToggle() {
    Editor editor;
    GrabThird(editor);
    editor.Key(editor.form->Picture2, Qt::Key_X);
    PointerTo(editor, {60, 70});
    QCOMPARE(editor.Points()[2], (ProfilePoint{60, 60}));
    QVERIFY(editor.form->windowTitle().contains(QStringLiteral("along X")));
    editor.Key(editor.form->Picture2, Qt::Key_Y);  // switches to the other axis
    QCOMPARE(editor.Points()[2], (ProfilePoint{50, 70}));
    PointerTo(editor, {65, 75});
    QCOMPARE(editor.Points()[2], (ProfilePoint{50, 75}));
    editor.Key(editor.form->Picture2, Qt::Key_Y);  // unlocked again
    QCOMPARE(editor.Points()[2], (ProfilePoint{65, 75}));
    QVERIFY(!editor.form->windowTitle().contains(QStringLiteral("along")));
    // Arrows across the lock do nothing.
    editor.Key(editor.form->Picture2, Qt::Key_X);
    editor.Key(editor.form->Picture2, Qt::Key_Up);
    QCOMPARE(editor.Points()[2], (ProfilePoint{65, 60}));
    editor.Key(editor.form->Picture2, Qt::Key_Right);
    QCOMPARE(editor.Points()[2], (ProfilePoint{66, 60}));
  }

  void ArrowsStepOneOrEightPixels() {
    Editor editor;
    GrabThird(editor);
    for (const auto& [key, modifiers, expected] :
         {std::tuple{Qt::Key_Right, Qt::NoModifier, ProfilePoint{51, 60}},
          std::tuple{Qt::Key_Down, Qt::ShiftModifier, ProfilePoint{51, 68}},
          std::tuple{Qt::Key_Left, Qt::ShiftModifier, ProfilePoint{43, 68}},
          std::tuple{Qt::Key_Up, Qt::NoModifier, ProfilePoint{43, 67}}}) {
      editor.Key(editor.form->List1, key, modifiers);
      QCOMPARE(editor.Points()[2], expected);
    }
    // The pointer still counts on top of the steps.
    PointerTo(editor, {52, 60});
    QCOMPARE(editor.Points()[2], (ProfilePoint{45, 67}));
  }

  // Past every edge the point stops on it, and the way back starts at once.
  void ClampsAtEveryEdge_data() {
    QTest::addColumn<QPointF>("far");
    QTest::addColumn<ProfilePoint>("clamped");
    QTest::addColumn<int>("backKey");
    QTest::addColumn<ProfilePoint>("back");
    QTest::newRow("left") << QPointF(-300, 60) << ProfilePoint{0, 60} << int(Qt::Key_Right) << ProfilePoint{1, 60};
    QTest::newRow("right") << QPointF(400, 60) << ProfilePoint{127, 60} << int(Qt::Key_Left) << ProfilePoint{126, 60};
    QTest::newRow("top") << QPointF(50, -500) << ProfilePoint{50, 0} << int(Qt::Key_Down) << ProfilePoint{50, 1};
    QTest::newRow("bottom") << QPointF(50, 700) << ProfilePoint{50, 255} << int(Qt::Key_Up) << ProfilePoint{50, 254};
  }
  void ClampsAtEveryEdge() {
    QFETCH(QPointF, far);
    QFETCH(ProfilePoint, clamped);
    QFETCH(int, backKey);
    QFETCH(ProfilePoint, back);
    Editor editor;
    GrabThird(editor);
    PointerTo(editor, far);
    QCOMPARE(editor.Points()[2], clamped);
    // Arrows pressed against the edge are not stored up.
    const int outward = backKey == Qt::Key_Right ? Qt::Key_Left : backKey == Qt::Key_Left ? Qt::Key_Right
                        : backKey == Qt::Key_Down ? Qt::Key_Up : Qt::Key_Down;
    for (int i = 0; i < 3; ++i) editor.Key(editor.form->Picture2, outward, Qt::ShiftModifier);
    QCOMPARE(editor.Points()[2], clamped);
    editor.Key(editor.form->Picture2, backKey);
    QCOMPARE(editor.Points()[2], back);
    editor.Key(editor.form->Picture2, Qt::Key_Return);
    QCOMPARE(editor.Points()[2], back);
  }

  // An arrow moves the point from where it shows, however far beyond the edge the pointer went.
  void ArrowsStepFromTheClampedPlace_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<ProfilePoint>("shown");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<ProfilePoint>("stepped");
    QTest::newRow("70 px left, over the list") << QPoint(-40, 25) << ProfilePoint{0, 25} << int(Qt::Key_Right) << true << ProfilePoint{8, 25};
    QTest::newRow("7 px above") << QPoint(30, -7) << ProfilePoint{30, 0} << int(Qt::Key_Down) << true << ProfilePoint{30, 8};
    QTest::newRow("beyond the right") << QPoint(200, 25) << ProfilePoint{127, 25} << int(Qt::Key_Left) << false << ProfilePoint{126, 25};
    QTest::newRow("below") << QPoint(30, 300) << ProfilePoint{30, 255} << int(Qt::Key_Up) << true << ProfilePoint{30, 247};
  }
  void ArrowsStepFromTheClampedPlace() {
    QFETCH(QPoint, pointer);
    QFETCH(ProfilePoint, shown);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(ProfilePoint, stepped);
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 25}, {70, 80}});
    editor.Choose(1);
    QCursor::setPos(editor.form->Picture2->mapToGlobal(QPoint(30, 25)));
    editor.Key(editor.form->Picture2, Qt::Key_G);
    PointerOverWindowTo(editor, pointer);
    QCOMPARE(editor.Points()[1], shown);
    editor.Key(editor.form->Picture2, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(editor.Points()[1], stepped);
    QVERIFY2(editor.form->windowTitle().contains(QStringLiteral("Grab: %1, %2 ").arg(stepped.X).arg(stepped.Y)),
             qPrintable(editor.form->windowTitle()));
    // From there the pointer's way counts again, pixel for pixel.
    PointerOverWindowTo(editor, pointer + QPoint(key == Qt::Key_Left ? -3 : 3, key == Qt::Key_Up ? -2 : 2));
    const ProfilePoint followed{static_cast<int16_t>(stepped.X + (key == Qt::Key_Left ? -3 : 3)),
                                static_cast<int16_t>(stepped.Y + (key == Qt::Key_Up ? -2 : 2))};
    const auto inside = [](int value, int size) { return static_cast<int16_t>(std::clamp(value, 0, size - 1)); };
    QCOMPARE(editor.Points()[1], (ProfilePoint{inside(followed.X, 128), inside(followed.Y, 256)}));
    editor.Key(editor.form->Picture2, Qt::Key_Return);
    QCOMPARE(Steps(editor), size_t(4));
  }

  // The right click that cancels a grab is used up by it: over a scroll bar no menu opens whose entries would
  // move the point, and no control reacts to the press, the release or the menu request.
  void CancellingRightClickDoesNothingElse_data() {
    QTest::addColumn<int>("control");
    int index = 0;
    for (const char* control : {"HScroll1", "VScroll1", "VScroll2", "List1", "Command1", "Command6", "Picture2", "Picture3"})
      QTest::newRow(control) << index++;
  }
  void CancellingRightClickDoesNothingElse() {
    QFETCH(int, control);
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    editor.Choose(2);
    const Views before = ViewsOf(editor);
    const int elevation = editor.form->VScroll2->value();
    QCursor::setPos(editor.form->Picture2->mapToGlobal(QPoint(50, 60)));
    editor.Key(editor.form->Picture2, Qt::Key_G);
    PointerTo(editor, {90, 10});
    QVERIFY(Grab(editor).Active());
    korvel::Form1& form = *editor.form;
    QWidget* const controls[] = {form.HScroll1, form.VScroll1, form.VScroll2, form.List1,
                                 form.Command1, form.Command6, form.Picture2, form.Picture3};
    QWidget* target = controls[control];
    QVERIFY2(!RightClickThroughTheWindow(editor, target), "a context menu opened");
    QVERIFY(!Grab(editor).Active());
    QVERIFY(ViewsOf(editor) == before);
    QCOMPARE(editor.form->VScroll2->value(), elevation);
    QCOMPARE(Steps(editor), size_t(4));
    // The next right click is an ordinary one again: on the canvas it adds a point.
    editor.Press(100, 100, Qt::RightButton);
    QCOMPARE(editor.Points().size(), size_t(5));
  }

  // Without a selection G takes the nearest point within 8 pixels of the pointer, and selects it.
  void WithoutSelectionTakesTheNearestPoint_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("grabbed");
    QTest::newRow("on point 2") << QPoint(30, 40) << 2;
    QTest::newRow("near point 3") << QPoint(45, 55) << 3;
    QTest::newRow("8 pixels away") << QPoint(70, 88) << 4;
    QTest::newRow("just beyond 8") << QPoint(76, 86) << 0;
    QTest::newRow("far from all") << QPoint(120, 250) << 0;
  }
  void WithoutSelectionTakesTheNearestPoint() {
    QFETCH(QPoint, pointer);
    QFETCH(int, grabbed);
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    QCursor::setPos(editor.form->Picture2->mapToGlobal(pointer));
    const QImage canvas = editor.form->Picture2->Image();
    editor.Key(editor.form->Picture2, Qt::Key_G);
    QCOMPARE(Grab(editor).Active(), grabbed != 0);
    QCOMPARE(int(editor.Store().SelectedPoint), grabbed);
    QCOMPARE(editor.form->List1->SelectedIndex(), grabbed - 1);
    if (grabbed == 0) QCOMPARE(editor.form->Picture2->Image(), canvas);
    if (grabbed != 0) QVERIFY(CircleOn(editor, kFour[static_cast<size_t>(grabbed - 1)]));
  }

  // While the grab lasts the window's other keys and clicks do nothing.
  void OtherKeysAndControlsRestDuringTheGrab() {
    Editor editor;
    GrabThird(editor);
    PointerTo(editor, {55, 65});
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Z, Qt::ControlModifier}, std::pair{Qt::Key_Delete, Qt::NoModifier},
                                         std::pair{Qt::Key_R, Qt::ControlModifier}, std::pair{Qt::Key_G, Qt::NoModifier},
                                         std::pair{Qt::Key_Up, Qt::AltModifier}})
      editor.Key(editor.form->Picture2, key, modifiers);
    QVERIFY(Grab(editor).Active());
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 40}, {55, 65}, {70, 80}}));
    editor.Key(editor.form->Picture2, Qt::Key_Escape);
    QCOMPARE(editor.Points(), kFour);
  }

  // The open shaded preview follows every move, as it follows every redraw.
  void ShadedPreviewFollowsEveryMove() {
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    editor.form->ShadedPreview->Toggle();
    korvel::PreviewWindow* preview = editor.form->ShadedPreview->Window();
    QVERIFY(preview != nullptr && preview->isVisible());
    editor.form->activateWindow();
    editor.Choose(2);
    QCursor::setPos(editor.form->Picture2->mapToGlobal(QPoint(50, 60)));
    editor.Key(editor.form->Picture2, Qt::Key_G);
    QVERIFY(Grab(editor).Active());
    const QImage before = preview->Picture();
    PointerTo(editor, {110, 60});
    QVERIFY(preview->Picture() != before);
    if (preview->RendererName() == QStringLiteral("CPU")) {
      korvel::CpuRenderer reference;
      const korvel::Texture map = korvel::PositionMap(korvel::ProfilePoints(editor.module.Profile));
      QCOMPARE(preview->Picture(), reference.Render(map, preview->View(), preview->size()));
    }
  }
};

QTEST_MAIN(GrabTest)
#include "grab_test.moc"
