/*
 * Starts the editor window through StartUp for UI tests and replaces its outside effects with
 * observers: the store's Beep and the form's ShowWarning and EndProgram hooks only count or
 * record. Editor owns the module and the window built from it, and offers clicks and keys on the
 * profile canvas plus reads of the points, list rows, canvas pixels and control states. The free
 * helpers compute the expected pixels to compare against: a radius 3 circle, the core's texture of
 * the current points, and a wrapped label's text area.
 */
#pragma once
// The real editor window, started as the program starts it, with its outside effects observed.

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <vector>

#include "geometry/texture.h"
#include "ui/canvas.h"
#include "ui/form1.h"
#include "ui/list_box.h"
#include "ui/module1.h"

namespace korvel::test {

inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kYellow = qRgb(255, 255, 0);
inline constexpr QRgb kRed = qRgb(255, 0, 0);

// A profile's points in order.
using Profile = std::vector<ProfilePoint>;

// module is declared before form, so form is destroyed first and never outlives the module it was
// started from.
struct Editor {
  Module1 module;
  std::unique_ptr<Form1> form;
  int beeps = 0;
  int quits = 0;
  QStringList warnings;

  // The hooks are set only after StartUp returns, so effects during start-up are not counted. A
  // window that never shows only logs a warning, and the test goes on. With startToWork false,
  // Command8 is not clicked.
  explicit Editor(bool startToWork = true) {
    form = StartUp(module);
    module.Profile.Beep = [this] { ++beeps; };
    form->ShowWarning = [this](const QString&, const QString& text) { warnings.append(text); };
    form->EndProgram = [this] { ++quits; };
    if (!QTest::qWaitForWindowExposed(form.get())) qWarning("editor window was not exposed");
    if (startToWork) QTest::mouseClick(form->Command8, Qt::LeftButton);
  }

  ProfileStore& Store() { return module.Profile; }

  // x and y are in Picture2's own coordinates; mouseClick sends both a press and a release.
  void Press(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(form->Picture2, button, modifiers, QPoint(x, y));
  }

  // A key typed while the given control has the focus.
  void Key(QWidget* focus, int key, Qt::KeyboardModifiers modifiers = {}) {
    // The window is activated and the control focused first, so handlers that look at focus see
    // the same state as a user's key press.
    form->activateWindow();
    focus->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }

  Profile Points() {
    // Copied into a vector so that two profiles compare by value.
    const auto points = ProfilePoints(module.Profile);
    return {points.begin(), points.end()};
  }

  // A press at a position between pixels, as a scaled screen can deliver.
  void PressAt(QPointF position, Qt::MouseButton button = Qt::LeftButton) {
    // Only a press is sent, with no release, delivered synchronously. The fractional position
    // reaches the canvas unrounded, e.g. (61.4, 53.6).
    QMouseEvent press(QEvent::MouseButtonPress, position, form->Picture2->mapToGlobal(position), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form->Picture2, &press);
  }

  void AddPoints(std::initializer_list<QPoint> points) {
    // Each point is one left click on the canvas, made in the order given.
    for (const QPoint& point : points) Press(point.x(), point.y());
  }

  void Choose(int row) { form->List1->setCurrentRow(row); }

  QStringList ListTexts() const {
    QStringList texts;
    // Reads the rows in order, so index 2 is the third row.
    for (int row = 0; row < form->List1->count(); ++row) texts.append(form->List1->item(row)->text());
    return texts;
  }

  QRgb ProfilePixel(int x, int y) const { return form->Picture2->Image().pixel(x, y); }

  // Every pixel of the profile canvas in the given colour.
  QList<QPoint> ProfilePixelsOf(QRgb color) const {
    QList<QPoint> found;
    const QImage& image = form->Picture2->Image();
    // Scans row by row, so the pixels come out sorted by y, then by x.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == color) found.append(QPoint(x, y));
    return found;
  }

  QColor Label1Color() const { return form->Label1->palette().color(QPalette::WindowText); }

  bool SelectionControlsEnabled() const {
    // Neither check is the negation of the other: if some controls are enabled and others are not,
    // both return false.
    return form->Frame1->isEnabled() && form->HScroll1->isEnabled() && form->VScroll1->isEnabled();
  }
  bool SelectionControlsDisabled() const {
    return !form->Frame1->isEnabled() && !form->HScroll1->isEnabled() && !form->VScroll1->isEnabled();
  }
};

// The midpoint circle of radius 3 around a point.
inline QList<QPoint> CirclePixels(QPoint center) {
  // Sixteen offsets. For the centre (50, 60) the first pixel is (53, 60) and the last is (53, 59).
  const QPoint offsets[] = {{3, 0},  {3, 1},   {2, 2},   {1, 3},  {0, 3},  {-1, 3},  {-2, 2}, {-3, 1},
                            {-3, 0}, {-3, -1}, {-2, -2}, {-1, -3}, {0, -3}, {1, -3}, {2, -2}, {3, -1}};
  QList<QPoint> pixels;
  for (const QPoint& offset : offsets) pixels.append(center + offset);
  return pixels;
}

// The texture canvas compared pixel by pixel with the core's texture of the current profile.
inline bool TextureCanvasMatchesCore(const Editor& editor, QString* why) {
  const Texture expected = PositionMap(ProfilePoints(editor.module.Profile));
  const QImage& image = editor.form->Picture1->Image();
  // The canvas must be 64 pixels wide and as tall as the texture. If not, why receives both sizes
  // and the pixels are not compared. why must not be null.
  if (editor.form->Picture1->DrawingWidth() != 64 || editor.form->Picture1->DrawingHeight() != expected.Height) {
    *why = QStringLiteral("canvas %1x%2, texture 64x%3")
               .arg(editor.form->Picture1->DrawingWidth())
               .arg(editor.form->Picture1->DrawingHeight())
               .arg(expected.Height);
    return false;
  }
  // Stops at the first differing pixel and reports it as column, then row.
  for (int row = 0; row < expected.Height; ++row) {
    for (int column = 0; column < 64; ++column) {
      const Rgb want = expected.At(column, row);
      if (image.pixel(column, row) != qRgb(want.R, want.G, want.B)) {
        *why = QStringLiteral("pixel (%1, %2) differs").arg(column).arg(row);
        return false;
      }
    }
  }
  return true;
}

// Where a word-wrapped label's text lands, in the label's own coordinates.
inline QRect WrappedTextRect(const QLabel& label) {
  // Measures with the label's own font, contents rectangle and alignment plus word wrap, so the
  // rectangle matches where the label draws its text.
  return QFontMetrics(label.font())
      .boundingRect(label.contentsRect(), Qt::TextWordWrap | label.alignment(), label.text());
}

}  // namespace korvel::test
