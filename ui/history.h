#pragma once
// The undo history: the profile (and the keyframes, when animated) after every edit, so undo and redo only
// move between whole states.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <span>
#include <vector>

#include "model/animation.h"
#include "model/profile.h"

namespace korvel {

// Points 1..64 of a store and its count: 258 bytes, all an edit can change.
struct ProfileSnapshot {
  std::array<ProfilePoint, kMaxPoints> Points{};
  int16_t PointCount = 0;
};

ProfileSnapshot SnapshotOf(const ProfileStore& store);
// Up to 64 points in profile order.
ProfileSnapshot SnapshotOfPoints(std::span<const ProfilePoint> points);
// Points 1..count of a snapshot.
std::span<const ProfilePoint> SnapshotPoints(const ProfileSnapshot& snapshot);
// Puts the snapshot's slots and count back and clears the selection; the caller redraws.
void Restore(ProfileStore& store, const ProfileSnapshot& snapshot);
// The same profile: the count and the points up to it (slots above the count do not show).
bool SameProfile(const ProfileSnapshot& a, const ProfileSnapshot& b);

// The keyframes of an animation being edited. Each keyframe is shared by every step that did not change it,
// so a step that edits one keyframe costs that keyframe, not the whole animation.
struct TrackState {
  std::vector<std::shared_ptr<const Keyframe>> Keyframes;  // times increasing
  AnimationSettings Settings;
  double Time = 0;  // where the edit that made this state happened
};
// The same keyframes and settings; where the edit happened does not count.
bool SameTrack(const TrackState& a, const TrackState& b);

// One step: the profile shown, and the keyframes when the editor edits an animation (null for a still
// profile, which then costs a pointer more than its points).
struct EditorState {
  EditorState() = default;
  // Implicit: a still profile is the whole of its step.
  EditorState(const ProfileSnapshot& profile) : Profile(profile) {}
  EditorState(const ProfileSnapshot& profile, std::shared_ptr<const TrackState> track)
      : Profile(profile), Track(std::move(track)) {}
  ProfileSnapshot Profile;
  std::shared_ptr<const TrackState> Track;
};
// Two stills with the same profile, or two animations with the same keyframes and settings: an animation's
// shown profile follows its time, which is no edit.
bool SameState(const EditorState& a, const EditorState& b);

class History {
 public:
  // Ten thousand steps of a still profile's 258 bytes: about 2.6 MB at most.
  static constexpr std::size_t kDefaultLimit = 10000;

  explicit History(const EditorState& initial, std::size_t limit = kDefaultLimit);

  // Adds the state as a new step when it differs from the current one, dropping every redo step;
  // past the limit the oldest step goes. Returns whether a step was added.
  bool Record(const EditorState& state);
  // Folds the state into the current step instead, for edits that continue the last one (consecutive
  // nudges); a step brought back to the state before it goes. Returns whether the current step is one.
  bool Amend(const EditorState& state);
  // The state to show, or nothing when there is no step to go back or forward to.
  std::optional<EditorState> Undo();
  std::optional<EditorState> Redo();

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < profiles_.size(); }
  EditorState Current() const { return At(current_); }
  std::size_t UndoSteps() const { return current_; }

 private:
  EditorState At(std::size_t index) const;
  // Drops every step after the current one.
  void DropRedo();
  void SetTrack(std::size_t index, std::shared_ptr<const TrackState> track);

  std::deque<ProfileSnapshot> profiles_;
  // The keyframes of the steps that have them, by step number (steps dropped before the first kept one
  // plus its index), in order: a still profile's steps pay nothing for them.
  std::deque<std::pair<std::size_t, std::shared_ptr<const TrackState>>> tracks_;
  std::size_t dropped_ = 0;
  std::size_t current_ = 0;
  std::size_t limit_;
};

}  // namespace korvel
