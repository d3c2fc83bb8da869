// libFuzzer target for the position-map verifier. Two kinds of input, told apart by the first byte:
//   even: raw pixels. Byte 1 is the width, byte 2 the height, then R, G, B per pixel (as many as there are).
//   odd:  a profile. Byte 1 picks the count (1 to 64), then one X, Y byte pair per point; its position map
//         is built and, when four more bytes follow, one channel of one pixel is changed by them.
// Raw input must never be accepted unless it is exactly a position map; a built map must read back its
// profile, and a map with any one channel changed must be refused.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/position_map_reader.h"
#include "fuzz/properties.h"
#include "geometry/texture.h"

namespace {

using korvel::fuzz::Check;

void CheckRefusal(const korvel::PositionMapResult& result) {
  Check(result.Points.empty(), "a refusal returns no points");
  Check(std::string_view(*result.Error).starts_with("not a position map: "), "a refusal says what is wrong");
}

void RawPixels(const uint8_t* data, size_t size) {
  if (size < 3) return;
  const int width = data[1];
  const int height = data[2];
  std::vector<korvel::Rgb> pixels;
  for (size_t i = 3; i + 2 < size; i += 3) pixels.push_back({data[i], data[i + 1], data[i + 2]});
  const korvel::PositionMapResult result = korvel::ProfileFromPositionMap(width, height, pixels);
  if (!result.Ok()) return CheckRefusal(result);
  Check(width == 64 && height >= 1 && height <= 64, "only 64 columns and 1 to 64 rows");
  Check(result.Points.size() == static_cast<size_t>(height), "one point per row");
  Check(korvel::PositionMap(result.Points).Pixels == pixels, "accepted pixels are exactly the map of their profile");
}

void BuiltMap(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const size_t count = data[1] % 64u + 1;
  if (size < 2 + 2 * count) return;
  std::vector<korvel::ProfilePoint> profile;
  for (size_t i = 0; i < count; ++i)
    profile.push_back({static_cast<int16_t>(data[2 + 2 * i] & 127), static_cast<int16_t>(data[3 + 2 * i])});
  korvel::Texture texture = korvel::PositionMap(profile);
  const uint8_t* change = data + 2 + 2 * count;
  const bool changed = size >= 2 + 2 * count + 4 && change[3] != 0;
  if (changed) {
    korvel::Rgb& pixel = texture.Pixels[(change[0] | change[1] << 8) % texture.Pixels.size()];
    uint8_t& channel = change[2] % 3 == 0 ? pixel.R : change[2] % 3 == 1 ? pixel.G : pixel.B;
    channel = static_cast<uint8_t>(channel ^ change[3]);
  }
  const korvel::PositionMapResult result = korvel::ProfileFromPositionMap(texture.Width, texture.Height, texture.Pixels);
  if (changed) return CheckRefusal(result);
  Check(result.Ok() && result.Points == profile, "a position map reads back its profile");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    RawPixels(data, size);
  else
    BuiltMap(data, size);
  return 0;
}
