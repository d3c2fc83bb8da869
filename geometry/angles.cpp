/*
 * Builds the 64 column angles of one turn and their cosines and sines, each table once, on first
 * call, in a function-local static that later calls share. AngleTrig reads AngleSequence, so the
 * angles always exist before the trig.
 */
#include "geometry/angles.h"

#include <cassert>
#include <cmath>

#include "geometry/numeric.h"

namespace korvel {

const std::array<double, kColumns>& AngleSequence() {
  static const std::array<double, kColumns> angles = [] {
    // Repeated addition, not k * step: the 65th sum overshoots the full turn, so there are 64 columns.
    const double step = kFullTurn / kColumns;
    std::array<double, kColumns> table{};
    size_t count = 0;
    double angle = 0.0;
    // Stops at whichever comes first, the sum passing the full turn or the table filling, so a
    // write never goes past 64 entries.
    for (; angle <= kFullTurn && count < table.size(); angle += step) table[count++] = angle;
    assert(count == kColumns && angle > kFullTurn && "the running sum must pass the full turn after exactly 64 angles");
    return table;
  }();
  return angles;
}

const ColumnTrig& AngleTrig() {
  static const ColumnTrig trig = [] {
    ColumnTrig table{};
    const auto& angles = AngleSequence();
    // Entry k of each array belongs to angle k.
    for (size_t k = 0; k < angles.size(); ++k) {
      table.Cos[k] = std::cos(angles[k]);
      table.Sin[k] = std::sin(angles[k]);
    }
    return table;
  }();
  return trig;
}

}  // namespace korvel
