#include "preview/surface_renderer.h"

#include "preview/cpu_renderer.h"

namespace korvel {

std::unique_ptr<SurfaceRenderer> MakeSurfaceRenderer() { return std::make_unique<CpuRenderer>(); }

}  // namespace korvel
