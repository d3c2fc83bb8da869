#include "cli/view_command.h"

#include <QFileInfo>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_io.h"

namespace korvel {

void AddViewCommand(
    CLI::App& app, int& exitCode,
    std::function<int(const std::vector<ProfilePoint>& points, const GridOptions& grid, const QString& name)> showPreview) {
  auto file = std::make_shared<std::string>();
  CLI::App* command =
      app.add_subcommand("view", "Show the lit surface a profile document or texture image describes, in its own window");
  command->add_option("FILE", *file, "A profile document or position-map texture (\"-\" reads one from standard input, a map without its sidecar)")
      ->required();
  command->callback([file, &exitCode, show = std::move(showPreview)] {
    const QString path = ArgumentPath(*file);
    // Read before any window exists, so a bad file is one line on stderr, not an empty window.
    std::optional<OpenedProfile> opened;
    if (path != QStringLiteral("-"))
      opened = OpenFileArgument(path);
    else if (std::optional<std::vector<ProfilePoint>> points = ReadProfileArgument(path))
      opened.emplace().Points = std::move(*points);
    if (!opened) {
      exitCode = kExitFailed;
      return;
    }
    exitCode = show(opened->Points, opened->Grid, path == QStringLiteral("-") ? InputName(path) : QFileInfo(path).fileName());
  });
}

}  // namespace korvel
