#pragma once
// Ctrl+B's small dialog: the reference picture's file, scale and offset, applied to the canvas as they
// change. OK keeps them; Cancel or Esc lets the caller put back what was there before.

#include <QDialog>

class QDoubleSpinBox;
class QLabel;

namespace korvel {

class ReferencePictureLink;

class ReferencePictureDialog : public QDialog {
  Q_OBJECT

 public:
  ReferencePictureDialog(QWidget* parent, ReferencePictureLink& reference);

  QDoubleSpinBox* ScalePercent = nullptr;
  QDoubleSpinBox* OffsetX = nullptr;
  QDoubleSpinBox* OffsetY = nullptr;

 private:
  void ShowReference();
  void ApplyFields();

  ReferencePictureLink& reference_;
  QLabel* file_ = nullptr;
};

}  // namespace korvel
