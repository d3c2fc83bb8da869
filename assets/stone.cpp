/*
 * Builds seamless stone colour from solid noise, so any surface point can be coloured without
 * texture coordinates. A coordinate hash gives each integer lattice point a fixed value,
 * ValueNoise blends the eight around a point, Fbm sums scaled octaves of it, and StoneColour mixes
 * several such fields into a grey with slight warmth.
 */
#include "stone.h"

#include <cmath>
#include <cstdint>

namespace korvel {
namespace {

// Integer hash to -1..1; fixed, so the picture is the same on every run.
double Lattice(int64_t x, int64_t y, int64_t z) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^
               static_cast<uint64_t>(z) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  // The top 53 bits over 2^52 span 0 to just under 2, so subtracting 1 gives -1 up to just under
  // 1.
  return static_cast<double>(h >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Zero slope at 0 and 1 hides cell borders; 0.5 maps to 0.5.
double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
double Mix(double a, double b, double t) { return a + (b - a) * t; }

double Fbm(double x, double y, double z, int octaves) {
  double sum = 0.0, amplitude = 0.5, frequency = 1.0;
  for (int k = 0; k < octaves; ++k) {
    // Shifting x by 17 per octave makes each octave read different lattice values.
    sum += amplitude * ValueNoise(x * frequency + 17.0 * k, y * frequency, z * frequency);
    amplitude *= 0.5;
    frequency *= 2.03;
  }
  return sum;
}

}  // namespace

double ValueNoise(double x, double y, double z) {
  // Flooring before the cast sends x = -0.3 to cell -1 with fraction 0.7.
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy), iz = static_cast<int64_t>(fz);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
  auto plane = [&](int64_t k) {
    return Mix(Mix(Lattice(ix, iy, k), Lattice(ix + 1, iy, k), tx),
               Mix(Lattice(ix, iy + 1, k), Lattice(ix + 1, iy + 1, k), tx), ty);
  };
  return Mix(plane(iz), plane(iz + 1), tz);
}

std::array<double, 3> StoneColour(double x, double y, double z) {
  // Broad clouding, a few soft veins and fine grain: weathered limestone rather than polished marble.
  const double cloud = Fbm(x * 0.025, y * 0.025, z * 0.025, 5);
  const double vein = std::abs(std::sin((z * 0.011 + x * 0.009 - y * 0.008 + 2.6 * Fbm(x * 0.02, y * 0.02, z * 0.02, 4)) * 3.14159));
  const double grain = ValueNoise(x * 0.9, y * 0.9, z * 0.9);
  const double fleck = ValueNoise(x * 0.28 + 40.0, y * 0.28, z * 0.28);
  double grey = 0.60 + 0.20 * cloud + 0.07 * grain;
  // The sine is zero where its argument is a whole number, so only thin bands there darken, by up
  // to 0.10.
  grey -= 0.10 * std::exp(-vein * 14.0);
  // Fleck 1 darkens by the full 0.22; fleck below -0.66 lightens by up to 0.10 instead.
  if (fleck > 0.55) grey -= 0.22 * (fleck - 0.55) / 0.45;
  if (fleck < -0.66) grey += 0.10 * (-fleck - 0.66) / 0.34;
  const double warm = 0.02 * Fbm(x * 0.01, y * 0.01, z * 0.01 + 5.0, 3);
  return {grey * (1.0 + warm), grey * 0.99, grey * (0.95 - warm)};
}

}  // namespace korvel
