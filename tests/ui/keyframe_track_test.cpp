// The editor's keyframe track on its own: adding, deleting and stepping between keyframes, what an edit at a
// keyframe and between keyframes does, the frame shown between keyframes, playback's frames and the state
// an undo step keeps.

#include <QTest>

#include "ui/keyframe_track.h"

using korvel::Animation;
using korvel::AnimationSettings;
using korvel::KeyframeTrack;
using korvel::ProfilePoint;
using korvel::ProfileSnapshot;
using korvel::TrackEdit;

namespace {

using Points = std::vector<ProfilePoint>;

ProfileSnapshot Profile(const Points& points) { return korvel::SnapshotOfPoints(points); }

Points Shown(const KeyframeTrack& track) {
  const ProfileSnapshot shown = track.Shown();
  const auto points = korvel::SnapshotPoints(shown);
  return {points.begin(), points.end()};
}

std::vector<double> Times(const KeyframeTrack& track) {
  std::vector<double> times;
  for (int i = 0; i < track.KeyframeCount(); ++i) times.push_back(track.KeyframeAt(i).Time);
  return times;
}

// Keyframes at 0 and 1 s: every point moves 40 pixels right and 20 down.
KeyframeTrack TwoKeyframes(double fps = 10, bool loop = false) {
  KeyframeTrack track;
  track.Load(Animation{{{0, {{10, 20}, {30, 100}, {11, 200}}}, {1, {{50, 40}, {70, 120}, {51, 220}}}}, {fps, loop}});
  return track;
}

}  // namespace

class KeyframeTrackTest : public QObject {
  Q_OBJECT

 private slots:
  void KAddsAKeyframeAndEditsBetweenKeyframesAddOne() {
    KeyframeTrack track;
    QVERIFY(!track.Animated());
    QCOMPARE(track.Follow(Profile({{1, 2}, {3, 4}})), TrackEdit::None);  // a still: nothing to follow
    QCOMPARE(track.AddKeyframe(Profile({{10, 20}, {30, 100}})), TrackEdit::AddedKeyframe);
    QVERIFY(track.Animated());
    QCOMPARE(track.CurrentKeyframe(), std::optional<int>(0));
    QCOMPARE(track.AddKeyframe(Profile({{10, 20}, {30, 100}})), TrackEdit::None);  // already held there

    // Past the only keyframe it holds; an edit there is a new keyframe.
    track.SetTime(1);
    QCOMPARE(Shown(track), (Points{{10, 20}, {30, 100}}));
    QCOMPARE(track.Follow(Profile({{10, 20}, {30, 100}})), TrackEdit::None);  // the shown profile is no edit
    QCOMPARE(track.Follow(Profile({{50, 40}, {70, 120}})), TrackEdit::AddedKeyframe);
    QCOMPARE(Times(track), (std::vector<double>{0, 1}));

    // At a keyframe's time an edit changes that keyframe, whatever its point count becomes.
    QCOMPARE(track.Follow(Profile({{50, 40}, {70, 120}, {90, 130}})), TrackEdit::EditedKeyframe);
    QCOMPARE(track.KeyframeCount(), 2);
    QCOMPARE(track.KeyframeAt(1).Points, (Points{{50, 40}, {70, 120}, {90, 130}}));

    // K between keyframes keeps the in-between; an edit there adds a keyframe in time order.
    track.SetTime(0.5);
    QCOMPARE(track.CurrentKeyframe(), std::nullopt);
    QCOMPARE(track.Follow(Profile({{1, 1}, {2, 2}})), TrackEdit::AddedKeyframe);
    QCOMPARE(Times(track), (std::vector<double>{0, 0.5, 1}));
    QCOMPARE(track.CurrentKeyframe(), std::optional<int>(1));
  }

  // Between keyframes of one point count every point is blended, then rounded to whole pixels (halves to even).
  void BetweenKeyframesTheInBetweenIsShown_data() {
    QTest::addColumn<double>("time");
    QTest::addColumn<Points>("shown");
    QTest::newRow("keyframe") << 0.0 << Points{{10, 20}, {30, 100}, {11, 200}};
    QTest::newRow("a quarter") << 0.25 << Points{{20, 25}, {40, 105}, {21, 205}};
    QTest::newRow("halves to even") << 0.5125 << Points{{30, 30}, {50, 110}, {32, 210}};
    QTest::newRow("last keyframe") << 1.0 << Points{{50, 40}, {70, 120}, {51, 220}};
    QTest::newRow("held after it") << 1.5 << Points{{50, 40}, {70, 120}, {51, 220}};
  }
  void BetweenKeyframesTheInBetweenIsShown() {
    QFETCH(double, time);
    QFETCH(Points, shown);
    KeyframeTrack track = TwoKeyframes();
    track.SetTime(time);
    QCOMPARE(Shown(track), shown);
  }

