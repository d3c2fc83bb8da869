#include "ui/animation_link.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "ui/animation_strip.h"
#include "ui/form1.h"
#include "ui/profile_editor.h"
#include "ui/shortcuts.h"

namespace korvel {
namespace {

// Keys the window's own controls use: a focused button is pressed by Space, a list or scroll bar pages.
bool ControlOwnsKey(const QWidget* control, int key) {
  if (key == Qt::Key_Space) return qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractItemView*>(control);
  if (key == Qt::Key_PageUp || key == Qt::Key_PageDown)
    return qobject_cast<const QAbstractSlider*>(control) || qobject_cast<const QAbstractItemView*>(control);
  return false;
}

}  // namespace

AnimationLink::AnimationLink(Form1& form, ProfileEditor& editor) : QObject(&form), form_(form), editor_(editor) {
  connect(&editor_, &ProfileEditor::AnimationChanged, this, &AnimationLink::Follow);
  connect(&editor_, &ProfileEditor::AnimationNote, this, &AnimationLink::Note);
  qApp->installEventFilter(this);
}

bool AnimationLink::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr || control->window() != &form_ || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  if (!ControlOwnsKey(control, key->key())) return false;
  event->accept();
  return true;
}

AnimationStrip& AnimationLink::BuiltStrip() {
  if (strip_) return *strip_;
  strip_ = new AnimationStrip(&form_);
  connect(strip_, &AnimationStrip::TimeChosen, &editor_, &ProfileEditor::GoToTime);
  connect(strip_, &AnimationStrip::AddPressed, &editor_, &ProfileEditor::AddKeyframe);
  connect(strip_, &AnimationStrip::DeletePressed, &editor_, &ProfileEditor::DeleteKeyframe);
  connect(strip_, &AnimationStrip::StepPressed, &editor_, &ProfileEditor::StepToKeyframe);
  connect(strip_, &AnimationStrip::PlayPressed, this, &AnimationLink::PlayOrPause);
  connect(strip_, &AnimationStrip::SettingsChosen, &editor_, &ProfileEditor::SetAnimationSettings);
  InstallStripShortcuts(*strip_, form_);
  strip_->ShowTrack(editor_.Track());
  strip_->adjustSize();
  // Under the editor when the screen has room, else wherever the platform puts it.
  const QRect editor = form_.frameGeometry();
  const QRect below(editor.bottomLeft() + QPoint(0, 8), QSize(std::max(strip_->width(), editor.width() / 2), strip_->height()));
  strip_->resize(below.size());
  strip_->setFixedHeight(strip_->height());
  if (form_.screen() && form_.screen()->availableGeometry().contains(below)) strip_->move(below.topLeft());
  return *strip_;
}

void AnimationLink::ShowStrip() {
  AnimationStrip& strip = BuiltStrip();
  if (strip.isVisible()) return;
  // The editor keeps the keyboard: the strip is a panel beside it.
  strip.setAttribute(Qt::WA_ShowWithoutActivating);
  strip.show();
}

void AnimationLink::ToggleStrip() {
  if (strip_ && strip_->isVisible())
    strip_->hide();
  else
    ShowStrip();
}

void AnimationLink::Follow() {
  const KeyframeTrack& track = editor_.Track();
  // An animation that has just begun (a first keyframe, an animated document) brings the strip up.
  if (track.Animated() && !wasAnimated_) ShowStrip();
  wasAnimated_ = track.Animated();
  if (strip_) strip_->ShowTrack(track);
  if (timer_ && !track.Playing()) timer_->stop();
}

void AnimationLink::Note(const QString& text) {
  ShowStrip();
  strip_->ShowNote(text);
}

void AnimationLink::PlayOrPause() {
  KeyframeTrack& track = editor_.Track();
  if (track.Playing()) {
    track.Pause();
    editor_.ShowTrackTime();
    return;
  }
  if (!track.Play()) {
    Note(QStringLiteral("Playing needs two keyframes of 2 points or more."));
    return;
  }
  if (!timer_) {
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] { ShowPlaybackAt(static_cast<double>(clock_.nsecsElapsed()) / 1e9); });
  }
  // A tick a frame; a late tick shows the frame due then, never an old one.
  timer_->start(std::max(1, static_cast<int>(std::lround(1000 / track.Settings().Fps))));
  clock_.start();
  editor_.ShowTrackTime();
}

void AnimationLink::ShowPlaybackAt(double seconds) {
  KeyframeTrack& track = editor_.Track();
  // A grab holds the profile still; playing on would pull the point from under it.
  if (editor_.Grab().Active()) {
    track.Pause();
    Follow();
    return;
  }
  const bool playing = track.Playing();
  if (track.ShowFrameAfter(seconds))
    editor_.ShowTrackTime();
  else if (track.Playing() != playing)
    Follow();
}

}  // namespace korvel
