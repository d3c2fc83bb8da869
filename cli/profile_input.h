#pragma once
// The one way every subcommand reads its profile: any input KORVEL takes, with the grid it carried, shaped
// by the options every command shares.

#include <CLI/CLI.hpp>
#include <QString>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "formats/profile_file.h"
#include "geometry/profile_shaping.h"
#include "model/animation.h"

namespace korvel {

// Adds --resample, --smooth [N], --rows R and --columns C to command; shaping is filled in when the
// command line is parsed. A contradiction among them is a usage error when the command runs.
void AddShapingOptions(CLI::App& command, ShapingOptions& shaping);

// Throws the usage error the shaping options make, if any (call it from the command's callback).
void CheckShapingOptions(const ShapingOptions& shaping);

struct ShapedInput {
  std::vector<ProfilePoint> Points;
  GridOptions Grid;
  ProfileFileKind Kind = ProfileFileKind::Document;
};

// The points with the grid their input carried, shaped; or why not, after "name: " (no name: the bare reason).
std::variant<ShapedInput, QString> ShapeInput(std::span<const ProfilePoint> points, const GridOptions& carried,
                                              ProfileFileKind kind, const QString& name, const ShapingOptions& shaping);

// The profile document, profile text or map in the file at path with its grid, shaped; or the one message
// that names the input and says why not.
std::variant<ShapedInput, QString> ReadShapedFile(const QString& path, const ShapingOptions& shaping);

// The profile document, profile text or map at path ("-": standard input, where a map comes without its
// sidecar) with the grid it carried, shaped; or nothing after one line on stderr naming the input.
std::optional<ShapedInput> ReadShapedInput(const QString& path, const ShapingOptions& shaping);

struct AnimatedInput {
  Animation Keyframes;  // with the document's settings, or the defaults
  GridOptions Grid;     // the first keyframe's, shaped
};

// An animation's keyframes, each shaped: one animated document's, or every path's profile (any input
// ReadShapedInput takes) as a keyframe at times (default 0, 1, 2, ...; as many as paths). Or nothing after
// one line on stderr: an input that cannot be read or shaped, a keyframe of fewer than 2 points, an
// animated document among other inputs or with times.
std::optional<AnimatedInput> ReadAnimatedInput(const std::vector<QString>& paths, const std::vector<double>& times,
                                               const ShapingOptions& shaping);

// One input that may be an animated document: its keyframes, each shaped, or else its one profile as
// ReadShapedInput reads it. Or nothing after one line on stderr.
std::optional<std::variant<ShapedInput, AnimatedInput>> ReadStillOrAnimatedInput(const QString& path,
                                                                                 const ShapingOptions& shaping);

}  // namespace korvel
