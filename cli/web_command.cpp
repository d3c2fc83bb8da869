#include "cli/web_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "cli/command_io.h"
#include "cli/profile_input.h"
#include "formats/animation_export.h"
#include "formats/export_formats.h"
#include "formats/output_commit.h"
#include "formats/sidecar.h"

namespace korvel {
namespace {

struct WebArguments {
  std::string Profile;
  std::string OutputDir;
  std::string Format = "png16";
  ShapingOptions Shaping;
};

// The page's files, compiled in from examples/web so an installed korvel can write them. An animation's page
// is the same page with one more script, which plays the frames through the still page's own drawing.
constexpr const char* kPageFiles[] = {"index.html", "position-map.js"};
constexpr char kAnimationScript[] = "animation.js";
constexpr char kStillPageScripts[] = R"(<script src="position-map.js"></script>)";
constexpr char kAnimationPageScripts[] = R"(<script src="position-map.js"></script>
<script src="animation.js"></script>)";
// The page names the sidecar it loads here; the example's own copy names the PNG map's.
constexpr char kPageSidecarAttribute[] = R"(data-map="map.png.json")";
// What only the page korvel web writes has: its vertex shader.
constexpr char kPageMark[] = R"(id="position-map-vert")";

QString MapName(ExportFormat format) { return QStringLiteral("map") + QLatin1String(FormatInfo(format).Extension); }

// The map files a page folder may hold from an earlier run: map.EXT, map.normal.EXT and their sidecars, and
// an animation's map.glb.
bool IsPageMapFile(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral(R"(^map((\.normal)?\.(bmp|png|exr)(\.json)?|\.glb)$)"));
  return pattern.match(name).hasMatch();
}

bool IsPageFile(const QString& name) {
  const auto named = [&](const char* file) { return name == QLatin1String(file); };
  return named(kAnimationScript) || std::any_of(std::begin(kPageFiles), std::end(kPageFiles), named);
}

// Why korvel web must not write into dir: a file it did not write there. A new or empty folder, or one
// holding only the files an earlier run wrote, is fine.
std::optional<QString> FolderProblem(const QDir& dir) {
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  const QString refusal = QStringLiteral("%1 holds %2, which korvel web did not write; choose a new or empty folder");
  for (const QString& name : entries) {
    if (!IsPageFile(name) && !IsPageMapFile(name)) return refusal.arg(dir.path(), name);
  }
  if (entries.isEmpty()) return std::nullopt;
  // Map files alone could be anyone's; the page's own index.html says the folder is one this command wrote.
  QFile page(dir.filePath(QLatin1String(kPageFiles[0])));
  if (!page.open(QIODevice::ReadOnly) || !page.read(1 << 20).contains(kPageMark))
    return refusal.arg(dir.path(), page.exists() ? QLatin1String(kPageFiles[0]) : entries.front());
  return std::nullopt;
}

