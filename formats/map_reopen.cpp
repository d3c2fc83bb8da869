#include "formats/map_reopen.h"

#include <nlohmann/json.hpp>

#include "formats/map_check.h"
#include "formats/position_map_reader.h"

namespace korvel {
namespace {

using Json = nlohmann::json;

constexpr char kSidecarMismatch[] = "sidecar does not match the map: ";

ReopenedMap Refuse(const char* prefix, std::string reason) { return ReopenedMap{{}, {}, prefix + std::move(reason)}; }

// Why a value of the sidecar is not what the reader needs; thrown inside the parse only.
struct BadField {
  std::string Reason;
};

const Json& Field(const Json& object, const char* name) {
  if (!object.is_object() || !object.contains(name)) throw BadField{std::string("no \"") + name + "\" field"};
  return object.at(name);
}

int Integer(const Json& object, const char* name, int low, int high) {
  const Json& value = Field(object, name);
  if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
    throw BadField{std::string("\"") + name + "\" is not a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
  return static_cast<int>(value.get<long long>());
}

std::vector<ProfilePoint> Points(const Json& sidecar) {
  const Json& list = Field(Field(sidecar, "profile"), "points");
  if (!list.is_array() || list.empty() || list.size() > static_cast<size_t>(kMaxPoints))
    throw BadField{"the profile's points are not a list of 1 to 64 points"};
  std::vector<ProfilePoint> points;
  for (const Json& point : list) {
    if (!point.is_array() || point.size() != 2) throw BadField{"a profile point is not [X, Y]"};
    const Json pair = {{"X", point[0]}, {"Y", point[1]}};
    points.push_back({static_cast<int16_t>(Integer(pair, "X", 0, 127)), static_cast<int16_t>(Integer(pair, "Y", 0, 255))});
  }
  return points;
}

GridOptions Grid(const Json& sidecar) {
  if (!sidecar.contains("grid")) return {};  // written before maps had other grids
  const Json& grid = sidecar.at("grid");
  GridOptions options{Integer(grid, "rows", 0, kMaxGridRows), Integer(grid, "columns", 0, kMaxGridColumns), ProfileCurve::Polyline};
  const Json& curve = Field(grid, "curve");
  if (curve == "smooth")
    options.Curve = ProfileCurve::Smooth;
  else if (curve != "polyline")
    throw BadField{"the grid's curve is neither \"polyline\" nor \"smooth\""};
  if (!IsValidGridOptions(options)) throw BadField{"the grid has rows 0 or 2 to 4096 and columns 0 or 3 to 4096"};
  return options;
}

// The sidecar's channels must be the ones this format stores; otherwise it describes another map.
void CheckChannels(const Json& sidecar, const MapEncoding& encoding) {
  const Json& channels = Field(sidecar, "channels");
  if (!channels.is_array() || channels.size() != 3) throw BadField{"\"channels\" is not a list of three"};
  for (size_t c = 0; c < 3; ++c) {
    const ChannelDecoding& want = encoding.Channels[c];
    const Json& channel = channels[c];
    const bool same = Field(channel, "channel") == std::string(1, want.Channel) && Field(channel, "axis") == std::string(1, want.Axis) &&
                      Field(channel, "offset") == want.Offset && Field(channel, "scale") == want.Scale &&
                      Field(channel, "precision") == want.Precision;
    if (!same) throw BadField{"channel " + std::string(1, want.Channel) + " does not decode as this map is stored"};
  }
}

ReopenedMap CheckRows(const StoredMap& map, const SurfaceGrid& grid, const MapEncoding& encoding, const char* prefix) {
  const MapCheck check(grid, encoding);
  std::vector<double> rgb(3 * static_cast<size_t>(map.Width));
  for (int row = 0; row < map.Height; ++row) {
    map.ReadRow(row, rgb);
    if (std::optional<std::string> problem = check.RowProblem(row, rgb)) return Refuse(prefix, std::move(*problem));
  }
  return {};
}

}  // namespace

ReopenedMap ReopenWithSidecar(std::string_view text, const StoredMap& map) {
  const Json sidecar = Json::parse(text, nullptr, false);
  if (sidecar.is_discarded()) return Refuse(kSidecarMismatch, "it is not JSON");
  try {
    if (Field(sidecar, "format") != map.Format)
      throw BadField{"it describes a " + Field(sidecar, "format").dump() + " map, the file is " + map.Format};
    const int width = Integer(sidecar, "width", 1, kMaxGridColumns);
    const int height = Integer(sidecar, "height", 1, kMaxGridRows);
    if (width != map.Width || height != map.Height)
      throw BadField{"it states " + std::to_string(width) + " x " + std::to_string(height) + ", the map is " +
                     std::to_string(map.Width) + " x " + std::to_string(map.Height)};
    ReopenedMap opened{Points(sidecar), Grid(sidecar), std::nullopt};
    const SurfaceGrid grid = MapGrid(opened.Points, opened.Grid);
    if (grid.Columns != width || static_cast<int>(grid.Rows.size()) != height)
      throw BadField{"its points and grid make a map of " + std::to_string(grid.Columns) + " x " + std::to_string(grid.Rows.size())};
    const MapEncoding encoding = PositionEncoding(map.Samples, HasWholeRows(grid));
    CheckChannels(sidecar, encoding);
    ReopenedMap checked = CheckRows(map, grid, encoding, kSidecarMismatch);
    if (!checked.Ok()) return checked;
    return opened;
  } catch (const BadField& bad) {
    return Refuse(kSidecarMismatch, bad.Reason);
  }
}

ReopenedMap ReopenDefaultMap(const StoredMap& map) {
  if (std::optional<std::string> problem = PositionMapSizeProblem(map.Width, map.Height)) return ReopenedMap{{}, {}, std::move(problem)};
  const MapEncoding encoding = PositionEncoding(map.Samples);
  // Every row is read twice: its column 0 first, for the points, then the whole map against them.
  std::vector<ProfilePoint> points(static_cast<size_t>(map.Height));
  std::vector<double> rgb(3 * static_cast<size_t>(map.Width));
  for (int row = 0; row < map.Height; ++row) {
    map.ReadRow(row, rgb);
    const std::optional<ProfilePoint> point = ColumnZeroPoint(encoding, rgb);
    if (!point) return Refuse("not a position map: ", "texel (0, " + std::to_string(row) + ") is no point of the canvas");
    points[static_cast<size_t>(map.Height - 1 - row)] = *point;
  }
  ReopenedMap checked = CheckRows(map, DefaultGrid(points), encoding, "not a position map: ");
  if (!checked.Ok()) return checked;
  return ReopenedMap{std::move(points), {}, std::nullopt};
}

}  // namespace korvel
