// The editor's commands beyond its buttons: undo and redo, the modifier clicks, the keys and resampling.

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "geometry/resample.h"
#include "geometry/texture.h"
#include "ui/form1.h"
#include "ui/list_box.h"

namespace korvel {

void Form1::RecordEdit() {
  const ProfileSnapshot profile = SnapshotOf(module_.Profile);
  history_.Record(profile);
  const QString title = document_.WindowTitle(QStringLiteral("KORVEL ") + QString::fromLatin1(kVersion), profile);
  if (windowTitle() != title) setWindowTitle(title);
}

void Form1::ShowReplacedProfile(const ProfileSnapshot& profile) {
  Restore(module_.Profile, profile);
  PowerDraw();
  EnableSelectionControls(false);
}

void Form1::Undo() {
  Run([&] {
    if (const std::optional<ProfileSnapshot> state = history_.Undo()) ShowReplacedProfile(*state);
  });
}

void Form1::Redo() {
  Run([&] {
    if (const std::optional<ProfileSnapshot> state = history_.Redo()) ShowReplacedProfile(*state);
  });
}

void Form1::InsertAtPress(QPointF position, bool onAxis) {
  Run([&] {
    ProfileStore& store = module_.Profile;
    ProfilePoint pressed = PressedPoint(position);
    if (onAxis) pressed.X = 0;
    // After the selected point, or at the end; the inserted point then becomes the selection.
    const int16_t after = store.SelectedPoint != 0 ? store.SelectedPoint : store.PointCount;
    if (InsertPoint(store, after, pressed.X, pressed.Y) == AddResult::Refused) {
      if (store.Beep) store.Beep();
      return;
    }
    PowerDraw();
    // Runs List1_Click, which selects, highlights and loads the sliders as a choice in the list does.
    List1->setCurrentRow(after);
  });
}

void Form1::ClearSelection() {
  Run([&] {
    if (module_.Profile.SelectedPoint == 0) return;
    module_.Profile.SelectedPoint = 0;
    PowerDraw();
    EnableSelectionControls(false);
  });
}

// The keys act as their buttons would, so a disabled button's key does nothing either.
void Form1::DeleteSelectedPoint() {
  if (Frame1->isEnabled()) Command3_Click();
}

void Form1::MoveSelectedPoint(bool up) {
  if (Frame1->isEnabled()) up ? Command1_Click() : Command2_Click();
}

void Form1::SaveTextureIfEnabled() {
  if (Command4->isEnabled()) Command4_Click();
}

void Form1::ResampleToValidSize() {
  Run([&] {
    ProfileStore& store = module_.Profile;
    if (IsValidTextureSize(store.PointCount)) return;
    const std::optional<std::vector<ProfilePoint>> resampled = ResampleToValidCount(ProfilePoints(store));
    if (!resampled) {
      if (store.Beep) store.Beep();
      return;
    }
    ProfileSnapshot profile;
    std::copy(resampled->begin(), resampled->end(), profile.Points.begin());
    profile.PointCount = static_cast<int16_t>(resampled->size());
    ShowReplacedProfile(profile);
  });
}

}  // namespace korvel
