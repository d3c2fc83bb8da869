#pragma once
// `korvel view`: the shaded preview as a program of its own.

#include <QString>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"
#include "preview/viewed_surface.h"

namespace korvel {

class PreviewWindow;

// Makes `window` the viewer's: it shows `surface`, name goes into the title, and Esc, Ctrl+W or Ctrl+Q
// close it, which ends the viewer.
void SetUpViewer(PreviewWindow& window, const ViewedSurface& surface, const QString& name);

// Shows the shaded preview of points on the grid their map was made on (ViewedSurfaceOf) until its window
// is closed; name goes into the title. Returns the process exit code.
int ViewMain(int argc, char** argv, const std::vector<ProfilePoint>& points, const GridOptions& grid,
             const QString& name);

}  // namespace korvel
