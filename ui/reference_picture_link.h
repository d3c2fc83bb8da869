#pragma once
// The editor's reference picture: Ctrl+B picks and places it, Ctrl+Shift+B hides and shows it, and the
// profile canvas shows it dimmed under the drawing. It lives beside the profile, never in it: not in the
// history, the texture or any output; only a profile document names it.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "formats/profile_document.h"
#include "ui/reference_picture.h"

namespace korvel {

class Form1;

class ReferencePictureLink : public QObject {
  Q_OBJECT

 public:
  explicit ReferencePictureLink(Form1& form);

  // The file dialog (empty when cancelled), the placement dialog (false when cancelled) and how a note is
  // shown; tests replace them.
  std::function<QString(const QString& directory)> ChoosePicture;
  std::function<bool(ReferencePictureLink& reference)> AdjustPlacement;
  std::function<void(const QString& text)> ShowNote;

  // Ctrl+B: picks a picture when there is none (or it is missing), then adjusts it; a cancelled dialog
  // leaves everything as it was before.
  void ChooseAndAdjust();
  // Ctrl+Shift+B.
  void ToggleShown();
  // Reads the picture with the file dialog: false, with the message shown and nothing changed, on failure.
  bool PickFile();
  // Reads path and shows it at the default placement; a bad picture's message is shown and nothing changes.
  bool Load(const QString& path);
  void SetPlacement(const ReferencePlacement& placement);
  void Remove();

  bool HasPicture() const { return !state_.Picture.isNull(); }
  bool Shown() const { return state_.Shown; }
  // Absolute; kept while the file is missing, so saving the document again keeps the line.
  const QString& Path() const { return state_.Path; }
  const ReferencePlacement& Placement() const { return state_.Placement; }

  // The line a document saved at documentPath names the picture with, relative to the document.
  std::optional<ReferencePictureLine> LineFor(const QString& documentPath) const;
  // After a document was opened: its picture, or none. A missing or unusable picture is a note; the
  // profile is open either way.
  void Restore(const std::optional<ReferencePictureLine>& line, const QString& documentPath);

 private:
  struct State {
    QString Path;
    QImage Picture;
    ReferencePlacement Placement;
    bool Shown = true;
  };
  void Apply();

  Form1& form_;
  State state_;
};

}  // namespace korvel
