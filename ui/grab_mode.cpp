#include "ui/grab_mode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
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
  // From where the point shows: the pointer's way beyond an edge is dropped first, so it cannot eat the step.
  const QPoint moved = pointer_ - anchor_;
  if (lock_ != Lock::Y) steps_.rx() = Clamped(to_.X + dx, canvas_->DrawingWidth()) - from_.X - moved.x();
  if (lock_ != Lock::X) steps_.ry() = Clamped(to_.Y + dy, canvas_->DrawingHeight()) - from_.Y - moved.y();
  MoveTo(Target());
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
  if (!swallowingRightClick_) qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  canvas_ = nullptr;
  emit Ended(confirmed);
}

void GrabMode::StopSwallowingRightClick() {
  swallowingRightClick_ = false;
  if (!Active()) qApp->removeEventFilter(this);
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

bool GrabMode::SwallowRightClick(QObject* watched, QEvent* event) {
  if (!InWindow(watched)) return false;
  if (event->type() == QEvent::ContextMenu) return true;
  if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
    return false;
  // Some platforms ask for the context menu right after the release, so the filter stays until then.
  QTimer::singleShot(0, this, &GrabMode::StopSwallowingRightClick);
  return true;
}

bool GrabMode::eventFilter(QObject* watched, QEvent* event) {
  if (swallowingRightClick_ && SwallowRightClick(watched, event)) return true;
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
      if (button == Qt::RightButton) {
        // The cancelling click does nothing else: its release and the context menu it asks for are eaten too.
        swallowingRightClick_ = true;
        Cancel();
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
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
