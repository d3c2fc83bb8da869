#include "ui/shortcut_window.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/form1.h"
#include "ui/shortcuts.h"

namespace korvel {

ShortcutWindow::ShortcutWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("KORVEL keys and clicks"));
  table_ = new QTreeWidget(this);
  table_->setColumnCount(2);
  table_->setHeaderLabels({QStringLiteral("Press"), QStringLiteral("What it does")});
  table_->setRootIsDecorated(false);
  table_->setWordWrap(true);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  for (const ShortcutEntry& entry : ShortcutList())
    table_->addTopLevelItem(new QTreeWidgetItem({PressText(entry), entry.Description}));
  table_->resizeColumnToContents(0);
  table_->header()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(640, 420);
}

ShortcutWindow* ShowShortcutWindow(Form1& form) {
  auto* window = form.findChild<ShortcutWindow*>();
  if (window == nullptr) window = new ShortcutWindow(&form);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace korvel
