#pragma once
// The undo history: the profile after every edit, so undo and redo only move between whole states.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "model/profile.h"

namespace korvel {

// Points 1..64 of a store and its count: 258 bytes, all an edit can change.
struct ProfileSnapshot {
  std::array<ProfilePoint, kMaxPoints> Points{};
  int16_t PointCount = 0;
};

ProfileSnapshot SnapshotOf(const ProfileStore& store);
// Puts the snapshot's slots and count back and clears the selection; the caller redraws.
void Restore(ProfileStore& store, const ProfileSnapshot& snapshot);
// The same profile: the count and the points up to it (slots above the count do not show).
bool SameProfile(const ProfileSnapshot& a, const ProfileSnapshot& b);

class History {
 public:
  // Ten thousand steps of 258 bytes: about 2.6 MB at most.
  static constexpr std::size_t kDefaultLimit = 10000;

  explicit History(const ProfileSnapshot& initial, std::size_t limit = kDefaultLimit);

  // Adds the profile as a new step when it differs from the current one, dropping every redo step;
  // past the limit the oldest step goes. Returns whether a step was added.
  bool Record(const ProfileSnapshot& profile);
  // Folds the profile into the current step instead, for edits that continue the last one (consecutive
  // nudges); a step brought back to the state before it goes. Returns whether the current step is one.
  bool Amend(const ProfileSnapshot& profile);
  // The state to show, or nothing when there is no step to go back or forward to.
  std::optional<ProfileSnapshot> Undo();
  std::optional<ProfileSnapshot> Redo();

  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ + 1 < states_.size(); }
  const ProfileSnapshot& Current() const { return states_[current_]; }
  std::size_t UndoSteps() const { return current_; }

 private:
  std::deque<ProfileSnapshot> states_;
  std::size_t current_ = 0;
  std::size_t limit_;
};

}  // namespace korvel
