/*
 * Holds the table of export formats and sends a profile to the right writer. Lookups by enum, by
 * --format name and by path extension all walk that one table in row order. ExportProfile checks
 * the point count first. It then stages a map with its normal map and sidecar into one
 * OutputCommit, or writes a mesh directly through its format's writer.
 */
#include "formats/export_formats.h"

#include <QFileInfo>
#include <array>
#include <cassert>

#include "formats/mesh_writers.h"
#include "formats/output_commit.h"
#include "formats/sidecar.h"
#include "formats/normal_texels.h"
#include "formats/texture_writers.h"
#include "geometry/texture.h"

namespace korvel {
namespace {

// Row order is both the order dialogs list and the order extension lookup tries, so Png must stay
// ahead of Png16 for ".png" to mean 8-bit.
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

// EXR goes through WriteExrMap, which the editor loads from a module on first use; every other
// texture format goes through WriteImageMap.
bool StageMapFile(OutputCommit& commit, const MapTexels& texels, ExportFormat format, const QString& path) {
  return commit.Stage(path, [&](QIODevice& device) {
    return format == ExportFormat::Exr ? WriteExrMap(texels, device) : WriteImageMap(texels, format, device);
  });
}

std::span<const ExportFormatInfo> ExportFormats() { return kFormats; }

// Linear search over the seven rows; the fallback after the assert only matters when asserts are
// compiled out.
const ExportFormatInfo& FormatInfo(ExportFormat format) {
  for (const ExportFormatInfo& info : kFormats)
    if (info.Format == format) return info;
  assert(false && "every format has a table row");
  return kFormats.front();
}

// Exact, case-sensitive match on the --format name: "png16" gives Png16, "PNG16" gives nothing.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const ExportFormatInfo& info : kFormats)
    if (name == info.Name) return info.Format;
  return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOfPath(const QString& path) {
  // Only the last suffix counts, so "vase.normal.exr" gives ".exr"; a path with no extension gives
  // "." and matches no row.
  const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
  // The first row with the extension wins: ".png" is the 8-bit map unless png16 is asked for.
  for (const ExportFormatInfo& info : kFormats)
    if (suffix == QLatin1String(info.Extension)) return info.Format;
  return std::nullopt;
}

MapSampleType SampleTypeOf(ExportFormat format) {
  switch (format) {
    case ExportFormat::Png16: return MapSampleType::Uint16;
    case ExportFormat::Exr: return MapSampleType::Float32;
    // Mesh formats have no map samples and fall through to the 8-bit default.
    case ExportFormat::Bmp:
    case ExportFormat::Png:
    case ExportFormat::Obj:
    case ExportFormat::Ply:
    case ExportFormat::Glb: break;
  }
  return MapSampleType::Uint8;
}

QString PathBeside(const QString& path, const QString& fileName) {
  // Cuts the file name off the end of path as given, keeping its separators and relative form:
  // "dir/vase.exr" is 12 characters, less the 8 of "vase.exr", which keeps "dir/".
  return path.left(path.size() - QFileInfo(path).fileName().size()) + fileName;
}

QString NormalMapPath(const QString& mapPath) {
  const QFileInfo info(mapPath);
  // completeBaseName drops only the last suffix, so "a.b.png" becomes "a.b.normal.png".
  return PathBeside(mapPath, info.completeBaseName() + QStringLiteral(".normal.") + info.suffix());
}

MeshPositions MeshPositionsFor(const GridOptions& grid, bool exact) {
  return exact || !grid.IsDefault() ? MeshPositions::Exact : MeshPositions::Decoded;
}

std::optional<QString> CountProblem(ExportFormat format, int pointCount, const GridOptions& grid) {
  // Only the default-grid BMP is held to texture sizes: 3 points fail there but pass as PNG or
  // OBJ.
  if (format == ExportFormat::Bmp && grid.IsDefault()) {
    if (!IsValidTextureSize(pointCount)) return QString::fromLatin1(kBinarySizeMessage);
  } else if (pointCount < 2) {
    return FormatInfo(format).IsTexture ? QStringLiteral("a map needs at least 2 points")
                                        : QStringLiteral("a mesh needs at least 2 points");
  }
  return std::nullopt;
}

bool StageMap(OutputCommit& commit, std::span<const ProfilePoint> points, ExportFormat format, const QString& path,
              const ExportOptions& options) {
  assert(FormatInfo(format).IsTexture && "meshes have no companions to commit with");
  if (const std::optional<QString> problem = CountProblem(format, static_cast<int>(points.size()), options.Grid)) {
    return commit.Refuse(path, *problem);
  }
  // One grid feeds both the position map and the normal map.
  const SurfaceGrid grid = MapGrid(points, options.Grid);
  if (!StageMapFile(commit, PositionTexels(grid), format, path)) return false;
  // A companion left from an earlier map would describe another map than this one.
  const QString normalPath = NormalMapPath(path);
  if (!options.Normals) commit.Remove(normalPath);
  else if (!StageMapFile(commit, NormalTexels(grid), format, normalPath)) return false;
  if (!options.Sidecar) commit.Remove(SidecarPath(path));
  else if (!commit.Stage(SidecarPath(path), SidecarText(points, grid, format, path, options))) return false;
  return true;
}

SaveOutcome ExportProfile(std::span<const ProfilePoint> points, ExportFormat format, const QString& path,
                          const ExportOptions& options) {
  // Checked here too because mesh formats never pass through StageMap.
  if (const std::optional<QString> problem = CountProblem(format, static_cast<int>(points.size()), options.Grid))
    return SaveFailure(path, *problem);
  if (FormatInfo(format).IsTexture) {
    OutputCommit commit;
    if (!StageMap(commit, points, format, path, options)) return commit.Failure();
    return commit.Commit();
  }
  // Meshes have no companions and go straight to their atomic writers.
  const SurfaceGrid grid = MapGrid(points, options.Grid);
  switch (format) {
    case ExportFormat::Obj: return WriteObjFile(grid, options.Mesh, path);
    case ExportFormat::Ply: return WritePlyFile(grid, options.Mesh, path);
    case ExportFormat::Glb: return WriteGlbFile(grid, options.Mesh, path);
    case ExportFormat::Bmp:
    case ExportFormat::Png:
    case ExportFormat::Png16:
    case ExportFormat::Exr: break;
  }
  assert(false && "every mesh format has a writer");
  return SaveFailure(path, QStringLiteral("not a mesh format"));
}

}  // namespace korvel
