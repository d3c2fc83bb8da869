/*
 * Writes a shaped profile in three steps. FormatExtensionProblem checks the output name against
 * --format by extension. ExportOptionsFor copies the request and the input's grid into
 * ExportOptions. WriteShapedInput refuses a count the format cannot take before ExportProfile
 * writes anything.
 */
#include "cli/shaped_output.h"

#include "cli/command_io.h"

namespace korvel {

std::optional<std::string> FormatExtensionProblem(const std::string& output, ExportFormat format) {
  const std::optional<ExportFormat> named = ExportFormatOfPath(ArgumentPath(output));
  // Extensions are compared, not formats, so any format sharing format's extension passes; an
  // unknown extension always yields the message.
  if (named && QLatin1String(FormatInfo(*named).Extension) == QLatin1String(FormatInfo(format).Extension))
    return std::nullopt;
  return output + ": --format " + FormatInfo(format).Name + " writes *" + FormatInfo(format).Extension + " files";
}

ExportOptions ExportOptionsFor(const ShapedInput& input, const OutputRequest& request) {
  ExportOptions options;
  options.Grid = input.Grid;
  options.Sidecar = request.Sidecar;
  options.Normals = request.Normals;
  options.Mesh.Caps = request.Caps;
  // MeshPositionsFor picks between rounded and unrounded positions from the grid and Exact.
  options.Mesh.Positions = MeshPositionsFor(input.Grid, request.Exact);
  return options;
}

OutputResult WriteShapedInput(const ShapedInput& input, const QString& name, ExportFormat format, const QString& path,
                              const OutputRequest& request) {
  if (const std::optional<QString> problem = CountRefusal(format, static_cast<int>(input.Points.size()), input.Grid))
    return {OutputStatus::Refused, (name.isEmpty() ? QString() : name + QStringLiteral(": ")) + *problem};
  const SaveOutcome outcome = ExportProfile(input.Points, format, path, ExportOptionsFor(input, request));
  if (!outcome.Ok) return {OutputStatus::Failed, outcome.Message};
  // Default-constructed: Written with an empty message.
  return {};
}

}  // namespace korvel
