#pragma once
// The stored values of a map on any grid, one row at a time, in each sample type a map file holds. The
// writers encode these rows and the readers check a file against them. Standard library only (the fuzz
// build uses it).

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/model_space.h"
#include "geometry/surface_grid.h"

namespace korvel {

// A map's rows of R, G, B values. Row 0 on top holds the grid's last row; rgb holds 3 * Width() values.
class MapTexels {
 public:
  virtual ~MapTexels() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Row(int row, std::span<uint8_t> rgb) const = 0;
  virtual void Row(int row, std::span<uint16_t> rgb) const = 0;
  virtual void Row(int row, std::span<float> rgb) const = 0;
  // The unrounded value a texel stands for, in model space.
  virtual Vec3 Exact(int row, int column) const = 0;
};

// Every texel's unrounded value, row 0 on top, x, y, z each: xyz holds 3 * Width() * Height() values.
void ExactValues(const MapTexels& texels, std::span<double> xyz);

// The position map: 8-bit R = 128 + round(x), G = 128 + round(z), B = round(Y) (halves to even, as the
// default map rounds); 16-bit R, G = floor((128 + x) * 256), B = round(256 Y); float x, y, z.
class PositionTexels final : public MapTexels {
 public:
  explicit PositionTexels(const SurfaceGrid& grid);
  int Width() const override { return grid_.Columns; }
  int Height() const override { return static_cast<int>(grid_.Rows.size()); }
  void Row(int row, std::span<uint8_t> rgb) const override;
  void Row(int row, std::span<uint16_t> rgb) const override;
  void Row(int row, std::span<float> rgb) const override;
  // The unrounded model-space point of a texel.
  Vec3 Exact(int row, int column) const override;

 private:
  const ProfileSample& Sample(int row) const;
  const SurfaceGrid& grid_;
  GridTrig trig_;
};

}  // namespace korvel
