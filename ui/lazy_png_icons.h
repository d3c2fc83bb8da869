#pragma once
// PNG icons decoded at the size they are drawn.
//
// Qt's own icon engine decodes every picture of an icon as it is added. Its standard icons come at 16, 32 and
// 128 pixels, and a file dialog draws some twenty of them at 16 or 24: the 128-pixel pictures it never shows
// were a quarter of a dialog's first opening. This engine, which Qt picks for every icon made from PNG files,
// decodes a picture only when it is the one Qt's engine would draw, and then leaves the drawing to Qt's engine.

#include <QIcon>
#include <QIconEngine>
#include <vector>

namespace korvel {

class LazyPngIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override;
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QString key() const override;
  bool write(QDataStream& out) const override;
  QIconEngine* clone() const override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;

 private:
  struct Picture {
    QString File;
    QSize Size;
    QIcon::State State;
    bool Decoded = false;
  };
  // Qt's engine holding the pictures decoded so far, and always the one it would draw at `size` in `state`.
  const QIcon& DecodedFor(const QSize& size, QIcon::State state);
  // Qt's engine with everything, for whatever the lazy path does not reproduce exactly.
  const QIcon& Whole();

  std::vector<Picture> pictures_;
  QIcon decoded_;
  QIcon whole_;
  bool wholeOnly_ = false;
};

// While one exists, icons made from PNG files on this thread get Qt's own engine.
class QtOwnPngIcons {
 public:
  QtOwnPngIcons();
  ~QtOwnPngIcons();
  QtOwnPngIcons(const QtOwnPngIcons&) = delete;
  QtOwnPngIcons& operator=(const QtOwnPngIcons&) = delete;

 private:
  bool was_;
};

}  // namespace korvel
