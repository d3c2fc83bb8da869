#pragma once
// The "Shaded preview" window: the surface a position map or a surface grid describes, lit, orbited with
// the mouse.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <memory>

#include "geometry/texture.h"
#include "geometry/surface_grid.h"
#include "preview/draw_grid.h"
#include "preview/orbit_camera.h"
#include "preview/surface_renderer.h"
#include "preview/viewed_surface.h"

namespace korvel {

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  // A top-level window of its own, also when it has a parent (which only ties their lifetimes).
  explicit PreviewWindow(QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Shows the surface of this map from now on; the picture follows at the next paint.
  void SetMap(Texture map);
  // Shows a grid's exact surface from now on, reduced for drawing once here (draw_grid.h).
  void SetSurface(const SurfaceGrid& grid);
  // Either of the two, as ViewedSurfaceOf picked it.
  void SetSurface(const ViewedSurface& surface);
  void ResetView();
  const OrbitView& View() const { return view_; }
  // The picture of the current map and view at the window's size, drawn now if it is out of date.
  const QImage& Picture();
  // Whether the window shows the hint instead of a picture (fewer than two points).
  bool ShowsHint() const { return showsGrid_ ? grid_.Rows < 2 : map_.Height < 2; }
  QString RendererName() const { return renderer_->Name(); }

  static constexpr QSize kDefaultSize{481, 553};
  static constexpr float kDegreesPerPixel = 0.5f;  // drag
  static constexpr float kZoomPerWheelStep = 1.15f;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetView(const OrbitView& view);

  std::unique_ptr<SurfaceRenderer> renderer_;
  Texture map_;
  DrawGrid grid_;
  bool showsGrid_ = false;
  OrbitView view_;
  QImage picture_;
  bool stale_ = true;
  QPoint dragFrom_;
  bool dragging_ = false;
};

}  // namespace korvel
