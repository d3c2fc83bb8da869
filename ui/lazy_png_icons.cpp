#include "ui/lazy_png_icons.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QIconEnginePlugin>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QtPlugin>
#include <algorithm>

namespace korvel {
namespace {

thread_local bool qtOwnEngine = false;

qint64 Area(const QSize& size) { return qint64{size.width()} * size.height(); }

// Whether Qt's engine prefers `later` to `kept` for `size`: of two pictures both at least that big the
// smaller, otherwise the larger, and on a tie the later.
bool Better(const QSize& size, const QSize& later, const QSize& kept) {
  const qint64 s = Area(size), a = Area(later), b = Area(kept);
  const qint64 chosen = std::min(a, b) >= s ? std::min(a, b) : std::max(a, b);
  return chosen == a;
}

}  // namespace

// Qt asks it for an engine whenever an icon's first file ends in .png.
class LazyPngIconPlugin : public QIconEnginePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "lazy_png_icons.json")

 public:
  QIconEngine* create(const QString&) override {
    // Pictures for a device pixel ratio above 1 come in pairs of one size; Qt's engine chooses among them.
    if (qtOwnEngine || (qGuiApp != nullptr && qGuiApp->devicePixelRatio() != 1.0)) return nullptr;
    return new LazyPngIconEngine;
  }
};

QtOwnPngIcons::QtOwnPngIcons() : was_(qtOwnEngine) { qtOwnEngine = true; }
QtOwnPngIcons::~QtOwnPngIcons() { qtOwnEngine = was_; }

void LazyPngIconEngine::addFile(const QString& fileName, const QSize& stated, QIcon::Mode mode, QIcon::State state) {
  // The header alone tells what Qt's engine would make of the file: nothing where it cannot be read, and the
  // picture at its own size where no size is stated.
  const QImageReader header(fileName);
  if (!header.canRead()) return;
  const QSize size = header.size();
  // Only pictures for the normal mode, at the size stated if any and distinct within their state, are chosen
  // among without decoding them.
  const bool plain = size.isValid() && !size.isEmpty() && (!stated.isValid() || stated == size) &&
                     mode == QIcon::Normal &&
                     std::none_of(pictures_.begin(), pictures_.end(), [&](const Picture& p) {
                       return p.State == state && Area(p.Size) == Area(size);
                     });
  if (!wholeOnly_ && !plain) {
    Whole();
    wholeOnly_ = true;
  }
  if (wholeOnly_) {
    const QtOwnPngIcons qtOwn;
    whole_.addFile(fileName, stated, mode, state);
    return;
  }
  pictures_.push_back({fileName, size, state});
  whole_ = QIcon();
}

void LazyPngIconEngine::addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) {
  Whole();
  wholeOnly_ = true;
  whole_.addPixmap(pixmap, mode, state);
}

const QIcon& LazyPngIconEngine::Whole() {
  if (whole_.isNull() && !pictures_.empty()) {
    const QtOwnPngIcons qtOwn;
    for (const Picture& p : pictures_) whole_.addFile(p.File, p.Size, QIcon::Normal, p.State);
  }
  return whole_;
}

const QIcon& LazyPngIconEngine::DecodedFor(const QSize& size, QIcon::State state) {
  if (wholeOnly_) return whole_;
  if (pictures_.empty()) return decoded_;  // no file could be read: no pictures, as with Qt's engine
  // With pictures for the normal mode only, Qt's engine draws every mode from the pictures of the state asked
  // for, or from the other state's where there are none.
  const bool any =
      std::any_of(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return p.State == state; });
  const QIcon::State drawn = any ? state : (state == QIcon::On ? QIcon::Off : QIcon::On);
  Picture* best = nullptr;
  for (Picture& p : pictures_)
    if (p.State == drawn && (best == nullptr || Better(size, p.Size, best->Size))) best = &p;
  if (!best->Decoded) {
    const QtOwnPngIcons qtOwn;
    decoded_.addFile(best->File, best->Size, QIcon::Normal, best->State);
    best->Decoded = true;
  }
  return decoded_;
}

QPixmap LazyPngIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return DecodedFor(size, state).pixmap(size, mode, state);
}

QPixmap LazyPngIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
  if (scale == 1.0) return pixmap(size, mode, state);
  // Only with a device pixel ratio above 1, which the editor turns off: Qt's engine with every picture.
  const QSize logical(qRound(size.width() / scale), qRound(size.height() / scale));
  return Whole().pixmap(logical, scale, mode, state);
}

// As Qt's engine paints: the pixmap for the rectangle, stretched over it.
void LazyPngIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  const QPaintDevice* device = painter->device();
  const qreal scale = device != nullptr ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
  painter->drawPixmap(rect, scale == 1.0 ? pixmap(rect.size(), mode, state)
                                         : Whole().pixmap(rect.size(), scale, mode, state));
}

QSize LazyPngIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  return DecodedFor(size, state).actualSize(size, mode, state);
}

QList<QSize> LazyPngIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
  if (wholeOnly_) return whole_.availableSizes(mode, state);
  QList<QSize> sizes;
  if (mode != QIcon::Normal) return sizes;
  for (const Picture& p : pictures_)
    if (p.State == state) sizes.push_back(p.Size);
  return sizes;
}

// Streamed as Qt's engine, so that whatever reads the icon back gets Qt's engine with every picture.
QString LazyPngIconEngine::key() const { return QStringLiteral("QPixmapIconEngine"); }

bool LazyPngIconEngine::write(QDataStream& out) const {
  const QIcon& whole = const_cast<LazyPngIconEngine*>(this)->Whole();
  if (whole.isNull()) {  // no file could be read: Qt's engine with no pictures
    out << 0;
    return out.status() == QDataStream::Ok;
  }
  QByteArray bytes;
  QDataStream written(&bytes, QIODevice::WriteOnly);
  written.setVersion(out.version());
  written << whole;
  QDataStream read(bytes);
  read.setVersion(out.version());
  QString key;
  read >> key;  // already written by the caller
  const qsizetype rest = bytes.size() - read.device()->pos();
  return out.writeRawData(bytes.constData() + read.device()->pos(), int(rest)) == rest;
}

QIconEngine* LazyPngIconEngine::clone() const { return new LazyPngIconEngine(*this); }

}  // namespace korvel

#include "lazy_png_icons.moc"
