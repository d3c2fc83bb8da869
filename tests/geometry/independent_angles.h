#pragma once
// The turn's angles rebuilt here from the literals, so tests do not check the core against itself.

#include <vector>

namespace korvel::testing {

inline std::vector<double> IndependentAngles() {
  std::vector<double> angles;
  for (double angle = 0.0; angle <= 6.28318; angle += 6.28318 / 64) angles.push_back(angle);
  return angles;
}

}  // namespace korvel::testing
