#include "cli/web_command.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "formats/atomic_file.h"
#include "formats/export_formats.h"

namespace korvel {
namespace {

struct WebArguments {
  std::string Profile;
  std::string OutputDir;
  std::string Format = "png16";
};

// The page's files, compiled in from examples/web so an installed korvel can write them.
constexpr const char* kPageFiles[] = {"index.html", "position-map.js"};

// The page finds the map by this name when no ?map= is given.
QString MapName(ExportFormat format) { return QStringLiteral("map") + QLatin1String(FormatInfo(format).Extension); }

int RunWeb(const WebArguments& arguments) {
  const ExportFormat format = *ExportFormatNamed(arguments.Format);  // checked by MapFormatProblem
  const QString profile = ArgumentPath(arguments.Profile);
  const std::optional<std::vector<ProfilePoint>> points = ReadProfileArgument(profile);
  if (!points) return kExitFailed;
  if (const std::optional<QString> problem = CountProblem(format, static_cast<int>(points->size()))) {
    PrintError(InputName(profile) + QStringLiteral(": ") + *problem);
    return kExitFailed;
  }
  const QString dirPath = ArgumentPath(arguments.OutputDir);
  if (!QDir().mkpath(dirPath)) {
    PrintError(QStringLiteral("Cannot create the folder ") + dirPath);
    return kExitFailed;
  }
  const QDir dir(dirPath);
  for (const char* name : kPageFiles) {
    QFile resource(QStringLiteral(":/web/") + QLatin1String(name));
    if (!resource.open(QIODevice::ReadOnly)) {
      PrintError(QStringLiteral("The page's file ") + QLatin1String(name) + QStringLiteral(" is missing from this build"));
      return kExitFailed;
    }
    const SaveOutcome outcome = WriteFileAtomically(resource.readAll(), dir.filePath(QLatin1String(name)));
    if (!outcome.Ok) {
      PrintError(outcome.Message);
      return kExitFailed;
    }
  }
  ExportOptions options;
  options.Sidecar = true;
  const SaveOutcome outcome = ExportProfile(*points, format, dir.filePath(MapName(format)), options);
  if (!outcome.Ok) {
    PrintError(outcome.Message);
    return kExitFailed;
  }
  return kExitOk;
}

// The name of a position-map format, or why it is none.
std::string MapFormatProblem(const std::string& name) {
  const std::optional<ExportFormat> format = ExportFormatNamed(name);
  return format && FormatInfo(*format).IsTexture ? std::string() : name + " is no map format (bmp, png, png16, exr)";
}

}  // namespace

void AddWebCommand(CLI::App& app, int& exitCode) {
  auto arguments = std::make_shared<WebArguments>();
  CLI::App* command = app.add_subcommand(
      "web", "Write a folder a web browser shows the lit surface from: a WebGL2 page, the map and its sidecar");
  command->add_option("PROFILE", arguments->Profile, "Profile file (\"-\" reads standard input)")->required();
  command->add_option("-O,--output-dir", arguments->OutputDir,
                      "The folder (made if missing): index.html, position-map.js, map.EXT and map.EXT.json")
      ->required();
  command->add_option("--format", arguments->Format, "The map's format: bmp, png, png16 or exr")
      ->capture_default_str()
      ->check(CLI::Validator(MapFormatProblem, "FORMAT"));
  command->callback([arguments, &exitCode] { exitCode = RunWeb(*arguments); });
}

}  // namespace korvel
