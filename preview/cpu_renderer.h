#pragma once
// The CPU render path: a z-buffered rasteriser of the shared scene. It runs
// wherever no GL context can be made and is the reference the GPU picture is
// checked against.

#include <QVector3D>
#include <vector>

#include "preview/surface_renderer.h"

namespace korvel {

class CpuRenderer final : public SurfaceRenderer {
 public:
  QImage Render(const Texture& map, const OrbitView& view, QSize size) override;
  QImage Render(const DrawGrid& grid, const OrbitView& view, QSize size) override;
  QString Name() const override { return QStringLiteral("CPU"); }

  // A vertex on the screen: position in 1/256 pixels, depth, and the attributes
  // divided by w so they interpolate perspective-correctly, as a GPU
  // interpolates them.
  struct ScreenVertex {
    int64_t X = 0;
    int64_t Y = 0;
    float Depth = 0;
    float InverseW = 0;
    QVector3D NormalOverW;
    QVector3D ToEyeOverW;
  };

 private:
  void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

  // Kept between frames so a frame allocates nothing once the size settles.
  std::vector<ScreenVertex> vertices_;
  std::vector<float> depth_;
  QImage image_;
};

}  // namespace korvel
