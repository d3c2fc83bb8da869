/*
 * A hand-painted time bar: a groove mapped linearly from start_ to end_, second ticks with labels,
 * keyframe diamonds and a line at the current time. SetRange, SetKeyframes and SetTime only store
 * values and repaint; time_ changes only through SetTime. A left press or drag emits TimeChosen,
 * snapped to a keyframe within five pixels, else to a whole frame at fps_.
 */
#include "ui/time_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace korvel {
namespace {

constexpr int kSide = 10;         // room beside the groove for half a keyframe mark
constexpr int kSnapPixels = 5;    // a press this near a keyframe chooses the keyframe's own time
constexpr int kMarkRadius = 5;

}  // namespace

TimeSlider::TimeSlider(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setToolTip(QStringLiteral("Click or drag to choose the time; keyframes are the diamonds"));
}

void TimeSlider::SetRange(double start, double end) {
  start_ = start;
  // Keeps end at least 1e-6 past start, so XOf never divides by zero; an empty or reversed range
  // becomes a tiny one.
  end_ = std::max(end, start + 1e-6);
  update();
}

void TimeSlider::SetKeyframes(std::vector<double> times) {
  keyframes_ = std::move(times);
  update();
}

void TimeSlider::SetTime(double time) {
  time_ = time;
  update();
}

QSize TimeSlider::sizeHint() const { return {560, fontMetrics().height() + 30}; }

QSize TimeSlider::minimumSizeHint() const { return {200, sizeHint().height()}; }

// Inset kSide on both sides so the diamonds at the ends are drawn whole.
QRect TimeSlider::Groove() const { return {kSide, 8, width() - 2 * kSide, 12}; }

double TimeSlider::XOf(double time) const {
  const QRect groove = Groove();
  // Example: range 0 to 4 s and width 420 give a groove from 10 to 410; 1 s maps to x = 10 + 0.25
  // * 400 = 110.
  return groove.left() + (time - start_) / (end_ - start_) * groove.width();
}

double TimeSlider::TimeAt(int x) const {
  for (const double keyframe : keyframes_)
    if (std::abs(XOf(keyframe) - x) <= kSnapPixels) return keyframe;
  const QRect groove = Groove();
  // max(1, ...) guards a widget 20 pixels wide or less, whose groove width is zero or negative.
  const double time = start_ + (x - groove.left()) / static_cast<double>(std::max(1, groove.width())) * (end_ - start_);
  // Example at 24 fps: 1.23 s times 24 is 29.52, rounded to 30, giving 1.25 s. The second clamp
  // catches a rounded frame past an end that is not a whole frame.
  const double frame = std::round(std::clamp(time, start_, end_) * fps_) / fps_;
  return std::clamp(frame, start_, end_);
}

void TimeSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit TimeChosen(TimeAt(event->position().toPoint().x()));
}

void TimeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    const double time = TimeAt(event->position().toPoint().x());
    // Compared with the last time given to SetTime, so dragging within one frame emits nothing.
    if (time != time_) emit TimeChosen(time);
  }
}

void TimeSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  const QRect groove = Groove();
  painter.setPen(colours.color(QPalette::Mid));
  painter.setBrush(colours.color(QPalette::Base));
  painter.drawRoundedRect(groove, 3, 3);

  // A tick each second, labelled while the labels have room.
  const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("00.0 s")) + 8;
  const double seconds = end_ - start_;
  // Example: labels 50 pixels wide, 10 seconds over a 400-pixel groove: 10 * 50 / 400 = 1.25,
  // rounded up to a tick every 2 s, so labels never overlap.
  const double every = std::max(1.0, std::ceil(seconds * labelWidth / std::max(1, groove.width())));
  painter.setPen(colours.color(QPalette::WindowText));
  // Starts at the first multiple of every at or after start; the 1e-9 keeps a tick exactly at end
  // despite rounding error.
  for (double t = std::ceil(start_ / every) * every; t <= end_ + 1e-9; t += every) {
    const int x = static_cast<int>(std::lround(XOf(t)));
    painter.drawLine(x, groove.bottom() + 2, x, groove.bottom() + 6);
    const QString label = QString::number(t, 'g', 4) + QStringLiteral(" s");
    // Held inside the widget, so the first and last labels show too.
    const int left = std::clamp(x - labelWidth / 2, 0, std::max(0, width() - labelWidth));
    painter.drawText(QRect(left, groove.bottom() + 7, labelWidth, fontMetrics().height()),
                     Qt::AlignHCenter | Qt::AlignTop, label);
  }

  // Keyframes as diamonds on the groove.
  painter.setPen(colours.color(QPalette::Shadow));
  painter.setBrush(QColor(230, 180, 30));
  // QRect::center rounds down to a whole pixel; the half pixel moves the antialiased diamonds
  // toward the groove's true middle.
  const double middle = groove.center().y() + 0.5;
  for (const double keyframe : keyframes_) {
    const double x = XOf(keyframe);
    QPainterPath diamond;
    diamond.moveTo(x, middle - kMarkRadius);
    diamond.lineTo(x + kMarkRadius, middle);
    diamond.lineTo(x, middle + kMarkRadius);
    diamond.lineTo(x - kMarkRadius, middle);
    diamond.closeSubpath();
    painter.drawPath(diamond);
  }

  // The current time as a line through the groove.
  const double x = XOf(std::clamp(time_, start_, end_));
  painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
  painter.drawLine(QPointF(x, groove.top() - 6), QPointF(x, groove.bottom() + 2));
}

}  // namespace korvel
