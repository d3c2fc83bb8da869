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

History::History(const ProfileSnapshot& initial, std::size_t limit) : states_{initial}, limit_(limit) {
  assert(limit > 0 && "a history must be able to hold at least one step");
}

bool History::Record(const ProfileSnapshot& profile) {
  if (SameProfile(profile, Current())) return false;
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  states_.push_back(profile);
  if (states_.size() > limit_ + 1) states_.pop_front();
  current_ = states_.size() - 1;
  return true;
}

bool History::Amend(const ProfileSnapshot& profile) {
  if (!CanUndo()) return Record(profile);
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
  if (SameProfile(profile, states_[current_ - 1])) {
    states_.pop_back();
    --current_;
    return false;
  }
  states_.back() = profile;
  return true;
}

std::optional<ProfileSnapshot> History::Undo() {
  if (!CanUndo()) return std::nullopt;
  return states_[--current_];
}

std::optional<ProfileSnapshot> History::Redo() {
  if (!CanRedo()) return std::nullopt;
  return states_[++current_];
}

}  // namespace korvel
