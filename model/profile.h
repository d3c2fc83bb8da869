#pragma once
// The profile: the ordered points the user placed, their count and the selection.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace korvel {

// A profile point in canvas pixels (X from the axis, Y downwards), or a projected screen offset.
struct ProfilePoint {
  int16_t X = 0;
  int16_t Y = 0;
  friend bool operator==(const ProfilePoint&, const ProfilePoint&) = default;
};

inline constexpr int kMaxPoints = 64;
inline constexpr int kSlotCount = 129;  // slots 0..128; slot 0 is never a point

// One profile store; the window's module owns the only one. Slots 1..PointCount hold the profile.
struct ProfileStore {
  std::array<ProfilePoint, kSlotCount> Points{};
  int16_t PointCount = 0;
  int16_t SelectedPoint = 0;  // 0: nothing selected
  // Installed by the window: AddPoint redraws after storing, or beeps when the profile is full.
  std::function<void()> Redraw;
  std::function<void()> Beep;
};

enum class AddResult { Stored, Refused };

// Bounds-checked slot access: a bad index throws std::out_of_range instead of corrupting memory.
ProfilePoint& Slot(ProfileStore& store, int index);
const ProfilePoint& Slot(const ProfileStore& store, int index);

// Points 1..PointCount, in profile order.
std::span<const ProfilePoint> ProfilePoints(const ProfileStore& store);

AddResult AddPoint(ProfileStore& store, int16_t x, int16_t y);
// Stores (x, y) as point after + 1, moving the later points one place on; after 0 puts it first. The caller
// redraws, or beeps on a refusal: a full profile, or after outside 0..PointCount. The selection is cleared.
AddResult InsertPoint(ProfileStore& store, int16_t after, int16_t x, int16_t y);
// Each returns the moved point's new number, or nothing when its guard fails.
std::optional<int16_t> MoveSelectedUp(ProfileStore& store);
std::optional<int16_t> MoveSelectedDown(ProfileStore& store);
bool DeleteSelected(ProfileStore& store);
void DeleteAll(ProfileStore& store);
bool SetSelectedX(ProfileStore& store, int16_t value);
bool SetSelectedY(ProfileStore& store, int16_t value);
void SelectByListIndex(ProfileStore& store, int16_t index);

}  // namespace korvel
