/*
 * Adds the shaping options and reads any input into shaped points with a grid. A read goes
 * OpenInput (a file, or standard input for "-"), then ShapeOpened, which refuses animated
 * documents, then ShapeInput, which runs ShapeProfile. Animated documents go instead through
 * ShapeAnimation, which shapes each keyframe in place with ShapeKeyframe. ShapeInput and
 * ReadShapedFile return their problem as a message. The Read functions taking "-" print it and
 * return nothing. ShapingOptions is filled by the parser and used only after CheckShapingOptions
 * has run in the command's callback.
 */
#include "cli/profile_input.h"

#include <string>
#include <variant>

#include "cli/command_io.h"
#include "cli/number_option.h"

namespace korvel {

void AddShapingOptions(CLI::App& command, ShapingOptions& shaping) {
  command.add_flag("--resample", shaping.Resample,
                   "Resample the profile along its length to the next count a texture can hold (2, 4, ... 64)");
  // Runs with empty text for a bare --smooth, since the option takes zero or one value; Smooth is
  // set either way, SmoothCount only when a valid count follows.
  const auto smooth = [&shaping](const std::string& text) {
    shaping.Smooth = true;
    if (text.empty()) return;
    if (const std::optional<std::string> problem = WholeNumberProblem("--smooth", text, 2, kMaxPoints))
      throw CLI::ValidationError(*problem);
    shaping.SmoothCount = static_cast<int>(*ParseWholeNumber(text));
  };
  command
      .add_option_function<std::string>(
          "--smooth", smooth,
          "Replace the profile by a smooth curve through its points, N points (2 to 64) evenly spaced along it "
          "(default: the smallest of 2, 4, ... 64 not below 2n - 1 for n points); with --rows, sample the rows "
          "along that curve instead")
      ->expected(0, 1)
      ->type_name("[N]");
  // Rows and Columns stay nullopt unless given; out-of-range text throws while parsing.
  AddWholeNumberOption(command, "--rows", shaping.Rows, kMinGridRows, kMaxGridRows,
                       "Rows of the map, sampled along the profile by arc length, both ends kept");
  AddWholeNumberOption(command, "--columns", shaping.Columns, kMinGridColumns, kMaxGridColumns,
                       "Columns of the map, at the angles 2 pi k / C");
}

void CheckShapingOptions(const ShapingOptions& shaping) {
  // Called in the callback, after every option is in, so a conflict between options can be seen;
  // the thrown error surfaces as exit 2.
  if (const std::optional<std::string> conflict = ShapingConflict(shaping)) throw CLI::ValidationError(*conflict);
}

std::variant<ShapedInput, QString> ShapeInput(std::span<const ProfilePoint> points, const GridOptions& carried,
                                              ProfileFileKind kind, const QString& name, const ShapingOptions& shaping) {
  std::variant<ShapedProfile, std::string> shaped = ShapeProfile(points, carried, shaping);
  if (const std::string* problem = std::get_if<std::string>(&shaped))
    return (name.isEmpty() ? QString() : name + QStringLiteral(": ")) + QString::fromStdString(*problem);
  ShapedProfile& profile = std::get<ShapedProfile>(shaped);
  return ShapedInput{std::move(profile.Points), profile.Grid, kind};
}

namespace {

// One profile is asked for: an animated document's first keyframe alone would pass for the whole of it.
std::variant<ShapedInput, QString> ShapeOpened(const OpenedProfile& opened, const QString& name,
                                               const ShapingOptions& shaping) {
  if (opened.Animated)
    return name + QStringLiteral(": an animation of %1 keyframes, not one profile; korvel animate bakes it")
                      .arg(opened.Animated->Keyframes.size());
  return ShapeInput(opened.Points, opened.Grid, opened.Kind, name, shaping);
}

// ShapeOpened, its problem printed.
std::optional<ShapedInput> ShapeOpenedOrPrint(const OpenedProfile& opened, const QString& path, const ShapingOptions& shaping) {
  std::variant<ShapedInput, QString> shaped = ShapeOpened(opened, InputName(path), shaping);
  if (const QString* problem = std::get_if<QString>(&shaped)) {
    PrintError(*problem);
    return std::nullopt;
  }
  return std::move(std::get<ShapedInput>(shaped));
}

// A path, or "-" for standard input, opened; a problem is printed.
std::optional<OpenedProfile> OpenInput(const QString& path) {
  // OpenStandardInput prints its own refusal, so both branches return nothing only after a
  // message.
  if (path == QStringLiteral("-")) return OpenStandardInput();
  OpenedProfile opened = OpenProfileFile(path);
  if (!opened.Ok()) {
    PrintError(opened.Message);
    return std::nullopt;
  }
  return opened;
}

// The keyframe's points shaped, refused with a message when fewer than a keyframe needs.
bool ShapeKeyframe(const QString& path, Keyframe& keyframe, const GridOptions& carried, const ShapingOptions& shaping,
                   GridOptions& grid) {
  // The kind is irrelevant for a keyframe; only the shaped Points and Grid are kept.
  std::variant<ShapedInput, QString> shaped = ShapeInput(keyframe.Points, carried, ProfileFileKind{}, InputName(path), shaping);
  if (const QString* problem = std::get_if<QString>(&shaped)) {
    PrintError(*problem);
    return false;
  }
  ShapedInput& input = std::get<ShapedInput>(shaped);
  // Checked after shaping because shaping can change the count.
  if (input.Points.size() < static_cast<std::size_t>(kMinKeyframePoints)) {
    PrintError(InputName(path) + QStringLiteral(": a keyframe needs 2 to 64 points; the one at %1 s has %2")
                                     .arg(keyframe.Time)
                                     .arg(input.Points.size()));
    return false;
  }
  // The keyframe is replaced only on success; on failure it and grid are left as they were.
  keyframe.Points = std::move(input.Points);
  grid = input.Grid;
  return true;
}

// An animated document's keyframes, each shaped.
std::optional<AnimatedInput> ShapeAnimation(const QString& path, OpenedProfile opened, const ShapingOptions& shaping) {
  AnimatedInput input;
  // opened is taken by value, so its keyframes can be moved out rather than copied.
  input.Keyframes = std::move(*opened.Animated);
  GridOptions grid;
  // The first failing keyframe stops the loop; only keyframe 0's grid is stored, later grids are
  // computed and dropped.
  for (std::size_t k = 0; k < input.Keyframes.Keyframes.size(); ++k) {
    if (!ShapeKeyframe(path, input.Keyframes.Keyframes[k], opened.Grid, shaping, grid)) return std::nullopt;
    if (k == 0) input.Grid = grid;
  }
  return input;
}

}  // namespace

std::variant<ShapedInput, QString> ReadShapedFile(const QString& path, const ShapingOptions& shaping) {
  const OpenedProfile opened = OpenProfileFile(path);
  // Nothing is printed here: the caller gets the message, and path is used as given, with no "-"
  // handling.
  if (!opened.Ok()) return opened.Message;
  return ShapeOpened(opened, path, shaping);
}

std::optional<ShapedInput> ReadShapedInput(const QString& path, const ShapingOptions& shaping) {
  const std::optional<OpenedProfile> opened = OpenInput(path);
  if (!opened) return std::nullopt;
  return ShapeOpenedOrPrint(*opened, path, shaping);
}

std::optional<std::variant<ShapedInput, AnimatedInput>> ReadStillOrAnimatedInput(const QString& path,
                                                                                 const ShapingOptions& shaping) {
  std::optional<OpenedProfile> opened = OpenInput(path);
  if (!opened) return std::nullopt;
  if (opened->Animated) {
    std::optional<AnimatedInput> animated = ShapeAnimation(path, std::move(*opened), shaping);
    if (!animated) return std::nullopt;
    return std::move(*animated);
  }
  std::optional<ShapedInput> still = ShapeOpenedOrPrint(*opened, path, shaping);
  if (!still) return std::nullopt;
  return std::move(*still);
}

std::optional<AnimatedInput> ReadAnimatedInput(const std::vector<QString>& paths, const std::vector<double>& times,
                                               const ShapingOptions& shaping) {
  AnimatedInput input;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::optional<OpenedProfile> opened = OpenInput(paths[i]);
    if (!opened) return std::nullopt;
    GridOptions grid;
    if (opened->Animated) {
      // An animated document brings its own times, so it is accepted only as the sole path with no
      // --times.
      if (paths.size() != 1 || !times.empty()) {
        PrintError(InputName(paths[i]) + QStringLiteral(": an animated document is a whole animation with its own "
                                                        "times; give it alone, without --times"));
        return std::nullopt;
      }
      return ShapeAnimation(paths[i], std::move(*opened), shaping);
    }
    // Without --times the keyframe time is its index: three paths give 0, 1, 2; with times, one
    // per path is expected.
    Keyframe keyframe{times.empty() ? static_cast<double>(i) : times[i], std::move(opened->Points)};
    if (!ShapeKeyframe(paths[i], keyframe, opened->Grid, shaping, grid)) return std::nullopt;
    // Every keyframe's grid is computed, but the animation keeps the first one's.
    if (i == 0) input.Grid = grid;
    input.Keyframes.Keyframes.push_back(std::move(keyframe));
  }
  return input;
}

}  // namespace korvel
