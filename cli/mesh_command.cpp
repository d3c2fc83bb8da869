/*
 * Registers the mesh subcommand and runs it once parsing has filled a shared MeshArguments.
 * RunMesh checks the shaping options and the output's extension first. Both throw
 * CLI::ValidationError, which reaches RunKorvel's ParseError handler as a usage error before any
 * input is opened. It then reads and shapes the profile through ReadShapedInput and writes it with
 * WriteShapedInput. A refused count or a failed write becomes one printed line and exit 1.
 */
#include "cli/mesh_command.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/command_io.h"
#include "cli/profile_input.h"
#include "cli/shaped_output.h"
#include "formats/export_formats.h"

namespace korvel {
namespace {

// Filled by the parser from the subcommand's options and flags; Caps and Exact stay false unless
// their flags are given.
struct MeshArguments {
  std::string Profile;
  std::string Output;
  bool Caps = false;
  bool Exact = false;
  ShapingOptions Shaping;
};

// The mesh format the output's extension names; any other extension is a usage error, never a file
// written under the wrong name.
ExportFormat MeshFormatOf(const std::string& output) {
  const std::optional<ExportFormat> format = ExportFormatOfPath(ArgumentPath(output));
  // Texture formats have known extensions too, so a known format alone is not enough: "out.png" is
  // refused here as well as "out.txt".
  if (!format || FormatInfo(*format).IsTexture)
    throw CLI::ValidationError(output + ": the extension names no mesh format; use .obj, .ply or .glb");
  return *format;
}

int RunMesh(const MeshArguments& arguments) {
  // Both checks come before reading, so a usage mistake never consumes standard input or reports a
  // read error first.
  CheckShapingOptions(arguments.Shaping);
  const ExportFormat format = MeshFormatOf(arguments.Output);
  const QString profile = ArgumentPath(arguments.Profile);
  const std::optional<ShapedInput> input = ReadShapedInput(profile, arguments.Shaping);
  if (!input) return kExitFailed;
  // InputName turns "-" into "standard input" for a refusal message; Sidecar and Normals keep
  // their false defaults, as they only concern maps.
  const OutputResult result = WriteShapedInput(*input, InputName(profile), format, ArgumentPath(arguments.Output),
                                               {.Caps = arguments.Caps, .Exact = arguments.Exact});
  if (result.Status != OutputStatus::Written) {
    PrintError(result.Message);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void AddMeshCommand(CLI::App& app, int& exitCode) {
  // Shared and captured by value in the callback, so the options' bindings into it stay valid
  // after this function returns.
  auto arguments = std::make_shared<MeshArguments>();
  CLI::App* command = app.add_subcommand(
      "mesh", "Write the surface of revolution as a mesh on its map's grid (Y up, canvas pixels)");
  command->add_option("PROFILE", arguments->Profile, "A document, profile text or map KORVEL wrote (\"-\" reads standard input)")->required();
  command->add_option("-o,--output", arguments->Output, "The mesh file: .obj, .ply (binary) or .glb (with the texture)")
      ->required();
  command->add_flag("--caps", arguments->Caps, "Close ends that are off the axis with a flat fan");
  command->add_flag("--exact", arguments->Exact,
                    "Unrounded positions on the default grid too (default: the positions its 8-bit texture decodes "
                    "to; any other grid is always unrounded)");
  AddShapingOptions(*command, arguments->Shaping);
  // exitCode is captured by reference and must outlive the parse; the callback runs only if this
  // subcommand was given.
  command->callback([arguments, &exitCode] { exitCode = RunMesh(*arguments); });
}

}  // namespace korvel
