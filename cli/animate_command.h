#pragma once
// `korvel animate INPUT... -O DIR [--times T1,T2,...] [--fps F] [--loop] [--smooth-time] [--format png16|exr]
// [--normals] [--rows R] [--columns C]`

#include <CLI/CLI.hpp>

namespace korvel {

// Adds the subcommand; when it runs it stores its exit code in exitCode.
void AddAnimateCommand(CLI::App& app, int& exitCode);

}  // namespace korvel
