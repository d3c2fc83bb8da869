/*
 * FrameOf caches one frame. A row from a different frame rebuilds the grid at that frame's time
 * and makes the texels over it, while rows of the same frame reuse them. For example, with 50 rows
 * per frame, row 120 is frame 2, local row 20.
 */
#include "formats/animation_texels.h"

#include <cassert>

#include "formats/normal_texels.h"

namespace korvel {

FrameStackTexels::FrameStackTexels(const AnimationGrids& grids, FrameTexelKind kind) : grids_(grids), kind_(kind) {
  assert(!grids.Keyframes.empty() && grids.FrameCount > 0 && "an animation of at least one frame");
}

const MapTexels& FrameStackTexels::FrameOf(int row) const {
  assert(row >= 0 && row < Height() && "a row of the stacked map");
  const int frame = row / RowsPerFrame();
  if (frame != frame_) {
    // The old texels refer to grid_, so they are dropped before grid_ is reassigned.
    texels_.reset();
    grid_ = GridAtTime(grids_, FrameTime(grids_, frame));
    if (kind_ == FrameTexelKind::Positions) texels_ = std::make_unique<PositionTexels>(grid_);
    else texels_ = std::make_unique<NormalTexels>(grid_);
    frame_ = frame;
  }
  return *texels_;
}

}  // namespace korvel
