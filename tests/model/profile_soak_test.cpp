// Random operation sequences against a small reference model of the store.
// KORVEL_SOAK_SEED and KORVEL_SOAK_STEPS override the seed and the length; the seed is printed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/profile.h"
#include "point_printer.h"

namespace korvel {
namespace {

// Unset or empty gives the fallback. std::stoull throws on text without leading digits and stops
// at the first non-digit, so "12abc" reads as 12.
uint64_t FromEnvironment(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  return std::stoull(text);
}

// The profile as a plain list: point k is points[k - 1], selection 0 means none.
struct Reference {
  std::vector<ProfilePoint> points;
  int selected = 0;
};

// PickOperation casts the index drawn from its weight list straight to Op, so those weights must
// stay in this order, one per enumerator.
enum class Op { Add, MoveUp, MoveDown, Delete, DeleteAll, SetX, SetY, SelectListIndex, ClearSelection };

// Keeps the store and the reference in lockstep. Step changes both and checks the result and the
// hook counts, and Check then compares the whole state. The public counters feed the summary at
// the end of the test.
class Driver {
 public:
  // One seeded engine drives every draw, so a seed replays the same run. Each redraw records
  // whether the store's last point is the one being appended.
  explicit Driver(uint64_t seed) : random_(seed) {
    store_.Redraw = [this] {
      ++redraws_;
      // The window redraws from the store, so the new point must already be there.
      const auto points = ProfilePoints(store_);
      redrawSawAppended_ = !points.empty() && points.back() == appending_;
    };
    store_.Beep = [this] { ++beeps_; };
  }

