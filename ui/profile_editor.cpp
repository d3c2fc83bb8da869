/*
 * Holds the undo history, the open document, the keyframe track and the grab for the window it
 * edits. Commands make their change inside form_.Run and redraw through the window. RecordEdit
 * then lets the track follow the new profile and either records a step in history_ or amends the
 * last one. Consecutive nudges of one point share a step: nudging_ marks a nudge in progress,
 * nudged_ remembers the point, and the application-wide event filter clears nudged_ on any other
 * input. The grab reports through signals: its moves go to MoveSelectedTo, and its end goes to
 * RecordEdit.
 */
#include "ui/profile_editor.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QShortcutEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "formats/profile_file.h"
#include "geometry/curve_sampling.h"
#include "geometry/resample.h"
#include "geometry/texture.h"
#include "ui/canvas.h"
#include "ui/document_dialogs.h"
#include "ui/form1.h"
#include "ui/list_box.h"
#include "ui/point_dialog.h"
#include "ui/reference_picture_link.h"

namespace korvel {
namespace {

// A nudge is a single-key sequence: Ctrl or Ctrl+Shift with an arrow. The keypad modifier is
// masked off so the number pad's arrows count too.
bool IsNudge(const QKeySequence& keys) {
  if (keys.count() != 1) return false;
  const QKeyCombination key = keys[0];
  const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
  return (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) &&
         (key.key() == Qt::Key_Left || key.key() == Qt::Key_Right || key.key() == Qt::Key_Up || key.key() == Qt::Key_Down);
}

// Pressing Ctrl or Shift on its own, as between two nudges, must not end the run of nudges.
bool IsModifierKey(int key) {
  return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

}  // namespace

// The history starts from the profile as it is when the editor is built. The three std::function
// members default to the real dialogs, parented to the window.
ProfileEditor::ProfileEditor(Form1& form, ProfileStore& profile)
    : form_(form), profile_(profile), history_(SnapshotOf(profile)), grab_(form) {
  ChooseFileToOpen = [this](const QString& directory) { return AskFileToOpen(&form_, directory); };
  ChooseProfileSavePath = [this](const QString& suggested) { return AskProfileSavePath(&form_, suggested); };
  AskCoordinates = [this](int number, ProfilePoint current) { return AskPointCoordinates(&form_, number, current); };
  // A grab's move goes through form_.Run like any other command.
  connect(&grab_, &GrabMode::Moved, this, [this](ProfilePoint to) { form_.Run([&] { MoveSelectedTo(to); }); });
  connect(&grab_, &GrabMode::StatusChanged, this, &ProfileEditor::ShowTitle);
  // Confirmed, the grab is one step; cancelled, it put the point back and nothing is recorded.
  connect(&grab_, &GrabMode::Ended, this, &ProfileEditor::RecordEdit);
  // Installed on the application rather than the window, so input reaching any widget is seen.
  qApp->installEventFilter(this);
}

// Only watches the input: it always returns false, so no event is consumed.
bool ProfileEditor::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Shortcut:
      if (!IsNudge(static_cast<QShortcutEvent*>(event)->key())) nudged_ = 0;
      break;
    case QEvent::KeyPress:
      if (!IsModifierKey(static_cast<QKeyEvent*>(event)->key())) nudged_ = 0;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      nudged_ = 0;
      break;
    default:
      break;
  }
  return false;
}

