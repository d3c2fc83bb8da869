#include "cli/mesh_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_io.h"
#include "cli/smooth_option.h"
#include "formats/export_formats.h"

namespace korvel {
namespace {

struct MeshArguments {
  std::string Profile;
  std::string Output;
  bool Caps = false;
  bool Exact = false;
  SmoothRequest Smooth;
  GridOptions Grid;
};

// The mesh format the output's extension names; any other extension is a usage error, never a file
// written under the wrong name.
ExportFormat MeshFormatOf(const std::string& output) {
  const std::optional<ExportFormat> format = ExportFormatOfPath(ArgumentPath(output));
  if (!format || FormatInfo(*format).IsTexture)
    throw CLI::ValidationError(output + ": the extension names no mesh format; use .obj, .ply or .glb");
  return *format;
}

int RunMesh(const MeshArguments& arguments) {
  const ExportFormat format = MeshFormatOf(arguments.Output);
  const bool smoothRows = SmoothsRows(arguments.Smooth, arguments.Grid);
  const QString profile = ArgumentPath(arguments.Profile);
  std::optional<std::vector<ProfilePoint>> points = ReadProfileArgument(profile);
  if (points && !smoothRows) points = ApplySmooth(arguments.Smooth, profile, std::move(*points));
  if (!points) return kExitFailed;
  if (const std::optional<QString> problem = CountProblem(format, static_cast<int>(points->size()), arguments.Grid)) {
    PrintError(InputName(profile) + QStringLiteral(": ") + *problem);
    return kExitFailed;
  }
  ExportOptions options;
  options.Grid = arguments.Grid;
  if (smoothRows) options.Grid.Curve = ProfileCurve::Smooth;
  options.Mesh.Caps = arguments.Caps;
  options.Mesh.Positions = arguments.Exact ? MeshPositions::Exact : MeshPositions::Decoded;
  const SaveOutcome outcome = ExportProfile(*points, format, ArgumentPath(arguments.Output), options);
  if (!outcome.Ok) {
    PrintError(outcome.Message);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

void AddMeshCommand(CLI::App& app, int& exitCode) {
  auto arguments = std::make_shared<MeshArguments>();
  CLI::App* command = app.add_subcommand(
      "mesh", "Write the surface of revolution as a mesh on its map's grid (Y up, canvas pixels)");
  command->add_option("PROFILE", arguments->Profile, "Profile file (\"-\" reads standard input)")->required();
  command->add_option("-o,--output", arguments->Output, "The mesh file: .obj, .ply (binary) or .glb (with the texture)")
      ->required();
  command->add_flag("--caps", arguments->Caps, "Close ends that are off the axis with a flat fan");
  command->add_flag("--exact", arguments->Exact,
                    "Unrounded positions (default: the positions the 8-bit texture decodes to)");
  AddSmoothOption(*command, arguments->Smooth, SmoothCounts::Any);
  AddGridOptions(*command, arguments->Grid);
  command->callback([arguments, &exitCode] { exitCode = RunMesh(*arguments); });
}

}  // namespace korvel