  // One random operation on both models; returns a description for failure messages.
  std::string Step() {
    const Op op = PickOperation();
    // These are read before the call, so every expectation below describes the store as it was
    // before the operation.
    const int redrawsBefore = redraws_, beepsBefore = beeps_;
    const int s = reference_.selected;
    const int count = static_cast<int>(reference_.points.size());
    switch (op) {
      case Op::Add: {
        // The draws in a braced list run left to right, so X always takes the earlier random
        // number and a seed stays reproducible.
        const ProfilePoint p{Coordinate(127), Coordinate(255)};
        // Set before AddPoint and with the flag cleared, so the hook judges this point and a true
        // value left from an earlier redraw cannot pass.
        appending_ = p;
        redrawSawAppended_ = false;
        const AddResult result = AddPoint(store_, p.X, p.Y);
        // With 63 points the add is stored and the count becomes 64. With 64 it is refused with
        // one beep and no redraw.
        if (count < kMaxPoints) {
          reference_.points.push_back(p);
          EXPECT_EQ(result, AddResult::Stored);
          EXPECT_EQ(redraws_, redrawsBefore + 1);
          EXPECT_TRUE(redrawSawAppended_) << "redraw ran before the point was stored";
          EXPECT_EQ(beeps_, beepsBefore);
          ++stored_;
        } else {
          EXPECT_EQ(result, AddResult::Refused);
          EXPECT_EQ(beeps_, beepsBefore + 1);
          EXPECT_EQ(redraws_, redrawsBefore) << "a refused point must not redraw";
          ++refused_;
        }
        return "AddPoint(" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
      }
      case Op::MoveUp: {
        const std::optional<int16_t> result = MoveSelectedUp(store_);
        // Selection s sits at reference index s-1, so this swaps it with the point above. For s =
        // 3 of 3, entries 1 and 2 swap and the store reports 2, the moved point's new number.
        if (s >= 2) {
          std::swap(reference_.points[static_cast<size_t>(s - 2)],
                    reference_.points[static_cast<size_t>(s - 1)]);
          reference_.selected = 0;
          EXPECT_EQ(result, std::optional<int16_t>(static_cast<int16_t>(s - 1)));
          ++moves_;
        } else {
          EXPECT_EQ(result, std::nullopt);
        }
        return "MoveSelectedUp with " + std::to_string(s) + " selected";
      }
      case Op::MoveDown: {
        const std::optional<int16_t> result = MoveSelectedDown(store_);
        // Needs a point below the selection, so s is 1 to count-1. For s = 1 of 2, entries 0 and 1
        // swap and the result is 2.
        if (s >= 1 && s < count) {
          std::swap(reference_.points[static_cast<size_t>(s - 1)], reference_.points[static_cast<size_t>(s)]);
          reference_.selected = 0;
          EXPECT_EQ(result, std::optional<int16_t>(static_cast<int16_t>(s + 1)));
          ++moves_;
        } else {
          EXPECT_EQ(result, std::nullopt);
        }
        return "MoveSelectedDown with " + std::to_string(s) + " selected";
      }
      case Op::Delete: {
        const bool acted = DeleteSelected(store_);
        // Deleting with no selection must do nothing. Otherwise erase shifts the later points up
        // by one, and the selection is cleared.
        EXPECT_EQ(acted, s >= 1);
        if (s >= 1) {
          reference_.points.erase(reference_.points.begin() + (s - 1));
          reference_.selected = 0;
          ++deletions_;
        }
        return "DeleteSelected with " + std::to_string(s) + " selected";
      }
      case Op::DeleteAll:
        DeleteAll(store_);
        // DeleteAll also clears the selection, so the reference becomes an empty default.
        reference_ = Reference{};
        return "DeleteAll";
      case Op::SetX:
      case Op::SetY: {
        // The value is drawn even with nothing selected, so the random sequence does not depend on
        // the selection.
        const int16_t value = op == Op::SetX ? Coordinate(127) : Coordinate(255);
        const bool acted = op == Op::SetX ? SetSelectedX(store_, value) : SetSelectedY(store_, value);
        EXPECT_EQ(acted, s >= 1);
        if (s >= 1) {
          // The reference changes only when the store reports it acted.
          ProfilePoint& p = reference_.points[static_cast<size_t>(s - 1)];
          (op == Op::SetX ? p.X : p.Y) = value;
        }
        return std::string(op == Op::SetX ? "SetSelectedX(" : "SetSelectedY(") + std::to_string(value) + ")";
      }
      case Op::SelectListIndex: {
        // The list holds one item per point; -1 is "no item selected".
        const int index = std::uniform_int_distribution<int>(-1, count - 1)(random_);
        SelectByListIndex(store_, static_cast<int16_t>(index));
        reference_.selected = index + 1;
        return "SelectByListIndex(" + std::to_string(index) + ")";
      }
      case Op::ClearSelection:
        // No store function clears the selection, so the field is written directly, as the window
        // code may.
        store_.SelectedPoint = 0;
        reference_.selected = 0;
        return "clear the selection";
    }
    return "?";
  }

  // The store against the reference and against its own invariants.
  void Check() const {
    ASSERT_GE(store_.PointCount, 0);
    ASSERT_LE(store_.PointCount, kMaxPoints);
    ASSERT_TRUE(store_.SelectedPoint == 0 ||
                (store_.SelectedPoint >= 1 && store_.SelectedPoint <= store_.PointCount))
        << "selection " << store_.SelectedPoint << " of " << store_.PointCount;
    // Slots 1 to kMaxPoints may hold stale copies above PointCount after a delete, so only slot 0
    // and the slots past kMaxPoints must stay zero.
    ASSERT_EQ(store_.Points[0], (ProfilePoint{0, 0})) << "slot 0 is never a point";
    for (int i = kMaxPoints + 1; i < kSlotCount; ++i)
      ASSERT_EQ(store_.Points[static_cast<size_t>(i)], (ProfilePoint{0, 0}))
          << "slot " << i << " was written";
    ASSERT_EQ(store_.SelectedPoint, reference_.selected);
    const auto points = ProfilePoints(store_);
    // Same points in the same order: nothing lost, invented, duplicated or reordered.
    ASSERT_EQ(std::vector<ProfilePoint>(points.begin(), points.end()), reference_.points);
  }

  int Count() const { return store_.PointCount; }

