/*
 * Builds the JSON sidecar that lets another program decode a position map, and its normal map,
 * without KORVEL. SidecarText and AnimationSidecarText both go through SidecarJson, which puts
 * together the fixed fields and the pieces from Channels, Columns, Rows, ProfilePoints and
 * NormalMap. JsonBytes then turns the result into indented text. Because the JSON is ordered, keys
 * appear in the order they are inserted: fields set after the initializer come after "decode".
 * AnimationSidecarText overwrites "row_order" in place, so it keeps its position, and appends
 * "frames" at the end.
 */
#include "formats/sidecar.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "formats/map_check.h"
#include "formats/map_encoding.h"
#include "geometry/animation_frames.h"
#include "geometry/numeric.h"

namespace korvel {
namespace {

using Json = nlohmann::ordered_json;  // fields stay in the order a reader expects them

// One object per channel decoding. Channel and axis are turned into one-character strings because
// a bare char would be written as a JSON number.
Json Channels(const MapEncoding& encoding) {
  Json channels = Json::array();
  for (const ChannelDecoding& channel : encoding.Channels) {
    channels.push_back({{"channel", std::string(1, channel.Channel)},
                        {"axis", std::string(1, channel.Axis)},
                        {"offset", channel.Offset},
                        {"scale", channel.Scale},
                        {"precision", channel.Precision}});
  }
  return channels;
}

// With summed angles the step comes from kFullTurn / kColumns and does not depend on grid.Columns.
// Exact angles divide 2π by the column count, so 128 columns give a step of about 0.0491 radians.
// "angles" lists every column's angle from GridColumnAngles, so a reader never has to rebuild
// them.
Json Columns(const SurfaceGrid& grid) {
  const bool summed = grid.Angles == ColumnAngles::Summed;
  const std::string count = std::to_string(grid.Columns);
  return {{"count", grid.Columns},
          {"angle_step", summed ? kFullTurn / kColumns : 2 * std::numbers::pi / grid.Columns},
          {"rule", summed ? "column j is at angle a_j radians: a_0 = 0, a_(j+1) = a_j + 6.28318 / 64 (summed, not "
                            "multiplied); there is no seam column, column 63 is followed by column 0"
                          : "column k is at angle 2 pi k / " + count + " radians, each an exact multiple (not summed); "
                            "there is no seam column, column " + std::to_string(grid.Columns - 1) + " is followed by column 0"},
          {"angles", GridColumnAngles(grid.Columns, grid.Angles)}};
}

// Each sample is written as an [X, Y] pair. options.Rows == 0 means one row per profile point,
// with no resampling.
Json Rows(const SurfaceGrid& grid, const GridOptions& options) {
  Json samples = Json::array();
  for (const ProfileSample& sample : grid.Rows) samples.push_back({sample.X, sample.Y});
  const bool points = options.Rows == 0;
  // Only reported when rows are resampled. Rows taken from the points themselves are always
  // described as "polyline", whatever options.Curve says.
  const char* curve = options.Curve == ProfileCurve::Smooth ? "smooth" : "polyline";
  return {{"count", grid.Rows.size()},
          {"sampling", points ? "points" : "arc length"},
          {"curve", points ? "polyline" : curve},
          {"rule", points ? "one row per profile point, the points themselves"
                          : std::string("rows evenly spaced by arc length along the ") +
                                (options.Curve == ProfileCurve::Smooth
                                     ? "centripetal Catmull-Rom curve through the profile's points"
                                     : "polyline of the profile's points") +
                                ", both ends kept, held on the canvas (X 0 to 127, Y 0 to 255)"},
          {"samples", samples}};
}

// The points as [X, Y] pairs, in the order given.
Json ProfilePoints(std::span<const ProfilePoint> points) {
  Json list = Json::array();
  for (const ProfilePoint& point : points) list.push_back({point.X, point.Y});
  return list;
}

// Uses the same sample type as the position map's format. Only the file name of
// NormalMapPath(mapPath) is written, so the sidecar still works if the folder is moved. Width and
// height match the position map.
Json NormalMap(const SurfaceGrid& grid, std::size_t height, ExportFormat format, const QString& mapPath) {
  const MapEncoding encoding = NormalEncoding(SampleTypeOf(format));
  return {{"file", QFileInfo(NormalMapPath(mapPath)).fileName().toStdString()},
          {"format", FormatInfo(format).Name},
          {"sample_type", encoding.SampleType},
          {"width", grid.Columns},
          {"height", height},
          {"row_order", "as the position map: texel (column, row) is the normal at the position map's texel (column, row)"},
          {"channels", Channels(encoding)},
          {"decode", "axis = offset + scale * stored gives the unit normal's x, y, z in model space, pointing out of "
                     "the surface: the smooth normal of the profile at the row, turned through the column angle"}};
}

// height is a separate argument so an animation can pass the stacked height of all frames.
// wholeRows chooses the position encoding. In the point-by-point case with height 8, row 0 holds
// point 8 and row 7 holds point 1.
Json SidecarJson(std::span<const ProfilePoint> points, const SurfaceGrid& grid, std::size_t height, bool wholeRows,
                 ExportFormat format, const QString& mapPath, const ExportOptions& options) {
  const MapEncoding encoding = PositionEncoding(SampleTypeOf(format), wholeRows);
  const bool byPoint = options.Grid.Rows == 0;
  Json sidecar = {
      {"generator", "korvel 1.0.2"},
      {"file", QFileInfo(mapPath).fileName().toStdString()},
      {"format", FormatInfo(format).Name},
      {"sample_type", encoding.SampleType},
      {"width", grid.Columns},
      {"height", height},
      {"row_order", byPoint ? "top row first; row 0 (top) holds the last profile point, row r holds point height - r "
                              "(points numbered 1 to height in profile order)"
                            : "top row first; row 0 (top) holds the last row sample, row r holds sample height - r "
                              "(samples numbered 1 to height in profile order, listed in rows.samples)"},
      {"columns", Columns(grid)},
      {"rows", Rows(grid, options.Grid)},
      {"grid", {{"rows", options.Grid.Rows},
                {"columns", options.Grid.Columns},
                {"curve", options.Grid.Curve == ProfileCurve::Smooth ? "smooth" : "polyline"},
                {"meaning", "the options the map was made with; 0 = the default's (one row per point, 64 summed "
                            "angles when both are 0)"}}},
      {"channels", Channels(encoding)},
      {"decode", "axis = offset + scale * stored, with the stored channel value as it is in the file "
                 "(not normalised to 0..1); precision is the largest distance to the exact coordinate, 0 = exact"},
  };
  // Only a 16-bit PNG gets this field. For example, a stored value of 25700 gives floor(25828 /
  // 256) = 100.
  if (format == ExportFormat::Png16)
    sidecar["eight_bit_value"] = "floor((stored + 128) / 256) is the channel of the 8-bit map";
  sidecar["units"] = "profile canvas pixels";
  sidecar["model_space"] = {
      {"up", "+y"},
      {"x", "X cos a: the profile point's distance from the axis turned through the column angle"},
      {"y", "255 - Y: height, so the profile's top (canvas Y = 0) is the top of the object"},
      {"z", "X sin a"}};
  sidecar["color_space"] = "linear";
  sidecar["import"] = "as linear, non-colour data: no sRGB or gamma conversion, no filtering between texels, no mipmaps";
  // Present only when a normal map is exported with the position map.
  if (options.Normals) sidecar["normal_map"] = NormalMap(grid, height, format, mapPath);
  sidecar["profile"] = {
      {"coordinates", "canvas pixels: X is the distance from the axis (0 to 127), Y grows downwards (0 to 255)"},
      {"points", ProfilePoints(points)}};
  return sidecar;
}

// Indented by two spaces, with a trailing newline. The size is passed explicitly so the QByteArray
// holds exactly the text's bytes.
QByteArray JsonBytes(const Json& json) {
  const std::string text = json.dump(2) + "\n";
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Appends to the whole name, extension included, so "vase.exr" and "vase.png" get different
// sidecars.
QString SidecarPath(const QString& mapPath) { return mapPath + QStringLiteral(".json"); }

QByteArray SidecarText(std::span<const ProfilePoint> points, const SurfaceGrid& grid, ExportFormat format,
                       const QString& mapPath, const ExportOptions& options) {
  // A still map has one row per grid row, and its position encoding follows whether those rows are
  // whole pixels.
  return JsonBytes(SidecarJson(points, grid, grid.Rows.size(), HasWholeRows(grid), format, mapPath, options));
}

QByteArray AnimationSidecarText(const Animation& animation, const AnimationGrids& grids, ExportFormat format,
                                const QString& mapPath, const ExportOptions& options) {
  // Both grids.Keyframes and animation.Keyframes must be non-empty, because front() on an empty
  // vector is undefined.
  const SurfaceGrid& first = grids.Keyframes.front();
  const std::size_t rows = first.Rows.size();
  // In-between rows are anywhere between whole pixels, so heights get the radial channels' precision.
  Json sidecar = SidecarJson(animation.Keyframes.front().Points, first, rows * static_cast<std::size_t>(grids.FrameCount),
                             false, format, mapPath, options);
  const std::string perFrame = std::to_string(rows);
  // Worked example with 16 rows per frame: frame 2 fills rows 32 to 47, and within a frame, row r
  // holds sample 16 - r.
  sidecar["row_order"] = "top row first; frame f fills rows f * " + perFrame + " to f * " + perFrame + " + " +
                         std::to_string(rows - 1) + " (frames.rule), and within a frame its row 0 holds the frame's last "
                         "row sample, row r its sample " + perFrame + " - r (numbered 1 to " + perFrame + " in profile order)";
  // Every keyframe is listed with its time and its own points, not only the first.
  Json keyframes = Json::array();
  for (const Keyframe& keyframe : animation.Keyframes)
    keyframes.push_back({{"time", keyframe.Time}, {"points", ProfilePoints(keyframe.Points)}});
  const AnimationSettings& settings = animation.Settings;
  // The rule text is assembled from three choices (loop, row sampling, time interpolation), so it
  // always describes the settings actually used.
  sidecar["frames"] = {
      {"count", grids.FrameCount},
      {"rows_per_frame", rows},
      {"fps", settings.Fps},
      {"loop", settings.Loop},
      {"interpolation", settings.Interpolation == TimeInterpolation::Smooth ? "smooth" : "linear"},
      {"period", AnimationPeriod(animation.Keyframes, settings.Loop)},
      {"rule", "frame f (0 to count - 1) is the surface f / fps seconds after the first keyframe, in map rows "
               "f * rows_per_frame to f * rows_per_frame + rows_per_frame - 1; " +
                   std::string(settings.Loop ? "the animation loops: after frame count - 1 comes frame 0, the seam "
                                               "from the last keyframe to the first lasting the keyframes' mean interval"
                                             : "the last frame is the last keyframe's, or the frame before it") +
                   ". Rows are " +
                   (options.Grid.Rows == 0 ? "the keyframes' points, point i moving to point i"
                                           : "sampled on every keyframe by arc length, row r matched with row r") +
                   "; in between, each row is " +
                   (settings.Interpolation == TimeInterpolation::Smooth
                        ? "a Catmull-Rom spline in time through the keyframes' rows (tangents by finite differences "
                          "of the neighbouring keyframes), held on the canvas"
                        : "the straight blend of the two keyframes' rows around it") +
                   ". rows.samples and profile.points are the first keyframe's"},
      {"keyframes", keyframes}};
  return JsonBytes(sidecar);
}

}  // namespace korvel
