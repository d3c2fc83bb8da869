#pragma once
// F1's small window: every key and modifier click of the editor, read from the shortcut list.

#include <QDialog>

class QTreeWidget;

namespace korvel {

class Form1;

class ShortcutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ShortcutWindow(QWidget* parent);

  // One row per entry of the shortcut list: what to press, what it does.
  const QTreeWidget* Table() const { return table_; }

 private:
  QTreeWidget* table_ = nullptr;
};

// Shows the window beside the editor, made on first use; a second F1 brings it to the front.
ShortcutWindow* ShowShortcutWindow(Form1& form);

}  // namespace korvel
