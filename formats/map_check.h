#pragma once
// Checks a map file's stored values against the surface they claim to be, and reads the profile back
// from the default grid's column 0. Standard library only (the fuzz build uses it).

#include <optional>
#include <span>
#include <string>

#include "formats/map_encoding.h"
#include "formats/map_texels.h"

namespace korvel {

// True when every row's canvas Y is a whole pixel (the height channel is then exact).
bool HasWholeRows(const SurfaceGrid& grid);

class MapCheck {
 public:
  // The map of texels (a position or normal map) in this encoding; texels must outlive the check.
  MapCheck(const MapTexels& texels, const MapEncoding& encoding);
  int Width() const { return texels_.Width(); }
  int Height() const { return texels_.Height(); }
  // Why row (0 on top) of stored values, R, G, B per texel, is not the map: the first texel that decodes
  // farther from its exact value than its channel's precision. Nothing when the row is the map.
  std::optional<std::string> RowProblem(int row, std::span<const double> stored) const;

 private:
  const MapTexels& texels_;
  MapEncoding encoding_;
};

// The profile point a default map's row holds, from its column 0 (angle 0: x is the radius), or nothing
// when that texel is no canvas point.
std::optional<ProfilePoint> ColumnZeroPoint(const MapEncoding& encoding, std::span<const double> texel);

}  // namespace korvel
