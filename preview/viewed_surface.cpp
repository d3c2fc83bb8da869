/*
 * Picks the 8-bit position map for the default grid, the exact grid surface for any other.
 */
#include "preview/viewed_surface.h"

namespace korvel {

ViewedSurface ViewedSurfaceOf(std::span<const ProfilePoint> points, const GridOptions& grid) {
  if (grid.IsDefault()) return PositionMap(points);
  return MapGrid(points, grid);
}

}  // namespace korvel
