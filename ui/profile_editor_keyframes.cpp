// The editor's keyframe commands: what K, Shift+K, PageUp, PageDown and the animation strip do.

#include "ui/form1.h"
#include "ui/profile_editor.h"

namespace korvel {
namespace {

// Three decimals, e.g. 1.5 gives "1.500 s".
QString Seconds(double time) { return QString::number(time, 'f', 3) + QStringLiteral(" s"); }

}  // namespace

// A step with a track restores the whole track and its time, then shows the frame at that time. A
// still step clears the track and shows its profile.
void ProfileEditor::ShowState(const EditorState& state, double time) {
  if (state.Track) {
    track_.Restore(*state.Track);
    track_.SetTime(time);
    ShowReplacedProfile(track_.Shown());
  } else {
    track_.Clear();
    ShowReplacedProfile(state.Profile);
  }
  emit AnimationChanged();
}

void ProfileEditor::ReportTrackEdit(TrackEdit edit) {
  switch (edit) {
    // No change to the keyframes: no note, and no AnimationChanged either.
    case TrackEdit::None:
      return;
    case TrackEdit::EditedKeyframe:
      emit AnimationNote(QStringLiteral("Keyframe at %1 edited.").arg(Seconds(track_.Time())));
      break;
    case TrackEdit::AddedKeyframe:
      emit AnimationNote(
          QStringLiteral("Keyframe added at %1: the edit was between keyframes.").arg(Seconds(track_.Time())));
      break;
    case TrackEdit::Refused:
      // The edit cannot be kept as a keyframe; it is taken back, and the user is told.
      form_.ShowWarning(form_.windowTitle(),
                        QStringLiteral("A keyframe at %1 would make the animation longer than %2 frames; the edit was "
                                       "taken back.")
                            .arg(Seconds(track_.Time()))
                            .arg(kMaxAnimationFrames));
      // The profile shown goes back to the track's frame, which the refused edit never reached.
      ShowReplacedProfile(track_.Shown());
      break;
  }
  emit AnimationChanged();
}

void ProfileEditor::AddKeyframe() {
  form_.Run([&] {
    const TrackEdit edit = track_.AddKeyframe(SnapshotOf(profile_));
    // Anything other than no change or an added keyframe, such as an edited or refused one, is
    // told through ReportTrackEdit. That also emits AnimationChanged.
    if (edit != TrackEdit::None && edit != TrackEdit::AddedKeyframe) return ReportTrackEdit(edit);  // says it and shows it
    // None here means the keyframe at this time already matched the profile.
    emit AnimationNote(edit == TrackEdit::None
                           ? QStringLiteral("The keyframe at %1 already holds the profile shown.").arg(Seconds(track_.Time()))
                           : QStringLiteral("Keyframe added at %1.").arg(Seconds(track_.Time())));
    emit AnimationChanged();
  });
}

void ProfileEditor::DeleteKeyframe() {
  form_.Run([&] {
    if (!track_.DeleteKeyframe()) {
      emit AnimationNote(QStringLiteral("There is no keyframe at %1 to delete.").arg(Seconds(track_.Time())));
      return;
    }
    emit AnimationNote(track_.Animated() ? QStringLiteral("Keyframe at %1 deleted.").arg(Seconds(track_.Time()))
                                         : QStringLiteral("Last keyframe deleted: the profile is a still again."));
    // After the last keyframe goes, the profile on screen stays as it is and becomes the still.
    if (track_.Animated()) ShowReplacedProfile(track_.Shown());
    emit AnimationChanged();
  });
}

void ProfileEditor::GoToTime(double time) {
  form_.Run([&] {
    track_.SetTime(time);
    ShowTrackTime();
  });
}

void ProfileEditor::StepToKeyframe(int direction) {
  form_.Run([&] {
    // StepToKeyframe returns false when there is no keyframe in that direction, and the time is
    // then left alone.
    if (track_.StepToKeyframe(direction))
      ShowTrackTime();
    else
      emit AnimationNote(direction < 0 ? QStringLiteral("No keyframe before this time.")
                                       : QStringLiteral("No keyframe after this time."));
  });
}

void ProfileEditor::SetAnimationSettings(const AnimationSettings& settings) {
  form_.Run([&] {
    // Refused settings leave the track as it was, but it is shown again anyway.
    if (!track_.SetSettings(settings))
      emit AnimationNote(QStringLiteral("Not changed: the animation would have more than %1 frames.").arg(kMaxAnimationFrames));
    ShowTrackTime();
  });
}

void ProfileEditor::ShowTrackTime() {
  if (track_.Animated()) {
    const ProfileSnapshot shown = track_.Shown();
    // Replacing only a different frame keeps the selection when the frame is unchanged, because
    // ShowReplacedProfile clears it.
    if (!SameProfile(shown, SnapshotOf(profile_))) ShowReplacedProfile(shown);
  }
  emit AnimationChanged();
}

}  // namespace korvel
