#pragma once
// A group frame drawn as one thin line with its caption on the top edge.

#include <QGroupBox>

namespace korvel {

// The layout places the contents itself, so the frame only draws its outline; no style sheet is needed.
class GroupFrame : public QGroupBox {
  Q_OBJECT

 public:
  GroupFrame(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace korvel
