/*
 * Installs an event filter on the window. The filter accepts drags that carry exactly one local
 * file and, on the drop, passes that file's path to a callback. The filter is created with the
 * window as its parent, so Qt deletes it along with the window.
 */
#include "ui/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace korvel {
namespace {

// The one local file a drag carries, or an empty path.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  // Several URLs, or a single URL that is not a local file, give an empty path and so are refused.
  if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
  return urls.first().toLocalFile();
}

class FileDrop : public QObject {
 public:
  FileDrop(QWidget* window, std::function<void(const QString&)> open) : QObject(window), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DraggedFile(drag->mimeData()).isEmpty()) drag->acceptProposedAction();
        // Every enter and move event is consumed here. A drag without one local file is never
        // accepted, so the cursor shows it cannot drop.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DraggedFile(drop->mimeData());
        // An unusable drop is swallowed without being accepted, and open is not called.
        if (path.isEmpty()) return true;
        drop->acceptProposedAction();
        open_(path);
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  std::function<void(const QString&)> open_;
};

}  // namespace

void AcceptDroppedFiles(QWidget* window, std::function<void(const QString& path)> open) {
  // Without setAcceptDrops the window would receive no drag events for the filter to see.
  window->setAcceptDrops(true);
  window->installEventFilter(new FileDrop(window, std::move(open)));
}

}  // namespace korvel
