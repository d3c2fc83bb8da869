#pragma once
// A profile of any count whose first four points sit on the canvas corners (X 0 and 127, Y 0 and 255).

#include <vector>

#include "model/profile.h"

namespace korvel::testing {

inline std::vector<ProfilePoint> EdgeProfile(int count) {
  const ProfilePoint corners[] = {{127, 255}, {0, 0}, {0, 255}, {127, 0}};
  std::vector<ProfilePoint> profile;
  for (int i = 0; i < count; ++i)
    profile.push_back(i < 4 ? corners[i] : ProfilePoint{static_cast<int16_t>((i * 29) % 128), static_cast<int16_t>((i * 83) % 256)});
  return profile;
}

}  // namespace korvel::testing
