#pragma once
// The sidecar: a JSON file beside a map that says everything needed to decode it (and its normal map).

#include <QByteArray>
#include <QString>
#include <span>

#include "formats/atomic_file.h"
#include "formats/export_formats.h"
#include "geometry/animation_frames.h"
#include "geometry/surface_grid.h"
#include "model/animation.h"
#include "model/profile.h"

namespace korvel {

// "vase.png" -> "vase.png.json": maps of one profile in several formats keep one sidecar each.
QString SidecarPath(const QString& mapPath);

// The sidecar of the map of points (profile order) on grid, the MapGrid of options.Grid, written in
// format to mapPath, with its normal map when options.Normals.
QByteArray SidecarText(std::span<const ProfilePoint> points, const SurfaceGrid& grid, ExportFormat format,
                       const QString& mapPath, const ExportOptions& options);

// The sidecar of an animation's stacked map: the fields of its first keyframe's map, with the whole map's
// height, and "frames": the count, rows per frame, fps, loop, interpolation, the rule to find frame f and
// the keyframes. options.Grid is the animation's grid (AnimationGridOptions).
QByteArray AnimationSidecarText(const Animation& animation, const AnimationGrids& grids, ExportFormat format,
                                const QString& mapPath, const ExportOptions& options);

}  // namespace korvel
