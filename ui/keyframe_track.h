#pragma once
// The animation the editor edits: its keyframes and settings, the current time and whether it plays; what
// the editor shows at that time, and what an edit of the shown profile does to the keyframes. No widgets.
//
// The editor holds whole canvas pixels, so between keyframes it shows the in-between frame rounded to them
// (halves to even). With one point count that is every point's in-between; with differing counts, every
// keyframe sampled by arc length to the largest count, rows matched by that parameter, as a bake does
// without --rows. At a keyframe's time it shows that keyframe's own points.

#include <memory>
#include <optional>
#include <vector>

#include "geometry/animation_frames.h"
#include "model/animation.h"
#include "ui/history.h"

namespace korvel {

enum class TrackEdit {
  None,             // nothing changed
  EditedKeyframe,   // the keyframe at the current time holds the profile now
  AddedKeyframe,    // a keyframe was added at the current time
  Refused,          // a keyframe there would make more frames than an animation may have
};

class KeyframeTrack {
 public:
  // Seconds the slider reaches past the animation's end, room to add a keyframe after the last.
  static constexpr double kRoomAfterEnd = 1.0;

  // Without keyframes the track is off and the editor edits a still profile.
  bool Animated() const { return !keyframes_.empty(); }
  int KeyframeCount() const { return static_cast<int>(keyframes_.size()); }
  const Keyframe& KeyframeAt(int index) const { return *keyframes_.at(static_cast<std::size_t>(index)); }
  const AnimationSettings& Settings() const { return settings_; }
  double Time() const { return time_; }
  // The keyframe at the current time, if there is one.
  std::optional<int> CurrentKeyframe() const;
  // The time of the first keyframe of fewer than 2 points, which cannot be saved or played.
  std::optional<double> TooSmallKeyframe() const;
  // Two keyframes of 2 points or more: something moves.
  bool Playable() const;

  // The slider's range: 0 (or an earlier first keyframe) to kRoomAfterEnd past the last keyframe (or the
  // loop's seam).
  double Start() const;
  double End() const;
  // The time of frame f, counted from 0 at fps: where the slider and playback stop.
  double FrameTime(int frame) const { return frame / settings_.Fps; }

  // Moves the current time, held in [Start, End], and pauses playback.
  void SetTime(double time);
  // To the keyframe before (direction -1) or after (+1) the current time, pausing; false when there is none.
  bool StepToKeyframe(int direction);

  // The profile shown at the current time.
  ProfileSnapshot Shown() const;

  // K: a keyframe at the current time holding the profile; one already there takes it.
  TrackEdit AddKeyframe(const ProfileSnapshot& profile);
  // Shift+K: the keyframe at the current time goes; false when there is none. The last one going turns the
  // track off, its profile staying shown as a still.
  bool DeleteKeyframe();
  // After an edit of the shown profile: the keyframe at the current time takes it, or one is added there.
  TrackEdit Follow(const ProfileSnapshot& profile);
  // Pauses playback. False, changing nothing, when the keyframes would make more frames than an animation may have.
  bool SetSettings(const AnimationSettings& settings);

  void Load(const Animation& animation);
  void Clear();
  Animation ToAnimation() const;

  // The state an undo step keeps, and putting one back (its keyframes and settings; the time is the caller's).
  std::shared_ptr<const TrackState> State() const;
  void Restore(const TrackState& state);

  // Playback: frames at fps from the time it starts (the first keyframe when it stands at the end of an
  // animation that does not loop). False when nothing would move.
  bool Play();
  void Pause() { playing_ = false; }
  bool Playing() const { return playing_; }
  // Moves to the last frame due `seconds` after Play; an animation that does not loop stops at its last
  // keyframe. Returns whether the time changed.
  bool ShowFrameAfter(double seconds);

 private:
  // Keyframes of 2 points or more, the ones frames are made of, on their grid; built when first needed.
  const AnimationGrids& Grids() const;
  std::vector<Keyframe> ValidKeyframes() const;
  bool FitsFrameLimit(const std::vector<std::shared_ptr<const Keyframe>>& keyframes,
                      const AnimationSettings& settings) const;
  TrackEdit Put(const ProfileSnapshot& profile);
  void Changed() { grids_.reset(); }

  std::vector<std::shared_ptr<const Keyframe>> keyframes_;
  AnimationSettings settings_;
  double time_ = 0;
  bool playing_ = false;
  double playedFrom_ = 0;
  mutable std::optional<AnimationGrids> grids_;
};

}  // namespace korvel
