#include "cli/texture_command.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "cli/smooth_option.h"
#include "formats/export_formats.h"
#include "geometry/resample.h"

namespace korvel {
namespace {

struct TextureOptions {
  std::vector<std::string> Profiles;
  std::string Output;
  std::string OutputDir;
  std::string Format;
  bool Sidecar = false;
  bool Resample = false;
  SmoothRequest Smooth;
  GridOptions Grid;
  bool Normals = false;
};

std::vector<std::string> TextureFormatNames() {
  std::vector<std::string> names;
  for (const ExportFormatInfo& info : ExportFormats())
    if (info.IsTexture) names.emplace_back(info.Name);
  return names;
}

// The output file of one input: -o as given, or in -O DIR the input's base name with the format's extension.
QString OutputPath(const TextureOptions& options, const QString& profile, ExportFormat format) {
  if (options.OutputDir.empty()) return ArgumentPath(options.Output);
  const QString name = QFileInfo(profile).completeBaseName() + QLatin1String(FormatInfo(format).Extension);
  return QDir(ArgumentPath(options.OutputDir)).filePath(name);
}

// The format asked for, or the one the output's extension names (BMP for -O without --format).
ExportFormat ChosenFormat(const TextureOptions& options) {
  if (!options.Format.empty()) return *ExportFormatNamed(options.Format);  // --format is checked by the parser
  if (!options.OutputDir.empty()) return ExportFormat::Bmp;
  const std::optional<ExportFormat> format = ExportFormatOfPath(ArgumentPath(options.Output));
  if (!format || !FormatInfo(*format).IsTexture)
    throw CLI::ValidationError(options.Output + ": the extension names no texture format; use .bmp, .png or .exr, or --format");
  return *format;
}

void CheckOutput(const TextureOptions& options, ExportFormat format) {
  if (!options.Output.empty() && options.Profiles.size() > 1)
    throw CLI::ValidationError("-o writes one texture; use -O DIR for several profiles");
  if (!options.OutputDir.empty()) {
    for (const std::string& profile : options.Profiles)
      if (profile == "-") throw CLI::ValidationError("standard input has no name to write under; use -o OUT");
  }
  if (options.Output.empty()) return;
  // An explicit --format must not write under another format's extension (".png" for an EXR file).
  const std::optional<ExportFormat> named = ExportFormatOfPath(ArgumentPath(options.Output));
  if (!named || QLatin1String(FormatInfo(*named).Extension) != QLatin1String(FormatInfo(format).Extension))
    throw CLI::ValidationError(options.Output + ": --format " + FormatInfo(format).Name + " writes *" +
                               FormatInfo(format).Extension + " files");
}

int RunTexture(const TextureOptions& options) {
  const ExportFormat format = ChosenFormat(options);
  CheckOutput(options, format);
  ExportOptions exportOptions;
  exportOptions.Sidecar = options.Sidecar;
  exportOptions.Grid = options.Grid;
  exportOptions.Normals = options.Normals;
  const bool smoothRows = SmoothsRows(options.Smooth, options.Grid);
  if (smoothRows) exportOptions.Grid.Curve = ProfileCurve::Smooth;
  // Inputs go through one by one; a bad one is reported and the rest still get written.
  int exitCode = kExitOk;
  for (const std::string& argument : options.Profiles) {
    const QString profile = ArgumentPath(argument);
    std::optional<std::vector<ProfilePoint>> points = ReadProfileArgument(profile);
    if (points && !smoothRows) points = ApplySmooth(options.Smooth, profile, std::move(*points));
    if (points && options.Resample) {
      points = ResampleToValidCount(*points);
      if (!points) PrintError(InputName(profile) + QStringLiteral(": a profile of one point cannot be resampled"));
    }
    if (!points) {
      exitCode = kExitFailed;
      continue;
    }
    if (const std::optional<QString> problem = CountProblem(format, static_cast<int>(points->size()), options.Grid)) {
      PrintError(InputName(profile) + QStringLiteral(": ") + *problem);
      exitCode = kExitFailed;
      continue;
    }
    const SaveOutcome outcome = ExportProfile(*points, format, OutputPath(options, profile, format), exportOptions);
    if (!outcome.Ok) {
      PrintError(outcome.Message);
      exitCode = kExitFailed;
    }
  }
  return exitCode;
}

}  // namespace

void AddTextureCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<TextureOptions>();
  CLI::App* command = app.add_subcommand("texture", "Write the position-map texture of each profile");
  command->add_option("PROFILE", options->Profiles, "Profile files (\"-\" reads standard input)")->required();
  CLI::Option_group* output = command->add_option_group("output", "Where to write");
  output->add_option("-o,--output", options->Output, "The texture file (one profile)");
  output->add_option("-O,--output-dir", options->OutputDir, "A folder: one texture per profile, named after it");
  output->require_option(1);
  command->add_option("--format", options->Format, "Format; default: the output's extension (bmp with -O)")
      ->check(CLI::IsMember(TextureFormatNames()));
  command->add_flag("--sidecar", options->Sidecar, "Also write OUT.json, which says how to decode the texture");
  AddGridOptions(*command, options->Grid);
  command->add_flag("--normals", options->Normals,
                    "Also write the normal map on the same grid and format beside the texture: NAME.normal.EXT");
  CLI::Option* resample = command->add_flag("--resample", options->Resample,
                    "Resample each profile along its length to the next count a texture can hold (2, 4, ... 64)");
  AddSmoothOption(*command, options->Smooth, SmoothCounts::Texture)->excludes(resample);
  command->callback([options, &exitCode] { exitCode = RunTexture(*options); });
}

}  // namespace korvel
