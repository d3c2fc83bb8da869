#pragma once
// Every format a profile can be exported to, and the one dispatch the command line and the editor share.

#include <QString>
#include <optional>
#include <span>
#include <string_view>

#include "formats/atomic_file.h"
#include "formats/map_encoding.h"
#include "geometry/map_grid.h"
#include "geometry/mesh.h"
#include "model/profile.h"

namespace korvel {

enum class ExportFormat { Bmp, Png, Png16, Exr, Obj, Ply, Glb };

struct ExportFormatInfo {
  ExportFormat Format;
  const char* Name;         // as given to --format
  const char* Extension;    // with the dot, lower case
  const char* Description;  // for file dialogs
  bool IsTexture;           // a position map (else a mesh)
};

// In the order file dialogs list them.
std::span<const ExportFormatInfo> ExportFormats();
const ExportFormatInfo& FormatInfo(ExportFormat format);
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
// The format the path's extension names (case-insensitive), if any.
std::optional<ExportFormat> ExportFormatOfPath(const QString& path);

// How a map format stores its values (bmp and png 8 bits, png16 16 bits, exr 32-bit floats).
MapSampleType SampleTypeOf(ExportFormat format);

// "dir/vase.exr", "x.png" -> "dir/x.png": the file of that name in the same folder, written as path was.
QString PathBeside(const QString& path, const QString& fileName);

// "dir/vase.exr" -> "dir/vase.normal.exr": the normal map beside a position map.
QString NormalMapPath(const QString& mapPath);

// Why points of this count cannot be exported in this format on this grid, or nullopt when they can: the
// default map needs a valid texture size (2, 4, 8, 16, 32, 64 points), any other grid and a mesh at
// least 2 points.
std::optional<QString> CountProblem(ExportFormat format, int pointCount, const GridOptions& grid = {});

struct ExportOptions {
  bool Sidecar = false;   // also write PATH.json, the decoding of a position map
  MeshOptions Mesh;       // positions and caps of the mesh formats
  GridOptions Grid = {};  // the rows and columns of a map; the default map unless set
  bool Normals = false;   // also write the normal map NormalMapPath(PATH) beside a position map
};

// Writes the points (profile order) to path in format, each file atomically. A count the format cannot
// take fails with CountProblem's reason and writes nothing.
SaveOutcome ExportProfile(std::span<const ProfilePoint> points, ExportFormat format, const QString& path,
                          const ExportOptions& options);

}  // namespace korvel
