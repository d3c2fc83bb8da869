#include "ui/history.h"

#include <algorithm>
#include <cassert>

namespace korvel {

ProfileSnapshot SnapshotOf(const ProfileStore& store) {
  ProfileSnapshot snapshot;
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
  return {snapshot.Points.data(), static_cast<std::size_t>(std::clamp<int>(snapshot.PointCount, 0, kMaxPoints))};
}

void Restore(ProfileStore& store, const ProfileSnapshot& snapshot) {
  std::copy(snapshot.Points.begin(), snapshot.Points.end(), store.Points.begin() + 1);
  store.PointCount = snapshot.PointCount;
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

History::History(const EditorState& initial, std::size_t limit) : states_{initial}, limit_(limit) {
  assert(limit > 0 && "a history must be able to hold at least one step");
}

bool History::Record(const EditorState& state) {
  if (SameState(state, Current())) return false;
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  states_.push_back(state);
  if (states_.size() > limit_ + 1) states_.pop_front();
  current_ = states_.size() - 1;
  return true;
}

bool History::Amend(const EditorState& state) {
  if (!CanUndo()) return Record(state);
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  if (SameState(state, states_[current_ - 1])) {
    states_.pop_back();
    --current_;
    return false;
  }
  states_.back() = state;
  return true;
}

std::optional<EditorState> History::Undo() {
  if (!CanUndo()) return std::nullopt;
  return states_[--current_];
}

std::optional<EditorState> History::Redo() {
  if (!CanRedo()) return std::nullopt;
  return states_[++current_];
}

}  // namespace korvel
