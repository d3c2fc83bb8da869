/*
 * Unit tests that pin down the profile store one operation at a time. Points are 1-based, in slots
 * 1 to 64 of a fixed table whose slot 0 is never a point, and a selection of 0 means none. The
 * fixture wires the store's Redraw and Beep hooks to counters and snapshots, so a test can check
 * what the window would have drawn. Fill builds distinguishable points before each case. AddPoint
 * is the only operation here expected to redraw or beep; the move, insert and delete-all tests
 * expect neither and leave that to the caller.
 */
#include "model/profile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "point_printer.h"

namespace korvel {

namespace {

// A store with its hooks recording what the window would see when it redraws or beeps.
class ProfileStoreTest : public ::testing::Test {
 protected:
  // The Redraw snapshot captures the points and the selection at the moment of the call, which
  // shows whether the store changed before or after redrawing. -1 in selectionAtRedraw_ means no
  // redraw has happened yet.
  ProfileStoreTest() {
    store_.Redraw = [this] {
      ++redraws_;
      pointsAtRedraw_.assign(ProfilePoints(store_).begin(), ProfilePoints(store_).end());
      selectionAtRedraw_ = store_.SelectedPoint;
    };
    store_.Beep = [this] { ++beeps_; };
  }

  // Distinct points (i, 2i + 1), so a swap or a shift shows.
  void Fill(int count) {
    for (int i = 1; i <= count; ++i)
      AddPoint(store_, static_cast<int16_t>(i), static_cast<int16_t>(2 * i + 1));
    redraws_ = 0;
  }

  std::vector<ProfilePoint> Points() const {
    return {ProfilePoints(store_).begin(), ProfilePoints(store_).end()};
  }

