/*
 * Builds the animation strip, a tool window owned by the editor, from a time slider, media and
 * keyframe buttons, a time label, fps, loop and smooth controls, and a note line. Clicks and edits
 * only emit signals. ShowTrack pushes a KeyframeTrack's state back into every control, with the
 * settings controls' signals blocked. The media icons are painted as shapes at run time, so the
 * play button can switch between its play and pause glyphs on each ShowTrack.
 */
#include "ui/animation_strip.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/keyframe_track.h"
#include "ui/time_slider.h"

namespace korvel {
namespace {

// None marks a button shown as text only.
enum class Glyph { None, Previous, Play, Pause, Next };

// The media glyphs drawn as shapes: the style's own are pictures whose decoding would double the strip's
// first showing.
QIcon GlyphIcon(Glyph glyph, const QColor& colour) {
  constexpr int kSize = 16;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // A triangle with its base at x = left and its tip at x = right, halfway down the 16-pixel box
  // (y 8). Its side spans y 3 to 13. When right is less than left, it points to the left, as
  // Previous does with (13, 5).
  const auto triangle = [&](double left, double right) {
    painter.drawPolygon(QPolygonF({QPointF(left, 3), QPointF(right, 8), QPointF(left, 13)}));
  };
  switch (glyph) {
    case Glyph::Previous:
      // Previous is a bar at x 3 to 5 with a left-pointing triangle whose tip touches it. Next
      // mirrors this with its bar at x 11 to 13.
      painter.drawRect(QRectF(3, 3, 2, 10));
      triangle(13, 5);
      break;
    case Glyph::Play:
      triangle(4, 13);
      break;
    case Glyph::Pause:
      painter.drawRect(QRectF(4, 3, 3, 10));
      painter.drawRect(QRectF(9, 3, 3, 10));
      break;
    case Glyph::Next:
      triangle(3, 11);
      painter.drawRect(QRectF(11, 3, 2, 10));
      break;
    case Glyph::None:
      break;
  }
  return QIcon(pixmap);
}

// Buttons take no focus, so Space and PageUp/PageDown stay the strip's keys after a click.
QToolButton* Button(QWidget* parent, const QString& text, const QString& keys, Glyph glyph = Glyph::None) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  // The tooltip names the key as well, for example "Add keyframe (K)".
  button->setToolTip(text + QStringLiteral(" (") + keys + QLatin1Char(')'));
  button->setFocusPolicy(Qt::NoFocus);
  if (glyph != Glyph::None) {
    // The glyph takes the parent's button-text colour at the moment the button is built.
    button->setIcon(GlyphIcon(glyph, parent->palette().color(QPalette::ButtonText)));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  return button;
}

QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// Qt::Tool gives the strip a window of its own while the editor remains its parent.
AnimationStrip::AnimationStrip(QWidget* editor) : QWidget(editor, Qt::Tool) {
  setWindowTitle(QStringLiteral("KORVEL animation"));
  slider_ = new TimeSlider(this);
  previous_ = Button(this, QStringLiteral("Previous keyframe"), QStringLiteral("PageUp"), Glyph::Previous);
  play_ = Button(this, QStringLiteral("Play or pause"), QStringLiteral("Space"), Glyph::Play);
  next_ = Button(this, QStringLiteral("Next keyframe"), QStringLiteral("PageDown"), Glyph::Next);
  add_ = Button(this, QStringLiteral("Add keyframe"), QStringLiteral("K"));
  delete_ = Button(this, QStringLiteral("Delete keyframe"), QStringLiteral("Shift+K"));
  time_ = new QLabel(this);
  // The label is sized for the longest text it can show, "000.000 s, keyframe 00 of 00". That way
  // the layout does not shift as the time changes.
  time_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.000 s, keyframe 00 of 00")));
  fps_ = new QDoubleSpinBox(this);
  fps_->setRange(0.01, kMaxFps);
  fps_->setDecimals(2);
  fps_->setSuffix(QStringLiteral(" fps"));
  // With keyboard tracking off, valueChanged fires only once an edit is finished. Typing "12"
  // therefore sends one setting, not 1 and then 12.
  fps_->setKeyboardTracking(false);
  fps_->setToolTip(QStringLiteral("Frames per second, for playing and baking"));
  loop_ = new QCheckBox(QStringLiteral("Loop"), this);
  loop_->setToolTip(QStringLiteral("After the last keyframe, move on to the first again"));
  smooth_ = new QCheckBox(QStringLiteral("Smooth"), this);
  smooth_->setToolTip(QStringLiteral("Move through the keyframes on a smooth curve in time, not in straight lines"));
  // Like the buttons, the check boxes take no focus, so Space stays the strip's play key after a
  // click.
  for (QWidget* box : std::initializer_list<QWidget*>{loop_, smooth_}) box->setFocusPolicy(Qt::NoFocus);
  note_ = new QLabel(this);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Keeping one line of height reserved stops the window from growing when the first note appears.
  note_->setMinimumHeight(fontMetrics().height());

  auto* controls = new QHBoxLayout;
  for (QWidget* button : std::initializer_list<QWidget*>{previous_, play_, next_}) controls->addWidget(button);
  controls->addWidget(Separator(this));
  controls->addWidget(add_);
  controls->addWidget(delete_);
  controls->addWidget(Separator(this));
  controls->addWidget(time_);
  controls->addStretch();
  controls->addWidget(fps_);
  controls->addWidget(loop_);
  controls->addWidget(smooth_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(slider_);
  layout->addLayout(controls);
  layout->addWidget(note_);

  connect(slider_, &TimeSlider::TimeChosen, this, &AnimationStrip::TimeChosen);
  // Previous and next share one signal: -1 steps back a keyframe and +1 steps forward.
  connect(previous_, &QToolButton::clicked, this, [this] { emit StepPressed(-1); });
  connect(next_, &QToolButton::clicked, this, [this] { emit StepPressed(1); });
  connect(play_, &QToolButton::clicked, this, &AnimationStrip::PlayPressed);
  connect(add_, &QToolButton::clicked, this, &AnimationStrip::AddPressed);
  connect(delete_, &QToolButton::clicked, this, &AnimationStrip::DeletePressed);
  // A change to any of the three controls emits the full settings, read fresh from all three.
  connect(fps_, &QDoubleSpinBox::valueChanged, this, &AnimationStrip::EmitSettings);
  connect(loop_, &QCheckBox::toggled, this, &AnimationStrip::EmitSettings);
  connect(smooth_, &QCheckBox::toggled, this, &AnimationStrip::EmitSettings);
}

void AnimationStrip::EmitSettings() {
  emit SettingsChosen({fps_->value(), loop_->isChecked(),
                       smooth_->isChecked() ? TimeInterpolation::Smooth : TimeInterpolation::Linear});
}

void AnimationStrip::ShowTrack(const KeyframeTrack& track) {
  std::vector<double> times;
  for (int i = 0; i < track.KeyframeCount(); ++i) times.push_back(track.KeyframeAt(i).Time);
  // The track's current keyframe may be absent. In that case the label shows only the time and
  // Delete is disabled.
  const std::optional<int> current = track.CurrentKeyframe();
  slider_->SetRange(track.Start(), track.End());
  slider_->SetKeyframes(std::move(times));
  slider_->SetFps(track.Settings().Fps);
  slider_->SetTime(track.Time());
  const QString seconds = QString::number(track.Time(), 'f', 3) + QStringLiteral(" s");
  // The index is shown starting from 1. At 0.5 s on the second of two keyframes, the label reads
  // "0.500 s, keyframe 2 of 2".
  if (current)
    time_->setText(seconds + QStringLiteral(", keyframe %1 of %2").arg(*current + 1).arg(track.KeyframeCount()));
  else
    time_->setText(seconds);
  delete_->setEnabled(current.has_value());
  // The icon is repainted on every call, so it always matches whether the track is playing.
  play_->setIcon(GlyphIcon(track.Playing() ? Glyph::Pause : Glyph::Play, palette().color(QPalette::ButtonText)));
  // The blockers last until the function returns. Without them, loading the track's settings would
  // emit SettingsChosen and send the same settings straight back to the editor.
  const QSignalBlocker fps(fps_), loop(loop_), smooth(smooth_);
  fps_->setValue(track.Settings().Fps);
  loop_->setChecked(track.Settings().Loop);
  smooth_->setChecked(track.Settings().Interpolation == TimeInterpolation::Smooth);
}

void AnimationStrip::ShowNote(const QString& text) { note_->setText(text); }

}  // namespace korvel
