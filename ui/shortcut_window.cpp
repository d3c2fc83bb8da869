#include "ui/shortcut_window.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/form1.h"
#include "ui/shortcuts.h"

namespace korvel {
namespace {

// Longer description lines are hard to follow, so they wrap at about this many characters even on a wide screen.
constexpr int kReadableCharacters = 100;

QRect AvailableGeometry(const QWidget* widget) {
  const QScreen* screen = widget != nullptr && widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

// The item views size a row for one line unless told how wide its column is; then long texts wrap.
class WrappingDelegate : public QStyledItemDelegate {
 public:
  explicit WrappingDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem inColumn = option;
    inColumn.rect = QRect(0, 0, view_->columnWidth(index.column()), 1);
    return QStyledItemDelegate::sizeHint(inColumn, index);
  }

 private:
  QTreeView* view_;
};

}  // namespace

ShortcutWindow::ShortcutWindow(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("KORVEL keys and clicks"));
  table_ = new QTreeWidget(this);
  table_->setColumnCount(2);
  table_->setHeaderLabels({QStringLiteral("Press"), QStringLiteral("What it does")});
  table_->setRootIsDecorated(false);
  table_->setWordWrap(true);
  table_->setTextElideMode(Qt::ElideNone);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const ShortcutEntry& entry : ShortcutList()) {
    auto* item = new QTreeWidgetItem({PressText(entry), entry.Description});
    for (const int column : {0, 1}) item->setTextAlignment(column, Qt::AlignLeft | Qt::AlignTop);
    table_->addTopLevelItem(item);
  }
  table_->resizeColumnToContents(0);
  table_->resizeColumnToContents(1);  // on one line, before the rows wrap
  table_->setItemDelegate(new WrappingDelegate(table_));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);

  // As wide as the longest description needs, but no wider than a readable line or the screen, whose
  // window frame is not known yet: a title bar's height stands in for it on every side.
  const QRect screen = AvailableGeometry(parent);
  const QMargins margins = layout->contentsMargins();
  const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int chromeWidth = margins.left() + margins.right() + 2 * table_->frameWidth() + scrollBar;
  const int press = table_->columnWidth(0);
  const int description = std::min({table_->columnWidth(1), fontMetrics().averageCharWidth() * kReadableCharacters,
                                    screen.width() - 2 * frame - chromeWidth - press});
  table_->setColumnWidth(1, description);
  table_->header()->setStretchLastSection(true);
  // Rows keep their height when a column changes width, so they are measured again.
  connect(table_->header(), &QHeaderView::sectionResized, table_, &QTreeView::doItemsLayout);
  table_->doItemsLayout();

  int rows = table_->header()->sizeHint().height();
  for (int row = 0; row < table_->topLevelItemCount(); ++row) rows += table_->visualItemRect(table_->topLevelItem(row)).height();
  const int height = rows + margins.top() + margins.bottom() + 2 * table_->frameWidth();
  resize(press + description + chromeWidth, std::min(height, screen.height() - 2 * frame));
}

ShortcutWindow* ShowShortcutWindow(Form1& form) {
  auto* window = form.findChild<ShortcutWindow*>();
  if (window == nullptr) {
    window = new ShortcutWindow(&form);
    // Wholly on the editor's screen, as near the editor's corner as that allows.
    const QRect screen = AvailableGeometry(&form);
    const QPoint corner = form.frameGeometry().topLeft();
    window->move(std::clamp(corner.x(), screen.left(), std::max(screen.left(), screen.right() - window->width())),
                 std::clamp(corner.y(), screen.top(), std::max(screen.top(), screen.bottom() - window->height())));
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace korvel
