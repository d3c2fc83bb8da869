// Editing through the real window: presses, the list, the buttons and the sliders, and what every view shows.

#include <QApplication>
#include <QTest>

#include "editor_fixture.h"
#include "geometry/wireframe.h"

using korvel::ProfilePoint;
using korvel::test::CirclePixels;
using korvel::test::Editor;
using korvel::test::kBlack;
using korvel::test::kRed;
using korvel::test::kYellow;

namespace {

// Returns an empty string when the texture canvas matches the core, otherwise the reason it does
// not.
QString TextureFault(const Editor& editor) {
  QString why;
  return korvel::test::TextureCanvasMatchesCore(editor, &why) ? QString() : why;
}

// Runs the texture comparison and, when it fails, runs it again to build the message.
#define VERIFY_TEXTURE(editor) QVERIFY2(TextureFault(editor).isEmpty(), qPrintable(TextureFault(editor)))

// Checks only that every pixel of CirclePixels(center) is red. The callers also count 16 red
// pixels to show that nothing else is red.
bool CircleAround(const Editor& editor, QPoint center) {
  for (const QPoint& pixel : CirclePixels(center))
    if (editor.ProfilePixel(pixel.x(), pixel.y()) != kRed) return false;
  return true;
}

// Copies the profile points into a QList, so QCOMPARE prints both sides when they differ.
QList<ProfilePoint> Points(Editor& editor) {
  const auto points = korvel::ProfilePoints(editor.Store());
  return QList<ProfilePoint>(points.begin(), points.end());
}

}  // namespace

class EditingTest : public QObject {
  Q_OBJECT

