#pragma once
// The normal map beside a reopened map, checked against the normals of the profile it reopened to.

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

// Why the normal map file the sidecar names (normalMapFile, beside mapPath) is not the normal map of
// points on grid, or nothing when it is, or when there is no such file: the position map alone is the
// document, and a normal map can always be made again from it.
std::optional<QString> NormalMapFileProblem(const QString& mapPath, const QByteArray& sidecar, const QString& normalMapFile,
                                            std::span<const ProfilePoint> points, const GridOptions& grid);

}  // namespace korvel
