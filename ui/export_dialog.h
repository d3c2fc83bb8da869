#pragma once
// The editor's Export (Ctrl+E): a file dialog with a format filter, then the same writers and the same
// atomic save as the command line. A sidecar always goes beside the file.

#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "formats/export_formats.h"
#include "model/profile.h"

class QWidget;

namespace korvel {

struct ExportTarget {
  QString Path;
  ExportFormat Format;
  GridOptions Grid = {};  // the map's (or mesh's) rows and columns; the default unless set
  bool Normals = false;   // a normal map beside a position map
};

// Asks where to export and in which format; nothing when the user cancels. Tests replace it.
using ExportPrompt = std::function<std::optional<ExportTarget>()>;

// The file dialog: one filter per format; a name typed without extension gets the filter's. Below the
// name, the grid's rows and columns ("default" keeps the default's), first those of preset, the grid the
// open file was made on, and whether to add a normal map. Rows keep preset's curve.
std::optional<ExportTarget> ChooseExportTarget(QWidget* parent, const GridOptions& preset = {});

// Asks, then writes the points with their sidecar. Nothing when cancelled; otherwise the outcome, whose
// Message the window shows on failure. A name whose extension belongs to another format is refused.
std::optional<SaveOutcome> ExportFromEditor(std::span<const ProfilePoint> points, const ExportPrompt& ask);

}  // namespace korvel
