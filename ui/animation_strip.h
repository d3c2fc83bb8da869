#pragma once
// The animation strip: a tool window beside the editor with the time line and its keyframes, buttons to
// add and delete a keyframe, step between keyframes and play, the animation's settings and a line of notes.
// It only shows the track and says what the user asked for; AnimationLink does it.

#include <QWidget>

#include "model/animation.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QToolButton;

namespace korvel {

class KeyframeTrack;
class TimeSlider;

class AnimationStrip : public QWidget {
  Q_OBJECT

 public:
  explicit AnimationStrip(QWidget* editor);

  // Shows the track's keyframes, time, playing and settings.
  void ShowTrack(const KeyframeTrack& track);
  void ShowNote(const QString& text);

  TimeSlider* Slider() const { return slider_; }
  QToolButton* PlayButton() const { return play_; }
  QToolButton* AddButton() const { return add_; }
  QToolButton* DeleteButton() const { return delete_; }
  QToolButton* PreviousButton() const { return previous_; }
  QToolButton* NextButton() const { return next_; }
  QLabel* Note() const { return note_; }

 signals:
  void TimeChosen(double time);
  void AddPressed();
  void DeletePressed();
  void StepPressed(int direction);
  void PlayPressed();
  void SettingsChosen(const AnimationSettings& settings);

 private:
  void EmitSettings();

  TimeSlider* slider_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* play_ = nullptr;
  QToolButton* next_ = nullptr;
  QToolButton* add_ = nullptr;
  QToolButton* delete_ = nullptr;
  QLabel* time_ = nullptr;
  QDoubleSpinBox* fps_ = nullptr;
  QCheckBox* loop_ = nullptr;
  QCheckBox* smooth_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace korvel
