#pragma once
// Procedural grey stone for the about picture: a solid texture, so it wraps the column without seams.

#include <array>

namespace korvel {

// Smooth noise in -1..1 with features about one unit apart.
double ValueNoise(double x, double y, double z);

// Linear RGB albedo (0..1) of the stone at a point given in picture pixels.
std::array<double, 3> StoneColour(double x, double y, double z);

}  // namespace korvel
