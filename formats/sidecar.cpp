#include "formats/sidecar.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>
#include <string>

#include "formats/map_encoding.h"
#include "geometry/angles.h"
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

Json Columns() {
  const auto& angles = AngleSequence();
  return {{"count", kColumns},
          {"angle_step", kFullTurn / kColumns},
          {"rule", "column j is at angle a_j radians: a_0 = 0, a_(j+1) = a_j + 6.28318 / 64 (summed, not "
                   "multiplied); there is no seam column, column 63 is followed by column 0"},
          {"angles", angles}};
}

Json ProfilePoints(std::span<const ProfilePoint> points) {
  Json list = Json::array();
  for (const ProfilePoint& point : points) list.push_back({point.X, point.Y});
  return list;
}

}  // namespace

QString SidecarPath(const QString& mapPath) { return mapPath + QStringLiteral(".json"); }

QByteArray SidecarText(std::span<const ProfilePoint> points, ExportFormat format, const QString& mapPath) {
  const MapEncoding& encoding = MapEncodingOf(format);
  Json sidecar = {
      {"generator", "korvel 1.0.2"},
      {"file", QFileInfo(mapPath).fileName().toStdString()},
      {"format", FormatInfo(format).Name},
      {"sample_type", encoding.SampleType},
      {"width", kColumns},
      {"height", points.size()},
      {"row_order", "top row first; row 0 (top) holds the last profile point, row r holds point height - r "
                    "(points numbered 1 to height in profile order)"},
      {"columns", Columns()},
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
  sidecar["profile"] = {
      {"coordinates", "canvas pixels: X is the distance from the axis (0 to 127), Y grows downwards (0 to 255)"},
      {"points", ProfilePoints(points)}};
  const std::string text = sidecar.dump(2) + "\n";
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

SaveOutcome WriteSidecarFile(std::span<const ProfilePoint> points, ExportFormat format, const QString& mapPath) {
  return WriteFileAtomically(SidecarText(points, format, mapPath), SidecarPath(mapPath));
}

}  // namespace korvel
