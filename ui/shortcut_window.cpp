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
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const ShortcutEntry& entry : ShortcutList())
    table_->addTopLevelItem(new QTreeWidgetItem({PressText(entry), entry.Description}));
  table_->resizeColumnToContents(0);
  table_->resizeColumnToContents(1);
  table_->header()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  // Every row and the longest description in view without scrolling.
  const int rows = table_->topLevelItemCount();
  const QSize content(table_->columnWidth(0) + table_->columnWidth(1) + 16,
                      table_->header()->sizeHint().height() + (rows + 1) * table_->sizeHintForRow(0));
  const QMargins margins = layout->contentsMargins();
  resize(content.width() + margins.left() + margins.right() + 2 * table_->frameWidth(),
         content.height() + margins.top() + margins.bottom() + 2 * table_->frameWidth());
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
