/*
 * Plots one-pixel lines by the integer error-term method, then uses it for the floor redraw: both
 * buffers cleared to opaque black, each segment drawn in yellow on the preview, and the texture
 * packed into the second buffer row by row.
 */
#include "floor.h"

#include <algorithm>
#include <cstdlib>

namespace korvel::bench {

void DrawLine(PixelBuffer& buffer, ProfilePoint from, ProfilePoint to, uint32_t colour) {
  const int dx = std::abs(to.X - from.X);
  // dy is kept negative so one error term serves every slope and direction.
  const int dy = -std::abs(to.Y - from.Y);
  const int stepX = from.X < to.X ? 1 : -1;
  const int stepY = from.Y < to.Y ? 1 : -1;
  int error = dx + dy;
  int x = from.X;
  int y = from.Y;
  for (;;) {
    // Off-buffer pixels are skipped but the walk continues, so the line still ends at its end
    // point.
    if (x >= 0 && y >= 0 && x < buffer.Width && y < buffer.Height)
      buffer.Pixels[static_cast<size_t>(y) * static_cast<size_t>(buffer.Width) + static_cast<size_t>(x)] = colour;
    if (x == to.X && y == to.Y) break;
    const int twice = 2 * error;
    // On a diagonal step both tests pass and x and y move together.
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void DrawFloor(PixelBuffer& preview, PixelBuffer& textureImage, const std::vector<Segment>& segments,
               const Texture& texture) {
  constexpr uint32_t black = 0xff000000u;
  constexpr uint32_t yellow = 0xffffff00u;
  std::fill(preview.Pixels.begin(), preview.Pixels.end(), black);
  std::fill(textureImage.Pixels.begin(), textureImage.Pixels.end(), black);
  for (const Segment& segment : segments) DrawLine(preview, segment.From, segment.To, yellow);
  for (int row = 0; row < texture.Height; ++row) {
    // Rows advance by the buffer's width, so the texture must fit inside textureImage.
    uint32_t* line = textureImage.Pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(textureImage.Width);
    for (int column = 0; column < texture.Width; ++column) {
      const Rgb pixel = texture.At(column, row);
      // Opaque ARGB: alpha comes from black, red in bits 16 to 23.
      line[column] = black | static_cast<uint32_t>(pixel.R) << 16 | static_cast<uint32_t>(pixel.G) << 8 | pixel.B;
    }
  }
}

}  // namespace korvel::bench
