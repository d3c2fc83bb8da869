/*
 * Links the GPU path directly, creating the renderer without loading any module.
 */
#include "preview/gpu_path.h"

namespace korvel {

std::unique_ptr<SurfaceRenderer> MakeGpuRenderer(GpuRenderer::Software software) { return GpuRenderer::Create(software); }

}  // namespace korvel
