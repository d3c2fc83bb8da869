#include "geometry/animation_frames.h"

#include <algorithm>
#include <cmath>

namespace korvel {
namespace {

// A frame number a hair off a whole one (0.1 * 30 is 3.0000000000000004) is that whole one.
double SnapToWhole(double frames) {
  const double whole = std::round(frames);
  return std::abs(frames - whole) <= 1e-9 * std::max(1.0, whole) ? whole : frames;
}

// A keyframe and the time it comes at, which a loop moves on by whole periods.
struct Position {
  int Keyframe;
  double Time;
};

// Place j of the endless keyframe sequence a loop makes (n is the first keyframe a period later, -1 the
// last a period earlier); without loop, the nearest end for a place past one.
Position At(const AnimationGrids& grids, long long j) {
  const auto n = static_cast<long long>(grids.Times.size());
  if (!grids.Settings.Loop) {
    j = std::clamp(j, 0LL, n - 1);
    return {static_cast<int>(j), grids.Times[static_cast<std::size_t>(j)]};
  }
  const long long turns = j >= 0 ? j / n : -((n - 1 - j) / n);
  const long long index = j - turns * n;
  return {static_cast<int>(index), grids.Times[static_cast<std::size_t>(index)] + static_cast<double>(turns) * grids.Period};
}

// Weights of one keyframe met twice (a loop of two) add up.
void Add(std::vector<KeyframeWeight>& weights, int keyframe, double weight) {
  if (weight == 0) return;
  for (KeyframeWeight& w : weights)
    if (w.Keyframe == keyframe) {
      w.Weight += weight;
      return;
    }
  weights.push_back({keyframe, weight});
}

// The Hermite tangent at place j, (next - previous) / their time apart, added with factor.
void AddTangent(std::vector<KeyframeWeight>& weights, const AnimationGrids& grids, long long j, double factor) {
  const Position previous = At(grids, j - 1);
  const Position next = At(grids, j + 1);
  const double scale = factor / (next.Time - previous.Time);
  Add(weights, next.Keyframe, scale);
  Add(weights, previous.Keyframe, -scale);
}

}  // namespace

double AnimationPeriod(std::span<const Keyframe> keyframes, bool loop) {
  if (keyframes.size() < 2) return 0;
  const double span = keyframes.back().Time - keyframes.front().Time;
  const auto count = static_cast<double>(keyframes.size());
  return loop ? span / (count - 1) * count : span;
}

std::optional<int> FrameCount(std::span<const Keyframe> keyframes, const AnimationSettings& settings) {
  if (keyframes.empty()) return std::nullopt;
  const double frames = SnapToWhole(AnimationPeriod(keyframes, settings.Loop) * settings.Fps);
  if (!std::isfinite(frames) || frames < 0 || frames > kMaxAnimationFrames) return std::nullopt;
  const double count = settings.Loop ? std::max(1.0, std::ceil(frames)) : std::floor(frames) + 1;
  if (count > kMaxAnimationFrames) return std::nullopt;
  return static_cast<int>(count);
}

GridOptions AnimationGridOptions(std::span<const Keyframe> keyframes, const GridOptions& options) {
  std::size_t largest = 0;
  bool oneCount = true;
  for (const Keyframe& keyframe : keyframes) {
    oneCount = oneCount && keyframe.Points.size() == keyframes.front().Points.size();
    largest = std::max(largest, keyframe.Points.size());
  }
  if (options.Rows != 0 || oneCount) return options;
  return {static_cast<int>(largest), options.Columns, options.Curve};
}

AnimationGrids KeyframeGrids(const Animation& animation, const GridOptions& options) {
  AnimationGrids grids;
  const GridOptions grid = AnimationGridOptions(animation.Keyframes, options);
  for (const Keyframe& keyframe : animation.Keyframes) {
    grids.Times.push_back(keyframe.Time);
    grids.Keyframes.push_back(MapGrid(keyframe.Points, grid));
  }
  grids.Settings = animation.Settings;
  grids.FrameCount = FrameCount(animation.Keyframes, animation.Settings).value_or(0);
  grids.Period = AnimationPeriod(animation.Keyframes, animation.Settings.Loop);
  return grids;
}

double FrameTime(const AnimationGrids& grids, int frame) { return frame / grids.Settings.Fps; }

std::vector<KeyframeWeight> KeyframeWeights(const AnimationGrids& grids, double time) {
  const std::size_t n = grids.Times.size();
  if (n < 2) return {{0, 1}};
  const bool loop = grids.Settings.Loop;
  if (loop && (time < 0 || time >= grids.Period)) {
    time = std::fmod(time, grids.Period);
    if (time < 0) time += grids.Period;
    if (time >= grids.Period) time = 0;
  }
  const double t = loop ? grids.Times.front() + time : std::clamp(grids.Times.front() + time, grids.Times.front(), grids.Times.back());
  // The span [i, i + 1] holding t; a loop's last span is the seam back to the first keyframe.
  const auto after = std::upper_bound(grids.Times.begin(), grids.Times.end(), t) - grids.Times.begin();
  const long long i = std::clamp<long long>(after - 1, 0, static_cast<long long>(loop ? n - 1 : n - 2));
  const Position a = At(grids, i);
  const Position b = At(grids, i + 1);
  const double span = b.Time - a.Time;
  double u = (t - a.Time) / span;
  // Rounding in the times must not move a frame off the keyframe it is at.
  if (u < 1e-9) return {{a.Keyframe, 1}};
  if (u > 1 - 1e-9) return {{b.Keyframe, 1}};
  std::vector<KeyframeWeight> weights;
  if (grids.Settings.Interpolation == TimeInterpolation::Linear) {
    Add(weights, a.Keyframe, 1 - u);
    Add(weights, b.Keyframe, u);
    return weights;
  }
  const double u2 = u * u;
  const double u3 = u2 * u;
  Add(weights, a.Keyframe, 2 * u3 - 3 * u2 + 1);
  Add(weights, b.Keyframe, -2 * u3 + 3 * u2);
  AddTangent(weights, grids, i, (u3 - 2 * u2 + u) * span);
  AddTangent(weights, grids, i + 1, (u3 - u2) * span);
  return weights;
}

SurfaceGrid GridAtTime(const AnimationGrids& grids, double time) {
  const std::vector<KeyframeWeight> weights = KeyframeWeights(grids, time);
  const SurfaceGrid& first = grids.Keyframes.front();
  SurfaceGrid grid{{}, first.Columns, first.Angles};
  grid.Rows.resize(first.Rows.size());
  for (std::size_t r = 0; r < grid.Rows.size(); ++r) {
    ProfileSample sample;
    for (const KeyframeWeight& w : weights) {
      const ProfileSample& key = grids.Keyframes[static_cast<std::size_t>(w.Keyframe)].Rows[r];
      sample.X += w.Weight * key.X;
      sample.Y += w.Weight * key.Y;
    }
    grid.Rows[r] = HeldOnCanvas(sample);
  }
  return grid;
}

}  // namespace korvel
