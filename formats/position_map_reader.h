#pragma once
// Rebuilds a profile from the pixels of its position-map texture, accepting only an exact position map.
// Standard library only (the fuzz build uses it).

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/texture.h"
#include "model/profile.h"

namespace korvel {

// Either the profile (Error empty) or why the pixels are not a position map.
struct PositionMapResult {
  std::vector<ProfilePoint> Points;
  std::optional<std::string> Error;
  bool Ok() const { return !Error.has_value(); }
};

// Why an image of this size cannot be a position map, or nothing when it can (64 wide, 1 to 64 rows).
std::optional<std::string> PositionMapSizeProblem(int width, int height);

// pixels: width x height, row-major, top row first. Row r from the bottom is point r + 1, decoded from
// column 0 (R = 128 + X, G = 128, B = Y); the image must then equal PositionMap of those points in every
// pixel. Errors name the first differing pixel as (column, row) with row 0 on top.
PositionMapResult ProfileFromPositionMap(int width, int height, std::span<const Rgb> pixels);

}  // namespace korvel