// Example: nudging point 3 right three times gives one Record (nudged_ becomes 3) and then two
// Amend calls, so one undo takes the point back all three pixels. A failed Amend or a successful
// Record outside a nudge clears nudged_, so the next nudge starts a new step.
void ProfileEditor::RecordEdit() {
  // A grab is one step, recorded when it is confirmed.
  if (grab_.Active()) return;
  // The track follows the edit first, so the state recorded just below already holds the track as
  // it now stands.
  const TrackEdit edit = track_.Follow(SnapshotOf(profile_));
  const EditorState state = CurrentState();
  const int16_t point = profile_.SelectedPoint;
  if (!nudging_) {
    if (history_.Record(state)) nudged_ = 0;
  } else if (nudged_ == point && point != 0) {
    if (!history_.Amend(state)) nudged_ = 0;
  } else if (history_.Record(state)) {
    nudged_ = point;
  }
  // Anything but a nudge ends the run of nudges, even when it changed nothing.
  if (!nudging_) nudged_ = 0;
  // Reported after recording, so a refused track edit is told once the step is settled.
  ReportTrackEdit(edit);
  ShowTitle();
}

// A still records no track. ShowState reads a null track as "clear the track".
EditorState ProfileEditor::CurrentState() const {
  return {SnapshotOf(profile_), track_.Animated() ? track_.State() : nullptr};
}

void ProfileEditor::ShowTitle() {
  QString title = document_.WindowTitle(QStringLiteral("KORVEL ") + QString::fromLatin1(kVersion), CurrentState());
  if (grab_.Active()) title += QStringLiteral(" - ") + grab_.Status();
  // Setting the title only when it differs avoids needless title updates on every edit.
  if (form_.windowTitle() != title) form_.setWindowTitle(title);
}

void ProfileEditor::ShowReplacedProfile(const ProfileSnapshot& profile) {
  Restore(profile_, profile);
  form_.PowerDraw();
  form_.EnableSelectionControls(false);
}

// Precondition: a point is selected (SelectedPoint nonzero). Every caller checks this before
// calling.
void ProfileEditor::MoveSelectedTo(ProfilePoint to) {
  Slot(profile_, profile_.SelectedPoint) = to;
  form_.PowerDraw();
  form_.DrawSelectionHighlight();
  // The bars show the point; their Change would only store it again and redraw twice more.
  const QSignalBlocker blockX(form_.HScroll1);
  const QSignalBlocker blockY(form_.VScroll1);
  form_.HScroll1->setValue(to.X);
  form_.VScroll1->setValue(to.Y);
}

// An animation's step is shown at the time of the edit undone or redone, so the user sees what changed.
void ProfileEditor::Undo() {
  // The time is read from the step being undone, before Undo moves off it. If that step held no
  // track, the current time is kept.
  form_.Run([&] {
    const std::shared_ptr<const TrackState> undone = history_.Current().Track;
    if (const std::optional<EditorState> state = history_.Undo()) ShowState(*state, undone ? undone->Time : track_.Time());
  });
}

void ProfileEditor::Redo() {
  form_.Run([&] {
    // Redo shows the redone step at that step's own time.
    if (const std::optional<EditorState> state = history_.Redo())
      ShowState(*state, state->Track ? state->Track->Time : track_.Time());
  });
}

void ProfileEditor::InsertAtPress(ProfilePoint pressed) {
  form_.Run([&] {
    // After the selected point, or at the end; the inserted point then becomes the selection.
    const int16_t after = profile_.SelectedPoint != 0 ? profile_.SelectedPoint : profile_.PointCount;
    if (InsertPoint(profile_, after, pressed.X, pressed.Y) == AddResult::Refused) {
      // Beep is optional and is called only when it has been set.
      if (profile_.Beep) profile_.Beep();
      return;
    }
    form_.PowerDraw();
    // Runs List1_Click, which selects, highlights and loads the sliders as a choice in the list does.
    form_.List1->setCurrentRow(after);
  });
}

void ProfileEditor::ClearSelection() {
  form_.Run([&] {
    // With nothing selected there is nothing to redraw.
    if (profile_.SelectedPoint == 0) return;
    profile_.SelectedPoint = 0;
    form_.PowerDraw();
    form_.EnableSelectionControls(false);
  });
}

// The keys act as their buttons would, so a disabled button's key does nothing either.
void ProfileEditor::DeleteSelectedPoint() {
  if (form_.Frame1->isEnabled()) form_.Command3_Click();
}

