#pragma once
// The frames of an animated profile: how many there are, and the rows of each, made from the keyframes'
// rows by interpolation in time. Standard library only.

#include <optional>
#include <span>
#include <vector>

#include "geometry/map_grid.h"
#include "geometry/surface_grid.h"
#include "model/animation.h"

namespace korvel {

// Seconds from the first keyframe to the last; with loop, on to the first keyframe again, the seam lasting
// the keyframes' mean interval (so evenly spaced keyframes stay evenly spaced around the loop).
double AnimationPeriod(std::span<const Keyframe> keyframes, bool loop);

// Frame f is at the first keyframe's time plus f / fps. Without loop the last frame is the last one not
// after the last keyframe; with loop, the last one before the seam reaches the first keyframe again.
// Nothing when that is more than kMaxAnimationFrames (or no number at all).
std::optional<int> FrameCount(std::span<const Keyframe> keyframes, const AnimationSettings& settings);

// The grid every keyframe is sampled on. When the keyframes all have one point count and no rows are asked
// for, the rows are the points themselves, so point i of one keyframe moves to point i of the next.
// Otherwise every keyframe is sampled by arc length to the rows asked for (default: the largest keyframe's
// point count), and rows of one arc-length parameter are matched.
GridOptions AnimationGridOptions(std::span<const Keyframe> keyframes, const GridOptions& options);

// Every keyframe on the animation's grid, and what makes the frames of them.
struct AnimationGrids {
  std::vector<double> Times;
  std::vector<SurfaceGrid> Keyframes;  // each the map grid of its keyframe: the same rows and columns
  AnimationSettings Settings;
  int FrameCount = 0;
  double Period = 0;  // AnimationPeriod
};

// The keyframes of a valid animation (times increasing, each of 2 to 64 points, FrameCount not empty) on
// AnimationGridOptions(keyframes, options).
AnimationGrids KeyframeGrids(const Animation& animation, const GridOptions& options);

// Seconds from the first keyframe to frame f: f / fps.
double FrameTime(const AnimationGrids& grids, int frame);

struct KeyframeWeight {
  int Keyframe = 0;
  double Weight = 0;
};

// What each keyframe contributes at t seconds after the first keyframe, non-zero weights only, summing to
// 1: the two keyframes around t (linear) or the four of the Catmull-Rom span (smooth, tangents by finite
// differences of the neighbouring keyframes, one-sided at the ends of an animation that does not loop).
// A time at a keyframe is that keyframe alone. Times outside the animation are held at its ends, or wrap
// around a loop.
std::vector<KeyframeWeight> KeyframeWeights(const AnimationGrids& grids, double time);

// The in-between grid at t seconds after the first keyframe: every row the weighted sum of the keyframes'
// rows, held on the canvas; at a keyframe's time, that keyframe's own grid exactly.
SurfaceGrid GridAtTime(const AnimationGrids& grids, double time);

}  // namespace korvel
