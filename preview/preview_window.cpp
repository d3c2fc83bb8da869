/*
 * A preview widget that redraws lazily. SetMap and SetSurface choose what is shown, and mouse,
 * wheel and key events derive a new OrbitView through SetView. Each of these marks the picture
 * stale and schedules a paint. paintEvent draws the hint, or the picture from Picture, which
 * renders through the renderer made at construction only when stale or resized.
 */
#include "preview/preview_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>
#include <utility>
#include <variant>

#include "preview/lighting.h"

namespace korvel {

// The renderer is made once, here, so the tooltip names the path that draws every later picture.
PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window), renderer_(MakeSurfaceRenderer()) {
  setWindowTitle(QStringLiteral("Shaded preview"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 64);
  resize(kDefaultSize);
  setToolTip(QStringLiteral("Drag to orbit, wheel to zoom, R, Home or a double-click to reset the view, Ctrl+W to "
                            "close (%1 rendering)")
                 .arg(renderer_->Name()));
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::SetMap(Texture map) {
  map_ = std::move(map);
  // The flag picks which of map_ and grid_ Picture and ShowsHint read; the other keeps its last
  // value.
  showsGrid_ = false;
  stale_ = true;
  update();
}

void PreviewWindow::SetSurface(const SurfaceGrid& grid) {
  // The grid is reduced for drawing once, here, rather than on every paint.
  grid_ = SurfaceDrawGrid(grid);
  showsGrid_ = true;
  stale_ = true;
  update();
}

void PreviewWindow::SetSurface(const ViewedSurface& surface) {
  if (const auto* map = std::get_if<Texture>(&surface))
    SetMap(*map);
  else
    SetSurface(std::get<SurfaceGrid>(surface));
}

void PreviewWindow::ResetView() { SetView(OrbitView{}); }

void PreviewWindow::SetView(const OrbitView& view) {
  // An unchanged view returns early, so a drag or wheel that only hits a clamp causes no repaint.
  if (view == view_) return;
  view_ = view;
  stale_ = true;
  update();
}

const QImage& PreviewWindow::Picture() {
  // Also re-renders when the cached picture was made at a different size than the window now has.
  if (stale_ || picture_.size() != size()) {
    picture_ = showsGrid_ ? renderer_->Render(grid_, view_, size()) : renderer_->Render(map_, view_, size());
    stale_ = false;
  }
  return picture_;
}

void PreviewWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (ShowsHint()) {
    painter.fillRect(rect(), QColor(PixelOf(kBackgroundColour)));
    painter.setPen(QColor(220, 220, 220));
    painter.drawText(rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Draw at least two points to see the surface."));
    return;
  }
  // Drawn unscaled at the origin, since Picture renders at the window's own size.
  painter.drawImage(0, 0, Picture());
}

void PreviewWindow::resizeEvent(QResizeEvent*) { stale_ = true; }

void PreviewWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  dragFrom_ = event->position().toPoint();
}

void PreviewWindow::mouseMoveEvent(QMouseEvent* event) {
  // No release handler resets dragging_, so a move without the left button held ends the drag
  // here.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    dragging_ = false;
    return;
  }
  const QPoint to = event->position().toPoint();
  const QPoint moved = to - dragFrom_;
  // The anchor moves with every event, so each step turns by its own delta: 10 pixels right gives
  // yaw -5 degrees.
  dragFrom_ = to;
  // Dragging right turns the surface to the right; dragging down tips its top towards the viewer.
  SetView(Orbited(view_, -kDegreesPerPixel * static_cast<float>(moved.x()),
                  kDegreesPerPixel * static_cast<float>(moved.y())));
}

void PreviewWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ResetView();
}

void PreviewWindow::wheelEvent(QWheelEvent* event) {
  // One notch up (120) is one step: factor 1.15, so Distance is divided by 1.15. Half a notch
  // gives 1.15^0.5.
  const float steps = static_cast<float>(event->angleDelta().y()) / 120.0f;  // one notch is 120
  if (steps != 0) SetView(Zoomed(view_, std::pow(kZoomPerWheelStep, steps)));
  // Accepted even with no vertical steps, so the event is not passed on to the parent.
  event->accept();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_R || event->key() == Qt::Key_Home) {
    ResetView();
    return;
  }
  if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
    close();
    return;
  }
  // Any other key goes to QWidget's default handling.
  QWidget::keyPressEvent(event);
}

}  // namespace korvel
