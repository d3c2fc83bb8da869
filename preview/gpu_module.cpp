/*
 * Exports MakeGpuRenderer's renderer across the module boundary as a raw pointer.
 */
#include "preview/gpu_path.h"

extern "C" __attribute__((visibility("default"))) korvel::SurfaceRenderer* korvel_gpu_renderer(
    korvel::GpuRenderer::Software software) {
  return korvel::MakeGpuRenderer(software).release();
}
