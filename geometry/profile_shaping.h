#pragma once
// The shaping options every command and the editor's Export take, and the one rule that applies them to a
// profile and the grid its input carried (a reopened map's rows, columns and curve).

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

struct ShapingOptions {
  bool Resample = false;            // to the next count a texture can hold
  bool Smooth = false;              // a smooth curve through the points
  std::optional<int> SmoothCount;   // its point count; none: the smallest texture count not below 2n - 1
  std::optional<int> Rows;          // given on the command line; override what the input carried
  std::optional<int> Columns;
};

struct ShapedProfile {
  std::vector<ProfilePoint> Points;
  GridOptions Grid;
};

// The points and grid the options make of a profile read with the carried grid. Options given override
// what was carried: --rows and --columns one by one; --smooth with rows (given or carried) samples the rows
// along the smooth curve; --resample and --smooth without rows replace the points, and the carried rows
// and curve, which described the old points, go with them. A string says why the profile cannot be shaped
// (too few points).
std::variant<ShapedProfile, std::string> ShapeProfile(std::span<const ProfilePoint> points, const GridOptions& carried,
                                                     const ShapingOptions& options);

// Why the options contradict each other, or nothing: a smooth count with rows given (the rows are then
// sampled along the curve and the points stay), --resample with --smooth.
std::optional<std::string> ShapingConflict(const ShapingOptions& options);

}  // namespace korvel
