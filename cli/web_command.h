#pragma once
// `korvel web PROFILE -O DIR [--format F]`: a folder a browser shows the surface from (the WebGL2 page
// of examples/web, the map and its sidecar).

#include <CLI/CLI.hpp>

namespace korvel {

// Adds the subcommand; when it runs it stores its exit code in exitCode.
void AddWebCommand(CLI::App& app, int& exitCode);

}  // namespace korvel
