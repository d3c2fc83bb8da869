#include "formats/sidecar.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "formats/map_check.h"
#include "formats/map_encoding.h"
#include "geometry/numeric.h"

namespace korvel {
namespace {

using Json = nlohmann::ordered_json;  // fields stay in the order a reader expects them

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

Json Rows(const SurfaceGrid& grid, const GridOptions& options) {
  Json samples = Json::array();
  for (const ProfileSample& sample : grid.Rows) samples.push_back({sample.X, sample.Y});
  const bool points = options.Rows == 0;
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

Json ProfilePoints(std::span<const ProfilePoint> points) {
  Json list = Json::array();
  for (const ProfilePoint& point : points) list.push_back({point.X, point.Y});
  return list;
}

Json NormalMap(const SurfaceGrid& grid, ExportFormat format, const QString& mapPath) {
  const MapEncoding encoding = NormalEncoding(SampleTypeOf(format));
  return {{"file", QFileInfo(NormalMapPath(mapPath)).fileName().toStdString()},
          {"format", FormatInfo(format).Name},
          {"sample_type", encoding.SampleType},
          {"width", grid.Columns},
          {"height", grid.Rows.size()},
          {"row_order", "as the position map: texel (column, row) is the normal at the position map's texel (column, row)"},
          {"channels", Channels(encoding)},
          {"decode", "axis = offset + scale * stored gives the unit normal's x, y, z in model space, pointing out of "
                     "the surface: the smooth normal of the profile at the row, turned through the column angle"}};
}

}  // namespace

QString SidecarPath(const QString& mapPath) { return mapPath + QStringLiteral(".json"); }

QByteArray SidecarText(std::span<const ProfilePoint> points, const SurfaceGrid& grid, ExportFormat format,
                       const QString& mapPath, const ExportOptions& options) {
  const MapEncoding encoding = PositionEncoding(SampleTypeOf(format), HasWholeRows(grid));
  const bool byPoint = options.Grid.Rows == 0;
  Json sidecar = {
      {"generator", "korvel 1.0.2"},
      {"file", QFileInfo(mapPath).fileName().toStdString()},
      {"format", FormatInfo(format).Name},
      {"sample_type", encoding.SampleType},
      {"width", grid.Columns},
      {"height", grid.Rows.size()},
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
  if (options.Normals) sidecar["normal_map"] = NormalMap(grid, format, mapPath);
  sidecar["profile"] = {
      {"coordinates", "canvas pixels: X is the distance from the axis (0 to 127), Y grows downwards (0 to 255)"},
      {"points", ProfilePoints(points)}};
  const std::string text = sidecar.dump(2) + "\n";
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace korvel
