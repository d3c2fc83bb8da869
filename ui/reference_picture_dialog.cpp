/*
 * Edits a ReferencePictureLink: it shows its file and placement, and applies any field change to
 * it at once. Other picture asks the link for a new file and shows it again. Remove picture
 * removes it and closes. OK and Cancel both only close the dialog, since the fields were applied
 * as they changed.
 */
#include "ui/reference_picture_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "formats/profile_document.h"
#include "ui/reference_picture_link.h"

namespace korvel {
namespace {

// With keyboard tracking off, valueChanged fires on Enter, focus loss or the arrows, not on each
// keystroke. A half-typed number is never applied.
QDoubleSpinBox* SpinBox(QWidget* parent, double low, double high, double step, const QString& suffix) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(low, high);
  box->setSingleStep(step);
  box->setDecimals(1);
  box->setSuffix(suffix);
  box->setKeyboardTracking(false);
  return box;
}

}  // namespace

ReferencePictureDialog::ReferencePictureDialog(QWidget* parent, ReferencePictureLink& reference)
    : QDialog(parent), reference_(reference) {
  setWindowTitle(QStringLiteral("Reference picture"));
  file_ = new QLabel(this);
  auto* choose = new QPushButton(QStringLiteral("Other picture..."), this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(choose);

  // The box shows percent, so its range is the scale limits times 100.
  ScalePercent = SpinBox(this, kMinReferenceScale * 100, kMaxReferenceScale * 100, 5, QStringLiteral(" %"));
  ScalePercent->setToolTip(QStringLiteral("100 % fits the picture's height to the canvas"));
  OffsetX = SpinBox(this, -kMaxReferenceOffset, kMaxReferenceOffset, 1, QStringLiteral(" px"));
  OffsetX->setToolTip(QStringLiteral("0 puts the picture's middle on the axis"));
  OffsetY = SpinBox(this, -kMaxReferenceOffset, kMaxReferenceOffset, 1, QStringLiteral(" px"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* remove = buttons->addButton(QStringLiteral("Remove picture"), QDialogButtonBox::DestructiveRole);

  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Picture:"), fileRow);
  form->addRow(QStringLiteral("Scale:"), ScalePercent);
  form->addRow(QStringLiteral("Offset right:"), OffsetX);
  form->addRow(QStringLiteral("Offset down:"), OffsetY);
  form->addRow(new QLabel(QStringLiteral("Ctrl+Shift+B hides and shows the picture."), this));
  form->addRow(buttons);

  // The fields are filled before the connections exist, so opening the dialog applies nothing.
  ShowReference();
  for (QDoubleSpinBox* box : {ScalePercent, OffsetX, OffsetY})
    connect(box, &QDoubleSpinBox::valueChanged, this, &ReferencePictureDialog::ApplyFields);
  connect(choose, &QPushButton::clicked, this, [this] {
    // A new file may come with its own placement, so all fields are shown again.
    if (reference_.PickFile()) ShowReference();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    reference_.Remove();
    // Removing closes the dialog as accepted.
    accept();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ReferencePictureDialog::ShowReference() {
  file_->setText(QFileInfo(reference_.Path()).fileName());
  file_->setToolTip(reference_.Path());
  const ReferencePlacement& placement = reference_.Placement();
  // Without the blockers each setValue would call ApplyFields with the other two boxes still old,
  // applying mixed placements.
  const QSignalBlocker blockScale(ScalePercent), blockX(OffsetX), blockY(OffsetY);
  ScalePercent->setValue(placement.Scale * 100);
  OffsetX->setValue(placement.OffsetX);
  OffsetY->setValue(placement.OffsetY);
}

void ReferencePictureDialog::ApplyFields() {
  // Percent back to a factor: 150 % becomes Scale 1.5.
  reference_.SetPlacement({ScalePercent->value() / 100, OffsetX->value(), OffsetY->value()});
}

}  // namespace korvel