  // Step and the test loop update these, and the test reads them for the summary and the coverage
  // checks.
  int stored_ = 0, refused_ = 0, moves_ = 0, deletions_ = 0, emptied_ = 0, full_ = 0;

 private:
  // The drift changes every few hundred steps, so the count sweeps the whole range 0..64.
  Op PickOperation() {
    // Post-decrement: a phase of N runs N+1 calls. stepsInPhase_ starts at 0, so the first call
    // flips growing_ to true and starts a growing phase.
    if (stepsInPhase_-- == 0) {
      stepsInPhase_ = std::uniform_int_distribution<int>(100, 600)(random_);
      growing_ = !growing_;
    }
    // Growing weights total 111.3, with Add near 40% and Delete near 5%. Shrinking weights total
    // 93.3, with Add near 9% and Delete near 27%. DeleteAll stays rare, so the count mostly drifts
    // instead of resetting.
    const int addWeight = growing_ ? 45 : 8;
    const int deleteWeight = growing_ ? 6 : 25;
    // Add, MoveUp, MoveDown, Delete, DeleteAll, SetX, SetY, SelectListIndex, ClearSelection
    std::discrete_distribution<int> pick({double(addWeight), 8, 8, double(deleteWeight), 0.3, 8, 8, 25, 3});
    return static_cast<Op>(pick(random_));
  }

  // Mostly inside the canvas, sometimes anywhere in 16 bits: the store checks no range.
  int16_t Coordinate(int limit) {
    // A 10% chance of any 16-bit value, a 10% chance of -32768 or 32767, and otherwise 0 to limit.
    const int kind = std::uniform_int_distribution<int>(0, 9)(random_);
    if (kind == 0) return static_cast<int16_t>(std::uniform_int_distribution<int>(-32768, 32767)(random_));
    if (kind == 1)
      return static_cast<int16_t>(std::uniform_int_distribution<int>(0, 1)(random_) ? -32768 : 32767);
    return static_cast<int16_t>(std::uniform_int_distribution<int>(0, limit)(random_));
  }

  std::mt19937_64 random_;
  ProfileStore store_;
  Reference reference_;
  int redraws_ = 0, beeps_ = 0;
  // Written only by the Add case and read by the Redraw hook.
  ProfilePoint appending_;
  bool redrawSawAppended_ = false;
  int stepsInPhase_ = 0;
  bool growing_ = false;
};

TEST(ProfileSoakTest, RandomOperationsMatchTheReferenceModel) {
  // The seed and step count are printed and recorded so a failing run can be repeated by setting
  // the two variables.
  const uint64_t seed = FromEnvironment("KORVEL_SOAK_SEED", 20261212);
  const uint64_t steps = FromEnvironment("KORVEL_SOAK_STEPS", 20000);
  std::cout << "profile soak: KORVEL_SOAK_SEED=" << seed << " KORVEL_SOAK_STEPS=" << steps << std::endl;
  RecordProperty("seed", std::to_string(seed));

  Driver driver(seed);
  for (uint64_t step = 1; step <= steps; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
    const std::string operation = driver.Step();
    // Added after Step returns, so failures inside Step carry only the seed and step, while
    // failures in Check also name the operation.
    SCOPED_TRACE(operation);
    driver.Check();
    // Stops at the first failure, since after a mismatch every later comparison would fail as
    // well.
    if (::testing::Test::HasFailure()) return;
    if (driver.Count() == 0) ++driver.emptied_;
    if (driver.Count() == kMaxPoints) ++driver.full_;
  }
  std::cout << "profile soak: " << driver.stored_ << " stored, " << driver.refused_ << " refused, "
            << driver.moves_ << " moves, " << driver.deletions_ << " deletions, " << driver.full_
            << " steps full, " << driver.emptied_ << " steps empty" << std::endl;
  // A run that never fills or empties the profile would miss the interesting guards.
  if (steps >= 20000) {
    EXPECT_GT(driver.refused_, 0);
    EXPECT_GT(driver.full_, 0);
    EXPECT_GT(driver.emptied_, 0);
  }
}

}  // namespace
}  // namespace korvel
