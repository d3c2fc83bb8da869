/*
 * Registers the profile subcommand. Its callback reads and shapes one input through
 * ReadShapedInput and prints the resulting profile document, grid included, on standard output.
 * Shaping conflicts are thrown as usage errors before reading, and a read, shape or write failure
 * ends in one line on stderr and exit 1.
 */
#include "cli/profile_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/command_io.h"
#include "cli/profile_input.h"
#include "formats/profile_document.h"

namespace korvel {
namespace {

struct ProfileArguments {
  std::string Input;
  ShapingOptions Shaping;
};

int RunProfile(const ProfileArguments& arguments) {
  // Checked before reading so a contradictory option set never consumes standard input.
  CheckShapingOptions(arguments.Shaping);
  const std::optional<ShapedInput> input = ReadShapedInput(ArgumentPath(arguments.Input), arguments.Shaping);
  if (!input) return kExitFailed;
  const std::string text = ProfileDocumentText(input->Points, nullptr, input->Grid);
  // Both the byte count and the flush are checked, so a closed pipe or full disk gives exit 1
  // rather than silently cut output.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    PrintError(QStringLiteral("Cannot write standard output"));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void AddProfileCommand(CLI::App& app, int& exitCode) {
  // Shared with the callback so the option bindings outlive this function.
  auto arguments = std::make_shared<ProfileArguments>();
  CLI::App* command = app.add_subcommand(
      "profile", "Print the profile document of any input: a map KORVEL wrote (BMP, PNG, 16-bit PNG or EXR), a "
                 "document or profile text, shaped by the options; a map's grid comes along as its map grid line");
  command
      ->add_option("INPUT", arguments->Input,
                   "A position map, checked against its sidecar FILE.json when there is one, a document or profile "
                   "text (\"-\" reads standard input, where a map comes without its sidecar)")
      ->required();
  AddShapingOptions(*command, arguments->Shaping);
  command->callback([arguments, &exitCode] { exitCode = RunProfile(*arguments); });
}

}  // namespace korvel
