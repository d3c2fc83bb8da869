#pragma once
// The editor's way to its animation: the strip window, built on first use (the first keyframe, an animated
// document, F4), and playback, which moves the track's time at its fps while every view follows the redraw.
// It asks the editor for keyframe commands through ProfileEditor's verbs and follows its AnimationChanged.

#include <QElapsedTimer>
#include <QObject>

class QTimer;

namespace korvel {

class AnimationStrip;
class Form1;
class ProfileEditor;

class AnimationLink : public QObject {
  Q_OBJECT

 public:
  static constexpr Qt::Key kStripKey = Qt::Key_F4;

  AnimationLink(Form1& form, ProfileEditor& editor);

  // Space: plays from the current time (from the start at the end), or pauses where it is.
  void PlayOrPause();
  // F4: shows the strip, or hides it.
  void ToggleStrip();
  // Playback `seconds` after it started: shows the frame due then. The timer calls it with its clock.
  void ShowPlaybackAt(double seconds);
  // Null until first used.
  AnimationStrip* Strip() const { return strip_; }

 protected:
  // While a control that uses Space or PageUp/PageDown itself has the editor's focus, the key stays its own.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AnimationStrip& BuiltStrip();
  void ShowStrip();
  void Follow();
  void Note(const QString& text);

  Form1& form_;
  ProfileEditor& editor_;
  AnimationStrip* strip_ = nullptr;  // a child of the form, in a window of its own
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
  bool wasAnimated_ = false;
};

}  // namespace korvel
