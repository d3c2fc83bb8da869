#pragma once
// The GPU render path: the position map's own vertex shader (preview/shaders/) on an offscreen OpenGL
// context, drawing into a framebuffer object that is read back into the picture. An 8-bit map is drawn
// by position_map.vert; a draw grid is uploaded as a float map of its own size and drawn by
// position_map_grid.vert.

#include <functional>
#include <memory>

#include "preview/surface_renderer.h"

class QOpenGLShaderProgram;

namespace korvel {

// Sets the uniforms of the preview's shaders (preview/shaders/): the map on texture unit 0, the camera
// and lighting.h's lights. The program must be bound.
void SetSceneUniforms(QOpenGLShaderProgram& program, const Camera& camera);

// Whether an OpenGL renderer string names a rasteriser that runs on the processor (Mesa's llvmpipe,
// softpipe, swrast; SwiftShader).
bool IsSoftwareOpenGl(const QString& renderer);

class GpuRenderer final : public SurfaceRenderer {
 public:
  enum class Software { Accept, Refuse };
  // Null where no OpenGL 3.3 core context can be made (no display, no driver), the shaders do not build
  // on it, or it is software OpenGL and that is refused: the CPU path draws then.
  static std::unique_ptr<GpuRenderer> Create(Software software = Software::Accept);
  ~GpuRenderer() override;

  QImage Render(const Texture& map, const OrbitView& view, QSize size) override;
  // The context's GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  QString OpenGlRenderer() const;
  QImage Render(const DrawGrid& grid, const OrbitView& view, QSize size) override;
  QString Name() const override { return QStringLiteral("GPU"); }

 private:
  struct Gl;
  explicit GpuRenderer(std::unique_ptr<Gl> gl);
  // The frame around a draw: the target cleared, `draw` run with the context current, the picture read.
  QImage Frame(QSize size, const std::function<void()>& draw);
  std::unique_ptr<Gl> gl_;
};

}  // namespace korvel
