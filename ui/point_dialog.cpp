#include "ui/point_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "ui/document_dialogs.h"

namespace korvel {
namespace {

QSpinBox* Coordinate(QDialog* dialog, int maximum, int value) {
  auto* box = new QSpinBox(dialog);
  box->setRange(0, maximum);
  box->setValue(value);
  return box;
}

}  // namespace

std::optional<ProfilePoint> AskPointCoordinates(QWidget* parent, int number, ProfilePoint current) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Point %1").arg(number));
  QSpinBox* x = Coordinate(&dialog, 127, current.X);
  QSpinBox* y = Coordinate(&dialog, 255, current.Y);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QFormLayout(&dialog);
  layout->addRow(QStringLiteral("X (from the axis, 0-127):"), x);
  layout->addRow(QStringLiteral("Y (down from the top, 0-255):"), y);
  layout->addRow(buttons);
  x->selectAll();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ReturnFocus(parent);
  if (!accepted) return std::nullopt;
  return ProfilePoint{static_cast<int16_t>(x->value()), static_cast<int16_t>(y->value())};
}

}  // namespace korvel
