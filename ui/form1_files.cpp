// Profile documents and texture images: opening them into the editor and saving the profile.

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>

#include "formats/profile_file.h"
#include "ui/form1.h"
#include "ui/reference_picture_link.h"

namespace korvel {

// Runs inside Run, so an error from the core is shown instead of escaping; returns true only after
// the file was read and shown, and a failed read leaves the current profile as it was.
bool Form1::OpenFile(const QString& path) {
  bool opened = false;
  Run([&] {
    const auto read = OpenProfileFile(path);
    if (!read.Ok()) {
      ShowWarning(windowTitle(), read.Message);
      return;
    }
    ProfileSnapshot profile;
    std::copy(read.Points.begin(), read.Points.end(), profile.Points.begin());
    profile.PointCount = static_cast<int16_t>(read.Points.size());
    // Hides the about panel, which would otherwise cover the opened profile.
    Frame2->hide();
    ShowReplacedProfile(profile);
    // The document is given the file only after the profile is shown, with the snapshot just
    // restored.
    document_.SetFile(QFileInfo(path).absoluteFilePath(), profile);
    Reference->Restore(read.Reference, path);
    opened = true;
  });
  return opened;
}

void Form1::OpenWithDialog() {
  // Starts in the current document's folder, or in the working directory while there is none.
  const QString directory = document_.HasFile() ? QFileInfo(document_.Path()).absolutePath() : QDir::currentPath();
  const QString path = ChooseFileToOpen(directory);
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) OpenFile(path);
}

void Form1::SaveProfileWithDialog() {
  Run([&] {
    const std::span<const ProfilePoint> points = ProfilePoints(module_.Profile);
    // Checked before the dialog, so an empty profile never asks for a path.
    if (points.empty()) {
      ShowWarning(windowTitle(), QStringLiteral("The profile has no points to save: add at least one."));
      return;
    }
    const QString path = ChooseProfileSavePath(document_.SuggestedProfilePath(QDir::currentPath()));
    if (path.isEmpty()) return;
    const std::optional<ReferencePictureLine> reference = Reference->LineFor(path);
    const SaveOutcome outcome = SaveProfileDocument(points, path, reference ? &*reference : nullptr);
    if (!outcome.Ok) {
      ShowWarning(windowTitle(), outcome.Message);
      return;
    }
    // The document takes the path only once the save has succeeded.
    document_.SetFile(QFileInfo(path).absoluteFilePath(), SnapshotOf(module_.Profile));
  });
}

}  // namespace korvel
