#pragma once
// The animation strip's time line: the time as a handle on a groove, the keyframes marked on it, seconds
// ticked under it. A press or a drag chooses a time, held to whole frames or drawn to a keyframe near it.

#include <QWidget>
#include <vector>

namespace korvel {

class TimeSlider : public QWidget {
  Q_OBJECT

 public:
  explicit TimeSlider(QWidget* parent = nullptr);

  void SetRange(double start, double end);
  void SetKeyframes(std::vector<double> times);
  void SetTime(double time);
  void SetFps(double fps) { fps_ = fps; }
  double Time() const { return time_; }
  // The time a press at x chooses.
  double TimeAt(int x) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void TimeChosen(double time);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  double XOf(double time) const;
  QRect Groove() const;

  double start_ = 0;
  double end_ = 1;
  double time_ = 0;
  double fps_ = 30;
  std::vector<double> keyframes_;
};

}  // namespace korvel
