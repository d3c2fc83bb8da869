#pragma once
// A map file read back into the profile it was made from: with its sidecar (any grid, any format) or,
// without one, a 64-column map decoded from column 0. Either way the profile is accepted only after the
// whole map is recomputed from it and found equal within the format's precision. Standard library only
// (the fuzz build uses it); the callers decode the files.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/map_encoding.h"
#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

// What a map file holds, as its reader sees it.
struct StoredMap {
  std::string Format;  // "bmp", "png", "png16" or "exr", from the file itself
  MapSampleType Samples = MapSampleType::Uint8;
  int Width = 0;
  int Height = 0;
  // Fills rgb with row (0 on top) as stored: R, G, B per texel. Any row, any number of times.
  std::function<void(int row, std::vector<double>& rgb)> ReadRow;
};

// Either the profile and the grid options the map was made with, or why not (Error).
struct ReopenedMap {
  std::vector<ProfilePoint> Points;
  GridOptions Grid;
  std::optional<std::string> Error;
  std::string NormalMapFile;  // the normal map the sidecar describes, a file name beside the map; empty if none
  bool Ok() const { return !Error.has_value(); }
};

// Why a picture of this size is no map of any grid (1 to 4096 texels each way), or nothing. Inline, so the
// EXR module (exr_codec.h) checks with it and links nothing of the core.
inline std::optional<std::string> MapSizeProblem(long long width, long long height) {
  if (width >= 1 && height >= 1 && width <= kMaxGridColumns && height <= kMaxGridRows) return std::nullopt;
  return "not a position map: " + std::to_string(width) + " x " + std::to_string(height) + " texels";
}

// The sidecar's points and grid, after the map they make is found in the file. Problems with the sidecar
// itself, or between it and the file, start "sidecar does not match the map: ".
ReopenedMap ReopenWithSidecar(std::string_view sidecar, const StoredMap& map);

// Why the normal map the sidecar describes is not the normal map of its profile on its grid (points and
// grid as ReopenWithSidecar found them): its format, size or channels differ from the sidecar's, or a texel
// is farther from the recomputed normal than its channel's precision. Starts "sidecar does not match the
// map: " and names the file.
std::optional<std::string> NormalMapProblem(std::string_view sidecar, std::span<const ProfilePoint> points,
                                            const GridOptions& grid, const StoredMap& normals);

// A 64 x N map without a sidecar (16-bit or float; the 8-bit maps have their exact reader): the point of
// every row from column 0, then the whole map checked. Refusals start "not a position map: ".
ReopenedMap ReopenDefaultMap(const StoredMap& map);

}  // namespace korvel
