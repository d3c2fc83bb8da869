#pragma once
// A render path of the shaded preview: the surface a position map or a surface
// grid describes, lit, seen from an orbit view. Every path builds the same scene
// (surface_mesh.h, draw_grid.h, orbit_camera.h, lighting.h), so their pictures
// agree.

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

#include "geometry/texture.h"
#include "preview/draw_grid.h"
#include "preview/orbit_camera.h"

namespace korvel {

class SurfaceRenderer {
 public:
  virtual ~SurfaceRenderer() = default;
  // A picture of `size` (RGB32, top row first): the plain background, with the
  // surface drawn over it when the map has at least two rows.
  virtual QImage Render(const Texture& map, const OrbitView& view, QSize size) = 0;
  // The same for a draw grid (draw_grid.h): drawn when it has at least two rows.
  virtual QImage Render(const DrawGrid& grid, const OrbitView& view, QSize size) = 0;
  // "GPU" or "CPU", for the window's tooltip and the benchmark.
  virtual QString Name() const = 0;
};

// The GPU path when a hardware OpenGL context can be made here, the CPU path otherwise.
std::unique_ptr<SurfaceRenderer> MakeSurfaceRenderer();

}  // namespace korvel
