// The canvas's own drawing routines: exact one-pixel lines, the circle, clearing and resizing.

#include <QApplication>
#include <QTest>
#include <cmath>
#include <cstdlib>

#include "ui/canvas.h"

using korvel::Canvas;

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// Fifteen twips make one pixel here, so SetHeightTwips(3 * 15.0f) later asks for exactly 3 rows;
// the tests that resize rely on this scale.
std::unique_ptr<Canvas> MakeCanvas(int width, int height) {
  auto canvas = std::make_unique<Canvas>(nullptr);
  canvas->resize(width, height);
  canvas->SetPixelScale(15.0, 15.0);
  return canvas;
}

// Scans row by row, so the list is ordered by y and then x; one test compares against an exact
// list and depends on that order. An image with no rows gives an empty list.
QList<QPoint> Lit(const QImage& image, QRgb color) {
  QList<QPoint> lit;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color) lit.append(QPoint(x, y));
  return lit;
}

}  // namespace

class CanvasTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows cover a zero-length line, both horizontal directions, vertical, rising and falling
  // diagonals, and shallow and steep lines drawn backwards.
  void LineDrawsBothEndsAndStaysOnTheIdealLine_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("single pixel") << QPoint(5, 5) << QPoint(5, 5);
    QTest::newRow("horizontal right") << QPoint(2, 7) << QPoint(30, 7);
    QTest::newRow("horizontal left") << QPoint(30, 7) << QPoint(2, 7);
    QTest::newRow("vertical down") << QPoint(9, 1) << QPoint(9, 40);
    QTest::newRow("diagonal up") << QPoint(1, 40) << QPoint(40, 1);
    QTest::newRow("shallow") << QPoint(0, 0) << QPoint(47, 13);
    QTest::newRow("steep backwards") << QPoint(33, 45) << QPoint(20, 2);
    QTest::newRow("shallow backwards") << QPoint(47, 30) << QPoint(3, 21);
  }
  void LineDrawsBothEndsAndStaysOnTheIdealLine() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    auto canvas = MakeCanvas(50, 50);
    canvas->Line(from.x(), from.y(), to.x(), to.y(), kYellow);
    const QList<QPoint> lit = Lit(canvas->Image(), kYellow);

    // For "shallow", (0, 0) to (47, 13) gives dx 47 and dy 13, so 48 pixels are expected.
    const int dx = std::abs(to.x() - from.x());
    const int dy = std::abs(to.y() - from.y());
    // One pixel per step along the major axis, end points included.
    QCOMPARE(lit.size(), std::max(dx, dy) + 1);
    QVERIFY(lit.contains(from));
    QVERIFY(lit.contains(to));
    const double length = std::hypot(dx, dy);
    for (const QPoint& pixel : lit) {
      // A single-pixel line has a major-axis span of zero, and dividing by it below would fail.
      if (length == 0) break;
      // Distance along the minor axis from the ideal line is at most half a pixel.
      const double cross = std::abs(double(to.x() - from.x()) * (pixel.y() - from.y()) -
                                    double(to.y() - from.y()) * (pixel.x() - from.x()));
      QVERIFY2(cross / std::max(dx, dy) <= 0.5 + 1e-9, qPrintable(QStringLiteral("(%1, %2) strays").arg(pixel.x()).arg(pixel.y())));
    }
  }

  void LinesLeavingTheImageAreClipped() {
    auto canvas = MakeCanvas(20, 10);
    // Only x == y for y from 0 to 9 lies inside 20x10, giving 10 pixels; the row-3 line spans all
    // 20 columns, and (3, 3) is on both.
    canvas->Line(-30, -30, 100, 100, kYellow);
    canvas->Line(25, 3, -5, 3, kYellow);
    const QList<QPoint> lit = Lit(canvas->Image(), kYellow);
    // The diagonal's 10 visible pixels plus the 20 of row 3, minus the one they share.
    QCOMPARE(lit.size(), 10 + 20 - 1);
    for (const QPoint& pixel : lit) QVERIFY(pixel.x() == pixel.y() || pixel.y() == 3);
  }

  void LineToStartsAtTheLastPixelNamed() {
    auto canvas = MakeCanvas(30, 30);
    canvas->SetPixel(4, 4, kYellow);
    // From (4, 4) down to (4, 10) lights 7 pixels; the second LineTo adds (5, 10) to (12, 10), 8
    // more, because (4, 10) is shared.
    canvas->LineTo(4, 10, kYellow);
    canvas->LineTo(12, 10, kYellow);
    const QList<QPoint> lit = Lit(canvas->Image(), kYellow);
    QCOMPARE(lit.size(), 7 + 8);
    for (const QPoint& pixel : lit) QVERIFY((pixel.x() == 4 && pixel.y() <= 10) || pixel.y() == 10);
    // A line between given points moves the current position too.
    canvas->Line(20, 20, 25, 20, kBlack);
    canvas->LineTo(25, 25, kYellow);
    // (25, 21) lit and (24, 20) still black show that the LineTo began at (25, 20), the end of the
    // Line call.
    QCOMPARE(canvas->Image().pixel(25, 21), kYellow);
    QCOMPARE(canvas->Image().pixel(24, 20), kBlack);
  }

  void CircleOfRadiusThreeIsTheMidpointOutline() {
    auto canvas = MakeCanvas(20, 20);
    canvas->Circle(10, 10, 3, kYellow);
    const QList<QPoint> lit = Lit(canvas->Image(), kYellow);
    // Each of the 16 outline pixels lies within half a pixel of radius 3; (12, 12) is at about
    // 2.83 and sits on the diagonal.
    QCOMPARE(lit.size(), 16);
    for (const QPoint& pixel : lit) {
      const double distance = std::hypot(pixel.x() - 10, pixel.y() - 10);
      QVERIFY(distance > 2.5 && distance < 3.5);
    }
    for (const QPoint& axis : {QPoint(13, 10), QPoint(7, 10), QPoint(10, 13), QPoint(10, 7), QPoint(12, 12)})
      QVERIFY(lit.contains(axis));
    // Near a corner only the part inside the image is drawn.
    auto corner = MakeCanvas(20, 20);
    corner->Circle(0, 0, 3, kYellow);
    // Of the 16 pixels, only those with both coordinates non-negative fall inside the image.
    QCOMPARE(Lit(corner->Image(), kYellow).size(), 5);
  }

  void ClearPaintsTheBackgroundColourEverywhere() {
    auto canvas = MakeCanvas(16, 8);
    canvas->Line(0, 0, 15, 7, kYellow);
    canvas->Clear();
    QCOMPARE(Lit(canvas->Image(), kBlack).size(), 16 * 8);
    // Setting the back colour repaints the whole image without a further Clear.
    canvas->SetBackColor(qRgb(1, 2, 3));
    QCOMPARE(Lit(canvas->Image(), qRgb(1, 2, 3)).size(), 16 * 8);
  }

  void HeightInTwipsResizesDownToNoRowsAndBack() {
    auto canvas = MakeCanvas(64, 2);
    canvas->SetPixel(63, 1, kYellow);
    // At zero rows the image is null. The Clear, SetPixel and Line calls that follow must run on
    // it without harm, and they leave nothing behind.
    canvas->SetHeightTwips(0.0f);
    QCOMPARE(canvas->DrawingHeight(), 0);
    QCOMPARE(canvas->height(), 0);
    QVERIFY(canvas->Image().isNull());
    canvas->Clear();
    canvas->SetPixel(0, 0, kYellow);
    canvas->Line(0, 0, 63, 5, kYellow);
    canvas->SetHeightTwips(3 * 15.0f);
    QCOMPARE(canvas->Image().size(), QSize(64, 3));
    QCOMPARE(canvas->height(), 3);
    // The pixels drawn while the height was zero are gone, so all 3 rows come back as background.
    QCOMPARE(Lit(canvas->Image(), kBlack).size(), 64 * 3);
    canvas->SetWidthTwips(10 * 15.0f);
    QCOMPARE(canvas->Image().size(), QSize(10, 3));

    // Rows that stay keep their drawing; rows that come back are background.
    canvas->SetPixel(1, 0, kYellow);
    canvas->SetPixel(1, 2, kYellow);
    // Shrinking to 2 rows drops (1, 2), and growing to 4 refills rows 2 and 3 with background.
    // That leaves 1 lit pixel and 39 black ones.
    canvas->SetHeightTwips(2 * 15.0f);
    canvas->SetHeightTwips(4 * 15.0f);
    QCOMPARE(Lit(canvas->Image(), kYellow), (QList<QPoint>{{1, 0}}));
    QCOMPARE(Lit(canvas->Image(), kBlack).size(), 10 * 4 - 1);
  }

  void ThePaintedWidgetShowsTheRetainedDrawing() {
    auto canvas = MakeCanvas(40, 30);
    canvas->Line(0, 29, 39, 0, kYellow);
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    canvas->hide();
    // Hiding and showing again forces a fresh paint, which has to come from the retained image.
    // The grab is converted to RGB32 so that its format matches Image().
    canvas->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, canvas->Image());
  }

  void PressReportsButtonAndPosition() {
    auto canvas = MakeCanvas(40, 30);
    QList<std::pair<Qt::MouseButton, QPointF>> presses;
    connect(canvas.get(), &Canvas::MouseDown, this,
            [&](Qt::MouseButton button, Qt::KeyboardModifiers, QPointF position) { presses.append({button, position}); });
    QTest::mousePress(canvas.get(), Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
    QCOMPARE(presses.size(), 1);
    QCOMPARE(presses[0].first, Qt::RightButton);
    // The position is reported in widget coordinates, exactly where the press landed.
    QCOMPARE(presses[0].second, QPointF(7, 9));
  }
};

QTEST_MAIN(CanvasTest)
#include "canvas_test.moc"
