/*
 * Makes normal-map texels for a grid. The constructor precomputes each column's cosine and sine
 * and each row's planar profile normal. Exact turns a row's normal by a column's angle, and Fill
 * applies Exact across a row with the encoding each Row overload chooses.
 */
#include "formats/normal_texels.h"

#include <cassert>

#include "formats/map_encoding.h"
#include "geometry/numeric.h"

namespace korvel {

NormalTexels::NormalTexels(const SurfaceGrid& grid)
    : columns_(grid.Columns), trig_(GridColumnTrig(grid.Columns, grid.Angles)), normals_(ProfileNormals(grid.Rows)) {}

Vec3 NormalTexels::Exact(int row, int column) const {
  assert(row >= 0 && row < Height() && "a row of the map");
  const size_t j = static_cast<size_t>(column);
  // Map rows run top down and normals_ runs in profile order, so with 5 rows, row 1 reads index 3.
  return TurnedNormal(normals_[static_cast<size_t>(Height() - 1 - row)], trig_.Cos[j], trig_.Sin[j]);
}

template <typename Stored, typename Encode>
void NormalTexels::Fill(int row, std::span<Stored> rgb, Encode encode) const {
  for (size_t j = 0; j < static_cast<size_t>(columns_); ++j) {
    const Vec3 n = Exact(row, static_cast<int>(j));
    rgb[3 * j] = encode(n.X);
    rgb[3 * j + 1] = encode(n.Y);
    rgb[3 * j + 2] = encode(n.Z);
  }
}

void NormalTexels::Row(int row, std::span<uint8_t> rgb) const {
  // For example, -1 becomes 0, +1 becomes 255, and 0 gives 127.5, which rounds half to even to
  // 128.
  Fill(row, rgb, [](double n) { return static_cast<uint8_t>(RoundHalfEven(n * kNormalEightBitHalf + kNormalEightBitHalf)); });
}

void NormalTexels::Row(int row, std::span<uint16_t> rgb) const {
  Fill(row, rgb, [](double n) { return static_cast<uint16_t>(RoundHalfEven(n * kNormalSixteenBitHalf + kNormalSixteenBitHalf)); });
}

void NormalTexels::Row(int row, std::span<float> rgb) const {
  Fill(row, rgb, [](double n) { return static_cast<float>(n); });
}

}  // namespace korvel
