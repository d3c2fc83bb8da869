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
// default BMP map, the texture Save Texture writes, needs a valid texture size (2, 4, 8, 16, 32, 64
// points); every other map and mesh at least 2 points, one row per point unless the grid says otherwise.
std::optional<QString> CountProblem(ExportFormat format, int pointCount, const GridOptions& grid = {});

// A mesh of the default grid is, by default, what its 8-bit map decodes to, so a shader fetching that map
// rebuilds it exactly; a mesh of any other grid is smooth, its exact positions, as with exact.
MeshPositions MeshPositionsFor(const GridOptions& grid, bool exact);

struct ExportOptions {
  bool Sidecar = false;   // also write PATH.json, the decoding of a position map
  MeshOptions Mesh;       // positions and caps of the mesh formats
  GridOptions Grid = {};  // the rows and columns of a map; the default map unless set
  bool Normals = false;   // also write the normal map NormalMapPath(PATH) beside a position map
};

class OutputCommit;
class MapTexels;

// Stages the texels as a map file at path in format (a texture format).
bool StageMapFile(OutputCommit& commit, const MapTexels& texels, ExportFormat format, const QString& path);

// Stages the map of the points at path into commit with its companions: the sidecar and the normal map
// when asked for, and otherwise the removal of old ones, so that none is left describing another map.
// False after a failure, which commit.Failure() names (a count the format cannot take: CountProblem's).
bool StageMap(OutputCommit& commit, std::span<const ProfilePoint> points, ExportFormat format, const QString& path,
              const ExportOptions& options);

// Writes the points (profile order) to path in format: a map and its companions as one output commit,
// a mesh atomically. A count the format cannot take fails with CountProblem's reason and writes nothing.
SaveOutcome ExportProfile(std::span<const ProfilePoint> points, ExportFormat format, const QString& path,
                          const ExportOptions& options);

}  // namespace korvel
