/*
 * Rebuilds the profile a map was made from, and accepts it only when the whole map recomputed from
 * it matches the file. ReopenWithSidecar parses the sidecar JSON and checks its format, size,
 * points, grid and channels against the StoredMap before comparing every row. NormalMapProblem
 * does the same for the companion normal map, using points and grid already reopened.
 * ReopenDefaultMap recovers the points from column 0 when there is no sidecar. Field checks throw
 * BadField, which each entry point catches and turns into a refusal message.
 */
#include "formats/map_reopen.h"

#include <nlohmann/json.hpp>

#include "formats/map_check.h"
#include "formats/normal_texels.h"
#include "formats/position_map_reader.h"

namespace korvel {
namespace {

using Json = nlohmann::json;

constexpr char kSidecarMismatch[] = "sidecar does not match the map: ";

// A failed result: no points, default grid options, no normal map, and the message prefix followed
// by reason.
ReopenedMap Refuse(const char* prefix, std::string reason) { return ReopenedMap{{}, {}, prefix + std::move(reason), {}}; }

// Why a value of the sidecar is not what the reader needs; thrown inside the parse only.
struct BadField {
  std::string Reason;
};

const Json& Field(const Json& object, const char* name) {
  // Also throws when the parent is not an object, so a nested lookup such as Field(Field(s,
  // "profile"), "points") needs no separate type check.
  if (!object.is_object() || !object.contains(name)) throw BadField{std::string("no \"") + name + "\" field"};
  return object.at(name);
}

int Integer(const Json& object, const char* name, int low, int high) {
  const Json& value = Field(object, name);
  // Only JSON integers pass; 3.0 or "3" is refused. Bounds are checked on the long long before
  // narrowing, so 5000000000 is refused rather than wrapped.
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
    // Wraps the pair in an object so that Integer's range checks and messages apply to each
    // coordinate: [130, 4] fails on "X".
    const Json pair = {{"X", point[0]}, {"Y", point[1]}};
    points.push_back({static_cast<int16_t>(Integer(pair, "X", 0, 127)), static_cast<int16_t>(Integer(pair, "Y", 0, 255))});
  }
  return points;
}

GridOptions Grid(const Json& sidecar) {
  if (!sidecar.contains("grid")) return {};  // written before maps had other grids
  const Json& grid = sidecar.at("grid");
  // The curve starts as Polyline and changes only for "smooth"; any other string, or a non-string,
  // throws.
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
void CheckChannels(const Json& described, const MapEncoding& encoding) {
  const Json& channels = Field(described, "channels");
  if (!channels.is_array() || channels.size() != 3) throw BadField{"\"channels\" is not a list of three"};
  for (size_t c = 0; c < 3; ++c) {
    const ChannelDecoding& want = encoding.Channels[c];
    const Json& channel = channels[c];
    // Compares exactly: the sidecar's offset, scale and precision must equal this encoding's
    // doubles, so a rounded value in the sidecar is refused.
    const bool same = Field(channel, "channel") == std::string(1, want.Channel) && Field(channel, "axis") == std::string(1, want.Axis) &&
                      Field(channel, "offset") == want.Offset && Field(channel, "scale") == want.Scale &&
                      Field(channel, "precision") == want.Precision;
    if (!same) throw BadField{"channel " + std::string(1, want.Channel) + " does not decode as this map is stored"};
  }
}

// The format and size a part of the sidecar states must be the file's.
void CheckFormatAndSize(const Json& described, const StoredMap& map) {
  // map.Format is the format the reader found in the file, such as "png16"; a sidecar that names
  // another format is refused.
  if (Field(described, "format") != map.Format)
    throw BadField{"it describes a " + Field(described, "format").dump() + " map, the file is " + map.Format};
  const int width = Integer(described, "width", 1, kMaxGridColumns);
  const int height = Integer(described, "height", 1, kMaxGridRows);
  if (width != map.Width || height != map.Height)
    throw BadField{"it states " + std::to_string(width) + " x " + std::to_string(height) + ", the map is " +
                   std::to_string(map.Width) + " x " + std::to_string(map.Height)};
}

void CheckGridSize(const SurfaceGrid& grid, const StoredMap& map) {
  // The map the points and grid would produce must have exactly the file's width and height.
  if (grid.Columns != map.Width || static_cast<int>(grid.Rows.size()) != map.Height)
    throw BadField{"its points and grid make a map of " + std::to_string(grid.Columns) + " x " + std::to_string(grid.Rows.size())};
}

// The normal map's file name; anything with a folder in it could reach outside the map's own.
std::string NormalMapFile(const Json& sidecar) {
  // Without a "normal_map" key there is no normal map, and the name is empty.
  if (!sidecar.contains("normal_map")) return {};
  const Json& file = Field(sidecar.at("normal_map"), "file");
  const std::string name = file.is_string() ? file.get<std::string>() : std::string();
  // Refuses an empty name, "." and "..", and any name holding a slash, a backslash or a NUL. The
  // explicit length 3 keeps the NUL in the set.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
    throw BadField{"the normal map's \"file\" is not a file name beside the map"};
  return name;
}

std::optional<std::string> FirstRowProblem(const StoredMap& map, const MapTexels& texels, const MapEncoding& encoding) {
  const MapCheck check(texels, encoding);
  // A single buffer, refilled by ReadRow for each row.
  std::vector<double> rgb(3 * static_cast<size_t>(map.Width));
  for (int row = 0; row < map.Height; ++row) {
    map.ReadRow(row, rgb);
    // Stops at the first mismatching row and returns its first bad texel.
    if (std::optional<std::string> problem = check.RowProblem(row, rgb)) return problem;
  }
  return std::nullopt;
}

}  // namespace

ReopenedMap ReopenWithSidecar(std::string_view text, const StoredMap& map) {
  // With allow_exceptions false, bad text gives a discarded value instead of an exception.
  const Json sidecar = Json::parse(text, nullptr, false);
  if (sidecar.is_discarded()) return Refuse(kSidecarMismatch, "it is not JSON");
  // Many profiles in one map: none of them is the map's profile.
  if (sidecar.is_object() && sidecar.contains("frames"))
    return Refuse(kSidecarMismatch, "it describes an animation's frames, which reopen as no one profile; open the "
                                    "animated document or a keyframe's profile instead");
  try {
    // Format and size are checked before the points, grid and normal map name are parsed, and all
    // of them before any row is read.
    CheckFormatAndSize(sidecar, map);
    ReopenedMap opened{Points(sidecar), Grid(sidecar), std::nullopt, NormalMapFile(sidecar)};
    const SurfaceGrid grid = MapGrid(opened.Points, opened.Grid);
    CheckGridSize(grid, map);
    // When every row's canvas Y is whole, the height precision is 0, so the sidecar must state 0
    // for that channel too.
    const MapEncoding encoding = PositionEncoding(map.Samples, HasWholeRows(grid));
    CheckChannels(sidecar, encoding);
    // PositionTexels keeps a reference to grid, which lives until the end of this block, past the
    // check.
    if (std::optional<std::string> problem = FirstRowProblem(map, PositionTexels(grid), encoding))
      return Refuse(kSidecarMismatch, std::move(*problem));
    return opened;
  } catch (const BadField& bad) {
    return Refuse(kSidecarMismatch, bad.Reason);
  }
}

std::optional<std::string> NormalMapProblem(std::string_view text, std::span<const ProfilePoint> points,
                                            const GridOptions& options, const StoredMap& normals) {
  const Json sidecar = Json::parse(text, nullptr, false);
  // Text that is not JSON is refused here without naming any file.
  if (sidecar.is_discarded()) return kSidecarMismatch + std::string("it is not JSON");
  // A failure before the file name is read still says "the normal map"; afterwards the file name
  // is appended.
  std::string name = "the normal map";
  try {
    // A sidecar without "normal_map" is refused here with the reason "no "normal_map" field".
    const Json& described = Field(sidecar, "normal_map");
    name += " " + NormalMapFile(sidecar);
    CheckFormatAndSize(described, normals);
    // The grid is rebuilt from the points and options passed in, not from this sidecar's profile.
    const SurfaceGrid grid = MapGrid(points, options);
    CheckGridSize(grid, normals);
    // The normal encoding depends only on the sample type; there is no whole-row case.
    const MapEncoding encoding = NormalEncoding(normals.Samples);
    CheckChannels(described, encoding);
    if (std::optional<std::string> problem = FirstRowProblem(normals, NormalTexels(grid), encoding))
      return kSidecarMismatch + name + ": " + *problem;
    return std::nullopt;
  } catch (const BadField& bad) {
    return kSidecarMismatch + name + ": " + bad.Reason;
  }
}

ReopenedMap ReopenDefaultMap(const StoredMap& map) {
  // A size this reader cannot take is returned as its own message, without the "not a position
  // map: " prefix added here.
  if (std::optional<std::string> problem = PositionMapSizeProblem(map.Width, map.Height)) return ReopenedMap{{}, {}, std::move(problem), {}};
  // A default map is assumed to have whole rows, so its height channel has precision 0.
  const MapEncoding encoding = PositionEncoding(map.Samples);
  // Every row is read twice: its column 0 first, for the points, then the whole map against them.
  std::vector<ProfilePoint> points(static_cast<size_t>(map.Height));
  std::vector<double> rgb(3 * static_cast<size_t>(map.Width));
  for (int row = 0; row < map.Height; ++row) {
    map.ReadRow(row, rgb);
    const std::optional<ProfilePoint> point = ColumnZeroPoint(encoding, rgb);
    if (!point) return Refuse("not a position map: ", "texel (0, " + std::to_string(row) + ") is no point of the canvas");
    // Row 0 is the top of the map and holds the last profile point, so with 5 rows, row 0 fills
    // points[4].
    points[static_cast<size_t>(map.Height - 1 - row)] = *point;
  }
  const SurfaceGrid grid = DefaultGrid(points);
  // Column 0 alone could be anything; the whole map must match what these points produce.
  if (std::optional<std::string> problem = FirstRowProblem(map, PositionTexels(grid), encoding))
    return Refuse("not a position map: ", std::move(*problem));
  // Default grid options and no normal map file.
  return ReopenedMap{std::move(points), {}, std::nullopt, {}};
}

}  // namespace korvel