 private slots:
  void TypicalEditRepaintsEveryView() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    // Four points is a power of two, so Label1 turns red and Command4 is enabled. Pressing points
    // chooses no list row.
    editor.AddPoints({{40, 20}, {10, 100}, {90, 230}, {60, 250}});
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{40, 20}, {10, 100}, {90, 230}, {60, 250}}));
    QCOMPARE(form.Label1->text(), QStringLiteral("4"));
    QCOMPARE(editor.Label1Color(), QColor(255, 0, 0));
    QVERIFY(form.Command4->isEnabled());
    QCOMPARE(editor.ListTexts(), (QStringList{"40-20", "10-100", "90-230", "60-250"}));
    QCOMPARE(form.List1->SelectedIndex(), -1);
    QVERIFY(editor.SelectionControlsDisabled());

    // The polyline: every point and the pixels between consecutive points are yellow, nothing else.
    const QList<QPoint> yellow = editor.ProfilePixelsOf(kYellow);
    // (25, 60) is the midpoint between (40, 20) and (10, 100), so it shows the segment is drawn
    // between them, not just the end points.
    for (const QPoint& point : {QPoint(40, 20), QPoint(10, 100), QPoint(90, 230), QPoint(60, 250), QPoint(25, 60)})
      QVERIFY(yellow.contains(point));
    // Every pixel of the 128×256 canvas is yellow or black, so no other colour was drawn.
    QCOMPARE(yellow.size() + editor.ProfilePixelsOf(kBlack).size(), 128 * 256);
    // (50, 135) is midway between the last point (60, 250) and the first point (40, 20).
    QVERIFY(!yellow.contains(QPoint(50, 135)));  // the open polyline is not closed back to point 1

    VERIFY_TEXTURE(editor);

    // The preview: every segment end point is yellow and the canvas holds nothing but the wireframe.
    const auto segments = korvel::WireframeSegments(korvel::ProfilePoints(editor.Store()), editor.module.ViewValues,
                                                    {editor.module.PreviewCenterX, editor.module.PreviewCenterY});
    // For these four points, WireframeSegments returns 260 + 192 = 452 segments.
    QCOMPARE(segments.size(), size_t(65 * 4 + 64 * 3));
    const QImage& preview = form.Picture3->Image();
    for (const korvel::Segment& segment : segments) {
      // Only the end points of each segment are checked, not the pixels between them.
      QCOMPARE(preview.pixel(segment.From.X, segment.From.Y), kYellow);
      QCOMPARE(preview.pixel(segment.To.X, segment.To.Y), kYellow);
    }
    QCOMPARE(preview.pixel(5, 5), kBlack);
    QCOMPARE(preview.pixel(240, 276 - 60), kBlack);  // inside the top ring, above the surface
  }

  void CountDecidesLabelColourAndSaveButton_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("valid");
    for (int count : {0, 1, 2, 3, 4, 5, 8, 16, 31, 32, 63, 64})
      QTest::newRow(qPrintable(QString::number(count))) << count << (count != 0 && (count & (count - 1)) == 0 && count != 1);
  }
  void CountDecidesLabelColourAndSaveButton() {
    QFETCH(int, count);
    QFETCH(bool, valid);
    Editor editor;
    // Point i is pressed at (2i, 255 - 4i), so even the 64th press, at (126, 3), stays on the
    // canvas.
    for (int i = 0; i < count; ++i) editor.Press(i * 2, 255 - i * 4);
    // The zero row clicks Command6, so the clear path is checked too.
    if (count == 0) QTest::mouseClick(editor.form->Command6, Qt::LeftButton);
    QCOMPARE(editor.form->Label1->text(), QString::number(count));
    QCOMPARE(editor.Label1Color(), valid ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QCOMPARE(editor.form->Command4->isEnabled(), valid);
    QCOMPARE(editor.form->List1->count(), count);
    // The texture has one row per point, and the canvas height follows it.
    QCOMPARE(editor.form->Picture1->DrawingHeight(), count);
    QCOMPARE(editor.form->Picture1->height(), count);
    VERIFY_TEXTURE(editor);
    // A single point draws only its own pixel, (0, 255).
    if (count == 1) QCOMPARE(editor.ProfilePixelsOf(kYellow), (QList<QPoint>{{0, 255}}));
  }

  void AnyButtonAddsAPointAndHalvesRoundToEven() {
    Editor editor;
    editor.Press(10, 20, Qt::LeftButton);
    editor.Press(30, 40, Qt::RightButton);
    editor.Press(50, 60, Qt::MiddleButton);
    // Halves round to even: (10.5, 20.5) gives (10, 20), (11.5, 21.5) gives (12, 22), and (0.49,
    // 254.51) gives (0, 255).
    editor.PressAt(QPointF(10.5, 20.5));
    editor.PressAt(QPointF(11.5, 21.5), Qt::RightButton);
    editor.PressAt(QPointF(0.49, 254.51));
    // The last half pixel would round off the canvas; the press stays on the pixel pressed.
    editor.PressAt(QPointF(127.5, 255.5));
    // 127.9 would round to 128, which is off the canvas, so the x stays 127.
    editor.PressAt(QPointF(127.9, 0.0));
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {30, 40}, {50, 60}, {10, 20}, {12, 22}, {0, 255},
                                                  {127, 255}, {127, 0}}));
    QCOMPARE(editor.warnings.size(), 0);
    QCOMPARE(editor.ListTexts().last(), QStringLiteral("127-0"));
  }

  void ChoosingAnItemSelectsAndHighlightsItsPoint() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    const QImage texture = form.Picture1->Image();
    // Choose takes a 0-based row, so row 2 selects point 3, (50, 60), and the sliders take its X
    // and Y.
    editor.Choose(2);  // runs the handler before it returns
    QCOMPARE(editor.Store().SelectedPoint, 3);
    QVERIFY(editor.SelectionControlsEnabled());
    QVERIFY(form.Command1->isEnabled());
    QCOMPARE(form.HScroll1->value(), 50);
    QCOMPARE(form.VScroll1->value(), 60);
    QCOMPARE(form.List1->SelectedIndex(), 2);
    QVERIFY(CircleAround(editor, {50, 60}));
    // The circle is exactly 16 red pixels, and choosing a row leaves the texture untouched.
    QCOMPARE(editor.ProfilePixelsOf(kRed).size(), 16);
    QCOMPARE(form.Picture1->Image(), texture);

    // Another item: the circle moves, the sliders follow.
    editor.Choose(0);
    QCOMPARE(editor.Store().SelectedPoint, 1);
    QCOMPARE(form.HScroll1->value(), 10);
    QCOMPARE(form.VScroll1->value(), 20);
    QVERIFY(CircleAround(editor, {10, 20}));
    QCOMPARE(editor.ProfilePixelsOf(kRed).size(), 16);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {30, 40}, {50, 60}, {70, 80}}));
  }

  void UserCannotTakeTheChoiceAwayFromTheList() {
    Editor editor;
    editor.AddPoints({{10, 20}, {30, 40}});
    korvel::ListBox* list = editor.form->List1;
    const QRect second = list->visualItemRect(list->item(1));
    // A plain click on row 1 selects point 2. A Ctrl-click on the same row, and a click below the
    // items, both fail to clear it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(editor.Store().SelectedPoint, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, list->viewport()->height() - 5));
    QCOMPARE(list->SelectedIndex(), 1);
    QCOMPARE(editor.Store().SelectedPoint, 2);
    QVERIFY(editor.SelectionControlsEnabled());

    // The keyboard chooses too.
    list->setFocus();
    // Up moves to row 0, which selects point 1 and sets the X slider to 10.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->SelectedIndex(), 0);
    QCOMPARE(editor.Store().SelectedPoint, 1);
    QCOMPARE(editor.form->HScroll1->value(), 10);
  }

  void UpMovesThePointAndSelectsItAgain() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}});
    editor.Choose(2);
    // Command1 swaps the chosen point with the one before it. The highlight and selection follow
    // it to row 1.
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {50, 60}, {30, 40}, {70, 80}}));
    QCOMPARE(editor.ListTexts(), (QStringList{"10-20", "50-60", "30-40", "70-80"}));
    QCOMPARE(form.List1->SelectedIndex(), 1);
    QCOMPARE(editor.Store().SelectedPoint, 2);
    QVERIFY(editor.SelectionControlsEnabled());
    QCOMPARE(form.HScroll1->value(), 50);
    QCOMPARE(form.VScroll1->value(), 60);
    QVERIFY(CircleAround(editor, {50, 60}));
    QCOMPARE(editor.ProfilePixelsOf(kRed).size(), 16);
    VERIFY_TEXTURE(editor);

    // DOWN twice carries it to the end; a third DOWN does nothing.
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    QTest::mouseClick(form.Command2, Qt::LeftButton);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {30, 40}, {70, 80}, {50, 60}}));
    QCOMPARE(form.List1->SelectedIndex(), 3);
    QCOMPARE(editor.Store().SelectedPoint, 4);
    VERIFY_TEXTURE(editor);
  }

  void UpOnTheFirstAndDownOnTheLastChangeNothing() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}});
    for (const auto& [row, button] : {std::pair{0, form.Command1}, std::pair{2, form.Command2}}) {
      editor.Choose(row);
      // Any redraw rewrites Label1 with the count, so the marker left in place proves that nothing
      // was redrawn.
      form.Label1->setText(QStringLiteral("marker"));  // a redraw would overwrite it
      const QImage profile = form.Picture2->Image();
      QTest::mouseClick(button, Qt::LeftButton);
      QCOMPARE(form.Label1->text(), QStringLiteral("marker"));
      QCOMPARE(form.Picture2->Image(), profile);
      // The selection is unchanged: still row + 1.
      QCOMPARE(editor.Store().SelectedPoint, row + 1);
      QCOMPARE(form.List1->SelectedIndex(), row);
      QVERIFY(editor.SelectionControlsEnabled());
    }
  }

  void DeletePointLeavesAnUnhighlightedList() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}});
    editor.Choose(1);
    // Command3 deletes the chosen point and leaves no row highlighted.
    QTest::mouseClick(form.Command3, Qt::LeftButton);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {50, 60}}));
    QCOMPARE(editor.ListTexts(), (QStringList{"10-20", "50-60"}));
    QCOMPARE(form.List1->SelectedIndex(), -1);
    QCOMPARE(editor.Store().SelectedPoint, 0);
    QVERIFY(editor.SelectionControlsDisabled());
    // Emptying the list ran no Click: one would have circled slot 0 and selected nothing.
    QVERIFY(editor.ProfilePixelsOf(kRed).isEmpty());
    VERIFY_TEXTURE(editor);
  }

  void DeleteAllEmptiesEveryViewEvenWhenEmpty() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}});
    editor.Choose(0);
    // Command6 clears everything, including the selection and the texture rows.
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    QCOMPARE(editor.Store().PointCount, 0);
    QCOMPARE(editor.Store().SelectedPoint, 0);
    QCOMPARE(form.List1->count(), 0);
    QVERIFY(editor.SelectionControlsDisabled());
    QCOMPARE(editor.ProfilePixelsOf(kBlack).size(), 128 * 256);
    QCOMPARE(form.Picture1->DrawingHeight(), 0);
    QCOMPARE(form.Label1->text(), QStringLiteral("0"));
    QVERIFY(!form.Command4->isEnabled());

    // A stray pixel set by hand is wiped by a second clear on an empty profile, so the canvas is
    // repainted even with nothing to delete.
    form.Picture2->SetPixel(1, 1, kYellow);
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    QCOMPARE(form.Picture2->Image().pixel(1, 1), kBlack);
    QCOMPARE(form.Picture1->DrawingHeight(), 0);
    // A press after the clear starts a fresh profile.
    editor.Press(5, 6);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{5, 6}}));
    VERIFY_TEXTURE(editor);
  }

  void CoordinateSlidersMoveOnlyTheSelectedPoint() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}, {90, 100}});
    editor.Choose(3);
    // Changing the value from code still applies the change: X of the chosen fourth point only,
    // then its Y.
    form.HScroll1->setValue(100);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {30, 40}, {50, 60}, {100, 80}, {90, 100}}));
    form.VScroll1->setValue(7);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{10, 20}, {30, 40}, {50, 60}, {100, 7}, {90, 100}}));
    // The list follows in place and keeps the user's highlight.
    QCOMPARE(editor.ListTexts(), (QStringList{"10-20", "30-40", "50-60", "100-7", "90-100"}));
    QCOMPARE(form.List1->SelectedIndex(), 3);
    QCOMPARE(editor.Store().SelectedPoint, 4);
    QVERIFY(CircleAround(editor, {100, 7}));
    QCOMPARE(editor.ProfilePixelsOf(kRed).size(), 16);
    VERIFY_TEXTURE(editor);

    // With no selection the sliders are disabled, and a change from code does nothing.
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    // After the clear, the one added point is not chosen, so the disabled slider's new value
    // leaves it at (1, 2).
    editor.AddPoints({{1, 2}});
    form.HScroll1->setValue(5);
    QCOMPARE(Points(editor), (QList<ProfilePoint>{{1, 2}}));
  }

  void SliderChangeRunsOnceWhenTheThumbIsReleased() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{100, 50}, {50, 100}});
    editor.Choose(0);
    QScrollBar* bar = form.HScroll1;
    bar->setSliderDown(true);
    // While the thumb is held, the moves leave the point at 100. Release applies only the last
    // position, 70.
    for (int position : {90, 80, 70}) bar->setSliderPosition(position);
    QCOMPARE(Points(editor).first(), (ProfilePoint{100, 50}));
    bar->setSliderDown(false);
    QCOMPARE(Points(editor).first(), (ProfilePoint{70, 50}));

    // Arrow steps are finished changes too.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(Points(editor).first(), (ProfilePoint{71, 50}));
  }

  void ElevationRedrawsThePreviewAndKeepsTheSelection() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{100, 50}, {50, 100}, {80, 200}});
    editor.Choose(1);
    const QImage before = form.Picture3->Image();
    // VScroll2 sets ViewElevation through ElevationFromSlider.
    form.VScroll2->setValue(90);
    QCOMPARE(editor.module.ViewValues.ViewElevation, korvel::ElevationFromSlider(90));
    QVERIFY(form.Picture3->Image() != before);
    // At 90 degrees the ring of (100, 50) passes 105 pixels above the centre.
    QCOMPARE(form.Picture3->Image().pixel(240, 276 - 105), kYellow);
    QCOMPARE(editor.Store().SelectedPoint, 2);
    QVERIFY(editor.SelectionControlsEnabled());
    QCOMPARE(form.List1->SelectedIndex(), 1);
    QVERIFY(CircleAround(editor, {50, 100}));
    VERIFY_TEXTURE(editor);

    // Without points it still redraws.
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    form.Picture3->SetPixel(3, 3, kYellow);
    form.VScroll2->setValue(45);
    QCOMPARE(form.Picture3->Image().pixel(3, 3), kBlack);
    QCOMPARE(form.Picture1->DrawingHeight(), 0);
  }

  void PressWhileSelectedAddsThePointAndClearsTheChoice() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    editor.AddPoints({{10, 20}, {30, 40}, {50, 60}, {70, 80}, {90, 100}});
    editor.Choose(2);
    // The press adds (110, 120) at the end, clears the selection and removes the highlight.
    editor.Press(110, 120);
    QCOMPARE(editor.Store().PointCount, 6);
    QCOMPARE(editor.Store().SelectedPoint, 0);
    QVERIFY(editor.SelectionControlsDisabled());
    QCOMPARE(editor.ListTexts().size(), 6);
    QCOMPARE(editor.ListTexts().last(), QStringLiteral("110-120"));
    QCOMPARE(form.List1->SelectedIndex(), -1);
    QVERIFY(editor.ProfilePixelsOf(kRed).isEmpty());

    // Choosing the item that was highlighted selects its point again.
    editor.Choose(2);
    QCOMPARE(editor.Store().SelectedPoint, 3);
    QVERIFY(editor.SelectionControlsEnabled());
    QVERIFY(CircleAround(editor, {50, 60}));

    // A second press with the choice cleared in between rebuilds the list.
    editor.Press(1, 1);
    editor.Press(2, 2);
    QCOMPARE(editor.ListTexts().size(), 8);
    QCOMPARE(form.List1->SelectedIndex(), -1);
  }

  void TheSixtyFifthPointOnlyBeeps() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    // Point i is pressed at (2i, 4i), so the 64th, at (126, 252), stays on the canvas. The texture
    // grows to 64×64.
    for (int i = 0; i < 64; ++i) editor.Press(i * 2, i * 4);
    QCOMPARE(editor.Store().PointCount, 64);
    QCOMPARE(editor.beeps, 0);
    QCOMPARE(form.Label1->text(), QStringLiteral("64"));
    QCOMPARE(editor.Label1Color(), QColor(255, 0, 0));
    QCOMPARE(form.Picture1->Image().size(), QSize(64, 64));
    VERIFY_TEXTURE(editor);

    // Refused: nothing is stored and nothing is redrawn.
    form.Label1->setText(QStringLiteral("marker"));
    const QImage texture = form.Picture1->Image();
    editor.Press(127, 255);
    QCOMPARE(editor.beeps, 1);
    QCOMPARE(editor.Store().PointCount, 64);
    QCOMPARE(form.Label1->text(), QStringLiteral("marker"));
    QCOMPARE(form.Picture1->Image(), texture);
    QCOMPARE(editor.ListTexts().size(), 64);

    // Refused with a point selected: selection, highlight, circle and controls all go.
    editor.Choose(5);
    QVERIFY(CircleAround(editor, {10, 20}));
    // The right button is refused the same way. The point stays yellow while its circle goes, and
    // the texture is unchanged.
    editor.Press(127, 255, Qt::RightButton);
    QCOMPARE(editor.beeps, 2);
    QCOMPARE(editor.Store().SelectedPoint, 0);
    QVERIFY(editor.SelectionControlsDisabled());
    QCOMPARE(form.List1->SelectedIndex(), -1);
    QVERIFY(editor.ProfilePixelsOf(kRed).isEmpty());
    QVERIFY(editor.ProfilePixelsOf(kYellow).contains(QPoint(10, 20)));
    QCOMPARE(form.Picture1->Image(), texture);
    QCOMPARE(editor.Store().PointCount, 64);
  }
};

QTEST_MAIN(EditingTest)
#include "editing_test.moc"
