#pragma once
// What every subcommand shares: its messages and how it reads profiles.

#include <CLI/CLI.hpp>
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "formats/profile_file.h"
#include "formats/export_formats.h"
#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // an input could not be read or an output not written
inline constexpr int kExitUsage = 2;

// "korvel: MESSAGE" on stderr.
void PrintError(const QString& message);

// A path from the command line, in the file system's encoding.
QString ArgumentPath(const std::string& argument);

// How messages name an input: its path, or "standard input" for "-".
QString InputName(const QString& path);

// The profile document or map on standard input, where a map comes without its sidecar, or nullopt after
// its one-line refusal on stderr.
std::optional<OpenedProfile> OpenStandardInput();

// Why points of this count cannot be written in this format on this grid, with the options that get
// the user through; or nothing.
std::optional<QString> CountRefusal(ExportFormat format, int pointCount, const GridOptions& grid);

}  // namespace korvel
