/*
 * Checks AngleSequence bit for bit against an independently computed list of 64 angles. It also
 * checks that repeated addition of a 64th of a turn stops after 64 terms and that the angles
 * ascend within one turn. Finally, AngleTrig's Cos and Sin must equal std::cos and std::sin of
 * each angle exactly.
 */
#include "geometry/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/numeric.h"
#include "independent_angles.h"

namespace korvel {
namespace {

TEST(AnglesTest, RepeatedAdditionStopsAfterSixtyFourAngles) {
  const std::vector<double> reference = testing::IndependentAngles();
  ASSERT_EQ(reference.size(), 64u);
  const auto& angles = AngleSequence();
  for (size_t k = 0; k < angles.size(); ++k) EXPECT_EQ(angles[k], reference[k]) << "angle " << k;
  // The 65th running sum overshoots the full turn; k * step would not, and would give 65 columns.
  EXPECT_EQ(angles[63] + kFullTurn / 64, 6.283180000000002);
  EXPECT_GT(angles[63] + kFullTurn / 64, kFullTurn);
}

TEST(AnglesTest, TellingAnglesMatchBitForBit) {
  struct Case {
    size_t index;
    double value;
  };
  const Case cases[] = {{0, 0.0},
                        {1, 0.0981746875},
                        {16, 1.5707950000000002},
                        {32, 3.141589999999998},
                        {48, 4.7123849999999985},
                        {63, 6.185005312500002}};
  // Exact equality, because a different summation order would change the last bits.
  for (const Case& c : cases) EXPECT_EQ(AngleSequence()[c.index], c.value) << "angle " << c.index;
}

TEST(AnglesTest, AnglesAscendWithinOneTurn) {
  const auto& angles = AngleSequence();
  for (size_t k = 1; k < angles.size(); ++k) EXPECT_LT(angles[k - 1], angles[k]);
  EXPECT_LE(angles.back(), kFullTurn);
}

TEST(AnglesTest, TrigTableIsTheStandardSineAndCosineOfEachAngle) {
  const auto& angles = AngleSequence();
  const ColumnTrig& trig = AngleTrig();
  for (size_t k = 0; k < angles.size(); ++k) {
    // EXPECT_EQ on doubles: the table must hold the library results themselves, not approximations
    // of them.
    EXPECT_EQ(trig.Cos[k], std::cos(angles[k])) << "column " << k;
    EXPECT_EQ(trig.Sin[k], std::sin(angles[k])) << "column " << k;
  }
}

}  // namespace
}  // namespace korvel