void ProfileEditor::MoveSelectedPoint(bool up) {
  // Command1 moves the point up, Command2 moves it down, matching their buttons.
  if (form_.Frame1->isEnabled()) up ? form_.Command1_Click() : form_.Command2_Click();
}

void ProfileEditor::SaveTextureIfEnabled() {
  if (form_.Command4->isEnabled()) form_.Command4_Click();
}

void ProfileEditor::ResampleToValidSize() {
  form_.Run([&] {
    // A count that is already a valid texture size is left untouched. Only a failed resample
    // beeps.
    if (IsValidTextureSize(profile_.PointCount)) return;
    const std::optional<std::vector<ProfilePoint>> resampled = ResampleToValidCount(ProfilePoints(profile_));
    if (!resampled) {
      if (profile_.Beep) profile_.Beep();
      return;
    }
    ShowReplacedProfile(SnapshotOfPoints(*resampled));
  });
}

void ProfileEditor::SmoothProfile() {
  form_.Run([&] {
    const std::optional<std::vector<ProfilePoint>> smooth = korvel::SmoothProfile(ProfilePoints(profile_), std::nullopt);
    if (!smooth) {
      form_.ShowWarning(form_.windowTitle(), QStringLiteral("Smoothing needs at least three points."));
      return;
    }
    ShowReplacedProfile(SnapshotOfPoints(*smooth));
  });
}

void ProfileEditor::NudgeSelected(int dx, int dy) {
  if (profile_.SelectedPoint == 0) return;
  // nudging_ is true only for the length of this call. That is how RecordEdit tells a nudge from
  // any other edit.
  nudging_ = true;
  form_.Run([&] {
    const ProfilePoint from = Slot(profile_, profile_.SelectedPoint);
    // Clamped to the drawing. Example: X 126 on a drawing 128 wide, nudged by +5, stops at 127. At
    // the edge `to` equals `from`, and nothing moves.
    const ProfilePoint to{static_cast<int16_t>(std::clamp(from.X + dx, 0, form_.Picture2->DrawingWidth() - 1)),
                          static_cast<int16_t>(std::clamp(from.Y + dy, 0, form_.Picture2->DrawingHeight() - 1))};
    if (to != from) MoveSelectedTo(to);
  });
  nudging_ = false;
}

void ProfileEditor::TypeSelectedCoordinates() {
  const int16_t point = profile_.SelectedPoint;
  if (point == 0) return;
  // The dialog runs outside form_.Run, and the point number is captured before it opens.
  const std::optional<ProfilePoint> typed = AskCoordinates(point, Slot(profile_, point));
  form_.Run([&] {
    // The dialog may have outlived the selection (a key or click that reached the window meanwhile).
    if (!typed || profile_.SelectedPoint != point) return;
    const auto inside = [](int value, int size) { return value >= 0 && value < size; };
    // The dialog's own limits are fixed numbers, so the value is checked again against this
    // canvas's drawing size.
    if (!inside(typed->X, form_.Picture2->DrawingWidth()) || !inside(typed->Y, form_.Picture2->DrawingHeight())) return;
    if (*typed != Slot(profile_, point)) MoveSelectedTo(*typed);
  });
}

