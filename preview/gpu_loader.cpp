// The editor's GPU path: the module korvel-gl's, loaded the first time the preview tries it (gpu_path.h).
#include "modules/module_loader.h"
#include "preview/gpu_path.h"

namespace korvel {

std::unique_ptr<SurfaceRenderer> MakeGpuRenderer(GpuRenderer::Software software) {
  static const LoadedModule module = LoadModule("GPU", KORVEL_GL_MODULE, "korvel_gpu_renderer");
  if (module.Entry == nullptr) return nullptr;
  return std::unique_ptr<SurfaceRenderer>(reinterpret_cast<decltype(&korvel_gpu_renderer)>(module.Entry)(software));
}

}  // namespace korvel
