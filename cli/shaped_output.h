#pragma once
// The one way the commands and the Python module write a shaped profile: the output's format checked
// against its name, the count checked against the format, then the output as one commit.

#include <QString>
#include <optional>
#include <string>

#include "cli/profile_input.h"
#include "formats/export_formats.h"

namespace korvel {

struct OutputRequest {
  bool Sidecar = false;  // a map's sidecar
  bool Normals = false;  // a map's normal map
  bool Caps = false;     // a mesh's flat ends
  bool Exact = false;    // a mesh's unrounded positions on the default grid too
};

// "OUT: --format F writes *.EXT files" when output's extension is another format's; nothing when it fits.
std::optional<std::string> FormatExtensionProblem(const std::string& output, ExportFormat format);

// The export options of the request on the input's grid.
ExportOptions ExportOptionsFor(const ShapedInput& input, const OutputRequest& request);

enum class OutputStatus { Written, Refused, Failed };

struct OutputResult {
  OutputStatus Status = OutputStatus::Written;
  QString Message;  // why not, for the user: "NAME: reason" when refused, "Cannot save PATH: reason" when failed
};

// Writes the input to path in format: a map with the companions asked for, or a mesh. A count the format
// cannot take is refused before anything is written, the message naming the input as name (if any).
OutputResult WriteShapedInput(const ShapedInput& input, const QString& name, ExportFormat format, const QString& path,
                              const OutputRequest& request);

}  // namespace korvel
