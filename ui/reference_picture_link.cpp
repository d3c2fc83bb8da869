/*
 * Holds the reference picture's path, image, placement and shown flag in one State, and after each
 * change pushes it to the form's profile canvas as an underlay through Apply. The constructor sets
 * three replaceable callbacks: a file dialog, the placement dialog and a note box, and every flow
 * that needs the user goes through them. Saving and opening a document go through LineFor and
 * Restore, which turn the absolute path into one relative to the document and back.
 * ChooseAndAdjust takes a copy of the state first, so a cancelled placement dialog can restore it.
 */
#include "ui/reference_picture_link.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/canvas.h"
#include "ui/document_dialogs.h"
#include "ui/form1.h"
#include "ui/reference_picture_dialog.h"

namespace korvel {

// The callbacks capture this and reach the form through form_; the link is the form's QObject
// child, so Qt deletes it with the form.
ReferencePictureLink::ReferencePictureLink(Form1& form) : QObject(&form), form_(form) {
  ChoosePicture = [this](const QString& directory) {
    return AskExistingFile(&form_, QStringLiteral("Reference picture"), directory,
                           QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp);;All files (*)"));
  };
  // The dialog runs modally; focus goes back to the form whether it was accepted or cancelled.
  AdjustPlacement = [this](ReferencePictureLink& reference) {
    ReferencePictureDialog dialog(&form_, reference);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ReturnFocus(&form_);
    return accepted;
  };
  ShowNote = [this](const QString& text) {
    QMessageBox::information(&form_, form_.windowTitle(), text);
    ReturnFocus(&form_);
  };
}

// The copy is taken before PickFile, so even a newly loaded picture is undone by a cancelled
// placement: the state returns to, say, no picture, and Apply clears the underlay. A cancelled or
// failed pick returns at once, with nothing changed.
void ReferencePictureLink::ChooseAndAdjust() {
  const State before = state_;
  if (!HasPicture() && !PickFile()) return;
  if (AdjustPlacement(*this)) return;
  state_ = before;
  Apply();
}

void ReferencePictureLink::ToggleShown() {
  // Checks the path, not the image, so a restored picture whose file is missing still flips its
  // flag; Apply keeps the underlay empty either way.
  if (state_.Path.isEmpty()) return;
  state_.Shown = !state_.Shown;
  Apply();
}

bool ReferencePictureLink::PickFile() {
  // Starts in the current picture's folder; with no path, or a folder that no longer exists, it
  // uses the open document's folder, else the working directory.
  QString directory = QFileInfo(state_.Path).absolutePath();
  if (state_.Path.isEmpty() || !QFileInfo(directory).isDir())
    directory = form_.Editor().CurrentDocument().HasFile() ? QFileInfo(form_.Editor().CurrentDocument().Path()).absolutePath() : QDir::currentPath();
  const QString path = ChoosePicture(directory);
  return !path.isEmpty() && Load(path);
}

bool ReferencePictureLink::Load(const QString& path) {
  LoadedPicture loaded = LoadReferencePicture(path);
  if (!loaded.Ok()) {
    form_.ShowWarning(form_.windowTitle(), loaded.Message);
    return false;
  }
  // A new picture replaces any earlier one at the default placement and is shown; the path is
  // stored absolute.
  state_ = State{QFileInfo(path).absoluteFilePath(), std::move(loaded.Image), ReferencePlacement{}, true};
  Apply();
  return true;
}

void ReferencePictureLink::SetPlacement(const ReferencePlacement& placement) {
  state_.Placement = placement;
  Apply();
}

void ReferencePictureLink::Remove() {
  state_ = State{};
  Apply();
}

// Example: document /a/b/p.prof and picture /a/pics/r.png give "../pics/r.png", written with
// forward slashes on every platform.
std::optional<ReferencePictureLine> ReferencePictureLink::LineFor(const QString& documentPath) const {
  if (state_.Path.isEmpty()) return std::nullopt;
  const QString relative = QDir(QFileInfo(documentPath).absolutePath()).relativeFilePath(state_.Path);
  const ReferencePlacement& placement = state_.Placement;
  return ReferencePictureLine{QDir::fromNativeSeparators(relative).toStdString(), placement.Scale, placement.OffsetX,
                              placement.OffsetY};
}

void ReferencePictureLink::Restore(const std::optional<ReferencePictureLine>& line, const QString& documentPath) {
  if (!line) {
    Remove();
    return;
  }
  // cleanPath folds the ".." segments of the relative path into a plain absolute path.
  const QString path =
      QDir::cleanPath(QDir(QFileInfo(documentPath).absolutePath()).absoluteFilePath(QString::fromStdString(line->Path)));
  const ReferencePlacement placement{line->Scale, line->OffsetX, line->OffsetY};
  LoadedPicture loaded = LoadReferencePicture(path);
  // Path and placement are kept even with a null image: HasPicture is false, but LineFor still
  // writes the line on the next save.
  state_ = State{path, loaded.Ok() ? std::move(loaded.Image) : QImage(), placement, true};
  Apply();
  // The missing-file case is checked first, since loading fails then too; it names the path in
  // native separators.
  if (!QFileInfo::exists(path))
    ShowNote(QStringLiteral("The reference picture %1 was not found; the profile opened without it.")
                 .arg(QDir::toNativeSeparators(path)));
  else if (!loaded.Ok())
    ShowNote(loaded.Message + QStringLiteral(" The profile opened without it."));
}

void ReferencePictureLink::Apply() {
  Canvas* canvas = form_.Picture2;
  if (!HasPicture() || !state_.Shown) {
    canvas->SetUnderlay(QImage());
    return;
  }
  // Rebuilt at the canvas's current drawing size on each call, so a placement change shows at
  // once.
  canvas->SetUnderlay(
      ReferenceUnderlay(state_.Picture, QSize(canvas->DrawingWidth(), canvas->DrawingHeight()), state_.Placement));
}

}  // namespace korvel
