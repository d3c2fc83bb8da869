#include "ui/grab_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "geometry/numeric.h"
#include "ui/canvas.h"

namespace korvel {
namespace {

QPoint Pixel(QPointF position) {
  return {static_cast<int>(RoundHalfEven(position.x())), static_cast<int>(RoundHalfEven(position.y()))};
}

int16_t Clamped(int value, int size) { return static_cast<int16_t>(std::clamp(value, 0, size - 1)); }

bool IsArrow(int key) { return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down; }

}  // namespace

GrabMode::GrabMode(QWidget& window) : window_(window) {}

GrabMode::~GrabMode() {
  if (Active()) QApplication::restoreOverrideCursor();
}

void GrabMode::Start(Canvas& canvas, ProfilePoint from, QPointF pointer) {
  if (Active()) return;
  canvas_ = &canvas;
  from_ = from;
  to_ = from;
  lock_ = Lock::None;
  anchor_ = Pixel(pointer);
  pointer_ = anchor_;
  steps_ = {};
  // Every window's events pass here first, so no shortcut, control or click acts while the grab lasts.
  qApp->installEventFilter(this);
  QApplication::setOverrideCursor(Qt::SizeAllCursor);
}

QString GrabMode::Status() const {
  const QString axis = lock_ == Lock::X ? QStringLiteral(", along X") : lock_ == Lock::Y ? QStringLiteral(", along Y") : QString();
  return QStringLiteral("Grab: %1, %2%3 - click or Enter: done, Esc: cancel").arg(to_.X).arg(to_.Y).arg(axis);
}

ProfilePoint GrabMode::Target() const {
  const QPoint moved = pointer_ - anchor_ + steps_;
  const int x = lock_ == Lock::Y ? from_.X : from_.X + moved.x();
  const int y = lock_ == Lock::X ? from_.Y : from_.Y + moved.y();
  return {Clamped(x, canvas_->DrawingWidth()), Clamped(y, canvas_->DrawingHeight())};
}

void GrabMode::MoveTo(ProfilePoint to) {
  if (to == to_) return;
  to_ = to;
  emit Moved(to);
  emit StatusChanged();
}

void GrabMode::Follow(QPointF globalPointer) {
  pointer_ = Pixel(canvas_->mapFromGlobal(globalPointer));
  MoveTo(Target());
}

void GrabMode::Step(int dx, int dy) {
  if (lock_ == Lock::X) dy = 0;
  if (lock_ == Lock::Y) dx = 0;
  steps_ += QPoint(dx, dy);
  // Steps beyond an edge are dropped, so the way back starts at once.
  const QPoint moved = pointer_ - anchor_ + steps_;
  const ProfilePoint target = Target();
  if (lock_ != Lock::Y) steps_.rx() -= from_.X + moved.x() - target.X;
  if (lock_ != Lock::X) steps_.ry() -= from_.Y + moved.y() - target.Y;
  MoveTo(target);
}

void GrabMode::Toggle(Lock lock) {
  lock_ = lock_ == lock ? Lock::None : lock;
  const ProfilePoint target = Target();
  if (target == to_) emit StatusChanged();
  MoveTo(target);
}

void GrabMode::Confirm() { End(true); }

void GrabMode::Cancel() {
  if (!Active()) return;
  MoveTo(from_);
  End(false);
}

void GrabMode::End(bool confirmed) {
  if (!Active()) return;
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  canvas_ = nullptr;
  emit Ended(confirmed);
}

bool GrabMode::InWindow(QObject* object) const {
  const auto* widget = qobject_cast<QWidget*>(object);
  return widget != nullptr && widget->window() == &window_;
}

bool GrabMode::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
  const int step = modifiers.testFlag(Qt::ShiftModifier) ? 8 : 1;
  switch (key) {
    case Qt::Key_Left: Step(-step, 0); return true;
    case Qt::Key_Right: Step(step, 0); return true;
    case Qt::Key_Up: Step(0, -step); return true;
    case Qt::Key_Down: Step(0, step); return true;
    case Qt::Key_X: Toggle(Lock::X); return true;
    case Qt::Key_Y: Toggle(Lock::Y); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: Confirm(); return true;
    case Qt::Key_Escape: Cancel(); return true;
    default: return false;
  }
}

bool GrabMode::eventFilter(QObject* watched, QEvent* event) {
  if (!Active()) return false;
  switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::Leave:
      // Leave reaches the window itself only when the pointer leaves it, not when it enters a control.
      if (watched == &window_) Cancel();
      return false;
    case QEvent::MouseMove:
      if (!InWindow(watched)) return false;
      Follow(static_cast<QMouseEvent*>(event)->globalPosition());
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (!InWindow(watched)) return false;
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      if (button == Qt::LeftButton) Confirm();
      if (button == Qt::RightButton) Cancel();
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ToolTip:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return InWindow(watched);
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      if (!InWindow(watched)) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      // The shaded preview only shows the profile, so it may open and close while the point moves.
      if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) return false;
      if (event->type() == QEvent::ShortcutOverride) {
        // Accepted, the key comes back as a key press instead of firing a shortcut.
        event->accept();
        return true;
      }
      const bool arrow = IsArrow(key->key());
      if (key->modifiers() & ~(arrow ? Qt::ShiftModifier | Qt::KeypadModifier : Qt::KeypadModifier)) return true;
      HandleKey(key->key(), key->modifiers());
      return true;
    }
    case QEvent::KeyRelease:
      return InWindow(watched);
    default:
      return false;
  }
}

}  // namespace korvel
