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

// 1.5 * 2^52: a double below 2^51 in size, added to this and taken away again, comes back as its nearest
// integer, halves to the even one, which is RoundHalfEven in the default rounding mode with no library call.
inline constexpr double kRoundingShift = 6755399441055744.0;

// RoundHalfEven into a 16-bit integer; outside its range (or NaN) is an error, not a wrap.
inline int16_t ToInt16HalfEven(double value) {
  // The redraw rounds some ten thousand values, so this is the shift, not RoundHalfEven's call.
  if (!(std::fabs(value) < 65536.0)) throw std::overflow_error("value does not fit a 16-bit integer");
  const double rounded = (value + kRoundingShift) - kRoundingShift;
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
