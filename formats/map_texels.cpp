/*
 * Computes a position map's stored values from a surface grid: each texel is its grid row's
 * profile sample, turned by its column's angle. PositionTexels keeps a reference to the grid and a
 * table of cos and sin per column. It encodes rows as 8-bit, 16-bit or float samples following the
 * decodings in map_encoding.cpp. ExactValues flattens the unrounded points of any MapTexels.
 */
#include "formats/map_texels.h"

#include <cassert>
#include <cmath>

#include "formats/map_encoding.h"
#include "geometry/numeric.h"

namespace korvel {
namespace {

// Rounds half to even, then shifts by kRadialOffset: a coordinate of 2.5 rounds to 2, -2.5 to -2.
uint8_t EightBitRadial(double coordinate) { return static_cast<uint8_t>(kRadialOffset + RoundHalfEven(coordinate)); }

uint16_t SixteenBitRadial(double coordinate) {
  // Floors rather than rounds, which is why the 16-bit decoding adds half a step back.
  return static_cast<uint16_t>(std::floor((kRadialOffset + coordinate) * kSixteenBitSteps));
}

}  // namespace

// The grid is held by reference and must outlive these texels; the per-column trig table is
// computed once here.
PositionTexels::PositionTexels(const SurfaceGrid& grid) : grid_(grid), trig_(GridColumnTrig(grid.Columns, grid.Angles)) {}

const ProfileSample& PositionTexels::Sample(int row) const {
  assert(row >= 0 && row < Height() && "a row of the map");
  // Map row 0 is the grid's last row: with 64 rows, row 0 reads Rows[63].
  return grid_.Rows[static_cast<size_t>(Height() - 1 - row)];
}

Vec3 PositionTexels::Exact(int row, int column) const {
  const size_t j = static_cast<size_t>(column);
  return GridModelPoint(Sample(row), trig_.Cos[j], trig_.Sin[j]);
}

void PositionTexels::Row(int row, std::span<uint8_t> rgb) const {
  const ProfileSample sample = Sample(row);
  // B is the rounded canvas Y, the same for every texel of the row.
  const auto height = static_cast<uint8_t>(RoundHalfEven(sample.Y));
  for (size_t j = 0; j < static_cast<size_t>(Width()); ++j) {
    rgb[3 * j] = EightBitRadial(sample.X * trig_.Cos[j]);
    rgb[3 * j + 1] = EightBitRadial(sample.X * trig_.Sin[j]);
    rgb[3 * j + 2] = height;
  }
}

void PositionTexels::Row(int row, std::span<uint16_t> rgb) const {
  const ProfileSample sample = Sample(row);
  // Canvas Y in 1/256 steps, rounded: Y = 10.5 stores 2688.
  const auto height = static_cast<uint16_t>(RoundHalfEven(sample.Y * kSixteenBitSteps));
  for (size_t j = 0; j < static_cast<size_t>(Width()); ++j) {
    rgb[3 * j] = SixteenBitRadial(sample.X * trig_.Cos[j]);
    rgb[3 * j + 1] = SixteenBitRadial(sample.X * trig_.Sin[j]);
    rgb[3 * j + 2] = height;
  }
}

void PositionTexels::Row(int row, std::span<float> rgb) const {
  const ProfileSample sample = Sample(row);
  // Float maps store the height, kHeightTop - Y, in G and z in B, matching the float32 position
  // decoding.
  const auto height = static_cast<float>(kHeightTop - sample.Y);
  for (size_t j = 0; j < static_cast<size_t>(Width()); ++j) {
    rgb[3 * j] = static_cast<float>(sample.X * trig_.Cos[j]);
    rgb[3 * j + 1] = height;
    rgb[3 * j + 2] = static_cast<float>(sample.X * trig_.Sin[j]);
  }
}

void ExactValues(const MapTexels& texels, std::span<double> xyz) {
  // k advances three values per texel; xyz must hold 3 * Width() * Height() values.
  size_t k = 0;
  for (int row = 0; row < texels.Height(); ++row)
    for (int column = 0; column < texels.Width(); ++column) {
      const Vec3 value = texels.Exact(row, column);
      xyz[k++] = value.X;
      xyz[k++] = value.Y;
      xyz[k++] = value.Z;
    }
}

}  // namespace korvel
