#pragma once
// The mesh writers: the surface of revolution on the position map's own grid (geometry/mesh.h). Points
// are in profile order; each file appears complete or not at all, and a profile that makes no surface
// (fewer than 2 points, all on the axis, all in one place) is refused before anything is written.

#include <QString>
#include <span>

#include "formats/atomic_file.h"
#include "geometry/mesh.h"
#include "model/profile.h"

namespace korvel {

SaveOutcome WriteObjFile(std::span<const ProfilePoint> points, const MeshOptions& options, const QString& path);
SaveOutcome WritePlyFile(std::span<const ProfilePoint> points, const MeshOptions& options, const QString& path);
// With the 8-bit position map embedded.
SaveOutcome WriteGlbFile(std::span<const ProfilePoint> points, const MeshOptions& options, const QString& path);

}  // namespace korvel
