#pragma once
// The one model space of every output (meshes, sidecars, previews, shaders): Y up, the profile's top
// (canvas Y = 0) at the top, units of canvas pixels. A texel decodes as
//   x = R - 128,  y = 255 - B,  z = G - 128.

#include "geometry/texture.h"
#include "model/profile.h"

namespace korvel {

struct Vec3 {
  double X = 0;
  double Y = 0;
  double Z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

inline constexpr double kRadialOffset = 128;  // R and G hold 128 + the radial coordinate
inline constexpr double kHeightTop = 255;     // B holds 255 - height, the canvas's Y

// The surface point a texel encodes.
inline Vec3 ModelPointFromTexel(Rgb texel) {
  return {texel.R - kRadialOffset, kHeightTop - texel.B, texel.G - kRadialOffset};
}

// The unrounded surface point of a profile point at an angle column (what the texel rounds).
Vec3 ExactModelPoint(ProfilePoint point, int column);

}  // namespace korvel
