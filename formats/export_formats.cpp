#include "formats/export_formats.h"

#include <QFileInfo>
#include <array>
#include <cassert>

#include "formats/mesh_writers.h"
#include "formats/sidecar.h"
#include "formats/texture_file.h"
#include "formats/texture_writers.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

constexpr std::array<ExportFormatInfo, 7> kFormats{{
    {ExportFormat::Bmp, "bmp", ".bmp", "BMP", true},
    {ExportFormat::Png, "png", ".png", "PNG", true},
    {ExportFormat::Png16, "png16", ".png", "PNG 16-bit", true},
    {ExportFormat::Exr, "exr", ".exr", "EXR", true},
    {ExportFormat::Obj, "obj", ".obj", "OBJ", false},
    {ExportFormat::Ply, "ply", ".ply", "PLY", false},
    {ExportFormat::Glb, "glb", ".glb", "glTF binary", false},
}};

}  // namespace

std::span<const ExportFormatInfo> ExportFormats() { return kFormats; }

const ExportFormatInfo& FormatInfo(ExportFormat format) {
  for (const ExportFormatInfo& info : kFormats)
    if (info.Format == format) return info;
  assert(false && "every format has a table row");
  return kFormats.front();
}

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const ExportFormatInfo& info : kFormats)
    if (name == info.Name) return info.Format;
  return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOfPath(const QString& path) {
  const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
  // The first row with the extension wins: ".png" is the 8-bit map unless png16 is asked for.
  for (const ExportFormatInfo& info : kFormats)
    if (suffix == QLatin1String(info.Extension)) return info.Format;
  return std::nullopt;
}

std::optional<QString> CountProblem(ExportFormat format, int pointCount) {
  if (FormatInfo(format).IsTexture) {
    if (!IsValidTextureSize(pointCount)) return QString::fromLatin1(kBinarySizeMessage);
  } else if (pointCount < 2) {
    return QStringLiteral("a mesh needs at least 2 points");
  }
  return std::nullopt;
}

SaveOutcome ExportProfile(std::span<const ProfilePoint> points, ExportFormat format, const QString& path,
                          const ExportOptions& options) {
  if (const std::optional<QString> problem = CountProblem(format, static_cast<int>(points.size())))
    return SaveFailure(path, *problem);
  SaveOutcome outcome;
  switch (format) {
    case ExportFormat::Bmp: outcome = WriteBmpFile(TextureImage(PositionMap(points)), path); break;
    case ExportFormat::Png: outcome = WritePngFile(points, path); break;
    case ExportFormat::Png16: outcome = WritePng16File(points, path); break;
    case ExportFormat::Exr: outcome = WriteExrFile(points, path); break;
    case ExportFormat::Obj: outcome = WriteObjFile(points, options.Mesh, path); break;
    case ExportFormat::Ply: outcome = WritePlyFile(points, options.Mesh, path); break;
    case ExportFormat::Glb: outcome = WriteGlbFile(points, options.Mesh, path); break;
  }
  // A sidecar decodes a position map; a mesh file states its own axes.
  if (!outcome.Ok || !options.Sidecar || !FormatInfo(format).IsTexture) return outcome;
  return WriteSidecarFile(points, format, path);
}

}  // namespace korvel
