#pragma once
// How the shaded preview lights the surface (both render paths, and the fragment shader, use exactly
// this): a plain background, an ambient term, a warm key light from the upper left in front of the
// default view and a weak cool fill from behind on the right, both fixed in model space so orbiting
// shows the shape turning under them. Two-sided: the normal is turned towards the viewer first, so the
// inside of an open vessel is lit like the outside. Colours are linear 0..1 values written as they are
// (no sRGB conversion).

#include <QRgb>
#include <QVector3D>
#include <algorithm>
#include <cmath>

namespace korvel {

// Unit vectors from the surface towards each light.
inline constexpr QVector3D kTowardKeyLight(-0.48f, 0.64f, 0.60f);
inline constexpr QVector3D kTowardFillLight(0.48f, -0.36f, -0.80f);
inline constexpr QVector3D kKeyLightColour(0.78f, 0.76f, 0.70f);
inline constexpr QVector3D kFillLightColour(0.30f, 0.32f, 0.38f);
inline constexpr QVector3D kAmbientColour(0.16f, 0.17f, 0.20f);
inline constexpr QVector3D kSurfaceColour(0.86f, 0.74f, 0.58f);
inline constexpr QVector3D kBackgroundColour(0.16f, 0.17f, 0.19f);

// colour = surface * (ambient + key * max(dot(n, toKey), 0) + fill * max(dot(n, toFill), 0)), with n
// the unit normal, turned to face `toEye` (from the surface point to the eye) when it faces away. A
// normal that interpolated to nothing gets the ambient term alone. Inline: it runs once per pixel.
inline QVector3D ShadedColour(QVector3D normal, QVector3D toEye) {
  const float lengthSquared = normal.lengthSquared();
  if (!(lengthSquared > 0)) return kSurfaceColour * kAmbientColour;
  QVector3D n = normal / std::sqrt(lengthSquared);
  if (QVector3D::dotProduct(n, toEye) < 0) n = -n;
  const float key = std::max(QVector3D::dotProduct(n, kTowardKeyLight), 0.0f);
  const float fill = std::max(QVector3D::dotProduct(n, kTowardFillLight), 0.0f);
  return kSurfaceColour * (kAmbientColour + kKeyLightColour * key + kFillLightColour * fill);
}

// A 0..1 colour as an 8-bit pixel: each channel clamped and rounded to the nearest of 0..255, as a GPU
// stores it into an 8-bit target.
inline QRgb PixelOf(QVector3D colour) {
  const auto channel = [](float value) { return static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return qRgb(channel(colour.x()), channel(colour.y()), channel(colour.z()));
}

}  // namespace korvel
