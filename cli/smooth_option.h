#pragma once
// `--smooth [N]`, shared by the subcommands that write a profile's surface.

#include <CLI/CLI.hpp>
#include <QString>
#include <optional>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

struct SmoothRequest {
  bool Asked = false;
  std::optional<int> Count;  // N, or nothing for the default count
};

// Which counts N may be.
enum class SmoothCounts {
  Texture,  // 2, 4, 8, 16, 32, 64
  Any,      // 2 to 64
};

// Adds --smooth [N] to command; request is filled in when the command line is parsed.
CLI::Option* AddSmoothOption(CLI::App& command, SmoothRequest& request, SmoothCounts counts);

// The points as the request asks: unchanged, or the smooth curve through them. Nothing, after one line on
// stderr naming the input, for a profile of fewer than three points.
std::optional<std::vector<ProfilePoint>> ApplySmooth(const SmoothRequest& request, const QString& input,
                                                     std::vector<ProfilePoint> points);

// With --rows, --smooth samples the rows along the smooth curve and the points stay the profile, so a
// count means nothing there (a usage error). Whether the rows are smoothed.
bool SmoothsRows(const SmoothRequest& request, const GridOptions& grid);

}  // namespace korvel
