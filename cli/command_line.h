#pragma once
// The program's entry: the editor, or one of the headless subcommands.

#include <QString>
#include <functional>
#include <vector>

#include "geometry/map_grid.h"
#include "model/profile.h"

namespace korvel {

// Starts the editor; documentPath is empty, or the file named on the command line.
using EditorEntry = std::function<int(int argc, char** argv, const QString& documentPath)>;

// Shows the shaded preview of points on the grid their map was made on; name says where they came from.
using ViewerEntry = std::function<int(int argc, char** argv, const std::vector<ProfilePoint>& points,
                                      const GridOptions& grid, const QString& name)>;

// Whether a command-line word names a file (it has a folder or an extension) rather than being, when no
// such file exists, a mistyped subcommand.
bool NamesAFile(const QString& argument);

// `korvel` opens the editor, `korvel FILE` opens it with FILE, `korvel SUBCOMMAND ...` runs headless.
// Returns the exit code: 0 done, 1 an input or output failed, 2 a usage error (one line on stderr each).
// Needs no QGuiApplication; subcommands that draw create their own.
int RunKorvel(int argc, char** argv, const EditorEntry& openEditor, const ViewerEntry& openViewer);

}  // namespace korvel
