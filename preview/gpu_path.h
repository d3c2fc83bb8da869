#pragma once
// The preview's way to the GPU path. Every program links the path itself (gpu_path.cpp) but the editor:
// its binary loads it from the module korvel-gl the first time the preview tries it (gpu_loader.cpp), so
// Qt's OpenGL library costs its start-up nothing. This is what the module hands over.

#include <memory>

#include "preview/gpu_renderer.h"

namespace korvel {

// GpuRenderer::Create's renderer, or null where it cannot draw here or the module cannot be loaded: the
// CPU path draws then.
std::unique_ptr<SurfaceRenderer> MakeGpuRenderer(GpuRenderer::Software software);

}  // namespace korvel

// The module's one exported symbol: MakeGpuRenderer's renderer, owned by the caller.
extern "C" korvel::SurfaceRenderer* korvel_gpu_renderer(korvel::GpuRenderer::Software software);
