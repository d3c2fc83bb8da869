/*
 * Checks that each texel decodes back to the model point that ExactModelPoint computes for the
 * same profile point and column, with X and Z rounded the way std::nearbyint rounds them. It also
 * fixes the axis conventions: a canvas row becomes a model height counted from the bottom, and
 * column zero lies along +X.
 */
#include "geometry/model_space.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/angles.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

TEST(ModelSpaceTest, TexelDecodesToItsRoundedExactPoint) {
  // The points include the canvas corners and the axis, so radii 0 and 127 and heights 0 and 255
  // are all decoded.
  for (const ProfilePoint point : {ProfilePoint{127, 200}, ProfilePoint{100, 10}, ProfilePoint{1, 255},
                                   ProfilePoint{0, 0}, ProfilePoint{127, 0}}) {
    for (int column = 0; column < kColumns; ++column) {
      const Vec3 decoded = ModelPointFromTexel(TexturePixel(point, column));
      const Vec3 exact = ExactModelPoint(point, column);
      EXPECT_EQ(decoded.X, std::nearbyint(exact.X)) << point.X << "," << point.Y << " column " << column;
      EXPECT_EQ(decoded.Z, std::nearbyint(exact.Z)) << point.X << "," << point.Y << " column " << column;
      // Height is compared without rounding, so the exact height must carry no fraction.
      EXPECT_EQ(decoded.Y, exact.Y);
    }
  }
}

TEST(ModelSpaceTest, CanvasTopIsModelTopAndColumnZeroLiesOnPlusX) {
  const Vec3 top = ExactModelPoint({40, 0}, 0);
  const Vec3 bottom = ExactModelPoint({40, 255}, 0);
  // Canvas row 0 gives height 255 and row 255 gives height 0, so the height is 255 minus the
  // canvas Y. At column 0 the radius is X.
  EXPECT_EQ(top, (Vec3{40, 255, 0}));
  EXPECT_EQ(bottom, (Vec3{40, 0, 0}));
  // A quarter turn on is +Z: green carries Z.
  EXPECT_EQ(ModelPointFromTexel(TexturePixel({40, 0}, 16)), (Vec3{0, 255, 40}));
}

}  // namespace
}  // namespace korvel
