#include "preview/surface_renderer.h"

#include <filesystem>
#include <system_error>

#include "preview/cpu_renderer.h"
#include "preview/gpu_path.h"

namespace korvel {

namespace {

// Hardware OpenGL reaches its device through a DRI node or NVIDIA's own. Without either a context could only
// be software, which is refused anyway; learning that by making one loads the driver, a third of a second.
bool GraphicsDeviceAvailable() {
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidiactl", error);
}

}  // namespace

// A software OpenGL runs the vertex shader on this processor, and there the CPU path's own rasteriser is
// faster for every map bench/preview_bench.cpp draws (20 times for a dense one).
std::unique_ptr<SurfaceRenderer> MakeSurfaceRenderer() {
  if (GraphicsDeviceAvailable())
    if (std::unique_ptr<SurfaceRenderer> gpu = MakeGpuRenderer(GpuRenderer::Software::Refuse)) return gpu;
  return std::make_unique<CpuRenderer>();
}

}  // namespace korvel
