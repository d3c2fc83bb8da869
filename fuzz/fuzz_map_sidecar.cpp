// libFuzzer target for reopening a map: the sidecar's parse and the check of the map and its normal map
// against it, and the 64-column 16-bit and float maps read without one. Three kinds of input, by the
// first byte mod 3:
//   0: a sidecar. The rest is its text, read beside a fixed 16-bit map of 5 rows and 7 columns and its
//      normal map.
//   1: a built map. Byte 1 picks the sample type, the curve and whether the change below goes to the
//      normal map, bytes 2 and 3 the rows (2 to 33) and columns (3 to 34), byte 4 the count, then X, Y
//      pairs; the map, its normal map and a sidecar are made from them and must reopen to the same points
//      and grid. When four more bytes follow, they change one stored value by a nonzero amount, and a
//      change larger than twice the channel's precision must be refused.
//   2: raw stored values of a map without a sidecar: byte 1 the sample type and height, then values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/map_check.h"
#include "formats/map_reopen.h"
#include "formats/normal_texels.h"
#include "fuzz/properties.h"

namespace {

using korvel::fuzz::Check;
using Json = nlohmann::json;

const korvel::MapSampleType kTypes[] = {korvel::MapSampleType::Uint8, korvel::MapSampleType::Uint16, korvel::MapSampleType::Float32};
const char* const kFormats[] = {"png", "png16", "exr"};

constexpr char kNormalMapFile[] = "map.normal";

// The stored rows of texels as doubles, row 0 on top.
std::vector<double> Stored(const korvel::MapTexels& texels, korvel::MapSampleType type) {
  const size_t width = 3 * static_cast<size_t>(texels.Width());
  std::vector<double> all;
  for (int row = 0; row < texels.Height(); ++row) {
    std::vector<uint8_t> eight(width);
    std::vector<uint16_t> sixteen(width);
    std::vector<float> floats(width);
    if (type == korvel::MapSampleType::Uint8) texels.Row(row, eight), all.insert(all.end(), eight.begin(), eight.end());
    if (type == korvel::MapSampleType::Uint16) texels.Row(row, sixteen), all.insert(all.end(), sixteen.begin(), sixteen.end());
    if (type == korvel::MapSampleType::Float32) texels.Row(row, floats), all.insert(all.end(), floats.begin(), floats.end());
  }
  return all;
}

korvel::StoredMap Map(const std::vector<double>& values, korvel::MapSampleType type, int width, int height) {
  const size_t index = static_cast<size_t>(type);
  return {kFormats[index], type, width, height, [&values, width](int row, std::vector<double>& rgb) {
            const size_t start = 3 * static_cast<size_t>(width) * static_cast<size_t>(row);
            for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = start + i < values.size() ? values[start + i] : 0;
          }};
}

Json Channels(const korvel::MapEncoding& encoding) {
  Json channels = Json::array();
  for (const korvel::ChannelDecoding& c : encoding.Channels)
    channels.push_back({{"channel", std::string(1, c.Channel)}, {"axis", std::string(1, c.Axis)}, {"offset", c.Offset},
                        {"scale", c.Scale}, {"precision", c.Precision}});
  return channels;
}

std::string Sidecar(const std::vector<korvel::ProfilePoint>& points, const korvel::GridOptions& options,
                    const korvel::SurfaceGrid& grid, korvel::MapSampleType type) {
  const char* format = kFormats[static_cast<size_t>(type)];
  Json list = Json::array();
  for (const korvel::ProfilePoint& p : points) list.push_back({p.X, p.Y});
  const Json sidecar = {{"format", format},
                        {"width", grid.Columns},
                        {"height", grid.Rows.size()},
                        {"grid", {{"rows", options.Rows}, {"columns", options.Columns},
                                  {"curve", options.Curve == korvel::ProfileCurve::Smooth ? "smooth" : "polyline"}}},
                        {"channels", Channels(korvel::PositionEncoding(type, korvel::HasWholeRows(grid)))},
                        {"normal_map", {{"file", kNormalMapFile}, {"format", format}, {"width", grid.Columns},
                                        {"height", grid.Rows.size()}, {"channels", Channels(korvel::NormalEncoding(type))}}},
                        {"profile", {{"points", list}}}};
  return sidecar.dump();
}

void CheckRefusal(const korvel::ReopenedMap& result, std::string_view prefix) {
  Check(result.Points.empty(), "a refusal returns no points");
  Check(std::string_view(*result.Error).starts_with(prefix), "a refusal says what is wrong");
}

void SidecarText(const uint8_t* data, size_t size) {
  const std::vector<korvel::ProfilePoint> profile{{10, 250}, {90, 180}, {40, 20}};
  const korvel::GridOptions options{5, 7, korvel::ProfileCurve::Polyline};
  const korvel::SurfaceGrid grid = korvel::MapGrid(profile, options);
  const std::vector<double> values = Stored(korvel::PositionTexels(grid), korvel::MapSampleType::Uint16);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const korvel::ReopenedMap result = korvel::ReopenWithSidecar(text, Map(values, korvel::MapSampleType::Uint16, 7, 5));
  if (!result.Ok()) return CheckRefusal(result, "sidecar does not match the map: ");
  Check(!result.Points.empty() && result.Points.size() <= 64, "an accepted sidecar has 1 to 64 points");
  const korvel::SurfaceGrid again = korvel::MapGrid(result.Points, result.Grid);
  Check(again.Columns == 7 && again.Rows.size() == 5, "an accepted sidecar makes a map of the file's size");
  Check(result.NormalMapFile.find_first_of("/\\") == std::string::npos, "a normal map is a file beside the map");
  if (result.NormalMapFile.empty()) return;
  const std::vector<double> normals = Stored(korvel::NormalTexels(grid), korvel::MapSampleType::Uint16);
  const std::optional<std::string> problem =
      korvel::NormalMapProblem(text, result.Points, result.Grid, Map(normals, korvel::MapSampleType::Uint16, 7, 5));
  Check(!problem || problem->starts_with("sidecar does not match the map: the normal map " + result.NormalMapFile + ": "),
        "a normal map refusal names the file and says what is wrong");
}

void BuiltMap(const uint8_t* data, size_t size) {
  if (size < 5) return;
  const korvel::MapSampleType type = kTypes[data[1] % 3];
  const korvel::GridOptions options{data[2] % 32 + 2, data[3] % 32 + 3, data[1] & 8 ? korvel::ProfileCurve::Smooth : korvel::ProfileCurve::Polyline};
  const size_t count = data[4] % 64u + 1;
  if (size < 5 + 2 * count) return;
  std::vector<korvel::ProfilePoint> profile;
  for (size_t i = 0; i < count; ++i)
    profile.push_back({static_cast<int16_t>(data[5 + 2 * i] & 127), static_cast<int16_t>(data[6 + 2 * i])});
  const korvel::SurfaceGrid grid = korvel::MapGrid(profile, options);
  std::vector<double> values = Stored(korvel::PositionTexels(grid), type);
  std::vector<double> normals = Stored(korvel::NormalTexels(grid), type);
  const bool toNormals = data[1] & 16;
  const uint8_t* change = data + 5 + 2 * count;
  const bool changed = size >= 5 + 2 * count + 4 && change[3] != 0;
  bool mustRefuse = false;
  if (changed) {
    std::vector<double>& changing = toNormals ? normals : values;
    const size_t at = (change[0] | change[1] << 8) % changing.size();
    const double delta = (change[2] & 1 ? 1 : -1) * (type == korvel::MapSampleType::Float32 ? std::ldexp(change[3], change[2] % 32 - 20) : change[3]);
    changing[at] += delta;
    const korvel::MapEncoding encoding = toNormals ? korvel::NormalEncoding(type) : korvel::PositionEncoding(type, korvel::HasWholeRows(grid));
    const korvel::ChannelDecoding channel = encoding.Channels[at % 3];
    mustRefuse = std::abs(delta * channel.Scale) > 2 * channel.Precision + 1e-6;
  }
  const int width = grid.Columns, height = static_cast<int>(grid.Rows.size());
  const std::string sidecar = Sidecar(profile, options, grid, type);
  const korvel::ReopenedMap result = korvel::ReopenWithSidecar(sidecar, Map(values, type, width, height));
  if (!toNormals && mustRefuse) return CheckRefusal(result, "sidecar does not match the map: ");
  if (!toNormals && changed) return;  // a change within twice the precision may or may not show
  Check(result.Ok() && result.Points == profile && result.Grid == options, "a map and its sidecar reopen to their points and grid");
  Check(result.NormalMapFile == kNormalMapFile, "the sidecar's normal map is named");
  const std::optional<std::string> problem = korvel::NormalMapProblem(sidecar, result.Points, result.Grid, Map(normals, type, width, height));
  if (mustRefuse)
    Check(problem && problem->starts_with("sidecar does not match the map: the normal map map.normal: texel ("), "a changed normal map is refused");
  else if (!changed)
    Check(!problem, "a normal map reopens with its map");
}

void RawValues(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const korvel::MapSampleType type = data[1] & 1 ? korvel::MapSampleType::Float32 : korvel::MapSampleType::Uint16;
  const int height = data[1] / 2 % 64 + 1;
  std::vector<double> values;
  for (size_t i = 2; i + 1 < size; i += 2) {
    const unsigned word = data[i] | data[i + 1] << 8;
    values.push_back(type == korvel::MapSampleType::Uint16 ? word : static_cast<double>(static_cast<int>(word) - 32768) / 128);
  }
  const korvel::ReopenedMap result = korvel::ReopenDefaultMap(Map(values, type, 64, height));
  if (!result.Ok()) return CheckRefusal(result, "not a position map: ");
  Check(result.Points.size() == static_cast<size_t>(height), "one point per row");
  Check(result.Grid.IsDefault(), "a map without a sidecar is a default map");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: SidecarText(data + 1, size - 1); break;
    case 1: BuiltMap(data, size); break;
    default: RawValues(data, size); break;
  }
  return 0;
}
