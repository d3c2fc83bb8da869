#pragma once
// The orbit camera of the shaded preview: it circles the middle of the canvas
// volume (every surface a profile can make fits in it), so the view stays put
// while the profile is edited.

#include <QMatrix4x4>
#include <QSize>
#include <QVector3D>

namespace korvel {

// Angles in degrees. Yaw 0 looks from +Z towards -Z (+X to the right); positive
// pitch looks down from above. Distance 1 is the distance at which the whole
// canvas volume just fits the picture.
struct OrbitView {
  float Yaw = 25;
  float Pitch = 20;
  float Distance = 1;
  friend bool operator==(const OrbitView&, const OrbitView&) = default;
};

// The point the camera circles: the axis, half way up the canvas.
inline constexpr QVector3D kOrbitTarget(0.0f, 127.5f, 0.0f);
// The sphere around kOrbitTarget that holds the canvas volume (radius 127,
// height 0..255).
inline constexpr float kFrameRadius = 180.0f;
inline constexpr float kVerticalFieldOfView = 35.0f;  // degrees
inline constexpr float kMaxPitch = 89.0f;             // short of the pole, where "up" is undefined
inline constexpr float kMinDistance = 0.35f;          // the camera stays outside the frame sphere
inline constexpr float kMaxDistance = 4.0f;

// What a render path needs: clip coordinates from model space, and the eye for
// two-sided lighting.
struct Camera {
  QMatrix4x4 ViewProjection;
  QVector3D Eye;
};

// The camera of a view for a picture of the given size (near and far planes
// around the frame sphere).
Camera CameraFor(const OrbitView& view, QSize size);

// The view turned by a drag (degrees); pitch stops short of the poles, yaw
// wraps into [0, 360).
OrbitView Orbited(const OrbitView& view, float yawDegrees, float pitchDegrees);
// The view moved closer (factor > 1) or further away, within [kMinDistance,
// kMaxDistance].
OrbitView Zoomed(const OrbitView& view, float factor);

}  // namespace korvel
