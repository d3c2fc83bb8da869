#pragma once
// An animated profile: keyframes, each a whole profile at a time, and how frames are made between them.

#include <vector>

#include "model/profile.h"

namespace korvel {

struct Keyframe {
  double Time = 0;  // seconds
  std::vector<ProfilePoint> Points;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class TimeInterpolation {
  Linear,  // straight from one keyframe to the next
  Smooth,  // a Catmull-Rom spline in time through the keyframes
};

struct AnimationSettings {
  double Fps = 30;
  bool Loop = false;  // the last keyframe moves on to the first again
  TimeInterpolation Interpolation = TimeInterpolation::Linear;
  friend bool operator==(const AnimationSettings&, const AnimationSettings&) = default;
};

struct Animation {
  std::vector<Keyframe> Keyframes;  // times increasing
  AnimationSettings Settings;
  friend bool operator==(const Animation&, const Animation&) = default;
};

inline constexpr int kMinKeyframePoints = 2;
inline constexpr int kMaxAnimationFrames = 10000;
inline constexpr double kMaxFps = 1000;

}  // namespace korvel
