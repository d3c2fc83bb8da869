/*
 * Draws lines and circles into an RGB32 image sized in pixels, set directly or from twips through
 * a pixel scale. The image is created only when needed, so a canvas that never drew is reported
 * and painted as plain background. Line and Circle update a current position that LineTo continues
 * from. Resize keeps the part of the old drawing that still fits. ShownImage and painting lay an
 * optional underlay under the background-coloured pixels.
 */
#include "ui/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "geometry/numeric.h"

namespace korvel {

// paintEvent fills or draws the whole area every time, so Qt need not erase the widget first.
Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

// The canvas keeps its size in pixels, and later twip sizes are divided by the new scale.
void Canvas::SetPixelScale(double twipsPerPixelX, double twipsPerPixelY) {
  twipsPerPixelX_ = twipsPerPixelX;
  twipsPerPixelY_ = twipsPerPixelY;
  Resize(width(), height());
}

// Rounds half to even: at 15 twips per pixel, 1500 twips gives 100 pixels, 1522.5 gives 102 (from
// 101.5) and 1507.5 gives 100 (from 100.5).
void Canvas::SetWidthTwips(float twips) { Resize(static_cast<int>(RoundHalfEven(twips / twipsPerPixelX_)), height_); }

void Canvas::SetHeightTwips(float twips) { Resize(width_, static_cast<int>(RoundHalfEven(twips / twipsPerPixelY_))); }

void Canvas::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Without an image, only the size is recorded, and the image is filled at the new size when it
  // is created.
  if (!image_.isNull() && (width != width_ || height != height_)) {
    // The overlapping part of the old drawing survives; new area gets the background.
    QImage resized = Filled(width, height, back_);
    // When 200 by 100 shrinks to 150 by 120, rows 0 to 99 keep their first 600 bytes (150 pixels).
    // Rows 100 to 119 stay background.
    const int keptRows = std::min(resized.height(), height_);
    const int keptBytes = std::min(width, width_) * 4;
    for (int y = 0; y < keptRows; ++y) std::copy_n(image_.constScanLine(y), keptBytes, resized.scanLine(y));
    image_ = std::move(resized);
    // A zero width or height gives a null image, which leaves bits_ null.
    bits_ = image_.isNull() ? nullptr : image_.bits();
    stride_ = image_.bytesPerLine();
  }
  width_ = width;
  height_ = height;
  resize(width, height);
  Touch();
}

QImage Canvas::Filled(int width, int height, QRgb color) {
  // One row filled by hand, then copied: QImage::fill would run the toolkit's AVX fill, which slows later sin/cos.
  QImage image(width, height, QImage::Format_RGB32);
  // A zero or failed size returns the null image before any row is touched.
  if (image.isNull()) return image;
  std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(0)), width, color);
  for (int y = 1; y < height; ++y) std::memcpy(image.scanLine(y), image.constScanLine(0), static_cast<size_t>(width) * 4);
  return image;
}

void Canvas::Materialize() {
  image_ = Filled(width_, height_, back_);
  bits_ = image_.isNull() ? nullptr : image_.bits();
  stride_ = image_.bytesPerLine();
}

// A canvas with no image hands out a fresh background image and still creates none of its own.
QImage Canvas::Image() const {
  if (image_.isNull()) return Filled(width_, height_, back_);
  // The live image is returned shared, and handedOut_ records that it has been.
  handedOut_ = true;
  return image_;
}

void Canvas::SetBackColor(QRgb color) {
  // Setting the same colour again does not clear the drawing.
  if (color == back_) return;
  back_ = color;
  Clear();
}

void Canvas::Clear() {
  // One row filled by hand, then copied, as in Filled. A canvas that never drew is all background already.
  if (!image_.isNull()) {
    Detach();
    std::fill_n(reinterpret_cast<QRgb*>(bits_), width_, back_);
    for (int y = 1; y < height_; ++y) std::memcpy(bits_ + y * stride_, bits_, static_cast<size_t>(width_) * 4);
  }
  // Clearing also moves the current position back to the origin for LineTo.
  currentX_ = 0;
  currentY_ = 0;
  Touch();
}

void Canvas::LineTo(int x, int y, QRgb color) { Line(currentX_, currentY_, x, y, color); }

void Canvas::Line(int x1, int y1, int x2, int y2, QRgb color) {
  // Bresenham; both end points are drawn, and pixels off the image are skipped.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  Detach();
  int x = x1;
  int y = y1;
  // When both end points pass Inside, the pixels are written straight into the rows. Otherwise
  // each one goes through Plot.
  const bool inside = Inside(x1, y1) && Inside(x2, y2);
  for (;;) {
    if (inside) {
      reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = color;
    } else {
      Plot(x, y, color);
    }
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
  // The end point becomes the current position, so repeated LineTo calls draw one connected path.
  currentX_ = x2;
  currentY_ = y2;
  Touch();
}

void Canvas::Circle(int centerX, int centerY, int radius, QRgb color) {
  // Midpoint circle: one octant computed, mirrored into the other seven.
  int x = radius;
  int y = 0;
  int decision = 1 - radius;
  Detach();
  while (y <= x) {
    Plot(centerX + x, centerY + y, color);
    Plot(centerX - x, centerY + y, color);
    Plot(centerX + x, centerY - y, color);
    Plot(centerX - x, centerY - y, color);
    Plot(centerX + y, centerY + x, color);
    Plot(centerX - y, centerY + x, color);
    Plot(centerX + y, centerY - x, color);
    Plot(centerX - y, centerY - x, color);
    ++y;
    if (decision < 0) {
      decision += 2 * y + 1;
    } else {
      --x;
      decision += 2 * (y - x) + 1;
    }
  }
  currentX_ = centerX;
  currentY_ = centerY;
  Touch();
}

void Canvas::SetUnderlay(const QImage& underlay) {
  // Converting to RGB32 lets ShownImage read the underlay's rows as QRgb, just like the canvas's
  // rows.
  underlay_ = underlay.isNull() ? QImage() : underlay.convertToFormat(QImage::Format_RGB32);
  update();
}

QImage Canvas::ShownImage() const {
  QImage shown = Image();
  // Writing to the shared copy through scanLine detaches it, so the canvas's own image is left
  // unchanged. Only the overlap of the two sizes is merged.
  if (underlay_.isNull() || shown.isNull()) return shown;
  const int width = std::min(width_, underlay_.width());
  for (int y = 0; y < std::min(height_, underlay_.height()); ++y) {
    auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
    const auto* under = reinterpret_cast<const QRgb*>(underlay_.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (line[x] == back_) line[x] = under[x];
  }
  return shown;
}

void Canvas::paintEvent(QPaintEvent*) {
  updatePending_ = false;
  if (width_ == 0 || height_ == 0) return;
  QPainter painter(this);
  // With nothing drawn and no underlay, a plain fill paints the widget without creating any image.
  if (image_.isNull() && underlay_.isNull())
    painter.fillRect(0, 0, width_, height_, QColor::fromRgb(back_));
  else
    painter.drawImage(0, 0, underlay_.isNull() ? image_ : ShownImage());
}

void Canvas::mousePressEvent(QMouseEvent* event) {
  // The position is given in the widget's own coordinates.
  emit MouseDown(event->button(), event->modifiers(), event->position());
  event->accept();
}

}  // namespace korvel
