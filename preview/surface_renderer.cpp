#include "preview/surface_renderer.h"

#include "preview/cpu_renderer.h"
#include "preview/gpu_renderer.h"

namespace korvel {

// A software OpenGL runs the vertex shader on this processor, and there the CPU path's own rasteriser is
// faster for every map bench/preview_bench.cpp draws (20 times for a dense one).
std::unique_ptr<SurfaceRenderer> MakeSurfaceRenderer() {
  if (std::unique_ptr<GpuRenderer> gpu = GpuRenderer::Create(GpuRenderer::Software::Refuse)) return gpu;
  return std::make_unique<CpuRenderer>();
}

}  // namespace korvel
