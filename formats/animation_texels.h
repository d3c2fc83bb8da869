#pragma once
// The frames of an animation stacked into one map: frame f in rows f * R to f * R + R - 1, each frame's
// rows as its still map has them. A frame is made when its first row is asked for, so a writer that goes
// row by row holds one frame at a time. Standard library only.

#include <memory>

#include "formats/map_texels.h"
#include "geometry/animation_frames.h"

namespace korvel {

enum class FrameTexelKind { Positions, Normals };

class FrameStackTexels final : public MapTexels {
 public:
  // grids must outlive the texels.
  FrameStackTexels(const AnimationGrids& grids, FrameTexelKind kind);
  int Width() const override { return grids_.Keyframes.front().Columns; }
  int Height() const override { return grids_.FrameCount * RowsPerFrame(); }
  int RowsPerFrame() const { return static_cast<int>(grids_.Keyframes.front().Rows.size()); }
  void Row(int row, std::span<uint8_t> rgb) const override { FrameOf(row).Row(row % RowsPerFrame(), rgb); }
  void Row(int row, std::span<uint16_t> rgb) const override { FrameOf(row).Row(row % RowsPerFrame(), rgb); }
  void Row(int row, std::span<float> rgb) const override { FrameOf(row).Row(row % RowsPerFrame(), rgb); }
  Vec3 Exact(int row, int column) const override { return FrameOf(row).Exact(row % RowsPerFrame(), column); }

 private:
  const MapTexels& FrameOf(int row) const;
  const AnimationGrids& grids_;
  FrameTexelKind kind_;
  // The frame last asked for: its grid and its texels, which refer to that grid.
  mutable int frame_ = -1;
  mutable SurfaceGrid grid_;
  mutable std::unique_ptr<MapTexels> texels_;
};

}  // namespace korvel
