/*
 * Edits the one profile store in place: points live in slots 1..PointCount, slot 0 is never a
 * point, and every slot read or write goes through the bounds-checked Slot. Adding appends and
 * redraws or beeps through the store's callbacks, while inserting, moving and deleting shift or
 * swap slots and then clear the selection, so a caller reselects by number. Counter changes go
 * through Increment and Decrement, which throw std::overflow_error at the int16_t limits instead
 * of wrapping.
 */
#include "model/profile.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace korvel {
namespace {

int16_t Increment(int16_t value) {
  if (value == std::numeric_limits<int16_t>::max()) throw std::overflow_error("16-bit counter overflow");
  return static_cast<int16_t>(value + 1);
}

int16_t Decrement(int16_t value) {
  if (value == std::numeric_limits<int16_t>::min()) throw std::overflow_error("16-bit counter overflow");
  return static_cast<int16_t>(value - 1);
}

void SwapSlots(ProfileStore& store, int a, int b) {
  const ProfilePoint held = Slot(store, a);
  Slot(store, a) = Slot(store, b);
  Slot(store, b) = held;
}

}  // namespace

ProfilePoint& Slot(ProfileStore& store, int index) {
  if (index < 0 || index >= kSlotCount)
    throw std::out_of_range("profile slot " + std::to_string(index) + " is outside 0..128");
  return store.Points[static_cast<size_t>(index)];
}

const ProfilePoint& Slot(const ProfileStore& store, int index) {
  // Casting away const only reuses the one checked lookup; the returned reference is const again,
  // so nothing is written.
  return Slot(const_cast<ProfileStore&>(store), index);
}

std::span<const ProfilePoint> ProfilePoints(const ProfileStore& store) {
  if (store.PointCount < 0 || store.PointCount > kMaxPoints)
    throw std::out_of_range("point count outside 0..64");
  // Starts at slot 1 to skip slot 0: with PointCount 3 the span covers slots 1, 2 and 3.
  return std::span<const ProfilePoint>(store.Points).subspan(1, static_cast<size_t>(store.PointCount));
}

AddResult AddPoint(ProfileStore& store, int16_t x, int16_t y) {
  // Counts first and checks after: at 64 points the count briefly reads 65, is put back to 64 and
  // the call is refused with a beep, storing nothing.
  store.PointCount = Increment(store.PointCount);
  if (store.PointCount > kMaxPoints) {
    store.PointCount = kMaxPoints;
    if (store.Beep) store.Beep();
    return AddResult::Refused;
  }
  Slot(store, store.PointCount) = ProfilePoint{x, y};
  if (store.Redraw) store.Redraw();
  return AddResult::Stored;
}

AddResult InsertPoint(ProfileStore& store, int16_t after, int16_t x, int16_t y) {
  // Guards before counting, so a refusal leaves the store untouched; after equal to PointCount
  // appends at the end.
  if (store.PointCount >= kMaxPoints || after < 0 || after > store.PointCount) return AddResult::Refused;
  store.PointCount = Increment(store.PointCount);
  // Copies from the new end downwards so each slot is read before it is overwritten: with 3 points
  // and after 1, slot 4 takes 3, slot 3 takes 2, and the new point lands in slot 2.
  for (int i = store.PointCount; i > after + 1; --i) Slot(store, i) = Slot(store, i - 1);
  Slot(store, after + 1) = ProfilePoint{x, y};
  store.SelectedPoint = 0;
  return AddResult::Stored;
}

std::optional<int16_t> MoveSelectedUp(ProfileStore& store) {
  const int16_t selected = store.SelectedPoint;
  // Point 1 has nothing above it, and 0 means no selection, so both are refused.
  if (selected <= 1) return std::nullopt;
  const int16_t moved = Decrement(selected);
  SwapSlots(store, selected, moved);
  store.SelectedPoint = 0;
  return moved;
}

std::optional<int16_t> MoveSelectedDown(ProfileStore& store) {
  const int16_t selected = store.SelectedPoint;
  // Without a selection the swap would pull slot 0's (0, 0) into point 1.
  if (selected < 1 || selected >= store.PointCount) return std::nullopt;
  const int16_t moved = Increment(selected);
  SwapSlots(store, selected, moved);
  store.SelectedPoint = 0;
  return moved;
}

bool DeleteSelected(ProfileStore& store) {
  const int16_t selected = store.SelectedPoint;
  if (selected <= 0) return false;
  store.PointCount = Decrement(store.PointCount);
  // PointCount drops before the loop so the loop stops at the new last point: deleting point 2 of
  // 4 copies slot 3 to 2 and slot 4 to 3, and slot 4 keeps its old value outside the profile.
  for (int i = selected; i <= store.PointCount; ++i) Slot(store, i) = Slot(store, i + 1);
  store.SelectedPoint = 0;
  return true;
}

void DeleteAll(ProfileStore& store) {
  store.Points.fill(ProfilePoint{});
  store.PointCount = 0;
  store.SelectedPoint = 0;
}

bool SetSelectedX(ProfileStore& store, int16_t value) {
  if (store.SelectedPoint <= 0) return false;
  Slot(store, store.SelectedPoint).X = value;
  return true;
}

bool SetSelectedY(ProfileStore& store, int16_t value) {
  if (store.SelectedPoint <= 0) return false;
  Slot(store, store.SelectedPoint).Y = value;
  return true;
}

// List rows start at 0 while points start at 1, so list row 0 selects point 1.
void SelectByListIndex(ProfileStore& store, int16_t index) { store.SelectedPoint = Increment(index); }

}  // namespace korvel
