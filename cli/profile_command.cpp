#include "cli/profile_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "formats/profile_document.h"

namespace korvel {
namespace {

std::optional<std::vector<ProfilePoint>> ReadTexture(const QString& path) {
  std::optional<OpenedProfile> opened = OpenFileArgument(path);
  if (!opened) return std::nullopt;
  // A document already is the answer; saying so beats echoing it back.
  if (opened->Kind != ProfileFileKind::TextureImage) {
    PrintError(QStringLiteral("Cannot open %1: a profile document, not a texture image").arg(InputName(path)));
    return std::nullopt;
  }
  return std::move(opened->Points);
}

int RunProfile(const std::string& argument) {
  const std::optional<std::vector<ProfilePoint>> points = ReadTexture(ArgumentPath(argument));
  if (!points) return kExitFailed;
  const std::string text = ProfileDocumentText(*points);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    PrintError(QStringLiteral("Cannot write standard output"));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void AddProfileCommand(CLI::App& app, int& exitCode) {
  auto texture = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("profile", "Print the profile a map KORVEL wrote (BMP, PNG, 16-bit PNG or EXR) holds");
  command->add_option("TEXTURE", *texture, "A position map, checked against its sidecar FILE.json when there is one (\"-\" reads a map from standard input, without a sidecar)")->required();
  command->callback([texture, &exitCode] { exitCode = RunProfile(*texture); });
}

}  // namespace korvel
