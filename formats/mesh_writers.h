#pragma once
// The mesh writers: the surface of revolution on the position map's own grid (geometry/mesh.h); each file appears complete or not at all, and a profile that makes no surface
// (fewer than 2 points, all on the axis, all in one place) is refused before anything is written.

#include <QString>
#include <span>

#include "formats/atomic_file.h"
#include "geometry/mesh.h"
#include "geometry/surface_grid.h"

namespace korvel {

// Why a profile whose mesh has no triangles is not written.
inline constexpr char kNoSurfaceReason[] = "the profile makes no surface (it needs 2 points, not all on the axis or in one place)";

SaveOutcome WriteObjFile(const SurfaceGrid& grid, const MeshOptions& options, const QString& path);
SaveOutcome WritePlyFile(const SurfaceGrid& grid, const MeshOptions& options, const QString& path);
// With the 8-bit position map embedded.
SaveOutcome WriteGlbFile(const SurfaceGrid& grid, const MeshOptions& options, const QString& path);

}  // namespace korvel
