#pragma once
// What every subcommand shares: its messages and how it reads profiles.

#include <QString>
#include <optional>
#include <string>
#include <vector>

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

// The points of the profile document at path ("-" is standard input), 1 to 64 of them, or nullopt after
// one line on stderr naming the input and what is wrong with it.
std::optional<std::vector<ProfilePoint>> ReadProfileArgument(const QString& path);

}  // namespace korvel
