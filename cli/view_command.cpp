/*
 * Registers `view`. It reads one profile document or texture, applying the shaping options, then
 * passes the points, their grid and a display name to the caller's showPreview, whose result
 * becomes the exit code.
 */
#include "cli/view_command.h"

#include <QFileInfo>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_io.h"
#include "cli/profile_input.h"

namespace korvel {

// The path and shaping options sit in shared_ptrs owned by the callback, because CLI11 writes into
// them after this function returns.
void AddViewCommand(
    CLI::App& app, int& exitCode,
    std::function<int(const std::vector<ProfilePoint>& points, const GridOptions& grid, const QString& name)> showPreview) {
  auto file = std::make_shared<std::string>();
  auto shaping = std::make_shared<ShapingOptions>();
  CLI::App* command =
      app.add_subcommand("view", "Show the lit surface a profile document or texture image describes, in its own window");
  command->add_option("FILE", *file, "A profile document or position-map texture (\"-\" reads one from standard input, a map without its sidecar)")
      ->required();
  AddShapingOptions(*command, *shaping);
  command->callback([file, shaping, &exitCode, show = std::move(showPreview)] {
    CheckShapingOptions(*shaping);
    const QString path = ArgumentPath(*file);
    // Read before any window exists, so a bad file is one line on stderr, not an empty window.
    const std::optional<ShapedInput> input = ReadShapedInput(path, *shaping);
    if (!input) {
      exitCode = kExitFailed;
      return;
    }
    // A file is shown under its name without folders; standard input uses InputName's name.
    exitCode = show(input->Points, input->Grid, path == QStringLiteral("-") ? InputName(path) : QFileInfo(path).fileName());
  });
}

}  // namespace korvel
