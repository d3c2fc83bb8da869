#include "cli/command_line.h"

#include <QFileInfo>
#include <string>

#include "cli/animate_command.h"
#include "cli/command_io.h"
#include "cli/mesh_command.h"
#include "cli/profile_command.h"
#include "cli/texture_command.h"
#include "cli/view_command.h"
#include "cli/web_command.h"

namespace korvel {
namespace {

constexpr char kVersionLine[] = "korvel 1.0.2";

QString SubcommandNames(const CLI::App& app) {
  QStringList names;
  for (const CLI::App* command : app.get_subcommands({})) names << QString::fromStdString(command->get_name());
  return names.join(QStringLiteral(", "));
}

// The subcommand whose parse failed, for the hint after the message.
std::string HelpCommand(const CLI::App& app) {
  for (const CLI::App* command : app.get_subcommands({}))
    if (command->parsed()) return "korvel " + command->get_name() + " --help";
  return "korvel --help";
}

}  // namespace

bool NamesAFile(const QString& argument) {
  if (argument.contains(u'/')) return true;
  const qsizetype dot = argument.lastIndexOf(u'.');
  return dot >= 0 && dot + 1 < argument.size();
}

int RunKorvel(int argc, char** argv, const EditorEntry& openEditor, const ViewerEntry& openViewer) {
  // Nothing to parse: the editor starts without building every subcommand's options first.
  if (argc <= 1) return openEditor(argc, argv, QString());
  CLI::App app("KORVEL turns a drawn profile into a surface of revolution. Without arguments it opens the editor.",
               "korvel");
  app.set_version_flag("--version", kVersionLine, "Print the version and exit");
  std::string document;
  app.add_option("FILE", document, "A profile to open in the editor");
  app.require_subcommand(0, 1);

  int exitCode = kExitOk;
  AddTextureCommand(app, exitCode);
  AddMeshCommand(app, exitCode);
  AddProfileCommand(app, exitCode);
  AddViewCommand(app, exitCode, [&](const std::vector<ProfilePoint>& points, const GridOptions& grid, const QString& name) {
    return openViewer(argc, argv, points, grid, name);
  });
  AddWebCommand(app, exitCode);
  AddAnimateCommand(app, exitCode);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version are "errors" that exit 0 after printing to stdout.
    if (error.get_exit_code() == 0) return app.exit(error);
    PrintError(QString::fromStdString(std::string(error.what()) + " (see " + HelpCommand(app) + ")"));
    return kExitUsage;
  }
  if (!app.get_subcommands().empty()) return exitCode;

  const QString path = ArgumentPath(document);
  // A mistyped subcommand would otherwise open an editor on a file that is not there; a file's name opens
  // it, so that the editor says why it cannot be read even where no terminal shows standard error.
  if (!path.isEmpty() && !QFileInfo::exists(path) && !NamesAFile(path)) {
    PrintError(path + QStringLiteral(": no such file (subcommands: ") + SubcommandNames(app) + QStringLiteral(")"));
    return kExitFailed;
  }
  return openEditor(argc, argv, path);
}

}  // namespace korvel
