#pragma once
// The position-map texture: 64 columns (angles) by one row per profile point.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "geometry/angles.h"
#include "model/profile.h"

namespace korvel {

struct Rgb {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Width kColumns; Height = number of points; row 0 on top holds the LAST profile point.
struct Texture {
  int Width = kColumns;
  int Height = 0;
  std::vector<Rgb> Pixels;  // row-major, top row first
  const Rgb& At(int column, int row) const {
    // Checked per coordinate: column 64 of one row must not read the next row.
    if (column < 0 || column >= Width || row < 0 || row >= Height)
      throw std::out_of_range("pixel outside the texture");
    return Pixels.at(static_cast<size_t>(row * Width + column));
  }
};

// The colour of point (X, Y) at angle column j.
Rgb TexturePixel(ProfilePoint point, int column);

// The whole texture of points 1..N (passed in profile order).
Texture PositionMap(std::span<const ProfilePoint> profile);

// Point counts that can be saved: 2, 4, 8, 16, 32, 64.
bool IsValidTextureSize(int pointCount);
inline constexpr char kBinarySizeMessage[] = "Only binary size can be saved (2, 4, 8,16,32 or 64 points)";

}  // namespace korvel
