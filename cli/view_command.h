#pragma once
// `korvel view FILE`: the shaded preview of a profile document or texture image, on its own.

#include <CLI/CLI.hpp>
#include <QString>
#include <functional>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

// Adds the subcommand; when it runs, the points it read and the grid their map was made on (the default's
// for a document) go to showPreview, whose result is the exit code.
void AddViewCommand(
    CLI::App& app, int& exitCode,
    std::function<int(const std::vector<ProfilePoint>& points, const GridOptions& grid, const QString& name)> showPreview);

}  // namespace korvel
