#include "cli/profile_input.h"

#include <string>
#include <variant>

#include "cli/command_io.h"
#include "cli/number_option.h"

namespace korvel {

void AddShapingOptions(CLI::App& command, ShapingOptions& shaping) {
  command.add_flag("--resample", shaping.Resample,
                   "Resample the profile along its length to the next count a texture can hold (2, 4, ... 64)");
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
  AddWholeNumberOption(command, "--rows", shaping.Rows, kMinGridRows, kMaxGridRows,
                       "Rows of the map, sampled along the profile by arc length, both ends kept");
  AddWholeNumberOption(command, "--columns", shaping.Columns, kMinGridColumns, kMaxGridColumns,
                       "Columns of the map, at the angles 2 pi k / C");
}

void CheckShapingOptions(const ShapingOptions& shaping) {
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

std::variant<ShapedInput, QString> ReadShapedFile(const QString& path, const ShapingOptions& shaping) {
  const OpenedProfile opened = OpenProfileFile(path);
  if (!opened.Ok()) return opened.Message;
  return ShapeInput(opened.Points, opened.Grid, opened.Kind, path, shaping);
}

std::optional<ShapedInput> ReadShapedInput(const QString& path, const ShapingOptions& shaping) {
  std::variant<ShapedInput, QString> shaped;
  if (path == QStringLiteral("-")) {
    const std::optional<OpenedProfile> opened = OpenStandardInput();
    if (!opened) return std::nullopt;
    shaped = ShapeInput(opened->Points, opened->Grid, opened->Kind, InputName(path), shaping);
  } else {
    shaped = ReadShapedFile(path, shaping);
  }
  if (const QString* problem = std::get_if<QString>(&shaped)) {
    PrintError(*problem);
    return std::nullopt;
  }
  return std::move(std::get<ShapedInput>(shaped));
}

}  // namespace korvel
