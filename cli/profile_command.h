#pragma once
// `korvel profile TEXTURE`: the profile a texture image holds, as a profile document on stdout.

#include <CLI/CLI.hpp>

namespace korvel {

// Adds the subcommand; when it runs it stores its exit code in exitCode.
void AddProfileCommand(CLI::App& app, int& exitCode);

}  // namespace korvel
