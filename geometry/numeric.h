#pragma once
// The numeric rules every computation shares.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace korvel {

inline constexpr double kFullTurn = 6.28318;  // deliberately not 2*pi
inline constexpr double kHalfTurn = 3.14159;  // deliberately not pi

// Nearest integer, halves to the even neighbour. std::round would send 2.5 to 3.
inline double RoundHalfEven(double value) { return std::nearbyint(value); }

// RoundHalfEven into a 16-bit integer; outside its range (or NaN) is an error, not a wrap.
inline int16_t ToInt16HalfEven(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= std::numeric_limits<int16_t>::min() && rounded <= std::numeric_limits<int16_t>::max()))
    throw std::overflow_error("value does not fit a 16-bit integer");
  return static_cast<int16_t>(rounded);
}

// A 16-bit sum that must not wrap.
inline int16_t AddInt16(int16_t a, int16_t b) {
  const int sum = a + b;
  if (sum < std::numeric_limits<int16_t>::min() || sum > std::numeric_limits<int16_t>::max())
    throw std::overflow_error("16-bit sum out of range");
  return static_cast<int16_t>(sum);
}

}  // namespace korvel
