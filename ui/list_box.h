#pragma once
// A single-choice list whose chosen item the user can change but not take away.

#include <QListWidget>

namespace korvel {

class ListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent);

  // The row of the chosen item, -1 when none is chosen.
  int SelectedIndex() const;

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
};

}  // namespace korvel
