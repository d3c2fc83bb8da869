#pragma once
// The animated glTF binary (.glb) of an animation: the first keyframe's mesh on the map's grid (a vertex
// per texel, rows joined by quads, the last column joined to the first), every later keyframe a morph
// target, and one animation of the morph weights. Linear: each keyframe's weights at its time, so a
// player's linear blend of them is the baked in-betweens. Smooth: the Catmull-Rom weights at every frame,
// blended linearly between frames, which is where it departs from the baked frames (the weights' curve
// between two frames) besides the canvas clamp of an overshoot, which a weight cannot make.

#include <QByteArray>
#include <optional>

#include "geometry/animation_frames.h"

namespace korvel {

// The seconds at which the weights animation has a sample: see above; a loop adds its period, where the
// first keyframe comes again.
std::vector<double> WeightSampleTimes(const AnimationGrids& grids);

// Nothing when the library refuses the model.
std::optional<QByteArray> AnimatedGlbBytes(const AnimationGrids& grids);

}  // namespace korvel
