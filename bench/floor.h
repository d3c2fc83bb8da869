#pragma once
// The least a redraw can do: the finished segment list and texture put into plain pixel buffers.
// The window's redraw is measured against this in the same run.

#include <cstdint>
#include <vector>

#include "geometry/texture.h"
#include "geometry/wireframe.h"

namespace korvel::bench {

struct PixelBuffer {
  PixelBuffer(int width, int height)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * static_cast<size_t>(height)) {}
  int Width;
  int Height;
  std::vector<uint32_t> Pixels;
};

// One-pixel line, both end points drawn, pixels off the buffer skipped.
void DrawLine(PixelBuffer& buffer, ProfilePoint from, ProfilePoint to, uint32_t colour);

// Clears both buffers, draws every segment and copies the texture in row by row.
void DrawFloor(PixelBuffer& preview, PixelBuffer& textureImage, const std::vector<Segment>& segments,
               const Texture& texture);

}  // namespace korvel::bench
