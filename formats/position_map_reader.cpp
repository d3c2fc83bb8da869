/*
 * Rebuilds a profile from a position-map image and accepts it only if the image is exactly a
 * position map. It checks the size first and then decodes one point from column 0 of each row,
 * taking the bottom row first. It re-encodes those points with PositionMap and compares every
 * pixel, so any stray value is refused, and the message names the first pixel that differs.
 */
#include "formats/position_map_reader.h"

#include <algorithm>
#include <cstddef>

namespace korvel {
namespace {

PositionMapResult Refuse(std::string reason) { return PositionMapResult{{}, "not a position map: " + std::move(reason)}; }

std::string Channels(Rgb c) {
  return std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B);
}

}  // namespace

std::optional<std::string> PositionMapSizeProblem(int width, int height) {
  if (width != kColumns) return "not a position map: " + std::to_string(width) + " pixels wide, expected 64";
  if (height < 1 || height > kMaxPoints) return "not a position map: " + std::to_string(height) + " rows, expected 1 to 64";
  return std::nullopt;
}

PositionMapResult ProfileFromPositionMap(int width, int height, std::span<const Rgb> pixels) {
  if (std::optional<std::string> problem = PositionMapSizeProblem(width, height)) return PositionMapResult{{}, std::move(problem)};
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return Refuse("the pixel data does not fill " + std::to_string(width) + " x " + std::to_string(height));

  std::vector<ProfilePoint> points(static_cast<std::size_t>(height));
  for (int r = 0; r < height; ++r) {
    // Row height-1-r is the r-th row up from the bottom; for example, with height 3 and r 0 this
    // is row 2, pixel index 2 * kColumns.
    const Rgb axis = pixels[static_cast<std::size_t>(height - 1 - r) * kColumns];
    // A red below 128 has no X; 0 stands in so that the comparison below reports the pixel.
    points[static_cast<std::size_t>(r)] = ProfilePoint{static_cast<int16_t>(std::max(axis.R - 128, 0)), axis.B};
  }

  const Texture expected = PositionMap(points);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] != expected.Pixels[i]) {
      // The flat index splits into column and row; for example, index 130 with 64 columns is pixel
      // (2, 2).
      const std::string where = std::to_string(i % kColumns) + ", " + std::to_string(i / kColumns);
      return Refuse("pixel (" + where + ") is " + Channels(pixels[i]) + ", expected " + Channels(expected.Pixels[i]));
    }
  return PositionMapResult{std::move(points), std::nullopt};
}

}  // namespace korvel
