#pragma once
// The editor's behaviour beyond the window's own handlers: the commands reached by keys, modifier clicks, drops
// and the command line, the grab, the undo history, the open document and its keyframes. Each command changes the profile as
// one undoable step and redraws through the window, or refuses with a message and changes nothing.

#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

#include "ui/document.h"
#include "ui/grab_mode.h"
#include "ui/history.h"
#include "ui/keyframe_track.h"

namespace korvel {

class Form1;

class ProfileEditor : public QObject {
  Q_OBJECT

 public:
  ProfileEditor(Form1& form, ProfileStore& profile);

  // How the user picks a file to open or a path to save the profile to; empty when cancelled. Tests replace them.
  std::function<QString(const QString& directory)> ChooseFileToOpen;
  std::function<QString(const QString& suggestedPath)> ChooseProfileSavePath;
  // New coordinates for point `number`, now at `current`; nothing when cancelled. Tests replace it.
  std::function<std::optional<ProfilePoint>(int number, ProfilePoint current)> AskCoordinates;

  void Undo();
  void Redo();
  // A profile document or a texture image replaces the profile, with nothing selected; the about panel goes.
  bool OpenFile(const QString& path);
  void OpenWithDialog();
  void SaveProfileWithDialog();
  void SaveTextureIfEnabled();
  void ResampleToValidSize();
  // Replaces the profile with the smooth curve through its points; fewer than three points get a message.
  void SmoothProfile();
  void ClearSelection();
  void DeleteSelectedPoint();
  void MoveSelectedPoint(bool up);
  // Shift+click: the pressed pixel inserted after the selected point (or at the end) and selected.
  void InsertAtPress(ProfilePoint pressed);
  // Moves the selected point by whole pixels, stopping at the canvas's edges; consecutive nudges of one point
  // are one undo step.
  void NudgeSelected(int dx, int dy);
  // Asks for the selected point's coordinates and moves it there.
  void TypeSelectedCoordinates();
  // Grabs the selected point, or else the one nearest the pointer within kGrabReach canvas pixels.
  void StartGrab();
  static constexpr int kGrabReach = 8;

  // After every handler: a changed profile becomes an undo step, and the title follows the document. While
  // the document is animated the edit goes to the keyframe at the current time, or adds one there.
  Q_SLOT void RecordEdit();

  // Keyframes (profile_editor_keyframes.cpp). K: a keyframe at the current time holding the profile shown.
  void AddKeyframe();
  // Shift+K: the keyframe at the current time goes.
  void DeleteKeyframe();
  // Shows the animation at another time; no edit.
  void GoToTime(double time);
  // PageUp (-1), PageDown (+1).
  void StepToKeyframe(int direction);
  void SetAnimationSettings(const AnimationSettings& settings);
  // Shows the track's frame at its current time, after playback moved it.
  void ShowTrackTime();
  // The track itself, for playback to move its time.
  KeyframeTrack& Track() { return track_; }
  const KeyframeTrack& Track() const { return track_; }

  const Document& CurrentDocument() const { return document_; }
  const History& EditHistory() const { return history_; }
  const GrabMode& Grab() const { return grab_; }

 signals:
  // The keyframes, the settings, the time or playing changed.
  void AnimationChanged();
  // What the user should read about the keyframes, such as an edit between keyframes adding one.
  void AnimationNote(const QString& text);

 protected:
  // Sees the user's every key, click and shortcut: anything but a nudge ends a run of nudges.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows a profile that replaced the whole one: nothing selected, everything redrawn.
  void ShowReplacedProfile(const ProfileSnapshot& profile);
  // The whole state an undo step holds now.
  EditorState CurrentState() const;
  // Puts a step back; an animation is shown at `time`.
  void ShowState(const EditorState& state, double time);
  // Says what an edit did to the keyframes.
  void ReportTrackEdit(TrackEdit edit);
  // Puts the selected point at `to` and shows it: redraw, circle and both bars, which run no handler of theirs.
  void MoveSelectedTo(ProfilePoint to);
  void ShowTitle();

  Form1& form_;
  ProfileStore& profile_;
  History history_;
  Document document_;
  KeyframeTrack track_;
  GrabMode grab_;
  // The point the last step nudged, which the next nudge of it amends; 0 once anything else happened.
  int16_t nudged_ = 0;
  bool nudging_ = false;
};

}  // namespace korvel
