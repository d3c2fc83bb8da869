// Animated documents in the editor: opened whole and saved back, keyframes added, edited and deleted with
// keys and clicks (and undone), the strip built only when first used, the keys that share a control's key,
// and playback, whose every frame the texture and the shaded preview show.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "editor_fixture.h"
#include "formats/profile_document.h"
#include "geometry/animation_frames.h"
#include "geometry/numeric.h"
#include "preview/preview_window.h"
#include "ui/animation_link.h"
#include "ui/animation_strip.h"
#include "ui/profile_editor.h"
#include "ui/shaded_preview_link.h"
#include "ui/time_slider.h"

using korvel::Animation;
using korvel::ProfilePoint;
using korvel::test::Editor;
using korvel::test::Profile;

namespace {

// Three keyframes of three points, with every setting away from its default.
const char kDocument[] =
    "# KORVEL profile 2\n"
    "# animation: fps 10 loop yes interpolation smooth\n"
    "# keyframe: time 0\n10 20\n30 100\n11 200\n"
    "# keyframe: time 1\n50 40\n70 120\n51 220\n"
    "# keyframe: time 1.5\n20 30\n40 90\n21 210\n";

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write the fixture");
  return path;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<double> Times(const korvel::KeyframeTrack& track) {
  std::vector<double> times;
  for (int i = 0; i < track.KeyframeCount(); ++i) times.push_back(track.KeyframeAt(i).Time);
  return times;
}

// The frame at `time` as the bake computes it, rounded to the whole pixels the editor holds.
Profile RoundedFrame(const Animation& animation, double time) {
  const korvel::AnimationGrids grids = korvel::KeyframeGrids(animation, {});
  Profile frame;
  for (const korvel::ProfileSample& row : korvel::GridAtTime(grids, time - grids.Times.front()).Rows)
    frame.push_back({static_cast<int16_t>(korvel::RoundHalfEven(row.X)), static_cast<int16_t>(korvel::RoundHalfEven(row.Y))});
  return frame;
}

bool TextureIsStillMapOf(const Editor& editor, const Profile& profile, QString* why) {
  const korvel::Texture expected = korvel::PositionMap(profile);
  const QImage& image = editor.form->Picture1->Image();
  if (editor.form->Picture1->DrawingHeight() != expected.Height) {
    *why = QStringLiteral("texture of %1 rows, expected %2").arg(editor.form->Picture1->DrawingHeight()).arg(expected.Height);
    return false;
  }
  for (int row = 0; row < expected.Height; ++row)
    for (int column = 0; column < expected.Width; ++column) {
      const korvel::Rgb want = expected.At(column, row);
      if (image.pixel(column, row) != qRgb(want.R, want.G, want.B)) {
        *why = QStringLiteral("texel (%1, %2) differs").arg(column).arg(row);
        return false;
      }
    }
  return true;
}

// The editor with kDocument open.
struct PulseEditor : Editor {
  PulseEditor() {
    if (!form->Editor().OpenFile(Write(dir, QStringLiteral("pulse.korvel"), kDocument))) qFatal("cannot open the fixture");
  }
  QTemporaryDir dir;
};

}  // namespace

class AnimationTest : public QObject {
  Q_OBJECT

