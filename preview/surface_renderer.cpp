#include "preview/surface_renderer.h"

#include "preview/cpu_renderer.h"
#include "preview/gpu_renderer.h"

namespace korvel {

std::unique_ptr<SurfaceRenderer> MakeSurfaceRenderer() {
  if (std::unique_ptr<GpuRenderer> gpu = GpuRenderer::Create()) return gpu;
  return std::make_unique<CpuRenderer>();
}

}  // namespace korvel
