/*
 * Copies a store's slots 1..64 into 0-based snapshots and back, and keeps the undo steps as a
 * deque of profile snapshots with a current index. Keyframe tracks sit in a separate sorted deque
 * keyed by absolute step number (dropped steps plus index), so trimming the oldest step never
 * renumbers them. Record cuts off the redo steps before appending, Amend overwrites or removes the
 * current step, and Undo and Redo only move the index and rebuild the state through At.
 */
#include "ui/history.h"

#include <algorithm>
#include <cassert>

namespace korvel {

ProfileSnapshot SnapshotOf(const ProfileStore& store) {
  ProfileSnapshot snapshot;
  // Slot 0 of the store is skipped; all 64 slots are copied, including those above the count.
  std::copy_n(store.Points.begin() + 1, kMaxPoints, snapshot.Points.begin());
  snapshot.PointCount = store.PointCount;
  return snapshot;
}

ProfileSnapshot SnapshotOfPoints(std::span<const ProfilePoint> points) {
  assert(points.size() <= kMaxPoints && "a profile holds at most 64 points");
  ProfileSnapshot snapshot;
  std::copy(points.begin(), points.end(), snapshot.Points.begin());
  snapshot.PointCount = static_cast<int16_t>(points.size());
  return snapshot;
}

std::span<const ProfilePoint> SnapshotPoints(const ProfileSnapshot& snapshot) {
  // The count is clamped to 0..64, so a bad count cannot stretch the span past the array.
  return {snapshot.Points.data(), static_cast<std::size_t>(std::clamp<int>(snapshot.PointCount, 0, kMaxPoints))};
}

void Restore(ProfileStore& store, const ProfileSnapshot& snapshot) {
  std::copy(snapshot.Points.begin(), snapshot.Points.end(), store.Points.begin() + 1);
  store.PointCount = snapshot.PointCount;
  // The selection is cleared because its index may not exist in the restored profile.
  store.SelectedPoint = 0;
}

bool SameProfile(const ProfileSnapshot& a, const ProfileSnapshot& b) {
  if (a.PointCount != b.PointCount) return false;
  const auto count = static_cast<std::ptrdiff_t>(std::clamp<int>(a.PointCount, 0, kMaxPoints));
  return std::equal(a.Points.begin(), a.Points.begin() + count, b.Points.begin());
}

bool SameTrack(const TrackState& a, const TrackState& b) {
  if (a.Settings != b.Settings || a.Keyframes.size() != b.Keyframes.size()) return false;
  for (std::size_t i = 0; i < a.Keyframes.size(); ++i)
    if (a.Keyframes[i] != b.Keyframes[i] && *a.Keyframes[i] != *b.Keyframes[i]) return false;
  return true;
}

bool SameState(const EditorState& a, const EditorState& b) {
  if (a.Track && b.Track) return a.Track == b.Track || SameTrack(*a.Track, *b.Track);
  return !a.Track && !b.Track && SameProfile(a.Profile, b.Profile);
}

History::History(const EditorState& initial, std::size_t limit) : profiles_{initial.Profile}, limit_(limit) {
  assert(limit > 0 && "a history must be able to hold at least one step");
  SetTrack(0, initial.Track);
}

EditorState History::At(std::size_t index) const {
  const std::size_t step = dropped_ + index;
  // Binary search on step number: with 3 steps dropped, index 2 is step 5, and only an entry
  // numbered 5 gives keyframes; otherwise the step is a still profile.
  const auto track = std::lower_bound(tracks_.begin(), tracks_.end(), step,
                                      [](const auto& entry, std::size_t number) { return entry.first < number; });
  return {profiles_[index], track != tracks_.end() && track->first == step ? track->second : nullptr};
}

void History::SetTrack(std::size_t index, std::shared_ptr<const TrackState> track) {
  const std::size_t step = dropped_ + index;
  assert((tracks_.empty() || tracks_.back().first <= step) && "only the last step's keyframes change");
  // A step already holding keyframes has them replaced rather than stored twice.
  if (!tracks_.empty() && tracks_.back().first == step) tracks_.pop_back();
  if (track) tracks_.emplace_back(step, std::move(track));
}

void History::DropRedo() {
  profiles_.erase(profiles_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, profiles_.end());
  while (!tracks_.empty() && tracks_.back().first > dropped_ + current_) tracks_.pop_back();
}

bool History::Record(const EditorState& state) {
  if (SameState(state, Current())) return false;
  DropRedo();
  profiles_.push_back(state.Profile);
  SetTrack(profiles_.size() - 1, state.Track);
  // The limit counts steps beyond the first: with a limit of 2, a fourth snapshot pushes out the
  // oldest one and dropped_ becomes 1.
  if (profiles_.size() > limit_ + 1) {
    profiles_.pop_front();
    if (!tracks_.empty() && tracks_.front().first == dropped_) tracks_.pop_front();
    ++dropped_;
  }
  current_ = profiles_.size() - 1;
  return true;
}

bool History::Amend(const EditorState& state) {
  if (!CanUndo()) return Record(state);
  DropRedo();
  // When the amended state equals the step before it, the current step is removed along with any
  // keyframes filed under its step number, so an edit undone by hand leaves no empty undo step.
  if (SameState(state, At(current_ - 1))) {
    profiles_.pop_back();
    SetTrack(current_, nullptr);
    --current_;
    return false;
  }
  profiles_.back() = state.Profile;
  SetTrack(current_, state.Track);
  return true;
}

std::optional<EditorState> History::Undo() {
  if (!CanUndo()) return std::nullopt;
  return At(--current_);
}

std::optional<EditorState> History::Redo() {
  if (!CanRedo()) return std::nullopt;
  return At(++current_);
}

}  // namespace korvel
