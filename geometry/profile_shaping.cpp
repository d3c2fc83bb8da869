/*
 * Applies shaping options to a profile and the grid it carried, returning either shaped points and
 * grid or a reason. ShapingConflict separately reports options that contradict each other.
 */
#include "geometry/profile_shaping.h"

#include "geometry/curve_sampling.h"
#include "geometry/resample.h"

namespace korvel {

std::optional<std::string> ShapingConflict(const ShapingOptions& options) {
  if (options.Resample && options.Smooth) return "--resample and --smooth both replace the points; choose one";
  if (options.SmoothCount && options.Rows)
    return "--smooth takes no count with --rows: the rows are sampled along the smooth curve";
  return std::nullopt;
}

std::variant<ShapedProfile, std::string> ShapeProfile(std::span<const ProfilePoint> points, const GridOptions& carried,
                                                     const ShapingOptions& options) {
  ShapedProfile shaped{std::vector<ProfilePoint>(points.begin(), points.end()), carried};
  GridOptions& grid = shaped.Grid;
  if (options.Columns) grid.Columns = *options.Columns;
  // Rows are sampled along the smooth curve only when smoothing has no count and rows are given or
  // carried. Otherwise smoothing replaces the points.
  const bool smoothRows = options.Smooth && !options.SmoothCount && (options.Rows || carried.Rows != 0);
  if (options.Resample || (options.Smooth && !smoothRows)) {
    const std::optional<std::vector<ProfilePoint>> replaced =
        options.Resample ? ResampleToValidCount(points) : SmoothProfile(points, options.SmoothCount);
    if (!replaced)
      return options.Resample ? "a profile of one point cannot be resampled"
                              : "a profile of fewer than three points cannot be smoothed";
    shaped.Points = *replaced;
    // The rows and curve are reset because they described the old points. A --rows given on the
    // command line is still applied just below.
    grid.Rows = 0;
    grid.Curve = ProfileCurve::Polyline;
  }
  if (options.Rows) grid.Rows = *options.Rows;
  if (smoothRows) {
    // The original points are checked here, since in this case they are kept rather than replaced.
    if (points.size() < 3) return "a profile of fewer than three points cannot be smoothed";
    grid.Curve = ProfileCurve::Smooth;
  }
  return shaped;
}

}  // namespace korvel