void ProfileEditor::StartGrab() {
  if (grab_.Active() || profile_.PointCount == 0) return;
  // The pointer is mapped into canvas pixels, the same space the points use.
  Canvas& canvas = *form_.Picture2;
  const QPointF pointer = canvas.mapFromGlobal(QCursor::pos());
  if (profile_.SelectedPoint == 0) {
    // The nearest point within reach; of equally near ones, the first.
    int nearest = 0;
    // Distances are compared squared. With kGrabReach 8, a point counts only within 64 squared
    // pixels.
    double best = kGrabReach * kGrabReach;
    const std::span<const ProfilePoint> points = ProfilePoints(profile_);
    for (size_t i = 0; i < points.size(); ++i) {
      const double dx = points[i].X - pointer.x(), dy = points[i].Y - pointer.y();
      const double distance = dx * dx + dy * dy;
      // An equal distance replaces nothing once a point is found, so the first wins. The exact
      // reach distance is accepted only for the first candidate.
      if (distance < best || (nearest == 0 && distance == best)) {
        best = distance;
        nearest = static_cast<int>(i) + 1;
      }
    }
    if (nearest == 0) return;
    // Selected as a choice in the list selects it: redraw, circle, bars.
    form_.List1->setCurrentRow(nearest - 1);
    // If the list's handler did not leave that point selected, no grab starts.
    if (profile_.SelectedPoint != nearest) return;
  }
  // A grab ends any run of nudges.
  nudged_ = 0;
  grab_.Start(canvas, Slot(profile_, profile_.SelectedPoint), pointer);
  ShowTitle();
}

bool ProfileEditor::OpenFile(const QString& path) {
  bool opened = false;
  form_.Run([&] {
    const auto read = OpenProfileFile(path);
    if (!read.Ok()) {
      form_.ShowWarning(form_.windowTitle(), read.Message);
      return;
    }
    // A still file clears any old track, so an animation never outlives the document it came from.
    if (read.Animated) track_.Load(*read.Animated);
    else track_.Clear();
    // For an animation, the profile shown is the track's frame at its current time.
    const ProfileSnapshot profile = read.Animated ? track_.Shown() : SnapshotOfPoints(read.Points);
    form_.Frame2->hide();
    ShowReplacedProfile(profile);
    // The document takes the absolute path and the state just shown.
    document_.SetFile(QFileInfo(path).absoluteFilePath(), CurrentState());
    document_.SetMapGrid(read.Grid);
    // The path is passed along with the reference picture's line from the file.
    form_.Reference->Restore(read.Reference, path);
    opened = true;
    emit AnimationChanged();
  });
  return opened;
}

void ProfileEditor::OpenWithDialog() {
  // Starts in the open document's folder, or the working directory when there is none.
  const QString directory = document_.HasFile() ? QFileInfo(document_.Path()).absolutePath() : QDir::currentPath();
  const QString path = ChooseFileToOpen(directory);
  if (!path.isEmpty()) OpenFile(path);
}

void ProfileEditor::SaveProfileWithDialog() {
  form_.Run([&] {
    // Two keyframes or more are an animated document; one is a still, its profile the one shown.
    const bool animated = track_.KeyframeCount() >= 2;
    const std::span<const ProfilePoint> points = ProfilePoints(profile_);
    // Checks run before the path is asked, so a refused save never shows the file dialog.
    if (animated && track_.TooSmallKeyframe()) {
      form_.ShowWarning(form_.windowTitle(),
                        QStringLiteral("The keyframe at %1 s has fewer than 2 points: add points to it, or delete it "
                                       "(Shift+K), before saving.")
                            .arg(*track_.TooSmallKeyframe()));
      return;
    }
    if (!animated && points.empty()) {
      form_.ShowWarning(form_.windowTitle(), QStringLiteral("The profile has no points to save: add at least one."));
      return;
    }
    const QString path = ChooseProfileSavePath(document_.SuggestedProfilePath(QDir::currentPath()));
    if (path.isEmpty()) return;
    const std::optional<ReferencePictureLine> reference = form_.Reference->LineFor(path);
    // Null when there is no reference picture to write.
    const ReferencePictureLine* line = reference ? &*reference : nullptr;
    const SaveOutcome outcome = animated ? SaveAnimatedDocument(track_.ToAnimation(), path, line, document_.MapGrid())
                                         : SaveProfileDocument(points, path, line, document_.MapGrid());
    if (!outcome.Ok) {
      form_.ShowWarning(form_.windowTitle(), outcome.Message);
      return;
    }
    // Only a successful save updates the document's path and saved state.
    document_.SetFile(QFileInfo(path).absoluteFilePath(), CurrentState());
  });
}

}  // namespace korvel
