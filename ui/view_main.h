#pragma once
// `korvel view`: the shaded preview as a program of its own.

#include <QString>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

// Shows the shaded preview of points on the grid their map was made on (ViewedSurfaceOf) until its window
// is closed; name goes into the title. Returns the process exit code.
int ViewMain(int argc, char** argv, const std::vector<ProfilePoint>& points, const GridOptions& grid,
             const QString& name);

}  // namespace korvel