 private slots:
  // Every keyframe and setting comes in and goes out again, byte for byte; the strip shows them.
  void AnimatedDocumentOpensWholeAndSavesBack() {
    QTemporaryDir dir;
    const QString path = Write(dir, QStringLiteral("pulse.korvel"), kDocument);
    Editor editor;
    korvel::Form1& form = *editor.form;
    QVERIFY(form.Editor().OpenFile(path));
    QCOMPARE(editor.warnings, QStringList());
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 100}, {11, 200}}));
    const korvel::KeyframeTrack& track = form.Editor().Track();
    QCOMPARE(Times(track), (std::vector<double>{0, 1, 1.5}));
    QCOMPARE(track.Settings(), (korvel::AnimationSettings{10, true, korvel::TimeInterpolation::Smooth}));
    QVERIFY(form.Animation->Strip() && form.Animation->Strip()->isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("KORVEL 1.0.2 - pulse.korvel"));

    const QString copy = dir.filePath(QStringLiteral("copy.korvel"));
    form.Editor().ChooseProfileSavePath = [&](const QString&) { return copy; };
    form.Editor().GoToTime(0.5);  // where the editor stands is no part of the document
    form.Editor().SaveProfileWithDialog();
    QCOMPARE(editor.warnings, QStringList());
    QCOMPARE(Read(copy), QByteArray(kDocument));
  }

  // K, clicks between keyframes, Shift+K and PageUp/PageDown, each undone and redone as one step.
  void KeysAndEditsMakeKeyframesAsUndoableSteps() {
    Editor editor;
    korvel::Form1& form = *editor.form;
    QVERIFY(!form.Animation->Strip());  // nothing of the strip is made before it is used
    editor.AddPoints({{10, 20}, {30, 100}});
    QVERIFY(!form.Animation->Strip());
    const korvel::KeyframeTrack& track = form.Editor().Track();
    editor.Key(form.Picture2, Qt::Key_K);
    QVERIFY(form.Animation->Strip() && form.Animation->Strip()->isVisible());
    QCOMPARE(Times(track), (std::vector<double>{0}));

    // A click at 1 s, past the only keyframe, adds a keyframe there holding the edited profile, and says so.
    form.Editor().GoToTime(1);
    editor.Press(60, 150);
    QCOMPARE(Times(track), (std::vector<double>{0, 1}));
    QCOMPARE(track.KeyframeAt(1).Points, (Profile{{10, 20}, {30, 100}, {60, 150}}));
    QVERIFY2(form.Animation->Strip()->Note()->text().startsWith(QStringLiteral("Keyframe added at 1.000 s")),
             qPrintable(form.Animation->Strip()->Note()->text()));
    QCOMPARE(editor.warnings, QStringList());  // said in the strip, not in a box

    // At a keyframe's time a click edits it.
    editor.Press(70, 160);
    QCOMPARE(track.KeyframeCount(), 2);
    QCOMPARE(track.KeyframeAt(1).Points.size(), size_t(4));

    editor.Key(form.Picture2, Qt::Key_PageUp);
    QCOMPARE(track.Time(), 0.0);
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 100}}));
    editor.Key(form.Picture2, Qt::Key_PageDown);
    QCOMPARE(track.Time(), 1.0);
    QCOMPARE(editor.Points().size(), size_t(4));

    editor.Key(form.Picture2, Qt::Key_K, Qt::ShiftModifier);
    QCOMPARE(Times(track), (std::vector<double>{0}));
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 100}}));  // the one left holds
    editor.Key(form.Picture2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Times(track), (std::vector<double>{0, 1}));
    QCOMPARE(editor.Points().size(), size_t(4));
    editor.Key(form.Picture2, Qt::Key_Z, Qt::ControlModifier);  // the click at the keyframe
    QCOMPARE(track.KeyframeAt(1).Points.size(), size_t(3));
    editor.Key(form.Picture2, Qt::Key_Z, Qt::ControlModifier);  // the click that added it
    QCOMPARE(Times(track), (std::vector<double>{0}));
    QCOMPARE(track.Time(), 1.0);  // shown where the undone edit was
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 100}}));
    editor.Key(form.Picture2, Qt::Key_Z, Qt::ControlModifier);  // K
    QVERIFY(!track.Animated());
    QCOMPARE(editor.Points(), (Profile{{10, 20}, {30, 100}}));
    editor.Key(form.Picture2, Qt::Key_Y, Qt::ControlModifier);
    editor.Key(form.Picture2, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Times(track), (std::vector<double>{0, 1}));
    QCOMPARE(track.KeyframeAt(1).Points, (Profile{{10, 20}, {30, 100}, {60, 150}}));
  }

  // A grab between keyframes adds one keyframe when it is placed: one undo step.
  void GrabBetweenKeyframesAddsOneKeyframe() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    const korvel::KeyframeTrack& track = form.Editor().Track();
    form.Editor().GoToTime(0.5);
    const Profile between = editor.Points();
    const size_t steps = form.Editor().EditHistory().UndoSteps();
    editor.Choose(1);
    const ProfilePoint from = editor.Points()[1];
    QCursor::setPos(form.Picture2->mapToGlobal(QPoint(from.X, from.Y)));
    editor.Key(form.Picture2, Qt::Key_G);
    QVERIFY(form.Editor().Grab().Active());
    const QPointF to(from.X + 6, from.Y + 4);
    QCursor::setPos(form.Picture2->mapToGlobal(to.toPoint()));
    QMouseEvent move(QEvent::MouseMove, to, form.Picture2->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Picture2, &move);
    QCOMPARE(track.KeyframeCount(), 3);  // nothing is a keyframe before the grab is placed
    editor.Key(form.Picture2, Qt::Key_Return);
    QVERIFY(!form.Editor().Grab().Active());
    QCOMPARE(track.KeyframeCount(), 4);
    QCOMPARE(track.KeyframeAt(1).Time, track.Time());
    Profile moved = between;
    moved[1] = {static_cast<int16_t>(from.X + 6), static_cast<int16_t>(from.Y + 4)};
    QCOMPARE(track.KeyframeAt(1).Points, moved);
    QCOMPARE(form.Editor().EditHistory().UndoSteps(), steps + 1);
    form.Editor().Undo();
    QCOMPARE(track.KeyframeCount(), 3);
    QCOMPARE(editor.Points(), RoundedFrame(track.ToAnimation(), track.Time()));
  }

  // A grab started while playing stops playback, and the point stays where the grab holds it.
  void GrabPausesPlayback() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    form.Animation->PlayOrPause();
    form.Animation->ShowPlaybackAt(0.5);
    const ProfilePoint point = editor.Points()[1];
    QCursor::setPos(form.Picture2->mapToGlobal(QPoint(point.X, point.Y)));
    form.Editor().StartGrab();
    QVERIFY(form.Editor().Grab().Active());
    const Profile held = editor.Points();
    form.Animation->ShowPlaybackAt(0.8);
    QVERIFY(!form.Editor().Track().Playing());
    QVERIFY(form.Editor().Grab().Active());
    QCOMPARE(editor.Points(), held);
    QCOMPARE(form.Editor().Track().Time(), 0.5);
  }

  // The strip's own buttons and time line do what the keys do.
  void StripButtonsAndTimeLine() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    korvel::AnimationStrip& strip = *form.Animation->Strip();
    const korvel::KeyframeTrack& track = form.Editor().Track();
    const int x = [&] {
      for (int at = 0; at < strip.Slider()->width(); ++at)
        if (strip.Slider()->TimeAt(at) >= 0.5) return at;
      return -1;
    }();
    QTest::mouseClick(strip.Slider(), Qt::LeftButton, {}, QPoint(x, 10));
    QCOMPARE(track.Time(), strip.Slider()->TimeAt(x));
    QVERIFY(!track.CurrentKeyframe());
    QVERIFY(!strip.DeleteButton()->isEnabled());
    strip.AddButton()->click();
    QCOMPARE(track.KeyframeCount(), 4);
    QVERIFY(strip.DeleteButton()->isEnabled());
    strip.NextButton()->click();
    QCOMPARE(track.Time(), 1.0);
    strip.DeleteButton()->click();
    QCOMPARE(track.KeyframeCount(), 3);
    strip.PreviousButton()->click();
    QCOMPARE(track.Time(), strip.Slider()->TimeAt(x));
  }

  // Space, PageUp and PageDown stay the keys of a control that uses them while it has the focus.
  void ControlsKeepTheirOwnKeys() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    const korvel::KeyframeTrack& track = form.Editor().Track();
    editor.Key(form.List1, Qt::Key_PageDown);
    QCOMPARE(track.Time(), 0.0);
    QVERIFY(form.List1->currentRow() > 0);  // the list paged
    editor.Key(form.VScroll2, Qt::Key_PageDown);
    QCOMPARE(track.Time(), 0.0);
    QCOMPARE(form.VScroll2->value(), form.VScroll2->pageStep());
    editor.Key(form.Picture2, Qt::Key_PageDown);
    QCOMPARE(track.Time(), 1.0);
    editor.Key(form.Command7, Qt::Key_Space);
    QVERIFY(form.Frame2->isVisible());  // the focused button was pressed
    QVERIFY(!track.Playing());
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    editor.Key(form.Picture2, Qt::Key_Space);
    QVERIFY(track.Playing());
    editor.Key(form.Picture2, Qt::Key_Space);
    QVERIFY(!track.Playing());
  }

  // Every frame of playback is the in-between rounded to whole pixels, in the texture and the shaded preview.
  void PlaybackShowsEveryFrameInEveryView() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    const Animation animation = form.Editor().Track().ToAnimation();
    form.ShadedPreview->Toggle();
    korvel::PreviewWindow& preview = *form.ShadedPreview->Window();
    QSignalSpy redrawn(&form, &korvel::Form1::Redrawn);
    form.Animation->PlayOrPause();
    QString why;
    QImage previous = preview.Picture();
    // 0.35 s after it started the frame due is 0.3 s; 1.75 s is round the seam, 0.25 s from its end.
    for (const auto& [after, frame] : {std::pair{0.35, 0.3}, {1.0, 1.0}, {1.25, 1.2}, {1.75, 1.7}}) {
      const qsizetype drawn = redrawn.size();
      form.Animation->ShowPlaybackAt(after);
      QCOMPARE(form.Editor().Track().Time(), frame);
      QCOMPARE(editor.Points(), RoundedFrame(animation, frame));
      QVERIFY2(TextureIsStillMapOf(editor, RoundedFrame(animation, frame), &why), qPrintable(why));
      QVERIFY(redrawn.size() > drawn);
      const QImage picture = preview.Picture();
      QVERIFY(picture != previous);  // the shaded preview followed
      previous = picture;
    }
    form.Animation->PlayOrPause();
    QVERIFY(!form.Editor().Track().Playing());
    QCOMPARE(form.Editor().Track().Time(), 1.7);  // paused where it was
  }

  // Played by its timer, the time moves on in whole frames and the texture is the frame shown.
  void PlaybackRunsOnItsTimer() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    const Animation animation = form.Editor().Track().ToAnimation();
    editor.Key(form.Picture2, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(form.Editor().Track().Time() >= 0.3, 5000);
    editor.Key(form.Picture2, Qt::Key_Space);
    const double time = form.Editor().Track().Time();
    QVERIFY2(std::abs(time * 10 - std::round(time * 10)) < 1e-9, "a time between frames");
    QString why;
    QVERIFY2(TextureIsStillMapOf(editor, RoundedFrame(animation, time), &why), qPrintable(why));
    QTest::qWait(250);
    QCOMPARE(form.Editor().Track().Time(), time);
  }

  // A keyframe of fewer than 2 points is kept while drawing it, but never saved.
  void SmallKeyframeIsNotSaved() {
    PulseEditor editor;
    korvel::Form1& form = *editor.form;
    QTest::mouseClick(form.Command6, Qt::LeftButton);  // Delete All at the first keyframe
    QCOMPARE(form.Editor().Track().KeyframeAt(0).Points.size(), size_t(0));
    bool asked = false;
    form.Editor().ChooseProfileSavePath = [&](const QString&) {
      asked = true;
      return editor.dir.filePath(QStringLiteral("out.korvel"));
    };
    form.Editor().SaveProfileWithDialog();
    QVERIFY(!asked);
    QCOMPARE(editor.warnings.size(), 1);
    QVERIFY2(editor.warnings.first().contains(QStringLiteral("at 0 s")), qPrintable(editor.warnings.first()));
  }
};

QTEST_MAIN(AnimationTest)
#include "animation_test.moc"
