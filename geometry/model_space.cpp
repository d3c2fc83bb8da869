/*
 * Turns a profile point to a column's angle without rounding: X is the radius, and height is 255
 * minus Y.
 */
#include "geometry/model_space.h"

#include "geometry/angles.h"

namespace korvel {

Vec3 ExactModelPoint(ProfilePoint point, int column) {
  const ColumnTrig& trig = AngleTrig();
  const double radius = point.X;
  return {radius * trig.Cos.at(static_cast<size_t>(column)), kHeightTop - point.Y,
          radius * trig.Sin.at(static_cast<size_t>(column))};
}

}  // namespace korvel
