#pragma once
// `korvel texture PROFILE... -o OUT | -O DIR [--format F] [--sidecar] [--resample | --smooth [N]]`

#include <CLI/CLI.hpp>

namespace korvel {

// Adds the subcommand; when it runs it stores its exit code in exitCode.
void AddTextureCommand(CLI::App& app, int& exitCode);

}  // namespace korvel
