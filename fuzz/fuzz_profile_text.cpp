// libFuzzer target for the profile text reader: no input may crash it, and what it accepts must be a
// profile the texture can be made from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/profile_text.h"
#include "fuzz/properties.h"
#include "geometry/texture.h"

using korvel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const korvel::ProfileTextResult result = korvel::ParseProfileText(text);

  if (!result.Ok()) {
    korvel::fuzz::CheckProfileRefusal(result, text, korvel::kBinarySizeMessage);
    return 0;
  }

  Check(korvel::IsValidTextureSize(static_cast<int>(result.Points.size())), "2, 4, 8, 16, 32 or 64 points");
  std::string canonical;
  for (const korvel::ProfilePoint& p : result.Points) {
    Check(p.X >= 0 && p.X <= 127 && p.Y >= 0 && p.Y <= 255, "coordinates in range");
    canonical += std::to_string(p.X) + " " + std::to_string(p.Y) + "\n";
  }
  // Written back plainly, the points read the same.
  const korvel::ProfileTextResult again = korvel::ParseProfileText(canonical);
  Check(again.Ok() && again.Points == result.Points, "round trip");
  // And the texture can be made from them (it throws on any out-of-range channel).
  const korvel::Texture texture = korvel::PositionMap(result.Points);
  Check(texture.Height == static_cast<int>(result.Points.size()), "one texture row per point");
  return 0;
}
