/*
 * Turns an OrbitView into a Camera for one picture size. FramingDistance converts the view's
 * relative Distance into model units, CameraFor puts the eye on a sphere around kOrbitTarget and
 * builds the matrices, and Orbited and Zoomed derive new views from a drag or a wheel without
 * touching any camera.
 */
#include "preview/orbit_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {
namespace {

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// The distance at which the frame sphere fits the narrower of the two fields of
// view.
float FramingDistance(QSize size) {
  // Width and height are floored at 1, so an empty size gives a finite aspect instead of a
  // division by zero.
  const float aspect = static_cast<float>(std::max(size.width(), 1)) / static_cast<float>(std::max(size.height(), 1));
  // The horizontal half-tangent is the vertical one times the aspect, so min(aspect, 1) keeps the
  // narrower field. Then radius / sin(half angle) is where the sphere touches it: square,
  // tan(17.5°) ≈ 0.315, sin ≈ 0.301, about 599.
  const float halfTangent = std::tan(Radians(kVerticalFieldOfView) / 2) * std::min(aspect, 1.0f);
  return kFrameRadius / std::sin(std::atan(halfTangent));
}

}  // namespace

Camera CameraFor(const OrbitView& view, QSize size) {
  const float yaw = Radians(view.Yaw);
  // Pitch is clamped here as well, so a view made without Orbited still stays short of the poles.
  const float pitch = Radians(std::clamp(view.Pitch, -kMaxPitch, kMaxPitch));
  // The floor of 1.05 frame radii keeps the eye outside the frame sphere, so the near plane below
  // stays positive.
  const float distance =
      std::max(std::clamp(view.Distance, kMinDistance, kMaxDistance) * FramingDistance(size), kFrameRadius * 1.05f);
  const QVector3D eye = kOrbitTarget + distance * QVector3D(std::cos(pitch) * std::sin(yaw), std::sin(pitch),
                                                            std::cos(pitch) * std::cos(yaw));
  QMatrix4x4 projection;
  const float aspect = static_cast<float>(std::max(size.width(), 1)) / static_cast<float>(std::max(size.height(), 1));
  projection.perspective(kVerticalFieldOfView, aspect, distance - kFrameRadius, distance + kFrameRadius);
  QMatrix4x4 lookAt;
  lookAt.lookAt(eye, kOrbitTarget, QVector3D(0, 1, 0));
  return {projection * lookAt, eye};
}

OrbitView Orbited(const OrbitView& view, float yawDegrees, float pitchDegrees) {
  OrbitView turned = view;
  // fmod keeps the dividend's sign: yaw 10 turned by -30 gives -20, which the next line makes 340.
  turned.Yaw = std::fmod(view.Yaw + yawDegrees, 360.0f);
  if (turned.Yaw < 0) turned.Yaw += 360.0f;
  turned.Pitch = std::clamp(view.Pitch + pitchDegrees, -kMaxPitch, kMaxPitch);
  return turned;
}

OrbitView Zoomed(const OrbitView& view, float factor) {
  OrbitView zoomed = view;
  // A factor of zero or below leaves Distance unchanged; factor 2 halves it, moving the eye
  // closer.
  if (factor > 0) zoomed.Distance = std::clamp(view.Distance / factor, kMinDistance, kMaxDistance);
  return zoomed;
}

}  // namespace korvel
