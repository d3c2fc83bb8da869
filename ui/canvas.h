#pragma once
// A picture canvas that keeps its drawing in an image; painting only copies the image to the screen.

#include <QImage>
#include <QPointF>
#include <QWidget>

namespace korvel {

class Canvas : public QWidget {
  Q_OBJECT

 public:
  explicit Canvas(QWidget* parent);

  // Pixel scale: twips sizes given later are converted with these factors.
  void SetPixelScale(double twipsPerPixelX, double twipsPerPixelY);
  void SetWidthTwips(float twips);
  void SetHeightTwips(float twips);
  int DrawingWidth() const { return width_; }
  int DrawingHeight() const { return height_; }

  QRgb BackColor() const { return back_; }
  // A new colour repaints the whole canvas with it, as a clear does.
  void SetBackColor(QRgb color);
  void Clear();

  // Each of these moves the current drawing position to the last pixel named.
  void SetPixel(int x, int y, QRgb color) {
    Detach();
    Plot(x, y, color);
    currentX_ = x;
    currentY_ = y;
    Touch();
  }
  void LineTo(int x, int y, QRgb color);
  void Line(int x1, int y1, int x2, int y2, QRgb color);
  void Circle(int centerX, int centerY, int radius, QRgb color);

  // The retained drawing; null while the canvas has no rows. The copy shares the pixels until the next drawing.
  QImage Image() const;

  // A picture shown where the drawing has the background colour; never part of the drawing. Null for none.
  void SetUnderlay(const QImage& underlay);
  // What the screen shows: the drawing over the underlay.
  QImage ShownImage() const;

 signals:
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Resize(int width, int height);
  static QImage Filled(int width, int height, QRgb color);
  // The pixels are made at the first drawing: until then the canvas is all background, which a paint fills
  // without them, so a canvas the first frame does not show (under the about panel) costs no memory.
  void Materialize();
  // Drawing writes through bits_, so a copy of the image handed out earlier must not share it. Copies are made
  // only where handedOut_ is set, so the toolkit is asked once after each, not at every pixel and line.
  void Detach() {
    if (bits_ == nullptr) Materialize();
    if (!handedOut_) return;
    if (!image_.isDetached()) bits_ = image_.bits();
    handedOut_ = false;
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Plot(int x, int y, QRgb color) {
    if (Inside(x, y)) reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = color;
  }
  void Touch() {
    // One repaint request per batch of drawing; the flag drops when the paint arrives.
    if (updatePending_) return;
    updatePending_ = true;
    update();
  }

  QImage image_;
  QImage underlay_;
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  int width_ = 0;
  int height_ = 0;
  QRgb back_ = qRgb(0, 0, 0);
  int currentX_ = 0;
  int currentY_ = 0;
  double twipsPerPixelX_ = 15.0;
  double twipsPerPixelY_ = 15.0;
  bool updatePending_ = false;
  mutable bool handedOut_ = false;
};

}  // namespace korvel
