#pragma once
// What the shaded preview shows of a profile opened from a file, given the grid its map was made on: the
// default grid as the editor's preview shows it (its 8-bit map, texel for texel), any other grid as its
// exact surface, so a dense png16 or EXR shows the smooth surface it holds.

#include <span>
#include <variant>

#include "geometry/map_grid.h"
#include "geometry/surface_grid.h"
#include "geometry/texture.h"
#include "model/profile.h"

namespace korvel {

using ViewedSurface = std::variant<Texture, SurfaceGrid>;

ViewedSurface ViewedSurfaceOf(std::span<const ProfilePoint> points, const GridOptions& grid);

}  // namespace korvel
