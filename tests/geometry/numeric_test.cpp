/*
 * Checks ToInt16HalfEven against std::nearbyint cast to int16_t, which in the default rounding
 * mode sends ties to the even neighbour. It covers hand-picked ties and edges, then random values
 * and exact halves across the 16-bit range. Values that cannot fit, infinities and NaN must throw
 * overflow_error instead of returning anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>

#include "geometry/numeric.h"

namespace korvel {
namespace {

// The library's own rounding, the rule the fast one must match bit for bit.
int16_t ByNearbyint(double value) { return static_cast<int16_t>(std::nearbyint(value)); }

TEST(NumericTest, Int16RoundingMatchesNearbyintOnHalvesAndEdges) {
  // The list covers signed zeros, tiny values, the largest doubles below a half, and ties on both
  // sides of zero. It also has values at both int16 limits, such as -32768.5, which rounds to the
  // even -32768 and so fits.
  const double values[] = {0.0,      -0.0,     0.5,      -0.5,     1.5,      -1.5,     2.5,     -2.5,
                           0.49999999999999994, -0.49999999999999994, 1e-300, -1e-300, 127.5,  128.5,
                           255.49999999999997,  255.5,    32766.5,  32767.0,  32767.4, -32767.5, -32768.0,
                           -32768.5, 1000.5000000000001,  -999.4999999999999};
  for (double value : values) EXPECT_EQ(ToInt16HalfEven(value), ByNearbyint(value)) << value;
}

TEST(NumericTest, Int16RoundingMatchesNearbyintOnRandomValues) {
  std::mt19937_64 random(20261213);
  // Each bound rounds to a value inside int16, so no random draw is expected to throw.
  std::uniform_real_distribution<double> wide(-32768.4, 32767.4);
  // Whole parts from -32767 to 32766 keep every half between -32766.5 and 32766.5, so all three
  // neighbours round into range.
  std::uniform_int_distribution<int> whole(-32767, 32766);
  for (int i = 0; i < 200000; ++i) {
    const double value = wide(random);
    ASSERT_EQ(ToInt16HalfEven(value), ByNearbyint(value)) << value;
    // Exact halves and their nearest neighbours, where a wrong tie rule shows.
    const double half = whole(random) + 0.5;
    for (double near : {std::nextafter(half, -1e9), half, std::nextafter(half, 1e9)})
      ASSERT_EQ(ToInt16HalfEven(near), ByNearbyint(near)) << near;
  }
}

TEST(NumericTest, Int16RoundingRefusesWhatDoesNotFit) {
  // 32767.5 fails because the tie goes to the even 32768. -32768.50000000001 lies just past the
  // tie that would still round to -32768.
  const double values[] = {32767.5, 32768.0, -32768.50000000001, -32769.0, 65536.0, 1e300, -1e300,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (double value : values) EXPECT_THROW(ToInt16HalfEven(value), std::overflow_error) << value;
}

}  // namespace
}  // namespace korvel
