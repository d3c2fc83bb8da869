/*
 * Encodes a profile as a position map. Each texel holds a point turned to one of the 64 summed
 * column angles: R and G are 128 plus the rounded cos and sin coordinates, and B is the point's
 * rounded Y. Every rounding is half to even, and any channel outside 0..255 throws rather than
 * wraps.
 */
#include "geometry/texture.h"

#include <stdexcept>

#include "geometry/numeric.h"

namespace korvel {
namespace {

uint8_t Channel(int16_t value) {
  // This rejects values outside a byte rather than letting the cast wrap them.
  if (value < 0 || value > 255) throw std::out_of_range("texture channel outside 0..255");
  return static_cast<uint8_t>(value);
}

Rgb PixelAtAngle(ProfilePoint point, double cosine, double sine) {
  const double radius = point.X;
  const double px = radius * cosine;
  const double py = radius * sine;
  // Example: radius 100 at cosine 1 gives R = 228; radius 128 there would give 256 and throw.
  return Rgb{Channel(AddInt16(128, ToInt16HalfEven(px))), Channel(AddInt16(128, ToInt16HalfEven(py))),
             Channel(ToInt16HalfEven(point.Y))};
}

}  // namespace

Rgb TexturePixel(ProfilePoint point, int column) {
  const ColumnTrig& trig = AngleTrig();
  const size_t j = static_cast<size_t>(column);
  // column < 0 is tested on its own because the size_t cast would turn it huge.
  if (column < 0 || j >= trig.Cos.size()) throw std::out_of_range("texture column outside 0..63");
  return PixelAtAngle(point, trig.Cos[j], trig.Sin[j]);
}

Texture PositionMap(std::span<const ProfilePoint> profile) {
  Texture texture;
  texture.Height = static_cast<int>(profile.size());
  texture.Pixels.resize(profile.size() * kColumns);
  const ColumnTrig& trig = AngleTrig();
  for (size_t i = 0; i < profile.size(); ++i) {
    // Point 1 is the bottom row, the last point the top one.
    Rgb* row = texture.Pixels.data() + (profile.size() - 1 - i) * kColumns;
    for (size_t j = 0; j < kColumns; ++j) row[j] = PixelAtAngle(profile[i], trig.Cos[j], trig.Sin[j]);
  }
  return texture;
}

bool IsValidTextureSize(int pointCount) {
  // These are the same counts NextValidTextureSize steps through.
  return pointCount == 2 || pointCount == 4 || pointCount == 8 || pointCount == 16 || pointCount == 32 ||
         pointCount == 64;
}

}  // namespace korvel
