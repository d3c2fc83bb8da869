#pragma once
// The normal map's stored values on any grid: the unit outward normal of every texel (the smooth normal
// of surface_normals.h), x, y, z in R, G, B. Standard library only.

#include <vector>

#include "formats/map_texels.h"
#include "geometry/surface_normals.h"

namespace korvel {

// 8-bit n * 127.5 + 127.5 and 16-bit n * 32767.5 + 32767.5, rounded (halves to even); floats as they are.
class NormalTexels final : public MapTexels {
 public:
  explicit NormalTexels(const SurfaceGrid& grid);
  int Width() const override { return columns_; }
  int Height() const override { return static_cast<int>(normals_.size()); }
  void Row(int row, std::span<uint8_t> rgb) const override;
  void Row(int row, std::span<uint16_t> rgb) const override;
  void Row(int row, std::span<float> rgb) const override;
  // The unit normal of a texel.
  Vec3 Exact(int row, int column) const override;

 private:
  template <typename Stored, typename Encode>
  void Fill(int row, std::span<Stored> rgb, Encode encode) const;
  int columns_;
  GridTrig trig_;
  std::vector<PlanarNormal> normals_;  // profile order, as the grid's rows
};

}  // namespace korvel
