#pragma once
// A fixed picture inside a sunken border, with a click event.

#include <QFrame>
#include <QImage>

namespace korvel {

class PictureBox : public QFrame {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent);

  // Drawn at the top left inside the border, clipped to it.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool pressed_ = false;
};

}  // namespace korvel