  // Keyframes of different counts are sampled by arc length to the largest count; at its own time a keyframe
  // shows its own points.
  void DifferentPointCountsMeetByArcLength() {
    KeyframeTrack track;
    track.Load(Animation{{{0, {{10, 0}, {10, 240}}}, {2, {{50, 0}, {50, 80}, {50, 160}, {50, 240}}}}, {}});
    QCOMPARE(Shown(track), (Points{{10, 0}, {10, 240}}));
    track.SetTime(1);
    QCOMPARE(Shown(track), (Points{{30, 0}, {30, 80}, {30, 160}, {30, 240}}));
    track.SetTime(0.5);
    QCOMPARE(Shown(track), (Points{{20, 0}, {20, 80}, {20, 160}, {20, 240}}));
  }

  void DeleteAndStepBetweenKeyframes() {
    KeyframeTrack track = TwoKeyframes();
    track.SetTime(0.5);
    QVERIFY(!track.DeleteKeyframe());  // no keyframe here
    QVERIFY(track.StepToKeyframe(1));
    QCOMPARE(track.Time(), 1.0);
    QVERIFY(!track.StepToKeyframe(1));
    QVERIFY(track.StepToKeyframe(-1));
    QCOMPARE(track.Time(), 0.0);
    QVERIFY(!track.StepToKeyframe(-1));
    QVERIFY(track.DeleteKeyframe());
    QCOMPARE(Times(track), (std::vector<double>{1}));
    track.SetTime(1);
    QVERIFY(track.DeleteKeyframe());
    QVERIFY(!track.Animated());  // the last one gone: a still again
  }

  // A keyframe of fewer than 2 points makes no frames and cannot be saved, but nothing of it is lost.
  void ASmallKeyframeIsKeptButMakesNoFrames() {
    KeyframeTrack track = TwoKeyframes();
    track.SetTime(0.5);
    QCOMPARE(track.Follow(Profile({{5, 5}})), TrackEdit::AddedKeyframe);
    QCOMPARE(track.TooSmallKeyframe(), std::optional<double>(0.5));
    track.SetTime(0.25);
    QCOMPARE(Shown(track), (Points{{20, 25}, {40, 105}, {21, 205}}));  // from the other two
    QVERIFY(track.Playable());
  }

  void PlaybackShowsWholeFramesAndStopsOrLoops() {
    KeyframeTrack track = TwoKeyframes(10);
    QVERIFY(track.Play());
    QVERIFY(track.ShowFrameAfter(0.25));
    QCOMPARE(track.Time(), 0.2);  // frame 2 is due, frame 3 is not yet
    QVERIFY(!track.ShowFrameAfter(0.26));
    QVERIFY(track.ShowFrameAfter(7));
    QCOMPARE(track.Time(), 1.0);
    QVERIFY(!track.Playing());  // stopped at the last keyframe
    QVERIFY(track.Play());      // from the end it starts again
    QCOMPARE(track.Time(), 0.0);
    track.Pause();
    QVERIFY(!track.ShowFrameAfter(0.5));
    QCOMPARE(track.Time(), 0.0);  // pausing leaves the time

    // Looping, two keyframes a second apart take two seconds to come round.
    KeyframeTrack loop = TwoKeyframes(10, true);
    loop.SetTime(0.5);
    QVERIFY(loop.Play());
    QVERIFY(!loop.ShowFrameAfter(2.05));  // a whole turn later: the same time again
    QCOMPARE(loop.Time(), 0.5);
    QVERIFY(loop.Playing());
    QVERIFY(loop.ShowFrameAfter(1.0));
    QCOMPARE(loop.Time(), 1.5);
    QVERIFY(loop.Playing());
    QCOMPARE(Shown(loop), (Points{{30, 30}, {50, 110}, {31, 210}}));  // half way back along the seam

    KeyframeTrack still;
    still.AddKeyframe(Profile({{1, 1}, {2, 2}}));
    QVERIFY(!still.Play());  // one keyframe: nothing moves
  }

  // What an undo step keeps puts the keyframes and settings back exactly.
  void StateRestoresKeyframesAndSettings() {
    KeyframeTrack track = TwoKeyframes();
    const Animation before = track.ToAnimation();
    const auto state = track.State();
    track.SetTime(0.5);
    track.AddKeyframe(Profile({{1, 1}, {2, 2}}));
    QVERIFY(track.SetSettings({24, true, korvel::TimeInterpolation::Smooth}));
    track.Restore(*state);
    QCOMPARE(track.ToAnimation(), before);
  }

  // Nothing may make more frames than a document can hold: such a keyframe or setting is refused.
  void TooManyFramesAreRefused() {
    KeyframeTrack track = TwoKeyframes(1000);
    track.SetTime(0.5);
    QVERIFY(!track.SetSettings({1e9, false}));
    QVERIFY(!track.SetSettings({0, false}));
    track.Load(Animation{{{0, {{1, 1}, {2, 2}}}, {9.9, {{1, 1}, {2, 2}}}}, {1000, false}});
    track.SetTime(10.5);
    QCOMPARE(track.AddKeyframe(Profile({{3, 3}, {4, 4}})), TrackEdit::Refused);
    QCOMPARE(track.KeyframeCount(), 2);
    QVERIFY(!track.SetSettings({1000, true}));  // the loop's seam would pass the limit
  }
};

QTEST_MAIN(KeyframeTrackTest)
#include "keyframe_track_test.moc"
