#pragma once
// The file the profile came from or was last saved to, and whether the profile has changed since.

#include <QString>

#include "geometry/map_grid.h"
#include "ui/history.h"

namespace korvel {

class Document {
 public:
  // After a file was opened or the profile saved to it: the profile (or animation) as that file holds it.
  void SetFile(const QString& path, const EditorState& state);
  bool HasFile() const { return !path_.isEmpty(); }
  const QString& Path() const { return path_; }
  bool Modified(const EditorState& state) const { return HasFile() && !SameState(state, stored_); }

  // The base title alone without a file; with one, its name and a "*" while the profile differs from it.
  QString WindowTitle(const QString& base, const EditorState& state) const;
  // The grid the opened map was made on, or a document's map grid line: what Export proposes and a saved
  // document keeps. The default for a profile drawn or read without one.
  void SetMapGrid(const GridOptions& grid) { mapGrid_ = grid; }
  const GridOptions& MapGrid() const { return mapGrid_; }

  // Where "Save profile" proposes to write: beside the open file under its name, else profile.korvel in dir.
  QString SuggestedProfilePath(const QString& directory) const;

 private:
  QString path_;
  EditorState stored_;
  GridOptions mapGrid_;
};

}  // namespace korvel
