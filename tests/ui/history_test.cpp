// The undo history on its own: when a step is added, the limit, and what a snapshot restores.

#include <QTest>
#include <memory>

#include "ui/history.h"

using korvel::History;
using korvel::ProfilePoint;
using korvel::ProfileSnapshot;

namespace {

ProfileSnapshot Profile(std::initializer_list<ProfilePoint> points) {
  ProfileSnapshot snapshot;
  std::copy(points.begin(), points.end(), snapshot.Points.begin());
  snapshot.PointCount = static_cast<int16_t>(points.size());
  return snapshot;
}

}  // namespace

class HistoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Slots above the count do not show, so a profile differing only there is the same profile.
  void OnlyAChangedProfileIsAStep() {
    History history(Profile({}));
    QVERIFY(!history.Record(Profile({})));
    QVERIFY(history.Record(Profile({{1, 2}})));
    ProfileSnapshot staleAbove = Profile({{1, 2}});
    staleAbove.Points[5] = {9, 9};
    QVERIFY(!history.Record(staleAbove));
    QVERIFY(history.Record(Profile({{1, 3}})));
    QVERIFY(history.Record(Profile({{1, 3}, {0, 0}})));  // a point at (0, 0) is still a point
    QCOMPARE(history.UndoSteps(), size_t(3));
  }

  void LimitDropsTheOldestSteps() {
    History history(Profile({}), 3);
    for (int16_t i = 1; i <= 5; ++i) QVERIFY(history.Record(Profile({{i, i}})));
    QCOMPARE(history.UndoSteps(), size_t(3));
    std::optional<korvel::EditorState> state;
    for (int16_t expected : {4, 3, 2}) {
      state = history.Undo();
      QVERIFY(state.has_value());
      QCOMPARE(state->Profile.Points[0].X, expected);
    }
    QVERIFY(!history.Undo().has_value());
    QCOMPARE(history.Current().Profile.Points[0].X, int16_t(2));
    QVERIFY(history.Redo().has_value());
  }

  // Amending folds a profile into the current step; brought back to the step before it, the step goes.
  void AmendFoldsIntoTheCurrentStep() {
    History history(Profile({{1, 1}}));
    QVERIFY(history.Record(Profile({{2, 2}})));
    QVERIFY(history.Amend(Profile({{3, 3}})));
    QCOMPARE(history.UndoSteps(), size_t(1));
    QCOMPARE(history.Current().Profile.Points[0].X, int16_t(3));
    QVERIFY(!history.Amend(Profile({{1, 1}})));
    QCOMPARE(history.UndoSteps(), size_t(0));
    QVERIFY(!history.CanRedo());
    QVERIFY(history.Amend(Profile({{4, 4}})));  // with nothing to fold into, a new step
    QCOMPARE(history.UndoSteps(), size_t(1));
  }

  // An animation's step is its keyframes and settings: the profile shown and the time follow them, so moving
  // the time is no step, while a still and an animation of the same profile are different steps.
  void AnAnimationStepIsItsKeyframes() {
    using korvel::EditorState;
    using korvel::Keyframe;
    using korvel::TrackState;
    const auto key = [](double time, int16_t x) {
      return std::make_shared<const Keyframe>(Keyframe{time, {{x, 0}, {x, 100}}});
    };
    const auto track = [](std::vector<std::shared_ptr<const Keyframe>> keyframes, double time, bool loop = false) {
      return std::make_shared<const TrackState>(TrackState{std::move(keyframes), {30, loop}, time});
    };
    const auto first = key(0, 10);
    const auto second = key(1, 20);
    History history(Profile({{10, 0}, {10, 100}}));
    QVERIFY(history.Record(EditorState(Profile({{10, 0}, {10, 100}}), track({first}, 0))));
    // Another time, another profile shown, the same keyframes: no step.
    QVERIFY(!history.Record(EditorState(Profile({{15, 0}}), track({first}, 0.5))));
    // Equal keyframes in new objects are the same keyframes.
    QVERIFY(!history.Record(EditorState(Profile({}), track({key(0, 10)}, 0))));
    QVERIFY(history.Record(EditorState(Profile({}), track({first, second}, 1))));
    QVERIFY(history.Record(EditorState(Profile({}), track({first, second}, 1, true))));  // settings count
    QCOMPARE(history.UndoSteps(), size_t(3));
    const std::optional<EditorState> back = history.Undo();
    QVERIFY(back && back->Track);
    QCOMPARE(back->Track->Keyframes.size(), size_t(2));
    QCOMPARE(back->Track->Keyframes[0].get(), first.get());  // shared, not copied
    QVERIFY(history.Undo() && history.Undo());
    QVERIFY(!history.Current().Track);  // the still it began as
  }

  // Past the limit the oldest steps go with their keyframes; a still's step between animated ones has none.
  void KeyframesStayWithTheirSteps() {
    using korvel::EditorState;
    using korvel::TrackState;
    const auto track = [](int16_t x) {
      return std::make_shared<const TrackState>(
          TrackState{{std::make_shared<const korvel::Keyframe>(korvel::Keyframe{0, {{x, 0}, {x, 9}}})}, {}, 0});
    };
    History history(Profile({}), 3);
    QVERIFY(history.Record(EditorState(Profile({}), track(1))));
    QVERIFY(history.Record(Profile({{5, 5}})));
    QVERIFY(history.Record(EditorState(Profile({}), track(2))));
    QVERIFY(history.Record(EditorState(Profile({}), track(3))));
    QVERIFY(history.Amend(EditorState(Profile({}), track(4))));
    QVERIFY(history.Record(EditorState(Profile({}), track(6))));  // the first step goes
    const auto keyframeX = [](const EditorState& state) { return state.Track ? state.Track->Keyframes[0]->Points[0].X : -1; };
    QCOMPARE(keyframeX(history.Current()), int16_t(6));
    QCOMPARE(keyframeX(*history.Undo()), int16_t(4));
    QCOMPARE(keyframeX(*history.Undo()), int16_t(2));
    const EditorState still = *history.Undo();
    QCOMPARE(keyframeX(still), -1);
    QCOMPARE(still.Profile.PointCount, int16_t(1));
    QVERIFY(!history.Undo());
    QVERIFY(history.Record(EditorState(Profile({}), track(7))));  // drops the redo steps and their keyframes
    QCOMPARE(keyframeX(*history.Undo()), -1);
    QCOMPARE(keyframeX(*history.Redo()), int16_t(7));
    QVERIFY(!history.Redo());
  }

  // Restoring puts back every slot the snapshot holds and the count, and clears the selection.
  void RestoreIsExact() {
    korvel::ProfileStore store;
    for (int16_t i = 1; i <= 6; ++i) korvel::AddPoint(store, i, static_cast<int16_t>(100 - i));
    store.SelectedPoint = 3;
    korvel::DeleteSelected(store);  // leaves point 6 behind in slot 6, above the count
    const ProfileSnapshot snapshot = korvel::SnapshotOf(store);
    const auto before = store.Points;
    korvel::DeleteAll(store);
    korvel::AddPoint(store, 50, 50);
    store.SelectedPoint = 1;
    korvel::Restore(store, snapshot);
    QVERIFY(store.Points == before);
    QCOMPARE(store.PointCount, int16_t(5));
    QCOMPARE(store.SelectedPoint, int16_t(0));
  }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
