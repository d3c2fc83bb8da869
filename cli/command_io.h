#pragma once
// What every subcommand shares: its messages and how it reads profiles.

#include <CLI/CLI.hpp>
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "formats/profile_file.h"
#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an input could not be read or an output not written
inline constexpr int kExitUsage = 2;

// --rows R (2 to 4096) and --columns C (3 to 4096): the grid of a map or mesh. Either alone keeps the
// other at the default's (one row per point, 64 columns).
void AddGridOptions(CLI::App& command, GridOptions& grid);

// "korvel: MESSAGE" on stderr.
void PrintError(const QString& message);

// A path from the command line, in the file system's encoding.
QString ArgumentPath(const std::string& argument);

// How messages name an input: its path, or "standard input" for "-".
QString InputName(const QString& path);

// The profile document or map at path ("-": on standard input, where a map comes without its sidecar),
// or nullopt after its one-line refusal on stderr.
std::optional<OpenedProfile> OpenFileArgument(const QString& path);

// The 1 to 64 points of the profile document or map at path ("-": on standard input), or nullopt after
// one line on stderr naming the input and what is wrong with it.
std::optional<std::vector<ProfilePoint>> ReadProfileArgument(const QString& path);

}  // namespace korvel
