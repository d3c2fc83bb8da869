#include "ui/point_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/document_dialogs.h"

namespace korvel {
namespace {

struct Coordinate {
  QLineEdit* Box;
  QChar Name;
  int Maximum;

  // The typed whole number when it lies on the canvas.
  std::optional<int16_t> Value() const {
    bool number = false;
    const int value = Box->text().trimmed().toInt(&number);
    if (!number || value < 0 || value > Maximum) return std::nullopt;
    return static_cast<int16_t>(value);
  }

  QString Refusal() const {
    return Value() ? QString() : QStringLiteral("%1 must be a whole number from 0 to %2.").arg(Name).arg(Maximum);
  }
};

Coordinate MakeCoordinate(QDialog* dialog, QChar name, int maximum, int value) {
  auto* box = new QLineEdit(QString::number(value), dialog);
  // A spin box would drop the keystroke that leaves the range and apply the rest; this shows it all.
  box->setMaxLength(8);
  return {box, name, maximum};
}

}  // namespace

std::optional<ProfilePoint> AskPointCoordinates(QWidget* parent, int number, ProfilePoint current) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Point %1").arg(number));
  const Coordinate x = MakeCoordinate(&dialog, QLatin1Char('X'), 127, current.X);
  const Coordinate y = MakeCoordinate(&dialog, QLatin1Char('Y'), 255, current.Y);
  auto* refusal = new QLabel(&dialog);
  refusal->setStyleSheet(QStringLiteral("color: #c00000"));
  refusal->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QFormLayout(&dialog);
  layout->addRow(QStringLiteral("X (from the axis, 0-127):"), x.Box);
  layout->addRow(QStringLiteral("Y (down from the top, 0-255):"), y.Box);
  layout->addRow(refusal);
  layout->addRow(buttons);

  // Enter presses the default button only while it is enabled, so a refused value keeps the dialog open.
  const auto check = [&] {
    QStringList refusals{x.Refusal(), y.Refusal()};
    refusals.removeAll(QString());
    refusal->setText(refusals.join(QLatin1Char('\n')));
    refusal->setVisible(!refusals.isEmpty());
    ok->setEnabled(refusals.isEmpty());
  };
  for (const Coordinate& coordinate : {x, y}) QObject::connect(coordinate.Box, &QLineEdit::textChanged, &dialog, check);

  x.Box->selectAll();
  const bool accepted = dialog.exec() == QDialog::Accepted;
  ReturnFocus(parent);
  if (!accepted) return std::nullopt;
  return ProfilePoint{*x.Value(), *y.Value()};
}

}  // namespace korvel
