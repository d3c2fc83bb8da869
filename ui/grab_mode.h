#pragma once
// Grabbing a point (G): while it lasts the point follows the pointer over the profile canvas in whole pixels,
// and the window's keys and clicks steer, confirm or cancel the grab instead of doing what they usually do.

#include <QObject>
#include <QPointF>
#include <QString>

#include "model/profile.h"

class QWidget;

namespace korvel {

class Canvas;

class GrabMode : public QObject {
  Q_OBJECT

 public:
  enum class Lock { None, X, Y };

  // window: the editor window, whose keys and clicks the grab takes; leaving it or its deactivation cancels.
  explicit GrabMode(QWidget& window);
  ~GrabMode() override;

  // Starts moving a point that stands at `from`; `pointer` is where the pointer is on `canvas` now, so the
  // point keeps its distance to it.
  void Start(Canvas& canvas, ProfilePoint from, QPointF pointer);
  bool Active() const { return canvas_ != nullptr; }
  ProfilePoint From() const { return from_; }
  ProfilePoint To() const { return to_; }
  Lock AxisLock() const { return lock_; }
  // What the title shows while the grab lasts.
  QString Status() const;

  void Confirm();
  // Puts the point back where it was.
  void Cancel();

 signals:
  // The point's new place; a cancel after moving sends the starting place.
  void Moved(ProfilePoint to);
  // The place or the axis lock changed, and with it the status.
  void StatusChanged();
  // After the grab is over; Active() is false by then.
  void Ended(bool confirmed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(QPointF globalPointer);
  void Step(int dx, int dy);
  void Toggle(Lock lock);
  // Where the point goes for the current pointer, lock and arrow steps, clamped to the canvas.
  ProfilePoint Target() const;
  void MoveTo(ProfilePoint to);
  void End(bool confirmed);
  bool InWindow(QObject* object) const;
  // After a right click cancelled: eats its release and context menu event, then lets go of the events.
  bool SwallowRightClick(QObject* watched, QEvent* event);
  void StopSwallowingRightClick();
  // A key the grab handles itself rather than letting a shortcut or a control have it.
  bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

  QWidget& window_;
  Canvas* canvas_ = nullptr;
  ProfilePoint from_;
  ProfilePoint to_;
  Lock lock_ = Lock::None;
  QPoint anchor_;   // the pointer's pixel when the grab began
  QPoint pointer_;  // its pixel now
  QPoint steps_;    // what the arrow keys added
  bool swallowingRightClick_ = false;
};

}  // namespace korvel