// The page file as korvel web writes it: index.html names the sidecar written with it, and an animation's
// loads the script that plays it.
std::optional<QByteArray> PageFile(const QString& name, const QString& sidecarName, bool animated) {
  QFile resource(QStringLiteral(":/web/") + name);
  if (!resource.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = resource.readAll();
  if (name != QLatin1String(kPageFiles[0])) return bytes;
  bytes.replace(kPageSidecarAttribute, QStringLiteral(R"(data-map="%1")").arg(sidecarName).toUtf8());
  if (animated) bytes.replace(kStillPageScripts, kAnimationPageScripts);
  return bytes;
}

using WebInput = std::variant<ShapedInput, AnimatedInput>;

// Why the input cannot be shown in a map of this format, or nothing.
std::optional<QString> FormatProblem(const WebInput& input, ExportFormat format) {
  if (const ShapedInput* still = std::get_if<ShapedInput>(&input))
    return CountRefusal(format, static_cast<int>(still->Points.size()), still->Grid);
  if (format != ExportFormat::Png16 && format != ExportFormat::Exr)
    return QStringLiteral("an animation's in-betweens need more than 8 bits: use --format png16 or exr");
  return std::nullopt;
}

// Stages the map of a still profile with its sidecar, or an animation's frames with theirs and its glb.
bool StageInputMap(OutputCommit& commit, const WebInput& input, ExportFormat format, const QString& mapPath) {
  if (const AnimatedInput* animated = std::get_if<AnimatedInput>(&input))
    return StageAnimation(commit, animated->Keyframes, animated->Grid, format, mapPath, false);
  const ShapedInput& still = std::get<ShapedInput>(input);
  ExportOptions options;
  options.Sidecar = true;
  options.Grid = still.Grid;
  return StageMap(commit, still.Points, format, mapPath, options);
}

int RunWeb(const WebArguments& arguments) {
  CheckShapingOptions(arguments.Shaping);
  const ExportFormat format = *ExportFormatNamed(arguments.Format);  // checked by MapFormatProblem
  const QString profile = ArgumentPath(arguments.Profile);
  const std::optional<WebInput> input = ReadStillOrAnimatedInput(profile, arguments.Shaping);
  if (!input) return kExitFailed;
  if (const std::optional<QString> problem = FormatProblem(*input, format)) {
    PrintError(InputName(profile) + QStringLiteral(": ") + *problem);
    return kExitFailed;
  }
  const QString dirPath = ArgumentPath(arguments.OutputDir);
  if (QFileInfo(dirPath).exists() && !QFileInfo(dirPath).isDir()) {
    PrintError(dirPath + QStringLiteral(" is a file, not a folder"));
    return kExitFailed;
  }
  if (const std::optional<QString> problem = FolderProblem(QDir(dirPath))) {
    PrintError(*problem);
    return kExitFailed;
  }
  if (!QDir().mkpath(dirPath)) {
    PrintError(QStringLiteral("Cannot create the folder ") + dirPath);
    return kExitFailed;
  }
  const QDir dir(dirPath);
  const QString mapPath = dir.filePath(MapName(format));
  const bool animated = std::holds_alternative<AnimatedInput>(*input);
  OutputCommit commit;
  QStringList pageFiles{QLatin1String(kPageFiles[0]), QLatin1String(kPageFiles[1])};
  if (animated) pageFiles << QLatin1String(kAnimationScript);
  for (const QString& name : pageFiles) {
    const std::optional<QByteArray> bytes = PageFile(name, QFileInfo(SidecarPath(mapPath)).fileName(), animated);
    if (!bytes) {
      PrintError(QStringLiteral("The page's file ") + name + QStringLiteral(" is missing from this build"));
      return kExitFailed;
    }
    commit.Stage(dir.filePath(name), *bytes);
  }
  if (!StageInputMap(commit, *input, format, mapPath)) {
    PrintError(commit.Failure().Message);
    return kExitFailed;
  }
  // The page loads only what was written with it: an earlier run's map in another format, or the
  // animation script and glb of an earlier animation, go.
  const QString glbName = QStringLiteral("map.glb");
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const bool stale = IsPageMapFile(name) ? !name.startsWith(MapName(format)) && !(animated && name == glbName)
                                           : !animated && name == QLatin1String(kAnimationScript);
    if (stale) commit.Remove(dir.filePath(name));
  }
  const SaveOutcome outcome = commit.Commit();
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
      "web", "Write a folder a web browser shows the lit surface from: a WebGL2 page, the map and its sidecar; "
             "an animated document's page plays it");
  command->add_option("PROFILE", arguments->Profile,
                      "A document (still or animated), profile text or map KORVEL wrote (\"-\" reads standard input)")
      ->required();
  command->add_option("-O,--output-dir", arguments->OutputDir,
                      "The folder (made if missing; new, empty or written by korvel web before): index.html, "
                      "position-map.js, map.EXT and map.EXT.json; for an animation also animation.js and map.glb")
      ->required();
  command->add_option("--format", arguments->Format, "The map's format: bmp, png, png16 or exr (an animation: png16 or exr)")
      ->capture_default_str()
      ->check(CLI::Validator(MapFormatProblem, "FORMAT"));
  AddShapingOptions(*command, arguments->Shaping);
  command->callback([arguments, &exitCode] { exitCode = RunWeb(*arguments); });
}

}  // namespace korvel