  ProfileStore store_;
  int redraws_ = 0;
  int beeps_ = 0;
  std::vector<ProfilePoint> pointsAtRedraw_;
  int selectionAtRedraw_ = -1;
};

TEST_F(ProfileStoreTest, StartsEmptyWithEverySlotZero) {
  EXPECT_EQ(store_.PointCount, 0);
  EXPECT_EQ(store_.SelectedPoint, 0);
  for (const ProfilePoint& p : store_.Points) EXPECT_EQ(p, (ProfilePoint{0, 0}));
  EXPECT_TRUE(ProfilePoints(store_).empty());
}

TEST_F(ProfileStoreTest, AddPointStoresBeforeItRedraws) {
  // pointsAtRedraw_ holding the point proves it was stored before the hook ran.
  EXPECT_EQ(AddPoint(store_, 12, 34), AddResult::Stored);
  EXPECT_EQ(store_.PointCount, 1);
  EXPECT_EQ(Slot(store_, 1), (ProfilePoint{12, 34}));
  EXPECT_EQ(redraws_, 1);
  EXPECT_EQ(beeps_, 0);
  EXPECT_EQ(pointsAtRedraw_, (std::vector<ProfilePoint>{{12, 34}}));
}

TEST_F(ProfileStoreTest, AddPointLeavesTheSelectionForTheRedraw) {
  Fill(3);
  // List index 1 selects point 2, and adding a point must leave that selection in place for the
  // redraw.
  SelectByListIndex(store_, 1);
  AddPoint(store_, 99, 98);
  EXPECT_EQ(selectionAtRedraw_, 2);
  EXPECT_EQ(store_.SelectedPoint, 2);
  EXPECT_EQ(Points().back(), (ProfilePoint{99, 98}));
}

TEST_F(ProfileStoreTest, SixtyFourthPointIsStoredAndTheNextOnlyBeeps) {
  Fill(63);
  // One redraw, because Fill cleared the counter after the first 63 points.
  EXPECT_EQ(AddPoint(store_, 64, 129), AddResult::Stored);
  EXPECT_EQ(store_.PointCount, 64);
  EXPECT_EQ(redraws_, 1);
  EXPECT_EQ(pointsAtRedraw_.size(), 64u);

  const std::vector<ProfilePoint> before = Points();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    // Each refusal beeps once, so the count follows the attempt number while points, count and
    // slot 65 stay the same.
    EXPECT_EQ(AddPoint(store_, 7, 7), AddResult::Refused);
    EXPECT_EQ(beeps_, attempt);
  }
  EXPECT_EQ(redraws_, 1) << "a refused point must not redraw";
  EXPECT_EQ(store_.PointCount, 64);
  EXPECT_EQ(Points(), before);
  EXPECT_EQ(Slot(store_, 65), (ProfilePoint{0, 0})) << "nothing is written past the 64th slot";
}

TEST_F(ProfileStoreTest, AddPointWithoutHooksStillStoresAndRefuses) {
  // A store without Redraw or Beep set must still store and refuse as usual.
  ProfileStore bare;
  for (int i = 0; i < 64; ++i) EXPECT_EQ(AddPoint(bare, 1, 1), AddResult::Stored);
  EXPECT_EQ(AddPoint(bare, 1, 1), AddResult::Refused);
  EXPECT_EQ(bare.PointCount, 64);
}

struct MoveCase {
  const char* name;
  int points;
  int16_t selected;
  bool up;
  // The moved point's new number, or nullopt when the move is refused.
  std::optional<int16_t> result;
  std::vector<int> order;  // the original numbers of the points afterwards
};

TEST_F(ProfileStoreTest, MovesSwapNeighboursOrChangeNothing) {
  const MoveCase cases[] = {
      {"up without selection", 3, 0, true, std::nullopt, {1, 2, 3}},
      {"up from point 1", 3, 1, true, std::nullopt, {1, 2, 3}},
      {"up from point 2", 3, 2, true, 1, {2, 1, 3}},
      {"up from the last point", 3, 3, true, 2, {1, 3, 2}},
      {"down without selection", 3, 0, false, std::nullopt, {1, 2, 3}},
      {"down from the last point", 3, 3, false, std::nullopt, {1, 2, 3}},
      {"down from point 1 of 2", 2, 1, false, 2, {2, 1}},
      {"down from point 2 of 3", 3, 2, false, 3, {1, 3, 2}},
      {"down without selection on one point", 1, 0, false, std::nullopt, {1}},
      {"down without selection on an empty profile", 0, 0, false, std::nullopt, {}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteAll(store_);
    // DeleteAll and Fill reset the shared fixture for each case, and Fill zeroes redraws_, so the
    // check below counts only the move.
    Fill(c.points);
    store_.SelectedPoint = c.selected;
    const auto result = c.up ? MoveSelectedUp(store_) : MoveSelectedDown(store_);
    EXPECT_EQ(result, c.result);
    // A move clears the selection; a refused one leaves everything as it was.
    EXPECT_EQ(store_.SelectedPoint, c.result ? 0 : c.selected);
    std::vector<ProfilePoint> expected;
    for (int n : c.order) expected.push_back({static_cast<int16_t>(n), static_cast<int16_t>(2 * n + 1)});
    EXPECT_EQ(Points(), expected);
    EXPECT_EQ(Slot(store_, 0), (ProfilePoint{0, 0}));
    EXPECT_EQ(redraws_, 0) << "the caller redraws, not the store";
  }
}

TEST_F(ProfileStoreTest, InsertPointShiftsTheLaterPointsOrRefuses) {
  struct Case {
    const char* name;
    int points;
    int after;
    bool stored;
    // after counts the points that stay before the new one, so the new point lands in slot
    // after+1. For after = 1 of 3 the order becomes 1, new, 2, 3.
    std::vector<int> order;  // original numbers; 0 is the inserted point (100, 7)
  };
  const Case cases[] = {
      {"first into an empty profile", 0, 0, true, {0}},
      {"before point 1", 3, 0, true, {0, 1, 2, 3}},
      {"after point 1", 3, 1, true, {1, 0, 2, 3}},
      {"after the last point", 3, 3, true, {1, 2, 3, 0}},
      {"the 64th point", 63, 63, true, {}},
      {"into a full profile", 64, 10, false, {}},
      {"after a point that does not exist", 3, 4, false, {1, 2, 3}},
      {"after a negative number", 3, -1, false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteAll(store_);
    Fill(c.points);
    // Selecting point 1 first shows that a stored insert clears the selection and a refused one
    // keeps it.
    store_.SelectedPoint = c.points > 0 ? 1 : 0;
    const AddResult result = InsertPoint(store_, static_cast<int16_t>(c.after), 100, 7);
    EXPECT_EQ(result == AddResult::Stored, c.stored);
    EXPECT_EQ(store_.PointCount, c.points + (c.stored ? 1 : 0));
    EXPECT_EQ(store_.SelectedPoint, c.stored ? 0 : (c.points > 0 ? 1 : 0));
    if (c.stored) {
      EXPECT_EQ(Slot(store_, c.after + 1), (ProfilePoint{100, 7}));
    }
    // An empty order skips the comparison for the 63- and 64-point cases.
    if (!c.order.empty()) {
      std::vector<ProfilePoint> expected;
      for (int n : c.order)
        expected.push_back(n == 0 ? ProfilePoint{100, 7}
                                  : ProfilePoint{static_cast<int16_t>(n), static_cast<int16_t>(2 * n + 1)});
      EXPECT_EQ(Points(), expected);
    }
    EXPECT_EQ(Slot(store_, 0), (ProfilePoint{0, 0}));
    EXPECT_EQ(Slot(store_, 65), (ProfilePoint{0, 0})) << "nothing is written above the 64 slots";
    EXPECT_EQ(redraws_, 0) << "the caller redraws, not the store";
    EXPECT_EQ(beeps_, 0) << "the caller beeps";
  }
}

TEST_F(ProfileStoreTest, DeleteSelectedClosesTheGap) {
  struct Case {
    int points;
    int16_t selected;
    std::vector<int> order;
  };
  const Case cases[] = {{3, 1, {2, 3}}, {3, 2, {1, 3}}, {3, 3, {1, 2}}, {1, 1, {}}, {64, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points << " points, deleting " << c.selected);
    DeleteAll(store_);
    Fill(c.points);
    store_.SelectedPoint = c.selected;
    EXPECT_TRUE(DeleteSelected(store_));
    EXPECT_EQ(store_.PointCount, c.points - 1);
    EXPECT_EQ(store_.SelectedPoint, 0);
    // The full case is checked at its ends: deleting point 1 of 64 leaves (2, 5) first and (64,
    // 129) last.
    if (c.points <= 3) {
      std::vector<ProfilePoint> expected;
      for (int n : c.order) expected.push_back({static_cast<int16_t>(n), static_cast<int16_t>(2 * n + 1)});
      EXPECT_EQ(Points(), expected);
    } else {
      EXPECT_EQ(Points().front(), (ProfilePoint{2, 5}));
      EXPECT_EQ(Points().back(), (ProfilePoint{64, 129}));
    }
  }
}

TEST_F(ProfileStoreTest, DeletedLastPointStaysAboveTheCountButNeverReturns) {
  Fill(3);
  store_.SelectedPoint = 3;
  ASSERT_TRUE(DeleteSelected(store_));
  // The count drops to 2, so ProfilePoints stops before slot 3, and the next AddPoint overwrites
  // it.
  EXPECT_EQ(Slot(store_, 3), (ProfilePoint{3, 7})) << "the slot above the count keeps a stale copy";
  EXPECT_EQ(Points().size(), 2u);
  AddPoint(store_, 50, 60);
  EXPECT_EQ(Points(), (std::vector<ProfilePoint>{{1, 3}, {2, 5}, {50, 60}}));
}

TEST_F(ProfileStoreTest, DeleteSelectedWithoutSelectionChangesNothing) {
  EXPECT_FALSE(DeleteSelected(store_));
  EXPECT_EQ(store_.PointCount, 0);
  Fill(2);
  EXPECT_FALSE(DeleteSelected(store_));
  EXPECT_EQ(Points(), (std::vector<ProfilePoint>{{1, 3}, {2, 5}}));
}

TEST_F(ProfileStoreTest, DeleteAllZeroesEverySlotAndTheNextPointIsPointOne) {
  Fill(64);
  store_.SelectedPoint = 10;
  // Slot returns a writable reference, so the slots outside the count can be dirtied to check that
  // DeleteAll zeroes every slot.
  Slot(store_, 0) = {5, 5};    // even slot 0 is reset
  Slot(store_, 128) = {6, 6};  // and the top slot
  DeleteAll(store_);
  EXPECT_EQ(store_.PointCount, 0);
  EXPECT_EQ(store_.SelectedPoint, 0);
  for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(Slot(store_, i), (ProfilePoint{0, 0})) << "slot " << i;
  EXPECT_EQ(redraws_, 0);

  DeleteAll(store_);  // no guard: fine on an empty profile
  EXPECT_EQ(store_.PointCount, 0);
  AddPoint(store_, 8, 9);
  EXPECT_EQ(Slot(store_, 1), (ProfilePoint{8, 9}));
  EXPECT_EQ(store_.PointCount, 1);
}

TEST_F(ProfileStoreTest, SetSelectedChangesOneFieldOfTheSelectedPointOnly) {
  Fill(3);
  // Nothing is selected after Fill, so both setters refuse and change no point.
  EXPECT_FALSE(SetSelectedX(store_, 100));
  EXPECT_FALSE(SetSelectedY(store_, 100));
  EXPECT_EQ(Points(), (std::vector<ProfilePoint>{{1, 3}, {2, 5}, {3, 7}}));

  SelectByListIndex(store_, 1);
  EXPECT_TRUE(SetSelectedX(store_, 120));
  EXPECT_EQ(Points(), (std::vector<ProfilePoint>{{1, 3}, {120, 5}, {3, 7}}));
  EXPECT_TRUE(SetSelectedY(store_, -300));  // no clamping: the sliders keep values in range
  EXPECT_EQ(Points(), (std::vector<ProfilePoint>{{1, 3}, {120, -300}, {3, 7}}));
  EXPECT_EQ(store_.SelectedPoint, 2) << "setting a coordinate keeps the selection";
  EXPECT_EQ(Slot(store_, 0), (ProfilePoint{0, 0}));
}

TEST_F(ProfileStoreTest, ListIndexSelectsThePointAfterIt) {
  Fill(3);
  // Each pair is a list index and the selection it should give: index + 1.
  const std::pair<int16_t, int16_t> cases[] = {{-1, 0}, {0, 1}, {2, 3}};
  for (const auto& [index, selected] : cases) {
    SelectByListIndex(store_, index);
    EXPECT_EQ(store_.SelectedPoint, selected) << "list index " << index;
  }
}

TEST_F(ProfileStoreTest, SlotAccessOutsideTheTableIsAnErrorNotMemoryCorruption) {
  // Slot accepts 0 to 128 and throws std::out_of_range outside that range, on a const store too.
  // ProfilePoints throws when PointCount is 65.
  EXPECT_NO_THROW(Slot(store_, 128));
  EXPECT_THROW(Slot(store_, 129), std::out_of_range);
  EXPECT_THROW(Slot(store_, -1), std::out_of_range);
  const ProfileStore& constant = store_;
  EXPECT_THROW(Slot(constant, 129), std::out_of_range);
  store_.PointCount = 65;
  EXPECT_THROW(ProfilePoints(store_), std::out_of_range);
}

}  // namespace
}  // namespace korvel
