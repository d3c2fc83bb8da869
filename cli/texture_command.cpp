/*
 * Registers the `texture` subcommand. CLI11 fills a shared TextureOptions while parsing, and the
 * callback stores RunTexture's result in the caller's exitCode. RunTexture checks the shaping
 * options, then picks one format for every input: --format, else the -o extension, else BMP for
 * -O. It then validates the destinations, makes the -O folder, and reads and writes each profile
 * in turn. One unreadable or unwritable input marks the run failed, but the remaining inputs are
 * still written.
 */
#include "cli/texture_command.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "cli/profile_input.h"
#include "cli/shaped_output.h"
#include "formats/export_formats.h"

namespace korvel {
namespace {

// Fields are bound to CLI11 options in AddTextureCommand. The option group guarantees that exactly
// one of Output and OutputDir is non-empty.
struct TextureOptions {
  std::vector<std::string> Profiles;
  std::string Output;
  std::string OutputDir;
  std::string Format;
  bool Sidecar = false;
  ShapingOptions Shaping;
  bool Normals = false;
};

// Only formats flagged IsTexture become --format choices, so ChosenFormat may dereference
// ExportFormatNamed without checking.
std::vector<std::string> TextureFormatNames() {
  std::vector<std::string> names;
  for (const ExportFormatInfo& info : ExportFormats())
    if (info.IsTexture) names.emplace_back(info.Name);
  return names;
}

// The output file of one input: -o as given, or in -O DIR the input's base name with the format's extension.
QString OutputPath(const TextureOptions& options, const QString& profile, ExportFormat format) {
  if (options.OutputDir.empty()) return ArgumentPath(options.Output);
  // completeBaseName drops only the last suffix, and the extension is appended to what remains. So
  // "vase.profile.txt" with PNG becomes "vase.profile" plus PNG's extension, in DIR.
  const QString name = QFileInfo(profile).completeBaseName() + QLatin1String(FormatInfo(format).Extension);
  return QDir(ArgumentPath(options.OutputDir)).filePath(name);
}

// The format asked for, or the one the output's extension names (BMP for -O without --format).
ExportFormat ChosenFormat(const TextureOptions& options) {
  if (!options.Format.empty()) return *ExportFormatNamed(options.Format);  // --format is checked by the parser
  if (!options.OutputDir.empty()) return ExportFormat::Bmp;
  // Reached only with -o, since the group requires exactly one of -o and -O. An unknown extension,
  // or one naming a non-texture format, is a usage error.
  const std::optional<ExportFormat> format = ExportFormatOfPath(ArgumentPath(options.Output));
  if (!format || !FormatInfo(*format).IsTexture)
    throw CLI::ValidationError(options.Output + ": the extension names no texture format; use .bmp, .png or .exr, or --format");
  return *format;
}

// Usage errors are thrown here before any file or folder is touched. They cover several profiles
// with -o, standard input with -O, and two inputs that would write the same file.
void CheckOutput(const TextureOptions& options, ExportFormat format) {
  if (!options.Output.empty() && options.Profiles.size() > 1)
    throw CLI::ValidationError("-o writes one texture; use -O DIR for several profiles");
  if (!options.OutputDir.empty()) {
    QHash<QString, QString> inputOf;  // output file -> the input that writes it
    for (const std::string& argument : options.Profiles) {
      if (argument == "-") throw CLI::ValidationError("standard input has no name to write under; use -o OUT");
      const QString profile = ArgumentPath(argument);
      // Keys are absolute paths, so two spellings of one folder still collide. For example,
      // a/vase.txt and b/vase.json with -O out and BMP both map to out/vase.bmp, and the second is
      // refused, naming both inputs.
      const QString output = QFileInfo(OutputPath(options, profile, format)).absoluteFilePath();
      if (const auto earlier = inputOf.constFind(output); earlier != inputOf.cend())
        throw CLI::ValidationError(QStringLiteral("%1 and %2 would both write %3; rename one, or write them in two runs")
                                       .arg(*earlier, profile, QDir::toNativeSeparators(OutputPath(options, profile, format)))
                                       .toStdString());
      inputOf.insert(output, profile);
    }
  }
  // The extension check applies only to -o, because -O names are built from the format's own
  // extension.
  if (options.Output.empty()) return;
  // An explicit --format must not write under another format's extension (".png" for an EXR file).
  if (const std::optional<std::string> problem = FormatExtensionProblem(options.Output, format))
    throw CLI::ValidationError(*problem);
}

// ChosenFormat and CheckOutput throw before mkpath runs, so an argument error leaves no new folder
// behind.
int RunTexture(const TextureOptions& options) {
  CheckShapingOptions(options.Shaping);
  if (options.Output == "-")
    throw CLI::ValidationError("-o - : maps are written to files, with their sidecar and normal map beside them; name "
                               "one, as -o vase.png");
  const ExportFormat format = ChosenFormat(options);
  CheckOutput(options, format);
  // mkpath also succeeds when the folder already exists.
  if (!options.OutputDir.empty() && !QDir().mkpath(ArgumentPath(options.OutputDir))) {
    PrintError(QStringLiteral("Cannot create the folder ") + ArgumentPath(options.OutputDir));
    return kExitFailed;
  }
  // Inputs go through one by one; a bad one is reported and the rest still get written.
  int exitCode = kExitOk;
  for (const std::string& argument : options.Profiles) {
    const QString profile = ArgumentPath(argument);
    // A failed read only marks the exit code; the loop goes on with the next input.
    const std::optional<ShapedInput> input = ReadShapedInput(profile, options.Shaping);
    if (!input) {
      exitCode = kExitFailed;
      continue;
    }
    // With -o this runs once, because CheckOutput refused several profiles.
    const OutputResult result = WriteShapedInput(*input, InputName(profile), format, OutputPath(options, profile, format),
                                                 {.Sidecar = options.Sidecar, .Normals = options.Normals});
    if (result.Status != OutputStatus::Written) {
      PrintError(result.Message);
      exitCode = kExitFailed;
    }
  }
  return exitCode;
}

}  // namespace

// The options live in a shared_ptr captured by the callback, so they outlive this function.
// exitCode is held by reference and must outlive parsing.
void AddTextureCommand(CLI::App& app, int& exitCode) {
  auto options = std::make_shared<TextureOptions>();
  CLI::App* command = app.add_subcommand("texture", "Write the position-map texture of each profile");
  command->add_option("PROFILE", options->Profiles, "Profiles: documents, profile text or maps KORVEL wrote (\"-\" reads standard input)")->required();
  CLI::Option_group* output = command->add_option_group("output", "Where to write");
  output->add_option("-o,--output", options->Output, "The texture file (one profile)");
  output->add_option("-O,--output-dir", options->OutputDir, "A folder (made if missing): one texture per profile, named after it");
  // Exactly one of -o and -O must be given.
  output->require_option(1);
  command->add_option("--format", options->Format, "Format; default: the output's extension (bmp with -O)")
      ->check(CLI::IsMember(TextureFormatNames()));
  command->add_flag("--sidecar", options->Sidecar, "Also write OUT.json, which says how to decode the texture");
  command->add_flag("--normals", options->Normals,
                    "Also write the normal map on the same grid and format beside the texture: NAME.normal.EXT");
  AddShapingOptions(*command, options->Shaping);
  command->callback([options, &exitCode] { exitCode = RunTexture(*options); });
}

}  // namespace korvel
