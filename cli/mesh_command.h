#pragma once
// `korvel mesh PROFILE -o OUT.obj|.ply|.glb [--caps] [--exact] [--smooth [N]]`

#include <CLI/CLI.hpp>

namespace korvel {

// Adds the subcommand; when it runs it stores its exit code in exitCode.
void AddMeshCommand(CLI::App& app, int& exitCode);

}  // namespace korvel
